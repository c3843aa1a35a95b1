// The whole program under load: the eight simulated controllers of bench-links, each sending a
// frame every 8 ms (ten times the line rate), answered by the program as main() wires it, while
// the schedule runs all eight LEs in Normal mode under its one-second supervisor, the
// datalogger records all eight and the three viewers are open with a day loaded. Reports the
// frames answered, the frames left unanswered, the reply latency and the CPU time, for the
// starts and the opening of the windows, then for the steady run. Goal: reply latency p99
// under 1 ms, no frame unanswered (a parameter frame is never answered: the controller sends
// it in place of a status frame after a parameter read, without the mark). The operator's
// actions come one at a time, a tenth of a second apart; the longest time the event loop was
// held is reported with the action before it.
//
//   bench-program [seconds]     (the steady run, default 10)
//
// The datalogger's own step runs once a minute; here it runs once a second, so that a ten
// second run carries its load.
#include "simulatedlines.h"
#include "recordall.h"

#include "link/framehandler.h"
#include "platform/dialogs.h"
#include "platform/drivec.h"
#include "platform/seriallink.h"
#include "platform/textfile.h"
#include "records/datalog2.h"
#include "records/datalogline.h"
#include "records/histo.h"
#include "records/lecturedatalogger2.h"
#include "records/visualiserimageshms.h"
#include "schedule/runmode.h"
#include "schedule/selectionstart.h"
#include "shell/datafolder.h"
#include "shell/forms.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "shell/startup.h"
#include "shell/wiring.h"
#include "state/module1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <functional>
#include <utility>
#include <vector>
#include <cstdio>
#include <memory>

using namespace simlines;

namespace {

enum Stage { kStarts, kSteady };

// A whole day of LE-1 written by the recorder's own line writer, the day before today.
QDate writeDay()
{
    const QDate day = QDate::currentDate().addDays(-1);
    const QString date = day.toString(QStringLiteral("dd.MM.yyyy"));
    QStringList lines = datalog::enTete(QStringLiteral("00:00:41"), date);
    datalog::Coches all;
    all.fill(true);
    for (int i = 1; i <= 1440; ++i) {
        datalog::Valeurs v;
        v.phase = 5;
        auto n = [i](int k) { return QString::number((i * (k + 3) + 7 * k) % 250); };
        v.lpc = n(1), v.lfc = n(2), v.lfc2 = n(3), v.lfc3 = n(4), v.vis = n(5), v.ir = n(6), v.rh = n(7);
        v.mat = n(8), v.sht = n(9), v.pwrIn = n(10), v.refCal = QStringLiteral("[40]");
        v.h1 = QStringLiteral("100"), v.h2 = QStringLiteral("150"), v.diff = n(11), v.diffNorme = n(12);
        v.etatOnOff = i % 120 < 60 ? 128 : 0;
        const QString heure = QTime(0, 0).addSecs(60 * i).toString(QStringLiteral("HH:mm:ss"));
        lines << datalog::EnregDatalog(heure, date, v, all);
    }
    datafolder::createSubFolder(QStringLiteral("Stat"));
    datalog::ajouterLignes(drivec::toLocal(datafolder::subFolderPath(QStringLiteral("Stat")) + QLatin1Char('\\') +
                                           datalog::nomFichier(1, day)),
                           lines);
    return day;
}

// What the operator does, one action at a time: the three viewers opened, the day
// chosen, loaded and each curve ticked, the day's strips shown.
std::vector<std::pair<const char *, std::function<void()>>> viewerActions(const QDate &day)
{
    auto lecture = [] { return forms().get<LectureDatalogger2>(); };
    std::vector<std::pair<const char *, std::function<void()>>> a = {
        {"day strips saved", [] { forms().get<SelectionStart>()->SauvTraces(); }},
        {"datalogger viewer opened", [] { showLectureDatalogger2(); }},
        {"month chosen",
         [=] {
             lecture()->Combo1->setCurrentIndex(day.month() - 1);
             lecture()->Combo1_Click();
         }},
        {"year chosen",
         [=] {
             lecture()->Combo2->setCurrentText(QString::number(day.year()));
             lecture()->Combo2_Click();
         }},
        {"day loaded",
         [=] {
             lecture()->List1->setCurrentRow(0);
             lecture()->List1_DblClick();
         }},
    };
    for (int k = 0; k < kNbCourbes; ++k)
        a.push_back({"curve ticked", [=] { lecture()->Check1[std::size_t(k)]->click(); }});
    a.push_back({"activity log opened", [] { showHisto(); }});
    a.push_back({"strip viewer opened", [] {
                     showVisualiserImagesHMS();
                     forms().get<VisualiserImagesHMS>()->Timer1_Timer();
                 }});
    a.push_back({"strip date chosen", [] { forms().get<VisualiserImagesHMS>()->List3_Click(0); }});
    return a;
}

void printStage(const char *what, double seconds, qint64 sent, const Stats &pc, const Stats &line)
{
    std::printf("%s, %.1f s:\n", what, seconds);
    std::printf("  frames written by the controllers: %8.1f per second, replies taken: %zu\n", double(sent) / seconds,
                line.count);
    std::printf("  reply latency, frame decoded -> reply written (program):  median %7.1f us  p99 %7.1f us  max %8.1f us"
                "  (goal p99 < 1000 us)\n",
                pc.median, pc.p99, pc.max);
    std::printf("  reply latency, frame written -> reply taken (controller): median %7.1f us  p99 %7.1f us  max %8.1f us\n",
                line.median, line.p99, line.max);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const int seconds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
    // No one is there to answer a message box: each is counted and answered Ok.
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);

    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    for (const char *sub : {"Img", "Images_Traces"})
        datafolder::createSubFolder(QString::fromLatin1(sub));
    textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")),
                         QStringList(kEngines, QStringLiteral(" 50 ")));
    const QDate day = writeDay();

    Controllers controllers;
    controllers.start();
    controllers.ready.acquire();

    // The controllers as the LEs' COM1..COM8, and the program as main() wires it.
    const QString dosdevices = drivec::dataHome() + QStringLiteral("/dosdevices");
    QDir().mkpath(dosdevices);
    for (int j = 0; j < kEngines; ++j) {
        QFile::link(controllers.paths[std::size_t(j)], dosdevices + QStringLiteral("/com%1").arg(j + 1));
        M1.PortCOMTexte[std::size_t(j)] = QString::number(j + 1);
        M1.PortCOMActif[std::size_t(j)] = QStringLiteral("1");
    }
    Log *log = forms().get<Log>();
    wireProgram(log);
    for (QCheckBox *c : settings()->Check1)
        c->setChecked(true);
    log->show();
    log->ActivationCOM();
    log->Timer57.stop(); // no link check: the lines are known good
    for (int j = 0; j < kEngines; ++j)
        if (!log->comPort(j).portOpen()) {
            std::fprintf(stderr, "COM%d not open: %s\n", j + 1, qPrintable(log->comPort(j).lastError()));
            return 2;
        }
    startupHooks().loadSelectionStart(); // the schedule window, hidden, and its supervisor
    SelectionStart *schedule = forms().get<SelectionStart>();

    // The program's side: a frame is stamped once its status is decoded (the handler's
    // first step after reading it), its reply once written out. Frames that carry no
    // status (a parameter frame) are not stamped.
    std::array<qint64, kEngines> frameIn{};
    std::array<std::vector<qint64>, Controllers::kStages> pcNs;
    linkHooks().phaseDecoded = [&frameIn, program = linkHooks().phaseDecoded](int j) {
        frameIn[std::size_t(j)] = nowNs();
        if (program)
            program(j);
    };
    for (int j = 0; j < kEngines; ++j)
        QObject::connect(&log->comPort(j), &SerialLink::onComm, &log->comPort(j), [&, j](int code) {
            qint64 &in = frameIn[std::size_t(j)];
            if (code == SerialLink::comEvSend && in != 0) {
                pcNs[std::size_t(controllers.stage.load())].push_back(nowNs() - in);
                in = 0;
            }
        });

    std::array<double, Controllers::kStages> wall{}, cpuPc{};
    double cpuProcess0 = cpuSeconds(RUSAGE_SELF), cpuPc0 = cpuSeconds(RUSAGE_THREAD);
    qint64 t0 = nowNs();
    QMetaObject::invokeMethod(controllers.context, [&] {
        for (auto &s : controllers.sim)
            s->start();
    });

    // The datalogger's record step, once a second.
    QTimer record;
    record.setInterval(1000);
    QObject::connect(&record, &QTimer::timeout, &app, [] {
        if (forms().isLoaded<Datalog2>())
            forms().get<Datalog2>()->Timer1_Timer();
    });

    auto running = [] {
        int n = 0;
        for (int j = 0; j < kEngines; ++j)
            n += M1.PhaseLE[std::size_t(j)] == 5 ? 1 : 0;
        return n;
    };
    auto endOfRun = [&] {
        const qint64 now = nowNs();
        wall[kSteady] = double(now - t0) / 1e9;
        cpuPc[kSteady] = cpuSeconds(RUSAGE_THREAD) - cpuPc0;
        QMetaObject::invokeMethod(
            controllers.context,
            [&] {
                for (auto &s : controllers.sim)
                    s->stop();
            },
            Qt::BlockingQueuedConnection);
        // The last replies on their way; exit, not quit: the schedule window refuses a close.
        QTimer::singleShot(200, &app, [] { QCoreApplication::exit(0); });
    };
    // The operator's actions, a tenth of a second apart, each on a timer of its own: a Start
    // click waits for its LE in an event loop of its own while the next actions come in.
    std::vector<std::pair<const char *, std::function<void()>>> actions;
    actions.push_back({"datalogger activated", [&record] {
                           recordAllEngines();
                           record.start();
                       }});
    actions.push_back({"LEs armed in Normal mode", [schedule] {
                           for (int j = 0; j < kEngines; ++j) {
                               M1.NumLESel = j + 1;
                               MListeMode_Click(1);
                               schedule->Timer1_Timer();
                           }
                       }});
    for (int j = 0; j < kEngines; ++j)
        actions.push_back({"Start clicked", [schedule, j] { schedule->ligne(j).start->click(); }});
    for (auto &a : viewerActions(day))
        actions.push_back(std::move(a));
    std::size_t actionsDone = 0;
    const char *lastAction = "none yet";

    // The longest time the event loop was held: a 2 ms timer that comes late by as much.
    std::array<qint64, Controllers::kStages> longestTurn{};
    std::array<const char *, Controllers::kStages> longestAfter{};
    qint64 lastProbe = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(2);
    QObject::connect(&probe, &QTimer::timeout, &app, [&] {
        const qint64 now = nowNs();
        const std::size_t st = std::size_t(controllers.stage.load());
        if (lastProbe != 0 && now - lastProbe > longestTurn[st]) {
            longestTurn[st] = now - lastProbe;
            longestAfter[st] = lastAction;
        }
        lastProbe = now;
    });
    probe.start();

    int startsRunning = 0;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        // The starts are over once all eight run and the operator is done, or after a minute.
        if ((running() < kEngines || actionsDone < actions.size()) && nowNs() - t0 < 60'000'000'000LL)
            return;
        watch.stop();
        startsRunning = running();
        const qint64 now = nowNs();
        wall[kStarts] = double(now - t0) / 1e9;
        cpuPc[kStarts] = cpuSeconds(RUSAGE_THREAD) - cpuPc0;
        t0 = now;
        cpuPc0 = cpuSeconds(RUSAGE_THREAD);
        controllers.stage = kSteady;
        lastAction = "none (steady run)";
        QTimer::singleShot(seconds * 1000, &app, endOfRun);
    });
    watch.start();
    for (std::size_t i = 0; i < actions.size(); ++i)
        QTimer::singleShot(200 + 100 * int(i), &app, [&, i] {
            lastAction = actions[i].first;
            actions[i].second();
            ++actionsDone;
        });

    app.exec();
    record.stop();
    controllers.quit();
    controllers.wait();
    const double cpuProcess = cpuSeconds(RUSAGE_SELF) - cpuProcess0;

    const qint64 unanswered =
        controllers.framesSent - controllers.parameterFrames - (controllers.replies - controllers.badReplies);
    const Stats steady = statsOf(pcNs[kSteady]);
    std::printf("eight links, a frame every %d ms each (ten times 19200 baud); the schedule, the datalogger "
                "(a record step each second) and the three viewers running\n",
                kPaceMs);
    printStage("starts of the eight LEs and opening of the windows", wall[kStarts], controllers.framesSentIn[kStarts],
               statsOf(pcNs[kStarts]), statsOf(controllers.lineNs[kStarts]));
    std::printf("  %d of 8 LEs in phase 5 at its end; program thread CPU %.2f s\n", startsRunning, cpuPc[kStarts]);
    std::printf("  event loop held at most %.1f ms, after \"%s\"\n", double(longestTurn[kStarts]) / 1e6,
                longestAfter[kStarts]);
    printStage("steady run", wall[kSteady], controllers.framesSentIn[kSteady], steady,
               statsOf(controllers.lineNs[kSteady]));
    std::printf("  program thread CPU %.2f s (%.1f %% of one core); event loop held at most %.1f ms\n", cpuPc[kSteady],
                100.0 * cpuPc[kSteady] / wall[kSteady], double(longestTurn[kSteady]) / 1e6);
    std::printf("whole run: %lld frames written (%lld parameter frames), %lld replies (%lld not well formed), "
                "%lld frames unanswered; "
                "%d of 8 LEs in phase 5 at the end; %d records in LE-1's file of today; %d message boxes; "
                "process CPU %.2f s with the simulators\n",
                controllers.framesSent, controllers.parameterFrames, controllers.replies, controllers.badReplies,
                unanswered, running(),
                [] {
                    QFile f(drivec::toLocal(datafolder::subFolderPath(QStringLiteral("Stat")) + QLatin1Char('\\') +
                                            datalog::nomFichier(1, QDate::currentDate())));
                    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) - 2 : -1;
                }(),
                int(dialogs.calls.size()), cpuProcess);
    for (const auto &c : dialogs.calls)
        std::printf("  message box: %s\n", qPrintable(c.text));
    forms().destroyAll();
    Dialogs::install(nullptr);
    return steady.p99 < 1000.0 && unanswered == 0 && startsRunning == kEngines ? 0 : 1;
}
