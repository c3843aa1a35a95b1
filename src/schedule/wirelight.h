#pragma once
// Fills the hooks through which the shell, the run-mode menu, the strip editor, quit and
// the datalogger reach the two reference windows of LE1's light-level control.
void wireLightControl();
