#include "platform/dialogs.h"

#include "platform/asidewindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <utility>

namespace {
MessageBoxDialogs realDialogs;
Dialogs *current = &realDialogs;
}

Dialogs &Dialogs::instance() { return *current; }

namespace {
struct Apres {
    QList<std::pair<QString, QString>> attente; // text, title
    int etapes = 0;
    bool prevu = false;
};
Apres &apres()
{
    static Apres a;
    return a;
}

void montrerApres();
void prevoir()
{
    Apres &a = apres();
    if (a.prevu || a.attente.isEmpty() || a.etapes > 0)
        return;
    a.prevu = true;
    QTimer::singleShot(0, qApp, montrerApres);
}

void montrerApres()
{
    Apres &a = apres();
    a.prevu = false;
    if (a.etapes > 0)
        return; // the step's end shows them
    for (const auto &[texte, titre] : std::exchange(a.attente, {}))
        Dialogs::instance().warn(texte, titre);
}
} // namespace

void Dialogs::warnAfterOperation(const QString &text, const QString &title)
{
    Apres &a = apres();
    const std::pair<QString, QString> w{text, title};
    if (!a.attente.contains(w))
        a.attente.append(w);
    prevoir();
}

Dialogs::Step::Step() { ++apres().etapes; }
Dialogs::Step::~Step()
{
    --apres().etapes;
    prevoir();
}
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
