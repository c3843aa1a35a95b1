#pragma once
// What bench-links and bench-program share: eight simulated controllers on pseudo-terminals
// in a thread of their own, pacing a frame every 8 ms each, and the figures taken of them.
#include "korvasimulator.h"

#include <QSemaphore>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace simlines {

constexpr int kEngines = 8;
// 160 characters at 19200 baud 8N1 take 83.3 ms; ten times the line rate is a frame
// every 8.3 ms. The simulators' timers count whole milliseconds: 8 ms.
constexpr int kPaceMs = 8;

inline qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Stats {
    double median = 0, p99 = 0, max = 0; // microseconds
    std::size_t count = 0;
};
inline Stats statsOf(std::vector<qint64> ns)
{
    Stats s;
    s.count = ns.size();
    if (ns.empty())
        return s;
    std::sort(ns.begin(), ns.end());
    auto at = [&](double q) { return double(ns[std::min(ns.size() - 1, std::size_t(q * double(ns.size())))]) / 1000.0; };
    s.median = at(0.5);
    s.p99 = at(0.99);
    s.max = double(ns.back()) / 1000.0;
    return s;
}

// The controllers: a thread with its own event loop, like devices that do not wait for us.
// Each reply is counted in the stage the run is in when it is taken off the line.
class Controllers : public QThread {
public:
    static constexpr int kStages = 2;
    QSemaphore ready;
    std::array<QString, kEngines> paths;
    QObject *context = nullptr; // lives in the thread: runs start and stop there
    std::array<std::unique_ptr<korva::Simulator>, kEngines> sim;
    std::atomic<int> stage{0};
    // Frame written by the controller to the reply taken off the line, per reply and stage.
    std::array<std::vector<qint64>, kStages> lineNs;
    std::array<qint64, kStages> framesSentIn{}; // frames written in each stage
    qint64 framesSent = 0, replies = 0, badReplies = 0;
    qint64 parameterFrames = 0; // sent without the mark: never answered

protected:
    void run() override
    {
        QObject here;
        context = &here;
        std::array<std::vector<qint64>, kEngines> sentAt;
        for (int j = 0; j < kEngines; ++j) {
            auto &s = sim[std::size_t(j)];
            s = std::make_unique<korva::Simulator>();
            s->open();
            s->setPace(kPaceMs);
            s->setHistoryLimit(16);
            paths[std::size_t(j)] = s->slavePath();
            korva::Simulator *raw = s.get();
            auto &sent = sentAt[std::size_t(j)];
            QObject::connect(raw, &korva::Simulator::frameSent, raw, [this, &sent](int serial) {
                sent.resize(std::size_t(serial) + 1);
                sent[std::size_t(serial)] = nowNs();
                ++framesSentIn[std::size_t(stage.load())];
            });
            QObject::connect(raw, &korva::Simulator::replyReceived, raw, [this, raw, &sent] {
                const korva::RecordedReply &r = raw->replies().last();
                ++replies;
                if (!r.wellFormed || r.answeredFrame < 0) {
                    ++badReplies;
                    return;
                }
                lineNs[std::size_t(stage.load())].push_back(nowNs() - sent[std::size_t(r.answeredFrame)]);
            });
        }
        ready.release();
        exec();
        for (auto &s : sim) {
            framesSent += s->framesSent();
            parameterFrames += s->controller().parameterReads();
            s.reset();
        }
        context = nullptr;
    }
};

} // namespace simlines
