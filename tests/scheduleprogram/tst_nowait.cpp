// No operation waits inside itself: starts given one after another each end at their own LE's
// exchange or their own limit, and an operator's stop of several LEs reaches every LE it names
// before any box asks for an answer. On the real frame handlers' replies, in-memory lines,
// a fixed clock.
#include "mainrunnerrig.h"
#include "startprobe.h"
#include "operatorclick.h"
#include "platform/dialogs.h"
#include "schedule/collective.h"
#include "state/runcommand.h"
#include "testmain.h"
#include "testruncommand.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {
constexpr int kLE3 = 2, kLE4 = 3;

// The command byte of the reply LE index j's controller gets to its next status frame.
int commandSent(MainRunnerRig &rig, int j, int phase)
{
    rig.sendPhaseFrame(j, phase);
    return rig.replyByte(j, 2);
}

QStringList linesWith(const QStringList &lignes, const QString &texte)
{
    QStringList out;
    for (const QString &l : lignes)
        if (l.contains(texte))
            out << l.mid(l.indexOf(QLatin1String("LE")));
    return out;
}

void clickStartOf(MainRunnerRig &rig, int j)
{
    rig.armer(j, QStringLiteral("Normal"));
    rig.w->ligne(j).start->click();
}
} // namespace

class NoWaitTest : public QObject {
    Q_OBJECT
private slots:
    void init() { StartProbe::setLimit(10000); }
    void cleanup() { StartProbe::restore(); }

    // LE2 and LE5-LE8 run, LE5's device is gone: "Stop All LE" stops LE6-LE8 too, and their
    // controllers get the 2 while the closed port's box still waits for its OK.
    void stopAllReachesEveryLEBeforeTheBox()
    {
        MainRunnerRig rig;
        const std::vector<int> running{1, 4, 5, 6, 7};
        for (int j : running) {
            rig.linkLE(j, 5);
            TestRunCommand::set(j, 1);
        }
        rig.lineOpen[4] = false;
        std::vector<int> duringTheBox;
        rig.env->dialogs.answerWith = [&](const RecordingDialogs::Call &) {
            for (int j : {5, 6, 7})
                duringTheBox.push_back(commandSent(rig, j, 5));
            return Dialogs::Answer::Ok;
        };

        MListeStopAllLE_Click();
        QVERIFY(rig.env->dialogs.calls.isEmpty()); // no box inside the operation
        for (int j : running)
            QCOMPARE(M1.CdeMarcheLE[std::size_t(j)], u8(2));
        QCoreApplication::processEvents();
        QCOMPARE(rig.env->dialogs.texts(), QStringList{QStringLiteral("COMx unactivated")});
        QCOMPARE(duringTheBox, (std::vector<int>{2, 2, 2}));
        QCOMPARE(linesWith(rig.histo(), QStringLiteral("Off LE")),
                 (QStringList{QStringLiteral("LE2  Off LE "), QStringLiteral("LE6  Off LE "),
                              QStringLiteral("LE7  Off LE "), QStringLiteral("LE8  Off LE ")}));
    }

    // Two closed ports in one "Stop All LE": one box, after the commands; still one when one
    // of the two LEs runs again before it shows (the other's warning is still due).
    void twoClosedPortsMakeOneBox_data()
    {
        QTest::addColumn<bool>("again");
        QTest::newRow("both still stopped") << false;
        QTest::newRow("LE3 running again before the box") << true;
    }
    void twoClosedPortsMakeOneBox()
    {
        QFETCH(bool, again);
        MainRunnerRig rig;
        for (int j : {2, 3, 4}) {
            rig.linkLE(j, 5);
            TestRunCommand::set(j, 1);
        }
        rig.lineOpen[2] = rig.lineOpen[3] = false;
        MListeStopAllLE_Click();
        if (again)
            TestRunCommand::set(2, 1);
        QCoreApplication::processEvents();
        QCOMPARE(rig.env->dialogs.calls.size(), 1);
        QCOMPARE(commandSent(rig, 4, 5), 2);
    }

    // Normal starts of LE3-LE8 clicked one after another while the earlier ones' exchanges
    // are under way: each ends at its own exchange, in click order, and none fails.
    void overlappingStartsEachLogTheirOwn()
    {
        MainRunnerRig rig;
        for (int j = kLE3; j < kLECount; ++j)
            rig.linkLE(j, 0);
        for (int j = kLE3; j < kLECount; ++j) {
            clickStartOf(rig, j);
            QCoreApplication::processEvents();
            // Its status frame gets the read request (the earlier LE's parameters are in).
            rig.sendPhaseFrame(j, 0);
            QCOMPARE(rig.replyByte(j, 0), 2);
            rig.sendToProgram(j, RunnerRig::frameWith(0, 2));
            rig.rc->Timer44_Timer();
            // The earlier LE's note closes only now: its start ends after this one began.
            if (j > kLE3) {
                QVERIFY(StartProbe::asked(j));
            }
            rig.rc->Timer45_Timer();
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(!rig.rc->startUnderway());
        QStringList attendu;
        for (int j = kLE3; j < kLECount; ++j) {
            attendu << QStringLiteral("LE%1  Starting LE ").arg(j + 1);
            QCOMPARE(M1.CdeMarcheLE[std::size_t(j)], u8(1));
        }
        QCOMPARE(linesWith(rig.histo(), QStringLiteral("Start")), attendu);
        QVERIFY(rig.errors().filter(QStringLiteral("failed")).isEmpty());
    }

    // LE3 never answers; LE4's start comes during LE3's wait: LE3 fails at its own limit
    // (LE4's start does not move it). LE4's start, queued, runs no limit of its own and never
    // fails unasked: it asks once LE3 has failed, with its whole limit, and starts.
    void aSilentLEFailsAtItsOwnTime()
    {
        MainRunnerRig rig;
        rig.linkLE(kLE3, 0);
        rig.linkLE(kLE4, 0);
        clickStartOf(rig, kLE3);
        const int limitLE3 = StartProbe::remaining(kLE3);
        clickStartOf(rig, kLE4);
        QCoreApplication::processEvents();
        QVERIFY(StartProbe::underway(kLE4));
        QCOMPARE(StartProbe::state(kLE4), StartProbe::State::Queued); // behind LE3's request
        QVERIFY(StartProbe::remaining(kLE3) <= limitLE3);
        QCOMPARE(StartProbe::remaining(kLE4), -1);
        StartProbe::timeOut(kLE4); // nothing to run out while queued
        QCOMPARE(StartProbe::state(kLE4), StartProbe::State::Queued);

        StartProbe::timeOut(kLE3);
        QCOMPARE(linesWith(rig.errors(), QStringLiteral("failed")).size(), 1);
        QVERIFY(rig.errors().filter(QStringLiteral("failed")).first().contains(QLatin1String("LE3")));
        QCoreApplication::processEvents();
        QCOMPARE(StartProbe::state(kLE4), StartProbe::State::Asked);
        QVERIFY(StartProbe::remaining(kLE4) > StartProbe::limit() - 1000);
        rig.sendPhaseFrame(kLE4, 0);
        rig.sendToProgram(kLE4, RunnerRig::frameWith(0, 2));
        rig.rc->Timer44_Timer();
        rig.rc->Timer45_Timer();
        QTRY_VERIFY(!rig.rc->startUnderway());
        QCOMPARE(M1.CdeMarcheLE[kLE4], u8(1));
        QCOMPARE(M1.CdeMarcheLE[kLE3], u8(1)); // the Normal start's own 1 stays, as before
        QCOMPARE(linesWith(rig.histo(), QStringLiteral("Start")),
                 (QStringList{QStringLiteral("LE3  Start failed - no settings received from LE3 "),
                              QStringLiteral("LE4  Starting LE ")}));
    }

    // The collective start: a stop-all pass ends it while LE3's start waits. An operator's
    // start of LE3 since (its Normal Start) is newer than that stop: LE3 keeps its 1. Without
    // one, LE3 keeps the pass's 2 and LE4 gets no turn.
    void theCollectiveStartAsksTheOwnerAfterTheWait_data()
    {
        QTest::addColumn<bool>("operateurDepuis");
        QTest::addColumn<int>("commandLE3");
        QTest::newRow("started by the operator since the pass") << true << 1;
        QTest::newRow("no start since the pass") << false << 2;
    }
    void theCollectiveStartAsksTheOwnerAfterTheWait()
    {
        QFETCH(bool, operateurDepuis);
        QFETCH(int, commandLE3);
        MainRunnerRig rig;
        rig.linkLE(kLE3, 0);
        rig.linkLE(kLE4, 0);
        asOperatorClick([](const OperatorStart &s) { DemarrageCollectif(s); });
        QCoreApplication::processEvents();
        QVERIFY(StartProbe::asked(kLE3));
        rig.sendPhaseFrame(kLE3, 0);
        M1.IndexStopAll = kLE3;
        rig.rc->Timer16_Timer(); // the stop-all pass reaches LE3
        rig.rc->Timer16.stop();
        if (operateurDepuis)
            clickStartOf(rig, kLE3);
        rig.sendToProgram(kLE3, RunnerRig::frameWith(0, 2));
        rig.rc->Timer44_Timer();
        rig.rc->Timer45_Timer();
        QTRY_VERIFY(!rig.rc->startUnderway());
        QVERIFY(!rig.rc->collectiveStartUnderway);
        QCOMPARE(int(M1.CdeMarcheLE[kLE3]), commandLE3);
        QCOMPARE(commandSent(rig, kLE3, 0), commandLE3);
        QCOMPARE(M1.CdeMarcheLE[kLE4], u8(0));
    }

    // LE5 started by the operator, its 1 carried, its frames not yet showing it run, when
    // "Start All LE" is given: "Stop All LE" while the collective start waits for LE3 stops
    // LE5 too, with its line.
    void stopAllDuringTheCollectiveStartReachesAnLEJustStarted()
    {
        constexpr int kLE5 = 4;
        MainRunnerRig rig;
        rig.linkLE(kLE3, 0);
        rig.linkLE(kLE5, 0);
        QCOMPARE(startByClick(kLE5), StartOutcome::Underway);
        QCOMPARE(commandSent(rig, kLE5, 0), 1);
        asOperatorClick([](const OperatorStart &s) { DemarrageCollectif(s); });
        QCoreApplication::processEvents();
        QVERIFY(StartProbe::underway(kLE3));
        ArretCollectif();
        QCOMPARE(commandSent(rig, kLE5, 1), 2);
        QCOMPARE(linesWith(rig.histo(), QStringLiteral("Off LE")), QStringList{QStringLiteral("LE5  Off LE ")});
    }

    // The QTH lamps go off with the stops that switch them off, whatever the port: the
    // button reads "QTH-Start" and no reply asks for a lamp.
    void qthLampsGoOffWithTheirStops_data()
    {
        QTest::addColumn<StopKind>("kind");
        QTest::addColumn<bool>("lineOpen");
        QTest::addColumn<bool>("eteintes");
        const struct {
            const char *nom;
            StopKind kind;
            bool eteintes;
        } cas[] = {{"Stop All LE", StopKind::StopAll, true},
                   {"all-engines end", StopKind::AllEnginesEnd, true},
                   {"timed run's end", StopKind::TimedRunEnd, true},
                   {"Stop item", StopKind::StopItem, true},
                   {"trace pane's Stop LE", StopKind::TracePane, false},
                   {"half cycle", StopKind::HalfCycle, false}};
        for (const auto &c : cas)
            for (bool lineOpen : {true, false})
                QTest::addRow("%s, %s", c.nom, lineOpen ? "open" : "line away") << c.kind << lineOpen << c.eteintes;
    }
    void qthLampsGoOffWithTheirStops()
    {
        QFETCH(StopKind, kind);
        QFETCH(bool, lineOpen);
        QFETCH(bool, eteintes);
        MainRunnerRig rig;
        constexpr int j = 1;
        rig.linkLE(j, 5);
        TestRunCommand::set(j, 1);
        rig.lineOpen[j] = lineOpen;
        M1.CdeQTH.fill(1);
        M1.QTHActif = 1;
        auto *qth = static_cast<QPushButton *>(mainView().control(MainControl::QthButton));
        qth->setText(QStringLiteral("QTH-Stop"));

        stopLE(j, kind);
        QCoreApplication::processEvents();
        QCOMPARE(qth->text(), eteintes ? QStringLiteral("QTH-Start") : QStringLiteral("QTH-Stop"));
        QCOMPARE(int(M1.QTHActif), eteintes ? 0 : 1);
        for (int m = 0; m < 6; ++m)
            QCOMPARE(int(M1.CdeQTH[std::size_t(m)]), eteintes ? 0 : 1);
    }
};

ORBELA_TEST(NoWaitTest)
#include "tst_nowait.moc"
