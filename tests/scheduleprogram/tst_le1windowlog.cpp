// LE1's window lines in the activity log: the window's close by the clock writes its
// "Porte_OFF" line; a stop given inside the window is logged once, by the stop itself.
#include "runcontrol/runcontrol.h"
#include "schedule/runmode.h"
#include "testmain.h"
#include "mainrunnerrig.h"

#include <QTest>

namespace {
constexpr int k0800 = 3840, k0830 = 4080;
const QDateTime kMatin(QDate(2026, 7, 3), QTime(7, 59, 58));

// LE1's stop lines in the log, in order.
QStringList arrets(const QStringList &histo)
{
    QStringList out;
    for (const QString &l : histo)
        if (l.contains(QStringLiteral("LE1  Off LE")) || l.contains(QStringLiteral("LE1  Stop LE")))
            out << l.mid(l.indexOf(QStringLiteral("LE1")));
    return out;
}
} // namespace

class Le1WindowLogTest : public QObject {
    Q_OBJECT
private slots:
    void oneStopOneLine_data()
    {
        QTest::addColumn<bool>("stopItem"); // the run-mode menu's Stop at 08:10, else the clock closes it
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("closed by the clock") << false << QStringList{"LE1  Stop LE (Porte_OFF)"};
        QTest::newRow("Stop item inside the window") << true << QStringList{"LE1  Off LE "};
    }
    void oneStopOneLine()
    {
        QFETCH(bool, stopItem);
        QFETCH(QStringList, lines);
        MainWindowRig w(0, QStringLiteral("Asym"), {k0800, k0830}, kMatin);
        w.rig.repondAuTick[0] = false; // the test answers its reads
        w.rig.answerTheStart(0);
        w.a(QStringLiteral("0 08:00:00"));
        QVERIFY(startsEnd());
        QCOMPARE(M1.AsymFenetreDemarree[0], u8(1));
        w.rig.linkLE(0, 5);
        if (stopItem) {
            w.a(QStringLiteral("0 08:10:00"));
            M1.NumLESel = 1;
            MListeMode_Click(5);
        }
        for (const char *t : {"0 08:10:01", "0 08:10:02", "0 08:30:00", "0 08:30:01"})
            w.a(QString::fromLatin1(t));
        QCOMPARE(arrets(w.rig.histo()), lines);
    }
};
ORBELA_TEST(Le1WindowLogTest)

#include "tst_le1windowlog.moc"
