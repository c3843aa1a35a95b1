// The restart watchdog of the Normal and all-engines runs, with the main window's wait bar.
#include "testruncommand.h"
#include "panepress.h"
#include "platform/colors.h"
#include "mainrunnerrig.h"
#include "schedule/runmode.h"
#include "schedule/timedruns.h"
#include "shell/paramlogicielvb.h"
#include "shell/tracepanes.h"
#include "testmain.h"

#include <QTest>

namespace {
constexpr int kJ = 2; // LE3

// The LE runs, rests in phase 6, then idles; its port is closed, so a restart's start
// routine returns at once.
void stopByTheController(MainRunnerRig &rig)
{
    for (int phase : {5, 6}) {
        M1.PhaseLE[kJ] = u8(phase);
        rig.second();
    }
    M1.PhaseLE[kJ] = 0;
}

// A Normal run stopped by its controller, 30 s into the restart watch: the wait bar shows.
void waitUnderway(MainRunnerRig &rig)
{
    rig.armer(kJ, QStringLiteral("Normal"));
    M1.DureeDemandee[kJ] = 1;
    stopByTheController(rig);
    for (int s = 0; s < 30; ++s)
        rig.second();
    QVERIFY(!rig.log->Picture15->isHidden());
}

// An all-engines run under way, its turn having reached LE3 or not.
void allEnginesRun(bool turnReached)
{
    std::array<bool, 8> open{};
    open.fill(true);
    timedruns::debutToutes(open);
    if (turnReached)
        timedruns::marquerTourAbouti(kJ);
}
} // namespace

class RestartWatchdogTest : public QObject {
    Q_OBJECT
private slots:
    void restartAfterTheWait_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("active"); // LEDureeActive
        QTest::addColumn<int>("command"); // CdeMarcheLE
        QTest::addColumn<int>("requested"); // DureeDemandee
        QTest::addColumn<int>("restarts"); // NbRestart before
        QTest::addColumn<bool>("sulfur");
        QTest::addColumn<int>("bar30"); // bar width after 30 idle seconds, -1 none
        QTest::addColumn<QString>("line"); // restart line, empty for none
        QTest::addColumn<bool>("turn"); // the all-engines run's turn reached it
        QTest::newRow("Normal") << "Normal" << 0 << 0 << 1 << 0 << false << 810
                                << " ------> restart  1  (14h06)  LE-3" << false;
        QTest::newRow("Normal, sulfur lamp") << "Normal" << 0 << 0 << 1 << 0 << true << 62
                                             << " ------> restart  1  (14h18)  LE-3" << false;
        QTest::newRow("third restart") << "Normal" << 0 << 0 << 1 << 2 << false << 810
                                       << " ------> restart  3  (14h06)  LE-3" << false;
        QTest::newRow("fourth stop") << "Normal" << 0 << 0 << 1 << 3 << false << -1 << "" << false;
        QTest::newRow("All with a stop command") << "All" << 1 << 2 << 1 << 0 << false << 810
                                                 << " ------> restart  1  (14h06)  LE-3" << true;
    }
    void restartAfterTheWait()
    {
        QFETCH(QString, mode);
        QFETCH(int, active);
        QFETCH(int, command);
        QFETCH(int, requested);
        QFETCH(int, restarts);
        QFETCH(bool, sulfur);
        QFETCH(int, bar30);
        QFETCH(QString, line);
        QFETCH(bool, turn);
        MainRunnerRig rig;
        Picture *bar = rig.log->Picture15;
        allEnginesRun(turn);
        rig.armer(kJ, mode);
        M1.LEDureeActive[kJ] = u8(active);
        TestRunCommand::set(int(kJ), u8(command));
        M1.DureeDemandee[kJ] = u8(requested);
        M1.NbRestart[kJ] = u8(restarts);
        settings()->Check7[kJ]->setChecked(sulfur);
        const int limit = sulfur ? 780 : 60;
        stopByTheController(rig);
        M1.PosTrace[kJ] = 99;

        for (int s = 1; s <= limit; ++s) {
            rig.second();
            if (s == 30)
                QCOMPARE(M1.LargeurAttente, bar30 < 0 ? 0 : bar30);
        }
        QCOMPARE(M1.AttenteRestart[kJ], limit);
        QCOMPARE(rig.r->LimiteAttente[kJ], limit);
        QVERIFY(rig.errors().isEmpty());
        QCOMPARE(!bar->isHidden(), bar30 >= 0);
        if (bar30 >= 0) {
            // Full width at the limit, cyan, "Wait ...".
            QCOMPARE(M1.LargeurAttente, 1620);
            QCOMPARE(bar->point(1600, 580), int(vb::Cyan));
        }

        rig.second(); // the first second past the limit
        QCOMPARE(rig.errors(), line.isEmpty() ? QStringList{} : QStringList{line});
        QCOMPARE(int(M1.NbRestart[kJ]), line.isEmpty() ? restarts : restarts + 1);
        QCOMPARE(M1.AttenteRestart[kJ], 0);
        QVERIFY(bar->isHidden());
        QCOMPARE(M1.LargeurAttente, 0);
        if (bar30 >= 0)
            QCOMPARE(bar->point(1600, 580), int(vb::Grey));
        QCOMPARE(M1.LEEcran, u8(kJ));
        QCOMPARE(M1.PosTrace[kJ], 1); // the LE's trace pane blanked
        QCOMPARE(M1.IndexLE, u8(kJ));

        // The restart on a closed port left the LE idle: without a new phase 6 no new count.
        for (int s = 0; s < 100; ++s)
            rig.second();
        QCOMPARE(M1.AttenteRestart[kJ], 0);
        QCOMPARE(rig.errors().size(), line.isEmpty() ? 0 : 1);
    }

    void notWatched_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("requested");
        QTest::addColumn<bool>("turn"); // the all-engines run's turn reached it
        QTest::newRow("All, no command yet") << "All" << 1 << 0 << 1 << true;
        QTest::newRow("All, not in the run") << "All" << 0 << 1 << 1 << true;
        // A stop command an earlier run left: the run has not commanded it.
        QTest::newRow("All, its turn not come") << "All" << 1 << 2 << 1 << false;
        QTest::newRow("Normal, not requested") << "Normal" << 0 << 0 << 0 << false;
        QTest::newRow("Stop") << "Stop" << 1 << 1 << 1 << true;
    }
    void notWatched()
    {
        QFETCH(QString, mode);
        QFETCH(int, active);
        QFETCH(int, command);
        QFETCH(int, requested);
        QFETCH(bool, turn);
        MainRunnerRig rig;
        allEnginesRun(turn);
        rig.armer(kJ, mode);
        M1.LEDureeActive[kJ] = u8(active);
        TestRunCommand::set(int(kJ), u8(command));
        M1.DureeDemandee[kJ] = u8(requested);
        stopByTheController(rig);
        for (int s = 0; s < 70; ++s)
            rig.second();
        QCOMPARE(M1.AttenteRestart[kJ], 0);
        QVERIFY(rig.errors().isEmpty());
        QVERIFY(rig.log->Picture15->isHidden());
    }

    // The run-mode menu's Stop and the trace pane's "Stop LE" during the wait: no restart,
    // no bar afterwards.
    void stopsEndTheWatch_data()
    {
        QTest::addColumn<bool>("pane");
        QTest::newRow("Stop item") << false;
        QTest::newRow("pane's Stop LE") << true;
    }
    void stopsEndTheWatch()
    {
        QFETCH(bool, pane);
        MainRunnerRig rig;
        waitUnderway(rig);
        if (QTest::currentTestFailed())
            return;
        if (pane) {
            pressPane(kJ);
            tracePanes().mnuStopLEx_Click();
        } else {
            M1.NumLESel = kJ + 1;
            MListeMode_Click(5);
        }
        QVERIFY(rig.log->Picture15->isHidden());
        M1.PhaseLE[kJ] = 0;
        for (int s = 0; s < 100; ++s)
            rig.second();
        QVERIFY(rig.errors().isEmpty());
        QCOMPARE(M1.AttenteRestart[kJ], 0);
        QCOMPARE(M1.LargeurAttente, 0);
    }

    // An arming item for an idle LE starts its schedule afresh: the bar its watch painted
    // goes at once, not at the end of the next tick; an item for another LE leaves it.
    void armingEndsTheWatchsBar_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("cache");
        QTest::newRow("normal") << 1 << kJ << true;
        QTest::newRow("symmetric") << 2 << kJ << true;
        QTest::newRow("asymmetric") << 3 << kJ << true;
        QTest::newRow("planing") << 4 << kJ << true;
        QTest::newRow("normal for another LE") << 1 << kJ + 1 << false;
    }
    void armingEndsTheWatchsBar()
    {
        QFETCH(int, item);
        QFETCH(int, le);
        QFETCH(bool, cache);
        MainRunnerRig rig;
        waitUnderway(rig);
        if (QTest::currentTestFailed())
            return;
        M1.NumLESel = i16(le + 1);
        MListeMode_Click(item);
        QCOMPARE(rig.log->Picture15->isHidden(), cache);
    }

    // The window's opening step that relabels a counting row (here as Stop All LE left its
    // mode) ends that row's watch: its bar goes then, not at the end of the next tick.
    void relabelledRowLosesItsBar()
    {
        MainRunnerRig rig;
        rig.armer(kJ, QStringLiteral("Normal"));
        for (std::size_t m = 0; m <= 7; ++m)
            M1.ModeLE[kJ][m] = m == 7 ? 1 : 0;
        M1.DureeDemandee[kJ] = 1;
        stopByTheController(rig);
        for (int s = 0; s < 30; ++s)
            rig.second();
        M1.NumLESel = kJ + 2;
        MListeMode_Click(1);
        QVERIFY(!rig.log->Picture15->isHidden());
        rig.w->Timer1_Timer();
        QCOMPARE(rig.w->ligne(kJ).mode->text(), QString());
        QVERIFY(rig.log->Picture15->isHidden());
    }
};
ORBELA_TEST(RestartWatchdogTest)

#include "tst_restartwatchdog.moc"
