// Pictures of the hardware-test window in both scope modes and of the start-up debugger
// with a trace, fed by a simulated controller; saved as PNGs when ORBELA_SCREENSHOT_DIR
// names a folder (scripts/screenshot-hardware).
#include "testruncommand.h"
#include "korvacontroller.h"
#include "link/framehandler.h"
#include "maintenance/espionstart.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/testsmateriel.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/picture.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "runcontrol/runcontrol.h"
#include "screenshot.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "portsview.h"
#include "testenv.h"
#include "testmain.h"

#include <QTest>

#include <cmath>
#include <memory>

namespace {

// The controller of LE1: each beat sends a frame to the program and takes its reply.
struct ControleurLE1 {
    korva::Controller c;
    void battement()
    {
        // The kind is passed by address so that nextFrame can report which kind of frame it built.
        // The output lambda captures it by value after that call, so takeReply matches the reply
        // to this beat's frame.
        korva::FrameKind kind = korva::FrameKind::Status;
        QByteArray frameWith = c.nextFrame(&kind);
        c.advance();
        CallbackPort port;
        port.opened = [] { return true; };
        // Hands the frame out once: std::exchange returns it and leaves an empty array behind, so
        // any later read in the same beat gets nothing.
        port.input = [&frameWith] { return std::exchange(frameWith, QByteArray()); };
        port.output = [this, kind](const QByteArray &b) {
            c.takeReply(b, kind);
            return true;
        };
        // Runs the program's receive handling for index 0, the first LE, over this callback port,
        // all in this one call.
        ReceptionTrameLE(0, port, LinkPort::kReceive);
    }
};

} // namespace

class HardwareScreenshotTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    Log *log = nullptr;
    std::unique_ptr<PortsView> ports;

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        // The hooks are emptied both here and in cleanup, so hooks set by one test never reach the
        // next.
        runHooks() = {};
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        // Eight lines of " 50 " are written into the data folder, which was created just before.
        textfile::writeWhole(drivec::toLocal(QStringLiteral("C:\\Lamps\\ConsignePW2.ini")),
                             QStringList(8, QStringLiteral(" 50 ")));
        M1.NumLESel = 1;
        log = forms().get<Log>();
        wireProgram(log);
        // The predicate is true only for indices 0 and 2.
        ports = std::make_unique<PortsView>([](int j) { return j == 0 || j == 2; });
    }
    void cleanup()
    {
        // The view is dropped before the environment it was created under.
        ports.reset();
        env.reset();
        runHooks() = {};
    }

    void scopeInBothModes()
    {
        ControleurLE1 le;
        le.c.setSpeedsFollowOutputs(true);
        log->Timer12_Timer();
        TestsMateriel *w = forms().get<TestsMateriel>();
        w->Option2[0]->click();
        w->Option1[2]->click();
        w->Check1->click();
        w->Check3->setChecked(true);
        w->Check6->setChecked(true);
        w->Check8->setChecked(true);
        w->Check11->setChecked(true);
        // The counter starts at zero so the 300 samples are counted from the first one; that gives
        // the "299 / 450" checked below.
        TestsMateriel::CompteurEchantillon = 0;
        korva::Sensors &s = le.c.sensors();
        for (int n = 0; n < 300; ++n) {
            // Each value stays within a byte: lpc swings 90..210 and lfc 50..130, mat climbs from
            // 30 to 44 (30 + 299/20), and sht from 22 to 26.
            s.lpc = std::uint8_t(150 + 60 * std::sin(n / 20.0));
            s.lfc = std::uint8_t(90 + 40 * std::cos(n / 35.0));
            s.mat = std::uint8_t(30 + n / 20);
            s.sht = std::uint8_t(22 + n / 60);
            le.battement();
            w->Timer3_Timer();
        }
        w->Timer1_Timer();
        w->Timer2_Timer();
        w->Timer4_Timer();
        log->Timer12_Timer();
        emit w->Picture1->mouseMove(0, 0, 1500, 1000);
        QCOMPARE(w->Label4->text(), QStringLiteral("M  =  2520 tr/min"));
        QCOMPARE(w->Label9->text(), QStringLiteral("299 / 450"));
        const QImage traces = screenshot::shot(w, QStringLiteral("hardware-timebase.png"));
        QCOMPARE(traces.size(), twipsSize(7860, 9360));
        // The last sample's point is at x = 299 * 7 = 2093, its height taken from the latest LPC
        // value, and it must be drawn in 0xFF00FF.
        QCOMPARE(w->Picture1->point(299 * 7, 2710 - 10 * M1.ValLPC[0]), int(0xFF00FF));

        // With Check4 set, the timers redraw the picture in the second mode; the two points then
        // differ in colour, 0xFF00FF at x 760 and 0x00FFFF at x 2230.
        w->Check4->setChecked(true);
        w->Timer4_Timer();
        w->Timer2_Timer();
        screenshot::shot(w, QStringLiteral("hardware-frozen.png"));
        QCOMPARE(w->Picture1->point(735 + 25, 2700), int(0xFF00FF));
        QCOMPARE(w->Picture1->point(2205 + 25, 2700), int(0x00FFFF));
    }

    void debuggerWithATrace()
    {
        ControleurLE1 le;
        KorvaParameters *k = forms().get<KorvaParameters>();
        // The same three values go to the controller's parameters 18..20, to the editor's labels
        // 50..52 and to M1's Z values, so all three sources agree.
        const int z[3] = {50, 20, 15};
        for (int i = 0; i < 3; ++i) {
            le.c.setParameter(18 + i, std::uint8_t(z[i]));
            k->Label59[50 + i]->setText(QString::number(z[i]));
        }
        M1.Z1LE[0] = 50;
        M1.Z2LE[0] = 20;
        M1.Z3LE[0] = 15;
        afficherEspionStart();
        EspionStart *w = forms().get<EspionStart>();
        setBackColor(log->Label26[0], vbColor(vb::Green));
        TestRunCommand::set(0, 1);
        // At most 110 beats, stopping early once the controller reaches phase 5. One more beat and
        // tick follow, so the debugger logs that phase.
        for (int n = 0; n < 110 && le.c.phase() != 5; ++n) {
            le.battement();
            w->Timer1_Timer();
        }
        le.battement();
        w->Timer1_Timer();
        QCOMPARE(w->lignes().last(), QStringLiteral(" "));
        w->List1->scrollToTop();
        screenshot::shot(w, QStringLiteral("hardware-debugger.png"));
    }
};
ORBELA_TEST(HardwareScreenshotTest)

#include "tst_hardwareshot.moc"
