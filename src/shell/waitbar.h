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
// Shows the bar at that width in cyan with "Wait ..."; LargeurAttente keeps the width.
void montrer(int secondes, double twipsParSeconde);
// Hides the bar, greys it whole and sets LargeurAttente to 0.
void cacher();

} // namespace waitbar
