/*
 * Wires the main window's alarm menu. Three watch switches (QTH, SHT, LFC) each set a flag, the
 * item's check mark and the "Activated" blink in their own window. The stop-alarm switch runs a
 * 20-second countdown on Timer11. Timer54 then checks once a second for light engines to report,
 * and arms the run controller's stop once one is found. While the operator lock is on, every
 * switch refuses the click and puts its check mark back to match its flag. The window items open
 * one alarm window and hide the other two.
 */
#include "alarms/alarmswitches.h"

#include "alarms/alarmwindow.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "platform/operatorlock.h"
#include "runcontrol/runcontrol.h"
#include "state/mainview.h"
#include "windows/windowplace.h"
#include "state/runcommand.h"

namespace {
// Looked up on each call, so a later change to the main view's menu is always seen.
QAction *stopAlarmItem() { return mainView().menuItem(MainMenuItem::StopAlarm); }

// The "Activated" blink a switch drives in its window (touching it loads the window).
struct Blink {
    QLabel *label;
    QTimer *first;
    QTimer *second;
};

struct SwitchRow {
    MainMenuItem item;
    u8 AlarmSwitches::*flag;
    const char *offCaption;
    int blanks; // written to the blink label when switched off
    Blink (*blink)();
};

// switchClick and switchOff index this array by Switch, so the rows must stay in the order of the
// kQth, kSht and kLfc values.
const SwitchRow kSwitches[] = {
    {MainMenuItem::AlarmHalogen, &AlarmSwitches::AlarmeQTHActive, "QTH-Lamp", 18,
     [] {
         Halogen *w = forms().get<Halogen>();
         return Blink{w->Label2, &w->Timer4, &w->Timer5};
     }},
    {MainMenuItem::AlarmPlateau, &AlarmSwitches::AlarmeSHTActive, "SHT (KORVA and PC)", 29,
     [] {
         SHTPC *w = forms().get<SHTPC>();
         return Blink{w->Label7, &w->Timer2, &w->Timer3};
     }},
    {MainMenuItem::AlarmLfc, &AlarmSwitches::AlarmeLFCActive, "LFC", 18,
     [] {
         ControlLfcAlarm *w = forms().get<ControlLfcAlarm>();
         return Blink{w->Label12, &w->Timer5, &w->Timer6};
     }},
};
} // namespace

AlarmSwitches::AlarmSwitches(QObject *host) : QObject(host)
{
    // Quit finds these main-window timers by name.
    Timer11.setObjectName(QStringLiteral("Timer11"));
    Timer54.setObjectName(QStringLiteral("Timer54"));
    Timer11.setParent(this);
    Timer54.setParent(this);
    // One tick a second, so the 20 that CompteStopAlarme starts from counts down seconds.
    Timer11.setInterval(1000);
    Timer54.setInterval(1000);
    connect(&Timer11, &QTimer::timeout, this, &AlarmSwitches::Timer11_Timer);
    connect(&Timer54, &QTimer::timeout, this, &AlarmSwitches::Timer54_Timer);

    MainView &m = mainView();
    connect(m.menuItem(MainMenuItem::AlarmHalogen), &QAction::triggered, this, &AlarmSwitches::mnuAlarmHalogen_Click);
    connect(m.menuItem(MainMenuItem::AlarmPlateau), &QAction::triggered, this, &AlarmSwitches::mnuAlarmPlateau_Click);
    connect(m.menuItem(MainMenuItem::AlarmLfc), &QAction::triggered, this, &AlarmSwitches::mnuAlarmLFC_Click);
    connect(m.menuItem(MainMenuItem::StopAlarm), &QAction::triggered, this, &AlarmSwitches::mnuStopAlarm_Click);
    connect(m.menuItem(MainMenuItem::AlarmAD), &QAction::triggered, this, &AlarmSwitches::mnuAD_Click);
    connect(m.menuItem(MainMenuItem::HalogenWindow), &QAction::triggered, this, &AlarmSwitches::mnuHalogen_Click);
    connect(m.menuItem(MainMenuItem::ShtWindow), &QAction::triggered, this, &AlarmSwitches::mnuSHTFenetre_Click);
    connect(m.menuItem(MainMenuItem::LfcControlWindow), &QAction::triggered, this, &AlarmSwitches::mnuLfcControlAlarm_Click);
}

AlarmSwitches *attachAlarmSwitches(QObject *host)
{
    // A host that already has one gets it back, so the menu items are never connected twice.
    if (auto *a = host->findChild<AlarmSwitches *>(QString(), Qt::FindDirectChildrenOnly))
        return a;
    return new AlarmSwitches(host);
}

void AlarmSwitches::mnuAlarmHalogen_Click() { switchClick(kQth); }
void AlarmSwitches::mnuAlarmPlateau_Click() { switchClick(kSht); }
void AlarmSwitches::mnuAlarmLFC_Click() { switchClick(kLfc); }

void AlarmSwitches::switchClick(Switch s)
{
    const SwitchRow &row = kSwitches[s];
    // Nobody logged in: the watches stay as they are, on or off.
    if (operatorlock::locked()) {
        // The triggered action has already flipped its own check mark; this sets it back to the
        // flag's state.
        mainView().menuItem(row.item)->setChecked(this->*row.flag == 1);
        return;
    }
    // A click on a switch that is on turns it off.
    if (this->*row.flag == 1) {
        switchOff(s);
        return;
    }
    mainView().menuItem(row.item)->setChecked(true);
    this->*row.flag = 1;
    // Only the blink's first timer is started here; switching off stops both.
    row.blink().first->start();
}

void AlarmSwitches::switchOff(Switch s)
{
    const SwitchRow &row = kSwitches[s];
    QAction *item = mainView().menuItem(row.item);
    item->setChecked(false);
    this->*row.flag = 0;
    item->setText(QString::fromLatin1(row.offCaption));
    const Blink b = row.blink();
    b.first->stop();
    b.second->stop();
    // Blanks the label with this row's count of spaces, 18 or 29.
    b.label->setText(QString(row.blanks, QLatin1Char(' ')));
}

void AlarmSwitches::mnuAD_Click()
{
    if (operatorlock::locked())
        return;
    for (Switch s : {kQth, kSht, kLfc})
        switchOff(s);
    stopAlarmOff();
}

void AlarmSwitches::stopAlarmOff()
{
    stopAlarmItem()->setChecked(false);
    StopAlarmeActive = 0;
    // Back to 20, so the next start counts the full 20 seconds again.
    M1.CompteStopAlarme = 20;
    stopAlarmItem()->setText(QStringLiteral("Stop Alarm"));
    Timer11.stop();
    Timer54.stop();
}

void AlarmSwitches::mnuStopAlarm_Click()
{
    if (operatorlock::locked()) {
        stopAlarmItem()->setChecked(StopAlarmeActive == 1);
        return;
    }
    if (StopAlarmeActive == 1) {
        stopAlarmOff();
        return;
    }
    stopAlarmItem()->setChecked(true);
    StopAlarmeActive = 1;
    M1.CompteStopAlarme = 20;
    Timer11.start();
}

void AlarmSwitches::Timer11_Timer()
{
    // From 20, each tick shows one less. On the 20th tick the count reaches 0, so "(0 sec.)" is
    // written and then replaced in the same tick by the check below.
    if (stopAlarmItem()->isChecked() && M1.CompteStopAlarme > 0) {
        --M1.CompteStopAlarme;
        stopAlarmItem()->setText(QStringLiteral("Stop Alarm (") + QString::number(M1.CompteStopAlarme) +
                                    QStringLiteral(" sec.)"));
    }
    // Hands over to Timer54 and stops the countdown, so this branch runs only once per start.
    if (M1.CompteStopAlarme == 0) {
        stopAlarmItem()->setText(QStringLiteral("Stop Alarm (Actived)"));
        Timer54.start();
        Timer11.stop();
    }
}

std::vector<int> stopAlarmCandidates()
{
    std::vector<int> out;
    for (int i = 0; i < 6; ++i) {
        const auto j = std::size_t(i);
        // An LE from LE1 to LE6 qualifies when its run command is 2, its phase is 5 and its stop
        // alarm has not been logged yet.
        if (runCommands().command(i) == 2 && M1.StopAlarmeLoggee[j] == 0 && M1.PhaseLE[j] == 5)
            out.push_back(i);
    }
    return out;
}

void AlarmSwitches::Timer54_Timer()
{
    const std::vector<int> found = stopAlarmCandidates();
    for (int i : found) {
        alarmwindow::report({QStringLiteral("LE%1  Stop Alarm (Actived)").arg(i + 1), stopAlarmItem(),
                             QStringLiteral("Stop Alarm *"), QString(), true});
        // Marks the LE as logged, so it is neither reported nor found again on a later tick.
        M1.StopAlarmeLoggee[std::size_t(i)] = 1;
    }
    // With nothing found, Timer54 keeps ticking each second until an LE qualifies.
    if (found.empty())
        return;
    // Every light engine found in this tick is reported; the sequencer starts once.
    runControl()->armStopAll();
    Timer54.stop();
}

void AlarmSwitches::mnuHalogen_Click()
{
    Halogen *w = forms().get<Halogen>();
    // A missing or unreadable file, or one whose last save failed, leaves the slider; a value
    // out of its range goes to the nearest end.
    if (const auto v = alarmwindow::firstInteger(QStringLiteral("Consigne.ini")))
        w->VScroll1->setValue(*v);
    forms().get<SHTPC>()->hide();
    forms().get<ControlLfcAlarm>()->hide();
    showInFront(w);
}

void AlarmSwitches::mnuSHTFenetre_Click()
{
    SHTPC *w = forms().get<SHTPC>();
    if (const auto v = alarmwindow::firstInteger(QStringLiteral("SHTConsigne.ini")))
        w->VScroll1[0]->setValue(*v);
    forms().get<Halogen>()->hide();
    forms().get<ControlLfcAlarm>()->hide();
    showInFront(w);
}

void AlarmSwitches::mnuLfcControlAlarm_Click()
{
    ControlLfcAlarm *w = forms().get<ControlLfcAlarm>();
    // The LFC window opens without reading a settings file.
    forms().get<SHTPC>()->hide();
    forms().get<Halogen>()->hide();
    showInFront(w);
}
