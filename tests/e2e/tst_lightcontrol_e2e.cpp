// LE1's light-level control against the controller simulator on a pseudo-terminal as LE1's
// COM port: inside its Asymmetric window the LFC-3 level of the controller's frames sets the
// power it is sent, stops it above the threshold and starts it again below it. The test sets
// the clock and calls the supervisor tick itself; only the simulator keeps its pace.
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "schedule/refleveltriglfc3.h"
#include "schedulele.h"
#include "startsequence.h"
#include "shell/paramlogicielvb.h"
#include "testmain.h"

#include <QTest>

namespace {
constexpr int kJ = 0; // LE1
} // namespace

class LightControlEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScheduleLE> t;
    QTime maintenant;

    korva::Simulator *sim() const { return t->sim(); }

    // The clock set to `heure` on the test's day, then the clock step and the supervisor tick.
    void a(const QTime &heure)
    {
        maintenant = heure;
        t->le->env->clock.set(QDateTime(QDate(2026, 7, 3), heure));
        t->log->Timer8_Timer();
        t->r->Timer25_Timer();
    }
    void second() { a(maintenant.addSecs(1)); }

    // The controller reports `niveau` on LFC-3 and the program has shown it.
    bool niveau(int n)
    {
        sim()->controller().sensors().lfc3 = std::uint8_t(n);
        return QTest::qWaitFor([&] { return t->log->Label42[kJ]->text() == QString::number(n); }, 3000);
    }

    // The power byte of the last phase-5 reply since `from`; -1 when there is none.
    int puissance(qsizetype from) const
    {
        const auto &replies = sim()->replies();
        for (qsizetype i = replies.size() - 1; i >= from; --i)
            if (replies[i].wellFormed && replyByte(replies[i], korva::FPhase) == 5)
                return replyByte(replies[i], korva::FPower);
        return -1;
    }

    QString lastLogLine() const
    {
        const QStringList h =
            textfile::readLines(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\Histo.txt"))).value_or(QStringList());
        return h.isEmpty() ? QString() : h.last();
    }
    QString expectedLine(const char *message) const
    {
        return QStringLiteral("  ") + maintenant.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("    ") +
               M1.DateDuJour + QStringLiteral("    000    ") + QLatin1String(message);
    }

private slots:
    void init()
    {
        t = std::make_unique<ScheduleLE>(kJ);
        QVERIFY(t->le->ready());
    }

    void cleanup() { t.reset(); }

    void levelDrivesPowerStopAndRestart()
    {
        settings()->Check4[kJ]->setChecked(true);
        M1.CalLFC2[kJ] = 100;
        t->armer(3);
        QCOMPARE(t->w->ligne(kJ).mode->text(), QStringLiteral("Asym"));
        // The threshold window as the strip showed it, its file read; H1 typed after.
        RefLevelTrigLFC3 *seuils = forms().get<RefLevelTrigLFC3>();
        seuils->Timer1_Timer();
        seuils->Text1->setText(QStringLiteral("120"));
        M1.AsymBords[0][kJ] = 3840; // 08:00
        M1.AsymBords[1][kJ] = 4080; // 08:30
        t->w->DessineAsymLE(kJ);
        a(QTime(7, 59, 58));
        t->w->StartLE1->click();
        a(QTime(7, 59, 59));

        a(QTime(8, 0, 0));
        QVERIFY(startsEnd());
        QCOMPARE(sim()->controller().parameterReads(), 1);
        QCOMPARE(lastLogLine(), expectedLine("LE1  Starting LE (Porte_ON)"));
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(5), 5000);

        // Distance to the reference of 100: 60 gives 660, 95 gives 1045; sent in tens.
        const struct {
            int niveau, byteAt;
        } puissances[] = {{40, 66}, {5, 104}, {40, 66}};
        for (const auto &p : puissances) {
            QVERIFY(niveau(p.niveau));
            const qsizetype from = sim()->replies().size();
            second();
            QTRY_COMPARE_WITH_TIMEOUT(puissance(from), p.byteAt, 3000);
            QTRY_COMPARE_WITH_TIMEOUT(sim()->controller().power(), p.byteAt, 3000);
        }

        // Above H1: the stop goes out and LE1 rests.
        QVERIFY(niveau(200));
        qsizetype from = sim()->replies().size();
        second();
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(2));
        QCOMPARE(lastLogLine(), expectedLine("LE1  Stop LE (auto)"));
        QTRY_VERIFY_WITH_TIMEOUT(t->commandes(from).contains(2), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(0), 5000);
        // Still above: no start in phase 0.
        second();
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(2));
        QCOMPARE(sim()->controller().parameterReads(), 1);

        // Below it again in phase 0: the parameter read, the run command, a new start.
        QVERIFY(niveau(100));
        from = sim()->replies().size();
        t->phasesSeen.clear();
        second();
        QVERIFY(startsEnd());
        QCOMPARE(sim()->controller().parameterReads(), 2);
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(1));
        QCOMPARE(lastLogLine(), expectedLine("LE1  Starting LE (auto)"));
        QTRY_VERIFY_WITH_TIMEOUT(t->commandes(from).contains(1), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(M1.PhaseLE[kJ], u8(5), 5000);
        QVERIFY(t->phasesSeen.contains(1));
    }
};
ORBELA_TEST(LightControlEndToEndTest)

#include "tst_lightcontrol_e2e.moc"
