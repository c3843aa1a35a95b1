#pragma once
// The start of a light engine, from the click to its line: one start per LE, in named states,
// one function per transition.
//
//   click ──(checks fail)──> refused: Refused, told at once (nothing was done, no 1 given)
//     │ checks pass (port open, a valid frame seen, phase 0, gate open); ticket taken; the
//     │ 1 of a start that gives it with its click
//     v
//   Queued ──(no other LE's request unanswered, in click order)──> Asked
//                                                                    │  read posted,
//                                                                    │  its limit starts
//            ┌──────────── its limit runs out ──────────────────────┤
//            v                                                       │ its LE's parameter frame
//   Ended: Failed, "LEk  Start failed - ..."                           v (the link names the LE)
//          (silent when stopped or quitting)                      Answered
//                                                                    │ the transfer note closes,
//                                                                    │ or its limit runs out
//                                                                    v
//                                                                 Confirmed
//                                                                    │ next turn of the event loop:
//                                                                    │ parameters listed and kept
//                                                                    v
//   Ended: Started, its 1 and "LEk  Starting LE "   (StoppedDuringWait, silent, when stopped)
//
// Any state ──(an operator's start of the same LE whose checks pass)──> Ended: StoppedDuringWait,
// silent (superseded); the newer start goes on from Queued.
//
// The rules:
// - A start is judged by what held at its click: its checks are made there and never again. A
//   queued start whose own 1 (a Normal start gives it before the routine) has taken its LE out
//   of phase 0 still asks at its turn, so every start that gave a 1 reads its LE's parameters.
// - One request slot: a start asks only while no other LE's request waits for its parameter
//   frame. A queued start has no limit of its own: the slot holder's limit bounds the slot, so
//   the queue always moves on, and no start fails before it has asked. Its limit counts from
//   its own request.
// - A stop given after the click, of any cause, stands on both roads, answered or timed out:
//   the start ends StoppedDuringWait and writes nothing. So does an end of the LE's runs (a
//   Cancel) and a start its caller no longer wants (`wanted` false at its end), except that
//   Cancel stops nothing: a start whose click gave the LE its 1 and that the LE runs on
//   still writes its line ("Starting LE" once answered, "Start failed" at its limit) and then
//   tells its caller StoppedDuringWait, whose run the Cancel ended.
// - A click whose checks fail leaves nothing behind: a start that gives its 1 with the click
//   (`ranAtClick`) gives it only once its checks have passed, so no LE runs on a 1 that no
//   start reads.
// - The transfer note only shows. A start takes the note's timing for its line: its answer is
//   confirmed when the note closes, so the operator has read "Reading the settings on LEk went
//   well ! " before the LE runs; a note that does not close within the start's limit confirms
//   nothing, the limit does, so the note never fails a start that was answered (while the
//   program ends, which stops the note, such a start ends Failed without a line).
// - An operator's start (its click holds an `OperatorStart`) of an LE whose earlier start still
//   waits supersedes it; an automatic start (a watch, a window, a cycle, LE1's light control, a
//   timed run's turn) is refused while one waits.
// - Every start's caller is told its end once, through its `StartDone`; its line, if any,
//   is written before.
//
// Where a start's outcome is told: here, and only here. The unit writes its line ("Starting
// LE" in `finish`, "Start failed" in `fail`) and tells a refusal (`refuse`: the error list and
// a warning shown aside, which holds no control, so every stop stays in reach while it
// stands). Its callers (the Start buttons, START of a timed run, the all-engines turn, the
// collective start, the window runners, the hardware tests, the watches) only show what it
// returns: a row's text, a button's colour, whether their run goes on. A caller says only
// whether its refusal is told (`Telling`): an operator's start is; an automatic one that tries
// again by itself is not.
#include "state/runcommand.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <deque>
#include <functional>
#include <optional>

// How a start routine ended.
enum class StartOutcome {
    Refused,              // a check failed at the click: nothing was done
    Underway,             // the start goes on: its end comes later, through its `StartDone`
    Started,             // parameters read, run command 1 set, "Starting LE" written
    StoppedDuringWait, // a stop was given after its click (the run command stays at 2), the
                         // run commands held its 1 back, its start is no longer wanted, a
                         // Cancel ended its run, or a newer operator's start of the LE
                         // superseded it: nothing written, but for a Cancel of an LE that
                         // runs on its click's 1 (its line written, the caller's run over)
    Failed,               // its request got no parameters in time, "Start failed" written (none
                         // while the program ends)
};
// Told once how a start routine ended: at once for a refusal, else when its start ends.
using StartDone = std::function<void(StartOutcome)>;

// Whether a start's refusal at its click is told.
enum class Telling {
    Told,              // in the error list and by a warning shown aside
    ToldUnlessRunning, // the same, but not for an LE that already runs (a start of every LE)
    Silent,            // an automatic start that tries again by itself
};

class RunControl;

class StartUnit : public QObject {
    Q_OBJECT
public:
    enum class State { Queued, Asked, Answered, Confirmed, Ended };
    enum class Source { Operator, Automatic };
    // How long a start waits for its LE's parameters from its own request: never less.
    static constexpr int kLimitMs = 10000;

    explicit StartUnit(RunControl &rc);

    // The checks of a click of LE index j: its port open, a valid frame seen, phase 0, and
    // for an automatic start its gate open (an operator's start opens it).
    bool accepts(int j, Source source) const;
    // The click: a start of LE index j, an operator's when `operatorStart` is given. Refused
    // (told to `fin` at once; to the operator as `telling` says when its checks failed) or
    // Underway. `runAtClick`, when given, gives the LE its 1 once the checks have passed (false:
    // the run commands refused it, the start is refused).
    StartOutcome click(int j, const OperatorStart *operatorStart, Telling telling, std::function<bool()> wanted,
                       StartDone fin, std::function<bool()> runAtClick = {});
    // A start of LE index j refused by its checks: told as `telling` says, `fin` told Refused.
    StartOutcome refuse(int j, Telling telling, const StartDone &fin);
    // The link: a parameter frame of LE index j came in.
    void answered(int j);
    // The transfer note closed.
    void noteClosed();

    // The state of LE index j's start; Ended when it has none.
    State state(int j) const;
    // Some start is under way, in any state.
    bool underway() const;
    // The LE number whose parameters a start asked for last, 0 before any (the start-up
    // debugger traces that LE).
    int lastAsked() const { return lastAsked_; }

private:
    friend struct StartProbe;
    struct Start {
        Source source;
        RunCommands::Ticket ticket; // taken at the click
        std::function<bool()> wanted;
        StartDone fin;
        bool ranAtClick = false; // its click, or that of a start it superseded, gave the LE its 1
        State state = State::Queued;
        QDeadlineTimer limit; // from its request
    };

    bool stopped(const Start &s, int j) const;
    bool cancelled(const Start &s) const;
    // The limit's timer fired: early, it waits for the rest.
    void limitTimerFired(int j);
    // The limit of LE index j's start ran out.
    void limitReached(int j);
    bool slotFree() const;
    void later();
    void step();
    // The transitions.
    void serveQueue();  // Queued -> Asked, in click order
    void ask(int j);    // Queued -> Asked
    void confirm(int j); // Answered -> Confirmed
    void finish(int j); // Confirmed -> Ended: its parameters, its 1, its line
    void fail(int j);   // Asked -> Ended: no parameters in time
    void end(int j, StartOutcome issue); // any -> Ended, the caller told

    RunControl &rc_;
    std::array<std::optional<Start>, 8> starts_;
    std::array<QTimer, 8> limit_;
    std::deque<int> queue_; // starts waiting for the request slot, first come first
    bool stepPlanned_ = false;
    int lastAsked_ = 0;
    static int limitMs_;
};
