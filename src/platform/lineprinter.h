#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Prints plain text pages; each page goes out as a document of its own.
class LinePrinter {
public:
    virtual ~LinePrinter() = default;
    // Prints the pages under the document name. Returns an empty text on success, else
    // what went wrong, ready to show.
    virtual QString printPages(const QList<QStringList> &pages, const QString &docName) = 0;

    static LinePrinter &instance();
    // Replace the printer (tests). nullptr restores the system printer.
    static void install(LinePrinter *printer);
};

// Prints on the installed printer; a failure is told in a message box with the given title,
// once until a print succeeds again. False when the pages were not all printed.
bool printAndTell(const QList<QStringList> &pages, const QString &docName, const QString &title);

// The system's default printer.
class SystemLinePrinter : public LinePrinter {
public:
    QString printPages(const QList<QStringList> &pages, const QString &docName) override;
};

// Writes each document as a PDF file into a folder (doc-001.pdf, doc-002.pdf, ...) and
// keeps the pages it was given.
class PdfLinePrinter : public LinePrinter {
public:
    explicit PdfLinePrinter(QString folder) : folder_(std::move(folder)) {}
    QString printPages(const QList<QStringList> &pages, const QString &docName) override;

    QStringList files; // the documents written, in order
    QList<QStringList> documents; // the lines of each document
    QStringList docNames;

private:
    QString folder_;
};
