// A simulated week of the whole program: the soak of tests/soak (the program as main() wires
// it, eight controller models answered by the real frame handlers, every timer on simulated
// time, a seeded scenario of schedules, timed runs, alarms, the datalogger and the viewers)
// run for seven days (or as many as asked), then checked from the files and the replies.
// Reports simulated days per real minute, each day's wall and CPU time, resident memory and
// open files at the end of each day, frames answered, and the ratio of the last day's time to
// the first full day's. Goal: a day costs the same on the last day as on the first, a ratio
// of at most 1.1. Each day's memory allocations are counted too: a count of the work done
// that the machine's load does not change, where a shared machine makes times vary.
//
//   bench-week [days] [seed] [folder]   (default 7 days, seed 20260302; the data folder
//                                        is copied to `folder` at the end)
#include "soakrun.h"
#include "virtualtime.h"

#include "platform/programfont.h"

#include <QApplication>

#include <cstdio>
#include <vector>

#ifdef __GLIBC__
extern "C" void *__libc_malloc(std::size_t size);
namespace {
long long g_allocations = 0;
}
// Every allocation of the process passes here (the libraries' too): counted, then glibc's.
extern "C" void *malloc(std::size_t size)
{
    ++g_allocations;
    return __libc_malloc(size);
}
#endif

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
#ifdef __GLIBC__
    o.workCount = [] { return qint64(g_allocations); };
#endif
    SoakRun soak(o);
    const bool passed = soak.run();
    const double minutes = soak.wallSeconds() / 60.0, cpuMinutes = soak.cpuSeconds() / 60.0;
    std::printf("%d simulated days in %.1f s (CPU %.1f s): %.2f simulated days per real minute, %.2f per CPU minute\n",
                o.days, soak.wallSeconds(), soak.cpuSeconds(), minutes > 0 ? double(o.days) / minutes : 0.0,
                cpuMinutes > 0 ? double(o.days) / cpuMinutes : 0.0);
    // The first snapshot ends the two minutes before the first day; each later one a full day.
    const std::vector<SoakRun::Day> &days = soak.days();
    struct Cost {
        double wall = 0, cpu = 0, work = 0;
    };
    std::vector<Cost> cost; // by day, the lead-in first
    for (std::size_t i = 0; i < days.size(); ++i) {
        const SoakRun::Day &d = days[i];
        const SoakRun::Day *before = i > 0 ? &days[i - 1] : nullptr;
        cost.push_back({d.wallSeconds - (before ? before->wallSeconds : 0.0),
                        d.cpuSeconds - (before ? before->cpuSeconds : 0.0),
                        double(d.work - (before ? before->work : 0))});
        std::printf("  %s %s: %.1f s (CPU %.1f s), %.1f million allocations, RSS %lld kB, %d files open\n",
                    i == 0 ? "lead-in to" : "day", qPrintable(d.date.toString(Qt::ISODate)), cost.back().wall,
                    cost.back().cpu, cost.back().work / 1e6, d.rssKb, d.openFiles);
    }
    std::printf("frames to answer %lld, answered %lld, unanswered %lld\n", soak.framesSent(), soak.framesAnswered(),
                soak.framesUnanswered());
    for (const QString &f : soak.faults())
        std::printf("FAULT %s\n", qPrintable(f));
    std::printf("%s\n", passed ? "passed" : "FAILED");
    // The first full day loads the alarm windows in its afternoon; from the second on they
    // stay loaded from midnight, so the second is the first day of the steady scenario.
    auto ratio = [&cost](const char *base, std::size_t first) {
        if (cost.size() <= first + 1 || cost[first].cpu <= 0 || cost[first].wall <= 0)
            return;
        const Cost &a = cost[first], &b = cost.back();
        std::printf("last day / %s: %.2f of CPU time, %.2f of wall time, %.2f of allocations (goal at most 1.1)\n",
                    base, b.cpu / a.cpu, b.wall / a.wall, a.work > 0 ? b.work / a.work : 0.0);
    };
    ratio("first full day", 1);
    ratio("second full day", 2);
    return passed ? 0 : 1;
}
