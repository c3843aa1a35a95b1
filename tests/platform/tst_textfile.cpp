#include "platform/clock.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "testenv.h"
#include "testmain.h"

#include <QFile>
#include <QTest>

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void dateForFileName_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("single digits") << "3/7/2026" << "03.07.2026";
        QTest::newRow("already dotted") << "03.07.2026" << "03.07.2026";
        QTest::newRow("iso") << "2026-07-03" << "03.07.2026";
        QTest::newRow("month first") << "7/23/2026" << "23.07.2026";
        QTest::newRow("two-digit year") << "03/07/26" << "03.07.2026";
        QTest::newRow("backslashes") << "3\\7\\2026" << "03.07.2026";
        QTest::newRow("no date") << "a/b\\c" << "abc";
    }
    void dateForFileName()
    {
        QFETCH(QString, date);
        QFETCH(QString, expected);
        const QString got = ::dateForFileName(date);
        QCOMPARE(got, expected);
        QVERIFY(!got.contains(QLatin1Char('/')) && !got.contains(QLatin1Char('\\')));
    }

    void writesCrLfAnd1252Bytes()
    {
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\t.ini"));
        QVERIFY(textfile::writeWhole(path, {QStringLiteral("25\u00B0C"), QStringLiteral("\u20AC"), QString()}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("25\xB0" "C\r\n\x80\r\n\r\n"));
        const auto lines = textfile::readLines(path);
        QVERIFY(lines.has_value());
        QCOMPARE(*lines, (QStringList{QStringLiteral("25\u00B0C"), QStringLiteral("\u20AC"), QString()}));
    }

    void appendAddsOneLine()
    {
        TestEnv env;
        const QString path = drivec::toLocal(QStringLiteral("C:\\Histo.txt"));
        QVERIFY(textfile::appendLine(path, QStringLiteral("a")));
        QVERIFY(textfile::appendLine(path, QStringLiteral("b")));
        QCOMPARE(*textfile::readLines(path), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    void missingFileReadsAsNothing()
    {
        TestEnv env;
        QVERIFY(!textfile::readLines(drivec::toLocal(QStringLiteral("C:\\none.ini"))).has_value());
    }
};
ORBELA_TEST(TextFileTest)
#include "tst_textfile.moc"
