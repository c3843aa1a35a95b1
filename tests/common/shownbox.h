#pragma once
// The message box that stands on the screen with a given text, if any: the real boxes, shown
// modal or aside, as the operator sees them.
#include <QApplication>
#include <QMessageBox>

inline QMessageBox *shownBox(const QString &text)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible() && b->text() == text)
            return b;
    return nullptr;
}
