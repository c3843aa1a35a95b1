/*
 * Prints plain-text pages through one replaceable LinePrinter. The system printer and the PDF
 * printer both draw each page with printOnePage as a document of its own. printAndTell shows a
 * failure text in a box only when textfile::failureToTell, given whether the print succeeded, says
 * to tell it.
 */
#include "platform/lineprinter.h"

#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
SystemLinePrinter systemPrinter;
LinePrinter *current = &systemPrinter;

// A page of this many lines fills the sheet; longer pages get smaller lines.
constexpr int kLinesPerSheet = 76;

// Draws one page of lines as the whole document. False when the printer would not start.
bool printOnePage(QPrinter &printer, const QStringList &lines)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const QRect area = p.viewport();
    // A page of up to 76 lines uses 76 line slots. For example, a 7600 px area gives 100 px lines
    // with 80 px glyphs, and a 152-line page halves that to 50 px.
    const int rows = qMax<int>(kLinesPerSheet, int(lines.size()));
    const int lineHeight = qMax(1, area.height() / rows);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(qMax(1, lineHeight * 8 / 10));
    p.setFont(font);
    // Each baseline sits one ascent below the top of its line slot.
    const int ascent = QFontMetrics(font, &printer).ascent();
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QPoint(0, i * lineHeight + ascent), lines[i]);
    // The page counts as printed only when end() succeeds.
    return p.end();
}
// The PDF engine does not see a write that failed: a document is whole when it ends in its
// end-of-file mark.
bool wholePdf(const QString &file)
{
    QFile f(file);
    // An unreadable file, or one shorter than 8 bytes, is not whole.
    if (!f.open(QIODevice::ReadOnly) || f.size() < 8 || !f.seek(f.size() - 8))
        return false;
    return f.read(8).contains("%%EOF");
}
} // namespace

LinePrinter &LinePrinter::instance() { return *current; }
void LinePrinter::install(LinePrinter *printer) { current = printer ? printer : &systemPrinter; }

bool printAndTell(const QList<QStringList> &pages, const QString &docName, const QString &title)
{
    const QString error = LinePrinter::instance().printPages(pages, docName);
    // The box shows the error text, and the return still tells the caller whether everything
    // printed.
    if (textfile::failureToTell(QStringLiteral("printer"), error.isEmpty()))
        Dialogs::instance().warn(error, title);
    return error.isEmpty();
}

QString SystemLinePrinter::printPages(const QList<QStringList> &pages, const QString &docName)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return QStringLiteral("No default printer is set up on this computer: nothing was printed.");
    // The first failing page stops the run; the pages before it are already printed.
    for (const QStringList &page : pages) {
        QPrinter printer(info);
        printer.setDocName(docName);
        if (!printOnePage(printer, page))
            return QStringLiteral("The printer \"%1\" could not print: %2").arg(info.printerName(), docName);
    }
    return {};
}

QString PdfLinePrinter::printPages(const QList<QStringList> &pages, const QString &docName)
{
    if (!QDir().mkpath(folder_))
        return QStringLiteral("The folder %1 cannot be created.").arg(folder_);
    for (const QStringList &page : pages) {
        // Numbering continues from the files already written across calls, so the third document
        // is doc-003.pdf.
        const QString file = QDir(folder_).filePath(QStringLiteral("doc-%1.pdf").arg(files.size() + 1, 3, 10, QLatin1Char('0')));
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setDocName(docName);
        if (!printOnePage(printer, page) || !wholePdf(file)) {
            // The partial file is removed and nothing is appended, so files, documents and
            // docNames stay the same length.
            QFile::remove(file);
            return QStringLiteral("%1 could not be written.").arg(file);
        }
        files << file;
        documents << page;
        docNames << docName;
    }
    return {};
}
