/*
 * Builds the PC-side SHT alarm window and runs its 100 ms supervision loop. The constructor
 * creates the File menu (one checkable item per light engine, the input items and Unselect), the
 * labels, the reference slider and the drawing surface, and connects each control to its handler.
 * Once load() has started Timer1, each tick turns the menu checks into M1.LEAlarmeSHT, EntreeSHT
 * and ValeurSHT, redraws the reference line and the value bar, and compares the value with the
 * slider. That comparison shows the alarm icon, requests or releases the relay, and reports the
 * alarm once until the next reset. Quit writes the slider value and the menu checks to the two
 * files that the start-up hooks in wirealarms read back.
 */
#include "alarms/shtpc.h"

#include "alarms/alarmrelay.h"
#include "alarms/alarmwindow.h"
#include "platform/colors.h"
#include "platform/twips.h"
#include "runcontrol/runcontrol.h"
#include "windows/boitedialogue.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/mousedown.h"
#include "windows/notstored.h"
#include "state/softwaresettings.h"

namespace {
constexpr std::uint32_t kDarkBlue = 0x800000;
constexpr std::uint32_t kDarkGreen = 0x008000;
constexpr std::uint32_t kCyanBox = 0xFFFF00;
const QString kDegrees = QStringLiteral("\u00B0C");

// Adds the caption as a checkable item. No action group is used, so the click handlers below clear
// the other checks themselves.
QAction *checkable(QMenu *menu, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setCheckable(true);
    return a;
}
} // namespace

SHTPC::SHTPC(QWidget *parent) : Form(parent)
{
    QWidget *client = alarmwindow::frame(this, QStringLiteral(" SHT Alarm Control (PC)"), 5760, 7410, menuBar);
    drawing = alarmwindow::drawingSurface(client, 5760, 7410);

    mnuFile = menuBar->addMenu(QStringLiteral("File"));
    mnuLESelection = mnuFile->addMenu(QStringLiteral("Light Engine Selection"));
    // k runs 1..6 so the captions read LE1..LE6. The array slot is k-1, and the handler receives
    // k, which mnuSHTLE_Click turns back into the slot.
    for (int k = 1; k <= 6; ++k) {
        QAction *a = checkable(mnuLESelection, QStringLiteral("LE%1 active").arg(k));
        connect(a, &QAction::triggered, this, [this, k] { mnuSHTLE_Click(k); });
        mnuSHTLE[std::size_t(k - 1)] = a;
    }
    mnuInputSelection = mnuFile->addMenu(QStringLiteral("Input Selection"));
    mnuHolderThermo = checkable(mnuInputSelection, QStringLiteral("SHT"));
    for (int c = 0; c < 4; ++c)
        mnuSHTChannel[std::size_t(c)] = checkable(mnuInputSelection, QStringLiteral("Channel %1 (AD1)").arg(c));
    mnuSHTUnselect = checkable(mnuInputSelection, QStringLiteral("Unselect"));
    // Connected only after all six items exist. Each lambda captures its own action, and
    // input_Click works out from that pointer which input was chosen.
    for (QAction *a : inputItems())
        connect(a, &QAction::triggered, this, [this, a] { input_Click(a); });
    mnuFile->addSeparator();
    mnuResetAlarm = mnuFile->addAction(QStringLiteral("Reset Alarm"));
    mnuFile->addSeparator();
    mnuQuit = mnuFile->addAction(QStringLiteral("Quit"));
    connect(mnuResetAlarm, &QAction::triggered, this, &SHTPC::mnuResetAlarm_Click);
    connect(mnuQuit, &QAction::triggered, this, &SHTPC::mnuQuit_Click);
    closeAs([this] { mnuQuit->trigger(); }); // no close box: a close request saves as Quit

    Label7 = alarmwindow::blinkLabel(client, 720, 240, 3615, 255);
    Label3 = alarmwindow::label(client, QStringLiteral("Source"), 720, 720);
    Label4 = alarmwindow::label(client, QStringLiteral("Reference level"), 1680, 720);
    Picture5 = alarmwindow::alarmIcon(client, 4800, 360);
    onClick(Picture5, [this] { Picture5_Click(); });
    Label1 = alarmwindow::label(client, QStringLiteral("Alarm  (Reset)"), 4440, 1080);
    // Clicking the caption only hides the icon. Unlike Picture5_Click, it leaves the relay
    // untouched.
    onClick(Label1, [this] { Picture5->hide(); });
    Picture3[0] = new Picture(client);
    placeTwips(Picture3[0], 960, 1680, 135, 4830);
    Picture3[0]->setBackColor(0xFFFFFF);
    VScroll1[0] = alarmwindow::levelSlider(client, 0, 255, 130, 2160, 1560, 255, 5175);
    // Every slider move refreshes Label6 at once instead of waiting for the next tick.
    connect(VScroll1[0], &QScrollBar::valueChanged, this, [this] { showReference(); });
    Picture1 = new Picture(client);
    placeTwips(Picture1, 3150, 0, 2895, 255);
    // Stays hidden until a tick finds the SHT input watched and a positive SHTMax for the engine.
    Picture1->hide();
    Label2 = alarmwindow::label(client, QString(), 600, 6600, 1200, 255);
    Label5 = alarmwindow::label(client, QStringLiteral("---"), 840, 6960, 900, 255);
    Label6 = alarmwindow::label(client, QStringLiteral("---"), 2040, 6960, 900, 255);
    // Below the lowest place of the controller's limit text.
    new NotStoredNotice(client, {QStringLiteral("SHTConsigne.ini"), QStringLiteral("SHTPCStatusHal.ini")}, 3060, 6570,
                        2640, 810);

    // The loop only runs once load() has started Timer1.
    alarmwindow::onTimer(this, Timer1, 100, false, [this] { Timer1_Timer(); });
    alarmwindow::wireBlink(this, Label7, Timer2, Timer3, QStringLiteral("SHT (KORVA and PC) Activated "), 29);
}

void SHTPC::load()
{
    // Brings the window to the front with the icon cleared, then starts the loop. A repeated load
    // restarts Timer1.
    raise();
    Picture5->hide();
    Timer1.start();
}

std::array<QAction *, 6> SHTPC::inputItems() const
{
    // This order fixes the positions written by mnuQuit_Click and read back by the start-up hook
    // (slots 6..11 of the status file), so the three must change together.
    return {mnuSHTUnselect, mnuSHTChannel[0], mnuSHTChannel[1], mnuSHTChannel[2], mnuSHTChannel[3], mnuHolderThermo};
}

void SHTPC::showReference()
{
    // The degree sign is added only for the SHT input (4). A channel shows the bare step, e.g.
    // "120" against "120°C".
    Label6->setText(QString::number(VScroll1[0]->value()) + (EntreeSHT == 4 ? kDegrees : QString()));
}

void SHTPC::mnuSHTLE_Click(int k)
{
    // Any other number is ignored and the checks are left as they are.
    if (k < 1 || k > 6)
        return;
    for (QAction *a : mnuSHTLE)
        a->setChecked(false);
    mnuSHTLE[std::size_t(k - 1)]->setChecked(true);
    // Stored 0-based, so LE3 gives 2. SHTChoixLE 1 marks that an engine has been chosen, which the
    // alarm test needs.
    M1.LEAlarmeSHT = u8(k - 1);
    M1.SHTChoixLE = 1;
}

void SHTPC::input_Click(QAction *item)
{
    for (QAction *a : inputItems())
        a->setChecked(false);
    item->setChecked(true);
    // Unselect matches neither test, so EntreeSHT keeps its old value here and the next tick sets
    // it to 5.
    for (int c = 0; c < 4; ++c)
        if (item == mnuSHTChannel[std::size_t(c)])
            EntreeSHT = u8(c);
    if (item == mnuHolderThermo)
        EntreeSHT = 4;
    // Also set for Unselect. The tick still skips the alarm test because it checks Unselect first.
    M1.SHTChoixCanal = 1;
}

bool SHTPC::alarmHolds() const
{
    // Clamped to at most 7 before indexing PhaseLE, so an LEAlarmeSHT of 200 reads slot 7.
    const auto L = std::size_t(std::min<int>(M1.LEAlarmeSHT, 7));
    // Same test as the relay request in Timer1_Timer, so the relay's Sht condition in wirealarms
    // agrees with what the window shows.
    return !mnuSHTUnselect->isChecked() && M1.SHTChoixLE == 1 && M1.SHTChoixCanal == 1 && M1.PhaseLE[L] == 5 &&
           ValeurSHT > VScroll1[0]->value();
}

void SHTPC::Timer1_Timer()
{
    const SoftwareSettings &reglages = softwareSettings();
    // Engines not activated in the software settings are hidden from the menu but keep their check
    // state.
    for (std::size_t k = 0; k < 6; ++k)
        mnuSHTLE[k]->setVisible(reglages.activated(int(k)));
    // The last checked item wins, hidden or not.
    for (std::size_t k = 0; k < 6; ++k)
        if (mnuSHTLE[k]->isChecked())
            M1.LEAlarmeSHT = u8(k);
    // LEAlarmeSHT is unsigned, so this covers 0..6. Both choice flags are forced on at every tick
    // while it holds.
    if (M1.LEAlarmeSHT <= 6)
        M1.SHTChoixLE = M1.SHTChoixCanal = 1;
    const auto L = std::size_t(std::min<int>(M1.LEAlarmeSHT, 7));

    const bool none = mnuSHTUnselect->isChecked();
    // 5 is "none". The widgets below are hidden, but the channel and SHT checks still run.
    if (none)
        EntreeSHT = 5;
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, Label3, Label4, Label5, Label6, Picture3[0],
                                                       VScroll1[0]})
        w->setVisible(!none);
    // If several channel items are checked (as a restored file may leave them), the last one wins,
    // and a checked SHT item after this loop overrides any channel.
    for (int c = 0; c < 4; ++c)
        if (mnuSHTChannel[std::size_t(c)]->isChecked()) {
            EntreeSHT = u8(c);
            ValeurSHT = alarmwindow::channelValue(int(L), c);
            Label2->setText(QStringLiteral("Channel ") + QString::number(c));
        }
    if (mnuHolderThermo->isChecked()) {
        EntreeSHT = 4;
        // A temperature of 255 is taken as 0, so it never exceeds the reference.
        ValeurSHT = M1.TempSHT[L] == 255 ? 0 : M1.TempSHT[L];
        Label2->setText(QStringLiteral("SHT"));
    }
    showReference();

    // Drawing: the SHT input on a scale of 36 twips a degree up to 128, the channels on
    // one of 18 twips a step up to 255. A reference above 128 comes down to 128.
    const bool sht = EntreeSHT == 4;
    // Example: SHT with a reference of 50 puts the dotted line at 6440 - 36*50 = 4640 twips, while
    // a channel with 50 puts it at 6440 - 18*50 = 5540.
    const int scale = sht ? 36 : 18;
    // Narrowing to 0..128 clamps a higher slider value, which emits valueChanged and refreshes
    // Label6.
    VScroll1[0]->setRange(0, sht ? 128 : 255);
    if (!sht)
        Picture1->hide();
    // The surface is cleared and redrawn at every tick, so nothing drawn earlier stays.
    drawing->cls();
    if (!none) {
        const int ref = VScroll1[0]->value();
        drawing->setDrawStyle(Picture::vbDot);
        drawing->line(480, 6440 - scale * ref, 3100, 6440 - scale * ref, kDarkBlue);
        drawing->setDrawStyle(Picture::vbSolid);
        Picture3[0]->cls();
        // The bar's second y is the base minus scale times the value, e.g. 4804 - 18*100 = 3004
        // for channel value 100.
        Picture3[0]->box(0, 6544, 135, (sht ? 4750 : 4804) - scale * ValeurSHT, sht ? kCyanBox : kDarkGreen, true);
        if (sht && M1.SHTMax[L] > 0) {
            // Uses the same 36-twip scale as the SHT reference line. SHTMax 60 gives y = 6440 -
            // 2160 = 4280.
            const int y = 6440 - 36 * M1.SHTMax[L];
            drawing->line(480, y, 3100, y, vb::Red);
            Picture1->setBackColor(0xF0F0F0);
            // The limit caption sits 120 twips above its line.
            Picture1->move(twipsPoint(3150, y - 120));
            Picture1->show();
            Picture1->setForeColor(vb::Red);
            Picture1->setCurrentX(6);
            Picture1->setCurrentY(11);
            Picture1->print(QStringLiteral(" ") + QString::number(M1.SHTMax[L]) +
                            QStringLiteral(" \u00B0C   [KORVA SHT Alarm]"));
        }
    }
    Label5->setText(QString::number(ValeurSHT) + (sht ? kDegrees : QString()));
    setWindowTitle(sht ? QStringLiteral(" SHT Alarm Control") : QStringLiteral(" Alarm Control"));

    // With no input chosen nothing is watched: no icon, no report, no relay request.
    if (none) {
        Picture5->hide();
        // The release is sent at every tick while unselected, not only on the change.
        alarmRelay().requestLE1to6(RelaySource::Sht, false);
        return;
    }
    // Until both choices are made, the icon and the relay stay as the last tick left them.
    if (!(M1.SHTChoixLE == 1 && M1.SHTChoixCanal == 1))
        return;
    const bool phase5 = M1.PhaseLE[L] == 5;
    // Strictly greater, so a value equal to the reference does not alarm.
    if (ValeurSHT > VScroll1[0]->value()) {
        Picture5->show();
        // The relay is requested only while the engine is in phase 5, but the icon shows in any
        // phase.
        if (phase5)
            alarmRelay().requestLE1to6(RelaySource::Sht, true);
        QAction *alarmeSHT = mainView().menuItem(MainMenuItem::AlarmPlateau);
        // AlarmeSHTPCVue latches the report: it is set to 1 below and only mnuResetAlarm_Click
        // clears it, so each alarm gives one report and one armStopAll.
        if (phase5 && alarmeSHT->isChecked() && reglages.activated(int(L)) && M1.AlarmeSHTPCVue == 0) {
            const QString n = QString::number(L + 1);
            // A channel value is written over 255, e.g. "LE2  Alarm SHT (PC) to 200/255".
            alarmwindow::report({QStringLiteral("LE") + n + QStringLiteral("  Alarm SHT (PC) to ") +
                                     QString::number(ValeurSHT) + (sht ? kDegrees : QStringLiteral("/255")),
                                 alarmeSHT, QStringLiteral("SHT (KORVA and PC) *"),
                                 QStringLiteral("LE") + n + QStringLiteral(" SHT (KORVA and PC)"), false});
            M1.AlarmeSHTPCVue = 1;
            runControl()->armStopAll();
        }
    } else {
        Picture5->hide();
        // Released only in phase 5, mirroring the request above.
        if (phase5)
            alarmRelay().requestLE1to6(RelaySource::Sht, false);
    }
}

void SHTPC::Picture5_Click()
{
    Picture5->hide();
    // Leaves the report latch set. mnuResetAlarm_Click is the path that clears it.
    alarmRelay().resetLE1to6();
}

void SHTPC::mnuResetAlarm_Click()
{
    Picture5_Click();
    // Closes the dialog box and clears the latch so that the next crossing reports again.
    forms().unload<BoiteDialogue>();
    M1.AlarmeSHTPCVue = 0;
}

void SHTPC::mnuQuit_Click()
{
    // The slider value goes to SHTConsigne.ini as one line, which setSHTConsigne reads back at
    // start-up.
    alarmwindow::save(QStringLiteral("SHTConsigne.ini"), SettingsWriter().text(QString::number(VScroll1[0]->value())));
    SettingsWriter status;
    for (QAction *a : mnuSHTLE)
        status.text(a->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (QAction *a : inputItems())
        status.text(a->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Eight more "0" lines follow the six engine checks and six input checks. The start-up hook
    // reads back only the first 12.
    status.text(QStringLiteral("0"), 8);
    alarmwindow::save(QStringLiteral("SHTPCStatusHal.ini"), status);
    // Hides rather than unloads, so Timer1 keeps running.
    hide();
}
