#pragma once
// Collective start and stop of the main window: the run-mode menu's "Start All LE" and
// "Stop All LE" items and the buttons of the same captions. The collective start runs the
// start routine of every LE whose port is open, one after the other; the collective stop
// stops every LE whose run command is start. The Start All LE button only arms the
// all-engines timed run and opens its window; Stop All LE disarms it and stops. The starts
// take the operator's start of the click (state/runcommand.h).
#include "state/runcommand.h"

void DemarrageCollectif(const OperatorStart &start);
void ArretCollectif();

void MListeStartAllLE_Click(const OperatorStart &start);
void MListeStopAllLE_Click();
void StartAllLE_Click(const OperatorStart &start);
void StoptAllLE_Click();
// The schedule window's day strips and its selection line: held (false) while the
// all-engines run is set up or runs, given back (true) when it ends or its window is
// cancelled.
void bandesLibres(bool libres);
