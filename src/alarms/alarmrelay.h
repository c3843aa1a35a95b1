#pragma once
// The alarm relay of each light engine (reply byte 8) has several sources. Each source
// keeps its own request per LE and changes only that one; the relay is on while any
// request of the LE is on, so no source can switch off another one's alarm.
// The combined value is what M1.CdeRelaisAlarme holds and the frame handlers send.

#include <array>
#include <functional>

enum class RelaySource { Qth, Lfc, Sht, HardwareTest };
constexpr int kRelaySources = 4;

class AlarmRelay {
public:
    // The request of one source for LE index j (0..7).
    void request(RelaySource source, int j, bool on);
    bool requested(RelaySource source, int j) const;
    // Any request of LE index j is on.
    bool on(int j) const;

    // The same request for LE1 to LE6.
    void requestLE1to6(RelaySource source, bool on);
    // A reset: every request of LE1 to LE6, of every source, off.
    void resetLE1to6();
    // The idle clearing: every request of all eight light engines off.
    void clearAll();

    // Whether a source's own condition for switching the relay on holds right now for LE
    // index j. The QTH phase-6 step keeps a request whose condition holds.
    void setCondition(RelaySource source, std::function<bool(int j)> holds);
    // The QTH phase-6 step: every request of LE1 to LE6 off, except those whose source's
    // condition holds.
    void clearLE1to6UnlessHeld();

    // A freshly started program: no request, no condition (M1 is left alone).
    void reset();

private:
    void publish(int j) const;
    std::array<std::array<bool, 8>, kRelaySources> requests_{};
    std::array<std::function<bool(int)>, kRelaySources> conditions_{};
};

// The one relay owner of the program.
AlarmRelay &alarmRelay();
