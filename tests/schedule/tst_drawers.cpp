// The Planning and Asymmetric drawers, read from the strip's pixels: the square wave and
// the place of every edge label; the edge texts they leave for the Start buttons.
#include "printedlabel.h"
#include "schedule/daystrip.h"
#include "schedulerig.h"
#include "testmain.h"

#include <QTest>

namespace {
constexpr std::uint32_t kWave = 0x800000;
constexpr std::uint32_t kGrey = 0xE0E0E0;

// Samples the row y at x1, x1+15, x1+30 and so on while x stays at or below x2, so pixels between
// samples go unchecked and x2 is tested only when x2-x1 is a multiple of 15. An empty range (x1 >
// x2) passes.
bool level(const Picture *strip, int x1, int x2, int y, std::uint32_t color)
{
    for (int x = x1; x <= x2; x += 15)
        if (strip->point(x, y) != int(color))
            return false;
    return true;
}
} // namespace

class DrawerTest : public QObject {
    Q_OBJECT
private slots:
    void waveAndLabels_data()
    {
        QTest::addColumn<bool>("planning");
        QTest::addColumn<QList<int>>("edges");
        QTest::addColumn<QList<int>>("labelXs");
        QTest::addColumn<QStringList>("texts");
        // Each row lists the window edges in order, their expected label x positions and texts.
        // Most labels sit 30 right of their edge. A label moves to 430 left of its edge when the
        // next edge is 465 or less away (2400 and 2865 give 1970), or when the edge is 11000 or
        // more (11000 gives 10570).
        QTest::newRow("planning defaults") << true << QList<int>{2400, 3840, 7680, 9120}
                                           << QList<int>{2430, 3870, 7710, 9150}
                                           << QStringList{"05:00", "08:00", "16:00", "19:00"};
        QTest::newRow("asymmetric defaults") << false << QList<int>{7680, 9120} << QList<int>{7710, 9150}
                                             << QStringList{"16:00", "19:00"};
        QTest::newRow("gap 465: label left of the edge")
            << false << QList<int>{2400, 2865} << QList<int>{1970, 2895} << QStringList{"05:00", "05:55"};
        QTest::newRow("gap 466: label right of the edge")
            << true << QList<int>{2400, 2866, 7680, 9120} << QList<int>{2430, 2896, 7710, 9150}
            << QStringList{"05:00", "06:00", "16:00", "19:00"};
        QTest::newRow("planning: edge 2 close to edge 3")
            << true << QList<int>{2400, 3840, 7680, 8145} << QList<int>{2430, 3870, 7250, 8175}
            << QStringList{"05:00", "08:00", "16:00", "16:55"};
        QTest::newRow("last edge 10999") << true << QList<int>{2400, 3840, 7680, 10999}
                                         << QList<int>{2430, 3870, 7710, 11029}
                                         << QStringList{"05:00", "08:00", "16:00", "22:55"};
        QTest::newRow("last edge 11000") << true << QList<int>{2400, 3840, 7680, 11000}
                                         << QList<int>{2430, 3870, 7710, 10570}
                                         << QStringList{"05:00", "08:00", "16:00", "22:55"};
        QTest::newRow("asymmetric last edge 11000") << false << QList<int>{3840, 11000} << QList<int>{3870, 10570}
                                                    << QStringList{"08:00", "22:55"};
    }
    void waveAndLabels()
    {
        QFETCH(bool, planning);
        QFETCH(QList<int>, edges);
        QFETCH(QList<int>, labelXs);
        QFETCH(QStringList, texts);
        ScheduleRig rig;
        const int j = 4;
        for (int e = 0; e < edges.size(); ++e)
            (planning ? M1.PlanBords[std::size_t(e)] : M1.AsymBords[std::size_t(e)])[j] = edges[e];
        // The table and the drawer must be the same kind.
        planning ? rig.w->DessinePlanLE(j) : rig.w->DessineAsymLE(j);
        const Picture *strip = rig.strip(j);

        // Off from midnight, on between the edges of each window, off to the strip's end.
        QVERIFY(level(strip, 0, edges[0] - 15, 315, kWave));
        for (int e = 0; e + 1 < edges.size(); e += 2) {
            QVERIFY(level(strip, edges[e], edges[e + 1], 8, kWave));
            // The low line is absent in the middle of a window.
            QCOMPARE(strip->point((edges[e] + edges[e + 1]) / 2, 315), int(kGrey));
            // Each edge is a vertical line covering y 240 to 315.
            for (int y = 240; y <= 315; y += 15) {
                QCOMPARE(strip->point(edges[e], y), int(kWave));
                QCOMPARE(strip->point(edges[e + 1], y), int(kWave));
            }
            // After the last window, the low level must run to one sample short of the strip's
            // scale width.
            const int next = e + 2 < edges.size() ? edges[e + 2] : strip->scaleWidth() - 15;
            QVERIFY(level(strip, edges[e + 1], next, 315, kWave));
            if (e + 2 < edges.size())
                QCOMPARE(strip->point((edges[e + 1] + edges[e + 2]) / 2, 8), int(kGrey));
        }
        for (int e = 0; e < edges.size(); ++e) {
            QVERIFY2(labelAt(strip, texts[e], labelXs[e], daystrip::kEtiquetteY), qPrintable(texts[e]));
            // The drawer also stores each edge's hours and minutes. Joined with a colon, they must
            // equal the printed label.
            QCOMPARE(M1.HeuresBords[std::size_t(e)][j] + QLatin1Char(':') + M1.MinutesBords[std::size_t(e)][j], texts[e]);
        }
        // One pixel off is not the label's place.
        QVERIFY(!labelAt(strip, texts[0], labelXs[0] + 15, daystrip::kEtiquetteY));
    }

    // An Asymmetric drawing renews texts 0 and 1 only; a Planning drawing left 2 and 3.
    void asymmetricDrawingKeepsTexts2And3()
    {
        ScheduleRig rig;
        const int j = 6;
        const std::array<int, 4> plan{2400, 3840, 7680, 9120};
        for (std::size_t e = 0; e < 4; ++e)
            M1.PlanBords[e][j] = plan[e];
        // 1000 and 10320 lie outside the Planning edges, so their texts (0205 and 2130) differ
        // from all four Planning ones.
        M1.AsymBords[0][j] = 1000;
        M1.AsymBords[1][j] = 10320;
        rig.w->DessinePlanLE(j);
        // The Asymmetric drawing must come second, so it overwrites only texts 0 and 1.
        rig.w->DessineAsymLE(j);
        QCOMPARE(M1.HeuresBords[0][j] + M1.MinutesBords[0][j], QStringLiteral("0205"));
        QCOMPARE(M1.HeuresBords[1][j] + M1.MinutesBords[1][j], QStringLiteral("2130"));
        // Texts 2 and 3 still hold the Planning values for 7680 and 9120.
        QCOMPARE(M1.HeuresBords[2][j] + M1.MinutesBords[2][j], QStringLiteral("1600"));
        QCOMPARE(M1.HeuresBords[3][j] + M1.MinutesBords[3][j], QStringLiteral("1900"));
        // Drawn over the Planning drawing, which stays visible.
        QCOMPARE(rig.strip(j)->point(3000, 8), int(kWave));
        QCOMPARE(rig.strip(j)->point(5000, 8), int(kWave));
    }
};
ORBELA_TEST(DrawerTest)

#include "tst_drawers.moc"
