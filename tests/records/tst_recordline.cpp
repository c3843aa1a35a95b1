// The datalogger's record line, file name, choice file and append, without a window.
#include "diskfull.h"
#include "records/datalogline.h"
#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace datalog;

// Registers both record types with Qt's metatype system so the data tables can hold them in
// columns and QFETCH can read them back.
Q_DECLARE_METATYPE(datalog::Valeurs)
Q_DECLARE_METATYPE(datalog::Coches)

namespace {
// Every caption of a record reads the same text.
Valeurs partout(const QString &caption)
{
    // Gives every text field the same caption, so a row's field number alone decides which one
    // champ reads.
    Valeurs v;
    for (QString *s : {&v.lpc, &v.lfc, &v.lfc2, &v.lfc3, &v.vis, &v.ir, &v.rh, &v.mat, &v.sht, &v.pwrIn, &v.refCal,
                       &v.h1, &v.h2, &v.diff, &v.diffNorme})
        *s = caption;
    // phase and etatOnOff are integers: toInt() gives 0 for captions such as "---", "12.5" or
    // "12,5", and 5 for "5".
    v.phase = caption.toInt();
    v.etatOnOff = caption.toInt();
    return v;
}

// Coches{} starts with every box off, and only the listed box indices are turned on.
Coches cochees(std::initializer_list<int> boxes)
{
    Coches c{};
    for (int b : boxes)
        c[std::size_t(b)] = true;
    return c;
}

// A file that cannot be opened reads as empty bytes, so a later comparison against expected
// content fails instead of stopping the test.
QByteArray lire(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class RecordLineTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a box index, whether it is ticked, the caption every field gets, and the text
    // champ must return.
    void field_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        // Row captions (rule R3), LPC and SHT standing for all of them.
        QTest::newRow("LPC 5") << 1 << true << "5" << "005";
        QTest::newRow("LPC 87") << 1 << true << "87" << "087";
        QTest::newRow("LPC 1250 whole") << 1 << true << "1250" << "1250";
        // A dash caption becomes a bare "0" with no padding, while PWR below pads the same dashes
        // to "0---".
        QTest::newRow("LPC ---") << 1 << true << "---" << "0";
        QTest::newRow("SHT ---") << 10 << true << "---" << "0";
        QTest::newRow("VIS 12.5 whole") << 6 << true << "12.5" << "12.5";
        // A decimal comma comes out as a point, and the value is not padded.
        QTest::newRow("VIS decimal comma") << 6 << true << "12,5" << "12.5";
        QTest::newRow("phase 5") << 0 << true << "5" << "005";
        // PWR in
        QTest::newRow("PWR 500") << 11 << true << "500" << "0500";
        QTest::newRow("PWR 1300") << 11 << true << "1300" << "1300";
        QTest::newRow("PWR ---") << 11 << true << "---" << "0---";
        QTest::newRow("PWR 12500 whole") << 11 << true << "12500" << "12500";
        // LFC-2 reference
        QTest::newRow("ref [7]") << 12 << true << "[7]" << "7";
        QTest::newRow("ref [115]") << 12 << true << "[115]" << "115";
        QTest::newRow("ref 7") << 12 << true << "7" << "007";
        // LE1's light-level values
        QTest::newRow("H1 80") << 13 << true << "80" << "080";
        // An empty caption still pads to three zeros.
        QTest::newRow("H2 empty") << 14 << true << "" << "000";
        QTest::newRow("on/off 128") << 15 << true << "128" << "128";
        // A ticked on/off of 0 gives a bare "0", unlike the unticked "000" below.
        QTest::newRow("on/off 0") << 15 << true << "0" << "0";
        QTest::newRow("Diff 37") << 16 << true << "37" << "037";
        QTest::newRow("Diff_Norme 12900 whole") << 17 << true << "12900" << "12900";
        // Fields without a source, and boxes off
        QTest::newRow("box 5 on") << 5 << true << "87" << "000";
        QTest::newRow("box 18 on") << 18 << true << "87" << "000";
        QTest::newRow("box 26 on") << 26 << true << "87" << "000";
        QTest::newRow("LPC off") << 1 << false << "87" << "000";
        // An unticked PWR keeps its four-digit width.
        QTest::newRow("PWR off") << 11 << false << "500" << "0000";
        QTest::newRow("on/off off") << 15 << false << "128" << "000";
    }
    void field()
    {
        QFETCH(int, field);
        QFETCH(bool, ticked);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        QCOMPARE(champ(field, ticked, partout(caption)), expected);
    }

    void wholeLines_data()
    {
        QTest::addColumn<Valeurs>("values");
        QTest::addColumn<Coches>("boxes");
        QTest::addColumn<QString>("line");

        Valeurs ex;
        ex.phase = 5;
        ex.lpc = "87";
        ex.lfc = "12";
        ex.mat = "35";
        ex.sht = "41";
        ex.pwrIn = "500";
        ex.lfc2 = ex.lfc3 = ex.vis = ex.ir = ex.rh = "---";
        ex.refCal = "[100]";
        // Only boxes 0, 1, 2, 9, 10 and 11 are ticked, so LFC "12" shows as "012" while the dash
        // fields and the [100] reference come out "000".
        QTest::newRow("the example") << ex << cochees({0, 1, 2, 9, 10, 11})
                                     << "14:05:00,13.12.2026,005,087,012,000,000,000,000,000,000,035,041,0500,000,000,000,"
                                        "000,000,000,000,000,000,000,000,000,000,000,000";

        Valeurs all;
        all.phase = 6;
        all.lpc = "1";
        all.lfc = "2";
        all.lfc2 = "3";
        all.lfc3 = "4";
        all.vis = "6";
        all.ir = "7";
        all.rh = "8";
        all.mat = "9";
        all.sht = "10";
        all.pwrIn = "110";
        all.refCal = "[12]";
        all.h1 = "13";
        all.h2 = "14";
        all.etatOnOff = 128;
        all.diff = "16";
        all.diffNorme = "17";
        Coches every;
        every.fill(true);
        // With every box ticked, the reference shows as "12" without padding, box 5 stays "000",
        // PWR "110" becomes "0110" and on/off shows 128.
        QTest::newRow("every box") << all << every
                                   << "14:05:00,13.12.2026,006,001,002,003,004,000,006,007,008,009,010,0110,12,013,014,"
                                      "128,016,017,000,000,000,000,000,000,000,000,000";
        // No ticked box leaves three zeros everywhere except PWR's four.
        QTest::newRow("no box") << all << Coches{}
                                << "14:05:00,13.12.2026,000,000,000,000,000,000,000,000,000,000,000,0000,000,000,000,"
                                   "000,000,000,000,000,000,000,000,000,000,000,000";
    }
    void wholeLines()
    {
        QFETCH(Valeurs, values);
        QFETCH(Coches, boxes);
        QFETCH(QString, line);
        const QString got = EnregDatalog(QStringLiteral("14:05:00"), QStringLiteral("13.12.2026"), values, boxes);
        QCOMPARE(got, line);
        // 29 comma fields: time, date, then one field for each of the 27 boxes.
        QCOMPARE(got.split(QLatin1Char(',')).size(), 29);
    }

    void headerAndName()
    {
        // The header is two lines, the time and date, then a line holding a single space.
        QCOMPARE(enTete(QStringLiteral("00:00:41"), QStringLiteral("13.12.2026")),
                 QStringList({QStringLiteral("00:00:41,13.12.2026"), QStringLiteral(" ")}));
        const QString name = nomFichier(3, QDate(2026, 12, 13));
        QCOMPARE(name, QStringLiteral("LE-3_13.12.2026.cvs"));
        QCOMPARE(name.mid(5, 10), QStringLiteral("13.12.2026")); // characters 6 to 15
        // Day and month are zero-padded to two digits.
        QCOMPARE(nomFichier(8, QDate(2027, 1, 2)), QStringLiteral("LE-8_02.01.2027.cvs"));
    }

    void choiceFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Coches>("boxes");
        // Lines written by lignesCoches must read back as the same boxes.
        QStringList full = lignesCoches(cochees({0, 5, 26}));
        QTest::newRow("as written") << full << cochees({0, 5, 26});
        QTest::newRow("short file: missing lines off") << QStringList{"0", "1", "1"} << cochees({1, 2});
        // " 1 " with blanks still ticks box 0; "2", "abc" and an empty line leave their boxes off;
        // box 4 is ticked.
        QTest::newRow("blanks, 2, text, empty") << QStringList{" 1 ", "2", "abc", "", "1"} << cochees({0, 4});
        QTest::newRow("empty file") << QStringList{} << Coches{};
    }
    void choiceFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(Coches, boxes);
        QCOMPARE(lireCoches(lines), boxes);
    }

    void choiceFileLines()
    {
        // One line per box, "1" when ticked and "0" when not.
        const QStringList lines = lignesCoches(cochees({1, 26}));
        QCOMPARE(lines.size(), 27);
        QCOMPARE(lines.count(QStringLiteral("1")), 2);
        QCOMPARE(lines[1], QStringLiteral("1"));
        QCOMPARE(lines[26], QStringLiteral("1"));
        QCOMPARE(lines[0], QStringLiteral("0"));
    }

    // A full disk in the middle of a record leaves nothing of it; a file that could not
    // be begun is not left empty.
    void appendFailsWhole()
    {
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("old.cvs"));
        const QString fresh = dir.filePath(QStringLiteral("new.cvs"));
        // Each line is written with a CRLF ending, as the bytes checked next show.
        QVERIFY(ajouterLignes(old, {QStringLiteral("10:00:00,13.12.2026"), QStringLiteral(" ")}));
        const QByteArray before = lire(old);
        QCOMPARE(before, QByteArray("10:00:00,13.12.2026\r\n \r\n"));

        bool appended = true, begun = true;
        {
            // The disk is full a few bytes on.
            DiskFull full(rlim_t(before.size() + 10));
            // 60 characters plus CRLF do not fit in the 10 bytes left, so the append fails and the
            // old file must keep its earlier bytes.
            appended = ajouterLignes(old, {QString(60, QLatin1Char('7'))});
            full.room(10);
            // 30 characters do not fit in 10 bytes either, and the new file must not be created at
            // all.
            begun = ajouterLignes(fresh, {QString(30, QLatin1Char('7')), QStringLiteral(" ")});
        }

        QVERIFY(!appended);
        QCOMPARE(lire(old), before);
        QVERIFY(!begun);
        QVERIFY(!QFile::exists(fresh));
        // With room again the same append goes through.
        QVERIFY(ajouterLignes(old, {QStringLiteral("x")}));
        // The new line lands right after the earlier content, with its own CRLF.
        QCOMPARE(lire(old), before + "x\r\n");
    }
};

ORBELA_TEST(RecordLineTest)
#include "tst_recordline.moc"
