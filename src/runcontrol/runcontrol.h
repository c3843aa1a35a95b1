#pragma once
// Light-engine run control of the main window: start and stop of one light engine, the
// transfer note, rest countdowns, the stop-all sequencer, power setpoints, QTH lamps,
// freeze, magdrive reset and the command supervisor.
//
// Nothing here writes to a serial port: the routines set the shared command variables
// of Module1 (the run command through its owner, state/runcommand.h), and the frame
// handler of each LE carries them in its next reply.

#include "runcontrol/startunit.h"
#include "link/framehandler.h"
#include "state/runcommand.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>

// Where the run control meets windows of other subsystems. An unset hook does nothing.
struct RunHooks {
    std::function<void()> loadAlarmWindows; // Halogen, ControlLfcAlarm, SHTPC, loaded hidden
    std::function<void()> clearAlarmRelays; // the idle clearing: every alarm relay request off
    // The read-settings window: discarded with its refresh before a start; the list of LE
    // index j written with a start's lines, the window loaded hidden when it is not.
    std::function<void()> discardReadBack;
    std::function<void(int j, const QStringList &lines)> listParameters;
    // The transfer note: shown, false when one is up already; discarded.
    std::function<bool()> showTransferNote;
    std::function<void()> discardTransferNote;
    // Ends what the schedule alone owns of the automatic run of LE index j (its timers).
    std::function<void(int j)> endScheduleRun;
    // Stops the schedule's Symmetric minute timer of LE index j.
    std::function<void(int j)> endSymmetricCycle;
};
RunHooks &runHooks();

// The run control of one main window; it lives and dies with that window.
class RunControl : public QObject {
    Q_OBJECT
public:
    explicit RunControl(QObject *host);

    // Rest countdowns of LE1..LE8 (1000 ms).
    QTimer Timer36, Timer37, Timer38, Timer39, Timer40, Timer41, Timer53, Timer69;
    QTimer &restTimer(int j);
    QTimer Timer16; // stop-all sequencer, 1000 ms
    QTimer Timer44; // transfer note shown, 200 ms after a completed transfer
    QTimer Timer45; // transfer note closed, 2000 ms later
    QTimer Timer47; // command supervisor, 300 ms
    QTimer Timer48; // end of the magdrive reset, 1000 ms
    QTimer Timer55; // "Set All LE" face back, 1500 ms
    QTimer Timer63; // end of the freeze, 30000 ms

    // Start and stop of one light engine (LE number 1..8).
    // A start is one unit (runcontrol/startunit.h): checked at its click, it waits without
    // holding anything and tells `fin` its end once. The routines return Refused (its checks
    // failed; `fin` is told at once) or Underway. The overloads with an `OperatorStart` are
    // an operator's start, which supersedes the LE's start still waiting; the others are
    // automatic. A caller that sets the run command itself after the routine must leave a
    // stop given during the wait in place (the end StoppedDuringWait).
    // An operator's start's refusal is told, an automatic one's not (startunit.h, `Telling`),
    // unless the caller says otherwise.
    StartOutcome StartLERoutine(int LE, StartDone fin = {});
    StartOutcome StartLERoutine(const OperatorStart &start, int LE, StartDone fin = {},
                                Telling telling = Telling::Told);
    StartOutcome LectParamStampLE(int k, std::function<bool()> wanted = {}, StartDone fin = {});
    // A start that gives LE index j its 1 with its click and then reads it (a Normal Start,
    // START of a timed run, the hardware tests' Start; the all-engines run's turn, LE1's light
    // restart): the 1 goes only once the click's checks have passed. An operator's click that
    // is refused does nothing and is told.
    enum class Cycle { End, Keep };
    StartOutcome runAndRead(const OperatorStart &start, int j, Cycle cycle = Cycle::End, StartDone fin = {});
    StartOutcome runAndRead(int j, StartDone fin = {}, Telling telling = Telling::Silent);
    // An operator's start of LE index j that its click's checks refuse: told by the start unit
    // (`StartUnit::refuse`); true. Nothing is said or done when they pass.
    bool refusedAndTold(int j);
    const StartUnit &starts() const { return starts_; }
    // The run mode's Stop item for LE number 1..8 (stopLE, StopKind::StopItem).
    void StopLERoutine(int LE);
    // What a stop of a kind does above the run command (stopLE gives the 2 first).
    void applyStopEffects(int j, StopKind kind);

    // The gate of the automatic starts of each LE. An automatic source (watchdogs, windows,
    // cycles, timed runs, LE1's light control) gives the run command only through
    // `commandRun`; `endAutomaticRuns` closes the gate, and only an operator's start or
    // arming action opens it again. Open at start: nothing has been stopped yet.
    // `openGate` is an operator's start whose run begins later (the collective start's
    // click, START of the all-engines run for a closed port).
    void openGate(const OperatorStart &start, int j);
    bool gateOpen(int j) const { return gate_[std::size_t(j)]; }
    // An arming item opens the gate for the starts it leads to, but a watch that counts the
    // rest of a stopped run must not restart it: the restart watches ask
    // `restartAllowed`, open only while no arming alone has opened the gate since a stop.
    void armGate(int j);
    bool restartAllowed(int j) const { return gate_[std::size_t(j)] && !armedOnly_[std::size_t(j)]; }
    // An operator's start of LE index j (a Start button, START of a timed run or of the
    // all-engines run, the collective start, the hardware tests' Start): its gate opens and
    // a run of its own begins, so the Symmetric cycle of an older run stops (a Symmetric
    // start starts its cycle after this), except for the hardware tests' Start, which leaves
    // the cycle counting. An arming item is no start: it only opens the gate. Each takes the
    // operator's start that only a click makes (state/runcommand.h).
    void startByOperator(const OperatorStart &start, int j, Cycle cycle = Cycle::End);
    // "Start All LE": recorded as an operator's start of item 8 ("all light engines").
    void runAllByOperator(const OperatorStart &start);
    // Run command 1 for LE index j from an automatic source, when the run commands' rules let
    // it pass (no stop that ended its runs since the operator's start: its gate is open);
    // false (nothing set) otherwise.
    bool commandRun(int j);
    // Ends every automatic run of LE index j: closes its gate; ends its restart watches, its
    // Symmetric cycle, its window schedules, its timed run, LE1's light-control restart and
    // its turn in a collective start; hides the wait bar of a watch it ends. It is the end
    // with no stop (Cancel): it gives no run command and writes no line. A stop that ends the
    // runs does the same through stopLE, whose owner records the end itself.
    void endAutomaticRuns(int j);

    // A collective start is under way; a stop during it (the collective stop, a pass of the
    // stop-all sequencer) ends it.
    bool collectiveStartUnderway = false;
    bool collectiveStartStopped = false;

    // True while some start is under way, in any state.
    bool startUnderway() const { return starts_.underway(); }
    // A new run: its stop is not logged yet.
    void newRun(int j);

    // What the frame handlers arm.
    void armRestTimer(int j);
    void armStopAll();
    // The transfer of LE index j is complete (its parameter frame came in, or its write went
    // out): the note shows; a read answers the LE's start.
    void armTransferNote(int j, Transfer done);

    // Tick handlers (tests call them directly).
    void restTick(int j); // rest timer of LE index j
    void Timer16_Timer();
    void Timer44_Timer();
    void Timer45_Timer();
    void Timer47_Timer();
    void Timer48_Timer();
    void Timer55_Timer();
    void Timer63_Timer();

    // Handlers of the main window's controls.
    void VScroll1_Change();
    void PWIndividuel_Click();
    // False, with nothing changed, when ConsignePW2.ini could not be written.
    bool ValeurPWPh5();
    void CopiePWSlider_Click();
    void Label17_Click();
    void CommHalOperator_Click();
    void mnuRegulateActive_Click();
    void MnuResetMagDrive_Click();

private:
    friend struct StartProbe; // the tests' view of the starts and their limits
    bool portIsOpen(int j) const;
    // The end of the LE's automatic runs above the run command (endAutomaticRuns's work).
    void clearRuns(int j);
    void writeStopLine(int j, const StopRule &r);
    void warnClosedPort(int j, const StopRule &r);
    void qthLampsOff();
    StartOutcome beginStart(const OperatorStart *start, int LE, StartDone fin, Telling telling);
    void writeStartHalogen(const QString &valeur);

    std::array<bool, 8> frozen_{}; // frozen by the freeze in progress
    std::array<bool, 8> gate_{true, true, true, true, true, true, true, true};
    std::array<bool, 8> armedOnly_{}; // the gate was opened by an arming item alone since a stop
    StartUnit starts_{*this};
};

// The run control of the main window (created with it); nullptr before the main window's
// view is in place.
RunControl *runControl();
// Creates the run control of a main window that has just loaded; nullptr without one.
RunControl *attachRunControl(QObject *host);
// Ties the frame handlers, the main window's "Read LE Settings" item and Quit to the run
// control of the loaded main window (part of the program's wiring).
void wireRunControl();

// The port of LE index j (MSComm<j+1>) is open.
bool lePortOpen(int j);
// One line of the run control's in the activity log; the next line's code is 0 again.
void logLine(const QString &text);

// The routines by their names, for the other subsystems.
StartOutcome StartLERoutine(int LE, StartDone fin = {});
StartOutcome StartLERoutine(const OperatorStart &start, int LE, StartDone fin = {}, Telling telling = Telling::Told);
StartOutcome LectParamStampLE(int k, std::function<bool()> wanted = {}, StartDone fin = {});
StartOutcome runAndRead(const OperatorStart &start, int j, RunControl::Cycle cycle = RunControl::Cycle::End,
                        StartDone fin = {});
StartOutcome runAndRead(int j, StartDone fin = {}, Telling telling = Telling::Silent);
bool startRefusedAndTold(int j);
void StopLERoutine(int LE);
// The gate and the end of the automatic runs of LE index j, for the other subsystems.
void openGate(const OperatorStart &start, int j);
void armGate(int j);
void startByOperator(const OperatorStart &start, int j);
void runAllByOperator(const OperatorStart &start);
bool commandRun(int j);
void endAutomaticRuns(int j);
