/*
 * Computes the datalogger chart's values without drawing anything. lireCurseur turns pointer twips
 * into a row index (x / 7), a zoomed row index and a level (256 − y / 14). It then picks a tool
 * tip and bands according to the reading mode. The caller paints the returned bands and keeps
 * bandeChaude between calls. That flag lets the pale band over the MAT/SHT readouts be painted
 * over in black exactly once after the level drops.
 */
#include "records/lecturechart.h"

#include "records/lecturetable.h"
#include "files/settingsfile.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::uint32_t kNoir = 0x000000;
constexpr std::uint32_t kOrange = rgbVb(255, 128, 0);
constexpr std::uint32_t kJaunePale = rgbVb(255, 255, 190);
// Indices of the MAT, SHT and PWRin check boxes, the same as curves 9, 10 and 11 of the table.
constexpr int kCaseMAT = 9, kCaseSHT = 10, kCasePWRin = 11;

// Floors and holds the value within ±1e8 before the conversion, so a far-off pointer position
// cannot overflow the int.
int plancher(double v) { return int(std::clamp(std::floor(v), -1e8, 1e8)); }
} // namespace

const std::array<Courbe, kNbCourbes> &courbes()
{
    // The position in the table is the index k used by the check boxes, the labels and the
    // drawing; only LFC (3) has a box colour that differs from its curve colour.
    static const std::array<Courbe, kNbCourbes> table{{
        {"Phase (0-6)", rgbVb(0, 0, 255), rgbVb(0, 0, 255)},
        {"LPC (1) Sonde KORVA", rgbVb(255, 0, 255), rgbVb(255, 0, 255)},
        {"LFC (1) Sonde KORVA", rgbVb(0, 128, 0), rgbVb(0, 128, 0)},
        {"LFC (2) Sonde dessus", rgbVb(192, 192, 192), rgbVb(192, 192, 192)},
        {"LFC (3) Sonde intégrée", rgbVb(255, 0, 0), rgbVb(255, 95, 0)},
        {"LFC (4) Sonde sol", rgbVb(255, 0, 0), rgbVb(255, 0, 0)},
        {"VIS", rgbVb(192, 192, 192), rgbVb(192, 192, 192)},
        {"IR", rgbVb(255, 100, 100), rgbVb(255, 100, 100)},
        {"RH", rgbVb(0, 170, 250), rgbVb(0, 170, 250)},
        {"MAT  (thermo 0-127)", rgbVb(255, 255, 0), rgbVb(255, 255, 0)},
        {"SHT  (thermo 0-127)", rgbVb(128, 128, 0), rgbVb(128, 128, 0)},
        {"PWRin (Pwe)", rgbVb(255, 128, 0), rgbVb(255, 128, 0)},
        {"Consigne (Ref CAL)", rgbVb(0, 136, 255), rgbVb(0, 136, 255)},
        {"H1 (< 12h)", rgbVb(130, 255, 0), rgbVb(130, 255, 0)},
        {"H2 (> 12h)", rgbVb(130, 255, 0), rgbVb(130, 255, 0)},
        {"LE ON/OFF", rgbVb(255, 213, 255), rgbVb(255, 213, 255)},
        {"Diff.", rgbVb(0, 193, 255), rgbVb(0, 193, 255)},
        {"Diff_Norme", rgbVb(0, 255, 255), rgbVb(0, 255, 255)},
    }};
    return table;
}

double valeurTracee(int k, double valeur)
{
    double v = valeur;
    // Phase 0–6 becomes 0–60 and power is divided by 10; for example, a power of 1500 is drawn at
    // level 150.
    if (k == 0)
        v = valeur * 10;
    else if (k == kCasePWRin)
        v = valeur / 10;
    // An infinite value goes to the matching edge; NaN fails v > 0 and goes to 0. Then 300 becomes
    // 255 and −4 becomes 0.
    if (!std::isfinite(v))
        v = v > 0 ? 255 : 0;
    return std::clamp(v, 0.0, 255.0);
}

// For example, 100 rows give 10140 / 100 = 101.4, so each row is drawn 101 twips apart.
int pasZoom(int largeur) { return int(settingsfile::toWhole(double(kLargeurGraphe) / largeur)); }

int modeLecture(const std::array<bool, kNbCases> &cochees)
{
    // Exactly one box among all 27 must be ticked, the hidden ones included; any other count is
    // the general mode.
    if (std::count(cochees.begin(), cochees.end(), true) != 1)
        return 0;
    if (cochees[kCaseMAT])
        return 2;
    if (cochees[kCaseSHT])
        return 3;
    if (cochees[kCasePWRin])
        return 1;
    return 0;
}

Lecture lireCurseur(const TableauDatalog &table, int x, int y, const EtatLecture &etat)
{
    Lecture l;
    // For example, x = 700 gives row 100; y = 0 gives level 256, which the display holds at 255,
    // and y = 3584 gives level 0.
    l.n = plancher(double(x) / kPasXNormal);
    if (etat.pasZoom > 0)
        l.m = plancher(double(x) / etat.pasZoom);
    int L = plancher(256.0 - double(y) / kPasY);
    l.niveauAffiche = std::clamp(L, 0, 255);
    l.bandeChaude = etat.bandeChaude;
    // A row with no time, for example past the loaded rows, gets only the raw indices as its tip,
    // with no bands and an unclamped level.
    const QString &heure = table.texte(0, l.n);
    if (heure.isEmpty()) {
        l.niveau = L;
        l.bulle = QStringLiteral("[%1],[%2]").arg(l.n).arg(L);
        return l;
    }
    QString T = heure.left(5);
    switch (etat.mode) {
    case 1:
        // L × 10 is the power in We. Above 1300 it is capped at 130 and the top band turns orange;
        // below 30 it is raised to 30 and the bottom band turns orange. Both bands are pushed
        // every time, so a black band paints over an earlier orange one.
        if (L * 10 > 1300) {
            L = 130;
            l.boites.push_back({0, 0, 10150, 1690, kOrange});
        } else {
            l.boites.push_back({0, 0, 10150, 1690, kNoir});
        }
        if (L < 30) {
            L = 30;
            l.boites.push_back({0, 3180, 10150, 3584, kOrange});
        } else {
            l.boites.push_back({0, 3180, 10150, 3584, kNoir});
        }
        l.bulle = T + QStringLiteral("  [%1 We]").arg(L * 10);
        break;
    case 2:
    case 3:
        // The pale band is pushed on every readout above 115. The black band comes only on the
        // first readout after that, because the flag is cleared with it.
        if (L > 115) {
            l.bulle = T + QStringLiteral("  [> 115 °C]");
            l.boites.push_back({0, 0, 10150, 1965, kJaunePale});
            l.bandeChaude = true;
        } else {
            l.bulle = T + QStringLiteral("  [%1 °C]").arg(L);
            if (l.bandeChaude) {
                l.boites.push_back({0, 0, 10150, 1965, kNoir});
                l.bandeChaude = false;
            }
        }
        break;
    default:
        // After a zoom, the time comes from the zoomed row debutZoom + m instead of the
        // normal-scale row n.
        if (etat.largeurZoom >= 1)
            T = table.texte(0, etat.debutZoom + l.m).left(5);
        l.bulle = T + QStringLiteral("  [%1]").arg(L);
        break;
    }
    // niveau carries the level after the power caps; for example, 130 when the pointer is above
    // 1300 We.
    l.niveau = L;
    return l;
}
