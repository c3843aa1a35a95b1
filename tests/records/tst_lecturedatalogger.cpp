// The datalogger viewer's logic without widgets: the loader, the chooser's filter and
// years, the listing, the consumption, the drawn values, the zoom step and the readouts.
#include "datalogfixture.h"
#include "records/lecturechart.h"
#include "records/lecturetable.h"
#include "testmain.h"

#include <QBuffer>
#include <QTest>

using namespace datalogfixture;

namespace {
// Tests the datalogger viewer's logic without widgets, on lines built by datalogfixture.
// lireDatalog reads bytes into a LectureDatalog: its TableauDatalog, line count, damaged lines,
// missing header lines and empty or truncated flags. messageLectureDatalog words those findings.
// fichiersDuMois, moisDatalog and anneesDatalog feed the file chooser. ligneListing and
// consommation format rows and totals. valeurTracee, pasZoom, modeLecture and lireCurseur give the
// drawn values, the zoom step and the cursor readouts. Rows are numbered like file lines, so a
// file's first record line is row 3.
LectureDatalog lire(const QByteArray &bytes)
{
    // QBuffer needs a non-const QByteArray pointer, so the const input is copied first.
    QByteArray copie = bytes;
    QBuffer b(&copie);
    b.open(QIODevice::ReadOnly);
    return lireDatalog(b);
}

TableauDatalog tableOf(const QStringList &lignes) { return lire(byteList(lignes)).table; }

using Cases = QList<int>;
std::array<bool, kNbCases> cases(const Cases &cochees)
{
    // All boxes start unchecked and only the listed indices are set; each index must be below
    // kNbCases.
    std::array<bool, kNbCases> a{};
    for (int k : cochees)
        a[std::size_t(k)] = true;
    return a;
}
} // namespace

class LectureDataloggerLogicTest : public QObject {
    Q_OBJECT
private slots:
    // Months of one digit and of two, whose characters differ in the first place or the
    // second (01, 10, 11, 12): only the month and the year of the name's date count.
    void fileFilter_data()
    {
        QTest::addColumn<int>("mois");
        QTest::addColumn<int>("annee");
        QTest::addColumn<QStringList>("gardes");
        QTest::newRow("08.2021") << 8 << 2021
                                 << QStringList{QStringLiteral("LE-1_02.08.2021.cvs"), QStringLiteral("LE-3_14.08.2021.cvs")};
        QTest::newRow("09.2021") << 9 << 2021 << QStringList{QStringLiteral("LE-3_14.09.2021.cvs")};
        QTest::newRow("01.2021") << 1 << 2021 << QStringList{QStringLiteral("LE-2_10.01.2021.cvs")};
        QTest::newRow("10.2021") << 10 << 2021
                                 << QStringList{QStringLiteral("LE-2_01.10.2021.cvs"), QStringLiteral("LE-8_31.10.2021.cvs")};
        QTest::newRow("11.2021") << 11 << 2021 << QStringList{QStringLiteral("LE-5_11.11.2021.cvs")};
        QTest::newRow("12.2020") << 12 << 2020 << QStringList{QStringLiteral("LE-4_12.12.2020.cvs")};
        QTest::newRow("12.2021") << 12 << 2021 << QStringList{};
    }
    void fileFilter()
    {
        QFETCH(int, mois);
        QFETCH(int, annee);
        QFETCH(QStringList, gardes);
        // The files of a month come back in a different order from the input (LE-1_02.08.2021
        // before LE-3_14.08.2021). A file of the same month in another year, and a name without a
        // date, are left out.
        const QStringList noms{QStringLiteral("LE-3_14.09.2021.cvs"), QStringLiteral("LE-3_14.08.2021.cvs"),
                               QStringLiteral("LE-3_14.08.2020.cvs"), QStringLiteral("LE-1_02.08.2021.cvs"),
                               QStringLiteral("LE-8_31.10.2021.cvs"), QStringLiteral("LE-2_01.10.2021.cvs"),
                               QStringLiteral("LE-5_11.11.2021.cvs"), QStringLiteral("LE-2_10.01.2021.cvs"),
                               QStringLiteral("LE-4_12.12.2020.cvs"), QStringLiteral("notes.cvs")};
        QCOMPARE(fichiersDuMois(noms, mois, annee), gardes);
    }

    void monthNames()
    {
        // The month list is zero-based, so index plus one is the month number.
        QCOMPARE(moisDatalog().indexOf(QStringLiteral("Aout")) + 1, 8);
        QCOMPARE(moisDatalog().indexOf(QStringLiteral("Octobre")) + 1, 10);
    }

    void yearsRunToTheClocksYear_data()
    {
        QTest::addColumn<int>("annee");
        QTest::addColumn<QString>("derniere");
        // The years start at 2015 and end at the later of 2025 and the clock's year: 2024 gives
        // 2025, 2027 gives 2027.
        QTest::newRow("2024") << 2024 << "2025";
        QTest::newRow("2025") << 2025 << "2025";
        QTest::newRow("2027") << 2027 << "2027";
    }
    void yearsRunToTheClocksYear()
    {
        QFETCH(int, annee);
        const QStringList annees = anneesDatalog(annee);
        QCOMPARE(annees.first(), QStringLiteral("2015"));
        QTEST(annees.last(), "derniere");
    }

    void loader_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("nbLignes");
        QTest::addColumn<int>("damaged");
        QTest::addColumn<bool>("vide");
        QTest::addColumn<bool>("tronque");
        const QString d = QStringLiteral("14.08.2021");
        // NbLignesDatalog is one past the last row: two header lines give 3, and n records give n
        // + 3. A table holds rows up to 3000, so 2998 records fit (3001) while 2999 also stop at
        // 3001 and are flagged truncated.
        QTest::newRow("header only") << byteList(jour(d, 0)) << 3 << 0 << false << false;
        QTest::newRow("three records") << byteList(jour(d, 3)) << 6 << 0 << false << false;
        QTest::newRow("f11 before the first frame")
            << byteList(jour(d, 2, {{11, QStringLiteral("0---")}})) << 5 << 0 << false << false;
        QStringList court = jour(d, 5);
        // A record line with 4 items, or with 31, is counted as damaged but still loaded and
        // counted.
        court[4] = QStringLiteral("00:03:00,14.08.2021,005,087");
        QTest::newRow("short line in the middle") << byteList(court) << 8 << 1 << false << false;
        QStringList long31 = jour(d, 5);
        long31[3] += QStringLiteral(",2,5");
        QTest::newRow("31 items") << byteList(long31) << 8 << 1 << false << false;
        // An empty file still reports 3 lines and is flagged empty.
        QTest::newRow("empty file") << QByteArray() << 3 << 0 << true << false;
        QTest::newRow("2998 records") << byteList(jour(d, 2998)) << 3001 << 0 << false << false;
        QTest::newRow("2999 records") << byteList(jour(d, 2999)) << 3001 << 0 << false << true;
    }
    void loader()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, damaged);
        QFETCH(bool, vide);
        QFETCH(bool, tronque);
        const LectureDatalog l = lire(contenu);
        QTEST(l.NbLignesDatalog, "nbLignes");
        QCOMPARE(int(l.lignesAbimees.size()), damaged);
        QCOMPARE(l.vide, vide);
        QCOMPARE(l.tronque, tronque);
        // The message is empty exactly when nothing is damaged, empty or truncated.
        QCOMPARE(messageLectureDatalog(QStringLiteral("f.cvs"), l).isEmpty(), !damaged && !vide && !tronque);
        if (!vide) {
            QCOMPARE(l.table.texte(0, 1), QStringLiteral("00:00:41"));
            QCOMPARE(l.table.texte(1, 1), QStringLiteral("14.08.2021"));
            QCOMPARE(l.debut, QStringLiteral("00:00:41"));
        }
        // Every record stays in the row of its line, the damaged one too.
        for (int r = 3; r < l.NbLignesDatalog; ++r)
            QCOMPARE(l.table.texte(0, r), minute(r - 2));
        // The row at NbLignesDatalog, one past the last, holds nothing.
        QCOMPARE(l.table.texte(0, l.NbLignesDatalog), QString());
    }

    void damagedLinesFillTheirOwnRow()
    {
        QStringList lignes = jour(QStringLiteral("14.08.2021"), 4, {{0, QStringLiteral("005")}});
        lignes[3] = QStringLiteral("00:01:00,14.08.2021,007");
        lignes[4] += QStringLiteral(",extra");
        const LectureDatalog l = lire(byteList(lignes));
        QCOMPARE(l.lignesAbimees, (std::vector<std::pair<int, int>>{{4, 3}, {5, 30}}));
        // A short line fills only the columns it has, and a line with 30 items keeps columns 0 to
        // 28, dropping the 30th. Row 6 is untouched.
        QCOMPARE(l.table.texte(2, 4), QStringLiteral("007"));
        QCOMPARE(l.table.texte(3, 4), QString());
        QCOMPARE(l.table.texte(28, 5), QStringLiteral("000"));
        QCOMPARE(l.table.texte(29, 5), QString());
        QCOMPARE(l.table.texte(2, 6), QStringLiteral("005"));
        const QString m = messageLectureDatalog(QStringLiteral("LE-3_14.08.2021.cvs"), l);
        QVERIFY(m.contains(QStringLiteral("line 4 (3 items)")));
        QVERIFY(m.contains(QStringLiteral("line 5 (30 items)")));
        QVERIFY(m.contains(QStringLiteral("LE-3_14.08.2021.cvs")));
    }

    // The message names the first ten damaged lines and counts the others, if any.
    void damagedLinesNamedUpToTen_data()
    {
        QTest::addColumn<int>("damaged");
        QTest::addColumn<QString>("fin");
        QTest::newRow("one") << 1 << "line 3 (4 items). Each";
        QTest::newRow("ten") << 10 << "line 12 (4 items). Each";
        QTest::newRow("eleven") << 11 << "line 12 (4 items), 1 more. Each";
        QTest::newRow("twenty-five") << 25 << "line 12 (4 items), 15 more. Each";
    }
    void damagedLinesNamedUpToTen()
    {
        QFETCH(int, damaged);
        QFETCH(QString, fin);
        LectureDatalog l;
        for (int i = 0; i < damaged; ++i)
            l.lignesAbimees.emplace_back(3 + i, 4);
        const QString m = messageLectureDatalog(QStringLiteral("f.cvs"), l);
        QVERIFY2(m.contains(fin), qPrintable(m));
        QCOMPARE(m.count(QStringLiteral(" items)")), std::min(damaged, 10));
        QCOMPARE(m.contains(QStringLiteral("more")), damaged > 10);
    }

    // A record line of any length fills its row with its first 29 items, and the message
    // counts all of them.
    void longLinesKeepARecordsItems_data()
    {
        QTest::addColumn<QByteArray>("ligne");
        QTest::addColumn<QStringList>("cellules"); // columns 0 to 28 of row 3
        QTest::addColumn<int>("items");
        QStringList vingtNeuf;
        // A time, a date and 27 fields: 29 items, the count a record needs.
        QByteArray record = "00:01:00,14.08.2021";
        for (int f = 0; f < 27; ++f)
            record += ",f" + QByteArray::number(f);
        for (const QByteArray &i : record.split(','))
            vingtNeuf << QString::fromLatin1(i);
        QTest::newRow("a record") << record << vingtNeuf << 29;
        QTest::newRow("a record and more") << record + QByteArray(",x").repeated(100000) << vingtNeuf << 100029;
        // A quoted item keeps its comma and loses its quotes, so "a,b" takes column 0 and pushes
        // the record's last item out of the 29 columns, giving 30 items.
        QTest::newRow("a quoted comma") << "\"a,b\"," + record << QStringList{"a,b"} + vingtNeuf.mid(0, 28) << 30;
        const QByteArray longue(200 * 1024, 'y');
        QTest::newRow("one item over blocks") << longue << QStringList{QString::fromLatin1(longue)} << 1;
        // mid(8) drops the time "00:01:00", so the long item takes the time's place and the line
        // keeps 29 items.
        QTest::newRow("a first item over blocks") << longue + record.mid(8) << QStringList{QString::fromLatin1(longue)} + vingtNeuf.mid(1)
                                                  << 29;
    }
    void longLinesKeepARecordsItems()
    {
        QFETCH(QByteArray, ligne);
        QFETCH(QStringList, cellules);
        QFETCH(int, items);
        const LectureDatalog l = lire("00:00:41,14.08.2021\r\n \r\n" + ligne + "\r\n");
        QCOMPARE(l.NbLignesDatalog, 4);
        QStringList lues;
        for (int c = 0; c < 29; ++c)
            lues << l.table.texte(c, 3);
        QCOMPARE(lues, cellules + QStringList(29 - cellules.size(), QString()));
        // A line is damaged only when its item count is not 29.
        const auto damaged = items == 29 ? std::vector<std::pair<int, int>>{} : std::vector<std::pair<int, int>>{{3, items}};
        QCOMPARE(l.lignesAbimees, damaged);
        QCOMPARE(l.entetesAbsentes, std::vector<int>{});
    }

    // Every line end loads the same records; a file that lost its header lines keeps all its
    // records and names the lines that should have been the header.
    void lineEndsAndLostHeader_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("firstOne"); // minute of the record in row 3
        QTest::addColumn<QList<int>>("entetes");
        const QStringList j = jour(QStringLiteral("14.08.2021"), 3);
        // The same day with CR only and LF only as line ends.
        QByteArray cr = byteList(j), lf = byteList(j);
        cr.replace("\r\n", "\r");
        lf.replace("\r\n", "\n");
        QTest::newRow("CR LF") << byteList(j) << 1 << QList<int>{};
        QTest::newRow("CR") << cr << 1 << QList<int>{};
        QTest::newRow("LF") << lf << 1 << QList<int>{};
        QTest::newRow("no header") << byteList(j.mid(2)) << 1 << QList<int>{1, 2};
        QTest::newRow("no blank line") << byteList(QStringList{j[0]} + j.mid(2)) << 1 << QList<int>{2};
    }
    void lineEndsAndLostHeader()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QList<int>, entetes);
        const LectureDatalog l = lire(contenu);
        QCOMPARE(l.NbLignesDatalog, 6);
        QCOMPARE(l.lignesAbimees.size(), std::size_t(0));
        for (int r = 3; r < 6; ++r) {
            QCOMPARE(l.table.texte(0, r), minute(r - 2));
            QCOMPARE(l.table.texte(1, r), QStringLiteral("14.08.2021"));
            QCOMPARE(l.table.texte(28, r), QStringLiteral("000"));
        }
        QCOMPARE(QList<int>(l.entetesAbsentes.begin(), l.entetesAbsentes.end()), entetes);
        const QString m = messageLectureDatalog(QStringLiteral("LE-3_14.08.2021.cvs"), l);
        // The message is empty exactly when no header line is missing, and it words one missing
        // line or two differently.
        QCOMPARE(m.isEmpty(), entetes.isEmpty());
        if (entetes.size() == 2)
            QVERIFY(m.contains(QStringLiteral("lines 1 and 2 are not")));
        else if (entetes.size() == 1)
            QVERIFY(m.contains(QStringLiteral("line 2 is not")));
    }

    void aFieldThatIsNoNumberCountsZero()
    {
        const TableauDatalog t = tableOf(jour(QStringLiteral("14.08.2021"), 1, {{11, QStringLiteral("0---")}}));
        // Field k sits in column k + 2, so field 11 is column 13. Its text is kept as read, but a
        // field that is not a number is worth 0.
        QCOMPARE(t.texte(13, 3), QStringLiteral("0---"));
        QCOMPARE(t.valeur(13, 3), 0.0);
        // A row beyond the table, 3001, is also worth 0.
        QCOMPARE(t.valeur(13, 3000 + 1), 0.0); // outside the table
    }

    void listing()
    {
        const TableauDatalog t =
            tableOf(jour(QStringLiteral("14.08.2021"), 1, {{0, QStringLiteral("000")}, {1, QStringLiteral("012")}}));
        // A row number in four digits, four blanks, then each item followed by two blanks, and two
        // blanks for each empty item. The header row has time and date and 27 empty fields; the
        // blank row 2 has 29 empty items.
        QVERIFY(ligneListing(t, 3).startsWith(QStringLiteral("0003    00:01:00  14.08.2021  000  012")));
        QCOMPARE(ligneListing(t, 1), QStringLiteral("0001    00:00:41  14.08.2021") + QStringLiteral("  ").repeated(27));
        QCOMPARE(ligneListing(t, 2), QStringLiteral("0002  ") + QStringLiteral("  ").repeated(29));
    }

    void consumption_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("onOff"); // field 15 of the running rows
        QTest::addColumn<QString>("phase"); // field 0 of the running rows
        QTest::addColumn<QString>("kwh");
        // Rows with field 15 at 128 or phase 005 are counted, one line each. The first reads "0003
        // 0950  9500" and the 60th totals 60 × 9500 = 570000. Over 60 minutes that is 1 h and
        // 570000 / 60 = 9500 We.h, shown as 9.5 kWe.h with the locale's decimal sign. The extra
        // row with phase 006 is not counted, so 60 lines and 5 total lines give 65.
        QTest::newRow("LE ON/OFF 128, point") << "C" << "128" << "000" << "9.5 kWe.h";
        QTest::newRow("LE ON/OFF 128, comma") << "fr_FR" << "128" << "000" << "9,5 kWe.h";
        // An LE that ran without LE1's light-level control: its phase tells.
        QTest::newRow("phase 5") << "C" << "0" << "005" << "9.5 kWe.h";
    }
    void consumption()
    {
        QFETCH(QString, locale);
        QFETCH(QString, onOff);
        QFETCH(QString, phase);
        QFETCH(QString, kwh);
        QStringList lignes =
            jour(QStringLiteral("14.08.2021"), 60, {{0, phase}, {11, QStringLiteral("0950")}, {15, onOff}});
        // Neither running nor under light control: not counted.
        lignes << recording(minute(61), QStringLiteral("14.08.2021"), {{0, QStringLiteral("006")}, {11, QStringLiteral("0950")}});
        const QStringList c = consommation(tableOf(lignes), QLocale(locale));
        QCOMPARE(c.size(), 65);
        QCOMPARE(c.first(), QStringLiteral("0003 0950  9500"));
        QCOMPARE(c[59], QStringLiteral("0062 0950  570000"));
        QCOMPARE(c.mid(60), (QStringList{QString(), "60 min", "1 h", "9500 We.h", kwh}));
    }

    // The hours and the energies are decimals: a part of an hour is not dropped.
    void consumptionKeepsThePartOfAnHour_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("totals");
        // 90 minutes are 1.5 h and 9500 × 1.5 = 14250 We.h. 45 minutes are 0.75 h and 7125 We.h.
        QTest::newRow("90 min") << 90 << "C" << QStringList{"90 min", "1.5 h", "14250 We.h", "14.25 kWe.h"};
        QTest::newRow("90 min, comma") << 90 << "fr_FR" << QStringList{"90 min", "1,5 h", "14250 We.h", "14,25 kWe.h"};
        QTest::newRow("45 min") << 45 << "C" << QStringList{"45 min", "0.75 h", "7125 We.h", "7.125 kWe.h"};
    }
    void consumptionKeepsThePartOfAnHour()
    {
        QFETCH(int, minutes);
        QFETCH(QString, locale);
        QFETCH(QStringList, totals);
        const QStringList lignes =
            jour(QStringLiteral("14.08.2021"), minutes, {{11, QStringLiteral("0950")}, {15, QStringLiteral("128")}});
        const QStringList c = consommation(tableOf(lignes), QLocale(locale));
        QCOMPARE(c.size(), minutes + 5);
        QCOMPARE(c.mid(minutes + 1), totals);
    }

    void drawnValues_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<double>("tracee");
        // The expected values scale field 0 by ten (5 gives 50), field 11 by a tenth (950 gives
        // 95) and field 1 by one. Each drawn value is kept between 0 and 255: 300 gives 255, -4
        // gives 0.
        QTest::newRow("phase 5") << 0 << 5.0 << 50.0;
        QTest::newRow("phase 30 at the edge") << 0 << 30.0 << 255.0;
        QTest::newRow("power 0950") << 11 << 950.0 << 95.0;
        QTest::newRow("LPC 87") << 1 << 87.0 << 87.0;
        QTest::newRow("field 300 at the edge") << 1 << 300.0 << 255.0;
        QTest::newRow("negative at the edge") << 2 << -4.0 << 0.0;
    }
    void drawnValues()
    {
        QFETCH(int, k);
        QFETCH(double, valeur);
        QTEST(valeurTracee(k, valeur), "tracee");
    }

    void zoomStep_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("pas");
        // The expected steps fit 10140 divided by the width, rounded half to even: 10140 / 40 =
        // 253.5 gives 254, and 10140 / 100 = 101.4 gives 101.
        QTest::newRow("100 rows") << 100 << 101;
        QTest::newRow("40 rows, half to even") << 40 << 254;
        QTest::newRow("1 row") << 1 << 10140;
    }
    void zoomStep()
    {
        QFETCH(int, largeur);
        QTEST(pasZoom(largeur), "pas");
    }

    void readoutMode_data()
    {
        QTest::addColumn<Cases>("cochees");
        QTest::addColumn<int>("mode");
        // Box 9, 10 or 11 checked alone gives mode 2, 3 or 1. Two checked boxes, including box 20,
        // or none give mode 0.
        QTest::newRow("MAT alone") << Cases{9} << 2;
        QTest::newRow("SHT alone") << Cases{10} << 3;
        QTest::newRow("PWRin alone") << Cases{11} << 1;
        QTest::newRow("MAT and SHT") << Cases{9, 10} << 0;
        QTest::newRow("MAT and a hidden box") << Cases{9, 20} << 0;
        QTest::newRow("none") << Cases{} << 0;
    }
    void readoutMode()
    {
        QFETCH(Cases, cochees);
        QTEST(modeLecture(cases(cochees)), "mode");
    }

    void readouts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("stripBefore");
        QTest::addColumn<QString>("bulle");
        QTest::addColumn<QList<quint32>>("colours"); // of the bands painted, in order
        QTest::addColumn<bool>("bandeApres");
        const quint32 noir = 0, orange = rgbVb(255, 128, 0), pale = rgbVb(255, 255, 190);
        // x 70 reads row 10, the 00:08 record. With the level 256 - y / 14 from the comment below,
        // y 2254 gives 256 - 161 = 95, the drawn value of power 0950, so the tip reads 950 We and
        // no box is orange.
        QTest::newRow("power 1300 We") << 1 << 70 << 100 << false << "00:08  [1300 We]" << QList<quint32>{orange, noir} << false;
        QTest::newRow("power 300 We") << 1 << 70 << 3400 << false << "00:08  [300 We]" << QList<quint32>{noir, orange} << false;
        QTest::newRow("power 950 We") << 1 << 70 << 2254 << false << "00:08  [950 We]" << QList<quint32>{noir, noir} << false;
        // The band's edges: L = 131 and 130 (y 1750, 1764), L = 30 and 29 (y 3164, 3178).
        QTest::newRow("power 1310 We is held at 1300") << 1 << 70 << 1750 << false << "00:08  [1300 We]" << QList<quint32>{orange, noir} << false;
        QTest::newRow("power 1300 We, no band") << 1 << 70 << 1764 << false << "00:08  [1300 We]" << QList<quint32>{noir, noir} << false;
        QTest::newRow("power 300 We, no band") << 1 << 70 << 3164 << false << "00:08  [300 We]" << QList<quint32>{noir, noir} << false;
        QTest::newRow("power 290 We is held at 300") << 1 << 70 << 3178 << false << "00:08  [300 We]" << QList<quint32>{noir, orange} << false;
        // L = 116 and 115: 256 - y / 14.
        QTest::newRow("116 degrees") << 2 << 70 << 1960 << false << "00:08  [> 115 °C]" << QList<quint32>{pale} << true;
        QTest::newRow("115 degrees after the band") << 3 << 70 << 1974 << true << "00:08  [115 °C]" << QList<quint32>{noir} << false;
        QTest::newRow("115 degrees, no band") << 3 << 70 << 1974 << false << "00:08  [115 °C]" << QList<quint32>{} << false;
        // Mode 0 shows the bare level: y 2884 gives 256 - 206 = 50.
        QTest::newRow("general") << 0 << 70 << 2884 << false << "00:08  [50]" << QList<quint32>{} << false;
        // Row 12 has no record, so the tip gives the row and the level instead of a time: y 784
        // gives 256 - 56 = 200.
        QTest::newRow("row without a time") << 0 << 84 << 784 << false << "[12],[200]" << QList<quint32>{} << false;
    }
    void readouts()
    {
        QFETCH(int, mode);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, stripBefore);
        QFETCH(QList<quint32>, colours);
        // Row 10 holds the record of 00:08; row 12 holds none.
        const TableauDatalog t = tableOf(jour(QStringLiteral("14.08.2021"), 8));
        EtatLecture e;
        e.mode = mode;
        e.bandeChaude = stripBefore;
        const Lecture l = lireCurseur(t, x, y, e);
        QTEST(l.bulle, "bulle");
        QList<quint32> peintes;
        for (const Boite &b : l.boites)
            peintes << b.couleur;
        QCOMPARE(peintes, colours);
        QTEST(l.bandeChaude, "bandeApres");
    }

    void zoomedReadoutTakesTheTimeFromTheZoomedRow()
    {
        const TableauDatalog t = tableOf(jour(QStringLiteral("14.08.2021"), 300));
        EtatLecture e;
        e.pasZoom = 101;
        e.largeurZoom = 100;
        e.debutZoom = 100;
        // With a step of 101, x 1010 is zoomed index 10, and debutZoom 100 moves it to row 110.
        // That row holds minute 108, so the tip reads 01:48.
        const Lecture l = lireCurseur(t, 1010, 2884, e); // zoomed index 10: row 110
        QCOMPARE(l.n, 144);
        QCOMPARE(l.m, 10);
        QCOMPARE(l.bulle, QStringLiteral("01:48  [50]"));
        // y 5000 lies below level 0, since 5000 / 14 exceeds 256, so the shown level is 0.
        QCOMPARE(lireCurseur(t, 1010, 5000, e).niveauAffiche, 0);
    }
};
ORBELA_TEST(LectureDataloggerLogicTest)
#include "tst_lecturedatalogger.moc"
