#pragma once
// The wait bar of the restart watchdogs on the main window (Log.Picture15): one bar for
// every LE and every watchdog, each watchdog with its own twips a second.

namespace waitbar {

// Twips a second of the Normal watchdog: the full 1620 at 60 s, or at 780 s with the
// sulfur-lamp option.
constexpr double kNormal = 27.0;
constexpr double kNormalSoufre = 2.07692;

// Width after `secondes` seconds at `twipsParSeconde`, halves to even.
int largeur(int secondes, double twipsParSeconde);
// Shows the bar for the watch of LE index j at that width in cyan with "Wait ...";
// LargeurAttente keeps the width. The LE that painted it last owns it.
void montrer(int j, int secondes, double twipsParSeconde);
// Hides the bar, greys it whole and sets LargeurAttente to 0.
void cacher();
// Hides the bar when the watch of LE index j painted it last.
void cacherPour(int j);
// The bar shows only while a watch counts: a supervisor tick in which no watch painted it
// hides it at its end.
void debutTick();
void finTick();
// The bar is shown.
bool visible();

} // namespace waitbar
