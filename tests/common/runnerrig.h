#pragma once
// The schedule runner with its run control on the main window as the subsystems see it:
// eight in-memory ports answered by the real frame handler, a fixed clock moved a second
// at a time, the clock step and the supervisor tick called by hand.
#include "link/framehandler.h"
#include "memorylines.h"
#include "runcontrol/runcontrol.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "schedule/wireschedule.h"
#include "startsequence.h"
#include "state/mainview.h"
#include "state/module1.h"
#include "testenv.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

// The run control and the schedule wired as they wire themselves, against the main window as
// the subsystems see it.
inline void wireRunAndSchedule()
{
    wireRunControl();
    wireSchedule(mainView().host());
}

class RunnerRig : public MemoryLines {
public:
    // `wire` wires the program the rig runs on; without it, the run control and the schedule
    // wire themselves against the test's views.
    explicit RunnerRig(const QDateTime &now = QDateTime(QDate(2026, 7, 3), QTime(14, 5, 9)),
                       const std::function<void()> &wire = {});
    virtual ~RunnerRig();

    // A status frame of LE index j in `phase` (valid, so it is answered); field 0 = 2 makes
    // it a parameter frame.
    static QByteArray frameWith(int phase, int field0 = 0);
    void sendPhaseFrame(int j, int phase) { sendToProgram(j, frameWith(phase)); }
    // Byte `byteAt` of the last reply to LE index j, -1 when none.
    int replyByte(int j, int byteAt) const;
    // LE index j linked: port open, a valid frame in `phase` seen.
    void linkLE(int j, int phase = 0);

    // The clock moves `secondes` on, then the clock step and the tick run.
    void second(int secondes = 1);
    // The clock step and the tick at the clock's time.
    void tick();
    // The time and date of day taken from the clock, as the main window's clock step does.
    virtual void pasDHorloge();
    // The next start routine of LE index j that waits gets its parameters: a status frame
    // (answered with the read request), the parameter frame, the transfer note closed.
    // `during`, when given, runs first, while the routine waits.
    void answerTheStart(int j, std::function<void()> during = {});

    // The run-mode menu armed LE index j for `mode`: caption, orange labels.
    void armer(int j, const QString &mode) const;

    // Set for LE index j: its controller answers each parameter read a tick asks for within
    // that tick (a frame in the phase the test left it in, then its parameter frame, the
    // transfer note shown and closed); it takes no run command by itself.
    std::array<bool, 8> repondAuTick{};
    // The reads of the LEs that answer at the tick, answered now.
    void answerTheReads();

    QStringList histo() const;
    QByteArray logBytes() const;
    // The main window's error list.
    virtual QStringList errors() const { return env->view.errorLines; }

    std::unique_ptr<TestEnv> env;
    RunControl *rc = nullptr;
    SelectionStart *w = nullptr;
    Runner *r = nullptr;
};
