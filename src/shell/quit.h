#pragma once
// Ending the program: the Quit sequence of the main window's menu.
#include "windows/ending.h"

#include <QString>
#include <QStringList>

// The Quit command: asks, saves the day strips, closes every window in order, ends.
void quitProgram();

// The closing step of the software settings window ends the program after the user set
// the start password. Outside Quit the day's work is saved first; during Quit the
// sequence goes on and ends the program itself.
void programEndedBySettings();

// The windows Quit closes, in its order (a name may come twice).
QStringList quitWindowOrder();

// The login panel's "Quitt": no question, no closing step, nothing saved; only the images on
// their way to the disk are written first. As at Quit's end, one that could not be, and every
// file of drive C: whose last save failed, is told before the end.
void endProgramAtOnce();
