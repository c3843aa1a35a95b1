// What runs, against controllers that take their run commands as real ones do (a 1 in phase
// 0 starts them, a 2 in phases 1 to 5 stops them into a rest, a 0 changes nothing): every
// stop reaches an LE that runs, whichever road started it; a 1 goes to an LE only with a start
// that reads it and ends with its line; a start's limit is never shorter than it says. On the
// real frame handlers' replies, in-memory lines, a fixed clock; at LE1 and LE8.
#include "realcontroller.h"
#include "mainrunnerrig.h"
#include "timedrunrig.h"
#include "maintenance/testsmateriel.h"
#include "panepress.h"
#include "platform/colors.h"
#include "schedule/collective.h"
#include "schedule/operationduration.h"
#include "schedule/runmode.h"
#include "startprobe.h"
#include "operatorclick.h"
#include "shell/paramlogicielvb.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <optional>


namespace {
enum class Route { Started, Cancelled, AgainInItsRest };
enum class StopControl { StopAllButton, StopAllItem, StopItem, Pane, HardwareTests, AlarmPass };

const QString kRefused = QStringLiteral("  Start refused - LE not idle or not connected ");

void clickStart(MainRunnerRig &rig, int j)
{
    rig.armer(j, QStringLiteral("Normal"));
    rig.w->ligne(j).start->click();
    QCoreApplication::processEvents();
}

void itemStop(int j)
{
    M1.NumLESel = i16(j + 1);
    MListeMode_Click(5);
}

int lines(const MainRunnerRig &rig, const QString &text)
{
    int n = 0;
    for (const QString &l : rig.histo())
        n += l.endsWith(text) ? 1 : 0;
    return n;
}

QString off(int j) { return QStringLiteral("LE%1  Off LE ").arg(j + 1); }
QString starting(int j) { return QStringLiteral("LE%1  Starting LE ").arg(j + 1); }
QString failed(int j)
{
    return QStringLiteral("LE%1  Start failed - no settings received from LE%1 ").arg(j + 1);
}

void giveStop(MainRunnerRig &rig, int j, StopControl stop)
{
    switch (stop) {
    case StopControl::StopAllButton:
        rig.log->StoptAllLE->click();
        break;
    case StopControl::StopAllItem:
        MListeStopAllLE_Click();
        break;
    case StopControl::StopItem:
        itemStop(j);
        break;
    case StopControl::Pane:
        pressPane(j);
        rig.log->mnuStopLEx->trigger();
        break;
    case StopControl::HardwareTests: {
        TestsMateriel *t = forms().get<TestsMateriel>();
        t->Option2_Click(j);
        t->StoptTestLE->click();
        break;
    }
    case StopControl::AlarmPass:
        rig.rc->armStopAll();
        for (int k = 0; k < 8; ++k)
            rig.rc->Timer16_Timer();
        break;
    }
    QCoreApplication::processEvents();
}
} // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(StopControl)

class WhatRunsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { StartProbe::setLimit(10000); }
    void cleanup() { StartProbe::restore(); }

    // Each stop against an LE that runs by each road: started by its Start button, left
    // running by a Cancel (run command 0), or clicked again during the rest a stop left it in
    // (that click refused and told, the LE idle after its rest). A stop reaches every LE that
    // runs and leaves none running; every stop that ends a run writes its "Off LE", and one of
    // an LE that does not run writes none.
    void everyStopReachesAnLEThatRuns_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<Route>("route");
        QTest::addColumn<StopControl>("stop");
        QTest::addColumn<int>("offLines"); // the stop's "Off LE" lines
        struct Stop {
            const char *name;
            StopControl stop;
            int lineRunning, lineIdle;
        };
        const Stop stops[] = {
            {"Stop All LE button", StopControl::StopAllButton, 1, 0}, {"Stop All LE item", StopControl::StopAllItem, 1, 0},
            {"Stop item", StopControl::StopItem, 1, 0},           {"pane's Stop LE", StopControl::Pane, 1, 0},
            {"hardware tests' Stop", StopControl::HardwareTests, 1, 0}, {"alarm pass", StopControl::AlarmPass, 1, 0},
        };
        const std::pair<const char *, Route> routes[] = {
            {"started", Route::Started}, {"Cancelled", Route::Cancelled}, {"clicked again in its rest", Route::AgainInItsRest}};
        for (int j : {0, 7})
            for (const auto &[routeName, route] : routes)
                for (const Stop &s : stops)
                    QTest::addRow("LE%d %s, %s", j + 1, routeName, s.name)
                        << j << route << s.stop << (route == Route::AgainInItsRest ? s.lineIdle : s.lineRunning);
    }
    void everyStopReachesAnLEThatRuns()
    {
        QFETCH(int, j);
        QFETCH(Route, route);
        QFETCH(StopControl, stop);
        QFETCH(int, offLines);
        MainRunnerRig rig;
        settings()->Check1[std::size_t(j)]->setChecked(true);
        RealController le(rig, j);
        le.rest = 4;
        clickStart(rig, j);
        le.frames(8);
        QVERIFY(!rig.rc->startUnderway());
        QCOMPARE(le.phase(), 5);
        QCOMPARE(lines(rig, starting(j)), 1);

        if (route == Route::Cancelled) {
            rig.r->Cancel_Click(j);
            le.frames(2);
            QCOMPARE(le.lastCommand(), 0);
            QCOMPARE(le.phase(), 5);
        } else if (route == Route::AgainInItsRest) {
            itemStop(j);
            le.frame();
            QCOMPARE(le.phase(), 6);
            clickStart(rig, j);
            QVERIFY(rig.errors().contains(QStringLiteral("LE%1").arg(j + 1) + kRefused));
            QVERIFY(!rig.rc->startUnderway());
            le.frames(8);
            QCOMPARE(le.phase(), 0);
            QCOMPARE(le.starts(), 1);
        }
        const int before = lines(rig, off(j));

        giveStop(rig, j, stop);
        le.frames(3);

        QVERIFY2(!le.running(), qPrintable(QString::number(le.phase())));
        QCOMPARE(lines(rig, off(j)) - before, offLines);
        // Nothing starts it again.
        le.frames(10);
        QCOMPARE(le.starts(), 1);
    }

    // A stop given while the line of the LE it stops is away is told as every operator's stop
    // is there: the warning "COMx unactivated" in place of its line; its 2 reaches the LE
    // when the line is back.
    void aStopOnALineAwayIsTold_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<StopControl>("stop");
        const std::pair<const char *, StopControl> stops[] = {{"pane's Stop LE", StopControl::Pane},
                                                              {"hardware tests' Stop", StopControl::HardwareTests},
                                                              {"Stop item", StopControl::StopItem},
                                                              {"Stop All LE button", StopControl::StopAllButton}};
        for (int j : {0, 7})
            for (const auto &[name, stop] : stops)
                QTest::addRow("LE%d, %s", j + 1, name) << j << stop;
    }
    void aStopOnALineAwayIsTold()
    {
        QFETCH(int, j);
        QFETCH(StopControl, stop);
        MainRunnerRig rig;
        settings()->Check1[std::size_t(j)]->setChecked(true);
        RealController le(rig, j);
        clickStart(rig, j);
        le.frames(8);
        QCOMPARE(le.phase(), 5);
        rig.env->dialogs.calls.clear();
        rig.lineOpen[std::size_t(j)] = false;

        giveStop(rig, j, stop);
        QCOMPARE(rig.env->dialogs.texts(), QStringList{QStringLiteral("COMx unactivated")});
        QCOMPARE(lines(rig, off(j)), 0);
        rig.lineOpen[std::size_t(j)] = true;
        le.frames(3);
        QVERIFY(!le.running());
        QCOMPARE(le.lastCommand(), 2);
    }

    // LE3's Normal start asks, its read answered late; its controller takes the click's 1. In
    // that wait the Stop item (its line, LE3 rests), then Start again while LE3 rests: that
    // click is refused and told, no 1 waits for the rest's end, the first start ends without
    // a line; LE3 stays idle and its log's last line is its stop.
    void aStartClickedInTheRestLeavesNoOneBehind()
    {
        const int j = 2;
        MainRunnerRig rig;
        RealController le(rig, j);
        le.readDelay = 4;
        le.rest = 3;
        clickStart(rig, j);
        le.frame();
        QCOMPARE(le.phase(), 1);
        QVERIFY(StartProbe::asked(j));
        itemStop(j);
        le.frame();
        QCOMPARE(le.phase(), 6);
        clickStart(rig, j);
        QVERIFY(rig.errors().contains(QStringLiteral("LE3") + kRefused));
        QCOMPARE(rig.env->dialogs.texts(), QStringList{QStringLiteral("LE3") + kRefused});
        QCOMPARE(rig.env->dialogs.calls[0].title, QStringLiteral(" Warning!"));
        QCOMPARE(rig.env->dialogs.calls[0].icon, Dialogs::Icon::Warning);
        le.frames(12);
        QVERIFY(!rig.rc->startUnderway());
        QCOMPARE(le.phase(), 0);
        QCOMPARE(le.starts(), 1);
        QCOMPARE(le.lastCommand(), 2);
        QVERIFY(rig.histo().last().endsWith(off(j)));
        QCOMPARE(lines(rig, starting(j)), 0);
        // Once idle, Start reads it and logs its start.
        clickStart(rig, j);
        le.readDelay = 0;
        le.frames(8);
        QCOMPARE(le.phase(), 5);
        QVERIFY(rig.histo().last().endsWith(starting(j)));
    }

    // Cancel during a Normal start's wait stops nothing: when its controller has taken the
    // click's 1 the LE runs on, and its start still reads it and writes its line ("Starting
    // LE", or "Start failed" at its limit); Cancel given before the 1 went out leaves the LE
    // idle, and the start ends without a line. The run command stays as Cancel left it.
    void cancelInAStartsWait_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<bool>("taken"); // the controller took the 1 before the Cancel
        QTest::addColumn<int>("readDelay"); // frames from the read to its answer
        for (int j : {0, 7}) {
            for (bool taken : {true, false})
                for (int readDelay : {3, RealController::kNever})
                    QTest::addRow("LE%d, %s, %s", j + 1, taken ? "running" : "1 not out yet",
                                  readDelay > 0 ? "answered" : "timed out")
                        << j << taken << readDelay;
            // Its parameter frame is the next frame: no status frame has shown it running yet.
            QTest::addRow("LE%d, running, answered before a frame shows it", j + 1) << j << true << 0;
        }
    }
    void cancelInAStartsWait()
    {
        QFETCH(int, j);
        QFETCH(bool, taken);
        QFETCH(int, readDelay);
        const bool answered = readDelay != RealController::kNever;
        MainRunnerRig rig;
        RealController le(rig, j);
        le.readDelay = readDelay;
        clickStart(rig, j);
        if (taken)
            le.frame();
        QCOMPARE(le.running(), taken);
        rig.r->Cancel_Click(j);
        if (!answered)
            StartProbe::timeOut(j);
        le.frames(6);
        QVERIFY(!rig.rc->startUnderway());
        QCOMPARE(le.running(), taken);
        QCOMPARE(le.lastCommand(), 0);
        const QString endLine = answered ? starting(j) : failed(j);
        QCOMPARE(lines(rig, endLine), taken ? 1 : 0);
        QCOMPARE(lines(rig, starting(j)) + lines(rig, failed(j)), taken ? 1 : 0);
        // "Stop All LE" stops it with its line.
        rig.log->StoptAllLE->click();
        le.frames(2);
        QVERIFY(!le.running());
        QCOMPARE(lines(rig, off(j)), taken ? 1 : 0);
    }

    // Cancel in the wait of a timed run's start, LE3 running on its click's 1: the start writes
    // its line, but the Cancel ended the timed run: nothing resumes it, no watch restarts LE3 and
    // no end of that run stops it later. Answered or timed out.
    void cancelInATimedRunsWait_data()
    {
        QTest::addColumn<int>("readDelay");
        QTest::newRow("answered") << 3;
        QTest::newRow("timed out") << int(RealController::kNever);
    }
    void cancelInATimedRunsWait()
    {
        QFETCH(int, readDelay);
        const int j = 2;
        TimedRunRig rig;
        RealController le(rig, j);
        le.readDelay = readDelay;
        rig.a(QStringLiteral("10:00:00"));
        rig.armer(j);
        TimedRunRig::start(rig.openFor(j), QStringLiteral("0"), QStringLiteral("5"));
        le.frame();
        QVERIFY(le.running());
        rig.r->Cancel_Click(j);
        if (readDelay == RealController::kNever)
            StartProbe::timeOut(j);
        le.frames(6);
        QVERIFY(!rig.rc->startUnderway());
        QCOMPARE(lines(rig, readDelay > 0 ? starting(j) : failed(j)), 1);
        QCOMPARE(M1.DureeToutes[std::size_t(j)], u8(0));
        QCOMPARE(M1.DureeDemandee[std::size_t(j)], u8(0));
        QCOMPARE(M1.LEDureeActive[std::size_t(j)], u8(0));
        for (int m = 0; m < 8; ++m) {
            rig.nextMinute();
            le.frame();
        }
        QVERIFY(le.running());
        QCOMPARE(lines(rig, off(j)), 0);
    }

    // "Stop All LE" twice before a frame of the LEs came: the second finds their 2 on its way
    // and gives no second stop, nor a second line.
    void stopAllTwiceBeforeAFrame()
    {
        MainRunnerRig rig;
        RealController le1(rig, 0);
        RealController le8(rig, 7);
        for (auto [j, le] : {std::pair{0, &le1}, std::pair{7, &le8}}) {
            clickStart(rig, j);
            le->frames(8);
            QCOMPARE(le->phase(), 5);
        }
        rig.log->StoptAllLE->click();
        rig.log->StoptAllLE->click();
        le1.frames(2);
        le8.frames(2);
        QVERIFY(!le1.running() && !le8.running());
        QCOMPARE(lines(rig, off(0)), 1);
        QCOMPARE(lines(rig, off(7)), 1);
    }

    // LE3's Normal start waits for its read, its 1 out, when "Start All LE" takes LE3 over (its
    // frames do not show it running yet); Cancel then stops nothing: LE3 runs on that 1, and the
    // start that took it over reads it and writes its line.
    void aStartTakingOverAClicksOneWritesItsLine()
    {
        MainRunnerRig rig;
        RealController le(rig, 2);
        le.readDelay = 2;
        clickStart(rig, 2);
        asOperatorClick([](const OperatorStart &s) { MListeStartAllLE_Click(s); });
        le.frame(); // the 1 and the read reach LE3
        QVERIFY(le.running());
        rig.r->Cancel_Click(2);
        le.frames(6);
        QVERIFY(!rig.rc->startUnderway());
        QVERIFY(le.running());
        QCOMPARE(lines(rig, starting(2)), 1);
    }

    // "Start All LE" with LE2 silent, "Stop All LE" in LE2's wait: LE1, started before, gets
    // its 2 and its line; LE2 never ran and gets neither, also when its start runs out of time,
    // and its arming by its mode item after the stop stands.
    void stopAllInTheCollectiveStartsWait()
    {
        MainRunnerRig rig;
        RealController le1(rig, 0);
        RealController le2(rig, 1);
        le2.readDelay = RealController::kNever;
        asOperatorClick([](const OperatorStart &s) { MListeStartAllLE_Click(s); });
        for (int n = 0; n < 8; ++n) {
            le1.frame();
            le2.frame();
        }
        QCOMPARE(le1.phase(), 5);
        QVERIFY(StartProbe::asked(1));
        rig.log->StoptAllLE->click();
        M1.NumLESel = 2;
        MListeMode_Click(1); // normal
        QVERIFY(rig.rc->gateOpen(1));
        StartProbe::timeOut(1);
        for (int n = 0; n < 4; ++n) {
            le1.frame();
            le2.frame();
        }
        QVERIFY(!rig.rc->startUnderway());
        QVERIFY(!le1.running());
        QCOMPARE(lines(rig, off(0)), 1);
        QCOMPARE(le2.starts(), 0);
        QVERIFY(le2.lastCommand() != 2);
        QCOMPARE(lines(rig, off(1)), 0);
        QVERIFY(rig.rc->gateOpen(1));
    }

    // LE k stopped after its start, then armed again by its mode item once idle: an automatic
    // start (a watch's, the all-engines turn's) is refused at its click, asks nothing and gives
    // no 1; the LE stays idle, its stop the last line.
    void anAutomaticStartAfterAStopIsRefusedUnread_data()
    {
        QTest::addColumn<int>("j");
        QTest::newRow("LE1") << 0;
        QTest::newRow("LE8") << 7;
    }
    void anAutomaticStartAfterAStopIsRefusedUnread()
    {
        QFETCH(int, j);
        MainRunnerRig rig;
        RealController le(rig, j);
        clickStart(rig, j);
        le.frames(3);
        QVERIFY(le.running());
        itemStop(j);
        le.frames(6);
        QCOMPARE(le.phase(), 0);
        M1.NumLESel = i16(j + 1);
        MListeMode_Click(1); // normal
        QVERIFY(rig.rc->gateOpen(j));
        std::optional<StartOutcome> outcome;
        QCOMPARE(rig.rc->runAndRead(j, [&outcome](StartOutcome o) { outcome = o; }), StartOutcome::Refused);
        QCOMPARE(outcome, std::optional<StartOutcome>(StartOutcome::Refused));
        QVERIFY(!rig.rc->startUnderway());
        le.frames(6);
        QCOMPARE(le.phase(), 0);
        QCOMPARE(le.starts(), 1);
        QCOMPARE(lines(rig, starting(j)), 1);
        QVERIFY(rig.histo().last().endsWith(off(j)));
    }

    // LE k's Normal start is answered in the frame after the one whose reply carried its 1, so
    // no frame has shown LE k running when a read that gives no 1 of its own (a window's start)
    // follows at once; a Cancel in that read's wait ends it without a line: LE k runs on the
    // first start's 1, with that start's one line.
    void aCancelledReadThatGaveNoOneWritesNothing_data()
    {
        QTest::addColumn<int>("j");
        QTest::newRow("LE1") << 0;
        QTest::newRow("LE8") << 7;
    }
    void aCancelledReadThatGaveNoOneWritesNothing()
    {
        QFETCH(int, j);
        MainRunnerRig rig;
        RealController le(rig, j);
        clickStart(rig, j);
        le.frames(2);
        QVERIFY(!rig.rc->startUnderway());
        QCOMPARE(lines(rig, starting(j)), 1);
        QCOMPARE(int(M1.PhaseLE[std::size_t(j)]), 0);
        std::optional<StartOutcome> outcome;
        QCOMPARE(rig.rc->LectParamStampLE(j + 1, {}, [&outcome](StartOutcome o) { outcome = o; }), StartOutcome::Underway);
        rig.r->Cancel_Click(j);
        le.frames(4);
        QVERIFY(!rig.rc->startUnderway());
        QCOMPARE(outcome, std::optional<StartOutcome>(StartOutcome::StoppedDuringWait));
        QVERIFY(le.running());
        QCOMPARE(lines(rig, starting(j)), 1);
    }
};
ORBELA_TEST(WhatRunsTest)

#include "tst_whatruns.moc"
