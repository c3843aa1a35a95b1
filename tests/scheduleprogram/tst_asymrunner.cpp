// The Asymmetric window runner: the window opened and closed by the clock every day, its
// marks on the strip, the restart watchdog and the stops that stand.
#include "operatorclick.h"
#include "testruncommand.h"
#include "platform/colors.h"
#include "runcontrol/runcontrol.h"
#include "schedule/runmode.h"
#include "shell/paramlogicielvb.h"
#include "testmain.h"
#include "mainrunnerrig.h"

#include <QTest>
#include <QTimer>

namespace {
constexpr int k0800 = 3840, k0830 = 4080, k0900 = 4320;
const QDateTime kMatin(QDate(2026, 7, 3), QTime(7, 59, 58));
const QColor kVert = vbColor(vb::Green);
constexpr int kOrangeClair = 0x80C0FF, kGrisBande = 0xE0E0E0;
} // namespace

class AsymRunnerTest : public QObject {
    Q_OBJECT
private slots:
    // Each checkpoint "day HH:MM:SS=command" moves the clock there and ticks once; the run
    // command is then what the tick commanded (it is cleared after each checkpoint, so a
    // repeated start or stop would show).
    void windowByTheClock_data()
    {
        QTest::addColumn<int>("t0");
        QTest::addColumn<int>("t1");
        QTest::addColumn<QDateTime>("pressed");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QStringList>("checkpoints");
        const QStringList jour = {"0 07:59:59=0", "0 08:00:00=1", "0 08:00:01=0", "0 08:29:59=0", "0 08:30:00=2",
                                  "0 08:30:01=0", "0 23:00:00=0", "1 07:59:59=0", "1 08:00:00=1", "1 08:30:00=2"};
        QTest::newRow("08:00-08:30, two days") << k0800 << k0830 << kMatin << 0 << jour;
        QTest::newRow("already running at T0") << k0800 << k0830 << kMatin << 5 << jour;
        QTest::newRow("T1 before T0") << k0900 << k0830 << kMatin << 0
                                      << QStringList{"0 08:00:00=0", "0 08:45:00=0", "0 09:00:00=0", "0 12:00:00=0",
                                                     "1 08:59:00=0", "1 09:00:00=0"};
        QTest::newRow("T1 at T0") << k0800 << k0800 << kMatin << 0 << QStringList{"0 08:00:00=0", "0 08:01:00=0"};
        QTest::newRow("Start inside the window") << k0800 << k0830 << QDateTime(QDate(2026, 7, 3), QTime(8, 10, 0))
                                                 << 0 << QStringList{"0 08:10:01=1", "0 08:10:02=0", "0 08:30:00=2"};
        QTest::newRow("Start after T1 waits a day")
            << k0800 << k0830 << QDateTime(QDate(2026, 7, 3), QTime(8, 45, 0)) << 0
            << QStringList{"0 08:45:01=0", "0 23:59:59=0", "1 07:59:59=0", "1 08:00:00=1", "1 08:30:00=2"};
    }
    void windowByTheClock()
    {
        QFETCH(int, t0);
        QFETCH(int, t1);
        QFETCH(QDateTime, pressed);
        QFETCH(int, phase);
        QFETCH(QStringList, checkpoints);
        const int j = 1;
        MainWindowRig w(j, QStringLiteral("Asym"), {t0, t1}, pressed);
        if (phase != 0) {
            w.rig.linkLE(j, phase); // running by hand: the start routine refuses at once
            QCOMPARE(M1.PhaseLE[j], u8(phase));
        }
        for (const QString &c : checkpoints) {
            w.a(c.section('=', 0, 0));
            QVERIFY2(M1.CdeMarcheLE[j] == c.section('=', 1).toInt(), qPrintable(c));
            if (M1.CdeMarcheLE[j] == 1) {
                QVERIFY(backColor(w.rig.log->Label26[j]) == kVert);
                QCOMPARE(M1.AsymFenetreDemarree[j], u8(1));
            }
            if (M1.CdeMarcheLE[j] == 2) {
                QCOMPARE(M1.AsymActif[j], u8(1)); // armed for the next day
                QCOMPARE(M1.AsymFenetreDemarree[j], u8(0));
            }
            TestRunCommand::set(int(j), 0);
        }
        QVERIFY(w.rig.errors().isEmpty());
    }

    // A light engine left in phase 0: the wait bar from the 51st second, the restart in the
    // tick after the limit, the start one tick later, the strip orange after the third.
    void stuckLightEngine_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<bool>("sulfur");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("bar51"); // the bar's width at second 51
        QTest::addColumn<QString>("line");
        QTest::newRow("LE2") << 1 << false << 250 << 330 << " ------>  restart 1  (08h04)  LE-2";
        QTest::newRow("LE2, sulfur lamp") << 1 << true << 700 << 118 << " ------>  restart 1  (08h11)  LE-2";
        QTest::newRow("LE1 (strip orange at a restart)") << 0 << false << 250 << 330
                                                          << " ------>  restart 1  (08h04)  LE-1";
    }
    void stuckLightEngine()
    {
        QFETCH(int, j);
        QFETCH(bool, sulfur);
        QFETCH(int, limit);
        QFETCH(int, bar51);
        QFETCH(QString, line);
        MainWindowRig w(j, QStringLiteral("Asym"), {k0800, 11000}, kMatin);
        settings()->Check7[std::size_t(j)]->setChecked(sulfur);
        Picture *bar = w.rig.log->Picture15;
        w.a(0, QTime(8, 0, 0)); // the start, its read answered after the tick
        w.rig.second(); // second 1 of the watch
        for (int restart = 1; restart <= 3; ++restart) {
            for (int s = 2; s <= limit + 1; ++s) {
                w.rig.second();
                if (s == 50)
                    QVERIFY(bar->isHidden());
                if (s == 51) {
                    QVERIFY(!bar->isHidden());
                    QCOMPARE(M1.LargeurAttente, bar51);
                }
            }
            QCOMPARE(M1.AttenteRestartAsym[j], limit + 1);
            QCOMPARE(M1.AsymFenetreDemarree[j], u8(1));
            TestRunCommand::set(int(j), 0);
            w.rig.second(); // the restart
            QCOMPARE(M1.NbRestartAsym[j], u8(restart));
            QCOMPARE(M1.AsymFenetreDemarree[j], u8(1)); // started still: its close ends it
            QCOMPARE(M1.CdeMarcheLE[j], u8(0));
            QVERIFY(bar->isHidden());
            QCOMPARE(M1.LargeurAttente, 0);
            QCOMPARE(foreColor(w.rig.log->List4), vbColor(vb::Red));
            QCOMPARE(w.point(1000), j == 0 ? kOrangeClair : kGrisBande);
            if (restart == 1)
                QCOMPARE(w.rig.errors(), QStringList{line});
            w.rig.second(); // the start, one tick later
            QCOMPARE(M1.CdeMarcheLE[j], u8(1));
            QCOMPARE(M1.AsymFenetreDemarree[j], u8(1));
            w.rig.second(); // second 1 of the watch again
            w.rig.w->ligne(j).bande->setBackColor(kGrisBande);
            w.rig.w->DessineAsymLE(j);
        }
        // No bar and no fourth restart; the strip turns orange once the wait is over.
        for (int s = 2; s <= limit + 1; ++s)
            w.rig.second();
        QVERIFY(bar->isHidden());
        QCOMPARE(w.point(1000), kGrisBande);
        w.rig.second();
        QCOMPARE(w.point(1000), kOrangeClair);
        QCOMPARE(M1.NbRestartAsym[j], u8(3));
        QCOMPARE(w.rig.errors().size(), 3);
    }

    // The running period: green from 8 twips right of T0 to 3 past the current time in
    // phases 1 to 5, a cyan line 5 twips left of it in phase 6, nothing in phase 0; the
    // outline over it.
    void marks_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("at3870");
        QTest::addColumn<int>("at3900");
        QTest::newRow("phase 5") << 5 << 0x00FF00 << kGrisBande;
        QTest::newRow("phase 1") << 1 << 0x00FF00 << kGrisBande;
        QTest::newRow("phase 6") << 6 << 0xFFFF00 << kGrisBande;
        QTest::newRow("phase 0") << 0 << kGrisBande << kGrisBande;
    }
    void marks()
    {
        QFETCH(int, phase);
        QFETCH(int, at3870);
        QFETCH(int, at3900);
        MainWindowRig w(1, QStringLiteral("Asym"), {k0800, k0830}, kMatin);
        M1.PhaseLE[1] = u8(phase);
        w.a(0, QTime(8, 5, 0)); // on the strip 08:05 lies at 3870
        QCOMPARE(w.point(3870), at3870);
        QCOMPARE(w.point(3900), at3900);
        QCOMPARE(w.point(3840, 100), 0x800000); // the rising edge at T0
        QCOMPARE(w.point(3600, 315), 0x800000); // the low level
    }

    // Cancel, the Stop item or the pane's "Stop LE" inside a started window: one stop at
    // the next tick, and no window opens again until Start hands the schedule over again.
    void stopInsideTheWindowStands_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Stop item") << "Stop";
        QTest::newRow("pane's Stop LE") << "Stop LE";
    }
    void stopInsideTheWindowStands()
    {
        QFETCH(QString, how);
        const int j = 2;
        MainWindowRig w(j, QStringLiteral("Asym"), {k0800, k0830}, kMatin);
        w.a(0, QTime(8, 0, 0));
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        if (how == QLatin1String("Cancel"))
            w.rig.r->Cancel_Click(j);
        else if (how == QLatin1String("Stop LE"))
            stopLE(j, StopKind::TracePane);
        else {
            M1.NumLESel = i16(j + 1);
            MListeMode_Click(5);
        }
        TestRunCommand::set(int(j), 0);
        w.a(0, QTime(8, 0, 1));
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        QCOMPARE(M1.AsymActif[j], u8(0));
        TestRunCommand::set(int(j), 0);
        for (const char *c : {"0 08:00:02", "0 08:10:00", "0 08:30:00", "1 08:00:00", "1 08:15:00"}) {
            w.a(QString::fromLatin1(c));
            QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        }
        w.rig.armer(j, QStringLiteral("Asym"));
        asOperatorClick([&](const OperatorStart &s) { w.rig.r->StartLE_Click(s, j); });
        w.a(1, QTime(8, 16, 0));
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
    }

    // The close of a window that started its LE ends that run with its line, at every LE and
    // for both schedules: LE1's Asymmetric window its own, every other its "Off LE"; none when
    // the LE's controller had stopped it before the close.
    void aWindowsCloseEndsItsRunWithItsLine_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("j");
        QTest::addColumn<bool>("running");
        for (const char *mode : {"Asym", "Plan"})
            for (int j : {0, 1, 7})
                for (bool running : {true, false})
                    QTest::addRow("%s LE%d, %s", mode, j + 1, running ? "running" : "stopped by its controller")
                        << QString::fromLatin1(mode) << j << running;
    }
    void aWindowsCloseEndsItsRunWithItsLine()
    {
        QFETCH(QString, mode);
        QFETCH(int, j);
        QFETCH(bool, running);
        MainWindowRig w(j, mode, {k0800, k0830}, kMatin);
        w.a(0, QTime(8, 0, 0));
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        w.rig.sendPhaseFrame(j, 5);
        if (!running) {
            stopLE(j, StopKind::Controller); // what its frame's stop request gives
            w.rig.sendPhaseFrame(j, 6);
            w.rig.sendPhaseFrame(j, 0);
        }
        const int linesBefore = int(w.rig.histo().size());

        w.a(0, QTime(8, 30, 0));
        const QStringList lines = w.rig.histo().mid(linesBefore);
        const QString line = j == 0 && mode == QLatin1String("Asym") ? QStringLiteral("LE1  Stop LE (Porte_OFF)")
                                                                      : QStringLiteral("LE%1  Off LE ").arg(j + 1);
        QCOMPARE(lines.filter(line).size(), running ? 1 : 0);
    }

    // Cancel inside a started window ends its schedule, and the close step at the next tick
    // stops the LE, which runs on after the Cancel, with its line. When an arming item has
    // opened the LE's gate again since, the schedule is the item's: the close gives no 2,
    // writes no line and leaves the setpoint, but LE1's light state still goes off and the
    // Planning LE's name cell still goes back to the button face.
    void closeOfAWindowArmedAnew_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("j");
        QTest::addColumn<bool>("armedMs");
        for (const bool armedMs : {false, true}) {
            const char *kind = armedMs ? "armed anew" : "left ended";
            QTest::addRow("Asymmetric LE1, %s", kind) << QStringLiteral("Asym") << 0 << armedMs;
            QTest::addRow("Planning LE3, %s", kind) << QStringLiteral("Plan") << 2 << armedMs;
        }
    }
    void closeOfAWindowArmedAnew()
    {
        QFETCH(QString, mode);
        QFETCH(int, j);
        QFETCH(bool, armedMs);
        const auto i = std::size_t(j);
        MainWindowRig w(j, mode, {k0800, k0830}, kMatin);
        w.a(0, QTime(8, 0, 0));
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        w.rig.r->Cancel_Click(j);
        if (armedMs)
            armGate(j);
        TestRunCommand::set(j, 0);
        M1.PhaseLE[i] = 5;
        M1.EtatOnOffLFC3 = 128;
        M1.ConsigneLue[i][i] = 1;
        const int linesBefore = int(w.rig.histo().size());

        w.a(0, QTime(8, 0, 1));
        QCOMPARE(M1.CdeMarcheLE[j], u8(armedMs ? 0 : 2));
        const QStringList lines = w.rig.histo().mid(linesBefore);
        QCOMPARE(lines.size(), armedMs ? 0 : 1);
        if (!armedMs)
            QVERIFY(lines.first().endsWith(mode == QLatin1String("Asym") ? QStringLiteral("LE1  Stop LE (Porte_OFF)")
                                                                          : QStringLiteral("LE3  Off LE ")));
        QCOMPARE(int(M1.ConsigneLue[i][i]), armedMs ? 1 : 0);
        if (mode == QLatin1String("Asym"))
            QCOMPARE(int(M1.EtatOnOffLFC3), 0);
        else
            QCOMPARE(backColor(w.rig.log->Label26[i]), kButtonFace);
    }

    // A window that ran well (past the limit, never idle) leaves no count behind: the next
    // day's opening books no restart.
    void goodWindowLeavesNoCount()
    {
        const int j = 3;
        MainWindowRig w(j, QStringLiteral("Asym"), {k0800, 3880}, kMatin); // 08:00-08:05
        w.a(0, QTime(8, 0, 0));
        M1.PhaseLE[j] = 5;
        for (int s = 1; s < 300; ++s)
            w.rig.second();
        QCOMPARE(M1.AttenteRestartAsym[j], 251);
        M1.PhaseLE[j] = 0;
        w.rig.second(); // 08:05:00, the close
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        QCOMPARE(M1.AttenteRestartAsym[j], 0);
        // The close's stop reaches the LE long before the next day's opening.
        w.rig.linkLE(j, 0);
        QCOMPARE(w.rig.writtenReplies[std::size_t(j)].last().at(2), '\x02');
        w.a(1, QTime(8, 0, 0));
        w.rig.second();
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        QCOMPARE(M1.NbRestartAsym[j], u8(0));
        QVERIFY(w.rig.errors().isEmpty());
    }

    // An LE whose own LFC-2 sensor option is on has no watchdog.
    void noWatchdogWithTheLfc2Option()
    {
        const int j = 4;
        MainWindowRig w(j, QStringLiteral("Asym"), {k0800, 11000}, kMatin);
        settings()->Check4[std::size_t(j)]->setChecked(true);
        w.a(0, QTime(8, 0, 0));
        for (int s = 0; s < 300; ++s)
            w.rig.second();
        QCOMPARE(M1.AttenteRestartAsym[j], 0);
        QVERIFY(w.rig.log->Picture15->isHidden());
        QVERIFY(w.rig.errors().isEmpty());
    }
};

ORBELA_TEST(AsymRunnerTest)

#include "tst_asymrunner.moc"
