/*
 * Drives the controller model's behaviour: which frame goes out next, the status it reports, the
 * PC replies it acts on, and its phase clock. takeReply only sets pending flags, which
 * nextFrameKind reads, so a reply's request shows in the following frame; nextFrame then clears
 * the flag it served and counts the read. A run command 1 in phase 0 builds the start sequence
 * from parameters 18 to 20, and advance walks it one entry per tick. A stop sets phase 6, which
 * counts restSteps_ ticks back to phase 0.
 */
#include "korvacontroller.h"

namespace korva {

Controller::Controller()
    : params_(defaultParamBlock())
{
}

FrameKind Controller::nextFrameKind() const
{
    // A pending parameter frame goes out before a pending wear frame; with both pending, the wear
    // frame follows on the next call.
    if (parameterFramePending_)
        return FrameKind::Parameter;
    if (wearFramePending_)
        return FrameKind::Wear;
    return FrameKind::Status;
}

QByteArray Controller::nextFrame(FrameKind *kind)
{
    const FrameKind k = nextFrameKind();
    if (kind)
        *kind = k;
    switch (k) {
    case FrameKind::Parameter:
        parameterFramePending_ = false;
        ++parameterReads_;
        return buildParameterFrame(params_);
    case FrameKind::Wear:
        wearFramePending_ = false;
        ++wearReads_;
        return buildWearFrame(status(), wear_);
    case FrameKind::Status:
        break;
    }
    return buildStatusFrame(status());
}

Status Controller::status() const
{
    Status s;
    s.phase = std::uint8_t(phase_);
    s.runCommand = std::uint8_t(runCommand_);
    // Confirmation is 1 only in running phases 1 to 5; phases 0, 6 and 7 report 0.
    s.confirmation = phase_ >= 1 && phase_ <= 5 ? 1 : 0;
    s.power = std::uint8_t(power_);
    s.step = std::uint8_t(step_);
    s.qthRelay = qthRelay_ ? 1 : 0;
    s.qthIr = qthRelay_ ? 1 : 0;
    s.alarmRelay = alarmRelay_ ? 1 : 0;
    s.stopCode = stopCode();
    s.mat = sensors_.mat;
    s.sht = sensors_.sht;
    s.lpc = sensors_.lpc;
    s.lfc = sensors_.lfc;
    s.lfc2 = sensors_.lfc2;
    s.lfc3 = sensors_.lfc3;
    s.vis = sensors_.vis;
    s.ir = sensors_.ir;
    s.rh = sensors_.rh;
    s.ad1 = sensors_.ad1;
    s.fixedSpeedM = sensors_.fixedSpeedM;
    s.version = sensors_.version;
    s.speedM = sensors_.speedM;
    s.speedV1 = sensors_.speedV1;
    s.speedV2 = sensors_.speedV2;
    // Only in phase 0 with the option on: for example, outputs Fans reports speedM 0 while the fan
    // speeds keep their sensor values.
    if (speedsFollowOutputs_ && phase_ == 0) {
        const bool motor = outputs_ == Outputs::AllOn || outputs_ == Outputs::Motor;
        const bool fans = outputs_ == Outputs::AllOn || outputs_ == Outputs::Fans;
        s.speedM = motor ? sensors_.speedM : 0;
        s.speedV1 = fans ? sensors_.speedV1 : 0;
        s.speedV2 = fans ? sensors_.speedV2 : 0;
    }
    s.special = std::uint8_t(special_);
    return s;
}

bool Controller::takeReply(const QByteArray &raw, FrameKind answered)
{
    const auto reply = parseReply(raw);
    // A malformed reply, or one answering a parameter frame, returns false and changes nothing.
    if (!reply || answered == FrameKind::Parameter)
        return false;
    const Fields &b = reply->bytes;

    // A write returns before the run command, relays and special are read, so a write reply
    // changes none of them.
    if (reply->request() == 1) {
        // A write: bytes 1 to 31 are the new parameters, command bytes included.
        for (int i = 1; i < FieldCount; ++i)
            params_[std::size_t(i)] = b[std::size_t(i)];
        ++parameterWrites_;
        return true;
    }
    if (reply->request() == ParameterFrameIndex)
        parameterFramePending_ = true;

    switch (reply->runCommand()) {
    case 1:
        if (phase_ == 0)
            start();
        // Stopping is not undone by a start arriving late.
        if (phase_ != 6)
            runCommand_ = 1;
        break;
    case 2:
        // A stop only acts in running phases 1 to 5 or 7; in phase 0 or 6 only runCommand_
        // changes.
        if ((phase_ >= 1 && phase_ <= 5) || phase_ == 7)
            stop(StopCodeStopActivated);
        runCommand_ = 2;
        break;
    default:
        if (phase_ != 6)
            runCommand_ = 0;
        break;
    }
    // Power follows the PC only in phase 5; in other phases it keeps what start took from
    // parameter 23.
    if (phase_ == 5)
        power_ = reply->power();
    qthRelay_ = reply->qthRelay() != 0;
    alarmRelay_ = reply->alarmRelay() != 0;
    applySpecial(reply->special(), reply->specialArgument());
    return true;
}

void Controller::applySpecial(int code, int arg)
{
    // Computed before storing, so the magdrive reset below counts once per new code and argument,
    // not on every repeated reply.
    const bool changed = code != special_ || arg != specialArg_;
    special_ = code;
    specialArg_ = arg;
    if (code >= 0 && code <= 3) {
        outputs_ = Outputs(code);
        return;
    }
    if (code != 4)
        return;
    switch (arg) {
    case 2:
    case 3:
    case 4:
        // Arguments 2, 3 and 4 clear wear counters 0, 1 and 2.
        wear_[std::size_t(arg - 2)] = 0;
        break;
    case 5:
        wearFramePending_ = true;
        break;
    default:
        // Code 4 with any other argument: freeze on/off in phase 5, magdrive reset in phase 0.
        if (phase_ == 5)
            frozen_ = arg == 1;
        else if (phase_ == 0 && changed)
            ++magdriveResets_;
        break;
    }
}

std::vector<std::pair<int, int>> Controller::startSequence() const
{
    // For z1 = 2, z2 = 3, z3 = 1: phase 1 has 15 entries, phase 2 steps 14 to 15, phase 3 steps 16
    // to 19, phase 4 steps 20 to 21, phase 5 step 22. With z1 = 0 the phase 2 loop adds nothing.
    const int z1 = params_[18], z2 = params_[19], z3 = params_[20];
    std::vector<std::pair<int, int>> seq;
    // Phase 1: start, phase 1 on, wear counters and holder timing, then motor and fans.
    for (int s : {1, 2, 1, 2})
        seq.emplace_back(1, s);
    for (int s = 3; s <= 13; ++s)
        seq.emplace_back(1, s);
    for (int s = 14; s <= z1 + 13; ++s)
        seq.emplace_back(2, s);
    for (int s = z1 + 14; s <= z1 + z2 + 14; ++s)
        seq.emplace_back(3, s);
    for (int s = z1 + z2 + 15; s <= z1 + z2 + z3 + 15; ++s)
        seq.emplace_back(4, s);
    seq.emplace_back(5, phase5Step());
    return seq;
}

int Controller::phase5Step() const
{
    return params_[18] + params_[19] + params_[20] + 16;
}

void Controller::start()
{
    frozen_ = false;
    ownStopCode_ = 0;
    power_ = params_[23];
    // For example, z1 + z2 + z3 = 240 gives step 256, which is refused.
    if (phase5Step() > 255) {
        // The step counter is one byte: refuse the start rather than wrap.
        ownStopCode_ = StopCodeOverflow;
        phase_ = 6;
        step_ = 0;
        restLeft_ = restSteps_;
        runCommand_ = 2;
        return;
    }
    sequence_ = startSequence();
    seqPos_ = 0;
    // The sequence always begins with phase 1, step 1.
    phase_ = sequence_.front().first;
    step_ = sequence_.front().second;
}

void Controller::stop(std::uint8_t code)
{
    phase_ = 6;
    step_ = 0;
    restLeft_ = restSteps_;
    frozen_ = false;
    ownStopCode_ = code;
}

void Controller::stopLocally(std::uint8_t code)
{
    if ((phase_ >= 1 && phase_ <= 5) || phase_ == 7)
        stop(code);
    else
        ownStopCode_ = code;
    runCommand_ = 2;
}

void Controller::advance()
{
    if (phase_ >= 1 && phase_ <= 4) {
        // seqPos_ stops at the last entry, phase 5, so the machine holds there until a stop;
        // phases 5 and 7 are not advanced here.
        if (seqPos_ + 1 < sequence_.size())
            ++seqPos_;
        phase_ = sequence_[seqPos_].first;
        step_ = sequence_[seqPos_].second;
    } else if (phase_ == 6) {
        // With the default 20 rest steps, the twentieth tick after the stop returns to phase 0.
        if (--restLeft_ <= 0) {
            phase_ = 0;
            step_ = 0;
        }
    }
}

void Controller::forcePhase(int phase, int step)
{
    phase_ = phase;
    step_ = step;
    if (phase >= 1 && phase <= 5) {
        sequence_ = startSequence();
        seqPos_ = 0;
        // Picks the first entry of the phase whose step reaches the requested one, else that
        // phase's last entry; step_ keeps the value given.
        for (std::size_t i = 0; i < sequence_.size(); ++i) {
            if (sequence_[i].first == phase) {
                seqPos_ = i;
                if (sequence_[i].second >= step)
                    break;
            }
        }
    } else if (phase == 6) {
        restLeft_ = restSteps_;
    }
}

void Controller::setParameter(int index, std::uint8_t value)
{
    // An index outside 0 to FieldCount - 1 is ignored.
    if (index >= 0 && index < FieldCount)
        params_[std::size_t(index)] = value;
}

void Controller::setWearMinutes(WearCounter c, std::uint32_t minutes)
{
    wear_[std::size_t(c)] = minutes > WearMaxMinutes ? WearMaxMinutes : minutes;
}

} // namespace korva
