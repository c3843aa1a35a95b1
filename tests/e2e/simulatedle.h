#pragma once
// One light engine on a simulated controller: the controller on a pseudo-terminal linked as
// the LE's COM port, the program wired and its port opened, frames exchanged on demand.
#include "korvasimulator.h"
#include "runcontrol/runcontrol.h"
#include "testenv.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class SimulatedLE : public QObject {
    Q_OBJECT
public:
    // LE index j (0..7); the controller's parameters are set by `prepare` before the link opens.
    explicit SimulatedLE(int j);
    ~SimulatedLE() override;
    bool ready() const { return ready_; }

    // The controller sends one frame; returns the reply the program gave to it.
    korva::RecordedReply exchange();
    // One beat of the controller as its pace gives it: a frame, its step clock moves on,
    // then the program's reply comes in.
    korva::RecordedReply tick();
    // Paces the controller while a start routine waits: a frame each 25 ms, the transfer
    // note's timers run by hand.
    void startDriving();
    void stopDriving();

    const int j;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<korva::Simulator> sim;
    RunControl *rc = nullptr;

private:
    void drive();
    korva::RecordedReply answered(const std::function<void()> &send);
    QTimer driver_;
    bool ready_ = false;
};

int replyByte(const korva::RecordedReply &r, int i);
