#include "schedule/collective.h"

#include "platform/colors.h"
#include "runcontrol/runcontrol.h"
#include "schedule/runmode.h"
#include "schedule/selectionstart.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/windowplace.h"
#include "state/module1.h"
#include "state/runcommand.h"

#include <memory>

namespace {
const QColor kVertPale = vbColor(0xC0FFC0);

bool collectiveUnderway()
{
    if (!mainView().loaded())
        return false;
    return runControl()->collectiveStartUnderway;
}
} // namespace

namespace {
// The end of the collective start: the run-mode matrix and the schedule window come only
// after the last LE's start, and not when a stop ended it.
void finDemarrageCollectif(RunControl *rc)
{
    const bool arrete = rc->collectiveStartStopped;
    rc->collectiveStartUnderway = false;
    rc->collectiveStartStopped = false;
    if (arrete)
        return;
    for (auto &ligne : M1.ModeLE)
        for (std::size_t m = 0; m <= 7; ++m)
            ligne[m] = m == 6 ? 1 : 0;
    showInFront(forms().get<SelectionStart>());
}

// The collective start from LE index `from` on: the next LE's turn comes when the previous
// LE's start sequence has ended, whatever its end.
void demarrageCollectifDe(QPointer<RunControl> rc, std::shared_ptr<const HeldOperatorStart> start, int from)
{
    for (int i = from; i < kLECount && !rc->collectiveStartStopped; ++i) {
        // An LE stopped since the collective start began is passed over, also when an
        // arming item opened its gate again: only an operator's start after the stop is newer.
        if (!lePortOpen(i) || !rc->gateOpen(i) || runCommands().stoppedSinceOperatorStart(i))
            continue;
        const auto ii = std::size_t(i);
        const SelectionStart::Ligne l = forms().get<SelectionStart>()->ligne(i);
        l.cadre->setFrameShape(QFrame::Box);
        setBackColor(l.nom, kVertPale);
        l.mode->setText(QStringLiteral("Normal"));
        setBackColor(l.mode, kVertPale);
        M1.TraceDemarree[ii] = 0;
        M1.TraceDebutX[ii] = 0;
        M1.LEDureeActive[ii] = 1;
        M1.LEEcran = u8(i);
        mainView().tracePanesLate();
        rc->startByOperator(start->start(), i);
        const RunCommands::Ticket tour = runCommands().ticket(i);
        // An LE that runs already is no refusal worth telling: "Start All LE" wants it running.
        rc->StartLERoutine(start->start(), i + 1, [rc, start, i, tour](StartOutcome) {
            if (!rc)
                return;
            // Stopped while its start waited: if it runs, it gets the stop it missed. One that
            // never ran gets none, and no line; an operator's start of it since is newer than
            // that stop (an arming item is no start).
            const bool demarreDepuis = runCommands().operatorStartSince(tour) && !runCommands().stoppedSinceOperatorStart(i);
            if (rc->collectiveStartStopped && !demarreDepuis && runCommands().runs(i))
                stopLE(i, StopKind::StopAll);
            demarrageCollectifDe(rc, start, i + 1);
        }, Telling::ToldUnlessRunning);
        return;
    }
    finDemarrageCollectif(rc);
}
} // namespace

void DemarrageCollectif(const OperatorStart &start)
{
    QPointer<RunControl> rc = runControl();
    if (!rc || rc->collectiveStartUnderway)
        return;
    rc->collectiveStartUnderway = true;
    rc->collectiveStartStopped = false;
    for (int i = 0; i < kLECount; ++i)
        rc->openGate(start, i);

    SelectionStart *s = forms().get<SelectionStart>();
    s->setWindowTitle(QStringLiteral(" Selection des LE-1 à LE-8"));
    s->Timer2.start();
    // An LE already running keeps its command, so a stop sent to it is not lost; so does
    // one commanded to run whose frames do not show it running yet (just started), and one
    // whose stop waits for its line.
    for (int i = 0; i < kLECount; ++i) {
        const u8 phase = M1.PhaseLE[std::size_t(i)];
        if (!(lePortOpen(i) && ((phase >= 1 && phase <= 5) || runCommands().command(i) == 1)))
            runCommands().clear(i);
    }
    demarrageCollectifDe(rc, std::make_shared<const HeldOperatorStart>(start), 0);
}

void ArretCollectif()
{
    if (!runControl())
        return; // no main window: nothing runs to be stopped
    // Its rule ends every LE's automatic run and a collective start under way; the LEs that
    // run also get the stop and its line, also one a Cancel left running.
    for (int i = 0; i < kLECount; ++i)
        stopLE(i, StopKind::StopAll);
    for (auto &ligne : M1.ModeLE)
        for (std::size_t m = 0; m <= 7; ++m)
            ligne[m] = m == 7 ? 1 : 0;
}

void MListeStartAllLE_Click(const OperatorStart &start)
{
    if (collectiveUnderway())
        return;
    M1.OpDureeAffichage[std::min<std::size_t>(M1.IndexLE, 9)] = 1;
    DemarrageCollectif(start);
}

void MListeStopAllLE_Click() { ArretCollectif(); }

void StartAllLE_Click(const OperatorStart &start)
{
    // A running all-engines run keeps its end: a new click only opens the window again.
    const bool enCours = M1.DureeToutes[8] == 1 && M1.DebutToutesRempli == 1;
    M1.DemarrageToutesEnCours = 1;
    bandesLibres(false);
    for (std::size_t slot = 0; slot <= 8; ++slot)
        M1.OpDureeAffichage[slot] = 1;
    // The strips are the day's record: only a change of date clears them, so a later save
    // that day never writes blank strips over the day's images.
    M1.LEDuree = 8;
    if (!enCours) {
        M1.OpDureeMinute[8] = 0;
        M1.OpDureeHeures[8] = 0;
        M1.DureeEcoulee[8] = 0;
        M1.OpDureeRestM[8] = 0;
        M1.OpDureeRestH[8] = 0;
        // A new all-engines run: its minutes are not known before its START.
        M1.DebutToutesRempli = 0;
    }
    QWidget *startTous = mainView().control(MainControl::StartAll);
    setBackColor(startTous, kVertPale);
    M1.DureeToutes[8] = 1;
    M1.OpDureeLancee[8] = 1;
    if (runModeHooks().showOperationDurationAll)
        runModeHooks().showOperationDurationAll();
    startTous->setEnabled(false);
    M1.LEDureeActive[8] = 1;
    M1.DureeDemandee[8] = 1;
    runAllByOperator(start);
}

void bandesLibres(bool libres)
{
    SelectionStart *s = forms().get<SelectionStart>();
    s->Label41->setVisible(libres);
    for (int j = 0; j < kLECount; ++j)
        s->ligne(j).bande->setEnabled(libres);
}

void StoptAllLE_Click()
{
    M1.DemarrageToutesEnCours = 0;
    bandesLibres(true);
    ArretCollectif();
    QWidget *startTous = mainView().control(MainControl::StartAll);
    setBackColor(startTous, kButtonFace);
    startTous->setEnabled(true);
    M1.DureeToutes[8] = 0;
    M1.LEDuree = 0;
    if (runModeHooks().unloadOperationDuration)
        runModeHooks().unloadOperationDuration();
    // No watchdog restarts an LE after Stop All LE: each LE's slot ended with its runs at its
    // stop, the all-engines run's here.
    M1.DureeDemandee[8] = 0;
}
