// What a stop of each kind does to LE1 that runs, on an open line and on one that is away:
// the 2 its next reply carries, whether an automatic start passes after it, its line in the
// activity log, the closed port's warning, LE1's light state and whether its power setpoint
// is read again at its next phase 5.
#include "operatorclick.h"
#include "realcontroller.h"
#include "runcontrol/runcontrol.h"
#include "runrig.h"
#include "state/module1.h"
#include "state/runcommand.h"
#include "testmain.h"

#include <QTest>

Q_DECLARE_METATYPE(StopKind)

namespace {
// What LE index j does when a stop comes: never started; its start's 1 carried, a Cancel's 0
// after it, and its controller late in taking the 1 (one to three idle frames have come
// since); running; resting after its controller stopped it; running with its line away;
// running with its line back after it went.
enum class LEState { Idle, OnItsWay1, OnItsWay2, OnItsWay3, Running, Resting, LineAway, Back };

bool runsAt(LEState s) { return s != LEState::Idle && s != LEState::Resting; }

// What the paths that stop an LE tell when they end its run: their line, or on a line away
// the warning of those that have one in place of it. The controller's own stop and a
// Symmetric half's end leave the run to go on: no line.
struct Told {
    const char *name = "";
    bool endsRun = false;
    bool warnsOnLineAway = false;
    QString line;
};
Told told(StopKind kind, int j)
{
    const QString off = QStringLiteral("LE%1  Off LE ").arg(j + 1);
    switch (kind) {
    case StopKind::Controller:
        return {"the controller's stop", false, false, {}};
    case StopKind::HalfCycle:
        return {"a half cycle's end", false, false, {}};
    case StopKind::LightControl:
        return {"the light control", true, false, QStringLiteral("LE1  Stop LE (auto)")};
    case StopKind::AsymWindowClose:
        return {"an Asymmetric window's close", true, false, j == 0 ? QStringLiteral("LE1  Stop LE (Porte_OFF)") : off};
    case StopKind::PlanWindowClose:
        return {"a Planning window's close", true, false, off};
    case StopKind::AlarmPass:
        return {"an alarm's pass", true, false, off};
    case StopKind::LastCycle:
        return {"the last cycle", true, false, off};
    case StopKind::TracePane:
        return {"the pane's Stop LE", true, true, off};
    case StopKind::HardwareTests:
        return {"the hardware tests' Stop", true, true, off};
    case StopKind::StopItem:
        return {"the Stop item", true, true, off};
    case StopKind::StopAll:
        return {"Stop All LE", true, true, off};
    case StopKind::TimedRunEnd:
        return {"a timed run's end", true, true, off};
    case StopKind::AllEnginesEnd:
        return {"the all-engines end", true, true, off};
    // Reached only through the kinds above, when the LE does not run or its window was armed
    // anew: no row of their own.
    case StopKind::AsymWindowEnd:
    case StopKind::PlanWindowEnd:
    case StopKind::TracePaneIdle:
    case StopKind::HardwareTestsIdle:
    case StopKind::StopAllIdle:
    case StopKind::Count:
        break;
    }
    return {};
}

// A kind that a control gives, not one its rule falls back on.
bool givenByAControl(StopKind kind)
{
    for (StopKind k : allStopKinds()) {
        const StopRule r = stopRule(k);
        if (r.when != StopWhen::Always && r.otherwise == kind)
            return false;
    }
    return true;
}
} // namespace

Q_DECLARE_METATYPE(LEState)

class StopKindsTest : public QObject {
    Q_OBJECT
private slots:
    void stopOfAKind_data()
    {
        QTest::addColumn<StopKind>("kind");
        QTest::addColumn<bool>("lineOpen");
        QTest::addColumn<bool>("automaticPasses"); // an automatic start passes after it
        QTest::addColumn<QString>("ligne");  // the activity log's last line ends so; "" none
        QTest::addColumn<int>("warnings");
        QTest::addColumn<int>("lumiere");
        QTest::addColumn<bool>("readAgain"); // the power setpoint is read again
        const QString arret = QStringLiteral("LE1  Off LE ");
        const QString aucune;
        struct Cas {
            const char *nom;
            StopKind kind;
            bool automaticPasses;
            QString lineOpen, closedLine; // the line on an open port, on a closed one
            int closedWarning;
            int lumiere;
            enum { NeverRead, AlwaysRead, ReadOnOpenPort } readAgain;
        };
        const Cas cas[] = {
            {"controller", StopKind::Controller, true, aucune, aucune, 0, 128, Cas::NeverRead},
            {"half cycle", StopKind::HalfCycle, true, aucune, aucune, 0, 128, Cas::AlwaysRead},
            {"light control", StopKind::LightControl, true, "LE1  Stop LE (auto)", "LE1  Stop LE (auto)", 0, 0,
             Cas::AlwaysRead},
            {"Asymmetric close", StopKind::AsymWindowClose, true, "LE1  Stop LE (Porte_OFF)", "LE1  Stop LE (Porte_OFF)",
             0, 0, Cas::AlwaysRead},
            {"Planning close", StopKind::PlanWindowClose, true, arret, arret, 0, 128, Cas::AlwaysRead},
            {"trace pane", StopKind::TracePane, false, arret, aucune, 1, 128, Cas::ReadOnOpenPort},
            {"hardware tests", StopKind::HardwareTests, false, arret, aucune, 1, 128, Cas::ReadOnOpenPort},
            {"Stop item", StopKind::StopItem, false, arret, aucune, 1, 0, Cas::ReadOnOpenPort},
            {"Stop All LE", StopKind::StopAll, false, arret, aucune, 1, 128, Cas::ReadOnOpenPort},
            {"alarm pass", StopKind::AlarmPass, false, arret, arret, 0, 128, Cas::NeverRead},
            {"timed run's end", StopKind::TimedRunEnd, false, arret, aucune, 1, 128, Cas::ReadOnOpenPort},
            {"all-engines end", StopKind::AllEnginesEnd, false, arret, aucune, 1, 128, Cas::ReadOnOpenPort},
            {"last cycle", StopKind::LastCycle, false, arret, arret, 0, 128, Cas::AlwaysRead},
        };
        for (const Cas &c : cas) {
            QTest::addRow("%s, line open", c.nom)
                << c.kind << true << c.automaticPasses << c.lineOpen << 0 << c.lumiere << (c.readAgain != Cas::NeverRead);
            QTest::addRow("%s, line away", c.nom) << c.kind << false << c.automaticPasses << c.closedLine << c.closedWarning
                                                  << c.lumiere << (c.readAgain == Cas::AlwaysRead);
        }
    }
    void stopOfAKind()
    {
        QFETCH(StopKind, kind);
        QFETCH(bool, lineOpen);
        QFETCH(bool, automaticPasses);
        QFETCH(QString, ligne);
        QFETCH(int, warnings);
        QFETCH(int, lumiere);
        QFETCH(bool, readAgain);
        constexpr int j = 0;
        RunRig rig;
        rig.settingsValues().activatedLE[j] = true;
        rig.linkLE(j, 0);
        QCOMPARE(startByClick(j), StartOutcome::Underway);
        rig.sendToProgram(j, RigFrame::etat(5));
        M1.EtatOnOffLFC3 = 128;
        M1.ConsigneLue[j][j] = 1;
        const int linesBefore = int(rig.logLines().size());
        if (!lineOpen)
            rig.lineOpen[std::size_t(j)] = false;

        stopLE(j, kind);

        // The closed port's box comes once the stop is over, never inside it.
        QVERIFY(rig.env->dialogs.calls.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(int(rig.env->dialogs.calls.size()), warnings);
        const QStringList lignes = rig.logLines().mid(linesBefore);
        QCOMPARE(int(lignes.size()), ligne.isEmpty() ? 0 : 1);
        if (!ligne.isEmpty())
            QVERIFY2(lignes.first().endsWith(ligne), qPrintable(lignes.first()));
        QCOMPARE(int(M1.EtatOnOffLFC3), lumiere);
        QCOMPARE(M1.ConsigneLue[j][j] == 0, readAgain);
        // The 2 is carried by the next reply, once the line is back.
        rig.lineOpen[std::size_t(j)] = true;
        rig.sendToProgram(j, RigFrame::etat(5));
        QCOMPARE(rig.derniereReponse(j)[2], 2);
        QCOMPARE(rig.rc->commandRun(j), automaticPasses);
    }

    // Every path that stops an LE, at LE1 and LE8, against what the LE does: a stop that finds
    // it running stops it (its 2 reaches the controller, also one late in taking its 1 and
    // after a Cancel's 0, also once its line is back) and, when it ends the run, writes its
    // line, or on a line away the warning of the stops that have one; a stop of an LE that
    // does not run writes none. The row then reads the LE idle.
    void everyStopAgainstWhatTheLEDoes_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<StopKind>("kind");
        QTest::addColumn<LEState>("state");
        const std::pair<const char *, LEState> states[] = {
            {"idle", LEState::Idle},
            {"its 1 on its way, 1 frame late", LEState::OnItsWay1},
            {"its 1 on its way, 2 frames late", LEState::OnItsWay2},
            {"its 1 on its way, 3 frames late", LEState::OnItsWay3},
            {"running", LEState::Running},
            {"resting", LEState::Resting},
            {"line away", LEState::LineAway},
            {"line back", LEState::Back},
        };
        for (int j : {0, 7})
            for (StopKind kind : allStopKinds()) {
                if (!givenByAControl(kind))
                    continue;
                for (const auto &[name, state] : states) {
                    // LE1's light control stops LE1 only, and only in phase 5.
                    if (kind == StopKind::LightControl &&
                        (j != 0 || !(state == LEState::Running || state == LEState::LineAway || state == LEState::Back)))
                        continue;
                    QTest::addRow("LE%d, %s, %s", j + 1, told(kind, j).name, name) << j << kind << state;
                }
            }
    }
    void everyStopAgainstWhatTheLEDoes()
    {
        QFETCH(int, j);
        QFETCH(StopKind, kind);
        QFETCH(LEState, state);
        const auto jj = std::size_t(j);
        RunRig rig;
        rig.settingsValues().activatedLE[j] = true;
        RealController le(rig, j);
        const auto start = [&] {
            QCOMPARE(startByClick(j), StartOutcome::Underway);
            le.frame(); // its reply carries the 1 and the read
            le.frame(); // the parameter frame
            QVERIFY(!rig.rc->startUnderway());
        };
        switch (state) {
        case LEState::Idle:
            break;
        case LEState::OnItsWay1:
        case LEState::OnItsWay2:
        case LEState::OnItsWay3: {
            // Its idle frames after the 1: the parameter frame's reply carried the 1 again.
            const int late = 1 + int(state) - int(LEState::OnItsWay1);
            le.late = late + 1;
            start();
            // A Cancel's 0: only the 1 on its way still makes it run.
            rig.rc->endAutomaticRuns(j);
            runCommands().clear(j);
            le.frames(late);
            QCOMPARE(rig.view().cellText(j, RowCell::Phase), QStringLiteral("0"));
            break;
        }
        case LEState::Running:
        case LEState::LineAway:
        case LEState::Back:
            start();
            le.frames(5);
            QCOMPARE(le.phase(), 5);
            if (state == LEState::Back) {
                rig.lineOpen[jj] = false;
                rig.lineOpen[jj] = true;
                le.frame();
            }
            rig.lineOpen[jj] = state != LEState::LineAway;
            break;
        case LEState::Resting:
            start();
            le.frames(5);
            le.restFor(4); // its controller stops by itself
            le.frame();
            QCOMPARE(rig.view().cellText(j, RowCell::Phase), QStringLiteral("6"));
            break;
        }
        const int startsBefore = le.starts();
        const int linesBefore = int(rig.logLines().size());
        rig.env->dialogs.calls.clear();

        stopLE(j, kind);
        QCoreApplication::processEvents();

        const Told t = told(kind, j);
        const bool ended = runsAt(state) && t.endsRun;
        const bool warned = ended && state == LEState::LineAway && t.warnsOnLineAway;
        const QStringList lines = rig.logLines().mid(linesBefore);
        QCOMPARE(lines.size(), ended && !warned ? 1 : 0);
        if (!lines.isEmpty())
            QVERIFY2(lines.first().endsWith(t.line), qPrintable(lines.first()));
        QCOMPARE(rig.env->dialogs.texts(), warned ? QStringList{QStringLiteral("COMx unactivated")} : QStringList{});

        rig.lineOpen[jj] = true;
        le.frames(12);
        QVERIFY(!le.running());
        if (runsAt(state))
            QCOMPARE(le.lastCommand(), 2);
        else
            QCOMPARE(le.starts(), startsBefore);
        QCOMPARE(rig.view().cellText(j, RowCell::Phase), QStringLiteral("0"));
    }

    // What a stop leaves of LE1's run command, its timed run's mark on the day strip and its
    // power setpoint's read, by kind and by what the LE does: Stop All gives its 2 to an LE
    // that runs (commanded to, or running on after a Cancel's 0) and none to one that does
    // not, a window's end that holds no more gives none, only a timed run's end or the end of
    // all engines takes the timed run off the strip.
    void whatAStopLeaves_data()
    {
        QTest::addColumn<StopKind>("kind");
        QTest::addColumn<int>("before"); // the run command before the stop
        QTest::addColumn<int>("phase");  // the phase its frames show
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("timedRunShown");
        QTest::addColumn<bool>("setpointReadAgain");
        QTest::newRow("Stop All LE, running") << StopKind::StopAll << 1 << 5 << 2 << true << true;
        QTest::newRow("Stop All LE, its 1 on its way") << StopKind::StopAll << 1 << 0 << 2 << true << true;
        QTest::newRow("Stop All LE, running after a Cancel") << StopKind::StopAll << 0 << 5 << 2 << true << true;
        QTest::newRow("Stop All LE, starting after a Cancel") << StopKind::StopAll << 0 << 1 << 2 << true << true;
        QTest::newRow("Stop All LE, idle") << StopKind::StopAll << 0 << 0 << 0 << true << false;
        QTest::newRow("Stop All LE, resting") << StopKind::StopAll << 0 << 6 << 0 << true << false;
        QTest::newRow("Asymmetric window's end, armed anew") << StopKind::AsymWindowEnd << 1 << 5 << 1 << true << false;
        QTest::newRow("Planning window's end, armed anew") << StopKind::PlanWindowEnd << 1 << 5 << 1 << true << false;
        QTest::newRow("Stop item") << StopKind::StopItem << 1 << 5 << 2 << true << true;
        QTest::newRow("timed run's end") << StopKind::TimedRunEnd << 1 << 5 << 2 << false << true;
        QTest::newRow("all-engines end") << StopKind::AllEnginesEnd << 1 << 5 << 2 << false << true;
    }
    void whatAStopLeaves()
    {
        QFETCH(StopKind, kind);
        QFETCH(int, before);
        QFETCH(int, phase);
        QFETCH(int, after);
        QFETCH(bool, timedRunShown);
        QFETCH(bool, setpointReadAgain);
        constexpr int j = 0;
        RunRig rig;
        rig.settingsValues().activatedLE[j] = true;
        rig.linkLE(j, before == 1 ? 0 : phase);
        if (before == 1)
            QCOMPARE(startByClick(j), StartOutcome::Underway);
        rig.sendToProgram(j, RigFrame::etat(phase));
        QCOMPARE(int(M1.CdeMarcheLE[j]), before);
        M1.OpDureeAffichage[j] = 1;
        M1.ConsigneLue[j][j] = 1;
        const int linesBefore = int(rig.logLines().size());

        stopLE(j, kind);
        QCoreApplication::processEvents();

        QCOMPARE(int(M1.OpDureeAffichage[j]), timedRunShown ? 1 : 0);
        QCOMPARE(M1.ConsigneLue[j][j] == 0, setpointReadAgain);
        // A stop that gives no 2 writes no "Off LE" either.
        if (kind == StopKind::StopAll)
            QCOMPARE(int(rig.logLines().size()) - linesBefore, after == 2 ? 1 : 0);
        rig.sendToProgram(j, RigFrame::etat(phase));
        QCOMPARE(int(rig.derniereReponse(j)[2]), after);
    }
};
ORBELA_TEST(StopKindsTest)

#include "tst_stopkinds.moc"
