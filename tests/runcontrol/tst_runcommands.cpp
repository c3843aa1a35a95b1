// What an automatic start of an LE finds after a stop, a Cancel, an arming or an operator's
// start, read on the frame handler's next reply.
#include "operatorclick.h"
#include "runcontrol/runcontrol.h"
#include "runrig.h"
#include "state/runcommand.h"
#include "testmain.h"

#include <QTest>

#include <vector>

namespace {
enum class Fact {
    RunNow,        // an operator's Start, whose 1 goes with its click
    StartOnly,     // an operator's start whose 1 comes from its start routine
    Stop,         // an operator's stop
    ScheduleStop, // a stop of the LE's own schedule (a half cycle's or a window's end)
    Cancel,        // the end of the LE's runs with no stop (Cancel)
    Arm,         // an arming item
    Frame,         // the controller's frame, answered
    ControllerStop, // the controller's frame asking to stop, answered
};
} // namespace
Q_DECLARE_METATYPE(std::vector<Fact>)

class RunCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void automaticStartAfter_data()
    {
        QTest::addColumn<std::vector<Fact>>("facts");
        QTest::addColumn<bool>("pass");
        QTest::addColumn<int>("byte2"); // of the next reply
        using F = Fact;
        QTest::newRow("an operator's stop, then an arming") << std::vector<F>{F::RunNow, F::Stop, F::Frame, F::Arm}
                                                            << false << 2;
        QTest::newRow("Cancel, then an arming") << std::vector<F>{F::RunNow, F::Frame, F::Cancel, F::Arm} << false << 0;
        QTest::newRow("an operator's start after the stop")
            << std::vector<F>{F::RunNow, F::Stop, F::Frame, F::Arm, F::StartOnly} << true << 1;
        QTest::newRow("the controller's stop") << std::vector<F>{F::RunNow, F::Frame, F::ControllerStop} << true << 1;
        // The schedule's next start supersedes its own stop, carried or not.
        QTest::newRow("the schedule's stop on its way") << std::vector<F>{F::RunNow, F::Frame, F::ScheduleStop}
                                                        << true << 1;
        QTest::newRow("the schedule's stop carried")
            << std::vector<F>{F::RunNow, F::Frame, F::ScheduleStop, F::Frame} << true << 1;
    }
    void automaticStartAfter()
    {
        QFETCH(std::vector<Fact>, facts);
        QFETCH(bool, pass);
        QFETCH(int, byte2);
        constexpr int j = 2;
        RunRig rig;
        rig.linkLE(j, 0);
        for (Fact f : facts) {
            switch (f) {
            case Fact::RunNow:
                QCOMPARE(startByClick(j), StartOutcome::Underway);
                break;
            case Fact::StartOnly:
                asOperatorClick([&](const OperatorStart &s) { rig.rc->startByOperator(s, j); });
                break;
            case Fact::Stop:
                stopLE(j, StopKind::HardwareTests);
                break;
            case Fact::ScheduleStop:
                stopLE(j, StopKind::HalfCycle);
                break;
            case Fact::Cancel:
                rig.rc->endAutomaticRuns(j);
                runCommands().clear(j);
                break;
            case Fact::Arm:
                rig.rc->armGate(j);
                break;
            case Fact::Frame:
                rig.sendToProgram(j, RigFrame::etat(5));
                break;
            case Fact::ControllerStop:
                rig.sendToProgram(j, RigFrame::etat(5).set(2, 2));
                QCOMPARE(rig.derniereReponse(j)[2], 2);
                break;
            }
        }
        QCOMPARE(rig.rc->commandRun(j), pass);
        rig.sendToProgram(j, RigFrame::etat(5));
        QCOMPARE(rig.derniereReponse(j)[2], byte2);
    }

    // A 1 a reply carried runs the LE until a frame shows its controller took it (phases 1 to
    // 6), or until more idle frames came than a controller within the link's timing sends
    // before it takes a reply; each 1 counts afresh. Told by "Stop All LE" after a Cancel's 0:
    // its 2 goes to an LE that runs, and only to one.
    void aOneOnItsWayRunsUntilAFrameShowsIt_data()
    {
        QTest::addColumn<QList<int>>("phases"); // of the frames after the 1, "-1" a new 1 carried
        QTest::addColumn<int>("byte2");
        const QList<int> idle(RunCommands::kIdleFramesUntaken, 0);
        QTest::newRow("two idle frames") << QList<int>{0, 0} << 2;
        QTest::newRow("three idle frames") << QList<int>{0, 0, 0} << 2;
        QTest::newRow("as many idle frames as a late controller sends") << idle << 2;
        QTest::newRow("one idle frame more") << (idle + QList<int>{0}) << 0;
        QTest::newRow("taken, starting") << QList<int>{0, 0, 1} << 2;
        QTest::newRow("taken in its rest") << QList<int>{6} << 0;
        QTest::newRow("frames in phase 7") << QList<int>(RunCommands::kIdleFramesUntaken, 7) << 2;
        QTest::newRow("a new 1 after the idle frames") << (idle + QList<int>{-1} + idle) << 2;
    }
    void aOneOnItsWayRunsUntilAFrameShowsIt()
    {
        QFETCH(QList<int>, phases);
        QFETCH(int, byte2);
        constexpr int j = 2;
        RunRig rig;
        rig.linkLE(j, 0);
        const auto oneCarried = [&] {
            QCOMPARE(startByClick(j), StartOutcome::Underway);
            rig.sendToProgram(j, RigFrame::etat(0));
            QCOMPARE(rig.derniereReponse(j)[2], 1);
            // A Cancel's 0: only the 1 on its way makes it run.
            rig.rc->endAutomaticRuns(j);
            runCommands().clear(j);
        };
        oneCarried();
        for (int phase : phases) {
            if (phase < 0)
                oneCarried();
            else
                rig.sendToProgram(j, RigFrame::etat(phase));
        }
        stopLE(j, StopKind::StopAll);
        rig.sendToProgram(j, RigFrame::etat(phases.last() < 0 ? 0 : phases.last()));
        QCOMPARE(rig.derniereReponse(j)[2], byte2);
    }
};
ORBELA_TEST(RunCommandsTest)

#include "tst_runcommands.moc"
