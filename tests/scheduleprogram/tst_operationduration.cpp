// The Operation duration window: its openers and set-up, START's checks of the typed
// duration, START for one light engine and for all with the three-second start sequence,
// CANCEL, and what ends the sequence.
#include "operatorclick.h"
#include "startprobe.h"
#include "platform/twips.h"
#include "schedule/runmode.h"
#include "schedule/stripediting.h"
#include "timedrunrig.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QColor kOrange = vbColor(0x80FF);
const QColor kVertPale = vbColor(0xC0FFC0);
constexpr int kLE2 = 1;
} // namespace

class OperationDurationTest : public QObject {
    Q_OBJECT
private slots:
    // Each row: the boxes as typed, how many START clicks, the boxes after them and the run
    // armed (minutes) or -1 when START refused.
    void entry_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("hoursAfter");
        QTest::addColumn<QString>("minutesAfter");
        QTest::addColumn<int>("run");
        QTest::newRow("0 h 3: five minutes at once") << "0" << "3" << 1 << "0" << "5" << 5;
        QTest::newRow("both empty, first START") << "" << "" << 1 << "" << "5" << -1;
        QTest::newRow("both empty, second START") << "" << "" << 2 << "0" << "5" << 5;
        QTest::newRow("0 and 0, first START") << "0" << "0" << 1 << "0" << "5" << -1;
        QTest::newRow("0 and 0, second START") << "0" << "0" << 2 << "0" << "5" << 5;
        QTest::newRow("2 h \"0\" refused") << "2" << "0" << 1 << "2" << "0" << -1;
        QTest::newRow("2 h \"00\"") << "2" << "00" << 1 << "2" << "00" << 120;
        QTest::newRow("2 h empty") << "2" << "" << 1 << "2" << "00" << 120;
        QTest::newRow("1 h 75") << "1" << "75" << 1 << "1" << "75" << 135;
        QTest::newRow("0 h 75 refused") << "0" << "75" << 1 << "0" << "75" << -1;
        QTest::newRow("empty hours, 40 minutes") << "" << "40" << 1 << "0" << "40" << 40;
        QTest::newRow("half an hour more rounds to even") << "2.5" << "00" << 1 << "2.5" << "00" << 120;
        // Refused by the same silent rule as the others.
        QTest::newRow("negative minutes") << "2" << "-5" << 1 << "2" << "-5" << -1;
        QTest::newRow("negative hours") << "-1" << "30" << 1 << "-1" << "30" << -1;
        QTest::newRow("negative hours and minutes") << "-1" << "-5" << 1 << "-1" << "-5" << -1;
        QTest::newRow("below five minutes once rounded") << "0.4" << "00" << 1 << "0.4" << "00" << -1;
        QTest::newRow("three minutes beside a fraction of an hour") << "0.4" << "3" << 1 << "0.4" << "3" << -1;
    }
    void entry()
    {
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(int, clicks);
        QFETCH(QString, hoursAfter);
        QFETCH(QString, minutesAfter);
        QFETCH(int, run);
        TimedRunRig rig;
        rig.a(QStringLiteral("14:05:09"));
        rig.linkLE(kLE2, 0);
        if (run >= 0)
            rig.answerTheStart(kLE2);
        rig.armer(kLE2);
        OperationDuration *w = rig.openFor(kLE2);
        w->Text1->setText(hours);
        w->Text2->setText(minutes);
        for (int c = 0; c < clicks; ++c)
            asOperatorClick([&](const OperatorStart &s) { w->STARTLEOpDuration_Click(s); });
        QCOMPARE(w->Text1->text(), hoursAfter);
        QCOMPARE(w->Text2->text(), minutesAfter);
        QVERIFY(startsEnd());
        TimedRunRig::eventEnd();
        if (run < 0) {
            QCOMPARE(M1.DureeToutes[kLE2], u8(0));
            QCOMPARE(M1.CdeMarcheLE[kLE2], u8(0));
            QVERIFY(TimedRunRig::fenetre() && TimedRunRig::fenetre()->isVisible());
            return;
        }
        QCOMPARE(M1.DureeToutes[kLE2], u8(1));
        QCOMPARE(M1.DureeDebut[kLE2], 14 * 60 + 5);
        QCOMPARE(M1.DureeFin[kLE2] - M1.DureeDebut[kLE2], run);
        QCOMPARE(M1.DureeTotale[kLE2], run);
        QCOMPARE(M1.DureeEcoulee[kLE2], 0);
        // Its start read the LE: the command went with its read and stays.
        QCOMPARE(M1.CdeMarcheLE[kLE2], u8(1));
        QCOMPARE(M1.OpDureeLancee[kLE2], u8(1));
        QCOMPARE(M1.LEDureeActive[kLE2], u8(1));
        QCOMPARE(M1.DureeDemandee[kLE2], u8(1));
        QCOMPARE(backColor(rig.ligne(kLE2).nom), kVertPale);
        QCOMPARE(backColor(rig.ligne(kLE2).mode), kVertPale);
        QVERIFY(!TimedRunRig::fenetre());
    }

    // START acts only for an LE that the "normal" item armed, idle: one that runs since the
    // window opened is refused as every start is, and nothing of the run is armed.
    void notArmed_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("orange");
        QTest::addColumn<int>("phase"); // the LE's phase at START (0 when the window opened)
        QTest::newRow("Sym, orange") << "Sym" << true << 0;
        QTest::newRow("Normal, started already") << "Normal" << false << 0;
        QTest::newRow("normal in lower case") << "normal" << true << 0;
        QTest::newRow("Normal, orange, the LE running") << "Normal" << true << 3;
    }
    void notArmed()
    {
        QFETCH(QString, mode);
        QFETCH(bool, orange);
        QFETCH(int, phase);
        TimedRunRig rig;
        rig.linkLE(kLE2, 0);
        rig.armer(kLE2);
        rig.ligne(kLE2).mode->setText(mode);
        if (!orange)
            setBackColor(rig.ligne(kLE2).nom, kVertPale);
        OperationDuration *w = rig.openFor(kLE2);
        rig.linkLE(kLE2, phase);
        TimedRunRig::start(w, QStringLiteral("1"), QStringLiteral("00"));
        TimedRunRig::eventEnd();
        QCOMPARE(M1.DureeToutes[kLE2], u8(0));
        QCOMPARE(M1.CdeMarcheLE[kLE2], u8(0));
        QCOMPARE(M1.OpDureeLancee[kLE2], u8(0));
        QVERIFY(TimedRunRig::fenetre());
        QCOMPARE(backColor(rig.ligne(kLE2).mode), kOrange);
        QCOMPARE(rig.errors().contains(QStringLiteral("LE2  Start refused - LE not idle or not connected ")),
                 phase != 0);
    }

    // The pop-up item is enabled only for an LE armed in the schedule window, never for all.
    void menuGate_data()
    {
        QTest::addColumn<int>("timedLE");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("LE3 armed") << 2 << true << true;
        QTest::newRow("LE3 not armed") << 2 << false << false;
        QTest::newRow("all light engines") << 8 << true << false;
    }
    void menuGate()
    {
        QFETCH(int, timedLE);
        QFETCH(bool, armed);
        QFETCH(bool, enabled);
        TimedRunRig rig;
        for (int j = 0; j < 8; ++j)
            if (armed)
                rig.armer(j);
        M1.LEDuree = std::uint8_t(timedLE);
        rig.w->mnuOperationDuration->setEnabled(!enabled);
        rig.w->Timer3_Timer();
        QCOMPARE(rig.w->mnuOperationDuration->isEnabled(), enabled);
        QVERIFY(rig.w->Timer3.isActive());
        QCOMPARE(rig.w->Timer3.interval(), 50);
    }

    // The item opens a new window each time, for an LE at rest only; the set-up then names
    // the LE, empties the boxes and puts the window below the LE's strip.
    void openingFromTheMenu()
    {
        TimedRunRig rig;
        M1.PhaseLE[2] = 5;
        M1.LEDuree = 2;
        rig.w->mnuOperationDuration->trigger();
        QVERIFY(!TimedRunRig::fenetre());
        QCOMPARE(M1.DureeDemandee[2], u8(0));

        M1.PhaseLE[2] = 0;
        M1.DemarrageToutesEnCours = 1;
        rig.w->mnuOperationDuration->trigger();
        OperationDuration *first = TimedRunRig::fenetre();
        QVERIFY(first && first->isVisible());
        QVERIFY(first->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(first->windowTitle(), QStringLiteral("  Operation duration"));
        QCOMPARE(M1.DureeDemandee[2], u8(1));
        QCOMPARE(M1.OpDureeAffichage[2], u8(1));
        QVERIFY(first->Timer1.isActive());
        QCOMPARE(first->Timer1.interval(), 20);
        first->Text1->setText(QStringLiteral("3"));
        first->Timer1_Timer();
        QVERIFY(!first->Timer1.isActive());
        QCOMPARE(first->Label2->text(), QStringLiteral("LE-3"));
        QVERIFY(first->Text1->text().isEmpty());
        QCOMPARE(M1.DemarrageToutesEnCours, u8(0));
        // 3255 twips high with the entry part alone: its client area that less the caption
        // and borders (390 twips).
        QCOMPARE(first->hauteur(), 3255);
        QCOMPARE(first->height(), twipsToPx(3255 - 390));
        const QPoint attendu(rig.w->x() + rig.w->Picture1->width() / 2,
                             rig.w->y() + rig.w->Picture1->y() + (1550 + 2 * 720) / 15);
        QCOMPARE(first->pos(), attendu);

        const QPointer<OperationDuration> old(first);
        rig.w->mnuOperationDuration->trigger();
        QVERIFY(!old);
        QVERIFY(TimedRunRig::fenetre());
    }

    // START for all: the list shows which ports are open, then one LE every three seconds
    // gets its run command; after LE8 the window goes.
    void startSequence()
    {
        TimedRunRig rig;
        rig.a(QStringLiteral("09:30:00"));
        rig.lineOpen = {true, true, false, true, false, false, false, false};
        // The LEs on open lines idle and heard from: each start reads its LE.
        for (int j : {0, 1, 3})
            rig.linkLE(j, 0);
        OperationDuration *w = rig.openForAll();
        QCOMPARE(w->Label2->text(), QStringLiteral("LE-All"));
        TimedRunRig::start(w, QStringLiteral("0"), QStringLiteral("5"));
        QCOMPARE(M1.DureeToutes[8], u8(1));
        QCOMPARE(M1.DureeDebut[8], 570);
        QCOMPARE(M1.DureeFin[8], 575);
        QVERIFY(rig.w->isVisible());
        // 6915 twips high with the all-engines list.
        QCOMPARE(w->hauteur(), 6915);
        QCOMPARE(w->height(), twipsToPx(6915 - 390));
        for (int j = 0; j < 8; ++j) {
            const bool open = rig.lineOpen[std::size_t(j)];
            QCOMPARE(w->Label13[std::size_t(j)]->text(), open ? QStringLiteral("1") : QStringLiteral("0"));
            QCOMPARE(M1.DureeDemandee[std::size_t(j)], u8(1));
            QCOMPARE(M1.LEDureeActive[std::size_t(j)], u8(open));
            QCOMPARE(M1.OpDureeLancee[std::size_t(j)], u8(open));
            QCOMPARE(rig.ligne(j).mode->text() == QLatin1String("All"), open);
            QCOMPARE(backColor(rig.ligne(j).nom) == kVertPale, open);
            // Not one run command at START.
            QCOMPARE(M1.CdeMarcheLE[std::size_t(j)], u8(0));
        }
        QVERIFY(w->Timer2.isActive());
        QVERIFY(!w->STARTLEOpDuration->isEnabled());
        // A second START while the sequence runs changes nothing.
        TimedRunRig::start(w, QStringLiteral("3"), QStringLiteral("00"));
        QCOMPARE(M1.DureeFin[8], 575);

        const QPointer<OperationDuration> alive(w);
        for (int n = 0; n < 8; ++n) {
            QCOMPARE(int(w->IndexDemarrageToutes), n);
            w->Timer2_Timer();
            QVERIFY(w->Timer3.isActive() && !w->Timer2.isActive());
            // The first third in pure green for a present LE, yellow-green for an absent one.
            QCOMPARE(w->Picture1[std::size_t(n)]->point(300, 160),
                     rig.lineOpen[std::size_t(n)] ? 0x00FF00 : 0x00FFC8);
            QCOMPARE(w->Picture1[std::size_t(n)]->point(600, 160), 0xFFFFFF);
            w->Timer3_Timer();
            QVERIFY(w->Timer4.isActive() && !w->Timer3.isActive());
            const std::array<u8, 8> avant = {M1.CdeMarcheLE[0], M1.CdeMarcheLE[1], M1.CdeMarcheLE[2],
                                             M1.CdeMarcheLE[3], M1.CdeMarcheLE[4], M1.CdeMarcheLE[5],
                                             M1.CdeMarcheLE[6], M1.CdeMarcheLE[7]};
            if (rig.lineOpen[std::size_t(n)])
                rig.answerTheStart(n);
            w->Timer4_Timer();
            QVERIFY(!w->Timer4.isActive());
            QVERIFY(startsEnd());
            for (int j = 0; j < 8; ++j)
                QCOMPARE(M1.CdeMarcheLE[std::size_t(j)], j == n && rig.lineOpen[std::size_t(j)] ? u8(1) : avant[std::size_t(j)]);
            if (n < 7)
                QVERIFY(w->Timer2.isActive());
        }
        // Hidden at the sequence's end and unloaded after the event: it may be gone already.
        QVERIFY(!alive || !alive->isVisible());
        TimedRunRig::eventEnd();
        QVERIFY(!alive);
    }

    // CANCEL, Stop All LE (button or pop-up item) and a pass of the stop-all sequencer end
    // the sequence: no later LE gets its run command.
    void sequenceEnded_data()
    {
        QTest::addColumn<QString>("by");
        QTest::newRow("CANCEL") << "cancel";
        QTest::newRow("Stop All LE button") << "button";
        QTest::newRow("Stop All LE pop-up item") << "item";
        QTest::newRow("stop-all pass") << "pass";
    }
    void sequenceEnded()
    {
        QFETCH(QString, by);
        TimedRunRig rig;
        rig.lineOpen = {true, true, true, false, false, false, false, false};
        for (int j : {0, 1, 2})
            rig.linkLE(j, 0);
        OperationDuration *w = rig.openForAll();
        TimedRunRig::start(w, QStringLiteral("1"), QStringLiteral("00"));
        w->Timer2_Timer();
        w->Timer3_Timer();
        rig.answerTheStart(0);
        w->Timer4_Timer();
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[0], u8(1));
        w->Timer2_Timer();
        const QPointer<OperationDuration> alive(w);
        if (by == QLatin1String("cancel"))
            w->CANCELLEOpDuration->click();
        else if (by == QLatin1String("button"))
            rig.log->StoptAllLE->click();
        else if (by == QLatin1String("item"))
            rig.log->MListeStopAllLE->trigger();
        else
            QVERIFY(QMetaObject::invokeMethod(&rig.rc->Timer16, "timeout"));
        if (alive) {
            QVERIFY(!w->Timer2.isActive() && !w->Timer3.isActive() && !w->Timer4.isActive());
            QVERIFY(!w->isVisible());
        }
        TimedRunRig::eventEnd();
        QVERIFY(!alive);
        QCOMPARE(M1.CdeMarcheLE[1], u8(0));
        QCOMPARE(M1.CdeMarcheLE[2], u8(0));
        if (by == QLatin1String("cancel"))
            QVERIFY(rig.log->StartAllLE->isEnabled());
    }

    // An LE stopped since START is not started by the sequence: its row reads as that of an
    // LE that is not there, the three thirds in pure green (its port is open).
    void stoppedLEsRowReadsNotPresent()
    {
        TimedRunRig rig;
        rig.lineOpen = {true, true, false, false, false, false, false, false};
        OperationDuration *w = rig.openForAll();
        TimedRunRig::start(w, QStringLiteral("1"), QStringLiteral("00"));
        M1.NumLESel = 1;
        MListeMode_Click(5); // the run-mode Stop for LE1 after START
        w->Timer2_Timer();
        w->Timer3_Timer();
        w->Timer4_Timer();
        QCOMPARE(M1.CdeMarcheLE[0], u8(2));
        Picture *ligne = w->Picture1[0];
        const QImage vue = ligne->image();
        ligne->box(0, 0, 1340, 325, 0x00FF00, true);
        ligne->setCurrentX(100);
        ligne->setCurrentY(80);
        ligne->print(QStringLiteral("not present"));
        QCOMPARE(vue, ligne->image());
    }

    // A START whose window is opened anew during the start routine's wait finishes its
    // run's steps but leaves the new window open; a Stop All LE during that wait is not
    // lost when the routine returns; START of the all-engines run during it takes the LE
    // over: the timed run's end is not armed again when the routine returns.
    void eventsDuringTheWait_data()
    {
        QTest::addColumn<QString>("during");
        QTest::addColumn<int>("commande");
        QTest::addColumn<bool>("ownEnd");
        QTest::addColumn<QString>("window"); // what is left open: "", "LE-2" or "LE-All"
        QTest::newRow("window opened anew") << "reopen" << 1 << true << "LE-2";
        QTest::newRow("Stop All LE button") << "stopall" << 2 << false << "";
        QTest::newRow("START of the all-engines run") << "allstart" << 1 << false << "LE-All";
    }
    void eventsDuringTheWait()
    {
        QFETCH(QString, during);
        QFETCH(int, commande);
        QFETCH(bool, ownEnd);
        QFETCH(QString, window);
        TimedRunRig rig;
        rig.linkLE(kLE2, 0);
        rig.armer(kLE2);
        OperationDuration *w = rig.openFor(kLE2);
        const QPointer<OperationDuration> first(w);
        rig.answerTheStart(kLE2, [&] {
            QVERIFY(!w->STARTLEOpDuration->isEnabled());
            if (during == QLatin1String("reopen"))
                rig.openFor(kLE2, false);
            else if (during == QLatin1String("allstart"))
                TimedRunRig::start(rig.openForAll(), QStringLiteral("0"), QStringLiteral("30"));
            else
                rig.log->StoptAllLE->click();
        });
        TimedRunRig::start(w, QStringLiteral("0"), QStringLiteral("30"));
        QVERIFY(startsEnd());
        TimedRunRig::eventEnd();
        QVERIFY(!first);
        QCOMPARE(M1.CdeMarcheLE[kLE2], u8(commande));
        QCOMPARE(M1.OpDureeLancee[kLE2], u8(1));
        QCOMPARE(M1.DureeToutes[kLE2], u8(ownEnd ? 1 : 0));
        if (commande == 2) {
            QVERIFY(rig.histo().last().endsWith(QStringLiteral("LE2  Off LE ")));
            QCOMPARE(M1.DureeDemandee[kLE2], u8(0));
        }
        OperationDuration *fresh = TimedRunRig::fenetre();
        QCOMPARE(fresh ? fresh->Label2->text() : QString(), window);
        if (window == QLatin1String("LE-2")) {
            QVERIFY(fresh->isVisible());
            QVERIFY(fresh->STARTLEOpDuration->isEnabled());
        } else if (window == QLatin1String("LE-All")) {
            QCOMPARE(rig.ligne(kLE2).mode->text(), QStringLiteral("All"));
            QCOMPARE(M1.DureeToutes[8], u8(1));
        }
    }

    // START runs the LE the caption names, wherever the strips' selection went since the
    // window opened: the run command reaches that LE's controller and no other.
    void startRunsTheLEItNames_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::newRow("a press on LE5's strip") << "strip";
        QTest::newRow("LE5's Normal item from the main window") << "row";
    }
    void startRunsTheLEItNames()
    {
        QFETCH(QString, moved);
        TimedRunRig rig;
        constexpr int kLE5 = 4;
        StartProbe::setLimit(500); // the wrong LE would wait for nothing
        for (int j : {kLE2, kLE5}) {
            rig.linkLE(j, 0);
            rig.armer(j);
        }
        OperationDuration *w = rig.openFor(kLE2);
        QCOMPARE(w->Label2->text(), QStringLiteral("LE-2"));
        if (moved == QLatin1String("strip")) {
            Bande_Click(kLE5);
        } else {
            rig.log->Label26_MouseDown(kLE5, 2);
            MListeMode_Click(1);
        }
        QVERIFY(M1.LEDuree != kLE2);
        QCOMPARE(w->Label2->text(), QStringLiteral("LE-2"));
        rig.answerTheStart(kLE2);
        TimedRunRig::start(w, QStringLiteral("1"), QStringLiteral("00"));
        QVERIFY(startsEnd());
        TimedRunRig::eventEnd();
        QVERIFY(!TimedRunRig::fenetre());
        QCOMPARE(M1.DureeToutes[kLE2], u8(1));
        QCOMPARE(M1.DureeToutes[kLE5], u8(0));
        rig.sendPhaseFrame(kLE2, 0);
        rig.sendPhaseFrame(kLE5, 0);
        QCOMPARE(rig.replyByte(kLE2, 2), 1);
        QCOMPARE(rig.replyByte(kLE5, 2), 0);
    }

    // "Start All LE" marks its button while the all-engines run is armed; the window taken
    // over for one LE's timed run and cancelled leaves that mark (only the all-engines run's
    // CANCEL gives the button its face back).
    void cancelOfOneLEsRunKeepsStartAllLEsMark()
    {
        TimedRunRig rig;
        rig.linkLE(kLE2, 0);
        rig.armer(kLE2);
        rig.openForAll();
        QCOMPARE(backColor(rig.log->StartAllLE), kVertPale);
        OperationDuration *w = rig.openFor(kLE2);
        QCOMPARE(w->Label2->text(), QStringLiteral("LE-2"));
        w->CANCELLEOpDuration->click();
        QCoreApplication::processEvents();
        QCOMPARE(backColor(rig.log->StartAllLE), kVertPale);
    }

    // START is the operator's start of its LE: a Symmetric cycle still counting for that LE
    // ends (its minute timer stops), so no cycle's end stops or restarts the timed run.
    void startEndsTheSymmetricCycle_data()
    {
        QTest::addColumn<int>("j");
        QTest::newRow("LE1") << 0;
        QTest::newRow("LE8") << 7;
    }
    void startEndsTheSymmetricCycle()
    {
        QFETCH(int, j);
        TimedRunRig rig;
        rig.linkLE(j, 0);
        rig.armer(j);
        OperationDuration *w = rig.openFor(j);
        rig.w->ligne(j).minuteSym->start();
        rig.answerTheStart(j);
        TimedRunRig::start(w, QStringLiteral("1"), QStringLiteral("00"));
        QVERIFY(startsEnd());
        QCOMPARE(M1.DureeToutes[std::size_t(j)], u8(1));
        QVERIFY(!rig.w->ligne(j).minuteSym->isActive());
    }
};

ORBELA_TEST(OperationDurationTest)
#include "tst_operationduration.moc"
