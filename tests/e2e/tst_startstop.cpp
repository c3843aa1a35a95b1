// One light engine started and stopped through the run control, against the controller
// simulator on a pseudo-terminal: serial link, frame handler, reply back to the simulator.
#include "linesetup.h"
#include "startprobe.h"
#include "startsequence.h"
#include "korvasimulator.h"
#include "link/framehandler.h"
#include "maintenance/oktransfert.h"
#include "maintenance/valeurdesparam.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "runcontrol/runcontrol.h"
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
constexpr int kLE = 3; // LE3
constexpr int kJ = kLE - 1;
} // namespace

class StartStopEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<korva::Simulator> sim;
    RunControl *rc = nullptr;
    QTimer driver; // the simulator's pace, and the transfer note's timers run by hand
    QSet<int> phasesSeen;
    bool noteSeen = false;
    QString noteText;

    void drive()
    {
        if (rc->Timer45.isActive()) {
            if (forms().isLoaded<OKTransfert>()) {
                noteSeen = forms().get<OKTransfert>()->isVisible();
                noteText = forms().get<OKTransfert>()->Label1->text();
            }
            rc->Timer45_Timer();
        } else if (rc->Timer44.isActive()) {
            rc->Timer44_Timer();
        } else {
            sim->tick();
        }
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        prepareDataFolder({" 50 ", " 50 ", " 77 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 "});
        M1.NumLESel = 1;
        M1.TexteCodeErreur[18] = QStringLiteral("Stop activated");

        sim = std::make_unique<korva::Simulator>();
        QString error;
        QVERIFY2(sim->open(&error), qPrintable(error));
        korva::Controller &c = sim->controller();
        c.setParameter(18, 1); // short start: z1, z2, z3
        c.setParameter(19, 2);
        c.setParameter(20, 3);
        c.setParameter(24, 36);
        c.setParameter(25, 71);
        c.setParameter(27, 26);
        c.setParameter(28, 47);
        c.setRestSteps(3);

        // The LE's port, COM3, leads to the simulator; the port activation opens it.
        QVERIFY(linkAsComPort(sim->slavePath(), kJ + 1));
        Log *log = forms().get<Log>();
        wireProgram(log);
        log->ActivationCOM();
        log->Timer57.stop(); // no link check during the test
        QVERIFY(log->comPort(kJ).portOpen());
        rc = runControl();
        // Every phase the PC decodes from the LE's frames.
        linkHooks().phaseDecoded = [this, program = linkHooks().phaseDecoded](int j) {
            if (program)
                program(j);
            if (j == kJ)
                phasesSeen << M1.PhaseLE[kJ];
        };
        driver.setInterval(25); // above the port's pause time
        connect(&driver, &QTimer::timeout, this, &StartStopEndToEndTest::drive);
    }

    void cleanup()
    {
        driver.stop();
        driver.disconnect();
        if (forms().isLoaded<Log>())
            forms().get<Log>()->comPort(kJ).setPortOpen(false);
        sim.reset();
        env.reset();
        StartProbe::restore();
        phasesSeen.clear();
        noteSeen = false;
    }

    void startRunStopRest()
    {
        // The link is up: the LE idles in phase 0 with valid frames.
        sim->sendFrame();
        QTRY_COMPARE_WITH_TIMEOUT(M1.IdentTrameLE[kJ], u8(123), 3000);
        QCOMPARE(M1.PhaseLE[kJ], u8(0));
        const int readsBefore = sim->controller().parameterReads();

        driver.start();
        startAtTheEnd(rc, kLE);

        // The read request went out, the parameter frame came back, the note showed and closed.
        QCOMPARE(sim->controller().parameterReads(), readsBefore + 1);
        QVERIFY(noteSeen);
        QCOMPARE(noteText, QStringLiteral("Reading the settings on LE3 went well ! "));
        QVERIFY(!forms().isLoaded<OKTransfert>());
        QCOMPARE(M1.Requete, u8(0));
        // The parameters are kept.
        QCOMPARE(M1.SHTMax[kJ], u8(47));
        QCOMPARE(M1.Z1LE[kJ], u8(1));
        QCOMPARE(M1.Z2LE[kJ], u8(2));
        QCOMPARE(M1.Z3LE[kJ], u8(3));
        QCOMPARE(M1.TempRefRepos[kJ], i16(36));
        QCOMPARE(M1.NivRefLPC[kJ], i16(71));
        QCOMPARE(M1.NivRefVIS[kJ], i16(26));
        QCOMPARE(forms().get<ValeurDesParam>()->List[kJ]->item(3)->text(), QStringLiteral("28   47"));
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(1));
        // The countdown end the start asked for (its tick, run here by hand if still due).
        if (rc->restTimer(kJ).isActive())
            rc->restTick(kJ);
        QVERIFY(!rc->restTimer(kJ).isActive());
        const qsizetype repliesAtStart = sim->replies().size();

        // The run command goes out; the controller runs through phases 1 to 5, and the
        // power setpoint of the file reaches it in phase 5.
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(5), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(sim->controller().power(), 77, 3000);
        for (int p = 1; p <= 5; ++p)
            QVERIFY2(phasesSeen.contains(p), qPrintable(QStringLiteral("phase %1 not seen").arg(p)));
        QVERIFY(sim->replies().size() > repliesAtStart);
        // The first reply after the start routine returned carries the run command.
        QCOMPARE(int(std::uint8_t(sim->replies().at(repliesAtStart).bytes.at(korva::FRunCommand))), 1);
        QCOMPARE(M1.ConsignePWEnvoi[kJ], u8(77));
        QCOMPARE(forms().get<Log>()->Label15[kJ]->text(), QStringLiteral("770"));

        // A stop: phase 6 with the rest countdown armed at 90 seconds, then phase 0.
        phasesSeen.clear();
        rc->restTimer(kJ).setInterval(3600000); // the test ticks the countdown itself
        rc->StopLERoutine(kLE);
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(2));
        QTRY_VERIFY_WITH_TIMEOUT(phasesSeen.contains(6) && M1.PhaseLE[kJ] == 0, 3000);
        driver.stop();
        QVERIFY(rc->restTimer(kJ).isActive());
        QCOMPARE(M1.SecondesRepos[kJ], u8(90));
        QCOMPARE(M1.ReposLance[kJ], u8(0));
        TextPicture *box = forms().get<Log>()->Picture4[kJ];
        rc->restTick(kJ);
        QCOMPARE(box->texts().last().text, QStringLiteral(" Rest  89 sec."));
        for (int s = 2; s <= 90; ++s)
            rc->restTick(kJ);
        QCOMPARE(box->texts().last().text, QStringLiteral(" Rest  0 sec."));
        rc->restTick(kJ);
        QVERIFY(!rc->restTimer(kJ).isActive());
        QCOMPARE(backColor(box), vbColor(vb::Grey));
        QCOMPARE(M1.SecondesRepos[kJ], u8(90));
    }

    // A controller that never answers: the start gives up and no request stays behind.
    void silentControllerFailsTheStart()
    {
        sim->sendFrame();
        QTRY_COMPARE_WITH_TIMEOUT(M1.IdentTrameLE[kJ], u8(123), 3000);
        sim->setSilent(true);
        StartProbe::setLimit(200);
        driver.start();
        startAtTheEnd(rc, kLE);
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(0));
        QCOMPARE(M1.Requete, u8(0));
        QCOMPARE(sim->controller().parameterReads(), 0);
        sim->setSilent(false);
        QTRY_VERIFY_WITH_TIMEOUT(sim->replyCount() > 2, 3000);
        QCOMPARE(sim->controller().parameterReads(), 0);
        QCOMPARE(sim->controller().phase(), 0);
    }

    // The magdrive reset reaches an idle controller as a reset, never as the wear-counter
    // erase whose argument an earlier command left behind.
    void magdriveResetErasesNoWearCounter()
    {
        sim->controller().setWearMinutes(korva::WearMagnetron, 5000);
        sim->sendFrame();
        QTRY_COMPARE_WITH_TIMEOUT(M1.IdentTrameLE[kJ], u8(123), 3000);
        M1.ArgCdeSpeciale[kJ] = 4; // left by a magnetron erase of the wear-counter window
        M1.NumLESel = kLE;
        forms().get<Log>()->MnuResetMagDrive->trigger();
        driver.start();
        QTRY_COMPARE_WITH_TIMEOUT(sim->controller().magdriveResets(), 1, 3000);
        rc->Timer48_Timer();
        QTRY_COMPARE_WITH_TIMEOUT(sim->controller().special(), 0, 3000);
        driver.stop();
        QCOMPARE(sim->controller().wearMinutes()[korva::WearMagnetron], 5000u);
        QCOMPARE(sim->controller().magdriveResets(), 1);
    }
};
ORBELA_TEST(StartStopEndToEndTest)

#include "tst_startstop.moc"
