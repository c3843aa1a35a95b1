// Before the main window's view is in place there is no main window: what the subsystems
// offer the rest of the program does nothing then, and nothing reaches for the window.
#include "operatorclick.h"
#include "alarms/alarmswitches.h"
#include "link/framehandler.h"
#include "runcontrol/runcontrol.h"
#include "schedule/collective.h"
#include "schedule/timedruns.h"
#include "state/mainview.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QTest>

#include <functional>

// Registers std::function<bool()> with Qt's meta-type system so QTest can keep one in a data
// column.
Q_DECLARE_METATYPE(std::function<bool()>)

class NoMainViewTest : public QObject {
    Q_OBJECT
private slots:
    // Each row holds a call that must still hold with no main view. The lambda returns true when
    // the answer is the refusing or empty one, and a call that answers nothing just runs and
    // returns true.
    void entryPointsDoNothing_data()
    {
        // Each call, and what it answers without a main window.
        QTest::addColumn<std::function<bool()>>("call");
        const auto row = [](const char *name, std::function<bool()> call) { QTest::newRow(name) << call; };
        row("runControl", [] { return runControl() == nullptr; });
        row("attachRunControl", [] { return attachRunControl(nullptr) == nullptr; });
        row("StartLERoutine", [] { return StartLERoutine(1) == StartOutcome::Refused; });
        row("LectParamStampLE", [] { return LectParamStampLE(1) == StartOutcome::Refused; });
        row("StopLERoutine", [] { StopLERoutine(1); return true; });
        // Calls that take an OperatorStart get one from asOperatorClick, which hands it to the
        // lambda.
        row("openGate", [] { asOperatorClick([](const OperatorStart &s) { openGate(s, 0); }); return true; });
        row("armGate", [] { armGate(0); return true; });
        row("startByOperator", [] { asOperatorClick([](const OperatorStart &s) { startByOperator(s, 0); }); return true; });
        row("runAndRead", [] {
            bool refuse = false;
            asOperatorClick([&refuse](const OperatorStart &s) { refuse = runAndRead(s, 0) == StartOutcome::Refused; });
            // Both overloads of runAndRead must refuse, and startRefusedAndTold must answer true
            // for the same index.
            return refuse && runAndRead(0) == StartOutcome::Refused && startRefusedAndTold(0);
        });
        row("commandRun", [] { return !commandRun(0); });
        row("endAutomaticRuns", [] { endAutomaticRuns(0); return true; });
        row("lePortOpen", [] { return !lePortOpen(0); });
        row("DemarrageCollectif", [] { asOperatorClick(DemarrageCollectif); return true; });
        row("ArretCollectif", [] { ArretCollectif(); return true; });
        row("debutToutes", [] { timedruns::debutToutes({true, true, true, true, true, true, true, true}); return true; });
        row("rejoindreToutes", [] { return !timedruns::rejoindreToutes(0); });
        row("dansToutes", [] { return !timedruns::dansToutes(0); });
        row("stopAlarmCandidates", [] { return stopAlarmCandidates().empty(); });
        row("readyTimeout", [] { readyTimeout(0); return true; });
        row("reportInRed", [] { reportInRed(QStringLiteral("no main window")); return true; });
    }
    // Runs one row in a fresh TestEnv, then checks the side effects the call must not have had.
    void entryPointsDoNothing()
    {
        QFETCH(std::function<bool()>, call);
        TestEnv env;
        // Cleared after TestEnv is built, so each row runs with no main view at all.
        setMainView(nullptr);
        // Copy of the run commands, compared after the call to show that none was given.
        const PerLE<u8> commands = M1.CdeMarcheLE;
        QVERIFY(call());
        // The view must still be unloaded, so no call may load it on the side.
        QVERIFY(!mainView().loaded());
        QCOMPARE(M1.CdeMarcheLE, commands); // no run command given
        QVERIFY(QApplication::topLevelWidgets().isEmpty()); // no window made
    }
};
ORBELA_TEST(NoMainViewTest)

#include "tst_noview.moc"
