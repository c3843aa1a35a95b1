// The Symmetric minute timers of LE1..LE8 (Timer4..Timer9, Timer16, Timer17): one routine.
#include "platform/colors.h"
#include "runcontrol/runcontrol.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "files/activitylog.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "files/settingsfile.h"
#include "state/runcommand.h"

namespace {
constexpr std::uint32_t kBlanc = 0xFFFFFF;
} // namespace

void Runner::MinuteSym_Timer(int j)
{
    const auto i = std::size_t(j);
    const SelectionStart::Ligne l = w_->ligne(j);
    Picture *bande = l.bande;

    ++CompteurMinutesSym[i];
    // The bar drawn in a tick ends where the previous tick left it.
    bande->box(0, 180, M1.ProgressionSymX[i], 375, vb::Green, true);
    bande->box(0, 170, M1.ProgressionSymX[i], 375, vb::Black);
    mainView().setCellColour(j, RowCell::Name, vbColor(vb::Green));
    M1.PasCurseur[i] += 16;
    w_->Label25->setText(QString::number(M1.PasCurseur[i]));
    M1.ProgressionSymX[i] = M1.PasCurseur[i] / 2;
    if (CompteurMinutesSym[i] <= M1.DureeDemiCycle[i] - 1)
        return;
    CompteurMinutesSym[i] = 0;

    if (M1.DemiCycleSym[i] == 0) { // end of the on half
        M1.DemiCycleSym[i] = 1;
        stopLE(j, StopKind::HalfCycle);
        return;
    }

    // End of the off half: a full cycle, started without a parameter read-back. A stop
    // that ended the run stands; the cycle goes on past a stop still on its way to the LE.
    const RunControl *r = runControl();
    if (!commandRun(j) && !(r && r->gateOpen(j))) {
        l.minuteSym->stop();
        return;
    }
    M1.PosTrace[i] = 6;
    mainView().setCellColour(j, RowCell::Name, vbColor(vb::Green));
    bande->box(0, 180, M1.ProgressionSymX[i], 375, kBlanc, true);
    CompteurMinutesSym[i] = 0;
    M1.DemiCycleSym[i] = 0;
    M1.PasCurseur[i] = 0;
    M1.ProgressionSymX[i] = 0;
    ++CompteurCyclesHisto[i];
    M1.TexteHisto = runnertexts::ligneCycles(CompteurCyclesHisto[i]);
    WriteHisto();
    M1.CodeHisto = QStringLiteral("0");
    ++M1.CyclesEffectues[i];
    w_->Label32->setText(QString::number(M1.CyclesEffectues[i]));

    if (settingsfile::leadingNumber(M1.NbCyclesMax[i]) <= double(M1.CyclesEffectues[i])) {
        // The last cycle: the stop replaces the start of this tick, whose 1 is taken back
        // first, so the stop finds the LE as it was (running or not) and writes its line only
        // for a run it ends.
        bande->line(M1.SymCycleX[i], 0, M1.SymCycleX[i], 375, vb::Black);
        M1.DemiCycleSym[i] = 1;
        runCommands().clear(j);
        stopLE(j, StopKind::LastCycle);
        M1.PasCurseur[i] = 0;
        CompteurMinutesSym[i] = 0;
        CompteurCyclesHisto[i] = 0;
        l.minuteSym->stop();
        return;
    }
    mainView().setCellColour(j, RowCell::Name, kButtonFace);
    w_->DessineCycleSym(j);
}
