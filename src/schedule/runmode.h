#pragma once
// The run-mode menu of the main window's rows and the trace pane's "Stop LE": the items
// normal, symmetric, asymmetric and planing hand the selected LE to the schedule window in
// that mode (arming it, resetting its schedule state and opening the window); Stop and
// "Stop LE" end its schedule and stop it. One routine for all five items, its differences
// as two tables: what is painted and opened, and what schedule state is reset.

#include <functional>

// Windows of other issues that the run-mode items, the collective start and stop and the
// day strips reach. An unset hook does nothing.
struct RunModeHooks {
    // The LFC-3 threshold window.
    std::function<void()> narrowRefLevelTrigLFC3; // width 3315 twips, its narrow form
    std::function<void()> showRefLevelTrigLFC3; // enables its Timer1, shows it modeless
    // The timed-run window.
    std::function<void()> showOperationDurationAll; // loaded if needed, shown for "LE-All"
    std::function<void()> unloadOperationDuration;
};
RunModeHooks &runModeHooks();

namespace runmode {

// Columns of the schedule-state table: the five items, then the pane's "Stop LE".
enum Colonne { kNormal, kSymetrique, kAsymetrique, kPlanning, kStop, kStopLE };

// Writes column `c` of the schedule state of LE index k; the four mode columns write most
// of their cells only for an LE in phase 0.
void ecrireEtat(Colonne c, int k, bool phase0);
// The run mode's state after the pane's "Stop LE" of LE index k (its stop's paneRunMode): the
// pane's column of the schedule state, mode Stop.
void arretPanneau(int k);

} // namespace runmode

// The item of mode m (1 normal, 2 symmetric, 3 asymmetric, 4 planing, 5 Stop) for the LE
// that NumLESel holds: the operator's choice, which the status line names.
void MListeMode_Click(int mode);
