// The soak's and bench-week's activity-log check, fed each kind of line it must catch written
// twice, and the lines it must let pass: a check that passes a doubled line would pass a day
// whose log holds one.
#include "soakrun.h"
#include "testmain.h"

#include "files/activitylog.h"
#include "runcontrol/runtexts.h"
#include "schedule/runner.h"

#include <QTest>

namespace {
// Feeds SoakRun::activityLogFaults hand-built Histo.txt lines and checks the exact fault list it
// returns, in order. Every line is made by LigneHisto on one fixed date, so only the time and the
// message differ between lines unless a row builds its own. Each data row pairs the lines with the
// cycle ends that justify cycle lines, given as "HH:mm:ss n" strings that cycleEnds turns into the
// count map the check takes. The first rows must give no fault; the later rows each repeat one
// kind of line and name the faults expected.
const QString kDate = QStringLiteral("02.03.2026");

QString logged(const char *time, const QString &message)
{
    return LigneHisto(QLatin1String(time), kDate, QStringLiteral("0"), message);
}
// Cycle, start and stop lines use the program's own texts, so a change to those texts still yields
// the lines the check will meet.
QString cycle(const char *time, int n) { return logged(time, runnertexts::ligneCycles(n)); }
QString start(const char *time, int le) { return logged(time, runtexts::startText(le)); }
QString off(const char *time, int le) { return logged(time, runtexts::offText(le)); }
// A second stop text for LE1, distinct from offText(1), so the check must match stops by LE rather
// than by text.
QString stopAuto(const char *time) { return logged(time, QStringLiteral("LE1  Stop LE (auto)")); }

// "HH:mm:ss n": one LE ended cycle n in that second.
std::map<QString, int> cycleEnds(const QStringList &ended)
{
    std::map<QString, int> ends;
    // Splits each entry at its space: "10:00:00 4" gives time "10:00:00" and cycle 4; two such
    // entries make that key's count 2.
    for (const QString &e : ended)
        ++ends[SoakRun::cycleKey(e.section(QLatin1Char(' '), 0, 0), kDate, e.section(QLatin1Char(' '), 1, 1).toInt())];
    return ends;
}
// The prefix the check puts before a doubled line, so expected faults carry the full line text.
QString twice(const QString &line) { return QStringLiteral("Histo.txt: written twice: ") + line; }
} // namespace

class ActivityLogCheckTest : public QObject {
    Q_OBJECT

private slots:
    void faults_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("ended"); // the cycles the LEs ended, "HH:mm:ss n" an LE
        QTest::addColumn<QStringList>("faults");

        QTest::newRow("one LE ends a cycle: its line") << QStringList{cycle("10:00:00", 1)}
                                                       << QStringList{"10:00:00 1"} << QStringList{};
        // Two LEs ending cycle 4 in one second allow two identical lines: the count, not
        // uniqueness, decides.
        QTest::newRow("two LEs end a cycle in one second: two lines")
            << QStringList{cycle("10:00:00", 4), cycle("10:00:00", 4)} << QStringList{"10:00:00 4", "10:00:00 4"}
            << QStringList{};
        QTest::newRow("a cycle ended in two seconds, by an LE each")
            << QStringList{cycle("10:00:00", 2), cycle("10:00:01", 2)} << QStringList{"10:00:00 2", "10:00:01 2"}
            << QStringList{};
        QTest::newRow("one line in two seconds") << QStringList{start("10:00:00", 2), start("10:00:01", 2)}
                                                 << QStringList{} << QStringList{};
        QTest::newRow("one line on two days") << QStringList{start("10:00:00", 2),
                                                             LigneHisto(QStringLiteral("10:00:00"), QStringLiteral("03.03.2026"),
                                                                        QStringLiteral("0"), runtexts::startText(2))}
                                              << QStringList{} << QStringList{};
        QTest::newRow("two LEs' stops in one second") << QStringList{off("10:00:00", 3), off("10:00:00", 4)}
                                                      << QStringList{} << QStringList{};
        // The same LE's stop one second apart under two texts is not a double stop, since the
        // check only looks within one second.
        QTest::newRow("one LE's stop in two seconds") << QStringList{off("10:00:00", 1), stopAuto("10:00:01")}
                                                      << QStringList{} << QStringList{};

        // Each kind of line written twice.
        QTest::newRow("a cycle line twice, its one LE")
            << QStringList{cycle("10:00:00", 1), cycle("10:00:00", 1)} << QStringList{"10:00:00 1"}
            << QStringList{twice(cycle("10:00:00", 1))};
        // Two ends allow two lines, so only the third is reported, and only once.
        QTest::newRow("a cycle line three times, its two LEs")
            << QStringList{cycle("10:00:00", 4), cycle("10:00:00", 4), cycle("10:00:00", 4)}
            << QStringList{"10:00:00 4", "10:00:00 4"} << QStringList{twice(cycle("10:00:00", 4))};
        QTest::newRow("a cycle line twice, one LE's of two cycles")
            << QStringList{cycle("10:00:00", 4), cycle("10:00:00", 5), cycle("10:00:00", 5)}
            << QStringList{"10:00:00 4", "10:00:00 5"} << QStringList{twice(cycle("10:00:00", 5))};
        // The line at 10:00:01 has no end counted at that second; the end at 10:00:00 does not
        // cover it.
        QTest::newRow("a cycle line again a second later")
            << QStringList{cycle("10:00:00", 2), cycle("10:00:01", 2)} << QStringList{"10:00:00 2"}
            << QStringList{QStringLiteral("Histo.txt: no LE ended this cycle: ") + cycle("10:00:01", 2)};
        QTest::newRow("a line twice in one second") << QStringList{start("10:00:00", 2), start("10:00:00", 2)}
                                                    << QStringList{} << QStringList{twice(start("10:00:00", 2))};
        QTest::newRow("a line twice in one second, another between")
            << QStringList{start("10:00:00", 2), off("10:00:00", 5), start("10:00:00", 2)} << QStringList{}
            << QStringList{twice(start("10:00:00", 2))};
        // One stop text twice trips both checks: the identical line and the LE's stop, so two
        // faults in this order.
        QTest::newRow("a stop twice in one second, one text")
            << QStringList{off("10:00:00", 3), off("10:00:00", 3)} << QStringList{}
            << QStringList{twice(off("10:00:00", 3)),
                           QStringLiteral("Histo.txt: one stop logged twice: ") + off("10:00:00", 3)};
        // Different texts avoid the doubled-line fault, but both are LE1 stops at 10:00:00, so
        // only the stop fault names the second line.
        QTest::newRow("a stop twice in one second, two texts")
            << QStringList{off("10:00:00", 1), stopAuto("10:00:00")} << QStringList{}
            << QStringList{QStringLiteral("Histo.txt: one stop logged twice: ") + stopAuto("10:00:00")};
        // The fault names the line that goes back in time, 10:00:00 after 10:00:01, not the one
        // before it.
        QTest::newRow("a line out of order") << QStringList{start("10:00:01", 2), start("10:00:00", 3)}
                                             << QStringList{}
                                             << QStringList{QStringLiteral("Histo.txt: out of order: ") +
                                                            start("10:00:00", 3)};
    }
    void faults()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, ended);
        QFETCH(QStringList, faults);
        // QCOMPARE on the whole list checks both which faults appear and their order, and that no
        // other faults appear.
        QCOMPARE(SoakRun::activityLogFaults(lines, cycleEnds(ended)), faults);
    }
};

ORBELA_TEST(ActivityLogCheckTest)
#include "tst_activitylogcheck.moc"
