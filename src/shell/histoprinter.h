#pragma once
#include <QList>
#include <QStringList>

// Prints pages of plain text lines, each page as its own document.
class HistoPrinter {
public:
    virtual ~HistoPrinter() = default;
    // False when the page could not be printed.
    virtual bool printPage(const QStringList &lines) = 0;

    static HistoPrinter &instance();
    // Replace the printer (tests). nullptr restores the system's default printer.
    static void install(HistoPrinter *printer);
};

// The system's default printer; says so when there is none.
class SystemHistoPrinter : public HistoPrinter {
public:
    bool printPage(const QStringList &lines) override;
};

// Writes each page to its own PDF file, page-1.pdf, page-2.pdf, ... in a folder.
class PdfHistoPrinter : public HistoPrinter {
public:
    explicit PdfHistoPrinter(QString folder) : folder_(std::move(folder)) {}
    bool printPage(const QStringList &lines) override;
    QList<QStringList> pages; // what was printed
    QStringList files;

private:
    QString folder_;
};
