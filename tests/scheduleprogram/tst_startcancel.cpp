// The Start and Cancel buttons of the schedule window, Timer18 and the name-label click.
#include "testruncommand.h"
#include "platform/colors.h"
#include "mainrunnerrig.h"
#include "shell/tracepanes.h"
#include "testmain.h"

#include <QTest>

namespace {
// These colours are what the label, row and button back colours are compared with after each
// click; vbColor turns both a named constant and a raw value into the same QColor, so a plain
// equality check works.
const QColor kOrange = vbColor(vb::Orange);
const QColor kPaleGreen = vbColor(0xC0FFC0);
const QColor kLightOrange = vbColor(0x80C0FF);
const QColor kFlash = vbColor(0x80FF80);
} // namespace

// Each slot builds its own MainRunnerRig and then clicks the real window's widgets. The checks
// read the global M1 state and the rig's error, dialog and reply records that those clicks write.
class StartCancelTest : public QObject {
    Q_OBJECT
private slots:
    // Each row arms one LE and then clicks its Start. The LE is given by number, and j = le - 1 is
    // its index. The row gives the mode caption, whether the labels stay armed and the symmetric
    // cycle length, and the rest of the row is what should follow.
    void startButton_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<QString>("mode"); // caption of the mode label
        QTest::addColumn<bool>("armed");
        QTest::addColumn<int>("cycle"); // DureeCycleSym
        QTest::addColumn<int>("command"); // CdeMarcheLE afterwards
        QTest::addColumn<QColor>("labels"); // name and mode labels afterwards
        QTest::addColumn<bool>("message"); // the French box
        QTest::addColumn<QColor>("mainRow"); // Log.Label26 afterwards
        QTest::addColumn<bool>("idle"); // the LE idle on its open line, heard from
        QTest::addColumn<bool>("told"); // "Start refused" in the error list
        // Traced example: LE2 is linked idle and armed Normal, so the start passes its checks.
        // CdeMarcheLE[1] becomes 1, the labels turn pale green, Requete becomes 2, and no box
        // appears.
        QTest::newRow("Normal, idle") << 2 << "Normal" << true << 0 << 1 << kPaleGreen << false << kButtonFace << true
                                      << false;
        QTest::newRow("Normal, closed port") << 2 << "Normal" << true << 0 << 0 << kOrange << false << kButtonFace
                                             << false << true;
        QTest::newRow("Normal, not armed") << 2 << "Normal" << false << 0 << 0 << kButtonFace << false << kButtonFace
                                           << true << false;
        QTest::newRow("Sym without a cycle") << 5 << "Sym" << true << 0 << 0 << kOrange << true << kButtonFace << true
                                             << false;
        QTest::newRow("Sym with a cycle, idle") << 5 << "Sym" << true << 3 << 0 << kPaleGreen << false << kButtonFace
                                                << true << false;
        QTest::newRow("Sym with a cycle, closed port") << 5 << "Sym" << true << 3 << 0 << kOrange << false
                                                       << kButtonFace << false << true;
        QTest::newRow("Asym") << 1 << "Asym" << true << 0 << 0 << kPaleGreen << false << kLightOrange << false
                              << false;
        QTest::newRow("Plan of LE6") << 5 << "Plan" << true << 0 << 0 << kPaleGreen << false << kLightOrange << false
                                     << false;
        // The caption check is case-sensitive, so "normal" matches neither "Normal" nor "Sym".
        // startRoutine is therefore false and Requete stays 0, although the LE is idle and armed.
        QTest::newRow("caption compared exactly") << 3 << "normal" << true << 0 << 0 << kOrange << false
                                                  << kButtonFace << true << false;
    }
    void startButton()
    {
        QFETCH(int, le);
        QFETCH(QString, mode);
        QFETCH(bool, armed);
        QFETCH(int, cycle);
        QFETCH(int, command);
        QFETCH(QColor, labels);
        QFETCH(bool, message);
        QFETCH(QColor, mainRow);
        QFETCH(bool, idle);
        QFETCH(bool, told);
        MainRunnerRig rig;
        const int j = le - 1;
        // Only the idle rows link the LE, in phase 0. The others leave its port closed, which is
        // what produces "Start refused" in both the dialog texts and the error list.
        if (idle)
            rig.linkLE(j, 0);
        const SelectionStart::Ligne l = rig.w->ligne(j);
        rig.armer(j, mode);
        // A row that is not armed paints both labels button-face after armer. The click then sees
        // the same colours as for an LE that no item armed.
        if (!armed) {
            setBackColor(l.nom, kButtonFace);
            setBackColor(l.mode, kButtonFace);
        }
        setBackColor(rig.log->Label26[j], kButtonFace);
        // A cycle of 0 means no cycle was chosen. A Sym start needs at least 1, otherwise the
        // French box is expected.
        M1.DureeCycleSym[j] = i16(cycle);
        // Edge e gets hour 10 + e and minute 05. The Asym check concatenates edges 0 and 1 into
        // "10051105". The Plan check reads PlanH[3], PlanM[3] and PlanH[0], giving "13" + "05" +
        // "10" = "130510".
        for (std::size_t e = 0; e < 4; ++e) {
            M1.HeuresBords[e][j] = QString::number(10 + e);
            M1.MinutesBords[e][j] = QStringLiteral("05");
        }
        M1.IndexLESelect = 6; // the cycle box goes to the selected LE, whichever is started
        // Text1 is cleared so that the "1" found after the click can only have come from that
        // click.
        rig.w->Text1->clear();

        l.start->click();

        QCOMPARE(rig.w->Text1->text(), QStringLiteral("1"));
        QVERIFY(!rig.w->Text1->isEnabled());
        QCOMPARE(M1.NbCyclesMax[6], QStringLiteral("1"));
        QCOMPARE(int(M1.CdeMarcheLE[j]), command);
        QCOMPARE(backColor(l.nom), labels);
        QCOMPARE(backColor(l.mode), labels);
        QCOMPARE(backColor(rig.log->Label26[j]), mainRow);
        // A refused start's box, and the one of a cycle not set, come once the click is over.
        QVERIFY(rig.env->dialogs.texts().isEmpty());
        // The boxes are queued until control returns to the event loop, so they can only be
        // checked after events are processed.
        QCoreApplication::processEvents();
        QCOMPARE(rig.env->dialogs.texts().contains(
                     QStringLiteral("Erreur, sélectionner un cycle complet en heure(s)   s.v.p ! ")),
                 message);
        const QString refus = QStringLiteral("LE%1  Start refused - LE not idle or not connected ").arg(le);
        QCOMPARE(rig.env->dialogs.texts().contains(refus), told);
        // A start that passed its checks asks for the LE's parameters; a refused one does nothing.
        const bool startRoutine = idle && armed && cycle >= (mode == QLatin1String("Sym") ? 1 : 0) &&
                                  (mode == QLatin1String("Normal") || mode == QLatin1String("Sym"));
        // The parameter request (Requete 2) is expected only when every check passed. This is the
        // same condition that startRoutine combines above.
        QCOMPARE(M1.Requete, u8(startRoutine ? 2 : 0));
        QCOMPARE(rig.errors().contains(QStringLiteral("LE%1  Start refused - LE not idle or not connected ").arg(le)),
                 told);
        // A Sym start with a cycle on an idle LE both starts the per-minute timer and sets
        // SymFige. Neither happens for any other row.
        const bool symStarted = mode == QLatin1String("Sym") && cycle >= 1 && idle;
        QCOMPARE(l.minuteSym->isActive(), symStarted);
        QCOMPARE(M1.SymFige[j], u8(symStarted ? 1 : 0));
        QCOMPARE(M1.AsymActif[j], u8(mode == QLatin1String("Asym") ? 1 : 0));
        QCOMPARE(M1.PlanActif[j], u8(mode == QLatin1String("Plan") ? 1 : 0));
        if (mode == QLatin1String("Asym"))
            QCOMPARE(rig.r->AsymHOn[j] + rig.r->AsymMOn[j] + rig.r->AsymHOff[j] + rig.r->AsymMOff[j],
                     QStringLiteral("10051105"));
        if (mode == QLatin1String("Plan"))
            QCOMPARE(rig.r->PlanH[3][j] + rig.r->PlanM[3][j] + rig.r->PlanH[0][j], QStringLiteral("130510"));

        // A second click does nothing more: the LE was started once for this arming (a refused
        // one is refused again, and told again).
        TestRunCommand::set(int(j), 0);
        // The calls from the first click are cleared, so the check that follows sees only the
        // second click's boxes.
        rig.env->dialogs.calls.clear();
        l.start->click();
        QCoreApplication::processEvents();
        // The run command was set back to 0 before this click, so a 0 here shows the second click
        // gave no new command.
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        QCOMPARE(rig.env->dialogs.texts().contains(refus), told);
    }

    // The panel shows the date beside "JMA (start)" and the time beside "HMS (start)".
    void symmetricStartFillsThePanel()
    {
        MainRunnerRig rig;
        const int j = 3;
        rig.linkLE(j, 0);
        rig.armer(j, QStringLiteral("Sym"));
        M1.DureeCycleSym[j] = 2;
        // Label32 is preset to 7 so that the "0" read afterwards proves the start reset it.
        rig.w->Label32->setText(QStringLiteral("7"));
        rig.w->StartLE4->click();
        QCOMPARE(rig.w->Label29->text().trimmed().left(11), QStringLiteral("JMA (start)"));
        QCOMPARE(rig.w->Label22->text(), M1.DateDuJour);
        QCOMPARE(rig.w->Label28->text().left(11), QStringLiteral("HMS (start)"));
        QCOMPARE(rig.w->Label30->text(), QStringLiteral("14:05:09"));
        // The stored start time and date must equal what the panel shows, so the panel and M1
        // cannot drift apart.
        QCOMPARE(M1.HeureDebutSym[j], QStringLiteral("14:05:09"));
        QCOMPARE(M1.DateDebutSym[j], M1.DateDuJour);
        QCOMPARE(rig.w->Label32->text(), QStringLiteral("0"));
        // The start mark on the strip's left edge, over its lower half.
        QCOMPARE(rig.w->Picture5->point(0, 300), int(vb::Green));
        QCOMPARE(rig.w->Picture5->point(0, 100), 0xE0E0E0);
    }

    // LE1's Asymmetric start in the single-screen layout paints the trace picture dark blue
    // and blanks it 300 ms later.
    void le1AsymmetricSingleScreen()
    {
        MainRunnerRig rig;
        tracePanes().mnuMonoEcran_Click();
        // Timer71 is stopped first, so its being active after the click can only be due to the LE1
        // Asym start.
        tracePanes().Timer71.stop();
        rig.armer(0, QStringLiteral("Asym"));
        rig.w->StartLE1->click();
        QCOMPARE(rig.log->Picture13->point(4000, 3000), 0x800000);
        QVERIFY(tracePanes().Timer71.isActive());
    }

    void cancelLeavesARunningLERunning()
    {
        MainRunnerRig rig;
        const int j = 2;
        const SelectionStart::Ligne l = rig.w->ligne(j);
        rig.armer(j, QStringLiteral("Normal"));
        setBackColor(l.nom, kPaleGreen);
        // Phase 5 together with run command 1 makes the LE look like it is running, which is the
        // state a Cancel must leave alone.
        M1.PhaseLE[j] = 5;
        TestRunCommand::set(int(j), 1);
        M1.AttenteRestart[j] = 12;
        M1.SurveillanceSym[j] = M1.SurveillanceAsym[j] = M1.SurveillancePlan[j] = 1;
        M1.LEDureeActive[j] = 1;
        M1.DureeDemandee[j] = 1;
        M1.NbRestart[j] = 2;
        // Slots 1 and 8 of ModeLE are set. The expected {0,0,0,0,0,1,0,0,1} shows that Cancel
        // clears slot 1, sets slot 5 and keeps slot 8.
        M1.ModeLE[j][1] = 1;
        M1.ModeLE[j][8] = 1;
        l.minuteSym->start();
        // Start is painted with the flash colour so the test can see Cancel restore it to button
        // face, while the flash moves to Cancel itself.
        setBackColor(l.start, kFlash);

        l.cancel->click();

        QCOMPARE(M1.IndexLE, u8(j));
        QCOMPARE(M1.CdeMarcheLE[j], u8(0)); // no command: the controller keeps running
        QCOMPARE(M1.AttenteRestart[j], 0);
        QCOMPARE(M1.SurveillanceSym[j] + M1.SurveillanceAsym[j] + M1.SurveillancePlan[j], 0);
        QCOMPARE(M1.LEDureeActive[j], u8(0));
        QCOMPARE(M1.DureeDemandee[j], u8(0)); // the Normal watch ends with the schedule
        QCOMPARE(M1.NbRestart[j], u8(2));
        QCOMPARE(M1.ModeLE[j], (PerLE<u8>{0, 0, 0, 0, 0, 1, 0, 0, 1}));
        QCOMPARE(l.mode->text(), QStringLiteral("Normal"));
        QCOMPARE(backColor(l.nom), kButtonFace);
        QCOMPARE(backColor(l.mode), kButtonFace);
        QCOMPARE(backColor(l.start), kButtonFace);
        QCOMPARE(backColor(l.cancel), kFlash);
        QCOMPARE(rig.r->ClignoteStart[j], u8(1));
        QVERIFY(!l.minuteSym->isActive());
        // The next reply carries no run command at all, so no stop.
        rig.linkLE(j, 5);
        // Byte 2 of the reply is the run command. A 0 there means the running controller is sent
        // neither a start nor a stop.
        QCOMPARE(rig.replyByte(j, 2), 0);
    }

    void twoCancelsRestoredTogether()
    {
        MainRunnerRig rig;
        rig.w->Cancel2->click();
        rig.w->Cancel5->click();
        QVERIFY(rig.r->Timer18.isActive());
        QCOMPARE(backColor(rig.w->Cancel2), kFlash);
        QCOMPARE(backColor(rig.w->Cancel5), kFlash);
        // The timer slot is called directly instead of waiting for it to fire. One tick must
        // restore both buttons, stop Timer18 and zero every FlashCancel entry.
        rig.r->Timer18_Timer();
        QCOMPARE(backColor(rig.w->Cancel2), kButtonFace);
        QCOMPARE(backColor(rig.w->Cancel5), kButtonFace);
        QVERIFY(!rig.r->Timer18.isActive());
        QCOMPARE(rig.r->FlashCancel, PerLE<u8>{});
    }

    void onlyCancel1ClearsTheLightSwitchState_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<int>("after");
        // Of the eight Cancel buttons, only LE1's clears EtatOnOffLFC3 from 128 to 0. Cancel2 and
        // Cancel8 leave it at 128.
        QTest::newRow("Cancel1") << 1 << 0;
        QTest::newRow("Cancel2") << 2 << 128;
        QTest::newRow("Cancel8") << 8 << 128;
    }
    void onlyCancel1ClearsTheLightSwitchState()
    {
        QFETCH(int, le);
        QFETCH(int, after);
        MainRunnerRig rig;
        M1.EtatOnOffLFC3 = 128;
        rig.w->ligne(le - 1).cancel->click();
        QCOMPARE(int(M1.EtatOnOffLFC3), after);
    }

    void nameLabelClickLetsTheWindowStartAgain()
    {
        MainRunnerRig rig;
        // Index 5 is also set, as a control, so the test can show the Label7 click clears index 4
        // alone.
        M1.AsymFenetreDemarree[4] = 1;
        M1.AsymFenetreDemarree[5] = 1;
        QTest::mouseClick(rig.w->Label7, Qt::LeftButton);
        QCOMPARE(M1.AsymFenetreDemarree[4], u8(0));
        QCOMPARE(M1.AsymFenetreDemarree[5], u8(1));
    }
};
ORBELA_TEST(StartCancelTest)

#include "tst_startcancel.moc"
