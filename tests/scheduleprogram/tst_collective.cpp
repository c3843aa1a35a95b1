// Collective start and stop from the run-mode menu, the Start All LE and Stop All LE
// buttons, and a stop that comes while a collective start waits for a start routine.
#include "testruncommand.h"
#include "startprobe.h"
#include "platform/colors.h"
#include "mainrunnerrig.h"
#include "schedule/collective.h"
#include "schedule/runmode.h"
#include "shell/paramlogicielvb.h"
#include "testmain.h"

#include <QTest>
#include <QTimer>

#include <functional>

namespace {
const QColor kVertPale = vbColor(0xC0FFC0);
const QColor kCyan = vbColor(vb::Cyan);

// Answers each start routine as it waits (its parameter frame in, its note closed), in
// the order they come; `during` runs first, while that routine still waits.
struct Reader {
    QTimer t;
    QList<int> ordre;
    Reader(MainRunModeRig &rig, std::function<void(int j)> during = {})
    {
        t.setInterval(0);
        QObject::connect(&t, &QTimer::timeout, &t, [&rig, this, during] {
            for (int j = 0; j < kLECount; ++j)
                if (StartProbe::asked(j) && !ordre.contains(j)) {
                    ordre << j;
                    if (during)
                        during(j);
                    rig.readDone(j);
                }
        });
        t.start();
    }
};

QList<int> commandes()
{
    QList<int> out;
    for (int j = 0; j <= 8; ++j)
        out << M1.CdeMarcheLE[std::size_t(j)];
    return out;
}

void allModes(int mode)
{
    for (const auto &ligne : M1.ModeLE)
        for (std::size_t m = 0; m < 9; ++m)
            QCOMPARE(int(ligne[m]), int(m == std::size_t(mode)));
}
} // namespace

class CollectiveTest : public QObject {
    Q_OBJECT
private slots:
    // Open ports only, in LE order, each after the previous one's start routine; an LE
    // already running keeps its command; every row in mode 6.
    void startTakesOpenPortsInOrder()
    {
        MainRunModeRig rig;
        for (int j : {1, 4, 6})
            rig.pret(j);
        rig.lineOpen[2] = true; // running: keeps its stop command
        M1.PhaseLE[2] = 5;
        TestRunCommand::cells() = {1, 1, 2, 1, 1, 1, 1, 1, 1};
        for (int j = 0; j < kLECount; ++j) {
            setBackColor(rig.s->ligne(j).nom, kCyan);
            rig.s->ligne(j).mode->setText(QStringLiteral("Plan"));
        }
        M1.IndexLE = 4;
        Reader lecteur(rig);
        rig.log->MListeStartAllLE->trigger();
        QVERIFY(startsEnd());

        QCOMPARE(lecteur.ordre, (QList<int>{1, 4, 6}));
        QCOMPARE(commandes(), (QList<int>{0, 1, 2, 0, 1, 0, 1, 0, 1}));
        for (int j = 0; j < kLECount; ++j) {
            const bool lineOpen = rig.lineOpen[std::size_t(j)];
            QCOMPARE(backColor(rig.s->ligne(j).nom), lineOpen ? kVertPale : kCyan);
            QCOMPARE(rig.s->ligne(j).mode->text(), lineOpen ? QStringLiteral("Normal") : QStringLiteral("Plan"));
            QCOMPARE(int(M1.LEDureeActive[std::size_t(j)]), int(lineOpen));
        }
        QCOMPARE(M1.OpDureeAffichage[4], u8(1));
        QCOMPARE(rig.histo().size(), 3);
        QVERIFY(rig.histo().last().endsWith(QStringLiteral("LE7  Starting LE ")));
        allModes(6);
        QVERIFY(rig.s->isVisible());
        QCOMPARE(rig.s->windowTitle(), QStringLiteral(" Selection des LE-1 à LE-8"));
        QVERIFY(!rig.rc->collectiveStartUnderway);
    }

    // The stop goes only to LEs commanded to run; each of them leaves schedule supervision.
    void stopOnlyForCommandOne()
    {
        MainRunModeRig rig;
        rig.lineOpen[1] = rig.lineOpen[2] = true;
        TestRunCommand::cells() = {0, 1, 2, 1, 0, 0, 0, 0, 1};
        M1.PhaseLE[1] = M1.PhaseLE[3] = 5; // LE2 and LE4 run
        M1.DureeDemandee.fill(1);
        M1.LEDureeActive.fill(1);
        for (int j = 0; j < kLECount; ++j) {
            setBackColor(rig.s->ligne(j).nom, kVertPale);
            setBackColor(rig.s->ligne(j).mode, kVertPale);
        }
        rig.log->MListeStopAllLE->trigger();
        QCoreApplication::processEvents(); // the closed port's box comes once the stop is over

        QCOMPARE(commandes(), (QList<int>{0, 2, 2, 2, 0, 0, 0, 0, 1}));
        // Every LE's automatic run ends, commanded or not.
        QCOMPARE(QList<int>(M1.DureeDemandee.begin(), M1.DureeDemandee.end()),
                 (QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
        QCOMPARE(QList<int>(M1.LEDureeActive.begin(), M1.LEDureeActive.end()),
                 (QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
        for (int j = 0; j < kLECount; ++j) {
            QCOMPARE(backColor(rig.s->ligne(j).nom), kButtonFace);
            QCOMPARE(backColor(rig.s->ligne(j).mode), kButtonFace);
        }
        QCOMPARE(rig.histo().size(), 1);
        QVERIFY(rig.histo().first().endsWith(QStringLiteral("LE2  Off LE ")));
        QCOMPARE(rig.env->dialogs.texts(), QStringList{"COMx unactivated"}); // LE4's port is closed
        allModes(7);
        QVERIFY(!rig.s->isVisible());
    }

    // Start All LE commands no LE; it arms the all-engines slot and opens its window, leaves
    // the day's strips as drawn, and stays pale green and disabled until Stop All LE, which
    // clears every slot's request.
    void startAndStopAllButtons()
    {
        MainRunModeRig rig;
        int watch = 0, closedLine = 0;
        runModeHooks().showOperationDurationAll = [&watch] { ++watch; };
        runModeHooks().unloadOperationDuration = [&closedLine] { ++closedLine; };
        rig.lineOpen.fill(true);
        TestRunCommand::cells() = {1, 0, 2, 0, 1, 0, 0, 0, 0};
        M1.DureeDemandee = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        rig.s->ligne(3).bande->setBackColor(0xE0E0E0);
        rig.s->ligne(3).bande->box(0, 0, 3000, 300, vb::Green, true);

        rig.log->StartAllLE->click();
        QCOMPARE(commandes(), (QList<int>{1, 0, 2, 0, 1, 0, 0, 0, 1}));
        QCOMPARE(backColor(rig.log->StartAllLE), kVertPale);
        QVERIFY(!rig.log->StartAllLE->isEnabled());
        QCOMPARE(watch, 1);
        QCOMPARE(M1.LEDuree, u8(8));
        QCOMPARE(M1.DemarrageToutesEnCours, u8(1));
        QCOMPARE(M1.DureeToutes[8], u8(1));
        QCOMPARE(M1.DureeDemandee[8], u8(1));
        for (std::size_t slot = 0; slot <= 8; ++slot)
            QCOMPARE(M1.OpDureeAffichage[slot], u8(1));
        QVERIFY(rig.s->Label41->isHidden());
        QVERIFY(!rig.s->ligne(3).bande->isEnabled());
        QCOMPARE(rig.s->ligne(3).bande->point(1000, 100), 0x00FF00);

        rig.log->StoptAllLE->click();
        QCOMPARE(commandes(), (QList<int>{2, 0, 2, 0, 2, 0, 0, 0, 1}));
        QCOMPARE(backColor(rig.log->StartAllLE), kButtonFace);
        QVERIFY(rig.log->StartAllLE->isEnabled());
        QCOMPARE(closedLine, 1);
        QCOMPARE(M1.LEDuree, u8(0));
        QCOMPARE(M1.DemarrageToutesEnCours, u8(0));
        QCOMPARE(M1.DureeToutes[8], u8(0));
        for (std::size_t slot = 0; slot <= 8; ++slot)
            QCOMPARE(M1.DureeDemandee[slot], u8(0));
        QVERIFY(!rig.s->Label41->isHidden());
        QVERIFY(rig.s->ligne(3).bande->isEnabled());
        allModes(7);
    }

    // A stop while the collective start waits for LE1 ends it: LE1's start gives no 1, no
    // further LE is started and the modes are not set to 6; a collective start asked meanwhile
    // is ignored. "Stop All LE" leaves LE1, which never ran, without a stop and a line; the
    // stop-all sequencer stops every LE, and logs none that does not run.
    void stopDuringCollectiveStart_data()
    {
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("command"); // LE1's afterwards
        QTest::newRow("Stop All LE item") << 0 << 7 << 0;
        QTest::newRow("Stop All LE button") << 1 << 7 << 0;
        QTest::newRow("stop-all sequencer") << 2 << 2 << 2;
    }
    void stopDuringCollectiveStart()
    {
        QFETCH(int, stop);
        QFETCH(int, mode);
        QFETCH(int, command);
        MainRunModeRig rig;
        for (int j : {0, 1, 2})
            rig.pret(j);
        for (auto &ligne : M1.ModeLE)
            ligne[2] = 1;
        M1.DureeDemandee.fill(1);
        settings()->Check1[0]->setChecked(true); // the pass logs LE1's stop
        bool relanceIgnoree = false;
        Reader lecteur(rig, [&](int j) {
            if (j != 0)
                return;
            M1.IndexLE = 3;
            rig.log->MListeStartAllLE->trigger();
            relanceIgnoree = M1.OpDureeAffichage[3] == 0 && !StartProbe::asked(1);
            if (stop == 0)
                rig.log->MListeStopAllLE->trigger();
            else if (stop == 1)
                rig.log->StoptAllLE->click();
            else
                rig.rc->Timer16_Timer();
        });
        rig.log->MListeStartAllLE->trigger();
        QVERIFY(startsEnd());

        QVERIFY(relanceIgnoree);
        QCOMPARE(lecteur.ordre, QList<int>{0});
        QCOMPARE(int(M1.CdeMarcheLE[0]), command);
        QCOMPARE(M1.CdeMarcheLE[1], u8(0));
        QCOMPARE(M1.LEDureeActive[0], u8(0));
        QCOMPARE(M1.DureeDemandee[0], u8(0));
        // LE1 never ran: no stop line, whoever gave the stop.
        QVERIFY(rig.histo().filter(QStringLiteral("LE1  Off LE ")).isEmpty());
        QVERIFY(rig.histo().filter(QStringLiteral("LE1  Starting LE ")).isEmpty());
        allModes(mode);
        QVERIFY(!rig.s->isVisible());
        QVERIFY(!rig.rc->collectiveStartUnderway);

        // The next collective start runs again.
        lecteur.t.stop();
        Reader again(rig);
        rig.log->MListeStartAllLE->trigger();
        QVERIFY(startsEnd());
        QCOMPARE(again.ordre, (QList<int>{0, 1, 2}));
        allModes(6);
    }

    // A pass that reaches another LE while the collective start waits for LE2 ends the
    // collective start: LE2 gets its stop when its wait is over, also when the normal item
    // armed it meanwhile (an arming is no start).
    void passOnAnotherLEStopsTheArmedOne()
    {
        MainRunModeRig rig;
        rig.pret(1);
        settings()->Check1[1]->setChecked(true);
        Reader lecteur(rig, [&](int j) {
            if (j != 1)
                return;
            M1.IndexStopAll = 0;
            rig.rc->Timer16_Timer();
            M1.NumLESel = 2;
            MListeMode_Click(1);
        });
        rig.log->MListeStartAllLE->trigger();
        QVERIFY(startsEnd());

        QCOMPARE(lecteur.ordre, QList<int>{1});
        QCOMPARE(M1.CdeMarcheLE[1], u8(2));
        QVERIFY(!rig.rc->gateOpen(1));
        QCOMPARE(rig.histo().filter(QStringLiteral("LE2  Off LE ")).size(), 1);
    }
};
ORBELA_TEST(CollectiveTest)
#include "tst_collective.moc"
