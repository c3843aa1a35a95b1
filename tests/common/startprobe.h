#pragma once
// What a test sees of the starts of the main window's run control, and the limit it sets.
#include "runcontrol/runcontrol.h"

#include <QCoreApplication>

struct StartProbe {
    using State = StartUnit::State;
    static StartUnit &unit() { return runControl()->starts_; }
    // The state of LE index j's start (Ended when it has none).
    static State state(int j) { return unit().state(j); }
    // LE index j's start has asked for its parameters and not ended (asked, answered, confirmed).
    static bool asked(int j)
    {
        const State s = state(j);
        return s == State::Asked || s == State::Answered || s == State::Confirmed;
    }
    // LE index j has a start, in any state.
    static bool underway(int j) { return state(j) != State::Ended; }
    // The limit of LE index j's start runs out now.
    static void timeOut(int j) { unit().limitReached(j); }
    // The timer of LE index j's limit fires now, whatever time has passed.
    static void limitTimerFires(int j)
    {
        QMetaObject::invokeMethod(&unit().limit_[std::size_t(j)], "timeout", Qt::DirectConnection);
    }
    // Every start under way runs out of time, the queued ones once they have asked.
    static void timeOutAll()
    {
        for (int n = 0; n < 64 && runControl() && unit().underway(); ++n) {
            for (int j = 0; j < 8; ++j)
                if (asked(j))
                    timeOut(j);
            QCoreApplication::sendPostedEvents();
        }
    }
    // The time left of LE index j's limit, -1 when it does not run.
    static int remaining(int j) { return unit().limit_[std::size_t(j)].remainingTime(); }
    // The limit LE index j's running limit was armed with, -1 when it does not run.
    static int armedLimit(int j)
    {
        const QTimer &t = unit().limit_[std::size_t(j)];
        return t.isActive() ? t.interval() : -1;
    }
    // The limit every start takes from its request; `restore` puts the program's back.
    static int limit() { return StartUnit::limitMs_; }
    static void setLimit(int ms) { StartUnit::limitMs_ = ms; }
    static void restore() { StartUnit::limitMs_ = StartUnit::kLimitMs; }
};
