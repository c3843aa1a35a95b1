#include "soakrun.h"

#include "virtualtime.h"

#include "korvacontroller.h"
#include "korvaframes.h"
#include "link/framehandler.h"
#include "link/linkport.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "records/datalog2.h"
#include "records/datalogline.h"
#include "records/histo.h"
#include "records/lecturedatalogger2.h"
#include "records/visualiserimageshms.h"
#include "runcontrol/runcontrol.h"
#include "runcontrol/runtexts.h"
#include "schedule/operationduration.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/runmode.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "schedule/stripediting.h"
#include "files/datafolder.h"
#include "windows/forms.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "shell/startup.h"
#include "shell/wiring.h"
#include "platform/colors.h"
#include "state/module1.h"
#include "portsview.h"
#include "recordall.h"
#include "runmodel.h"
#include "testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <map>
#include <memory>

namespace {
constexpr int kEngines = 8;
constexpr qint64 kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;
// One frame a second from each controller, the controller's step clock one step a frame.
constexpr int kPaceMs = 1000;
// The run begins two minutes before the first day, ends two minutes after the last.
constexpr qint64 kLead = 2 * kMinute;

enum Mode { kNormal = 1, kSymmetric = 2, kAsymmetric = 3, kPlanning = 4, kStop = 5 };

qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> v = f.readAll().split(' ');
    return v.size() > 1 ? v[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QFile::copy(file, target);
    }
}

int openFiles() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()); }

// The day strips and a viewer's day are written and read on a worker: a file it holds open at
// the moment of counting is work on its way, not a file left open.
void finishBackgroundWork()
{
    if (forms().isLoaded<SelectionStart>())
        forms().get<SelectionStart>()->finirImages();
    if (forms().isLoaded<LectureDatalogger2>())
        forms().get<LectureDatalogger2>()->finirChargement();
}

// The simulated time as the faults show it.
QString stamp(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("day %1 %2:%3:%4")
        .arg(s / 86400)
        .arg(s / 3600 % 24, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Calls `before` with the object whose timer is about to fire, for the objects it watches.
class TimerWatch : public QObject {
public:
    std::function<void(QObject *)> before;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Timer)
            before(o);
        return false;
    }
};
} // namespace

struct SoakRun::World {
    // Days of 24 hours whatever the machine's zone; the zone file is not looked at on every
    // reading of the clock.
    struct Utc {
        QByteArray old = qgetenv("TZ");
        Utc() { setZone("UTC"); }
        ~Utc() { setZone(old); }
        static void setZone(const QByteArray &tz)
        {
            if (tz.isEmpty())
                qunsetenv("TZ");
            else
                qputenv("TZ", tz);
            tzset();
        }
    } utc;
    TestEnv env;
    VirtualDispatcher *vd = VirtualDispatcher::instance();
    QDateTime start;  // the simulated clock at vd time t0
    qint64 t0 = 0;
    Log *log = nullptr;
    std::unique_ptr<PortsView> ports;
    SelectionStart *sel = nullptr;
    QRandomGenerator rng;
    // The stop-stands rule: told what the operator and the alarms do, fed every reply, it
    // steps with the supervisor's ticks.
    RunModel model;
    TimerWatch watch;
    QFile histo;
    int lastMinute = -1;
    long minuteChanges = 0; // told to the model
    bool le1WindowStarted = false; // LE1's Asymmetric window had started at the last step
    QString violation; // the first broken rule, when and what

    struct Line {
        korva::Controller ctl;
        CallbackPort port;
        QTimer pace;
        QByteArray waiting;
        korva::FrameKind kind = korva::FrameKind::Status;
        int repliesNow = 0;
        qint64 silentUntil = 0;
        qint64 deafUntil = 0; // the controller does not stop: it reports phase 5 whatever it is told
        int drop = 0;
        qint64 sent = 0, toAnswer = 0, answered = 0, unanswered = 0;
        int starts = 0; // the controller went from phase 0 into a start
        int lastPhase = 0;
    };
    std::array<Line, kEngines> lines;
    QStringList unansweredSeen;
    // Refusals told of an LE its start's checks should have taken (idle, heard, its line open).
    QStringList wrongRefusals;
    // The Symmetric minute timers, and what each LE's last tick found before it ran: its cycles
    // done and the number its next cycle line takes.
    std::array<QTimer *, kEngines> symTimers{};
    std::array<int, kEngines> cyclesBefore{}, nextCycleLine{};
    std::map<QString, int> cycleEnds; // cycleKey: how many LEs ended that cycle in that second


    explicit World(const Options &o) : env(QDateTime(o.firstDay.addDays(-1), QTime(23, 58))), rng(o.seed)
    {
        t0 = vd->nowMs();
        start = env.clock.now();
        vd->moved = [this](qint64 ms) { env.clock.set(start.addMSecs(ms - t0)); };
    }
    ~World()
    {
        vd->moved = nullptr;
        for (Line &l : lines)
            l.pace.stop();
        runHooks() = {};
    }

    // Simulated milliseconds since 00:00 of the day before the first.
    qint64 now() const { return vd->nowMs() - t0 + (start.time().msecsSinceStartOfDay()); }
    void runTo(qint64 at) { vd->runUntil(at - start.time().msecsSinceStartOfDay() + t0); }
    void runFor(qint64 ms) { runTo(now() + ms); }

    void setUp()
    {
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        for (const char *sub : {"Img", "Images_Traces", "Stat"})
            datafolder::createSubFolder(QString::fromLatin1(sub));
        textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")),
                             QStringList(kEngines, QStringLiteral(" 50 ")));
        log = forms().get<Log>();
        wireProgram(log);
        for (QCheckBox *c : settings()->Check1)
            c->setChecked(true);
        log->show();
        // The lines are in memory: every port is open.
        ports = std::make_unique<PortsView>([](int) { return true; });
        for (int j = 0; j < kEngines; ++j) {
            M1.PortOuvertLE[std::size_t(j)] = 1;
            Line &l = lines[std::size_t(j)];
            l.port.opened = [] { return true; };
            l.port.input = [&l] { return std::exchange(l.waiting, QByteArray()); };
            l.port.output = [this, j, &l](const QByteArray &b) {
                ++l.repliesNow;
                l.ctl.takeReply(b, l.kind);
                model.reply(j, b);
                return true;
            };
            l.pace.setInterval(kPaceMs);
            QObject::connect(&l.pace, &QTimer::timeout, [this, j] { frame(j); });
        }
        // A warning shown aside holds nothing: a refused start's is judged when it is told.
        env.dialogs.answerWith = [this](const RecordingDialogs::Call &c) {
            for (int j = 0; c.aside && j < kEngines; ++j) {
                const auto i = std::size_t(j);
                if (c.text == runtexts::startRefusedText(j + 1) && M1.PhaseLE[i] == 0 && M1.IdentTrameLE[i] == 123)
                    wrongRefusals << stamp(now()) + QStringLiteral(": LE%1 idle and heard, its start refused").arg(j + 1);
            }
            return RecordingDialogs::Answer::Ok;
        };
        startupHooks().loadSelectionStart();
        // LE1's LFC-2 sensor is calibrated to this reference.
        M1.CalLFC2[0] = 100;
        sel = forms().get<SelectionStart>();
        for (int j = 0; j < kEngines; ++j)
            model.setOpen(j, true);
        lastMinute = env.clock.now().time().minute();
        histo.setFileName(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\Histo.txt")));
        watch.before = [this](QObject *o) {
            if (o == &sel->Timer25)
                step();
            else if (o == &runControl()->Timer16)
                model.passTick();
            else if (const auto it = std::find(symTimers.begin(), symTimers.end(), o); it != symTimers.end())
                symmetricTickBegins(std::size_t(it - symTimers.begin()));
        };
        sel->Timer25.installEventFilter(&watch);
        runControl()->Timer16.installEventFilter(&watch);
        for (int j = 0; j < kEngines; ++j) {
            QTimer *t = symTimers[std::size_t(j)] = sel->ligne(j).minuteSym;
            t->installEventFilter(&watch);
            // After the runner's own handler, connected when the window was built.
            QObject::connect(t, &QTimer::timeout, &watch, [this, j] { symmetricTickEnded(std::size_t(j)); });
        }
        // The controllers start, each in its own part of the second.
        for (int j = 0; j < kEngines; ++j)
            QTimer::singleShot(37 + 113 * j, [this, j] { lines[std::size_t(j)].pace.start(); });
        runFor(2 * kSecond);
        recordAllEngines();
    }

    // One beat of the controller of LE index j: its frame, the program's reply, a step.
    void frame(int j)
    {
        Line &l = lines[std::size_t(j)];
        const bool silent = now() < l.silentUntil;
        if (!silent && l.drop > 0) {
            --l.drop; // lost on the line
        } else if (!silent) {
            if (now() < l.deafUntil && l.ctl.phase() != 5)
                l.ctl.forcePhase(5, l.ctl.phase5Step());
            l.waiting = l.ctl.nextFrame(&l.kind);
            l.repliesNow = 0;
            ++l.sent;
            ReceptionTrameLE(j, l.port, LinkPort::kReceive);
            // A parameter frame is never answered: the controller sends it in place of a
            // status frame after a read request.
            if (l.kind != korva::FrameKind::Parameter) {
                ++l.toAnswer;
                if (l.repliesNow > 0) {
                    ++l.answered;
                } else {
                    ++l.unanswered;
                    if (unansweredSeen.size() < 10)
                        unansweredSeen << QStringLiteral("%1 LE%2: frame not answered (phase %3)")
                                              .arg(stamp(now()))
                                              .arg(j + 1)
                                              .arg(l.ctl.phase());
                }
            }
        }
        l.ctl.advance();
        if (l.lastPhase == 0 && l.ctl.phase() != 0 && l.ctl.phase() != 6)
            ++l.starts;
        l.lastPhase = l.ctl.phase();
    }

    void symmetricTickBegins(std::size_t j)
    {
        cyclesBefore[j] = M1.CyclesEffectues[j];
        nextCycleLine[j] = runner()->CompteurCyclesHisto[j] + 1;
    }
    // A tick that counted a cycle ended it, and logged it in this second.
    void symmetricTickEnded(std::size_t j)
    {
        if (M1.CyclesEffectues[j] == cyclesBefore[j] + 1)
            ++cycleEnds[cycleKey(M1.HeureDuJour, M1.DateDuJour, nextCycleLine[j])];
    }

    bool insideLe1Window() const
    {
        const Runner *r = runner();
        const QTime t = env.clock.now().time();
        const int hhmm = t.hour() * 100 + t.minute();
        return (r->AsymHOn[0] + r->AsymMOn[0]).toInt() <= hhmm && hhmm < (r->AsymHOff[0] + r->AsymMOff[0]).toInt();
    }

    // A step of the model is a second of the supervisor: before each tick the step that
    // ends is settled (the stops it logged, the timed-run ends it owed); a change of minute
    // opens the next. A line that is silent or loses frames owes no reply in it.
    void step()
    {
        // LE1's started window closed in the last tick (by the clock, or after a stop that
        // ended it): that close is a stop of its own, logged once.
        const bool started = M1.AsymFenetreDemarree[0] == 1;
        if (le1WindowStarted && !started && (M1.AsymActif[0] == 0 || !insideLe1Window()))
            model.windowClose(0, M1.EtatOnOffLFC3);
        le1WindowStarted = started;
        if (!histo.isOpen())
            histo.open(QIODevice::ReadOnly); // once the program has written its first line
        if (histo.isOpen() && histo.size() > histo.pos())
            model.logText(histo.readAll());
        model.endStep();
        if (violation.isEmpty() && !model.violation().isEmpty())
            violation = stamp(now()) + QStringLiteral(": ") + model.violation();
        for (int j = 0; j < kEngines; ++j) {
            const Line &l = lines[std::size_t(j)];
            model.setOpen(j, now() >= l.silentUntil && l.drop == 0);
        }
        if (const int minute = env.clock.now().time().minute(); minute != lastMinute) {
            lastMinute = minute;
            ++minuteChanges;
            model.minuteChange();
        }
    }

    // ---- the operator ----
    void arm(int j, int mode)
    {
        M1.NumLESel = j + 1;
        if (mode == kStop)
            model.stop(j, RunModel::Stop::Item);
        else
            model.arm(j, RunModel::Run::Any);
        MListeMode_Click(mode);
    }
    void startClick(int j)
    {
        const SelectionStart::Ligne l = sel->ligne(j);
        if (backColor(l.nom) == vbColor(vb::Orange)) // armed: an operator start
            model.operatorStart(j);
        l.start->click();
    }
    // The operator arms each LE of `les` for its mode in `modes` (a Symmetric one with a
    // cycle of one to three hours picked on its strip), looks, then clicks each Start.
    void armAndStart(const std::vector<int> &les, const std::array<int, kEngines> &modes)
    {
        for (int j : les)
            arm(j, modes[std::size_t(j)]);
        runFor(2 * kSecond); // the window shows the modes
        for (int j : les) {
            const int mode = modes[std::size_t(j)];
            if (mode == kSymmetric) {
                const int x = (1 + int(rng.bounded(3))) * 480;
                Bande_MouseMove(j, 0, 0, x);
                Bande_MouseDown(j, 1, 0, x);
                Bande_MouseUp(j);
            } else if (mode == kAsymmetric || mode == kPlanning) {
                // A move over the strip puts the windows where they stand by default.
                Bande_MouseMove(j, 0, 0, 6000);
                Bande_MouseUp(j);
            }
        }
        if (modes[0] == kAsymmetric && forms().isLoaded<RefLevelTrigLFC3>()) {
            RefLevelTrigLFC3 *t = forms().get<RefLevelTrigLFC3>();
            t->Text1->setText(QStringLiteral("120"));
            t->Text2->setText(QStringLiteral("140"));
        }
        runFor(kSecond);
        for (int j : les)
            startClick(j);
    }
    int anyMode() { return std::array{kNormal, kSymmetric, kAsymmetric, kPlanning}[rng.bounded(4)]; }
    void stopAll()
    {
        for (int j = 0; j < kEngines; ++j)
            model.stop(j, RunModel::Stop::All);
        model.endAllRun();
        log->StoptAllLE->click();
    }
    OperationDuration *durationWindow()
    {
        runFor(200); // its set-up
        return forms().isLoaded<OperationDuration>() ? forms().get<OperationDuration>() : nullptr;
    }
    // START for `minutes`; the minute changes the model saw while it waited (for a start
    // routine) are returned: the run counts them, so the model is told of it that much
    // shorter.
    long typeAndStart(OperationDuration *f, int minutes)
    {
        f->Text1->setText(QString::number(minutes / 60));
        f->Text2->setText(QString::number(minutes % 60));
        const long before = minuteChanges;
        f->STARTLEOpDuration->click();
        return minuteChanges - before;
    }
    void startAll(int minutes)
    {
        log->StartAllLE->click();
        OperationDuration *f = durationWindow();
        if (!f)
            return;
        for (int j = 0; j < kEngines; ++j)
            model.operatorStart(j);
        const long waited = typeAndStart(f, minutes);
        if (M1.DureeToutes[8] == 1 && M1.DebutToutesRempli == 1)
            model.timedRun(8, int(M1.DureeFin[8] - M1.DureeDebut[8] - waited));
    }
    void timedRun(int j, int minutes)
    {
        arm(j, kNormal);
        M1.LEDuree = std::uint8_t(j);
        runFor(200); // the menu gate
        sel->mnuOperationDuration->trigger();
        OperationDuration *f = durationWindow();
        if (!f)
            return;
        const auto i = std::size_t(j);
        const SelectionStart::Ligne l = sel->ligne(j);
        const bool armed = l.mode->text() == QLatin1String("Normal") && backColor(l.nom) == vbColor(vb::Orange);
        if (armed)
            model.operatorStart(j);
        const long waited = typeAndStart(f, minutes);
        if (armed && M1.DureeToutes[i] == 1 && M1.OpDureeLancee[i] == 1)
            model.timedRun(j, int(M1.DureeFin[i] - M1.DureeDebut[i] - waited));
    }
    void viewers()
    {
        showLectureDatalogger2();
        showHisto();
        showVisualiserImagesHMS();
        runFor(kSecond);
        LectureDatalogger2 *l = forms().get<LectureDatalogger2>();
        const QDate day = env.clock.now().date().addDays(-1);
        l->Combo1->setCurrentIndex(day.month() - 1);
        l->Combo1_Click();
        l->Combo2->setCurrentText(QString::number(day.year()));
        l->Combo2_Click();
        if (l->List1->count() > 0) {
            l->List1->setCurrentRow(0);
            l->List1_DblClick();
            l->finirChargement();
        }
        for (auto *c : l->Check1)
            c->click();
        forms().get<VisualiserImagesHMS>()->List3_Click(0);
    }
    void closeViewers()
    {
        forms().unload<LectureDatalogger2>();
        forms().unload<Histo>();
        forms().unload<VisualiserImagesHMS>();
    }
    void shtAlarm(bool on)
    {
        if (on && !log->mnuAlarmPlateau->isChecked())
            log->mnuAlarmPlateau->trigger();
        lines[0].ctl.sensors().sht = on ? 250 : 22;
    }
    void stopAlarmSwitch() { log->mnuStopAlarm->trigger(); }
};

namespace {
struct Event {
    qint64 at;
    const char *what;
    std::function<void()> run;
};
} // namespace

SoakRun::SoakRun(const Options &o) : o_(o) {}
SoakRun::~SoakRun() = default;

bool SoakRun::run()
{
    w_ = std::make_unique<World>(o_);
    World &w = *w_;
    w.setUp();

    // The operator's days, each as a list of timed actions; `j` spreads them a little.
    std::vector<Event> plan;
    auto jitter = [&w](int minutes) { return qint64(w.rng.bounded(minutes + 1)) * kMinute; };
    for (int d = 1; d <= o_.days; ++d) {
        const qint64 day = d * kDay;
        const bool sht = d % 3 != 2, stopAlarm = d % 3 != 0;
        std::array<int, kEngines> modes{kAsymmetric, kPlanning, kNormal, kSymmetric};
        for (int j = 4; j < kEngines; ++j)
            modes[std::size_t(j)] = w.anyMode();
        // LE1's LFC-2 sensor option on for the day: its Asymmetric window runs the light
        // control. It is off again at night: with it on, the change of day saves no strips.
        plan.push_back({day + 5 * kHour, "LE1 light control on", [] { settings()->Check4[0]->setChecked(true); }});
        plan.push_back({day + 21 * kHour + 30 * kMinute, "LE1 light control off",
                        [] { settings()->Check4[0]->setChecked(false); }});
        // LE1's light level through the day: dark at night, over its thresholds around noon,
        // with clouds.
        for (int m = 0; m < 24 * 60; m += 10) {
            const double sun = std::max(0.0, std::sin((m - 6 * 60) * 3.14159265 / (12 * 60)));
            const int level = std::clamp(int(170 * sun) + int(w.rng.bounded(41)) - 20, 0, 250);
            plan.push_back({day + m * kMinute + 30 * kSecond, "light level",
                            [&w, level] { w.lines[0].ctl.sensors().lfc3 = std::uint8_t(level); }});
        }
        auto startAllModes = [&w, modes] {
            std::vector<int> les;
            for (int j = 0; j < kEngines; ++j)
                if (j != 2)
                    les.push_back(j);
            w.armAndStart(les, modes);
        };
        plan.push_back({day + 6 * kHour + jitter(20), "morning starts", startAllModes});
        plan.push_back({day + 7 * kHour + jitter(20), "LE3 timed run",
                        [&w, m = 30 + int(w.rng.bounded(61))] { w.timedRun(2, m); }});
        plan.push_back({day + 9 * kHour + 30 * kMinute + jitter(10), "Stop All LE", [&w] { w.stopAll(); }});
        plan.push_back({day + 10 * kHour + jitter(10), "Start All LE",
                        [&w, m = 45 + int(w.rng.bounded(76))] { w.startAll(m); }});
        plan.push_back({day + 12 * kHour + 30 * kMinute + jitter(10), "afternoon starts", startAllModes});
        plan.push_back({day + 13 * kHour + jitter(30), "viewers opened", [&w] { w.viewers(); }});
        plan.push_back({day + 13 * kHour + 45 * kMinute, "viewers closed", [&w] { w.closeViewers(); }});
        plan.push_back({day + 14 * kHour + jitter(20), "LE6 stops by itself",
                        [&w] { w.lines[5].ctl.stopLocally(korva::StopCodeOverflow); }});
        plan.push_back({day + 14 * kHour + 25 * kMinute + jitter(20), "LE7 loses frames", [&w] { w.lines[6].drop = 3; }});
        plan.push_back({day + 14 * kHour + 50 * kMinute + jitter(20), "LE8 silent ten minutes",
                        [&w] { w.lines[7].silentUntil = w.now() + 10 * kMinute; }});
        if (sht) {
            const qint64 at = day + 15 * kHour + jitter(20);
            plan.push_back({at, "SHT alarm", [&w] { w.shtAlarm(true); }});
            plan.push_back({at + 3 * kMinute, "SHT back", [&w] { w.shtAlarm(false); }});
            plan.push_back({at + 30 * kMinute, "restart after the alarm", startAllModes});
        }
        if (stopAlarm) {
            const qint64 at = day + 17 * kHour + jitter(20);
            plan.push_back({at, "stop alarm armed", [&w] { w.stopAlarmSwitch(); }});
            // Stopped by the operator, LE5's controller goes on in phase 5 for half a minute:
            // the stop alarm's watch stops them all.
            plan.push_back({at + 2 * kMinute, "LE5 does not stop", [&w] {
                                w.lines[4].deafUntil = w.now() + 30 * kSecond;
                                w.arm(4, kStop);
                            }});
            plan.push_back({at + 20 * kMinute, "stop alarm disarmed", [&w] { w.stopAlarmSwitch(); }});
            plan.push_back({at + 30 * kMinute, "restart after the alarm", startAllModes});
        }
        plan.push_back({day + 19 * kHour + jitter(30), "evening modes", [&w] {
                            std::array<int, kEngines> evening{};
                            for (int j = 4; j < kEngines; ++j) {
                                w.arm(j, kStop);
                                evening[std::size_t(j)] = w.anyMode();
                            }
                            w.runFor(5 * kSecond);
                            w.armAndStart({4, 5, 6, 7}, evening);
                        }});
        plan.push_back({day + 20 * kHour + 30 * kMinute + jitter(20), "Stop All LE in the evening",
                        [&w] { w.stopAll(); }});
        plan.push_back({day + 21 * kHour + jitter(20), "evening restarts", startAllModes});
        plan.push_back({day + 22 * kHour + jitter(30), "evening stops", [&w] {
                            for (int j = 0; j < kEngines; ++j)
                                w.arm(j, kStop);
                        }});
        plan.push_back({day + 23 * kHour + jitter(20), "LE1 and LE2 through the night",
                        [&w] { w.armAndStart({0, 1}, {kNormal, kNormal}); }});
    }
    std::stable_sort(plan.begin(), plan.end(), [](const Event &a, const Event &b) { return a.at < b.at; });

    QElapsedTimer wall;
    wall.start();
    const double cpu0 = processCpuSeconds();
    std::size_t next = 0;
    Day mark;
    auto snapshot = [&] {
        Day day;
        day.date = w.env.clock.now().date().addDays(-1);
        day.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
        day.cpuSeconds = processCpuSeconds() - cpu0;
        day.rssKb = residentKb();
        finishBackgroundWork();
        day.openFiles = openFiles() - (w.histo.isOpen() ? 1 : 0); // the program's own, not the model's reader
        day.framesSent = framesSent();
        day.framesAnswered = framesAnswered();
        day.work = o_.workCount ? o_.workCount() : 0;
        days_.push_back(day);
        if (o_.verbose) {
            std::printf("%s done: %.1f s (CPU %.1f s), RSS %lld kB, %d files open, %lld frames answered, work %lld\n",
                        qPrintable(day.date.toString(Qt::ISODate)), day.wallSeconds, day.cpuSeconds, day.rssKb,
                        day.openFiles, day.framesAnswered, day.work);
            std::fflush(stdout);
        }
    };
    for (int d = 1; d <= o_.days + 1; ++d) {
        const qint64 dayEnd = d * kDay + 30 * kSecond; // the change of day's work is done
        for (; next < plan.size() && plan[next].at < dayEnd; ++next) {
            w.runTo(plan[next].at);
            plan[next].run();
        }
        w.runTo(dayEnd);
        snapshot(); // the first: after the start-up and the first change of day

    }
    w.runTo((o_.days + 1) * kDay + kLead);
    w.step(); // the last step settled
    (void)mark;
    check();
    return faults().isEmpty();
}

void SoakRun::fault(Check c, const QString &what)
{
    QStringList &f = faults_[std::size_t(c)];
    if (f.size() < 40)
        f << what;
}

QStringList SoakRun::faults() const
{
    QStringList all;
    for (const QStringList &f : faults_)
        all << f;
    return all;
}

// One count summed over the eight lines.
template <typename Count>
qint64 sumOver(const std::array<SoakRun::World::Line, kEngines> &lines, Count count)
{
    qint64 n = 0;
    for (const auto &l : lines)
        n += l.*count;
    return n;
}

qint64 SoakRun::framesSent() const { return sumOver(w_->lines, &World::Line::toAnswer); }
qint64 SoakRun::framesAnswered() const { return sumOver(w_->lines, &World::Line::answered); }
qint64 SoakRun::framesUnanswered() const { return sumOver(w_->lines, &World::Line::unanswered); }
double SoakRun::wallSeconds() const { return days_.empty() ? 0 : days_.back().wallSeconds; }
double SoakRun::cpuSeconds() const { return days_.empty() ? 0 : days_.back().cpuSeconds; }

void SoakRun::check()
{
    if (!o_.keepIn.isEmpty())
        copyFolder(w_->env.dataHome(), o_.keepIn);
    for (const auto &c : w_->env.dialogs.calls)
        if (!c.aside)
            fault(kMessages, QStringLiteral("message box: ") + c.text);
    for (const QString &f : w_->wrongRefusals)
        fault(kMessages, f);
    if (!w_->violation.isEmpty())
        fault(kStopsStand, w_->violation);
    for (const QString &f : w_->unansweredSeen)
        fault(kFrames, f);
    checkDayFiles();
    checkStrips();
    checkHisto();
    checkResources();
}

// A full day's file: the two header lines written by the first record step after midnight
// (which writes no record), then a record each minute from 00:01 to 23:59, 29 items each.
void SoakRun::checkDayFiles()
{
    const QString stat = datafolder::subFolderPath(QStringLiteral("Stat")) + QLatin1Char('\\');
    for (int d = 1; d <= o_.days; ++d) {
        const QDate day = o_.firstDay.addDays(d - 1);
        for (int j = 0; j < kEngines; ++j) {
            const QString name = datalog::nomFichier(j + 1, day);
            const auto lines = textfile::readLines(drivec::toLocal(stat + name));
            if (!lines) {
                fault(kDayFiles, name + QStringLiteral(": missing"));
                continue;
            }
            const QStringList header = datalog::enTete(QString(), QString());
            int records = 0, headers = 0, bad = 0;
            for (const QString &line : *lines) {
                if (line == header[1] || line.endsWith(QLatin1Char(',') + dateForFileName(day)) ||
                    line.count(QLatin1Char(',')) == 1)
                    ++headers;
                else if (line.split(QLatin1Char(',')).size() == 29)
                    ++records;
                else
                    ++bad;
            }
            if (headers != 2 || records != 1439 || bad != 0)
                fault(kDayFiles, QStringLiteral("%1: %2 header lines, %3 records, %4 lines without their 29 items")
                                     .arg(name)
                                     .arg(headers)
                                     .arg(records)
                                     .arg(bad));
        }
    }
}

void SoakRun::checkStrips()
{
    for (int d = 1; d <= o_.days; ++d) {
        const QDate day = o_.firstDay.addDays(d - 1);
        for (int j = 0; j < kEngines; ++j) {
            const QString path = datafolder::dayStripImage(day, j);
            const QString name = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
            const QImage image(drivec::toLocal(path));
            if (image.isNull()) {
                fault(kStrips, name + QStringLiteral(": no strip image"));
                continue;
            }
            // The editor redraws a Symmetric, Asymmetric or Planning strip when its schedule is
            // chosen, so only LE1, LE2 and LE3, each last run in the Normal mode, must show run
            // bars (pure green); every strip holds some drawing.
            QSet<QRgb> colours;
            int green = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    colours.insert(image.pixel(x, y));
                    green += image.pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
                }
            if (colours.size() < 2)
                fault(kStrips, name + QStringLiteral(": blank"));
            else if (j <= 2 && green == 0)
                fault(kStrips, name + QStringLiteral(": no run bar"));
        }
    }
}

// A Symmetric cycle's line in the activity log, told apart by its second and its number only:
// the line names no LE, so LEs that end the same cycle in the same second write the same line.
QString SoakRun::cycleKey(const QString &time, const QString &date, int cycle)
{
    return time.simplified() + QLatin1Char(' ') + date.simplified() + QLatin1Char(' ') + QString::number(cycle);
}

void SoakRun::checkHisto()
{
    const auto lines = textfile::readLines(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\Histo.txt")));
    if (!lines) {
        fault(kHisto, QStringLiteral("Histo.txt: missing"));
        return;
    }
    for (const QString &f : activityLogFaults(*lines, w_->cycleEnds))
        fault(kHisto, f);
}

QStringList SoakRun::activityLogFaults(const QStringList &lines, const std::map<QString, int> &cycleEnds)
{
    QStringList faults;
    QDateTime last;
    QSet<QString> thisSecond, stopsThisSecond;
    std::map<QString, int> cycleLines; // cycleKey: lines read
    for (const QString &line : lines) {
        const QStringList items = line.simplified().split(QLatin1Char(' '));
        if (items.size() < 4)
            continue;
        const QDateTime at(QDate::fromString(items[1], QStringLiteral("dd.MM.yyyy")),
                           QTime::fromString(items[0], QStringLiteral("HH:mm:ss")));
        if (!at.isValid())
            continue;
        if (last.isValid() && at < last)
            faults << QStringLiteral("Histo.txt: out of order: ") + line;
        if (at != last) {
            thisSecond.clear();
            stopsThisSecond.clear();
        }
        last = at;
        const QString message = items.mid(3).join(QLatin1Char(' '));
        // Each LE that ended the cycle in this second writes one line of it, the same line.
        if (items.size() == 6 && message.startsWith(QStringLiteral("Cycle(s) : "))) {
            const QString key = cycleKey(items[0], items[1], items[5].toInt());
            const auto ended = cycleEnds.find(key);
            if (ended == cycleEnds.end())
                faults << QStringLiteral("Histo.txt: no LE ended this cycle: ") + line;
            else if (++cycleLines[key] > ended->second)
                faults << QStringLiteral("Histo.txt: written twice: ") + line;
            continue;
        }
        if (thisSecond.contains(line))
            faults << QStringLiteral("Histo.txt: written twice: ") + line;
        thisSecond.insert(line);
        if (message.contains(QStringLiteral(" Off LE")) || message.contains(QStringLiteral(" Stop LE"))) {
            if (stopsThisSecond.contains(items[3]))
                faults << QStringLiteral("Histo.txt: one stop logged twice: ") + line;
            stopsThisSecond.insert(items[3]);
        }
    }
    return faults;
}

void SoakRun::checkResources()
{
    // days_[0] is the start, days_[1] the end of the first day: every window has been opened
    // once by then, so memory is compared from there.
    if (days_.size() < 2)
        return;
    const Day &start = days_.front(), &last = days_.back();
    if (last.openFiles > start.openFiles)
        fault(kResources, QStringLiteral("open files grew from %1 to %2").arg(start.openFiles).arg(last.openFiles));
    if (days_.size() < 3)
        return;
    const Day &first = days_[1];
    if (last.rssKb - first.rssKb > 5 * 1024)
        fault(kResources,
              QStringLiteral("resident memory grew from %1 kB after day 1 to %2 kB").arg(first.rssKb).arg(last.rssKb));
}
