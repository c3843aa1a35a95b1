/*
 * Watches the four AD1 channels of the light engine chosen in its menu against a threshold slider.
 * Timer3 runs every 100 ms: it follows the menu and the activated LEs, redraws, and tests every
 * watched channel. A failing channel shows the icon. Once armed, which Timer2 does 3 s into a QTH
 * run, it also requests the relay for LE1..LE6. It reports each channel to the main window once
 * while the main QTH alarm item is checked, and arms the stop-all sequence. Quit, and any close
 * request, saves the threshold to Consigne.ini and the ticks to StatusHalogen.ini.
 */
#include "alarms/halogen.h"

#include "alarms/alarmrelay.h"
#include "alarms/alarmwindow.h"
#include "platform/colors.h"
#include "platform/twips.h"
#include "runcontrol/runcontrol.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/mousedown.h"
#include "windows/notstored.h"
#include "state/softwaresettings.h"

namespace {
// The x of each channel column, 720 twips apart.
constexpr int kChannelX[4] = {600, 1320, 2040, 2760};
constexpr std::uint32_t kDarkBlue = 0x800000;
constexpr std::uint32_t kDarkGreen = 0x008000;
} // namespace

Halogen::Halogen(QWidget *parent) : Form(parent)
{
    QWidget *client = alarmwindow::frame(this, QStringLiteral("  QTH Alarm Control"), 5760, 7410, menuBar);
    drawing = alarmwindow::drawingSurface(client, 5760, 7410);

    MnuFileHalogen = menuBar->addMenu(QStringLiteral("File"));
    mnuIDCarteAddonLPx = MnuFileHalogen->addMenu(QStringLiteral("Light Engine Selection"));
    // k is the 1-based LE number; its action is stored at k - 1.
    for (int k = 1; k <= 6; ++k) {
        QAction *a = mnuIDCarteAddonLPx->addAction(QStringLiteral("LE%1 active").arg(k));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, k] { mnuLPActive_Click(k); });
        mnuLPActive[std::size_t(k - 1)] = a;
    }
    MnuFileHalogen->addSeparator();
    mnuResetAlarm = MnuFileHalogen->addAction(QStringLiteral("Reset Alarm"));
    MnuFileHalogen->addSeparator();
    mnuQuitterHalogen = MnuFileHalogen->addAction(QStringLiteral("Quit"));
    connect(mnuResetAlarm, &QAction::triggered, this, &Halogen::ResetAlarmHalogen);
    connect(mnuQuitterHalogen, &QAction::triggered, this, &Halogen::mnuQuitterHalogen_Click);
    closeAs([this] { mnuQuitterHalogen->trigger(); }); // no close box: a close request saves as Quit

    Frame4 = new QGroupBox(QStringLiteral("  Channel  (AD1-X) "), client);
    placeTwips(Frame4, 360, 480, 2895, 495);
    for (int c = 0; c < 4; ++c) {
        const int x = kChannelX[c];
        // The channel digit is placed inside Frame4, whose left edge is at 360.
        Label1[c] = alarmwindow::label(Frame4, QString::number(c), x - 360 + 30, 240);
        Check1[c] = new QCheckBox(client);
        placeTwips(Check1[c], x, 1080, 255, 255);
        Picture1[c] = new Picture(client);
        placeTwips(Picture1[c], x, 1680, 135, 4830);
        Picture1[c]->setBackColor(0xFFFFFF);
        // Each value label is centred under its bar: 495 wide, starting 180 left of the column.
        Label78[c] = alarmwindow::label(client, QStringLiteral("---"), x - 180, 6960, 495, 255);
        Label78[c]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    // The fifth label shows the threshold under the slider at 3600.
    Label78[4] = alarmwindow::label(client, QStringLiteral("---"), 3480, 6960, 495, 255);
    // The threshold starts at 1, and the test is v < t, so at 1 only a reading of 0 fails.
    VScroll1 = alarmwindow::levelSlider(client, 1, 255, 1, 3600, 1560, 255, 5175);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { Label78[4]->setText(QString::number(v)); });

    // The empty widget is created before the icon at the same place, so the icon lies on top. Both
    // reset on a click, so a click there resets whether the icon shows or not.
    Picture3 = new QWidget(client);
    placeTwips(Picture3, 4680, 360, 480, 480);
    Picture5 = alarmwindow::alarmIcon(client, 4680, 360);
    Label36 = alarmwindow::label(client, QStringLiteral("Alarm  (Reset)"), 4440, 1020);
    onClick(Picture5, [this] { ResetAlarmHalogen(); });
    onClick(Picture3, [this] { ResetAlarmHalogen(); });

    Label2 = alarmwindow::blinkLabel(client, 600, 120, 2895, 255);
    new NotStoredNotice(client, {QStringLiteral("Consigne.ini"), QStringLiteral("StatusHalogen.ini")}, 4020, 1440,
                        1620, 1800);

    // Timer2 is started only by Timer3, while the QTH runs.
    alarmwindow::onTimer(this, Timer2, 3000, true, [this] { Timer2_Timer(); });
    alarmwindow::onTimer(this, Timer3, 100, false, [this] { Timer3_Timer(); });
    alarmwindow::wireBlink(this, Label2, Timer4, Timer5, QStringLiteral("QTH-Lamp Activated"), 18);
}

void Halogen::load()
{
    raise();
    // Loading resets first, which rewrites Dialogue.txt and resets the relay, before the loop
    // starts.
    ResetAlarmHalogen();
    Timer3.start();
}

void Halogen::mnuLPActive_Click(int k)
{
    if (k < 1 || k > 6)
        return;
    // The other items keep their ticks; an item cannot be unticked from the menu.
    mnuLPActive[std::size_t(k - 1)]->setChecked(true);
    M1.LEAlarmeQTH = u8(k - 1);
    M1.QTHChoixLE = 1;
}

void Halogen::Timer2_Timer()
{
    // The 3 s delay has passed without the run stopping; from now on failures reach the relay and
    // the report.
    AlarmeQTHArmee = 1;
    Timer2.stop();
}

void Halogen::Timer3_Timer()
{
    const SoftwareSettings &reglages = softwareSettings();
    QAction *alarmeQTH = mainView().menuItem(MainMenuItem::AlarmHalogen);
    for (std::size_t k = 0; k < 6; ++k)
        mnuLPActive[k]->setVisible(reglages.activated(int(k)));
    // The highest ticked item wins; none ticked keeps the light engine.
    for (std::size_t k = 0; k < 6; ++k)
        if (mnuLPActive[k]->isChecked())
            M1.LEAlarmeQTH = u8(k);
    // Any index up to 6 sets QTHChoixLE; a larger one leaves it as it was.
    if (M1.LEAlarmeQTH <= 6)
        M1.QTHChoixLE = 1;
    // The index is capped at 7 for the per-LE arrays; channelValue accepts up to 8.
    const auto L = std::size_t(std::min<int>(M1.LEAlarmeQTH, 7));
    for (std::size_t c = 0; c < 4; ++c) {
        Picture1[c]->setVisible(Check1[c]->isChecked());
        Label78[c]->setVisible(Check1[c]->isChecked());
    }
    setWindowTitle(M1.CdeQTH[L] == 1 ? QStringLiteral("  QTH Alarm Control  (QTH=ON)")
                                     : QStringLiteral("  QTH Alarm Control  (QTH=OFF)"));

    const int t = VScroll1->value();
    drawing->cls();
    drawing->setDrawStyle(Picture::vbDot);
    // The threshold line is drawn at 6440 - 18 per unit: a threshold of 100 gives y 4640.
    drawing->line(380, 6440 - 18 * t, 4100, 6440 - 18 * t, kDarkBlue);
    drawing->setDrawStyle(Picture::vbSolid);

    const bool qthRunning = M1.PhaseLE[L] == 5 && M1.CdeQTH[L] == 1;
    bool failure = false;
    for (int c = 0; c < 4; ++c) {
        const int v = alarmwindow::channelValue(int(L), c);
        Picture1[std::size_t(c)]->cls();
        // The bar reaches 4708 - 18 per unit from 4830. A reading of 0 still leaves a 122-twip
        // strip, and 255 reaches 118.
        Picture1[std::size_t(c)]->box(0, 4830, 135, 4708 - 18 * v, kDarkGreen, true);
        Label78[std::size_t(c)]->setText(QString::number(v));
        // A channel fails only when an LE is chosen, the QTH runs, the channel is watched and its
        // reading is under the threshold.
        if (!(M1.QTHChoixLE == 1 && qthRunning && Check1[std::size_t(c)]->isChecked() && v < t))
            continue;
        // The failure counts even before arming, so the icon shows during the 3 s delay without
        // any relay request or report.
        failure = true;
        if (AlarmeQTHArmee != 1)
            continue;
        alarmRelay().requestLE1to6(RelaySource::Qth, true);
        // Once a channel's AlarmeQTHVue is 1, later ticks skip its report while it stays so.
        if (alarmeQTH->isChecked() && M1.AlarmeQTHVue[std::size_t(c)] == 0) {
            alarmwindow::report({QStringLiteral("AD%1  QTH-Alarm Lamp ").arg(c), alarmeQTH,
                                 QStringLiteral("QTH-Lamp *"), QStringLiteral("LE%1 QTH-Lamp").arg(L + 1), false});
            M1.AlarmeQTHVue[std::size_t(c)] = 1;
            // The stop-all sequence is armed after each report.
            runControl()->armStopAll();
        }
    }
    Picture5->setVisible(failure);

    // Enabling the running delay does not restart its count.
    if (qthRunning) {
        if (!Timer2.isActive())
            Timer2.start();
    } else {
        // Leaving the run disarms at once, so the next run waits the full 3 s again.
        AlarmeQTHArmee = 0;
    }

    // In phase 6 the QTH commands of all six LEs are cleared, and so is the relay unless it is
    // held.
    if (M1.PhaseLE[L] == 6) {
        for (std::size_t j = 0; j < 6; ++j)
            M1.CdeQTH[j] = 0;
        alarmRelay().clearLE1to6UnlessHeld();
    }
}

void Halogen::ResetAlarmHalogen()
{
    Picture5->hide();
    alarmwindow::writeDialogue();
    alarmRelay().resetLE1to6();
}

void Halogen::mnuQuitterHalogen_Click()
{
    // Consigne.ini holds one item, the threshold.
    alarmwindow::save(QStringLiteral("Consigne.ini"), SettingsWriter().text(QString::number(VScroll1->value())));
    SettingsWriter status;
    // StatusHalogen.ini starts with the six menu ticks, then the four channel ticks.
    for (QAction *a : mnuLPActive)
        status.text(a->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (QCheckBox *b : Check1)
        status.text(b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    status.text(QStringLiteral("0"), 8);
    alarmwindow::save(QStringLiteral("StatusHalogen.ini"), status);
    // Quitting also resets the alarm before the window hides.
    ResetAlarmHalogen();
    hide();
}
