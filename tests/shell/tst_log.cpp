// The main window's table: row colours, one-second refresh, clock, QTH controls, clicks.
#include "maintenance/korvaparameters.h"
#include "platform/colors.h"
#include "platform/twips.h"
#include "shell/log.h"
#include "state/mainview.h"
#include "windows/loghooks.h"
#include "shell/paramlogicielvb.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QWindow>
#include <QScrollBar>
#include <QTest>

namespace {
// Expected colours for the checks below. face is the plain colour a reset label returns to.
const QColor face = kButtonFace;
const QColor green = vbColor(vb::Green);
const QColor cyan = vbColor(vb::Cyan);
const QColor orange = vbColor(vb::Orange);
const QColor yellowGreen = vbColor(vb::YellowGreen);
const QColor paleYellow = vbColor(vb::PaleYellow);
} // namespace

class LogTableTest : public QObject {
    Q_OBJECT
private slots:
    // The hooks are cleared before and after each test so a callback capturing one test's locals
    // is never called by another.
    void init() { logHooks() = {}; }
    void cleanup() { logHooks() = {}; }

    void rowColours_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QColor>("name");
        QTest::addColumn<QColor>("phaseCell");
        QTest::addColumn<QColor>("expName");
        QTest::addColumn<QColor>("expPhaseCell");
        QTest::addColumn<int>("expKeep");
        // Each row gives an LE, its phase and keep flag, the starting colours of its name label
        // and phase cell, and what one Timer3 tick leaves. An idle LE with keep 0 goes to face and
        // pale yellow, and keep becomes 1, so later ticks leave its colours alone.
        QTest::newRow("back to idle") << 0 << 0 << 0 << green << cyan << face << paleYellow << 1;
        QTest::newRow("idle click kept") << 1 << 0 << 1 << orange << paleYellow << orange << paleYellow << 1;
        QTest::newRow("idle pick kept") << 2 << 0 << 1 << yellowGreen << cyan << yellowGreen << cyan << 1;
        QTest::newRow("idle after rest") << 3 << 0 << 0 << cyan << cyan << face << paleYellow << 1;
        // A running phase turns the name green and clears keep, whether the name was plain or
        // orange.
        QTest::newRow("running") << 4 << 3 << 1 << face << paleYellow << green << paleYellow << 0;
        QTest::newRow("running clicked") << 5 << 5 << 1 << orange << paleYellow << green << paleYellow << 0;
        // In phase 6 the name and phase cell both turn cyan and keep stays 0.
        QTest::newRow("rest") << 6 << 6 << 0 << green << paleYellow << cyan << cyan << 0;
        // Phases 7 and 9 change neither colour nor keep.
        QTest::newRow("phase 7 unchanged") << 7 << 7 << 0 << face << cyan << face << cyan << 0;
        QTest::newRow("phase 9 unchanged") << 0 << 9 << 1 << orange << cyan << orange << cyan << 1;
    }
    void rowColours()
    {
        QFETCH(int, le);
        QFETCH(int, phase);
        QFETCH(int, keep);
        QFETCH(QColor, name);
        QFETCH(QColor, phaseCell);
        TestEnv env;
        Log *log = forms().get<Log>();
        // Phase and keep are set before the tick because the tick reads them to choose the
        // colours.
        M1.PhaseLE[le] = u8(phase);
        M1.GarderCouleurLigne[le] = u8(keep);
        setBackColor(log->Label26[le], name);
        setBackColor(log->Label24[le], phaseCell);
        log->Timer3_Timer();
        QTEST(backColor(log->Label26[le]), "expName");
        QTEST(backColor(log->Label24[le]), "expPhaseCell");
        QTEST(int(M1.GarderCouleurLigne[le]), "expKeep");
    }

    void clickedLabelTurnsBackAfterOneSecond()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        setBackColor(log->Label26[2], orange);
        setBackColor(log->Label26[6], orange);
        setBackColor(log->Label26[3], green);
        // Timer64 is started so the check below can show that the tick stops it. The tick resets
        // orange labels to face and leaves a green one as it is.
        log->Timer64.start(1000);
        log->Timer64_Timer();
        QCOMPARE(backColor(log->Label26[2]), face);
        QCOMPARE(backColor(log->Label26[6]), face);
        QCOMPARE(backColor(log->Label26[3]), green);
        QVERIFY(!log->Timer64.isActive());
    }

    // A press on an LE's name selects that LE, the last one too: the status line and the
    // parameter editor name it.
    void pressOnANameSelectsItsLE_data()
    {
        QTest::addColumn<int>("le");
        QTest::newRow("LE1") << 1;
        QTest::newRow("LE5") << 5;
        QTest::newRow("LE8") << 8;
    }
    void pressOnANameSelectsItsLE()
    {
        QFETCH(int, le);
        TestEnv env;
        Log *log = forms().get<Log>();
        // The handler takes a zero-based index while LEs are numbered from one. For LE5, index 4
        // gives NumLESel 5 and IndexLESelect 4.
        log->Label26_MouseDown(le - 1, 2);
        QCOMPARE(M1.NumLESel, i16(le));
        QCOMPARE(int(M1.IndexLESelect), le - 1);
        QCOMPARE(log->Label66->text(), QStringLiteral("Selected LE = %1").arg(le));
        QCOMPARE(forms().get<KorvaParameters>()->Label64->text(), QStringLiteral("Selected LE : %1").arg(le));
        QCOMPARE(backColor(log->Label26[le - 1]), orange);
    }

    void firstTickComesAfter10msThenEverySecond()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // Timer3 runs at 10 ms at first, so the table fills soon after start. The first tick sets
        // it to 1000 ms.
        QVERIFY(log->Timer3.isActive());
        QCOMPARE(log->Timer3.interval(), 10);
        log->Timer3_Timer();
        QCOMPARE(log->Timer3.interval(), 1000);
    }

    void restClearsSetpointReadAndColoursStartButton()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        QList<int> cyanButtons;
        logHooks().setStartButtonCyan = [&](int le) { cyanButtons << le; };
        // LE 4 is put in phase 6. The tick clears only that LE's ConsigneLue[4][4], leaves [2][2]
        // set and calls the hook with 4 alone.
        M1.PhaseLE[4] = 6;
        M1.ConsigneLue[4][4] = 1;
        M1.ConsigneLue[2][2] = 1;
        log->Timer3_Timer();
        QCOMPARE(M1.ConsigneLue[4][4], u8(0));
        QCOMPARE(M1.ConsigneLue[2][2], u8(1));
        QCOMPARE(cyanButtons, QList<int>{4});
    }

    void menusFollowSelectedPhase_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("resetEnabled");
        QTest::addColumn<bool>("freezeEnabled");
        // Idle enables reset and disables freeze, phase 5 does the opposite, and the rest phase
        // disables both.
        QTest::newRow("idle") << 0 << true << false;
        QTest::newRow("phase 5") << 5 << false << true;
        QTest::newRow("rest") << 6 << false << false;
    }
    void menusFollowSelectedPhase()
    {
        QFETCH(int, phase);
        TestEnv env;
        Log *log = forms().get<Log>();
        // NumLESel is one-based, so 3 makes the tick read PhaseLE[2].
        M1.NumLESel = 3;
        M1.PhaseLE[2] = u8(phase);
        log->Timer3_Timer();
        QTEST(log->MnuResetMagDrive->isEnabled(), "resetEnabled");
        QTEST(log->mnuRegulateActive->isEnabled(), "freezeEnabled");
    }

    void noSelectionLeavesMenusAlone()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        log->mnuRegulateActive->setEnabled(false);
        // With NumLESel 0 the tick leaves both menus as they were: one disabled by hand and the
        // reset menu enabled.
        M1.NumLESel = 0;
        log->Timer3_Timer();
        QVERIFY(!log->mnuRegulateActive->isEnabled());
        QVERIFY(log->MnuResetMagDrive->isEnabled());
    }

    void userModeKeepsColumnsClockAndScale()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // In mode 0 the clock label shows zeros instead of HeureDuJour, Label13 stays visible and
        // the scale text stays empty, even with Check9 set.
        M1.ModeLogin = 0;
        M1.HeureDuJour = QStringLiteral("14:05:09");
        settings()->Check9->setChecked(true);
        log->Timer3_Timer();
        QCOMPARE(log->Label25->text(), QStringLiteral("00.00.00  /  00.00.0000"));
        QVERIFY(log->Label13->isVisibleTo(log));
        QCOMPARE(log->Label79[0]->text(), QString());
    }

    void serviceModeHidesColumnsForAllRows()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // In mode 1 the clock label shows HeureDuJour and DateDuJour. Check10 hides the VIS header
        // (Label8), while Label13 stays shown.
        M1.ModeLogin = 1;
        M1.HeureDuJour = QStringLiteral("14:05:09");
        M1.DateDuJour = QStringLiteral("03.07.2026");
        settings()->Check1[5]->setChecked(true);
        settings()->Check10->setChecked(true); // VIS hidden
        log->ActivDesacLgGraphique();
        log->Timer3_Timer();
        QCOMPARE(log->Label25->text(), QStringLiteral("14:05:09  /  03.07.2026"));
        QVERIFY(!log->Label8->isVisibleTo(log));
        QVERIFY(log->Label13->isVisibleTo(log));
        // The refresh hides Label33 in all eight rows, not only in the activated row 5.
        for (int i = 0; i < 8; ++i)
            QVERIFY(!log->Label33[i]->isVisibleTo(log->Picture5[i]));
        // A row shown again gets the column back until the next refresh hides it.
        log->ActivDesacLgGraphique();
        // ActivDesacLgGraphique shows the row's Label33 again, and only the next tick hides it.
        QVERIFY(log->Label33[5]->isVisibleTo(log->Picture5[5]));
        log->Timer3_Timer();
        QVERIFY(!log->Label33[5]->isVisibleTo(log->Picture5[5]));
    }

    void thermometerScale_data()
    {
        QTest::addColumn<bool>("water");
        QTest::addColumn<bool>("highVisible");
        QTest::addColumn<int>("band7Top");
        // Water cooling hides the upper part of the scale (Label79[9], Line15, Picture8) and shows
        // Picture9. The Picture7 band moves from top 4665 to 5185 twips and shrinks from 2505 to
        // 2000.
        QTest::newRow("air cooling") << false << true << 4665;
        QTest::newRow("water cooling") << true << false << 5185;
    }
    void thermometerScale()
    {
        QFETCH(bool, water);
        QFETCH(bool, highVisible);
        QFETCH(int, band7Top);
        TestEnv env;
        Log *log = forms().get<Log>();
        M1.ModeLogin = 1;
        settings()->Check8->setChecked(water);
        log->Timer3_Timer();
        QCOMPARE(log->Label79[4]->text(), QStringLiteral("  70\u00B0C"));
        QCOMPARE(log->Label79[9]->isVisibleTo(log), highVisible);
        QCOMPARE(log->Line15->isVisibleTo(log), highVisible);
        QCOMPARE(log->Picture8->isVisibleTo(log), highVisible);
        QCOMPARE(log->Picture9->isVisibleTo(log), !highVisible);
        // Geometry is compared in twips converted to pixels, so the test holds at any pixel scale.
        QCOMPARE(log->Picture7->geometry(), twipsRect(10200, band7Top, 255, water ? 2000 : 2505));
        if (highVisible)
            QCOMPARE(log->Label79[9]->text(), QStringLiteral("128\u00B0C"));
    }

    void lfc2GroupCutOffWhileNoSensor()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // Label36 is shown first so the test can see the tick hide it while LFC2Present is 0.
        log->Label36->show();
        log->Timer3_Timer();
        QVERIFY(!log->Label36->isVisibleTo(log));
        for (QWidget *row : log->Picture5)
            QCOMPARE(row->width(), twipsToPx(9780));
        M1.LFC2Present = 1;
        // Once the sensor is present, a width set by hand survives the tick.
        log->Picture5[0]->resize(twipsToPx(11775), log->Picture5[0]->height());
        log->Timer3_Timer();
        QCOMPARE(log->Picture5[0]->width(), twipsToPx(11775));
    }

    void rowsFollowActivatedBoxes()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // Row i is shown exactly when Check1[i] is set, so only rows 2 and 7 appear here.
        settings()->Check1[2]->setChecked(true);
        settings()->Check1[7]->setChecked(true);
        log->ActivDesacLgGraphique();
        for (int i = 0; i < 8; ++i)
            QCOMPARE(log->Picture5[i]->isVisibleTo(log), i == 2 || i == 7);
    }

    void clockTextsAndReferences()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        QString dataloggerClock;
        logHooks().setDataloggerClock = [&](const QString &t) { dataloggerClock = t; };
        // Timer8 writes CalLFC2[i] in brackets into Label44[i]; an entry left unset shows [0].
        M1.CalLFC2[3] = 142;
        log->Timer8_Timer();
        QCOMPARE(log->Label44[3]->text(), QStringLiteral("[142]"));
        QCOMPARE(log->Label44[0]->text(), QStringLiteral("[0]"));
        // The time and date come from the test clock in TestEnv, and the datalogger hook gets the
        // same time text.
        QCOMPARE(M1.HeureDuJour, QStringLiteral("14:05:09"));
        QCOMPARE(M1.DateDuJour, env.clock.dateText());
        QCOMPARE(dataloggerClock, QStringLiteral("14:05:09"));
    }

    void qthControlsFollowOption()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // CommHalOperator is shown first so the tick can be seen hiding it.
        log->CommHalOperator->show();
        log->Timer56_Timer();
        QVERIFY(!log->mnuHalogen->isVisible());
        QVERIFY(!log->mnuAlarmHalogen->isVisible());
        QVERIFY(!log->CommHalOperator->isVisibleTo(log));
        // With Check5 set, both halogen menus appear, but CommHalOperator stays hidden: the tick
        // never shows it.
        settings()->Check5->setChecked(true);
        log->Timer56_Timer();
        QVERIFY(log->mnuHalogen->isVisible());
        QVERIFY(log->mnuAlarmHalogen->isVisible());
        QVERIFY(!log->CommHalOperator->isVisibleTo(log)); // the run control shows it again
    }

    void headerClicksMarkReferenceLines()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // The window is shown so the simulated clicks reach visible labels.
        log->show();
        QTest::mouseClick(log->Label6, Qt::LeftButton);
        QTest::mouseClick(log->Label8, Qt::LeftButton);
        // The first clicks on Label6 and Label8 set RepereLPC and RepereVIS to 1, and RepereLFC
        // stays 0 until Label13 is clicked.
        QCOMPARE(M1.RepereLPC, u8(1));
        QCOMPARE(M1.RepereLFC, u8(0));
        QCOMPARE(M1.RepereVIS, u8(1));
        QTest::mouseClick(log->Label13, Qt::LeftButton);
        QCOMPARE(M1.RepereLFC, u8(1));
    }

    void lfcCellsOpenOnlyWithSensor()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        int refs = 0, trigs = 0;
        logHooks().showRefCapteurLFC2 = [&] { ++refs; };
        logHooks().showRefLevelTrigLFC3 = [&] { ++trigs; };
        log->Label37_MouseDown(4, 1, QPointF(120.4, 60.6));
        log->Label42_MouseDown(4, 2, QPointF(120.4, 60.6));
        // Without Check4[4], neither click calls a hook nor records a position.
        QCOMPARE(refs + trigs, 0);
        QCOMPARE(M1.ClicX, 0);
        settings()->Check4[4]->setChecked(true);
        // With the sensor option set, a click records LE 4 in LESelRef and rounds the position:
        // 120.4 gives 120 and 60.6 gives 61.
        log->Label37_MouseDown(4, 1, QPointF(120.4, 60.6));
        QCOMPARE(refs, 1);
        QCOMPARE(int(M1.LESelRef), 4);
        QCOMPARE(M1.ClicX, 120);
        QCOMPARE(M1.ClicY, 61);
        // The trigger cell calls its own hook and overwrites ClicX, here with 30.
        log->Label42_MouseDown(4, 2, QPointF(30, 45));
        QCOMPARE(trigs, 1);
        QCOMPARE(M1.ClicX, 30);
    }

    void temperatureSelector()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // selector is the colour the unselected picture and label take.
        const QColor selector = vbColor(0xFFFFC0);
        // Clicking picture 1 sets AffTempSHT to 1, turns picture 1 and Label75 green and gives
        // picture 0 and Label72 the selector colour. Label72_Click does the reverse for 0.
        log->Picture6_Click(1);
        QCOMPARE(int(M1.AffTempSHT), 1);
        QCOMPARE(backColor(log->Picture6[1]), green);
        QCOMPARE(backColor(log->Label75), green);
        QCOMPARE(backColor(log->Picture6[0]), selector);
        QCOMPARE(backColor(log->Label72), selector);
        log->Label72_Click();
        QCOMPARE(int(M1.AffTempSHT), 0);
        QCOMPARE(backColor(log->Picture6[0]), green);
        QCOMPARE(backColor(log->Label72), green);
        QCOMPARE(backColor(log->Picture6[1]), selector);
        QCOMPARE(backColor(log->Label75), selector);
    }

    // The error list shows each new line as it comes, unless the operator has scrolled up to
    // read; back at the bottom, it follows again.
    void errorListFollowsTheNewestLine()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        log->show();
        QListWidget *list = log->List4;
        QVERIFY(list->isVisible());
        const auto inView = [list](int row) {
            // A row counts as in view only when its whole rectangle lies inside the viewport.
            return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
        };
        // Twenty lines are more than the list shows at once, so following keeps the last row in
        // view and pushes the first out.
        for (int i = 1; i <= 20; ++i)
            reportInRed(QStringLiteral("LE%1  Alarm LFC").arg(i % 8 + 1));
        QVERIFY(inView(19));
        QVERIFY(!inView(0));

        // With the list scrolled to the top, the new row 20 does not move the view.
        list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        reportInRed(QStringLiteral("LE2  Off LE "));
        QVERIFY(inView(0));
        QVERIFY(!inView(20));

        list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        // The line is added straight to the list, not through reportInRed, and it is still
        // followed once the list is back at the bottom.
        list->addItem(QStringLiteral("LE3  Off LE "));
        QVERIFY(inView(21));
        log->hide();
    }

    // A line reported in red turns the whole error list red, whatever colour it had.
    void reportInRedTurnsTheListRed()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // The list is made green first, so the check shows reportInRed sets red over any earlier
        // colour.
        mainView().setErrorColour(vbColor(vb::Green));
        reportInRed(QStringLiteral("LE4  Off LE "));
        QCOMPARE(log->List4->item(log->List4->count() - 1)->text(), QStringLiteral("LE4  Off LE "));
        QCOMPARE(foreColor(log->List4), vbColor(vb::Red));
    }

    // The window shows at another place than the one it believes (a window manager left its
    // belief at the corner): the first pointer event gives it the true place, so its menus
    // open under their bar and widening it for the I/O view keeps it where it is.
    void pointerGivesTheTruePlace()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        log->show();
        QWindow *h = log->windowHandle();
        // Moving a window is asynchronous, so QTRY_COMPARE waits until the reported position is
        // the corner.
        h->setPosition(0, 0);
        QTRY_COMPARE(h->position(), QPoint(0, 0));
        const QPoint truth(202, 148);
        const QPointF local(40, 12);
        // The global position is the true top-left plus the local point, so the window can work
        // out that it really sits at 202,148.
        QMouseEvent move(QEvent::MouseMove, local, local, QPointF(truth) + local, Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(h, &move);
        QTRY_COMPARE(h->position(), truth);
        // The first click widens the window to 18000 twips for the I/O view, and the second click
        // goes back. The position must stay at the true place after each one.
        log->mnuIOListData_Click();
        QCOMPARE(log->width(), twipsToPx(18000));
        // Pending events are processed so any move caused by the resize has happened before the
        // position is checked.
        QCoreApplication::processEvents();
        QCOMPARE(h->position(), truth);
        log->mnuIOListData_Click();
        QCoreApplication::processEvents();
        QCOMPARE(h->position(), truth);
        log->hide();
    }

    void widthFollowsIoView()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // View 1 and view 2 both give 18000 twips, and view 0 gives 13150.
        log->LargeurScreen(1);
        QCOMPARE(log->width(), twipsToPx(18000));
        log->LargeurScreen(2);
        QCOMPARE(log->width(), twipsToPx(18000));
        log->LargeurScreen(0);
        QCOMPARE(log->width(), twipsToPx(13150));
    }
};
ORBELA_TEST(LogTableTest)
#include "tst_log.moc"
