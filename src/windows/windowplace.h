#pragma once
#include "platform/operatorlock.h"
#include "windows/forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <optional>

// A window's menu bar on top and, below it, the client area that holds the controls at their
// twips, in the small sans-serif face the twip sizes were laid out for.
inline QWidget *menuBarAndClient(QWidget *w, QMenuBar *&bar)
{
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar = new QMenuBar(w);
    layout->setMenuBar(bar);
    auto *client = new QWidget(w);
    layout->addWidget(client);
    QFont small = client->font();
    small.setPixelSize(11);
    client->setFont(small);
    return client;
}

// Places a window at the centre of its screen (the screen's working area).
inline void centreOnScreen(QWidget *w)
{
    if (const QScreen *s = w->screen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

// Centres a window on the screen the first time it shows.
inline void centreOnce(QWidget *w, bool &centred)
{
    if (!centred) {
        centred = true;
        centreOnScreen(w);
    }
}

// Keeps a top-level window's idea of its place true to the screen. Under some window managers
// the place a window believes it has is left at the screen's corner after it is mapped, while
// it shows elsewhere: its menus then open at the corner and a resize moves it there. A pointer
// event carries the pointer's place on the screen and in the window, as the display server
// gives them: where the two disagree with the believed place, the window takes its true one
// (where it already shows, so nothing moves) before the event opens a menu. Before any pointer
// event, once it maps, a window placed before it mapped takes the place it was given: what
// stands over it (a box of a silent LE at a start) is placed by it.
class TruePlace : public QObject {
public:
    explicit TruePlace(QWidget *w) : QObject(w), w_(w) {}
    // Follows the window's native window; call once it exists (from its first show on), in its
    // show step, after the window took its place.
    void watch()
    {
        if (QWindow *h = w_->windowHandle(); h && h != watched_) {
            watched_ = h;
            h->installEventFilter(this);
        }
        if (!w_->isVisible() || !watched_ || !watched_->isExposed())
            given_ = w_->pos();
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Expose && given_) {
            QWindow *h = w_->windowHandle();
            if (h && h->isExposed()) {
                if (h->position() != *given_)
                    h->setPosition(*given_);
                given_.reset();
            }
        }
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress) {
            given_.reset(); // the pointer tells better
            const auto *m = static_cast<const QMouseEvent *>(e);
            const QPoint truth = (m->globalPosition() - m->position()).toPoint();
            if (QWindow *h = w_->windowHandle(); h && truth != h->position())
                h->setPosition(truth);
        }
        return false;
    }

private:
    QWidget *w_;
    QWindow *watched_ = nullptr;
    std::optional<QPoint> given_; // the place given before it mapped
};

// Shows a window and brings it to the front with the focus. show() alone leaves a window that
// is already open where it is, perhaps behind the main window, where nothing reaches it: no
// window of the program has a task-bar entry. While the login panel waits, the focus stays in
// its password field: what the operator types there goes on reaching it.
inline void showInFront(QWidget *w)
{
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    const bool locked = operatorlock::locked();
    const bool without = w->testAttribute(Qt::WA_ShowWithoutActivating);
    if (locked)
        w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->show();
    w->raise();
    if (locked)
        w->setAttribute(Qt::WA_ShowWithoutActivating, without);
    else
        w->activateWindow();
}

// Unloads a window once the event being handled is over: a window closed by its own close
// box or button must outlive the handler that closed it.
inline void discardLater(Form *w)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = QPointer<Form>(w)] {
            if (self)
                forms().unload(self.data());
        },
        Qt::QueuedConnection);
}
