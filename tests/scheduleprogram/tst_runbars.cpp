// The run bars of the Normal and all-engines runs: one bar from its opening minute, cyan
// marks and the day's images at each rest of a Normal run.
#include "platform/colors.h"
#include "platform/drivec.h"
#include "records/stripscan.h"
#include "mainrunnerrig.h"
#include "schedule/runmode.h"
#include "testmain.h"

#include <QFileInfo>
#include <QTest>

namespace {
constexpr int kVert = 0x00FF00, kCyan = 0xFFFF00, kGrisBande = 0xE0E0E0;
const QString kImage = QStringLiteral("C:\\Lamps\\Images_Traces\\03.07.2026_%1.bmp");

bool dayImages()
{
    forms().get<SelectionStart>()->finirImages();
    for (int n = 2; n <= 9; ++n)
        if (!QFileInfo::exists(drivec::toLocal(kImage.arg(n, 2, 10, QLatin1Char('0')))))
            return false;
    return true;
}

// Clock position of hh:mm.
int position(int hh, int mm) { return (hh + 1) * 480 + 235 + mm * 8; }
} // namespace

class RunBarsTest : public QObject {
    Q_OBJECT
private slots:
    // The phases the LE shows at the minute changes from 10:00 on, one letter a minute.
    void bars_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("phases");
        QTest::addColumn<QList<int>>("green"); // strip x read as green at the end
        QTest::addColumn<QList<int>>("cyan");
        QTest::addColumn<QList<int>>("plain");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("barStart"); // TraceDebutX at the end
        // 10:00 opens, 10:05 in phase 5: green from 4800 (10:00 on the strip) to 4840.
        QTest::newRow("Normal, 10:00 to 10:05") << "Normal" << "555555" << QList<int>{4805, 4835}
                                                << QList<int>{} << QList<int>{4790, 4850} << false << position(10, 0);
        // A rest at 10:20: the cyan mark from 4960 to 4970, the images, a new bar at 10:21.
        QTest::newRow("Normal, rest at 10:20")
            << "Normal" << QString(20, QLatin1Char('5')) + "60" << QList<int>{4805, 4945} << QList<int>{4965}
            << QList<int>{4990} << true << position(10, 21);
        // All: one bar over the rest, no mark, no save.
        QTest::newRow("All, stopped and started again")
            << "All" << "5556605" << QList<int>{4805, 4830, 4845} << QList<int>{} << QList<int>{4860} << false
            << position(10, 0);
        QTest::newRow("phases 0 and 1 draw nothing") << "Normal" << "0011" << QList<int>{} << QList<int>{}
                                                     << QList<int>{4805, 4820} << false << position(10, 0);
        QTest::newRow("Sym gets no run bar") << "Sym" << "5555" << QList<int>{} << QList<int>{}
                                              << QList<int>{4805} << false << 0;
    }
    void bars()
    {
        QFETCH(QString, mode);
        QFETCH(QString, phases);
        QFETCH(QList<int>, green);
        QFETCH(QList<int>, cyan);
        QFETCH(QList<int>, plain);
        QFETCH(bool, saved);
        QFETCH(int, barStart);
        const int j = 4;
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 59, 58)));
        rig.tick();
        rig.w->ligne(j).mode->setText(mode);
        rig.env->clock.set(QDateTime(QDate(2026, 7, 3), QTime(10, 0, 0)));
        for (QChar p : phases) {
            M1.PhaseLE[j] = u8(p.digitValue());
            rig.tick();
            rig.env->clock.advanceSecs(60);
        }
        Picture *bande = rig.w->ligne(j).bande;
        for (int x : green)
            QVERIFY2(bande->point(x, 200) == kVert, qPrintable(QString::number(x)));
        for (int x : cyan)
            QVERIFY2(bande->point(x, 200) == kCyan, qPrintable(QString::number(x)));
        for (int x : plain)
            QVERIFY2(bande->point(x, 200) == kGrisBande, qPrintable(QString::number(x)));
        QCOMPARE(dayImages(), saved);
        QCOMPARE(M1.TraceDebutX[j], barStart);
    }

    // Arming another LE opens the schedule window again, which loads the day's images onto
    // the Normal rows: the bar drawn since the last images stays on its strip.
    void barStaysWhenAnotherLEIsArmed_data()
    {
        QTest::addColumn<int>("item"); // of the run-mode menu: 1 Normal .. 4 Planning
        QTest::newRow("Normal") << 1;
        QTest::newRow("Symmetric") << 2;
        QTest::newRow("Asymmetric") << 3;
        QTest::newRow("Planning") << 4;
    }
    void barStaysWhenAnotherLEIsArmed()
    {
        QFETCH(int, item);
        const int j = 4;
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 59, 58)));
        rig.tick();
        rig.w->ligne(j).mode->setText(QStringLiteral("Normal"));
        rig.w->SauvTraces(); // the day's images, before the bar
        rig.env->clock.set(QDateTime(QDate(2026, 7, 3), QTime(10, 0, 0)));
        for (int minute = 0; minute < 6; ++minute) {
            M1.PhaseLE[j] = 5;
            rig.tick();
            rig.env->clock.advanceSecs(60);
        }
        Picture *bande = rig.w->ligne(j).bande;
        QCOMPARE(bande->point(4805, 200), kVert);
        M1.NumLESel = 2; // LE2, at rest
        MListeMode_Click(item);
        rig.w->Timer1_Timer();
        QCOMPARE(bande->point(4805, 200), kVert);
        QCOMPARE(bande->point(4835, 200), kVert);
    }

    // The occupation viewer reads a run bar back as the time the run began: a Normal run seen
    // from 10:00 reads 10h00, and its end the last minute it was seen running, 10h24.
    void viewerReadsTheBarsTimes()
    {
        const int j = 2;
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 59, 58)));
        rig.tick();
        rig.w->ligne(j).mode->setText(QStringLiteral("Normal"));
        rig.env->clock.set(QDateTime(QDate(2026, 7, 3), QTime(10, 0, 0)));
        for (int minute = 0; minute <= 25; ++minute) {
            M1.PhaseLE[j] = minute < 25 ? 5 : 6;
            rig.tick();
            rig.env->clock.advanceSecs(60);
        }
        Picture *bande = rig.w->ligne(j).bande;
        const QStringList lignes = balayerBande([bande](int x, int y) { return bande->point(x, y); });
        QCOMPARE(lignes.size(), 2);
        QVERIFY2(lignes[0].startsWith(QLatin1String("4800  H= ")) && lignes[0].endsWith(QLatin1String(" 10h00")),
                 qPrintable(lignes[0]));
        QVERIFY2(lignes[1].endsWith(QLatin1String(" 10h24")), qPrintable(lignes[1]));
    }
};

ORBELA_TEST(RunBarsTest)

#include "tst_runbars.moc"
