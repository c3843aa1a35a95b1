// The start-up debugger following a start of a simulated controller, its tick run after
// each frame the program answers.
#include "link/framehandler.h"
#include "startsequence.h"
#include "maintenance/espionstart.h"
#include "simulatedle.h"
#include "state/module1.h"
#include "testmain.h"

#include <QTest>

#include <memory>

class EspionStartEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SimulatedLE> le;

private slots:
    void init()
    {
        // LE1 (index 0) on COM1. The z1..z3 values set below come back in the traced lines
        // "Loading the value z1=50" and so on, and z1 also in "Phase 2 enabled    z1=50".
        le = std::make_unique<SimulatedLE>(0);
        QVERIFY(le->ready());
        korva::Controller &c = le->sim->controller();
        c.setParameter(18, 50);
        c.setParameter(19, 20);
        c.setParameter(20, 15);
    }
    void cleanup() { le.reset(); }

    void startOfLE1IsTracedStepByStep()
    {
        afficherEspionStart();
        EspionStart *w = forms().get<EspionStart>();
        // The debugger's tick after every frame the program answers.
        linkHooks().traceStep = [program = linkHooks().traceStep, w](int j) {
            if (program)
                program(j);
            w->Timer1_Timer();
        };
        le->startDriving();
        // startAtTheEnd needs the driver running, because the start routine waits on frames and
        // the transfer timers that drive() supplies.
        QCOMPARE(startAtTheEnd(runControl(), 1), StartOutcome::Started);
        le->stopDriving();
        korva::Controller &c = le->sim->controller();
        // Paced by hand now. At most 120 beats, stopping once the controller itself is in phase 5.
        for (int i = 0; i < 120 && c.phase() != 5; ++i)
            le->tick();
        // A tick can move the controller into phase 5 after its frame has gone out, so one more
        // frame lets the program decode phase 5.
        le->exchange();
        QCOMPARE(M1.PhaseLE[0], u8(5));

        QStringList traced;
        // Only steps 001, 002, 014 and 101 are kept, each with its first 21 characters cut off, so
        // other steps such as the 006 speed line stay out of this list.
        for (const QString &l : w->lignes())
            for (const char *step : {"001", "002", "014", "101"})
                if (l.startsWith(QStringLiteral(" LE-1   Step= ") + QLatin1String(step)))
                    traced << l.mid(21);
        QCOMPARE(traced, (QStringList{
                             " Start LE-1",
                             " Phase 1 activated",
                             " Loading the value z1=50",
                             " Loading the value z2=20",
                             " Loading the value z3=15",
                             " Pointer speed measurement M to '0'",
                             " Initialization speed M 84/255",
                             " Initialize counters wear in b2",
                             " Initialization time measurement. Holder in b2",
                             " Phase 2 enabled    z1=50    jumping 64",
                             " Phase 5 enabled",
                             " Infinite loop (until asked to stop)",
                             " Reading sensors AD0-LPC, LFC, Batt, VCC",
                             " Reading sensors AD1-VIS, IR, HR, Reserve",
                             " Monitoring Temp. Magnetron",
                             " Monitoring Temp. Holder",
                         }));
        // The trace ends with a blank line.
        QCOMPARE(w->lignes().last(), QStringLiteral(" "));
        QVERIFY(w->lignes().contains(QStringLiteral(" LE-1   Step= 006     Speed Test M =  2520 rpm")));
        QVERIFY(w->PrintList1->isEnabled());
    }
};
ORBELA_TEST(EspionStartEndToEndTest)

#include "tst_espionstart_e2e.moc"
