#pragma once
class QObject;

// Ties the schedule to the rest of the program: the schedule window's start-up loading,
// Quit and settings steps, the run-mode menu, the collective items and buttons, the timed
// runs, the two reference windows of LE1's light-level control and the datalogger's
// readings of them. Every connection of the schedule with the main window and the lower layers is
// made here.
void wireSchedule(QObject *host);
