#include "state/runcommand.h"

#include "platform/operatorlock.h"

#include <QAbstractButton>
#include <QAction>

namespace {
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
    runCommands().stop(j, stopRule(kind));
    if (const auto &effects = stopEffects())
        effects(j, kind);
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

void RunCommands::carried(int j, u8 value) { carried_[index(j)] = value; }

bool RunCommands::stopNotCarried(int j) const
{
    if (j < 0 || j >= kLECount)
        return false;
    return command(j) == 2 && carried_[index(j)] != 2;
}

void RunCommands::stop(int j, const StopRule &rule)
{
    if (j < 0 || j >= kLECount)
        return;
    const auto i = index(j);
    set(j, 2);
    lastAnyStop_[i] = ++clock_;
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
    lastStop_ = {};
    lastAnyStop_ = {};
    lastStart_ = {};
}
