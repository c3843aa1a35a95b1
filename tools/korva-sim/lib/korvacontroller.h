#pragma once
// A model of one KORVA controller board: run phases and steps, the parameter block, the
// wear counters, the relays and special commands, the stop codes and the sensors. It has no
// clock and no line of its own: the simulator asks it for the next frame, hands it the
// replies, and moves its step clock on.
#include "korvaframes.h"

#include <QByteArray>

#include <cstdint>
#include <utility>
#include <vector>

namespace korva {

enum class FrameKind { Status, Parameter, Wear };

// Readings the controller reports as they are set.
struct Sensors {
    std::uint8_t mat = 25;  // magnetron temperature, degrees C
    std::uint8_t sht = 22;  // sample-holder temperature; 255 = no sensor
    std::uint8_t lpc = 0;
    std::uint8_t lfc = 0;
    std::uint8_t lfc2 = 0;
    std::uint8_t lfc3 = 0;
    std::uint8_t vis = 255; // 255 = none
    std::uint8_t ir = 255;
    std::uint8_t rh = 255;
    std::uint8_t ad1 = 0;
    std::uint8_t fixedSpeedM = 100;
    std::uint8_t version = 21;
    std::uint8_t speedM = 84;  // units of 30 rpm
    std::uint8_t speedV1 = 80;
    std::uint8_t speedV2 = 80;
};

// Test outputs driven by special commands 0 to 3.
enum class Outputs { AllOff = 0, AllOn = 1, Motor = 2, Fans = 3 };

// Stop codes the controller raises by itself.
constexpr std::uint8_t StopCodeOverflow = 17;      // z1 + z2 + z3 does not fit the step byte
constexpr std::uint8_t StopCodeStopActivated = 18; // stopped on command

class Controller {
public:
    Controller();

    // ---- line ----
    // The frame to send now. A reply taken before this call applies to it: a read request
    // brings a parameter frame, a wear-counter read brings a wear-counter frame.
    FrameKind nextFrameKind() const;
    QByteArray nextFrame(FrameKind *kind = nullptr);
    Status status() const;

    // Takes one reply of the PC (34 bytes) that answers a frame of the given kind. Returns
    // true when the reply was well formed and acted on. A reply to a parameter frame is
    // not acted on: its bytes are the parameters echoed, not commands.
    bool takeReply(const QByteArray &raw, FrameKind answered);

    // ---- phase machine ----
    // One tick of the controller's step clock.
    void advance();
    int phase() const { return phase_; }
    int step() const { return step_; }
    // Puts the controller in any phase and step at once (phase 7 included).
    void forcePhase(int phase, int step);
    // Steps spent in phase 6 before going back to phase 0.
    void setRestSteps(int steps) { restSteps_ = steps < 1 ? 1 : steps; }
    int restSteps() const { return restSteps_; }
    // The steps of a start, phase by phase, for the current z1, z2, z3 (parameters 18 to 20).
    std::vector<std::pair<int, int>> startSequence() const;
    // The step of phase 5: z1 + z2 + z3 + 16.
    int phase5Step() const;

    // ---- commands as held ----
    int runCommand() const { return runCommand_; }
    int power() const { return power_; }
    bool qthRelay() const { return qthRelay_; }
    bool alarmRelay() const { return alarmRelay_; }
    int special() const { return special_; }
    int specialArgument() const { return specialArg_; }
    Outputs outputs() const { return outputs_; }
    // In phase 0 the reported speeds follow the test outputs: a motor or fan that is off
    // reports 0. Off by default: the speeds are then the sensors' fixed values.
    void setSpeedsFollowOutputs(bool on) { speedsFollowOutputs_ = on; }
    bool speedsFollowOutputs() const { return speedsFollowOutputs_; }
    bool frozen() const { return frozen_; }
    int magdriveResets() const { return magdriveResets_; }

    // ---- parameter block ----
    const ParamBlock &parameters() const { return params_; }
    void setParameters(const ParamBlock &p) { params_ = p; }
    void setParameter(int index, std::uint8_t value);
    int parameterReads() const { return parameterReads_; }
    int parameterWrites() const { return parameterWrites_; }

    // ---- wear counters (minutes of use) ----
    const WearMinutes &wearMinutes() const { return wear_; }
    void setWearMinutes(WearCounter c, std::uint32_t minutes);
    int wearReads() const { return wearReads_; }
    // The next frame is a wear-counter frame, whether the PC asked for one or not.
    void requestWearFrame() { wearFramePending_ = true; }

    // ---- stop codes ----
    // A code set here is reported in every status frame until it is set back to 0; it
    // takes the place of the code the controller raised itself.
    void setStopCode(std::uint8_t code) { forcedStopCode_ = code; }
    std::uint8_t stopCode() const { return forcedStopCode_ ? forcedStopCode_ : ownStopCode_; }
    // The controller stops on its own (a fault it detects): phase 6, run command 2 in its
    // frames so that the PC commands the stop as well, and the code reported.
    void stopLocally(std::uint8_t code);

    // ---- sensors ----
    Sensors &sensors() { return sensors_; }
    const Sensors &sensors() const { return sensors_; }

private:
    void start();
    void stop(std::uint8_t code);
    void applySpecial(int code, int arg);

    int phase_ = 0;
    int step_ = 0;
    std::vector<std::pair<int, int>> sequence_;
    std::size_t seqPos_ = 0;
    int restSteps_ = 20;
    int restLeft_ = 0;

    int runCommand_ = 0;
    int power_ = 0;
    bool qthRelay_ = false;
    bool alarmRelay_ = false;
    int special_ = 0;
    int specialArg_ = 0;
    Outputs outputs_ = Outputs::AllOff;
    bool speedsFollowOutputs_ = false;
    bool frozen_ = false;
    int magdriveResets_ = 0;

    ParamBlock params_;
    bool parameterFramePending_ = false;
    int parameterReads_ = 0;
    int parameterWrites_ = 0;

    WearMinutes wear_{};
    bool wearFramePending_ = false;
    int wearReads_ = 0;

    std::uint8_t ownStopCode_ = 0;
    std::uint8_t forcedStopCode_ = 0;

    Sensors sensors_;
};

} // namespace korva
