// Start and Cancel buttons of the schedule window, BlocB, Timer18 and the name-label click.
#include "link/framehandler.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "runcontrol/runcontrol.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "state/runcommand.h"

namespace {
const QColor kArme = vbColor(vb::Orange);
const QColor kDemarre = vbColor(0xC0FFC0);
const QColor kRemis = vbColor(0x80C0FF); // the main window's row: handed to a window runner
const QColor kFlash = vbColor(0x80FF80);
constexpr std::uint32_t kBleuFonce = 0x800000;

bool armePour(const SelectionStart::Ligne &l, const char *mode)
{
    return l.mode->text() == QLatin1String(mode) && backColor(l.nom) == kArme;
}

void demarre(const SelectionStart::Ligne &l)
{
    setBackColor(l.nom, kDemarre);
    setBackColor(l.mode, kDemarre);
}

} // namespace

void Runner::StartLE_Click(const OperatorStart &start, int j)
{
    const auto i = std::size_t(j);
    const SelectionStart::Ligne l = w_->ligne(j);

    if (w_->Text1->text().isEmpty())
        w_->Text1->setText(QStringLiteral("1"));
    M1.NbCyclesMax[std::min<std::size_t>(M1.IndexLESelect, kLECount - 1)] = w_->Text1->text();
    w_->Text1->setEnabled(false);

    if (armePour(l, "Normal")) {
        // The 1 goes out with the start's read, once the click's checks have passed: a click
        // they refuse (the LE resting, say) leaves no 1 to run the LE later without its read,
        // and is told. A Symmetric cycle still counting (the Normal item came while the LE
        // ran) stops: it must not stop the Normal run at its half.
        if (runAndRead(start, j) != StartOutcome::Refused)
            demarre(l);
    }

    if (armePour(l, "Sym")) {
        if (M1.DureeCycleSym[i] < 1) {
            // Told aside: a box waiting for its answer would hold every stop control.
            Dialogs::warnAfterOperation(QStringLiteral("Erreur, sélectionner un cycle complet en heure(s)   s.v.p ! "),
                                        QString());
        } else if (!startRefusedAndTold(j)) {
            // A cycle whose first start is refused would run the LE at its next cycle with no
            // read: it does not begin.
            startByOperator(start, j);
            M1.HeureDebutSym[i] = M1.HeureDuJour;
            M1.DateDebutSym[i] = M1.DateDuJour;
            // The date beside "JMA (start)", the time beside "HMS (start)", as a press on
            // the strip shows them.
            w_->Label22->setText(M1.DateDebutSym[i]);
            w_->Label30->setText(M1.HeureDebutSym[i]);
            l.minuteSym->start();
            CompteurMinutesSym[i] = 0;
            M1.DemiCycleSym[i] = 0;
            CompteurCyclesHisto[i] = 0;
            M1.PasCurseur[i] = 0;
            l.bande->box(0, 185, 0, 375, vb::Green, true);
            M1.CyclesEffectues[i] = 0;
            w_->Label32->setText(QStringLiteral("0"));
            M1.SymFige[i] = 1;
            StartLERoutine(start, j + 1);
            demarre(l);
        }
    }

    if (armePour(l, "Asym")) {
        AsymHOn[i] = M1.HeuresBords[0][i];
        AsymMOn[i] = M1.MinutesBords[0][i];
        AsymHOff[i] = M1.HeuresBords[1][i];
        AsymMOff[i] = M1.MinutesBords[1][i];
        demarre(l);
        if (j == 0)
            mainView().markLE1WindowStart(kBleuFonce);
        startByOperator(start, j);
        M1.AsymActif[i] = 1;
        mainView().setCellColour(int(i), RowCell::Name, kRemis);
    }

    if (armePour(l, "Plan")) {
        for (std::size_t e = 0; e < 4; ++e) {
            PlanH[e][i] = M1.HeuresBords[e][i];
            PlanM[e][i] = M1.MinutesBords[e][i];
        }
        demarre(l);
        startByOperator(start, j);
        M1.PlanActif[i] = 1;
        mainView().setCellColour(int(i), RowCell::Name, kRemis);
    }
}

void Runner::Cancel_Click(int j)
{
    const auto i = std::size_t(j);
    const SelectionStart::Ligne l = w_->ligne(j);
    M1.IndexLE = u8(j);
    setBackColor(l.start, kButtonFace);
    ClignoteStart[i] = 1;
    setBackColor(l.cancel, kFlash);
    FlashCancel[i] = 1;
    // A click while it runs does not restart its interval.
    if (!Timer18.isActive())
        Timer18.start();
    setBackColor(l.nom, kButtonFace);
    setBackColor(l.mode, kButtonFace);
    l.minuteSym->stop();
    setBackColor(l.start, kButtonFace);
    if (j == 0)
        M1.EtatOnOffLFC3 = 0;
    BlocB();
}

void Runner::BlocB()
{
    const std::size_t i = std::min<std::size_t>(M1.IndexLE, kLECount - 1);
    // The schedule ends whole (watches, windows, cycle, timed run): nothing automatic starts
    // the LE again, and a start routine waiting for it gives no run command. No stop is sent,
    // and none on its way is taken back.
    endAutomaticRuns(int(i));
    runCommands().clear(int(i));
    for (std::size_t m = 0; m <= 7; ++m)
        M1.ModeLE[i][m] = m == 5 ? 1 : 0;
}

void Runner::Timer18_Timer()
{
    for (int j = 0; j < kLECount; ++j)
        if (FlashCancel[std::size_t(j)] == 1)
            setBackColor(w_->ligne(j).cancel, kButtonFace);
    FlashCancel.fill(0);
    Timer18.stop();
}

void Runner::NomLE_Click(int j) { M1.AsymFenetreDemarree[std::size_t(j)] = 0; }
