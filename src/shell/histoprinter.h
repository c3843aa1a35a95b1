#pragma once
// Prints the activity log's pages. The same shape as the platform's line printer, so that
// it can take this one's place.
#include <QList>
#include <QString>
#include <QStringList>

// Prints plain text pages; each page goes out as a document of its own.
class HistoPrinter {
public:
    virtual ~HistoPrinter() = default;
    // Prints the pages under the document name. Returns an empty text on success, else
    // what went wrong, ready to show.
    virtual QString printPages(const QList<QStringList> &pages, const QString &docName) = 0;

    static HistoPrinter &instance();
    // Replace the printer (tests). nullptr restores the system printer.
    static void install(HistoPrinter *printer);
};

// The system's default printer.
class SystemHistoPrinter : public HistoPrinter {
public:
    QString printPages(const QList<QStringList> &pages, const QString &docName) override;
};

// Writes each page as a PDF file into a folder (doc-001.pdf, doc-002.pdf, ...) and keeps
// the pages it was given.
class PdfHistoPrinter : public HistoPrinter {
public:
    explicit PdfHistoPrinter(QString folder) : folder_(std::move(folder)) {}
    QString printPages(const QList<QStringList> &pages, const QString &docName) override;

    QStringList files; // the documents written, in order
    QList<QStringList> documents; // the lines of each document
    QStringList docNames;

private:
    QString folder_;
};
