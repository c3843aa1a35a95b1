/*
 * Prints log pages through a replaceable printer. instance() returns the printer given to install,
 * or else a static system printer. Both kinds draw each page with paintLines: the system printer
 * onto a new QPrinter per page, so each page is a job of its own, and the PDF printer into
 * numbered files whose names, lines and document names it records. An empty returned text means
 * every page went out.
 */
#include "shell/histoprinter.h"

#include <QDir>
#include <QFontDatabase>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// Set by install; while it is nullptr, instance() returns the static system printer.
HistoPrinter *installed = nullptr;

// Plain lines from the top of one page, in a fixed-pitch font small enough for 80 lines.
bool paintLines(QPagedPaintDevice &device, const QStringList &lines)
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QPainter p;
    if (!p.begin(&device))
        return false;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(8);
    p.setFont(font);
    // The viewport height split into 82 steps leaves room for 80 lines below the first offset; at
    // least one pixel so that a tiny viewport still moves each line down.
    const int step = std::max(1, p.viewport().height() / 82);
    // drawText takes y as the baseline, so the first line starts one step down, not at 0.
    int y = step;
    for (const QString &l : lines) {
        p.drawText(0, y, l);
        y += step;
    }
    return p.end();
}
} // namespace

HistoPrinter &HistoPrinter::instance()
{
    static SystemHistoPrinter system;
    return installed ? *installed : system;
}

void HistoPrinter::install(HistoPrinter *printer) { installed = printer; }

QString SystemHistoPrinter::printPages(const QList<QStringList> &pages, const QString &docName)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return QStringLiteral("No printer is installed: nothing was printed.");
    // Pages printed before a failing one stay printed; the loop stops at the first failure.
    for (const QStringList &page : pages) {
        QPrinter printer(info);
        printer.setDocName(docName);
        if (!paintLines(printer, page))
            return QStringLiteral("The printer %1 could not print.").arg(info.printerName());
    }
    return QString();
}

QString PdfHistoPrinter::printPages(const QList<QStringList> &pages, const QString &docName)
{
    for (const QStringList &page : pages) {
        // Numbering goes on from the files already written, also across calls: with two files
        // recorded, the next page becomes doc-003.pdf.
        const QString file = QDir(folder_).filePath(QStringLiteral("doc-%1.pdf").arg(files.size() + 1, 3, 10, QLatin1Char('0')));
        QPdfWriter writer(file);
        writer.setTitle(docName);
        if (!paintLines(writer, page))
            return QStringLiteral("%1 could not be written.").arg(file);
        // Recorded only after the page was painted, so a failed page leaves no entry.
        files.append(file);
        documents.append(page);
        docNames.append(docName);
    }
    return QString();
}
