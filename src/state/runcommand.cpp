#include "state/runcommand.h"

namespace {
bool endsRun(StopCause cause) { return cause != StopCause::Controller && cause != StopCause::Schedule; }

std::function<void(int, StopKind)> &stopEffects()
{
    static std::function<void(int, StopKind)> effects;
    return effects;
}
} // namespace

void installStopEffects(std::function<void(int j, StopKind kind)> effects) { stopEffects() = std::move(effects); }

void stopLE(int j, StopKind kind)
{
    if (j < 0 || j >= kLECount)
        return;
    runCommands().stop(j, stopRule(kind).cause);
    if (const auto &effects = stopEffects())
        effects(j, kind);
}

RunCommands &runCommands()
{
    static RunCommands commands;
    return commands;
}

u8 RunCommands::command(int j) const { return M1.CdeMarcheLE[index(j)]; }

void RunCommands::set(int j, u8 value) { M1.CdeMarcheLE.v_[index(j)] = value; }

void RunCommands::carried(int j, u8 value) { carried_[index(j)] = value; }

bool RunCommands::stopNotCarried(int j) const
{
    if (j < 0 || j >= kLECount)
        return false;
    return command(j) == 2 && carried_[index(j)] != 2;
}

void RunCommands::stop(int j, StopCause cause)
{
    if (j < 0 || j >= kLECount)
        return;
    const auto i = index(j);
    set(j, 2);
    ++stops_[i];
    if (endsRun(cause))
        endRuns(j);
}

void RunCommands::operatorStart(OperatorStart start)
{
    if (start.j_ >= 0 && start.j_ <= kLECount)
        lastStart_[index(start.j_)] = ++clock_;
}

void RunCommands::operatorStartNow(OperatorStart start)
{
    if (start.j_ < 0 || start.j_ > kLECount)
        return;
    operatorStart(start);
    set(start.j_, 1);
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
    stops_ = {};
    lastStop_ = {};
    lastStart_ = {};
}
