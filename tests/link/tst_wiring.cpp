// The program's wiring: frames drawn on the main window's trace picture, alarm switches
// read from its Alarms menu.
#include "link/framehandler.h"
#include "linkrig.h"
#include "maintenance/korvaparameters.h"
#include "shell/configurationrs232.h"
#include "windows/forms.h"
#include "shell/quit.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QTest>

class WiringTest : public QObject {
    Q_OBJECT

    // Pixels of the pane of LE index j that are not black.
    static int drawnPixels(const Picture *pic, int j)
    {
        // The x origins of the four pane columns. LE indexes 4 to 7 use a second row of panes
        // starting at y 2115; for example, j = 6 gives (4678, 2115).
        static constexpr int xo[4] = {0, 2343, 4678, 7005};
        const int x0 = xo[j % 4], y0 = j < 4 ? 0 : 2115;
        int drawn = 0;
        // Samples every 15th point, 30 in from the pane's edges, and counts the ones that are not
        // black.
        for (int y = y0 + 30; y < y0 + 2100; y += 15)
            for (int x = x0 + 30; x < x0 + 2300; x += 15)
                drawn += pic->point(x, y) > 0;
        return drawn;
    }

private slots:
    void answeredFramesAreDrawnInTheirPane()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        wireProgram(log);
        const int before[3] = {drawnPixels(log->Picture13, 1), drawnPixels(log->Picture13, 2),
                               drawnPixels(log->Picture13, 6)};
        M1.PosTrace[2] = 100; // mid-pane: the phase label drawn left of a change stays inside
        FakePort port;
        // Five frames for LE index 2 get five writes. Only pane 2 gains drawn points, while panes
        // 1 and 6 keep their counts.
        FrameHandler handler(2, port);
        for (int k = 0; k < 5; ++k) {
            port.waiting = FrameText().set(1, 5).set(10, 60 + k).set(12, 120).set(13, 90).text();
            handler.OnComm(LinkPort::kReceive);
        }
        QCOMPARE(port.writes.size(), 5);
        QVERIFY(drawnPixels(log->Picture13, 2) > before[1]);
        QCOMPARE(drawnPixels(log->Picture13, 1), before[0]);
        QCOMPARE(drawnPixels(log->Picture13, 6), before[2]);
    }

    void alarmSwitchIsTheMenuTick_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("switched off") << false;
        QTest::newRow("switched on") << true;
    }
    void alarmSwitchIsTheMenuTick()
    {
        QFETCH(bool, ticked);
        TestEnv env;
        Log *log = forms().get<Log>();
        wireProgram(log);
        // Activates LE1. The alarm-seen flag then follows the menu tick, and a ticked item's
        // caption gains " *".
        settings()->Check1[0]->setChecked(true);
        log->mnuAlarmLFC->setChecked(ticked);
        M1.AlarmeLFCDetectee = 1;
        FakePort port;
        FrameHandler handler(0, port);
        port.waiting = FrameText().set(1, 5).text();
        handler.OnComm(LinkPort::kReceive);
        QCOMPARE(M1.AlarmeLFCVueLE[0], u8(ticked ? 1 : 0));
        QCOMPARE(log->mnuAlarmLFC->text(), ticked ? QStringLiteral("LFC *") : QStringLiteral("LFC"));
    }

    void startupFillsTheParameterWindowAndQuitClosesIt()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        wireProgram(log);
        // One startup tick loads KorvaParameters with the names and the default table.
        log->Timer1_Timer();
        QVERIFY(forms().isLoaded<KorvaParameters>());
        KorvaParameters *k = forms().get<KorvaParameters>();
        QCOMPARE(k->Label59[32 + 8]->text(), QStringLiteral("16")); // the default table
        QCOMPARE(k->Label61[0]->text().size(), 40);
        QVERIFY(k->Label64->text().isEmpty());

        forms().get<ConfigurationRS232>();
        bool ended = false;
        // The program's end is replaced by a flag. It is reset at the end so that no later test
        // calls a lambda holding a dead local.
        setEndProgram([&] { ended = true; });
        // The quit confirmation is answered Yes. Quitting must then close both windows and stop
        // Timer57.
        env.dialogs.nextAnswer = Dialogs::Answer::Yes;
        quitProgram();
        QVERIFY(ended);
        QVERIFY(!forms().isLoaded<KorvaParameters>());
        QVERIFY(!forms().isLoaded<ConfigurationRS232>());
        QVERIFY(!log->Timer57.isActive());
        setEndProgram({});
    }
};
ORBELA_TEST(WiringTest)
#include "tst_wiring.moc"
