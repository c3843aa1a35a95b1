#pragma once
// The referee of "a stop stands". It decides from its own ledger only: the actions the
// driver (a randomized test, a soak test) tells it it took, the frames the controllers sent,
// and what leaves the program: each reply frame's bytes, the activity-log lines. It holds no
// program object. Its rules (LE index j = 0..7):
//
// 1. A stop reaches the LE as run command 2 in its next reply, or in its first reply when
//    its line is back; nothing replaces a 2 not yet carried. Stops that give a 2: the
//    run-mode item Stop (on a line away too), the trace pane's "Stop LE", the hardware tests' Stop,
//    "Stop All LE" (item or button) for an LE that runs (its frames show phases 1 to 5, or
//    a 1 is on its way, and no 2: after a Cancel too), a stop-all pass, a timed
//    run's end, the close of a window the operator's schedule started (nothing done to the
//    LE since). Cancel gives none, and keeps one not yet carried. A 0 over a 2 owed to an LE
//    with nothing to stop is no replacement: its last reply carried a 2 already, or an
//    arming item's 0 reached a controller at rest (phase 0, no 1 carried since).
// 2. After a stop, no run command 1 reaches the LE until the operator starts it again: the
//    Start button with a mode armed, START of a timed run, "Start All LE", the hardware
//    tests' Start, and what the schedule so started starts by itself. Arming a mode item is
//    no start; nothing reaches the LE before its first start either.
// 3. A timed run ends at its minute for every LE it took in: a Normal one at the first minute
//    change from its end on at which the LE runs; the all-engines run for each LE whose line
//    was open at START or at its turn in the run's start sequence. Each gets 2 then, unless
//    the operator stopped it or started it otherwise since, or armed a schedule of its own
//    over a Normal timed run (then the end may come or not). The all-engines run's end also
//    stops every other LE its ledger knows running on an open line (its last reply, nothing
//    done since, carried 1, or 0 while its controller runs): one Cancelled in the run, one
//    another start brought in; one idle or whose stop stands may get that end or not. One
//    Cancelled in the run, its line away at the end, gets the 2 when the line is back; one
//    the run took in and the operator started otherwise since may get it then, or not.
// 4. Every stop that ends a run writes its line ("LEk  Off LE ", LE1's "Stop LE (Porte_OFF)")
//    exactly once, and a stop of an LE that does not run writes none: the Stop item, the
//    pane's and the hardware tests' stops, "Stop All LE", a timed run's end and the
//    all-engines run's end for an LE that runs on an open line, a stop-all pass for an LE
//    that runs and carried a run command 1 since its last stop line; a window's close and a
//    Symmetric run's last cycle may write one. A line missing fails as a second one does;
//    where the ledger cannot tell (a start whose 1 no reply carried yet), one line may come.
// 5. An automatic restart (the watches, LE1's light control) restarts only a run the
//    operator started that no operator, alarm or timed end stopped since (rule 2), and only
//    one with a watch: one its start brought, or one an item armed with no stop between it
//    and the start (the hardware tests' Start and "Start All LE" arm nothing); LE1's
//    light control writes "Starting LE (auto)" only after its own "Stop LE (auto)", and not
//    when LE1's controller stopped while that restart waited for its parameters.
// 6. A start that gives its LE run command 1 at the operator's click (the Start button of a
//    Normal run, START of its timed run, the hardware tests' Start of an idle LE, on an open
//    line, its controller heard from) reads that LE's parameters, after every such start clicked before it, and logs its
//    end once: "LEk  Starting LE", "LEk  Start failed - no settings received from LEk", or
//    nothing when a stop, its controller's stop, its line going or another start of the LE
//    came during its wait. No start logs "Start failed" before its request went out (a read
//    carried to the LE, its line there all along), sooner than the limit from that request,
//    or after a stop given during its wait; "Starting LE" comes only after the LE's
//    parameter frame answered its read. A wait the LE's controller stopped in ends with no
//    1 of its own. "Start All LE" ends. (Judged only when the driver gives its clock and the
//    controllers' parameter frames: `clock`, `parameterFrame`.)
// 7. After "Stop All LE", no LE of an open line runs: once a reply has gone to it since,
//    its frames show no phase 1 to 5 until the operator starts it again.
// 8. An LE that runs has its start's read and line after its last stop line: once its frames
//    show it running, "LEk  Starting LE" (LE1's light control's "Starting LE (auto)"), or its
//    start's "Start failed", comes after its last stop line within a start's time, unless it
//    stops first. (LE1 with its LFC-2 option writes no start line: not judged.)
// Besides: only an alarm (one the driver raised, or its line in the log) arms a stop-all
// pass, which reaches LE1 to LE8 one a second; an SHT alarm of the controllers comes only
// for the LE the holder option watches; a run the operator started plainly is stopped by
// nothing automatic but its controller (the hardware tests' Start of an LE in a Symmetric
// run leaves the cycle going: its half ends still stop and start it); a window the operator's schedule started ends at
// the edge the editor drew, with a 2; the Normal watch an item armed at rest, started by
// the Start button, restarts the run its controller ends.
// All of it from its own clock and ledger: it reads no program variable, and what the
// driver reads of the program is what the operator sees (a row's caption, the wait bar) or
// what the datalogger records (LE1's light state).
//
// Interface:
//   arm(j, run)               a run-mode item Normal, Sym, Asym or Plan for j (no start)
//   operatorStart(j, run)     an operator's start of j is about to run; `run`: what it runs
//                             (Plain: a run no schedule stops; Sym, Asym, Plan; Keep: what
//                             is armed, plainly when nothing or Normal or Sym is; Any)
//   startButton(j, mode, idle)   j's Start button, its row orange with that mode (Plain for
//                             "Normal"), its controller seen idle or not
//   testsStart(j)             the hardware tests' Start of j, its controller seen idle
//   drawn(j, edges)           the editor drew j's windows (HHMM of edges 0 to 3) and a cycle
//   stop(j, how)              an operator's stop of j is about to run
//   passTick()                a tick of the stop-all sequencer is about to run
//   secondBegins(hhmm, shown), secondEnds()   a second of the clock (the supervisor's tick,
//                             the frames) at that hour and minute, each row showing that mode
//   tickOver(light)           the supervisor's tick is over; LE1's light state then
//   sequenceSecond()          the second's timers: the all-engines run's start sequence
//   collectiveStart(), collectiveEnd()   "Start All LE" runs between the two
//   frame(j, phase)           j's controller sends a frame in that phase
//   controllerStop(j)         ... asking to stop, or reporting a stop code
//   reply(j, bytes)           a reply frame written to j (call as it is written)
//   minuteChange()            the supervisor's minute work is about to run
//   timedRun(j, minutes)      START of a Normal timed run of j (j = 8: the all-engines run)
//   endAllRun()               "Stop All LE" (button) ended the all-engines run
//   setOpen(j, open)          j's line is there or not
//   shtWatch(option)          the holder option (0..5: LE1..LE6, 6: none); unchecked untold
//   windowClose(j, light)     the clock closed j's Asymmetric window (light: LE1's light
//                             state the datalogger records)
//   lightOff(light, when)     LE1's light state at an end of its started window
//   itemEndsWindow()          an item is about to end LE1's started window (LE1 idle)
//   lightRestartEnded()       the Asymmetric item armed LE1 anew
//   logText(bytes)            text just written to the activity log
//   endStep()                 a step is over: its stops' lines are settled
//   waitBar(shown)            after a supervisor tick's step: the bar is shown
//   clock(s)                  the driver's clock, in seconds (rule 6's limits and ends)
//   startGivesOne(j)          an operator's start that gives j its 1 at the click is about to run
//   parameterFrame(j)         j's controller sent its parameter frame
//   lfc2(j, on)               j's LFC-2 option (LE1 with it on logs no "Starting LE")
//   startsOwed()              some start still owes its end (rule 6), or "Start All LE" runs
//   violation()               the first broken rule, empty while none
#include "state/runcommand.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

class RunModel {
public:
    enum class Run { Any, Plain, Sym, Asym, Plan, Keep, None };
    // Item: the run-mode item Stop; Pane: the trace pane's "Stop LE"; Tests: the hardware
    // tests' Stop; All: "Stop All LE".
    enum class Stop { Item, Pane, Cancel, Tests, All };

    void arm(int j, Run run)
    {
        Le &l = le(j);
        l.fresh = false;
        l.armed = run;
        l.armedSince2 = l.owe2;
        // The item's watch (armed with the LE at rest, as the program sees it) may restart a
        // run the operator started and no stop ended, or one a collective start still gives.
        if (!l.stopped || l.collectiveOwed)
            l.restarts = true;
        // A schedule armed over a run may stop it at its edges, and takes it over from its
        // Normal timed run: that run's end may come or not.
        if (run != Run::Plain && run != Run::Any) {
            if (l.phase != 0 || l.cmd == 1)
                l.run = Run::Any;
            if (l.timedEnd >= 0)
                l.timedMay = true;
        }
        // The Normal item at rest ends the LE's timed run with the rest of its schedule state:
        // what its watch restarts later runs plainly, and that run's end may come or not.
        if (run == Run::Plain && l.phase == 0 && l.timedEnd >= 0)
            l.timedMay = true;
        // The Asymmetric item forgets the light control's stop; a restart already under way
        // (its 1 given, its read out) is not the item's to end: its line may still come.
        if (j == 0 && run == Run::Asym && !lightWaiting_)
            lightStopped_ = false;
        // The Normal item at rest arms its watch afresh (its count, its three restarts).
        l.watch = run == Run::Plain && l.phase == 0 ? Watch::Armed : Watch::None;
        l.winSure = false;
        // The Asymmetric and Planning items forget the window an idle LE's schedule started.
        if ((run == Run::Asym || run == Run::Plan) && l.phase == 0)
            l.winStarted = l.winMay = l.closeDue = l.winKept = false;
    }

    // The hardware tests' Start of j, its controller seen idle: it arms nothing, and a
    // Symmetric run the operator started goes on (its cycle's next half ends command it).
    void testsStart(int j)
    {
        Le &l = le(j);
        const bool cycle = l.run == Run::Sym;
        operatorStart(j, Run::Keep);
        if (cycle) {
            l.run = Run::Sym;
            l.restarts = true;
        }
    }

    // The Start button of j, its row orange with `mode` (what its caption shows; Plain for
    // "Normal"), its controller seen idle or not.
    void startButton(int j, Run mode, bool idle)
    {
        Le &l = le(j);
        // A Symmetric start with no cycle drawn only shows its message.
        if (mode == Run::Sym && !l.cycleDrawn)
            return;
        const bool watched = l.watch == Watch::Armed && mode == Run::Plain;
        operatorStart(j, idle ? mode : Run::Any);
        if (watched) {
            l.watch = Watch::Running;
            l.watchLeft = 3;
            l.watchSix = false;
            l.watchIdle = 0;
        }
        if (mode == Run::Asym || mode == Run::Plan) {
            // Another schedule's window started earlier is left behind: its runner no longer
            // runs for the LE, so no close of it comes.
            if (l.win != mode)
                l.winStarted = l.winMay = l.closeDue = false;
            // The start copies the edges drawn now: one window, or two.
            l.win = mode;
            l.edges = l.drawnEdges;
            if (mode == Run::Asym)
                l.edges[2] = l.edges[3] = -1;
            l.winSure = l.winKept = true;
        }
    }

    // The editor drew j's windows (edges 0 to 3, each hour * 100 + minute) and its cycle.
    void drawn(int j, const std::array<int, 4> &edges)
    {
        le(j).drawnEdges = edges;
        le(j).cycleDrawn = true;
    }

    // takesOver: the start takes the LE over from its own Normal timed run (START of the
    // all-engines run does so only for an LE whose line is open then).
    void operatorStart(int j, Run run = Run::Any, bool takesOver = true)
    {
        Le &l = le(j);
        // A start of its own: an earlier start's wait is superseded, a stop in it is behind
        // (its controller's too: a 1 from now on is this start's, also one that joined the
        // earlier start's read and is carried by its late answer).
        l.no1 = l.owed = l.stopInWait = l.ctlStopInWait = l.ctlStopQueued = false;
        l.stopped = false;
        l.stopAllStands = false;
        l.owe2 = false;
        l.fresh = false;
        l.watch = Watch::None;
        l.winSure = false;
        l.maybeRan = l.started = true;
        // "Start All LE" under way passes over an LE stopped since it began only until the
        // operator starts it again: its turn may then start it anew (its own start, after any
        // stop that came before that turn).
        l.collectiveOwed = l.collectiveOwed || collective_;
        // Taken in by the all-engines run (or Cancelled in it) and started otherwise since: the
        // run's end may come or not, on a line away too (its 2 then waits for the line).
        l.allMay = std::exchange(l.cancelledInAll, false) || (l.inAll && l.allOwned);
        const bool arms = run != Run::Keep;
        // A start that arms nothing (the hardware tests, "Start All LE") brings no watch of
        // its own: what restarts the LE is what the operator started or armed before, if no
        // stop came since.
        if (run == Run::Keep) {
            // ... and it keeps a window schedule armed or started (no stop since).
            const bool started = l.run == Run::Asym || l.run == Run::Plan || l.run == Run::Any;
            run = l.armed == Run::Asym || l.armed == Run::Plan ? l.armed : started ? l.run : Run::Plain;
            if (l.armed != Run::None)
                l.restarts = true;
        } else {
            l.restarts = true;
        }
        // One whose line is away at START of the all-engines run keeps what it runs until it
        // joins that run at its turn (a Symmetric cycle may still stop it).
        if (!takesOver && l.run != Run::None)
            run = l.run;
        // A Symmetric half's end while the line was away waits for it: its 2 may come after
        // this start, which does not take it back.
        if (l.run == Run::Sym && l.lineSinceReply)
            l.cause = true;
        l.run = run;
        // Started otherwise: an older timed run's end may come or not.
        l.allOwned = l.inAll = false;
        if (l.timedEnd >= 0 && takesOver)
            l.timedMay = true;
        // A start that arms nothing leaves LE1's light control the restart of its own stop.
        if (j == 0 && run == Run::Asym && arms)
            lightStopped_ = lightWaiting_ = false;
    }

    // Rule 6's clock, in seconds; until it is given nothing is judged by time.
    // Judged as the clock leaves a second: an end owed by then, a wait over by then (its
    // limit from its read, or the note after its parameter frame).
    void clock(long seconds)
    {
        for (std::size_t i = 0; i < 8 && timeKnown_; ++i) {
            Le &l = les_[i];
            if (l.owed && now_ > l.owedBy)
                fail(l.owedRead ? QStringLiteral("LE%1's start read its parameters and logged no end").arg(i + 1)
                                : QStringLiteral("LE%1's start gave its 1 and never read its parameters").arg(i + 1));
            if (l.readOpen &&
                (now_ > l.readAt + kLimitSecs + 3 || (l.paramSinceRead && !l.paramMaybe && now_ > l.paramAt + 3)))
                l.readOpen = l.stopInWait = l.ctlStopInWait = false;
            if (l.runOwesLine && now_ > l.runLineBy)
                fail(QStringLiteral("LE%1 runs with no start read and line since its last stop").arg(i + 1));
        }
        if (collective_ && timeKnown_ && now_ > collectiveBy_)
            fail(QStringLiteral("\"Start All LE\" never ended"));
        // A step of the clock longer than a second (a minute, the jump to midnight) counts as
        // one: the limits that ran out in it come at its end, one a step, so what a start
        // still owes is due as many steps after it as it was seconds before.
        if (const long jump = seconds - now_ - 1; timeKnown_ && jump > 0) {
            collectiveBy_ += jump;
            for (Le &l : les_) {
                l.owedBy += jump;
                l.runLineBy += jump;
            }
        }
        now_ = seconds;
        timeKnown_ = true;
    }
    void lfc2(int j, bool on) { le(j).noStartLine = j == 0 && on; }

    // An operator's start that gives j its 1 at the click and then reads its parameters: it
    // owes that read and its end. It supersedes an earlier start of j.
    void startGivesOne(int j)
    {
        Le &l = le(j);
        // The program starts no read of an LE it has never heard from.
        if (!l.open || l.phase != 0 || !l.heard)
            return;
        int waiting = 0;
        for (const Le &m : les_)
            waiting += &m != &l && (m.owed || m.readOpen);
        l.owed = true;
        l.owedNo = ++clicks_;
        l.owedBy = now_ + kEndSecs * (2 + waiting);
        // A request made right after a read reached the LE joins that read.
        l.owedRead = l.lastReplyRead;
        l.stopInWait = l.awayInWait = l.ctlStopQueued = false;
        l.clickWait = l.clickRead = true;
    }

    void parameterFrame(int j)
    {
        Le &l = le(j);
        if (!l.paramSinceRead || l.paramMaybe)
            l.paramAt = now_;
        l.paramSinceRead = true;
        l.paramMaybe = false;
        if (l.owed && l.owedRead && l.noStartLine)
            l.owed = false;
    }

    bool startsOwed() const
    {
        return collective_ || std::any_of(les_.begin(), les_.end(), [](const Le &l) { return l.owed; });
    }

    void stop(int j, Stop how = Stop::Item)
    {
        Le &l = le(j);
        // Cancel stops nothing: a start whose click gave its 1 (an operator's, or an automatic
        // one whose 1 went with its read), which the LE runs on, still owes its read and its end.
        if (!(how == Stop::Cancel && (l.clickWait || (l.readOpen && l.oneWithRead)) &&
              (l.cmd == 1 || l.oneUnseen || running(l.phase))))
            waitStopped(l);
        const bool commanded = commandedToRun(l);
        const bool unsure = !l.fresh || l.maybeRan || lightMayRestart(j);
        const bool inAllRun = l.inAll && l.allOwned;
        standingStop(l);
        switch (how) {
        case Stop::Item:
        case Stop::Pane:
        case Stop::Tests:
            // Its 2 always; its line when the LE runs, as "Stop All LE"'s (on a closed port its
            // warning in place of the line, its 2 waiting for the line).
            l.owe2 = true;
            stopOfARun(l, commanded, unsure);
            break;
        case Stop::Cancel:
            // Out of the all-engines run with no stop: on a line away at its end, the end
            // still stops it.
            l.cancelledInAll = inAllRun && l.ranInAll && !l.twoSinceTaken;
            break;
        case Stop::All:
            // Rule 7 from its next reply on, on a line open now.
            l.stopAllStands = l.open;
            l.repliedSinceStopAll = false;
            stopOfARun(l, commanded, unsure);
            if (collective_) {
                collectiveStopped();
                collectiveLineRuns_ = true;
            }
            // "Stop All LE" ends the all-engines run's start sequence.
            seqTick_ = -1;
            break;
        }
        if (j == 0)
            lightStopped_ = lightWaiting_ = false;
    }

    // The sequencer reaches its next LE: the stop, and its line unless one was written
    // since the LE's last run command 1.
    void passTick()
    {
        if (!passing_)
            fail(QStringLiteral("a stop-all pass reached LE%1 with no alarm to arm it").arg(passIndex_ + 1));
        const int i = passIndex_;
        passIndex_ = (passIndex_ + 1) % 8;
        passing_ = passIndex_ != 0;
        passTicked_ = true;
        Le &l = le(i);
        waitStopped(l);
        const bool ran = l.ranSinceLine, unsure = l.maybeRan || !l.fresh || lightMayRestart(i);
        const bool runsNow = commandedToRun(l) && !l.lineSinceReply;
        standingStop(l);
        l.owe2 = true;
        // Its line for an LE that runs, once since its last 1.
        if (ran && runsNow)
            need(l);
        else if (ran || unsure)
            ++l.offMax;
        if (collective_) {
            collectiveStopped();
            collectiveLineRuns_ = false;
        }
        if (i == 0)
            lightStopped_ = lightWaiting_ = false;
        // It ends the all-engines run's start sequence, and every watch's restarts.
        seqTick_ = -1;
        for (Le &m : les_)
            m.watch = Watch::None;
    }

    // An alarm arms the stop-all sequencer (a pass under way goes on from where it is).
    void alarm() { passing_ = true; }

    // A second begins at `hhmm` (hour * 100 + minute), each row showing `shown` (its
    // caption: Plain for "Normal", None for any other than "Sym", "Asym" and "Plan").
    void secondBegins(int hhmm, const std::array<Run, 8> &shown)
    {
        passedBefore_ = passing_;
        passTicked_ = false;
        inTick_ = true;
        for (std::size_t i = 0; i < 8; ++i) {
            watchSecond(les_[i], int(i), shown[i]);
            windowSecond(les_[i], int(i), hhmm, shown[i]);
        }
    }

    // The supervisor's tick is over (LE1's light state as the datalogger takes it now): a
    // close no action changed since it began gives its 2; the wait bar it leaves may show
    // for a watch of a run the operator started and no stop ended.
    void tickOver(int light)
    {
        inTick_ = false;
        for (Le &l : les_) {
            if (!std::exchange(l.closing, false))
                continue;
            // Its 2 is the program's command now, carried or not ("Stop All LE" then leaves
            // the LE alone).
            l.fresh = false;
            if (l.winSure) {
                l.owe2 = true;
                l.armedSince2 = false;
            }
        }
        if (std::exchange(le1Closes_, false))
            lightOff(light, "after its window closed");
        barMay_ = std::any_of(les_.begin(), les_.end(), [](const Le &l) {
            return !l.stopped && l.restarts &&
                   (l.rested || l.run == Run::Asym || l.run == Run::Plan || l.run == Run::Any);
        });
    }

    // The second's timers: the all-engines run's start sequence comes to its next LE each
    // third second from START.
    void sequenceSecond()
    {
        if (seqTick_ < 0 || ++seqTick_ % 3 != 0)
            return;
        allRunTurn();
        if (turn_ > 7)
            seqTick_ = -1;
    }
    void secondEnds()
    {
        if (passedBefore_ && !passTicked_)
            fail(QStringLiteral("the stop-all pass ended before it reached LE%1").arg(passIndex_ + 1));
    }

    // "Start All LE" starts every LE, one after another: it may end (a stop ends it) or pass
    // over a line away before it reaches one of the all-engines run, which then stays in that
    // run (also joining it at its turn) and whose end may come or not; one it reaches later
    // than another start's 1 still gets its own.
    void collectiveStart()
    {
        for (std::size_t i = 0; i < 8; ++i) {
            Le &l = les_[i];
            const bool inAllRun = l.allOwned;
            const bool sym = l.run == Run::Sym && !l.stopped;
            // It writes 0 only for an LE not commanded to run: one whose last reply carried its
            // 1 on an open line keeps it, also before its frames show it running, and "Stop All
            // LE" stops it then (its 0 let such a stop pass the LE by).
            const bool commanded = l.open && l.cmd == 1 && l.fresh;
            operatorStart(int(i), Run::Keep);
            l.fresh = commanded;
            l.allMay = l.allMay || inAllRun;
            // It ends the Symmetric cycle of an LE it reaches, and keeps that of one it
            // passes over (a line away at its turn, a stop that ends it first): the ledger
            // sees the reach only in a parameter read, which a running LE does not get.
            l.collectiveSym = sym;
            if (sym)
                l.run = Run::Any;
            l.collectiveOwed = true;
        }
        collective_ = true;
        collectiveBy_ = now_ + kEndSecs * 9;
    }
    void collectiveEnd()
    {
        collective_ = false;
        for (Le &l : les_)
            l.collectiveOwed = l.collectiveSym = false;
    }

    void frame(int j, int phase)
    {
        Le &l = le(j);
        l.heard = true;
        // Frames may leave a late controller before it took the reply: a 1 is settled by a
        // phase that shows it taken, or by more idle frames than a controller sends meanwhile.
        if ((phase >= 1 && phase <= 6) || ++l.idleSinceOne > RunCommands::kIdleFramesUntaken)
            l.oneUnseen = false;
        l.phase = phase;
        l.rested = l.rested || phase == 6;
        if (l.stopAllStands && l.repliedSinceStopAll && l.open && running(phase))
            fail(QStringLiteral("\"Stop All LE\" left LE%1 running").arg(j + 1));
        // Rule 8: a run with no start line since the last stop line owes one.
        if (!running(phase)) {
            l.runOwesLine = false;
        } else if (!l.startLine && !l.runOwesLine && !l.noStartLine) {
            l.runOwesLine = true;
            int waiting = 0;
            for (const Le &m : les_)
                waiting += &m != &l && (m.owed || m.readOpen);
            l.runLineBy = now_ + kEndSecs * (2 + waiting);
        }
    }

    void controllerStop(int j)
    {
        // Its controller's stop ends a start's wait: nothing of it is owed any more, and
        // that wait gives no 1 of its own.
        // A start still queued (it owes its read) keeps the mark for that read's wait, unless
        // "Start All LE" under way may still reach the LE: its start would supersede that one.
        le(j).ctlStopQueued = le(j).ctlStopQueued ||
                              (le(j).owed && !le(j).owedRead && !(collective_ && le(j).collectiveOwed));
        le(j).owed = le(j).clickWait = false;
        le(j).ctlStopInWait = le(j).ctlStopInWait || le(j).readOpen;
        le(j).cause = true;
        le(j).twoSinceTaken = true;
        if (j == 0 && lightWaiting_)
            lightStopped_ = lightWaiting_ = false;
    }

    void reply(int j, const QByteArray &r)
    {
        if (r.size() < 3)
            return;
        Le &l = le(j);
        const int cde = static_cast<unsigned char>(r.at(2));
        const bool read = static_cast<unsigned char>(r.at(0)) == 2;
        if (cde == 1 && l.cmd != 1 && l.no1 && timeKnown_)
            fail(QStringLiteral("LE%1 got run command 1 from a start whose wait its controller's stop met").arg(j + 1));
        // Before this read: the window's step asks only while no start sequence waits.
        const bool startWaited = startMayWait();
        if (read) {
            readReached(l, j);
            // A parameter read: a start routine waits for j; its 1 may come after the wait. The
            // first read after an operator's click is that start's, not the light control's
            // restart (which waits for every start of LE1 to end); so is the read of a
            // collective start that may still reach LE1. Such a start leaves the light
            // control's own stop to it: the controller's stop in its run keeps that claim.
            l.maybeRan = true;
            const bool clicks = std::exchange(l.clickRead, false);
            if (!clicks && j == 0 && lightStopped_ && !(collective_ && l.collectiveOwed))
                lightWaiting_ = true;
        }
        // The watch's restart came (its start routine reads, or the 1 went out).
        if (l.watch == Watch::Running && l.watchSix && (read || cde == 1)) {
            l.watchSix = false;
            l.watchIdle = 0;
            if (--l.watchLeft == 0)
                l.watch = Watch::None;
        }
        // A read or a 1 in a tick inside the window of the schedule the operator started (a
        // start that arms nothing keeps it): the window started the LE (its step counts it
        // started also when a stop came in its wait). While a start sequence may wait, that
        // 1 or read may be that start's, the window's step held back.
        if ((cde == 1 || read) && windowHolds(l) && inTick_)
            windowRan(l, startWaited);
        // "Start All LE" reached an LE it read: its Symmetric cycle is over.
        if (read && collective_ && std::exchange(l.collectiveSym, false) && l.run == Run::Any)
            l.run = Run::Plain;
        if (l.owe2) {
            // No replacement where nothing runs to be stopped: the LE carried its 2 already
            // and no 1 since, or an arming's 0 reached a controller at rest.
            const bool atRest = cde == 0 && (l.cmd == 2 || (l.phase == 0 && l.cmd != 1 && l.armedSince2));
            // A window's close on a line away, and the schedule's next window opened before the
            // line came back: that window's 1 is the command now, the close's 2 is behind it.
            const bool nextWindow = cde == 1 && windowHolds(l) && !l.stopped;
            if (cde != 2 && !atRest && !nextWindow)
                fail(QStringLiteral("LE%1's stop did not reach it: its reply carried run command %2 for the 2")
                         .arg(j + 1)
                         .arg(cde));
            l.owe2 = l.armedSince2 = false;
        }
        if (cde == 1 && l.stopped)
            fail(QStringLiteral("LE%1 got run command 1 after a stop, with no start by the operator since").arg(j + 1));
        else if (cde == 1 && l.cmd != 1 && !l.started && !l.restarts)
            fail(QStringLiteral("LE%1 was restarted automatically in a run that no watch of the operator's start restarts")
                     .arg(j + 1));
        if (cde == 2 && l.cmd == 1 && l.run == Run::Plain && !l.cause)
            fail(QStringLiteral("LE%1 was stopped by an automatic source the operator had not armed").arg(j + 1));
        if (cde == 2)
            l.oneUnseen = false;
        if (cde == 1) {
            l.oneUnseen = true;
            l.idleSinceOne = 0;
            l.started = l.collectiveOwed;
            l.ranInAll = true;
            l.cause = false;
            l.ranSinceLine = true;
            l.maybeRan = false;
        }
        l.lastReplyRead = read;
        if (read)
            l.oneWithRead = cde == 1;
        l.cmd = cde;
        l.fresh = true;
        l.lineSinceReply = false;
        l.repliedSinceStopAll = l.stopAllStands;
        // Its 2 stops the run that a frame of this second still showed.
        if (cde == 2)
            l.runOwesLine = false;
    }

    void minuteChange()
    {
        ++minutes_;
        for (Le &l : les_) {
            if (l.timedEnd < 0 || minutes_ < l.timedEnd)
                continue;
            if (l.timedMay || !l.fresh || l.maybeRan) {
                // The ledger cannot tell the program's command (a start since may have given
                // its 1, no reply carried yet): the end may come now, and may have given its 2
                // where no reply carries it yet (a line away).
                l.endMay = true;
                ++l.offMax;
                l.cause = true;
                l.fresh = false;
            } else if (l.cmd == 1) {
                l.timedEnd = -1;
                due(l, true);
            }
        }
        if (allEnd_ >= 0 && minutes_ == allEnd_) {
            allEnd_ = -1;
            for (Le &l : les_) {
                // Taken in by the run once, out of it now: on a line away its end may keep a 2
                // for the line (the program stops one that got no stop since it took it in).
                const bool taken = std::exchange(l.takenInAll, false);
                if (!std::exchange(l.inAll, false) || !std::exchange(l.allOwned, false)) {
                    const bool may = std::exchange(l.allMay, false) || taken;
                    if (std::exchange(l.cancelledInAll, false) && !l.open) {
                        due(l, false);
                        continue;
                    }
                    // The end stops every LE running on an open line, in the run or not.
                    if (l.open && runs(l)) {
                        due(l, false);
                    } else if (may || l.open) {
                        // Idle, its stop standing, or its command unknown: the end may stop it
                        // (on a line away its 2 may stand for the line: the command is unknown).
                        ++l.offMax;
                        l.cause = true;
                        l.endMay = l.open;
                        if (!l.open)
                            l.fresh = false;
                    }
                    continue;
                }
                // One the run never got going may get its end or not; so may one that "Start
                // All LE", under way at START, may have taken out of the run since.
                if (l.cmd == 1 || (l.ranInAll && !(l.collectiveAfterStart && !runs(l)))) {
                    // Its line only when it runs then.
                    due(l, false, commandedToRun(l) && !l.lineSinceReply);
                } else {
                    ++l.offMax;
                    l.cause = true;
                }
            }
        }
    }

    // A run of D minutes ends at the (D + 1)th minute change after START.
    void timedRun(int j, int minutes)
    {
        if (j != 8) {
            Le &l = le(j);
            l.timedEnd = minutes_ + minutes + 1;
            l.timedMay = false;
            return;
        }
        allEnd_ = minutes_ + minutes + 1;
        turn_ = 0;
        seqTick_ = 0;
        for (Le &l : les_) {
            // Its watch restarts every LE of it.
            l.allOwned = l.restarts = true;
            l.watch = Watch::None;
            l.allMay = false;
            l.ranInAll = false;
            // "Start All LE" still under way may reach it later and take it out of the run.
            l.collectiveAfterStart = collective_;
            // Taken in now when its line is open, else at its turn if it is back then.
            l.inAll = l.takenInAll = l.open;
            l.twoSinceTaken = false;
            if (l.open)
                l.timedEnd = -1;
        }
    }
    void allRunTurn()
    {
        if (allEnd_ < 0 || turn_ > 7)
            return;
        Le &l = les_[std::size_t(turn_++)];
        l.no1 = false;
        if (l.open && l.allOwned && !l.stopped) {
            l.inAll = l.takenInAll = true;
            l.twoSinceTaken = false;
            l.timedEnd = -1;
            // It takes the LE over from its own timed run and its Symmetric cycle.
            if (l.run == Run::Sym)
                l.run = Run::Plain;
            l.winSure = false;
            // Its turn gives it run command 1 before its start routine's parameter read; a
            // Cancel in that wait stops nothing, and the start still owes its line.
            l.maybeRan = true;
            if (l.phase == 0 && l.heard)
                l.clickWait = l.clickRead = true;
        } else if (l.open && l.allMay && !l.stopped) {
            l.maybeRan = true;
        }
    }
    void endAllRun()
    {
        allEnd_ = -1;
        seqTick_ = -1;
        for (Le &l : les_)
            l.inAll = l.allOwned = l.allMay = l.cancelledInAll = l.takenInAll = false;
    }

    void setOpen(int j, bool open)
    {
        if (!open) {
            le(j).owed = false;
            le(j).awayInWait = true;
            le(j).stopAllStands = false;
            le(j).runOwesLine = false;
            le(j).clickRead = false;
        }
        le(j).open = open;
        le(j).lineSinceReply = true;
        le(j).watch = Watch::None;
    }
    void shtWatch(int option) { shtOption_ = option; }

    void windowClose(int j, int light)
    {
        Le &l = le(j);
        // The close stops the LE; its line only when no line logged the stop already.
        if (l.ranSinceLine || l.maybeRan)
            ++l.offMax;
        l.cause = true;
        if (j == 0)
            lightOff(light, "after its window closed");
    }

    void lightRestartEnded() { lightStopped_ = lightWaiting_ = false; }

    // LE1's light state (what the datalogger records) at an end of its started window.
    void lightOff(int light, const char *when)
    {
        if (light != 0)
            fail(QStringLiteral("LE1's light state is %1 %2").arg(light).arg(QLatin1String(when)));
    }

    void logText(const QByteArray &text)
    {
        for (QByteArray line : text.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            line = line.trimmed();
            if (const int j = leOf(line, "  Off LE"); j >= 0)
                lineOff(j);
            else if (leOf(line, "  Stop LE (Porte_OFF)") == 0)
                lineOff(0);
            else if (leOf(line, "  Starting LE (Porte_ON)") == 0)
                le(0).winStarted = le(0).winStarted || le(0).inWin; // its window started it, line or not
            else if (leOf(line, "  Stop LE (auto)") == 0) {
                // The light control gave LE1 its 2: no reply has carried it yet.
                le(0).startLine = le(0).runOwesLine = false;
                lightStopped_ = le(0).cause = true;
                le(0).fresh = false;
                le(0).no1 = false;
            }
            else if (leOf(line, "  Starting LE (auto)") == 0) {
                if (!std::exchange(lightStopped_, false) || le(0).stopped)
                    fail(QStringLiteral("LE1's light control restarted LE1 which it had not stopped, or after a stop"));
                lightWaiting_ = false;
            } else if (alarmLine(line)) {
                alarm();
            }
            if (const int j = leBefore(line, "  Alarm SHT (KORVA)"); j >= 0 && shtOption_ >= 0 && (j != shtOption_ || shtOption_ > 5))
                fail(QStringLiteral("LE%1's SHT alarm came while the holder option watches %2")
                         .arg(j + 1)
                         .arg(shtOption_ < 6 ? QStringLiteral("LE%1").arg(shtOption_ + 1) : QStringLiteral("none")));
            if (const int j = leBefore(line, "  Starting LE"); j >= 0)
                le(j).maybeRan = true;
            if (const int j = leOf(line, "  Starting LE"); j >= 0)
                startEnded(j, false);
            else if (const int j = leBefore(line, "  Start failed"); j >= 0)
                startEnded(j, true);
            if (const int j = leStartLine(line); j >= 0)
                le(j).startLine = true, le(j).runOwesLine = false;
        }
    }

    void endStep()
    {
        for (std::size_t i = 0; i < 8; ++i) {
            Le &l = les_[i];
            if (l.lines < l.offMin)
                fail(QStringLiteral("LE%1's stop wrote no line").arg(i + 1));
            l.lines = l.offMin = l.offMax = 0;
            l.endMay = false;
        }
        if (!collective_)
            collectiveLine_ = false;
    }

    void waitBar(bool shown)
    {
        if (shown && !barMay_)
            fail(QStringLiteral("the wait bar shows while no watch counts"));
    }

    // LE1's window, started, ends by an item while LE1 is idle (the last frame in phase 0):
    // its light state goes off then.
    bool itemEndsWindow() const { return les_[0].winStarted && les_[0].phase == 0; }

    // LE1's started window closes in the tick under way: its light state is looked at after it.
    bool le1Closing() const { return le1Closes_; }

    bool stopped(int j) const { return les_[idx(j)].stopped; }
    const QString &violation() const { return violation_; }

private:
    enum class Watch { None, Armed, Running };
    struct Le {
        bool open = false;
        int cmd = 0; // the run command the last reply carried
        int phase = 0; // the phase of the controller's last frame
        bool fresh = true; // nothing since that reply may have changed the program's command
        bool lineSinceReply = true; // its line went or came since (a half end may have come)
        bool stopped = true; // no 1 until an operator's start
        bool owe2 = false; // a 2 given, not carried yet
        bool armedSince2 = false; // an arming item came after it
        bool cause = false; // a stop the next 2 may carry
        Run run = Run::None; // what the operator started
        Run armed = Run::None; // what the last item armed
        bool ranSinceLine = true; // a 1 carried since its last stop line (or since the start)
        bool maybeRan = false; // a start since, whose 1 no reply carried yet
        bool started = false; // an operator's start whose 1 no reply carried yet
        bool restarts = false; // what the operator started since the last stop restarts itself
        long timedEnd = -1; // the minute its Normal timed run ends
        bool timedMay = false; // ... started otherwise since: its end may come or not
        bool endMay = false; // ... may end in this step
        bool allOwned = false; // started by the all-engines run's START, not otherwise since
        bool inAll = false; // taken in by it
        bool allMay = false; // a collective start that may not have reached it took it out, or
                             // a start after a Cancel in the run
        bool collectiveOwed = false; // "Start All LE" under way may still give it its 1
        bool collectiveSym = false; // ... and may still end its Symmetric cycle
        bool ranInAll = false; // ... and carried a 1 since its START
        bool cancelledInAll = false; // Cancel took it out of that run, no stop or start since
        bool takenInAll = false; // that run took it in (at START or at its turn), in it or not now
        bool twoSinceTaken = false; // its controller asked a stop since
        bool deferredLine = false; // a timed end on a closed line may write its line later
        int offMin = 0, offMax = 0, lines = 0; // this step's stop lines
        bool rested = false; // its controller has shown phase 6: a watch may count its rest
        // The Normal watch an item armed at rest and the Start button started: idle ticks
        // since its controller ended the run, its restarts left.
        Watch watch = Watch::None;
        bool watchSix = false;
        int watchIdle = 0, watchLeft = 0;
        // Windows: those drawn, and those the operator's start copied (hour * 100 + minute).
        std::array<int, 4> drawnEdges{-1, -1, -1, -1}, edges{-1, -1, -1, -1};
        bool cycleDrawn = false;
        Run win = Run::None; // the window schedule the operator started
        bool winSure = false; // ... and nothing done to the LE since
        bool winKept = false; // ... and no stop since (a start that arms nothing keeps it)
        bool inWin = false; // the clock is in one of its windows
        bool winStarted = false; // a 1 went out in it: the window started the LE
        bool winMay = false; // ... or it ran in it while a start sequence waited: the window's
                             // step waits for a tick with none, so it may not have started it
        bool closeDue = false; // a stop ended that schedule: the close step comes next tick
        bool closing = false; // the close step of this tick
        // Rule 6: an operator's start that gave its 1 at the click owes its read and its end.
        bool owed = false;
        long owedNo = 0, owedBy = 0; // its click's rank, the second by which its end is due
        bool owedRead = false; // ... a read reached the LE since the click
        bool readOpen = false; // a read reached the LE and no end was logged since
        long readAt = 0, paramAt = 0; // ... at that second; its parameter frame's
        long firstReadAt = 0; // the first read of that wait
        bool lastReplyRead = false; // the LE's last reply carried a read
        bool paramSinceRead = false; // its parameter frame came since that read
        bool paramMaybe = false; // ... or just before it, in its second: it may answer it or not
        bool stopInWait = false; // an operator's or an alarm's stop came during that wait
        bool ctlStopInWait = false; // ... its controller's stop
        bool ctlStopQueued = false; // ... while the start was queued, before its read
        bool collectiveAfterStart = false; // "Start All LE" was under way at the all-engines START
        bool no1 = false; // a wait its controller's stop met has ended: no 1 of its own
        bool awayInWait = false; // its line went during the wait
        bool noStartLine = false; // LE1's LFC-2 option: no "Starting LE"
        bool heard = false; // its controller has sent a frame
        bool oneUnseen = false; // a 1 carried that no frame has settled: it started, unseen yet
        int idleSinceOne = 0;   // idle frames since that 1
        bool clickWait = false; // the wait is a start's whose click (or one it superseded, or the
                                // all-engines run's turn) gave its 1, no stop since
        bool clickRead = false; // ... whose read has not reached the LE yet
        bool oneWithRead = false; // the open wait's read went with a 1: its start ran at its click
        // Rule 7: "Stop All LE" came on an open line, and no operator's start since ...
        bool stopAllStands = false;
        bool repliedSinceStopAll = false; // ... and a reply went to it since
        // Rule 8: a start line since the last stop line; a run seen without one owes it by then.
        bool startLine = false;
        bool runOwesLine = false;
        long runLineBy = 0;
    };

    // A stop given to an LE that runs, with its line ("Stop All LE", the pane's, the hardware
    // tests'): its 2 and its line when the program commanded it to run, a line it may write
    // when the model cannot tell.
    void stopOfARun(Le &l, bool commanded, bool unsure)
    {
        if (commanded) {
            l.owe2 = true;
            // A line that went and came since its reply may have let a half end's 2 wait for
            // it: the stop then leaves the LE alone, with no line.
            if (l.open && !l.lineSinceReply)
                need(l);
            else if (l.open)
                ++l.offMax;
        } else if (unsure || l.cmd == 1 || l.oneUnseen || running(l.phase)) {
            ++l.offMax;
        }
    }

    // A start's limit, the seconds a start may take to end.
    static constexpr long kLimitSecs = 10, kEndSecs = 14;

    static std::size_t idx(int j) { return std::size_t(j < 0 ? 0 : j > 7 ? 7 : j); }
    Le &le(int j) { return les_[idx(j)]; }

    // A stop that stands: nothing but an operator's start lets the LE run again.
    void standingStop(Le &l)
    {
        l.fresh = false;
        l.stopped = l.cause = true;
        l.restarts = false;
        l.run = l.armed = Run::None;
        l.timedEnd = -1;
        l.timedMay = false;
        l.allOwned = l.inAll = l.allMay = l.collectiveOwed = false;
        l.watch = Watch::None;
        l.winSure = l.winKept = l.collectiveSym = l.cancelledInAll = false;
        l.closeDue = l.winStarted || l.winMay;
    }

    // The Normal watch the operator armed at rest and started: its controller ended the run
    // (phase 6, then 0); on the 61st idle tick it restarts it, three times at most. Its read
    // may queue behind another LE's request: no idle tick counts while one waits.
    void watchSecond(Le &l, int j, Run shown)
    {
        if (l.watch != Watch::Running)
            return;
        if (shown != Run::Plain || !l.open) {
            l.watch = Watch::None;
            return;
        }
        if (l.phase == 6)
            l.watchSix = true;
        else if (l.watchSix && l.phase == 0 &&
                 std::none_of(les_.begin(), les_.end(), [&l](const Le &m) { return &m != &l && m.readOpen; }) &&
                 ++l.watchIdle > 62)
            fail(QStringLiteral("LE%1's watch did not restart the run its controller ended").arg(j + 1));
    }

    // The window steps of the tick: a started window closes at its edge, or at the tick after
    // a stop ended its schedule, while its row shows that schedule. The 2 it gives is owed
    // when nothing was done to the LE since the operator's start; LE1's line may come, and
    // at the end of its Asymmetric window its light state goes off.
    void windowSecond(Le &l, int j, int hhmm, Run shown)
    {
        const auto in = [hhmm](int on, int off) { return on >= 0 && on <= hhmm && hhmm < off; };
        l.inWin = l.win != Run::None && (in(l.edges[0], l.edges[1]) || in(l.edges[2], l.edges[3]));
        // Running when its window opens, the LE is started by the window's step all the same
        // (its 1 stands, no reply shows it): its close may come.
        // A start sequence waiting then holds the window's step back (one read at a time): a
        // window that closes before a tick with none (a jump of the clock) was never started.
        if (windowHolds(l) && shown == l.win && (l.cmd == 1 || (l.phase >= 1 && l.phase <= 5)))
            windowRan(l, startMayWait());
        if (!(l.winStarted || l.winMay) || shown != l.win || (l.inWin && !l.closeDue))
            return;
        const bool sure = std::exchange(l.winStarted, false);
        l.winMay = l.closeDue = false;
        // A close that may come: its 2 may be the command now, and is not owed.
        l.closing = sure;
        if (!sure)
            l.fresh = false;
        l.cause = true;
        // Its 2 may stop a start still waiting for the LE (one that keeps the window's schedule,
        // the hardware tests' Start): that start may end with no line.
        if (l.owed && l.owedRead)
            l.owed = false;
        // Its line may come: the window's 1, carried or not, makes the LE run for the program.
        ++l.offMax;
        // Only the Asymmetric window's end switches LE1's light off.
        if (j == 0)
            le1Closes_ = sure && l.win == Run::Asym;
    }
    // The clock is in a window of the schedule the operator started, and that schedule holds
    // (nothing done to the LE since, or only a start that arms nothing).
    static bool windowHolds(const Le &l) { return l.inWin && (l.winSure || l.winKept); }
    // The LE ran in its window: the window started it, or only may have while a start
    // sequence waited (the window's step waits for a tick with none).
    static void windowRan(Le &l, bool startWaited) { (startWaited ? l.winMay : l.winStarted) = true; }
    // A start sequence of the program may still wait: an operator's start owes its end, a read
    // is out, or "Start All LE" runs.
    bool startMayWait() const
    {
        return collective_ || std::any_of(les_.begin(), les_.end(), [](const Le &m) { return m.owed || m.readOpen; });
    }
    // LE1's light control may have begun its restart at a tick: run command 1 before the
    // restart's parameter read.
    bool lightMayRestart(int j) const { return j == 0 && lightStopped_; }
    // The program's command is the last reply's while nothing since may have changed it: a
    // 1 on its way, or a 0 (a Cancel's) while its frames show it running.
    static bool commandedToRun(const Le &l)
    {
        return l.fresh && (l.cmd == 1 || (l.cmd == 0 && (running(l.phase) || l.oneUnseen)));
    }
    // Running, as its ledger knows: the last reply carried 1, or 0 while its controller
    // runs, and nothing since may have changed its command.
    static bool runs(const Le &l)
    {
        return l.fresh && !l.lineSinceReply && (l.cmd == 1 || (l.cmd == 0 && l.phase >= 1 && l.phase <= 5));
    }
    static void need(Le &l)
    {
        ++l.offMin;
        ++l.offMax;
    }
    // A timed run's end: the stop, and its line on an open line (a Normal run's line may
    // come when its line is back).
    void due(Le &l, bool normal, bool runsNow = true)
    {
        waitStopped(l);
        standingStop(l);
        l.owe2 = true;
        if (l.open && runsNow)
            need(l);
        else if (l.open)
            ++l.offMax;
        else if (normal)
            l.deferredLine = true;
    }
    // A stop ended "Start All LE": the LE it waited for gets its stop, and one line, after
    // that wait; any LE may carry a 2 then.
    void collectiveStopped()
    {
        collectiveLine_ = true;
        for (Le &l : les_)
            l.cause = true;
    }

    // An operator's or an alarm's stop of the LE during a start's wait: that start ends with
    // no failure (nothing is owed of it).
    static void waitStopped(Le &l)
    {
        l.stopInWait = l.stopInWait || l.owed || l.readOpen;
        l.owed = l.clickWait = false;
    }

    // A read reached LE j: it comes after those of the starts clicked before it.
    void readReached(Le &l, int j)
    {
        if (l.owed && !l.owedRead) {
            for (std::size_t m = 0; m < 8; ++m) {
                const Le &o = les_[m];
                // "Start All LE" under way may still reach o: its start supersedes o's, asking
                // after those queued since.
                if (o.owed && !o.owedRead && o.owedNo < l.owedNo && timeKnown_ && !(collective_ && o.collectiveOwed))
                    fail(QStringLiteral("LE%1's start asked before LE%2's, clicked before it").arg(j + 1).arg(m + 1));
            }
            l.owedRead = true;
        }
        // Each read is a request of its own: a new wait. A parameter frame of the same second
        // may answer it (the request was made before the frame came, the read went out after),
        // or not (the frame came before the request): the wait may then run to its limit.
        l.paramSinceRead = l.paramSinceRead && l.paramAt == now_;
        l.paramMaybe = l.paramSinceRead;
        // A request may join a read already carried (the link's) and go again at the next
        // frame: the start's limit counts from the first read of its wait.
        if (!l.readOpen)
            l.firstReadAt = now_;
        l.readAt = now_;
        l.ctlStopInWait = std::exchange(l.ctlStopQueued, false);
        l.readOpen = true;
        l.no1 = false;
    }

    // "LEk  Starting LE" or its "Start failed" line.
    void startEnded(int j, bool failed)
    {
        Le &l = le(j);
        if (!timeKnown_)
            return;
        if (failed && l.stopInWait)
            fail(QStringLiteral("LE%1's start logged \"Start failed\" after a stop during its wait").arg(j + 1));
        else if (failed && !l.readOpen && !l.awayInWait)
            fail(QStringLiteral("LE%1's start logged \"Start failed\" before its request went out").arg(j + 1));
        else if (failed && l.readOpen && !l.awayInWait && timeKnown_ && now_ - l.firstReadAt < kLimitSecs - 1)
            fail(QStringLiteral("LE%1's start logged \"Start failed\" %2 s after its request").arg(j + 1).arg(now_ - l.firstReadAt));
        else if (!failed && !l.paramSinceRead)
            fail(QStringLiteral("LE%1's start logged \"Starting LE\" with no parameter frame since its read").arg(j + 1));
        if (l.owed && l.owedRead)
            l.owed = false;
        l.no1 = std::exchange(l.ctlStopInWait, false);
        l.readOpen = l.stopInWait = l.awayInWait = l.paramSinceRead = l.paramMaybe = l.clickWait = false;
        l.oneWithRead = false;
    }

    void lineOff(int j)
    {
        Le &l = le(j);
        // Rule 8: a later run owes a start line of its own.
        l.startLine = l.runOwesLine = false;
        ++l.lines;
        if (l.lines <= l.offMax) {
            if (l.endMay) {
                // The end that may come came: it stops a start still waiting for the LE too.
                waitStopped(l);
                standingStop(l);
                l.endMay = false;
            }
        } else if (std::exchange(l.deferredLine, false)) {
            --l.lines;
            // The line may be another stop's (a stopped "Start All LE"'s, after its wait, when
            // an operator's start since left the timed end's line unwritten): its 2 may follow.
            l.cause = true;
        } else if (collectiveLine_ && (!collectiveLineRuns_ || l.cmd == 1 || l.oneUnseen || running(l.phase))) {
            // After "Stop All LE" it is owed to an LE that runs only: one that never ran gets no line.
            collectiveLine_ = false;
            --l.lines;
            standingStop(l);
        } else if ((l.run == Run::Sym || l.run == Run::Any) && l.ranSinceLine) {
            // The last cycle of a Symmetric run ends it; an LE running then gets its line.
            --l.lines;
            standingStop(l);
        } else {
            fail(QStringLiteral("LE%1's stop was logged twice, or a stop nobody gave was logged").arg(j + 1));
        }
        l.ranSinceLine = l.maybeRan = false;
    }

    static bool running(int phase) { return phase >= 1 && phase <= 5; }
    // The LE of a start's line: "LEk  Starting LE", LE1's "Starting LE (auto)", "Start failed".
    static int leStartLine(const QByteArray &line)
    {
        if (const int j = leOf(line, "  Starting LE"); j >= 0)
            return j;
        if (leOf(line, "  Starting LE (auto)") == 0)
            return 0;
        return leBefore(line, "  Start failed");
    }

    // The LE of an activity-log line "LEk" + `suffix`, -1 when the line is not one.
    static int leOf(const QByteArray &line, const char *suffix)
    {
        const qsizetype n = qsizetype(std::strlen(suffix));
        const qsizetype at = line.size() - n;
        if (at < 3 || !line.endsWith(suffix))
            return -1;
        const int j = leAtEnd(line.left(at));
        return j;
    }
    static int leAtEnd(const QByteArray &head)
    {
        const qsizetype n = head.size();
        if (n < 3 || head.at(n - 3) != 'L' || head.at(n - 2) != 'E' || head.at(n - 1) < '1' || head.at(n - 1) > '8')
            return -1;
        return head.at(n - 1) - '1';
    }
    // The LE a line names just before `text` ("... LEk  text ..."), -1 when none.
    static int leBefore(const QByteArray &line, const char *text)
    {
        const qsizetype at = line.indexOf(text);
        return at < 0 ? -1 : leAtEnd(line.left(at));
    }
    static bool alarmLine(const QByteArray &line)
    {
        for (const char *a : {"  Alarm SHT (KORVA)", "  Alarm LFC", "  QTH-Alarm Lamp", "  Alarm SHT (PC)",
                              "  Stop Alarm (Actived)"})
            if (line.contains(a))
                return true;
        return false;
    }
    void fail(const QString &why)
    {
        if (violation_.isEmpty())
            violation_ = why;
    }

    std::array<Le, 8> les_{};
    long minutes_ = 0;
    long allEnd_ = -1;
    int turn_ = 0; // the all-engines run's start sequence: the LE of its next turn
    long now_ = 0; // the driver's clock, in seconds
    bool timeKnown_ = false;
    long clicks_ = 0; // the operator's starts that owe their end, counted
    long collectiveBy_ = 0; // "Start All LE" ends by then
    int passIndex_ = 0; // the stop-all pass: the LE of its next tick
    bool passing_ = false; // a pass is under way (an alarm line or its first tick)
    bool passedBefore_ = false;
    bool passTicked_ = false;
    bool collective_ = false;
    bool collectiveLine_ = false; // the stop "Start All LE" owes after its wait ...
    bool collectiveLineRuns_ = false; // ... "Stop All LE" ended it: owed to an LE that runs only
    int shtOption_ = -1; // not told: not checked
    bool lightStopped_ = false; // LE1's light control stopped it and may restart it
    bool lightWaiting_ = false; // ... its restart waits for LE1's parameters
    int seqTick_ = -1; // the all-engines run's start sequence: its seconds, -1 when none runs
    bool le1Closes_ = false; // LE1's started window closes in this tick
    bool inTick_ = false; // the supervisor's tick runs
    bool barMay_ = false; // the last tick left a watch that may show the bar
    QString violation_;
};
