// The schedule window while the runner works: an armed row, started rows, a blinking Start
// button, and the main window's wait bar at 30 seconds (schedule-run.png and
// schedule-run-waitbar.png in ORBELA_SCREENSHOT_DIR when set, scripts/screenshot-schedule-run).
#include "platform/colors.h"
#include "platform/twips.h"
#include "mainrunnerrig.h"
#include "screenshot.h"
#include "testmain.h"

#include <QTest>

class ScheduleRunScreenshot : public QObject {
    Q_OBJECT
private slots:
    void runningSchedule()
    {
        MainRunnerRig rig;
        SelectionStart *w = rig.w;
        rig.armer(0, QStringLiteral("Normal")); // LE1 armed, not started
        rig.armer(1, QStringLiteral("Sym")); // LE2 started in Symmetric cycles
        M1.DureeCycleSym[1] = 4;
        M1.DureeDemiCycle[1] = 120;
        M1.SymCycleX[1] = 4 * 480 - 16;
        w->DessineCycleSym(1);
        rig.armer(2, QStringLiteral("Normal")); // LE3 started, stopped by itself, waiting
        M1.DureeDemandee[2] = 1;
        rig.armer(3, QStringLiteral("Asym")); // LE4 handed to its window, blinking
        M1.AsymBords[0][3] = 7680;
        M1.AsymBords[1][3] = 9120;
        w->DessineAsymLE(3);
        // LE2 and LE3 idle on their lines: their starts read them.
        for (int j : {1, 2}) {
            rig.linkLE(j, 0);
            rig.answerTheStart(j);
            w->ligne(j).start->click();
            QVERIFY(startsEnd());
        }
        w->StartLE4->click();
        for (int t = 0; t < 20; ++t)
            rig.r->MinuteSym_Timer(1);
        M1.PhaseLE[1] = 5;
        M1.PhaseLE[2] = 6;
        rig.tick();
        M1.PhaseLE[2] = 0;
        for (int s = 0; s < 30; ++s)
            rig.second();
        w->Timer2_Timer();
        w->ConfigSym();

        // Started rows light green, the armed one orange, LE4's Start button blinking.
        QCOMPARE(backColor(w->Label3), vbColor(vb::Orange));
        QCOMPARE(backColor(w->Label4), vbColor(0xC0FFC0));
        QCOMPARE(backColor(w->Label6), vbColor(0xC0FFC0));
        QCOMPARE(backColor(w->StartLE2), vbColor(0x80FF80));
        QCOMPARE(backColor(w->StartLE4), vbColor(0x80C0FF));
        screenshot::shot(w, QStringLiteral("schedule-run.png"));
        // The start date and time read whole.
        for (QLabel *l : {w->Label22, w->Label30})
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));

        // The wait bar: 1620 x 615 twips at (7680, 8400) of the main window, 810 cyan at 30 s.
        QCOMPARE(M1.LargeurAttente, 810);
        Picture *bar = rig.log->Picture15;
        const QImage main = screenshot::shot(rig.log, QStringLiteral("schedule-run-waitbar.png"));
        QCOMPARE(QRect(bar->mapTo(rig.log->client(), QPoint(0, 0)), bar->size()), twipsRect(7680, 8400, 1620, 615));
        const QPoint inside = bar->mapTo(rig.log, twipsPoint(780, 600));
        const QPoint beyond = bar->mapTo(rig.log, twipsPoint(840, 600));
        QCOMPARE(QColor(main.pixel(inside)), vbColor(vb::Cyan));
        QCOMPARE(QColor(main.pixel(beyond)), QColor(Qt::white));
        w->hide();
        rig.log->hide();
    }
};
ORBELA_TEST(ScheduleRunScreenshot)

#include "tst_runscreenshot.moc"
