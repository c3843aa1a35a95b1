// Cost of the live trace: one frame of one pane, and a full repaint of the trace picture.
// Goal: one frame's drawing under 20 us.
#include "shell/trace.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "shell/tracepanes.h"
#include "state/module1.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {
using Clock = std::chrono::steady_clock;

// Returns the mean time of one call in microseconds: the total elapsed time over all count calls
// divided by count. For example, 20000 calls taking 100 ms give 5 us.
double microsPer(int count, const std::function<void(int)> &body)
{
    const auto start = Clock::now();
    for (int k = 0; k < count; ++k)
        body(k);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

// Gives line le readings that change with k, so each frame draws different values. For k = 25,
// TempMAT is 65 and ValLPC is 125. The largest value written is 164, which stays within u8.
void readings(int le, int k)
{
    M1.TempMAT[le] = u8(60 + k % 20);
    M1.ValLPC[le] = u8(100 + k % 50);
    M1.ValLFC[le] = u8(80 + k % 30);
    M1.ValVIS[le] = u8(40 + k % 40);
    M1.ValIR[le] = u8(30 + k % 10);
    M1.ValRH[le] = u8(20 + k % 15);
    M1.ValLFC2[le] = u8(120 + k % 25);
    M1.ValLFC3[le] = u8(140 + k % 25);
}
} // namespace

int main(int argc, char *argv[])
{
    // Draws off screen unless a platform is already chosen, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    Picture pic;
    placeTwips(&pic, 120, 3720, 9340, 4215);
    TracePanes panes;
    const PaneMenu menu = PaneMenu::create(&pic);
    panes.attach(&pic, menu);
    menu.mnuScroll->setChecked(true);
    LiveTrace trace(panes);
    TraceSources src;
    // Fixed captions, and LFC-2 sensors reported for every line, so the drawing cost does not
    // depend on any other data.
    src.shtCaption = [](int le) { return QString::number(M1.TempSHT[le]); };
    src.modeCaption = [](int) { return QStringLiteral("Asym"); };
    src.lfc2Sensors = [](int) { return true; };
    trace.setSources(src);
    M1.LETraceSHT = 2;
    // Repaints once before timing, so the timed frames start on a drawn picture.
    panes.ScreenAll();

    constexpr int kFrames = 20000;
    std::printf("live trace, %d frames each (us per frame)\n", kFrames);

    // Running: band, nine segments, the LFC-2 reference line on every frame (LE2).
    M1.PhaseLE[1] = 5;
    M1.PhasePrec[1] = 5;
    const double running = microsPer(kFrames, [&](int k) {
        readings(1, k);
        trace.TracerPanneauLE(1);
    });
    std::printf("  LE2 phase 5, all traces + Asym line : %7.2f\n", running);

    M1.PhaseLE[2] = 5;
    M1.PhasePrec[2] = 5;
    const double plain = microsPer(kFrames, [&](int k) {
        readings(2, k);
        trace.TracerPanneauLE(2);
    });
    std::printf("  LE3 phase 5, eight traces           : %7.2f\n", plain);

    // Resting: the rest-temperature line and its text on every frame.
    M1.PhaseLE[5] = 6;
    M1.PhasePrec[5] = 6;
    M1.TempRefRepos[5] = 40;
    const double resting = microsPer(kFrames, [&](int k) {
        readings(5, k);
        trace.TracerPanneauLE(5);
    });
    std::printf("  LE6 phase 6, rest line + text       : %7.2f\n", resting);

    // The switch to a single screen is followed by a direct Timer71_Timer call, because this
    // program never runs an event loop to fire timers.
    menu.mnuMonoEcran->trigger();
    panes.Timer71_Timer();
    M1.PhaseLE[0] = 5;
    M1.PhasePrec[0] = 5;
    const double single = microsPer(kFrames, [&](int k) {
        readings(0, k);
        trace.TracerPanneauLE(0);
    });
    std::printf("  LE1 single screen, phase 5          : %7.2f\n", single);
    // Returns to the multi-screen layout before the repaint figures, again with a direct timer
    // call.
    menu.mnuMultiEcran->trigger();
    panes.Timer71_Timer();

    // A full repaint: picture black and grid, then a whole line in each of the eight panes.
    constexpr int kRepaints = 20;
    // Measured over 200 calls, ten times the count of the full repaint below.
    const double clearOnly = microsPer(kRepaints * 10, [&](int) { panes.ScreenAll(); });
    std::printf("full repaint\n  ScreenAll (black + grid)            : %7.2f us\n", clearOnly);
    // Each repaint clears the picture, then draws 330 frames for every one of the kLECount lines.
    // The per-repaint figure in microseconds is printed divided by 1000, as milliseconds.
    const double full = microsPer(kRepaints, [&](int) {
        panes.ScreenAll();
        for (int le = 0; le < kLECount; ++le) {
            M1.PhaseLE[le] = 5;
            M1.PhasePrec[le] = 5;
            for (int p = 1; p <= 330; ++p) {
                readings(le, p);
                trace.TracerPanneauLE(le);
            }
        }
    });
    std::printf("  ScreenAll + 8 panes x 330 frames    : %7.2f ms\n", full / 1000.0);

    // Only the per-frame figures count toward the 20 us goal; the repaint figures do not. The exit
    // status is 0 whether or not the goal is met.
    const double worst = std::max({running, plain, resting, single});
    std::printf("one frame: %.2f us at worst, goal < 20 us: %s\n", worst, worst < 20.0 ? "met" : "NOT met");
    return 0;
}
