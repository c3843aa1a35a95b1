#pragma once
// The Alarms menu of the main window: the three alarm switches, the stop alarm with its
// countdown and watch, "Unselect All", and the three openers of the alarm windows.
#include "state/module1.h"

#include <QObject>
#include <QTimer>

#include <vector>


class AlarmSwitches : public QObject {
    Q_OBJECT
public:
    explicit AlarmSwitches(QObject *host);

    // Each flag tells its own item whether the next click switches on; the rest of the
    // program reads the item's check mark, which the items keep equal to the flag.
    u8 AlarmeQTHActive = 0;
    u8 AlarmeSHTActive = 0;
    u8 AlarmeLFCActive = 0;
    u8 StopAlarmeActive = 0;

    QTimer Timer11; // stop-alarm countdown, 1000 ms
    QTimer Timer54; // stop-alarm watch, 1000 ms

    void mnuAlarmHalogen_Click();
    void mnuAlarmPlateau_Click();
    void mnuAlarmLFC_Click();
    void mnuStopAlarm_Click();
    void mnuAD_Click(); // "Unselect All"
    void Timer11_Timer();
    void Timer54_Timer();
    void mnuHalogen_Click(); // "QTH Alarm Control"
    void mnuSHTFenetre_Click(); // "SHT Alarm Control (PC)"
    void mnuLfcControlAlarm_Click(); // "LFC Alarm Control "

private:
    enum Switch { kQth, kSht, kLfc };
    void switchClick(Switch s);
    void switchOff(Switch s);
    void stopAlarmOff();
};

// The switches of a main window, created once with it.
AlarmSwitches *attachAlarmSwitches(QObject *host);

// LE indices of LE1..LE6 that the stop-alarm watch reports now, in LE order: a stop
// commanded while the light engine still runs in phase 5, not yet reported.
std::vector<int> stopAlarmCandidates();
