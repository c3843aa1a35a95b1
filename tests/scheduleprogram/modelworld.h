#pragma once
// The stop model's world: the real program objects (schedule runner, run control, timed
// runs, LE1's light control, the stop-all sequencer, the eight frame handlers over
// in-memory lines) with eight simulated controllers, all on one fixed clock that the world
// moves itself. A test resets it to a start (`reset`), runs actions or steps on it
// (`act`, `play`, `second`) and reads the model's verdict (`referee`) or the replies
// (`listener`).
#include "operatorclick.h"
#include "alarms/alarmswitches.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "korvaframes.h"
#include "maintenance/testsmateriel.h"
#include "panepress.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "records/datalog2.h"
#include "runmodel.h"
#include "startprobe.h"
#include "schedule/collective.h"
#include "schedule/lightcontrol.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/runmode.h"
#include "shell/paramlogicielvb.h"
#include "windows/waitbar.h"
#include "timedrunrig.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace modelworld {

enum class Kind {
    Seconds, // n seconds, a tick each
    Minutes, // n minutes, a tick each
    Midnight, // the clock to 23:59:50
    Mode, // run-mode item n (1 normal .. 5 Stop) for the LE
    Edit, // the editor draws the LE's windows and its cycle from now on
    Start, // the LE's Start button
    Cancel, // its Cancel button
    StopLE, // the trace pane's "Stop LE"
    StopAll, // "Stop All LE" item
    StopAllButton, // "Stop All LE" button
    StartAll, // "Start All LE" item (the collective start)
    AllEnginesStart, // "Start All LE" button, then START for n minutes
    AllEnginesCancel, // "Start All LE" button, then CANCEL
    TimedRun, // "Operation duration" for the LE, then START for n minutes
    Alarm, // an alarm arms the stop-all sequencer
    AlarmPass, // one tick of the sequencer (inside a wait)
    Light, // LE1's LFC-3 level becomes n
    ControllerStop, // the LE's controller asks to stop
    TestsStart, // the hardware tests' Start for the LE
    Line, // the LE's line goes away, or comes back
    Sht, // the settings watch the LE's SHT; its controller reports it hot while it runs
    TestsStop, // the hardware tests' Stop for the LE
    Code, // the LE's controller reports stop code n (3 to 6) in its next frames
    LineAwayToEnd, // the LE's line away until its timed run (or the all-engines run) is over, back n s later
    QthAlarm, // the QTH alarm on, for the LE (LE1..LE6) with its lamp on, the threshold n
    LfcAlarm, // the LFC alarm on, watching the LE (LE1..LE6), the lower limit n
    StopAlarm, // the "Stop Alarm" switch
    LineBackAtEnd, // the LE's line away until its timed run (or the all-engines run) is
                     // over, its controller switched off and on meanwhile; back within the
                     // end's tick, and the operator starts the LE then (n = 0: the hardware
                     // tests' Start, 1: the Normal item and the Start button)
    Slow, // the LE's controller answers the parameter reads n seconds after they reach it
          // from now on (0: at once, kSilent: never)
};

// A controller that never answers a parameter read.
constexpr int kSilent = -1;

struct Action {
    Kind kind;
    int le = 0;
    int n = 0;
};

struct Step {
    Action a;
    std::vector<Action> during; // done while a start sequence of the step is under way
};

// The start of a sequence: which ports are open, the options, the time of day.
struct Setup {
    std::array<bool, 8> lineOpen{};
    bool lfc2 = false;
    QTime timeOfDay;
    std::array<int, 8> delay{}; // each controller's answer to a read: Kind::Slow's n
};

// The interval of a program timer that the world fires itself on its own clock.
constexpr int kNever = 24 * 3600 * 1000;

// What the world reads and does of the program's start sequences, in one place: it plays
// their limits on its own clock, and looks at nothing else of a start. The program's limit
// timer never runs on the machine's time: its interval is a day plus the world's second at
// which the program armed it, so that the world knows when each limit was armed.
namespace starts {
// The limit of a start, from when the program arms it.
inline int limitSeconds() { return StartUnit::kLimitMs / 1000; }
// The world's clock (its second `now`): what the program arms from now on carries it.
inline void setClock(qint64 now) { StartProbe::setLimit(kNever + int(now)); }
// The world's second at which the limit of LE index j's start was last armed; -1 when none runs.
inline qint64 limitArmedAt(const RunControl &, int j)
{
    const int armedMs = StartProbe::armedLimit(j);
    return armedMs < 0 ? -1 : qint64(armedMs) - kNever;
}
// That limit runs out.
inline void expire(RunControl &, int j) { StartProbe::timeOut(j); }
// LE index j has a start under way (queued, or asking) ...
inline bool underway(const RunControl &, int j) { return StartProbe::underway(j); }
// ... whose request went out and waits for the LE's parameters.
inline bool asked(const RunControl &, int j) { return StartProbe::asked(j); }
// Some start is under way.
inline bool anyUnderway(const RunControl &rc) { return rc.startUnderway(); }
} // namespace starts

// One controller: phases 0 to 6 as the replies command them, a short rest.
struct ModelController {
    int phase = 0;
    int phaseSeen = 0; // the phase of its last frame: what the program shows of it
    int rest = 0;
    bool stopAsked = false; // asks to stop in its next frame
    bool parametersOwed = false; // a read request came: its parameter frame is owed ...
    qint64 parametersAt = 0; // ... at this second of the world's clock
    int delay = 0; // seconds from a read to its answer (kSilent: none)
    int lfc3 = 40;
    bool hot = false; // its SHT reads hot while it runs
    int code = 0; // the stop code its frames report ...
    int codeFrames = 0; // ... in so many more frames
    bool entendu = false; // it has sent a frame since the sequence began
};

// What the world's process needs of its surroundings, set before the program is built and
// put back after: days of 24 hours whatever the machine's zone (the zone file is then not
// looked at on every reading of the clock), and files in memory where the machine has a
// memory file system (nobody reads them after the sequence, and syncs cost nothing there).
class Surroundings {
public:
    Surroundings()
    {
        poser("TZ", "UTC");
        tzset();
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            poser("TMPDIR", "/dev/shm");
    }
    ~Surroundings()
    {
        for (const auto &[nom, valeur] : previous)
            valeur ? qputenv(nom, *valeur) : qunsetenv(nom);
        tzset();
    }
    Surroundings(const Surroundings &) = delete;
    Surroundings &operator=(const Surroundings &) = delete;

private:
    void poser(const char *nom, const char *valeur)
    {
        previous.emplace_back(nom, qEnvironmentVariableIsSet(nom) ? std::optional(qgetenv(nom)) : std::nullopt);
        qputenv(nom, valeur);
    }
    std::vector<std::pair<const char *, std::optional<QByteArray>>> previous;
};

// The world: the program with its windows and eight simulated controllers.
class World {
public:
    World()
    {
        // The world answers the reads itself and runs the starts' limits on its own clock
        // (see letFinish): no sequence runs on the machine's time.
        starts::setClock(maintenant());
        // The world runs the stop-all sequencer's passes on its own clock: a pass that real
        // time fired as well, on a busy machine, would be a stop nobody told the model of.
        rig.rc->Timer16.setInterval(kNever);
        // Nothing is looked at: the windows need not paint.
        rig.w->setUpdatesEnabled(false);
        rig.log->setUpdatesEnabled(false);
        for (int j = 0; j < kLECount; ++j)
            rig.port[std::size_t(j)].output = [this, j](const QByteArray &b) {
                onReply(j, b);
                return true;
            };
    }

    // Back to a program that has just started (the windows are kept).
    void reset(const Setup &d)
    {
        // What the last sequence left (a start sequence, what it queued for the event loop)
        // ends before the reset, not in this sequence.
        for (int j = 0; j < kLECount; ++j)
            if (starts::underway(*rig.rc, j))
                starts::expire(*rig.rc, j);
        QCoreApplication::sendPostedEvents();
        resetModule1();
        resetLinkState();
        // The alarm windows watch on the machine's time, ten times a second, and nothing here
        // drives them: their alarms (the PC's SHT watch among them) would come when the load
        // of the machine decides. They are loaded here, as a start loads them, and stopped,
        // so that no start in the sequence loads them watching. The SHT alarm of the frames
        // is part of the world.
        // The QTH and LFC watches, and the "Stop Alarm" switch's, run on the world's clock
        // once a step has switched them on (see second).
        Halogen *qth = forms().get<Halogen>();
        for (QTimer *t : {&qth->Timer2, &qth->Timer3})
            t->stop();
        qth->Timer2.setInterval(kNever);
        qth->AlarmeQTHArmee = 0;
        for (QCheckBox *c : qth->Check1)
            c->setChecked(false);
        forms().get<SHTPC>()->Timer1.stop();
        ControlLfcAlarm *lfc = forms().get<ControlLfcAlarm>();
        for (QTimer *t : {&lfc->Timer1, &lfc->Timer2, &lfc->Timer3, &lfc->Timer4})
            t->stop();
        for (QCheckBox *c : lfc->Check1)
            c->setChecked(false);
        lfc->VScroll1[0]->setValue(0);
        lfc->VScroll1[1]->setValue(255);
        AlarmSwitches *switches = alarmSwitches();
        if (switches->AlarmeQTHActive == 1)
            switches->mnuAlarmHalogen_Click();
        if (switches->AlarmeLFCActive == 1)
            switches->mnuAlarmLFC_Click();
        if (switches->StopAlarmeActive == 1)
            switches->mnuStopAlarm_Click();
        for (QTimer *t : {&switches->Timer11, &switches->Timer54}) {
            t->stop();
            t->setInterval(kNever);
        }
        qthWatch = lfcWatch = false;
        qthDelayMs = 0;
        // As at the program's start: the day's strips may be saved already.
        M1.TracesMinuitFaites = 1;
        // Nobody looks at the live trace: it is frozen, so no frame draws or saves it.
        M1.TraceFigee.fill(1);
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        histo.close();
        QFile::remove(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt")));
        lumiere::PWLumiere = 0;
        forms().unload<OperationDuration>();
        forms().unload<TestsMateriel>();
        Runner *r = rig.r;
        r->DerniereMinute = 0;
        r->ClignoteStart.fill(0);
        r->EtaitEnMarche.fill(0);
        r->PhaseRunAtteinte.fill(0);
        r->CompteurMinutesSym.fill(0);
        r->CompteurCyclesHisto.fill(0);
        r->DateTick.clear();
        r->DateTickPrecedent.clear();
        rig.rc->Timer16.stop();
        rig.rc->collectiveStartUnderway = rig.rc->collectiveStartStopped = false;
        collectiveUnderway = false;
        for (int j = 0; j < kLECount; ++j) {
            const SelectionStart::Ligne l = rig.w->ligne(j);
            l.mode->setText(QString());
            for (QWidget *c : {static_cast<QWidget *>(l.nom), static_cast<QWidget *>(l.mode),
                               static_cast<QWidget *>(l.start)})
                setBackColor(c, kButtonFace);
            l.minuteSym->stop();
            l.minuteSym->setInterval(60000);
            setBackColor(rig.log->Label26[std::size_t(j)], kButtonFace);
            asOperatorClick([&](const OperatorStart &s) { rig.rc->openGate(s, j); });
            settings()->Check1[std::size_t(j)]->setChecked(true);
            settings()->Check7[std::size_t(j)]->setChecked(false);
            rig.lineOpen[std::size_t(j)] = d.lineOpen[std::size_t(j)];
            controllers[std::size_t(j)] = ModelController{};
            controllers[std::size_t(j)].delay = d.delay[std::size_t(j)];
            minuteSymMs[std::size_t(j)] = 0;
        }
        settings()->Check4[0]->setChecked(d.lfc2);
        // The SHT alarm is on; it watches no LE's SHT until a step picks one, in the box.
        rig.log->mnuAlarmPlateau->setChecked(true);
        settings()->Option1[0]->setChecked(true);
        settings()->Option1[6]->setChecked(true);
        setBackColor(rig.log->StartAllLE, kButtonFace);
        rig.log->StartAllLE->setEnabled(true);
        rig.log->List4->clear();
        waitbar::cacher();
        RefLevelTrigLFC3 *seuils = forms().get<RefLevelTrigLFC3>();
        seuils->Text1->setText(QStringLiteral("60"));
        seuils->Text2->setText(QStringLiteral("60"));
        M1.CalLFC2[0] = 50;
        rig.env->clock.set(QDateTime(QDate(2026, 7, 3), d.timeOfDay));
        starts::setClock(maintenant());
        noteClosedAt = -1;
        rig.env->dialogs.calls.clear();
        referee = RunModel{};
        referee.clock(maintenant());
        referee.lfc2(0, d.lfc2);
        referee.shtWatch(6);
        lastCommand.fill(0);
        readsAt.fill(-1);
        for (int j = 0; j < kLECount; ++j)
            referee.setOpen(j, d.lineOpen[std::size_t(j)]);
        previousMinute = 0;
        previousDay = QDate();
        tickSinceStep = false;
        // Each open controller is seen idle once.
        for (int j = 0; j < kLECount; ++j)
            if (rig.lineOpen[std::size_t(j)])
                frameWith(j);
    }

    // Runs the steps; the first broken rule, empty when none.
    QString play(const std::vector<Step> &steps)
    {
        for (const Step &e : steps) {
            // An action due in a sequence that ended without it belongs to that step only.
            during = e.during;
            next = 0;
            act(e.a);
            closeStep();
            if (!referee.violation().isEmpty())
                break;
        }
        during.clear();
        // The starts still under way end on the clock (a late answer, a limit).
        for (int n = 0; n < kEndsAtMost && awaitEnds && referee.violation().isEmpty() &&
                        (starts::anyUnderway(*rig.rc) || referee.startsOwed());
             ++n) {
            second(1);
            closeStep();
        }
        return referee.violation();
    }

    // What one action does, in the program and in the model.
    void act(const Action &a)
    {
        lireHisto();
        step(a);
        letFinish();
    }

    void step(const Action &a)
    {
        switch (a.kind) {
        case Kind::Seconds:
            actionSeconds(a);
            return;
        case Kind::Minutes:
            actionMinutes(a);
            return;
        case Kind::Midnight:
            actionMidnight(a);
            return;
        case Kind::Mode:
            actionMode(a);
            return;
        case Kind::Edit:
            actionEdit(a);
            return;
        case Kind::Start:
            actionStart(a);
            return;
        case Kind::Cancel:
            actionCancel(a);
            return;
        case Kind::StopLE:
            actionStopLE(a);
            return;
        case Kind::StopAll:
            actionStopAll(a);
            return;
        case Kind::StopAllButton:
            actionStopAllButton(a);
            return;
        case Kind::StartAll:
            actionStartAll(a);
            return;
        case Kind::AllEnginesStart:
        case Kind::AllEnginesCancel:
            actionAllEnginesCancel(a);
            return;
        case Kind::TimedRun:
            actionTimedRun(a);
            return;
        case Kind::Alarm:
            actionAlarm(a);
            return;
        case Kind::AlarmPass:
            actionAlarmPass(a);
            return;
        case Kind::Light:
            actionLight(a);
            return;
        case Kind::ControllerStop:
            actionControllerStop(a);
            return;
        case Kind::TestsStart:
            actionTestsStart(a);
            return;
        case Kind::TestsStop:
            actionTestsStop(a);
            return;
        case Kind::Code:
            actionCode(a);
            return;
        case Kind::LineAwayToEnd:
            actionLineAwayToEnd(a);
            return;
        case Kind::LineBackAtEnd:
            actionLineBackAtEnd(a);
            return;
        case Kind::QthAlarm:
            actionQthAlarm(a);
            return;
        case Kind::LfcAlarm:
            actionLfcAlarm(a);
            return;
        case Kind::StopAlarm:
            actionStopAlarm(a);
            return;
        case Kind::Line:
            actionLine(a);
            return;
        case Kind::Sht:
            actionSht(a);
            return;
        case Kind::Slow:
            controllers[std::size_t(a.le)].delay = a.n;
            return;
        }
    }

    void actionSeconds(const Action &a)
    {
        for (int n = 0; n < a.n && referee.violation().isEmpty(); ++n) {
            second(1);
            closeStep();
        }
    }

    void actionMinutes(const Action &a)
    {
        for (int n = 0; n < a.n && referee.violation().isEmpty(); ++n) {
            second(60);
            closeStep();
        }
    }

    void actionMidnight(const Action &)
    {
        const QDateTime maintenant = rig.env->clock.now();
        const QDateTime midnight(maintenant.date(), QTime(23, 59, 50));
        if (maintenant < midnight) {
            rig.env->clock.set(midnight);
            setClock();
        }
    }

    void actionMode(const Action &a)
    {
        const int j = a.le;
        SelectionStart *s = rig.w;
        // Only what the LE's menu offers now.
        if (!offered(j, a.n))
            return;
        M1.NumLESel = i16(j + 1);
        static constexpr RunModel::Run kRuns[] = {RunModel::Run::Plain, RunModel::Run::Sym, RunModel::Run::Asym,
                                                  RunModel::Run::Plan};
        const bool windowEndBefore = j == 0 && referee.itemEndsWindow();
        if (a.n == 5)
            referee.stop(j, RunModel::Stop::Item);
        else
            referee.arm(j, kRuns[a.n - 1]);
        // An item on LE1 idle ends the window it started (the model knows when).
        const bool windowEnd = windowEndBefore;
        MListeMode_Click(a.n);
        if (windowEnd)
            referee.lightOff(lumiere(), "after an item ended its window with LE1 idle");
        if (s->Timer1.isActive())
            s->Timer1_Timer();
    }

    void actionEdit(const Action &a)
    {
        const int j = a.le;
        edit(j);
    }

    void actionStart(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        SelectionStart *s = rig.w;
        const SelectionStart::Ligne l = s->ligne(j);
        const QString m = l.mode->text();
        static const QString kModes[] = {QStringLiteral("Normal"), QStringLiteral("Sym"), QStringLiteral("Asym"),
                                         QStringLiteral("Plan")};
        const auto mode = std::find(std::begin(kModes), std::end(kModes), m);
        // A Normal or Symmetric start the program's checks refuse does nothing.
        const bool lit = mode == kModes || mode == kModes + 1;
        if (backColor(l.nom) == vbColor(vb::Orange) && mode != std::end(kModes) && (!lit || accepte(j))) {
            referee.startButton(j, RunModel::Run(int(mode - kModes) + 1), controllers[jj].phaseSeen == 0);
            if (mode == kModes)
                referee.startGivesOne(j);
        }
        l.start->click();
    }

    void actionCancel(const Action &a)
    {
        const int j = a.le;
        SelectionStart *s = rig.w;
        referee.stop(j, RunModel::Stop::Cancel);
        s->ligne(j).cancel->click();
    }

    void actionStopLE(const Action &a)
    {
        const int j = a.le;
        referee.stop(j, RunModel::Stop::Pane);
        pressPane(j);
        rig.log->mnuStopLEx->trigger();
    }

    void actionStopAll(const Action &a)
    {
        const int j = a.le;
        if (!offered(j, 7))
            return;
        for (int k = 0; k < kLECount; ++k)
            referee.stop(k, RunModel::Stop::All);
        rig.log->MListeStopAllLE->trigger();
    }

    void actionStopAllButton(const Action &)
    {
        for (int k = 0; k < kLECount; ++k)
            referee.stop(k, RunModel::Stop::All);
        referee.endAllRun();
        rig.log->StoptAllLE->click();
    }

    void actionStartAll(const Action &a)
    {
        const int j = a.le;
        if (!offered(j, 6))
            return;
        // A click while one runs starts nothing; one that ended since the world last looked
        // (its last LE's end came in this step, before this click) is over: the click starts
        // a new one, which the referee must know of.
        collectiveEnded();
        if (!std::exchange(collectiveUnderway, true))
            referee.collectiveStart();
        rig.log->MListeStartAllLE->trigger();
        letFinish();
        collectiveEnded();
    }

    void actionAllEnginesCancel(const Action &a)
    {
        if (!rig.log->StartAllLE->isEnabled())
            return;
        rig.log->StartAllLE->click();
        QPointer<OperationDuration> f = windowLength();
        if (!f || f->Label2->text() != QLatin1String("LE-All"))
            return;
        f->Timer1_Timer();
        if (a.kind == Kind::AllEnginesCancel) {
            f->CANCELLEOpDuration_Click();
            return;
        }
        if (!f->STARTLEOpDuration->isEnabled())
            return;
        for (int k = 0; k < kLECount; ++k)
            referee.operatorStart(k, RunModel::Run::Keep, rig.lineOpen[std::size_t(k)]);
        referee.timedRun(8, a.n);
        f->Text1->setText(QStringLiteral("0"));
        f->Text2->setText(QString::number(a.n));
        asOperatorClick([&](const OperatorStart &s) { f->STARTLEOpDuration_Click(s); });
    }

    void actionTimedRun(const Action &a)
    {
        const int j = a.le;
        SelectionStart *s = rig.w;
        if (TimedRunRig::fenetre())
            return;
        M1.LEDuree = u8(j);
        s->Timer3_Timer();
        if (!s->mnuOperationDuration->isEnabled())
            return;
        s->mnuOperationDuration->trigger();
        QPointer<OperationDuration> f = windowLength();
        if (!f)
            return;
        f->Timer1_Timer();
        const SelectionStart::Ligne l = s->ligne(j);
        // START takes an LE armed Normal (its row orange).
        // ... unless the start's checks refuse it: then nothing is done.
        if (f->STARTLEOpDuration->isEnabled() && l.mode->text() == QLatin1String("Normal") &&
            backColor(l.nom) == vbColor(vb::Orange) && accepte(j)) {
            referee.operatorStart(j, RunModel::Run::Plain);
            referee.timedRun(j, a.n);
            referee.startGivesOne(j);
        }
        f->Text1->setText(QStringLiteral("0"));
        f->Text2->setText(QString::number(a.n));
        asOperatorClick([&](const OperatorStart &s) { f->STARTLEOpDuration_Click(s); });
        // Its start sequence ends before the window is looked at.
        letFinish();
        if (f && f->isVisible() && !starts::underway(*rig.rc, j))
            f->CANCELLEOpDuration_Click();
    }

    void actionAlarm(const Action &)
    {
        referee.alarm();
        rig.rc->armStopAll();
    }

    void actionAlarmPass(const Action &)
    {
        referee.alarm();
        rig.rc->armStopAll();
        pass();
    }

    void actionLight(const Action &a)
    {
        controllers[0].lfc3 = a.n;
    }

    void actionControllerStop(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        controllers[jj].stopAsked = true;
    }

    void actionTestsStart(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        TestsMateriel *t = forms().get<TestsMateriel>();
        t->Option2_Click(j);
        // The button starts an LE its controller shows idle only, on its line, heard from.
        if (controllers[jj].phaseSeen == 0 && accepte(j)) {
            referee.testsStart(j);
            referee.startGivesOne(j);
        }
        t->StartTestLE->click();
    }

    void actionTestsStop(const Action &a)
    {
        const int j = a.le;
        TestsMateriel *t = forms().get<TestsMateriel>();
        t->Option2_Click(j);
        referee.stop(j, RunModel::Stop::Tests);
        t->StoptTestLE->click();
    }

    void actionCode(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        ModelController &c = controllers[jj];
        c.code = a.n;
        c.codeFrames = 2;
        // Inside a wait the controller says it at once, so that the stop comes during it.
        if (rig.lineOpen[jj] && starts::asked(*rig.rc, j))
            frameWith(j);
    }

    void actionLineAwayToEnd(const Action &a)
    {
        const int j = a.le;
        lineAwayAtEnd(j, a.n);
    }

    void actionLineBackAtEnd(const Action &a)
    {
        const int j = a.le;
        lineAwayAtEnd(j, 0, a.n == 0 ? Resume::Tests : Resume::Button);
    }

    void actionQthAlarm(const Action &a)
    {
        const int j = a.le;
        Halogen *qth = forms().get<Halogen>();
        qth->mnuLPActive_Click(j % 6 + 1);
        for (QCheckBox *c : qth->Check1)
            c->setChecked(true);
        qth->VScroll1->setValue(a.n);
        if (alarmSwitches()->AlarmeQTHActive == 0)
            alarmSwitches()->mnuAlarmHalogen_Click();
        if (M1.QTHActif == 0)
            rig.rc->CommHalOperator_Click();
        qthWatch = true;
    }

    void actionLfcAlarm(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        ControlLfcAlarm *lfc = forms().get<ControlLfcAlarm>();
        lfc->Check1[jj % 6]->setChecked(true);
        lfc->VScroll1[0]->setValue(a.n);
        if (alarmSwitches()->AlarmeLFCActive == 0)
            alarmSwitches()->mnuAlarmLFC_Click();
        lfcWatch = true;
    }

    void actionStopAlarm(const Action &)
    {
        alarmSwitches()->mnuStopAlarm_Click();
    }

    void actionLine(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        ligne(j, !rig.lineOpen[jj]);
    }

    void actionSht(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        settings()->Option1[jj]->click();
        referee.shtWatch(j);
        controllers[jj].hot = true;
    }

    AlarmSwitches *alarmSwitches() const { return rig.log->findChild<AlarmSwitches *>(); }

    // The run-mode menu of LE index j offers item n (1 normal .. 5 Stop, 6 "Start All LE",
    // 7 "Stop All LE") now: what it shows when the operator opens it.
    bool offered(int j, int n) const
    {
        return !menusOnly || runModeMenuState(M1.ModeLE[std::size_t(j)]).enabled[std::size_t(n - 1)];
    }


    // A start's checks at its click pass: its line open, its controller heard from and idle.
    bool accepte(int j) const
    {
        const ModelController &c = controllers[std::size_t(j)];
        return rig.lineOpen[std::size_t(j)] && c.entendu && c.phaseSeen == 0;
    }

    void ligne(int j, bool ouverte)
    {
        rig.lineOpen[std::size_t(j)] = ouverte;
        referee.setOpen(j, ouverte);
    }

    // How the operator starts an LE whose line came back within its run's end.
    enum class Resume { None, Tests, Button };

    // The line of LE index j away over the end of its timed run (or of the all-engines run),
    // back `secondes` after it; or, with a `resume`, back within the tick that ends the run,
    // before the event loop runs what that tick put off, with its controller idle (it was
    // switched off and on meanwhile), and the operator starts the LE at once.
    void lineAwayAtEnd(int j, int secondes, Resume resume = Resume::None)
    {
        const auto jj = std::size_t(j);
        const bool own = M1.DureeToutes[jj] == 1 && M1.OpDureeLancee[jj] == 1;
        const std::size_t slot = own ? jj : 8;
        if (M1.DureeToutes[slot] != 1 || (slot == 8 && M1.DebutToutesRempli != 1))
            return;
        ligne(j, false);
        for (int m = 0; m < 15 && M1.DureeToutes[slot] == 1 && referee.violation().isEmpty(); ++m) {
            second(60);
            if (resume != Resume::None && M1.DureeToutes[slot] != 1) {
                // The end's second is a step of its own; the event loop has not run yet.
                closeStep(false);
                ModelController &c = controllers[jj];
                c.phase = c.rest = c.codeFrames = 0;
                c.stopAsked = c.parametersOwed = false;
                ligne(j, true);
                frameWith(j);
                if (resume == Resume::Tests) {
                    act({Kind::TestsStart, j, 0});
                } else {
                    act({Kind::Mode, j, 1});
                    act({Kind::Start, j, 0});
                }
                closeStep();
                return;
            }
            closeStep();
        }
        for (int n = 0; n < secondes && referee.violation().isEmpty(); ++n) {
            second(1);
            closeStep();
        }
        ligne(j, true);
    }

    // The Operation duration window, its start sequence's seconds on the world's clock only
    // (see the stop-all sequencer).
    static OperationDuration *windowLength()
    {
        OperationDuration *f = TimedRunRig::fenetre();
        if (f)
            for (QTimer *t : {&f->Timer2, &f->Timer3, &f->Timer4})
                t->setInterval(kNever);
        return f;
    }

    // What the strip editor leaves: windows from the next five-minute mark on, five minutes
    // each, with five between the Planning windows (the edge labels show the marks only, so
    // the edges drawn are the times the labels give the Start button), a cycle of one minute
    // a half.
    void edit(int j)
    {
        const auto jj = std::size_t(j);
        const QTime t = rig.env->clock.now().time();
        int minute = (t.hour() * 60 + t.minute()) / 5 * 5;
        std::array<int, 4> bords{};
        auto bord = [&](int e, int apres) {
            minute = std::min(minute + apres, 23 * 60 + 55);
            bords[std::size_t(e)] = minute / 60 * 100 + minute % 60;
            M1.HeuresBords[std::size_t(e)][jj] = QStringLiteral("%1").arg(minute / 60, 2, 10, QLatin1Char('0'));
            M1.MinutesBords[std::size_t(e)][jj] = QStringLiteral("%1").arg(minute % 60, 2, 10, QLatin1Char('0'));
            M1.PlanBords[std::size_t(e)][jj] = minute * 8;
            if (e < 2)
                M1.AsymBords[std::size_t(e)][jj] = minute * 8;
        };
        for (int e = 0; e < 4; ++e)
            bord(e, 5);
        M1.DureeCycleSym[jj] = 1;
        M1.DureeDemiCycle[jj] = 30;
        M1.SymCycleX[jj] = 480 - 16;
        M1.SymEnMinutes[jj] = 1;
        M1.SymFige[jj] = 1;
        rig.w->ligne(j).minuteSym->setInterval(2000);
        referee.drawn(j, bords);
    }

    // One tick of the stop-all sequencer: the LE it reaches is stopped. The timer's signal
    // fires, so that all its handlers run (it also ends the all-engines start sequence).
    void pass()
    {
        lireHisto();
        referee.passTick();
        QMetaObject::invokeMethod(&rig.rc->Timer16, "timeout", Qt::DirectConnection);
    }

    // LE1's light state as the datalogger takes it.
    static int lumiere() { return valeursDatalog(0).etatOnOff; }

    // What each row's caption shows, for the model.
    std::array<RunModel::Run, 8> legendes() const
    {
        std::array<RunModel::Run, 8> r{};
        for (int j = 0; j < kLECount; ++j) {
            const QString m = rig.w->ligne(j).mode->text();
            r[std::size_t(j)] = m == QLatin1String("Normal") ? RunModel::Run::Plain
                                : m == QLatin1String("Sym")  ? RunModel::Run::Sym
                                : m == QLatin1String("Asym") ? RunModel::Run::Asym
                                : m == QLatin1String("Plan") ? RunModel::Run::Plan
                                                             : RunModel::Run::None;
        }
        return r;
    }

    // The clock moves on; the supervisor ticks, the timers due fire, every open controller
    // sends a frame and reads its reply.
    void second(int secondes)
    {
        // What falls due inside a longer step (a late answer, the note's close, a start's
        // limit) comes at its own second, before the step's tick, as on the machine's time.
        const qint64 cible = maintenant() + secondes;
        while (dueEvents(cible)) {
            QCoreApplication::sendPostedEvents();
            letFinish();
            lireHisto();
        }
        rig.env->clock.advanceSecs(int(cible - maintenant()));
        setClock();
        // The supervisor's minute work runs at a new minute and at a new date (a jump to the
        // same minute of another day); its first tick takes the date as it finds it.
        const QDateTime maintenant = rig.env->clock.now();
        const int minute = maintenant.time().minute();
        if (minute != previousMinute || (previousDay.isValid() && maintenant.date() != previousDay)) {
            referee.minuteChange();
            previousMinute = minute;
        }
        referee.secondBegins(maintenant.time().hour() * 100 + minute, legendes());
        previousDay = maintenant.date();
        rig.tick();
        letFinish();
        // The tick decided the bar: the model weighs it now, before the actions that follow
        // it in the step (a start inside a later wait) change what may count.
        referee.tickOver(referee.le1Closing() ? lumiere() : 0);
        tickSinceStep = true;
        // The alarm watches (each a tick of its own a second), before the sequencer's pass.
        if (qthWatch) {
            Halogen *qth = forms().get<Halogen>();
            qth->Timer3_Timer();
            qthDelayMs = qth->Timer2.isActive() ? qthDelayMs + secondes * 1000 : 0;
            if (qthDelayMs >= 3000) {
                qthDelayMs = 0;
                qth->Timer2_Timer();
            }
        }
        if (lfcWatch)
            forms().get<ControlLfcAlarm>()->Timer1_Timer();
        AlarmSwitches *switches = alarmSwitches();
        if (switches->Timer11.isActive())
            switches->Timer11_Timer();
        else if (switches->Timer54.isActive())
            switches->Timer54_Timer();
        if (rig.rc->Timer16.isActive())
            pass();
        referee.sequenceSecond();
        if (QPointer<OperationDuration> f = TimedRunRig::fenetre()) {
            if (f->Timer2.isActive())
                f->Timer2_Timer();
            else if (f && f->Timer3.isActive())
                f->Timer3_Timer();
            else if (f && f->Timer4.isActive())
                f->Timer4_Timer();
            letFinish();
        }
        for (int j = 0; j < kLECount; ++j) {
            QTimer *t = rig.w->ligne(j).minuteSym;
            auto &ms = minuteSymMs[std::size_t(j)];
            ms = t->isActive() ? ms + secondes * 1000 : 0;
            if (t->isActive() && ms >= t->interval()) {
                ms = 0;
                rig.r->MinuteSym_Timer(j);
                letFinish();
            }
        }
        for (int j = 0; j < kLECount; ++j) {
            if (!rig.lineOpen[std::size_t(j)])
                continue;
            ModelController &c = controllers[std::size_t(j)];
            if (c.phase >= 1 && c.phase <= 4)
                ++c.phase;
            else if (c.phase == 6 && --c.rest <= 0)
                c.phase = 0;
            frameWith(j);
        }
        // What came due in this second: late answers, the note's close, the starts' limits.
        while (dueEvents())
            QCoreApplication::sendPostedEvents();
        letFinish();
        referee.secondEnds();
    }

    void frameWith(int j)
    {
        ModelController &c = controllers[std::size_t(j)];
        int f2 = 0;
        // It asks in the phase it is in; the reply's run command 2 stops it.
        if (c.stopAsked && c.phase >= 1 && c.phase <= 5)
            f2 = 2;
        c.stopAsked = false;
        const int code = c.codeFrames > 0 ? c.code : 0;
        if (c.codeFrames > 0)
            --c.codeFrames;
        // What the program logged before this frame comes first (a start's end line before
        // the controller's stop that follows it).
        lireHisto();
        if (f2 == 2 || code != 0)
            referee.controllerStop(j);
        c.phaseSeen = c.phase;
        c.entendu = true;
        referee.frame(j, c.phase);
        // Stopped, it cools down.
        c.hot = c.hot && c.phase != 6;
        korva::Fields champ{};
        champ[1] = c.phase;
        champ[2] = f2;
        champ[9] = code;
        champ[11] = c.hot ? 200 : 20;
        champ[15] = c.lfc3;
        champ[30] = 123;
        rig.sendToProgram(j, korva::encodeFields(champ));
    }

    void onReply(int j, const QByteArray &b)
    {
        // What the program logged before it wrote the reply comes first.
        lireHisto();
        if (journal && b.size() >= 3 &&
            (b.at(2) != std::exchange(lastCommand[std::size_t(j)], b.at(2)) || static_cast<unsigned char>(b.at(0)) == 2))
            note(QStringLiteral("LE%1 reply: run command %2%3")
                      .arg(j + 1)
                      .arg(int(static_cast<unsigned char>(b.at(2))))
                      .arg(static_cast<unsigned char>(b.at(0)) == 2 ? QStringLiteral(", parameter read") : QString()));
        referee.reply(j, b);
        readsAt[std::size_t(j)] = b.size() >= 3 && static_cast<unsigned char>(b.at(0)) == 2 ? maintenant() : -1;
        if (listener)
            listener(j, b);
        ModelController &c = controllers[std::size_t(j)];
        if (b.size() < 3)
            return;
        const int cde = static_cast<unsigned char>(b.at(2));
        if (cde == 1 && c.phase == 0)
            c.phase = 1;
        else if (cde == 2 && c.phase >= 1 && c.phase <= 5) {
            c.phase = 6;
            c.rest = 3;
        }
        if (static_cast<unsigned char>(b.at(0)) == 2 && !c.parametersOwed) {
            c.parametersOwed = true;
            c.parametersAt = maintenant() + std::max(c.delay, 0);
        }
    }

    // The start sequences under way go on, from the world's side of the event loop, never
    // inside a program call: the step's actions for the time of a sequence come first, one a
    // turn (one given inside another's settling waits for it), then the controllers answer
    // the reads that are due and the transfer note comes and goes, then a start's limit that
    // has run out on the world's clock ends it; after each turn the event loop runs what the
    // program queued for it (the sequences' next moves). A start nothing answers now waits
    // for a later second (a late answer, its limit).
    void letFinish()
    {
        if (inDuringAction)
            return;
        int answersInARow = 0; // answers while the same sequences wait in the same places
        unsigned etat = 0;
        while (starts::anyUnderway(*rig.rc)) {
            unsigned maintenant = 0;
            for (int j = 0; j < kLECount; ++j)
                maintenant |= (starts::underway(*rig.rc, j) ? 1u : 0u) << (2 * j) |
                              (starts::asked(*rig.rc, j) ? 2u : 0u) << (2 * j);
            if (std::exchange(etat, maintenant) != maintenant)
                answersInARow = 0;
            if (next < during.size() && !inDuringAction) {
                const bool avant = std::exchange(inDuringAction, true);
                act(during[next++]);
                inDuringAction = avant;
            } else if (answersInARow >= kAnswersAtMost || (!answerDue() && !dueEvents())) {
                break;
            } else {
                ++answersInARow;
            }
            QCoreApplication::sendPostedEvents();
            collectiveEnded();
        }
        collectiveEnded();
    }

    // "Start All LE" is over once the program's collective start has ended.
    void collectiveEnded()
    {
        if (collectiveUnderway && !rig.rc->collectiveStartUnderway) {
            collectiveUnderway = false;
            referee.collectiveEnd();
        }
    }

    // The world's clock moved: the program's limits and the model go by it.
    void setClock()
    {
        starts::setClock(maintenant());
        referee.clock(maintenant());
    }

    // The world's clock in seconds (from the day its sequences begin).
    qint64 maintenant() const
    {
        return QDateTime(QDate(2026, 7, 3), QTime(0, 0)).secsTo(rig.env->clock.now());
    }

    // True when it did something for the waiting starts: the frame that carries a request,
    // or an answer due now.
    bool answerDue()
    {
        for (int j = 0; j < kLECount; ++j) {
            if (!starts::asked(*rig.rc, j) || !rig.lineOpen[std::size_t(j)])
                continue;
            ModelController &c = controllers[std::size_t(j)];
            // A controller that still owes an earlier read, late or never, sends its frames
            // all the same: the next one carries the new request (the world's minute steps
            // would leave it unsent until after its limit). So it does when the request joined
            // the read its last reply carried seconds ago: on the machine's time its frames of
            // the seconds between would have let that request go again at once.
            const bool joint = c.parametersOwed && readsAt[std::size_t(j)] >= 0 && readsAt[std::size_t(j)] < maintenant();
            if ((!c.parametersOwed || c.delay != 0) && (waitingRequests(j + 1).read || joint))
                frameWith(j);
            if (c.parametersOwed && c.delay == 0) {
                parametres(j);
                return true;
            }
        }
        return false;
    }

    // The parameter frame of LE index j, and its transfer note: closed at once after an
    // answer at once, two seconds later after a late one (the note's own time).
    void parametres(int j)
    {
        ModelController &c = controllers[std::size_t(j)];
        c.parametersOwed = false;
        if (journal && c.delay != 0)
            note(QStringLiteral("LE%1 parameter frame").arg(j + 1));
        lireHisto();
        referee.parameterFrame(j);
        korva::Fields champ{};
        champ[0] = 2;
        champ[30] = 123;
        rig.sendToProgram(j, korva::encodeFields(champ));
        rig.rc->Timer44_Timer();
        if (c.delay == 0) {
            rig.rc->Timer45_Timer();
        } else if (noteClosedAt < 0) {
            noteClosedAt = maintenant() + 2;
        }
    }

    // What is due by this second, the earliest first (an answer before a limit of the same
    // second): a late answer (one whose line is away is lost), the note's close, a start's
    // limit. True when it did something.
    // `avant`: what falls due before that second, the clock moved to each one's own second.
    bool dueEvents(qint64 avant = -1)
    {
        const qint64 t = maintenant();
        enum class Due { Nothing, Answer, Note, Limit } kind = Due::Nothing;
        qint64 quand = avant < 0 ? t + 1 : avant;
        int le = -1;
        const auto earlier = [&](qint64 q, Due k, int j) {
            if (q < quand) {
                quand = q;
                kind = k;
                le = j;
            }
        };
        for (int j = 0; j < kLECount; ++j) {
            const ModelController &c = controllers[std::size_t(j)];
            if (c.parametersOwed && c.delay != 0 && c.delay != kSilent)
                earlier(c.parametersAt, Due::Answer, j);
        }
        if (noteClosedAt >= 0)
            earlier(noteClosedAt, Due::Note, -1);
        for (int j = 0; j < kLECount; ++j)
            if (const qint64 armedAt = starts::limitArmedAt(*rig.rc, j); armedAt >= 0)
                earlier(armedAt + starts::limitSeconds(), Due::Limit, j);
        if (kind != Due::Nothing && quand > t) {
            rig.env->clock.advanceSecs(quand - t);
            setClock();
        }
        switch (kind) {
        case Due::Nothing:
            return false;
        case Due::Answer:
            if (rig.lineOpen[std::size_t(le)])
                parametres(le);
            else
                controllers[std::size_t(le)].parametersOwed = false;
            return true;
        case Due::Note:
            noteClosedAt = -1;
            if (rig.rc->Timer45.isActive())
                rig.rc->Timer45_Timer();
            return true;
        case Due::Limit:
            if (journal)
                note(QStringLiteral("LE%1's start: its limit runs out").arg(le + 1));
            starts::expire(*rig.rc, le);
            return true;
        }
        return false;
    }

    // After each step: the stops logged in it, and after a supervisor tick the wait bar (the
    // tick decides it: a watch that an action ended between two ticks takes its bar away at
    // the end of the next one). The activity log is read from where the last step left it.
    void closeStep(bool loop = true)
    {
        // The event loop runs between two steps, as between two ticks: what the program
        // left for it (a stop put off to the end of a tick) is done now, unless the next
        // step comes before it (`loop` false).
        if (loop)
            QCoreApplication::sendPostedEvents();
        lireHisto();
        referee.endStep();
        if (std::exchange(tickSinceStep, false))
            referee.waitBar(waitbar::visible());
    }

    // The lines written since the last look, to the model: before the model is told of an
    // action, so that it sees what came first first.
    void lireHisto()
    {
        if (!histo.isOpen()) {
            histo.setFileName(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt")));
            histo.open(QIODevice::ReadOnly);
        }
        if (histo.isOpen() && histo.size() > histo.pos()) {
            const QByteArray lignes = histo.readAll();
            if (journal)
                note(QStringLiteral("log: ") + QString::fromLatin1(lignes.trimmed()).replace(QLatin1Char('\n'), QStringLiteral("\n    log: ")));
            referee.logText(lignes);
        }
    }

    // A line of the journal, with the world's time.
    void note(const QString &texte)
    {
        *journal += QStringLiteral("    %1 %2\n").arg(rig.env->clock.now().toString(QStringLiteral("HH:mm:ss")), texte);
    }

private:
    Surroundings surroundings;

public:
    TimedRunRig rig;
    RunModel referee;

    // The controllers as the world runs them (phase, a stop asked, its LFC-3 level, hot).
    std::array<ModelController, 8> controllers{};
    // Each reply frame as it is written, after the model has seen it (another test's checks).
    std::function<void(int j, const QByteArray &reponse)> listener;
    // Set: the run-mode menu's items only when the LE's menu offers them (else a fixed
    // sequence plays each item it names).
    bool menusOnly = false;
    // Set: after the last step the clock runs on until every start has ended.
    bool awaitEnds = false;
    // When set: each change of an LE's run command in its replies, each parameter read and
    // each log line, with the time (a failure's account).
    QString *journal = nullptr;

private:
    std::array<int, 8> minuteSymMs{};
    std::array<char, 8> lastCommand{};
    // The second of the LE's last reply when that reply carried a read, else -1.
    std::array<qint64, 8> readsAt{};
    std::vector<Action> during;
    std::size_t next = 0;
    QFile histo;
    int previousMinute = 0;
    QDate previousDay;
    bool tickSinceStep = false;
    bool inDuringAction = false; // an action given during a sequence runs
    bool collectiveUnderway = false; // "Start All LE" runs (an action of this world, until the
                                   // program's collective start is over)
    bool qthWatch = false; // the QTH watch runs ...
    bool lfcWatch = false; // ... the LFC watch
    qint64 noteClosedAt = -1; // the transfer note after a late answer closes at this second
    int qthDelayMs = 0; // the QTH alarm's arming delay under way
    static constexpr int kAnswersAtMost = 8;
    static constexpr int kEndsAtMost = 140;
};

} // namespace modelworld
