#include "windows/clearplace.h"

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
    const QPoint origin = onScreen ? w->geometry().topLeft() : w->geometry().topLeft() - w->frameGeometry().topLeft();
    for (const QWidget *c : w->findChildren<QWidget *>())
        if (form->isStopControl(c))
            out.emplace_back(origin + c->mapTo(w, QPoint(0, 0)), c->size());
    return out;
}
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

void moveClearOfMainControls(QWidget *w, QPoint place)
{
    const QRect wanted(place, w->frameGeometry().size());
    const QScreen *screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = w->screen();
    if (!screen) {
        moveFrameTo(w, place);
        return;
    }
    std::vector<QRect> keepFree = mainView().alwaysReachable();
    std::optional<QRect> reach;
    std::vector<QRect> above;
    if (operatorlock::locked()) {
        // The other windows' stops stay in reach too, and this window's on the screen, where
        // nothing that may stand over it hides them.
        const auto onTop = [](const QWidget *x) { return x->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
        const QObject *main = mainView().loaded() ? mainView().host() : nullptr;
        if (const auto frame = mainView().frameGeometry(); frame && !onTop(w))
            above.push_back(*frame);
        for (const QWidget *other : QApplication::topLevelWidgets()) {
            const auto *form = qobject_cast<const Form *>(other);
            if (other == w || other == main || !form || !other->isVisible() ||
                form->underLock() == Form::UnderLock::Hidden)
                continue;
            for (const QRect &r : stopControls(other, true))
                keepFree.push_back(r);
            if (onTop(other))
                above.push_back(other->frameGeometry());
        }
        for (const QRect &r : stopControls(w, false))
            reach = reach ? reach->united(r) : r;
    }
    moveFrameTo(w, placeClearOf(wanted, keepFree, screen->availableGeometry(), reach, above));
}

void moveFrameTo(QWidget *w, QPoint place)
{
    w->move(place);
    // Not mapped yet, its frame unknown to it, a window is moved by its client area: the
    // place is the frame's, as once it shows.
    if (QWindow *h = w->windowHandle())
        h->setFramePosition(place);
}
