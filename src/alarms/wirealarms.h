#pragma once
class QObject;

// Ties the alarm supervision to the rest of the program: the Alarms menu of the main
// window, the start-up's restoring of the alarm windows, their loading at a start, the
// idle clearing of the alarm relays and Quit.
void wireAlarms(QObject *host);
