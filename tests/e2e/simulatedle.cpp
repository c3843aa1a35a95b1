/*
 * Runs one light engine against a controller simulator for end-to-end tests. The constructor
 * prepares the data folder, opens the simulator's pseudo-terminal, links it as COM(j+1), wires the
 * program and opens its port. exchange and tick both go through answered, which waits for the
 * program's reply. After startDriving, drive runs every 25 ms: it runs the run control's transfer
 * timers by hand, or else lets the controller tick.
 */
#include "simulatedle.h"
#include "linesetup.h"

#include "platform/drivec.h"
#include "platform/textfile.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "shell/wiring.h"
#include "state/module1.h"

#include <QDir>
#include <QFile>
#include <QTest>

int replyByte(const korva::RecordedReply &r, int i) { return quint8(r.bytes.at(i)); }

SimulatedLE::SimulatedLE(int le) : j(le), env(std::make_unique<TestEnv>()), sim(std::make_unique<korva::Simulator>())
{
    prepareDataFolder();
    M1.NumLESel = 1;
    // On failure ready_ stays false and rc stays null, so a caller must check ready() before it
    // uses rc or starts driving.
    if (!sim->open() || !linkAsComPort(sim->slavePath(), j + 1))
        return;
    Log *log = forms().get<Log>();
    wireProgram(log);
    for (QCheckBox *c : settings()->Check1)
        c->setChecked(true);
    log->ActivationCOM();
    log->Timer57.stop(); // no link check during the test
    rc = runControl();
    driver_.setInterval(25); // above the port's pause time
    connect(&driver_, &QTimer::timeout, this, &SimulatedLE::drive);
    // Ready only if LE j's port opened and the first frame got a well-formed reply.
    ready_ = log->comPort(j).portOpen() && exchange().wellFormed;
}

SimulatedLE::~SimulatedLE()
{
    driver_.stop();
    if (forms().isLoaded<Log>())
        forms().get<Log>()->comPort(j).setPortOpen(false);
    // The port is closed before the simulator and the environment are destroyed.
    sim.reset();
    env.reset();
}

korva::RecordedReply SimulatedLE::exchange() { return answered([this] { sim->sendFrame(); }); }

korva::RecordedReply SimulatedLE::tick() { return answered([this] { sim->tick(); }); }

korva::RecordedReply SimulatedLE::answered(const std::function<void()> &send)
{
    const int before = sim->replyCount();
    send();
    // After 3 s without a new reply, a default-constructed reply is returned.
    if (!QTest::qWaitFor([&] { return sim->replyCount() > before; }, 3000))
        return {};
    return sim->replies().last();
}

void SimulatedLE::startDriving() { driver_.start(); }
void SimulatedLE::stopDriving() { driver_.stop(); }

void SimulatedLE::drive()
{
    // Timer45 is checked before Timer44; the controller ticks only while neither is active.
    if (rc->Timer45.isActive())
        rc->Timer45_Timer();
    else if (rc->Timer44.isActive())
        rc->Timer44_Timer();
    else
        sim->tick();
}
