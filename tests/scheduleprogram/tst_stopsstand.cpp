// Every stop path ends the light engine's automatic run: what the window watches, the
// Symmetric cycle, the timed runs and LE1's light control may no longer start it, and a
// stop given while a start routine waits stands.
#include "panepress.h"
#include "platform/colors.h"
#include "schedule/lightcontrol.h"
#include "schedule/refleveltriglfc3.h"
#include "shell/paramlogicielvb.h"
#include "windows/waitbar.h"
#include "testmain.h"
#include "timedrunrig.h"
#include "mainrunnerrig.h"

#include <QTest>

namespace {
const QDateTime kAube(QDate(2026, 7, 3), QTime(4, 59, 0));
const QColor kVert = vbColor(vb::Green);

// The controller of LE index j answers each of its frames from now on in `phase`.
void enPhase(MainRunnerRig &rig, int j, int phase)
{
    M1.PhaseLE[std::size_t(j)] = u8(phase);
    rig.sendPhaseFrame(j, phase);
}
} // namespace

class StopsStandTest : public QObject {
    Q_OBJECT
private slots:
    // After Stop All LE (item or button) or an alarm's pass, an LE that ran past its window
    // watch's limit is not restarted when it comes back to phase 0, and no later window
    // or half cycle starts it.
    void stopAllEndsWindowsAndCycles_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("stop"); // 0 item, 1 button, 2 stop-all pass
        for (const char *m : {"Asym", "Plan"})
            for (int s = 0; s < 3; ++s)
                QTest::newRow(qPrintable(QStringLiteral("%1, stop %2").arg(QLatin1String(m)).arg(s)))
                    << QString::fromLatin1(m) << s;
    }
    void stopAllEndsWindowsAndCycles()
    {
        QFETCH(QString, mode);
        QFETCH(int, stop);
        const int j = 2;
        MainWindowRig w(j, mode, {2400, 3840, 7680, 9120}, kAube);
        w.rig.linkLE(j, 0);
        w.rig.answerTheStart(j);
        w.a(0, QTime(5, 0, 0));
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        enPhase(w.rig, j, 5);
        for (int s = 0; s < 300; ++s) // past the watch's limit
            w.rig.second();
        if (stop == 0)
            w.rig.log->MListeStopAllLE->trigger();
        else if (stop == 1)
            w.rig.log->StoptAllLE->click();
        else
            for (int n = 0; n < 8; ++n)
                w.rig.rc->Timer16_Timer();
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        enPhase(w.rig, j, 6);
        w.rig.second();
        enPhase(w.rig, j, 0);
        for (int s = 0; s < 5; ++s) {
            w.rig.second();
            QVERIFY(M1.CdeMarcheLE[j] != 1);
        }
        w.a(0, QTime(16, 0, 0));
        w.a(1, QTime(5, 0, 0));
        QVERIFY(M1.CdeMarcheLE[j] != 1);
        QVERIFY(w.rig.errors().filter(QStringLiteral("restart")).isEmpty());
    }

    // Neither the collective stop nor a pass of the stop-all sequencer lets the Symmetric
    // minute timer start the LE again at the end of the off half.
    void stopAllEndsTheSymmetricCycle_data()
    {
        QTest::addColumn<int>("stop");
        QTest::newRow("Stop All LE item") << 0;
        QTest::newRow("stop-all pass") << 2;
    }
    void stopAllEndsTheSymmetricCycle()
    {
        QFETCH(int, stop);
        MainRunnerRig rig;
        const int j = 1;
        const SelectionStart::Ligne l = rig.w->ligne(j);
        rig.armer(j, QStringLiteral("Sym"));
        M1.DureeCycleSym[j] = 1;
        M1.DureeDemiCycle[j] = 2;
        M1.SurveillanceSym[j] = 1;
        rig.linkLE(j, 0);
        rig.answerTheStart(j);
        l.start->click();
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        if (stop == 0)
            rig.log->MListeStopAllLE->trigger();
        else
            for (int n = 0; n < 8; ++n)
                rig.rc->Timer16_Timer();
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        QVERIFY(!l.minuteSym->isActive());
        QCOMPARE(M1.SurveillanceSym[j], u8(0));
        for (int t = 0; t < 6; ++t) // even a tick that came late ends no half with a start
            rig.r->MinuteSym_Timer(j);
        QVERIFY(M1.CdeMarcheLE[j] != 1);
    }

    // The stop-all pass ends the watches of the LE it reaches whatever it logged before:
    // after an alarm, a new start and a second alarm, nothing restarts it either.
    void secondAlarmEndsTheWatchesToo()
    {
        MainRunnerRig rig;
        settings()->Check1[0]->setChecked(true);
        M1.OffLogge[0] = 1; // logged by an earlier pass; the start that followed did not clear it
        M1.SurveillanceAsym[0] = M1.SurveillancePlan[0] = 1;
        M1.AsymActif[0] = M1.PlanActif[0] = 1;
        M1.DureeDemandee[0] = 1;
        const int lignes = rig.histo().size();
        rig.rc->Timer16_Timer();
        QCOMPARE(M1.SurveillanceAsym[0] + M1.SurveillancePlan[0] + M1.AsymActif[0] + M1.PlanActif[0], 0);
        QCOMPARE(M1.DureeDemandee[0], u8(0));
        QCOMPARE(M1.NbRestart[5], u8(4));
        QCOMPARE(rig.histo().size(), lignes); // only the line depends on what was logged
        QVERIFY(!rig.rc->gateOpen(0));
    }

    // While the window's start routine waits, the operator ends the window (Cancel) or arms
    // its mode anew (a press on the LE's name in the main window, then the mode's item of the
    // run-mode menu): when the parameters come in, no run command 1, no green label, no
    // "Starting LE" line, and the window counts as not started (no stop at its close).
    void windowEndedDuringItsStart_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("armedAnew");
        for (const char *m : {"Asym", "Plan"}) {
            QTest::addRow("%s, Cancel", m) << QString::fromLatin1(m) << false;
            QTest::addRow("%s, its item again", m) << QString::fromLatin1(m) << true;
        }
    }
    void windowEndedDuringItsStart()
    {
        QFETCH(QString, mode);
        QFETCH(bool, armedAnew);
        const int j = 3;
        MainWindowRig w(j, mode, {2400, 3840, 7680, 9120}, kAube);
        w.rig.linkLE(j, 0);
        w.rig.answerTheStart(j, [&] {
            QVERIFY(StartProbe::asked(j));
            if (!armedAnew) {
                w.rig.w->ligne(j).cancel->click();
                return;
            }
            QTest::mousePress(w.rig.log->Label26[std::size_t(j)], Qt::LeftButton);
            (mode == QLatin1String("Asym") ? w.rig.log->MListeAsymetrique : w.rig.log->MListePlanning)->trigger();
            w.rig.log->mnuMListe->close();
        });
        w.a(0, QTime(5, 0, 0));
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        QVERIFY(backColor(w.rig.log->Label26[j]) != kVert);
        QVERIFY(w.rig.histo().filter(QStringLiteral("Starting LE")).isEmpty());
        QCOMPARE(M1.AsymFenetreDemarree[j] + M1.PlanFenetreDemarree[j], 0);
        w.rig.sendPhaseFrame(j, 0);
        QCOMPARE(w.rig.replyByte(j, 2), 0);
        w.a(0, QTime(5, 0, 1));
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
    }

    // An all-engines run ends at its minute whatever the operator arms meanwhile ("normal"
    // for an LE sets LEDuree to 0), and a second Start All LE click with CANCEL keeps it.
    void allEnginesRunKeepsItsEnd_data()
    {
        QTest::addColumn<int>("meanwhile"); // 0 "normal" item for LE3, 1 Start All LE then CANCEL
        QTest::newRow("normal item") << 0;
        QTest::newRow("Start All LE again, CANCEL") << 1;
    }
    void allEnginesRunKeepsItsEnd()
    {
        QFETCH(int, meanwhile);
        TimedRunRig rig;
        for (int j : {0, 1})
            rig.linkLE(j, 0);
        rig.a(QStringLiteral("10:00:30"));
        OperationDuration *f = rig.openForAll();
        TimedRunRig::start(f, QStringLiteral("0"), QStringLiteral("5"));
        for (int j : {0, 1}) {
            f->Timer2_Timer();
            f->Timer3_Timer();
            rig.answerTheStart(j);
            f->Timer4_Timer();
            QVERIFY(startsEnd());
        }
        QCOMPARE(M1.CdeMarcheLE[0], u8(1));
        QCOMPARE(M1.CdeMarcheLE[1], u8(1));
        rig.nextMinute();
        if (meanwhile == 0) {
            M1.NumLESel = 3;
            rig.log->MListeNormal->trigger();
            QCOMPARE(M1.LEDuree, u8(0));
        } else {
            if (OperationDuration *g = TimedRunRig::fenetre())
                g->CANCELLEOpDuration_Click();
            TimedRunRig::eventEnd();
            rig.log->StartAllLE->click();
            TimedRunRig::setUpOnce()->CANCELLEOpDuration_Click();
            TimedRunRig::eventEnd();
        }
        for (int m = 0; m < 5; ++m)
            rig.nextMinute();
        QCOMPARE(M1.CdeMarcheLE[0], u8(2));
        QCOMPARE(M1.CdeMarcheLE[1], u8(2));
        QCOMPARE(rig.histo().filter(QStringLiteral("LE1  Off LE ")).size(), 1);
    }

    // LE1's light-control restart whose start routine saw a stop during its wait is no
    // restart: no ON, no start line.
    void lightRestartStoppedDuringItsWait()
    {
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 0, 0)));
        settings()->Check4[0]->setChecked(true);
        rig.linkLE(0, 0);
        M1.ArretAutoLumiere[0] = 1;
        rig.log->Label42[0]->setText(QStringLiteral("100"));
        forms().get<RefLevelTrigLFC3>()->Text1->setText(QStringLiteral("120"));
        rig.tick();
        rig.answerTheStart(0, [&] {
            pressPane(0);
            rig.log->mnuStopLEx->trigger();
        });
        lumiere::ControleLumiereLE1();
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[0], u8(2));
        QVERIFY(rig.histo().filter(QStringLiteral("Starting LE (auto)")).isEmpty());
        QCOMPARE(M1.EtatOnOffLFC3, u8(0));
        QVERIFY(forms().get<RefLevelTrigLFC3>()->Label33->text() != QStringLiteral("ON"));
    }

    // The wait bar of a window watch goes when the window closes while the watch counts.
    void waitBarGoesWithTheWindow()
    {
        const int j = 1;
        MainWindowRig w(j, QStringLiteral("Asym"), {2400, 2640}, kAube);
        w.a(0, QTime(5, 0, 0)); // port closed: the LE stays in phase 0
        for (int s = 0; s < 55; ++s)
            w.rig.second();
        QVERIFY(waitbar::visible());
        w.a(0, QTime(5, 30, 0));
        QVERIFY(!waitbar::visible());
    }
};
ORBELA_TEST(StopsStandTest)
#include "tst_stopsstand.moc"
