#pragma once
// The schedule runner of the schedule window: the one-second supervisor (Timer25), the
// Start and Cancel buttons, the Normal restart watchdog and the Symmetric cycles.
//
// It commands the light engines only through the shared run commands and the run
// control's start and stop routines. It lives as long as its window, which the start-up
// loads hidden and which stays loaded until the program ends.

#include "state/module1.h"
#include "state/runcommand.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class SelectionStart;

class Runner : public QObject {
    Q_OBJECT
public:
    explicit Runner(SelectionStart *w);
    SelectionStart *fenetre() const { return w_; }

    // ---- Clock state of the current tick ----
    QString HeureCourante; // characters 1-2 of HeureDuJour
    QString MinuteCourante; // characters 4-5 of HeureDuJour
    i16 DerniereMinute = 0; // minute of the last minute work

    // ---- Start buttons ----
    PerLE<u8> ClignoteStart{}; // 1: the button last got the blink colour
    PerLE<u8> EtaitEnMarche{}; // 1: seen in phase 6 since the button was last reset

    // ---- Cancel buttons ----
    PerLE<u8> FlashCancel{};
    QTimer Timer18; // 300 ms: the flashed Cancel buttons back to the button face

    // ---- Edge texts handed over by a Start (the window runners read them) ----
    PerLE<QString> AsymHOn{}, AsymMOn{}, AsymHOff{}, AsymMOff{};
    Arr2<QString, 4, 9> PlanH{}, PlanM{}; // PlanH0..PlanH3 and PlanM0..PlanM3: [edge][LE index]

    // ---- Restart watchdogs ----
    PerLE<u8> PhaseRunAtteinte{}; // phase 6 seen since the last expiry of the wait
    PerLE<i32> LimiteAttente{}; // seconds

    // ---- Symmetric cycles ----
    PerLE<i16> CompteurMinutesSym{}; // ticks of the current half
    PerLE<i32> CompteurCyclesHisto{}; // last cycle written to the activity log

    // ---- The supervisor tick and its steps, in their order ----
    void Timer25_Timer();
    bool tickEnCours() const { return tickEnCours_; }
    void Horloge(); // 1
    void LecturesLFC3(); // 1 slot: time and phase read-outs of the LFC-3 threshold window
    void TravailMinute(); // 2, when the minute changed
    void DureeToutesLesLE(); // 2.2 slot: the all-engines timed run
    void DureesNormales(); // 2.3 slot: the Normal timed runs
    void BarresDeMarche(); // 2.4 slot: run bars of the Normal and All runs
    void ChangementDeJour(); // 3 slot
    void PanneauH1H2(); // 4 slot: the LFC-3 threshold window's H1/H2 panel
    void FenetresAsym(); // 5 slot: Asymmetric windows with LE1's light-level control
    void FenetresPlan(); // 6 slot: Planning windows
    void FenetreAsym(int j); // 5, LE index j
    void FenetrePlan(int j); // 6, LE index j
    void BarreDeMarche(int j); // 2.4, LE index j
    void SurveillanceNormale(int j); // 7.1
    void SurveillanceSymetrique(int j); // 7.2
    void CouleursStart(); // 8

    // ---- Start and Cancel (LE index j) ----
    // The operator's click of Start (the only way to its operator's start).
    void StartLE_Click(const OperatorStart &start, int j);
    void Cancel_Click(int j);
    void BlocB(); // clears the schedule of the LE IndexLE
    void Timer18_Timer();
    void NomLE_Click(int j); // the name label: the Asymmetric window may start the LE again

    // ---- Symmetric minute timer of LE index j ----
    void MinuteSym_Timer(int j);

    // ---- Dates of the ticks (the change of day) ----
    // The date of this tick and of the one before, as DD.MM.YYYY; the first tick has no
    // date before it.
    QString DateTick, DateTickPrecedent;
    // This tick is the first of a new date (not the program's first tick).
    bool nouveauJour() const { return !DateTickPrecedent.isEmpty() && DateTick != DateTickPrecedent; }
    void noterDate();

private:
    // The Asymmetric and Planning windows' shared steps: the start when the window opens,
    // and the watchdog while it is open. `demarree` is the window's started flag, `attente`
    // and `nbRestart` its counter and restarts; `orangeAuRedemarrage` clears the strip to
    // light orange at a restart, `orangeEpuise` does so on every tick after the last one.
    // Both return false when the runner went away during a start routine; the start also
    // when it is held back for a later tick.
    // `relance` is the watchdog's restart due; the window stays started through it, so its
    // close ends it whatever the restart found. `actif` is the window's schedule: one ended
    // or armed anew during the start's wait gets no run command, nor does a window closed in it.
    bool demarrerFenetre(int j, u8 &demarree, u8 &relance, const u8 &actif, bool le1Asym);
    bool fermerFenetre(int j, u8 demarree, u8 actif);
    void surveillerFenetre(int j, i32 &attente, u8 &nbRestart, u8 &relance, bool orangeAuRedemarrage,
                           bool orangeEpuise, void (SelectionStart::*dessiner)(int));
    // Saves the eight strips under the date of the day they hold.
    void sauverTracesDuJour();

    // The restart at the end of the wait, shared by the Normal and Symmetric watchdogs;
    // the Normal one also hides its wait bar.
    void compterEtRedemarrer(int j, bool compter, bool barre);

    PerLE<u8> RelanceAsym{}, RelancePlan{}; // a window watchdog's restart is due
    // A window's start waits for its LE's parameters; its window's close clears it.
    PerLE<bool> fenetreEnAttente_{};

    SelectionStart *w_;
    bool tickEnCours_ = false;
};

// The runner of the schedule window, which is loaded for it when needed.
Runner *runner();

namespace runnertexts {
// " ------> restart  n  (HHhMM)  LE-k" of the Normal and Symmetric watchdogs.
QString ligneRedemarrage(int numero, const QString &heure, const QString &minute, int le);
// " ------>  restart n  (HHhMM)  LE-k" of the Asymmetric and Planning watchdogs.
QString ligneRedemarrageFenetre(int numero, const QString &heure, const QString &minute, int le);
// "Cycle(s) : 0000001".
QString ligneCycles(long long cycle);
} // namespace runnertexts
