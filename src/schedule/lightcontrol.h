#pragma once
// LE1's light-level control: while LE1 runs its Asymmetric window with its LFC-2 sensor
// option set, its power follows the distance between its LFC-3 level and its LFC-2
// reference, and it is stopped above the half-day's threshold and started again below it.
// Also the activity-log lines of LE1's window edges.

#include "state/module1.h"

#include <QString>

namespace lumiere {

// The values of one second's computation.
struct Calcul {
    int L = 0; // LFC-3 level as shown ("---" counts as 0)
    int Lc = 0; // L, at most 130
    int R = 1; // reference, 0 counting as 1
    int Diff = 0;
    int DiffNormeBrute = 0; // Diff x 100 / R, rounded (shown before its limit)
    int DiffNorme = 0; // at most 110
    int C = 0; // 11 x DiffNorme
    i32 PWLumiere = 0;
    int S = 0; // PWLumiere / 10, rounded
};

// One computation from the level caption, the reference, LE1's phase and the power of the
// last second (kept in phases 6 and 7).
Calcul calculer(const QString &niveau, u8 cal, u8 phase, i32 pwPrecedent);

// The threshold in force at the hour text: H1 before 12 h, H2 from 12 h.
struct Seuil {
    double H = 0;
    bool apresMidi = false;
};
Seuil seuilEnVigueur(const QString &heureCourante, const QString &h1, const QString &h2);

enum class Bascule { Aucune, Arret, Redemarrage };
// Stop above the threshold in phase 5 when not yet stopped by the control; restart at or
// below it in phase 0 after such a stop; nothing while the threshold is 0 or less.
Bascule decider(int Lc, double H, u8 arretAuto, u8 phase);

// Light-derived power in display units (ten times the setpoint units); 0 at start.
inline i32 PWLumiere = 0;
// Message of the next WriteLog line.
inline QString MessageLog;

// Appends MessageLog with CodeHisto to the activity log; a line that cannot be written is
// reported in the main window's error list and the caller goes on (false then).
bool WriteLog();

// LE1's steps inside its Asymmetric window, called by the Asymmetric runner.
void DebutFenetreLE1(); // the window opens: on/off state on, "Porte_ON" line
void FinFenetreLE1(bool ligne = true); // the window closes: on/off state off, "Porte_OFF" line
bool optionLE1(); // LE1's LFC-2 sensor option: the light control runs instead of the watchdog
void ControleLumiereLE1(); // every second while the window is open, with the option set

} // namespace lumiere
