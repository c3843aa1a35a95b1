#include "windows/clearplace.h"

#include "platform/asidewindow.h"
#include "platform/operatorlock.h"
#include "state/mainview.h"
#include "windows/forms.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

namespace {
bool covers(const QRect &frame, const std::vector<QRect> &keepFree)
{
    return std::any_of(keepFree.begin(), keepFree.end(), [&](const QRect &r) { return frame.intersects(r); });
}

// A frame covers nothing to keep free, and nothing above it covers its `reach`.
bool free(const QRect &frame, const std::vector<QRect> &keepFree, const QRect &reach, const std::vector<QRect> &above)
{
    return !covers(frame, keepFree) && (reach.isEmpty() || !covers(reach.translated(frame.topLeft()), above));
}

// The free places tried: along each edge of what stays free, of the screen and of the place
// asked, in both directions, and those that bring `reach` to an edge of the screen; the
// nearest one `fits` takes.
std::optional<QPoint> nearestFree(const QRect &wanted, const std::vector<QRect> &keepFree, const QRect &screen,
                                  const QRect &reach, const std::vector<QRect> &above,
                                  const std::function<bool(const QRect &frame)> &fits)
{
    const int w = wanted.width(), h = wanted.height();
    std::vector<int> xs{wanted.left(), screen.left(), screen.right() + 1 - w};
    std::vector<int> ys{wanted.top(), screen.top(), screen.bottom() + 1 - h};
    if (!reach.isEmpty()) {
        xs.insert(xs.end(), {screen.left() - reach.left(), screen.right() - reach.right()});
        ys.insert(ys.end(), {screen.top() - reach.top(), screen.bottom() - reach.bottom()});
    }
    for (const QRect &r : keepFree) {
        xs.insert(xs.end(), {r.right() + 1, r.left() - w});
        ys.insert(ys.end(), {r.bottom() + 1, r.top() - h});
    }
    // Where `reach` just clears each frame that may stand over it.
    if (!reach.isEmpty())
        for (const QRect &a : above) {
            xs.insert(xs.end(), {a.right() + 1 - reach.left(), a.left() - 1 - reach.right()});
            ys.insert(ys.end(), {a.bottom() + 1 - reach.top(), a.top() - 1 - reach.bottom()});
        }
    std::optional<QPoint> best;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int x : xs)
        for (int y : ys) {
            const QRect frame(x, y, w, h);
            if (!fits(frame) || !free(frame, keepFree, reach, above))
                continue;
            const qint64 dx = x - wanted.left(), dy = y - wanted.top();
            if (const qint64 d = dx * dx + dy * dy; d < bestDistance) {
                bestDistance = d;
                best = QPoint(x, y);
            }
        }
    return best;
}

// The stop controls of a window that stays for them under the lock: where they stand in its
// frame, and on the screen.
std::vector<QRect> stopControls(const QWidget *w, bool onScreen)
{
    std::vector<QRect> out;
    const auto *form = qobject_cast<const Form *>(w);
    if (!form || form->underLock() != Form::UnderLock::StopsOnly)
        return out;
    // Where the frame counted leaves the client area: a window not mapped yet stands by its frame.
    const QMargins m = frameMargins(w);
    const QPoint origin = (onScreen ? frameOf(w).topLeft() : QPoint()) + QPoint(m.left(), m.top());
    for (const QWidget *c : w->findChildren<QWidget *>())
        if (form->isStopControl(c))
            out.emplace_back(origin + c->mapTo(w, QPoint(0, 0)), c->size());
    return out;
}

bool framed(const QWidget *w)
{
    return !w->windowFlags().testFlag(Qt::FramelessWindowHint) && w->windowType() != Qt::Popup &&
           w->windowType() != Qt::ToolTip;
}

// The last margins the window manager gave a window of each kind (a tool window or not): a
// window about to map, at a moment when no other of the program is mapped, takes those.
std::map<bool, QMargins> &marginsSeen()
{
    static std::map<bool, QMargins> seen;
    return seen;
}

bool toolKind(const QWidget *w) { return w->windowType() == Qt::Tool; }

// The margins the window manager gave this window, when it gave some.
std::optional<QMargins> ownMargins(const QWidget *w)
{
    const QWindow *h = w->windowHandle();
    if (!h || h->frameMargins().isNull())
        return std::nullopt;
    marginsSeen()[toolKind(w)] = h->frameMargins();
    return h->frameMargins();
}

// Once a window placed before it mapped shows its own frame, placed again with that frame
// when it differs from the one counted. The window manager may give the frame after the first
// exposure: each exposure and move until then looks again.
class PlaceWhenMapped : public QObject {
public:
    PlaceWhenMapped(QWidget *w, QPoint place, QPoint placed, QMargins counted)
        : QObject(w->windowHandle()), w_(w), place_(place), placed_(placed), counted_(counted)
    {
        w->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide) {
            done();
            return false;
        }
        if ((e->type() != QEvent::Expose && e->type() != QEvent::Move) || !w_->windowHandle()->isExposed())
            return false;
        const auto own = ownMargins(w_);
        if (!own)
            return false;
        // Also where the window system took the place asked for the client area's.
        if (*own != counted_ || frameOf(w_).topLeft() != placed_)
            QMetaObject::invokeMethod(
                w_, [w = w_, place = place_] { moveClearOfMainControls(w, place); }, Qt::QueuedConnection);
        done();
        return false;
    }

private:
    void done()
    {
        w_->windowHandle()->removeEventFilter(this);
        deleteLater();
    }
    QWidget *w_;
    QPoint place_;
    QPoint placed_;
    QMargins counted_;
};
} // namespace

namespace {
// The place wholly on the screen, else the one that shows `reach` on it.
std::optional<QPoint> onScreen(const QRect &wanted, const std::vector<QRect> &keepFree, const QRect &screen,
                               const QRect &reach, const std::vector<QRect> &above)
{
    if (screen.contains(wanted) && free(wanted, keepFree, reach, above))
        return wanted.topLeft();
    if (const auto p = nearestFree(wanted, keepFree, screen, reach, above,
                                   [&](const QRect &f) { return screen.contains(f); }))
        return p;
    if (reach.isEmpty())
        return std::nullopt;
    return nearestFree(wanted, keepFree, screen, reach, above, [&](const QRect &f) {
        return screen.contains(reach.translated(f.topLeft())) && f.top() >= screen.top();
    });
}
} // namespace

QPoint placeClearOf(const QRect &wanted, const std::vector<QRect> &keepFree, const QRect &screen,
                    const std::optional<QRect> &reach, const std::vector<QRect> &above)
{
    const QRect part = reach.value_or(QRect());
    // Where nothing above may hide `reach`; where no such place is, `reach` on the screen all
    // the same.
    if (!above.empty())
        if (const auto p = onScreen(wanted, keepFree, screen, part, above))
            return *p;
    if (const auto p = onScreen(wanted, keepFree, screen, part, {}))
        return *p;
    if (const auto p = nearestFree(wanted, keepFree, screen, part, {},
                                   [&](const QRect &f) { return screen.contains(f.topLeft()); }))
        return *p;
    return wanted.topLeft();
}

bool keptOnTop(const QWidget *w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void moveClearOfMainControls(QWidget *w, QPoint place)
{
    const QRect wanted(place, frameOf(w).size());
    const QScreen *screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = w->screen();
    if (!screen) {
        moveFrameTo(w, place);
        return;
    }
    const bool telling = isTelling(w);
    const bool locked = operatorlock::locked();
    // A window the operator cannot send behind the main window by a click on it.
    const bool onTop = telling || keptOnTop(w);
    std::vector<QRect> keepFree = mainView().alwaysReachable();
    // What a window kept on top leaves free besides, where that leaves it (its stops, or the
    // whole of it when it holds none) on the screen: the trace panes, whose menu holds "Stop
    // LE", and the tellings, which tell what the operator must read.
    std::vector<QRect> aside;
    if (onTop)
        aside = mainView().paneRects();
    std::vector<QRect> above;
    const QObject *main = mainView().loaded() ? mainView().host() : nullptr;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        const auto *form = qobject_cast<const Form *>(other);
        if (other == w || other == main || !other->isVisible() || !other->isWindow() ||
            (locked && form && form->underLock() == Form::UnderLock::Hidden))
            continue;
        // A telling leaves the others free, whatever it takes: tellings that stand together are
        // each read whole. A window kept on top leaves free every stop; under the lock, a window
        // that stays leaves free the others' stops.
        if (onTop && isTelling(other))
            (telling ? keepFree : aside).push_back(frameOf(other));
        if (onTop || locked)
            for (const QRect &r : stopControls(other, true))
                keepFree.push_back(r);
        if (keptOnTop(other))
            above.push_back(frameOf(other));
    }
    // This window's own stops on the screen and, under the lock, where nothing that may stand
    // over it hides them.
    std::optional<QRect> reach;
    for (const QRect &r : stopControls(w, false))
        reach = reach ? reach->united(r) : r;
    if (locked)
        if (const auto frame = mainView().frameGeometry(); frame && !keptOnTop(w))
            above.push_back(*frame);
    const QRect area = screen->availableGeometry();
    const auto fits = [&](QPoint p) {
        return area.contains(reach ? reach->translated(p) : QRect(p, wanted.size()));
    };
    std::vector<QRect> all = keepFree;
    all.insert(all.end(), aside.begin(), aside.end());
    QPoint at = placeClearOf(wanted, all, area, reach, above);
    if (!aside.empty() && !fits(at))
        if (const QPoint p = placeClearOf(wanted, keepFree, area, reach, above); fits(p))
            at = p;
    // A window already clear stays as it is: its place is its own. One not mapped yet whose
    // frame nobody told takes its place by its frame, as the window manager will draw it.
    const bool mapped = w->windowHandle() && w->windowHandle()->isExposed();
    if (at != frameOf(w).topLeft() || (!mapped && !ownMargins(w)))
        moveFrameTo(w, at);
    if (!ownMargins(w) && framed(w) && w->windowHandle() &&
        !w->windowHandle()->isExposed())
        new PlaceWhenMapped(w, place, at, frameMargins(w));
}

void moveFrameTo(QWidget *w, QPoint place)
{
    QWindow *h = w->windowHandle();
    // Mapped, its frame not told yet: its client area where the frame counted leaves it.
    if (h && h->isExposed() && !ownMargins(w)) {
        const QMargins m = frameMargins(w);
        h->setPosition(place + QPoint(m.left(), m.top()));
        return;
    }
    w->move(place);
    // Not mapped yet, its frame unknown to it, a window is moved by its client area: the
    // place is the frame's, as once it shows.
    if (h)
        h->setFramePosition(place);
}

QMargins frameMargins(const QWidget *w)
{
    if (!framed(w))
        return {};
    if (const auto own = ownMargins(w))
        return *own;
    // Of a window of the same kind first: a window manager may give a tool window a smaller
    // frame.
    std::optional<QMargins> other;
    for (const QWidget *x : QApplication::topLevelWidgets()) {
        if (x == w || !x->isVisible() || !framed(x))
            continue;
        if (const auto m = ownMargins(x)) {
            if (x->windowType() == w->windowType())
                return *m;
            if (!other)
                other = m;
        }
    }
    if (other)
        return *other;
    const auto seen = marginsSeen().find(toolKind(w));
    return seen != marginsSeen().end() ? seen->second : QMargins();
}

QRect frameOf(const QWidget *w)
{
    const QMargins m = frameMargins(w);
    // Not mapped yet, a window's place is its frame's.
    if (!ownMargins(w) && !(w->windowHandle() && w->windowHandle()->isExposed()))
        return QRect(w->geometry().topLeft(), w->size().grownBy(m));
    return w->geometry().marginsAdded(m);
}

