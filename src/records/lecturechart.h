#pragma once
// The datalogger chart's arithmetic without widgets: the curve table, the drawn value of a
// field, the zoom step and the pointer readouts.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TableauDatalog;

// RGB(r, g, b) as a colour number &HBBGGRR.
constexpr std::uint32_t rgbVb(int r, int g, int b)
{
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

constexpr int kNbCourbes = 18;
constexpr int kNbCases = 27;
constexpr int kLargeurGraphe = 10140; // twips a zoom spreads its rows over
constexpr int kPasXNormal = 7;
constexpr int kPasY = 14;

struct Courbe {
    const char *legende;
    std::uint32_t couleur; // of the curve
    std::uint32_t couleurCase; // of its box
};
// Curve k reads column k + 2 of the table.
const std::array<Courbe, kNbCourbes> &courbes();

// The level curve k draws for a field's value (phase times 10, power divided by 10), held
// within 0..255 so that a value off the scale is drawn at the chart's edge.
double valeurTracee(int k, double valeur);

// The x step of a zoom over `largeur` rows: 10140 / largeur to the nearest whole number,
// halves to the even one.
int pasZoom(int largeur);

// 0 general, 1 power alone, 2 MAT alone, 3 SHT alone.
int modeLecture(const std::array<bool, kNbCases> &cochees);

struct EtatLecture {
    int mode = 0;
    int pasZoom = 0; // 0 until the first zoom
    int largeurZoom = 0;
    int debutZoom = 0;
    bool bandeChaude = false;
};

struct Boite {
    int x1, y1, x2, y2;
    std::uint32_t couleur;
};

struct Lecture {
    int n = 0; // row index at the normal scale
    int m = -1; // row index at the zoom's scale; -1 before any zoom
    int niveau = 0; // the level under the pointer as the tip uses it
    int niveauAffiche = 0; // the level within 0..255
    QString bulle; // the chart's tool tip
    std::vector<Boite> boites; // bands to paint, in order
    bool bandeChaude = false; // the pale-yellow band is painted afterwards
};

// The readouts of the pointer at (x, y) twips over the chart.
Lecture lireCurseur(const TableauDatalog &table, int x, int y, const EtatLecture &etat);
