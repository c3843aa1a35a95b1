/*
 * Keeps one process-wide relay whose requests sit in a source-by-LE table. Every change except
 * setCondition and reset ends by publishing the touched LEs: for each one, publish ORs that LE's
 * requests across the sources and writes 1 or 0 into M1.CdeRelaisAlarme.
 */
#include "alarms/alarmrelay.h"

#include "state/module1.h"

namespace {
constexpr std::size_t index(RelaySource s) { return std::size_t(s); }
// An LE index outside 0..7 is ignored by request, reads as off in requested and on, and so never
// reaches M1.
bool valid(int j) { return j >= 0 && j < 8; }
} // namespace

AlarmRelay &alarmRelay()
{
    // Built on first use and shared by every caller for the life of the process.
    static AlarmRelay relay;
    return relay;
}

void AlarmRelay::request(RelaySource source, int j, bool on)
{
    if (!valid(j))
        return;
    requests_[index(source)][std::size_t(j)] = on;
    publish(j);
}

bool AlarmRelay::requested(RelaySource source, int j) const
{
    return valid(j) && requests_[index(source)][std::size_t(j)];
}

bool AlarmRelay::on(int j) const
{
    if (!valid(j))
        return false;
    for (const auto &source : requests_)
        if (source[std::size_t(j)])
            return true;
    return false;
}

void AlarmRelay::requestLE1to6(RelaySource source, bool on)
{
    for (int j = 0; j < 6; ++j)
        request(source, j, on);
}

void AlarmRelay::resetLE1to6()
{
    for (auto &source : requests_)
        for (std::size_t j = 0; j < 6; ++j)
            source[j] = false;
    for (int j = 0; j < 6; ++j)
        publish(j);
}

void AlarmRelay::clearAll()
{
    for (auto &source : requests_)
        source.fill(false);
    for (int j = 0; j < 8; ++j)
        publish(j);
}

void AlarmRelay::setCondition(RelaySource source, std::function<bool(int)> holds)
{
    conditions_[index(source)] = std::move(holds);
}

void AlarmRelay::clearLE1to6UnlessHeld()
{
    for (std::size_t s = 0; s < requests_.size(); ++s)
        for (int j = 0; j < 6; ++j) {
            const auto &holds = conditions_[s];
            // A source with no condition set loses its requests here. For example, if only Qth's
            // condition holds for j = 2, only requests_[Qth][2] survives among LE1 to LE6.
            if (!(holds && holds(j)))
                requests_[s][std::size_t(j)] = false;
        }
    for (int j = 0; j < 6; ++j)
        publish(j);
}

void AlarmRelay::reset()
{
    for (auto &source : requests_)
        source.fill(false);
    conditions_ = {};
}

void AlarmRelay::publish(int j) const { M1.CdeRelaisAlarme[std::size_t(j)] = on(j) ? 1 : 0; }
