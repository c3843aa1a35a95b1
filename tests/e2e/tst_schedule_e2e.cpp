// The schedule runner against the controller simulator on a pseudo-terminal as LE3's
// COM port: a Normal start from the Start button and its restart by the watchdog, and a
// Symmetric run in the minute mode. The test moves the program's clock and calls the
// supervisor and minute ticks itself; only the simulator keeps its own pace.
#include "schedulele.h"
#include "startsequence.h"
#include "testmain.h"

#include <QTest>

namespace {
constexpr int kJ = ScheduleLE::kJ;
} // namespace

class ScheduleEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScheduleLE> t;
    Log *log = nullptr;
    SelectionStart *w = nullptr;
    Runner *r = nullptr;

    korva::Simulator *sim() const { return t->sim(); }
    QList<int> commandes(qsizetype from) const { return t->commandes(from); }
    void armer(int mode) { t->armer(mode); }

    // One second of the program: the clock step and the supervisor tick.
    void second()
    {
        t->le->env->clock.advanceSecs(1);
        log->Timer8_Timer();
        r->Timer25_Timer();
    }

private slots:
    void init()
    {
        t = std::make_unique<ScheduleLE>();
        QVERIFY(t->le->ready());
        log = t->log;
        w = t->w;
        r = t->r;
    }

    void cleanup() { t.reset(); }

    void normalStartAndRestart()
    {
        armer(1);
        QCOMPARE(w->Label11->text(), QStringLiteral("Normal"));
        QCOMPARE(M1.DureeDemandee[kJ], u8(1));

        // Start: read request, parameters, run command, phases 1 to 5.
        w->StartLE3->click();
        QVERIFY(startsEnd());
        QCOMPARE(sim()->controller().parameterReads(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(5), 5000);
        for (int p = 1; p <= 5; ++p)
            QVERIFY2(t->phasesSeen.contains(p), qPrintable(QStringLiteral("phase %1 not seen").arg(p)));
        second();

        // The controller stops by itself, rests in phase 6 and idles.
        sim()->controller().stopLocally(0);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(6), 3000);
        second();
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(0), 3000);
        for (int s = 0; s < 60; ++s)
            second();
        QCOMPARE(M1.LargeurAttente, 1620);
        QVERIFY(!log->List4->findItems(QStringLiteral("restart"), Qt::MatchContains).size());
        const qsizetype before = sim()->replies().size();

        // The 61st idle second: the restart's read request and run command reach it.
        second();
        QVERIFY(startsEnd());
        QCOMPARE(log->List4->findItems(QStringLiteral(" ------> restart  1  ("), Qt::MatchStartsWith).size(), 1);
        QCOMPARE(sim()->controller().parameterReads(), 2);
        QCOMPARE(M1.NbRestart[kJ], u8(1));
        QVERIFY(log->Picture15->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(commandes(before).contains(1), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(sim()->controller().phase() >= 1, 3000);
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
        QVERIFY(startsEnd());
        QCOMPARE(sim()->controller().parameterReads(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(5), 5000);

        // The end of the on half: the stop on the line, rest, idle.
        for (int t = 0; t < 59; ++t)
            r->MinuteSym_Timer(kJ);
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(1));
        qsizetype from = sim()->replies().size();
        r->MinuteSym_Timer(kJ);
        QTRY_VERIFY_WITH_TIMEOUT(commandes(from).contains(2), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(sim()->controller().phase(), 6, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(0), 3000);

        // The end of the off half: the start on the line, without a read request.
        for (int t = 0; t < 59; ++t)
            r->MinuteSym_Timer(kJ);
        from = sim()->replies().size();
        r->MinuteSym_Timer(kJ);
        QTRY_VERIFY_WITH_TIMEOUT(commandes(from).contains(1), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(sim()->controller().phase() >= 1, 3000);
        QCOMPARE(sim()->controller().parameterReads(), 1);
        QCOMPARE(M1.CyclesEffectues[kJ], 1);
    }
};
ORBELA_TEST(ScheduleEndToEndTest)

#include "tst_schedule_e2e.moc"
