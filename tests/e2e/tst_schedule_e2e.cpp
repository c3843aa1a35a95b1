// The schedule runner against the controller simulator on a pseudo-terminal as LE3's
// COM port: a Normal start from the Start button and its restart by the watchdog, and a
// Symmetric run in the minute mode. The test moves the program's clock and calls the
// supervisor and minute ticks itself; only the simulator keeps its own pace.
#include "korvasimulator.h"
#include "link/framehandler.h"
#include "maintenance/oktransfert.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "runcontrol/runcontrol.h"
#include "schedule/runmode.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
constexpr int kLE = 3;
constexpr int kJ = kLE - 1;
} // namespace

class ScheduleEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<korva::Simulator> sim;
    Log *log = nullptr;
    RunControl *rc = nullptr;
    SelectionStart *w = nullptr;
    Runner *r = nullptr;
    QTimer driver; // the simulator's pace, and the transfer note's timers run by hand
    QSet<int> phasesSeen;

    void drive()
    {
        if (rc->Timer45.isActive())
            rc->Timer45_Timer();
        else if (rc->Timer44.isActive())
            rc->Timer44_Timer();
        else
            sim->tick();
    }

    // One second of the program: the clock step and the supervisor tick.
    void seconde()
    {
        env->clock.advanceSecs(1);
        log->Timer8_Timer();
        r->Timer25_Timer();
    }

    // Run commands carried by the replies since `from`.
    QList<int> commandes(qsizetype from) const
    {
        QList<int> out;
        const auto &replies = sim->replies();
        for (qsizetype i = from; i < replies.size(); ++i)
            if (replies[i].wellFormed)
                out << int(std::uint8_t(replies[i].bytes.at(korva::FRunCommand)));
        return out;
    }

    // The run-mode menu's item of `mode` for LE3, the window's captions written.
    void armer(int mode)
    {
        M1.NumLESel = kLE;
        MListeMode_Click(mode);
        w->Timer1_Timer();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        for (const char *f : {"", "\\Img", "\\Images_Traces"})
            drivec::makeFolder(M1.CheminDossier + QString::fromLatin1(f));
        textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")),
                             {" 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 "});

        sim = std::make_unique<korva::Simulator>();
        QString error;
        QVERIFY2(sim->open(&error), qPrintable(error));
        korva::Controller &c = sim->controller();
        c.setParameter(18, 1); // short start: z1, z2, z3
        c.setParameter(19, 1);
        c.setParameter(20, 1);
        c.setRestSteps(3);

        const QString dosdevices = drivec::dataHome() + QStringLiteral("/dosdevices");
        QDir().mkpath(dosdevices);
        QVERIFY(QFile::link(sim->slavePath(), dosdevices + QStringLiteral("/com3")));
        M1.PortCOMTexte[kJ] = QStringLiteral("3");
        M1.PortCOMActif[kJ] = QStringLiteral("1");
        log = forms().get<Log>();
        wireProgram(log);
        log->ActivationCOM();
        log->Timer57.stop(); // no link check during the test
        QVERIFY(log->comPort(kJ).portOpen());
        rc = runControl();
        w = forms().get<SelectionStart>();
        r = runner();
        log->Timer8_Timer();
        linkHooks().phaseDecoded = [this, program = linkHooks().phaseDecoded](int j) {
            if (program)
                program(j);
            if (j == kJ)
                phasesSeen << M1.PhaseLE[kJ];
        };
        driver.setInterval(25);
        connect(&driver, &QTimer::timeout, this, &ScheduleEndToEndTest::drive);
        sim->sendFrame();
        QTRY_COMPARE_WITH_TIMEOUT(M1.IdentTrameLE[kJ], u8(123), 3000);
        driver.start();
    }

    void cleanup()
    {
        driver.stop();
        driver.disconnect();
        if (forms().isLoaded<Log>())
            forms().get<Log>()->comPort(kJ).setPortOpen(false);
        sim.reset();
        env.reset();
        phasesSeen.clear();
    }

    void normalStartAndRestart()
    {
        armer(1);
        QCOMPARE(w->Label11->text(), QStringLiteral("Normal"));
        QCOMPARE(M1.DureeDemandee[kJ], u8(1));

        // Start: read request, parameters, run command, phases 1 to 5.
        w->StartLE3->click();
        QCOMPARE(sim->controller().parameterReads(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(5), 5000);
        for (int p = 1; p <= 5; ++p)
            QVERIFY2(phasesSeen.contains(p), qPrintable(QStringLiteral("phase %1 not seen").arg(p)));
        seconde();

        // The controller stops by itself, rests in phase 6 and idles.
        sim->controller().stopLocally(0);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(6), 3000);
        seconde();
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(0), 3000);
        for (int s = 0; s < 60; ++s)
            seconde();
        QCOMPARE(M1.LargeurAttente, 1620);
        QVERIFY(!log->List4->findItems(QStringLiteral("restart"), Qt::MatchContains).size());
        const qsizetype before = sim->replies().size();

        // The 61st idle second: the restart's read request and run command reach it.
        seconde();
        QCOMPARE(log->List4->findItems(QStringLiteral(" ------> restart  1  ("), Qt::MatchStartsWith).size(), 1);
        QCOMPARE(sim->controller().parameterReads(), 2);
        QCOMPARE(M1.NbRestart[kJ], u8(1));
        QVERIFY(log->Picture15->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(commandes(before).contains(1), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(sim->controller().phase() >= 1, 3000);
    }

    void symmetricRunInMinutes()
    {
        armer(2);
        QCOMPARE(w->Label11->text(), QStringLiteral("Sym"));
        // The cycle as a Shift move and a click on the strip leave it: halves of 2 minutes.
        M1.DureeCycleSym[kJ] = 2;
        M1.DureeDemiCycle[kJ] = 60;
        M1.SymCycleX[kJ] = 2 * 480 - 16;
        M1.SymEnMinutes[kJ] = 1;
        M1.SymFige[kJ] = 1;
        w->Timer6.setInterval(2000);
        w->Text1->setText(QStringLiteral("3"));
        M1.IndexLESelect = kJ;

        w->StartLE3->click();
        QVERIFY(w->Timer6.isActive());
        QCOMPARE(w->Timer6.interval(), 2000);
        w->Timer6.setInterval(3600000); // the test ticks it itself
        QCOMPARE(sim->controller().parameterReads(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(5), 5000);

        // The end of the on half: the stop on the line, rest, idle.
        for (int t = 0; t < 59; ++t)
            r->MinuteSym_Timer(kJ);
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(1));
        qsizetype from = sim->replies().size();
        r->MinuteSym_Timer(kJ);
        QTRY_VERIFY_WITH_TIMEOUT(commandes(from).contains(2), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(sim->controller().phase(), 6, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(0), 3000);

        // The end of the off half: the start on the line, without a read request.
        for (int t = 0; t < 59; ++t)
            r->MinuteSym_Timer(kJ);
        from = sim->replies().size();
        r->MinuteSym_Timer(kJ);
        QTRY_VERIFY_WITH_TIMEOUT(commandes(from).contains(1), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(sim->controller().phase() >= 1, 3000);
        QCOMPARE(sim->controller().parameterReads(), 1);
        QCOMPARE(M1.CyclesEffectues[kJ], 1);
    }
};
ORBELA_TEST(ScheduleEndToEndTest)

#include "tst_schedule_e2e.moc"
