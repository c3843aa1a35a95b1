// The QTH, LFC and PC-side SHT alarm windows: their rules tick by tick, with the test clock
// and direct ticks.
#include "alarmrig.h"
#include "alarms/alarmrelay.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "platform/colors.h"
#include "platform/twips.h"
#include "windows/boitedialogue.h"
#include "shell/paramlogicielvb.h"
#include "state/module1.h"
#include "testmain.h"

#include <QImage>
#include <QTest>

namespace {
std::array<int, 6> relays()
{
    std::array<int, 6> r{};
    for (std::size_t j = 0; j < 6; ++j)
        r[j] = M1.CdeRelaisAlarme[j];
    return r;
}
const std::array<int, 6> kAllOn{1, 1, 1, 1, 1, 1};
const std::array<int, 6> kAllOff{};
} // namespace

namespace {
// LE2 watched, channel 1 ticked, threshold 100, LE2 in phase 5 with its QTH relay on.
Halogen *watching(AlarmRig &rig)
{
    rig.activate(1);
    Halogen *h = forms().get<Halogen>();
    h->mnuLPActive[1]->trigger();
    h->Check1[1]->setChecked(true);
    h->VScroll1->setValue(100);
    M1.PhaseLE[1] = 5;
    M1.CdeQTH[1] = 1;
    return h;
}
} // namespace

class HalogenTest : public QObject {
    Q_OBJECT
private slots:
    void channelRule_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("relay");
        QTest::addColumn<bool>("reported");
        QTest::newRow("equal to the threshold") << 5 << 100 << 100 << true << true << false << false << false;
        QTest::newRow("one below, armed") << 5 << 100 << 99 << true << true << true << true << true;
        QTest::newRow("below, in the grace") << 5 << 100 << 10 << false << true << true << false << false;
        QTest::newRow("below, switch off") << 5 << 100 << 10 << true << false << true << true << false;
        QTest::newRow("threshold 255, reading 254") << 5 << 255 << 254 << true << true << true << true << true;
        QTest::newRow("threshold 255, no sensor") << 5 << 255 << 255 << true << true << false << false << false;
        // The first tick of the rest after a stop: the QTH is still on, nothing is watched.
        QTest::newRow("one below, armed, phase 6") << 6 << 100 << 99 << true << true << false << false << false;
    }
    void channelRule()
    {
        QFETCH(int, phase);
        QFETCH(int, threshold);
        QFETCH(int, value);
        QFETCH(bool, armed);
        QFETCH(bool, switchOn);
        QFETCH(bool, icon);
        QFETCH(bool, relay);
        QFETCH(bool, reported);
        AlarmRig rig;
        Halogen *h = watching(rig);
        M1.PhaseLE[1] = u8(phase);
        h->VScroll1->setValue(threshold);
        M1.ValIR[1] = u8(value);
        if (switchOn)
            rig.log->mnuAlarmHalogen->trigger();
        h->AlarmeQTHArmee = armed ? 1 : 0;
        h->Timer3_Timer();
        QCOMPARE(h->Picture5->isVisibleTo(h), icon);
        QCOMPARE(relays(), relay ? kAllOn : kAllOff);
        QCOMPARE(M1.CdeRelaisAlarme[6], u8(0)); // LE7 and LE8 are never switched
        const QStringList lines = reported ? QStringList{QStringLiteral("AD1  QTH-Alarm Lamp ")} : QStringList();
        QCOMPARE(rig.errors(), lines);
        QCOMPARE(rig.histo(), lines);
        QCOMPARE(rig.rc->Timer16.isActive(), reported);
        QCOMPARE(rig.log->mnuAlarmHalogen->text(), reported ? QStringLiteral("QTH-Lamp *") : QStringLiteral("QTH-Lamps"));
        if (reported) {
            QCOMPARE(forms().get<BoiteDialogue>()->Label2->text(), QStringLiteral("LE2 QTH-Lamp"));
            QVERIFY(forms().get<BoiteDialogue>()->isVisible());
        }
        QCOMPARE(h->Label78[1]->text(), QString::number(value));
        QCOMPARE(h->windowTitle(), QStringLiteral("  QTH Alarm Control  (QTH=ON)"));
    }

    // Two channels below the threshold: two reports in channel order in one tick, none
    // again at the next tick or after a reset, which the next tick undoes.
    void twoChannelsReportOnceInOrder()
    {
        AlarmRig rig;
        Halogen *h = watching(rig);
        h->Check1[0]->setChecked(true);
        h->Check1[3]->setChecked(true);
        M1.ValVIS[1] = 5;
        M1.ValIR[1] = 200;
        M1.ValAD1[1] = 7;
        rig.log->mnuAlarmHalogen->trigger();
        h->AlarmeQTHArmee = 1;
        h->Timer3_Timer();
        const QStringList two{QStringLiteral("AD0  QTH-Alarm Lamp "), QStringLiteral("AD3  QTH-Alarm Lamp ")};
        QCOMPARE(rig.errors(), two);
        h->mnuResetAlarm->trigger();
        QCOMPARE(relays(), kAllOff);
        QVERIFY(!h->Picture5->isVisibleTo(h));
        h->Timer3_Timer();
        QCOMPARE(rig.errors(), two);
        QCOMPARE(relays(), kAllOn);
        QVERIFY(h->Picture5->isVisibleTo(h));
    }

    // The grace: the loop enables the real Timer2 at every tick while the condition holds,
    // which does not restart its count; it arms the alarm when it fires, 3 s after the first
    // enabling. A tick without the condition disarms.
    void graceOfThreeSeconds()
    {
        AlarmRig rig;
        Halogen *h = watching(rig);
        M1.ValIR[1] = 10;
        QCOMPARE(h->Timer2.interval(), 3000);
        h->Timer3_Timer();
        QVERIFY(h->Timer2.isActive());
        const int id = h->Timer2.timerId();
        for (int tick = 0; tick < 29; ++tick)
            h->Timer3_Timer();
        QCOMPARE(h->Timer2.timerId(), id); // the count runs from the first enabling
        QCOMPARE(relays(), kAllOff);
        h->Timer2_Timer(); // it fires
        QVERIFY(!h->Timer2.isActive());
        QCOMPARE(h->AlarmeQTHArmee, u8(1));
        h->Timer3_Timer();
        QCOMPARE(relays(), kAllOn);
        QVERIFY(h->Timer2.isActive()); // enabled again, which keeps it armed
        M1.CdeQTH[1] = 0;
        h->Timer3_Timer();
        QCOMPARE(h->AlarmeQTHArmee, u8(0));
    }

    // The highest ticked item is watched; ticking LE3 then LE2 leaves LE3.
    void highestTickedItemWins()
    {
        AlarmRig rig;
        Halogen *h = forms().get<Halogen>();
        h->mnuLPActive[2]->trigger();
        h->mnuLPActive[1]->trigger();
        QVERIFY(h->mnuLPActive[2]->isChecked());
        h->Timer3_Timer();
        QCOMPARE(M1.LEAlarmeQTH, u8(2));
        h->mnuLPActive[2]->trigger(); // a ticked item stays ticked
        QVERIFY(h->mnuLPActive[2]->isChecked());
        QVERIFY(!h->mnuLPActive[1]->isVisible()); // LE2 is not activated: hidden but watched if highest
    }

    // The first and the last item of the LE selection, ticked with another: the highest
    // ticked is watched, and a lamp failure on it names it in the alarm box.
    void firstAndLastItem_data()
    {
        QTest::addColumn<QList<int>>("ticked"); // item indexes, in the order ticked
        QTest::addColumn<int>("watched");
        QTest::newRow("LE1 alone") << QList<int>{0} << 0;
        QTest::newRow("LE6, then LE1") << QList<int>{5, 0} << 5;
        QTest::newRow("LE1, then LE6") << QList<int>{0, 5} << 5;
    }
    void firstAndLastItem()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(int, watched);
        AlarmRig rig;
        Halogen *h = forms().get<Halogen>();
        for (int k : ticked)
            h->mnuLPActive[std::size_t(k)]->trigger();
        h->Check1[1]->setChecked(true);
        h->VScroll1->setValue(100);
        const auto j = std::size_t(watched);
        M1.PhaseLE[j] = 5;
        M1.CdeQTH[j] = 1;
        M1.ValIR[j] = 99;
        rig.log->mnuAlarmHalogen->trigger();
        h->AlarmeQTHArmee = 1;
        h->Timer3_Timer();
        QCOMPARE(M1.LEAlarmeQTH, u8(watched));
        QCOMPARE(relays(), kAllOn);
        QCOMPARE(forms().get<BoiteDialogue>()->Label2->text(), QStringLiteral("LE%1 QTH-Lamp").arg(watched + 1));
    }

    // The watched light engine in phase 6: the QTH relays of LE1..LE6 go off, those of
    // running light engines included, and so do the alarm relay requests whose source no
    // longer sees its alarm.
    void phaseSixSwitchesTheRelaysOff()
    {
        AlarmRig rig;
        Halogen *h = watching(rig);
        M1.CdeQTH = {1, 1, 1, 1, 1, 1, 1, 1, 0};
        M1.PhaseLE[1] = 6;
        M1.PhaseLE[3] = 5;
        alarmRelay().requestLE1to6(RelaySource::Qth, true);
        alarmRelay().request(RelaySource::HardwareTest, 4, true);
        h->Timer3_Timer();
        for (std::size_t j = 0; j < 6; ++j)
            QCOMPARE(M1.CdeQTH[j], u8(0));
        QCOMPARE(M1.CdeQTH[6], u8(1));
        QCOMPARE(relays(), kAllOff);
        QVERIFY(!rig.rc->Timer16.isActive());
    }

    // The dotted threshold line lies at the slider's level, 18 twips a step above 6440, in
    // dark blue, and nowhere else.
    void thresholdLineAtTheSliderLevel_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::newRow("bottom end, 1") << 1;
        QTest::newRow("100") << 100;
        QTest::newRow("top end, 255") << 255;
    }
    void thresholdLineAtTheSliderLevel()
    {
        QFETCH(int, threshold);
        AlarmRig rig;
        Halogen *h = forms().get<Halogen>();
        h->VScroll1->setValue(threshold);
        h->Timer3_Timer();
        const QImage &image = h->drawing->image();
        const QRgb darkBlue = vbColor(0x800000).rgb();
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == darkBlue) {
                    rows << y;
                    break;
                }
        QCOMPARE(rows, QList<int>{twipsToPx(6440 - 18 * threshold)});
    }
};
ORBELA_TEST(HalogenTest)

// What the QTH and the PC-side SHT windows share: their loops, and the LE items of their
// File menu, which follow the activated boxes of the software settings.
class AlarmWindowLoopsTest : public QObject {
    Q_OBJECT

    static std::array<QAction *, 6> leItems(int which)
    {
        return which == 0 ? forms().get<Halogen>()->mnuLPActive : forms().get<SHTPC>()->mnuSHTLE;
    }
    static void tick(int which)
    {
        if (which == 0)
            forms().get<Halogen>()->Timer3_Timer();
        else
            forms().get<SHTPC>()->Timer1_Timer();
    }

private slots:
    void loopsRunFromLoading_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("interval");
        QTest::newRow("QTH supervision loop") << 0 << 100;
        QTest::newRow("SHT loop") << 1 << 100;
        QTest::newRow("LFC rule") << 2 << 200;
        QTest::newRow("LFC rows") << 3 << 300;
    }
    void loopsRunFromLoading()
    {
        QFETCH(int, which);
        QFETCH(int, interval);
        AlarmRig rig;
        const std::array<QTimer *, 4> loops{&forms().get<Halogen>()->Timer3, &forms().get<SHTPC>()->Timer1,
                                            &forms().get<ControlLfcAlarm>()->Timer1,
                                            &forms().get<ControlLfcAlarm>()->Timer4};
        QTimer *loop = loops[std::size_t(which)];
        QVERIFY(loop->isActive());
        QVERIFY(!loop->isSingleShot());
        QCOMPARE(loop->interval(), interval);
    }

    // Each item "LEk active" shows exactly while LEk is activated, whichever are.
    void leItemsFollowTheirLE_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QList<int>>("activated");
        for (int which : {0, 1}) {
            const char *window = which == 0 ? "QTH" : "SHT";
            QTest::addRow("%s, LE1 only", window) << which << QList<int>{0};
            QTest::addRow("%s, LE2 and LE6", window) << which << QList<int>{1, 5};
            QTest::addRow("%s, LE3 to LE5", window) << which << QList<int>{2, 3, 4};
            QTest::addRow("%s, none", window) << which << QList<int>{};
        }
    }
    void leItemsFollowTheirLE()
    {
        QFETCH(int, which);
        QFETCH(QList<int>, activated);
        AlarmRig rig;
        for (int j = 0; j < 8; ++j)
            rig.activate(j, activated.contains(j));
        tick(which);
        const std::array<QAction *, 6> items = leItems(which);
        for (int k = 0; k < 6; ++k)
            QCOMPARE(items[std::size_t(k)]->isVisible(), activated.contains(k));
    }
};
ORBELA_TEST(AlarmWindowLoopsTest)

// The alarm icon resets its window's alarm at a left click only; the other buttons leave
// the icon and the relays as they are.
class AlarmIconClickTest : public QObject {
    Q_OBJECT
private slots:
    void iconResetsAtALeftClickOnly_data()
    {
        QTest::addColumn<bool>("qth"); // else the LFC window
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("reset");
        QTest::newRow("QTH, left") << true << int(Qt::LeftButton) << true;
        QTest::newRow("QTH, right") << true << int(Qt::RightButton) << false;
        QTest::newRow("QTH, middle") << true << int(Qt::MiddleButton) << false;
        QTest::newRow("LFC, left") << false << int(Qt::LeftButton) << true;
        QTest::newRow("LFC, right") << false << int(Qt::RightButton) << false;
        QTest::newRow("LFC, middle") << false << int(Qt::MiddleButton) << false;
    }
    void iconResetsAtALeftClickOnly()
    {
        QFETCH(bool, qth);
        QFETCH(int, button);
        QFETCH(bool, reset);
        AlarmRig rig;
        QWidget *icon = nullptr;
        std::array<int, 6> on{};
        if (qth) {
            Halogen *h = watching(rig);
            M1.ValIR[1] = 10;
            h->AlarmeQTHArmee = 1;
            h->Timer3_Timer();
            icon = h->Picture5;
            on = kAllOn;
        } else {
            auto *w = forms().get<ControlLfcAlarm>();
            w->Timer2.stop();
            w->VScroll1[0]->setValue(100);
            w->VScroll1[1]->setValue(200);
            w->Check1[2]->setChecked(true);
            M1.PhaseLE[2] = 5;
            M1.ValLFC[2] = 99;
            M1.LEAlarmeQTH = 2;
            w->Timer1_Timer();
            icon = w->Picture5;
            on = {0, 0, 1, 0, 0, 0};
        }
        QVERIFY(icon->isVisibleTo(icon->window()));
        QCOMPARE(relays(), on);
        QTest::mouseClick(icon, Qt::MouseButton(button), {}, QPoint(5, 5));
        QCOMPARE(icon->isVisibleTo(icon->window()), !reset);
        QCOMPARE(relays(), reset ? kAllOff : on);
    }
};
ORBELA_TEST(AlarmIconClickTest)

class ControlLfcAlarmTest : public QObject {
    Q_OBJECT
private slots:
    // Limits 100 and 200, LE3 ticked: a reading on a limit is inside, one step beyond is
    // outside, and only in phase 5. LE3's row is hidden (not activated) and still counts.
    void window_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("lfc");
        QTest::addColumn<bool>("alarm");
        QTest::newRow("Min-1, phase 5") << 5 << 99 << true;
        QTest::newRow("Min, phase 5") << 5 << 100 << false;
        QTest::newRow("Max, phase 5") << 5 << 200 << false;
        QTest::newRow("Max+1, phase 5") << 5 << 201 << true;
        QTest::newRow("Min-1, phase 4") << 4 << 99 << false;
        QTest::newRow("Max+1, phase 6") << 6 << 201 << false;
        QTest::newRow("Max+1, phase 0") << 0 << 201 << false;
    }
    void window()
    {
        QFETCH(int, phase);
        QFETCH(int, lfc);
        QFETCH(bool, alarm);
        AlarmRig rig;
        auto *w = forms().get<ControlLfcAlarm>();
        w->Timer2.stop();
        w->VScroll1[0]->setValue(100);
        w->VScroll1[1]->setValue(200);
        w->Check1[2]->setChecked(true);
        M1.PhaseLE[2] = u8(phase);
        M1.ValLFC[2] = u8(lfc);
        M1.LEAlarmeQTH = 4; // the LE Active: LE5
        w->Timer4_Timer();
        QVERIFY(!w->Check1[2]->isVisibleTo(w));
        w->Timer1_Timer();
        QCOMPARE(M1.AlarmeLFCDetectee, u8(alarm));
        QCOMPARE(w->Picture5->isVisibleTo(w), alarm);
        // Only the LE Active's relay follows the window.
        QCOMPARE(relays(), alarm ? (std::array<int, 6>{0, 0, 0, 0, 1, 0}) : kAllOff);
        QCOMPARE(w->Label2->text(), QStringLiteral("LE Active : 5"));
        QCOMPARE(w->Label3[0]->text(), QStringLiteral("100"));
        QCOMPARE(backColor(w->Label3[0]), kButtonFace);
        // A new LE Active leaves no request behind on the old one.
        M1.LEAlarmeQTH = 0;
        w->Timer1_Timer();
        QCOMPARE(relays(), alarm ? (std::array<int, 6>{1, 0, 0, 0, 0, 0}) : kAllOff);
        // A reset holds until the next tick.
        w->mnuResetAlarm->trigger();
        QCOMPARE(relays(), kAllOff);
        w->Timer1_Timer();
        QCOMPARE(M1.CdeRelaisAlarme[0], u8(alarm));
    }

    // LE1 and LE6, the first and the last row: ticked, outside the limits in phase 5 and the
    // LE Active, each alone raises the alarm and its own relay.
    void firstAndLastRow_data()
    {
        QTest::addColumn<int>("j");
        QTest::newRow("LE1") << 0;
        QTest::newRow("LE6") << 5;
    }
    void firstAndLastRow()
    {
        QFETCH(int, j);
        AlarmRig rig;
        auto *w = forms().get<ControlLfcAlarm>();
        w->Timer2.stop();
        w->VScroll1[0]->setValue(100);
        w->VScroll1[1]->setValue(200);
        const auto jj = std::size_t(j);
        w->Check1[jj]->setChecked(true);
        M1.PhaseLE[jj] = 5;
        M1.ValLFC[jj] = 201;
        M1.LEAlarmeQTH = u8(j);
        w->Timer1_Timer();
        QCOMPARE(M1.AlarmeLFCDetectee, u8(1));
        QVERIFY(w->Picture5->isVisibleTo(w));
        std::array<int, 6> only{};
        only[jj] = 1;
        QCOMPARE(relays(), only);
        M1.ValLFC[jj] = 200;
        w->Timer1_Timer();
        QCOMPARE(M1.AlarmeLFCDetectee, u8(0));
        QCOMPARE(relays(), kAllOff);
    }

    // The window's own reading of its file, 50 ms after loading: what reads sets the
    // controls, a line that cannot be read leaves what its control holds.
    void readingKeepsWhatItCannotRead()
    {
        AlarmRig rig;
        auto *w = forms().get<ControlLfcAlarm>();
        w->Timer2.stop();
        w->VScroll1[0]->setValue(20);
        w->VScroll1[1]->setValue(88);
        w->Check1[1]->setChecked(true);
        w->Check2->setChecked(true);
        rig.write(QStringLiteral("ConsSliderLCF.ini"), "25\r\nx88\r\n1\r\n?\r\n0\r\n0\r\n0\r\n1\r\n");
        w->Timer2_Timer();
        QVERIFY(!w->Timer2.isActive());
        QCOMPARE(w->VScroll1[0]->value(), 25);
        QCOMPARE(w->VScroll1[1]->value(), 88);
        QVERIFY(w->Check1[0]->isChecked());
        QVERIFY(w->Check1[1]->isChecked()); // "?"
        QVERIFY(!w->Check1[2]->isChecked());
        QVERIFY(w->Check1[5]->isChecked());
        QVERIFY(w->Check2->isChecked()); // line 9 missing
    }

    // The value labels are red only while the lower limit stands above the upper one.
    void valueLabelsRedWhenTheLimitsCross_data()
    {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<bool>("red");
        QTest::newRow("lower above upper") << 101 << 100 << true;
        QTest::newRow("equal limits") << 100 << 100 << false;
        QTest::newRow("lower below upper") << 99 << 100 << false;
    }
    void valueLabelsRedWhenTheLimitsCross()
    {
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(bool, red);
        AlarmRig rig;
        auto *w = forms().get<ControlLfcAlarm>();
        w->Timer2.stop();
        w->VScroll1[0]->setValue(lower);
        w->VScroll1[1]->setValue(upper);
        w->Timer1_Timer();
        for (QLabel *l : w->Label3) {
            QCOMPARE(backColor(l), red ? vbColor(vb::Red) : kButtonFace);
            QCOMPARE(foreColor(l), red ? QColor(Qt::white) : QColor(Qt::black));
        }
    }

    // Each LE's bar shows its LFC reading, dark green while the LE runs (phase 5) and dark
    // blue in every other phase.
    void barGreenOnlyWhileTheLERuns_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("green");
        QTest::newRow("phase 0, idle") << 0 << false;
        QTest::newRow("phase 4, starting") << 4 << false;
        QTest::newRow("phase 5, running") << 5 << true;
        QTest::newRow("phase 6, resting") << 6 << false;
    }
    void barGreenOnlyWhileTheLERuns()
    {
        QFETCH(int, phase);
        QFETCH(bool, green);
        AlarmRig rig;
        auto *w = forms().get<ControlLfcAlarm>();
        w->Timer2.stop();
        M1.PhaseLE[3] = u8(phase);
        M1.ValLFC[3] = 100; // up to 4750 - 1900 twips
        w->Timer1_Timer();
        const QImage &bar = w->Picture3[3]->image();
        QCOMPARE(QColor(bar.pixel(twipsToPx(60), twipsToPx(3800))), vbColor(green ? 0x008000 : 0x800000));
    }

    // The default limits (lower 130 above upper 30) turn both value labels red; with no
    // light engine ticked nothing alarms.
    void defaultLimitsAreRed()
    {
        AlarmRig rig;
        auto *w = forms().get<ControlLfcAlarm>();
        w->VScroll1[1]->setValue(30);
        M1.PhaseLE.fill(5);
        w->Timer1_Timer();
        QCOMPARE(backColor(w->Label3[0]), vbColor(vb::Red));
        QCOMPARE(backColor(w->Label3[1]), vbColor(vb::Red));
        // Read in white on the red, in black again once the limits are in order.
        QCOMPARE(foreColor(w->Label3[0]), QColor(Qt::white));
        QCOMPARE(M1.AlarmeLFCDetectee, u8(0));
        w->Check1[5]->setChecked(true);
        w->Timer1_Timer();
        QCOMPARE(M1.AlarmeLFCDetectee, u8(1));
    }
};
ORBELA_TEST(ControlLfcAlarmTest)

class SHTPCTest : public QObject {
    Q_OBJECT

    // LE3 watched and activated, reference 40.
    static SHTPC *watching(AlarmRig &rig, QAction *(*input)(SHTPC *))
    {
        rig.activate(2);
        SHTPC *w = forms().get<SHTPC>();
        w->mnuSHTLE[2]->trigger();
        input(w)->trigger();
        w->VScroll1[0]->setValue(40);
        return w;
    }

private slots:
    void rule_data()
    {
        QTest::addColumn<bool>("sht");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("activated");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("relay");
        QTest::addColumn<QString>("report");
        QTest::newRow("SHT at the reference") << true << 40 << 5 << true << true << false << false << "";
        QTest::newRow("SHT one above") << true << 41 << 5 << true << true << true << true << "LE3  Alarm SHT (PC) to 41\u00B0C";
        QTest::newRow("SHT above, phase 4") << true << 41 << 4 << true << true << true << false << "";
        QTest::newRow("SHT above, switch off") << true << 90 << 5 << false << true << true << true << "";
        QTest::newRow("SHT above, LE not activated") << true << 90 << 5 << true << false << true << true << "";
        QTest::newRow("SHT without sensor") << true << 255 << 5 << true << true << false << false << "";
        QTest::newRow("channel at the reference") << false << 40 << 5 << true << true << false << false << "";
        QTest::newRow("channel one above") << false << 41 << 5 << true << true << true << true << "LE3  Alarm SHT (PC) to 41/255";
    }
    void rule()
    {
        QFETCH(bool, sht);
        QFETCH(int, value);
        QFETCH(int, phase);
        QFETCH(bool, switchOn);
        QFETCH(bool, activated);
        QFETCH(bool, icon);
        QFETCH(bool, relay);
        QFETCH(QString, report);
        AlarmRig rig;
        SHTPC *w = watching(rig, sht ? +[](SHTPC *s) { return s->mnuHolderThermo; }
                                     : +[](SHTPC *s) { return s->mnuSHTChannel[2]; });
        rig.activate(2, activated);
        if (switchOn)
            rig.log->mnuAlarmPlateau->trigger();
        (sht ? M1.TempSHT : M1.ValRH)[2] = u8(value);
        M1.PhaseLE[2] = u8(phase);
        w->Timer1_Timer();
        QCOMPARE(w->Picture5->isVisibleTo(w), icon);
        QCOMPARE(relays(), relay ? kAllOn : kAllOff);
        const QStringList lines = report.isEmpty() ? QStringList() : QStringList{report};
        QCOMPARE(rig.errors(), lines);
        QCOMPARE(rig.histo(), lines);
        QCOMPARE(M1.AlarmeSHTPCVue, u8(!report.isEmpty()));
        QCOMPARE(rig.rc->Timer16.isActive(), !report.isEmpty());
        QCOMPARE(rig.log->mnuAlarmPlateau->text(),
                 report.isEmpty() ? QStringLiteral("SHT (KORVA and PC)") : QStringLiteral("SHT (KORVA and PC) *"));
        QCOMPARE(w->Label5->text(), QString::number(value == 255 && sht ? 0 : value) + (sht ? "\u00B0C" : ""));
        QCOMPARE(w->Label6->text(), sht ? QStringLiteral("40\u00B0C") : QStringLiteral("40"));
        QCOMPARE(w->Label2->text(), sht ? QStringLiteral("SHT") : QStringLiteral("Channel 2"));
        QCOMPARE(w->windowTitle(), sht ? QStringLiteral(" SHT Alarm Control") : QStringLiteral(" Alarm Control"));
        if (!report.isEmpty())
            QCOMPARE(forms().get<BoiteDialogue>()->Label2->text(), QStringLiteral("LE3 SHT (KORVA and PC)"));
    }

    // The watched LE's own SHT limit, as its controller sent it, is drawn in red with its
    // label on the SHT input only, and only when the controller sent one.
    void korvaLimitDrawnWhenTheLEHasOne_data()
    {
        QTest::addColumn<bool>("sht");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("montree");
        QTest::newRow("SHT, limit 55") << true << 55 << true;
        QTest::newRow("SHT, limit 1") << true << 1 << true;
        QTest::newRow("SHT, no limit") << true << 0 << false;
        QTest::newRow("channel, limit 55") << false << 55 << false;
    }
    void korvaLimitDrawnWhenTheLEHasOne()
    {
        QFETCH(bool, sht);
        QFETCH(int, limit);
        QFETCH(bool, montree);
        AlarmRig rig;
        SHTPC *w = watching(rig, sht ? +[](SHTPC *s) { return s->mnuHolderThermo; }
                                     : +[](SHTPC *s) { return s->mnuSHTChannel[2]; });
        M1.SHTMax[2] = u8(limit);
        M1.TempSHT[2] = 30;
        M1.PhaseLE[2] = 5;
        w->Timer1_Timer();
        QCOMPARE(w->Picture1->isVisibleTo(w), montree);
        QCOMPARE(w->drawing->point(2000, 6440 - 36 * limit) == int(vb::Red), montree);
    }

    // An LE item ticks that LE alone, and the rule watches it from the next tick.
    void leItemWatchesThatLEAlone_data()
    {
        QTest::addColumn<int>("avant"); // LE index ticked first
        QTest::addColumn<int>("apres");
        QTest::newRow("LE3 then LE1") << 2 << 0;
        QTest::newRow("LE3 then LE6") << 2 << 5;
        QTest::newRow("LE1 then LE6") << 0 << 5;
        QTest::newRow("LE6 then LE2") << 5 << 1;
    }
    void leItemWatchesThatLEAlone()
    {
        QFETCH(int, avant);
        QFETCH(int, apres);
        AlarmRig rig;
        rig.activate(avant);
        rig.activate(apres);
        SHTPC *w = forms().get<SHTPC>();
        w->mnuSHTLE[std::size_t(avant)]->trigger();
        w->mnuHolderThermo->trigger();
        w->VScroll1[0]->setValue(40);
        w->mnuSHTLE[std::size_t(apres)]->trigger();
        QList<int> coches;
        for (int k = 0; k < 6; ++k)
            if (w->mnuSHTLE[std::size_t(k)]->isChecked())
                coches << k;
        QCOMPARE(coches, QList<int>{apres});
        rig.log->mnuAlarmPlateau->trigger();
        for (int k = 0; k < 6; ++k) {
            M1.PhaseLE[std::size_t(k)] = 5;
            M1.TempSHT[std::size_t(k)] = 41;
        }
        w->Timer1_Timer();
        QCOMPARE(rig.errors(), QStringList{QStringLiteral("LE%1  Alarm SHT (PC) to 41\u00B0C").arg(apres + 1)});
    }

    // After a report no other until "Reset Alarm", which closes the alarm box; then the
    // lasting alarm reports again at the next tick. At or below the reference in phase 5
    // the SHT rule withdraws its own relay requests only: LE1's relay, which the LFC
    // window holds too, stays on.
    void resetReportsAgain()
    {
        AlarmRig rig;
        SHTPC *w = watching(rig, [](SHTPC *s) { return s->mnuHolderThermo; });
        rig.log->mnuAlarmPlateau->trigger();
        M1.PhaseLE[2] = 5;
        M1.TempSHT[2] = 60;
        w->Timer1_Timer();
        w->Timer1_Timer();
        QCOMPARE(rig.errors().size(), 1);
        w->mnuResetAlarm->trigger();
        QVERIFY(!forms().isLoaded<BoiteDialogue>());
        QCOMPARE(relays(), kAllOff);
        w->Timer1_Timer();
        QCOMPARE(rig.errors().size(), 2);
        QCOMPARE(relays(), kAllOn);
        alarmRelay().request(RelaySource::Lfc, 0, true);
        M1.TempSHT[2] = 40;
        w->Timer1_Timer();
        QCOMPARE(relays(), (std::array<int, 6>{1, 0, 0, 0, 0, 0}));
        QVERIFY(!w->Picture5->isVisibleTo(w));
    }

    // "Unselect": nothing is watched; the last value raises nothing and the relay request
    // is withdrawn. Choosing an input resumes the rule on its current value.
    void unselectWatchesNothing()
    {
        AlarmRig rig;
        SHTPC *w = watching(rig, [](SHTPC *s) { return s->mnuHolderThermo; });
        rig.log->mnuAlarmPlateau->trigger();
        M1.PhaseLE[2] = 5;
        M1.TempSHT[2] = 60;
        w->Timer1_Timer();
        QCOMPARE(relays(), kAllOn);
        w->mnuResetAlarm->trigger();
        w->mnuSHTUnselect->trigger();
        alarmRelay().requestLE1to6(RelaySource::Sht, true);
        w->Timer1_Timer();
        QCOMPARE(w->EntreeSHT, u8(5));
        QCOMPARE(w->ValeurSHT, u8(60));
        QVERIFY(!w->Picture5->isVisibleTo(w));
        QVERIFY(!w->VScroll1[0]->isVisibleTo(w));
        QCOMPARE(relays(), kAllOff);
        QCOMPARE(rig.errors().size(), 1);
        w->mnuHolderThermo->trigger();
        w->Timer1_Timer();
        QCOMPARE(relays(), kAllOn);
        QCOMPARE(rig.errors().size(), 2);
    }

    // The SHT input's scale ends at 128: a reference above it comes down when SHT is chosen.
    void referenceAbove128BecomesIt()
    {
        AlarmRig rig;
        SHTPC *w = watching(rig, [](SHTPC *s) { return s->mnuSHTChannel[0]; });
        w->VScroll1[0]->setValue(200);
        w->Timer1_Timer();
        QCOMPARE(w->VScroll1[0]->value(), 200);
        w->mnuHolderThermo->trigger();
        w->Timer1_Timer();
        QCOMPARE(w->VScroll1[0]->maximum(), 128);
        QCOMPARE(w->VScroll1[0]->value(), 128);
        QCOMPARE(w->Label6->text(), QStringLiteral("128\u00B0C"));
    }
};
ORBELA_TEST(SHTPCTest)
#include "tst_alarmwindows.moc"
