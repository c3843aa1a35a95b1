// The Asymmetric and Planning window runners: one window a day, or two, opened and closed
// by the clock, with a bounded restart while the window is open.
#include "platform/colors.h"
#include "runcontrol/runcontrol.h"
#include "schedule/le1lightslots.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "state/softwaresettings.h"
#include "files/settingsfile.h"
#include "windows/waitbar.h"
#include "state/runcommand.h"

#include <QPointer>

#include <utility>

namespace {
constexpr std::uint32_t kOrangeClair = 0x80C0FF;
const QColor kVert = vbColor(vb::Green);
// Twips a second of the window watchdogs: the full 1620 at 250 s, or at 700 s with the
// sulfur-lamp option.
constexpr double kFenetre = 6.48;
constexpr double kFenetreSoufre = 2.3142857;

bool soufre(std::size_t j) { return softwareSettings().sulphurLamp(int(j)); }
bool capteurLFC2(std::size_t j) { return softwareSettings().lfc2Sensor(int(j)); }
bool enMarche(u8 phase) { return phase >= 2 && phase <= 5; }

// A window time HHMM read from its hour and minute texts ("07", "05" give 705; empty 0).
int hhmm(const QString &heure, const QString &minute) { return int(settingsfile::leadingNumber(heure + minute)); }
bool dans(int ouverture, int fermeture, int maintenant) { return ouverture <= maintenant && maintenant < fermeture; }

// The running period from a window's opening edge to 3 twips past the current time.
void barreFenetre(Picture *bande, int bord)
{
    bande->box(bord + 8, 0, M1.PositionHorloge - 712, 360, vb::Green, true);
}

} // namespace

void Runner::FenetresAsym()
{
    QPointer<Runner> self(this);
    for (int j = 0; j < kLECount && self; ++j)
        FenetreAsym(j);
}

void Runner::FenetresPlan()
{
    QPointer<Runner> self(this);
    for (int j = 0; j < kLECount && self; ++j)
        FenetrePlan(j);
}

bool Runner::demarrerFenetre(int j, u8 &demarree, u8 &relance, const u8 &actif, bool le1Asym)
{
    // One parameter read at a time: a window that opens while a start sequence waits (the
    // operator's, another window's) starts at a later tick, once that sequence has ended.
    if (runControl()->startUnderway())
        return false;
    QPointer<Runner> self(this);
    self->fenetreEnAttente_[std::size_t(j)] = true;
    // The run command is set whatever the read found, but never by a start refused for an LE
    // not running: that start is tried again at the next tick (the LE may rest, its line may
    // be away), so no 1 runs the LE later without its read; a stop given during the wait
    // stands; a schedule ended or armed anew meanwhile (a stop, a Cancel, a mode item, the
    // operator's Start again, an operator's start that took the LE over) gets nothing: no
    // command, no colour, and a window not started yet counts as not started. A window that
    // closed during the wait was closed then, with its stop: its start ends there too.
    const auto fin = [self, j, tour = runCommands().ticket(j), &demarree, &relance, &actif,
                      le1Asym](StartOutcome issue) {
        if (!self)
            return;
        relance = 0;
        if (!std::exchange(self->fenetreEnAttente_[std::size_t(j)], false) || !runCommands().sameRunSince(tour) ||
            !runControl()->gateOpen(j) || actif != 1)
            return;
        // Refused while the LE rests, its line away or unheard: not started, its next tick
        // starts it once it can, with its read. One that runs already is the window's.
        if (issue == StartOutcome::Refused && !runCommands().runs(j))
            return;
        if (issue != StartOutcome::StoppedDuringWait && commandRun(j)) {
            mainView().setCellColour(j, RowCell::Name, kVert);
            if (le1Asym)
                le1WindowStart(*self);
        }
        demarree = 1;
    };
    // A sequence under way ends at its own events: the window goes on at a tick after it.
    return LectParamStampLE(j + 1, [&actif] { return actif == 1; }, fin) == StartOutcome::Refused;
}

// The clock closed the window of LE index j: a started window closes, and so does one whose
// start still waits (its schedule still active). A start of the window still waiting, its first
// or a watch's restart, is the window's no longer.
bool Runner::fermerFenetre(int j, u8 demarree, u8 actif)
{
    bool &attente = fenetreEnAttente_[std::size_t(j)];
    if (demarree != 1 && !(actif == 1 && attente))
        return false;
    attente = false;
    return true;
}

void Runner::surveillerFenetre(int j, i32 &attente, u8 &nbRestart, u8 &relance, bool orangeAuRedemarrage,
                               bool orangeEpuise, void (SelectionStart::*dessiner)(int))
{
    const auto i = std::size_t(j);
    Picture *bande = w_->ligne(j).bande;
    LimiteAttente[i] = soufre(i) ? 700 : 250;
    if (attente <= LimiteAttente[i]) {
        ++attente;
        if (attente >= 51 && M1.PhaseLE[i] == 0 && nbRestart < 3)
            waitbar::montrer(j, attente, soufre(i) ? kFenetreSoufre : kFenetre);
        return;
    }
    if (M1.PhaseLE[i] != 0)
        return;
    if (nbRestart >= 3) {
        if (orangeEpuise) {
            bande->setBackColor(kOrangeClair);
            (w_->*dessiner)(j);
        }
        return;
    }
    relance = 1;
    attente = 0;
    ++nbRestart;
    mainView().errorLine(runnertexts::ligneRedemarrageFenetre(nbRestart, HeureCourante, MinuteCourante, j + 1),
                         vbColor(vb::Red));
    if (orangeAuRedemarrage)
        bande->setBackColor(kOrangeClair);
    (w_->*dessiner)(j);
    waitbar::cacher();
    M1.LEEcran = u8(j);
    mainView().tracePanesLate();
}

void Runner::FenetreAsym(int j)
{
    const auto i = std::size_t(j);
    const SelectionStart::Ligne l = w_->ligne(j);
    if (l.mode->text() != QLatin1String("Asym"))
        return;
    M1.IndexLE = u8(j);

    // The running period, whatever the window does.
    if (M1.PhaseLE[i] >= 1 && M1.PhaseLE[i] <= 5)
        barreFenetre(l.bande, M1.AsymBords[0][i]);
    else if (M1.PhaseLE[i] == 6)
        l.bande->box(M1.PositionHorloge - 720, 0, M1.PositionHorloge - 720, 360, vb::Cyan, true);
    w_->DessineAsymLE(j);

    const int maintenant = hhmm(HeureCourante, MinuteCourante);
    const bool ouverte = M1.AsymActif[i] == 1 && dans(hhmm(AsymHOn[i], AsymMOn[i]), hhmm(AsymHOff[i], AsymMOff[i]), maintenant);
    if (ouverte) {
        if ((M1.AsymFenetreDemarree[i] == 0 || RelanceAsym[i] == 1) &&
            !demarrerFenetre(j, M1.AsymFenetreDemarree[i], RelanceAsym[i], M1.AsymActif[i], j == 0))
            return;
        if (M1.AsymActif[i] != 1) // ended during the start's wait
            return;
        if (j == 0 && capteurLFC2(0))
            le1LightControl(*this);
        if (!capteurLFC2(i) && M1.SurveillanceAsym[i] == 1)
            surveillerFenetre(j, M1.AttenteRestartAsym[i], M1.NbRestartAsym[i], RelanceAsym[i], j == 0,
                              true, &SelectionStart::DessineAsymLE);
        return;
    }
    // A window that closes while its start waits closes as a started one: its 2 stands over
    // that wait, so the LE gets no 1 after its window.
    if (fermerFenetre(j, M1.AsymFenetreDemarree[i], M1.AsymActif[i])) {
        // LE1's light state goes off at every close, with the stop's line when one is given.
        stopLE(j, StopKind::AsymWindowClose);
        M1.AsymFenetreDemarree[i] = 0;
        RelanceAsym[i] = 0;
        // The watch ends with the window, and its bar with it.
        waitbar::cacherPour(j);
        // The next window watches afresh; a Cancel or stop given inside this one stays
        // given (the schedule is not armed again here).
        M1.AttenteRestartAsym[i] = 0;
    }
}

void Runner::FenetrePlan(int j)
{
    const auto i = std::size_t(j);
    const SelectionStart::Ligne l = w_->ligne(j);
    if (l.mode->text() != QLatin1String("Plan"))
        return;
    M1.IndexLE = u8(j);

    const int maintenant = hhmm(HeureCourante, MinuteCourante);
    const bool dans1 = dans(hhmm(PlanH[0][i], PlanM[0][i]), hhmm(PlanH[1][i], PlanM[1][i]), maintenant);
    const bool dans2 = dans(hhmm(PlanH[2][i], PlanM[2][i]), hhmm(PlanH[3][i], PlanM[3][i]), maintenant);
    if (M1.PlanActif[i] == 1 && (dans1 || dans2)) {
        // Each window's bar runs from its own opening edge.
        if (enMarche(M1.PhaseLE[i])) {
            barreFenetre(l.bande, M1.PlanBords[dans1 ? 0 : 2][i]);
            w_->DessinePlanLE(j);
        }
        if ((M1.PlanFenetreDemarree[i] == 0 || RelancePlan[i] == 1) &&
            !demarrerFenetre(j, M1.PlanFenetreDemarree[i], RelancePlan[i], M1.PlanActif[i], false))
            return;
        if (M1.PlanActif[i] != 1) // ended during the start's wait
            return;
        if (M1.SurveillancePlan[i] == 1)
            surveillerFenetre(j, M1.AttenteRestart[i], M1.NbRestartPlan[i], RelancePlan[i], true, false,
                              &SelectionStart::DessinePlanLE);
        return;
    }
    if (fermerFenetre(j, M1.PlanFenetreDemarree[i], M1.PlanActif[i])) {
        stopLE(j, StopKind::PlanWindowClose);
        M1.PlanFenetreDemarree[i] = 0;
        RelancePlan[i] = 0;
        M1.AttenteRestart[i] = 0; // the next window watches afresh
        waitbar::cacherPour(j);
    }
}

namespace runnertexts {
QString ligneRedemarrageFenetre(int numero, const QString &heure, const QString &minute, int le)
{
    return QStringLiteral(" ------>  restart ") + QString::number(numero) + QStringLiteral("  (") + heure +
           QStringLiteral("h") + minute + QStringLiteral(")  LE-") + QString::number(le);
}
} // namespace runnertexts
