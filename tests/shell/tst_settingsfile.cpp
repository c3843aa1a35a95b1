/*
 * Checks the settings-file layer from both ends. settingsfile::splitItems and the piecewise
 * ItemSplitter turn a line into comma-separated items. SettingsWriter writes values line by line
 * as CRLF-ended bytes, and SettingsReader hands items back one at a time as optional text, whole
 * numbers or doubles. File tests write under a drive-C path mapped by drivec::toLocal and read
 * back through SettingsReader::fromFile, while pure reader tests build a SettingsReader straight
 * from a list of lines. A bad or missing item shows as an empty optional plus failed(), never as
 * an exception, and the numeric helpers leadingNumber, toWhole, toBool and printForm are checked
 * on their own.
 */
#include "platform/drivec.h"
#include "files/settingsfile.h"
#include "testenv.h"
#include "testmain.h"

#include <QFile>
#include <QTest>

#include <limits>

namespace {
// Returns "<missing>" when the file cannot be opened, so a missing file never compares equal to
// expected content, not even to an empty file.
QByteArray fileBytes(const QString &localPath)
{
    QFile f(localPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// Truncate makes a shorter content replace a longer one left by an earlier write; a failed open
// makes QVERIFY return from this helper and record the failure for the running test.
void writeBytes(const QString &localPath, const QByteArray &bytes)
{
    QFile f(localPath);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    // The rows fix the splitting rules: blanks around a bare item are dropped while blanks between
    // its words stay, a comma ends an item, and a quote protects commas and blanks up to the
    // closing quote or the line end. An empty line and a line of one blank each give one empty
    // item, and a trailing comma adds an empty last item, so "a," gives "a" and "".
    void splitsLinesIntoItems_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("empty line is one empty item") << "" << QStringList{""};
        QTest::newRow("number in print form") << " 50 " << QStringList{"50"};
        QTest::newRow("a single blank") << " " << QStringList{""};
        QTest::newRow("comma splits") << "Smith, John" << QStringList{"Smith", "John"};
        QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
        QTest::newRow("quoted keeps comma and blanks") << "\" a, b \"" << QStringList{" a, b "};
        // Blanks outside the quotes on both sides of the comma are dropped, so this line gives "q"
        // and "z".
        QTest::newRow("quoted then item") << "  \"q\" , z  " << QStringList{"q", "z"};
        QTest::newRow("unclosed quote runs to line end") << "\"abc" << QStringList{"abc"};
        QTest::newRow("inner blanks kept") << "  2 x  " << QStringList{"2 x"};
    }
    void splitsLinesIntoItems()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, items);
        // The whole list is compared, so both the number of items and their order count.
        QCOMPARE(settingsfile::splitItems(line), items);
    }

    // A line given in pieces splits as a whole one; past the items kept, items are only counted.
    void splitterKeepsTheFirstItemsAndCountsTheRest_data()
    {
        // keep is how many items the splitter stores; count is how many items the line holds in
        // all, stored or not.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("count");
        QTest::newRow("empty line") << "" << 29 << QStringList{""} << 1;
        // Text after a closing quote and before the next comma is dropped: the part "b, c" x
        // yields the one item "b, c", so the line holds three items.
        QTest::newRow("all kept") << "  a ,\"b, c\" x, d " << 29 << QStringList{"a", "b, c", "d"} << 3;
        QTest::newRow("two kept") << "  a ,\"b, c\" x, d " << 2 << QStringList{"a", "b, c"} << 3;
        QTest::newRow("quoted comma counts once") << "\"1,2\",\"3,4\",5" << 1 << QStringList{"1,2"} << 3;
        // The trailing comma opens a third, empty item: two are kept and three counted.
        QTest::newRow("trailing comma") << "a,b," << 2 << QStringList{"a", "b"} << 3;
        QTest::newRow("unclosed quote") << "x,\"a, b" << 29 << QStringList{"x", "a, b"} << 2;
        // With keep 0 nothing is stored, yet both items are still counted.
        QTest::newRow("none kept") << "a,b" << 0 << QStringList{} << 2;
        // 999 copies of "i," plus a last "i" make 1000 items, of which only the first five are
        // stored.
        QTest::newRow("five of a thousand")
            << QStringLiteral("i,").repeated(999) + QStringLiteral("i") << 5 << QStringList(5, QStringLiteral("i")) << 1000;
    }
    void splitterKeepsTheFirstItemsAndCountsTheRest()
    {
        QFETCH(QString, line);
        QFETCH(int, keep);
        QFETCH(QStringList, items);
        QFETCH(int, count);
        // Each line is fed in pieces of 1, 2 and 7 characters and then whole, since mid clamps a
        // piece of line.size() + 1 to the rest of the line. Pieces of one character cut every
        // quote and comma apart, so the splitter must carry its state from one add() to the next.
        // An empty line gets no add() at all and must still give one empty item from finish()
        // alone.
        for (qsizetype size : {qsizetype(1), qsizetype(2), qsizetype(7), line.size() + 1}) {
            // A fresh splitter for each piece size, so nothing carries over from the previous
            // feed.
            settingsfile::ItemSplitter splitter(keep);
            for (qsizetype at = 0; at < line.size(); at += size)
                splitter.add(QStringView(line).mid(at, size));
            // items() and count() are read only after finish() has closed the last item.
            splitter.finish();
            QCOMPARE(splitter.items(), items);
            QCOMPARE(splitter.count(), count);
        }
    }

    void writesLineFormsAsExactBytes()
    {
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\forms.ini"));
        SettingsWriter w;
        // Each call writes one line, in call order.
        w.number(50).number(-3).number(0).quoted(QStringLiteral("0")).text(QStringLiteral("25\u00B0C")).text(QString())
            .text(QStringLiteral(" "));
        QVERIFY(w.save(path));
        // Non-negative numbers get a leading and a trailing blank (" 50 ", " 0 "), a negative
        // number puts its minus sign in the leading place ("-3 "), quoted wraps even a digit in
        // double quotes, bare text goes out as is, an empty text is an empty line, and every line
        // ends in CRLF. The degree sign is the single byte 0xB0, not the two bytes of UTF-8; the
        // literal is split after it so the hex escape cannot swallow the C.
        QCOMPARE(fileBytes(path), QByteArray(" 50 \r\n-3 \r\n 0 \r\n\"0\"\r\n25\xB0" "C\r\n\r\n \r\n"));
    }

    void roundTripReadsItemsBack()
    {
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\round.ini"));
        SettingsWriter w;
        w.number(50)
            .text(QStringLiteral("08"))
            .text(QString())
            .quoted(QStringLiteral("a, b"))
            .text(QStringLiteral("x,y"))
            .text(QStringLiteral(" "))
            .number(-3)
            .text(QStringLiteral("1.5"));
        QVERIFY(w.save(path));

        auto r = SettingsReader::fromFile(path);
        QVERIFY(r.opened());
        QCOMPARE(r.readInt(), std::optional<int>(50));
        // The text "08" reads as the whole number 8: a leading zero changes nothing.
        QCOMPARE(r.readInt(), std::optional<int>(8));
        QCOMPARE(r.readNumber(), std::optional<double>(0)); // an empty line reads as 0
        // The quoted value comes back as one item with its comma and blank inside.
        QCOMPARE(r.readText(), std::optional<QString>(QStringLiteral("a, b")));
        // The comma splits the bare value: every later item moves on by one.
        QCOMPARE(r.readText(), std::optional<QString>(QStringLiteral("x")));
        QCOMPARE(r.readText(), std::optional<QString>(QStringLiteral("y")));
        // The line holding one blank reads back as an empty text, since blanks around a bare item
        // are dropped.
        QCOMPARE(r.readText(), std::optional<QString>(QString()));
        QCOMPARE(r.readInt(), std::optional<int>(-3));
        QCOMPARE(r.readNumber(), std::optional<double>(1.5));
        // Exactly the written items were read: no failure and nothing left over.
        QVERIFY(!r.failed());
        QVERIFY(r.atEnd());
    }

    // A whole number within both bounds reads; one step beyond either is a failure.
    void readIntKeepsBothBounds_data()
    {
        QTest::addColumn<QString>("item");
        // lo and hi are both inclusive bounds.
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<bool>("reads");
        QTest::newRow("lower bound") << "10" << 10 << 20 << true;
        QTest::newRow("below the lower bound") << "9" << 10 << 20 << false;
        QTest::newRow("upper bound") << "20" << 10 << 20 << true;
        QTest::newRow("above the upper bound") << "21" << 10 << 20 << false;
        QTest::newRow("below a lower bound of 0") << "-1" << 0 << 255 << false;
        QTest::newRow("negative bounds") << "-5" << -5 << -1 << true;
        QTest::newRow("below negative bounds") << "-6" << -5 << -1 << false;
    }
    void readIntKeepsBothBounds()
    {
        QFETCH(QString, item);
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(bool, reads);
        SettingsReader r(QStringList{item});
        // On success the expected value is item.toInt(); a value outside lo..hi gives nullopt and
        // sets failed(), as -1 does against 0..255.
        QCOMPARE(r.readInt(lo, hi), reads ? std::optional<int>(item.toInt()) : std::nullopt);
        QCOMPARE(r.failed(), !reads);
    }

    void failuresAreReportedNotThrown()
    {
        SettingsReader r(QStringList{QStringLiteral("abc"), QStringLiteral("300"), QStringLiteral("2.5")});
        QVERIFY(!r.readNumber()); // no number
        QVERIFY(r.failed());
        QVERIFY(!r.readInt(0, 255)); // out of range
        // This read meets "2.5", not "300" again: each read takes its item even when it fails, so
        // one bad item does not shift the later ones.
        QCOMPARE(r.readInt(0, 255), std::optional<int>(2)); // halves go to even
        QVERIFY(r.atEnd());
        // Past the end every read gives nullopt, whatever type it asks for.
        QVERIFY(!r.readText()); // past the end
        QVERIFY(!r.readNumber());
    }

    void missingFileIsAFailedEmptyReader()
    {
        TestEnv env;
        auto r = SettingsReader::fromFile(drivec::toLocal(QStringLiteral("C:\\none.ini")));
        // opened() false tells a missing file from an empty one, while failed() and atEnd() make
        // it read as a file with nothing in it.
        QVERIFY(!r.opened());
        QVERIFY(r.failed());
        QVERIFY(r.atEnd());
        QVERIFY(!r.readText());
    }

    void emptyFileHasNoItemsButAnEmptyLineHasOne()
    {
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\e.ini"));
        // Zero bytes hold no line at all, so the reader is at its end at once; "\r\n" holds one
        // empty line and so one empty item.
        writeBytes(path, QByteArray());
        QVERIFY(SettingsReader::fromFile(path).atEnd());
        writeBytes(path, QByteArray("\r\n"));
        auto r = SettingsReader::fromFile(path);
        QCOMPARE(r.readText(), std::optional<QString>(QString()));
        QVERIFY(r.atEnd());
    }

    // A line longer than a settings file holds is damage: the file ends there and the reader
    // fails. The lines before it read as usual; a line at the limit is no damage.
    void lineTooLongEndsTheFileAsDamage_data()
    {
        // content is written to the file byte for byte, items are the texts read before the end,
        // and damaged is the expected failed().
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("damaged");
        const QByteArray blanks(3'000'000, ' ');
        // The 3,000,000 blanks put the first line past textfile::kLongestLine, so nothing is read
        // and the "8" on the next line is never reached.
        QTest::newRow("first line, a number and blanks") << "7" + blanks + "\r\n8\r\n" << QStringList{} << true;
        QTest::newRow("third line of short items")
            << "1\r\n2\r\n" + QByteArray("a,").repeated(1'500'000) + "\r\n4\r\n" << QStringList{"1", "2"} << true;
        // A long last line with no CRLF is damaged just the same.
        QTest::newRow("last line, no end") << "1\r\n" + QByteArray(3'000'000, '9') << QStringList{"1"} << true;
        // Quoting does not stretch the limit: the closing quote lies beyond it.
        QTest::newRow("quoted, its end far away") << "\"" + blanks + "x\"\r\n" << QStringList{} << true;
        QTest::newRow("at the limit")
            << "1\r\n" + QByteArray(textfile::kLongestLine - 1, ' ') + "2\r\n3" << QStringList{"1", "2", "3"} << false;
    }
    void lineTooLongEndsTheFileAsDamage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, items);
        QFETCH(bool, damaged);
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\long.ini"));
        writeBytes(path, content);
        auto r = SettingsReader::fromFile(path);
        QVERIFY(r.opened());
        QStringList read;
        while (!r.atEnd())
            read << r.readText().value_or(QStringLiteral("<none>"));
        QCOMPARE(read, items);
        QCOMPARE(r.failed(), damaged);
    }

    void lineHelpersKeepValuesOnTheirLines()
    {
        SettingsReader r(QStringList{QStringLiteral("1,2"), QStringLiteral("  Smith, John  "), QStringLiteral("3")});
        QCOMPARE(r.readText(), std::optional<QString>(QStringLiteral("1")));
        // line() gives the 1-based number of the line the last item came from.
        QCOMPARE(r.line(), 1);
        // skipRestOfLine drops the items left on the current line and returns how many, here the
        // one item "2".
        QCOMPARE(r.skipRestOfLine(), 1);
        bool split = false;
        // readWholeLine returns the next line as one text with its surrounding blanks dropped and
        // its comma kept; split comes back true for this line, which holds a comma outside quotes.
        QCOMPARE(r.readWholeLine(&split), std::optional<QString>(QStringLiteral("Smith, John")));
        QVERIFY(split);
        QCOMPARE(r.readInt(), std::optional<int>(3));
        // After the third line's item, line() is 3.
        QCOMPARE(r.line(), 3);
        QVERIFY(!r.failed());
    }

    void leadingNumberRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // leadingNumber reads a number from the start of the text and ignores the rest: leading
        // blanks and blanks between digits are skipped ("1 2" gives 12), a sign and one decimal
        // point are taken, and the first other character ends it. No digit, a bare sign or an
        // empty text gives 0; a comma is no decimal point, so "1,5" gives 1.
        QTest::newRow("plain") << "1" << 1.0;
        QTest::newRow("blanks then digits then text") << "  40abc" << 40.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("decimal point") << "1.5x" << 1.5;
        QTest::newRow("comma is no decimal point") << "1,5" << 1.0;
        QTest::newRow("negative") << "-2" << -2.0;
        QTest::newRow("blanks inside skipped") << "1 2" << 12.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("sign only") << "-x" << 0.0;
        QTest::newRow("no digit before the point") << "-.5" << -0.5;
        QTest::newRow("point last") << "5." << 5.0;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        // Seventy nines read as 1e70; QCOMPARE on doubles is fuzzy, so rounding in the last digits
        // does not count. Four hundred nines overflow to infinity.
        QTest::newRow("longer than any field") << QString(70, QLatin1Char('9')) + "x" << 1e70;
        QTest::newRow("beyond a double") << QString(400, QLatin1Char('9')) << std::numeric_limits<double>::infinity();
    }
    void leadingNumberRule()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(settingsfile::leadingNumber(text), value);
    }

    void wholeNumbersAndTruth()
    {
        // toWhole rounds halves to the even neighbour, 2.5 to 2 and 3.5 to 4; other values go to
        // the nearest, -1.4 to -1.
        QCOMPARE(settingsfile::toWhole(2.5), 2LL);
        QCOMPARE(settingsfile::toWhole(3.5), 4LL);
        QCOMPARE(settingsfile::toWhole(-1.4), -1LL);
        QVERIFY(settingsfile::toWhole(5e150) > 255); // saturates, never wraps into range
        QVERIFY(settingsfile::toWhole(-5e150) < 0);
        // toBool takes any non-zero number as true, "2" too, and 0 as false; text with no number
        // and an empty text give nullopt rather than false.
        QCOMPARE(settingsfile::toBool(QStringLiteral("1")), std::optional<bool>(true));
        QCOMPARE(settingsfile::toBool(QStringLiteral("2")), std::optional<bool>(true));
        QCOMPARE(settingsfile::toBool(QStringLiteral("0")), std::optional<bool>(false));
        QVERIFY(!settingsfile::toBool(QStringLiteral("x")));
        QVERIFY(!settingsfile::toBool(QString()));
        // printForm gives a non-negative number a blank on each side, the same form
        // SettingsWriter::number wrote as " 50 " above.
        QCOMPARE(settingsfile::printForm(220), QStringLiteral(" 220 "));
    }
};
// The class is declared in this .cpp, so the moc output for its Q_OBJECT is included below.
ORBELA_TEST(SettingsFileTest)
#include "tst_settingsfile.moc"
