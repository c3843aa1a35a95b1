// The supervisor's minute work of the timed runs: when a Normal timed run and the
// all-engines run end, what their end stops, and the counters behind the read-out lines.
#include "testruncommand.h"
#include "timedrunrig.h"
#include "testmain.h"

#include "schedule/daystrip.h"

#include <QTest>

namespace {
constexpr int kLE2 = 1;
constexpr int kLE5 = 4;

// A Normal timed run of LE index j started from the window at `heure`, its controller idle on
// its line: its start reads it.
void launch(TimedRunRig &rig, int j, const QString &heure, const QString &h, const QString &m)
{
    rig.a(heure);
    rig.linkLE(j, 0);
    rig.answerTheStart(j);
    rig.armer(j);
    TimedRunRig::start(rig.openFor(j), h, m);
    TimedRunRig::eventEnd();
    QVERIFY(startsEnd());
    QCOMPARE(M1.DureeToutes[std::size_t(j)], u8(1));
}

int offLines(const TimedRunRig &rig, int le)
{
    return int(rig.histo().filter(QStringLiteral("LE%1  Off LE ").arg(le)).size());
}
} // namespace

class TimedRunsTest : public QObject {
    Q_OBJECT
private slots:
    // A D-minute run ends at the (D + 1)th minute change after START, across midnight too.
    void normalRunEnds_data()
    {
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<int>("run");
        QTest::newRow("five minutes") << "14:05:09" << "0" << "5" << 5;
        QTest::newRow("23:50 for 30 minutes") << "23:50:00" << "0" << "30" << 30;
        QTest::newRow("1 h 75") << "08:00:30" << "1" << "75" << 135;
    }
    void normalRunEnds()
    {
        QFETCH(QString, startTime);
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(int, run);
        TimedRunRig rig;
        rig.lineOpen[kLE2] = true;
        launch(rig, kLE2, startTime, hours, minutes);
        for (int m = 1; m <= run; ++m)
            rig.nextMinute();
        QCOMPARE(M1.DureeToutes[kLE2], u8(1));
        QCOMPARE(M1.CdeMarcheLE[kLE2], u8(1));
        QCOMPARE(offLines(rig, 2), 0);

        rig.nextMinute();
        QCOMPARE(M1.CdeMarcheLE[kLE2], u8(2));
        QCOMPARE(offLines(rig, 2), 1);
        QCOMPARE(backColor(rig.ligne(kLE2).nom), kButtonFace);
        QCOMPARE(backColor(rig.ligne(kLE2).mode), kButtonFace);
        QCOMPARE(backColor(rig.log->Label26[kLE2]), kButtonFace);
        for (const auto *flag : {&M1.DureeToutes, &M1.DureeDemandee, &M1.OpDureeAffichage})
            QCOMPARE((*flag)[kLE2], u8(0));
        QCOMPARE(M1.LEDureeActive[kLE2], u8(0));
        // Ended once: later minutes leave it alone.
        rig.nextMinute();
        QCOMPARE(offLines(rig, 2), 1);
        QVERIFY(rig.env->dialogs.calls.isEmpty());
    }

    // At its end a run whose command is not "start" waits until the command is 1 again.
    void endWaitsForTheStartCommand()
    {
        TimedRunRig rig;
        rig.lineOpen[kLE2] = true;
        launch(rig, kLE2, QStringLiteral("10:00:00"), QStringLiteral("0"), QStringLiteral("5"));
        TestRunCommand::set(int(kLE2), 2);
        for (int m = 1; m <= 8; ++m)
            rig.nextMinute();
        QCOMPARE(M1.DureeToutes[kLE2], u8(1));
        QCOMPARE(M1.DureeTotale[kLE2], -3);
        QCOMPARE(offLines(rig, 2), 0);
        TestRunCommand::set(int(kLE2), 1);
        rig.nextMinute();
        QCOMPARE(M1.DureeToutes[kLE2], u8(0));
        QCOMPARE(M1.CdeMarcheLE[kLE2], u8(2));
        QCOMPARE(offLines(rig, 2), 1);
    }

    // The all-engines end stops only the LEs whose port is open and gives Start All LE back.
    void allEnginesEnd()
    {
        TimedRunRig rig;
        rig.lineOpen = {true, true, false, false, false, false, false, false};
        rig.a(QStringLiteral("12:00:00"));
        OperationDuration *w = rig.openForAll();
        TimedRunRig::start(w, QStringLiteral("0"), QStringLiteral("5"));
        TestRunCommand::cells() = {1, 1, 1, 0, 0, 0, 0, 0, 0};
        M1.PhaseLE[0] = M1.PhaseLE[1] = 5; // running
        for (int m = 1; m <= 5; ++m)
            rig.nextMinute();
        QVERIFY(!rig.log->StartAllLE->isEnabled());
        QCOMPARE(M1.CdeMarcheLE[0], u8(1));

        rig.nextMinute();
        QCOMPARE(M1.CdeMarcheLE[0], u8(2));
        QCOMPARE(M1.CdeMarcheLE[1], u8(2));
        QCOMPARE(M1.CdeMarcheLE[2], u8(1));
        QCOMPARE(offLines(rig, 1), 1);
        QCOMPARE(offLines(rig, 2), 1);
        QCOMPARE(offLines(rig, 3), 0);
        QVERIFY(rig.log->StartAllLE->isEnabled());
        QCOMPARE(backColor(rig.log->StartAllLE), kButtonFace);
        QCOMPARE(M1.DureeToutes[8], u8(0));
        QCOMPARE(M1.OpDureeAffichage[8], u8(0));
        QCOMPARE(M1.DureeDemandee[0], u8(0));
        QCOMPARE(M1.DureeDemandee[2], u8(1));
        for (int j = 0; j < 8; ++j)
            QCOMPARE(backColor(rig.ligne(j).mode), kButtonFace);
        QVERIFY(rig.env->dialogs.calls.isEmpty());
    }

    // Slot 8 is neither counted nor ended before START gave it its minutes since the last
    // Start All LE: not between the click and START, nor after CANCEL.
    void allEnginesWaitsForStart_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("between Start All LE and START") << false;
        QTest::newRow("after CANCEL") << true;
    }
    void allEnginesWaitsForStart()
    {
        QFETCH(bool, cancel);
        TimedRunRig rig;
        rig.lineOpen = {true, true, false, false, false, false, false, false};
        TestRunCommand::cells() = {1, 1, 0, 0, 0, 0, 0, 0, 0};
        // An earlier all-engines run left its minutes behind.
        M1.DebutToutesRempli = 1;
        M1.DureeDebut[8] = 600;
        M1.DureeFin[8] = 605;
        OperationDuration *w = rig.openForAll();
        if (cancel) {
            w->CANCELLEOpDuration->click();
            TimedRunRig::eventEnd();
            rig.log->StartAllLE->setEnabled(false);
        }
        for (int m = 1; m <= 3; ++m)
            rig.nextMinute();
        QCOMPARE(M1.CdeMarcheLE[0], u8(1));
        QCOMPARE(M1.CdeMarcheLE[1], u8(1));
        QCOMPARE(M1.DureeToutes[8], u8(1));
        QCOMPARE(M1.DureeEcoulee[8], 0);
        QVERIFY(!rig.log->StartAllLE->isEnabled());
        QCOMPARE(offLines(rig, 1), 0);
    }

    // The read-out counters go with the elapsed time: elapsed and remaining hours and minutes.
    void readOut_data()
    {
        QTest::addColumn<int>("minuteWorks");
        QTest::addColumn<QString>("line");
        QTest::newRow("59") << 59 << "0000 h 59    [0003 h 01]";
        QTest::newRow("60") << 60 << "0001 h 00    [0003 h 00]";
        QTest::newRow("65") << 65 << "0001 h 05    [0002 h 55]";
        QTest::newRow("120") << 120 << "0002 h 00    [0002 h 00]";
        QTest::newRow("239") << 239 << "0003 h 59    [0000 h 01]";
    }
    void readOut()
    {
        QFETCH(int, minuteWorks);
        QFETCH(QString, line);
        TimedRunRig rig;
        rig.lineOpen[kLE2] = true;
        launch(rig, kLE2, QStringLiteral("06:00:00"), QStringLiteral("4"), QStringLiteral("00"));
        for (int m = 1; m <= minuteWorks; ++m)
            rig.nextMinute();
        const QList<daystrip::LigneLecture> lignes = daystrip::lecturesDuree(lePortOpen);
        QCOMPARE(lignes.size(), 1);
        QCOMPARE(lignes[0].y, 500 + 720 * kLE2);
        QCOMPARE(lignes[0].texte, line);

        // Drawn on the scale: no dot of an hour line (RGB(0, 0, 128), every 60 twips from
        // y 600 at x 720 + 480 h) crosses the read-out's text.
        rig.w->Timer2_Timer();
        const Picture *scale = rig.w->Picture1;
        const int right = 780 + scale->textWidth(line), bottom = lignes[0].y + scale->textHeight();
        int dots = 0;
        for (int x = 720; x < right; x += 480)
            for (int y = 600; y < bottom; y += 60)
                if (x >= 780 && y >= lignes[0].y) {
                    ++dots;
                    QVERIFY(scale->point(x, y) != 0x800000);
                }
        QVERIFY(dots > 0);
    }

    // The end of a run on a closed port warns only once the tick is over: the other LEs'
    // minute work is done by then.
    void closedPortEndDoesNotHoldTheTick()
    {
        TimedRunRig rig;
        rig.lineOpen[kLE2] = true;
        rig.lineOpen[kLE5] = true;
        launch(rig, kLE2, QStringLiteral("10:00:00"), QStringLiteral("0"), QStringLiteral("5"));
        launch(rig, kLE5, QStringLiteral("10:00:00"), QStringLiteral("0"), QStringLiteral("5"));
        rig.lineOpen[kLE2] = false;
        int le5CommandAtTheBox = -1;
        int le5ElapsedAtTheBox = -1;
        rig.env->dialogs.answerWith = [&](const RecordingDialogs::Call &) {
            le5CommandAtTheBox = M1.CdeMarcheLE[kLE5];
            le5ElapsedAtTheBox = M1.DureeEcoulee[kLE5];
            return Dialogs::Answer::Ok;
        };
        for (int m = 1; m <= 6; ++m)
            rig.nextMinute();
        QVERIFY(rig.env->dialogs.calls.isEmpty());
        QCOMPARE(M1.CdeMarcheLE[kLE2], u8(2));
        QCOMPARE(M1.DureeToutes[kLE2], u8(0));
        TimedRunRig::eventEnd();
        QCOMPARE(rig.env->dialogs.texts(), QStringList{QStringLiteral("COMx unactivated")});
        QCOMPARE(rig.env->dialogs.calls[0].title, QStringLiteral(" Warning!"));
        QCOMPARE(le5CommandAtTheBox, 2);
        QCOMPARE(le5ElapsedAtTheBox, 6);
        QCOMPARE(offLines(rig, 2), 0);
        QCOMPARE(offLines(rig, 5), 1);
    }

    // That stop, put off to the end of the tick, is no longer due once the operator has
    // started the LE again: it neither stops the new run nor logs a stop.
    void closedPortEndSparesALaterStart()
    {
        TimedRunRig rig;
        rig.lineOpen[kLE2] = true;
        launch(rig, kLE2, QStringLiteral("10:00:00"), QStringLiteral("0"), QStringLiteral("5"));
        rig.lineOpen[kLE2] = false;
        for (int m = 1; m <= 6; ++m)
            rig.nextMinute();
        QCOMPARE(M1.CdeMarcheLE[kLE2], u8(2));
        // The line is back; the operator arms LE2 and starts it before the event loop runs.
        rig.linkLE(kLE2, 0);
        rig.armer(kLE2);
        rig.answerTheStart(kLE2);
        rig.ligne(kLE2).start->click();
        QVERIFY(startsEnd());
        TimedRunRig::eventEnd();
        QCOMPARE(M1.CdeMarcheLE[kLE2], u8(1));
        QCOMPARE(offLines(rig, 2), 0);
        // The timed run's start line, then the new start's.
        QCOMPARE(rig.histo().size(), 2);
        QVERIFY(rig.histo().last().endsWith(QStringLiteral("LE2  Starting LE ")));
        QVERIFY(rig.env->dialogs.calls.isEmpty());
    }
};

ORBELA_TEST(TimedRunsTest)
#include "tst_timedruns.moc"
