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

// The QTH lamp alarm "  QTH Alarm Control": the four AD1 channels of one light engine
// (LE1..LE6) against a threshold while it runs in phase 5 with its QTH relay on. Loaded
// hidden on first use; its loop runs from then on, shown or not.
class Halogen : public Form {
    Q_OBJECT
public:
    explicit Halogen(QWidget *parent = nullptr);
    void load() override;

    QMenuBar *menuBar = nullptr;
    QMenu *MnuFileHalogen = nullptr; // "File"
    QMenu *mnuIDCarteAddonLPx = nullptr; // "Light Engine Selection"
    std::array<QAction *, 6> mnuLPActive{}; // mnuLP1Active..mnuLP6Active "LE1 active".."LE6 active"
    QAction *mnuResetAlarm = nullptr;
    QAction *mnuQuitterHalogen = nullptr;

    QGroupBox *Frame4 = nullptr; // "  Channel  (AD1-X) "
    std::array<QLabel *, 4> Label1{}; // "0".."3"
    std::array<QCheckBox *, 4> Check1{}; // watched channels
    std::array<Picture *, 4> Picture1{}; // channel areas
    std::array<QLabel *, 5> Label78{}; // channel values, then the threshold
    QScrollBar *VScroll1 = nullptr; // threshold, 1..255, 255 at the top
    QWidget *Picture3 = nullptr; // Picture3(1), the empty box under the icon
    Picture *Picture5 = nullptr; // alarm icon
    QLabel *Label36 = nullptr; // "Alarm  (Reset)"
    QLabel *Label2 = nullptr; // "QTH-Lamp Activated" blink
    Picture *drawing = nullptr; // the window's own drawing

    QTimer Timer2; // arming delay, 3000 ms, one-shot
    QTimer Timer3; // supervision loop, 100 ms
    QTimer Timer4, Timer5; // blink

    // 1 while the alarm is armed.
    u8 AlarmeQTHArmee = 0;

    void Timer2_Timer();
    void Timer3_Timer();
    void mnuLPActive_Click(int k); // LE number 1..6
    void ResetAlarmHalogen();
    void mnuQuitterHalogen_Click();
};
