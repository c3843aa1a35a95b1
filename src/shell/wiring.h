#pragma once
// Ties the main window to the subsystems that serve it: the frame handlers' hooks, the
// trace panes and the alarm switches. The program calls it once, after the main window
// exists; end-to-end tests call it to run the real program's paths.
class Log;

void wireProgram(Log *log);

// The program's main window as main() makes it: the views in place, then the window, wired.
Log *createMainWindow();
