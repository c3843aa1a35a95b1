/*
 * Tests the line printer behind LinePrinter::install. A PdfLinePrinter records the files and
 * documents it writes, and printPages returns an error text that is empty on success. printAndTell
 * tells a failure through the test dialogs once, until a print succeeds again. pdfPages reads a
 * written file back to count its pages.
 */
#include "diskfull.h"
#include "platform/lineprinter.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Counts page objects in a PDF file, or returns -1 when the file cannot be opened or does not
// start with the PDF header.
int pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    // The negative lookahead skips the page tree's /Pages entry, so only real pages are counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // Latin-1 maps every byte to one character, so binary streams in the file cannot upset the
    // count.
    return int(QString::fromLatin1(pdf).count(page));
}
} // namespace

class LinePrinterTest : public QObject {
    Q_OBJECT
private slots:
    // Two pages given, two files written, each holding a single page, and the recorded documents
    // match the pages.
    void eachPageIsItsOwnDocument()
    {
        QTemporaryDir dir;
        PdfLinePrinter pdf(dir.filePath(QStringLiteral("printed")));
        LinePrinter::install(&pdf);
        QStringList full;
        for (int i = 0; i < 76; ++i)
            full << QStringLiteral("  14:05:09    03.07.2026    000    line %1").arg(i + 1);
        const QList<QStringList> pages{full, {QStringLiteral("last page")}};
        const QString error = LinePrinter::instance().printPages(pages, QStringLiteral("Histo"));
        // Uninstalling brings back the default instance, which is checked below to be a
        // SystemLinePrinter.
        LinePrinter::install(nullptr);

        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pdf.files.size(), 2);
        QCOMPARE(pdfPages(pdf.files.at(0)), 1);
        QCOMPARE(pdfPages(pdf.files.at(1)), 1);
        QCOMPARE(pdf.documents, pages);
        QVERIFY(dynamic_cast<SystemLinePrinter *>(&LinePrinter::instance()));
    }

    // A document cut by a full disk, or not written into a read-only folder, is not printed:
    // the failure is told once, until a print succeeds again.
    void failedPrintToldOnce()
    {
        TestEnv env;
        const QList<QStringList> pages{{QStringLiteral("  14:05:09    03.07.2026    000    LE5  Off LE ")}};
        {
            DiskFull full(300);
            QVERIFY(!printAndTell(pages, QStringLiteral("Histo.txt"), QStringLiteral(" Warning")));
        }
        // The failed print left no printed file and nothing in the print folder.
        QVERIFY(env.printer.files.isEmpty());
        QVERIFY(QDir(env.printFolder()).entryList(QDir::Files).isEmpty());
        {
            ReadOnlyFolder readOnly(env.printFolder());
            QVERIFY(readOnly.holds());
            QVERIFY(!printAndTell(pages, QStringLiteral("Histo.txt"), QStringLiteral(" Warning")));
        }
        // Two failures in a row give a single warning.
        QCOMPARE(env.dialogs.calls.size(), 1);
        QCOMPARE(env.dialogs.calls[0].title, QStringLiteral(" Warning"));
        QVERIFY(env.dialogs.calls[0].text.endsWith(QStringLiteral("could not be written.")));
        // A successful print resets the once-only rule, so the next full disk is told again.
        QVERIFY(printAndTell(pages, QStringLiteral("Histo.txt"), QStringLiteral(" Warning")));
        QCOMPARE(pdfPages(env.printer.files.value(0)), 1);
        {
            DiskFull full(300);
            QVERIFY(!printAndTell(pages, QStringLiteral("Histo.txt"), QStringLiteral(" Warning")));
        }
        QCOMPARE(env.dialogs.calls.size(), 2);
    }

    void noDefaultPrinterIsSaid()
    {
        // Skipped when a default printer exists, so nothing is sent to a real device.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer; nothing may be printed on it");
        SystemLinePrinter printer;
        const QString error = printer.printPages({{QStringLiteral("x")}}, QStringLiteral("Histo"));
        QVERIFY(error.contains(QStringLiteral("printer")));
    }
};

ORBELA_TEST(LinePrinterTest)
#include "tst_lineprinter.moc"
