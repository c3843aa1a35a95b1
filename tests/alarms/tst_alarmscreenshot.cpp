// The three alarm windows with live values: controls at their places in twips, and
// pictures saved as PNG files when ORBELA_SCREENSHOT_DIR names a folder
// (scripts/screenshot-alarms).
#include "screenshot.h"
#include "alarmrig.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "platform/twips.h"
#include "state/module1.h"
#include "testmain.h"

#include <QApplication>
#include <QTest>

namespace {
using screenshot::shot;

// Position and size of a control inside its window's client area (below the menu bar).
QRect inClient(const QWidget *w) { return QRect(w->mapTo(w->parentWidget(), QPoint(0, 0)), w->size()); }
} // namespace

// Each window is driven into an alarm through its public ticks, then has its layout checked and is
// pictured; the windows are hidden in turn so each picture shows one window.
class AlarmScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void windowsWithLiveValues()
    {
        AlarmRig rig;
        for (int j = 0; j < 6; ++j)
            rig.activate(j);
        // LE1, LE2, LE4 and LE6 are in phase 5, the phase the alarm rules watch; LE3 is in phase
        // 6.
        M1.PhaseLE = {5, 5, 6, 5, 0, 5, 0, 0, 0};
        M1.ValLFC = {120, 180, 90, 210, 40, 150, 0, 0, 0};
        M1.ValVIS[1] = 180;
        M1.ValIR[1] = 95;
        M1.ValRH[1] = 200;
        M1.ValAD1[1] = 60;
        M1.CdeQTH[1] = 1;
        M1.TempSHT[0] = 46;
        M1.SHTMax[0] = 55;

        Halogen *h = forms().get<Halogen>();
        h->mnuLPActive[1]->trigger();
        for (QCheckBox *b : h->Check1)
            b->setChecked(true);
        h->VScroll1->setValue(100);
        // Arming directly skips the 3 s grace, so this one tick already raises the alarm: LE2's
        // ValIR of 95 is below the threshold of 100.
        h->AlarmeQTHArmee = 1;
        h->Timer3_Timer();
        h->Label2->setText(QStringLiteral("QTH-Lamp Activated"));
        QCOMPARE(inClient(h->VScroll1), twipsRect(3600, 1560, 255, 5175));
        QCOMPARE(inClient(h->Picture1[2]), twipsRect(2040, 1680, 135, 4830));
        QCOMPARE(inClient(h->Picture5), twipsRect(4680, 360, 480, 480));
        QVERIFY(!shot(h, "alarms-qth.png").isNull());
        h->hide();

        SHTPC *s = forms().get<SHTPC>();
        s->mnuSHTLE[0]->trigger();
        s->mnuHolderThermo->trigger();
        s->VScroll1[0]->setValue(40);
        // TempSHT 46 lies above the reference 40 on the watched LE1.
        s->Timer1_Timer();
        s->Label7->setText(QStringLiteral("SHT (KORVA and PC) Activated "));
        QCOMPARE(inClient(s->VScroll1[0]), twipsRect(2160, 1560, 255, 5175));
        QCOMPARE(inClient(s->Picture3[0]), twipsRect(960, 1680, 135, 4830));
        // The limit label's top follows SHTMax 55: 6440 - 36 * 55 - 120 = 4340 twips.
        QCOMPARE(inClient(s->Picture1).topLeft(), twipsPoint(3150, 6440 - 36 * 55 - 120));
        QVERIFY(!shot(s, "alarms-sht.png").isNull());
        s->hide();

        auto *l = forms().get<ControlLfcAlarm>();
        // Stopped so the window's delayed reading of its file cannot replace the limits set below.
        l->Timer2.stop();
        l->VScroll1[0]->setValue(100);
        l->VScroll1[1]->setValue(200);
        for (QCheckBox *b : l->Check1)
            b->setChecked(true);
        l->Timer4_Timer();
        l->Timer1_Timer();
        l->Label12->setText(QStringLiteral("LFC Activated"));
        QCOMPARE(inClient(l->VScroll1[1]), twipsRect(6480, 2760, 255, 5175));
        QCOMPARE(inClient(l->Picture3[5]), twipsRect(4200, 2880, 135, 4864));
        // With limits 100 and 200, LE4's reading of 210 in phase 5 is outside, so the rule detects
        // an alarm.
        QCOMPARE(M1.AlarmeLFCDetectee, u8(1));
        QVERIFY(!shot(l, "alarms-lfc.png").isNull());
        l->hide();
    }
};
ORBELA_TEST(AlarmScreenshotTest)
#include "tst_alarmscreenshot.moc"
