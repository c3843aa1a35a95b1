#include "schedule/runmode.h"

#include "link/framehandler.h"
#include "platform/colors.h"
#include "platform/operatorlock.h"
#include "runcontrol/runcontrol.h"
#include "schedule/selectionstart.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/waitbar.h"
#include "windows/windowplace.h"
#include "state/module1.h"
#include "state/runcommand.h"

#include <type_traits>

RunModeHooks &runModeHooks()
{
    static RunModeHooks hooks;
    return hooks;
}

namespace runmode {
namespace {

// ---- Table B: schedule state ----

// When a cell of either table acts: never, only for an LE in phase 0, or in every phase.
enum Quand { kJamais, kEnPhase0, kPartout };

// A cell: unchanged (_), or the value written; the mode columns write it only in phase 0
// unless the cell is partout(v).
constexpr int _ = -1;
struct Cellule {
    int valeur = _;
    Quand quand = kEnPhase0;
    constexpr Cellule(int v = _, Quand q = kEnPhase0) : valeur(v), quand(q) {}
};
constexpr Cellule partout(int v) { return {v, kPartout}; }

template <auto Membre>
void parLE(std::size_t k, int v)
{
    auto &cellule = (M1.*Membre)[k];
    cellule = static_cast<std::remove_reference_t<decltype(cellule)>>(v);
}

template <auto Membre>
void unique(std::size_t, int v)
{
    auto &valeur = M1.*Membre;
    valeur = static_cast<std::remove_reference_t<decltype(valeur)>>(v);
}

void drapeauConsigne(std::size_t k, int v) { M1.ConsigneLue[k][k] = u8(v); }

// An item clears the run command (never a stop still on its way to the LE). The 2 of Stop
// and "Stop LE" is their stop's (stopLE), given with all the rest a stop does.
void commande(std::size_t k, int) { runCommands().clear(int(k)); }

struct LigneEtat {
    void (*ecrire)(std::size_t k, int v);
    std::array<Cellule, 6> cellules; // normal, symmetric, asymmetric, planing, Stop, "Stop LE"
};

// "Stop LE" also clears DureeDemandee, so the restart watchdog cannot start the LE again.
// Arming Sym, Asym or Plan ends the LE's timed run in every phase: an older run must not
// end the one armed after it.
const LigneEtat kEtat[] = {
    {commande, {0, _, 0, 0, 0, _}},
    {parLE<&Module1::DureeDemandee>, {1, 1, 1, 1, 0, 0}},
    {parLE<&Module1::OpDureeAffichage>, {0, 0, 0, 0, 0, _}},
    {parLE<&Module1::OpDureeLancee>, {0, 0, 0, 0, 0, _}},
    {parLE<&Module1::DureeToutes>, {0, partout(0), partout(0), partout(0), 0, _}},
    {parLE<&Module1::TraceDemarree>, {0, _, _, _, _, _}},
    {parLE<&Module1::TraceDebutX>, {0, _, _, _, _, _}},
    {parLE<&Module1::NbRestart>, {0, 0, _, _, _, _}},
    {parLE<&Module1::AttenteRestart>, {0, _, _, 0, 0, 0}},
    {parLE<&Module1::LEDureeActive>, {0, _, _, _, 0, 0}},
    {parLE<&Module1::SurveillanceSym>, {_, 1, _, _, 0, 0}},
    {parLE<&Module1::SymFige>, {_, 0, 0, _, _, _}},
    {parLE<&Module1::SymEnMinutes>, {_, 0, _, _, _, _}},
    {parLE<&Module1::ProgressionSymX>, {_, 0, _, _, _, _}},
    {parLE<&Module1::DemiCycleSym>, {_, 0, _, _, _, _}},
    {parLE<&Module1::CyclesEffectues>, {_, 0, _, _, _, _}},
    {parLE<&Module1::SurveillanceAsym>, {_, _, 1, _, 0, 0}},
    {parLE<&Module1::ArretAutoLumiere>, {_, _, partout(0), _, _, _}},
    {parLE<&Module1::AttenteRestartAsym>, {_, _, 0, _, _, _}},
    {parLE<&Module1::NbRestartAsym>, {_, _, 0, _, _, _}},
    {parLE<&Module1::AsymInitialise>, {_, _, 0, _, _, _}},
    {parLE<&Module1::AsymFenetreDemarree>, {_, _, 0, _, _, _}},
    {parLE<&Module1::AsymActif>, {_, _, 0, _, 0, 0}},
    {drapeauConsigne, {_, _, 0, _, _, _}},
    {parLE<&Module1::SurveillancePlan>, {_, _, _, 1, 0, 0}},
    {parLE<&Module1::NbRestartPlan>, {0, _, _, 0, _, _}},
    {parLE<&Module1::PlanInitialise>, {_, _, _, 0, _, _}},
    {parLE<&Module1::PlanFenetreDemarree>, {_, _, _, 0, _, _}},
    {parLE<&Module1::PlanActif>, {_, _, _, 0, 0, 0}},
    {parLE<&Module1::SecondesRepos>, {_, _, _, _, 0, 0}},
    {unique<&Module1::LEDuree>, {partout(0), _, _, _, _, _}},
    {unique<&Module1::DemarrageToutesEnCours>, {partout(0), _, _, _, _, _}},
};

// ---- Table A: what the items paint and open ----

enum Panneau { kPanneauInchange, kPanneauCache, kPanneauSym, kPanneauFace };

constexpr std::uint32_t kOrange = vb::Orange;
constexpr std::uint32_t kFace = 0xF0F0F0;
constexpr std::uint32_t kGrisBande = 0xE0E0E0;

struct ColonneAffichage {
    const char *suffixe = nullptr; // of the window caption; nullptr leaves it
    Quand couleurNoms = kJamais; // name and mode label painted
    std::uint32_t couleur = kOrange; // ... in this colour
    Quand bandeGrise = kJamais; // day strip back colour &HE0E0E0
    Quand minuteArretee = kJamais; // Symmetric minute timer disabled
    bool minute60000 = false; // ... and back to 60000 ms
    Quand startFace = kJamais; // Start button back to the button face
    Panneau panneau = kPanneauInchange; // Symmetric settings panel (hidden only in phase 0)
    Quand timer1 = kJamais; // opening step armed
    Quand grille = kJamais; // trace grid redrawn
    Quand montrer = kJamais; // window shown
};

const ColonneAffichage kAffichage[5] = {
    {.suffixe = " (Normal)", .couleurNoms = kPartout, .bandeGrise = kEnPhase0, .minuteArretee = kEnPhase0,
     .panneau = kPanneauCache, .timer1 = kPartout, .grille = kPartout, .montrer = kPartout},
    {.suffixe = " (Symétrique)", .couleurNoms = kEnPhase0, .minuteArretee = kEnPhase0, .minute60000 = true,
     .panneau = kPanneauSym, .timer1 = kPartout, .grille = kPartout, .montrer = kPartout},
    {.suffixe = " (Asymétrique)", .couleurNoms = kEnPhase0, .bandeGrise = kEnPhase0, .panneau = kPanneauCache,
     .timer1 = kPartout, .grille = kEnPhase0, .montrer = kPartout},
    {.suffixe = " (Planing)", .couleurNoms = kEnPhase0, .bandeGrise = kEnPhase0, .panneau = kPanneauCache,
     .timer1 = kEnPhase0, .grille = kEnPhase0, .montrer = kEnPhase0},
    {.couleurNoms = kPartout, .couleur = kFace, .minuteArretee = kPartout, .startFace = kPartout,
     .panneau = kPanneauFace, .grille = kPartout, .montrer = kPartout},
};

bool tient(Quand q, bool phase0) { return q == kPartout || (q == kEnPhase0 && phase0); }

void modeUnique(std::size_t k, std::size_t mode)
{
    for (std::size_t m = 0; m <= 7; ++m)
        M1.ModeLE[k][m] = m == mode ? 1 : 0;
}

void peindre(SelectionStart *s, const ColonneAffichage &a, int k, bool phase0)
{
    const SelectionStart::Ligne l = s->ligne(k);
    if (tient(a.couleurNoms, phase0)) {
        const QColor c = a.couleur == kFace ? kButtonFace : vbColor(a.couleur);
        setBackColor(l.nom, c);
        setBackColor(l.mode, c);
    }
    if (tient(a.bandeGrise, phase0))
        l.bande->setBackColor(kGrisBande);
    if (tient(a.minuteArretee, phase0)) {
        l.minuteSym->stop();
        if (a.minute60000)
            l.minuteSym->setInterval(60000);
    }
    if (tient(a.startFace, phase0))
        setBackColor(l.start, kButtonFace);
    switch (a.panneau) {
    case kPanneauCache:
        if (phase0)
            s->ConfigNormal();
        break;
    case kPanneauSym:
        setBackColor(s->Text1, vbColor(vb::Green));
        setBackColor(s->Label106, vbColor(vb::Green));
        if (phase0) {
            s->Text1->setEnabled(true);
            // The count the box shows is the LE's until the operator types another.
            if (QString &n = M1.NbCyclesMax[std::size_t(k)]; n.isEmpty())
                n = s->Text1->text();
            // The cycle box shows on its row: its caption and colour mark with it.
            for (QWidget *w : std::initializer_list<QWidget *>{s->Label35, s->Text1, s->Label106})
                w->show();
        }
        break;
    case kPanneauFace:
        setBackColor(s->Text1, kButtonFace);
        setBackColor(s->Label106, kButtonFace);
        break;
    case kPanneauInchange:
        break;
    }
}

} // namespace

void ecrireEtat(Colonne c, int k, bool phase0)
{
    const bool arrets = c >= kStop; // the two stop columns write in every phase
    for (const LigneEtat &ligne : kEtat) {
        const Cellule cellule = ligne.cellules[std::size_t(c)];
        if (cellule.valeur == _)
            continue;
        if (arrets || phase0 || cellule.quand == kPartout)
            ligne.ecrire(std::size_t(k), cellule.valeur);
    }
}

} // namespace runmode

void MListeMode_Click(int mode)
{
    using namespace runmode;
    const int n = M1.NumLESel;
    if (mode < 1 || mode > 5 || n < 1 || n > kLECount)
        return;
    // Nobody logged in: a mode is not armed; Stop still stops.
    if (mode != 5 && operatorlock::locked())
        return;
    const int k = n - 1;
    const auto kk = std::size_t(k);
    const Colonne c = Colonne(mode - 1);
    const ColonneAffichage &a = kAffichage[mode - 1];
    const bool phase0 = M1.PhaseLE[kk] == 0;
    SelectionStart *s = forms().get<SelectionStart>();

    // The mode items arm the LE: its automatic starts may run again. Stop ends them all, with
    // its stop at the end.
    if (c != kStop)
        armGate(k);
    if (a.suffixe)
        s->setWindowTitle(QStringLiteral(" Selection LE-") + QString::number(n) + QString::fromUtf8(a.suffixe));
    // The strips are the day's record: they are saved before anything is painted over them
    // and before the opening step loads the day's images back onto the Normal rows, so a bar
    // drawn since the last images stays; only a change of date clears them.
    if (tient(a.timer1, phase0))
        s->SauvTraces();
    s->Timer2.start();
    // An item on idle LE1 ends the window it started: its light state goes off with it, as
    // at the window's close.
    if (k == 0 && phase0 && M1.AsymFenetreDemarree[0] == 1)
        M1.EtatOnOffLFC3 = 0;
    peindre(s, a, k, phase0);
    ecrireEtat(c, k, phase0);
    if (c == kAsymetrique && k == 0 && phase0) {
        if (runModeHooks().narrowRefLevelTrigLFC3)
            runModeHooks().narrowRefLevelTrigLFC3();
        M1.PanneauLFC3Ouvert = 0;
    }
    if (c == kStop)
        waitbar::cacher();
    if (c != kStop && phase0) {
        // An idle LE's schedule starts afresh: the watch that painted the bar for it is over.
        waitbar::cacherPour(k);
        M1.LEEcran = u8(k);
        mainView().tracePanesLate();
        M1.PosTrace[kk] = 1;
    }
    if (c == kStop || phase0)
        s->Label41->setText(QStringLiteral("Sélection en cours :  LE-") + QString::number(n));
    modeUnique(kk, std::size_t(mode));
    if (tient(a.grille, phase0))
        mainView().tracePanesGrid();
    if (tient(a.timer1, phase0))
        s->Timer1.start();
    if (tient(a.montrer, phase0))
        showInFront(s);
    if (c == kStop)
        StopLERoutine(n);
}

void runmode::arretPanneau(int k)
{
    if (k < 0 || k >= kLECount)
        return;
    ecrireEtat(kStopLE, k, true);
    modeUnique(std::size_t(k), 5);
}

