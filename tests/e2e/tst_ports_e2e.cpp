// Eight simulated controllers on pseudo-terminals linked as COM1..COM8: the port table is
// confirmed through its window, the frame handlers answer on every port, and the link
// watchdog (its timers called directly) recycles, gives up and takes back links.
#include "korvasimulator.h"
#include "link/framehandler.h"
#include "maintenance/korvaparameters.h"
#include "platform/drivec.h"
#include "shell/configurationrs232.h"
#include "shell/log.h"
#include "shell/ports.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <array>
#include <memory>

namespace {
constexpr int kPaceMs = 40; // frames of each controller; well above the port's pause time
constexpr int kWaitMs = 5000;

// One light-engine room: eight controllers, each behind dosdevices/comN.
class Room {
public:
    Room()
    {
        for (int k = 0; k < 8; ++k)
            plugIn(k);
    }

    korva::Simulator &sim(int j) { return *sims_[std::size_t(j)]; }

    // A (new) controller for LE j+1 behind COMj+1.
    bool plugIn(int j)
    {
        auto &s = sims_[std::size_t(j)];
        s = std::make_unique<korva::Simulator>();
        if (!s->open())
            return false;
        const QString dir = drivec::dataHome() + QStringLiteral("/dosdevices");
        QDir().mkpath(dir);
        const QString link = dir + QStringLiteral("/com") + QString::number(j + 1);
        QFile::remove(link);
        if (!QFile::link(s->slavePath(), link))
            return false;
        s->setPace(kPaceMs);
        s->start();
        return true;
    }

    bool allPlugged() const
    {
        for (const auto &s : sims_)
            if (!s || !s->isOpen())
                return false;
        return true;
    }

private:
    std::array<std::unique_ptr<korva::Simulator>, 8> sims_;
};

Log *mainWindow() { return forms().get<Log>(); }

// The main window wired as the program wires it (trace panes, alarm switches, time-outs).
void startProgram() { wireProgram(mainWindow()); }

// Connect/Disconnect, fill the table, OK: as the user does it.
void confirmTable(const std::array<bool, 8> &active, const std::array<int, 8> &com = {1, 2, 3, 4, 5, 6, 7, 8})
{
    Log *log = mainWindow();
    log->ActiveDesactiveRS232->setEnabled(true);
    QTest::mouseClick(log->ActiveDesactiveRS232, Qt::LeftButton);
    auto *w = forms().get<ConfigurationRS232>();
    QVERIFY(w->isVisible());
    for (int k = 0; k < 8; ++k) {
        w->Text1[std::size_t(k)]->setText(QString::number(com[std::size_t(k)]));
        w->Check1[std::size_t(k)]->setChecked(active[std::size_t(k)]);
    }
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTRY_VERIFY(!forms().isLoaded<ConfigurationRS232>());
}

void confirmAll() { confirmTable({true, true, true, true, true, true, true, true}); }

bool answered(Room &room, int j, int moreThan) { return room.sim(j).replyCount() > moreThan; }
} // namespace

class PortsEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void eightControllersAreAnsweredOnTheirPorts()
    {
        TestEnv env;
        startProgram();
        M1.ModeLogin = 1;
        Room room;
        QVERIFY(room.allPlugged());
        confirmAll();
        Log *log = mainWindow();
        for (int j = 0; j < 8; ++j) {
            QTRY_VERIFY_WITH_TIMEOUT(answered(room, j, 2), kWaitMs);
            QVERIFY(room.sim(j).replies().last().wellFormed);
            QVERIFY(room.sim(j).replies().last().applied);
            QCOMPARE(int(M1.IdentTrameLE[j]), 123);
            QCOMPARE(log->Label21[j]->text(), QStringLiteral("yes"));
            QCOMPARE(log->comPort(j).commPort(), j + 1);
        }
        // The first check finds every link valid: nothing is closed, the chain ends.
        log->Timer57_Timer();
        for (int j = 0; j < 8; ++j) {
            QCOMPARE(log->List3->item(j)->text(), QStringLiteral(" 123   COM(i) = 1   LE-%1   ").arg(j + 1));
            QVERIFY(log->comPort(j).portOpen());
        }
        QVERIFY(!log->Timer58.isActive());
        QCOMPARE(log->List4->count(), 0);
    }

    void silentControllerIsRecycledThenGivenUp()
    {
        TestEnv env;
        startProgram();
        Room room;
        QVERIFY(room.allPlugged());
        room.sim(2).setSilent(true);
        confirmTable({true, false, true, false, false, false, false, false});
        Log *log = mainWindow();
        QTRY_VERIFY_WITH_TIMEOUT(answered(room, 0, 1), kWaitMs);
        SerialLink &port = log->comPort(2);
        for (int check = 1; check <= 11; ++check) {
            log->Timer57_Timer();
            QVERIFY(!port.portOpen());
            QCOMPARE(int(M1.CompteSilenceCOM[2]), check);
            QVERIFY(log->comPort(0).portOpen());
            log->Timer58_Timer();
            QVERIFY2(port.portOpen(), qPrintable(port.lastError()));
            log->Timer59_Timer();
        }
        log->Timer57_Timer();
        QVERIFY(port.portOpen()); // given up, left as it was
        QVERIFY(!log->Timer58.isActive());
        QVERIFY(!forms().get<ConfigurationRS232>()->Check1[2]->isChecked());
        QCOMPARE(log->List3->item(2)->text(), QStringLiteral(" 000   COM(i) = 0   LE-3    <---  ? "));
        QCOMPARE(room.sim(2).replyCount(), 0);
        // LE1 was answered all along.
        const int before = room.sim(0).replyCount();
        QTRY_VERIFY_WITH_TIMEOUT(answered(room, 0, before), kWaitMs);
    }

    void controllerThatSpeaksAgainIsAnsweredAgain()
    {
        TestEnv env;
        startProgram();
        Room room;
        QVERIFY(room.allPlugged());
        room.sim(6).setSilent(true);
        confirmTable({false, false, false, false, false, false, true, false});
        Log *log = mainWindow();
        log->Timer57_Timer();
        QVERIFY(!log->comPort(6).portOpen());
        log->Timer58_Timer();
        room.sim(6).setSilent(false);
        QTRY_VERIFY_WITH_TIMEOUT(answered(room, 6, 1), kWaitMs);
        QCOMPARE(int(M1.IdentTrameLE[6]), 123);
        log->Timer59_Timer();
        log->Timer57_Timer();
        QCOMPARE(log->List3->item(6)->text(), QStringLiteral(" 123   COM(i) = 1   LE-7   "));
        QVERIFY(log->comPort(6).portOpen());
        QVERIFY(!log->Timer58.isActive());
        const int before = room.sim(6).replyCount();
        QTRY_VERIFY_WITH_TIMEOUT(answered(room, 6, before + 2), kWaitMs);
        for (const auto &r : room.sim(6).replies())
            QVERIFY(r.wellFormed);
    }

    void portFindsItsStepAgainAfterABrokenFrame()
    {
        TestEnv env;
        startProgram();
        Room room;
        QVERIFY(room.allPlugged());
        confirmTable({true, false, false, false, false, false, false, false});
        QTRY_VERIFY_WITH_TIMEOUT(answered(room, 0, 1), kWaitMs);
        korva::Simulator &sim = room.sim(0);
        sim.setPace(100); // a rest between frames well above the port's quiet times
        sim.injectDropByte(); // the next frame loses its last character
        const int shortFrame = sim.framesSent();
        QTRY_VERIFY_WITH_TIMEOUT(sim.framesSent() > shortFrame + 5, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(sim.replies().last().answeredFrame >= shortFrame + 4, kWaitMs);
        // The short frame is dropped at the rest after it; every frame after it is read
        // whole and answered in its time.
        QList<int> answeredSoon;
        for (const auto &r : sim.replies()) {
            QVERIFY(r.wellFormed);
            if (r.answeredFrame > shortFrame && r.answeredFrame <= shortFrame + 4)
                answeredSoon << r.answeredFrame;
        }
        QCOMPARE(answeredSoon, (QList<int>{shortFrame + 1, shortFrame + 2, shortFrame + 3, shortFrame + 4}));
        QCOMPARE(int(M1.IdentTrameLE[0]), 123);
    }

    // A write for a silent LE3 waits, and the editor says so; LE3 unticked, the write is
    // taken back and told. LE3 ticked again on COM7 reaches another controller: it gets none.
    void waitingWriteIsWithdrawnWhenItsLineIsCut()
    {
        TestEnv env;
        startProgram();
        Room room;
        QVERIFY(room.allPlugged());
        room.sim(2).setSilent(true);
        confirmTable({true, false, true, false, false, false, false, false});
        Log *log = mainWindow();
        QTRY_VERIFY_WITH_TIMEOUT(answered(room, 0, 1), kWaitMs);
        log->Label26_MouseDown(2, 2);
        KorvaParameters *editor = forms().get<KorvaParameters>();
        editor->ParamDefault->click();
        for (int i = 0; i < 32; ++i)
            editor->typeRow(i, QString::number(60 + i));
        editor->WriteConfig->click();
        editor->Timer1_Timer();
        QCOMPARE(editor->waitNote->text(), QStringLiteral("Write waits for LE3"));

        confirmTable({true, false, false, false, false, false, false, false});
        QVERIFY(!log->comPort(2).portOpen());
        QVERIFY(!waitingRequests(3).any());
        QCOMPARE(log->List4->count(), 1);
        QCOMPARE(log->List4->item(0)->text(), QStringLiteral("LE3  Parameter write not sent: no answer from LE3"));
        editor->Timer1_Timer();
        QCOMPARE(editor->waitNote->text(), QString());

        confirmTable({true, false, true, false, false, false, false, false}, {1, 2, 7, 4, 5, 6, 3, 8});
        QVERIFY2(log->comPort(2).portOpen(), qPrintable(log->comPort(2).lastError()));
        QCOMPARE(log->comPort(2).commPort(), 7);
        QTRY_VERIFY_WITH_TIMEOUT(answered(room, 6, 3), kWaitMs);
        QCOMPARE(room.sim(6).controller().parameterWrites(), 0);
        for (const auto &r : room.sim(6).replies())
            QVERIFY(r.bytes.at(0) != 1);
    }

    void removedControllerIsReportedAndTakenBackByTheNextConfirmation()
    {
        TestEnv env;
        startProgram();
        M1.ModeLogin = 1;
        Room room;
        QVERIFY(room.allPlugged());
        confirmAll();
        Log *log = mainWindow();
        for (int j = 0; j < 8; ++j)
            QTRY_VERIFY_WITH_TIMEOUT(answered(room, j, 0), kWaitMs);

        room.sim(4).close(); // the device goes away under an open port
        QTRY_VERIFY_WITH_TIMEOUT(!log->comPort(4).portOpen(), kWaitMs);
        QCOMPARE(int(M1.PortOuvertLE[4]), 0);
        QCOMPARE(log->Label21[4]->text(), QStringLiteral("no"));
        QCOMPARE(log->List4->count(), 1);
        QVERIFY(log->List4->item(0)->text().contains(QStringLiteral("COM5")));
        // Nothing stalls: the others are still answered.
        std::array<int, 8> before{};
        for (int j = 0; j < 8; ++j)
            before[std::size_t(j)] = room.sim(j).replyCount();
        for (int j = 0; j < 8; ++j)
            if (j != 4)
                QTRY_VERIFY_WITH_TIMEOUT(answered(room, j, before[std::size_t(j)]), kWaitMs);

        // The device is back; the table is confirmed again as it was saved.
        QVERIFY(room.plugIn(4));
        log->ActiveDesactiveRS232_Click();
        auto *w = forms().get<ConfigurationRS232>();
        QCOMPARE(w->Text1[4]->text(), QStringLiteral("5"));
        QVERIFY(w->Check1[4]->isChecked());
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QTRY_VERIFY(!forms().isLoaded<ConfigurationRS232>());
        QVERIFY2(log->comPort(4).portOpen(), qPrintable(log->comPort(4).lastError()));
        QTRY_VERIFY_WITH_TIMEOUT(answered(room, 4, 1), kWaitMs);
        QCOMPARE(int(M1.IdentTrameLE[4]), 123);
        QCOMPARE(log->Label21[4]->text(), QStringLiteral("yes"));
    }
};

ORBELA_TEST(PortsEndToEndTest)
#include "tst_ports_e2e.moc"
