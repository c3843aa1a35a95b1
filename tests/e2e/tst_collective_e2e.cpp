// Collective start and stop from the main window against four controller simulators on
// pseudo-terminals, one of whose ports is closed: the read request, the parameter frame and
// the run command of each open LE in turn, then the stop command on every line.
#include "linesetup.h"
#include "korvasimulator.h"
#include "link/framehandler.h"
#include "maintenance/oktransfert.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "runcontrol/runcontrol.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>

namespace {
constexpr int kSims = 4;
constexpr int kClosed = 2; // LE3's port stays closed
} // namespace

class CollectiveEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::array<std::unique_ptr<korva::Simulator>, kSims> sims;
    RunControl *rc = nullptr;
    Log *log = nullptr;
    QTimer driver; // the controllers' pace, and the transfer note's timers run by hand
    // What happened on the lines, in order: "R2" a read request reached LE2, "P2" LE2 sent
    // its parameter frame, "C2" LE2 got the run command, "S2" the stop command.
    QStringList events;

    void drive()
    {
        if (rc->Timer45.isActive())
            rc->Timer45_Timer();
        else if (rc->Timer44.isActive())
            rc->Timer44_Timer();
        else
            for (int j = 0; j < kSims; ++j)
                if (j != kClosed)
                    sims[std::size_t(j)]->tick();
    }

    void note(const QString &event)
    {
        if (!events.contains(event))
            events << event;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        prepareDataFolder();
        for (int j = 0; j < kSims; ++j) {
            auto &sim = sims[std::size_t(j)];
            sim = std::make_unique<korva::Simulator>();
            QString error;
            QVERIFY2(sim->open(&error), qPrintable(error));
            QVERIFY(linkAsComPort(sim->slavePath(), j + 1, j != kClosed));
            korva::Simulator *s = sim.get();
            connect(s, &korva::Simulator::frameSent, this, [this, s, j] {
                if (!s->frames().isEmpty() && s->frames().last().kind == korva::FrameKind::Parameter)
                    note(QStringLiteral("P%1").arg(j + 1));
            });
            connect(s, &korva::Simulator::replyReceived, this, [this, s, j] {
                const QByteArray &b = s->replies().last().bytes;
                if (b.size() < korva::ReplyLength)
                    return;
                if (std::uint8_t(b.at(korva::FBank)) == 2)
                    note(QStringLiteral("R%1").arg(j + 1));
                const int run = std::uint8_t(b.at(korva::FRunCommand));
                if (run == 1 || run == 2)
                    note(QStringLiteral("%1%2").arg(run == 1 ? QLatin1Char('C') : QLatin1Char('S')).arg(j + 1));
            });
        }
        log = forms().get<Log>();
        wireProgram(log);
        log->ActivationCOM();
        log->Timer57.stop(); // no link check during the test
        rc = runControl();
        driver.setInterval(25); // above the ports' pause time
        connect(&driver, &QTimer::timeout, this, &CollectiveEndToEndTest::drive);
    }

    void cleanup()
    {
        driver.stop();
        driver.disconnect();
        if (forms().isLoaded<Log>())
            for (int j = 0; j < kSims; ++j)
                forms().get<Log>()->comPort(j).setPortOpen(false);
        for (auto &sim : sims)
            sim.reset();
        env.reset();
        events.clear();
    }

    void startAllThenStopAll()
    {
        QVERIFY(!log->comPort(kClosed).portOpen());
        for (int j = 0; j < kSims; ++j)
            if (j != kClosed) {
                QVERIFY(log->comPort(j).portOpen());
                sims[std::size_t(j)]->sendFrame();
                QTRY_COMPARE_WITH_TIMEOUT(M1.IdentTrameLE[std::size_t(j)], u8(123), 3000);
            }
        events.clear();

        driver.start();
        log->Label26_MouseDown(1, 2); // any row: the menu's items act on all
        log->MListeStartAllLE->trigger();
        // Each LE's start goes on at its own frames, one after the other.
        QVERIFY(rc->collectiveStartUnderway);
        QTRY_VERIFY_WITH_TIMEOUT(!rc->collectiveStartUnderway, 10000);
        for (int j : {0, 1, 3})
            QCOMPARE(M1.CdeMarcheLE[std::size_t(j)], u8(1));
        QTRY_VERIFY_WITH_TIMEOUT(events.contains("C4"), 3000);
        // Each open LE in turn: its read request only after the previous one's parameters;
        // its run command after its own.
        const auto at = [this](const char *e) { return events.indexOf(QString::fromLatin1(e)); };
        for (const char *e : {"R1", "P1", "C1", "R2", "P2", "C2", "R4", "P4", "C4"})
            QVERIFY2(at(e) >= 0, e);
        QVERIFY(at("R1") < at("P1") && at("P1") < at("R2") && at("R2") < at("P2") && at("P2") < at("R4") &&
                at("R4") < at("P4"));
        QVERIFY(at("P1") < at("C1") && at("P2") < at("C2") && at("P4") < at("C4"));
        QVERIFY(!events.contains("R3"));
        for (const auto &ligne : M1.ModeLE)
            QCOMPARE(ligne[6], u8(1));

        log->StoptAllLE->click();
        QTRY_VERIFY_WITH_TIMEOUT(events.contains("S1") && events.contains("S2") && events.contains("S4"), 3000);
        driver.stop();
        const QStringList histo =
            textfile::readLines(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\Histo.txt"))).value_or(QStringList());
        QStringList arrets;
        for (const QString &l : histo)
            if (l.endsWith(QStringLiteral("  Off LE ")))
                arrets << l.right(12);
        QCOMPARE(arrets, (QStringList{"LE1  Off LE ", "LE2  Off LE ", "LE4  Off LE "}));
        QCOMPARE(M1.CdeMarcheLE[kClosed], u8(0));
        QVERIFY(env->dialogs.calls.isEmpty());
    }
};
ORBELA_TEST(CollectiveEndToEndTest)

#include "tst_collective_e2e.moc"
