#include "schedule/runmode.h"

#include "platform/colors.h"
#include "runcontrol/runcontrol.h"
#include "schedule/selectionstart.h"
#include "shell/log.h"
#include "shell/tracepanes.h"
#include "shell/waitbar.h"
#include "shell/windowplace.h"
#include "state/module1.h"

#include <type_traits>

RunModeHooks &runModeHooks()
{
    static RunModeHooks hooks;
    return hooks;
}

namespace runmode {
namespace {

// ---- Table B: schedule state ----

// A cell: unchanged, or the value written; the mode columns write only in phase 0 unless
// the cell says "in every phase".
constexpr int _ = -1;
constexpr int kToujours = 0x10;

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

struct LigneEtat {
    void (*ecrire)(std::size_t k, int v);
    std::array<int, 6> cellules; // normal, symmetric, asymmetric, planing, Stop, "Stop LE"
};

// "Stop LE" also clears DureeDemandee, so the restart watchdog cannot start the LE again.
const LigneEtat kEtat[] = {
    {parLE<&Module1::CdeMarcheLE>, {0, _, 0, 0, 0, 2}},
    {parLE<&Module1::DureeDemandee>, {1, 1, 1, 1, 0, 0}},
    {parLE<&Module1::OpDureeAffichage>, {0, 0, 0, 0, 0, _}},
    {parLE<&Module1::OpDureeLancee>, {0, 0, 0, 0, 0, _}},
    {parLE<&Module1::DureeToutes>, {0, _, _, _, 0, _}},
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
    {parLE<&Module1::ArretAutoLumiere>, {_, _, 0 | kToujours, _, _, _}},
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
    {unique<&Module1::LEDuree>, {0 | kToujours, _, _, _, _, _}},
    {unique<&Module1::DemarrageToutesEnCours>, {0 | kToujours, _, _, _, _, _}},
};

// ---- Table A: what the items paint and open ----

enum Quand { kJamais, kEnPhase0, kToujoursQuand };
enum Panneau { kPanneauInchange, kPanneauCache, kPanneauSym, kPanneauFace };

struct ColonneAffichage {
    const char *suffixe; // of the window caption; nullptr leaves it
    Quand couleurNoms; // name and mode label painted
    std::uint32_t couleur; // ... in this colour
    Quand bandeGrise; // day strip back colour &HE0E0E0
    Quand minuteArretee; // Symmetric minute timer disabled
    bool minute60000; // ... and back to 60000 ms
    bool startFace; // Start button back to the button face
    Panneau panneau; // Symmetric settings panel
    Quand timer1; // opening step armed
    Quand grille; // trace grid redrawn
    Quand montrer; // window shown
};

constexpr std::uint32_t kOrange = vb::Orange;
constexpr std::uint32_t kFace = 0xF0F0F0;
constexpr std::uint32_t kGrisBande = 0xE0E0E0;

const ColonneAffichage kAffichage[5] = {
    {" (Normal)", kToujoursQuand, kOrange, kEnPhase0, kEnPhase0, false, false, kPanneauCache, kToujoursQuand,
     kToujoursQuand, kToujoursQuand},
    {" (Symétrique)", kEnPhase0, kOrange, kJamais, kEnPhase0, true, false, kPanneauSym, kToujoursQuand,
     kToujoursQuand, kToujoursQuand},
    {" (Asymétrique)", kEnPhase0, kOrange, kEnPhase0, kJamais, false, false, kPanneauCache, kToujoursQuand,
     kEnPhase0, kToujoursQuand},
    {" (Planing)", kEnPhase0, kOrange, kEnPhase0, kJamais, false, false, kPanneauCache, kEnPhase0, kEnPhase0,
     kEnPhase0},
    {nullptr, kToujoursQuand, kFace, kJamais, kToujoursQuand, false, true, kPanneauFace, kJamais,
     kToujoursQuand, kToujoursQuand},
};

bool tient(Quand q, bool phase0) { return q == kToujoursQuand || (q == kEnPhase0 && phase0); }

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
    if (a.startFace)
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
            s->Text1->show();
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
    const bool partout = c >= kStop;
    for (const LigneEtat &ligne : kEtat) {
        const int cellule = ligne.cellules[std::size_t(c)];
        if (cellule == _)
            continue;
        if (partout || phase0 || (cellule & kToujours))
            ligne.ecrire(std::size_t(k), cellule & 0xF);
    }
}

} // namespace runmode

void MListeMode_Click(int mode)
{
    using namespace runmode;
    const int n = M1.NumLESel;
    if (mode < 1 || mode > 5 || n < 1 || n > kLECount)
        return;
    const int k = n - 1;
    const auto kk = std::size_t(k);
    const Colonne c = Colonne(mode - 1);
    const ColonneAffichage &a = kAffichage[mode - 1];
    const bool phase0 = M1.PhaseLE[kk] == 0;
    SelectionStart *s = forms().get<SelectionStart>();

    // The mode items arm the LE: its automatic starts may run again. Stop ends them all.
    if (c == kStop)
        finirMarcheAuto(k);
    else
        ouvrirPorte(k);
    if (a.suffixe)
        s->setWindowTitle(QStringLiteral(" Selection LE-") + QString::number(n) + QString::fromUtf8(a.suffixe));
    // The strips are the day's record: Normal saves them before anything is painted over
    // them; only a change of date clears them.
    if (c == kNormal)
        s->SauvTraces();
    s->Timer2.start();
    peindre(s, a, k, phase0);
    ecrireEtat(c, k, phase0);
    if (c == kAsymetrique && k == 0 && phase0) {
        if (runModeHooks().narrowRefLevelTrigLFC3)
            runModeHooks().narrowRefLevelTrigLFC3();
        M1.PanneauLFC3Ouvert = 0;
    }
    if (c == kStop) {
        waitbar::cacher();
        if (k == 0)
            M1.EtatOnOffLFC3 = 0;
    }
    if (c != kStop && phase0) {
        M1.LEEcran = u8(k);
        tracePanes().ColorRetard();
        M1.PosTrace[kk] = 1;
    }
    if (c == kStop || phase0)
        s->Label41->setText(QStringLiteral("Sélection en cours :  LE-") + QString::number(n));
    modeUnique(kk, std::size_t(mode));
    if (tient(a.grille, phase0))
        tracePanes().TracerGrilleEcran();
    if (tient(a.timer1, phase0))
        s->Timer1.start();
    if (tient(a.montrer, phase0))
        showInFront(s);
    if (c == kStop)
        StopLERoutine(n);
}

void StopLEPanneau(int k)
{
    if (k < 0 || k >= kLECount)
        return;
    finirMarcheAuto(k);
    runmode::ecrireEtat(runmode::kStopLE, k, true);
    runmode::modeUnique(std::size_t(k), 5);
}
