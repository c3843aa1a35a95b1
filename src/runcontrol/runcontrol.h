#pragma once
// Light-engine run control of the main window: start and stop of one light engine, the
// transfer note, rest countdowns, the stop-all sequencer, power setpoints, QTH lamps,
// freeze, magdrive reset and the command supervisor.
//
// Nothing here writes to a serial port: the routines set the shared command variables
// of Module1 (the run command through its owner, state/runcommand.h), and the frame
// handler of each LE carries them in its next reply.

#include "state/runcommand.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <deque>
#include <functional>
#include <optional>

// How a start routine ended.
enum class IssueDemarrage {
    Refuse,              // a check failed at once: nothing was done
    EnCours,             // its sequence goes on: its end comes later, through its `FinDemarrage`
    Demarre,             // parameters read, run command 1 set
    ArretPendantAttente, // a stop was given while it waited (the run command stays at 2), or
                         // the run commands held its 1 back, or its start is no longer wanted
    Echec,               // no parameters came in time (or the program is ending)
};
// Told once how a start routine ended: at once for a refusal, else when its sequence ends.
using FinDemarrage = std::function<void(IssueDemarrage)>;

// Where the run control meets windows of other subsystems. An unset hook does nothing.
struct RunHooks {
    // Replaces the open state of the main window's ports MSComm1..8 (tests without a line).
    std::function<bool(int j)> portOpen;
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
    // How long a start routine waits for the parameters of its LE before it gives up.
    static constexpr int kAttenteParamMs = 10000;
    // The limit the start routines use; tests shorten it.
    static int attenteParamMs;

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
    // Each LE's start sequence has its own limit: attenteParamMs for the request slot, then
    // attenteParamMs from its own request.
    std::array<QTimer, 8> TimerAttente;

    // Start and stop of one light engine (LE number 1..8).
    // A start is a sequence that waits without holding anything: it checks, queues for the
    // one request slot, asks for its LE's parameters, and goes on when its LE's parameter
    // exchange is complete or its own time runs out; nothing runs inside it. The routines
    // return Refuse (its checks failed; `fin` is told at once) or EnCours; `fin` is then told
    // the end once: Demarre when its 1 went out and its line was written, Echec when no
    // parameters came in time, ArretPendantAttente when a stop came during the wait (the run
    // command stays as the stop left it), when the run commands held its 1 back, or when its
    // start is no longer wanted (`encoreVoulue` false at the end). A caller that sets the run
    // command itself after the routine must leave such a stop in place.
    IssueDemarrage StartLERoutine(int LE, FinDemarrage fin = {});
    IssueDemarrage LectParamStampLE(int k, std::function<bool()> encoreVoulue = {}, FinDemarrage fin = {});
    // The run mode's Stop item for LE number 1..8 (stopLE, StopKind::StopItem).
    void StopLERoutine(int LE);
    // What a stop of a kind does above the run command (stopLE gives the 2 first).
    void effetsArret(int j, StopKind kind);

    // The gate of the automatic starts of each LE. An automatic source (watchdogs, windows,
    // cycles, timed runs, LE1's light control) gives the run command only through
    // `commanderMarche`; `finirMarcheAuto` closes the gate, and only an operator's start or
    // arming action opens it again. Open at start: nothing has been stopped yet.
    // `ouvrirPorte` is an operator's start whose run begins later (the collective start's
    // click, START of the all-engines run for a closed port).
    void ouvrirPorte(const OperatorStart &start, int j);
    bool porteOuverte(int j) const { return porte_[std::size_t(j)]; }
    // An arming item opens the gate for the starts it leads to, but a watch that counts the
    // rest of a stopped run must not restart it: the restart watches ask
    // `redemarrageAutorise`, open only while no arming alone has opened the gate since a stop.
    void armer(int j);
    bool redemarrageAutorise(int j) const { return porte_[std::size_t(j)] && !armeSeul_[std::size_t(j)]; }
    // An operator's start of LE index j (a Start button, START of a timed run or of the
    // all-engines run, the collective start, the hardware tests' Start): its gate opens and
    // a run of its own begins, so the Symmetric cycle of an older run stops (a Symmetric
    // start starts its cycle after this), except for the hardware tests' Start, which leaves
    // the cycle counting. An arming item is no start: it only opens the gate. Each takes the
    // operator's start that only a click makes (state/runcommand.h).
    enum class Cycle { Finit, Garde };
    void demarrageOperateur(const OperatorStart &start, int j, Cycle cycle = Cycle::Finit);
    // ... that gives run command 1 at once, before any check of a start routine: a new run,
    // whose stop is still to be logged.
    void marcheOperateur(const OperatorStart &start, int j, Cycle cycle = Cycle::Finit);
    // "Start All LE": recorded as an operator's start of item 8 ("all light engines").
    void marcheOperateurTous(const OperatorStart &start);
    // Run command 1 for LE index j from an automatic source, when the run commands' rules let
    // it pass (no stop that ended its runs since the operator's start: its gate is open);
    // false (nothing set) otherwise.
    bool commanderMarche(int j);
    // Ends every automatic run of LE index j: closes its gate; ends its restart watches, its
    // Symmetric cycle, its window schedules, its timed run, LE1's light-control restart and
    // its turn in a collective start; hides the wait bar of a watch it ends. It is the end
    // with no stop (Cancel): it gives no run command and writes no line. A stop that ends the
    // runs does the same through stopLE, whose owner records the end itself.
    void finirMarcheAuto(int j);

    // A collective start is under way; a stop during it (the collective stop, a pass of the
    // stop-all sequencer) ends it.
    bool demarrageCollectifEnCours = false;
    bool demarrageCollectifArrete = false;

    // True while the start sequence of LE index j waits for its parameters.
    bool startEnAttente(int j) const { return attente_[std::size_t(j)]; }
    // True while LE index j has a start sequence, waiting for the slot or for its parameters.
    bool sequenceEnCours(int j) const { return sequences_[std::size_t(j)].has_value(); }
    // The LE number of the start routine that last asked for its parameters, 0 before any.
    int dernierDemarre() const { return dernierDemarre_; }
    // True while some start sequence waits, for the request slot or for its parameters.
    bool demarrageEnCours() const;

    // What the frame handlers arm.
    void armRestTimer(int j);
    void armStopAll();
    void armTransferNote();

    // Tick handlers (tests call them directly).
    void ReposTimer(int j); // rest timer of LE index j
    void Timer16_Timer();
    void Timer44_Timer();
    void Timer45_Timer();
    void Timer47_Timer();
    void Timer48_Timer();
    void Timer55_Timer();
    void Timer63_Timer();
    void TimerAttente_Timer(int j); // the start sequence of LE index j ends unanswered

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

signals:
    // What a start sequence waits for may have changed: a parameter frame came in, a note
    // closed, a sequence ended. The sequences go on at the next turn of the event loop.
    void attenteChangee();

private:
    bool portOuvert(int j) const;
    void nouvelleMarche(int j);
    // The end of the LE's automatic runs above the run command (finirMarcheAuto's work).
    void terminerMarches(int j);
    void ligneArret(int j, const StopRule &r);
    void avertirPortFerme(int j, const StopRule &r);
    void lampesQTHEteintes();
    // The start sequences: each goes on at its own events, one after the other.
    void avancerSequences();
    void demanderParametres(int j);
    void finAttente(int j, bool recus);
    void terminerSequence(int j, IssueDemarrage issue);
    bool slotLibre(int j) const;
    bool verifieDemarrage(int j) const;
    void echecDemarrage(int k);
    void ecrireStartHalogen(const QString &valeur);

    std::array<bool, 8> attente_{}; // the LE's start routine waits for its parameters
    std::array<bool, 8> lectureArrivee_{}; // a parameter frame of the LE came in
    std::array<bool, 8> lectureConfirmee_{}; // ... and its transfer note has closed
    std::array<bool, 8> gele_{}; // frozen by the freeze in progress
    std::array<bool, 8> porte_{true, true, true, true, true, true, true, true};
    std::array<bool, 8> armeSeul_{}; // the gate was opened by an arming item alone since a stop
    int dernierDemarre_ = 0;
    struct Sequence {
        RunCommands::Ticket ticket; // taken when the start was asked for
        std::function<bool()> encoreVoulue;
        FinDemarrage fin;
    };
    std::array<std::optional<Sequence>, 8> sequences_;
    std::deque<int> fileSlot_; // sequences waiting for the request slot, first come first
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
bool portOuvertLE(int j);

// The routines by their names, for the other subsystems.
IssueDemarrage StartLERoutine(int LE, FinDemarrage fin = {});
IssueDemarrage LectParamStampLE(int k, std::function<bool()> encoreVoulue = {}, FinDemarrage fin = {});
void StopLERoutine(int LE);
// The gate and the end of the automatic runs of LE index j, for the other subsystems.
void ouvrirPorte(const OperatorStart &start, int j);
void armer(int j);
void demarrageOperateur(const OperatorStart &start, int j);
void marcheOperateur(const OperatorStart &start, int j, RunControl::Cycle cycle = RunControl::Cycle::Finit);
void marcheOperateurTous(const OperatorStart &start);
bool commanderMarche(int j);
void finirMarcheAuto(int j);
