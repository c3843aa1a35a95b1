// The Asymmetric and Planning windows against the controller simulator on a pseudo-terminal
// as LE3's COM port: the program's clock opens and closes them, day after day. The test
// sets the clock and calls the supervisor tick itself; only the simulator keeps its pace.
#include "schedulele.h"
#include "startsequence.h"
#include "testmain.h"

#include <QTest>

namespace {
constexpr int kJ = ScheduleLE::kJ;
} // namespace

class WindowsEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScheduleLE> t;
    Log *log = nullptr;
    SelectionStart *w = nullptr;
    Runner *r = nullptr;

    korva::Simulator *sim() const { return t->sim(); }
    QList<int> commandes(qsizetype from) const { return t->commandes(from); }
    void armer(int mode) { t->armer(mode); }

    // The clock set to day `jour` at `heure`, then the clock step and the supervisor tick.
    void a(int jour, const QTime &heure)
    {
        t->le->env->clock.set(QDateTime(QDate(2026, 7, 3).addDays(jour), heure));
        log->Timer8_Timer();
        r->Timer25_Timer();
    }

    // The window opens: the read request, the run command, phases 1 to 5.
    void ouverture(int jour, const QTime &heure, int reads)
    {
        t->phasesSeen.clear();
        a(jour, heure);
        QVERIFY(startsEnd());
        QCOMPARE(sim()->controller().parameterReads(), reads);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(5), 5000);
        for (int p = 1; p <= 5; ++p)
            QVERIFY2(t->phasesSeen.contains(p), qPrintable(QStringLiteral("phase %1 not seen").arg(p)));
    }

    // The window closes: the stop on the line, rest, idle.
    void fermeture(int jour, const QTime &heure)
    {
        a(jour, heure.addSecs(-1));
        const qsizetype from = sim()->replies().size();
        a(jour, heure);
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(2));
        QTRY_VERIFY_WITH_TIMEOUT(commandes(from).contains(2), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(0), 5000);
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

    void asymmetricWindowTwoDays()
    {
        armer(3);
        QCOMPARE(w->Label11->text(), QStringLiteral("Asym"));
        M1.AsymBords[0][kJ] = 3840; // 08:00
        M1.AsymBords[1][kJ] = 4080; // 08:30
        w->DessineAsymLE(kJ);
        a(0, QTime(7, 59, 58));
        w->StartLE3->click();
        a(0, QTime(7, 59, 59));
        QCOMPARE(sim()->controller().parameterReads(), 0);

        ouverture(0, QTime(8, 0, 0), 1);
        fermeture(0, QTime(8, 30, 0));
        a(0, QTime(8, 30, 1));
        ouverture(1, QTime(8, 0, 0), 2);
        QVERIFY(log->List4->findItems(QStringLiteral("restart"), Qt::MatchContains).isEmpty());
        fermeture(1, QTime(8, 30, 0));
    }

    void planningWindowsOneDay()
    {
        armer(4);
        QCOMPARE(w->Label11->text(), QStringLiteral("Plan"));
        const int bords[4] = {2400, 3840, 7680, 9120};
        for (std::size_t e = 0; e < 4; ++e)
            M1.PlanBords[e][kJ] = bords[e];
        w->DessinePlanLE(kJ);
        a(0, QTime(4, 59, 58));
        w->StartLE3->click();
        a(0, QTime(4, 59, 59));
        QCOMPARE(sim()->controller().parameterReads(), 0);

        ouverture(0, QTime(5, 0, 0), 1);
        fermeture(0, QTime(8, 0, 0));
        a(0, QTime(12, 0, 0));
        ouverture(0, QTime(16, 0, 0), 2);
        fermeture(0, QTime(19, 0, 0));
        QCOMPARE(sim()->controller().parameterReads(), 2);
    }
};
ORBELA_TEST(WindowsEndToEndTest)

#include "tst_windows_e2e.moc"
