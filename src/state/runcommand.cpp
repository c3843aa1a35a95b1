#include "state/runcommand.h"

#include "platform/operatorlock.h"

#include <QAbstractButton>
#include <QAction>

namespace {
struct StopEffects {
    std::function<void(int, StopKind)> runControl;
    std::function<bool(int, StopKind)> windowHolds;
    std::function<void(int, StopKind)> schedule;
};
StopEffects &stopEffects()
{
    static StopEffects effects;
    return effects;
}

// The kind whose rule applies to LE index j now: the kind asked for, or its `otherwise`.
StopKind applies(int j, StopKind kind)
{
    const StopRule r = stopRule(kind);
    switch (r.when) {
    case StopWhen::Always:
        return kind;
    case StopWhen::Runs:
        return runCommands().runs(j) ? kind : r.otherwise;
    case StopWhen::WindowHolds: {
        // Without the schedule there is no window armed anew: the close holds.
        const auto &holds = stopEffects().windowHolds;
        return !holds || holds(j, kind) ? kind : r.otherwise;
    }
    }
    return kind;
}
} // namespace

void installStopEffects(std::function<void(int j, StopKind kind)> effects)
{
    stopEffects().runControl = std::move(effects);
}

void installScheduleStopEffects(std::function<bool(int j, StopKind kind)> windowHolds,
                                std::function<void(int j, StopKind kind)> effects)
{
    stopEffects().windowHolds = std::move(windowHolds);
    stopEffects().schedule = std::move(effects);
}

void stopLE(int j, StopKind kind)
{
    if (j < 0 || j >= kLECount)
        return;
    kind = applies(j, kind);
    runCommands().stop(j, stopRule(kind));
    const StopEffects &effects = stopEffects();
    if (effects.runControl)
        effects.runControl(j, kind);
    if (effects.schedule)
        effects.schedule(j, kind);
}

void onOperatorStart(QAbstractButton *control, QObject *context, std::function<void(const OperatorStart &)> handler)
{
    QObject::connect(control, &QAbstractButton::clicked, context, [handler = std::move(handler)] {
        // Nobody logged in: no start from any window.
        if (operatorlock::locked())
            return;
        const OperatorStart start;
        handler(start);
    });
}

void onOperatorStart(QAction *item, QObject *context, std::function<void(const OperatorStart &)> handler)
{
    QObject::connect(item, &QAction::triggered, context, [handler = std::move(handler)] {
        if (operatorlock::locked())
            return;
        const OperatorStart start;
        handler(start);
    });
}

RunCommands &runCommands()
{
    static RunCommands commands;
    return commands;
}

u8 RunCommands::command(int j) const { return M1.CdeMarcheLE[index(j)]; }

void RunCommands::set(int j, u8 value) { M1.CdeMarcheLE.v_[index(j)] = value; }

void RunCommands::carried(int j, u8 value)
{
    const auto i = index(j);
    carried_[i] = value;
    if (value == 1) {
        oneUnseen_[i] = true;
        framesSinceOne_[i] = 0;
    } else if (value == 2) {
        oneUnseen_[i] = false; // a 2 after it stops what the 1 started
    }
}

void RunCommands::phaseSeen(int j)
{
    const auto i = index(j);
    if (!oneUnseen_[i])
        return;
    // Frames may leave a late controller before it took the reply: only a phase that shows it
    // took the 1, or more idle frames than it can send meanwhile, settle it.
    const u8 phase = M1.PhaseLE[i];
    if ((phase >= 1 && phase <= 6) || ++framesSinceOne_[i] > kIdleFramesUntaken)
        oneUnseen_[i] = false;
}

bool RunCommands::ranAtLastStop(int j, bool reached) const
{
    return j >= 0 && j < kLECount && (reached ? reachedAtStop_ : ranAtStop_)[index(j)];
}

bool RunCommands::stopNotCarried(int j) const
{
    if (j < 0 || j >= kLECount)
        return false;
    return command(j) == 2 && carried_[index(j)] != 2;
}

bool RunCommands::runs(int j) const
{
    if (j < 0 || j >= kLECount)
        return false;
    // A 1 a reply carried has started it (a 1 in phase 0 starts it) before its frames show
    // it; a 0 carried after it does not stop it.
    const u8 phase = M1.PhaseLE[index(j)];
    return command(j) != 2 && (command(j) == 1 || oneUnseen_[index(j)] || (phase >= 1 && phase <= 5));
}

void RunCommands::stop(int j, const StopRule &rule)
{
    if (j < 0 || j >= kLECount)
        return;
    const auto i = index(j);
    ranAtStop_[i] = runs(j);
    const u8 phase = M1.PhaseLE[i];
    reachedAtStop_[i] = command(j) != 2 && (oneUnseen_[i] || (phase >= 1 && phase <= 5));
    if (rule.givesStop) {
        set(j, 2);
        lastAnyStop_[i] = ++clock_;
    }
    if (rule.endsRuns)
        endRuns(j);
}

void RunCommands::operatorStart(const OperatorStart &, int j)
{
    if (j >= 0 && j <= kLECount)
        lastStart_[index(j)] = ++clock_;
}

void RunCommands::operatorStartNow(const OperatorStart &start, int j)
{
    if (j < 0 || j > kLECount)
        return;
    operatorStart(start, j);
    set(j, 1);
}

bool RunCommands::stoppedSinceOperatorStart(int j) const
{
    const auto i = index(j);
    return lastStop_[i] > lastStart_[i];
}

bool RunCommands::automaticStart(int j)
{
    // A stop of the controller or of the schedule the LE runs is superseded by the next start
    // of that run, also before a reply carried it.
    if (j < 0 || j >= kLECount || stoppedSinceOperatorStart(j))
        return false;
    set(j, 1);
    return true;
}

bool RunCommands::standsSince(const Ticket &ticket) const
{
    const auto i = index(ticket.j_);
    return lastAnyStop_[i] <= ticket.at_ && lastStop_[i] <= ticket.at_;
}

bool RunCommands::operatorStartSince(const Ticket &ticket) const { return lastStart_[index(ticket.j_)] > ticket.at_; }

bool RunCommands::sameRunSince(const Ticket &ticket) const
{
    const auto i = index(ticket.j_);
    return lastStop_[i] <= ticket.at_ && lastStart_[i] <= ticket.at_;
}

bool RunCommands::noStopSince(const Ticket &ticket) const { return lastAnyStop_[index(ticket.j_)] <= ticket.at_; }

bool RunCommands::startAfterWait(const Ticket &ticket) { return standsSince(ticket) && automaticStart(ticket.j_); }

void RunCommands::endRuns(int j)
{
    if (j >= 0 && j < kLECount)
        lastStop_[index(j)] = ++clock_;
}

void RunCommands::clear(int j)
{
    if (j < 0 || j >= kLECount || stopNotCarried(j))
        return;
    set(j, 0);
}

void RunCommands::reset()
{
    clock_ = 0;
    carried_ = {};
    oneUnseen_ = {};
    framesSinceOne_ = {};
    ranAtStop_ = {};
    reachedAtStop_ = {};
    lastStop_ = {};
    lastAnyStop_ = {};
    lastStart_ = {};
}
