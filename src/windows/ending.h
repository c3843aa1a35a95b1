#pragma once
// The end of the program as every window reaches it: the one function through which the
// program ends, the Quit flag, and what Quit does to the windows of each subsystem.
#include <QString>

#include <functional>
#include <map>

// Ends the program at once: no question and no closing step of any window; the windows
// still open are destroyed with the program. Every end of the program comes here.
void endProgram();
// Replaces what endProgram does (tests); an empty function restores the real end.
void setEndProgram(std::function<void()> end);

// True from the Yes of the Quit question (or the start of the end the settings window asks
// for) to the end of the program.
bool quitInProgress();
// Set by Quit at its Yes and by the settings window's end; cleared when the end is replaced.
void setQuitInProgress(bool on);

class QWidget;
// A window's close refused for what it holds: the window stays, as typed, and the refusal is
// told aside once the close is over. On the way to the program's end nothing comes after the
// close: it is told at once there.
void refuseClose(QWidget *window, const QString &text, const QString &title);

// What Quit does to windows of later subsystems. The owner of a window sets its closer:
// close the window when it is open (running its closing step) and stop the timers Quit
// names for it. A window without a closer is skipped.
struct QuitHooks {
    std::map<QString, std::function<void()>> closers;
    // Saves the day strip of one LE (0..7) of the schedule window as a BMP file at a local
    // path; false when it could not be saved.
    std::function<bool(int le, const QString &localPath)> saveDayStrip;
};
QuitHooks &quitHooks();
