#pragma once
// Another window of the program the operator works in (a text box with the focus and a
// button), and a pane's menu held open over it: a box raised by background work must leave
// both their input.
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

struct OtherWindow {
    QWidget window;
    QLineEdit *edit = new QLineEdit(&window);
    QPushButton *button = new QPushButton(QStringLiteral("Stop"), &window);
    OtherWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        window.show();
        window.activateWindow();
        edit->setFocus();
    }
};

struct HeldMenu {
    QMenu menu;
    QAction *stop = menu.addAction(QStringLiteral("Stop LE"));
    QSignalSpy triggered{stop, &QAction::triggered};

    // Pops the menu up over `over`; false when it never showed.
    bool openOver(QWidget &over)
    {
        menu.popup(over.mapToGlobal(QPoint(10, 10)));
        return QTest::qWaitForWindowExposed(&menu);
    }
    // Clicks its item: true when the menu was still open and the item answered once.
    bool clickStop()
    {
        if (!menu.isVisible())
            return false;
        QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, menu.actionGeometry(stop).center());
        return triggered.count() == 1;
    }
};
