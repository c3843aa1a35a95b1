#pragma once
// The one reader and the one writer of the settings files: single-byte text, CR LF, one
// value a line, read item by item and written whole.

#include "platform/textfile.h"

#include <QString>
#include <QStringList>

#include <climits>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// Reads a settings file item by item. Blanks before an item are skipped; a quoted item
// runs to its closing quote and loses the quotes; an unquoted item runs to the next comma
// or the line end and loses its trailing blanks; an empty line is one empty item.
// A read past the end, or text that is no number where a number is read, returns nothing
// and marks the reader failed; the reader never throws.
// A file is read a line at a time as its items are asked for, so a reader holds one line.
// A line longer than its file can hold is damage: the file ends there and the reader fails
// at that point, without reading the rest of the line.
class SettingsReader {
public:
    explicit SettingsReader(const QStringList &lines);
    // The file at a local path, its lines at most `lineLimit` bytes long; a file that cannot
    // be read gives a reader that is not opened, already failed and at its end.
    static SettingsReader fromFile(const QString &localPath, qsizetype lineLimit = textfile::kLongestLine);
    SettingsReader(SettingsReader &&) noexcept;
    SettingsReader &operator=(SettingsReader &&) noexcept;
    ~SettingsReader();

    bool opened() const { return opened_; }
    bool atEnd() { return !itemAhead(); }
    // True once any read has failed (or the file could not be opened, or a line was too long).
    bool failed() const { return failed_; }

    std::optional<QString> readText();
    // A decimal number ("." as the point, an empty item gives 0).
    std::optional<double> readNumber();
    // A number rounded to a whole number as the system rounds (halves to even); a value
    // outside lo..hi is a failure.
    std::optional<int> readInt(int lo = INT_MIN, int hi = INT_MAX);

    // 1-based line of the last item read (0 before the first read).
    int line() const { return line_; }
    // Drops the items left on the line of the last item read (a comma split that line);
    // returns how many were dropped.
    int skipRestOfLine();
    // The line of the next item as one text: commas kept, blanks before it skipped and
    // after it dropped, surrounding quotes dropped. `split` tells whether the reader would
    // have seen more than one item there.
    std::optional<QString> readWholeLine(bool *split = nullptr);

private:
    struct File;
    // Makes the next item the one at itemPos_, loading lines as needed; false at the end.
    bool itemAhead();
    bool nextLine(QString &text);

    std::unique_ptr<File> file_;
    QStringList lines_;         // the lines given, when not read from a file
    qsizetype nextListLine_ = 0;
    QString lineText_;          // the line loaded last, its items, the next of them
    QStringList lineItems_;
    qsizetype itemPos_ = 0;
    int loadedLine_ = 0;
    int line_ = 0;
    bool opened_ = true;
    bool failed_ = false;
};

// Collects the lines of a settings file, then writes the file whole.
class SettingsWriter {
public:
    // The characters of the value (a value holding a comma would read back as two items).
    SettingsWriter &text(const QString &value);
    SettingsWriter &text(const QString &value, int times);
    // A double quote, the text, a double quote.
    SettingsWriter &quoted(const QString &value);
    // Text that must read back as this one item: bare when it does, else between double
    // quotes (a comma, a blank at either end, a leading double quote). A double quote of its
    // own is dropped there, and a control character never reaches the file.
    SettingsWriter &item(const QString &value);
    // The print form: a blank (or a minus sign), the digits, a blank: 50 gives " 50 ".
    SettingsWriter &number(long long value);

    const QStringList &lines() const { return lines_; }
    // Writes the file whole (temporary file renamed over the old one); false on failure.
    bool save(const QString &localPath) const;

private:
    QStringList lines_;
};

namespace settingsfile {

// The items of one line as the reader splits them.
QStringList splitItems(const QString &line);

// Splits one line into items as splitItems does, the line given in pieces. Only the first
// `keep` items are kept, the rest counted: a line of millions of items costs its length in
// time and the items kept in memory.
class ItemSplitter {
public:
    explicit ItemSplitter(qsizetype keep = std::numeric_limits<qsizetype>::max()) : keep_(keep) {}
    void add(QStringView piece);
    // The line's end: its last item ends there.
    void finish();
    // Every item to keep is read: the rest of the line only adds to the count.
    bool full() const { return count_ >= keep_; }
    const QStringList &items() const { return items_; }
    qsizetype count() const { return count_; }

private:
    enum class State { BeforeItem, Bare, Quoted, AfterQuote };
    void endItem(bool bare);

    qsizetype keep_;
    qsizetype count_ = 0;
    State state_ = State::BeforeItem;
    QString item_;
    QStringList items_;
};

// The next line of a reader through a splitter; false at the input's end. With
// `stopWhenFull` the line is left once the splitter is full, its count short. `blank` tells
// whether the line holds nothing but white space.
bool splitNextLine(textfile::LineReader &reader, ItemSplitter &splitter, bool stopWhenFull = false,
                   bool *blank = nullptr);
// A whole item as a decimal number, or nothing when it is none ("" gives 0).
std::optional<double> toNumber(const QString &item);
// The number the text begins with (blanks skipped, "." as the point), 0 when none.
double leadingNumber(const QString &text);
// Rounds halves to even, as the system converts to a whole number.
long long toWhole(double value);
// A nonzero number is true, 0 false; text that is no number gives nothing.
std::optional<bool> toBool(const QString &item);
// The print form of a whole number: " 50 ", "-3 ".
QString printForm(long long value);

} // namespace settingsfile
