#pragma once
// The stop-stands rule, read from the replies each controller takes:
// - after a stop by the operator or by an alarm, the LE's replies carry no run command 1
//   until an operator start or arming action for it;
// - a timed run ends at its minute: the stop reaches the LE in the seconds after the minute
//   change that ends it, unless it was stopped before.
// The soak tells the rule what the operator and the alarms did; the replies say the rest.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <limits>

class StopRule {
public:
    static constexpr int kEngines = 8;
    static constexpr qint64 kNever = std::numeric_limits<qint64>::max();
    // Seconds the stop of a timed run may take to reach the LE after its minute change: the
    // supervisor's tick, then the next frame's reply.
    static constexpr qint64 kReachMs = 5000;

    // An operator start or arming action for LE index j (Start, a run-mode item, Start All
    // LE with START, a collective start): automatic starts may follow.
    void operatorStart(int j, qint64 atMs)
    {
        State &s = le_[std::size_t(j)];
        s.stoppedAt = kNever;
        s.alarmPending = false;
        (void)atMs;
    }
    // A stop by the operator: from now on no run command 1.
    void operatorStop(int j, qint64 atMs)
    {
        State &s = le_[std::size_t(j)];
        s.stoppedAt = std::min(s.stoppedAt, atMs);
        s.timedEnd = kNever;
    }
    // An alarm was raised: its stop is the next reply carrying run command 2 to each LE.
    void alarmRaised(qint64 atMs)
    {
        (void)atMs;
        for (State &s : le_)
            s.alarmPending = true;
    }
    // A timed run of LE index j that must end at the minute change `endMs`.
    void timedRun(int j, qint64 endMs, const QString &what)
    {
        State &s = le_[std::size_t(j)];
        s.timedEnd = endMs;
        s.timedWhat = what;
        s.timedRan = false;
    }

    // One reply taken by the controller of LE index j at `atMs`.
    void reply(int j, int runCommand, qint64 atMs)
    {
        State &s = le_[std::size_t(j)];
        if (runCommand == 2 && s.alarmPending) {
            s.alarmPending = false;
            s.stoppedAt = std::min(s.stoppedAt, atMs);
        }
        if (s.timedEnd != kNever) {
            // An LE of the all-engines run still holds its last command until its turn comes.
            s.timedRan = s.timedRan || runCommand == 1;
            if (runCommand == 2 && atMs >= s.timedEnd) {
                s.timedEnd = kNever; // ended at its minute
                s.stoppedAt = std::min(s.stoppedAt, atMs);
            } else if (runCommand == 2 && s.timedRan && atMs < s.timedEnd - 60000) {
                // Stopped before its time: by the operator or an alarm (told), or a fault.
                if (s.stoppedAt == kNever)
                    fault(j, atMs, QStringLiteral("%1 stopped %2 s before its end").arg(s.timedWhat).arg((s.timedEnd - atMs) / 1000));
                s.timedEnd = kNever;
            } else if (atMs > s.timedEnd + kReachMs) {
                fault(j, atMs, QStringLiteral("%1 not ended %2 s after its minute").arg(s.timedWhat).arg((atMs - s.timedEnd) / 1000));
                s.timedEnd = kNever;
            }
        }
        if (runCommand == 1 && s.stoppedAt != kNever && atMs > s.stoppedAt) {
            fault(j, atMs, QStringLiteral("run command 1 after the stop at %1").arg(stamp(s.stoppedAt)));
            s.stoppedAt = kNever; // reported once per stop
        }
    }

    const QStringList &faults() const { return faults_; }
    // The simulated time as the faults show it.
    static QString stamp(qint64 ms)
    {
        const qint64 s = ms / 1000;
        return QStringLiteral("day %1 %2:%3:%4")
            .arg(s / 86400)
            .arg(s / 3600 % 24, 2, 10, QLatin1Char('0'))
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    }

private:
    struct State {
        qint64 stoppedAt = kNever; // a stop that stands, when
        bool alarmPending = false;
        qint64 timedEnd = kNever;
        QString timedWhat;
        bool timedRan = false;
    };
    void fault(int j, qint64 atMs, const QString &what)
    {
        if (faults_.size() < 50)
            faults_ << QStringLiteral("%1 LE%2: %3").arg(stamp(atMs)).arg(j + 1).arg(what);
    }
    std::array<State, kEngines> le_{};
    QStringList faults_;
};
