#pragma once
// The main window's view as the subsystems reach it (state/mainview.h).

// Puts the main window's view in place. A subsystem that reaches the main window before it
// exists creates it, as the program's first window.
void installMainView();

