/*
 * Tests for the text-file helpers: the date used in file names, whole-file writes and one-line
 * appends in Windows-1252 with CRLF ends, and how both behave when the disk fills. They also cover
 * the per-target memory of failures already reported, nested failure lists, the LineReader's line
 * and piece reading over 64 KiB blocks, and readLines stopping at a line count or an over-long
 * line. Tests that touch files build a TestEnv first, so the drivec paths point into its folder.
 * Tests that change the default locale or the installed clock put both back before comparing.
 */
#include "bytesread.h"
#include "diskfull.h"
#include "platform/clock.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "testenv.h"
#include "testmain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    // The name is made from the date; a date text is read in the locale's own short form,
    // so the 3rd and the 17th of March give the same names under either order.
    void dateForFileName_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        // Every locale gets the same three rows with the same expected names, so the name never
        // depends on the locale's date order.
        for (const char *name : {"en_US", "fr_FR", "de_DE", "C"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 3rd").arg(QLatin1String(name))))
                << QString::fromLatin1(name) << QDate(2026, 3, 7) << "07.03.2026";
            QTest::newRow(qPrintable(QStringLiteral("%1 17th").arg(QLatin1String(name))))
                << QString::fromLatin1(name) << QDate(2026, 3, 17) << "17.03.2026";
            QTest::newRow(qPrintable(QStringLiteral("%1 3 Dec").arg(QLatin1String(name))))
                << QString::fromLatin1(name) << QDate(2025, 12, 3) << "03.12.2025";
        }
    }
    void dateForFileName()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        // The default locale is kept here and the clock removed at the end before the QCOMPAREs,
        // because a failing compare returns at once and would leave both changed for later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        FixedClock clock(QDateTime(date, QTime(12, 0)));
        Clock::install(&clock);
        // The clock's date text is in the locale's own short form, so dateForFileName must read it
        // back in that same form.
        const QString text = clock.dateText();
        const QString fromText = ::dateForFileName(text);
        const QString fromDate = ::dateForFileName(date);
        Clock::install(nullptr);
        QLocale::setDefault(before);
        QCOMPARE(fromDate, expected);
        QCOMPARE(fromText, expected);
    }
    void dateForFileNameOfNoDate()
    {
        // A text that is no date keeps its other characters but loses the separators: "a/b\c"
        // becomes "abc".
        const QString got = ::dateForFileName(QStringLiteral("a/b\\c"));
        QCOMPARE(got, QStringLiteral("abc"));
    }

    void writesCrLfAnd1252Bytes()
    {
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\t.ini"));
        // The degree sign becomes byte B0 and the euro sign byte 80; the empty last line still
        // gets its CRLF, so the file ends with two CRLFs in a row.
        QVERIFY(textfile::writeWhole(path, {QStringLiteral("25\u00B0C"), QStringLiteral("\u20AC"), QString()}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The literal is split after \xB0 because "\xB0C" would read C as one more hex digit.
        QCOMPARE(f.readAll(), QByteArray("25\xB0" "C\r\n\x80\r\n\r\n"));
        const auto lines = textfile::readLines(path);
        QVERIFY(lines.has_value());
        QCOMPARE(*lines, (QStringList{QStringLiteral("25\u00B0C"), QStringLiteral("\u20AC"), QString()}));
    }

    // A disk that fills while the file is written is a failed write, and the old file stays
    // whole in its place.
    void fullDiskKeepsTheOldFile()
    {
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\t.ini"));
        QVERIFY(textfile::writeWhole(path, {QStringLiteral("old"), QStringLiteral("file")}));
        // written starts true, so the test passes only if writeWhole itself returns false.
        bool written = true;
        {
            // The braces end DiskFull's scope before the file is read back, so the read is not
            // under its limit.
            DiskFull full(8);
            written = textfile::writeWhole(path, {QString(40, QLatin1Char('n'))});
        }
        QVERIFY(!written);
        QCOMPARE(*textfile::readLines(path), (QStringList{QStringLiteral("old"), QStringLiteral("file")}));
        // Only t.ini remains in the folder, so the failed write leaves no second file beside it.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QStringLiteral("t.ini")});
    }

    void appendAddsOneLine()
    {
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\Histo.txt"));
        QVERIFY(textfile::appendLine(path, QStringLiteral("a")));
        QVERIFY(textfile::appendLine(path, QStringLiteral("b")));
        QCOMPARE(*textfile::readLines(path), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // An append cut by a full disk leaves nothing of itself: the file only ever holds whole
    // lines, and the next line starts a line of its own.
    void fullDiskAppendLeavesWholeLines_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("file with lines") << true;
        QTest::newRow("new file") << false;
    }
    void fullDiskAppendLeavesWholeLines()
    {
        QFETCH(bool, existing);
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\Histo.txt"));
        if (existing)
            QVERIFY(textfile::appendLine(path, QStringLiteral("first")));
        bool written = true;
        {
            // The limit differs with the case because the existing file already holds "first\r\n".
            DiskFull full(existing ? 12 : 4);
            written = textfile::appendLine(path, QStringLiteral("  14:05:09    03.07.2026    000    LE5  Off LE "));
        }
        QVERIFY(!written);
        // With no file before, the failed append must not create the file at all.
        QCOMPARE(QFileInfo::exists(path), existing);
        QVERIFY(textfile::appendLine(path, QStringLiteral("next")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // No part of the cut line lies between "first" and "next".
        QCOMPARE(f.readAll(), QByteArray(existing ? "first\r\nnext\r\n" : "next\r\n"));
    }

    // Texts bound for a file: every character of Windows-1252 fits, no other one does.
    void fits1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("ASCII") << QStringLiteral("Quintavel 7, \"x\"") << true;
        // The euro sign, S with caron and Y with diaeresis are characters from the 0x80 to 0x9F
        // row.
        QTest::newRow("Latin-1 and the 0x80 row") << QStringLiteral("25\u00B0C \u20AC \u0160\u0178 \u00FF") << true;
        // Each of these code points is one of 1252's unassigned bytes, which decode to themselves
        // (see undefinedBytesStayAsControls).
        QTest::newRow("unassigned bytes as controls") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D") << true;
        // U+0080 has no byte of its own: byte 80 decodes to the euro sign, so encoding and
        // decoding cannot give U+0080 back.
        QTest::newRow("C1 control with a 1252 byte") << QStringLiteral("\u0080") << false;
        QTest::newRow("Chinese") << QStringLiteral("\u4E2D\u6587") << false;
        QTest::newRow("Greek Omega") << QStringLiteral("\u03A9 ohm") << false;
        QTest::newRow("emoji") << QStringLiteral("\U0001F600") << false;
        QTest::newRow("combining mark") << QStringLiteral("e\u0301") << false;
        QTest::newRow("line separator") << QStringLiteral("\u2028") << false;
        QTest::newRow("paragraph separator") << QStringLiteral("\u2029") << false;
    }
    void fits1252()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QCOMPARE(textfile::fits1252(text), fits);
        // A text fits exactly when it survives an encode and a decode unchanged.
        QCOMPARE(textfile::decode1252(textfile::encode1252(text)) == text, fits);
    }

    // A failure is told once, until the same target is written again.
    void failureToldOnceUntilWritten()
    {
        const QString a = QStringLiteral("/nowhere/a.ini");
        const QString b = QStringLiteral("/nowhere/b.ini");
        QVERIFY(textfile::failureToTell(a, false));
        // The second failure on the same target is not reported again.
        QVERIFY(!textfile::failureToTell(a, false));
        QVERIFY(textfile::failureToTell(b, false));
        // A successful write (true) reports nothing and clears a's record, so the failure at 159
        // is reported again; b's record stays, so 160 reports nothing.
        QVERIFY(!textfile::failureToTell(a, true));
        QVERIFY(!textfile::failureToTell(a, true));
        QVERIFY(textfile::failureToTell(a, false));
        QVERIFY(!textfile::failureToTell(b, false));
    }

    // Actions on one target are told apart; only a plain write's failure leaves it unsaved;
    // a failure list takes every failure while it lives, told before or not.
    void actionsToldApartAndFailuresListed()
    {
        const QString log = QStringLiteral("/nowhere/log.txt");
        // A failure under the action "empty" is remembered apart from a plain write on the same
        // target and leaves the target marked as saved.
        QVERIFY(textfile::failureToTell(log, QStringLiteral("empty"), false));
        QVERIFY(!textfile::unsaved(log));
        QVERIFY(textfile::failureToTell(log, false));
        QVERIFY(textfile::unsaved(log));
        QVERIFY(!textfile::failureToTell(log, QStringLiteral("empty"), false));
        // The plain write's success clears unsaved but not the "empty" record, which 175 still
        // does not report.
        QVERIFY(!textfile::failureToTell(log, true));
        QVERIFY(!textfile::unsaved(log));
        QVERIFY(!textfile::failureToTell(log, QStringLiteral("empty"), false));
        const QString other = QStringLiteral("/nowhere/other.ini");
        {
            // Both lists live while the failures happen. Each one gathers the targets in
            // first-failure order, once each: log fails at 181 and again at 183 but is listed
            // once.
            textfile::FailureList outer;
            {
                textfile::FailureList inner;
                // This failure is not reported but is still listed, since it comes before other's
                // failure at 182.
                QVERIFY(!textfile::failureToTell(log, QStringLiteral("empty"), false));
                QVERIFY(textfile::failureToTell(other, false));
                QVERIFY(textfile::failureToTell(log, false));
                // A later success does not take other off the list.
                QVERIFY(!textfile::failureToTell(other, true));
                QCOMPARE(inner.targets(), (QStringList{log, other}));
            }
            // other's success at 184 cleared its record, so this failure is reported again.
            QVERIFY(textfile::failureToTell(other, false));
            QCOMPARE(outer.targets(), (QStringList{log, other}));
        }
    }

    // Every byte is a character of its own and comes back as the same byte.
    void everyByteRoundTrips()
    {
        QByteArray all;
        // The input holds every byte value from 0 to 255 in order.
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const QString text = textfile::decode1252(all);
        QCOMPARE(text.size(), 256);
        // Byte 80 decodes to the euro sign and 9F to Y with diaeresis; from A0 up each byte equals
        // its Latin-1 code point.
        QCOMPARE(text[0x80], QChar(0x20AC));
        QCOMPARE(text[0x9F], QChar(0x0178));
        QCOMPARE(text[0xA0], QChar(0x00A0));
        QCOMPARE(text[0xFF], QChar(0x00FF));
        QVERIFY(textfile::fits1252(text));
        QCOMPARE(textfile::encode1252(text), all);
    }

    void undefinedBytesStayAsControls()
    {
        QCOMPARE(textfile::decode1252(QByteArray("\x81\x8C\x9F\xE9")), QStringLiteral("\u0081\u0152\u0178\u00E9"));
    }

    void lineReaderSplitsAtLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        // Empty input gives no lines at all, not one empty line.
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"};
        // A lone CR ends a line, so CR CR gives an empty line between b and c.
        QTest::newRow("CR only") << QByteArray("a\rb\r\rc") << QList<QByteArray>{"a", "b", "", "c"};
        // CR LF counts as one end, and the CR after it starts an empty line.
        QTest::newRow("mixed ends") << QByteArray("a\nb\r\n\rc\r") << QList<QByteArray>{"a", "b", "", "c"};
        // A last line without an end is still returned; an end at the very end adds no empty line.
        QTest::newRow("last line unended") << QByteArray("a\n\nb") << QList<QByteArray>{"a", "", "b"};
        // Lines across the reader's blocks come whole.
        const QByteArray longLine(100000, 'x');
        QTest::newRow("longer than a block") << longLine + "\n" + longLine
                                              << QList<QByteArray>{longLine, longLine};
        // A CR LF cut by a block's end is one line end.
        const QByteArray block(64 * 1024 - 1, 'y');
        QTest::newRow("CR LF across blocks") << block + "\r\nz" << QList<QByteArray>{block, "z"};
        QTest::newRow("CR last in a block") << block + "\rz" << QList<QByteArray>{block, "z"};
        QTest::newRow("LF last in a block") << block + "\nz" << QList<QByteArray>{block, "z"};
        // A line of many blocks, and its end cut by a block's end.
        const QByteArray blocks(3 * 64 * 1024 - 1, 'w');
        QTest::newRow("CR LF across blocks of a long line") << blocks + "\r\nz" << QList<QByteArray>{blocks, "z"};
        QTest::newRow("CR last in a long line's block") << blocks + "\rz" << QList<QByteArray>{blocks, "z"};
        QTest::newRow("long line, empty lines") << "a\r\n" + blocks + "\r\n\r\n\n"
                                                << QList<QByteArray>{"a", blocks, "", ""};
        QTest::newRow("long line last, CR") << "a\r" + blocks + "\r" << QList<QByteArray>{"a", blocks};
        // Short lines of one kind of end fill many blocks.
        QList<QByteArray> many;
        QByteArray manyBytes;
        // Lines alternate between CRLF and CR ends: 0 ends with CRLF, 1 with CR, and so on.
        for (int i = 0; i < 40000; ++i) {
            many << QByteArray::number(i);
            manyBytes += QByteArray::number(i) + (i % 2 ? "\r" : "\r\n");
        }
        QTest::newRow("short CR and CR LF lines") << manyBytes << many;
    }
    // Lines whole and lines in pieces read the same.
    void lineReaderSplitsAtLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QBuffer in(&bytes);
        QVERIFY(in.open(QIODevice::ReadOnly));
        textfile::LineReader reader(in);
        QList<QByteArray> got;
        QByteArray line;
        while (reader.next(line))
            got << line;
        QCOMPARE(got, lines);
        // Once exhausted, next keeps returning false.
        QVERIFY(!reader.next(line));

        QBuffer again(&bytes);
        QVERIFY(again.open(QIODevice::ReadOnly));
        textfile::LineReader pieces(again);
        // joined starts with one empty entry and each line-ending piece opens another. After the
        // last line one empty entry is left over and removed at 274. For empty input the loop
        // never runs: {""} becomes {}.
        QList<QByteArray> joined{QByteArray()};
        QByteArrayView piece;
        bool ends = true;
        while (pieces.nextPiece(piece, ends)) {
            joined.last() += piece;
            if (ends)
                joined << QByteArray();
        }
        // The final piece always closes its line, even for a last line without an end.
        QVERIFY(ends);
        joined.removeLast();
        QCOMPARE(joined, lines);
    }

    // A long line is never held whole: it comes in pieces of a few blocks.
    void longLineComesInPieces()
    {
        // 1,048,576 copies of "a," make a 2 MiB first line, then "b" without an end.
        QByteArray bytes = QByteArray("a,").repeated(1024 * 1024) + "\nb";
        QBuffer in(&bytes);
        QVERIFY(in.open(QIODevice::ReadOnly));
        textfile::LineReader reader(in);
        QByteArrayView piece;
        bool ends = false;
        qsizetype length = 0, pieces = 0, largest = 0;
        // The loop stops at the piece that ends the first line, so "b" is still unread.
        while (!ends && reader.nextPiece(piece, ends)) {
            length += piece.size();
            largest = std::max(largest, piece.size());
            ++pieces;
        }
        QCOMPARE(length, 2 * 1024 * 1024);
        // 2 MiB in pieces of at most 256 KiB needs at least eight of them.
        QVERIFY(pieces >= 8);
        QVERIFY(largest <= 256 * 1024);
        QVERIFY(reader.nextPiece(piece, ends));
        QCOMPARE(piece, "b");
        QVERIFY(ends);
        QVERIFY(!reader.nextPiece(piece, ends));
    }

    // Lines read as a list end at the count asked for, or at a line too long, which is not
    // read far past its limit.
    void readLinesStopsAtItsBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("tooLong");
        // The check at 333 allows under 1,000,000 bytes read, so readLines must stop long before
        // the end of these 4,000,000 digits.
        const QByteArray digits(4'000'000, '1');
        QTest::newRow("a line too long ends them") << "1\r\n2\r\n" + digits + "\r\n4\r\n" << 8 << QStringList{"1", "2"} << true;
        QTest::newRow("too long, no end") << "1\r\n" + digits << 8 << QStringList{"1"} << true;
        // The eighth line fills the count, so the long line after it is never reached and tooLong
        // stays false.
        QTest::newRow("the first eight") << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n") + digits << 8
                                         << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << false;
        const QByteArray atLimit(textfile::kLongestLine, 'x');
        // A line of exactly kLongestLine bytes is still accepted.
        QTest::newRow("at the limit") << atLimit + "\r\n2" << 8 << QStringList{QString::fromLatin1(atLimit), "2"} << false;
    }
    void readLinesStopsAtItsBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, maxLines);
        QFETCH(QStringList, lines);
        QFETCH(bool, tooLong);
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\lines.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // over starts with the opposite of the expected value, so the comparison at 334 proves
        // readLines set it.
        bool over = !tooLong;
        const qint64 before = bytesReadByProcess();
        // Compared as an optional, so a nullopt result fails instead of matching an empty list.
        QCOMPARE(textfile::readLines(path, maxLines, textfile::kLongestLine, &over), std::optional<QStringList>(lines));
        QVERIFY2(bytesReadByProcess() - before < 1'000'000, "read past the bounds");
        QCOMPARE(over, tooLong);
    }

    void missingFileReadsAsNothing()
    {
        TestEnv env;
        // A missing file gives nullopt, which callers can tell apart from an empty file's list.
        QVERIFY(!textfile::readLines(drivec::toLocal(QStringLiteral("C:\\none.ini"))).has_value());
    }
};
ORBELA_TEST(TextFileTest)
#include "tst_textfile.moc"
