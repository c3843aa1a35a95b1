// A start is one unit: every start that gives its LE a 1 reads that LE's parameters and ends
// once, judged by what held at its click; a newer start of the LE supersedes it; a stop
// during its wait stands; a closed port's warning is never dropped unsaid (a queued start's
// own limit: tst_nowait). On the real frame handlers' replies, in-memory lines, a fixed clock.
#include "realcontroller.h"
#include "mainrunnerrig.h"
#include "operatorclick.h"
#include "platform/dialogs.h"
#include "startprobe.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {
constexpr int kLE1 = 0, kLE2 = 1, kLE3 = 2, kLE4 = 3;
const QDateTime kAube(QDate(2026, 7, 3), QTime(4, 59, 0));

// LE index j's parameter frame, its SHT limit (parameter 28) `sht`.
QByteArray blocParam(int sht)
{
    QByteArray t = RunnerRig::frameWith(0, 2);
    t.replace(28 * 5, 5, QByteArray::number(sht).rightJustified(5, '0'));
    return t;
}

void clickStartOf(MainRunnerRig &rig, int j)
{
    rig.armer(j, QStringLiteral("Normal"));
    rig.w->ligne(j).start->click();
    QCoreApplication::processEvents();
}

// LE index j's controller reports in `phase`: true when the reply asks for its parameters.
bool readAsked(MainRunnerRig &rig, int j, int phase = 0)
{
    rig.sendPhaseFrame(j, phase);
    return rig.replyByte(j, 0) == 2;
}

// LE index j's parameter frame comes in and its transfer note shows and closes.
void repondre(MainRunnerRig &rig, int j, int sht = 45)
{
    rig.sendToProgram(j, blocParam(sht));
    rig.rc->Timer44_Timer();
    rig.rc->Timer45_Timer();
    QCoreApplication::processEvents();
}

QStringList startLines(const MainRunnerRig &rig)
{
    QStringList out;
    for (const QString &l : rig.histo())
        if (l.contains(QLatin1String("Start")))
            out << l.mid(l.indexOf(QLatin1String("LE")));
    return out;
}
} // namespace

class StartUnitTest : public QObject {
    Q_OBJECT
private slots:

    // Normal starts of LE2, LE3 and LE4 clicked within a second; LE2's read is answered
    // 2.5 s late, when LE3's and LE4's 1 have run them: each queued start still asks at its
    // turn, reads its own LE and writes its line.
    void startsBehindALateReadEachReadTheirLE()
    {
        MainRunnerRig rig;
        for (int j : {kLE2, kLE3, kLE4})
            rig.linkLE(j, 0);
        for (int j : {kLE2, kLE3, kLE4})
            clickStartOf(rig, j);
        QVERIFY(readAsked(rig, kLE2));
        for (int j : {kLE3, kLE4}) {
            QVERIFY(!readAsked(rig, j)); // queued behind LE2's request
            QCOMPARE(rig.replyByte(j, 2), 1); // its Normal 1 went out at the click
        }
        rig.env->clock.advanceSecs(2);
        for (int j : {kLE3, kLE4})
            rig.sendPhaseFrame(j, 2); // running
        repondre(rig, kLE2, 42);
        for (int j : {kLE3, kLE4}) {
            QVERIFY(readAsked(rig, j, 2));
            repondre(rig, j, 40 + j + 1);
        }
        QTRY_VERIFY(!rig.rc->startUnderway());
        QCOMPARE(startLines(rig), (QStringList{QStringLiteral("LE2  Starting LE "), QStringLiteral("LE3  Starting LE "),
                                                    QStringLiteral("LE4  Starting LE ")}));
        for (int j : {kLE2, kLE3, kLE4})
            QCOMPARE(int(M1.SHTMax[std::size_t(j)]), 40 + j + 1);
    }

    // The operator stops LE3 during its start's wait (the Stop item), answered or timed out:
    // the stop stands, the start writes neither "Starting LE" nor "Start failed". Started
    // again before the first read is answered: the first start ends silently, the second
    // reads and writes the LE's last line.
    void aStopDuringTheWaitStandsAndAStartAgainSupersedes_data()
    {
        QTest::addColumn<bool>("relance");
        QTest::addColumn<bool>("repondu");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<int>("commande");
        const QString failure = QStringLiteral("LE3  Start failed - no settings received from LE3 ");
        QTest::newRow("stopped, answered") << false << true << QStringList{} << 2;
        QTest::newRow("stopped, timed out") << false << false << QStringList{} << 2;
        QTest::newRow("started again, answered") << true << true << QStringList{"LE3  Starting LE "} << 1;
        QTest::newRow("started again, timed out") << true << false << QStringList{failure} << 1;
    }
    void aStopDuringTheWaitStandsAndAStartAgainSupersedes()
    {
        QFETCH(bool, relance);
        QFETCH(bool, repondu);
        QFETCH(QStringList, lignes);
        QFETCH(int, commande);
        MainRunnerRig rig;
        rig.linkLE(kLE3, 0);
        clickStartOf(rig, kLE3);
        QVERIFY(readAsked(rig, kLE3));
        StopLERoutine(kLE3 + 1);
        if (relance) {
            rig.sendPhaseFrame(kLE3, 0);
            QCOMPARE(rig.replyByte(kLE3, 2), 2);
            clickStartOf(rig, kLE3);
            QCOMPARE(StartProbe::state(kLE3), StartProbe::State::Asked);
        }
        if (repondu)
            repondre(rig, kLE3);
        else
            StartProbe::timeOut(kLE3);
        QTRY_VERIFY(!rig.rc->startUnderway());
        QCOMPARE(startLines(rig), lignes);
        if (!lignes.isEmpty())
            QVERIFY(rig.histo().last().endsWith(lignes.last()));
        rig.sendPhaseFrame(kLE3, 0);
        QCOMPARE(rig.replyByte(kLE3, 2), commande);
    }

    // LE3's window opens at 05:00 and its start asks for LE3's parameters; before they come
    // in, the operator presses LE1's name and chooses Start All LE, whose start of LE3 takes
    // the window's over: no 1 reaches LE3 and its name stays as it was until the collective
    // start's own read is answered, and LE3 then writes one "Starting LE" line.
    void anOperatorsStartTakesOverAWindowsStart_data() { deuxModes(); }
    void anOperatorsStartTakesOverAWindowsStart()
    {
        QFETCH(QString, mode);
        MainWindowRig w(kLE3, mode, {2400, 3840, 7680, 9120}, kAube);
        MainRunnerRig &rig = w.rig;
        rig.repondAuTick[kLE3] = false; // the test answers its reads
        w.a(0, QTime(5, 0, 0));
        QVERIFY(readAsked(rig, kLE3));
        const QColor nom = backColor(rig.log->Label26[kLE3]);

        QTest::mousePress(rig.log->Label26[kLE1], Qt::LeftButton);
        rig.log->MListeStartAllLE->trigger();
        rig.log->mnuMListe->close();
        QCoreApplication::processEvents();
        QVERIFY(rig.rc->collectiveStartUnderway);
        QVERIFY(readAsked(rig, kLE3)); // the collective start's own read
        QVERIFY(rig.replyByte(kLE3, 2) != 1);
        QCOMPARE(backColor(rig.log->Label26[kLE3]), nom);

        repondre(rig, kLE3);
        QTRY_VERIFY(!rig.rc->startUnderway());
        QCOMPARE(startLines(rig), QStringList{QStringLiteral("LE3  Starting LE ")});
        rig.sendPhaseFrame(kLE3, 0);
        QCOMPARE(rig.replyByte(kLE3, 2), 1);
        QVERIFY(!rig.rc->collectiveStartUnderway);
    }

    // LE3's parameters came in but the transfer note has not closed when the start's limit
    // runs out: the answer was in time, the start is confirmed and starts.
    void anAnsweredStartIsNeverFailedByItsNote()
    {
        MainRunnerRig rig;
        rig.linkLE(kLE3, 0);
        clickStartOf(rig, kLE3);
        QVERIFY(readAsked(rig, kLE3));
        rig.sendToProgram(kLE3, blocParam(45));
        QCOMPARE(StartProbe::state(kLE3), StartProbe::State::Answered);
        StartProbe::timeOut(kLE3);
        QTRY_VERIFY(!rig.rc->startUnderway());
        QCOMPARE(startLines(rig), QStringList{QStringLiteral("LE3  Starting LE ")});
        QCOMPARE(int(M1.SHTMax[kLE3]), 45);
    }

    // LE3's start queues behind LE2's request; a parameter frame of LE3 that no start asked
    // for comes in meanwhile, its note closing: LE3's start still asks at its turn and keeps
    // what its own read brings.
    void aQueuedStartWaitsForItsOwnRead()
    {
        MainRunnerRig rig;
        for (int j : {kLE2, kLE3})
            rig.linkLE(j, 0);
        for (int j : {kLE2, kLE3})
            clickStartOf(rig, j);
        QVERIFY(readAsked(rig, kLE2));
        repondre(rig, kLE3, 50);
        repondre(rig, kLE2, 42);
        QVERIFY(readAsked(rig, kLE3, 2));
        repondre(rig, kLE3, 47);
        QTRY_VERIFY(!rig.rc->startUnderway());
        QCOMPARE(startLines(rig),
                 (QStringList{QStringLiteral("LE2  Starting LE "), QStringLiteral("LE3  Starting LE ")}));
        QCOMPARE(int(M1.SHTMax[kLE3]), 47);
    }

    // LE2 asks, LE3 and LE4 queue behind it; the operator clicks LE3's Start again: the newer
    // start of LE3 queues after LE4's, which asks first.
    void aStartClickedAgainQueuesInClickOrder()
    {
        MainRunnerRig rig;
        for (int j : {kLE2, kLE3, kLE4})
            rig.linkLE(j, 0);
        for (int j : {kLE2, kLE3, kLE4, kLE3})
            clickStartOf(rig, j);
        QVERIFY(readAsked(rig, kLE2));
        repondre(rig, kLE2);
        QVERIFY(!readAsked(rig, kLE3));
        QVERIFY(readAsked(rig, kLE4));
        repondre(rig, kLE4);
        QVERIFY(readAsked(rig, kLE3));
        repondre(rig, kLE3);
        QTRY_VERIFY(!rig.rc->startUnderway());
        QCOMPARE(startLines(rig), (QStringList{QStringLiteral("LE2  Starting LE "), QStringLiteral("LE4  Starting LE "),
                                                    QStringLiteral("LE3  Starting LE ")}));
    }

    // LE3's port is closed: the operator's Stop and Start again, inside a step that lets
    // events run, still bring the closed port's box once the step is over, also when a start
    // was refused for the port before, or for an LE still running; only a start that takes
    // the idle LE over again drops it.
    void aClosedPortsWarningSurvivesAStartAgain_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("refusedBefore");
        QTest::addColumn<bool>("reopened"); // the port open again before the start
        QTest::addColumn<QStringList>("boxes");
        // The stop's box, then the refused start's.
        const QStringList box{QStringLiteral("COMx unactivated"),
                              QStringLiteral("LE3  Start refused - LE not idle or not connected ")};
        QTest::newRow("the first start refused") << 5 << 0 << false << box;
        QTest::newRow("after a start refused before") << 5 << 1 << false << box;
        QTest::newRow("the port open again, the idle LE started again") << 0 << 0 << true << QStringList{};
        QTest::newRow("the port open again, the start refused for the running LE") << 5 << 0 << true << box;
    }
    void aClosedPortsWarningSurvivesAStartAgain()
    {
        QFETCH(int, phase);
        QFETCH(int, refusedBefore);
        QFETCH(bool, reopened);
        QFETCH(QStringList, boxes);
        MainRunnerRig rig;
        rig.linkLE(kLE3, phase);
        rig.lineOpen[kLE3] = false;
        for (int n = 0; n < refusedBefore; ++n)
            clickStartOf(rig, kLE3);
        rig.env->dialogs.calls.clear();
        {
            Dialogs::Step etape;
            StopLERoutine(kLE3 + 1);
            rig.lineOpen[kLE3] = reopened;
            clickStartOf(rig, kLE3);
            QVERIFY(rig.env->dialogs.calls.isEmpty());
        }
        QCoreApplication::processEvents();
        QCOMPARE(rig.env->dialogs.texts(), boxes);
    }

    // An automatic start of LE3 (the all-engines run's turn, a watch) while the operator's
    // start of LE3 still waits for its read is refused and gives no 1: the operator's start
    // keeps its read, its line and its end.
    void anAutomaticStartInAnOperatorsWaitIsRefused()
    {
        MainRunnerRig rig;
        RealController le(rig, kLE3);
        std::optional<StartOutcome> operateur, automatic;
        asOperatorClick([&](const OperatorStart &s) {
            rig.rc->StartLERoutine(s, kLE3 + 1, [&operateur](StartOutcome o) { operateur = o; });
        });
        QCOMPARE(rig.rc->runAndRead(kLE3, [&automatic](StartOutcome o) { automatic = o; }), StartOutcome::Refused);
        QCOMPARE(automatic, std::optional<StartOutcome>(StartOutcome::Refused));
        QCOMPARE(int(M1.CdeMarcheLE[kLE3]), 0);
        le.frames(4);
        QCOMPARE(operateur, std::optional<StartOutcome>(StartOutcome::Started));
        QCOMPARE(startLines(rig), QStringList{QStringLiteral("LE3  Starting LE ")});
        QVERIFY(le.running());
    }

    // A parameter write to LE3 from the parameter window during its start's wait brings its
    // own note: it answers no start. The start keeps waiting for its own read and starts with
    // what that read brings.
    void aParameterWriteInAStartsWaitAnswersNothing()
    {
        MainRunnerRig rig;
        RealController le(rig, kLE3);
        le.readDelay = 3;
        le.sht = 52;
        ParameterValues valeurs{};
        valeurs[27] = 60;
        linkHooks().shownParameters = [valeurs](int j) -> std::optional<ParameterValues> {
            return j == kLE3 ? std::optional<ParameterValues>(valeurs) : std::nullopt;
        };
        clickStartOf(rig, kLE3);
        le.frame(); // the read goes out
        QCOMPARE(StartProbe::state(kLE3), StartProbe::State::Asked);
        postParameterWrite(kLE3 + 1, valeurs);
        le.frame(); // the write goes out: its note shows and closes
        rig.rc->Timer44_Timer();
        rig.rc->Timer45_Timer();
        QCoreApplication::processEvents();
        QCOMPARE(StartProbe::state(kLE3), StartProbe::State::Asked);
        QVERIFY(startLines(rig).isEmpty());
        le.frames(4); // its parameter frame
        QVERIFY(!rig.rc->startUnderway());
        QCOMPARE(startLines(rig), QStringList{QStringLiteral("LE3  Starting LE ")});
        QCOMPARE(int(M1.SHTMax[kLE3]), 52);
        linkHooks().shownParameters = {};
    }

    // The limit is never shorter than it says: its timer firing before the limit's time (a
    // coarse timer may fire early) leaves the start waiting for the rest of it.
    void theLimitIsNeverShort()
    {
        MainRunnerRig rig;
        RealController le(rig, kLE3);
        le.readDelay = RealController::kNever;
        clickStartOf(rig, kLE3);
        le.frame();
        QCOMPARE(StartProbe::state(kLE3), StartProbe::State::Asked);
        StartProbe::limitTimerFires(kLE3);
        QCOMPARE(StartProbe::state(kLE3), StartProbe::State::Asked);
        QVERIFY(StartProbe::remaining(kLE3) > 0);
        QVERIFY(startLines(rig).isEmpty());
        StartProbe::timeOut(kLE3);
        QTRY_VERIFY(!rig.rc->startUnderway());
        QCOMPARE(startLines(rig), QStringList{QStringLiteral("LE3  Start failed - no settings received from LE3 ")});
    }
};
ORBELA_TEST(StartUnitTest)

#include "tst_startunit.moc"
