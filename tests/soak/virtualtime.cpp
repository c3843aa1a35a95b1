#include "virtualtime.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <limits>

namespace {
VirtualDispatcher *g_dispatcher = nullptr;
}

VirtualDispatcher *VirtualDispatcher::install()
{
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
    timers_[timerId] = Timer{interval, timerType, object, now_ + step, order_++};
}

bool VirtualDispatcher::unregisterTimer(int timerId) { return timers_.erase(timerId) > 0; }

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
    return it == timers_.end() ? -1 : int(std::max<qint64>(0, it->second.due - now_));
}

std::map<int, VirtualDispatcher::Timer>::iterator VirtualDispatcher::next(qint64 limit)
{
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        const Timer &t = it->second;
        if (t.firing || t.due > limit)
            continue;
        if (best == timers_.end() || t.due < best->second.due ||
            (t.due == best->second.due && t.order < best->second.order))
            best = it;
    }
    return best;
}

void VirtualDispatcher::fire(std::map<int, Timer>::iterator it)
{
    const int id = it->first;
    Timer &t = it->second;
    if (t.due > now_) {
        now_ = t.due;
        if (moved)
            moved(now_);
    }
    // The next time is counted from this one; a timer held up past it does not burst.
    const qint64 step = std::max<qint64>(t.interval, 1);
    t.due += step;
    if (t.due <= now_)
        t.due = now_ + step;
    t.order = order_++;
    t.firing = true;
    QObject *object = t.object;
    ++fired_;
    QTimerEvent e(id);
    QCoreApplication::sendEvent(object, &e);
    if (const auto again = timers_.find(id); again != timers_.end())
        again->second.firing = false;
}

bool VirtualDispatcher::sendPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return false;
}

bool VirtualDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    interrupted_ = false;
    emit awake();
    sendPosted();
    if (interrupted_)
        return true;
    auto it = next(now_);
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
    if (untilMs > now_) {
        now_ = untilMs;
        if (moved)
            moved(now_);
    }
}
