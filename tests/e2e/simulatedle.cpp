#include "simulatedle.h"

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
    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    M1.HeureDuJour = QStringLiteral("14:05:09");
    M1.DateDuJour = QStringLiteral("03/07/2026");
    M1.NumLESel = 1;
    textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")),
                         QStringList(8, QStringLiteral(" 50 ")));
    if (!sim->open())
        return;
    const QString dosdevices = drivec::dataHome() + QStringLiteral("/dosdevices");
    QDir().mkpath(dosdevices);
    if (!QFile::link(sim->slavePath(), dosdevices + QStringLiteral("/com%1").arg(j + 1)))
        return;
    M1.PortCOMTexte[std::size_t(j)] = QString::number(j + 1);
    M1.PortCOMActif[std::size_t(j)] = QStringLiteral("1");
    Log *log = forms().get<Log>();
    wireProgram(log);
    for (QCheckBox *c : settings()->Check1)
        c->setChecked(true);
    log->ActivationCOM();
    log->Timer57.stop(); // no link check during the test
    rc = runControl();
    driver_.setInterval(25); // above the port's pause time
    connect(&driver_, &QTimer::timeout, this, &SimulatedLE::drive);
    ready_ = log->comPort(j).portOpen() && exchange().wellFormed;
}

SimulatedLE::~SimulatedLE()
{
    driver_.stop();
    if (forms().isLoaded<Log>())
        forms().get<Log>()->comPort(j).setPortOpen(false);
    sim.reset();
    env.reset();
}

korva::RecordedReply SimulatedLE::exchange() { return answered([this] { sim->sendFrame(); }); }

korva::RecordedReply SimulatedLE::tick() { return answered([this] { sim->tick(); }); }

korva::RecordedReply SimulatedLE::answered(const std::function<void()> &send)
{
    const int before = sim->replyCount();
    send();
    if (!QTest::qWaitFor([&] { return sim->replyCount() > before; }, 3000))
        return {};
    return sim->replies().last();
}

void SimulatedLE::startDriving() { driver_.start(); }
void SimulatedLE::stopDriving() { driver_.stop(); }

void SimulatedLE::drive()
{
    if (rc->Timer45.isActive())
        rc->Timer45_Timer();
    else if (rc->Timer44.isActive())
        rc->Timer44_Timer();
    else
        sim->tick();
}
