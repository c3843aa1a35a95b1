#pragma once
// The run command of each LE: what its next reply carries in byte 2 (0 none, 1 start,
// 2 stop). The value stands in M1.CdeMarcheLE, where everyone reads it; it changes only
// through the operations below, which hold the rules of a stop once:
// - a 2 that no reply has carried is replaced only by an operator's start of that LE;
// - an automatic start passes only when no stop came since the operator's last start;
// - a stop given while the LE's line is away stays until a reply carries it.
#include "state/module1.h"

#include <array>
#include <cstdint>

// Why a stop is given. The controller's own stops and the schedule's steps (a half cycle's
// or a window's end, LE1's light control) leave the LE's run to go on; the others end it.
enum class StopCause {
    Controller, // the controller asked to stop, or reported a fan fault
    Schedule,   // a step of the schedule the LE runs
    Operator,   // a stop control of the operator
    Alarm,      // a pass of the stop-all sequencer
    RunEnd,     // the end of a timed run, of the all-engines run, of the last cycle
};

class RunCommands {
public:
    // What the next reply to LE index j carries.
    u8 command(int j) const;
    // A reply to LE index j went out carrying `value`.
    void carried(int j, u8 value);
    // LE index j holds a 2 that no reply has carried yet.
    bool stopNotCarried(int j) const;

    void stop(int j, StopCause cause);
    // An operator's start of LE index j: what its start routine commands afterwards passes
    // as an automatic start. `startNow` gives the run command 1 at once, over any stop.
    // Item 8 ("all light engines") only records that "Start All LE" was given.
    void operatorStart(int j);
    void operatorStartNow(int j);
    // Run command 1 from an automatic source; false, nothing changed, when the rules refuse.
    bool automaticStart(int j);
    // The 0 an item or a collective start writes: a stop on its way stays.
    void clear(int j);
    // The LE's runs end with no run command given (Cancel, and every stop that ends them):
    // automatic starts pass again only after an operator's start.
    void endRuns(int j);

    // Every stop given to LE index j so far, whatever its cause.
    unsigned stops(int j) const { return stops_[index(j)]; }
    // The LE's runs were ended since the operator last started LE index j.
    bool stoppedSinceOperatorStart(int j) const;

    // The program's start: no command counts as carried, no stop or start as given.
    void reset();

private:
    static std::size_t index(int j) { return std::size_t(j < 0 || j > 8 ? 8 : j); }
    void set(int j, u8 value);

    std::uint64_t clock_ = 0;
    std::array<u8, 9> carried_{};          // the command the last reply that carried one carried
    std::array<unsigned, 9> stops_{};
    std::array<std::uint64_t, 9> lastStop_{};     // the last end of the LE's runs
    std::array<std::uint64_t, 9> lastTwo_{};      // the last stop of any cause
    std::array<std::uint64_t, 9> lastStart_{};    // the operator's last start
};

RunCommands &runCommands();
