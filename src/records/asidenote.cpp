/*
 * Turns a widget into a window that shows above the program without being activated, made modal or
 * focused, and raises warning boxes that way unless the dialog service has been replaced.
 */
#include "records/asidenote.h"

#include "platform/dialogs.h"

#include <QMessageBox>
#include <QWidget>

void setAside(QWidget *w)
{
    // A tool window: showing any other kind closes the menus open in the program.
    w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool | Qt::WindowStaysOnTopHint |
                      Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setWindowModality(Qt::NonModal);
    w->setFocusPolicy(Qt::NoFocus);
}

void showAside(QWidget *w)
{
    w->show();
    w->raise();
}

void warnAside(QWidget *owner, const QString &text, const QString &title)
{
    // Any dialog service other than MessageBoxDialogs takes the warning through its own warn, so a
    // recording set records it like any other box.
    if (!dynamic_cast<MessageBoxDialogs *>(&Dialogs::instance())) {
        Dialogs::instance().warn(text, title);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, owner);
    // The box frees itself once closed, or earlier with its owner.
    box->setAttribute(Qt::WA_DeleteOnClose);
    setAside(box);
    showAside(box);
}
