#include "platform/colors.h"
#include "testmain.h"
#include "tracefixture.h"

#include <QFile>
#include <QTest>

#include <cmath>

namespace {
// One light engine's start and stop, frame by frame: idle, the start phases, a long run,
// the rest in phase 6, idle again. Returns the phase of frame k of `total`.
int phaseOf(int k, int total)
{
    const double t = double(k) / total;
    if (t < 0.04)
        return 0;
    if (t < 0.08)
        return 1;
    if (t < 0.14)
        return 2;
    if (t < 0.20)
        return 3;
    if (t < 0.26)
        return 4;
    if (t < 0.72)
        return 5;
    if (t < 0.95)
        return 6;
    return 0;
}

// Synthetic readings of LE i at frame k: the magnetron warms up while the lamp runs and
// cools in the rest; the light levels rise with the lamp.
void readings(int le, int k, int total, int phase)
{
    const double t = double(k) / total;
    const double lamp = phase == 5 ? 1.0 : phase == 4 ? 0.5 : 0.0;
    const double warm = t < 0.14 ? 0.0 : t < 0.72 ? std::min(1.0, (t - 0.14) / 0.3) : std::max(0.0, 1.0 - (t - 0.72) / 0.25);
    const double wobble = std::sin(k * 0.15 + le);
    M1.TempMAT[le] = u8(25 + 55 * warm + le);
    M1.ValLPC[le] = u8(std::clamp(20 + 170 * lamp + 6 * wobble, 0.0, 255.0));
    M1.ValLFC[le] = u8(std::clamp(10 + 130 * lamp + 4 * wobble + 5 * le, 0.0, 255.0));
    M1.ValVIS[le] = u8(std::clamp(5 + 90 * lamp + 3 * wobble, 0.0, 255.0));
    M1.ValIR[le] = u8(std::clamp(15 + 60 * warm, 0.0, 255.0));
    M1.ValRH[le] = u8(std::clamp(70 - 20 * warm + 2 * wobble, 0.0, 255.0));
    M1.ValLFC2[le] = u8(std::clamp(30 + 150 * lamp + 5 * wobble, 0.0, 255.0));
    M1.ValLFC3[le] = u8(std::clamp(25 + 120 * lamp - 5 * wobble, 0.0, 255.0));
    M1.TempSHT[le] = u8(22 + 30 * warm);
    M1.PhaseLE[le] = u8(phase);
}

} // namespace

// Whole start and stop cycles of the eight light engines through the frame hook.
class TraceCycleTest : public QObject {
    Q_OBJECT
private slots:
    void eightPanesThroughAStartAndStop()
    {
        TraceFixture f;
        for (int le = 0; le < 8; ++le) {
            f.sht[le] = QStringLiteral("---");
            M1.TempRefRepos[le] = 40;
            M1.NivRefLPC[le] = 150;
            M1.NivRefVIS[le] = 60;
            M1.CalLFC2[le] = 170;
            M1.PosTrace[le] = 6; // as a start leaves it
        }
        f.lfc2[0] = f.lfc2[2] = f.lfc2[6] = true;
        f.mode[2] = QStringLiteral("Asym");
        M1.LETraceSHT = 4;

        // Each LE starts 4 frames after the one before it.
        constexpr int kFrames = 290;
        constexpr int kSteps = kFrames + 4 * 7;
        for (int k = 0; k < kSteps; ++k) {
            if (k == 120)
                M1.RepereLPC = M1.RepereLFC = M1.RepereVIS = 1; // header clicks
            for (int le = 0; le < 8; ++le) {
                const int frame = std::clamp(k - 4 * le, 0, kFrames - 1);
                const int phase = phaseOf(frame, kFrames);
                readings(le, frame, kFrames, phase);
                if (le == 3)
                    f.sht[le] = QString::number(M1.TempSHT[le]);
                f.trace.TracerPanneauLE(le);
            }
        }
        for (int le = 0; le < 8; ++le) {
            const panes::Rect r = panes::clearRect(le);
            QVERIFY(f.count(r.x1 + 20, r.y1 + 20, r.x2 - 20, r.y2 - 20, 0x00FFFF) > 100); // MAT and marks
            QVERIFY(f.count(r.x1 + 20, r.y1 + 20, r.x2 - 20, r.y2 - 20, 0x575757) > 100); // rest band
            QVERIFY(f.count(r.x1 + 20, r.y1 + 20, r.x2 - 20, r.y2 - 20, 0xFF00FF) > 100); // LPC
            QVERIFY(QFile::exists(drivec::toLocal(LiveTrace::imagePath(le))));
            QCOMPARE(int(M1.PhasePrec[le]), 0);
            QCOMPARE(M1.PosTrace[le], 6 + kSteps);
        }
        QCOMPARE(int(M1.RepereLPC) + int(M1.RepereLFC) + int(M1.RepereVIS), 0);
        QCOMPARE(f.at(4670, 3000), int(vb::White));
        QVERIFY(f.errors.isEmpty());
    }

    void le1SingleScreenThroughAStartAndStop()
    {
        TraceFixture f;
        f.singleScreen();
        f.lfc2[0] = true;
        M1.TempRefRepos[0] = 40;
        M1.NivRefLPC[0] = 150;
        M1.PosTrace[0] = 6;
        constexpr int kFrames = 1310;
        for (int k = 0; k < kFrames; ++k) {
            if (k == 600)
                M1.RepereLPC = M1.RepereLFC = 1;
            const int phase = phaseOf(k, kFrames);
            readings(0, k, kFrames, phase);
            f.trace.TracerPanneauLE(0);
        }
        QCOMPARE(M1.PosTrace[0], 6 + kFrames);
        QVERIFY(f.count(100, 100, 9200, 4100, 0x575757) > 1000);
        QVERIFY(f.count(2335, 0, 2335, 4200, vb::White) < 20); // no grid line, only crossing traces
        QVERIFY(QFile::exists(drivec::toLocal(LiveTrace::imagePath(0))));
    }
};

ORBELA_TEST(TraceCycleTest)
#include "tst_tracecycle.moc"
