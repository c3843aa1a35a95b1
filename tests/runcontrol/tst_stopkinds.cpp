// What a stop of each kind does to LE1 that runs, on an open line and on one that is away:
// the 2 its next reply carries, whether an automatic start passes after it, its line in the
// activity log, the closed port's warning, LE1's light state and whether its power setpoint
// is read again at its next phase 5.
#include "operatorclick.h"
#include "runcontrol/runcontrol.h"
#include "runrig.h"
#include "state/module1.h"
#include "state/runcommand.h"
#include "testmain.h"

#include <QTest>

Q_DECLARE_METATYPE(StopKind)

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
            {"Planning close", StopKind::PlanWindowClose, true, aucune, aucune, 0, 128, Cas::AlwaysRead},
            {"trace pane", StopKind::TracePane, false, arret, aucune, 0, 128, Cas::ReadOnOpenPort},
            {"hardware tests", StopKind::HardwareTests, false, arret, aucune, 0, 128, Cas::ReadOnOpenPort},
            {"Stop item", StopKind::StopItem, false, arret, aucune, 1, 0, Cas::ReadOnOpenPort},
            {"Stop All LE", StopKind::StopAll, false, arret, aucune, 1, 128, Cas::ReadOnOpenPort},
            {"alarm pass", StopKind::AlarmPass, false, arret, arret, 0, 128, Cas::NeverRead},
            {"timed run's end", StopKind::TimedRunEnd, false, arret, aucune, 1, 128, Cas::ReadOnOpenPort},
            {"all-engines end", StopKind::AllEnginesEnd, false, arret, aucune, 0, 128, Cas::ReadOnOpenPort},
            {"last cycle", StopKind::LastCycle, false, aucune, aucune, 0, 128, Cas::AlwaysRead},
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
