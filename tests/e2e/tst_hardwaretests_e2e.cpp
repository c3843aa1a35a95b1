// The hardware-test window against a simulated controller: the reply bytes of its
// commands, the speeds it shows, its closing, and Start on an idle controller.
#include "operatorclick.h"
#include "startsequence.h"
#include "maintenance/testsmateriel.h"
#include "shell/log.h"
#include "simulatedle.h"
#include "state/module1.h"
#include "testmain.h"

#include <QSet>
#include <QTest>

#include <memory>

namespace {
constexpr int kJ = 1; // LE2
} // namespace

class HardwareTestsEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SimulatedLE> le;

    // Selects LE2 by its option button in the window. A ready SimulatedLE is needed first, because
    // the window is loaded by the log's status refresh.
    TestsMateriel *window()
    {
        forms().get<Log>()->Timer12_Timer(); // the status refresh loads it
        TestsMateriel *w = forms().get<TestsMateriel>();
        w->Option2[kJ]->click();
        return w;
    }

private slots:
    void init()
    {
        le = std::make_unique<SimulatedLE>(kJ);
        QVERIFY(le->ready());
        // With this setting, the motor and fan speeds the controller reports depend on which
        // outputs are on, so the labels below show a speed only for the outputs that are switched
        // on.
        le->sim->controller().setSpeedsFollowOutputs(true);
    }
    void cleanup() { le.reset(); }

    void commandsReachTheControllerAndClosingTakesThemBack()
    {
        TestsMateriel *w = window();
        korva::Controller &c = le->sim->controller();
        Log *log = forms().get<Log>();
        // NumLESel counts from 1, so LE2 (kJ = 1) gives 2.
        QCOMPARE(M1.NumLESel, i16(kJ + 1));
        QVERIFY(w->Option1[1]->isEnabled());

        struct Step {
            int option;
            int byte31;
            korva::Outputs outputs;
            const char *m, *v1;
        };
        // Each step is an option index, the expected reply byte 31, the controller's outputs, and
        // the M and V1 labels. For example, option 2 sends 2 in byte 31 and turns on the motor
        // only, so only M shows 2520 tr/min.
        const Step steps[4] = {{2, 2, korva::Outputs::Motor, "M  =  2520 tr/min", ""},
                               {3, 3, korva::Outputs::Fans, "", "V1 =  2400 tr/min"},
                               {1, 1, korva::Outputs::AllOn, "M  =  2520 tr/min", "V1 =  2400 tr/min"},
                               {0, 0, korva::Outputs::AllOff, "", ""}};
        for (const Step &s : steps) {
            w->Option1[std::size_t(s.option)]->click();
            const korva::RecordedReply r = le->exchange();
            QCOMPARE(replyByte(r, 31), s.byte31);
            QCOMPARE(c.outputs(), s.outputs);
            // The speeds come only with the frame after the one that changed the outputs; the
            // status refresh then writes them into the labels.
            le->exchange(); // the next frame reports the speeds the outputs give
            log->Timer12_Timer();
            QCOMPARE(w->Label4->text(), QString::fromLatin1(s.m));
            QCOMPARE(w->Label5->text(), QString::fromLatin1(s.v1));
        }

        w->Option1[2]->click();
        w->Check1->click();
        // Check1 alone sets byte 6 and leaves byte 8 at 0. Check2 then adds byte 8, while the
        // option 2 chosen above still gives 2 in byte 31.
        korva::RecordedReply r = le->exchange();
        QCOMPARE(replyByte(r, 6), 1);
        QCOMPARE(replyByte(r, 8), 0);
        w->Check2->click();
        r = le->exchange();
        QCOMPARE(replyByte(r, 6), 1);
        QCOMPARE(replyByte(r, 8), 1);
        QCOMPARE(replyByte(r, 31), 2);
        QVERIFY(c.qthRelay());
        QVERIFY(c.alarmRelay());

        // Unloading the window must take everything back: the next reply carries 0 in bytes 6, 8,
        // 31 and 2, and the controller drops both relays and all outputs.
        forms().unload<TestsMateriel>();
        r = le->exchange();
        QCOMPARE(replyByte(r, 6), 0);
        QCOMPARE(replyByte(r, 8), 0);
        QCOMPARE(replyByte(r, 31), 0);
        QCOMPARE(replyByte(r, 2), 0);
        QVERIFY(!c.qthRelay());
        QVERIFY(!c.alarmRelay());
        QCOMPARE(c.outputs(), korva::Outputs::AllOff);
    }

    void startOnAnIdleControllerRunsItsPhases()
    {
        korva::Controller &c = le->sim->controller();
        // Parameters 18..20 are z1..z3. Values 1, 2 and 3 keep the phases short, so phase 5 comes
        // within the 40 beats below.
        c.setParameter(18, 1);
        c.setParameter(19, 2);
        c.setParameter(20, 3);
        TestsMateriel *w = window();
        // Old replies are cleared, so the count of read requests below covers only this start.
        le->sim->clearRecords();
        le->startDriving();
        asOperatorClick([&](const OperatorStart &s) { w->StartTestLE_Click(s); });
        QVERIFY(startsEnd());
        le->stopDriving();
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(1));
        // The start read the controller's parameters exactly once.
        QCOMPARE(c.parameterReads(), 1);
        QVERIFY(w->Timer3.isActive());

        QSet<int> phases;
        // The program's phase is recorded after each beat, so that each of phases 1 to 5 can be
        // checked as seen at least once.
        for (int i = 0; i < 40 && c.phase() != 5; ++i) {
            le->tick();
            phases << M1.PhaseLE[kJ];
        }
        // One more frame so that the program sees phase 5, which the controller may reach after
        // its last frame has gone out.
        le->exchange();
        phases << M1.PhaseLE[kJ];
        QCOMPARE(M1.PhaseLE[kJ], u8(5));
        for (int p = 1; p <= 5; ++p)
            QVERIFY2(phases.contains(p), qPrintable(QStringLiteral("phase %1 not seen").arg(p)));

        // One reply carried the read request, and the run command with it.
        int requests = 0;
        // A reply with 2 in byte 0 is a read request. Exactly one must exist, and it must carry 1
        // in byte 2, the run command.
        for (const korva::RecordedReply &r : le->sim->replies())
            if (replyByte(r, 0) == 2) {
                ++requests;
                QCOMPARE(replyByte(r, 2), 1);
            }
        QCOMPARE(requests, 1);
    }
};
ORBELA_TEST(HardwareTestsEndToEndTest)

#include "tst_hardwaretests_e2e.moc"
