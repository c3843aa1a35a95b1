#include "shell/histoprinter.h"

#include "platform/dialogs.h"

#include <QDir>
#include <QFontDatabase>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
HistoPrinter *installed = nullptr;

// Plain lines from the top of the page, in a fixed-pitch font small enough for 80 lines.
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
    const QRect page = p.viewport();
    const int step = std::max(1, page.height() / 82);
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

bool SystemHistoPrinter::printPage(const QStringList &lines)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        Dialogs::instance().warn(QStringLiteral("No printer is installed: the list was not printed."),
                                 QStringLiteral(" Warning"));
        return false;
    }
    QPrinter printer(info);
    return paintLines(printer, lines);
}

bool PdfHistoPrinter::printPage(const QStringList &lines)
{
    const QString file = QDir(folder_).filePath(QStringLiteral("page-%1.pdf").arg(files.size() + 1));
    QPdfWriter writer(file);
    if (!paintLines(writer, lines))
        return false;
    pages.append(lines);
    files.append(file);
    return true;
}
