// The datalogger against a simulated controller on a pseudo-terminal: the controller holds
// phase 5 with fixed readings, the LE is activated from the datalogger window opened from
// its trace pane, and the record step writes the line its row in the main window gives.
#include "linesetup.h"
#include "korvasimulator.h"
#include "link/framehandler.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "records/datalog2.h"
#include "shell/log.h"
#include "shell/tracepanes.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <memory>

namespace {
constexpr int kJ = 1; // LE2
const QString kDossier = QStringLiteral("C:\\Lamps");
} // namespace

class DataloggerEndToEndTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<korva::Simulator> sim;
    Log *log = nullptr;

    // A frame of the controller, decoded and answered.
    void frame()
    {
        const int before = sim->replyCount();
        sim->sendFrame();
        QTRY_VERIFY_WITH_TIMEOUT(sim->replyCount() > before, 3000);
    }

    void minute()
    {
        env->clock.advanceSecs(60);
        log->Timer8_Timer();
        frame();
        forms().get<Datalog2>()->Timer1_Timer();
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        env = std::make_unique<TestEnv>(QDateTime(QDate(2026, 12, 13), QTime(14, 4, 0)));
        M1.CheminDossier = kDossier;
        drivec::makeFolder(kDossier);
        QVERIFY(textfile::writeWhole(drivec::toLocal(kDossier + QStringLiteral("\\ConsignePW2.ini")),
                                     {" 50 ", " 77 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 "}));

        sim = std::make_unique<korva::Simulator>();
        QString error;
        QVERIFY2(sim->open(&error), qPrintable(error));
        korva::Controller &c = sim->controller();
        c.forcePhase(5, c.phase5Step());
        korva::Sensors &s = c.sensors();
        s.lpc = 87;
        s.lfc = 12;
        s.lfc2 = 40;
        s.lfc3 = 133;
        s.vis = 50;
        s.ir = 60;
        s.rh = 70;
        s.mat = 35;
        s.sht = 41;

        QVERIFY(linkAsComPort(sim->slavePath(), kJ + 1));
        log = forms().get<Log>();
        wireProgram(log);
        log->ActivationCOM();
        log->Timer57.stop(); // no link check during the test
        QVERIFY(log->comPort(kJ).portOpen());
    }

    void cleanup()
    {
        if (forms().isLoaded<Log>())
            forms().get<Log>()->comPort(kJ).setPortOpen(false);
        sim.reset();
        env.reset();
        QLocale::setDefault(QLocale::system());
    }

    void recordOfARunningLE()
    {
        log->Timer8_Timer(); // the first tick loads the recorder, hidden
        QVERIFY(forms().isLoaded<Datalog2>());
        frame();
        QCOMPARE(M1.PhaseLE[kJ], u8(5));
        QCOMPARE(log->Label31[kJ]->text(), QStringLiteral("87"));

        // A left click on LE2's pane, then "Datalogger" of the menu it opens.
        QVERIFY(tracePanes().Picture13_MouseDown(1, 0, 2343 + 500, 500));
        log->mnuDatalogger->trigger();
        Datalog2 *w = forms().get<Datalog2>();
        QVERIFY(w->isVisible());
        w->Timer4_Timer();
        QCOMPARE(w->Label15->text(), QStringLiteral("LE-2"));
        w->TotalSelection->click();
        w->DatalogActivation->click();

        minute(); // begins the file
        minute(); // the first record
        const QString file = drivec::toLocal(kDossier + QStringLiteral("\\Stat\\LE-2_13.12.2026.cvs"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("14:05:00,13.12.2026\r\n \r\n"
                                         "14:06:00,13.12.2026,005,087,012,040,133,000,050,060,070,035,041,0770,0,"
                                         "000,000,0,000,000,000,000,000,000,000,000,000,000,000\r\n"));
        QCOMPARE(M1.CompteurEnreg, 2);
    }
};
ORBELA_TEST(DataloggerEndToEndTest)

#include "tst_datalogger_e2e.moc"
