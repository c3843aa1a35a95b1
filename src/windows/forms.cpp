#include "windows/forms.h"

#include "platform/asidewindow.h"
#include "platform/operatorlock.h"
#include "state/mainview.h"
#include "windows/clearplace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

#include <algorithm>

namespace {
// A window of the program that is no Form (a message box) is placed as every window, once its
// own show step has sized it.
class ShowFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!w->isWindow() || qobject_cast<Form *>(w) || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip || w->windowType() == Qt::Desktop)
            return false;
        QMetaObject::invokeMethod(
            w,
            [w] {
                if (w->isVisible())
                    moveClearOfMainControls(w, frameOf(w).topLeft());
            },
            Qt::QueuedConnection);
        return false;
    }
};
} // namespace

Forms::Forms()
{
    setTellingPlacing([](QWidget *w) { moveClearOfMainControls(w, frameOf(w).topLeft()); });
    if (qApp)
        qApp->installEventFilter(new ShowFilter(qApp));
}

Forms &Forms::instance()
{
    static Forms f;
    return f;
}

bool Forms::unload(Form *w)
{
    if (!w)
        return true;
    if (!w->closingStep())
        return false;
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
        if (it->second == w) {
            loaded_.erase(it);
            break;
        }
    w->hide();
    delete w;
    return true;
}

void Forms::destroyAll()
{
    setLocked(false, false);
    auto all = std::move(loaded_);
    loaded_.clear();
    for (auto &[type, w] : all)
        delete w.data();
}

namespace {
// Every kind of input: the pointer's presses, releases and moves, hover and enter, the wheel,
// keys and shortcut overrides, context menus, tablet and touch (all QInputEvent), and what
// reaches a control without being one of those: shortcuts, drag and drop, an input method's
// text, gestures.
bool isInput(const QEvent *e)
{
    if (e->isInputEvent())
        return true;
    switch (e->type()) {
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::Gesture:
    case QEvent::GestureOverride:
        return true;
    default:
        return false;
    }
}

// The window a receiver belongs to: a control of it, a menu it pops up, an action or a
// shortcut it owns.
Form *formOf(QObject *o)
{
    for (; o; o = o->parent())
        if (auto *f = qobject_cast<Form *>(o))
            return f;
    return nullptr;
}

// The windows the lock hid show again, where they stood before it.
bool restoringHidden = false;

bool isMainWindow(const Form *w) { return mainView().loaded() && w == mainView().host(); }

// A frame of `size` at `place` shows on a screen the start of its title bar, where the
// operator takes it.
bool onAScreen(QSize size, QPoint place)
{
    const QRect bar(place, QSize(std::min(size.width(), 100), std::min(size.height(), 20)));
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen *s) {
        return s->availableGeometry().contains(bar);
    });
}

// A window that stays under the lock, or a telling, stands clear of what the operator must
// reach, wholly on its screen where it fits.
void keepClear(Form *w)
{
    if (!isMainWindow(w))
        moveClearOfMainControls(w, frameOf(w).topLeft());
}
} // namespace

// While the lock holds, every input to a window that hides under it, and to a window that
// stays for its stops anywhere but on those stops, goes nowhere; a control added later is
// covered too.
class Forms::LockFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!isInput(e))
            return false;
        Form *form = formOf(o);
        if (!form || form->underLock() == Form::UnderLock::Open)
            return false;
        if (form->underLock() == Form::UnderLock::StopsOnly)
            for (QObject *p = o; p && p != form; p = p->parent())
                if (auto *w = qobject_cast<QWidget *>(p); w && form->isStopControl(w))
                    return false;
        return true;
    }
};

void Forms::hideUnderLock(Form *w)
{
    const auto it = std::find_if(loaded_.begin(), loaded_.end(), [w](const auto &entry) { return entry.second == w; });
    if (it == loaded_.end())
        return;
    // Remembered once for its kind: a window of that kind loaded anew takes the place of the
    // one the lock hid.
    const auto same = std::find_if(hiddenByLock_.begin(), hiddenByLock_.end(),
                                   [&](const HiddenByLock &h) { return h.type == it->first; });
    if (same == hiddenByLock_.end())
        hiddenByLock_.push_back({it->first, w, frameOf(w).topLeft()});
    else
        same->window = w;
}

// A window with stops shows under the tellings standing: they step off its stops.
void Forms::tellingsClearOfStops(Form *w)
{
    if (w->underLock() != Form::UnderLock::StopsOnly || isTelling(w))
        return;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t != w && t->isVisible() && isTelling(t))
            moveClearOfMainControls(t, frameOf(t).topLeft());
}

void Forms::keepClearUnderLock(Form *w)
{
    if (isMainWindow(w))
        return;
    // Where it stood before the lock moved it, once: the lock's own placing is no place to
    // come back to.
    const QPoint before = frameOf(w).topLeft();
    keepClear(w);
    const QPoint placed = frameOf(w).topLeft();
    const auto known =
        std::find_if(movedByLock_.begin(), movedByLock_.end(), [w](const MovedByLock &m) { return m.window == w; });
    if (known != movedByLock_.end())
        known->placed = placed;
    else if (placed != before)
        movedByLock_.push_back({w, before, placed});
}

void Forms::setLocked(bool locked, bool showHidden)
{
    // Entered again while the panel waits (a second "Start in ... Mode"): nothing changes.
    if (locked == operatorlock::locked())
        return;
    operatorlock::setLocked(locked);
    if (locked) {
        filter_ = new LockFilter(qApp);
        qApp->installEventFilter(filter_);
        // A menu left open would take every press of the pointer, which the filter drops.
        while (QWidget *popup = QApplication::activePopupWidget())
            if (!popup->close())
                break;
        std::vector<Form *> staying;
        for (auto &[type, w] : loaded_) {
            if (!w || !w->isVisible())
                continue;
            if (w->underLock() == Form::UnderLock::Hidden) {
                hideUnderLock(w);
                w->hide();
            } else {
                staying.push_back(w);
            }
        }
        // A window not kept on top first, then the larger first: each takes its place where
        // those placed after it leave its stops free.
        const auto rank = [](const Form *w) {
            return std::pair(keptOnTop(w), -w->width() * w->height());
        };
        std::sort(staying.begin(), staying.end(), [&](const Form *a, const Form *b) { return rank(a) < rank(b); });
        for (Form *w : staying)
            keepClearUnderLock(w);
        return;
    }
    delete filter_;
    filter_ = nullptr;
    // What the lock moved aside stands again where it stood, where that place is on a screen.
    for (const MovedByLock &m : std::exchange(movedByLock_, {}))
        // Moved by the operator since, it stays where the operator put it.
        if (m.window && frameOf(m.window).topLeft() == m.placed && onAScreen(frameOf(m.window).size(), m.place)) {
            // A telling there still leaves every stop free.
            if (isTelling(m.window))
                moveClearOfMainControls(m.window, m.place);
            else
                moveFrameTo(m.window, m.place);
        }
    // Shown again where they stood before the lock: that place is the operator's.
    const bool restoring = std::exchange(restoringHidden, true);
    for (const HiddenByLock &h : std::exchange(hiddenByLock_, {})) {
        if (!showHidden)
            continue;
        Form *w = h.window;
        if (!w) {
            const auto it = loaded_.find(h.type);
            if (it == loaded_.end() || !it->second)
                continue;
            w = it->second;
            moveFrameTo(w, h.place);
        }
        w->show();
    }
    restoringHidden = restoring;
}

void Forms::shown(Form *w)
{
    if (!operatorlock::locked()) {
        if (!restoringHidden || isTelling(w))
            keepClear(w);
        tellingsClearOfStops(w);
        return;
    }
    if (w->underLock() != Form::UnderLock::Hidden) {
        keepClearUnderLock(w);
        tellingsClearOfStops(w);
        return;
    }
    hideUnderLock(w);
    // Not within its own show event.
    QMetaObject::invokeMethod(
        w,
        [w] {
            if (operatorlock::locked())
                w->hide();
        },
        Qt::QueuedConnection);
}

void Form::closeEvent(QCloseEvent *e)
{
    const bool ownCloseBox =
        !windowFlags().testFlag(Qt::CustomizeWindowHint) || windowFlags().testFlag(Qt::WindowCloseButtonHint);
    if (ownCloseBox && !ownClose_) {
        QWidget::closeEvent(e);
        return;
    }
    e->ignore();
    if (ownClose_)
        ownClose_();
}

bool Form::event(QEvent *e)
{
    // After the window's own show step, which may place it; before it maps.
    const bool taken = QWidget::event(e);
    if (e->type() == QEvent::Show)
        forms().shown(this);
    return taken;
}
