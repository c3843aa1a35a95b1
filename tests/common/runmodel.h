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
// "Stop LE", Cancel, the hardware tests' Stop, "Stop All LE" (item or button, all LEs), and
// a stop-all pass reaching the LE. A timed run ends at its minute for every LE still in it
// (a closed line gets the stop as its first reply when it is back); an older timed run
// never ends a run armed after it. An LE the operator ran plainly is stopped only by a stop,
// its timed run's end or its own controller.
//
// Each stop is logged once: a stop line ("LEk  Off LE ", LE1's "Stop LE (Porte_OFF)") needs a
// stop given in the same step that no line has logged yet.
//
// Interface (LE index j = 0..7):
//   operatorStart(j, run, armsAnew)
//                             an operator's start or arming action is about to run for j;
//                             `run` says what it runs when known (Run::Plain: a run no
//                             automatic source stops: Normal, a timed run, the all-engines
//                             run, the collective start, the hardware tests; Sym, Asym,
//                             Plan: their schedules), Run::Any when not; `armsAnew` when it
//                             arms a run of its own that an older timed run must not end
//   stop(j)                   a stop by the operator or an alarm is about to run for j
//   passStop(j)               a stop-all pass is about to reach j (logged only when no
//                             line logged j's stop since its last run command 1)
//   stopAfterWait(j)          a stop ended the collective start while it waited for j: j
//                             gets its stop, and one line, when that wait is over
//   collectiveWaitOver()      no collective start waits any more (its owed stop is given)
//   controllerStop(j)         j's controller asks to stop in the frame about to be read
//   reply(j, bytes)           a reply frame written to LE j (call as it is written)
//   minuteChange()            the supervisor's minute work ran (one call per minute change)
//   timedRun(j, minutes)      a timed run of j (j = 8: the all-engines run, of the LEs whose
//                             line is open) of that many minutes was just started with START
//   endAllRun()               "Stop All LE" (button) ended the all-engines run
//   windowClose(j, light)     the clock closed j's Asymmetric window (after the tick);
//                             `light`: LE1's light state then
//   lightAfterStop(light)     LE1's light state after a tick that began with LE1 stopped in
//                             its Asymmetric window
//   lightRestartEnded()       LE1's light control may no longer restart LE1: its controller
//                             stopped while the restart waited for its parameters, or the
//                             Asymmetric item armed LE1 anew
//   lineOff(j)                a stop line for j was written
//   logText(bytes)            text just written to the activity log: lineOff for each stop
//                             line, and LE1's light control's lines
//   endStep()                 a step (one action, one second) is over: stops logged in it
//                             are settled
//   waitBar(shown, counting)  after a supervisor tick (which decides the bar): the bar is
//                             shown / some watch counts
//   violation()               the first broken rule, empty while none
#include <QByteArray>
#include <QString>

#include <array>
#include <cstring>
#include <utility>

class RunModel {
public:
    // None: nothing armed (at the start, after a stop); Any: not known. Keep: a start that
    // arms nothing (the collective start, the all-engines run, the hardware tests) leaves
    // what is armed as it is; with nothing armed, it runs plainly.
    enum class Run { Any, Plain, Sym, Asym, Plan, Keep, None };

    void operatorStart(int j, Run run = Run::Any, bool armsAnew = false)
    {
        const auto i = idx(j);
        stopped_[i] = false;
        if (run != Run::Keep)
            run_[i] = run;
        else if (run_[i] == Run::None)
            run_[i] = Run::Plain;
        // What an older end still owed is gone: the operator's start decides now.
        endDue_[i] = endOnReturn_[i] = false;
        stopLogged_[i] = false;
        stopComing_[i] = waitStop_[i] = false;
        // Any start or arming takes it out of the all-engines run; only an arming of a run
        // of its own ends its Normal timed run.
        inAllRun_[i] = mayBeInAllRun_[i] = false;
        if (armsAnew)
            cancelTimedRun(j);
        if (j == 0 && run == Run::Asym)
            lightStopped_ = false;
    }

    void stop(int j)
    {
        const auto i = idx(j);
        stopped_[i] = true;
        stopCause_[i] = true;
        // It ends every armed run.
        run_[i] = Run::None;
        // One stop may be logged once.
        ++allowedOff_[i];
        cancelTimedRun(j);
        inAllRun_[i] = false;
        mayBeInAllRun_[i] = false;
        // It ends the run itself (Cancel with no stop command at all).
        endDue_[i] = endOnReturn_[i] = false;
        if (j == 0)
            lightStopped_ = false;
    }

    // A stop-all pass: it stops the LE as any stop, but logs it only when no line has.
    void passStop(int j)
    {
        const auto i = idx(j);
        const int allowed = allowedOff_[i];
        stop(j);
        if (stopLogged_[i])
            allowedOff_[i] = allowed;
    }

    // The program stops j when its start routine's wait is over (a collective start that a
    // stop ended): the stop line may come then, once.
    void stopAfterWait(int j)
    {
        stopComing_[idx(j)] = true;
        waitStop_[idx(j)] = true;
    }

    // No collective start waits any more: a stop it owed is given, and a 2 not yet carried
    // stays that stop's, whatever the operator starts after it.
    void collectiveWaitOver()
    {
        for (std::size_t i = 0; i < 8; ++i)
            if (std::exchange(waitStop_[i], false))
                stopCause_[i] = true;
    }

    void controllerStop(int j) { stopCause_[idx(j)] = true; }

    void reply(int j, const QByteArray &r)
    {
        const auto i = idx(j);
        if (r.size() < 3)
            return;
        const int cde = static_cast<unsigned char>(r.at(2));
        if (cde == 1 && stopped_[i])
            fail(QStringLiteral("LE%1 got run command 1 after a stop by the operator or an alarm").arg(j + 1));
        if (endDue_[i] || endOnReturn_[i]) {
            if (cde != 2)
                fail(QStringLiteral("LE%1's timed run did not end at its minute (run command %2)%3")
                         .arg(j + 1)
                         .arg(cde)
                         .arg(endOnReturn_[i] ? QStringLiteral(" when its line came back") : QString()));
            endDue_[i] = endOnReturn_[i] = false;
        }
        if (cde == 2 && lastCde_[i] == 1 && run_[i] == Run::Plain && !stopCause_[i] &&
            !std::exchange(waitStop_[i], false))
            fail(QStringLiteral("LE%1 was stopped by an automatic source the operator had not armed").arg(j + 1));
        if (cde == 1) {
            // A run goes on: its stop is still to come, and to be logged.
            stopCause_[i] = false;
            stopLogged_[i] = false;
        }
        lastCde_[i] = cde;
    }

    // The program's run command for j as an action begins, carried by no reply yet (given
    // and taken back inside one wait): a 1 there is a run whose stop is still to be logged.
    void commandGiven(int j, int cde)
    {
        if (cde == 1)
            stopLogged_[idx(j)] = false;
    }

    // `commands`, when given, are the run commands the LEs' next replies will carry (the
    // program's, at the minute work); else the last replies' are taken.
    void minuteChange(const std::array<int, 8> *commands = nullptr)
    {
        ++minutes_;
        const std::array<int, 8> &cde = commands ? *commands : lastCde_;
        // A Normal timed run ends at the first minute change from its end on at which its
        // LE is commanded to run. Its controller's own stop does not end it: only a stop
        // by the operator or an alarm, or an arming of another run, ends it before.
        for (std::size_t i = 0; i < 8; ++i)
            if (timedEnd_[i] >= 0 && minutes_ >= timedEnd_[i] && cde[i] == 1) {
                timedEnd_[i] = -1;
                due(i);
            }
        // The all-engines run ends for every LE still in it, a closed line too.
        if (allEnd_ >= 0 && minutes_ == allEnd_) {
            allEnd_ = -1;
            for (std::size_t i = 0; i < 8; ++i) {
                if (std::exchange(inAllRun_[i], false))
                    due(i);
                // One its start sequence may have taken in later ends with it too.
                else if (std::exchange(mayBeInAllRun_[i], false)) {
                    ++allowedOff_[i];
                    stopCause_[i] = true;
                }
            }
        }
    }

    // A run of D minutes ends at the (D + 1)th minute change after START.
    void timedRun(int j, int minutes)
    {
        if (j == 8) {
            allEnd_ = minutes_ + minutes + 1;
            for (std::size_t i = 0; i < 8; ++i) {
                inAllRun_[i] = open_[i];
                mayBeInAllRun_[i] = !open_[i];
                // START arms every LE anew: an older timed run of its own is over.
                timedEnd_[i] = -1;
            }
        } else {
            timedEnd_[idx(j)] = minutes_ + minutes + 1;
        }
    }
    void endAllRun()
    {
        allEnd_ = -1;
        inAllRun_.fill(false);
        mayBeInAllRun_.fill(false);
    }
    // Which lines are open.
    void setOpen(int j, bool open) { open_[idx(j)] = open; }

    void windowClose(int j, int light)
    {
        const auto i = idx(j);
        // The close is a stop of its own, logged once unless a stop line logged it already.
        if (!stopLogged_[i])
            ++allowedOff_[i];
        if (j == 0 && light != 0)
            fail(QStringLiteral("LE1's light state is %1 after its window closed").arg(light));
    }

    void lightRestartEnded() { lightStopped_ = false; }

    // After a supervisor tick that began with LE1 stopped while its Asymmetric window ran:
    // the stop ended the window, so its light state is off.
    void lightAfterStop(int light)
    {
        if (light != 0)
            fail(QStringLiteral("LE1's light state is %1 a tick after its stop ended its window").arg(light));
    }

    void lineOff(int j)
    {
        const auto i = idx(j);
        if (allowedOff_[i] > 0)
            --allowedOff_[i];
        else if (!std::exchange(stopComing_[i], false))
            fail(QStringLiteral("LE%1's stop was logged twice, or a stop nobody gave was logged").arg(j + 1));
        stopLogged_[i] = true;
    }

    void logText(const QByteArray &text)
    {
        for (QByteArray line : text.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (const int j = leOf(line, "  Off LE "); j >= 0)
                lineOff(j);
            else if (leOf(line, "  Stop LE (Porte_OFF)") == 0)
                lineOff(0);
            else if (leOf(line, "  Stop LE (auto)") == 0)
                lightStopped_ = true;
            else if (leOf(line, "  Starting LE (auto)") == 0 && !std::exchange(lightStopped_, false))
                fail(QStringLiteral("LE1's light control restarted LE1 which it had not stopped, or after a stop"));
        }
    }

    void endStep()
    {
        allowedOff_.fill(0);
        // A due end must have reached its LE by the end of the step that made it due; on a
        // closed line, the first reply when the line is back must carry it.
        for (std::size_t i = 0; i < 8; ++i)
            if (endDue_[i]) {
                endDue_[i] = false;
                if (open_[i])
                    fail(QStringLiteral("LE%1's timed run end reached no reply").arg(i + 1));
                else
                    endOnReturn_[i] = true;
            }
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
    // The LE of an activity-log line "LEk" + `suffix`, -1 when the line is not one.
    static int leOf(const QByteArray &line, const char *suffix)
    {
        const qsizetype n = qsizetype(std::strlen(suffix));
        const qsizetype at = line.size() - n; // where the suffix would begin
        if (at < 3 || !line.endsWith(suffix) || line.at(at - 3) != 'L' || line.at(at - 2) != 'E' ||
            line.at(at - 1) < '1' || line.at(at - 1) > '8')
            return -1;
        return line.at(at - 1) - '1';
    }
    void fail(const QString &why)
    {
        if (violation_.isEmpty())
            violation_ = why;
    }
    void cancelTimedRun(int j) { timedEnd_[idx(j)] = -1; }
    // A timed run's end is a stop that stands: nothing but the operator starts the LE again.
    void due(std::size_t i)
    {
        stopped_[i] = true;
        endDue_[i] = true;
        stopCause_[i] = true;
        ++allowedOff_[i];
    }

    std::array<bool, 8> stopped_{};
    std::array<bool, 8> open_{};
    std::array<bool, 8> endDue_{};
    std::array<bool, 8> endOnReturn_{};
    std::array<bool, 8> inAllRun_{};
    std::array<bool, 8> mayBeInAllRun_{}; // its line was closed at START
    std::array<bool, 8> stopCause_{}; // a stop the LE's next 2 may carry
    std::array<bool, 8> stopLogged_{}; // a stop line since its last run command 1
    std::array<bool, 8> stopComing_{}; // a stop the program gives later may be logged ...
    std::array<bool, 8> waitStop_{}; // ... and may stop a run
    std::array<Run, 8> run_{Run::None, Run::None, Run::None, Run::None, Run::None, Run::None, Run::None, Run::None};
    std::array<int, 8> allowedOff_{};
    std::array<int, 8> lastCde_{};
    std::array<long, 8> timedEnd_{-1, -1, -1, -1, -1, -1, -1, -1};
    long allEnd_ = -1;
    long minutes_ = 0;
    bool lightStopped_ = false; // LE1's light control stopped it and may restart it
    QString violation_;
};
