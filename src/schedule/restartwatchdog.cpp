// The restart watchdogs of the Normal (and all-engines) runs and of the Symmetric runs.
#include "runcontrol/runcontrol.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "schedule/timedruns.h"
#include "state/mainview.h"
#include "state/softwaresettings.h"
#include "windows/waitbar.h"

#include <QPointer>

namespace {
bool soufre(std::size_t j) { return softwareSettings().sulphurLamp(int(j)); }
} // namespace

void Runner::compterEtRedemarrer(int j, bool compter, bool barre)
{
    const auto i = std::size_t(j);
    if (compter) {
        if (PhaseRunAtteinte[i] == 0 && M1.PhaseLE[i] == 6)
            PhaseRunAtteinte[i] = 1;
        if (PhaseRunAtteinte[i] == 1 && M1.PhaseLE[i] == 0)
            ++M1.AttenteRestart[i];
    }
    LimiteAttente[i] = soufre(i) ? 780 : 60;
    if (M1.AttenteRestart[i] <= LimiteAttente[i])
        return;
    // A stop stands: a closed gate makes no restart and no restart line, nor does one an
    // arming item alone opened (the rest it counted is the stopped run's).
    if (M1.NbRestart[i] < 3 && runControl()->restartAllowed(j)) {
        mainView().errorLine(
            runnertexts::ligneRedemarrage(M1.NbRestart[i] + 1, HeureCourante, MinuteCourante, j + 1));
        // A restart held back because the LE's runs are over gave no 1: it is none. One that
        // the controller's stop met in its wait counts, so a stopping LE is not retried forever.
        StartLERoutine(j + 1, [i, j](StartOutcome issue) {
            if (issue != StartOutcome::StoppedDuringWait || runControl()->restartAllowed(j))
                ++M1.NbRestart[i];
        });
    }
    M1.AttenteRestart[i] = 0;
    PhaseRunAtteinte[i] = 0;
    if (barre)
        waitbar::cacher();
    M1.LEEcran = u8(j);
    mainView().tracePanesLate();
}

void Runner::SurveillanceNormale(int j)
{
    const auto i = std::size_t(j);
    const QString mode = w_->ligne(j).mode->text();
    // An "All" LE is watched once the run's turn has commanded it: the command an earlier run
    // left it does not make it the run's (its turn not come yet, or never: CANCEL, the close).
    const bool toutes = mode == QLatin1String("All") && M1.LEDureeActive[i] == 1 && M1.CdeMarcheLE[i] != 0 &&
                        timedruns::tourAbouti(j);
    if (mode != QLatin1String("Normal") && !toutes)
        return;
    M1.IndexLE = u8(j);
    QPointer<Runner> self(this);
    compterEtRedemarrer(j, M1.DureeDemandee[i] == 1, true);
    if (!self)
        return;
    // The bar shows a count that goes on to a restart: a count left by another watch is not
    // one, nor one that no restart ends.
    if (M1.DureeDemandee[i] == 1 && M1.AttenteRestart[i] >= 1 && M1.NbRestart[i] < 3 &&
        runControl()->restartAllowed(j))
        waitbar::montrer(j, M1.AttenteRestart[i], soufre(i) ? waitbar::kNormalSoufre : waitbar::kNormal);
}

void Runner::SurveillanceSymetrique(int j)
{
    const auto i = std::size_t(j);
    if (w_->ligne(j).mode->text() != QLatin1String("Sym") || M1.SurveillanceSym[i] != 1 || M1.SymFige[i] != 1 ||
        M1.DemiCycleSym[i] != 0)
        return;
    M1.IndexLE = u8(j);
    compterEtRedemarrer(j, true, false);
}
