#pragma once
// What the main window and its boxes do to windows of other subsystems. Each hook is set
// by the subsystem that owns the window; an unset hook does nothing, so the main window
// runs on its own.
#include <QString>

#include <functional>

struct LogHooks {
    // Window openers of the Functions menu and of the trace pop-up (shown modeless).
    std::function<void()> showValeurDesParam; // enables ValeurDesParam.Timer1, shows it
    std::function<void()> showTestsMateriel;
    std::function<void()> showCoefficients;
    std::function<void()> showUsures;
    std::function<void()> showEspionStart;
    std::function<void()> showLectureDatalogger2;
    std::function<void()> showMessagesError;
    std::function<void()> showHisto;
    std::function<void(int le)> showDatalog2; // for the pane's LE index: enables Datalog2.Timer4, shows it

    // Light-engine table
    std::function<void(int le)> setStartButtonCyan; // SelectionStart.StartLE1..8 while in phase 6
    std::function<void()> showRefCapteurLFC2; // enables its Timer1, shows it
    std::function<void()> showRefLevelTrigLFC3; // width 3315, enables its Timer1, shows it

    // Clock and status refresh
    std::function<void(const QString &time)> setDataloggerClock; // Datalog2.Label9
    // TestsMateriel.Label4, Label5, Label6 (motor M, fans V1, V2): the speeds of the LE the
    // hardware-test window acts on (vitessesTests)
    std::function<void()> showTestSpeeds;

    // Alarm box load step
    std::function<void()> closeSaisie;
    std::function<void()> hideKorvaParameters;
};

LogHooks &logHooks();
