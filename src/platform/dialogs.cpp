#include "platform/dialogs.h"

#include "platform/asidewindow.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageBoxDialogs realDialogs;
Dialogs *current = &realDialogs;
}

Dialogs &Dialogs::instance() { return *current; }
void Dialogs::install(Dialogs *dialogs) { current = dialogs ? dialogs : &realDialogs; }

Dialogs::Answer MessageBoxDialogs::message(const QString &text, Icon icon, Buttons buttons, const QString &title)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
    }
}

void MessageBoxDialogs::warnAside(const QString &text, const QString &title, QWidget *owner)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    setAside(box);
    showAside(box);
}
