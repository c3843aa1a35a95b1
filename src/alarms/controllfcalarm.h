#pragma once
#include "platform/picture.h"
#include "windows/forms.h"
#include "state/module1.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>

#include <array>

// The LFC window alarm: the LFC reading of the ticked light engines among LE1..LE6 against
// a lower and an upper limit while they run in phase 5. It is the only writer of
// AlarmeLFCDetectee, which the frame handlers turn into the LFC alarm.
class ControlLfcAlarm : public Form {
    Q_OBJECT
public:
    explicit ControlLfcAlarm(QWidget *parent = nullptr);
    void load() override;

    QMenuBar *menuBar = nullptr;
    QMenu *mnuFile = nullptr; // "File"
    QAction *mnuResetAlarm = nullptr, *mnuQuit = nullptr;

    QLabel *Label12 = nullptr; // "LFC Activated" blink
    QLabel *Label2 = nullptr; // "LE Active : " n
    Picture *Picture5 = nullptr; // alarm icon
    QLabel *Label1 = nullptr; // "Alarm  (Reset)"
    QGroupBox *FrameLecture = nullptr; // " LFC Read "
    QGroupBox *FrameReglage = nullptr; // " Adjust Alarm  "
    QLabel *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr; // "LE-1".."LE-6"
    QLabel *LabelMin = nullptr, *LabelMax = nullptr;
    std::array<QCheckBox *, 6> Check1{}; // LE1..LE6 watched
    std::array<Picture *, 6> Picture3{}; // LFC bars
    std::array<QScrollBar *, 2> VScroll1{}; // lower and upper limit
    std::array<QLabel *, 2> Label3{}; // their values
    QCheckBox *Check2 = nullptr; // "Warning Indicator Active ", never shown
    Picture *drawing = nullptr;

    QTimer Timer1; // the LFC rule, 200 ms
    QTimer Timer2; // reads the settings 50 ms after loading, once
    QTimer Timer3; // hides the icon 2 s after loading, once
    QTimer Timer4; // rows by activation, 300 ms
    QTimer Timer5, Timer6; // blink

    // The labels "LE-1".."LE-6" by LE index.
    std::array<QLabel *, 6> leLabels() const { return {Label6, Label7, Label8, Label9, Label10, Label11}; }

    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void ResetAlarm(); // "Reset Alarm" and a click on the icon
    void mnuQuit_Click();
};
