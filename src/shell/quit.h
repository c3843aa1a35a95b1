#pragma once
// Ending the program: the Quit sequence of the main window's menu, and the one function
// through which the program ends.
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

// Ends the program at once: no question and no closing step of any window; the windows
// still open are destroyed with the program. Every end of the program comes here.
void endProgram();
// Replaces what endProgram does (tests); an empty function restores the real end.
void setEndProgram(std::function<void()> end);

// The Quit command: asks, saves the day strips, closes every window in order, ends.
void quitProgram();
// True from the Yes of the Quit question to the end of the program.
bool quitInProgress();

// The closing step of the software settings window ends the program after the user set
// the start password. Outside Quit the day's work is saved first; during Quit the
// sequence goes on and ends the program itself.
void programEndedBySettings();

// The windows Quit closes, in its order (a name may come twice).
QStringList quitWindowOrder();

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
