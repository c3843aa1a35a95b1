#include "platform/textfile.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace textfile {

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, kept as the C1 control.
constexpr char16_t k1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of one UTF-16 unit in Windows-1252, or -1 when the code page has none.
int byte1252(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u < 0xA0 && k1252High[u - 0x80] == 0))
        return u;
    for (int i = 0; i < 32; ++i)
        if (k1252High[i] == u)
            return 0x80 + i;
    return -1;
}
} // namespace

QByteArray encode1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = byte1252(c.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

bool fits1252(QStringView text)
{
    for (QChar c : text)
        if (byte1252(c.unicode()) < 0)
            return false;
    return true;
}

QString decode1252(const QByteArray &bytes)
{
    QString out = QString::fromLatin1(bytes);
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && u < 0xA0 && k1252High[u - 0x80] != 0)
            c = QChar(k1252High[u - 0x80]);
    }
    return out;
}

namespace {
constexpr qint64 kBlock = 64 * 1024;
constexpr qint64 kSmallBlock = 4 * 1024;
constexpr char kEnds[2] = {'\n', '\r'};
} // namespace

qsizetype LineReader::nextOf(int which)
{
    qsizetype &found = found_[std::size_t(which)];
    if (found >= pos_)
        return found;
    qsizetype &searched = searched_[std::size_t(which)];
    const qsizetype from = std::max(pos_, searched);
    const char *data = buffer_.constData();
    const void *at = std::memchr(data + from, kEnds[which], std::size_t(buffer_.size() - from));
    if (at) {
        found = static_cast<const char *>(at) - data;
        return found;
    }
    found = -1;
    searched = buffer_.size();
    return kNone;
}

qsizetype LineReader::lineEnd()
{
    const qsizetype lf = nextOf(0);
    const qsizetype cr = nextOf(1);
    if (cr < 0 || (lf >= 0 && lf < cr))
        return lf;
    return cr + 1 == buffer_.size() && !end_ ? kWait : cr;
}

void LineReader::fill()
{
    // Only what is left of a line moves: less than a block, or the start of a long line once.
    if (pos_ > 0) {
        buffer_.remove(0, pos_);
        for (std::size_t k = 0; k < 2; ++k) {
            found_[k] = found_[k] >= pos_ ? found_[k] - pos_ : -1;
            searched_[k] = std::max<qsizetype>(0, searched_[k] - pos_);
        }
        pos_ = 0;
    }
    // A short file costs its own size, not a block; a file that tells no size is read in
    // small blocks, which add up to a block before a long line is handed out.
    const qint64 left = in_.isSequential() ? 0 : in_.bytesAvailable();
    const qint64 want = left > 0 ? std::min(kBlock, left) : in_.isSequential() ? kBlock : kSmallBlock;
    const qsizetype held = buffer_.size();
    buffer_.resize(held + want);
    const qint64 got = in_.read(buffer_.data() + held, want);
    buffer_.resize(held + std::max<qint64>(got, 0));
    if (got <= 0)
        end_ = true;
}

bool LineReader::nextPiece(QByteArrayView &piece, bool &ends)
{
    for (;;) {
        const qsizetype stop = lineEnd();
        if (stop >= 0) {
            piece = QByteArrayView(buffer_.constData() + pos_, stop - pos_);
            pos_ = stop + 1;
            if (buffer_[stop] == '\r' && pos_ < buffer_.size() && buffer_[pos_] == '\n')
                ++pos_;
            ends = true;
            inLine_ = false;
            return true;
        }
        if (end_) {
            if (pos_ >= buffer_.size() && !inLine_)
                return false;
            piece = QByteArrayView(buffer_.constData() + pos_, buffer_.size() - pos_);
            pos_ = buffer_.size();
            ends = true;
            inLine_ = false;
            return true;
        }
        // A block or more of a line without its end: handed out, so the buffer never holds it whole.
        const qsizetype held = buffer_.size() - pos_ - (stop == kWait ? 1 : 0);
        if (held >= kBlock) {
            piece = QByteArrayView(buffer_.constData() + pos_, held);
            pos_ += held;
            ends = false;
            inLine_ = true;
            return true;
        }
        fill();
    }
}

bool LineReader::next(QByteArray &line)
{
    bool tooLong = false;
    return nextWithin(line, kNoLimit, tooLong);
}

bool LineReader::nextWithin(QByteArray &line, qsizetype limit, bool &tooLong)
{
    QByteArrayView piece;
    bool ends = false;
    tooLong = false;
    if (!nextPiece(piece, ends))
        return false;
    line = piece.toByteArray();
    while (!ends && line.size() <= limit && nextPiece(piece, ends))
        line.append(piece);
    if (line.size() > limit) {
        tooLong = true;
        line.clear();
    }
    return true;
}

std::optional<QStringList> readLines(const QString &localPath, qsizetype maxLines, qsizetype lineLimit, bool *tooLong)
{
    if (tooLong)
        *tooLong = false;
    QFile f(localPath);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    LineReader reader(f);
    QStringList lines;
    QByteArray line;
    bool overLimit = false;
    while (lines.size() < maxLines && reader.nextWithin(line, lineLimit, overLimit) && !overLimit)
        lines << decode1252(line);
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    if (tooLong)
        *tooLong = overLimit;
    return lines;
}

bool writeWhole(const QString &localPath, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += encode1252(l) + "\r\n";
    return writeBytes(localPath, bytes);
}

bool writeBytes(const QString &localPath, const QByteArray &bytes)
{
    QSaveFile f(localPath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A small write only reaches the disk when flushed, and commit() does not see a
    // flush that failed: it would put the cut temporary file in the old one's place.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool appendLines(const QString &localPath, const QStringList &lines)
{
    const bool fresh = !QFileInfo(localPath).isFile();
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += encode1252(l) + "\r\n";
    QFile f(localPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (fresh && QFileInfo(localPath).isFile())
            QFile::remove(localPath);
        return false;
    }
    const qint64 before = f.size();
    bool ok = f.write(bytes) == bytes.size();
    ok = f.flush() && ok;
    f.close();
    ok = ok && f.error() == QFileDevice::NoError;
    if (!ok) {
        // No cut line stays behind for the next one to be glued to.
        if (fresh)
            QFile::remove(localPath);
        else
            QFile::resize(localPath, before);
    }
    return ok;
}

bool appendLine(const QString &localPath, const QString &line) { return appendLines(localPath, {line}); }

Stamp stampOf(const QString &localPath)
{
    const QFileInfo info(localPath);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch(), info.metadataChangeTime().toMSecsSinceEpoch()};
}

namespace {
// Target and action of each failure told and not yet cleared.
std::set<std::pair<QString, QString>> &failing()
{
    static std::set<std::pair<QString, QString>> failures;
    return failures;
}

FailureList *&listing()
{
    static FailureList *list = nullptr;
    return list;
}
} // namespace

bool failureToTell(const QString &what, const QString &action, bool written)
{
    if (written) {
        failing().erase({what, action});
        return false;
    }
    for (FailureList *list = listing(); list; list = list->outer_)
        if (!list->targets_.contains(what))
            list->targets_ << what;
    return failing().insert({what, action}).second;
}

bool failureToTell(const QString &what, bool written) { return failureToTell(what, QString(), written); }

bool unsaved(const QString &what) { return failing().count({what, QString()}) > 0; }

QStringList unsavedTargets()
{
    QStringList out;
    for (const auto &[what, action] : failing())
        if (action.isEmpty())
            out << what;
    return out;
}

FailureList::FailureList() : outer_(listing()) { listing() = this; }

FailureList::~FailureList() { listing() = outer_; }

} // namespace textfile
