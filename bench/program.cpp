// The whole program under load: the eight simulated controllers of bench-links, each sending a
// frame every 8 ms (ten times the line rate), answered by the program as main() wires it, while
// the schedule runs all eight LEs in Normal mode under its one-second supervisor, the
// datalogger records all eight and the three viewers are open with a day loaded. Reports the
// frames answered, the frames left unanswered, the reply latency and the CPU time, for the
// starts and the opening of the windows, then for the steady run. Goal: reply latency p99
// under 1 ms, no frame unanswered (a parameter frame is never answered: the controller sends
// it in place of a status frame after a parameter read, without the mark). The operator's
// actions come one at a time, a tenth of a second apart; the longest time the event loop was
// held is reported with the action before it, per stage and for the whole run, and the longest
// step (one event handed to its receiver, without an event loop of its own inside) with what
// received it and the thread's CPU time in it: a step long in wall time and short in CPU time waited for the machine.
//
//   bench-program [seconds] [MB]    (the steady run, default 10; with MB, ConsignePW2.ini and
//                                    every choice file of the datalogger hold one line of
//                                    "a,a,a,..." that long, the choice files changed before
//                                    each record step, so that each step reads all eight)
//
// The datalogger's own step runs once a minute; here it runs once a second, so that a ten
// second run carries its load.
#include "longline.h"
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
#include "files/datafolder.h"
#include "windows/forms.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "shell/startup.h"
#include "shell/wiring.h"
#include "state/module1.h"

#include <QApplication>
#include <QCheckBox>
#include <QMetaEnum>
#include <QPointer>
#include <QSocketNotifier>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <functional>
#include <thread>
#include <utility>
#include <vector>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

using namespace simlines;

namespace {

enum Stage { kStarts, kSteady };

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Who received an event: the class and name of the receiver and its parents, the event's type,
// a timer's interval and the classes its timeout reaches (Qt tells them only in its dump).
QString describeStep(QObject *receiver, QEvent *event)
{
    auto name = [](const QObject *o) {
        QString s = QString::fromLatin1(o->metaObject()->className());
        return o->objectName().isEmpty() ? s : s + QLatin1Char('(') + o->objectName() + QLatin1Char(')');
    };
    QString s = name(receiver);
    for (const QObject *p = receiver->parent(); p; p = p->parent())
        s += QStringLiteral(" in ") + name(p);
    s += QStringLiteral(", ") +
         QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()));
    if (const auto *timer = qobject_cast<QTimer *>(receiver)) {
        s += QStringLiteral(", every %1 ms").arg(timer->interval());
        // Only this thread's messages: the controllers' thread may log meanwhile.
        static QStringList dumped;
        static QtMessageHandler before = nullptr;
        dumped.clear();
        before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &m) {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                dumped << m;
            else if (before)
                before(type, context, m);
            else
                std::fprintf(stderr, "%s\n", qPrintable(m));
        });
        receiver->dumpObjectInfo();
        qInstallMessageHandler(before);
        for (const QString &m : dumped)
            if (m.contains(QStringLiteral("-->")))
                s += QStringLiteral(", timeout to ") + m.section(QStringLiteral("-->"), 1).trimmed();
    }
    if (const auto *notifier = qobject_cast<QSocketNotifier *>(receiver))
        s += QStringLiteral(", socket %1").arg(notifier->socket());
    return s;
}

// What the program thread runs once a stretch of one step's work passes 8 ms: a watch thread
// signals it, and the signal handler takes its call stack. Names the function that held the
// loop where the receiver alone does not (a socket notifier runs every frame handler).
namespace sampler {
constexpr qint64 kAfterNs = 8'000'000;
constexpr int kDepth = 48;
std::atomic<qint64> stretchStart{0}; // of the program thread's step under way, 0 between steps
pthread_t program;
void *frames[kDepth];
std::atomic<int> depth{0};
std::atomic<bool> taken{false};

void onSignal(int)
{
    depth = backtrace(frames, kDepth);
    taken = true;
}

// The frames of the program's own code, demangled, innermost first.
QString ownFrames()
{
    QStringList names;
    char **symbols = backtrace_symbols(frames, depth.load());
    for (int i = 0; i < depth.load() && names.size() < 6; ++i) {
        Dl_info info{};
        if (!dladdr(frames[i], &info) || !info.dli_sname)
            continue;
        int status = 0;
        char *plain = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        QString name = QString::fromLatin1(status == 0 && plain ? plain : info.dli_sname);
        std::free(plain);
        // The program's code: not Qt's, not the C library's, not this bench's clock.
        const QString file = QString::fromLocal8Bit(info.dli_fname);
        if (file.contains(QStringLiteral("libQt")) || file.contains(QStringLiteral("libc.")) ||
            file.contains(QStringLiteral("libstdc++")) || name.startsWith(QStringLiteral("sampler::")) ||
            name.startsWith(QStringLiteral("StepClock::")))
            continue;
        names << name.section(QLatin1Char('('), 0, 0);
    }
    std::free(symbols);
    return names.join(QStringLiteral(" < "));
}

// Watches the program thread until `stop`.
void watch(const std::atomic<bool> &stop)
{
    qint64 sampled = 0;
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const qint64 start = stretchStart.load();
        if (start != 0 && start != sampled && simlines::nowNs() - start > kAfterNs) {
            sampled = start;
            pthread_kill(program, SIGUSR2);
        }
    }
}
} // namespace sampler

// An event only an event loop hands on: a timer, a line's data, a queued call. One of these
// inside a step means an event loop ran inside it (a paint or a resize a step sends itself
// does not).
bool fromTheLoop(const QEvent *e)
{
    switch (e->type()) {
    case QEvent::Timer:
    case QEvent::ZeroTimerEvent:
    case QEvent::SockAct:
    case QEvent::MetaCall:
        return true;
    default:
        return false;
    }
}

// Times each step of the event loop: an event handed to its receiver. A step inside which
// others ran (an event loop of its own: a modal wait) held the loop only between them: its
// longest such stretch counts.
class StepClock : public QApplication {
public:
    using QApplication::QApplication;
    struct Step {
        qint64 wallNs = 0, cpuNs = 0;
        QString what;
    };
    struct Longest {
        Step step;
        qint64 over16 = 0; // steps longer than one 60 Hz frame
    };
    std::array<Longest, 2> longest; // per stage
    std::array<std::map<QString, qint64>, 2> slowKinds; // per stage, steps over 16 ms by receiver: the longest
    const std::atomic<int> *stage = nullptr;
    const char *const *lastAction = nullptr; // the operator's action last begun
    // The steps since the probe last ran, in brief: what held the loop between two probes.
    struct Brief {
        const char *className;
        int eventType;
        qint64 heldNs, cpuNs;
    };
    std::vector<Brief> sinceProbe;
    // Per stage, the stacks taken in stretches over 8 ms: how often, the longest stretch.
    struct Sampled {
        int times = 0;
        qint64 longestNs = 0;
    };
    std::array<std::map<QString, Sampled>, 2> sampled;
    // Per stage, the steps that an event loop ran inside another step (not the events a step
    // sends on its own), by what received the inner one and the outer one: how often.
    std::array<std::map<QString, int>, 2> inside;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (QThread::currentThread() != thread()) // the controllers' own events
            return QApplication::notify(receiver, event);
        const qint64 wall0 = nowNs(), cpu0 = threadCpuNs();
        const QPointer<QObject> alive(receiver); // a step may delete its receiver
        const char *className = receiver->metaObject()->className();
        if (!open_.empty()) { // the step under way hands the loop to this one
            open_.back().endStretch(wall0, cpu0);
            keepSample(wall0 - open_.back().stretchStart);
            if (stage != nullptr && fromTheLoop(event))
                ++inside[std::size_t(stage->load())][QStringLiteral("%1 inside %2").arg(
                    QString::fromLatin1(className), QString::fromLatin1(open_.back().className))];
        }
        open_.push_back({wall0, cpu0, 0, 0, className});
        sampler::stretchStart = wall0;
        const bool r = QApplication::notify(receiver, event);
        const qint64 now = nowNs(), cpuNow = threadCpuNs();
        sampler::stretchStart = open_.size() > 1 ? now : 0;
        Open o = open_.back();
        open_.pop_back();
        o.endStretch(now, cpuNow);
        if (!open_.empty()) {
            open_.back().stretchStart = now;
            open_.back().stretchCpuStart = cpuNow;
        }
        keepSample(now - o.stretchStart);
        if (stage == nullptr)
            return r;
        // What held the loop: the longest stretch of the step's own work.
        const qint64 held = o.longest;
        if (open_.empty())
            sinceProbe.push_back({className, int(event->type()), held, o.longestCpu});
        Longest &l = longest[std::size_t(stage->load())];
        constexpr qint64 kFrameNs = 16'000'000;
        if (held > kFrameNs)
            ++l.over16;
        if (held > l.step.wallNs || held > kFrameNs) {
            QString what = alive ? describeStep(receiver, event)
                                 : QString::fromLatin1(className) + QStringLiteral(", deleted in the step");
            if (held < now - wall0)
                what += QStringLiteral(" (around an event loop of its own)");
            if (lastAction)
                what += QStringLiteral(", the operator's last action \"%1\"").arg(QString::fromLatin1(*lastAction));
            const Step s{held, o.longestCpu, what};
            if (held > kFrameNs) {
                qint64 &k = slowKinds[std::size_t(stage->load())][s.what];
                k = std::max(k, held);
            }
            if (held > l.step.wallNs)
                l.step = s;
        }
        return r;
    }

private:
    // A stack the watch took in the stretch that just ended.
    void keepSample(qint64 stretchNs)
    {
        if (!sampler::taken.exchange(false) || stage == nullptr)
            return;
        Sampled &k = sampled[std::size_t(stage->load())][sampler::ownFrames()];
        ++k.times;
        k.longestNs = std::max(k.longestNs, stretchNs);
    }
    struct Open {
        qint64 stretchStart, stretchCpuStart, longest, longestCpu;
        const char *className = nullptr;
        void endStretch(qint64 now, qint64 cpu)
        {
            if (now - stretchStart > longest) {
                longest = now - stretchStart;
                longestCpu = cpu - stretchCpuStart;
            }
        }
    };
    std::vector<Open> open_; // the steps under way, the innermost last
};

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
    std::printf("  frames written by the controllers: %lld, %8.1f per second, replies taken: %zu\n", sent,
                double(sent) / seconds, line.count);
    std::printf("  reply latency, frame decoded -> reply written (program):  median %7.1f us  p99 %7.1f us  max %8.1f us"
                "  (goal p99 < 1000 us)\n",
                pc.median, pc.p99, pc.max);
    std::printf("  reply latency, frame written -> reply taken (controller): median %7.1f us  p99 %7.1f us  max %8.1f us\n",
                line.median, line.p99, line.max);
}

// The file at a path made of one line of "a,a,a,...".
bool writeLongLineFile(const QString &path, qint64 bytes)
{
    QFile f(path);
    const bool ok = f.open(QIODevice::WriteOnly) && writeLongLine(f, bytes);
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return ok;
}

// A file's time of last write set to now.
void touch(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

using Actions = std::vector<std::pair<const char *, std::function<void()>>>;

// The data folder of the run: its sub-folders, the power setpoints (with a long line given, a
// damaged file of that one line, as is the choice file every LE's will point to) and today's
// datalogger file. False when a file could not be written.
bool prepareDataFolder(const QString &longChoices, qint64 longLine, QDate &day)
{
    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    for (const char *sub : {"Img", "Images_Traces"})
        datafolder::createSubFolder(QString::fromLatin1(sub));
    const QString setpoints = drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini"));
    if (longLine > 0) {
        // A damaged file: every setpoint reads 50, as the file of the run without it says.
        if (!writeLongLineFile(setpoints, longLine) || !writeLongLineFile(longChoices, longLine))
            return false;
    } else {
        textfile::writeWhole(setpoints, QStringList(kEngines, QStringLiteral(" 50 ")));
    }
    day = writeDay();
    return true;
}

// The controllers as the LEs' COM1..COM8, and the program as main() makes it, every LE
// activated and its port open; nullptr when a port does not open.
Log *openProgram(const Controllers &controllers)
{
    const QString dosdevices = drivec::dataHome() + QStringLiteral("/dosdevices");
    QDir().mkpath(dosdevices);
    for (int j = 0; j < kEngines; ++j) {
        QFile::link(controllers.paths[std::size_t(j)], dosdevices + QStringLiteral("/com%1").arg(j + 1));
        M1.PortCOMTexte[std::size_t(j)] = QString::number(j + 1);
        M1.PortCOMActif[std::size_t(j)] = QStringLiteral("1");
    }
    Log *log = createMainWindow();
    for (QCheckBox *c : settings()->Check1)
        c->setChecked(true);
    log->show();
    log->ActivationCOM();
    log->Timer57.stop(); // no link check: the lines are known good
    for (int j = 0; j < kEngines; ++j)
        if (!log->comPort(j).portOpen()) {
            std::fprintf(stderr, "COM%d not open: %s\n", j + 1, qPrintable(log->comPort(j).lastError()));
            return nullptr;
        }
    return log;
}

// The operator's actions, in order: the datalogger on for every LE, each LE armed in Normal
// mode then started, one at a time as the operator picks it, then the viewers.
Actions operatorActions(SelectionStart *schedule, QTimer &record, const QString &longChoices, qint64 longLine,
                        const QDate &day)
{
    Actions actions;
    actions.push_back({"datalogger activated", [&record, longChoices, longLine] {
                           recordAllEngines();
                           if (longLine > 0)
                               for (int j = 0; j < kEngines; ++j) {
                                   const QString choices =
                                       datafolder::localFile(QStringLiteral("LE%1CochesDatalog2.ini").arg(j + 1));
                                   QFile::remove(choices);
                                   QFile::link(longChoices, choices);
                               }
                           record.start();
                       }});
    for (int j = 0; j < kEngines; ++j)
        actions.push_back({"LE armed in Normal mode", [schedule, j] {
                               M1.NumLESel = j + 1;
                               MListeMode_Click(1);
                               schedule->Timer1_Timer();
                           }});
    for (int j = 0; j < kEngines; ++j)
        actions.push_back({"Start clicked", [schedule, j] { schedule->ligne(j).start->click(); }});
    for (auto &a : viewerActions(day))
        actions.push_back(std::move(a));
    return actions;
}

// The longest time the event loop was held in each stage, seen by a 2 ms timer that comes
// late by as much, with the action before it and the longest steps in it.
class TurnProbe {
public:
    TurnProbe(StepClock &app, const Controllers &controllers, const char *const &lastAction)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, &app, [this, &app, &controllers, &lastAction] {
            const qint64 now = nowNs(), cpu = threadCpuNs();
            const std::size_t st = std::size_t(controllers.stage.load());
            if (lastProbe_ != 0 && now - lastProbe_ > longestTurn[st]) {
                longestTurn[st] = now - lastProbe_;
                longestTurnCpu[st] = cpu - lastProbeCpu_;
                longestAfter[st] = lastAction;
                longestTurnSteps[st] = longestSteps(app.sinceProbe);
            }
            app.sinceProbe.clear();
            lastProbe_ = now;
            lastProbeCpu_ = cpu;
        });
        timer_.start();
    }

    std::array<qint64, Controllers::kStages> longestTurn{}, longestTurnCpu{};
    std::array<const char *, Controllers::kStages> longestAfter{};
    std::array<QString, Controllers::kStages> longestTurnSteps;

private:
    // The steps in a turn, the longest first.
    template <typename Steps>
    static QString longestSteps(Steps &steps)
    {
        std::sort(steps.begin(), steps.end(), [](const auto &a, const auto &b) { return a.heldNs > b.heldNs; });
        QString in = QStringLiteral("%1 steps").arg(steps.size());
        for (std::size_t k = 0; k < std::min<std::size_t>(3, steps.size()); ++k)
            in += QStringLiteral("; %1 %2 %3 ms (%4 ms CPU)")
                      .arg(QString::fromLatin1(steps[k].className),
                           QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(steps[k].eventType)))
                      .arg(double(steps[k].heldNs) / 1e6, 0, 'f', 1)
                      .arg(double(steps[k].cpuNs) / 1e6, 0, 'f', 1);
        return in;
    }

    QTimer timer_;
    qint64 lastProbe_ = 0, lastProbeCpu_ = 0;
};

// What a run measured, for its report.
struct RunFigures {
    std::array<double, Controllers::kStages> wall{}, cpuPc{};
    std::array<std::vector<qint64>, Controllers::kStages> pcNs;
    int startsRunning = 0;
    double cpuProcess = 0;
};

int runningLEs()
{
    int n = 0;
    for (int j = 0; j < kEngines; ++j)
        n += M1.PhaseLE[std::size_t(j)] == 5 ? 1 : 0;
    return n;
}

// Records in LE-1's datalogger file of today, -1 without the file.
int recordsOfToday()
{
    QFile f(drivec::toLocal(datafolder::subFolderPath(QStringLiteral("Stat")) + QLatin1Char('\\') +
                            datalog::nomFichier(1, QDate::currentDate())));
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) - 2 : -1;
}

// The report of a run; the exit code: 0 when the replies met their goal, every frame was
// answered and all eight LEs ran.
int report(const RunFigures &r, const Controllers &controllers, const StepClock &app, const TurnProbe &probe,
           const Actions &actions, const std::vector<std::pair<qint64, qint64>> &actionNs,
           const RecordingDialogs &dialogs)
{
    const qint64 unanswered =
        controllers.framesSent - controllers.parameterFrames - (controllers.replies - controllers.badReplies);
    const Stats steady = statsOf(r.pcNs[kSteady]);
    std::printf("eight links, a frame every %d ms each (ten times 19200 baud); the schedule, the datalogger "
                "(a record step each second) and the three viewers running\n",
                kPaceMs);
    printStage("starts of the eight LEs and opening of the windows", r.wall[kStarts], controllers.framesSentIn[kStarts],
               statsOf(r.pcNs[kStarts]), statsOf(controllers.lineNs[kStarts]));
    std::printf("  %d of 8 LEs in phase 5 at its end; program thread CPU %.2f s\n", r.startsRunning, r.cpuPc[kStarts]);
    std::printf("  event loop held at most %.1f ms (%.1f ms CPU of the program thread), after \"%s\": %s\n",
                double(probe.longestTurn[kStarts]) / 1e6, double(probe.longestTurnCpu[kStarts]) / 1e6,
                probe.longestAfter[kStarts], qPrintable(probe.longestTurnSteps[kStarts]));
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actionNs[i].first > 4'000'000)
            std::printf("  action \"%s\": %.1f ms, %.1f ms CPU\n", actions[i].first, double(actionNs[i].first) / 1e6,
                        double(actionNs[i].second) / 1e6);
    auto printStep = [&](const StepClock::Longest &l) {
        std::printf("  longest step %.1f ms (%.1f ms CPU of the program thread): %s; %lld steps over 16 ms\n",
                    double(l.step.wallNs) / 1e6, double(l.step.cpuNs) / 1e6, qPrintable(l.step.what), l.over16);
    };
    auto printSlow = [&](int stage) {
        // Describes the step by its receiver's class: a QTimer is the datalogger's or a
        // window's tick, a QSocketNotifier a line's frame.
        const auto &inside = app.inside[std::size_t(stage)];
        if (inside.empty())
            std::printf("    steps that ran inside another: none\n");
        for (const auto &[what, n] : inside)
            std::printf("    steps that ran inside another: %d times %s\n", n, qPrintable(what));
        for (const auto &[what, ns] : app.slowKinds[std::size_t(stage)])
            std::printf("    over 16 ms: %.1f ms at most: %s\n", double(ns) / 1e6, qPrintable(what));
        for (const auto &[stack, k] : app.sampled[std::size_t(stage)])
            std::printf("    past 8 ms %d times, %.1f ms at most, running: %s\n", k.times, double(k.longestNs) / 1e6,
                        stack.isEmpty() ? "(no frame of the program's own)" : qPrintable(stack));
    };
    printStep(app.longest[kStarts]);
    printSlow(kStarts);
    printStage("steady run", r.wall[kSteady], controllers.framesSentIn[kSteady], steady,
               statsOf(controllers.lineNs[kSteady]));
    std::printf("  program thread CPU %.2f s (%.1f %% of one core); event loop held at most %.1f ms (%.1f ms CPU of "
                "the program thread): %s\n",
                r.cpuPc[kSteady], 100.0 * r.cpuPc[kSteady] / r.wall[kSteady], double(probe.longestTurn[kSteady]) / 1e6,
                double(probe.longestTurnCpu[kSteady]) / 1e6, qPrintable(probe.longestTurnSteps[kSteady]));
    printStep(app.longest[kSteady]);
    printSlow(kSteady);
    // The operator's actions come in the first stage; the steady run has none.
    const std::size_t worst = probe.longestTurn[kStarts] >= probe.longestTurn[kSteady] ? kStarts : kSteady;
    std::printf("whole run, the operator's actions included: event loop held at most %.1f ms (goal: one 60 Hz frame, "
                "16 ms), after \"%s\"; longest step %.1f ms\n",
                double(probe.longestTurn[worst]) / 1e6, probe.longestAfter[worst],
                double(std::max(app.longest[kStarts].step.wallNs, app.longest[kSteady].step.wallNs)) / 1e6);
    std::printf("whole run: %lld frames written (%lld parameter frames), %lld replies (%lld not well formed), "
                "%lld frames unanswered; "
                "%d of 8 LEs in phase 5 at the end; %d records in LE-1's file of today; %d message boxes; "
                "process CPU %.2f s with the simulators\n",
                controllers.framesSent, controllers.parameterFrames, controllers.replies, controllers.badReplies,
                unanswered, runningLEs(), recordsOfToday(), int(dialogs.calls.size()), r.cpuProcess);
    for (const auto &c : dialogs.calls)
        std::printf("  message box: %s\n", qPrintable(c.text));
    return steady.p99 < 1000.0 && unanswered == 0 && r.startsRunning == kEngines ? 0 : 1;
}

// The sampler's watcher thread: it signals the program's thread when a step runs long.
class Sampler {
public:
    Sampler()
    {
        sampler::program = pthread_self();
        void *warm[2];
        backtrace(warm, 2); // loads what it needs before any signal
        std::signal(SIGUSR2, sampler::onSignal);
        watcher_ = std::thread(sampler::watch, std::cref(stop_));
    }
    ~Sampler() { stop(); }
    void stop()
    {
        if (!watcher_.joinable())
            return;
        stop_ = true;
        watcher_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

// One run: the starts, until all eight LEs run and the operator is done (or a minute), then the
// steady run of `seconds`; its figures.
class BenchRun {
public:
    BenchRun(StepClock &app, Controllers &controllers, int seconds)
        : app_(app), controllers_(controllers), seconds_(seconds)
    {
    }

    // The program's side: a frame is stamped once its status is decoded (the handler's
    // first step after reading it), its reply once written out. Frames that carry no
    // status (a parameter frame) are not stamped.
    void stampFrames(Log *log)
    {
        linkHooks().phaseDecoded = [this, program = linkHooks().phaseDecoded](int j) {
            frameIn_[std::size_t(j)] = nowNs();
            if (program)
                program(j);
        };
        for (int j = 0; j < kEngines; ++j)
            QObject::connect(&log->comPort(j), &SerialLink::onComm, &log->comPort(j), [this, j](int code) {
                qint64 &in = frameIn_[std::size_t(j)];
                if (code == SerialLink::comEvSend && in != 0) {
                    figures.pcNs[std::size_t(controllers_.stage.load())].push_back(nowNs() - in);
                    in = 0;
                }
            });
    }

    // The clocks start and the controllers send.
    void begin()
    {
        cpuProcess0_ = cpuSeconds(RUSAGE_SELF);
        cpuPc0_ = cpuSeconds(RUSAGE_THREAD);
        t0_ = nowNs();
        QMetaObject::invokeMethod(controllers_.context, [this] {
            for (auto &s : controllers_.sim)
                s->start();
        });
    }

    // The operator's actions, a tenth of a second apart, each on a timer of its own: a Start
    // click returns at once, its start going on from frame to frame while the next actions
    // come in.
    void play(const Actions &actions)
    {
        actions_ = &actions;
        actionNs.assign(actions.size(), {});
        watch_.setInterval(50);
        QObject::connect(&watch_, &QTimer::timeout, &app_, [this] { watchStarts(); });
        watch_.start();
        arm(0);
    }

    void finish() { figures.cpuProcess = cpuSeconds(RUSAGE_SELF) - cpuProcess0_; }

    RunFigures figures;
    // Each action's wall and CPU time, nested event loops included.
    std::vector<std::pair<qint64, qint64>> actionNs;
    const char *lastAction = "none yet";

private:
    // The starts are over once all eight run and the operator is done, or after a minute.
    void watchStarts()
    {
        if ((runningLEs() < kEngines || actionsDone_ < actions_->size()) && nowNs() - t0_ < 60'000'000'000LL)
            return;
        watch_.stop();
        figures.startsRunning = runningLEs();
        const qint64 now = nowNs();
        figures.wall[kStarts] = double(now - t0_) / 1e9;
        figures.cpuPc[kStarts] = cpuSeconds(RUSAGE_THREAD) - cpuPc0_;
        t0_ = now;
        cpuPc0_ = cpuSeconds(RUSAGE_THREAD);
        controllers_.stage = kSteady;
        lastAction = "none (steady run)";
        QTimer::singleShot(seconds_ * 1000, &app_, [this] { end(); });
    }

    void end()
    {
        const qint64 now = nowNs();
        figures.wall[kSteady] = double(now - t0_) / 1e9;
        figures.cpuPc[kSteady] = cpuSeconds(RUSAGE_THREAD) - cpuPc0_;
        QMetaObject::invokeMethod(
            controllers_.context,
            [this] {
                for (auto &s : controllers_.sim)
                    s->stop();
            },
            Qt::BlockingQueuedConnection);
        // The last replies on their way; exit, not quit: the schedule window refuses a close.
        QTimer::singleShot(200, &app_, [] { QCoreApplication::exit(0); });
    }

    // The next action is armed as one begins: a program running late never gets several at
    // once, as an operator, who waits for what he sees, never gives them.
    void arm(std::size_t i)
    {
        QTimer::singleShot(i == 0 ? 200 : 100, &app_, [this, i] {
            if (i + 1 < actions_->size())
                arm(i + 1);
            lastAction = (*actions_)[i].first;
            const qint64 wall0 = nowNs(), cpu0 = threadCpuNs();
            (*actions_)[i].second();
            actionNs[i] = {nowNs() - wall0, threadCpuNs() - cpu0};
            ++actionsDone_;
        });
    }

    StepClock &app_;
    Controllers &controllers_;
    const int seconds_;
    std::array<qint64, kEngines> frameIn_{};
    double cpuProcess0_ = 0, cpuPc0_ = 0;
    qint64 t0_ = 0;
    const Actions *actions_ = nullptr;
    std::size_t actionsDone_ = 0;
    QTimer watch_;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    StepClock app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    Sampler sampler;
    const int seconds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
    // No one is there to answer a message box: each is counted and answered Ok.
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);

    const qint64 longLine = argc > 2 ? std::max(0LL, QString::fromLocal8Bit(argv[2]).toLongLong()) * 1'000'000 : 0;
    const QString longChoices = home.filePath(QStringLiteral("long-choices.ini"));
    QDate day;
    if (!prepareDataFolder(longChoices, longLine, day))
        return 2;

    Controllers controllers;
    controllers.start();
    controllers.ready.acquire();
    app.stage = &controllers.stage;

    Log *log = openProgram(controllers);
    if (!log)
        return 2;
    startupHooks().loadSelectionStart(); // the schedule window, hidden, and its supervisor
    SelectionStart *schedule = forms().get<SelectionStart>();

    BenchRun run(app, controllers, seconds);
    run.stampFrames(log);
    run.begin();

    // The datalogger's record step, once a second.
    QTimer record;
    record.setObjectName(QStringLiteral("the bench's datalogger record step"));
    record.setInterval(1000);
    QObject::connect(&record, &QTimer::timeout, &app, [&longChoices, longLine] {
        if (longLine > 0) // every choice file changed: the step reads each
            touch(longChoices);
        if (forms().isLoaded<Datalog2>())
            forms().get<Datalog2>()->Timer1_Timer();
    });

    const Actions actions = operatorActions(schedule, record, longChoices, longLine, day);
    app.lastAction = &run.lastAction;
    const TurnProbe probe(app, controllers, run.lastAction);
    run.play(actions);

    app.exec();
    app.stage = nullptr;
    app.lastAction = nullptr;
    sampler.stop();
    record.stop();
    controllers.quit();
    controllers.wait();
    run.finish();

    const int rc = report(run.figures, controllers, app, probe, actions, run.actionNs, dialogs);
    forms().destroyAll();
    Dialogs::install(nullptr);
    return rc;
}
