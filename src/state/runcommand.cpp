#include "state/runcommand.h"

namespace {
bool endsRun(StopCause cause) { return cause != StopCause::Controller && cause != StopCause::Schedule; }
} // namespace

RunCommands &runCommands()
{
    static RunCommands commands;
    return commands;
}

u8 RunCommands::command(int j) const { return M1.CdeMarcheLE[index(j)]; }

void RunCommands::set(int j, u8 value) { M1.CdeMarcheLE[index(j)] = value; }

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
    lastTwo_[i] = ++clock_;
    if (endsRun(cause))
        endRuns(j);
}

void RunCommands::operatorStart(int j)
{
    if (j >= 0 && j <= kLECount)
        lastStart_[index(j)] = ++clock_;
}

void RunCommands::operatorStartNow(int j)
{
    if (j < 0 || j > kLECount)
        return;
    operatorStart(j);
    set(j, 1);
}

bool RunCommands::stoppedSinceOperatorStart(int j) const
{
    const auto i = index(j);
    return lastStop_[i] > lastStart_[i];
}

bool RunCommands::automaticStart(int j)
{
    if (j < 0 || j >= kLECount || stoppedSinceOperatorStart(j))
        return false;
    // A stop on its way since the operator's start goes first.
    if (stopNotCarried(j) && lastTwo_[index(j)] > lastStart_[index(j)])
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
    lastTwo_ = {};
    lastStart_ = {};
}
