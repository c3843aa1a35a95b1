// The change of day: the strips saved once under the day they hold, then cleared; the
// day's images left alone at a start; nothing at all with LE1's LFC-2 option.
#include "platform/colors.h"
#include "platform/drivec.h"
#include "mainrunnerrig.h"
#include "schedule/runmode.h"
#include "shell/paramlogicielvb.h"
#include "testmain.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace {
constexpr int kVert = 0x00FF00, kGrisBande = 0xE0E0E0, kBleuFonce = 0x800000;
constexpr int kNormal = 2, kAsym = 5; // LE3 runs Normal, LE6 Asym

// The path of a day's image, once the images handed to the writer are written.
QString image(const QString &date, int j)
{
    forms().get<SelectionStart>()->finirImages();
    return drivec::toLocal(QStringLiteral("C:\\Lamps\\Images_Traces\\") + date +
                           QStringLiteral("_%1.bmp").arg(j + 2, 2, 10, QLatin1Char('0')));
}

// The colour number of a saved strip image at x, y twips, as the strip's point reads it.
int pointImage(const QString &chemin, int x, int y = 200)
{
    forms().get<SelectionStart>()->finirImages();
    const QImage img(chemin);
    if (img.isNull())
        return -1;
    const QRgb c = img.pixel(x / 15, y / 15);
    return qBlue(c) << 16 | qGreen(c) << 8 | qRed(c);
}

QByteArray byteList(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// LE3 in a Normal run since 23:00, LE6 with an Asymmetric window 16:00-19:00, the clock at
// 23:59:58.
void veille(MainRunnerRig &rig)
{
    rig.tick();
    rig.w->ligne(kNormal).mode->setText(QStringLiteral("Normal"));
    M1.PhaseLE[kNormal] = 5;
    M1.TraceDemarree[kNormal] = 1;
    M1.TraceDebutX[kNormal] = 24 * 480 + 235; // 23:00
    rig.w->ligne(kAsym).mode->setText(QStringLiteral("Asym"));
    M1.AsymBords[0][kAsym] = 7680;
    M1.AsymBords[1][kAsym] = 9120;
}
} // namespace

class ChangeOfDayTest : public QObject {
    Q_OBJECT
private slots:
    // From 23:59:58 over midnight, a second at a time or in one tick that spans it.
    void midnight_data()
    {
        QTest::addColumn<int>("lastStep"); // seconds of the tick that crosses midnight
        QTest::newRow("00:00:00") << 2;
        QTest::newRow("a tick spanning midnight") << 22;
    }
    void midnight()
    {
        QFETCH(int, lastStep);
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(23, 59, 57)));
        veille(rig);
        rig.second(); // 23:59:58
        QVERIFY(!QFileInfo::exists(image(QStringLiteral("03.07.2026"), 0)));
        M1.CompteurEnreg = 7;
        rig.second(lastStep);

        const QString vieille = QStringLiteral("03.07.2026");
        for (int j = 0; j < 8; ++j)
            QVERIFY(QFileInfo::exists(image(vieille, j)));
        QVERIFY(!QFileInfo::exists(image(QStringLiteral("04.07.2026"), 0)));
        // The old day's bar, from 23:00 to the end of the day and never from the left edge.
        const QString le3 = image(vieille, kNormal);
        QCOMPARE(pointImage(le3, 11100), kVert);
        QCOMPARE(pointImage(le3, 11475), kVert);
        QCOMPARE(pointImage(le3, 10900), kGrisBande);
        QCOMPARE(pointImage(le3, 100), kGrisBande);
        // The strips are empty, the Asymmetric outline drawn again, the bars closed.
        Picture *bande = rig.w->ligne(kNormal).bande;
        QCOMPARE(bande->point(11100, 200), kGrisBande);
        QCOMPARE(rig.w->ligne(kAsym).bande->point(3000, 315), kBleuFonce);
        QCOMPARE(M1.TraceDemarree[kNormal] + M1.TraceDebutX[kNormal], 0);
        QCOMPARE(M1.TracesMinuitFaites, u8(1));
        QCOMPARE(M1.CompteurEnreg, 0);

        // Once a day: the following ticks of 00:00 leave the images as they are.
        const QByteArray avant = byteList(le3);
        bande->box(0, 0, 5000, 360, 0x0000FF, true);
        M1.CompteurEnreg = 3;
        rig.second();
        QCOMPARE(byteList(le3), avant);
        QCOMPARE(bande->point(100, 200), 0x0000FF);
        QCOMPARE(M1.CompteurEnreg, 0); // every tick of minute 00:00
        rig.env->clock.set(QDateTime(QDate(2026, 7, 4), QTime(0, 1, 0)));
        M1.CompteurEnreg = 3;
        rig.tick();
        QCOMPARE(M1.CompteurEnreg, 3);
    }

    // A start with the day's images present leaves them as they are (time and bytes).
    void startLeavesTheDaysImages_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::newRow("10:00") << QTime(10, 0, 0);
        QTest::newRow("00:00:20") << QTime(0, 0, 20);
    }
    void startLeavesTheDaysImages()
    {
        QFETCH(QTime, start);
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), start));
        const QDateTime formerly(QDate(2026, 7, 3), QTime(0, 0, 1));
        for (int j = 0; j < 8; ++j) {
            QFile f(image(QStringLiteral("03.07.2026"), j));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
            f.flush();
            f.setFileTime(formerly, QFileDevice::FileModificationTime);
        }
        for (int s = 0; s < 5; ++s)
            rig.second();
        for (int j = 0; j < 8; ++j) {
            const QString chemin = image(QStringLiteral("03.07.2026"), j);
            QCOMPARE(byteList(chemin), QByteArray("earlier"));
            QCOMPARE(QFileInfo(chemin).lastModified(), formerly);
        }
    }

    // Arming mid-day leaves the strips as they are (the "normal" item saves them first): no
    // later save that day writes cleared strips over the day's images.
    void armingKeepsTheDaysStrips_data()
    {
        QTest::addColumn<bool>("startAll"); // the "Start All LE" button, else the "normal" item
        QTest::newRow("normal item") << false;
        QTest::newRow("Start All LE") << true;
    }
    void armingKeepsTheDaysStrips()
    {
        QFETCH(bool, startAll);
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(10, 0, 30)));
        rig.tick();
        rig.w->ligne(kNormal).mode->setText(QStringLiteral("Normal"));
        M1.PhaseLE[kNormal] = 5;
        M1.TraceDemarree[kNormal] = 1;
        M1.TraceDebutX[kNormal] = 10 * 480 + 235; // 09:00
        rig.second(60); // 10:01:30 draws the bar
        Picture *bande = rig.w->ligne(kNormal).bande;
        QCOMPARE(bande->point(4500, 200), kVert);
        const QString le3 = image(QStringLiteral("03.07.2026"), kNormal);
        QVERIFY(!QFileInfo::exists(le3));

        if (startAll) {
            rig.log->StartAllLE->click();
            QCOMPARE(bande->point(4500, 200), kVert);
        } else {
            M1.NumLESel = kNormal + 1;
            MListeMode_Click(1);
            QCOMPARE(pointImage(le3, 4500), kVert);
        }
        rig.second();
        rig.second(60);
        QCOMPARE(bande->point(4500, 200), kVert);
        QCOMPARE(bande->point(100, 200), kGrisBande);
        rig.w->SauvTraces();
        QCOMPARE(pointImage(le3, 4500), kVert);
    }

    // With LE1's LFC-2 option nothing is saved, cleared or reset at midnight; the old day's
    // bar still ends at 24:00, so the new day's first bar does not reach back across the
    // strip. Also when a tick jumps over midnight to the same minute of the hour.
    void lfc2OptionSkipsIt_data()
    {
        QTest::addColumn<int>("lastStep"); // seconds of the tick that crosses midnight
        QTest::newRow("00:00:00") << 2;
        QTest::newRow("a tick jumping to 00:59:58") << 3600;
    }
    void lfc2OptionSkipsIt()
    {
        QFETCH(int, lastStep);
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(23, 59, 57)));
        settings()->Check4[0]->setChecked(true);
        veille(rig);
        rig.second();
        M1.CompteurEnreg = 7;
        rig.second(lastStep);
        QVERIFY(!QFileInfo::exists(image(QStringLiteral("03.07.2026"), 0)));
        QVERIFY(!QFileInfo::exists(image(QStringLiteral("04.07.2026"), 0)));
        Picture *bande = rig.w->ligne(kNormal).bande;
        QCOMPARE(bande->point(11100, 200), kVert);
        QCOMPARE(bande->point(11475, 200), kVert);
        QCOMPARE(M1.CompteurEnreg, 7);
        QCOMPARE(M1.TraceDemarree[kNormal], u8(0));

        rig.second(60); // the next minute opens the new day's bar
        QCOMPARE(M1.TraceDemarree[kNormal], u8(1));
        QCOMPARE(bande->point(5000, 200), kGrisBande);
        QCOMPARE(bande->point(10900, 200), kGrisBande);
        QCOMPARE(bande->point(11100, 200), kVert);
    }
};

ORBELA_TEST(ChangeOfDayTest)

#include "tst_changeofday.moc"
