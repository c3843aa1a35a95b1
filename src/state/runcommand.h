#pragma once
// The run command of each LE: what its next reply carries in byte 2 (0 none, 1 start,
// 2 stop). The value stands in M1.CdeMarcheLE, where everyone reads it; only the owner below
// writes it, through its named operations, which hold the rules of a stop and a start once:
// - a 2 that no reply has carried is replaced only by an operator's start of that LE;
// - an automatic start passes only when no stop that ends the LE's runs came since the
//   operator's last start of it;
// - a stop given while the LE's line is away stays until a reply carries it.
//
// Stopping an LE is one operation, `stopLE`, whatever path gives it: the kind of stop says
// all it does to the LE (its 2, the end of its runs, its line, its warning, its cells). What a
// stop does above the run command is put in place by the layer that owns it: the run
// control's part (the end of the LE's runs, its line, its warning) with `installStopEffects`,
// the schedule's (its window's cells, the pane's run-mode state, whether a window's close
// still holds) with `installScheduleStopEffects`. A caller adds only what is its own and no
// single LE's: the collective stop its run-mode rows, "Stop All LE" the end of the
// all-engines run, the Stop item the run-mode state of the item chosen.
//
// An LE runs when its frames show phases 1 to 5 or a 1 is on its way to it, and no 2 is
// (`RunCommands::runs`): a stop given only to a running LE reaches one that runs after a
// Cancel (its command 0) and passes over one that never ran.
#include "state/module1.h"

#include <array>
#include <cstdint>
#include <functional>

// Why a stop is given. The controller's own stops and the schedule's steps (a half cycle's
// or a window's end, LE1's light control) leave the LE's run to go on; the others end it.
enum class StopCause {
    Controller, // the controller asked to stop, or reported a fan fault
    Schedule,   // a step of the schedule the LE runs
    Operator,   // a stop control of the operator
    Alarm,      // a pass of the stop-all sequencer
    RunEnd,     // the end of a timed run, of the all-engines run, of the last cycle
};

// Every path that stops an LE.
enum class StopKind {
    Controller,    // the controller's stop code or fan fault in its reply
    HalfCycle,     // the end of a Symmetric on half
    LightControl,  // LE1's light control: the level is above its threshold
    AsymWindowClose, // the close step of an Asymmetric window
    AsymWindowEnd,   // ... of one whose schedule was armed anew since: no 2
    PlanWindowClose, // the close step of a Planning window
    PlanWindowEnd,   // ... of one whose schedule was armed anew since: no 2
    TracePane,     // "Stop LE" of the trace pane
    TracePaneIdle, // ... of an LE that does not run: no line
    HardwareTests, // Stop of the hardware tests
    HardwareTestsIdle, // ... of an LE that does not run: no line
    StopItem,      // the run mode's Stop item
    StopAll,       // "Stop All LE"
    StopAllIdle,   // ... of an LE that does not run: no 2, no line
    AlarmPass,     // a pass of the stop-all sequencer
    TimedRunEnd,   // the end of an LE's timed run
    AllEnginesEnd, // the end of the all-engines run
    LastCycle,     // the last Symmetric cycle
    Count,         // not a stop: the number of kinds above
};

// The line a stop writes. Every stop that ends a run says so, and only such a one: the line
// comes when the stop finds its LE running (`RunCommands::ranAtLastStop`), whatever the
// control; a stop of an LE that does not run writes none. On a closed port a `Stop` line
// gives way to the warning of a rule that has one; the others are written all the same.
// Every kind but None and Alarm also has the LE's power setpoint read again at its next
// phase 5, when the stop gives its 2.
enum class StopLine {
    None,
    Stop,     // "LEk  Off LE " on an open port, the name cell back to the button face
    Alarm,    // the same in the error list in orange, for an activated LE, once a run
    Light,    // "LE1  Stop LE (auto)"
    Window,   // LE1: "LE1  Stop LE (Porte_OFF)", once a run, also after its light control
              // stopped it; the others: "LEk  Off LE ". A window's line only for a run that
              // reached the LE (its frames, or a 1 a reply carried): on a line away the close
              // takes the place of the window's own 1
    NameCell, // the name cell back to the button face; "LEk  Off LE " with its 2, as Window
    Setpoint, // no line
};

// When a stop of a kind is given to its LE; when not, the rule of its `otherwise` kind applies.
enum class StopWhen {
    Always,
    Runs,        // the LE runs (RunCommands::runs)
    WindowHolds, // the window's schedule is still active, or a stop ended it and neither an
                 // operator's start nor an arming item has opened the LE's gate since
};

// What a stop of a kind does. Its 2, when it gives one, is kept for the line's return whatever
// the port. Every effect of a stop on its LE is a field here; what a caller adds is no single
// LE's (the head of this file names it).
struct StopRule {
    StopCause cause;
    bool endsRuns = false;       // gate, watches, windows, Symmetric cycle, timed run, LE1's light
                                 // restart: nothing automatic starts the LE until the operator does
    bool endsCollective = false; // a collective start under way ends
    StopLine line = StopLine::None;
    bool warnClosed = false;     // "COMx unactivated" on a closed port, in place of the line; the box
                                 // comes once the operation that gave the stop is over
    bool qthOff = false;         // the QTH lamps' commands and button go off
    bool le1LightOff = false;    // LE1's light state goes off
    bool scheduleCells = false;  // the LE's name and mode cells of the schedule window back to the
                                 // button face
    bool paneRunMode = false;    // the run mode's state of the pane's "Stop LE": that column of the
                                 // schedule state written, mode Stop
    bool timedRunOff = false;    // the LE's timed run leaves the day strip (its display flag off)
    bool givesStop = true;       // the 2; without it no stop of the LE is recorded, only the end of
                                 // its runs when the rule ends them
    StopWhen when = StopWhen::Always;
    StopKind otherwise = StopKind::Controller; // what applies when `when` does not hold
};

constexpr StopRule stopRule(StopKind kind)
{
    using C = StopCause;
    using L = StopLine;
    using W = StopWhen;
    switch (kind) {
    case StopKind::Controller:
        return {.cause = C::Controller};
    case StopKind::HalfCycle:
        return {.cause = C::Schedule, .line = L::Setpoint};
    case StopKind::LightControl:
        return {.cause = C::Schedule, .line = L::Light, .le1LightOff = true};
    case StopKind::AsymWindowClose:
        return {.cause = C::Schedule, .line = L::Window, .le1LightOff = true, .when = W::WindowHolds,
                .otherwise = StopKind::AsymWindowEnd};
    case StopKind::AsymWindowEnd:
        return {.cause = C::Schedule, .le1LightOff = true, .givesStop = false};
    case StopKind::PlanWindowClose:
        return {.cause = C::Schedule, .line = L::NameCell, .when = W::WindowHolds,
                .otherwise = StopKind::PlanWindowEnd};
    case StopKind::PlanWindowEnd:
        return {.cause = C::Schedule, .line = L::NameCell, .givesStop = false};
    // The pane's and the hardware tests' stops end a run like the Stop item: its line, or on a
    // closed port its warning, so the log never says that an LE at rest runs unnoticed.
    case StopKind::TracePane:
        return {.cause = C::Operator, .endsRuns = true, .line = L::Stop, .warnClosed = true, .paneRunMode = true,
                .when = W::Runs, .otherwise = StopKind::TracePaneIdle};
    case StopKind::TracePaneIdle:
        return {.cause = C::Operator, .endsRuns = true, .paneRunMode = true};
    case StopKind::HardwareTests:
        return {.cause = C::Operator, .endsRuns = true, .line = L::Stop, .warnClosed = true, .when = W::Runs,
                .otherwise = StopKind::HardwareTestsIdle};
    case StopKind::HardwareTestsIdle:
        return {.cause = C::Operator, .endsRuns = true};
    case StopKind::StopItem:
        return {.cause = C::Operator, .endsRuns = true, .line = L::Stop, .warnClosed = true, .qthOff = true,
                .le1LightOff = true};
    case StopKind::StopAll:
        return {.cause = C::Operator, .endsRuns = true, .endsCollective = true, .line = L::Stop, .warnClosed = true,
                .qthOff = true, .scheduleCells = true, .when = W::Runs, .otherwise = StopKind::StopAllIdle};
    case StopKind::StopAllIdle:
        return {.cause = C::Operator, .endsRuns = true, .endsCollective = true, .scheduleCells = true,
                .givesStop = false};
    case StopKind::AlarmPass:
        return {.cause = C::Alarm, .endsRuns = true, .endsCollective = true, .line = L::Alarm};
    case StopKind::TimedRunEnd:
        return {.cause = C::RunEnd, .endsRuns = true, .line = L::Stop, .warnClosed = true, .qthOff = true,
                .scheduleCells = true, .timedRunOff = true};
    case StopKind::AllEnginesEnd:
        return {.cause = C::RunEnd, .endsRuns = true, .line = L::Stop, .warnClosed = true, .qthOff = true,
                .timedRunOff = true};
    case StopKind::LastCycle:
        return {.cause = C::RunEnd, .endsRuns = true, .line = L::NameCell};
    case StopKind::Count:
        break;
    }
    return {.cause = C::Operator, .endsRuns = true};
}

// Every kind of stop, in the enum's order: the set that the rules above are kept over.
inline constexpr std::size_t kStopKindCount = std::size_t(StopKind::Count);
constexpr std::array<StopKind, kStopKindCount> allStopKinds()
{
    std::array<StopKind, kStopKindCount> kinds{};
    for (std::size_t k = 0; k < kStopKindCount; ++k)
        kinds[k] = StopKind(k);
    return kinds;
}

// Stops LE index j as a stop of that kind does, or as its `otherwise` kind when its `when`
// does not hold.
void stopLE(int j, StopKind kind);
// What a stop does above the run command, put in place by the run control; the 2 is given
// before it runs.
void installStopEffects(std::function<void(int j, StopKind kind)> effects);
// The schedule's part: whether a window's close still holds (StopWhen::WindowHolds, for the
// kind's window), and what the stop does in the schedule, after the run control's part.
void installScheduleStopEffects(std::function<bool(int j, StopKind kind)> windowHolds,
                                std::function<void(int j, StopKind kind)> effects);

class QAbstractButton;
class QAction;
class QObject;

// An operator's start: the click of a start control (a Start button, START of a timed run or
// of the all-engines run, "Start All LE", the hardware tests' Start). Only `onOperatorStart`
// makes one, while the click's handler runs; every operator's start takes it, so no automatic
// source (a watch, a window, a cycle, a timer) can give one. It is neither copied nor moved.
class OperatorStart {
public:
    OperatorStart(const OperatorStart &) = delete;
    OperatorStart &operator=(const OperatorStart &) = delete;

private:
    OperatorStart() {}
    friend class HeldOperatorStart;
    friend void onOperatorStart(QAbstractButton *, QObject *, std::function<void(const OperatorStart &)>);
    friend void onOperatorStart(QAction *, QObject *, std::function<void(const OperatorStart &)>);
};
// An operator's start that a sequence carries past its click: the collective start gives each
// LE its start at its turn. Only an operator's start makes one.
class HeldOperatorStart {
public:
    explicit HeldOperatorStart(const OperatorStart &) {}
    const OperatorStart &start() const { return start_; }

private:
    OperatorStart start_;
};
// Ties the operator's click of a start control (a button's click, a menu item's choice) to its
// handler, which gets the operator's start.
void onOperatorStart(QAbstractButton *control, QObject *context, std::function<void(const OperatorStart &)> handler);
void onOperatorStart(QAction *item, QObject *context, std::function<void(const OperatorStart &)> handler);

class RunCommands {
public:
    // What the next reply to LE index j carries.
    u8 command(int j) const;
    // A reply to LE index j went out carrying `value`.
    void carried(int j, u8 value);
    // LE index j holds a 2 that no reply has carried yet.
    bool stopNotCarried(int j) const;
    // LE index j runs: its frames show phases 1 to 5, or a 1 is on its way to it or was carried
    // and no status frame has settled it yet, and no 2 is given.
    bool runs(int j) const;
    // LE index j ran when its last stop came, before that stop's 2 (`runs`); `reached`: and
    // not only on a 1 that no reply carried yet (its frames showed it running, or a reply
    // carried its 1).
    bool ranAtLastStop(int j, bool reached = false) const;
    // A status frame of LE index j came in (M1.PhaseLE holds its phase). A carried 1 is
    // settled by a frame that shows the controller took it (phases 1 to 6), or once more idle
    // frames came than a controller can send before it takes a reply (`kIdleFramesUntaken`);
    // each 1 a reply carries counts afresh.
    void phaseSeen(int j);
    // A controller takes a reply within its "Ready" time-out (980 ms at most, else the link is
    // shown down), and no two of its 160-character frames come closer than one takes on the
    // line (160 characters of 10 bits at 19 200 baud: 83 ms): at most 11 frames, 980 / 83.3,
    // can leave it between a reply and the frame that shows what it did with it.
    static constexpr int kIdleFramesUntaken = 980 * 19200 / (160 * 10 * 1000);

    // An operator's start of LE index j: what its start routine commands afterwards passes
    // as an automatic start. `Now` gives the run command 1 at once, over any stop. Item 8
    // ("all light engines") only records that "Start All LE" was given.
    void operatorStart(const OperatorStart &start, int j);
    void operatorStartNow(const OperatorStart &start, int j);
    // Run command 1 from an automatic source; false, nothing changed, when the rules refuse.
    bool automaticStart(int j);

    // What a start routine notes when its wait for the parameters begins.
    class Ticket {
        friend class RunCommands;
        Ticket(int j, std::uint64_t at) : j_(j), at_(at) {}
        int j_;
        std::uint64_t at_;
    };
    Ticket ticket(int j) const { return Ticket(j, clock_); }
    // No stop of LE index j, whatever its cause, and no end of its runs came since the ticket:
    // a stop given during a start's wait stands.
    bool standsSince(const Ticket &ticket) const;
    // An operator's start of the ticket's LE came since the ticket.
    bool operatorStartSince(const Ticket &ticket) const;
    // The LE's run is still the one of the ticket: neither an end of its runs nor an
    // operator's start came since.
    bool sameRunSince(const Ticket &ticket) const;
    // No stop of the ticket's LE, whatever its cause, came since (an end with no stop may have).
    bool noStopSince(const Ticket &ticket) const;
    // The 1 of a start routine after its wait: an automatic start, refused also when the
    // ticket no longer stands.
    bool startAfterWait(const Ticket &ticket);
    // The 0 an item or a collective start writes: a stop on its way stays.
    void clear(int j);
    // The LE's runs end with no run command given (Cancel, and every stop that ends them):
    // automatic starts pass again only after an operator's start.
    void endRuns(int j);

    // The LE's runs were ended since the operator last started LE index j.
    bool stoppedSinceOperatorStart(int j) const;

    // The program's start: no command counts as carried, no stop or start as given.
    void reset();

private:
    // The 2 of a stop of that rule, when it gives one, and the end of the LE's runs when it
    // ends them: every stop is a `stopLE`.
    friend void stopLE(int j, StopKind kind);
    void stop(int j, const StopRule &rule);

    static std::size_t index(int j) { return std::size_t(j < 0 || j > 8 ? 8 : j); }
    void set(int j, u8 value);

    std::uint64_t clock_ = 0;
    std::array<u8, 9> carried_{};          // the command the last reply that carried one carried
    std::array<bool, 9> oneUnseen_{};      // a 1 carried that no status frame has settled yet
    std::array<int, 9> framesSinceOne_{};  // idle status frames since that 1 was carried
    std::array<bool, 9> ranAtStop_{};      // the LE ran when its last stop came
    std::array<bool, 9> reachedAtStop_{};  // ... on a 1 a reply carried, or as its frames showed
    std::array<std::uint64_t, 9> lastStop_{};     // the last end of the LE's runs
    std::array<std::uint64_t, 9> lastAnyStop_{};  // the last stop, whatever its cause
    std::array<std::uint64_t, 9> lastStart_{};    // the operator's last start
};

RunCommands &runCommands();
