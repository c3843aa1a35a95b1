// The program's wiring: frames drawn on the main window's trace picture, alarm switches
// read from its Alarms menu.
#include "link/framehandler.h"
#include "fakeport.h"
#include "maintenance/korvaparameters.h"
#include "shell/configurationrs232.h"
#include "windows/forms.h"
#include "shell/quit.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "shell/wiring.h"
#include "platform/colors.h"
#include "state/mainview.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QTest>

// Tests of how wireProgram connects the main window to the link and the settings: each test builds
// a fresh TestEnv, fetches the Log window, wires it, then drives a FrameHandler over a FakePort
// and reads the window back.
class WiringTest : public QObject {
    Q_OBJECT

    // Pixels of the pane of LE index j that are not black.
    static int drawnPixels(const Picture *pic, int j)
    {
        // Column origins for j % 4; indices 0 to 3 are the top row, 4 to 7 the row starting at y
        // 2115. For example, j = 6 gives x0 4678 and y0 2115.
        static constexpr int xo[4] = {0, 2343, 4678, 7005};
        const int x0 = xo[j % 4], y0 = j < 4 ? 0 : 2115;
        int drawn = 0;
        // Samples a grid every 15 units, keeping 30 units in from the pane's origin, so the count
        // only rises or falls with drawing inside that pane.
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
        // Counts for pane 2 and for two other panes, 1 and 6, taken before any frame, so the later
        // comparisons show which panes changed.
        const int before[3] = {drawnPixels(log->Picture13, 1), drawnPixels(log->Picture13, 2),
                               drawnPixels(log->Picture13, 6)};
        M1.PosTrace[2] = 100; // mid-pane: the phase label drawn left of a change stays inside
        FakePort port;
        FrameHandler handler(2, port);
        // Five answered frames with a rising value in field 10 give the trace something to draw.
        for (int k = 0; k < 5; ++k) {
            port.waiting = FrameText().set(1, 5).set(10, 60 + k).set(12, 120).set(13, 90).text();
            handler.OnComm(LinkPort::kReceive);
        }
        // One write per received frame shows each frame was answered.
        QCOMPARE(port.writes.size(), 5);
        QVERIFY(drawnPixels(log->Picture13, 2) > before[1]);
        // The other panes stay unchanged, so drawing went only to the pane of handler index 2.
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
        // Set before the frame so that, between the two rows, only the menu tick differs.
        settings()->Check1[0]->setChecked(true);
        log->mnuAlarmLFC->setChecked(ticked);
        M1.AlarmeLFCDetectee = 1;
        FakePort port;
        FrameHandler handler(0, port);
        port.waiting = FrameText().set(1, 5).text();
        handler.OnComm(LinkPort::kReceive);
        // The detected alarm reaches AlarmeLFCVueLE[0] only when the menu item is ticked, and the
        // tick also adds " *" to the item's text.
        QCOMPARE(M1.AlarmeLFCVueLE[0], u8(ticked ? 1 : 0));
        QCOMPARE(log->mnuAlarmLFC->text(), ticked ? QStringLiteral("LFC *") : QStringLiteral("LFC"));
    }

    void startupFillsTheParameterWindowAndQuitClosesIt()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        wireProgram(log);
        // One tick of Timer1 runs the start-up that loads and fills the parameter window.
        log->Timer1_Timer();
        QVERIFY(forms().isLoaded<KorvaParameters>());
        KorvaParameters *k = forms().get<KorvaParameters>();
        QCOMPARE(k->Label59[32 + 8]->text(), QStringLiteral("16")); // the default table
        QCOMPARE(k->Label61[0]->text().size(), 40);
        QVERIFY(k->Label64->text().isEmpty());

        // Loaded here so the quit can be seen to unload it as well.
        forms().get<ConfigurationRS232>();
        bool ended = false;
        // The end hook is replaced so the quit does not end the test run, and it is reset to empty
        // at the end.
        setEndProgram([&] { ended = true; });
        // Answers the quit's confirmation with Yes; otherwise the end hook is not expected to run.
        env.dialogs.nextAnswer = Dialogs::Answer::Yes;
        quitProgram();
        QVERIFY(ended);
        QVERIFY(!forms().isLoaded<KorvaParameters>());
        QVERIFY(!forms().isLoaded<ConfigurationRS232>());
        QVERIFY(!log->Timer57.isActive());
        setEndProgram({});
    }

    // The main window's own "Ready" time-outs: one-shot, each with its LE's interval, and
    // running the link's time-out; each cell shows " ---" until a frame is answered.
    void readyTimeoutsOfTheMainWindow()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // LE indices 0 and 1 use 980 ms; the other six use 970 ms.
        const int intervals[8] = {980, 980, 970, 970, 970, 970, 970, 970};
        for (int j = 0; j < 8; ++j) {
            QCOMPARE(log->readyTimer(j).interval(), intervals[j]);
            QVERIFY(log->readyTimer(j).isSingleShot());
            QVERIFY(!log->readyTimer(j).isActive());
            QCOMPARE(log->Label21[std::size_t(j)]->text(), QStringLiteral(" ---"));
        }
        FakePort port;
        // An empty frame on handler index 3 counts as an answered frame, shows "yes" and starts
        // that LE's ready timer, Timer33.
        FrameHandler handler(3, port);
        port.waiting = FrameText().text();
        handler.OnComm(LinkPort::kReceive);
        QCOMPARE(log->Label21[3]->text(), QStringLiteral("yes"));
        QVERIFY(log->Timer33.isActive());
        // Emits the timeout signal directly, so the test does not wait the 970 ms.
        QVERIFY(QMetaObject::invokeMethod(&log->Timer33, "timeout"));
        QCOMPARE(log->Label21[3]->text(), QStringLiteral("no"));
        QVERIFY(!log->Timer33.isActive());
    }

    // What a subsystem writes into a row through the main view lands in that row's label.
    void rowCellsAreTheTableLabels()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // Each entry pairs a row cell with a pointer to the Log member that holds that cell's
        // eight labels.
        const std::pair<RowCell, Row8<QLabel> Log::*> cells[] = {
            {RowCell::Name, &Log::Label26},  {RowCell::Sulphur, &Log::Label28}, {RowCell::Ready, &Log::Label21},
            {RowCell::Version, &Log::Label39}, {RowCell::Phase, &Log::Label24}, {RowCell::Step, &Log::Label11},
            {RowCell::Lpc, &Log::Label31},   {RowCell::Lfc, &Log::Label32},     {RowCell::Vis, &Log::Label33},
            {RowCell::Ir, &Log::Label34},    {RowCell::Rh, &Log::Label35},      {RowCell::Mat, &Log::Label40},
            {RowCell::Sht, &Log::Label41},   {RowCell::PowerIn, &Log::Label15}, {RowCell::Lfc2, &Log::Label37},
            {RowCell::Lfc3, &Log::Label42},  {RowCell::Reference, &Log::Label44}};
        for (const auto &[cell, labels] : cells) {
            // The text carries the cell's own number, for example "x3" for value 3, so a cell
            // written into the wrong label would fail the comparison.
            mainView().setCellText(5, cell, QStringLiteral("x%1").arg(int(cell)));
            mainView().setCellColour(5, cell, vbColor(vb::Orange));
            QCOMPARE((log->*labels)[5]->text(), QStringLiteral("x%1").arg(int(cell)));
            QCOMPARE(backColor((log->*labels)[5]), vbColor(vb::Orange));
            QCOMPARE(mainView().cellText(5, cell), QStringLiteral("x%1").arg(int(cell)));
        }
        mainView().errorLine(QStringLiteral("a line"), vbColor(vb::Green));
        // errorLine appends its text as the last item of List4 and colours that list's text.
        QCOMPARE(log->List4->item(log->List4->count() - 1)->text(), QStringLiteral("a line"));
        QCOMPARE(foreColor(log->List4), vbColor(vb::Green));
    }
};
ORBELA_TEST(WiringTest)
#include "tst_wiring.moc"
