// Day-strip arithmetic without the window: edge texts, limits, defaults, the clock marker,
// the timed-run read-outs and the dates of the saved images.
#include "schedule/daystrip.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QTest>

using namespace daystrip;

// Each test feeds the day-strip functions set inputs and globals and compares their results; the
// rows' numbers show a scale of 480 twips per hour and 8 per minute, so 2400 is 05:00 and 4320 +
// 360 is 09:45.
class DayStripTest : public QObject {
    Q_OBJECT
private slots:
    // The rows fix where each five-minute text starts: 23 twips after 16:00 still reads 16:00 and
    // 24 reads 16:05, and the same offset gives the same minutes in every hour.
    void edgeTexts_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("label");
        QTest::newRow("midnight") << 0 << "00:00";
        QTest::newRow("one twip") << 1 << "00:00";
        QTest::newRow("05:00") << 2400 << "05:00";
        QTest::newRow("08:00") << 3840 << "08:00";
        QTest::newRow("16:00") << 7680 << "16:00";
        QTest::newRow("19:00") << 9120 << "19:00";
        QTest::newRow("21:30") << 10320 << "21:30";
        QTest::newRow("09:00") << 4320 << "09:00";
        QTest::newRow("09:45") << 4320 + 360 << "09:45";
        QTest::newRow("23 after 16:00") << 7680 + 23 << "16:00";
        QTest::newRow("24 after 16:00") << 7680 + 24 << "16:05";
        QTest::newRow("8 minutes from the hundredths") << 64 << "00:05";
        QTest::newRow("67") << 67 << "00:05";
        QTest::newRow("68") << 68 << "00:10";
        QTest::newRow("same place in every hour: 00") << 24 << "00:05";
        QTest::newRow("same place in every hour: 02") << 2 * 480 + 24 << "02:05";
        QTest::newRow("same place in every hour: 11") << 11 * 480 + 24 << "11:05";
        QTest::newRow("465") << 465 << "00:55";
        QTest::newRow("last edge within limits") << 11499 << "23:55";
        // Minutes rounding to 60 carry to the next full hour.
        QTest::newRow("466 carries") << 466 << "01:00";
        QTest::newRow("479 carries") << 479 << "01:00";
        QTest::newRow("16:60 is 17:00") << 7680 + 470 << "17:00";
        QTest::newRow("09:60 is 10:00") << 9 * 480 + 466 << "10:00";
        QTest::newRow("08:60 is 09:00") << 8 * 480 + 466 << "09:00";
        QTest::newRow("23:60 is 24:00") << 23 * 480 + 466 << "24:00";
    }
    // The label is checked whole, and each part must also be exactly two characters, so a
    // one-digit hour or minute has to come back padded.
    void edgeTexts()
    {
        QFETCH(int, x);
        QFETCH(QString, label);
        const TexteBord t = texteBord(x);
        QCOMPARE(t.etiquette(), label);
        QCOMPARE(t.heures.size(), 2);
        QCOMPARE(t.minutes.size(), 2);
    }

    // Every position of an hour gives a minute text of the rounding table, and the runner's
    // joined number never goes backwards along the day.
    void minuteTextsFollowThePosition()
    {
        int previous = -1;
        // 11520 is 24 × 480, so the loop walks every position of the day once.
        for (int x = 0; x < 11520; ++x) {
            const TexteBord t = texteBord(x);
            // Joining the hour and minute texts as one number, 16:55 is 1655 and 17:00 is 1700, so
            // a carry to the next hour still counts as moving forward.
            const int joined = (t.heures + t.minutes).toInt();
            QVERIFY2(joined >= previous, qPrintable(QString::number(x)));
            QCOMPARE(t.minutes.toInt() % 5, 0);
            QVERIFY(t.minutes.toInt() <= 55);
            previous = joined;
        }
    }

    // The rows set the rules: the first edge is at least 1, neighbours are at least 236 apart, the
    // last is at most 11499, and edges keep day order.
    void limits_data()
    {
        QTest::addColumn<QList<int>>("edges");
        QTest::addColumn<bool>("within");
        QTest::newRow("planning defaults") << QList<int>{2400, 3840, 7680, 9120} << true;
        QTest::newRow("asymmetric defaults") << QList<int>{7680, 9120} << true;
        QTest::newRow("first edge 1, gaps 236, last 11499") << QList<int>{1, 237, 11263, 11499} << true;
        QTest::newRow("first edge 0") << QList<int>{0, 3840} << false;
        // 2635 − 2400 is 235, one short of the smallest gap the rows accept.
        QTest::newRow("gap 235") << QList<int>{2400, 2635, 7680, 9120} << false;
        QTest::newRow("last edge 11500") << QList<int>{7680, 11500} << false;
        QTest::newRow("out of day order") << QList<int>{9120, 7680} << false;
    }
    void limits()
    {
        QFETCH(QList<int>, edges);
        QFETCH(bool, within);
        const std::vector<int> v(edges.begin(), edges.end());
        QCOMPARE(bordsDansLimites(v), within);
    }

    // Without LFC-2 sensors the edges stay at 7680 and 9120 whatever the four texts hold; with
    // them, the texts become positions.
    void asymmetricDefaults_data()
    {
        QTest::addColumn<bool>("lfc2");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("no LFC-2 sensors") << false << QStringList{"08", "00", "21", "30"} << 7680 << 9120;
        // 08:00 gives 8 × 480 = 3840 and 21:30 gives 21 × 480 + 30 × 8 = 10320.
        QTest::newRow("LFC-3 window defaults") << true << QStringList{"08", "00", "21", "30"} << 3840 << 10320;
        // A stop earlier in the day than the start is kept as given and not swapped: 10560 comes
        // before 2880.
        QTest::newRow("STOP before START") << true << QStringList{"22", "00", "06", "00"} << 10560 << 2880;
        // " 7" and "5x" read as 7 and 5, so 7 × 480 + 5 × 8 = 3400; an empty hour reads as 0, and
        // 30 minutes gives 240.
        QTest::newRow("texts read by their number") << true << QStringList{" 7", "5x", "", "30"} << 3400 << 240;
    }
    void asymmetricDefaults()
    {
        QFETCH(bool, lfc2);
        QFETCH(QStringList, times);
        QFETCH(int, start);
        QFETCH(int, end);
        const auto edges = asymDefauts(lfc2, times[0], times[1], times[2], times[3]);
        QCOMPARE(edges[0], start);
        QCOMPARE(edges[1], end);
    }

    // The marker sits 715 to the right of the position the time gives, and seconds are dropped, so
    // 12:00:59 gives 715 + 12 × 480 = 6475.
    void clockMarker_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("x");
        QTest::newRow("00:00") << "00:00:00" << 715;
        QTest::newRow("12:00") << "12:00:59" << 6475;
        // 715 + 23 × 480 + 59 × 8 = 12227, which is 13 short of 12240.
        QTest::newRow("23:59, 13 left of the last hour line") << "23:59:30" << 12240 - 13;
        QTest::newRow("one-digit hour") << "9:05:00" << 720 + 9 * 480 + 40 - 5;
        // Text that cannot be read as a time puts the marker where midnight would be.
        QTest::newRow("not a time: midnight") << "--:--" << 715;
    }
    void clockMarker()
    {
        QFETCH(QString, time);
        QFETCH(int, x);
        QCOMPARE(PositionHorloge(time), x);
    }

    // Each row writes one slot's globals and compares the text ligneLecture builds for it; elapsed
    // and remaining are minutes shown as hours and minutes, so 65 reads 0001 h 05 and 175 reads
    // [0002 h 55].
    void readOutTexts_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("armed");
        QTest::addColumn<int>("launched");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("line");
        QTest::newRow("full line") << 3 << 65 << 175 << 5 << 1 << 1 << 5 << "0001 h 05    [0002 h 55]";
        QTest::newRow("59 remaining") << 3 << 0 << 59 << 0 << 1 << 1 << 5 << "0000 h 00    [0000 h 59]";
        QTest::newRow("61 remaining") << 3 << 0 << 61 << 0 << 1 << 1 << 5 << "0000 h 00    [0001 h 01]";
        // With OpDureeMinute at 60, slot 0 shows minutes 00, but slot 1 and slot 8 show 59, all
        // with 120 elapsed.
        QTest::newRow("minute 60, LE1 shows 00") << 0 << 120 << 30 << 60 << 1 << 1 << 5 << "0002 h 00    [0000 h 30]";
        QTest::newRow("minute 60, LE2 shows 59") << 1 << 120 << 30 << 60 << 1 << 1 << 5 << "0002 h 59    [0000 h 30]";
        QTest::newRow("minute 60, all LEs show 59") << 8 << 120 << 30 << 60 << 1 << 1 << 0 << "0002 h 59    [0000 h 30]";
        QTest::newRow("idle line") << 2 << 0 << 0 << 0 << 0 << 0 << 0 << "0000 h 00    [0000 h 00]";
        // A slot whose DureeToutes is 0 gives an empty text when its phase is 0, even if launched;
        // with phase 5 it is also empty.
        QTest::newRow("not armed, launched") << 2 << 0 << 0 << 0 << 0 << 1 << 0 << "";
        QTest::newRow("not armed, running") << 2 << 0 << 0 << 0 << 0 << 0 << 5 << "";
        // Hours are not cut to a byte: 256 h and 1000 h show in full in four digits.
        QTest::newRow("256 h shows 256") << 4 << 256 * 60 + 7 << 60 << 7 << 1 << 1 << 5 << "0256 h 07    [0001 h 00]";
        QTest::newRow("1000 h shows 1000") << 4 << 1000 * 60 << 0 << 0 << 1 << 1 << 5 << "1000 h 00    [0000 h 00]";
    }
    void readOutTexts()
    {
        QFETCH(int, slot);
        QFETCH(int, elapsed);
        QFETCH(int, remaining);
        QFETCH(int, minute);
        QFETCH(int, armed);
        QFETCH(int, launched);
        QFETCH(int, phase);
        QFETCH(QString, line);
        TestEnv env;
        const auto s = std::size_t(slot);
        M1.DureeEcoulee[s] = elapsed;
        M1.DureeTotale[s] = remaining;
        M1.OpDureeMinute[s] = u8(minute);
        M1.DureeToutes[s] = u8(armed);
        M1.OpDureeLancee[s] = u8(launched);
        M1.PhaseLE[s] = u8(phase);
        QCOMPARE(ligneLecture(slot), line);
    }

    // Which read-outs the redraw step prints, and where.
    void readOutsShown_data()
    {
        // timedLE goes into LEDuree and allStarting into DemarrageToutesEnCours. A read-out is
        // listed only for a slot whose OpDureeAffichage is 1 and whose port the callback calls
        // open.
        QTest::addColumn<int>("timedLE");
        QTest::addColumn<int>("allStarting");
        QTest::addColumn<QList<int>>("openPorts");
        QTest::addColumn<QList<int>>("shownSlots"); // OpDureeAffichage 1
        QTest::addColumn<QList<int>>("ys");
        QTest::newRow("open ports with their read-out on")
            << 0 << 0 << QList<int>{0, 2, 7} << QList<int>{0, 1, 2, 7} << QList<int>{500, 1940, 5540};
        QTest::newRow("closed port: none, even armed") << 0 << 0 << QList<int>{} << QList<int>{0, 1, 2} << QList<int>{};
        QTest::newRow("read-out off") << 0 << 0 << QList<int>{0, 1} << QList<int>{1} << QList<int>{1220};
        QTest::newRow("all-engines start under way") << 0 << 1 << QList<int>{0, 1, 2} << QList<int>{0, 1, 2}
                                                     << QList<int>{};
        // With LEDuree at 8, only slot 8 is listed, at y 500, even while the all-engines start is
        // under way.
        QTest::newRow("slot 8 alone, whatever the ports")
            << 8 << 1 << QList<int>{0, 1} << QList<int>{0, 1, 8} << QList<int>{500};
        // With LEDuree at 8 and slot 8 off, slot 0 is not listed either, even though its read-out
        // is on and its port open.
        QTest::newRow("slot 8, read-out off") << 8 << 0 << QList<int>{0} << QList<int>{0} << QList<int>{};
    }
    void readOutsShown()
    {
        QFETCH(int, timedLE);
        QFETCH(int, allStarting);
        QFETCH(QList<int>, openPorts);
        QFETCH(QList<int>, shownSlots);
        QFETCH(QList<int>, ys);
        TestEnv env;
        M1.LEDuree = u8(timedLE);
        M1.DemarrageToutesEnCours = u8(allStarting);
        // Every slot from 0 to 8 is set as armed, so only the shown flag, the ports and the two
        // globals decide which rows print.
        for (int s = 0; s <= 8; ++s) {
            M1.DureeToutes[std::size_t(s)] = 1;
            M1.OpDureeAffichage[std::size_t(s)] = shownSlots.contains(s) ? 1 : 0;
        }
        QList<int> got;
        // The callback stands in for the port check; each LE index it is asked about counts as
        // open only if it is listed in openPorts.
        for (const LigneLecture &l : lecturesDuree([&](int le) { return openPorts.contains(le); }))
            got << l.y;
        QCOMPARE(got, ys);
    }

    // Only names with the _02 suffix count in these rows, and the result is the date part of the
    // newest one, or an empty string when none counts.
    void newestImageDate_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("date");
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("only other LEs") << QStringList{"03.07.2026_03.bmp", "03.07.2026_09.bmp"} << "";
        QTest::newRow("year before month before day")
            << QStringList{"31.12.2025_02.bmp", "01.07.2026_02.bmp", "30.06.2026_02.bmp", "02.07.2026_05.bmp"}
            << "01.07.2026";
        QTest::newRow("a name that is no date does not count")
            << QStringList{"03.07.2026_02.bmp", "zz.zz.zzzz_02.bmp"} << "03.07.2026";
    }
    void newestImageDate()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, date);
        QCOMPARE(dateImagesPlusRecente(names), date);
    }
};
ORBELA_TEST(DayStripTest)

#include "tst_daystrip.moc"
