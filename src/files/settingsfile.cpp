/*
 * Reads and writes the program's line-based settings files. splitItems and ItemSplitter cut a line
 * into comma-separated items, bare or quoted, and the splitter can be fed piece by piece so a long
 * line need not be held whole. The number helpers convert items leniently or strictly.
 * SettingsReader hands out items one at a time, from a list of lines or from a file read through
 * textfile::LineReader. It marks itself failed on a missing item, a bad number, an out-of-range
 * value, a too-long line or a read error. SettingsWriter collects lines and saves them in one
 * call.
 */
#include "files/settingsfile.h"

#include "platform/textentry.h"
#include "platform/textfile.h"

#include <QFile>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace settingsfile {

namespace {
// Only the space counts as blank, not tabs.
bool isBlank(QChar c) { return c == QLatin1Char(' '); }

QString dropTrailingBlanks(QString s)
{
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}
} // namespace

QStringList splitItems(const QString &line)
{
    ItemSplitter splitter;
    splitter.add(line);
    splitter.finish();
    return splitter.items();
}

void ItemSplitter::add(QStringView piece)
{
    const qsizetype n = piece.size();
    qsizetype i = 0;
    auto upTo = [&](QChar c) {
        // No match gives n, so the item runs on into the next piece.
        const qsizetype at = piece.indexOf(c, i);
        return at < 0 ? n : at;
    };
    while (i < n) {
        switch (state_) {
        case State::BeforeItem:
            while (i < n && isBlank(piece[i]))
                ++i;
            if (i == n)
                return;
            state_ = piece[i] == QLatin1Char('"') ? State::Quoted : State::Bare;
            if (state_ == State::Quoted)
                ++i;
            break;
        case State::Bare:
        case State::Quoted: {
            // A quoted item runs to its closing quote, a bare one to the next comma.
            const bool quoted = state_ == State::Quoted;
            const qsizetype stop = upTo(quoted ? QLatin1Char('"') : QLatin1Char(','));
            if (!full())
                item_.append(piece.sliced(i, stop - i));
            i = stop;
            // The piece ended inside the item, so the state is kept and the next add continues the
            // same item.
            if (stop == n)
                return;
            // A bare item loses trailing spaces and a quoted one keeps them. For example, ` a , "
            // b "` gives "a" and " b ".
            endItem(!quoted);
            ++i;
            // Whatever follows the closing quote up to the next comma is not part of any item.
            state_ = quoted ? State::AfterQuote : State::BeforeItem;
            break;
        }
        case State::AfterQuote:
            i = upTo(QLatin1Char(','));
            if (i == n)
                return;
            ++i;
            state_ = State::BeforeItem;
            break;
        }
    }
}

void ItemSplitter::finish()
{
    // An empty line, or one ending in a comma, ends in an empty item; an unclosed quote runs
    // to the line's end.
    if (state_ != State::AfterQuote)
        endItem(state_ != State::Quoted);
    state_ = State::BeforeItem;
}

void ItemSplitter::endItem(bool bare)
{
    if (!full())
        items_ << (bare ? dropTrailingBlanks(std::exchange(item_, {})) : std::exchange(item_, {}));
    ++count_;
}

bool splitNextLine(textfile::LineReader &reader, ItemSplitter &splitter, bool stopWhenFull, bool *blank)
{
    QByteArrayView piece;
    bool ends = false;
    // Returns false only when no piece is left at all.
    if (!reader.nextPiece(piece, ends))
        return false;
    if (blank)
        *blank = true;
    for (;;) {
        if (blank && *blank)
            *blank = piece.trimmed().isEmpty();
        splitter.add(textfile::decode1252(piece.toByteArray()));
        // With stopWhenFull, reading stops once the splitter is full. The rest of the line is not
        // read here, and finish is skipped.
        if (ends || (stopWhenFull && splitter.full()) || !reader.nextPiece(piece, ends))
            break;
    }
    // finish runs only when the line's end was reached, closing the last item.
    if (ends)
        splitter.finish();
    return true;
}

std::optional<double> toNumber(const QString &item)
{
    // Accepts " -12.5 ", "3." and ".5". Rejects exponents, commas and inner spaces.
    static const QRegularExpression number(QStringLiteral("^ *[+-]?(\\d+(\\.\\d*)?|\\.\\d+) *$"));
    if (item.trimmed().isEmpty())
        return 0.0;
    if (!number.match(item).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = item.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

double leadingNumber(const QString &text)
{
    // Read without building a string: a datalogger day holds some forty thousand cells.
    std::array<char, 64> kept;
    std::size_t n = 0;
    bool digits = false, point = false, tooLong = false;
    QString longKept;
    for (QChar c : text) {
        // Spaces are skipped anywhere, so "1 2" reads as 12.
        if (isBlank(c))
            continue;
        // A sign counts only as the first kept character. A later one ends the number.
        const bool sign = (c == QLatin1Char('+') || c == QLatin1Char('-')) && n == 0 && longKept.isEmpty();
        const bool digit = c.isDigit() && c.unicode() < 0x80;
        // A second dot ends the number, so "1.2.3" reads 1.2.
        const bool dot = c == QLatin1Char('.') && !point;
        if (!sign && !digit && !dot)
            break;
        digits = digits || digit;
        point = point || dot;
        // kept holds 64 characters. From the 65th on, everything goes into longKept.
        if (!tooLong && n == kept.size()) {
            tooLong = true;
            longKept = QString::fromLatin1(kept.data(), qsizetype(n));
        }
        if (tooLong)
            longKept.append(c);
        else
            kept[n++] = char(c.unicode());
    }
    if (!digits)
        return 0.0;
    if (!tooLong) {
        const char *first = kept.data();
        const char *last = first + n;
        // std::from_chars does not take a leading '+', so it is stepped over.
        if (*first == '+')
            ++first;
        double value = 0.0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc() && end == last)
            return value;
        longKept = QString::fromLatin1(kept.data(), qsizetype(n));
    }
    return longKept.toDouble();
}

long long toWhole(double value)
{
    // NaN and infinities give 0.
    if (!std::isfinite(value))
        return 0;
    // Beyond the range of a whole number the value saturates, so range checks still fail.
    constexpr double kLimit = 9.0e18;
    // 9e18 lies below the largest long long, so the cast stays defined.
    if (value >= kLimit)
        return static_cast<long long>(kLimit);
    if (value <= -kLimit)
        return -static_cast<long long>(kLimit);
    // For example, 2.5 gives 2 and 3.5 gives 4.
    return static_cast<long long>(std::nearbyint(value)); // default rounding: halves to even
}

std::optional<bool> toBool(const QString &item)
{
    // An empty item gives no value here, whereas toNumber reads it as 0.
    if (item.trimmed().isEmpty())
        return std::nullopt;
    const auto v = toNumber(item);
    if (!v)
        return std::nullopt;
    return *v != 0.0;
}

QString printForm(long long value)
{
    // printForm(-5) gives "-5 " and printForm(5) gives " 5 ".
    const QString digits = QString::number(value < 0 ? -value : value);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits + QLatin1Char(' ');
}

} // namespace settingsfile

struct SettingsReader::File {
    explicit File(const QString &localPath) : file(localPath) {}
    QFile file;
    textfile::LineReader reader{file};
    // Passed to nextWithin. A longer line makes the read fail.
    qsizetype lineLimit = 0;
};

SettingsReader::SettingsReader(const QStringList &lines) : lines_(lines) {}

SettingsReader::SettingsReader(SettingsReader &&) noexcept = default;
SettingsReader &SettingsReader::operator=(SettingsReader &&) noexcept = default;
SettingsReader::~SettingsReader() = default;

SettingsReader SettingsReader::fromFile(const QString &localPath, qsizetype lineLimit)
{
    SettingsReader r{QStringList{}};
    r.file_ = std::make_unique<File>(localPath);
    r.file_->lineLimit = lineLimit;
    // A file that will not open leaves file_ null, so nextLine reads the empty list and every read
    // fails.
    if (!r.file_->file.open(QIODevice::ReadOnly)) {
        r.file_.reset();
        r.opened_ = false;
        r.failed_ = true;
    }
    return r;
}

bool SettingsReader::nextLine(QString &text)
{
    if (!file_) {
        if (nextListLine_ >= lines_.size())
            return false;
        text = lines_[nextListLine_++];
        return true;
    }
    QByteArray bytes;
    bool tooLong = false;
    const bool got = file_->reader.nextWithin(bytes, file_->lineLimit, tooLong);
    if (!got || tooLong || file_->file.error() != QFileDevice::NoError) {
        // The file ends here; a line too long or a read that failed is damage.
        failed_ = failed_ || tooLong || file_->file.error() != QFileDevice::NoError;
        // Once file_ is reset, later calls read the empty list and return false.
        file_.reset();
        return false;
    }
    text = textfile::decode1252(bytes);
    return true;
}

bool SettingsReader::itemAhead()
{
    while (itemPos_ >= lineItems_.size()) {
        QString text;
        if (!nextLine(text))
            return false;
        // An empty line still gives one empty item, which reads as the text "" or the number 0.
        lineItems_ = settingsfile::splitItems(text);
        lineText_ = std::move(text);
        itemPos_ = 0;
        ++loadedLine_;
    }
    return true;
}

std::optional<QString> SettingsReader::readText()
{
    if (!itemAhead()) {
        failed_ = true;
        return std::nullopt;
    }
    // Records the line of the item handed out, which skipRestOfLine checks.
    line_ = loadedLine_;
    return lineItems_[itemPos_++];
}

std::optional<double> SettingsReader::readNumber()
{
    const auto text = readText();
    if (!text)
        return std::nullopt;
    const auto v = settingsfile::toNumber(*text);
    if (!v)
        failed_ = true;
    return v;
}

std::optional<int> SettingsReader::readInt(int lo, int hi)
{
    const auto v = readNumber();
    if (!v)
        return std::nullopt;
    const long long w = settingsfile::toWhole(*v);
    // Values beyond 1e15 fail before the range test. Within it, 2.5 rounds to 2 and is then
    // checked against lo..hi.
    if (std::fabs(*v) > 1e15 || w < lo || w > hi) {
        failed_ = true;
        return std::nullopt;
    }
    return static_cast<int>(w);
}

int SettingsReader::skipRestOfLine()
{
    if (loadedLine_ != line_)
        return 0;
    // The count includes the item at itemPos_ when it has not been read yet.
    const auto dropped = int(lineItems_.size() - itemPos_);
    itemPos_ = lineItems_.size();
    return dropped;
}

std::optional<QString> SettingsReader::readWholeLine(bool *split)
{
    if (!itemAhead()) {
        failed_ = true;
        return std::nullopt;
    }
    line_ = loadedLine_;
    const int items = skipRestOfLine();
    if (split)
        *split = items > 1;
    QString text = lineText_;
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text.remove(0, 1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    // Only one pair of outer quotes is removed. Commas inside are kept as text.
    if (text.size() >= 2 && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"'))
        text = text.mid(1, text.size() - 2);
    return text;
}

SettingsWriter &SettingsWriter::text(const QString &value)
{
    lines_ << value;
    return *this;
}

SettingsWriter &SettingsWriter::text(const QString &value, int times)
{
    for (int i = 0; i < times; ++i)
        lines_ << value;
    return *this;
}

SettingsWriter &SettingsWriter::quoted(const QString &value)
{
    lines_ << QLatin1Char('"') + value + QLatin1Char('"');
    return *this;
}

SettingsWriter &SettingsWriter::item(const QString &value)
{
    QString clean = textentry::withoutControls(value);
    const QStringList bare = settingsfile::splitItems(clean);
    // Written bare only when splitting it back gives exactly the same single item. Text such as
    // "a,b", " a" or a leading quote is quoted instead, with its quotes removed.
    if (bare.size() == 1 && bare[0] == clean && !clean.startsWith(QLatin1Char('"')))
        return text(clean);
    return quoted(clean.remove(QLatin1Char('"')));
}

SettingsWriter &SettingsWriter::number(long long value)
{
    lines_ << settingsfile::printForm(value);
    return *this;
}

bool SettingsWriter::save(const QString &localPath) const { return textfile::writeWhole(localPath, lines_); }
