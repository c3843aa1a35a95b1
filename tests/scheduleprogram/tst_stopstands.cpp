// A stop stands: random sequences of what an operator, the alarms, the clock and the
// controllers do, run on the world of modelworld.h (the real program objects, simulated
// controllers), checked after every step by the model of tests/common/runmodel.h from the
// replies the controllers receive. What counts as an operator's start or arming action, and
// as a stop, is written there.
//
// ORBELA_MODEL_SEQUENCES=n runs n sequences, ORBELA_MODEL_SEED=s starts from seed s (default
// 1). By default the plain build runs 2000 sequences (about 8 ms each on one core) and the
// sanitizer build 300, so that its suite stays short. Nothing grows from one sequence to the
// next (each world serves 100 and is built anew), so a million can run by hand. A failure
// prints its seed and the shortest sequence found.
#include "modelrun.h"
#include "modelworld.h"
#include "testmain.h"

#include <QTest>

#include <random>
#include <vector>

namespace {
using namespace modelworld;

QString texte(const Action &a)
{
    static const char *names[] = {"Seconds", "Minutes", "Midnight", "Mode", "Edit", "Start", "Cancel",
                                 "StopLE", "StopAll", "StopAllButton", "StartAll", "AllEnginesStart",
                                 "AllEnginesCancel", "TimedRun", "Alarm", "AlarmPass", "Light", "ControllerStop", "TestsStart", "Line", "Sht",
                                 "TestsStop", "Code", "LineAwayToEnd", "QthAlarm", "LfcAlarm", "StopAlarm",
                                 "LineBackAtEnd", "Slow"};
    return QStringLiteral("%1(LE%2, %3)").arg(QLatin1String(names[int(a.kind)])).arg(a.le + 1).arg(a.n);
}

QString texte(const std::vector<Step> &steps)
{
    QString out;
    for (const Step &e : steps) {
        out += QStringLiteral("  ") + texte(e.a);
        for (const Action &p : e.during)
            out += QStringLiteral(" [during ") + texte(p) + QStringLiteral("]");
        out += QLatin1Char('\n');
    }
    return out;
}

// Each action's share of the draws outside a wait, out of their sum.
struct Part {
    Kind kind;
    int weight;
};
constexpr Part kParts[] = {
    {Kind::Seconds, 30}, {Kind::Minutes, 4},           {Kind::Midnight, 2},
    {Kind::Mode, 14},     {Kind::Edit, 6},            {Kind::Start, 12},
    {Kind::Cancel, 3},    {Kind::StopLE, 3},            {Kind::StopAll, 2},
    {Kind::StopAllButton, 2}, {Kind::StartAll, 3},    {Kind::AllEnginesStart, 3},
    {Kind::AllEnginesCancel, 2}, {Kind::TimedRun, 4},    {Kind::Alarm, 3},
    {Kind::Light, 3},   {Kind::ControllerStop, 4},         {Kind::TestsStart, 3},
    {Kind::Line, 3},     {Kind::Sht, 4},               {Kind::TestsStop, 2},
    {Kind::Code, 3},      {Kind::LineAwayToEnd, 2},          {Kind::QthAlarm, 1},
    {Kind::LfcAlarm, 1}, {Kind::StopAlarm, 1}};
constexpr int kTotalWeight = [] {
    int t = 0;
    for (const Part &p : kParts)
        t += p.weight;
    return t;
}();
// Inside a wait, each of these as often.
constexpr Kind kDuring[] = {Kind::Cancel,         Kind::StopLE,      Kind::Mode,  Kind::StopAll,
                             Kind::StopAllButton, Kind::AlarmPass, Kind::Start, Kind::StartAll,
                             Kind::TestsStart,     Kind::Line,       Kind::TestsStop, Kind::Code};

Action drawAction(std::mt19937 &g, bool during)
{
    auto un = [&g](int n) { return int(g() % unsigned(n)); };
    const int le = un(8) < 5 ? un(3) : un(8); // LE1..LE3 more often, so they meet
    Kind kind = Kind::Sht;
    if (during) {
        kind = kDuring[un(int(std::size(kDuring)))];
    } else {
        int r = un(kTotalWeight);
        for (const Part &p : kParts) {
            if (r < p.weight) {
                kind = p.kind;
                break;
            }
            r -= p.weight;
        }
    }
    switch (kind) {
    case Kind::Seconds: {
        static const int s[] = {1, 1, 1, 2, 3, 5, 8, 15, 30, 65};
        return {kind, le, un(100) == 0 ? 260 : s[un(10)]};
    }
    case Kind::Minutes: return {kind, le, 1 + un(8)};
    case Kind::Mode: return {kind, le, 1 + un(5)};
    case Kind::AllEnginesStart:
    case Kind::TimedRun: return {kind, le, 5 + un(3)};
    case Kind::Light: {
        static const int levels[] = {40, 59, 60, 61, 90};
        return {kind, 0, levels[un(5)]};
    }
    case Kind::Sht: return {kind, le % 6, 0}; // the settings watch the SHT of LE1 to LE6
    case Kind::Code: return {kind, le, 3 + un(4)};
    case Kind::LineAwayToEnd: return {kind, le, 1 + un(30)};
    case Kind::QthAlarm: {
        static const int seuils[] = {1, 128, 255};
        return {kind, le, seuils[un(3)]};
    }
    case Kind::LfcAlarm: {
        static const int limits[] = {0, 30, 200};
        return {kind, le, limits[un(3)]};
    }
    default: return {kind, le, 0};
    }
}

struct Sequence {
    Setup setup;
    std::vector<Step> steps;
};

// LE1 in its Asymmetric window under its light control, the light over the threshold: either
// the window starts, the light control stops LE1 and the light comes back at or below the
// threshold, with a stop inside the restart's wait; or the window starts with the light low,
// the Normal and Asymmetric items while LE1 runs leave it armed, the light control stops it,
// a stop, the light low, the Start button, and LE1's controller stops it (nothing of the
// light control's own is left to restart).
void aroundTheLight(std::mt19937 &g, std::vector<Step> &steps)
{
    static constexpr Kind kStops[] = {Kind::StopLE, Kind::Cancel, Kind::TestsStop, Kind::Mode, Kind::StopAll,
                                       Kind::Code};
    static const int kLevels[] = {40, 59, 60};
    const bool inWait = g() % 2 == 0;
    // A controller's stop code only inside the wait: outside it, it is no stop of the
    // operator's, and the light control may restart what it stopped.
    const Kind arret = kStops[g() % (std::size(kStops) - (inWait ? 0 : 1))];
    const Action a{arret, 0, arret == Kind::Mode ? 5 : arret == Kind::Code ? 3 + int(g() % 4) : 0};
    const Action niveau{Kind::Light, 0, kLevels[g() % std::size(kLevels)]};
    if (inWait) {
        steps.push_back({{Kind::Minutes, 0, 1}, {}});
        steps.push_back({{Kind::Seconds, 0, 15}, {}});
        steps.push_back({niveau, {}});
        steps.push_back({{Kind::Seconds, 0, 5}, {a}});
        return;
    }
    for (const Action &e : {Action{Kind::Light, 0, 40}, Action{Kind::Minutes, 0, 1}, Action{Kind::Seconds, 0, 8},
                            Action{Kind::Mode, 0, 1}, Action{Kind::Mode, 0, 3}, Action{Kind::Light, 0, 90},
                            Action{Kind::Seconds, 0, 5}, a, niveau, Action{Kind::Start, 0, 0},
                            Action{Kind::Seconds, 0, 8}, Action{Kind::ControllerStop, 0, 0}, Action{Kind::Seconds, 0, 8}})
        steps.push_back({e, {}});
}

// Paths that free draws hardly reach, each the beginning of about one sequence in 24. They
// are drawn from a stream of their own, so that every other sequence stays as it was.
enum class Aim {
    None,
    ItemEndsWindow,
    TestsInSymmetric,
    LightAfterStop,
    LineClosedAtStart,
    RunAfterRest,
    WatchAfterStop,
    BackBeforeItsTurn,
    StartsClose,
    RestartInWait
};

// How late a slow controller answers a read: 2 or 3 s, after the start's limit, or never.
int drawnDelay(std::mt19937 &g)
{
    static const int kDelays[] = {2, 3, 12, kSilent};
    return kDelays[g() % std::size(kDelays)];
}

// The steps of one of them (on a start at 10:xx:05, the LEs it plays on open).
std::vector<Action> aimedStart(Aim v, std::mt19937 &g, Setup &d)
{
    auto un = [&g](int n) { return int(g() % unsigned(n)); };
    // A minute before a five-minute mark: the windows drawn begin at that mark.
    d.timeOfDay = QTime(10, un(10) * 5 + 4, 5);
    const Action code{Kind::Code, 0, 3 + un(4)};
    switch (v) {
    case Aim::ItemEndsWindow:
        // LE1's window started, its controller stops it, an item while it is idle ends the
        // window: its light state goes off.
        d.lineOpen[0] = true;
        d.lfc2 = un(2) == 0;
        return {{Kind::Mode, 0, 3},    {Kind::Edit, 0, 0},  {Kind::Start, 0, 0}, {Kind::Seconds, 0, 8},
                {Kind::Minutes, 0, 1}, {Kind::Seconds, 0, 12}, code,              {Kind::Seconds, 0, 5},
                {Kind::Mode, 0, 1 + un(5)}};
    case Aim::TestsInSymmetric: {
        // A Symmetric run of LE2, the hardware tests' Stop and Start, then LE2's controller
        // stops it: nothing of the Symmetric schedule is left to restart it.
        d.lineOpen[1] = true;
        return {{Kind::Mode, 1, 2},     {Kind::Edit, 1, 0},    {Kind::Start, 1, 0},
                {Kind::Seconds, 1, 8}, {Kind::TestsStop, 1, 0}, {Kind::Seconds, 1, 5},
                {Kind::TestsStart, 1, 0}, {Kind::Seconds, 1, 8}, {Kind::Code, 1, code.n},
                {Kind::Seconds, 1, 65}, {Kind::Seconds, 1, 15}};
    }
    case Aim::LightAfterStop: {
        // LE1's light control stops it, an operator's stop, the light low, the Asymmetric
        // item and Start: nothing of the light control's own is left to restart.
        static constexpr Kind kStops[] = {Kind::StopLE, Kind::TestsStop, Kind::Cancel, Kind::StopAll};
        static const int kLevels[] = {40, 59, 60};
        d.lineOpen[0] = true;
        d.lfc2 = true;
        const Action arret{kStops[un(int(std::size(kStops)))], 0, 0};
        const Action low{Kind::Light, 0, kLevels[un(int(std::size(kLevels)))]};
        std::vector<Action> a{{Kind::Mode, 0, 3},     {Kind::Edit, 0, 0},   {Kind::Start, 0, 0},
                              {Kind::Seconds, 0, 8}, {Kind::Light, 0, 90}, {Kind::Minutes, 0, 1},
                              {Kind::Seconds, 0, 15}, arret,                 {Kind::Seconds, 0, 5}};
        if (un(2) == 0)
            a.insert(a.end(), {low, {Kind::Mode, 0, 3}, {Kind::Start, 0, 0}});
        else
            a.insert(a.end(), {{Kind::Mode, 0, 3}, {Kind::Start, 0, 0}, {Kind::Seconds, 0, 3}, low});
        a.insert(a.end(), {{Kind::Seconds, 0, 15}, {Kind::Seconds, 0, 65}});
        return a;
    }
    case Aim::LineClosedAtStart: {
        // LE3's own Normal timed run, its line closed at START of the all-engines run and at
        // its turn; back before its own end or after it.
        d.lineOpen[2] = true;
        std::vector<Action> a{{Kind::Mode, 2, 1}, {Kind::TimedRun, 2, 5}, {Kind::Seconds, 2, 8}, {Kind::Line, 2, 0},
                              {Kind::AllEnginesStart, 0, 7}, {Kind::Seconds, 0, 40}};
        if (un(2) == 0)
            a.insert(a.end(), {{Kind::Line, 2, 0}, {Kind::Minutes, 0, 6}});
        else
            a.insert(a.end(), {{Kind::Minutes, 0, 6}, {Kind::Line, 2, 0}, {Kind::Seconds, 2, 5}});
        return a;
    }
    case Aim::RunAfterRest: {
        // A stop logged, a start refused while the LE rests and carried after the rest (the
        // Start button, START of a timed run, the hardware tests' Start), then an alarm.
        const int le = un(2) == 0 ? 0 : 2;
        d.lineOpen[std::size_t(le)] = true;
        static constexpr Kind kStarts[] = {Kind::Start, Kind::TimedRun, Kind::TestsStart};
        const Kind start = kStarts[un(int(std::size(kStarts)))];
        return {{Kind::Mode, le, 1},     {Kind::Start, le, 0},  {Kind::Seconds, le, 6},
                {Kind::Mode, le, 5},     {Kind::Seconds, le, 1}, {Kind::Mode, le, 1},
                {start, le, start == Kind::TimedRun ? 5 : 0}, {Kind::Seconds, le, 10},
                {Kind::Alarm, 0, 0},    {Kind::Seconds, 0, 9}};
    }
    case Aim::WatchAfterStop: {
        // LE3 stopped, the Normal item at rest and Start: its controller ends the run, and
        // the watch restarts it a minute later.
        d.lineOpen[2] = true;
        const Action fin = un(2) == 0 ? Action{Kind::ControllerStop, 2, 0} : Action{Kind::Code, 2, 3 + un(4)};
        return {{Kind::Mode, 2, 1},     {Kind::Start, 2, 0}, {Kind::Seconds, 2, 6}, {Kind::Mode, 2, 5},
                {Kind::Seconds, 2, 5}, {Kind::Mode, 2, 1}, {Kind::Start, 2, 0},     {Kind::Seconds, 2, 8},
                fin,                    {Kind::Seconds, 2, 65}, {Kind::Seconds, 2, 15}};
    }
    case Aim::BackBeforeItsTurn: {
        // LE3 in a run of its own (a Normal timed run, a Symmetric cycle), its line away at
        // START of the all-engines run and back before its turn; or idle then, and started
        // by the operator while away. The all-engines run takes over the ones, not the last.
        d.lineOpen[2] = true;
        const int v = un(3);
        std::vector<Action> a = v == 0   ? std::vector<Action>{{Kind::Mode, 2, 1}, {Kind::TimedRun, 2, 5}}
                                : v == 1 ? std::vector<Action>{{Kind::Mode, 2, 2}, {Kind::Edit, 2, 0},
                                                               {Kind::Start, 2, 0}}
                                         : std::vector<Action>{};
        a.insert(a.end(), {{Kind::Seconds, 2, 8}, {Kind::Line, 2, 0}, {Kind::AllEnginesStart, 0, 7}});
        if (v == 2)
            a.insert(a.end(), {{Kind::Mode, 2, 1}, {Kind::Start, 2, 0}});
        // Past its turn and past the end of the cycle's on half (a minute from its start).
        a.insert(a.end(), {{Kind::Seconds, 2, 2}, {Kind::Line, 2, 0}, {Kind::Seconds, 2, 65},
                           {Kind::Minutes, 2, 8}});
        return a;
    }
    case Aim::StartsClose: {
        // LE2, LE3 and LE4 started within a second (the Start button, START of a timed run,
        // the hardware tests' Start, or "Start All LE"), LE2's controller answering late or
        // never; a stop or its line's going sometimes comes while the others queue.
        for (int le = 1; le <= 3; ++le)
            d.lineOpen[std::size_t(le)] = true;
        d.delay[1] = drawnDelay(g);
        static constexpr Kind kStarts[] = {Kind::Start, Kind::Start, Kind::TimedRun, Kind::TestsStart};
        const Kind firstOne = kStarts[un(int(std::size(kStarts)))];
        std::vector<Action> a{{Kind::Mode, 1, 1}, {Kind::Mode, 2, 1}, {Kind::Mode, 3, 1}};
        if (un(5) == 0) {
            a.insert(a.end(), {{Kind::StartAll, 1, 0}, {Kind::Seconds, 1, 30}, {Kind::Seconds, 1, 65}});
            return a;
        }
        a.push_back({firstOne, 1, firstOne == Kind::TimedRun ? 5 : 0});
        // The others in the same second, or a second later.
        if (un(2) == 0)
            a.push_back({Kind::Seconds, 1, 1});
        a.insert(a.end(), {{Kind::Start, 2, 0}, {Kind::Start, 3, 0}});
        static constexpr Kind kDuring[] = {Kind::Mode, Kind::StopLE, Kind::Cancel, Kind::Line, Kind::Code};
        if (un(3) == 0) {
            const Kind q = kDuring[un(int(std::size(kDuring)))];
            a.push_back({q, 2 + un(2), q == Kind::Mode ? 5 : q == Kind::Code ? 3 + un(4) : 0});
        }
        a.insert(a.end(), {{Kind::Seconds, 1, 5}, {Kind::Seconds, 1, 30}, {Kind::Minutes, 1, 7}});
        return a;
    }
    case Aim::RestartInWait: {
        // LE2's controller answering late or never: its Normal start stopped during its wait
        // and started again; or started again after its limit, before or after its late
        // answer; or its Planning window's start met by its controller's stop code.
        d.lineOpen[1] = true;
        d.delay[1] = drawnDelay(g);
        static constexpr Kind kStops[] = {Kind::Mode, Kind::StopLE, Kind::TestsStop, Kind::Cancel, Kind::StopAll};
        const Kind arret = kStops[un(int(std::size(kStops)))];
        switch (un(3)) {
        case 0:
            return {{Kind::Mode, 1, 1}, {Kind::Start, 1, 0}, {Kind::Seconds, 1, 1 + un(3)},
                    {arret, 1, arret == Kind::Mode ? 5 : 0}, {Kind::Mode, 1, 1}, {Kind::Start, 1, 0},
                    {Kind::Seconds, 1, 30}, {Kind::Seconds, 1, 30}};
        case 1:
            return {{Kind::Mode, 1, 1},        {Kind::Start, 1, 0}, {Kind::Seconds, 1, 11 + un(5)},
                    {Kind::Mode, 1, 5},        {Kind::Seconds, 1, 4}, {Kind::Mode, 1, 1},
                    {Kind::Start, 1, 0},       {Kind::Seconds, 1, 30}};
        default:
            return {{Kind::Mode, 1, 4}, {Kind::Edit, 1, 0}, {Kind::Start, 1, 0}, {Kind::Minutes, 1, 1},
                    {Kind::Code, 1, 3 + un(4)}, {Kind::Seconds, 1, 15}, {Kind::Seconds, 1, 30}};
        }
    }
    case Aim::None: break;
    }
    return {};
}

Sequence drawSequence(quint64 seed)
{
    std::mt19937 g(std::uint32_t(seed * 2654435761u + 12345u));
    Sequence s;
    for (bool &o : s.setup.lineOpen)
        o = g() % 8 != 0;
    s.setup.lfc2 = g() % 3 == 0;
    s.setup.timeOfDay = QTime(int(g() % 24), int(g() % 60), int(g() % 60));
    // Two sequences in three begin with a run under way: a Sym, Asym or Plan schedule armed,
    // drawn from now on (a Sym cycle of a minute) and started (LE1's Asym, with its light
    // control or not, most), or a Normal timed run; LE1's light then sometimes over its
    // threshold.
    if (const unsigned debut = g() % 6; debut < 4) {
        const int le = g() % 2 == 0 ? 0 : 1 + int(g() % 2);
        const int mode = le == 0 && g() % 2 == 0 ? 3 : 2 + int(g() % 3);
        const std::vector<Action> prefixe =
            debut < 3 ? std::vector<Action>{{Kind::Mode, le, mode}, {Kind::Edit, le, 0}, {Kind::Start, le, 0}}
                      : std::vector<Action>{{Kind::Mode, le, 1}, {Kind::TimedRun, le, 5 + int(g() % 3)}};
        for (const Action &a : prefixe)
            s.steps.push_back({a, {}});
        s.steps.push_back({{Kind::Seconds, le, 8}, {}});
        if (le == 0 && g() % 2 == 0) {
            s.setup.lfc2 = true;
            s.steps.push_back({{Kind::Light, 0, 90}, {}});
            // Half of LE1's windows under its light control go on to its stop by the light
            // and to the light back at or below the threshold; what stops LE1 around the
            // restart then, and the operator's start after it, come next.
            if (debut < 3 && mode == 3 && g() % 2 == 0)
                aroundTheLight(g, s.steps);
        } else if (debut == 3 && g() % 3 == 0) {
            // The line away over the timed run's end, back within its tick.
            s.steps.push_back({{Kind::LineBackAtEnd, le, int(g() % 2)}, {}});
        }
    }
    const auto libres = std::ptrdiff_t(s.steps.size());
    const int n = 12 + int(g() % 13);
    for (int i = 0; i < n; ++i) {
        Step e{drawAction(g, false), {}};
        if (g() % 4 == 0)
            for (int p = int(g() % 2); p < 2; ++p)
                e.during.push_back(drawAction(g, true));
        s.steps.push_back(e);
    }
    // An aimed path in place of the drawn beginning.
    std::mt19937 v(std::uint32_t(seed * 40503u + 977u));
    if (const unsigned k = v() % 24; k >= 1 && k <= 9) {
        s.steps.erase(s.steps.begin(), s.steps.begin() + libres);
        std::vector<Step> debut;
        for (const Action &a : aimedStart(Aim(k), v, s.setup))
            debut.push_back({a, {}});
        s.steps.insert(s.steps.begin(), debut.begin(), debut.end());
    }
    // One sequence in four has a controller that answers its reads late or never, from a
    // stream of its own.
    std::mt19937 w(std::uint32_t(seed * 69069u + 4241u));
    if (w() % 4 == 0) {
        const int le = w() % 8 < 5 ? int(w() % 3) : int(w() % 8);
        s.setup.delay[std::size_t(le)] = drawnDelay(w);
    }
    return s;
}

// The sequence on the world it is given.
struct Player {
    World world;
    Player()
    {
        world.menusOnly = true;
        world.awaitEnds = true;
    }
    QString play(const Sequence &s)
    {
        world.reset(s.setup);
        return world.play(s.steps);
    }
};
} // namespace

class StopStandsTest : public QObject {
    Q_OBJECT
private slots:
    void randomSequences_data()
    {
#ifdef ORBELA_SANITIZED
        constexpr quint64 kDefault = 300;
#else
        constexpr quint64 kDefault = 2000;
#endif
        modelrun::seedRows(kDefault);
    }
    void randomSequences()
    {
        modelrun::randomSequences<Player>(drawSequence, &Sequence::steps, &Step::during,
                                        [](const Sequence &shortest, bool, const QString &) {
                                            // The shortest sequence once more, with its replies and lines.
                                            QString journal, regle;
                                            {
                                                Player b;
                                                b.world.journal = &journal;
                                                regle = b.play(shortest);
                                            }
                                            QString slow;
                                            for (int j = 0; j < 8; ++j)
                                                if (const int n = shortest.setup.delay[std::size_t(j)])
                                                    slow += QStringLiteral(" LE%1 %2").arg(j + 1).arg(n == kSilent ? QStringLiteral("never") : QStringLiteral("%1 s").arg(n));
                                            return QStringLiteral("\nports open %1, LE1 LFC-2 %2, start %3, reads answered late:%4\n%5  it breaks: %6\n"
                                                                  "  what came:\n%7")
                                                .arg(modelrun::ouverts(shortest.setup.lineOpen))
                                                .arg(shortest.setup.lfc2)
                                                .arg(shortest.setup.timeOfDay.toString(QStringLiteral("HH:mm:ss")))
                                                .arg(slow.isEmpty() ? QStringLiteral(" none") : slow, texte(shortest.steps), regle, journal);
                                        });
    }
};
ORBELA_TEST(StopStandsTest)
#include "tst_stopstands.moc"
