// Eight light engines over their real frame path at ten times the line rate: eight
// simulated controllers on pseudo-terminals (in a thread of their own, as outside devices),
// eight SerialLinks with the program's line settings, the eight frame handlers and the
// visible main window. Reports the frames answered per second, the reply latency and the
// CPU time. Goal: reply latency p99 under 1 ms.
//
//   bench-links [seconds]     (default 10)
//
// The time of one frame through the codec and through the handler alone is measured by
// bench-framehandler.
#include "runcontrol/runcontrol.h"
#include "simulatedlines.h"

#include "link/framehandler.h"
#include "link/seriallinkport.h"
#include "platform/drivec.h"
#include "platform/seriallink.h"
#include "platform/textfile.h"
#include "windows/forms.h"
#include "shell/log.h"
#include "shell/logview.h"
#include "shell/paramlogicielvb.h"
#include "state/module1.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <cstdio>
#include <memory>

using namespace simlines;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;

    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")),
                         {"50", "60", "70", "80", "90", "100", "110", "120"});
    installMainView();
    installSoftwareSettings();
    Log *log = forms().get<Log>();
    // Every engine runs from its first reply on (its run command 1): all phases pass by.
    for (int j = 0; j < kEngines; ++j)
        runControl()->commandRun(j);
    log->show();

    Controllers controllers;
    controllers.start();
    controllers.ready.acquire();

    // The program's side, with stamps around each frame: the receive event that brings the
    // frame's last character, and the send event once the reply has gone out.
    std::array<std::unique_ptr<SerialLink>, kEngines> link;
    std::array<std::unique_ptr<SerialLinkPort>, kEngines> port;
    std::array<qint64, kEngines> frameIn{};
    std::vector<qint64> pcNs;
    pcNs.reserve(std::size_t(seconds) * 1200);
    for (int j = 0; j < kEngines; ++j) {
        auto &l = link[std::size_t(j)];
        l = std::make_unique<SerialLink>();
        l->setDevicePath(controllers.paths[std::size_t(j)]);
        l->setHandshaking(SerialLink::comXOnXoff);
        l->setRThreshold(160);
        l->setInputLen(160);
        l->setRTSEnable(false);
        l->setSettings(QStringLiteral("19200,n,8,1"));
        l->setSThreshold(1);
        if (!l->setPortOpen(true)) {
            std::fprintf(stderr, "%s\n", qPrintable(l->lastError()));
            return 2;
        }
        // Connected before the handler, so it runs first.
        QObject::connect(l.get(), &SerialLink::onComm, l.get(), [&, j](int code) {
            qint64 &in = frameIn[std::size_t(j)];
            if (code == SerialLink::comEvReceive) {
                in = nowNs();
            } else if (code == SerialLink::comEvSend && in != 0) {
                pcNs.push_back(nowNs() - in);
                in = 0;
            }
        });
        port[std::size_t(j)] = std::make_unique<SerialLinkPort>(j, *l);
    }

    const double cpuProcess0 = cpuSeconds(RUSAGE_SELF);
    const double cpuPc0 = cpuSeconds(RUSAGE_THREAD);
    const qint64 t0 = nowNs();
    QMetaObject::invokeMethod(controllers.context, [&] {
        for (auto &s : controllers.sim)
            s->start();
    });
    QTimer::singleShot(seconds * 1000, &app, [&] {
        QMetaObject::invokeMethod(
            controllers.context,
            [&] {
                for (auto &s : controllers.sim)
                    s->stop();
            },
            Qt::BlockingQueuedConnection);
        // The last replies still on their way; exit, not quit: the main window refuses a close.
        QTimer::singleShot(200, &app, [] { QCoreApplication::exit(0); });
    });
    app.exec();
    const double wall = double(nowNs() - t0) / 1e9;
    const double cpuPc = cpuSeconds(RUSAGE_THREAD) - cpuPc0;
    controllers.quit();
    controllers.wait();
    const double cpuProcess = cpuSeconds(RUSAGE_SELF) - cpuProcess0;

    int running = 0;
    for (int j = 0; j < kEngines; ++j)
        running += M1.PhaseLE[std::size_t(j)] == 5 ? 1 : 0;
    const Stats pc = statsOf(pcNs);
    const Stats line = statsOf(controllers.lineNs[0]);
    const double runSeconds = double(seconds);
    std::printf("eight links, a frame every %d ms each (ten times 19200 baud), %d s; %d engines in phase 5 at the end\n",
                kPaceMs, seconds, running);
    std::printf("frames sent:        %8.1f per second\n", double(controllers.framesSent) / runSeconds);
    std::printf("frames answered:    %8.1f per second (%lld replies, %lld not well formed)\n",
                double(controllers.replies) / runSeconds, controllers.replies, controllers.badReplies);
    std::printf("reply latency, last byte read -> reply written (program):  median %7.1f us  p99 %7.1f us  max %8.1f us  (goal p99 < 1000 us)\n",
                pc.median, pc.p99, pc.max);
    std::printf("reply latency, frame written -> reply taken (controller):   median %7.1f us  p99 %7.1f us  max %8.1f us\n",
                line.median, line.p99, line.max);
    std::printf("CPU time: program thread %.2f s (%.1f %% of one core), whole process with the simulators %.2f s, over %.1f s\n",
                cpuPc, 100.0 * cpuPc / wall, cpuProcess, wall);
    port = {};
    link = {};
    forms().destroyAll();
    return pc.p99 < 1000.0 ? 0 : 1;
}
