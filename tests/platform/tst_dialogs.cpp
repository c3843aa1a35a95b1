// The warning after an operation: shown once the operation is over, never inside a step that
// lets events run (the datalogger's record step), which it would hold until its OK. A warning
// shown aside: it leaves the keys where they are, and closes as any window once clicked.
#include "platform/dialogs.h"
#include "shownbox.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <functional>
#include <optional>

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void warningAfterAnOperationWaitsForTheStep_data()
    {
        QTest::addColumn<bool>("stepFirst");
        QTest::newRow("the step begins before the warning") << true;
        QTest::newRow("the step begins between the warning's scheduling and its showing") << false;
    }
    void warningAfterAnOperationWaitsForTheStep()
    {
        QFETCH(bool, stepFirst);
        TestEnv env;
        std::optional<Dialogs::Step> step;
        if (stepFirst)
            step.emplace();
        Dialogs::warnAfterOperation(QStringLiteral("COMx unactivated"), QStringLiteral(" Warning!"));
        if (!stepFirst)
            step.emplace();
        QCoreApplication::processEvents(); // the step lets events run
        QVERIFY(env.dialogs.calls.isEmpty());
        step.reset();
        QVERIFY(env.dialogs.calls.isEmpty()); // not inside the step's end either
        QCoreApplication::processEvents();
        QCOMPARE(env.dialogs.texts(), QStringList{QStringLiteral("COMx unactivated")});
        QCOMPARE(env.dialogs.calls[0].title, QStringLiteral(" Warning!"));
        QCoreApplication::processEvents();
        QCOMPARE(env.dialogs.calls.size(), 1);
    }

    // The warnings asked during one operation, each "text|title|due" (due: "yes", "no", or
    // empty for a warning that always stands): one box a text and title, shown when any of its
    // requests still stands.
    void warningsOfOneOperation_data()
    {
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QStringList>("boxes");
        const QString port = QStringLiteral("COMx unactivated| Warning!");
        QTest::newRow("one stop still due") << QStringList{port + "|yes"} << QStringList{port};
        QTest::newRow("one stop started over since") << QStringList{port + "|no"} << QStringList{};
        QTest::newRow("one warning that always stands") << QStringList{port + "|"} << QStringList{port};
        QTest::newRow("two stops, the first started over") << QStringList{port + "|no", port + "|yes"} << QStringList{port};
        QTest::newRow("two stops, the second started over") << QStringList{port + "|yes", port + "|no"} << QStringList{port};
        QTest::newRow("two stops, both started over") << QStringList{port + "|no", port + "|no"} << QStringList{};
        QTest::newRow("one text under two titles")
            << QStringList{port + "|yes", "COMx unactivated| Error|yes"} << QStringList{port, "COMx unactivated| Error"};
    }
    void warningsOfOneOperation()
    {
        QFETCH(QStringList, requests);
        QFETCH(QStringList, boxes);
        TestEnv env;
        for (const QString &r : requests) {
            const QStringList f = r.split(QLatin1Char('|'));
            std::function<bool()> due;
            if (!f[2].isEmpty())
                due = [yes = f[2] == QLatin1String("yes")] { return yes; };
            Dialogs::warnAfterOperation(f[0], f[1], due);
        }
        QCoreApplication::processEvents();
        QStringList shown;
        for (const auto &c : env.dialogs.calls)
            shown << c.text + QLatin1Char('|') + c.title;
        QCOMPARE(shown, boxes);
    }

    // Shown, it leaves the window the operator types in active, the keys in its field. The
    // operator's click on it (the window manager activates what is clicked) makes it the active
    // window, so the window manager's close request (Alt+F4) reaches it and closes it; the
    // window the operator typed in stays.
    void aWarningAsideClosesOnceClicked()
    {
        TestEnv env;
        QWidget typing;
        auto *field = new QLineEdit(&typing);
        typing.show();
        typing.activateWindow();
        field->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&typing));

        const QString text = QStringLiteral("LE2  Start refused - LE not idle or not connected ");
        MessageBoxDialogs().warnAside(text, QStringLiteral(" Warning!"), nullptr);
        QPointer<QMessageBox> box = shownBox(text);
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCoreApplication::processEvents();
        // The offscreen platform activates every window it shows, as no window manager does.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            QCOMPARE(QApplication::activeWindow(), &typing);
            QCOMPARE(QApplication::focusWidget(), field);
        }
        typing.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&typing));

        box->windowHandle()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(box));
        QApplication::activeWindow()->windowHandle()->close();
        QTRY_VERIFY(!box);
        QVERIFY(typing.isVisible());
    }

    // The real boxes shown aside, each "text|title": one box a text and title that still
    // stands; one closed since makes way for a new one.
    void realBoxesShownAside_data()
    {
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<bool>("closeFirst"); // the first box closed before the others come
        QTest::addColumn<QStringList>("boxes");
        const QString port = QStringLiteral("COMx unactivated| Warning!");
        QTest::newRow("the same twice") << QStringList{port, port} << false << QStringList{port};
        QTest::newRow("the same three times") << QStringList{port, port, port} << false << QStringList{port};
        QTest::newRow("one text under two titles")
            << QStringList{port, "COMx unactivated| Error"} << false << QStringList{port, "COMx unactivated| Error"};
        QTest::newRow("two texts under one title")
            << QStringList{port, "COMy unactivated| Warning!"} << false << QStringList{port, "COMy unactivated| Warning!"};
        QTest::newRow("the same after the first was closed") << QStringList{port, port} << true << QStringList{port};
    }
    void realBoxesShownAside()
    {
        QFETCH(QStringList, warnings);
        QFETCH(bool, closeFirst);
        QFETCH(QStringList, boxes);
        MessageBoxDialogs real;
        const auto shown = [] {
            QStringList out;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                    out << box->text() + QLatin1Char('|') + box->windowTitle();
            out.sort();
            return out;
        };
        for (int k = 0; k < warnings.size(); ++k) {
            const QStringList f = warnings[k].split(QLatin1Char('|'));
            real.warnAside(f[0], f[1], nullptr);
            QCoreApplication::processEvents();
            if (k == 0 && closeFirst) {
                QCOMPARE(shown().size(), 1);
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (qobject_cast<QMessageBox *>(w))
                        w->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY(shown().isEmpty());
            }
        }
        boxes.sort();
        QCOMPARE(shown(), boxes);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
ORBELA_TEST(DialogsTest)

#include "tst_dialogs.moc"
