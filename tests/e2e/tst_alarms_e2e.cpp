// The alarm supervision against six controller simulators on pseudo-terminals: the real
// ports, frame handlers and replies, with the alarm windows' ticks and the stop-all
// sequencer run by hand.
#include "linesetup.h"
#include "alarms/alarmswitches.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "korvasimulator.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "runcontrol/runcontrol.h"
#include "windows/boitedialogue.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <array>
#include <memory>

class AlarmsEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::array<std::unique_ptr<korva::Simulator>, 6> sims;
    Log *log = nullptr;
    RunControl *rc = nullptr;

    // Every controller sends one frame; each reply is back. Returns the byte `field` of
    // the six replies.
    std::array<int, 6> exchange(int field)
    {
        std::array<int, 6> before{};
        for (std::size_t j = 0; j < 6; ++j) {
            before[j] = sims[j]->replyCount();
            sims[j]->sendFrame();
        }
        std::array<int, 6> out{};
        for (std::size_t j = 0; j < 6; ++j) {
            [&] { QTRY_VERIFY_WITH_TIMEOUT(sims[j]->replyCount() > before[j], 3000); }();
            out[j] = sims[j]->replies().isEmpty() ? -1 : int(std::uint8_t(sims[j]->replies().last().bytes.at(field)));
        }
        return out;
    }

    // The windows' and the run control's timers are ticked by hand.
    void stopRealTimers()
    {
        forms().get<SHTPC>()->Timer1.stop();
        forms().get<Halogen>()->Timer3.stop();
        auto *l = forms().get<ControlLfcAlarm>();
        for (QTimer *t : {&l->Timer1, &l->Timer2, &l->Timer3, &l->Timer4})
            t->stop();
        rc->Timer47.stop();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        prepareDataFolder();
        for (std::size_t j = 0; j < 6; ++j) {
            sims[j] = std::make_unique<korva::Simulator>();
            QString error;
            QVERIFY2(sims[j]->open(&error), qPrintable(error));
            korva::Controller &c = sims[j]->controller();
            c.forcePhase(5, c.phase5Step());
            QVERIFY(linkAsComPort(sims[j]->slavePath(), int(j) + 1));
        }
        log = forms().get<Log>();
        wireProgram(log);
        for (std::size_t j = 0; j < 6; ++j)
            settings()->Check1[j]->setChecked(true);
        log->ActivationCOM();
        log->Timer57.stop();
        rc = runControl();
        runHooks().loadAlarmWindows(); // as a start through the start routine does
        stopRealTimers();
        exchange(korva::FPhase);
        for (std::size_t j = 0; j < 6; ++j)
            QCOMPARE(M1.PhaseLE[j], u8(5));
    }

    void cleanup()
    {
        if (forms().isLoaded<Log>())
            for (int j = 0; j < 6; ++j)
                forms().get<Log>()->comPort(j).setPortOpen(false);
        for (auto &s : sims)
            s.reset();
        env.reset();
    }

    // LE1's SHT above the reference in phase 5, the LFC window loaded and clear: the alarm
    // relays of LE1..LE6 stay on through 10 s of ticks. With the switch checked: one report
    // and the collective stop, one light engine a second.
    void shtAlarmHoldsTheRelaysThenStopsAll()
    {
        SHTPC *sht = forms().get<SHTPC>(); // default choice: LE1, the SHT input
        sht->mnuSHTLE[0]->trigger();
        sht->mnuHolderThermo->trigger();
        sht->VScroll1[0]->setValue(40);
        sims[0]->controller().sensors().sht = 60;
        exchange(korva::FSht);
        QCOMPARE(M1.TempSHT[0], u8(60));
        auto *lfc = forms().get<ControlLfcAlarm>();
        for (int tick = 1; tick <= 100; ++tick) { // 10 s of 100 ms ticks
            sht->Timer1_Timer();
            if (tick % 2 == 0)
                lfc->Timer1_Timer();
            if (tick % 3 == 0)
                rc->Timer47_Timer();
            if (tick % 5 == 0)
                QCOMPARE(exchange(korva::FAlarmRelay), (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
        }
        QCOMPARE(log->List4->count(), 0);
        for (std::size_t j = 0; j < 6; ++j)
            QVERIFY(sims[j]->controller().alarmRelay());

        log->mnuAlarmPlateau->trigger();
        sht->Timer1_Timer();
        sht->Timer1_Timer();
        QCOMPARE(log->List4->count(), 1);
        QCOMPARE(log->List4->item(0)->text(), QStringLiteral("LE1  Alarm SHT (PC) to 60\u00B0C"));
        const QStringList histo =
            textfile::readLines(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\Histo.txt"))).value_or(QStringList());
        QCOMPARE(histo.size(), 1);
        QVERIFY(histo[0].endsWith(QStringLiteral("LE1  Alarm SHT (PC) to 60\u00B0C")));
        QVERIFY(forms().get<BoiteDialogue>()->isVisible());
        QCOMPARE(forms().get<BoiteDialogue>()->Label2->text(), QStringLiteral("LE1 SHT (KORVA and PC)"));
        QVERIFY(rc->Timer16.isActive());
        QCOMPARE(rc->Timer16.interval(), 1000);
        rc->Timer16.stop(); // its seconds are ticked here
        for (int k = 0; k < 6; ++k) {
            rc->Timer16_Timer();
            const std::array<int, 6> run = exchange(korva::FRunCommand);
            for (int j = 0; j < 6; ++j)
                QCOMPARE(run[std::size_t(j)] == 2, j <= k);
        }
        // Still the one report among the stop lines.
        QCOMPARE(log->List4->findItems(QStringLiteral("Alarm SHT (PC)"), Qt::MatchContains).size(), 1);
    }

    // A controller asks to stop while it still runs in phase 5, under a watching stop
    // alarm: every light engine is stopped.
    void controllerStopRequestUnderTheStopAlarm()
    {
        AlarmSwitches *sw = attachAlarmSwitches(log);
        log->mnuStopAlarm->trigger();
        for (int s = 0; s < 20; ++s)
            sw->Timer11_Timer();
        QVERIFY(sw->Timer54.isActive());
        sw->Timer54.stop(); // ticked here

        korva::Status st = sims[2]->controller().status();
        st.runCommand = 2;
        sims[2]->sendRaw(korva::buildStatusFrame(st));
        QTRY_COMPARE_WITH_TIMEOUT(M1.CdeMarcheLE[2], u8(2), 3000);
        QCOMPARE(M1.PhaseLE[2], u8(5));
        sw->Timer54_Timer();
        QCOMPARE(log->List4->item(0)->text(), QStringLiteral("LE3  Stop Alarm (Actived)"));
        QCOMPARE(log->mnuStopAlarm->text(), QStringLiteral("Stop Alarm *"));
        QVERIFY(rc->Timer16.isActive());
        rc->Timer16.stop();
        for (int k = 0; k < 8; ++k)
            rc->Timer16_Timer();
        exchange(korva::FRunCommand);
        exchange(korva::FRunCommand);
        for (std::size_t j = 0; j < 6; ++j)
            QCOMPARE(sims[j]->controller().phase(), 6);
    }
};
ORBELA_TEST(AlarmsEndToEndTest)
#include "tst_alarms_e2e.moc"
