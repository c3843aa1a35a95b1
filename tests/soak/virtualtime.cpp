/*
 * Replaces the main thread's event dispatcher with one that never blocks, so that every timer runs
 * on a simulated millisecond clock. Timers live in a map keyed by id, and their firing times sit
 * in a min-heap. Stopping or restarting a timer leaves its old heap entry behind, and `next` drops
 * such entries once they reach the front. `processEvents` delivers posted events and then fires at
 * most one timer; when it may wait, it jumps the clock to the next timer instead. `runUntil`
 * repeats this up to a given time, and `fire` reschedules each timer before its handler runs.
 */
#include "virtualtime.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <algorithm>
#include <limits>

namespace {
// Set once by `install`; `instance` returns it, or null before installation.
VirtualDispatcher *g_dispatcher = nullptr;

struct Later {
    // The std heap functions keep the greatest element at the front, so "later" here brings the
    // earliest due to the front. For entries both due at 100 with orders 3 and 5, the order 3
    // entry comes first.
    template <class D> bool operator()(const D &a, const D &b) const
    {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};
} // namespace

VirtualDispatcher *VirtualDispatcher::install()
{
    // A second call keeps the installed dispatcher and does not replace the application's
    // dispatcher again.
    if (!g_dispatcher) {
        g_dispatcher = new VirtualDispatcher;
        QCoreApplication::setEventDispatcher(g_dispatcher);
    }
    return g_dispatcher;
}

VirtualDispatcher *VirtualDispatcher::instance() { return g_dispatcher; }

void VirtualDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object)
{
    // A zero timer runs at each pass of a real loop; here it runs a millisecond later, so
    // that the clock always moves on.
    const qint64 step = std::max<qint64>(interval, 1);
    // `order_` grows on each registration, so timers due at the same millisecond fire in start
    // order. Example: interval 0 at now 500 gives due 501.
    const Timer t{interval, timerType, object, now_ + step, order_++};
    // Restarting an id overwrites its entry; the new order makes the old heap entry stale.
    timers_[timerId] = t;
    enqueue(timerId, t);
}

// Only the map entry goes; the heap entry is left for `next` to discard.
bool VirtualDispatcher::unregisterTimer(int timerId) { return timers_.erase(timerId) > 0; }

void VirtualDispatcher::enqueue(int id, const Timer &t)
{
    queue_.push_back(Due{t.due, t.order, id});
    std::push_heap(queue_.begin(), queue_.end(), Later{});
}

bool VirtualDispatcher::current(const Due &d) const
{
    const auto it = timers_.find(d.id);
    // A restarted timer due at the same time still fails on `order`, so only its newest entry
    // fires.
    return it != timers_.end() && !it->second.firing && it->second.due == d.due && it->second.order == d.order;
}

bool VirtualDispatcher::unregisterTimers(QObject *object)
{
    bool any = false;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.object == object) {
            it = timers_.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

QList<QAbstractEventDispatcher::TimerInfo> VirtualDispatcher::registeredTimers(QObject *object) const
{
    QList<TimerInfo> out;
    for (const auto &[id, t] : timers_)
        if (t.object == object)
            out << TimerInfo(id, int(t.interval), t.type);
    return out;
}

int VirtualDispatcher::remainingTime(int timerId)
{
    const auto it = timers_.find(timerId);
    // Returns -1 for an unknown id, and 0 for a timer already overdue.
    return it == timers_.end() ? -1 : int(std::max<qint64>(0, it->second.due - now_));
}

std::map<int, VirtualDispatcher::Timer>::iterator VirtualDispatcher::next(qint64 limit)
{
    // Lazy deletion: stale entries are popped until a live one, or nothing, is at the front.
    while (!queue_.empty() && !current(queue_.front())) {
        std::pop_heap(queue_.begin(), queue_.end(), Later{});
        queue_.pop_back();
    }
    if (queue_.empty() || queue_.front().due > limit)
        return timers_.end();
    return timers_.find(queue_.front().id);
}

void VirtualDispatcher::fire(std::map<int, Timer>::iterator it)
{
    const int id = it->first;
    Timer &t = it->second;
    // `next` left this timer's entry at the front.
    std::pop_heap(queue_.begin(), queue_.end(), Later{});
    queue_.pop_back();
    // The clock never moves back; a timer fired late leaves it where it is.
    if (t.due > now_) {
        now_ = t.due;
        if (moved)
            moved(now_);
    }
    // The next time is counted from this one; a timer held up past it does not burst.
    const qint64 step = std::max<qint64>(t.interval, 1);
    // Example: interval 1000, due 6000, but a nested loop has moved now to 8300: 7000 ≤ 8300, so
    // due becomes 9300 and the timer fires once, not three times.
    t.due += step;
    if (t.due <= now_)
        t.due = now_ + step;
    t.order = order_++;
    // While its handler runs, `next` skips this timer, so a nested loop inside the handler cannot
    // fire it again.
    t.firing = true;
    // Read before the event goes out, because the handler may erase the map entry that `t` refers
    // to.
    QObject *object = t.object;
    ++fired_;
    QTimerEvent e(id);
    QCoreApplication::sendEvent(object, &e);
    // Stopped in its handler, or stopped and its number given to a new timer: nothing to put back.
    if (const auto again = timers_.find(id); again != timers_.end() && again->second.firing) {
        again->second.firing = false;
        enqueue(id, again->second);
    }
}

bool VirtualDispatcher::sendPosted()
{
    QCoreApplication::sendPostedEvents();
    // Deferred deletions are requested separately as their own event type, so objects deleted with
    // deleteLater go during the run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return false;
}

bool VirtualDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    // An `interrupt()` during posted events, as an exiting QEventLoop raises, returns before any
    // timer fires.
    interrupted_ = false;
    emit awake();
    sendPosted();
    if (interrupted_)
        return true;
    auto it = next(now_);
    // Only a caller allowed to wait gets the clock jump to the next timer. Otherwise nothing due
    // now means no work.
    if (it == timers_.end() && (flags & QEventLoop::WaitForMoreEvents))
        it = next(std::numeric_limits<qint64>::max());
    if (it == timers_.end())
        return false;
    fire(it);
    if (!interrupted_)
        sendPosted();
    return true;
}

void VirtualDispatcher::runUntil(qint64 untilMs)
{
    for (;;) {
        sendPosted();
        const auto it = next(untilMs);
        if (it == timers_.end())
            break;
        fire(it);
    }
    // Even with no timer left, the clock ends at `untilMs`, never before.
    if (untilMs > now_) {
        now_ = untilMs;
        if (moved)
            moved(now_);
    }
}
