/*
 * Mouse editing of the eight day strips, all through handlers that take the LE index and look up
 * the schedule window's row for it. A Symmetric strip's move sets the cycle length, a press fixes
 * it, and Shift turns it into minutes. Asymmetric and Planning strips copy their edges from M1
 * into a small array, drag one edge, and write them back. The grabbed edge number lives in one
 * variable shared by every strip. brancherBande wires each strip's mouse signals, and a left
 * release inside the strip also counts as its click.
 */
#include "schedule/stripediting.h"

#include "platform/colors.h"
#include "platform/operatorlock.h"
#include "schedule/daystrip.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/runmode.h"
#include "schedule/selectionstart.h"
#include "windows/colours.h"
#include "state/softwaresettings.h"

#include <QCursor>

#include <algorithm>
#include <cmath>
#include <functional>

namespace stripediting {

u8 BordSelectionne = 0;

int dureeCycle(int x, bool minutes)
{
    // Adding 0.5 before flooring rounds a half upwards: a pointer two and a half hours along picks
    // 3. Only the minute mode is clamped, so in hour mode a pointer near the left end gives 0.
    const int d = int(std::floor(double(x) / daystrip::kHeure + 0.5));
    return minutes ? std::clamp(d, 2, 15) : d;
}

int bordSaisi(std::span<const int> bords, int x)
{
    // Both bounds are strict, so a pointer exactly 80 twips from an edge grabs nothing. When two
    // edges are within reach, the lower index wins.
    for (std::size_t e = 0; e < bords.size(); ++e)
        if (bords[e] - 80 < x && x < bords[e] + 80)
            return int(e);
    return -1;
}

} // namespace stripediting

namespace {
using namespace stripediting;

constexpr std::uint32_t kGrisBande = 0xE0E0E0;
constexpr std::uint32_t kBlanc = 0xFFFFFF;
const QColor kUniteMinutes = vbColor(0x8080FF);

// What differs among the eight strips.
struct DifferenceBande {
    bool symParLibelle; // the minute-mode switch reads the mode label, not ModeLE
    bool fenetreLFC3; // the Asymmetric defaults with the LFC-2 option show the LFC-3 window
};
// Only LE index 0 differs from the others.
constexpr std::array<DifferenceBande, 8> kDifferences{{
    {true, true},
    {false, false},
    {false, false},
    {false, false},
    {false, false},
    {false, false},
    {false, false},
    {false, false},
}};

SelectionStart *fenetre() { return forms().get<SelectionStart>(); }

QString libelleSelection(int i) { return QStringLiteral("Sélection en cours :  LE-") + QString::number(i + 1); }

bool modeEst(const SelectionStart::Ligne &l, const char *texte) { return l.mode->text() == QLatin1String(texte); }

// The marker's text: the hours of a cycle, or the minutes of a whole minute-mode cycle.
QString texteCycle(int i)
{
    const auto ii = std::size_t(i);
    const int d = M1.DureeCycleSym[ii];
    // The minute mode shows twice d, because each half of the cycle lasts d minutes: 3 gives "6
    // min", while hour mode gives "3 h".
    return M1.SymEnMinutes[ii] == 1 ? QString::number(d * 2) + QStringLiteral(" min")
                                    : QString::number(d) + QStringLiteral(" h");
}

// The cycle marker at the end of the cycle DureeCycleSym, with its text just right of it.
void marquerCycle(SelectionStart *s, int i)
{
    const auto ii = std::size_t(i);
    // The marker sits 16 twips left of the hour d. The text starts at SymCycleX + 66, which is 50
    // twips right of that hour.
    M1.SymCycleX[ii] = M1.DureeCycleSym[ii] * daystrip::kHeure - 16;
    s->DessineCycleSym(i);
    Picture *bande = s->ligne(i).bande;
    bande->setCurrentX(M1.SymCycleX[ii] + 66);
    bande->setCurrentY(daystrip::kEtiquetteY);
    bande->print(texteCycle(i));
}

void unitesMinutes(SelectionStart *s, int i)
{
    const int d = M1.DureeCycleSym[std::size_t(i)];
    // Label20 holds the half cycle and Label21 the whole cycle, as in sectionSym's hour branch,
    // here counted in minutes.
    s->Label20->setText(QString::number(d));
    s->Label21->setText(QString::number(d * 2));
    s->Label33->setText(QStringLiteral(" Minutes"));
    setBackColor(s->Label33, kUniteMinutes);
    setBackColor(s->Label34, kUniteMinutes);
}

void pointeurFleche(SelectionStart *s, bool fleche) { s->setCursor(fleche ? Qt::SizeHorCursor : Qt::ArrowCursor); }

// Grab test, then the drag of the edge BordSelectionne with the left button alone. True
// when an edge took x.
bool saisirEtGlisser(SelectionStart *s, std::span<int> bords, int button, int x)
{
    // Any move near an edge makes that edge the grabbed one, even with no button held.
    const int e = bordSaisi(bords, x);
    if (e >= 0)
        BordSelectionne = u8(e);
    pointeurFleche(s, e >= 0);
    if (button != 1)
        return false;
    // During a left drag the sizing cursor stays after the pointer leaves grab distance, and the
    // remembered edge keeps following x.
    pointeurFleche(s, true);
    // An edge number left over from a Planning strip names no edge of an Asymmetric one.
    if (BordSelectionne >= bords.size())
        return false;
    bords[BordSelectionne] = x;
    return true;
}

void sectionSym(SelectionStart *s, int i, int x)
{
    const auto ii = std::size_t(i);
    s->ligne(i).bande->cls();
    pointeurFleche(s, true);
    // x is raised to at least 345 before rounding, so a move near the strip's left end cannot pick
    // a shorter cycle than that.
    const int d = dureeCycle(std::max(x, 345), M1.SymEnMinutes[ii] == 1);
    M1.DureeCycleSym[ii] = i16(d);
    // DureeDemiCycle counts minute-timer ticks. In hour mode a tick is 60000 ms, so d = 3 gives 90
    // minutes per half. In minute mode the interval is 2000 ms, so 90 ticks make 3 minutes.
    M1.DureeDemiCycle[ii] = d * 30;
    if (M1.SymEnMinutes[ii] == 1) {
        unitesMinutes(s, i);
        s->Timer2.start();
    } else {
        s->Label20->setText(QString::number(M1.DureeDemiCycle[ii]));
        s->Label21->setText(QString::number(d));
        s->Label33->setText(QStringLiteral(" Heure(s)"));
        setBackColor(s->Label33, kButtonFace);
        setBackColor(s->Label34, kButtonFace);
    }
    marquerCycle(s, i);
}

void redessiner(SelectionStart *s, int i, void (SelectionStart::*dessiner)(int))
{
    s->ligne(i).bande->setBackColor(kGrisBande);
    (s->*dessiner)(i);
}

// The window edges of an Asymmetric (two) or Planning (four) strip: the defaults at the
// first move since the mode was chosen, then the grab and the drag until the start.
template <std::size_t N, std::size_t Cases>
void editerFenetres(SelectionStart *s, int i, int button, int x, Arr2<i32, Cases, 9> &bords, PerLE<u8> &initialise,
                    const PerLE<u8> &actif, void (SelectionStart::*dessiner)(int),
                    const std::function<std::array<int, N>()> &defauts)
{
    const auto ii = std::size_t(i);
    // The defaults are written only while the initialised flag is 0, and setting it to 1 keeps
    // later moves from resetting dragged edges.
    if (initialise[ii] == 0) {
        const std::array<int, N> d = defauts();
        for (std::size_t e = 0; e < N; ++e)
            bords[e][ii] = d[e];
        redessiner(s, i, dessiner);
        initialise[ii] = 1;
    }
    // Once the schedule has started, its edges no longer move.
    if (actif[ii] != 0)
        return;
    // The edges are stored edge-first ([e][LE]), so one LE's edges are not contiguous. They are
    // copied out so they can be passed as a span.
    std::array<int, N> t{};
    for (std::size_t e = 0; e < N; ++e)
        t[e] = bords[e][ii];
    if (!saisirEtGlisser(s, t, button, x))
        return;
    // The dragged value is stored even when it lies outside the limits. Only in-limit edges
    // redraw, so the strip keeps its last valid drawing.
    for (std::size_t e = 0; e < N; ++e)
        bords[e][ii] = t[e];
    if (daystrip::bordsDansLimites(t))
        redessiner(s, i, dessiner);
}

std::array<int, 2> defautsAsym(int i)
{
    const auto ii = std::size_t(i);
    const bool lfc2 = softwareSettings().lfc2Sensor(int(ii));
    // Without an LFC-2 sensor the defaults ignore the test hours.
    if (!lfc2)
        return daystrip::asymDefauts(false, {}, {}, {}, {});
    // The test hours as the LFC-3 window holds them at this moment.
    const std::array<QString, 4> h = forms().get<RefLevelTrigLFC3>()->heuresFenetreTest();
    // For LE index 0 this also opens the LFC-3 window, but only if that hook is set.
    if (kDifferences[ii].fenetreLFC3 && runModeHooks().showRefLevelTrigLFC3)
        runModeHooks().showRefLevelTrigLFC3();
    return daystrip::asymDefauts(true, h[0], h[1], h[2], h[3]);
}
} // namespace

void Bande_Click(int i)
{
    const auto ii = std::size_t(i);
    SelectionStart *s = fenetre();
    // IndexLESelect is what the strip pop-up and the Start click's cycle count act on.
    M1.IndexLESelect = u8(i);
    M1.LEDuree = u8(i);
    s->Label41->setText(libelleSelection(i));
    // Text1 shows the maximum cycle count stored for this LE, which the Start click writes back.
    s->Text1->setText(M1.NbCyclesMax[ii]);
    if (modeEst(s->ligne(i), "Sym"))
        s->ConfigSym();
    else
        s->ConfigNormal();
    if (M1.SymEnMinutes[ii] == 1)
        unitesMinutes(s, i);
}

void Bande_MouseDown(int i, int button, int, int x)
{
    const auto ii = std::size_t(i);
    SelectionStart *s = fenetre();
    const SelectionStart::Ligne l = s->ligne(i);
    s->Label41->setText(libelleSelection(i));
    M1.LEDuree = u8(i);
    if (modeEst(l, "Sym")) {
        pointeurFleche(s, false);
        // Once the cycle is fixed, a press only shows its stored figures; it does not change them.
        if (M1.SymFige[ii] == 1) {
            s->Label32->setText(QString::number(M1.CyclesEffectues[ii]));
            s->Label25->setText(QString::number(M1.PasCurseur[ii]));
            s->Label20->setText(QString::number(M1.DureeDemiCycle[ii]));
            s->Label21->setText(QString::number(M1.DureeCycleSym[ii]));
            s->Label22->setText(M1.DateDebutSym[ii]);
            s->Label30->setText(M1.HeureDebutSym[ii]);
        } else if (!operatorlock::locked()) {
            l.bande->cls();
            // The minute mode keeps the move's limits, so the marker shows the cycle that runs.
            M1.DureeCycleSym[ii] = i16(dureeCycle(x, M1.SymEnMinutes[ii] == 1));
            M1.SymFige[ii] = 1;
            marquerCycle(s, i);
        }
    }
    // A right press chooses the pop-up's target LE before showing the pop-up at the pointer.
    if (button == 2) {
        M1.IndexLESelect = u8(i);
        s->mnu3Liste->popup(QCursor::pos());
    }
}

void Bande_MouseMove(int i, int button, int shift, int x)
{
    // Every move sets: the Symmetric cycle, its minute mode, a window's edges.
    if (operatorlock::locked())
        return;
    const auto ii = std::size_t(i);
    SelectionStart *s = fenetre();
    const SelectionStart::Ligne l = s->ligne(i);
    if (modeEst(l, "Sym") && M1.SymFige[ii] == 0)
        sectionSym(s, i, x);
    // LE index 0 tests its mode label; the other LEs test ModeLE entry 2.
    const bool symetrique = kDifferences[ii].symParLibelle ? modeEst(l, "Sym") : M1.ModeLE[ii][2] == 1;
    // The test is shift == 1, so Shift pressed with Ctrl or Alt does not switch to minutes.
    if (symetrique && shift == 1) {
        l.bande->setBackColor(kBlanc);
        M1.SymEnMinutes[ii] = 1;
        // A 2000 ms tick makes each counted half-cycle tick a thirtieth of a minute (see
        // sectionSym).
        l.minuteSym->setInterval(2000);
        s->Timer2.start();
    }
    // Asymmetric edges move only while the name label is still orange, meaning armed but not
    // started. Planning strips are not checked this way.
    if (modeEst(l, "Asym") && backColor(l.nom) == vbColor(vb::Orange))
        editerFenetres<2>(s, i, button, x, M1.AsymBords, M1.AsymInitialise, M1.AsymActif, &SelectionStart::DessineAsymLE,
                          std::function<std::array<int, 2>()>([i] { return defautsAsym(i); }));
    if (modeEst(l, "Plan"))
        editerFenetres<4>(s, i, button, x, M1.PlanBords, M1.PlanInitialise, M1.PlanActif, &SelectionStart::DessinePlanLE,
                          std::function<std::array<int, 4>()>(daystrip::planDefauts));
}

void Bande_MouseUp(int i)
{
    SelectionStart *s = fenetre();
    const SelectionStart::Ligne l = s->ligne(i);
    if (modeEst(l, "Asym"))
        redessiner(s, i, &SelectionStart::DessineAsymLE);
    else if (modeEst(l, "Plan"))
        redessiner(s, i, &SelectionStart::DessinePlanLE);
}

void brancherBande(Picture *bande, int i)
{
    QObject::connect(bande, &Picture::mouseDown, bande,
                     [i](int button, int shift, int x, int) { Bande_MouseDown(i, button, shift, x); });
    QObject::connect(bande, &Picture::mouseMove, bande,
                     [i](int button, int shift, int x, int) { Bande_MouseMove(i, button, shift, x); });
    QObject::connect(bande, &Picture::mouseUp, bande, [bande, i](int button, int, int x, int y) {
        // The release redraws first, then counts as a click only for the left button released
        // inside the strip's scale, so a drag ending outside does not reselect.
        Bande_MouseUp(i);
        if (button == 1 && x >= 0 && y >= 0 && x < bande->scaleWidth() && y < bande->scaleHeight())
            Bande_Click(i);
    });
}
