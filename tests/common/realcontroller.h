#pragma once
// A controller of one LE on the in-memory lines as a real one takes its run commands: a 1 in
// phase 0 starts it (phase 1, then a phase a frame up to 5), a 2 in phases 1 to 5 stops it into
// phase 6 for its rest, then it is idle again (phase 0); a 0 changes nothing, nor does a 1 or
// a 2 in another phase. It answers a parameter read with its parameter frame `readDelay` frames
// later (never when `readDelay` is kNever); the transfer note then shows and closes at once, as
// if its two seconds had passed. Its status frames carry the run command it holds, as a real
// one's do: a 2 from its stop until its rest is over. Each frame is answered by the real frame
// handler.
#include "memorylines.h"
#include "runcontrol/runcontrol.h"

#include <QByteArray>
#include <QCoreApplication>

#include <deque>

#include <utility>

class RealController {
public:
    static constexpr int kNever = -1;

    // LE index j's controller, its line open, heard from in `phase`.
    RealController(MemoryLines &lines, int j, int phase = 0) : lines_(lines), j_(j), phase_(phase)
    {
        lines_.lineOpen[std::size_t(j_)] = true;
        send(statusFrame());
    }

    int phase() const { return phase_; }
    bool running() const { return phase_ >= 1 && phase_ <= 5; }
    // How many of its 1s took effect: its starts.
    int starts() const { return starts_; }
    // The run command of its last reply (-1 before any).
    int lastCommand() const { return last_; }

    // One frame: its phase moves on, it sends its status frame (or the parameter frame a read
    // asked for, once due), takes the reply's run command, and the event loop runs.
    void frame()
    {
        if (phase_ >= 1 && phase_ <= 4)
            ++phase_;
        else if (phase_ == 6 && --restLeft_ <= 0)
            phase_ = 0;
        const bool parameters = readDue_ && readDelay != kNever && wait_-- <= 0;
        if (parameters)
            readDue_ = false;
        send(parameters ? parameterFrame() : statusFrame());
        if (parameters) {
            if (RunControl *rc = runControl()) {
                rc->Timer44_Timer();
                rc->Timer45_Timer();
            }
        }
        QCoreApplication::processEvents();
    }
    void frames(int n)
    {
        for (int k = 0; k < n; ++k)
            frame();
    }

    // Puts it in its rest for `frames` frames (its rest countdown on the PC starts with the
    // next status frame).
    void restFor(int frames)
    {
        phase_ = 6;
        restLeft_ = frames;
        held_ = 2;
    }

    int rest = 3; // frames of rest in phase 6
    // A controller that sends its frames on its own clock: each reply's run command takes
    // effect only after it has sent this many more frames (they still show the phase before).
    int late = 0;
    int readDelay = 0; // frames from a read to its parameter frame
    int sht = 45;  // its SHT limit, parameter 28 of its block

private:
    QByteArray fields(int field0) const
    {
        QByteArray out;
        for (int i = 0; i < 32; ++i) {
            int v = 0;
            if (i == 0)
                v = field0;
            else if (i == 2)
                v = held_;
            else if (i == 1)
                v = phase_;
            else if (i == 30)
                v = 123;
            else if (i == 28 && field0 == 2)
                v = sht;
            out += QByteArray::number(v).rightJustified(5, '0');
        }
        return out;
    }
    QByteArray statusFrame() const { return fields(0); }
    QByteArray parameterFrame() const { return fields(2); }

    void send(const QByteArray &frame)
    {
        auto &written = lines_.writtenReplies[std::size_t(j_)];
        const auto before = written.size();
        lines_.sendToProgram(j_, frame);
        if (written.size() == before || written.last().size() < 3)
            return;
        const QByteArray &r = written.last();
        if (static_cast<unsigned char>(r.at(0)) == 2 && !readDue_) {
            readDue_ = true;
            wait_ = readDelay;
        }
        pending_.push_back(static_cast<unsigned char>(r.at(2)));
        while (int(pending_.size()) > late) {
            take(pending_.front());
            pending_.pop_front();
        }
    }

    // A reply's run command takes effect (-1: none yet).
    void take(int command)
    {
        if (command < 0)
            return;
        last_ = command;
        if (last_ == 1 && phase_ == 0) {
            phase_ = 1;
            ++starts_;
        } else if (last_ == 2 && phase_ >= 1 && phase_ <= 5) {
            phase_ = 6;
            restLeft_ = rest;
        }
        // A stop is held through the rest: nothing else changes it there.
        if (last_ == 2 || phase_ != 6)
            held_ = last_;
    }

    MemoryLines &lines_;
    int j_;
    int phase_;
    int restLeft_ = 0;
    bool readDue_ = false;
    int wait_ = 0;
    int last_ = -1;
    int held_ = 0; // the run command its frames carry
    std::deque<int> pending_; // the run commands of a late controller's replies not taken yet
    int starts_ = 0;
};
