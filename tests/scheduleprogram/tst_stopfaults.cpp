// Paths on which a stop once lapsed or was logged wrongly, each played on the stop model's
// world (modelworld.h) as a fixed sequence: the model's rules must hold all along.
#include "modelworld.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "state/mainview.h"
#include "testmain.h"

#include <QTest>

#include <vector>

using namespace modelworld;

Q_DECLARE_METATYPE(modelworld::Setup)
Q_DECLARE_METATYPE(std::vector<modelworld::Step>)
Q_DECLARE_METATYPE(modelworld::Action)
Q_DECLARE_METATYPE(modelworld::Step)
Q_DECLARE_METATYPE(std::vector<modelworld::Action>)

namespace {
Step step(Kind kind, int le = 0, int n = 0, std::vector<Action> during = {})
{
    return {{kind, le, n}, std::move(during)};
}

Setup setup(const QString &timeOfDay, bool lfc2 = false,
              std::array<bool, 8> lineOpen = {true, true, true, true, true, true, true, true})
{
    Setup d;
    d.lineOpen = lineOpen;
    d.lfc2 = lfc2;
    d.timeOfDay = QTime::fromString(timeOfDay, QStringLiteral("HH:mm:ss"));
    return d;
}

// The run commands the program sends each LE's controller while it listens.
class Listener {
public:
    explicit Listener(World &m) : world(m)
    {
        world.listener = [this](int j, const QByteArray &r) {
            if (r.size() > 2)
                commands[std::size_t(j)].push_back(static_cast<unsigned char>(r.at(2)));
        };
    }
    ~Listener() { world.listener = nullptr; }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;
    const std::vector<int> &de(int j) const { return commands[std::size_t(j)]; }

private:
    World &world;
    std::array<std::vector<int>, 8> commands;
};

// Plays the steps on the world judged by the replies and the log alone, where the model's
// rules do not hold: its verdict is dropped after each second, so that no step ends early.
void playWithoutModel(World &world, const std::vector<Step> &steps)
{
    for (const Step &e : steps) {
        const bool timeOnly = (e.a.kind == Kind::Seconds || e.a.kind == Kind::Minutes) && e.during.empty();
        for (int n = 0; n < (timeOnly ? e.a.n : 1); ++n) {
            world.play({timeOnly ? step(e.a.kind, e.a.le, 1) : e});
            world.referee = RunModel{};
        }
    }
}

// The activity-log lines that end with `fin`.
int lignes(const QString &fin)
{
    const QStringList l =
        textfile::readLines(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt"))).value_or(QStringList());
    return int(std::count_if(l.begin(), l.end(), [&](const QString &t) { return t.endsWith(fin); }));
}

} // namespace

class StopFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void sequenceKeepsTheRules_data()
    {
        QTest::addColumn<Setup>("d");
        QTest::addColumn<std::vector<Step>>("steps");
        // LE3 = index 2.
        QTest::newRow("hardware tests' Stop ends the automatic runs")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::Start, 2), step(Kind::Seconds, 2, 6),
                                  step(Kind::TestsStop, 2), step(Kind::Seconds, 2, 65), step(Kind::Seconds, 2, 65)};
        QTest::newRow("all-engines run's end reaches a closed line")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::AllEnginesStart, 0, 5), step(Kind::Seconds, 0, 30),
                                  step(Kind::LineAwayToEnd, 1, 10), step(Kind::Seconds, 1, 5)};
        QTest::newRow("controller's stop during the light control's restart")
            << setup(QStringLiteral("09:59:05"), true)
            << std::vector<Step>{step(Kind::Edit, 0), step(Kind::Mode, 0, 3), step(Kind::Start, 0),
                                  step(Kind::Minutes, 0, 1), step(Kind::Seconds, 0, 8), step(Kind::Light, 0, 90),
                                  step(Kind::Seconds, 0, 8), step(Kind::Light, 0, 40),
                                  step(Kind::Seconds, 0, 3, {{Kind::Code, 0, 4}}), step(Kind::Seconds, 0, 15)};
        QTest::newRow("the Normal item at rest ends the timed run its watch then restarts")
            << setup(QStringLiteral("00:54:30"))
            << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::TimedRun, 2, 7), step(Kind::Seconds, 2, 8),
                                  step(Kind::ControllerStop, 2, 0), step(Kind::Seconds, 4, 3), step(Kind::Minutes, 2, 5),
                                  step(Kind::Mode, 2, 1), step(Kind::Seconds, 2, 15), step(Kind::Seconds, 5, 65)};
        QTest::newRow("Stop All LE after a Symmetric half's end on a line away")
            << setup(QStringLiteral("13:50:37"), true)
            << std::vector<Step>{step(Kind::Mode, 0, 2), step(Kind::Edit, 0), step(Kind::Start, 0),
                                  step(Kind::Seconds, 0, 8), step(Kind::Line, 0), step(Kind::Seconds, 3, 65),
                                  step(Kind::Line, 0), step(Kind::StopAllButton, 2)};
        QTest::newRow("a Cancel after the turn that restarted a window-stopped LE1, its line away at the end")
            << setup(QStringLiteral("22:42:12"), false, {true, true, false, true, true, false, true, true})
            << std::vector<Step>{step(Kind::Mode, 0, 3), step(Kind::Edit, 0), step(Kind::Start, 0),
                                  step(Kind::Minutes, 0, 3), step(Kind::AllEnginesStart, 0, 5), step(Kind::Mode, 5, 1),
                                  step(Kind::Midnight, 2), step(Kind::Seconds, 7, 15), step(Kind::Cancel, 0),
                                  step(Kind::LineAwayToEnd, 0, 30), step(Kind::Seconds, 4, 30)};
        QTest::newRow("an arming after a timed run is not ended by it")
            << setup(QStringLiteral("12:00:05"))
            << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::TimedRun, 2, 5), step(Kind::Seconds, 2, 8),
                                  step(Kind::Mode, 2, 3), step(Kind::Minutes, 2, 8)};
        QTest::newRow("LE1's window closes after the pane's Stop LE")
            << setup(QStringLiteral("09:59:05"))
            << std::vector<Step>{step(Kind::Edit, 0), step(Kind::Mode, 0, 3), step(Kind::Start, 0),
                                  step(Kind::Minutes, 0, 2), step(Kind::StopLE, 0), step(Kind::Minutes, 0, 4)};
        QTest::newRow("a Normal timed run stopped in its start shows no bar of an older count")
            << setup(QStringLiteral("12:04:34"), false, {false, true, true, true, false, true, true, true})
            << std::vector<Step>{step(Kind::Edit, 2),         step(Kind::Mode, 2, 2), step(Kind::Start, 2),
                                  step(Kind::Seconds, 2, 8),    step(Kind::Code, 2, 3), step(Kind::Mode, 2, 1),
                                  step(Kind::Seconds, 5, 5),    step(Kind::TimedRun, 2, 6, {{Kind::Code, 2, 3}}),
                                  step(Kind::Seconds, 2, 15)};
        QTest::newRow("a window's close after Stop All leaves a newer start alone")
            << setup(QStringLiteral("01:49:45"), false, {false, true, true, true, true, true, true, true})
            << std::vector<Step>{step(Kind::Edit, 1), step(Kind::Mode, 1, 4), step(Kind::Start, 1),
                                  step(Kind::Seconds, 1, 8), step(Kind::Seconds, 6, 1), step(Kind::Seconds, 2, 1),
                                  step(Kind::Seconds, 1, 1),
                                  step(Kind::Seconds, 2, 5, {{Kind::StopAllButton, 6, 0}, {Kind::TestsStart, 1, 0}})};
        QTest::newRow("a start during a collective start that a stop ended stands")
            << setup(QStringLiteral("10:07:37"), false, {true, true, true, true, false, true, true, false})
            << std::vector<Step>{step(Kind::StartAll, 2, 0, {{Kind::StopAll, 5, 0}, {Kind::TestsStart, 0, 0}}),
                                  step(Kind::Minutes, 1, 2)};
        // A Symmetric run stopped by its controller, the Normal item while it comes to rest:
        // the Symmetric cycle must not stop the Normal run started after it.
        QTest::newRow("a Normal start after a Symmetric run is not ended by its cycle")
            << setup(QStringLiteral("00:49:05"), true, {true, true, true, true, false, true, false, true})
            << std::vector<Step>{step(Kind::Mode, 2, 2),      step(Kind::Edit, 2),      step(Kind::Start, 2),
                                  step(Kind::Seconds, 2, 8),  step(Kind::Code, 2, 6),     step(Kind::Mode, 2, 1),
                                  step(Kind::Minutes, 0, 4),   step(Kind::Seconds, 0, 8), step(Kind::Seconds, 2, 3),
                                  step(Kind::Seconds, 6, 5),  step(Kind::Start, 2),       step(Kind::Seconds, 0, 30)};
        QTest::newRow("a Normal timed run after a Symmetric run is not ended by its cycle")
            << setup(QStringLiteral("00:49:05"), false, {true, true, true, true, false, true, false, true})
            << std::vector<Step>{step(Kind::Mode, 2, 2),     step(Kind::Edit, 2),      step(Kind::Start, 2),
                                  step(Kind::Seconds, 2, 8), step(Kind::Code, 2, 6),     step(Kind::Mode, 2, 1),
                                  step(Kind::Seconds, 2, 8), step(Kind::TimedRun, 2, 5),    step(Kind::Seconds, 0, 65)};
        // The stop a collective start owed after its wait is still the next reply's when
        // START of the all-engines run comes before that reply.
        QTest::newRow("a collective start's stop is carried after a later START")
            << setup(QStringLiteral("14:58:09"), true, {false, true, true, true, true, true, true, true})
            << std::vector<Step>{step(Kind::StartAll, 4, 0, {{Kind::TestsStart, 2, 0}, {Kind::AlarmPass, 2, 0}}),
                                  step(Kind::AllEnginesStart, 2, 7), step(Kind::Seconds, 6, 8)};
        // The bar a tick showed for LE3's count is read against what counted at that tick,
        // not after the collective start that followed it in the same second.
        QTest::newRow("a collective start after a tick leaves the tick's bar to it")
            << setup(QStringLiteral("02:20:26"), false, {true, false, true, false, false, false, true, true})
            << std::vector<Step>{step(Kind::AllEnginesStart, 1, 6), step(Kind::Seconds, 0, 15),
                                  step(Kind::Code, 2, 4),             step(Kind::Seconds, 7, 5),
                                  step(Kind::Line, 2, 0),            step(Kind::Seconds, 3, 1, {{Kind::StartAll, 6, 0}})};
        QTest::newRow("a stop and a collective start during the light control's restart")
            << setup(QStringLiteral("10:09:10"), true)
            << std::vector<Step>{step(Kind::Mode, 0, 3),       step(Kind::Edit, 0),
                                  step(Kind::Start, 0),         step(Kind::Light, 0, 90),
                                  step(Kind::Seconds, 1, 65),  step(Kind::Light, 0, 59),
                                  step(Kind::Minutes, 1, 8, {{Kind::StopLE, 0, 0}, {Kind::StartAll, 1, 0}})};
        // A stop, then the normal item before the LE's controller has shown it left phase 0:
        // the Normal watch takes the stopped run's rest for the end of a run. It neither
        // shows its bar nor restarts the LE (an arming is no start).
        QTest::newRow("the normal item after the hardware tests' Stop restarts nothing")
            << setup(QStringLiteral("02:19:56"))
            << std::vector<Step>{step(Kind::TestsStart, 2), step(Kind::TestsStop, 2), step(Kind::Mode, 2, 1),
                                  step(Kind::Seconds, 2, 30), step(Kind::Seconds, 2, 60)};
        QTest::newRow("the Stop and normal items in LE3's window restart nothing")
            << setup(QStringLiteral("10:14:22"), true, {true, true, true, true, false, true, true, true})
            << std::vector<Step>{step(Kind::Mode, 2, 3),      step(Kind::Edit, 2),  step(Kind::Start, 2),
                                  step(Kind::Seconds, 2, 38), step(Kind::Mode, 2, 5), step(Kind::Mode, 2, 1),
                                  step(Kind::Minutes, 0, 6)};
        // Cancel inside LE1's started window: the next tick's close stops LE1 and logs it, and
        // LE2's window start in the same tick waits, with a Cancel inside that wait.
        QTest::newRow("LE1's window closes after Cancel inside another LE's start")
            << setup(QStringLiteral("10:39:05"), true, {true, true, true, true, true, false, true, true})
            << std::vector<Step>{step(Kind::Mode, 0, 3),     step(Kind::Edit, 0),     step(Kind::Seconds, 0, 8),
                                  step(Kind::Start, 0),       step(Kind::Seconds, 0, 3), step(Kind::Edit, 1),
                                  step(Kind::Mode, 1, 3),     step(Kind::Cancel, 0),     step(Kind::Start, 1),
                                  step(Kind::Minutes, 1, 1, {{Kind::Cancel, 2, 0}})};
        // A Symmetric start with no cycle drawn is refused: LE3 stays in the all-engines run.
        QTest::newRow("a refused Symmetric start leaves LE3 to the all-engines run's end")
            << setup(QStringLiteral("20:16:24"), true)
            << std::vector<Step>{step(Kind::AllEnginesStart, 3, 5), step(Kind::Mode, 2, 2), step(Kind::Start, 2),
                                  step(Kind::LineAwayToEnd, 3, 10)};
        // LE3's window stops it inside the all-engines run; its turn commands it again, and
        // Stop All LE inside that turn's wait logs the stop.
        QTest::newRow("Stop All LE inside the all-engines run's turn of an LE its window stopped")
            << setup(QStringLiteral("15:39:02"), true)
            << std::vector<Step>{step(Kind::Mode, 2, 3),     step(Kind::Edit, 2),           step(Kind::Start, 2),
                                  step(Kind::AllEnginesStart, 7, 7), step(Kind::Mode, 5, 2), step(Kind::Minutes, 2, 7),
                                  step(Kind::Seconds, 0, 3, {{Kind::StopAllButton, 0, 0}})};
        // Inside the collective start's wait for LE1, the hardware tests' Start and the
        // planning item of LE3: the collective start still starts LE3 at its turn.
        QTest::newRow("a collective start reaches an LE started and armed inside its wait")
            << setup(QStringLiteral("03:05:21"), true, {true, true, true, true, true, true, false, true})
            << std::vector<Step>{step(Kind::StartAll, 4, 0, {{Kind::TestsStart, 2, 0}, {Kind::Mode, 2, 4}}),
                                  step(Kind::Seconds, 6, 3)};
        // A collective start inside the all-engines run, ended by a pass before it reaches LE4
        // to LE8, or passing over LE2 whose line is away: they stay in the run and get its end.
        QTest::newRow("a collective start ended by a pass leaves the rest to the all-engines run")
            << setup(QStringLiteral("17:24:43"), false, {false, true, true, true, true, true, true, true})
            << std::vector<Step>{step(Kind::AllEnginesStart, 1, 7), step(Kind::Minutes, 2, 7),
                                  step(Kind::StartAll, 3, 0, {{Kind::AlarmPass, 0, 0}}), step(Kind::Minutes, 1, 2)};
        QTest::newRow("a collective start passes over a line away in the all-engines run")
            << setup(QStringLiteral("03:44:22"), true, {true, true, true, true, true, true, false, true})
            << std::vector<Step>{step(Kind::AllEnginesStart, 4, 5), step(Kind::Seconds, 0, 8),
                                  step(Kind::LineAwayToEnd, 1, 3, {{Kind::StartAll, 2, 0}}), step(Kind::Minutes, 2, 8)};
        // An item armed the Normal watch; a start that arms nothing started the LE, its
        // controller ended the run: the watch restarts it.
        QTest::newRow("the normal item's watch restarts a run the hardware tests started")
            << setup(QStringLiteral("20:37:49"), true, {true, true, true, true, false, true, true, true})
            << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::TestsStart, 2), step(Kind::ControllerStop, 2),
                                  step(Kind::Seconds, 1, 65)};
        QTest::newRow("the normal item's watch restarts a run the collective start began")
            << setup(QStringLiteral("16:54:54"))
            << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::StartAll, 7), step(Kind::Seconds, 0, 65),
                                  step(Kind::ControllerStop, 2), step(Kind::Seconds, 2, 65)};
        QTest::newRow("an item inside the collective start's wait arms the watch of its run")
            << setup(QStringLiteral("07:36:55"), true)
            << std::vector<Step>{step(Kind::StartAll, 3, 0, {{Kind::Mode, 2, 2}}), step(Kind::Seconds, 6, 8),
                                  step(Kind::ControllerStop, 2), step(Kind::Seconds, 2, 65)};
        // A collective start passes over LE2 whose line is away; back, LE2 joins the
        // all-engines run at its turn and gets its end.
        QTest::newRow("an LE the collective start passed over joins the all-engines run")
            << setup(QStringLiteral("23:42:48"), true, {true, false, true, true, true, true, true, true})
            << std::vector<Step>{step(Kind::Seconds, 0, 8), step(Kind::Seconds, 2, 3), step(Kind::AllEnginesStart, 0, 6),
                                  step(Kind::Seconds, 2, 1), step(Kind::StartAll, 6), step(Kind::Line, 1),
                                  step(Kind::Minutes, 5, 6)};
        // LE2's line is away at START: it keeps its Symmetric cycle, whose half stops it.
        QTest::newRow("a Symmetric run whose line is away at START keeps its cycle")
            << setup(QStringLiteral("10:59:20"))
            << std::vector<Step>{step(Kind::Mode, 1, 2),     step(Kind::Edit, 1),      step(Kind::Start, 1),
                                  step(Kind::Seconds, 1, 8), step(Kind::Line, 1),       step(Kind::Seconds, 2, 2),
                                  step(Kind::Seconds, 4, 8), step(Kind::Seconds, 4, 1), step(Kind::AllEnginesStart, 2, 5),
                                  step(Kind::Seconds, 0, 8), step(Kind::Line, 1),       step(Kind::Seconds, 5, 30),
                                  step(Kind::Seconds, 2, 3)};
        // Stop All LE inside the light control's restart wait: the restart had given LE1 1.
        QTest::newRow("Stop All LE inside LE1's light restart logs its stop")
            << setup(QStringLiteral("00:24:31"), true, {true, true, false, true, true, true, true, true})
            << std::vector<Step>{step(Kind::Mode, 0, 3),      step(Kind::Edit, 0),       step(Kind::Start, 0),
                                  step(Kind::Light, 0, 90),  step(Kind::Seconds, 5, 65), step(Kind::Light, 0, 59),
                                  step(Kind::Seconds, 2, 65, {{Kind::StopAllButton, 2, 0}})};
        // LE1's own timed run, the collective start over it, its line away over the run's end:
        // the end may stop it where no reply shows it, and Stop All LE then owes no line.
        QTest::newRow("Stop All LE after a timed end on a line away, the collective start over it")
            << setup(QStringLiteral("23:40:56"), true, {true, true, false, true, true, true, false, true})
            << std::vector<Step>{step(Kind::Mode, 0, 1),     step(Kind::TimedRun, 0, 5),   step(Kind::StartAll, 2),
                                  step(Kind::Seconds, 1, 2), step(Kind::LineAwayToEnd, 0, 8), step(Kind::StopAll, 1)};
        // LE1 stopped by its light control, then START of the all-engines run (no stop): the
        // light low again, the light control restarts LE1.
        QTest::newRow("LE1's light control restarts its own stop after START of the all-engines run")
            << setup(QStringLiteral("19:24:57"), true)
            << std::vector<Step>{step(Kind::Mode, 0, 3),     step(Kind::Edit, 0),      step(Kind::Start, 0),
                                  step(Kind::Seconds, 0, 8), step(Kind::Light, 0, 90), step(Kind::Seconds, 2, 5),
                                  step(Kind::AllEnginesStart, 7, 7), step(Kind::Light, 0, 40), step(Kind::Mode, 2, 3),
                                  step(Kind::Minutes, 2, 3)};
        // LE1's window schedule started after a stop, then the hardware tests' Start: the
        // schedule goes on, and its light control stops LE1 in the window.
        QTest::newRow("the hardware tests' Start keeps LE1's window schedule")
            << setup(QStringLiteral("12:04:43"), true)
            << std::vector<Step>{step(Kind::Mode, 0, 3),      step(Kind::TestsStop, 0), step(Kind::Edit, 0),
                                  step(Kind::Start, 0),        step(Kind::Light, 0, 90), step(Kind::TestsStart, 0),
                                  step(Kind::Seconds, 1, 65)};
        QTest::newRow("a pass during a collective start logs each stop once")
            << setup(QStringLiteral("10:00:05"), false, {false, true, true, false, false, false, false, false})
            << std::vector<Step>{step(Kind::StartAll, 0, 0, {{Kind::AlarmPass, 0, 0}}), step(Kind::Seconds, 0, 5)};
        // No stop-all pass without an alarm.
        QTest::newRow("Cancel runs no stop-all pass")
            << setup(QStringLiteral("17:58:52")) << std::vector<Step>{step(Kind::Cancel, 0), step(Kind::Seconds, 1, 5)};
        QTest::newRow("the normal watch restarts a run started after a stop")
            << setup(QStringLiteral("10:34:05"))
            << std::vector<Step>{step(Kind::Mode, 2, 5),      step(Kind::Mode, 2, 1),      step(Kind::Start, 2),
                                  step(Kind::Code, 2, 3),      step(Kind::Seconds, 2, 65), step(Kind::Seconds, 2, 15)};
        // LE3's line away at START of the all-engines run, back before its turn.
        QTest::newRow("an LE started while away at START stays out of the all-engines run")
            << setup(QStringLiteral("10:09:05"))
            << std::vector<Step>{step(Kind::Seconds, 2, 8), step(Kind::Line, 2),        step(Kind::AllEnginesStart, 0, 7),
                                  step(Kind::Mode, 2, 1),     step(Kind::Start, 2),        step(Kind::Seconds, 2, 2),
                                  step(Kind::Line, 2),       step(Kind::Minutes, 2, 8)};
        QTest::newRow("the turn ends the LE's own timed run")
            << setup(QStringLiteral("10:34:05"))
            << std::vector<Step>{step(Kind::Mode, 2, 1),     step(Kind::TimedRun, 2, 5),     step(Kind::Line, 2),
                                  step(Kind::AllEnginesStart, 0, 7), step(Kind::Line, 2), step(Kind::Seconds, 2, 65),
                                  step(Kind::Minutes, 2, 8)};
        QTest::newRow("the turn ends the LE's Symmetric cycle")
            << setup(QStringLiteral("10:19:05"))
            << std::vector<Step>{step(Kind::Mode, 2, 2),     step(Kind::Edit, 2),       step(Kind::Start, 2),
                                  step(Kind::Line, 2),       step(Kind::AllEnginesStart, 0, 7), step(Kind::Line, 2),
                                  step(Kind::Seconds, 2, 65)};
        // START of the all-engines run keeps LE1's Asymmetric schedule: its window starts LE1,
        // its turn runs it, and the window's close stops it with its line.
        QTest::newRow("a window's close inside the all-engines run stops LE1")
            << setup(QStringLiteral("10:44:05"), true, {true, true, true, true, true, true, true, false})
            << std::vector<Step>{step(Kind::Edit, 0),      step(Kind::Mode, 0, 3), step(Kind::Start, 0),
                                  step(Kind::Code, 0, 4),      step(Kind::AllEnginesStart, 2, 7),
                                  step(Kind::Mode, 4, 3),      step(Kind::LineAwayToEnd, 5, 19)};
        // The collective start passes over LE3, its line away: LE3's Symmetric cycle goes on
        // and its half ends stop it.
        QTest::newRow("a collective start that passes over a line away keeps the Symmetric cycle")
            << setup(QStringLiteral("14:35:49"), false, {true, true, true, true, true, true, false, true})
            << std::vector<Step>{step(Kind::Mode, 2, 2),   step(Kind::Edit, 2),     step(Kind::Start, 2),
                                  step(Kind::Seconds, 2, 8), step(Kind::StartAll, 3, 0, {{Kind::Line, 2, 0}}),
                                  step(Kind::Seconds, 3, 65), step(Kind::AllEnginesStart, 7, 7),
                                  step(Kind::StartAll, 1),  step(Kind::StartAll, 0), step(Kind::LineAwayToEnd, 2, 4),
                                  step(Kind::Seconds, 2, 15)};
        // LE2's window closes while its line is away: its command is 2, and Stop All LE, with
        // the line back, leaves it alone.
        QTest::newRow("Stop All LE after a window's close on a line away")
            << setup(QStringLiteral("11:19:55"), false, {true, true, false, true, true, true, true, true})
            << std::vector<Step>{step(Kind::Mode, 1, 4),     step(Kind::Edit, 1),   step(Kind::Start, 1),
                                  step(Kind::Seconds, 1, 8), step(Kind::Line, 1),    step(Kind::Minutes, 2, 8),
                                  step(Kind::Line, 1),       step(Kind::StopAllButton, 2)};
        // The hardware tests' Start inside LE1's window start: the controller's stop code in
        // its next frame replaces the 1, and the window's close logs LE1's stop.
        QTest::newRow("the hardware tests' Start in LE1's window start, then the stop code")
            << setup(QStringLiteral("16:42:00"), true, {true, true, true, true, true, true, true, false})
            << std::vector<Step>{step(Kind::Mode, 0, 3),      step(Kind::Edit, 0),       step(Kind::Seconds, 0, 8),
                                  step(Kind::Minutes, 0, 1),   step(Kind::Seconds, 0, 13), step(Kind::Start, 0),
                                  step(Kind::Seconds, 0, 16), step(Kind::Code, 0, 5),
                                  step(Kind::Minutes, 5, 4, {{Kind::TestsStart, 0, 0}}), step(Kind::Seconds, 7, 65),
                                  step(Kind::Seconds, 6, 15), step(Kind::Seconds, 0, 65)};
        // LE1 Cancelled in the all-engines run, then started by the collective start, its line
        // away over the run's end: the end may stop it when the line is back, or not.
        QTest::newRow("Cancel and the collective start in the all-engines run, the line away at its end")
            << setup(QStringLiteral("22:04:34"), true, {true, true, true, true, true, true, true, false})
            << std::vector<Step>{step(Kind::AllEnginesStart, 5, 6), step(Kind::Cancel, 0), step(Kind::StartAll, 0),
                                  step(Kind::Seconds, 2, 1),         step(Kind::LineAwayToEnd, 0, 10),
                                  step(Kind::Seconds, 2, 1)};
        // LE2's Planning schedule, its turn in the all-engines run running it before its window
        // opens: the window's step counts it started, and its close stops it; Stop All LE inside
        // a wait of that tick leaves it alone.
        QTest::newRow("a window opening on an LE the all-engines run started closes with its 2")
            << setup(QStringLiteral("13:39:31"), true, {true, true, false, true, true, true, true, false})
            << std::vector<Step>{step(Kind::Mode, 1, 4),      step(Kind::Edit, 1),      step(Kind::Start, 1),
                                  step(Kind::AllEnginesStart, 1, 7), step(Kind::Mode, 7, 4),
                                  step(Kind::Seconds, 2, 15), step(Kind::Minutes, 2, 4),
                                  step(Kind::LineAwayToEnd, 0, 28, {{Kind::StopAllButton, 1, 0}})};
        // LE2's controller stops it at rest after START, then Cancel: the run never ran it, and
        // its end on a line away may pass it by.
        QTest::newRow("Cancel of an LE the all-engines run never ran, the line away at its end")
            << setup(QStringLiteral("10:39:05"), true, {true, true, true, false, true, true, true, true})
            << std::vector<Step>{step(Kind::AllEnginesStart, 0, 7), step(Kind::Code, 1, 3), step(Kind::Seconds, 3, 3),
                                  step(Kind::Cancel, 1),              step(Kind::Seconds, 1, 1),
                                  step(Kind::LineAwayToEnd, 1, 27),        step(Kind::Seconds, 1, 15)};
        // LE1's window starts it in the all-engines run and its light control stops it in the
        // same tick; "Stop All LE" then finds its command 2 already and writes no line for it.
        QTest::newRow("Stop All LE after the light control's stop in the window's first tick")
            << setup(QStringLiteral("10:55:29"), true)
            << std::vector<Step>{step(Kind::Mode, 0, 3),     step(Kind::Edit, 0),       step(Kind::Start, 0),
                                  step(Kind::Seconds, 0, 8), step(Kind::Light, 0, 90),  step(Kind::AllEnginesStart, 2, 6),
                                  step(Kind::Seconds, 0, 2), step(Kind::Minutes, 5, 6),   step(Kind::Seconds, 0, 2),
                                  step(Kind::Seconds, 0, 1), step(Kind::Mode, 1, 1),
                                  step(Kind::Seconds, 0, 3, {{Kind::StopAllButton, 2, 0}})};
        // The planing item inside the start of LE1's Asymmetric window: the window still
        // starts LE1 (its light on), an alarm's pass stops it, and the Start button starts
        // the Planning schedule. Nothing closes the Asymmetric window then: its runner no
        // longer runs for LE1, and the Planning window is the new start's own.
        QTest::newRow("a Planning start after an alarm stopped LE1's Asymmetric window")
            << setup(QStringLiteral("05:43:01"), true)
            << std::vector<Step>{step(Kind::Edit, 0),      step(Kind::Minutes, 0, 1), step(Kind::Mode, 0, 3),
                                  step(Kind::StopLE, 0),      step(Kind::Start, 0),      step(Kind::TestsStart, 2),
                                  step(Kind::Seconds, 0, 65, {{Kind::Mode, 0, 4}}),     step(Kind::QthAlarm, 2, 128),
                                  step(Kind::Seconds, 0, 65), step(Kind::Start, 0),     step(Kind::Minutes, 3, 2)};
        // ... and the Planning window that the Start button took over from there closes after
        // a stop: the light state the Asymmetric start left stays, only its own end clears it.
        QTest::newRow("LE1's Planning window closes after an Asymmetric start left its light on")
            << setup(QStringLiteral("05:43:01"), true)
            << std::vector<Step>{step(Kind::Edit, 0),      step(Kind::Minutes, 0, 1), step(Kind::Mode, 0, 3),
                                  step(Kind::StopLE, 0),      step(Kind::Start, 0),
                                  step(Kind::Seconds, 0, 65, {{Kind::Mode, 0, 4}}),     step(Kind::Start, 0),
                                  step(Kind::Minutes, 3, 2),   step(Kind::TestsStop, 0), step(Kind::Seconds, 1, 2)};
        // A window whose start still waits at its close (LE2 silent) closes then, with its 2:
        // no 1 after the window.
        {
            Setup d = setup(QStringLiteral("10:49:05"), false, {true, true, true, true, true, false, true, true});
            d.delay = {3, kSilent, 0, 0, 0, 0, 0, 0};
            QTest::newRow("LE2's Planning window closes while its start waits") << d
                << std::vector<Step>{step(Kind::Edit, 1), step(Kind::Minutes, 1, 1), step(Kind::Seconds, 1, 15),
                                      step(Kind::Seconds, 1, 30), step(Kind::Minutes, 0, 4), step(Kind::Mode, 1, 4),
                                      step(Kind::Start, 1), step(Kind::Seconds, 2, 8)};
        }
        {
            Setup d = setup(QStringLiteral("22:13:48"), true, {true, true, false, true, false, true, true, true});
            d.delay = {12, 0, 0, 0, 0, 0, 0, 0};
            // The trace pane's Stop LE and Start again while the window's start waits: that
            // start's end leaves the new schedule's window to start LE1 at its next tick.
            QTest::newRow("Stop LE and Start again while LE1's window start waits") << d
                << std::vector<Step>{step(Kind::Mode, 0, 3), step(Kind::Edit, 0), step(Kind::Start, 0),
                                      step(Kind::Seconds, 0, 8), step(Kind::Minutes, 0, 1), step(Kind::Seconds, 0, 8),
                                      step(Kind::Mode, 0, 3), step(Kind::StopLE, 0), step(Kind::Start, 0),
                                      step(Kind::Minutes, 2, 8)};
        }
        {
            Setup d = setup(QStringLiteral("21:56:37"), true, {true, true, false, true, true, true, true, true});
            d.delay = {0, kSilent, 0, 0, 0, 0, 0, 0};
            // The hardware tests' Start takes LE1 over from its window's start, then Cancel:
            // the window never started LE1, and its end gives no stop.
            QTest::newRow("the hardware tests' Start and Cancel while LE1's window start waits") << d
                << std::vector<Step>{step(Kind::Mode, 0, 3), step(Kind::Edit, 0), step(Kind::Start, 0),
                                      step(Kind::Minutes, 0, 4, {{Kind::TestsStart, 0, 0}, {Kind::Cancel, 0, 0}}),
                                      step(Kind::Seconds, 0, 30)};
        }
        // "Start All LE" right after the hardware tests started LE3 keeps LE3's 1 (its frames
        // do not show it running yet): "Stop All LE" during it stops LE3 with its line.
        QTest::newRow("Stop All LE while Start All LE waits for an LE the hardware tests started")
            << setup(QStringLiteral("10:14:05"), false, {true, true, true, true, true, true, true, false})
            << std::vector<Step>{step(Kind::Line, 2), step(Kind::AllEnginesStart, 0, 7), step(Kind::Seconds, 0, 40),
                                  step(Kind::Minutes, 0, 6), step(Kind::Line, 2), step(Kind::TestsStart, 2),
                                  step(Kind::StartAll, 6, 0, {{Kind::StopAll, 1, 0}}), step(Kind::Minutes, 1, 2)};
        {
            Setup d = setup(QStringLiteral("10:09:05"));
            d.delay = {kSilent, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("LE1's Asymmetric window closes while its start waits") << d
                << std::vector<Step>{step(Kind::Seconds, 2, 6), step(Kind::Seconds, 2, 10), step(Kind::Seconds, 0, 9),
                                      step(Kind::Edit, 0), step(Kind::Seconds, 2, 8), step(Kind::Minutes, 4, 2),
                                      step(Kind::Mode, 0, 3), step(Kind::Seconds, 2, 15), step(Kind::Minutes, 1, 3),
                                      step(Kind::Start, 0), step(Kind::Seconds, 7, 15)};
        }
        // The hardware tests start LE5 just before "Start All LE"; "Stop All LE" while it waits
        // for LE1 stops LE5 too.
        QTest::newRow("Stop All LE while Start All LE waits, an LE just started by the hardware tests")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::TestsStart, 4), step(Kind::StartAll, 0, 0, {{Kind::StopAll, 1, 0}}),
                                  step(Kind::Seconds, 1, 5)};
        {
            Setup d = setup(QStringLiteral("10:14:05"), true);
            d.delay = {0, 0, 0, 0, kSilent, 0, 0, 0};
            // LE5 silent: the collective start's turn of LE5 asks when the hardware tests' start
            // has failed, its request joining the read carried ten seconds before, in a minute
            // step; it goes again at LE5's next frame.
            QTest::newRow("Start All LE's turn of a silent LE after its earlier start failed")
                << d << std::vector<Step>{step(Kind::TestsStart, 4), step(Kind::StartAll, 6), step(Kind::Minutes, 2, 1)};
        }
        // The seeds of the long runs on 72b267a.
        {
            Setup d = setup(QStringLiteral("10:09:05"), true, {true, true, true, true, true, false, true, false});
            d.delay = {0, 12, 0, 0, 0, 0, 0, 0};
            // "Start All LE" waits for LE2; the pane's Stop LE of LE3, the hardware tests' Start
            // of LE3, then LE3's controller reports a fault: the collective start's turn of LE3
            // starts it anew (an operator's start came after the pane's stop).
            QTest::newRow("Start All LE reaches an LE stopped and started again in its wait, its controller's stop before the turn (seed 5129864)") << d
                << std::vector<Step>{step(Kind::StartAll, 0), step(Kind::StopLE, 2, 0, {{Kind::Code, 2, 4}}),
                                      step(Kind::TestsStart, 2)};
        }
        // LE1's Symmetric half ends while its line is away; the line comes back and START of
        // the all-engines run comes before its next reply, which carries the half end's 2.
        QTest::newRow("a Symmetric half's 2 waiting for its line, START of the all-engines run (seed 5205827)")
            << setup(QStringLiteral("12:29:41"), true)
            << std::vector<Step>{step(Kind::Mode, 0, 2), step(Kind::Edit, 0), step(Kind::Start, 0),
                                  step(Kind::Seconds, 0, 8), step(Kind::Seconds, 1, 15), step(Kind::Line, 0),
                                  step(Kind::Seconds, 2, 8), step(Kind::Seconds, 1, 30), step(Kind::Line, 0),
                                  step(Kind::AllEnginesStart, 0, 5), step(Kind::Seconds, 0, 8)};
        {
            Setup d = setup(QStringLiteral("10:14:05"), false, {true, true, true, true, false, true, true, true});
            d.delay = {0, kSilent, 0, 0, 0, 0, 0, 0};
            // A stop ended "Start All LE" and a new click started it again in the same step: the
            // new one's start of the silent LE asks after the stop and fails at its limit.
            QTest::newRow("Start All LE again after Stop All LE ended it, a silent LE (seed 5223343)") << d
                << std::vector<Step>{step(Kind::Line, 4), step(Kind::Seconds, 3, 1), step(Kind::StartAll, 2),
                                      step(Kind::Mode, 4, 1), step(Kind::Start, 4),
                                      step(Kind::AllEnginesStart, 1, 7, {{Kind::StopAllButton, 7, 0}}),
                                      step(Kind::Minutes, 5, 3, {{Kind::StartAll, 0, 0}})};
        }
        {
            Setup d = setup(QStringLiteral("14:38:48"), true);
            d.delay = {2, 0, 0, 0, 0, 0, 0, 0};
            // LE1's light control stops LE1, restarts it after the operator's Start, logs
            // "Starting LE (auto)"; LE1's controller asks to stop at its next frame.
            QTest::newRow("the light control's restart ends, then LE1's controller asks to stop (seed 5232727)") << d
                << std::vector<Step>{step(Kind::Mode, 0, 3), step(Kind::Edit, 0), step(Kind::Start, 0),
                                      step(Kind::Seconds, 0, 8), step(Kind::Minutes, 0, 1), step(Kind::Seconds, 0, 8),
                                      step(Kind::Mode, 0, 3), step(Kind::Light, 0, 90), step(Kind::Seconds, 0, 5),
                                      step(Kind::Light, 0, 59), step(Kind::Start, 0), step(Kind::Seconds, 0, 8),
                                      step(Kind::ControllerStop, 0, 0)};
        }
        {
            Setup d = setup(QStringLiteral("22:04:09"), true, {true, true, true, true, false, true, true, true});
            d.delay = {3, 0, 0, 0, 0, 0, 0, 0};
            // LE1's light control restarts LE1 (its 1 out, its read answered 3 s late); the
            // Asymmetric item comes before the restart's end, which still logs its line.
            QTest::newRow("the Asymmetric item during the light control's restart (seed 6214782)") << d
                << std::vector<Step>{step(Kind::Mode, 0, 3), step(Kind::Edit, 0), step(Kind::Start, 0),
                                      step(Kind::Light, 0, 90), step(Kind::Minutes, 0, 1), step(Kind::Seconds, 0, 15),
                                      step(Kind::Light, 0, 59), step(Kind::Seconds, 0, 5), step(Kind::Mode, 0, 3)};
        }
        {
            Setup d = setup(QStringLiteral("10:19:05"), false, {false, true, true, true, true, false, true, true});
            d.delay = {0, 3, 0, 0, 0, 0, 0, 0};
            // LE2's Planning window started, its controller's stop in the start's wait, the
            // jump to midnight, the hardware tests' Start of LE2: the window's close at the next
            // tick stops that start in its wait, which ends with no line.
            QTest::newRow("a window's close stops the hardware tests' start in its wait (seed 5403638)") << d
                << std::vector<Step>{step(Kind::Mode, 1, 4), step(Kind::Edit, 1), step(Kind::Start, 1),
                                      step(Kind::Minutes, 1, 1), step(Kind::Code, 1, 4), step(Kind::Seconds, 1, 15),
                                      step(Kind::Midnight, 0), step(Kind::TestsStart, 1)};
        }
        {
            Setup d = setup(QStringLiteral("10:14:05"));
            d.delay = {3, 0, 0, 0, 0, 0, 0, 0};
            // The hardware tests' Start of LE6 inside "Start All LE"'s wait, just before the
            // all-engines run's end, which stops LE6 (it may: the operator started it otherwise
            // since the run took it in): that start ends with no line.
            QTest::newRow("the all-engines run's end stops the hardware tests' start in its wait (seed 5500956)") << d
                << std::vector<Step>{step(Kind::Seconds, 2, 8), step(Kind::AllEnginesStart, 0, 7),
                                      step(Kind::Seconds, 0, 40), step(Kind::Minutes, 0, 6), step(Kind::Seconds, 2, 5),
                                      step(Kind::LfcAlarm, 1, 30), step(Kind::Seconds, 1, 30), step(Kind::Seconds, 1, 30),
                                      step(Kind::Seconds, 4, 1), step(Kind::Line, 1),
                                      step(Kind::StartAll, 2, 0, {{Kind::TestsStart, 5, 0}})};
        }
        {
            Setup d = setup(QStringLiteral("10:49:05"), true, {true, false, true, true, true, true, true, true});
            d.delay = {0, 0, 12, 0, 0, 0, 0, 0};
            // The hardware tests' Start of LE3, its controller's stop in the wait; START of the
            // all-engines run, and the hardware tests' Start of LE3 again, which joins the read
            // still out and runs out of time: the 1 it gave after the stop goes out at LE3's
            // late frame.
            QTest::newRow("a start after the controller's stop joins the read of the start it met (seed 6331599)") << d
                << std::vector<Step>{step(Kind::TestsStart, 2, 0, {{Kind::Code, 2, 4}}),
                                      step(Kind::AllEnginesStart, 1, 6, {{Kind::TestsStart, 2, 0}}),
                                      step(Kind::Minutes, 1, 6)};
        }
        {
            Setup d = setup(QStringLiteral("10:19:05"), false, {true, true, true, true, true, false, true, true});
            d.delay = {0, 12, 0, 0, 0, 0, 0, 0};
            // LE2's Planning windows (10:20 to 10:25, 10:30 to 10:35), its line away from 10:23
            // to 10:30:22: the first window's close gives its 2 on the line away, the second
            // window's start its 1 (its read unanswered) before the line is back, which then
            // carries the 1.
            QTest::newRow("the next window's start before the line carried the close's 2 (seed 7236233)") << d
                << std::vector<Step>{step(Kind::Mode, 1, 4), step(Kind::Edit, 1), step(Kind::Start, 1),
                                      step(Kind::Minutes, 1, 1), step(Kind::Seconds, 1, 15), step(Kind::Seconds, 1, 30),
                                      step(Kind::Seconds, 0, 15), step(Kind::Minutes, 7, 2), step(Kind::Line, 1),
                                      step(Kind::Seconds, 1, 65), step(Kind::Minutes, 1, 6), step(Kind::Line, 1),
                                      step(Kind::Seconds, 2, 5)};
        }
        {
            Setup d = setup(QStringLiteral("10:44:05"), false, {true, false, true, true, true, true, true, true});
            d.delay = {12, 0, 0, 0, 0, 0, 0, 0};
            // The hardware tests' Start of LE1 (its read answered 12 s late), then Start of its
            // Asymmetric schedule inside its window: the window's step waits for a tick with no
            // start sequence, and the clock jumps to midnight before one comes: the window was
            // never started, nothing closes it.
            QTest::newRow("a window a start's wait hid from every tick it was open (seed 8311687)") << d
                << std::vector<Step>{step(Kind::Edit, 0), step(Kind::Minutes, 0, 1), step(Kind::Mode, 0, 3),
                                      step(Kind::TestsStart, 0), step(Kind::Start, 0), step(Kind::Seconds, 1, 1),
                                      step(Kind::Midnight, 1), step(Kind::Seconds, 7, 1)};
        }
        // LE1's Asymmetric window starts it, its light control stops it; its controller reports
        // stop code 5 and the hardware tests' Start of LE1 meets that stop in its wait; the light
        // falls and the light control restarts LE1 once that start has ended, as it restarts
        // every stop of its own that no stop ending LE1's runs followed (a controller's stop does
        // not). The read of the hardware tests' start is not the restart's.
        QTest::newRow("the light control's restart after a start its controller's stop ended (seed 101013552)")
            << setup(QStringLiteral("12:29:02"), true)
            << std::vector<Step>{step(Kind::Mode, 0, 3), step(Kind::Edit, 0), step(Kind::Start, 0),
                                  step(Kind::Seconds, 0, 8), step(Kind::Light, 0, 90), step(Kind::Seconds, 0, 65),
                                  step(Kind::Code, 0, 5), step(Kind::TestsStart, 0), step(Kind::Light, 0, 60),
                                  step(Kind::Seconds, 6, 5)};
        // What runs, on controllers that take their run commands as real ones do: LE3 runs on
        // after its Cancel (run command 0), and "Stop All LE" stops it with its line.
        QTest::newRow("Cancel, then Stop All LE stops the LE that runs on")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::Start, 2), step(Kind::Seconds, 2, 8),
                                  step(Kind::Cancel, 2), step(Kind::Seconds, 2, 2), step(Kind::StopAllButton, 2),
                                  step(Kind::Seconds, 2, 10)};
        // LE3's read answered late, the Stop item in its wait (LE3 rests), Start again during the
        // rest: that click is refused, so no 1 runs LE3 after its rest with no read and no line.
        {
            Setup d = setup(QStringLiteral("10:00:05"));
            d.delay = {0, 0, 4, 0, 0, 0, 0, 0};
            QTest::newRow("Start again while the LE rests after a stop in its start's wait") << d
                << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::Start, 2), step(Kind::Seconds, 2, 1),
                                      step(Kind::Mode, 2, 5), step(Kind::Mode, 2, 1), step(Kind::Start, 2),
                                      step(Kind::Seconds, 2, 60)};
        }
        // Cancel in a Normal start's wait, LE3 running on its click's 1: its start still writes
        // its line, answered or timed out.
        for (int delay : {5, kSilent}) {
            Setup d = setup(QStringLiteral("10:00:05"));
            d.delay = {0, 0, delay, 0, 0, 0, 0, 0};
            QTest::addRow("Cancel in the wait of a start whose 1 runs the LE (%s)", delay > 0 ? "answered" : "timed out")
                << d << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::Start, 2), step(Kind::Seconds, 2, 1),
                                           step(Kind::Cancel, 2), step(Kind::Seconds, 2, 40)};
        }
        // "Start All LE" with LE2 silent, "Stop All LE" in LE2's wait: LE2 never ran and gets no
        // stop line when its start ends at its limit.
        {
            Setup d = setup(QStringLiteral("10:00:05"), false, {false, true, false, false, false, false, false, false});
            d.delay = {0, kSilent, 0, 0, 0, 0, 0, 0};
            QTest::newRow("Stop All LE in the wait of a collective start's silent LE") << d
                << std::vector<Step>{step(Kind::StartAll, 1, 0, {{Kind::Seconds, 1, 4}, {Kind::StopAll, 1, 0}}),
                                      step(Kind::Seconds, 0, 30)};
        }
        // LE1's Normal timed run; its controller's stop code, its watch's restart reads it and
        // logs its start, and the run's end comes at a minute change before any reply carried
        // that restart's 1: the end stops LE1 and logs it (the command was 1 at its minute).
        {
            Setup d = setup(QStringLiteral("10:50:35"));
            d.delay = {2, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("a timed run's end before a reply carried its watch's restart (seed 15216984)") << d
                << std::vector<Step>{step(Kind::Mode, 0, 1), step(Kind::TimedRun, 0, 6), step(Kind::Seconds, 0, 8),
                                      step(Kind::Minutes, 3, 4), step(Kind::Code, 0, 5), step(Kind::Seconds, 4, 65),
                                      step(Kind::Minutes, 3, 8)};
        }
        // "Start All LE" asks LE1 while its line goes away; the clock jumps to midnight and the
        // line comes back in that step: the read reaches LE1 only then, and the start's limit,
        // counted from its request, runs out in that second ("Start failed" at once is right).
        {
            Setup d = setup(QStringLiteral("10:44:05"), false, {true, true, true, true, true, true, false, true});
            d.delay = {12, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("a start's limit from its request when its line was away (seed 15304192)") << d
                << std::vector<Step>{step(Kind::StartAll, 2, 0, {{Kind::Line, 0, 0}}),
                                      step(Kind::Midnight, 1, 0, {{Kind::Line, 0, 0}})};
        }
        // The all-engines run's turn gives LE1 its 1 with its read, answered 12 s late; Cancel
        // of LE1 in that wait stops nothing: LE1 runs on, and its start still writes its line,
        // here "Start failed" at its limit.
        {
            Setup d = setup(QStringLiteral("09:07:22"), true, {true, false, true, false, true, true, false, true});
            d.delay = {12, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("Cancel in the all-engines turn's wait, LE1 running on (seed 11209320)") << d
                << std::vector<Step>{step(Kind::AllEnginesStart, 0, 7), step(Kind::Seconds, 2, 8),
                                      step(Kind::Cancel, 0)};
        }
        // LE3's timed end on a line away (its line unwritten), the hardware tests' Start when it
        // is back, then "Start All LE", which a pass ends while it waits for LE3: the stop it
        // owes LE3 comes after LE3's own start gave its 1.
        QTest::newRow("a pass ends Start All LE waiting for an LE whose timed end's line never came (seed 5236046)")
            << setup(QStringLiteral("07:49:48"), true, {false, false, true, true, true, true, true, true})
            << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::TimedRun, 2, 6), step(Kind::LineBackAtEnd, 2, 0),
                                  step(Kind::StartAll, 7, 0, {{Kind::AlarmPass, 2, 0}}), step(Kind::Seconds, 2, 2)};
        {
            Setup d = setup(QStringLiteral("19:20:55"), false, {true, false, true, true, true, true, true, true});
            d.delay = {kSilent, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("Start All LE again after a pass ended it, a silent LE (seed 5245640)") << d
                << std::vector<Step>{step(Kind::AllEnginesStart, 1, 7), step(Kind::Alarm, 2), step(Kind::StartAll, 0),
                                      step(Kind::Seconds, 6, 3), step(Kind::TestsStart, 2),
                                      step(Kind::LineAwayToEnd, 3, 30, {{Kind::StartAll, 0, 0}})};
        }
        // The program's: LE2's timed run, its read answered 3 s late; START of the all-engines
        // run in that wait takes LE2 over (its row reads "All"). The timed run's start, ending
        // after it, must not arm its own end again: LE2 gets the all-engines run's end only.
        {
            Setup d = setup(QStringLiteral("10:04:05"), true, {true, true, false, true, true, true, true, true});
            d.delay = {0, 3, 0, 0, 0, 0, 0, 0};
            QTest::newRow("START of the all-engines run in a timed run's start wait takes the LE over (seed 181000182)")
                << d << std::vector<Step>{step(Kind::Mode, 1, 1), step(Kind::TimedRun, 1, 5),
                                           step(Kind::AllEnginesStart, 2, 6), step(Kind::LineAwayToEnd, 3, 15)};
        }
        // The referee's: LE1's window starts it, the light control stops it, "Start All LE"
        // reads and starts it (no line with its LFC-2 option), LE1's controller asks to stop:
        // the light control's stop was never restarted, so it restarts LE1 with its line.
        QTest::newRow("the light control restarts its own stop after a collective start ran LE1 (seed 157005968)")
            << setup(QStringLiteral("20:19:35"), true)
            << std::vector<Step>{step(Kind::Mode, 0, 3), step(Kind::Edit, 0), step(Kind::Start, 0),
                                  step(Kind::Light, 0, 90), step(Kind::Seconds, 1, 65),
                                  step(Kind::StartAll, 6, 0, {{Kind::Mode, 1, 1}}), step(Kind::Seconds, 1, 15),
                                  step(Kind::ControllerStop, 0, 0), step(Kind::Light, 0, 59), step(Kind::Seconds, 0, 65)};
        // The referee's: LE1 silent; the light control's restart gives its 1 with its read, and
        // Cancel in that wait stops nothing while LE1 runs on: the start still ends with its
        // line, here "Start failed" at its limit.
        {
            Setup d = setup(QStringLiteral("15:49:34"), true, {true, true, true, true, false, true, false, true});
            d.delay = {kSilent, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("Cancel in the light control's restart, LE1 running on (seed 18310100)") << d
                << std::vector<Step>{step(Kind::Mode, 0, 3), step(Kind::Edit, 0), step(Kind::Start, 0),
                                      step(Kind::Light, 0, 90), step(Kind::Minutes, 0, 1), step(Kind::Seconds, 0, 15),
                                      step(Kind::Light, 0, 59), step(Kind::Seconds, 0, 5),
                                      step(Kind::Edit, 2, 0, {{Kind::Cancel, 0, 0}}), step(Kind::Midnight, 0)};
        }
    }
    void sequenceKeepsTheRules()
    {
        QFETCH(Setup, d);
        QFETCH(std::vector<Step>, steps);
        World world;
        // As the random sequences play: only the items the menu offers, the starts' ends awaited.
        world.menusOnly = true;
        world.awaitEnds = true;
        world.reset(d);
        // ORBELA_MODEL_JOURNAL=1: the replies, reads and log lines of the row, to trace it.
        QString journal;
        if (qEnvironmentVariableIsSet("ORBELA_MODEL_JOURNAL"))
            world.journal = &journal;
        const QString v = world.play(steps);
        if (!journal.isEmpty())
            qInfo().noquote() << journal;
        QCOMPARE(v, QString());
    }

    // A stop that no reply has carried yet reaches the LE: Cancel gives no stop, but it
    // does not take back one on its way (to a closed line, or before the LE's next frame);
    // nor does the 0 the collective start writes for the LEs it does not see running.
    void noZeroTakesBackAStopOnItsWay_data()
    {
        QTest::addColumn<Setup>("d");
        QTest::addColumn<std::vector<Step>>("avant");
        QTest::addColumn<std::vector<Step>>("apres");
        // LE3 = index 2.
        QTest::newRow("the all-engines run's end on a closed line")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::AllEnginesStart, 0, 5), step(Kind::Seconds, 0, 30),
                                  step(Kind::Line, 2), step(Kind::Minutes, 0, 6), step(Kind::Cancel, 2)}
            << std::vector<Step>{step(Kind::Line, 2), step(Kind::Seconds, 2, 3)};
        QTest::newRow("the all-engines run's end on a closed line, then Start All LE")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::AllEnginesStart, 0, 5), step(Kind::Seconds, 0, 30),
                                  step(Kind::Line, 2), step(Kind::Minutes, 0, 6), step(Kind::StartAll, 0)}
            << std::vector<Step>{step(Kind::Line, 2), step(Kind::Seconds, 2, 3)};
        // An operator's stop while LE3's line is away in the all-engines run: the Stop item,
        // or Cancel (no stop of its own) followed by the run's end.
        QTest::newRow("the Stop item on a line away in the all-engines run")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::AllEnginesStart, 0, 5), step(Kind::Seconds, 0, 40),
                                  step(Kind::Line, 2), step(Kind::Mode, 2, 5), step(Kind::Minutes, 0, 6)}
            << std::vector<Step>{step(Kind::Line, 2), step(Kind::Seconds, 2, 3)};
        QTest::newRow("Cancel on a line away, then the all-engines run's end")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::AllEnginesStart, 0, 5), step(Kind::Seconds, 0, 40),
                                  step(Kind::Line, 2), step(Kind::Cancel, 2), step(Kind::Minutes, 0, 6)}
            << std::vector<Step>{step(Kind::Line, 2), step(Kind::Seconds, 2, 3)};
        QTest::newRow("the Stop item before the LE's next frame")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::Start, 2), step(Kind::Seconds, 2, 6),
                                  step(Kind::Mode, 2, 5), step(Kind::Cancel, 2)}
            << std::vector<Step>{step(Kind::Seconds, 2, 3)};
    }
    void noZeroTakesBackAStopOnItsWay()
    {
        QFETCH(Setup, d);
        QFETCH(std::vector<Step>, avant);
        QFETCH(std::vector<Step>, apres);
        World world;
        world.reset(d);
        QCOMPARE(world.play(avant), QString());
        QCOMPARE(world.controllers[2].phase, 5);
        Listener listener(world);
        QCOMPARE(world.play(apres), QString());
        QVERIFY(!listener.de(2).empty());
        QCOMPARE(listener.de(2).front(), 2);
        QVERIFY(world.controllers[2].phase != 5);
    }

    // A Normal timed run of LE2 (5 minutes), the normal item given again while START reads
    // its parameters: the run ends at its minute, or never starts.
    void aTimedRunArmedInItsReadEnds()
    {
        World world;
        world.reset(setup(QStringLiteral("09:29:49")));
        Listener listener(world);
        playWithoutModel(world, {step(Kind::Mode, 1, 1), step(Kind::TimedRun, 1, 5, {{Kind::Mode, 1, 1}}),
                                step(Kind::Minutes, 1, 7)});
        const std::vector<int> &commands = listener.de(1);
        QVERIFY(!commands.empty());
        QVERIFY(commands.back() != 1);
        const int phase = world.controllers[1].phase;
        QVERIFY2(phase == 0 || phase == 6, qPrintable(QString::number(phase)));
    }

    // LE1's Asymmetric window (10:15 to 10:20) starts it; its controller's stop code at once;
    // the window's watch restarts it four minutes on, and a stop or the Asymmetric item comes
    // inside that restart's wait. LE1 runs no more, and its light state (what the datalogger
    // records) is off once the window is over.
    void aStopInLE1sWindowRestartEndsItsLight_data()
    {
        QTest::addColumn<Action>("during");
        QTest::newRow("the hardware tests' Stop") << Action{Kind::TestsStop, 0, 0};
        QTest::newRow("Stop All LE") << Action{Kind::StopAll, 1, 0};
        QTest::newRow("an alarm's pass") << Action{Kind::AlarmPass, 1, 0};
        QTest::newRow("the asymmetric item") << Action{Kind::Mode, 0, 3};
    }
    void aStopInLE1sWindowRestartEndsItsLight()
    {
        QFETCH(Action, during);
        World world;
        world.reset(setup(QStringLiteral("10:14:05")));
        playWithoutModel(world, {step(Kind::Mode, 0, 3), step(Kind::Edit, 0), step(Kind::Start, 0),
                                step(Kind::Minutes, 0, 1), step(Kind::Code, 0, 3)});
        Listener listener(world);
        // The restart's read comes 252 s after the stop code.
        playWithoutModel(world, {step(Kind::Seconds, 2, 250), step(Kind::Seconds, 2, 10, {during}),
                                step(Kind::Minutes, 2, 2)});
        QVERIFY(world.rig.env->clock.now().time() > QTime(10, 20, 30));
        const std::vector<int> &commands = listener.de(0);
        QVERIFY(!commands.empty());
        QVERIFY(std::find(commands.begin(), commands.end(), 1) == commands.end());
        QVERIFY(world.controllers[0].phase != 5);
        QCOMPARE(World::lumiere(), 0);
    }

    // LE2 runs its Symmetric cycle (one minute a half, three cycles, from 10:00:05); its line
    // is away over the end of an on half and of the off half after it. Back in the next on
    // half, it runs.
    void aSymmetricLineAwayOverAHalfGetsItsNextOnHalf()
    {
        World world;
        world.reset(setup(QStringLiteral("10:00:05")));
        world.rig.w->Text1->setText(QStringLiteral("3"));
        QCOMPARE(world.play({step(Kind::Mode, 1, 2), step(Kind::Edit, 1), step(Kind::Start, 1),
                              step(Kind::Seconds, 1, 45)}),
                 QString());
        QCOMPARE(world.controllers[1].phase, 5);
        playWithoutModel(world, {step(Kind::Line, 1), step(Kind::Seconds, 1, 80)});
        Listener listener(world);
        playWithoutModel(world, {step(Kind::Line, 1), step(Kind::Seconds, 1, 8)});
        QVERIFY(!listener.de(1).empty());
        QCOMPARE(listener.de(1).front(), 1);
        QCOMPARE(world.controllers[1].phase, 5);
    }

    // LE3's line is away at START of the all-engines run (10 minutes from 10:00:05) and back
    // before its turn; the operator starts it Symmetric (one minute a half, three cycles).
    // Started otherwise since START, it does not join the run at its turn: its cycle goes on,
    // and the end of the on half stops it.
    void anLEStartedAfterStartKeepsItsCycleAtItsTurn()
    {
        World world;
        world.reset(setup(QStringLiteral("10:00:05")));
        world.rig.w->Text1->setText(QStringLiteral("3"));
        Listener listener(world);
        playWithoutModel(world, {step(Kind::Line, 2), step(Kind::AllEnginesStart, 0, 10), step(Kind::Line, 2),
                                step(Kind::Mode, 2, 2), step(Kind::Edit, 2), step(Kind::Start, 2),
                                step(Kind::Seconds, 2, 70)});
        const std::vector<int> &commands = listener.de(2);
        const auto running = std::find(commands.begin(), commands.end(), 1);
        QVERIFY(running != commands.end());
        QVERIFY(std::find(running, commands.end(), 2) != commands.end());
        QVERIFY(world.controllers[2].phase != 5);
    }

    // LE3's Symmetric run of one cycle (one minute a half, from 10:00:05), the hardware
    // tests' Start in its off half; the last cycle's end stops it, and the normal item while
    // it rests arms the Normal watch, whose restart a minute later is refused (the run is
    // over). A start that gives no run command 1 is no start: no line, no green row, no
    // restart counted.
    void aRefusedStartIsNotLoggedAsOne()
    {
        World world;
        world.reset(setup(QStringLiteral("10:00:05")));
        playWithoutModel(world, {step(Kind::Mode, 2, 2), step(Kind::Edit, 2), step(Kind::Start, 2),
                                step(Kind::Seconds, 2, 70), step(Kind::TestsStart, 2), step(Kind::Seconds, 2, 51)});
        QCOMPARE(world.controllers[2].phase, 6);
        QCOMPARE(lignes(QStringLiteral("LE3  Starting LE ")), 2);
        Listener listener(world);
        playWithoutModel(world, {step(Kind::Mode, 2, 1), step(Kind::Seconds, 2, 80)});
        QVERIFY(std::find(listener.de(2).begin(), listener.de(2).end(), 1) == listener.de(2).end());
        QCOMPARE(lignes(QStringLiteral("LE3  Starting LE ")), 2);
        QVERIFY(mainView().cellColour(2, RowCell::Name) != vbColor(vb::Green));
        QCOMPARE(M1.NbRestart[2], u8(0));
    }

    // A stop given while a start routine waits stands, also when an arming item comes after
    // it in the same wait (it opens the gate again and clears the run command of an idle
    // LE): arming is no start, so the LE does not run.
    void aStopInAStartsWaitStands_data()
    {
        QTest::addColumn<Setup>("d");
        QTest::addColumn<std::vector<Step>>("avant");
        QTest::addColumn<std::vector<Step>>("steps"); // the wait comes in the last one
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("referee"); // the model's rules judge it too
        QTest::newRow("Cancel and the normal item in LE2's window start")
            << setup(QStringLiteral("09:59:05"))
            << std::vector<Step>{step(Kind::Edit, 1), step(Kind::Mode, 1, 4), step(Kind::Start, 1)}
            << std::vector<Step>{step(Kind::Minutes, 1, 1, {{Kind::Cancel, 1, 0}, {Kind::Mode, 1, 1}})} << 1 << true;
        QTest::newRow("Stop LE and the normal item in LE3's Normal watch restart")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::Mode, 2, 1), step(Kind::Start, 2), step(Kind::Seconds, 2, 8),
                                  step(Kind::ControllerStop, 2), step(Kind::Seconds, 2, 8)}
            << std::vector<Step>{step(Kind::Seconds, 2, 80, {{Kind::StopLE, 2, 0}, {Kind::Mode, 2, 1}})}
            << 2 << true;
        QTest::newRow("the Stop and asymmetric items in LE1's light restart")
            << setup(QStringLiteral("09:59:05"), true)
            << std::vector<Step>{step(Kind::Edit, 0),      step(Kind::Mode, 0, 3),     step(Kind::Start, 0),
                                  step(Kind::Minutes, 0, 1),  step(Kind::Seconds, 0, 8), step(Kind::Light, 0, 90),
                                  step(Kind::Seconds, 0, 8), step(Kind::Light, 0, 40)}
            << std::vector<Step>{step(Kind::Seconds, 0, 3, {{Kind::Mode, 0, 5}, {Kind::Mode, 0, 3}})} << 0 << true;
        QTest::newRow("a pass and the normal item in the collective start's wait for the LE")
            << setup(QStringLiteral("10:00:05")) << std::vector<Step>{}
            << std::vector<Step>{step(Kind::StartAll, 0, 0, {{Kind::AlarmPass, 0, 0}, {Kind::Mode, 0, 1}})}
            << 0 << true;
        // The pass reaches LE1 (its line closed) while the collective start waits for LE2: the
        // stop that ended the collective start stands for LE2 all the same, logged once. (The
        // model's rules take the arming for a start that cancels the stop owed to LE2: this
        // row is judged on the replies and the log alone.)
        QTest::newRow("a pass and the normal item in the collective start's wait for another LE")
            << setup(QStringLiteral("10:00:05"), false, {false, true, true, true, true, true, true, true})
            << std::vector<Step>{}
            << std::vector<Step>{step(Kind::StartAll, 1, 0, {{Kind::AlarmPass, 0, 0}, {Kind::Mode, 1, 1}})}
            << 1 << false;
        // LE3's line closed: Cancel and the normal item for LE3 while the collective start waits
        // for an LE before it; LE3's turn comes with its gate open again.
        QTest::newRow("Cancel and the normal item before the collective start's turn of the LE")
            << setup(QStringLiteral("15:05:43"), false, {true, true, true, false, true, true, true, true})
            << std::vector<Step>{}
            << std::vector<Step>{step(Kind::StartAll, 7, 0, {{Kind::Cancel, 2, 0}, {Kind::Mode, 2, 1}})}
            << 2 << true;
    }
    void aStopInAStartsWaitStands()
    {
        QFETCH(Setup, d);
        QFETCH(std::vector<Step>, avant);
        QFETCH(std::vector<Step>, steps);
        QFETCH(int, le);
        QFETCH(bool, referee);
        World world;
        world.reset(d);
        QCOMPARE(world.play(avant), QString());
        Listener listener(world);
        const std::vector<Step> then{step(Kind::Seconds, le, 10)};
        if (referee) {
            QCOMPARE(world.play(steps), QString());
            QCOMPARE(world.play(then), QString());
        } else {
            playWithoutModel(world, steps);
            playWithoutModel(world, then);
            QCOMPARE(lignes(QStringLiteral("LE%1  Off LE ").arg(le + 1)), 1);
        }
        const std::vector<int> &commands = listener.de(le);
        QVERIFY(!commands.empty());
        QVERIFY(std::find(commands.begin(), commands.end(), 1) == commands.end());
        const int phase = world.controllers[std::size_t(le)].phase;
        QVERIFY2(phase == 0 || phase == 6, qPrintable(QString::number(phase)));
    }

    // Inside the collective start's wait for LE1, LE3 is started, stopped and armed again:
    // its turn, which comes after, does not start it again (the arming is no start).
    void aStopInsideTheCollectiveWaitStands_data()
    {
        QTest::addColumn<std::vector<Step>>("avant");
        QTest::addColumn<std::vector<Action>>("during");
        // LE3 = index 2.
        QTest::newRow("Asym armed, its Start, the Stop item, the normal item")
            << std::vector<Step>{step(Kind::Edit, 2)}
            << std::vector<Action>{{Kind::Mode, 2, 3}, {Kind::Start, 2, 0}, {Kind::Mode, 2, 5}, {Kind::Mode, 2, 1}};
        QTest::newRow("Normal armed, its Start, the Stop item, the normal item")
            << std::vector<Step>{}
            << std::vector<Action>{{Kind::Mode, 2, 1}, {Kind::Start, 2, 0}, {Kind::Mode, 2, 5}, {Kind::Mode, 2, 1}};
        QTest::newRow("the hardware tests' Start, the pane's Stop LE, the normal item")
            << std::vector<Step>{}
            << std::vector<Action>{{Kind::TestsStart, 2, 0}, {Kind::StopLE, 2, 0}, {Kind::Mode, 2, 1}};
    }
    void aStopInsideTheCollectiveWaitStands()
    {
        QFETCH(std::vector<Step>, avant);
        QFETCH(std::vector<Action>, during);
        World world;
        world.reset(setup(QStringLiteral("10:00:05")));
        playWithoutModel(world, avant);
        Listener listener(world);
        playWithoutModel(world, {step(Kind::StartAll, 0, 0, during), step(Kind::Seconds, 2, 20)});
        const std::vector<int> &commands = listener.de(2);
        const auto arret = std::find(commands.begin(), commands.end(), 2);
        QVERIFY(arret != commands.end());
        QVERIFY(std::find(arret, commands.end(), 1) == commands.end());
        const int phase = world.controllers[2].phase;
        QVERIFY2(phase == 0 || phase == 6, qPrintable(QString::number(phase)));
    }

    // The all-engines run's end (5 minutes from 10:00:05) stops every LE whose line is open
    // then, whatever it ran since START: LE3 Cancelled in the run (Cancel gives no stop), or
    // running on a line that was away at START and at its turn. The model's rules judge it too.
    void allEnginesRunEndStopsEveryOpenLine_data()
    {
        QTest::addColumn<std::vector<Step>>("steps");
        // LE3 = index 2.
        QTest::newRow("Cancel in the run")
            << std::vector<Step>{step(Kind::AllEnginesStart, 0, 5), step(Kind::Seconds, 0, 40),
                                  step(Kind::Cancel, 2), step(Kind::Minutes, 0, 7)};
        QTest::newRow("a line away at START and at its turn, back running")
            << std::vector<Step>{step(Kind::Mode, 2, 1),  step(Kind::Start, 2),
                                  step(Kind::Seconds, 2, 8), step(Kind::Line, 2),
                                  step(Kind::AllEnginesStart, 0, 5), step(Kind::Seconds, 0, 40),
                                  step(Kind::Line, 2),    step(Kind::Minutes, 0, 7)};
    }
    void allEnginesRunEndStopsEveryOpenLine()
    {
        QFETCH(std::vector<Step>, steps);
        World world;
        world.reset(setup(QStringLiteral("10:00:05")));
        Listener listener(world);
        QCOMPARE(world.play(steps), QString());
        QCOMPARE(M1.DureeToutes[8], u8(0));
        const std::vector<int> &commands = listener.de(2);
        QVERIFY(!commands.empty());
        QCOMPARE(commands.back(), 2);
        QVERIFY(world.controllers[2].phase != 5);
    }

    // The all-engines run (5 minutes from 10:00:05) ends for every LE its start sequence
    // started: an arming item leaves the LE in the run, before its turn or after it. The
    // sequence starts no LE stopped since START, armed again or not.
    void allEnginesRunEndsWhatItStarted_data()
    {
        QTest::addColumn<Setup>("d");
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("demarre"); // the sequence starts it
        QTest::addColumn<bool>("referee"); // the model's rules judge it too
        const std::array<bool, 8> withoutLE3{true, true, false, true, true, true, true, true};
        // The model's rules take an arming for a start that takes the LE out of the run:
        // those rows are judged on the replies alone.
        QTest::newRow("the Stop and normal items for LE5 after START")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::AllEnginesStart, 0, 5), step(Kind::Mode, 4, 5),
                                  step(Kind::Mode, 4, 1), step(Kind::Seconds, 0, 40), step(Kind::Minutes, 0, 7)}
            << 4 << false << true;
        QTest::newRow("the normal item for LE3, its line closed at START, then back")
            << setup(QStringLiteral("10:00:05"), false, withoutLE3)
            << std::vector<Step>{step(Kind::AllEnginesStart, 0, 5), step(Kind::Mode, 2, 1),
                                  step(Kind::Line, 2), step(Kind::Seconds, 0, 40), step(Kind::Minutes, 0, 7)}
            << 2 << true << false;
        QTest::newRow("the normal item for LE3 once the sequence started it")
            << setup(QStringLiteral("10:00:05"))
            << std::vector<Step>{step(Kind::AllEnginesStart, 0, 5), step(Kind::Seconds, 0, 40),
                                  step(Kind::Mode, 2, 1), step(Kind::Minutes, 0, 7)}
            << 2 << true << false;
    }
    void allEnginesRunEndsWhatItStarted()
    {
        QFETCH(Setup, d);
        QFETCH(std::vector<Step>, steps);
        QFETCH(int, le);
        QFETCH(bool, demarre);
        QFETCH(bool, referee);
        World world;
        world.reset(d);
        Listener listener(world);
        if (referee)
            QCOMPARE(world.play(steps), QString());
        else
            playWithoutModel(world, steps);
        const std::vector<int> &commands = listener.de(le);
        const auto un = std::find(commands.begin(), commands.end(), 1);
        QCOMPARE(un != commands.end(), demarre);
        QVERIFY(!commands.empty());
        QVERIFY(commands.back() != 1);
        const int phase = world.controllers[std::size_t(le)].phase;
        QVERIFY2(phase == 0 || phase == 6, qPrintable(QString::number(phase)));
        if (demarre)
            QCOMPARE(lignes(QStringLiteral("LE%1  Off LE ").arg(le + 1)), 1);
    }

    // LE3 runs its own Normal timed run (5 minutes from 10:00:05) when START of the
    // all-engines run finds its line closed, and at its turn in the start sequence too: its
    // own run still ends at its minute, and the stop reaches it when its line is back (judged
    // here on the replies alone).
    void ownTimedRunOfAClosedLineOutlivesAllEnginesStart()
    {
        World world;
        world.reset(setup(QStringLiteral("10:00:05")));
        QCOMPARE(world.play({step(Kind::Mode, 2, 1), step(Kind::TimedRun, 2, 5), step(Kind::Seconds, 2, 8)}),
                 QString());
        QCOMPARE(world.controllers[2].phase, 5);
        playWithoutModel(world, {step(Kind::Line, 2), step(Kind::AllEnginesStart, 0, 30),
                                step(Kind::Seconds, 0, 40), step(Kind::Minutes, 0, 6)});
        QCOMPARE(M1.DureeToutes[8], u8(1)); // the all-engines run goes on
        Listener listener(world);
        playWithoutModel(world, {step(Kind::Line, 2), step(Kind::Seconds, 2, 5)});
        QVERIFY(!listener.de(2).empty());
        QCOMPARE(listener.de(2).front(), 2);
        QVERIFY(world.controllers[2].phase != 5);
    }

    // A Start clicked while LE3 rests after the Stop item is refused and told: no 1 waits for
    // the rest's end to run LE3 with no read and no line. Started once it is idle, it reads and
    // logs its start; that run's stop (an alarm's pass) is a new stop, logged like the first.
    void aStartDuringTheRestIsRefusedAndTold()
    {
        World world;
        world.reset(setup(QStringLiteral("10:00:05")));
        QCOMPARE(world.play({step(Kind::Mode, 2, 1), step(Kind::Start, 2), step(Kind::Seconds, 2, 6),
                              step(Kind::Mode, 2, 5), step(Kind::Seconds, 2, 1)}),
                 QString());
        QCOMPARE(world.controllers[2].phase, 6);
        {
            Listener listener(world);
            QCOMPARE(world.play({step(Kind::Mode, 2, 1), step(Kind::Start, 2), step(Kind::Seconds, 2, 10)}),
                     QString());
            QCOMPARE(world.controllers[2].phase, 0);
            QVERIFY(!listener.de(2).empty());
            for (int cde : listener.de(2))
                QVERIFY(cde != 1);
        }
        QVERIFY(world.rig.errors().contains(QStringLiteral("LE3  Start refused - LE not idle or not connected ")));
        QCOMPARE(lignes(QStringLiteral("LE3  Starting LE ")), 1);
        QCOMPARE(world.play({step(Kind::Start, 2), step(Kind::Seconds, 2, 10)}), QString());
        QCOMPARE(world.controllers[2].phase, 5);
        QCOMPARE(lignes(QStringLiteral("LE3  Starting LE ")), 2);
        QCOMPARE(lignes(QStringLiteral("LE3  Off LE ")), 1);
        QCOMPARE(world.play({step(Kind::Alarm, 0), step(Kind::Seconds, 0, 9)}), QString());
        QVERIFY(world.controllers[2].phase != 5);
        QCOMPARE(lignes(QStringLiteral("LE3  Off LE ")), 2);
    }

    // LE2 runs its Symmetric cycle (one minute a half, from 10:00:05) when another start
    // takes it over, in its on half or, idle, in its off half: the cycle stops, so its next
    // half end no longer stops the new run.
    void aStartEndsTheSymmetricCycle_data()
    {
        QTest::addColumn<int>("secondes"); // of the cycle before the start
        QTest::addColumn<Step>("start");
        QTest::newRow("START of the all-engines run") << 8 << step(Kind::AllEnginesStart, 0, 10);
        QTest::newRow("the collective start") << 8 << step(Kind::StartAll, 0);
    }
    void aStartEndsTheSymmetricCycle()
    {
        QFETCH(int, secondes);
        QFETCH(Step, start);
        World world;
        world.reset(setup(QStringLiteral("09:59:05")));
        QCOMPARE(world.play({step(Kind::Mode, 1, 2), step(Kind::Edit, 1), step(Kind::Start, 1),
                              step(Kind::Seconds, 1, secondes)}),
                 QString());
        Listener listener(world);
        QCOMPARE(world.play({start, step(Kind::Seconds, 1, 130)}), QString());
        QCOMPARE(world.controllers[1].phase, 5);
        QVERIFY(std::find(listener.de(1).begin(), listener.de(1).end(), 2) == listener.de(1).end());
    }

    // The hardware tests' Start in the off half of LE2's Symmetric cycle (one minute a half,
    // from 10:00:05) leaves the cycle counting: its next on half's end stops LE2, which the
    // model's rules take for the cycle's stop.
    void hardwareTestsStartKeepsTheSymmetricCycle()
    {
        World world;
        world.reset(setup(QStringLiteral("10:00:05")));
        QCOMPARE(world.play({step(Kind::Mode, 1, 2), step(Kind::Edit, 1), step(Kind::Start, 1),
                              step(Kind::Seconds, 1, 70)}),
                 QString());
        Listener listener(world);
        QCOMPARE(world.play({step(Kind::TestsStart, 1), step(Kind::Seconds, 1, 130)}), QString());
        const std::vector<int> &commands = listener.de(1);
        const auto running = std::find(commands.begin(), commands.end(), 1);
        QVERIFY(running != commands.end());
        QVERIFY(std::find(running, commands.end(), 2) != commands.end());
        QVERIFY(world.controllers[1].phase != 5);
    }

    // LE1's light state, which the datalogger records, goes off at every end of its started
    // window: an item on idle LE1 (stopped by its controller inside the window) ends it.
    void itemEndsLE1sWindowWithItsLight_data()
    {
        QTest::addColumn<int>("item");
        QTest::newRow("asymmetric") << 3;
        QTest::newRow("normal") << 1;
    }
    void itemEndsLE1sWindowWithItsLight()
    {
        QFETCH(int, item);
        World world;
        world.reset(setup(QStringLiteral("09:59:05")));
        // The window from 10:00 to 10:05; stop code 4 at 10:00:13.
        QCOMPARE(world.play({step(Kind::Edit, 0), step(Kind::Mode, 0, 3), step(Kind::Start, 0),
                              step(Kind::Minutes, 0, 1), step(Kind::Seconds, 0, 8)}),
                 QString());
        QCOMPARE(M1.EtatOnOffLFC3, u8(128));
        QCOMPARE(world.play({step(Kind::Code, 0, 4), step(Kind::Seconds, 0, 6)}), QString());
        QCOMPARE(world.controllers[0].phase, 0);
        QCOMPARE(world.play({step(Kind::Mode, 0, item)}), QString());
        QCOMPARE(M1.EtatOnOffLFC3, u8(0));
        QCOMPARE(world.play({step(Kind::Minutes, 0, 10)}), QString());
        QCOMPARE(M1.EtatOnOffLFC3, u8(0));
    }

    // The QTH and LFC watches and the "Stop Alarm" switch run on the world's clock: each
    // alarm stops the running LE1 through the stop-all sequencer.
    void alarmWatchesStopOnTheWorldsClock_data()
    {
        QTest::addColumn<Action>("alarm");
        QTest::newRow("QTH threshold") << Action{Kind::QthAlarm, 0, 255};
        QTest::newRow("LFC lower limit") << Action{Kind::LfcAlarm, 0, 30};
        QTest::newRow("Stop Alarm") << Action{Kind::StopAlarm, 0, 0};
    }
    void alarmWatchesStopOnTheWorldsClock()
    {
        QFETCH(Action, alarm);
        World world;
        world.reset(setup(QStringLiteral("10:00:05")));
        const std::vector<Step> steps{step(Kind::Mode, 0, 1), step(Kind::Start, 0), step(Kind::Seconds, 0, 8),
                                        step(alarm.kind, alarm.le, alarm.n), step(Kind::Seconds, 0, 1)};
        QCOMPARE(world.play(steps), QString());
        // The "Stop Alarm" switch, past its countdown, finds an LE commanded to stop while
        // still in phase 5: LE1's controller stops.
        if (alarm.kind == Kind::StopAlarm)
            QCOMPARE(world.play({step(Kind::Seconds, 0, 21), step(Kind::ControllerStop, 0), step(Kind::Seconds, 0, 1)}),
                     QString());
        QCOMPARE(world.play({step(Kind::Seconds, 0, 30)}), QString());
        QVERIFY(world.referee.stopped(0));
        QCOMPARE(M1.CdeMarcheLE[0], u8(2));
    }

    // Starts that overlap, reads answered late or never, limits that run out on the world's
    // clock: every start that gives its LE a 1 reads that LE and logs its own end once, a
    // stop given during a wait stands, "Start All LE" ends. The model judges each row (the
    // clock runs on after the last step until every start has ended); `ligne` is then
    // written `nombre` times. LE2 = index 1.
    void aStartReadsItsLEAndEndsOnce_data()
    {
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<int>("nombre");
        const std::vector<Step> normalItems{step(Kind::Mode, 1, 1), step(Kind::Mode, 2, 1), step(Kind::Mode, 3, 1)};
        const auto with = [&normalItems](int delay, std::vector<Step> then) {
            std::vector<Step> e{step(Kind::Slow, 1, delay)};
            e.insert(e.end(), normalItems.begin(), normalItems.end());
            e.insert(e.end(), then.begin(), then.end());
            return e;
        };
        // The third second is the first after 2.5 s on the world's clock.
        QTest::newRow("three Normal starts within a second behind a read answered 2.5 s late")
            << with(3, {step(Kind::Start, 1, 0, {{Kind::Start, 2, 0}, {Kind::Start, 3, 0}}), step(Kind::Seconds, 1, 20)})
            << QStringLiteral("LE4  Starting LE ") << 1;
        QTest::newRow("a start queued behind a silent LE asks and starts")
            << with(kSilent, {step(Kind::Start, 1, 0, {{Kind::Seconds, 1, 1}, {Kind::Start, 2, 0}}),
                                  step(Kind::Seconds, 1, 30)})
            << QStringLiteral("LE3  Starting LE ") << 1;
        QTest::newRow("three starts behind a silent LE, the last a second later")
            << with(kSilent, {step(Kind::Start, 1, 0, {{Kind::Start, 2, 0}, {Kind::Seconds, 1, 1}, {Kind::Start, 3, 0}}),
                                  step(Kind::Seconds, 1, 40)})
            << QStringLiteral("LE4  Start failed - no settings received from LE4 ") << 0;
        // LE3's start, queued behind the silent LE2, is stopped and started again: the new start
        // asks after LE4's, clicked before it.
        QTest::newRow("a queued start started again takes its new place in the queue")
            << with(kSilent, {step(Kind::Start, 1, 0,
                                        {{Kind::Start, 2, 0}, {Kind::Start, 3, 0}, {Kind::Mode, 2, 5}, {Kind::Mode, 2, 1},
                                         {Kind::Start, 2, 0}}),
                                  step(Kind::Seconds, 1, 30)})
            << QStringLiteral("LE3  Starting LE ") << 1;
        // LE3 answers 3 s late; its start is stopped and started again while LE2's request
        // holds the slot: the first read's answer comes while the new start is queued and is
        // none of its own (the new start asks after LE2's limit).
        QTest::newRow("an old answer while the LE's next start is queued")
            << with(kSilent, {step(Kind::Slow, 2, 3),
                                  step(Kind::Start, 2, 0,
                                        {{Kind::Start, 1, 0}, {Kind::Mode, 2, 5}, {Kind::Mode, 2, 1}, {Kind::Start, 2, 0}}),
                                  step(Kind::Seconds, 1, 30)})
            << QStringLiteral("LE3  Starting LE ") << 1;
        // LE3's controller reports a stop code while LE3's start is queued behind the silent LE2:
        // the stop stands, the start asks at its turn and gives no 1 of its own.
        QTest::newRow("a controller's stop while the start is queued")
            << with(kSilent, {step(Kind::Start, 1, 0, {{Kind::Start, 2, 0}, {Kind::Code, 2, 4}}),
                                  step(Kind::Seconds, 1, 30)})
            << QStringLiteral("LE3  Starting LE ") << 0;
        QTest::newRow("the Stop item, Normal and Start again during the wait")
            << with(3, {step(Kind::Start, 1, 0, {{Kind::Mode, 1, 5}, {Kind::Mode, 1, 1}, {Kind::Start, 1, 0}}),
                        step(Kind::Seconds, 1, 20)})
            << QStringLiteral("LE2  Starting LE ") << 1;
        QTest::newRow("a stop during a wait no answer ends")
            << with(kSilent, {step(Kind::Start, 1, 0, {{Kind::StopLE, 1, 0}}), step(Kind::Seconds, 1, 20)})
            << QStringLiteral("LE2  Start failed - no settings received from LE2 ") << 0;
        QTest::newRow("a stop during a wait answered after the limit")
            << with(12, {step(Kind::Start, 1, 0, {{Kind::Mode, 1, 5}}), step(Kind::Seconds, 1, 20)})
            << QStringLiteral("LE2  Start failed - no settings received from LE2 ") << 0;
        QTest::newRow("a window's start met by its controller's stop code, unanswered")
            << std::vector<Step>{step(Kind::Slow, 1, kSilent), step(Kind::Mode, 1, 4), step(Kind::Edit, 1),
                                  step(Kind::Start, 1), step(Kind::Minutes, 1, 1, {{Kind::Code, 1, 5}}),
                                  step(Kind::Seconds, 1, 20)}
            << QStringLiteral("LE2  Starting LE ") << 0;
        QTest::newRow("a timed run whose read timed out ends at its minute")
            << with(kSilent, {step(Kind::TimedRun, 1, 5), step(Kind::Minutes, 1, 7)})
            << QStringLiteral("LE2  Off LE ") << 1;
        QTest::newRow("Start All LE behind a silent LE ends")
            << with(kSilent, {step(Kind::StartAll, 1), step(Kind::Seconds, 1, 65), step(Kind::Seconds, 1, 65)})
            << QStringLiteral("LE3  Starting LE ") << 1;
        // The first read's answer comes after that start's limit; the second's in time.
        QTest::newRow("a start after an answer later than the last start's limit")
            << with(12, {step(Kind::Start, 1), step(Kind::Seconds, 1, 15), step(Kind::Slow, 1, 3), step(Kind::Mode, 1, 5),
                         step(Kind::Seconds, 1, 5), step(Kind::Mode, 1, 1), step(Kind::Start, 1),
                         step(Kind::Seconds, 1, 5)})
            << QStringLiteral("LE2  Starting LE ") << 1;
    }
    void aStartReadsItsLEAndEndsOnce()
    {
        QFETCH(std::vector<Step>, steps);
        QFETCH(QString, ligne);
        QFETCH(int, nombre);
        World world;
        QString journal;
        world.journal = &journal;
        world.awaitEnds = true;
        world.reset(setup(QStringLiteral("10:04:05")));
        const QString regle = world.play(steps);
        QVERIFY2(regle.isEmpty(), qPrintable(regle + QLatin1Char('\n') + journal));
        QVERIFY2(lignes(ligne) == nombre, qPrintable(journal));
    }
};
ORBELA_TEST(StopFaultsTest)
#include "tst_stopfaults.moc"
