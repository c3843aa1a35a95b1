// The Planning window runner: two windows a day opened and closed by the clock, their
// running bars, the bounded restart, and the stops that stand.
#include "testruncommand.h"
#include "startprobe.h"
#include "startsequence.h"
#include "platform/colors.h"
#include "runcontrol/runcontrol.h"
#include "state/mainview.h"
#include "testmain.h"
#include "windowrig.h"

#include <QTest>

#include <algorithm>

namespace {
const QList<int> kDefauts = {2400, 3840, 7680, 9120}; // 05:00, 08:00, 16:00, 19:00
const QDateTime kAube(QDate(2026, 7, 3), QTime(4, 59, 0));
constexpr int kVert = 0x00FF00, kGrisBande = 0xE0E0E0, kOrangeClair = 0x80C0FF;

// The rows of what comes during a window's start's wait, for both window schedules: one of
// two cases (column `cas`, false `non`, true `oui`), answered or timed out.
void duringTheWait(const char *cas, const char *non, const char *oui)
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>(cas);
    QTest::addColumn<bool>("repondu");
    for (const char *mode : {"Plan", "Asym"})
        for (bool c : {false, true})
            for (bool repondu : {true, false})
                QTest::addRow("%s, %s, %s", mode, c ? oui : non, repondu ? "answered" : "timed out")
                    << QString::fromLatin1(mode) << c << repondu;
}
} // namespace

class PlanRunnerTest : public QObject {
    Q_OBJECT
private slots:
    // Checkpoints "day HH:MM:SS=command" as in the Asymmetric test: the command is cleared
    // after each, so a second start or stop would show.
    void windowsByTheClock()
    {
        const int j = 5;
        WindowRig w(j, QStringLiteral("Plan"), kDefauts, kAube);
        const QStringList checkpoints = {"0 04:59:59=0", "0 05:00:00=1", "0 05:00:01=0", "0 07:59:59=0",
                                         "0 08:00:00=2", "0 08:00:01=0", "0 12:00:00=0", "0 16:00:00=1",
                                         "0 18:59:59=0", "0 19:00:00=2", "0 19:00:01=0", "1 04:59:59=0",
                                         "1 05:00:00=1", "1 08:00:00=2", "1 16:00:00=1", "1 19:00:00=2"};
        for (const QString &c : checkpoints) {
            w.a(c.section('=', 0, 0));
            const int command = c.section('=', 1).toInt();
            QVERIFY2(M1.CdeMarcheLE[j] == command, qPrintable(c));
            if (command != 0)
                QCOMPARE(mainView().cellColour(j, RowCell::Name), command == 1 ? vbColor(vb::Green) : kButtonFace);
            QCOMPARE(M1.PlanActif[j], u8(1)); // kept over the closes
            TestRunCommand::set(int(j), 0);
        }
        QVERIFY(w.rig.errors().isEmpty());
    }

    // The running bar: from the window's own opening edge to 3 twips past the current time,
    // in phases 2 to 5 only, window 2 as window 1.
    void runningBars_data()
    {
        QTest::addColumn<QTime>("at");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("inside"); // x just right of the opening edge
        QTest::addColumn<int>("expected");
        QTest::newRow("window 1, phase 5") << QTime(6, 0, 0) << 5 << 2430 << kVert;
        QTest::newRow("window 1, phase 2") << QTime(6, 0, 0) << 2 << 2430 << kVert;
        QTest::newRow("window 1, phase 1") << QTime(6, 0, 0) << 1 << 2430 << kGrisBande;
        QTest::newRow("window 1, phase 6") << QTime(6, 0, 0) << 6 << 2430 << kGrisBande;
        QTest::newRow("window 2 early, phase 5") << QTime(16, 10, 0) << 5 << 7710 << kVert;
        QTest::newRow("between the windows") << QTime(12, 0, 0) << 5 << 3900 << kGrisBande;
    }
    void runningBars()
    {
        QFETCH(QTime, at);
        QFETCH(int, phase);
        QFETCH(int, inside);
        QFETCH(int, expected);
        WindowRig w(1, QStringLiteral("Plan"), kDefauts, kAube);
        M1.PhaseLE[1] = u8(phase);
        w.a(0, at);
        QCOMPARE(w.point(inside), expected);
        QCOMPARE(w.point(M1.PositionHorloge - 715 + 30), kGrisBande); // past the current time
    }

    // Cancel or a stop item in a started window: one stop, and no window opens again.
    void cancelInAWindow()
    {
        const int j = 2;
        WindowRig w(j, QStringLiteral("Plan"), kDefauts, kAube);
        w.a(0, QTime(5, 0, 0));
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        w.rig.r->Cancel_Click(j);
        w.a(0, QTime(5, 0, 1));
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        TestRunCommand::set(int(j), 0);
        for (const char *c : {"0 05:00:02", "0 08:00:00", "0 16:00:00", "1 05:00:00"}) {
            w.a(QString::fromLatin1(c));
            QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        }
    }

    // The LE left in phase 0: bar from the 51st second, restart in the 252nd, start one
    // second later; after three restarts no bar and no restart, but the close still stops.
    void restartsThenTheClose()
    {
        const int j = 6;
        WindowRig w(j, QStringLiteral("Plan"), {2400, 3840, 7680, 9120}, kAube);
        Picture *bar = static_cast<Picture *>(mainView().control(MainControl::WaitBar));
        w.a(0, QTime(5, 0, 0)); // the start, its read answered after the tick
        w.rig.second(); // second 1 of the watch
        for (int restart = 1; restart <= 3; ++restart) {
            for (int s = 2; s <= 251; ++s) {
                w.rig.second();
                if (s == 50)
                    QVERIFY(bar->isHidden());
                if (s == 51)
                    QCOMPARE(M1.LargeurAttente, 330);
            }
            TestRunCommand::set(int(j), 0);
            w.rig.second();
            QCOMPARE(M1.NbRestartPlan[j], u8(restart));
            QCOMPARE(M1.PlanFenetreDemarree[j], u8(1)); // started still: its close ends it
            QCOMPARE(w.point(1000), kOrangeClair);
            QCOMPARE(w.point(2400, 100), 0x800000); // the plan drawn again over it
            QVERIFY(bar->isHidden());
            w.rig.second();
            QCOMPARE(M1.CdeMarcheLE[j], u8(1));
            w.rig.second(); // second 1 of the watch again
        }
        QCOMPARE(w.rig.errors().first(), QStringLiteral(" ------>  restart 1  (05h04)  LE-7"));
        for (int s = 0; s < 300; ++s)
            w.rig.second();
        QVERIFY(bar->isHidden());
        QCOMPARE(w.rig.errors().size(), 3);
        TestRunCommand::set(int(j), 0);
        w.a(0, QTime(8, 0, 0));
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
    }

    // A window that ran well leaves no count: window 2 opens without a restart.
    void goodWindowLeavesNoCount()
    {
        const int j = 0;
        WindowRig w(j, QStringLiteral("Plan"), {2400, 2440, 7680, 9120}, kAube); // 05:00-05:05
        w.a(0, QTime(5, 0, 0));
        M1.PhaseLE[j] = 5;
        for (int s = 1; s < 300; ++s)
            w.rig.second();
        QCOMPARE(M1.AttenteRestart[j], 251);
        M1.PhaseLE[j] = 0;
        w.rig.second();
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        // The close's stop reaches the LE long before the next window opens.
        w.rig.linkLE(j, 0);
        QCOMPARE(w.rig.writtenReplies[std::size_t(j)].last().at(2), '\x02');
        w.a(0, QTime(16, 0, 0));
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        QCOMPARE(M1.NbRestartPlan[j], u8(0));
        QVERIFY(w.rig.errors().isEmpty());
    }

    // The window opens while its LE rests: its start is refused and the window is not started,
    // so its next tick starts the LE once it is idle, with its read; an LE that rests through
    // its whole window gets no stop and no line at the window's close.
    void aWindowOpeningOnAnLEAtRest_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("idleInTime");
        for (const char *mode : {"Plan", "Asym"})
            for (bool idle : {true, false})
                QTest::addRow("%s, %s", mode, idle ? "idle in its window" : "resting through it")
                    << QString::fromLatin1(mode) << idle;
    }
    void aWindowOpeningOnAnLEAtRest()
    {
        QFETCH(QString, mode);
        QFETCH(bool, idleInTime);
        constexpr int j = 0;
        WindowRig w(j, mode, {2400, 2440, 7680, 9120}, kAube); // a window from 05:00 to 05:05
        const u8 &demarree = mode == QLatin1String("Asym") ? M1.AsymFenetreDemarree[j] : M1.PlanFenetreDemarree[j];
        w.rig.linkLE(j, 6);
        w.a(0, QTime(5, 0, 0));
        QCOMPARE(demarree, u8(0));
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        if (idleInTime) {
            w.rig.linkLE(j, 0);
            w.a(0, QTime(5, 0, 1));
            QCOMPARE(demarree, u8(1));
            QCOMPARE(M1.CdeMarcheLE[j], u8(1));
            const QStringList lignes = w.rig.histo();
            QCOMPARE(std::count_if(lignes.begin(), lignes.end(),
                                   [](const QString &l) { return l.endsWith(QLatin1String("LE1  Starting LE ")); }),
                     1);
            return;
        }
        w.a(0, QTime(5, 5, 0));
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        QVERIFY(w.rig.histo().isEmpty());
    }

    // A stop given while the window's start waits, the Stop item's or the controller's own
    // stop code, stands on both roads, answered or timed out: no run command 1, no green row,
    // no start line and no "Start failed".
    void stopDuringTheStartsWaitStands_data()
    {
        duringTheWait("controleur", "Stop item", "controller's stop code");
    }
    void stopDuringTheStartsWaitStands()
    {
        QFETCH(QString, mode);
        QFETCH(bool, controleur);
        QFETCH(bool, repondu);
        constexpr int j = 3;
        WindowRig w(j, mode, {2400, 3840, 7680, 9120}, kAube);
        w.rig.repondAuTick[j] = false; // the test answers its reads
        const auto arret = [&w, controleur] {
            if (controleur) {
                QByteArray t = RunnerRig::frameWith(0);
                t.replace(9 * 5, 5, "00004"); // stop code 4
                w.rig.sendToProgram(j, t);
            } else {
                StopLERoutine(j + 1);
            }
        };
        if (repondu)
            w.rig.answerTheStart(j, arret);
        w.a(0, QTime(5, 0, 0));
        QVERIFY(StartProbe::asked(j));
        if (!repondu) {
            arret();
            StartProbe::timeOut(j);
        }
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        QVERIFY(mainView().cellColour(j, RowCell::Name) != vbColor(vb::Green));
        QVERIFY(w.rig.histo().filter(QStringLiteral("Start")).isEmpty());
        QVERIFY(w.rig.errors().filter(QStringLiteral("failed")).isEmpty());
    }

    // The window's start still waits when the clock closes the window: the close gives its 2
    // then, which stands, so the LE gets no 1 after its window. The operator stops the LE and
    // presses Start again during the wait: the old start's end leaves the new schedule alone,
    // whose window starts the LE at its next tick. Answered or timed out.
    void aWindowsStartEndsWithItsWindow_data()
    {
        duringTheWait("relance", "the window closes", "Stop and Start again");
    }
    void aWindowsStartEndsWithItsWindow()
    {
        QFETCH(QString, mode);
        QFETCH(bool, relance);
        QFETCH(bool, repondu);
        constexpr int j = 3;
        WindowRig w(j, mode, {2400, 3840, 7680, 9120}, kAube);
        w.rig.repondAuTick[j] = false; // the test answers its reads
        const auto during = [&w, &mode, relance] {
            if (relance) {
                StopLERoutine(j + 1);
                w.rig.armer(j, mode);
                asOperatorClick([&w](const OperatorStart &s) { w.rig.r->StartLE_Click(s, j); });
            } else {
                w.a(0, QTime(8, 0, 0));
            }
        };
        w.a(0, relance ? QTime(5, 0, 0) : QTime(7, 59, 59));
        QVERIFY(StartProbe::asked(j));
        if (repondu) {
            w.rig.answerTheStart(j, during);
        } else {
            during();
            StartProbe::timeOut(j);
        }
        QVERIFY(startsEnd());
        w.rig.sendPhaseFrame(j, 0);
        if (!relance)
            QCOMPARE(w.rig.replyByte(j, 2), 2);
        QVERIFY(w.rig.histo().filter(QStringLiteral("Start")).isEmpty());
        QVERIFY(w.rig.errors().filter(QStringLiteral("failed")).isEmpty());
        w.a(0, relance ? QTime(5, 0, 1) : QTime(8, 0, 1));
        QCOMPARE(StartProbe::asked(j), relance);
        if (!relance)
            return;
        w.rig.answerTheStart(j);
        QVERIFY(startsEnd());
        w.rig.sendPhaseFrame(j, 0);
        QCOMPARE(w.rig.replyByte(j, 2), 1);
        QCOMPARE(w.rig.histo().filter(QStringLiteral("Starting LE")).size(), 1);
    }

    // The window's automatic restart still waits when the clock closes the window: the close
    // ends that start too, so its end leaves the window closed (no 1, not counted started,
    // nothing for the next tick to close again).
    void aRestartWaitingEndsWithItsWindow_data() { deuxModes(); }
    void aRestartWaitingEndsWithItsWindow()
    {
        QFETCH(QString, mode);
        constexpr int j = 3;
        const u8 &demarree = mode == QLatin1String("Asym") ? M1.AsymFenetreDemarree[j] : M1.PlanFenetreDemarree[j];
        WindowRig w(j, mode, {2400, 2440, 7680, 9120}, kAube); // a window from 05:00 to 05:05
        w.rig.repondAuTick[j] = false; // the test answers its reads
        w.rig.answerTheStart(j);
        w.a(0, QTime(5, 0, 0));
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        // The LE stays idle: the watch restarts it after its wait.
        for (int s = 0; s < 300 && !StartProbe::asked(j); ++s)
            w.rig.second();
        QVERIFY(StartProbe::asked(j));
        w.a(0, QTime(5, 5, 0));
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        StartProbe::timeOut(j);
        QVERIFY(startsEnd());
        QCOMPARE(demarree, u8(0));
        w.rig.sendPhaseFrame(j, 0);
        QCOMPARE(w.rig.replyByte(j, 2), 2);
        QVERIFY(w.rig.errors().filter(QStringLiteral("failed")).isEmpty());
    }

    // A window that opens while another LE's start sequence waits (its parameter frame in,
    // its note up) does not read parameters alongside it: it starts at the next tick after
    // that sequence ended.
    void windowOpeningDuringAnotherStart_data() { deuxModes(); }
    void windowOpeningDuringAnotherStart()
    {
        QFETCH(QString, mode);
        const int j = 3, other = 6;
        WindowRig w(j, mode, {2400, 3840, 7680, 9120}, kAube);
        w.rig.repondAuTick[j] = false; // the test answers its reads
        w.rig.linkLE(other, 0);
        bool bothRead = false;
        QTimer::singleShot(0, [&] {
            w.rig.sendPhaseFrame(other, 0); // the other LE's request goes out
            w.rig.sendToProgram(other, RunnerRig::frameWith(0, 2));
            QTimer::singleShot(0, [&] {
                if (StartProbe::asked(j)) {
                    bothRead = true;
                    w.rig.answerTheStart(j);
                }
            });
            w.a(0, QTime(5, 0, 0)); // the window opens
            w.rig.rc->Timer44_Timer();
            w.rig.rc->Timer45_Timer();
        });
        QCOMPARE(lireAuBout(w.rig.rc, other + 1), StartOutcome::Started);
        QVERIFY(!bothRead);
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        w.rig.answerTheStart(j);
        w.a(0, QTime(5, 0, 1));
        QVERIFY(StartProbe::asked(j));
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        QCOMPARE(M1.CdeMarcheLE[other], u8(1));
        QCOMPARE(w.rig.histo().filter(QStringLiteral("Starting LE")).size(), 2);
        QVERIFY(w.rig.errors().isEmpty());
    }

    // An alarm's stop-all pass ends both window schedules: no restart, and no later window
    // starts the light engine again.
    void stopAllEndsTheWatch_data() { deuxModes(); }
    void stopAllEndsTheWatch()
    {
        QFETCH(QString, mode);
        const int j = 4;
        WindowRig w(j, mode, {2400, 3840, 7680, 9120}, kAube);
        w.a(0, QTime(5, 0, 0));
        w.rig.env->settingsValues.activatedLE[0] = true;
        for (int n = 0; n < 8; ++n)
            w.rig.rc->Timer16_Timer();
        for (int le = 0; le < 8; ++le) {
            QCOMPARE(M1.SurveillanceAsym[le], u8(0));
            QCOMPARE(M1.SurveillancePlan[le], u8(0));
        }
        for (int s = 0; s < 400; ++s)
            w.rig.second();
        QVERIFY(w.rig.errors().filter(QStringLiteral("restart")).isEmpty());
        // The alarm's stop stands: no later window of the day or of the next starts it.
        TestRunCommand::set(int(j), 0);
        for (const QTime t : {QTime(8, 0, 0), QTime(16, 0, 0), QTime(16, 0, 1)}) {
            w.a(0, t);
            QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        }
        w.a(1, QTime(5, 0, 0));
        w.a(1, QTime(5, 0, 1));
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
    }
};

ORBELA_TEST(PlanRunnerTest)

#include "tst_planrunner.moc"
