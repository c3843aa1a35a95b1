/*
 * Watches the LFC readings of the ticked light engines LE1..LE6 against a lower and an upper
 * slider. The constructor builds the controls and wires the timers; load starts four of them.
 * Timer2 restores the settings once after 50 ms and Timer3 hides the icon once after 2 s. Timer4
 * shows only the rows of activated LEs every 300 ms, and Timer1 redraws and applies the rule every
 * 200 ms, writing AlarmeLFCDetectee and the relay requests. Quit, and any close request, writes
 * the sliders and ticks to ConsSliderLCF.ini and hides the window.
 */
#include "alarms/controllfcalarm.h"

#include "alarms/alarmrelay.h"
#include "alarms/alarmwindow.h"
#include "platform/colors.h"
#include "platform/twips.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "windows/mousedown.h"
#include "state/softwaresettings.h"
#include "files/startupfiles.h"

namespace {
// The x of each LE column, 720 twips apart.
constexpr int kRowX[6] = {600, 1320, 2040, 2760, 3480, 4200};
constexpr std::uint32_t kDarkBlue = 0x800000;
constexpr std::uint32_t kDarkGreen = 0x008000;
const QString kFile = QStringLiteral("ConsSliderLCF.ini");
const QColor kValueText = Qt::black;
} // namespace

ControlLfcAlarm::ControlLfcAlarm(QWidget *parent) : Form(parent)
{
    QWidget *client = alarmwindow::frame(
        this, QStringLiteral("LFC Alarm Control") + QString(103, QLatin1Char(' ')) + QStringLiteral("Save --->"), 7545,
        8460, menuBar);
    drawing = alarmwindow::drawingSurface(client, 7545, 8460);
    mnuFile = menuBar->addMenu(QStringLiteral("File"));
    mnuResetAlarm = mnuFile->addAction(QStringLiteral("Reset Alarm"));
    mnuQuit = mnuFile->addAction(QStringLiteral("Quit"));
    connect(mnuResetAlarm, &QAction::triggered, this, &ControlLfcAlarm::ResetAlarm);
    connect(mnuQuit, &QAction::triggered, this, &ControlLfcAlarm::mnuQuit_Click);
    closeAs([this] { mnuQuit->trigger(); }); // no close box: a close request saves as Quit

    Label12 = alarmwindow::blinkLabel(client, 1200, 120, 2775, 255);
    Label2 = alarmwindow::label(client, QStringLiteral("LE Active : "), 600, 480, 1800, 255);
    Picture5 = alarmwindow::alarmIcon(client, 6405, 285);
    // A click on the icon resets the alarm, as the menu item does.
    onClick(Picture5, [this] { ResetAlarm(); });
    Label1 = alarmwindow::label(client, QStringLiteral("Alarm  (Reset)"), 6120, 960);

    FrameLecture = new QGroupBox(QStringLiteral(" LFC Read "), client);
    placeTwips(FrameLecture, 360, 1800, 4215, 615);
    std::array<QLabel **, 6> names{&Label6, &Label7, &Label8, &Label9, &Label10, &Label11};
    for (std::size_t n = 0; n < 6; ++n) {
        const int x = kRowX[n];
        *names[n] = alarmwindow::label(FrameLecture, QStringLiteral("LE-%1").arg(n + 1), x - 360 - 90, 300);
        Check1[n] = new QCheckBox(QStringLiteral(" "), client);
        placeTwips(Check1[n], x, 2520, 255, 255);
        Picture3[n] = new Picture(client);
        placeTwips(Picture3[n], x, 2880, 135, 4864);
        Picture3[n]->setBackColor(0xFFFFFF);
    }
    FrameReglage = new QGroupBox(QStringLiteral(" Adjust Alarm  "), client);
    placeTwips(FrameReglage, 5040, 1800, 2175, 615);
    LabelMin = alarmwindow::label(FrameReglage, QStringLiteral("Min"), 5520 - 5040, 300);
    LabelMax = alarmwindow::label(FrameReglage, QStringLiteral("Max"), 6480 - 5040, 300);
    for (int i = 0; i < 2; ++i) {
        // Both sliders start at 130 until Timer2 reads the file; the lower one sits at 5520 and
        // the upper at 6480.
        VScroll1[std::size_t(i)] = alarmwindow::levelSlider(client, 0, 255, 130, i == 0 ? 5520 : 6480, 2760, 255, 5175);
        Label3[std::size_t(i)] = alarmwindow::label(client, QStringLiteral("---"), i == 0 ? 5400 : 6360, 8040, 615, 255);
        Label3[std::size_t(i)]->setAutoFillBackground(true);
        setForeColor(Label3[std::size_t(i)], kValueText);
        // The value labels read "---" until a slider first changes.
        connect(VScroll1[std::size_t(i)], &QScrollBar::valueChanged, this,
                [this, i](int v) { Label3[std::size_t(i)]->setText(QString::number(v)); });
    }
    Check2 = new QCheckBox(QStringLiteral("Warning Indicator Active "), client);
    // Never shown, yet its tick is still read from and saved to the file.
    Check2->hide();

    // The timers are only wired here; load starts them.
    alarmwindow::onTimer(this, Timer1, 200, false, [this] { Timer1_Timer(); });
    alarmwindow::onTimer(this, Timer2, 50, true, [this] { Timer2_Timer(); });
    alarmwindow::onTimer(this, Timer3, 2000, true, [this] { Timer3_Timer(); });
    alarmwindow::onTimer(this, Timer4, 300, false, [this] { Timer4_Timer(); });
    alarmwindow::wireBlink(this, Label12, Timer5, Timer6, QStringLiteral("LFC Activated"), 13);
}

void ControlLfcAlarm::load()
{
    raise();
    for (QTimer *t : {&Timer1, &Timer2, &Timer3, &Timer4})
        t->start();
}

void ControlLfcAlarm::Timer1_Timer()
{
    const int lower = VScroll1[0]->value();
    const int upper = VScroll1[1]->value();
    // On the alarm red the value reads in white: dark text on pure red is hard to make out.
    const bool inverse = upper < lower;
    for (QLabel *l : Label3) {
        setBackColor(l, inverse ? vbColor(vb::Red) : kButtonFace);
        // The fore colour is set only when it differs, so each 200 ms tick does not reset it.
        if (foreColor(l) != (inverse ? QColor(Qt::white) : kValueText))
            setForeColor(l, inverse ? QColor(Qt::white) : kValueText);
    }

    drawing->cls();
    drawing->setDrawStyle(Picture::vbDot);
    // A limit line is drawn at 7640 - 18 per unit: a limit of 130 gives y 5300. The lower line
    // ends at 6000, the upper at 7000.
    drawing->line(480, 7640 - 18 * lower, 6000, 7640 - 18 * lower, kDarkBlue);
    drawing->line(480, 7640 - 18 * upper, 7000, 7640 - 18 * upper, kDarkBlue);
    drawing->setDrawStyle(Picture::vbSolid);

    for (std::size_t n = 0; n < 6; ++n) {
        Picture3[n]->cls();
        // The bar rises 19 twips per unit from 4750, so a reading of 100 fills it up to 2850. It
        // is green while the LE runs in phase 5 and blue otherwise.
        Picture3[n]->box(0, 4750, 135, 4750 - 19 * M1.ValLFC[n], M1.PhaseLE[n] == 5 ? kDarkGreen : kDarkBlue, true);
    }
    // LEAlarmeQTH is the LE chosen in the QTH window; it is shown 1-based.
    Label2->setText(QStringLiteral("LE Active : ") + QString::number(M1.LEAlarmeQTH + 1));

    // The flag is cleared each tick, so it reflects only this tick's readings; the first failing
    // LE sets it and ends the search.
    M1.AlarmeLFCDetectee = 0;
    for (std::size_t n = 0; n < 6; ++n)
        if (M1.PhaseLE[n] == 5 && Check1[n]->isChecked() && (M1.ValLFC[n] < lower || M1.ValLFC[n] > upper)) {
            M1.AlarmeLFCDetectee = 1;
            break;
        }

    // Only the LE Active carries this window's request; a change of the LE Active leaves
    // none behind on the one before.
    Picture5->setVisible(M1.AlarmeLFCDetectee == 1);
    for (int j = 0; j < 6; ++j)
        alarmRelay().request(RelaySource::Lfc, j, j == M1.LEAlarmeQTH && M1.AlarmeLFCDetectee == 1);
}

void ControlLfcAlarm::Timer2_Timer()
{
    Timer2.stop();
    // A missing file leaves the controls; a line that cannot be read leaves its control.
    if (!datafolder::isPresent(datafolder::filePath(kFile)))
        return;
    // The current values go in as held, which the loader has at hand for any line it cannot read.
    startupfiles::ConsSliderLCFFile held;
    for (std::size_t i = 0; i < 2; ++i)
        held.VScroll1[i] = VScroll1[i]->value();
    for (std::size_t n = 0; n < 6; ++n)
        held.Check1[n] = Check1[n]->isChecked();
    held.Check2 = Check2->isChecked();
    startupfiles::Scratch scratch;
    const startupfiles::ConsSliderLCFFile f = startupfiles::loadConsSliderLCF(scratch, held);
    // Setting a slider fires valueChanged, which also updates its value label.
    VScroll1[0]->setValue(f.VScroll1[0]);
    VScroll1[1]->setValue(f.VScroll1[1]);
    for (std::size_t n = 0; n < 6; ++n)
        Check1[n]->setChecked(f.Check1[n]);
    Check2->setChecked(f.Check2);
}

void ControlLfcAlarm::Timer3_Timer()
{
    // Timer1 sets the icon's visibility every 200 ms, so the icon comes back at once if the rule
    // still fails.
    Picture5->hide();
    Timer3.stop();
}

void ControlLfcAlarm::Timer4_Timer()
{
    const SoftwareSettings &reglages = softwareSettings();
    const auto names = leLabels();
    for (std::size_t n = 0; n < 6; ++n) {
        // Each row's bar, tick box and name follow whether the software settings activate that LE.
        const bool on = reglages.activated(int(n));
        Picture3[n]->setVisible(on);
        Check1[n]->setVisible(on);
        names[n]->setVisible(on);
    }
}

void ControlLfcAlarm::ResetAlarm()
{
    // The next Timer1 tick requests the relay again if a reading is still out of range.
    Picture5->hide();
    alarmRelay().resetLE1to6();
}

void ControlLfcAlarm::mnuQuit_Click()
{
    // The file holds nine items: the lower limit, the upper limit, the six ticks, then Check2. The
    // window hides even when the save fails.
    SettingsWriter w;
    for (QScrollBar *s : VScroll1)
        w.text(QString::number(s->value()));
    for (QCheckBox *b : Check1)
        w.text(b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    w.text(Check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    alarmwindow::save(kFile, w);
    hide();
}
