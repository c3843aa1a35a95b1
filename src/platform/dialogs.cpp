/*
 * Routes every message box through one replaceable Dialogs instance. Warnings after operations
 * wait in one static queue: a request with the same text and title as one already queued only adds
 * its stillDue check to that entry. A zero-delay timer shows the queue once control is back in the
 * event loop and no Step is alive. Each Step raises a counter and lowers it on destruction, then
 * asks for the queue to be scheduled. MessageBoxDialogs shows modal boxes for questions, and for
 * asides non-modal boxes that delete themselves on close.
 */
#include "platform/dialogs.h"

#include "platform/asidewindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
MessageBoxDialogs realDialogs;
Dialogs *current = &realDialogs;
}

Dialogs &Dialogs::instance() { return *current; }

namespace {
struct Avertissement {
    QString texte, titre;
    Dialogs::Icon icone;
    // An entry shows when any of its checks is empty or returns true.
    std::vector<std::function<bool()>> dus; // one per request; an empty one always stands
};
struct Apres {
    std::vector<Avertissement> attente;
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
    // Nothing is scheduled when a show is already scheduled or the queue is empty. While a Step is
    // alive, the Step's destructor schedules it instead.
    if (a.prevu || a.attente.empty() || a.etapes > 0)
        return;
    a.prevu = true;
    // A zero delay runs once control returns to the event loop, after the current operation.
    QTimer::singleShot(0, qApp, montrerApres);
}

void montrerApres()
{
    Apres &a = apres();
    a.prevu = false;
    // A Step begun after scheduling also holds the queue back; its destructor reschedules it.
    if (a.etapes > 0)
        return; // the step's end shows them
    // The queue is emptied before showing, so warnings requested while showing go into a fresh
    // queue and a fresh schedule.
    for (const Avertissement &w : std::exchange(a.attente, {}))
        if (std::any_of(w.dus.begin(), w.dus.end(), [](const auto &du) { return !du || du(); }))
            Dialogs::instance().warnAside(w.texte, w.titre, nullptr, w.icone);
}
} // namespace

void Dialogs::warnAfterOperation(const QString &text, const QString &title, std::function<bool()> stillDue, Icon icon)
{
    Apres &a = apres();
    // Entries match on both text and title; the first request's icon is kept.
    auto w = std::find_if(a.attente.begin(), a.attente.end(),
                          [&](const Avertissement &x) { return x.texte == text && x.titre == title; });
    if (w == a.attente.end())
        w = a.attente.insert(a.attente.end(), Avertissement{text, title, icon, {}});
    w->dus.push_back(std::move(stillDue));
    prevoir();
}

Dialogs::Step::Step() { ++apres().etapes; }
Dialogs::Step::~Step()
{
    --apres().etapes;
    // When the last nested Step ends the counter is 0 and the queue can be scheduled.
    prevoir();
}
void Dialogs::install(Dialogs *dialogs) { current = dialogs ? dialogs : &realDialogs; }

namespace {
QMessageBox::Icon boxIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::None: return QMessageBox::NoIcon;
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Critical: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    }
    // Reached only for a value outside the enum.
    return QMessageBox::NoIcon;
}
} // namespace

Dialogs::Answer MessageBoxDialogs::message(const QString &text, Icon icon, Buttons buttons, const QString &title)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(boxIcon(icon));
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
    // Every other result, Ok included, is answered as Ok.
    default: return Answer::Ok;
    }
}

namespace {
// A box shown aside, placed as every telling once its own show step has sized it.
class AsideBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *e) override
    {
        QMessageBox::showEvent(e);
        // Placed after the base show step has sized the box.
        placeTelling(this);
    }
};
} // namespace

void MessageBoxDialogs::warnAside(const QString &text, const QString &title, QWidget *owner, Icon icon)
{
    // The same warning still standing is raised again rather than doubled.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *shown = qobject_cast<QMessageBox *>(w);
        // Only boxes shown without activation match, so a modal box with the same text is never
        // reused.
        if (shown && shown->isVisible() && shown->testAttribute(Qt::WA_ShowWithoutActivating) &&
            shown->text() == text && shown->windowTitle() == title) {
            showAside(shown);
            return;
        }
    }
    // A null owner, as from the queued warnings, makes a top-level box.
    auto *box = new AsideBox(boxIcon(icon), title, text, QMessageBox::Ok, owner);
    // The box owns itself and goes when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    setAside(box);
    showAside(box);
}
