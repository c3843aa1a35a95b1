#pragma once
// The frame handler of one light engine: receive a frame, decode it into the shared
// state, show it in the LE's row, raise the alarms, answer it. One routine for the eight
// light engines; what differs per LE is in kLinkInstances.

#include "link/framecodec.h"
#include "link/linkport.h"
#include "state/module1.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>


// What differs per light engine in the handler itself; the LE's controls and timers are
// found by its index (the main window's ready timers and rows, the rest timers of the run control).
struct LinkInstance {
    bool shtNeedsMark; // the SHT cell takes a new temperature only from marked frames
};
extern const std::array<LinkInstance, 8> kLinkInstances;

enum class LinkAlarm { SHT, LFC };

// Parameters 1..31 as a write sends them.
using ParameterValues = std::array<u8, 31>;

// What completed a parameter transfer with an LE: its parameter frame came in, or a write
// went out.
enum class Transfer { Read, Write };

// Where the handler meets the parts of the program that come with other windows.
// Every hook may stay empty: the handler then goes on without it.
struct LinkHooks {
    // Tick of the alarm switch (mnuAlarmPlateau for SHT, mnuAlarmLFC for LFC).
    std::function<bool(LinkAlarm)> alarmSwitchOn;
    // The switch's caption once its alarm was raised ("SHT (KORVA and PC) *", "LFC *").
    std::function<void(LinkAlarm, const QString &caption)> setAlarmSwitchCaption;
    std::function<void(int j)> armRestTimer;     // the LE's rest countdown (SecondesRepos is set here)
    std::function<void()> armStopAll;            // Timer16, the stop-all sequencer
    // Timer44, the transfer note, once a transfer with LE index j is complete; a read tells
    // the start of that LE its answer came.
    std::function<void(int j, Transfer done)> armTransferNote;
    // A parameter frame of LE index j: its 32 values, already in ParamStamp(j).
    std::function<void(int j, const codec::Fields &values)> parametersRead;
    std::function<void(int j)> phaseDecoded;     // right after the phase of a status frame is stored
    std::function<void(int j)> wearCountersRead; // a wear-counter frame filled wearReading(j)
    std::function<void(int j)> traceStep;        // after each reply: the LE's live trace
    // The values the parameter table shows as LE index j's block now, none when it shows
    // no block of that LE: a write goes only while they are its own.
    std::function<std::optional<ParameterValues>(int j)> shownParameters;
};
LinkHooks &linkHooks();

// Wear counters of one LE as its last wear-counter frame gave them.
struct WearReading {
    bool read = false;
    struct Counter {
        std::uint8_t low = 0, middle = 0, high = 0;
        int hours = 0;
    };
    std::array<Counter, 3> counters{}; // S-lamp, H-lamp, magnetron
    // The twelve cells of the LE's wear column: for counter c, items 4c..4c+2 the bits of
    // L, M, H and item 4c+3 the hours.
    std::array<QString, 12> items{};
};
const WearReading &wearReading(int j);

// Parameter requests: one queue per LE. A request stays bound to the LE it was made for,
// whatever the selection does before that LE's next frame; requests for different LEs never
// replace one another. At most one read and one write wait per LE: a later write replaces
// the waiting one's values, a later read joins the waiting one, which goes after a waiting
// write. A write goes only while the table shows its values (LinkHooks::shownParameters)
// and never in place of a stop not yet carried; a request is done once its reply went out.
// A read asked while nothing waits and the LE's last reply carried a read is answered by
// the block that read brings; should the LE's next frame bring none, the read goes again.
enum class RequestFrom : unsigned { Other = 1, Editor = 2, ReadBack = 4, Start = 8 };
void postParameterRead(int leNumber, RequestFrom from = RequestFrom::Other);
void postParameterWrite(int leNumber, const ParameterValues &values, RequestFrom from = RequestFrom::Editor);
// Takes back what `from` asked of that LE and that has not gone out yet (a read asked by
// others as well stays for them). True when something was taken back.
bool withdrawParameterRequest(int leNumber, RequestFrom from);
// What waits for an LE, not yet carried by a reply.
struct WaitingRequests {
    bool read = false;
    bool write = false;
    bool any() const { return read || write; }
};
WaitingRequests waitingRequests(int leNumber);
// The line of LE index j was cut (port closed, reopened or renumbered): every request still
// waiting for it is taken back and told in the error list.
void dropParameterRequests(int j);
// During the parametersRead hook: the parameter frame answers a read that `from` asked.
bool parameterFrameAnswers(RequestFrom from);
// ... answers a read this link carried, whoever asked it.
bool parameterFrameAnswered();

// The program's start: the link keeps nothing of before (requests are dropped unsent and
// untold; no wear reading, no read or run command counts as carried, no stop as given).
void resetLinkState();

// The routine: one port event of the LE with index j.
void ReceptionTrameLE(int j, LinkPort &port, int commEvent);

// One light engine's handler bound to its port; the program connects the port's receive
// events to OnComm.
class FrameHandler {
public:
    FrameHandler(int j, LinkPort &port) : j_(j), port_(&port) {}
    void OnComm(int commEvent) { ReceptionTrameLE(j_, *port_, commEvent); }
    int index() const { return j_; }

private:
    int j_;
    LinkPort *port_;
};

// Reports a controller stop code of LE index j once, outside phase 0.
void EcrireCodeErreur(u8 code, int j);

// The "Ready" time-out of LE index j fired: the cell shows "no" on button face.
void readyTimeout(int j);
