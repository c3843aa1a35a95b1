// A simulated week of the whole program: the soak of tests/soak (the program as main() wires
// it, eight controller models answered by the real frame handlers, every timer on simulated
// time, a seeded scenario of schedules, timed runs, alarms, the datalogger and the viewers)
// run for seven days (or as many as asked), then checked from the files and the replies.
// Reports simulated days per real minute, each day's wall and CPU time, resident memory and
// open files at the end of each day, frames answered, and the ratio of the last day's time to
// the first full day's. Goal: a day costs the same on the last day as on the first, a ratio
// of at most 1.1.
//
//   bench-week [days] [seed] [folder]   (default 7 days, seed 20260302; the data folder
//                                        is copied to `folder` at the end)
#include "soakrun.h"
#include "virtualtime.h"

#include "platform/programfont.h"

#include <QApplication>

#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VirtualDispatcher::install();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    useProgramFonts();
    SoakRun::Options o;
    o.days = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    o.seed = argc > 2 ? QString::fromLocal8Bit(argv[2]).toUInt() : 20260302u;
    o.verbose = true;
    if (argc > 3)
        o.keepIn = QString::fromLocal8Bit(argv[3]);
    SoakRun soak(o);
    const bool passed = soak.run();
    const double minutes = soak.wallSeconds() / 60.0, cpuMinutes = soak.cpuSeconds() / 60.0;
    std::printf("%d simulated days in %.1f s (CPU %.1f s): %.2f simulated days per real minute, %.2f per CPU minute\n",
                o.days, soak.wallSeconds(), soak.cpuSeconds(), minutes > 0 ? double(o.days) / minutes : 0.0,
                cpuMinutes > 0 ? double(o.days) / cpuMinutes : 0.0);
    // The first snapshot ends the two minutes before the first day; each later one a full day.
    const std::vector<SoakRun::Day> &days = soak.days();
    double firstWall = 0, firstCpu = 0, lastWall = 0, lastCpu = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const SoakRun::Day &d = days[i];
        const double wall = d.wallSeconds - (i > 0 ? days[i - 1].wallSeconds : 0.0);
        const double cpu = d.cpuSeconds - (i > 0 ? days[i - 1].cpuSeconds : 0.0);
        std::printf("  %s %s: %.1f s (CPU %.1f s), RSS %lld kB, %d files open\n",
                    i == 0 ? "lead-in to" : "day", qPrintable(d.date.toString(Qt::ISODate)), wall, cpu, d.rssKb,
                    d.openFiles);
        if (i == 1) {
            firstWall = wall;
            firstCpu = cpu;
        }
        lastWall = wall;
        lastCpu = cpu;
    }
    std::printf("frames to answer %lld, answered %lld, unanswered %lld\n", soak.framesSent(), soak.framesAnswered(),
                soak.framesUnanswered());
    for (const QString &f : soak.faults())
        std::printf("FAULT %s\n", qPrintable(f));
    std::printf("%s\n", passed ? "passed" : "FAILED");
    if (days.size() > 2 && firstWall > 0 && firstCpu > 0)
        std::printf("last day / first full day: %.2f of CPU time, %.2f of wall time (goal at most 1.1)\n",
                    lastCpu / firstCpu, lastWall / firstWall);
    return passed ? 0 : 1;
}
