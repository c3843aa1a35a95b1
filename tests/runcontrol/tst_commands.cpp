// QTH button, freeze, magdrive reset and the command supervisor.
#include "platform/colors.h"
#include "runcontrol/runcontrol.h"
#include "runrig.h"
#include "state/module1.h"
#include "windows/colours.h"
#include "testmain.h"

#include <QTest>

namespace {
// The QTH button's faces: pale grey before the first switch-on, and light orange while QTH is on.
// Switching off sets kButtonFace.
const QColor kLightOrange = vbColor(0x80C0FF);
const QColor kPaleGrey = vbColor(0xE0E0E0);
} // namespace

class QTHButtonTest : public QObject {
    Q_OBJECT
private slots:
    // LE1, LE3 and LE7 are activated, and only the ports of LE1 and LE7 are open. Only LE1 can
    // therefore receive a QTH command.
    void switchOnAndOff()
    {
        RunRig rig;
        rig.settingsValues().activatedLE[0] = true;
        rig.settingsValues().activatedLE[2] = true;
        rig.settingsValues().activatedLE[6] = true;
        rig.lineOpen[0] = true; // LE3 activated but its port closed
        rig.lineOpen[6] = true;
        QPushButton *b = rig.bouton(MainControl::QthButton);
        QCOMPARE(backColor(b), kPaleGrey);
        b->click();
        QCOMPARE(M1.CdeQTH[0], u8(1));
        QCOMPARE(M1.CdeQTH[2], u8(0));
        QCOMPARE(M1.CdeQTH[6], u8(0)); // LE7 has no QTH lamps here
        QCOMPARE(backColor(b), kLightOrange);
        QCOMPARE(b->text(), QStringLiteral("QTH-Stop"));
        QCOMPARE(M1.QTHActif, u8(1));
        // StartHalogen.ini keeps the QTH state as a single line: "1" after switching on and "0"
        // after switching off.
        QCOMPARE(rig.fileLines("StartHalogen.ini"), QStringList{QStringLiteral("1")});
        b->click();
        QCOMPARE(M1.CdeQTH[0], u8(0));
        QCOMPARE(backColor(b), kButtonFace);
        QCOMPARE(b->text(), QStringLiteral("QTH-Start"));
        QCOMPARE(M1.QTHActif, u8(0));
        QCOMPARE(rig.fileLines("StartHalogen.ini"), QStringList{QStringLiteral("0")});
    }

    // With no LE activated, the click changes only the button text. The face stays pale grey, no
    // LE gets a command and the file keeps its "0".
    void noActivatedLEKeepsTheFaceAndTheFile()
    {
        RunRig rig;
        rig.lineOpen.fill(true);
        rig.writeFile("StartHalogen.ini", {"0"});
        rig.rc->CommHalOperator_Click();
        QCOMPARE(backColor(rig.bouton(MainControl::QthButton)), kPaleGrey);
        QCOMPARE(M1.CdeQTH[0], u8(0));
        QCOMPARE(rig.bouton(MainControl::QthButton)->text(), QStringLiteral("QTH-Stop"));
        QCOMPARE(rig.fileLines("StartHalogen.ini"), QStringList{QStringLiteral("0")});
    }
};
ORBELA_TEST(QTHButtonTest)

class FreezeTest : public QObject {
    Q_OBJECT
private slots:
    // The end of a freeze releases what it froze, also an LE that has left phase 5, and
    // any LE in phase 5 at that time.
    void freezeAndItsEnd()
    {
        // Freezing sends command 4 with argument 1 to each LE in phase 5, here LE1 and LE3. LE2 is
        // in another phase, so it keeps the argument 3 it already had.
        RunRig rig;
        M1.PhaseLE[0] = 5;
        M1.PhaseLE[2] = 5;
        M1.ArgCdeSpeciale[1] = 3;
        rig.article(MainMenuItem::RegulateActive)->trigger();
        QCOMPARE(M1.CdeSpeciale[0], u8(4));
        QCOMPARE(M1.ArgCdeSpeciale[0], u8(1));
        QCOMPARE(M1.CdeSpeciale[2], u8(4));
        QCOMPARE(M1.ArgCdeSpeciale[2], u8(1));
        QCOMPARE(M1.CdeSpeciale[1], u8(0));
        QCOMPARE(M1.ArgCdeSpeciale[1], u8(3));
        QVERIFY(rig.article(MainMenuItem::RegulateActive)->isChecked());
        QVERIFY(rig.rc->Timer63.isActive());
        // The freeze lasts until Timer63 fires, 30 s after the menu item.
        QCOMPARE(rig.rc->Timer63.interval(), 30000);

        // Between freeze and release, LE3 leaves phase 5 and LE4 enters it. The release must reach
        // both.
        M1.PhaseLE[2] = 6; // LE3 stops meanwhile
        M1.PhaseLE[3] = 5; // LE4 reaches phase 5
        rig.rc->Timer63_Timer();
        // The release is command 4 with argument 0, for LE1, LE3 and LE4. LE2 stays untouched.
        for (int j : {0, 2, 3}) {
            QCOMPARE(M1.CdeSpeciale[j], u8(4));
            QCOMPARE(M1.ArgCdeSpeciale[j], u8(0));
        }
        QCOMPARE(M1.CdeSpeciale[1], u8(0));
        QCOMPARE(M1.ArgCdeSpeciale[1], u8(3));
        QVERIFY(!rig.article(MainMenuItem::RegulateActive)->isChecked());
        QVERIFY(!rig.rc->Timer63.isActive());
    }

    // This checks the bytes of the replies, not just the M1 commands. Field 31 carries the command
    // and field 12 its argument. QList::value gives 0 for a missing field, so an empty reply would
    // fail both checks.
    void releaseReachesTheControllerThatLeftPhaseFive()
    {
        RunRig rig;
        const int j = 4;
        rig.linkLE(j, 5);
        rig.rc->mnuRegulateActive_Click();
        rig.sendToProgram(j, RigFrame::etat(5));
        QCOMPARE(rig.derniereReponse(j).value(31), 4);
        QCOMPARE(rig.derniereReponse(j).value(12), 1);
        // A phase-6 frame before the timer ends keeps LE index 4 out of phase 5 when the release
        // is decided.
        rig.sendToProgram(j, RigFrame::etat(6));
        rig.rc->Timer63_Timer();
        rig.sendToProgram(j, RigFrame::etat(6));
        QCOMPARE(rig.derniereReponse(j).value(31), 4);
        QCOMPARE(rig.derniereReponse(j).value(12), 0);
    }
};
ORBELA_TEST(FreezeTest)

class MagdriveResetTest : public QObject {
    Q_OBJECT
private slots:
    // The reset goes out with argument 0, whatever an earlier command left there.
    void resetSendsCommandFourWithArgumentZero_data()
    {
        // Each value is an argument an earlier command could leave in ArgCdeSpeciale.
        QTest::addColumn<int>("leftArgument");
        QTest::newRow("after a freeze") << 1;
        QTest::newRow("after a magnetron erase") << 4;
        QTest::newRow("after a wear read") << 5;
    }
    void resetSendsCommandFourWithArgumentZero()
    {
        QFETCH(int, leftArgument);
        RunRig rig;
        // Index 5 is LE6; NumLESel holds the LE number 6 to select it.
        const int j = 5;
        rig.linkLE(j, 0);
        M1.NumLESel = 6;
        M1.ArgCdeSpeciale[j] = u8(leftArgument);
        rig.article(MainMenuItem::ResetMagDrive)->trigger();
        QCOMPARE(M1.CdeSpeciale[j], u8(4));
        QCOMPARE(M1.ArgCdeSpeciale[j], u8(0));
        rig.sendToProgram(j, RigFrame::etat(0));
        QCOMPARE(rig.derniereReponse(j).value(31), 4);
        QCOMPARE(rig.derniereReponse(j).value(12), 0);
        // A reset that goes out writes one green "- ok" line to the error list and nothing to the
        // log.
        QCOMPARE(rig.errorList(), QStringList{QStringLiteral("LE6  Reset MagDrive - ok ")});
        QCOMPARE(rig.view().errorColour, vbColor(vb::Green));
        QVERIFY(rig.logLines().isEmpty());
        // Timer48 ends the reset: its tick, one second later, sets the LE's command back to 0 and
        // stops the timer.
        QVERIFY(rig.rc->Timer48.isActive());
        QCOMPARE(rig.rc->Timer48.interval(), 1000);
        rig.rc->Timer48_Timer();
        QCOMPARE(M1.CdeSpeciale[j], u8(0));
        QVERIFY(!rig.rc->Timer48.isActive());
    }

    void noSuccessWithoutTheCommandGoingOut_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("phase");
        QTest::newRow("port closed") << false << 0;
        QTest::newRow("left phase 0") << true << 1;
    }
    void noSuccessWithoutTheCommandGoingOut()
    {
        QFETCH(bool, open);
        QFETCH(int, phase);
        RunRig rig;
        const int j = 2;
        // linkLE opens the port, so lineOpen is set afterwards to test a closed port.
        rig.linkLE(j, phase);
        rig.lineOpen[j] = open;
        M1.NumLESel = 3;
        M1.CdeSpeciale[j] = 4;
        // Neither case sends the reset, so the pending freeze must not be overwritten, Timer48
        // must not start, and the error line is red and lacks "- ok".
        M1.ArgCdeSpeciale[j] = 1; // a freeze in progress stays in place
        rig.rc->MnuResetMagDrive_Click();
        QCOMPARE(M1.CdeSpeciale[j], u8(4));
        QCOMPARE(M1.ArgCdeSpeciale[j], u8(1));
        QVERIFY(!rig.rc->Timer48.isActive());
        QCOMPARE(rig.errorList().size(), 1);
        QVERIFY(!rig.errorList().first().contains(QStringLiteral("- ok")));
        QCOMPARE(rig.view().errorColour, vbColor(vb::Red));
    }

    // Resetting LE2 while LE1's reset is pending clears LE1's command at once. The single Timer48
    // tick then clears LE2's command.
    void secondResetOfAnotherLEEndsTheFirst()
    {
        RunRig rig;
        rig.linkLE(0, 0);
        rig.linkLE(1, 0);
        M1.NumLESel = 1;
        rig.rc->MnuResetMagDrive_Click();
        M1.NumLESel = 2;
        rig.rc->MnuResetMagDrive_Click();
        QCOMPARE(M1.CdeSpeciale[0], u8(0));
        QCOMPARE(M1.CdeSpeciale[1], u8(4));
        rig.rc->Timer48_Timer();
        QCOMPARE(M1.CdeSpeciale[1], u8(0));
    }
};
ORBELA_TEST(MagdriveResetTest)

class CommandSupervisorTest : public QObject {
    Q_OBJECT
private slots:
    void relaysReleasedOnlyWhenAllAreIdle_data()
    {
        // busyLE 1 is set to phase 6 (resting) and any other index to phase 5 (running).
        QTest::addColumn<int>("busyLE"); // -1: all in phase 0
        QTest::addColumn<int>("testRelay");
        QTest::addColumn<bool>("released");
        QTest::newRow("all idle") << -1 << 0 << true;
        QTest::newRow("LE8 running") << 7 << 0 << false;
        QTest::newRow("LE2 resting") << 1 << 0 << false;
        QTest::newRow("QTH relay under test") << -1 << 1 << false;
    }
    void relaysReleasedOnlyWhenAllAreIdle()
    {
        QFETCH(int, busyLE);
        QFETCH(int, testRelay);
        QFETCH(bool, released);
        RunRig rig;
        // Timer47 runs from the rig's start, every 300 ms.
        QVERIFY(rig.rc->Timer47.isActive());
        QCOMPARE(rig.rc->Timer47.interval(), 300);
        if (busyLE >= 0)
            M1.PhaseLE[busyLE] = busyLE == 1 ? 6 : 5;
        M1.TestRelaisQTH = u8(testRelay);
        M1.CdeQTH.fill(1);
        M1.CdeRelaisAlarme.fill(1);
        M1.QTHActif = 1;
        rig.bouton(MainControl::QthButton)->setText(QStringLiteral("QTH-Stop"));
        // The QTH and alarm relays of all eight LEs are released only when every LE is in phase 0
        // and no QTH relay test is set.
        rig.rc->Timer47_Timer();
        for (int m = 0; m < 8; ++m) {
            QCOMPARE(M1.CdeQTH[m], u8(released ? 0 : 1));
            QCOMPARE(M1.CdeRelaisAlarme[m], u8(released ? 0 : 1));
        }
        // Even a release leaves QTHActif and the button text as they were.
        QCOMPARE(M1.QTHActif, u8(1));
        QCOMPARE(rig.bouton(MainControl::QthButton)->text(), QStringLiteral("QTH-Stop"));
    }

    void qthButtonVisibility_data()
    {
        QTest::addColumn<int>("login");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("shown");
        // These rows show that a user (login 0) needs the option and the loaded flag of the
        // selected LE, while service (login 1) needs the option plus phase 5, or phase 3 with the
        // flag. Phases 0 and 6 hide the button even with the flag.
        QTest::newRow("user, setpoint loaded") << 0 << true << true << 5 << true;
        QTest::newRow("user, not loaded, phase 5") << 0 << true << false << 5 << false;
        QTest::newRow("user, option off") << 0 << false << true << 5 << false;
        QTest::newRow("service, phase 5") << 1 << true << false << 5 << true;
        QTest::newRow("service, phase 0") << 1 << true << true << 0 << false;
        QTest::newRow("service, phase 6") << 1 << true << true << 6 << false;
        QTest::newRow("service, phase 3, loaded") << 1 << true << true << 3 << true;
        QTest::newRow("service, option off") << 1 << false << true << 5 << false;
    }
    void qthButtonVisibility()
    {
        QFETCH(int, login);
        QFETCH(bool, option);
        QFETCH(bool, flag);
        QFETCH(int, phase);
        QFETCH(bool, shown);
        RunRig rig;
        M1.ModeLogin = u8(login);
        rig.settingsValues().qth = option;
        // NumLESel 2 selects index 1, so the flag and phase are set at [1].
        M1.NumLESel = 2;
        M1.ConsigneLue[1][1] = flag ? 1 : 0;
        M1.PhaseLE[1] = u8(phase);
        rig.rc->Timer47_Timer();
        QCOMPARE(!rig.bouton(MainControl::QthButton)->isHidden(), shown);
    }
};
ORBELA_TEST(CommandSupervisorTest)

#include "tst_commands.moc"
