#pragma once
// The rules of "a stop stands", checked from what the controllers receive. A driver (a
// randomized test, a soak test) tells the model what the operator and the alarms did and
// hands it every reply frame as it is written; the model says when a rule is broken.
//
// An operator's start or arming action for an LE is one of: the LE's Start button while the
// LE is armed (its name label orange in the schedule window), a run-mode item normal,
// symmetric, asymmetric or planing for it, START of a timed run for it, START of the
// all-engines run (all LEs), the hardware tests' Start for it, and the collective start of
// the run-mode menu (all LEs). Nothing else may let an LE start after a stop.
//
// A stop by the operator or an alarm is one of: the run-mode item Stop, the trace pane's
// "Stop LE", Cancel, "Stop All LE" (item or button, all LEs), and a stop-all pass reaching
// the LE.
//
// Interface (LE index j = 0..7):
//   operatorStart(j)          an operator's start or arming action is about to run for j
//   stop(j)                   a stop by the operator or an alarm is about to run for j
//   reply(j, bytes)           a reply frame written to LE j (call as it is written)
//   minuteChange()            the supervisor's minute work ran (one call per minute change)
//   timedRun(j, minutes)      a timed run of j (j = 8: the all-engines run) of that many
//                             minutes was just started with START
//   endAllRun()               "Stop All LE" (button) ended the all-engines run
//   mayLogStop(j)             the program stops j by itself (a collective start ended while
//                             j's start routine waited): that stop may be logged once
//   lineOff(j)                an activity-log line "LEk  Off LE " for j was written
//   logText(bytes)            text just written to the activity log: lineOff for each such line
//   endStep()                 a step (one action, one second) is over: stops logged in it
//                             are settled
//   waitBar(shown, counting)  after a supervisor tick (which decides the bar): the bar is
//                             shown / some watch counts
//   violation()               the first broken rule, empty while none
#include <QByteArray>
#include <QString>

#include <array>

class RunModel {
public:
    void operatorStart(int j)
    {
        stopped_[idx(j)] = false;
    }

    void stop(int j)
    {
        stopped_[idx(j)] = true;
        // One stop may be logged once.
        ++allowedOff_[idx(j)];
        cancelTimedRun(j);
    }

    void reply(int j, const QByteArray &r)
    {
        const auto i = idx(j);
        if (r.size() < 3)
            return;
        const int cde = static_cast<unsigned char>(r.at(2));
        if (cde == 1 && stopped_[i])
            fail(QStringLiteral("LE%1 got run command 1 after a stop by the operator or an alarm").arg(j + 1));
        if (endDue_[i]) {
            endDue_[i] = false;
            if (cde != 2)
                fail(QStringLiteral("LE%1's timed run did not end at its minute (run command %2)").arg(j + 1).arg(cde));
        }
        lastCde_[i] = cde;
    }

    void minuteChange()
    {
        ++minutes_;
        // A Normal timed run ends at the first minute change from its end on at which its
        // LE is commanded to run. Its controller's own stop, or a mode armed meanwhile, does
        // not end it: only a stop by the operator or an alarm ends it before.
        for (std::size_t i = 0; i < 8; ++i)
            if (timedEnd_[i] >= 0 && minutes_ >= timedEnd_[i] && lastCde_[i] == 1) {
                timedEnd_[i] = -1;
                endDue_[i] = true;
                ++allowedOff_[i];
            }
        if (allEnd_ >= 0 && minutes_ == allEnd_) {
            allEnd_ = -1;
            for (std::size_t i = 0; i < 8; ++i) {
                endDue_[i] = endDue_[i] || open_[i];
                ++allowedOff_[i];
            }
        }
    }

    // A run of D minutes ends at the (D + 1)th minute change after START.
    void timedRun(int j, int minutes)
    {
        if (j == 8)
            allEnd_ = minutes_ + minutes + 1;
        else
            timedEnd_[idx(j)] = minutes_ + minutes + 1;
    }
    void endAllRun() { allEnd_ = -1; }
    // Which ports are open (the all-engines end reaches only those).
    void setOpen(int j, bool open) { open_[idx(j)] = open; }

    void mayLogStop(int j) { ++allowedOff_[idx(j)]; }

    void lineOff(int j)
    {
        const auto i = idx(j);
        if (allowedOff_[i] == 0)
            fail(QStringLiteral("LE%1's stop was logged twice").arg(j + 1));
        else
            --allowedOff_[i];
    }

    void logText(const QByteArray &text)
    {
        static constexpr char kOff[] = "  Off LE ";
        constexpr qsizetype kOffSize = sizeof kOff - 1;
        for (QByteArray line : text.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            const qsizetype at = line.size() - kOffSize; // where "  Off LE " would begin
            if (at >= 3 && line.endsWith(kOff) && line.at(at - 3) == 'L' && line.at(at - 2) == 'E' &&
                line.at(at - 1) >= '1' && line.at(at - 1) <= '8')
                lineOff(line.at(at - 1) - '1');
        }
    }

    void endStep()
    {
        allowedOff_.fill(0);
        // A due end must have reached its LE by the end of the step that made it due.
        for (std::size_t i = 0; i < 8; ++i)
            if (endDue_[i] && open_[i])
                fail(QStringLiteral("LE%1's timed run end reached no reply").arg(i + 1));
        endDue_.fill(false);
    }

    void waitBar(bool shown, bool counting)
    {
        if (shown && !counting)
            fail(QStringLiteral("the wait bar shows while no watch counts"));
    }

    bool stopped(int j) const { return stopped_[idx(j)]; }
    const QString &violation() const { return violation_; }

private:
    static std::size_t idx(int j) { return std::size_t(j < 0 ? 0 : j > 7 ? 7 : j); }
    void fail(const QString &why)
    {
        if (violation_.isEmpty())
            violation_ = why;
    }
    void cancelTimedRun(int j) { timedEnd_[idx(j)] = -1; }

    std::array<bool, 8> stopped_{};
    std::array<bool, 8> open_{};
    std::array<bool, 8> endDue_{};
    std::array<int, 8> allowedOff_{};
    std::array<int, 8> lastCde_{};
    std::array<long, 8> timedEnd_{-1, -1, -1, -1, -1, -1, -1, -1};
    long allEnd_ = -1;
    long minutes_ = 0;
    QString violation_;
};
