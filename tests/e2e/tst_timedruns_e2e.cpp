// Timed runs against controller simulators on pseudo-terminals (LE1 and LE2; LE3's port
// closed): the all-engines run started from Start All LE, one LE at a time, and ended by the
// supervisor's minute work; a Normal timed run of LE2; a stop-all pass during the sequence.
#include "korvasimulator.h"
#include "startprobe.h"
#include "startsequence.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "runcontrol/runcontrol.h"
#include "schedule/operationduration.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include "platform/colors.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>

// Each test gets a fresh environment, two simulators on COM1 and COM2 paced by one timer, and the
// first main-window and supervisor ticks; the test itself moves the clock and calls the per-second
// and per-minute work.
class TimedRunsEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Index j is the LE index, so sims[0] is LE1; LE3 and later have no simulator and their ports
    // stay closed.
    std::array<std::unique_ptr<korva::Simulator>, 2> sims;
    Log *log = nullptr;
    RunControl *rc = nullptr;
    QTimer driver; // the simulators' pace, and the transfer note's timers run by hand

    korva::Controller &le(int j) { return sims[std::size_t(j)]->controller(); }

    // Runs at most one of the transfer note's timers per call, Timer45 first, but ticks both
    // simulators on every call, so frames keep flowing while a note is shown.
    void drive()
    {
        if (rc->Timer45.isActive())
            rc->Timer45_Timer();
        else if (rc->Timer44.isActive())
            rc->Timer44_Timer();
        for (auto &s : sims)
            s->tick();
    }

    // The main window's clock step and the supervisor's tick, one minute later.
    void minute()
    {
        // The clock moves before the ticks, so Timer8 and Timer25 see the new minute; from the
        // start time of 10:00:20 each call crosses exactly one minute change.
        env->clock.advanceSecs(60);
        log->Timer8_Timer();
        runner()->Timer25_Timer();
    }

    QStringList histo() const
    {
        // A missing history file yields an empty list, so the filtered counts below come out 0
        // instead of the test erroring.
        return textfile::readLines(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt"))).value_or(QStringList());
    }

    // The window for "LE-All" from Start All LE, START with 0 h 5.
    OperationDuration *startAll()
    {
        log->StartAllLE->click();
        OperationDuration *w = forms().get<OperationDuration>();
        // Timer1_Timer is run by hand to fill the window before the hours (0) and minutes (5) are
        // typed, giving a five-minute run.
        w->Timer1_Timer();
        w->Text1->setText(QStringLiteral("0"));
        w->Text2->setText(QStringLiteral("5"));
        w->STARTLEOpDuration->click();
        return w;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>(QDateTime(QDate(2026, 7, 3), QTime(10, 0, 20)));
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        drivec::makeFolder(QStringLiteral("C:\\Lamps\\Images_Traces"));
        drivec::makeFolder(QStringLiteral("C:\\Lamps\\Img"));
        textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")),
                             {" 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 "});
        const QString dosdevices = drivec::dataHome() + QStringLiteral("/dosdevices");
        QDir().mkpath(dosdevices);
        for (std::size_t j = 0; j < sims.size(); ++j) {
            sims[j] = std::make_unique<korva::Simulator>();
            QString error;
            QVERIFY2(sims[j]->open(&error), qPrintable(error));
            // Opening COM1 or COM2 goes through the dosdevices link to the simulator's
            // pseudo-terminal; PortCOMTexte holds the port number as text.
            QVERIFY(QFile::link(sims[j]->slavePath(), dosdevices + QStringLiteral("/com%1").arg(j + 1)));
            M1.PortCOMTexte[j] = QString::number(j + 1);
            M1.PortCOMActif[j] = QStringLiteral("1");
        }
        log = forms().get<Log>();
        wireProgram(log);
        log->ActivationCOM();
        log->Timer57.stop(); // no link check during the test
        QVERIFY(log->comPort(0).portOpen() && log->comPort(1).portOpen());
        QVERIFY(!log->comPort(2).portOpen());
        rc = runControl();
        // A first main-window and supervisor tick at 10:00:20, so later minute() calls count from
        // this minute.
        log->Timer8_Timer();
        runner()->Timer25_Timer();
        driver.setInterval(25);
        connect(&driver, &QTimer::timeout, this, &TimedRunsEndToEndTest::drive);
        driver.start();
        // Tests start only after both LEs' frames with ident 123 have been decoded, so the link is
        // known to be up.
        QTRY_VERIFY_WITH_TIMEOUT(M1.IdentTrameLE[0] == 123 && M1.IdentTrameLE[1] == 123, 3000);
    }

    void cleanup()
    {
        driver.stop();
        driver.disconnect();
        // The ports are closed before the simulators go, so no read stays pending on a gone
        // pseudo-terminal.
        if (forms().isLoaded<Log>())
            for (int j = 0; j < 2; ++j)
                forms().get<Log>()->comPort(j).setPortOpen(false);
        for (auto &s : sims)
            s.reset();
        env.reset();
    }

    void allEnginesRun()
    {
        OperationDuration *w = startAll();
        // Label13 shows 1 for the LEs whose ports are open and 0 for LE3.
        QCOMPARE(w->Label13[0]->text(), QStringLiteral("1"));
        QCOMPARE(w->Label13[1]->text(), QStringLiteral("1"));
        QCOMPARE(w->Label13[2]->text(), QStringLiteral("0"));
        for (QTimer *t : {&w->Timer2, &w->Timer3, &w->Timer4})
            QCOMPARE(t->interval(), 1000);

        // One LE every three seconds: its read request and its run command come only with
        // its own third second, after the LE before it has read its parameters.
        for (int n = 0; n < 2; ++n) {
            // Timer2, Timer3 and Timer4 are the three one-second steps of one LE; only the third
            // sends the read request and run command.
            w->Timer2_Timer();
            w->Timer3_Timer();
            QCOMPARE(le(n).parameterReads(), 0);
            w->Timer4_Timer();
            // startsEnd waits for the start sequence, including its parameter frame, to finish.
            QVERIFY(startsEnd());
            QCOMPARE(le(n).parameterReads(), 1);
            // After LE1's start, LE2 must still be unread, proving the LEs go one at a time.
            if (n == 0)
                QCOMPARE(le(1).parameterReads(), 0);
            QCOMPARE(M1.CdeMarcheLE[std::size_t(n)], u8(1));
            QTRY_COMPARE_WITH_TIMEOUT(le(n).runCommand(), 1, 3000);
        }
        // QPointer turns null when the window deletes itself, which the wait below checks.
        const QPointer<OperationDuration> alive(w);
        // LEs 3 to 8 are stepped through without ports; LE3 must get no run command and its
        // selection line is not set to All.
        for (int n = 2; n < 8; ++n) {
            w->Timer2_Timer();
            w->Timer3_Timer();
            w->Timer4_Timer();
        }
        QCOMPARE(M1.CdeMarcheLE[2], u8(0));
        QCOMPARE(forms().get<SelectionStart>()->ligne(2).mode->text() == QLatin1String("All"), false);
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 1000);

        // Five minutes: stopped at the sixth minute change.
        for (int m = 1; m <= 5; ++m)
            minute();
        // After five minute changes both LEs still run; the sixth change ends the five-minute run
        // with a stop (run command 2).
        QCOMPARE(le(0).runCommand(), 1);
        QCOMPARE(le(1).runCommand(), 1);
        minute();
        QTRY_COMPARE_WITH_TIMEOUT(le(0).runCommand(), 2, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(le(1).runCommand(), 2, 3000);
        // Each stopped LE writes exactly one Off line to the history.
        QCOMPARE(histo().filter(QStringLiteral("LE1  Off LE ")).size(), 1);
        QCOMPARE(histo().filter(QStringLiteral("LE2  Off LE ")).size(), 1);
        QVERIFY(log->StartAllLE->isEnabled());
        // No dialog was opened during the whole run.
        QVERIFY(env->dialogs.calls.isEmpty());
    }

    void normalTimedRunOfLE2()
    {
        SelectionStart *s = forms().get<SelectionStart>();
        // LE2's line is set up as a Normal selection with that colour; LEDuree and the Timer3 tick
        // are needed before the Operation duration menu is enabled.
        s->ligne(1).mode->setText(QStringLiteral("Normal"));
        setBackColor(s->ligne(1).mode, vbColor(0x80FF));
        setBackColor(s->ligne(1).nom, vbColor(0x80FF));
        M1.LEDuree = 1;
        s->Timer3_Timer();
        QVERIFY(s->mnuOperationDuration->isEnabled());
        s->mnuOperationDuration->trigger();
        OperationDuration *w = forms().get<OperationDuration>();
        w->Timer1_Timer();
        w->Text1->setText(QStringLiteral("0"));
        w->Text2->setText(QStringLiteral("5"));
        w->STARTLEOpDuration->click();
        QVERIFY(startsEnd());
        QCOMPARE(le(1).parameterReads(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(le(1).runCommand(), 1, 3000);
        // LE1 was never started by the Normal run of LE2.
        QCOMPARE(le(0).runCommand(), 0);
        for (int m = 1; m <= 5; ++m)
            minute();
        QCOMPARE(le(1).runCommand(), 1);
        minute();
        QTRY_COMPARE_WITH_TIMEOUT(le(1).runCommand(), 2, 3000);
        QCOMPARE(histo().filter(QStringLiteral("LE2  Off LE ")).size(), 1);
    }

    // A stop-all pass while LE1's start sequence waits: once it ends LE1 gets the stop,
    // and LE2 never gets the run command.
    void stopAllPassDuringTheSequence()
    {
        OperationDuration *w = startAll();
        const QPointer<OperationDuration> alive(w);
        w->Timer2_Timer();
        w->Timer3_Timer();
        bool passed = false;
        // Fires from the event loop while Timer4's start waits: if LE1's start has asked, the
        // stop-all timer's timeout is invoked; passed records that both happened.
        QTimer::singleShot(0, this, [&] {
            passed = StartProbe::asked(0) && QMetaObject::invokeMethod(&rc->Timer16, "timeout");
        });
        w->Timer4_Timer();
        QVERIFY(startsEnd());
        QVERIFY(passed);
        QCOMPARE(le(0).parameterReads(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 1000);
        QCOMPARE(M1.CdeMarcheLE[0], u8(2));
        const int replies = sims[1]->replyCount();
        // LE2's simulator keeps getting replies, so the link stays alive, yet it never gets a run
        // command nor a parameter read.
        QTRY_VERIFY_WITH_TIMEOUT(sims[1]->replyCount() > replies + 3, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(le(0).runCommand(), 2, 3000);
        QVERIFY(le(1).runCommand() != 1);
        QCOMPARE(le(1).parameterReads(), 0);
    }
};

ORBELA_TEST(TimedRunsEndToEndTest)
#include "tst_timedruns_e2e.moc"
