// Rest countdowns and the stop-all sequencer.
#include "operatorclick.h"
#include "startsequence.h"
#include "testruncommand.h"
#include "platform/colors.h"
#include "runcontrol/runcontrol.h"
#include "runrig.h"
#include "state/module1.h"
#include "windows/colours.h"
#include "testmain.h"

#include <QTest>

namespace {
// The rest box's colours: magenta while counting, then grey once the countdown ends.
const QColor kGrey = vbColor(vb::Grey);
const QColor kMagenta = vbColor(0xFF00FF);

// Returns the last text drawn on the picture, or an empty string if nothing has been drawn.
QString texte(const TextPicture *p) { return p->texts().isEmpty() ? QString() : p->texts().last().text; }
} // namespace

class RestCountdownTest : public QObject {
    Q_OBJECT
private slots:
    // Each LE's frame handler arms that LE's own countdown timer.
    void frameHandlerArmsTheLEsTimer_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<QString>("timer");
        // Each LE has its own timer. LE7 and LE8 use Timer53 and Timer69, which do not follow
        // Timer36 to Timer41.
        const char *names[8] = {"Timer36", "Timer37", "Timer38", "Timer39", "Timer40", "Timer41", "Timer53", "Timer69"};
        for (int j = 0; j < 8; ++j)
            QTest::addRow("LE%d", j + 1) << j << QString::fromLatin1(names[j]);
    }
    void frameHandlerArmsTheLEsTimer()
    {
        QFETCH(int, j);
        QFETCH(QString, timer);
        RunRig rig;
        // A frame moving the LE from phase 5 to phase 6 is what starts the rest. It sets 90
        // seconds and arms only that LE's timer. All eight timers keep a 1 s interval.
        rig.linkLE(j, 5);
        rig.sendToProgram(j, RigFrame::etat(6));
        QCOMPARE(M1.SecondesRepos[j], u8(90));
        std::array<QTimer *, 8> all = {&rig.rc->Timer36, &rig.rc->Timer37, &rig.rc->Timer38, &rig.rc->Timer39,
                                       &rig.rc->Timer40, &rig.rc->Timer41, &rig.rc->Timer53, &rig.rc->Timer69};
        const std::array<QString, 8> names = {"Timer36", "Timer37", "Timer38", "Timer39",
                                              "Timer40", "Timer41", "Timer53", "Timer69"};
        for (std::size_t m = 0; m < 8; ++m) {
            QCOMPARE(all[m]->isActive(), names[m] == timer);
            QCOMPARE(all[m]->interval(), 1000);
        }
        QCOMPARE(&rig.rc->restTimer(j), all[std::size_t(j)]);
    }

    void countsNinetySecondsThenTurnsGrey()
    {
        RunRig rig;
        const int j = 6;
        TextPicture *box = mainView().restBox(j);
        // Each tick counts down first and then draws, so the first tick shows 89.
        rig.rc->armRestTimer(j);
        M1.SecondesRepos[j] = 90;
        rig.rc->restTick(j);
        QCOMPARE(texte(box), QStringLiteral(" Rest  89 sec."));
        QCOMPARE(box->texts().size(), 1);
        QCOMPARE(box->texts().last().color, QColor(Qt::white));
        QCOMPARE(box->font().pointSizeF(), 8.0);
        QCOMPARE(box->boxes().size(), 1);
        // The box is drawn as one magenta rectangle, 5430 by 1695 twips, with one white 8-point
        // text on it.
        QCOMPARE(box->boxes().last().color, kMagenta);
        QCOMPARE(box->boxes().last().twips, QRect(QPoint(0, 0), QPoint(5430, 1695)));
        // These 88 ticks take 89 down to 1; the next tick shows 0 and leaves the timer running.
        for (int s = 2; s <= 89; ++s)
            rig.rc->restTick(j);
        QCOMPARE(texte(box), QStringLiteral(" Rest  1 sec."));
        rig.rc->restTick(j);
        QCOMPARE(texte(box), QStringLiteral(" Rest  0 sec."));
        QVERIFY(rig.rc->restTimer(j).isActive());
        rig.rc->restTick(j); // 91 s after arming
        QVERIFY(box->texts().isEmpty());
        QVERIFY(box->boxes().isEmpty());
        // Clearing the box also resets SecondesRepos to 90 for the next rest, and stops the timer.
        QCOMPARE(backColor(box), kGrey);
        QCOMPARE(M1.SecondesRepos[j], u8(90));
        QVERIFY(!rig.rc->restTimer(j).isActive());
    }

    void endedEarlyByAZero()
    {
        RunRig rig;
        const int j = 1;
        rig.rc->armRestTimer(j);
        M1.SecondesRepos[j] = 40;
        rig.rc->restTick(j);
        // A zero written from outside ends the countdown at the next tick, with the same cleanup
        // as the end of a full count.
        M1.SecondesRepos[j] = 0; // a start, a stop item or a closed port
        rig.rc->restTick(j);
        QVERIFY(mainView().restBox(j)->boxes().isEmpty());
        QCOMPARE(backColor(mainView().restBox(j)), kGrey);
        QCOMPARE(M1.SecondesRepos[j], u8(90));
        QVERIFY(!rig.rc->restTimer(j).isActive());
    }
};
ORBELA_TEST(RestCountdownTest)

class StopAllTest : public QObject {
    Q_OBJECT
private slots:
    // Only LE1, LE4 and LE8 are activated, but all eight are running with their name cells green.
    void onePassStopsAllEightOneASecond()
    {
        RunRig rig;
        for (int j : {0, 3, 7})
            rig.settingsValues().activatedLE[std::size_t(j)] = true;
        TestRunCommand::fill(1);
        M1.PhaseLE.fill(5); // all running
        for (int j = 0; j < 8; ++j)
            mainView().setCellColour(j, RowCell::Name, vbColor(vb::Green));
        linkHooks().armStopAll(); // an alarm of a frame handler
        QVERIFY(rig.rc->Timer16.isActive());
        QCOMPARE(rig.rc->Timer16.interval(), 1000);
        // Each tick of Timer16 stops the LE at IndexStopAll (run command 2) and resets its name
        // cell. A full pass takes eight ticks, one second apart.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(int(M1.IndexStopAll), i);
            rig.rc->Timer16_Timer();
            QCOMPARE(M1.CdeMarcheLE[i], u8(2));
            if (i < 7)
                QCOMPARE(M1.CdeMarcheLE[i + 1], u8(1)); // one LE a tick
            QCOMPARE(mainView().cellColour(i, RowCell::Name), kButtonFace);
            QCOMPARE(M1.NbRestart[5], u8(4)); // LE1 is activated and logged first
        }
        // After the eighth tick, the timer stops and the index goes back to 0.
        QVERIFY(!rig.rc->Timer16.isActive());
        QCOMPARE(M1.IndexStopAll, u8(0));
        // Only activated LEs get an orange error line, a log line and an OffLogge flag. LE7 is not
        // activated, so its flag stays 0.
        const QStringList lines = {"LE1  Off LE ", "LE4  Off LE ", "LE8  Off LE "};
        QCOMPARE(rig.errorList(), lines);
        QCOMPARE(rig.view().errorColour, vbColor(vb::Orange));
        QCOMPARE(rig.logLines().size(), 3);
        QVERIFY(rig.logLines().last().endsWith(QStringLiteral("000    LE8  Off LE ")));
        QCOMPARE(M1.OffLogge[7], u8(1));
        QCOMPARE(M1.OffLogge[6], u8(0));
    }

    // The second tick stops LE2 (index 1), which is not activated, and leaves NbRestart[0] at 0.
    // The third tick, for LE3, sets it to 4.
    void unactivatedLEsAreStoppedButNeitherLoggedNorCounted()
    {
        RunRig rig;
        rig.settingsValues().activatedLE[2] = true;
        rig.rc->armStopAll();
        rig.rc->Timer16_Timer();
        rig.rc->Timer16_Timer();
        QCOMPARE(M1.CdeMarcheLE[1], u8(2));
        QCOMPARE(M1.NbRestart[0], u8(0));
        rig.rc->Timer16_Timer();
        QCOMPARE(M1.NbRestart[0], u8(4));
    }

    void armingDuringAPassKeepsItsPlaceAndALoggedLEIsNotLoggedAgain()
    {
        RunRig rig;
        rig.settingsValues().activatedLE[0] = true;
        rig.rc->armStopAll();
        rig.rc->Timer16_Timer();
        rig.rc->Timer16_Timer();
        // Arming again during a pass keeps the pass where it is, at index 2. Arming after the pass
        // has ended starts a new pass at 0.
        rig.rc->armStopAll(); // a second alarm during the pass
        QCOMPARE(M1.IndexStopAll, u8(2));
        while (rig.rc->Timer16.isActive())
            rig.rc->Timer16_Timer();
        rig.rc->armStopAll(); // a later alarm: a new pass from LE1
        QCOMPARE(M1.IndexStopAll, u8(0));
        TestRunCommand::set(0, 1);
        M1.PhaseLE[0] = 5; // LE1 runs
        rig.rc->Timer16_Timer();
        QCOMPARE(M1.CdeMarcheLE[0], u8(2));
        // LE1's stop was logged in the first pass, so stopping it again adds no line.
        QCOMPARE(rig.errorList().size(), 1);
        // A start refused by its checks is no new run: the stop stays logged.
        startAtTheEnd(rig.rc, 1);
        // Setting the index back to 0 replays LE1's tick without arming a new pass.
        M1.IndexStopAll = 0;
        rig.rc->Timer16_Timer();
        QCOMPARE(rig.errorList().size(), 1);
        // A new run of LE1 (its run command 1, after an arming) clears the flag: its next
        // stop is logged.
        asOperatorClick([&](const OperatorStart &s) { rig.rc->openGate(s, 0); });
        // commandRun(0) confirms that the operator start gave LE1 a new run. Its next stop is then
        // logged as a second line.
        QVERIFY(rig.rc->commandRun(0));
        M1.IndexStopAll = 0;
        rig.rc->Timer16_Timer();
        QCOMPARE(rig.errorList().size(), 2);
    }
};
ORBELA_TEST(StopAllTest)

#include "tst_countdown.moc"
