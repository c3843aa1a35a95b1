// How the outcome of a start reaches the operator, for every caller of a start, against
// controllers that take their run commands as real ones do: a start that goes out writes its
// line; one refused is told in the error list and by a warning that holds nothing, so "Stop
// All LE" clicked while it stands is taken; the all-engines run's row reads "Ready" only for an
// LE whose start went out. The program's own boxes, clicks through the window system (which a
// modal box would block), the real frame handlers' replies; at LE1 and LE8.
#include "mainrunnerrig.h"
#include "maintenance/testsmateriel.h"
#include "operatorclick.h"
#include "panepress.h"
#include "platform/dialogs.h"
#include "realcontroller.h"
#include "schedule/collective.h"
#include "schedule/operationduration.h"
#include "startprobe.h"
#include "testmain.h"
#include "timedrunrig.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {
enum class Caller { StartButton, TimedRunStart, AllEnginesTurn, AsymmetricWindow, HardwareTests, StartAllItem };
enum class LEState { Idle, Resting, LineAway };
// What comes while the all-engines turn of an LE waits (for its rest to end, or for its read).
enum class InTheWait {
    Nothing,
    ControllerStop,
    Cancel, // CANCEL of the Operation duration window
    Close,  // the window manager's close of that window
    LineAway, // for two seconds
    LineGone,
    OperatorStart, // its row armed Normal and its Start button, once its rest is over
    StopItem,
    PaneStop,
    HardwareTestsStop,
    StopAll,
    AlarmPass,
    RowCancel, // the schedule row's Cancel
    ReadNeverAnswered,
};

constexpr int kOther = 3; // LE4, running when the start is clicked

QString refused(int j) { return QStringLiteral("LE%1  Start refused - LE not idle or not connected ").arg(j + 1); }
QString starting(int j) { return QStringLiteral("LE%1  Starting LE ").arg(j + 1); }
QString off(int j) { return QStringLiteral("LE%1  Off LE ").arg(j + 1); }
QString failed(int j) { return QStringLiteral("LE%1  Start failed - no settings received from LE%1 ").arg(j + 1); }

int lines(const MainRunnerRig &rig, const QString &text)
{
    int n = 0;
    for (const QString &l : rig.histo())
        n += l.endsWith(text) ? 1 : 0;
    return n;
}

// The warnings the program shows aside, by text.
QStringList warningsShown()
{
    QStringList out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            out << box->text();
    return out;
}

// A click as the window system delivers it: a window under a modal box does not get it.
void systemClick(QWidget *control)
{
    QWidget *top = control->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, control->rect().center()));
}

// The program's boxes for the test; any modal box that shows is noted and closed, so the test
// never waits for a person.
struct RealBoxes {
    RealBoxes()
    {
        Dialogs::install(nullptr);
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [this] { closeModal(); });
        watch.start();
    }
    ~RealBoxes()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(w))
                w->close();
        Dialogs::install(nullptr);
    }
    void closeModal()
    {
        if (QWidget *m = QApplication::activeModalWidget()) {
            modal << (qobject_cast<QMessageBox *>(m) ? qobject_cast<QMessageBox *>(m)->text() : m->windowTitle());
            m->close();
        }
    }
    // `action` runs once the event being handled is over, inside any box it raised.
    void whileTheTellingStands(const std::function<void()> &action)
    {
        QTimer::singleShot(0, [this, action] {
            action();
            closeModal();
        });
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
    }
    QTimer watch;
    QStringList modal; // the modal boxes that showed
};

// The all-engines run's row of LE index n reads `text` over its full progress box. The last
// LE's row goes with the window, which its turn's end unloads.
bool rowReads(const QPointer<OperationDuration> &w, int n, const QString &text)
{
    if (!w)
        return n == 7;
    Picture *row = w->Picture1[std::size_t(n)];
    const QImage seen = row->image();
    row->box(0, 0, 1340, 325, w->Label13[std::size_t(n)]->text() == QLatin1String("1") ? 0x00FF00 : 0x00FFC8, true);
    row->setCurrentX(100);
    row->setCurrentY(80);
    row->print(text);
    return seen == row->image();
}

// The all-engines run's turns, from the current one up to LE index n's included.
void turnsUpTo(OperationDuration *w, int n)
{
    while (w->IndexDemarrageToutes < n) {
        w->Timer2_Timer();
        w->Timer3_Timer();
        w->Timer4_Timer();
        QCoreApplication::processEvents();
    }
    w->Timer2_Timer();
    w->Timer3_Timer();
    w->Timer4_Timer();
}

struct World {
    TimedRunRig rig;
    RealController other{rig, kOther};
    std::optional<RealController> le;
    QPointer<OperationDuration> allRun;

    World(int j, LEState state)
    {
        rig.log->show();
        other.readDelay = 1;
        rig.armer(kOther);
        rig.w->ligne(kOther).start->click();
        other.frames(8);
        le.emplace(rig, j, state == LEState::Resting ? 6 : 0);
        if (state == LEState::Resting) {
            le->restFor(30);
            le->frame(); // its rest counted on the PC
        }
        if (state == LEState::LineAway)
            rig.lineOpen[std::size_t(j)] = false;
    }
    void frames(int n)
    {
        for (int k = 0; k < n; ++k) {
            other.frame();
            le->frame();
        }
    }
};

void clickStart(World &w, Caller caller, int j)
{
    TimedRunRig &rig = w.rig;
    switch (caller) {
    case Caller::StartButton:
        rig.armer(j);
        rig.w->ligne(j).start->click();
        break;
    case Caller::TimedRunStart: {
        // The window opens for an LE in phase 0 only: opened before its rest began.
        rig.armer(j);
        const u8 phase = std::exchange(M1.PhaseLE[std::size_t(j)], u8(0));
        OperationDuration *window = rig.openFor(j);
        M1.PhaseLE[std::size_t(j)] = phase;
        TimedRunRig::start(window, QStringLiteral("0"), QStringLiteral("30"));
        break;
    }
    case Caller::AllEnginesTurn:
        w.allRun = rig.openForAll();
        TimedRunRig::start(w.allRun, QStringLiteral("0"), QStringLiteral("30"));
        turnsUpTo(w.allRun, j);
        break;
    case Caller::AsymmetricWindow: {
        // 14:06 to 14:36 on the strip (480 twips an hour); the rig's day stands at 14:05:09.
        const auto i = std::size_t(j);
        rig.MainRunnerRig::armer(j, QStringLiteral("Asym"));
        M1.AsymBords[0][i] = 6768;
        M1.AsymBords[1][i] = 7008;
        rig.w->DessineAsymLE(j);
        M1.SurveillanceAsym[i] = 1;
        asOperatorClick([&rig, j](const OperatorStart &s) { rig.r->StartLE_Click(s, j); });
        rig.a(QStringLiteral("14:06:00"));
        break;
    }
    case Caller::HardwareTests: {
        TestsMateriel *t = forms().get<TestsMateriel>();
        t->Option2_Click(j);
        t->StartTestLE->click();
        break;
    }
    case Caller::StartAllItem:
        asOperatorClick([](const OperatorStart &s) { MListeStartAllLE_Click(s); });
        break;
    }
}

void comeInTheWait(TimedRunRig &rig, const QPointer<OperationDuration> &w, int j, InTheWait during)
{
    switch (during) {
    case InTheWait::ControllerStop:
        stopLE(j, StopKind::Controller);
        break;
    case InTheWait::Cancel:
        w->CANCELLEOpDuration->click();
        break;
    case InTheWait::Close:
        w->close();
        break;
    case InTheWait::LineAway:
    case InTheWait::LineGone:
        rig.lineOpen[std::size_t(j)] = false;
        break;
    case InTheWait::StopItem:
        M1.NumLESel = i16(j + 1);
        MListeMode_Click(5);
        break;
    case InTheWait::PaneStop:
        pressPane(j);
        rig.log->mnuStopLEx->trigger();
        break;
    case InTheWait::HardwareTestsStop: {
        TestsMateriel *t = forms().get<TestsMateriel>();
        t->Option2_Click(j);
        t->StoptTestLE->click();
        break;
    }
    case InTheWait::StopAll:
        rig.log->StoptAllLE->click();
        break;
    case InTheWait::AlarmPass:
        // Its ticks as its timer gives them: each tells the timed runs too.
        rig.rc->armStopAll();
        for (int k = 0; k < 8; ++k)
            QMetaObject::invokeMethod(&rig.rc->Timer16, "timeout", Qt::DirectConnection);
        break;
    case InTheWait::RowCancel:
        rig.r->Cancel_Click(j);
        break;
    case InTheWait::Nothing:
    case InTheWait::OperatorStart:
    case InTheWait::ReadNeverAnswered:
        break;
    }
    QCoreApplication::processEvents();
}
} // namespace

Q_DECLARE_METATYPE(Caller)
Q_DECLARE_METATYPE(LEState)
Q_DECLARE_METATYPE(InTheWait)

class OutcomeToldTest : public QObject {
    Q_OBJECT
private slots:
    void init() { StartProbe::setLimit(10000); }
    void cleanup()
    {
        StartProbe::restore();
        forms().unload<TestsMateriel>();
    }

    // Every caller of a start against the LE's states: what the operator sees (the start's
    // line, the refusal in the error list and in a warning, the all-engines row), then "Stop
    // All LE" clicked while that telling stands: it is taken, LE4 running beside stops, and
    // nothing starts the LE afterwards.
    void everyCallerOfAStart_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<LEState>("state");
        QTest::addColumn<bool>("started"); // its start went out: its line
        QTest::addColumn<bool>("told");    // its refusal in the error list and a warning
        QTest::addColumn<QString>("row");  // the all-engines row's text, "" for other callers
        struct Row {
            const char *name;
            Caller caller;
            LEState state;
            bool started, told;
            const char *row;
        };
        const Row rows[] = {
            {"Start button, idle", Caller::StartButton, LEState::Idle, true, false, ""},
            {"Start button, resting", Caller::StartButton, LEState::Resting, false, true, ""},
            {"Start button, line away", Caller::StartButton, LEState::LineAway, false, true, ""},
            {"timed run's START, idle", Caller::TimedRunStart, LEState::Idle, true, false, ""},
            {"timed run's START, resting", Caller::TimedRunStart, LEState::Resting, false, true, ""},
            {"timed run's START, line away", Caller::TimedRunStart, LEState::LineAway, false, true, ""},
            {"all-engines turn, idle", Caller::AllEnginesTurn, LEState::Idle, true, false, "Ready"},
            {"all-engines turn, resting", Caller::AllEnginesTurn, LEState::Resting, false, false, "resting"},
            {"all-engines turn, line away", Caller::AllEnginesTurn, LEState::LineAway, false, false, "not present"},
            {"Asymmetric window, idle", Caller::AsymmetricWindow, LEState::Idle, true, false, ""},
            {"Asymmetric window, resting", Caller::AsymmetricWindow, LEState::Resting, false, false, ""},
            {"Asymmetric window, line away", Caller::AsymmetricWindow, LEState::LineAway, false, false, ""},
            {"hardware tests' Start, idle", Caller::HardwareTests, LEState::Idle, true, false, ""},
            {"hardware tests' Start, resting", Caller::HardwareTests, LEState::Resting, false, true, ""},
            {"hardware tests' Start, line away", Caller::HardwareTests, LEState::LineAway, false, true, ""},
            {"Start All LE item, idle", Caller::StartAllItem, LEState::Idle, true, false, ""},
            {"Start All LE item, resting", Caller::StartAllItem, LEState::Resting, false, true, ""},
            // It passes over an LE whose line is away, as over one not there.
            {"Start All LE item, line away", Caller::StartAllItem, LEState::LineAway, false, false, ""},
        };
        for (int j : {0, 7})
            for (const Row &r : rows)
                QTest::addRow("LE%d, %s", j + 1, r.name)
                    << j << r.caller << r.state << r.started << r.told << QString::fromLatin1(r.row);
    }
    void everyCallerOfAStart()
    {
        QFETCH(int, j);
        QFETCH(Caller, caller);
        QFETCH(LEState, state);
        QFETCH(bool, started);
        QFETCH(bool, told);
        QFETCH(QString, row);
        World w(j, state);
        RealBoxes boxes;
        QVERIFY(w.other.running());
        const int startsBefore = w.le->starts();

        clickStart(w, caller, j);
        if (started)
            w.frames(6); // its read answered, its line written
        QCoreApplication::processEvents();

        QCOMPARE(lines(w.rig, starting(j)), started ? 1 : 0);
        QCOMPARE(w.rig.errors().contains(refused(j)), told);
        QCOMPARE(warningsShown().contains(refused(j)), told);
        if (!row.isEmpty())
            QVERIFY(rowReads(w.allRun, j, row));

        boxes.whileTheTellingStands([&] { systemClick(w.rig.log->StoptAllLE); });
        QVERIFY2(boxes.modal.isEmpty(), qPrintable(boxes.modal.join(QLatin1Char('|'))));
        w.frames(40); // past the rest
        QVERIFY(!w.other.running());
        QCOMPARE(lines(w.rig, off(kOther)), 1);
        QVERIFY(!w.le->running());
        QCOMPARE(w.le->starts() - startsBefore, started ? 1 : 0);
        QCOMPARE(lines(w.rig, off(j)), started ? 1 : 0);
    }

    // The all-engines turn of LE k against what comes in its wait: LE k resting at its turn (the
    // turn waits for the rest to end, then starts it with its read) or idle (the turn's start,
    // its 1 given with its click, waits for its read). The turn is over soon after, its row
    // reads what LE k does, and a minute later only what the turn or the operator started
    // runs: a watch starts no LE whose run the operator ended or whose turn never came, and a
    // line back within the rest is no refusal.
    void theAllEnginesTurnsWait_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<int>("rest"); // frames of rest at its turn, 0: idle, its read asked
        QTest::addColumn<InTheWait>("during");
        QTest::addColumn<int>("within");     // seconds by which the turn is over
        QTest::addColumn<QString>("row");    // its row's text; "" when the window is gone
        QTest::addColumn<bool>("runs");      // a minute later
        QTest::addColumn<int>("starts");     // the 1s its controller took
        QTest::addColumn<int>("startLines"); // "Starting LE"
        QTest::addColumn<int>("failedLines"); // "Start failed"
        QTest::addColumn<bool>("told");      // "Start refused" in the error list
        struct Row {
            const char *name;
            int rest;
            InTheWait during;
            int within;
            const char *row;
            bool runs;
            int starts, startLines, failedLines;
            bool told;
        };
        const Row rows[] = {
            {"resting, its rest ends", 8, InTheWait::Nothing, 15, "Ready", true, 1, 1, 0, false},
            // A controller holds its stop through its rest (its frames carry a 2): a stop of its
            // own, a fault's, ends nothing there.
            {"resting, its controller's stop", 8, InTheWait::ControllerStop, 15, "Ready", true, 1, 1, 0, false},
            {"resting, CANCEL", 8, InTheWait::Cancel, 15, "", false, 0, 0, 0, false},
            {"resting, the window closed", 8, InTheWait::Close, 15, "", false, 0, 0, 0, false},
            {"resting, its line away 2 s", 8, InTheWait::LineAway, 15, "Ready", true, 1, 1, 0, false},
            {"resting, its line gone", 8, InTheWait::LineGone, 110, "not started", false, 0, 0, 0, true},
            {"resting, a rest past its countdown", 1000, InTheWait::Nothing, 110, "not started", false, 0, 0, 0, true},
            {"resting, the operator's Start after the rest", 8, InTheWait::OperatorStart, 15, "running", true, 1, 1, 0,
             false},
            {"resting, the Stop item", 8, InTheWait::StopItem, 15, "not present", false, 0, 0, 0, false},
            {"resting, the pane's Stop LE", 8, InTheWait::PaneStop, 15, "not present", false, 0, 0, 0, false},
            {"resting, the hardware tests' Stop", 8, InTheWait::HardwareTestsStop, 15, "not present", false, 0, 0, 0,
             false},
            {"resting, Stop All LE", 8, InTheWait::StopAll, 15, "", false, 0, 0, 0, false},
            {"resting, an alarm's pass", 8, InTheWait::AlarmPass, 15, "", false, 0, 0, 0, false},
            {"resting, the row's Cancel", 8, InTheWait::RowCancel, 15, "not present", false, 0, 0, 0, false},
            {"idle, its read answered", 0, InTheWait::Nothing, 15, "Ready", true, 1, 1, 0, false},
            // Cancel stops nothing: the LE runs on its turn's 1, read, with its line.
            {"idle, the row's Cancel", 0, InTheWait::RowCancel, 15, "running", true, 1, 1, 0, false},
            // It runs unread on its turn's 1: its start says so in its line.
            {"idle, its read never answered", 0, InTheWait::ReadNeverAnswered, 15, "running", true, 1, 0, 1, false},
            {"idle, CANCEL", 0, InTheWait::Cancel, 15, "", true, 1, 1, 0, false},
            {"idle, the Stop item", 0, InTheWait::StopItem, 15, "stopped", false, 1, 0, 0, false},
        };
        for (int j : {0, 7})
            for (const Row &r : rows)
                QTest::addRow("LE%d %s", j + 1, r.name)
                    << j << r.rest << r.during << r.within << QString::fromLatin1(r.row) << r.runs << r.starts
                    << r.startLines << r.failedLines << r.told;
    }
    void theAllEnginesTurnsWait()
    {
        QFETCH(int, j);
        QFETCH(int, rest);
        QFETCH(InTheWait, during);
        QFETCH(int, within);
        QFETCH(QString, row);
        QFETCH(bool, runs);
        QFETCH(int, starts);
        QFETCH(int, startLines);
        QFETCH(int, failedLines);
        QFETCH(bool, told);
        TimedRunRig rig;
        RealController le(rig, j, rest > 0 ? 6 : 0);
        if (rest > 0) {
            le.restFor(rest);
            le.frame(); // its rest counted on the PC, its controller's stop with it
        }
        le.readDelay = during == InTheWait::ReadNeverAnswered ? RealController::kNever : 2;
        QPointer<OperationDuration> w = rig.openForAll();
        TimedRunRig::start(w, QStringLiteral("0"), QStringLiteral("30"));
        turnsUpTo(w, j);
        if (rest > 0) {
            QVERIFY(w->restWait.isActive());
            QVERIFY(rowReads(w, j, QStringLiteral("resting")));
            QVERIFY(!rig.rc->startUnderway());
        } else {
            QVERIFY(StartProbe::asked(j));
        }

        // A second: its controller's frame while its line is there, what comes then, the
        // turn's wait, the supervisor's tick.
        const auto second = [&](int s) {
            if (rig.lineOpen[std::size_t(j)])
                le.frame();
            if (s == 1)
                comeInTheWait(rig, w, j, during);
            if (during == InTheWait::LineAway && s == 3)
                rig.lineOpen[std::size_t(j)] = true;
            if (during == InTheWait::ReadNeverAnswered && s == 3)
                StartProbe::timeOut(j);
            // The operator starts it the moment its rest is over, and it runs before the turn's
            // next second.
            if (during == InTheWait::OperatorStart && le.phase() == 0 && le.starts() == 0) {
                rig.armer(j);
                rig.w->ligne(j).start->click();
                le.frames(2);
                QCOMPARE(le.phase(), 2);
            }
            if (w && w->restWait.isActive())
                w->restWaitTick();
            rig.second();
        };
        const auto turnOver = [&] {
            return !rig.rc->startUnderway() && (!w || w->isHidden() || w->IndexDemarrageToutes > j);
        };
        int s = 0;
        while (!turnOver() && s < within)
            second(++s);
        QVERIFY2(turnOver(), qPrintable(QStringLiteral("still waiting after %1 s").arg(s)));
        if (row.isEmpty() || j == 7)
            QVERIFY(!w || w->isHidden());
        else
            QCOMPARE(int(w->IndexDemarrageToutes), j + 1);
        if (!row.isEmpty() && w)
            QVERIFY(rowReads(w, j, row));

        // A minute and more after its wait: past any watch's restart.
        for (int k = 0; k < 100; ++k)
            second(s + 1 + k);
        QCOMPARE(le.running(), runs);
        QCOMPARE(le.starts(), starts);
        QCOMPARE(lines(rig, starting(j)), startLines);
        QCOMPARE(lines(rig, failed(j)), failedLines);
        QCOMPARE(rig.errors().contains(refused(j)), told);
        QCOMPARE(rig.errors().filter(QStringLiteral("restart")), QStringList{});
    }

    // The all-engines run's row of an LE, by how its turn went: its start went out, its read
    // got no parameters in time (the LE runs on its 1 all the same), the LE was stopped during that read, it ran already, it
    // rests and the turn waits, its line was away, or its line went while the turn waited.
    void theAllEnginesRowOfEachTurnsEnd_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<QString>("turn");
        QTest::addColumn<QString>("row");
        const std::pair<const char *, const char *> turns[] = {
            {"started", "Ready"},    {"read timed out", "running"},   {"stopped in its read", "stopped"},
            {"running", "running"},  {"resting", "resting"},         {"line away", "not present"},
            {"line gone in its rest", "not started"}};
        // LE8's row goes with the window its turn's end unloads: LE7's is the last that stays.
        for (int j : {0, 6})
            for (const auto &[turn, row] : turns)
                QTest::addRow("LE%d, %s", j + 1, turn) << j << QString::fromLatin1(turn) << QString::fromLatin1(row);
    }
    void theAllEnginesRowOfEachTurnsEnd()
    {
        QFETCH(int, j);
        QFETCH(QString, turn);
        QFETCH(QString, row);
        TimedRunRig rig;
        const bool resting = turn == QLatin1String("resting") || turn == QLatin1String("line gone in its rest");
        RealController le(rig, j, turn == QLatin1String("running") ? 3 : resting ? 6 : 0);
        if (resting) {
            le.restFor(1000);
            le.frame();
        }
        if (turn == QLatin1String("read timed out"))
            le.readDelay = RealController::kNever;
        if (turn == QLatin1String("stopped in its read"))
            le.readDelay = 3; // the parameters come after the stop
        QPointer<OperationDuration> w = rig.openForAll();
        TimedRunRig::start(w, QStringLiteral("0"), QStringLiteral("30"));
        if (turn == QLatin1String("line away"))
            rig.lineOpen[std::size_t(j)] = false;
        turnsUpTo(w, j);
        if (turn == QLatin1String("read timed out")) {
            le.frames(2);
            QVERIFY(StartProbe::asked(j));
            StartProbe::timeOut(j);
        } else if (turn == QLatin1String("stopped in its read")) {
            QVERIFY(StartProbe::asked(j));
            M1.NumLESel = i16(j + 1);
            MListeMode_Click(5);
        } else if (turn == QLatin1String("line gone in its rest")) {
            rig.lineOpen[std::size_t(j)] = false;
            for (int k = 0; k < 120 && w && w->restWait.isActive(); ++k)
                w->restWaitTick();
        }
        le.frames(6);
        QVERIFY(rowReads(w, j, row));
    }

    // A controller that sends its frames on its own clock: the frame after the reply that
    // carried a start's 1 may still show it idle. After a Cancel (its command 0), "Stop All LE"
    // given before its next frame still finds the LE running, stops it and writes its line.
    void aOneIsCountedUntilTheControllerHasTakenIt_data()
    {
        QTest::addColumn<int>("j");
        QTest::newRow("LE1") << 0;
        QTest::newRow("LE8") << 7;
    }
    void aOneIsCountedUntilTheControllerHasTakenIt()
    {
        QFETCH(int, j);
        MainRunnerRig rig;
        RealController le(rig, j);
        le.late = true;
        le.readDelay = RealController::kNever;
        rig.armer(j, QStringLiteral("Normal"));
        rig.w->ligne(j).start->click();
        le.frame(); // its reply carries the 1
        QCOMPARE(le.phase(), 0);
        rig.r->Cancel_Click(j);
        le.frame(); // sent before it took that reply: still idle; it takes the 1 now
        QVERIFY(le.running());
        QCOMPARE(int(M1.PhaseLE[std::size_t(j)]), 0);
        rig.log->StoptAllLE->click();
        le.frames(4);
        QVERIFY2(!le.running(), qPrintable(QString::number(le.phase())));
        QCOMPARE(lines(rig, off(j)), 1);
    }
};
ORBELA_TEST(OutcomeToldTest)

#include "tst_outcometold.moc"
