#pragma once
// Simulated time for the whole program. The main thread's event dispatcher is replaced by
// one that never waits: every timer the program starts (QTimer members, single shots, the
// time limit of a nested event loop) is registered here and fired when its interval has
// passed on a simulated millisecond clock; when nothing is due, the clock jumps to the next
// timer. The fixed clock the program reads follows the simulated clock.
//
// Why this and not the real program under an accelerated clock (libfaketime's rate): it is
// deterministic (a seed gives the same run; no timer or line comes late under load), it needs
// no real line (the controllers are models answered through the real frame handlers over
// in-memory ports), and it costs only what the program does. Measured: the first prototype ran
// a simulated day of eight controllers, a frame a second each, in 85 s; with the zone fixed
// (glibc looked at /etc/localtime on every local-time reading) and unchanged colours left
// alone, 46 s; the full scenario (alarm windows redrawing ten times a second once loaded,
// the light control, the viewers) about 90 s of CPU. Under an accelerated clock the lines
// would carry their real pace: the whole program costs 80 to 100 us of CPU per frame
// answered (bench-program), so eight controllers at 5 frames a second for a day are 3.5
// million frames, 280 to 350 s of CPU for the frames alone, before the simulators' side and
// with every timer of the program firing hundreds of times faster than designed.
#include <QAbstractEventDispatcher>
#include <QDateTime>

#include <functional>
#include <map>
#include <vector>

class VirtualDispatcher : public QAbstractEventDispatcher {
public:
    // Installs the dispatcher for the main thread; call before the application is created.
    static VirtualDispatcher *install();
    static VirtualDispatcher *instance();

    qint64 nowMs() const { return now_; }
    // Called each time the simulated clock moves (to the time of the timer about to fire).
    std::function<void(qint64 nowMs)> moved;

    // Fires, in time order, every timer due up to `untilMs` (posted events handled after
    // each), then sets the clock to `untilMs`.
    void runUntil(qint64 untilMs);
    int timerCount() const { return int(timers_.size()); }
    qint64 timersFired() const { return fired_; }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    void registerSocketNotifier(QSocketNotifier *) override {}
    void unregisterSocketNotifier(QSocketNotifier *) override {}
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject *object) override;
    QList<TimerInfo> registeredTimers(QObject *object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override {}
    void interrupt() override { interrupted_ = true; }

private:
    struct Timer {
        qint64 interval;
        Qt::TimerType type;
        QObject *object;
        qint64 due;
        qint64 order; // timers due at the same time fire in the order they were started
        bool firing = false;
    };
    // The timer due first at or before `limit` that is not inside its own handler.
    std::map<int, Timer>::iterator next(qint64 limit);
    void fire(std::map<int, Timer>::iterator it);
    bool sendPosted();
    struct Due {
        qint64 due;
        qint64 order;
        int id;
    };
    void enqueue(int id, const Timer &t);
    // Whether a queued time is still its timer's: a timer stopped, started again or inside
    // its handler leaves its old entry behind, dropped when it comes to the front.
    bool current(const Due &d) const;

    std::map<int, Timer> timers_;
    // A heap of firing times, the first at the front: the program holds about a hundred
    // timers, and a scan of them all for each firing was a sixth of a soak's time (an
    // ordered set, with a node allocated per firing, cost as much in the sanitizer build).
    std::vector<Due> queue_;
    qint64 now_ = 0;
    qint64 order_ = 0;
    qint64 fired_ = 0;
    bool interrupted_ = false;
};
