// The one-second supervisor: clock state, the minute work, a tick that falls due inside
// another, the Start-button colours.
#include "platform/colors.h"
#include "startprobe.h"
#include "mainrunnerrig.h"
#include "shell/quit.h"
#include "shell/startup.h"
#include "testmain.h"
#include "timersheld.h"

#include <QTest>
#include <QTimer>

namespace {
const QColor kBlink = vbColor(0x80C0FF);
const QColor kRunning = vbColor(0x80FF80);
const QColor kCyan = vbColor(vb::Cyan);
} // namespace

class SupervisorTest : public QObject {
    Q_OBJECT
private slots:
    // Each tick at the given steps of the clock; 'W' where the tick does the minute work.
    void minuteWork_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("lastMinute");
        QTest::addColumn<int>("position");
        QTest::newRow("23:59 to 00:00") << QTime(23, 59, 58) << QList<int>{0, 1, 1, 1} << "W.W." << "00" << 715;
        QTest::newRow("start in minute 00") << QTime(10, 0, 58) << QList<int>{0, 1, 1, 1} << "..W." << "01"
                                            << 11 * 480 + 235 + 8;
        QTest::newRow("a gap of several minutes") << QTime(14, 5, 9) << QList<int>{0, 1, 260, 1} << "W.W." << "09"
                                                  << 15 * 480 + 235 + 9 * 8;
        QTest::newRow("23:59") << QTime(23, 58, 59) << QList<int>{0, 1, 1} << "WW." << "59" << 24 * 480 + 235 + 59 * 8;
    }
    void minuteWork()
    {
        QFETCH(QTime, start);
        QFETCH(QList<int>, steps);
        QFETCH(QString, work);
        QFETCH(QString, lastMinute);
        QFETCH(int, position);
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), start));
        const TimersHeld held(rig.w->Timer2);
        QString seen;
        for (int s : steps) {
            rig.w->Timer2.stop();
            rig.second(s);
            seen += rig.w->Timer2.isActive() ? QLatin1Char('W') : QLatin1Char('.');
        }
        QCOMPARE(seen, work);
        QCOMPARE(rig.w->Label10->text(), lastMinute);
        QCOMPARE(rig.r->MinuteCourante, lastMinute);
        QCOMPARE(rig.r->DerniereMinute, i16(lastMinute.toInt()));
        QCOMPARE(M1.PositionHorloge, position);
        // The tick lamp is red until Timer19 returns it.
        QCOMPARE(rig.w->Picture10->backColor(), 0x0000FFu);
        QVERIFY(rig.w->Timer19.isActive());
        // The time box of the clock marker, drawn over what the scale shows.
        QCOMPARE(rig.w->Picture1->point(position + 140, 210), 0xFFA0A0);
    }

    // The start-up loads the window hidden with its supervisor running; Quit stops it.
    void runsFromStartUpUntilQuit()
    {
        MainRunnerRig rig;
        QVERIFY(!rig.w->Timer25.isActive());
        startupHooks().loadSelectionStart();
        QVERIFY(rig.w->Timer25.isActive());
        QVERIFY(rig.w->isHidden());
        QCOMPARE(rig.w->Timer25.interval(), 1000);
        QCOMPARE(rig.w->Timer25.timerType(), Qt::PreciseTimer);
        quitHooks().closers.at(QStringLiteral("SelectionStart"))();
        QVERIFY(!rig.w->Timer25.isActive());
    }

    // Ticks go on while a restart waits for its parameters, and the waiting LE is neither
    // restarted nor counted again; the restart ends as usual once its parameters come.
    void ticksGoOnWhileARestartWaits()
    {
        MainRunnerRig rig;
        const int j = 2;
        rig.linkLE(j, 0);
        rig.armer(j, QStringLiteral("Normal"));
        M1.DureeDemandee[j] = 1;
        rig.sendPhaseFrame(j, 6);
        rig.tick();
        rig.sendPhaseFrame(j, 0);
        for (int s = 0; s < 60; ++s)
            rig.second();
        QVERIFY2(rig.errors().isEmpty(), qPrintable(rig.errors().join('|')));

        rig.second(); // the 61st idle second: the restart waits for the parameters
        QVERIFY(!rig.r->tickEnCours());
        QVERIFY(StartProbe::underway(j));
        QCOMPARE(rig.r->MinuteCourante, QStringLiteral("06"));
        const QStringList restart{QStringLiteral(" ------> restart  1  (14h06)  LE-3")};
        QCOMPARE(rig.errors(), restart);

        rig.env->clock.advanceSecs(60);
        rig.tick(); // due while the restart still waits
        QCOMPARE(rig.r->MinuteCourante, QStringLiteral("07"));
        QVERIFY(StartProbe::underway(j));
        QCOMPARE(rig.errors(), restart);

        rig.answerTheStart(j);
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        QCOMPARE(M1.NbRestart[j], u8(1));
        QCOMPARE(rig.errors(), restart);
        rig.second();
        QCOMPARE(rig.errors(), restart);
        QVERIFY(!rig.rc->startUnderway());
    }

    // Blinks light orange and button face while a schedule waits in phase 0, light green in
    // phases 1 to 5, left alone in phase 6 (the state timer made it cyan), button face on
    // the first second back in phase 0.
    void startButtonColours_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QList<int>>("phases");
        QTest::addColumn<QList<QColor>>("colours");
        QTest::newRow("pending") << true << QList<int>{0, 0, 0, 5, 5, 6, 6, 0, 0, 0}
                                 << QList<QColor>{kBlink, kButtonFace, kBlink, kRunning, kRunning, kCyan, kCyan,
                                                  kButtonFace, kBlink, kButtonFace};
        QTest::newRow("nothing pending") << false << QList<int>{0, 0, 5, 6, 0, 0}
                                         << QList<QColor>{kButtonFace, kButtonFace, kRunning, kCyan, kButtonFace,
                                                          kButtonFace};
    }
    void startButtonColours()
    {
        QFETCH(bool, pending);
        QFETCH(QList<int>, phases);
        QFETCH(QList<QColor>, colours);
        MainRunnerRig rig;
        const int j = 4;
        QPushButton *start = rig.w->StartLE5;
        M1.AsymActif[j] = pending ? 1 : 0;
        setBackColor(start, kButtonFace);
        for (int t = 0; t < phases.size(); ++t) {
            M1.PhaseLE[j] = u8(phases[t]);
            if (phases[t] == 6)
                rig.log->Timer3_Timer(); // the main window's state timer
            rig.second();
            QVERIFY2(backColor(start) == colours[t], qPrintable(QStringLiteral("tick %1").arg(t)));
        }
    }
};
ORBELA_TEST(SupervisorTest)

#include "tst_supervisor.moc"
