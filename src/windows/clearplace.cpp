#include "windows/clearplace.h"

#include "state/mainview.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>

namespace {
bool covers(const QRect &frame, const std::vector<QRect> &keepFree)
{
    return std::any_of(keepFree.begin(), keepFree.end(), [&](const QRect &r) { return frame.intersects(r); });
}

// The free places tried: along each edge of what stays free, of the screen and of the place
// asked, in both directions.
std::optional<QPoint> nearestFree(const QRect &wanted, const std::vector<QRect> &keepFree, const QRect &screen,
                                  bool wholeOnScreen)
{
    const int w = wanted.width(), h = wanted.height();
    std::vector<int> xs{wanted.left(), screen.left(), screen.right() + 1 - w};
    std::vector<int> ys{wanted.top(), screen.top(), screen.bottom() + 1 - h};
    for (const QRect &r : keepFree) {
        xs.insert(xs.end(), {r.right() + 1, r.left() - w});
        ys.insert(ys.end(), {r.bottom() + 1, r.top() - h});
    }
    std::optional<QPoint> best;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int x : xs)
        for (int y : ys) {
            const QRect frame(x, y, w, h);
            const bool onScreen = wholeOnScreen ? screen.contains(frame) : screen.contains(frame.topLeft());
            if (!onScreen || covers(frame, keepFree))
                continue;
            const qint64 dx = x - wanted.left(), dy = y - wanted.top();
            if (const qint64 d = dx * dx + dy * dy; d < bestDistance) {
                bestDistance = d;
                best = QPoint(x, y);
            }
        }
    return best;
}
} // namespace

QPoint placeClearOf(const QRect &wanted, const std::vector<QRect> &keepFree, const QRect &screen)
{
    if (screen.contains(wanted) && !covers(wanted, keepFree))
        return wanted.topLeft();
    if (const auto p = nearestFree(wanted, keepFree, screen, true))
        return *p;
    if (const auto p = nearestFree(wanted, keepFree, screen, false))
        return *p;
    return wanted.topLeft();
}

void moveClearOfMainControls(QWidget *w, QPoint place)
{
    const QRect wanted(place, w->frameGeometry().size());
    const QScreen *screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = w->screen();
    const QPoint p = screen ? placeClearOf(wanted, mainView().alwaysReachable(), screen->availableGeometry()) : place;
    w->move(p);
    // Not mapped yet, its frame unknown to it, a window is moved by its client area: the
    // place is the frame's, as once it shows.
    if (QWindow *h = w->windowHandle())
        h->setFramePosition(p);
}
