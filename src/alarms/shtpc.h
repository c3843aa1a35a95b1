#pragma once
#include "platform/picture.h"
#include "windows/forms.h"
#include "state/module1.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>

#include <array>

// The PC-side SHT alarm " SHT Alarm Control (PC)": one input of one light engine (LE1..LE6),
// the SHT temperature or an AD1 channel, against a reference level.
class SHTPC : public Form {
    Q_OBJECT
public:
    explicit SHTPC(QWidget *parent = nullptr);
    void load() override;

    QMenuBar *menuBar = nullptr;
    QMenu *mnuFile = nullptr; // "File"
    QMenu *mnuLESelection = nullptr; // "Light Engine Selection"
    std::array<QAction *, 6> mnuSHTLE{}; // mnuSHTLE1..mnuSHTLE6 "LE1 active".."LE6 active"
    QMenu *mnuInputSelection = nullptr; // "Input Selection"
    QAction *mnuHolderThermo = nullptr; // "SHT"
    std::array<QAction *, 4> mnuSHTChannel{}; // "Channel 0 (AD1)".."Channel 3 (AD1)"
    QAction *mnuSHTUnselect = nullptr; // "Unselect"
    QAction *mnuResetAlarm = nullptr, *mnuQuit = nullptr;

    QLabel *Label7 = nullptr; // "SHT (KORVA and PC) Activated " blink
    QLabel *Label3 = nullptr; // "Source"
    QLabel *Label4 = nullptr; // "Reference level"
    Picture *Picture5 = nullptr; // alarm icon
    QLabel *Label1 = nullptr; // "Alarm  (Reset)"
    std::array<Picture *, 1> Picture3{}; // bar of the watched value
    std::array<QScrollBar *, 1> VScroll1{}; // reference level
    Picture *Picture1 = nullptr; // the controller's SHT limit
    QLabel *Label2 = nullptr; // name of the watched input
    QLabel *Label5 = nullptr; // watched value
    QLabel *Label6 = nullptr; // reference level
    Picture *drawing = nullptr;

    QTimer Timer1; // the SHT loop, 100 ms
    QTimer Timer2, Timer3; // blink

    // The watched input: 0..3 AD1 channel, 4 SHT, 5 none; and its value.
    u8 EntreeSHT = 0;
    u8 ValeurSHT = 0;

    // The input items in the order of the settings file: "Unselect", the channels, "SHT".
    std::array<QAction *, 6> inputItems() const;
    // The rule's set condition right now: an input watched, its LE in phase 5, the value
    // above the reference.
    bool alarmHolds() const;

    void Timer1_Timer();
    void mnuSHTLE_Click(int k); // LE number 1..6
    void input_Click(QAction *item); // an input item or "Unselect"
    void Picture5_Click();
    void mnuResetAlarm_Click();
    void mnuQuit_Click();

private:
    void showReference();
};
