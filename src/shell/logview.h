#pragma once
// The main window's view as the subsystems reach it (state/mainview.h).

// Puts the main window's view in place. A subsystem that reaches the main window before it
// exists creates it, as the program's first window.
void installMainView();

class Log;
// Connects the eight ready timers of the main window to the link's time-out (once per window).
void wireReadyTimeouts(Log *log);
