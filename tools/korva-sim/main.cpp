// korva-sim: one simulated KORVA controller on a pseudo-terminal, for people. It prints the
// serial device to open, optionally links it under a COM name, and runs until killed.
#include "korvasimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The signal handler only writes one byte to this socket pair, which a handler may do. The event
// loop notices the byte and quits there, outside the handler.
int quitPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    // If the write fails, the quit is simply not triggered.
    [[maybe_unused]] const auto n = ::write(quitPipe[1], &c, 1);
}

// An absent option returns true and leaves *out alone, so the default stands. For example "--pace
// 0" is refused, because the lowest pace allowed is 1.
bool intOption(const QCommandLineParser &p, const QString &name, int lo, int hi, int *out)
{
    if (!p.isSet(name))
        return true;
    bool ok = false;
    const int v = p.value(name).toInt(&ok);
    if (!ok || v < lo || v > hi) {
        std::fprintf(stderr, "korva-sim: --%s must be a whole number from %d to %d\n", qPrintable(name), lo, hi);
        return false;
    }
    *out = v;
    return true;
}

// Replaces a symbolic link (never a real file) at path with one to target.
bool makeLink(const QString &path, const QString &target)
{
    const QFileInfo fi(path);
    // isSymLink is checked as well because exists() follows the link, so a dangling link reports
    // that it does not exist.
    if (fi.exists() || fi.isSymLink()) {
        if (!fi.isSymLink()) {
            std::fprintf(stderr, "korva-sim: %s exists and is not a link; left alone\n", qPrintable(path));
            return false;
        }
        QFile::remove(path);
    }
    // Creates any missing parent folders of the link.
    QDir().mkpath(fi.absolutePath());
    if (!QFile::link(target, path)) {
        std::fprintf(stderr, "korva-sim: cannot create the link %s\n", qPrintable(path));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korva-sim"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulated KORVA controller on a pseudo-terminal."));
    p.addHelpOption();
    p.addOptions({
        {QStringLiteral("link"), QStringLiteral("Create a symbolic link PATH to the serial device."), QStringLiteral("PATH")},
        {QStringLiteral("pace"), QStringLiteral("Milliseconds between two frames (default 200)."), QStringLiteral("MS")},
        {QStringLiteral("phase-speed"), QStringLiteral("Start-sequence steps per second (default 1)."), QStringLiteral("N")},
        {QStringLiteral("rest-steps"), QStringLiteral("Steps spent in phase 6 before phase 0 (default 20)."), QStringLiteral("N")},
        {QStringLiteral("stop-code"), QStringLiteral("Report this stop code in every status frame."), QStringLiteral("N")},
        {QStringLiteral("version"), QStringLiteral("Program version the controller reports (default 21)."), QStringLiteral("N")},
        {QStringLiteral("lpc"), QStringLiteral("LPC reading (0..255)."), QStringLiteral("N")},
        {QStringLiteral("lfc"), QStringLiteral("LFC reading (0..255)."), QStringLiteral("N")},
        {QStringLiteral("mat"), QStringLiteral("Magnetron temperature (0..255)."), QStringLiteral("N")},
        {QStringLiteral("sht"), QStringLiteral("Sample-holder temperature, 255 = none."), QStringLiteral("N")},
        {QStringLiteral("test-outputs"), QStringLiteral("In phase 0, report the motor and fan speeds only while the test command runs them.")},
        {QStringLiteral("wear"), QStringLiteral("Wear counters in minutes: S-lamp,H-lamp,magnetron."), QStringLiteral("S,H,M")},
    });
    p.process(app);

    int pace = 200, speed = 1, rest = 20, stopCode = 0;
    korva::Simulator sim;
    korva::Sensors &s = sim.controller().sensors();
    // These defaults are read from the controller's sensors, so options that are not given keep
    // the model's values.
    int version = s.version, lpc = s.lpc, lfc = s.lfc, mat = s.mat, sht = s.sht;
    // The first bad option stops the checks; a usage error exits with 2, while failures at run
    // time exit with 1.
    if (!intOption(p, QStringLiteral("pace"), 1, 60000, &pace) || !intOption(p, QStringLiteral("phase-speed"), 1, 1000, &speed)
        || !intOption(p, QStringLiteral("rest-steps"), 1, 100000, &rest)
        || !intOption(p, QStringLiteral("stop-code"), 0, 255, &stopCode) || !intOption(p, QStringLiteral("version"), 0, 255, &version)
        || !intOption(p, QStringLiteral("lpc"), 0, 255, &lpc) || !intOption(p, QStringLiteral("lfc"), 0, 255, &lfc)
        || !intOption(p, QStringLiteral("mat"), 0, 255, &mat) || !intOption(p, QStringLiteral("sht"), 0, 255, &sht))
        return 2;
    s.version = std::uint8_t(version);
    s.lpc = std::uint8_t(lpc);
    s.lfc = std::uint8_t(lfc);
    s.mat = std::uint8_t(mat);
    s.sht = std::uint8_t(sht);
    sim.controller().setSpeedsFollowOutputs(p.isSet(QStringLiteral("test-outputs")));

    if (p.isSet(QStringLiteral("wear"))) {
        const QStringList parts = p.value(QStringLiteral("wear")).split(QLatin1Char(','));
        // Exactly three numbers are required, so "6000,1200" is refused.
        bool ok = parts.size() == korva::WearCounterCount;
        for (int c = 0; ok && c < korva::WearCounterCount; ++c) {
            // Counters are set one by one, so the earlier valid ones are already stored when a
            // later one fails; the program then exits anyway.
            const uint minutes = parts[c].trimmed().toUInt(&ok);
            ok = ok && minutes <= korva::WearMaxMinutes;
            if (ok)
                sim.controller().setWearMinutes(korva::WearCounter(c), minutes);
        }
        if (!ok) {
            std::fprintf(stderr, "korva-sim: --wear takes three numbers of minutes, such as 6000,1200,5400\n");
            return 2;
        }
    }

    QString error;
    if (!sim.open(&error)) {
        std::fprintf(stderr, "korva-sim: %s\n", qPrintable(error));
        return 1;
    }
    // Frames per step are rounded to the nearest whole number, with at least 1. Pace 200 and speed
    // 1 give (1000 + 100) / 200 = 5; speed 1000 gives (1 + 100) / 200 = 0, which is raised to 1.
    sim.setPace(pace);
    // One step lasts 1000 / speed ms of frames.
    sim.setFramesPerStep(qMax(1, (1000 / speed + pace / 2) / pace));
    // Only a short history is kept, since this program never reads its records.
    sim.setHistoryLimit(64);
    sim.controller().setRestSteps(rest);
    sim.setStopCode(stopCode);

    const QString link = p.value(QStringLiteral("link"));
    if (!link.isEmpty() && !makeLink(link, sim.slavePath()))
        return 1;

    // Flushing at once lets a script that reads stdout learn the device path without waiting for
    // more output.
    std::printf("%s\n", qPrintable(sim.slavePath()));
    std::fflush(stdout);

    // Quit cleanly on SIGINT/SIGTERM so the link goes with us.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitPipe) != 0)
        return 1;
    QSocketNotifier quitNotifier(quitPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    // sa_flags stays zero, and all three signals use the same handler.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);

    // start only runs the timer once the pseudo-terminal is open, and it is open by this point.
    sim.start();
    const int rc = app.exec();
    // The path is captured first because close clears it.
    const QString device = sim.slavePath();
    sim.close();
    // The link is removed only if it still points to this device, so a link that has since been
    // replaced is left alone.
    if (!link.isEmpty() && QFileInfo(link).isSymLink() && QFileInfo(link).symLinkTarget() == device)
        QFile::remove(link);
    return rc;
}
