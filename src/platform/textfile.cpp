#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cstring>
#include <set>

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

bool LineReader::next(QByteArray &line)
{
    constexpr qint64 kBlock = 64 * 1024;
    for (;;) {
        // The first CR or LF from pos_: memchr-speed scans for both.
        const char *begin = buffer_.constData() + pos_;
        const char *end = buffer_.constData() + buffer_.size();
        const char *lf = static_cast<const char *>(std::memchr(begin, '\n', std::size_t(end - begin)));
        const char *cr = static_cast<const char *>(std::memchr(begin, '\r', std::size_t((lf ? lf : end) - begin)));
        const char *stop = cr ? cr : lf;
        // A CR last in the buffer may be the first half of a CR LF still to come.
        if (stop && !(stop == cr && cr + 1 == end && !end_)) {
            line = buffer_.mid(pos_, stop - begin);
            pos_ += (stop - begin) + 1;
            if (stop == cr && cr + 1 < end && cr[1] == '\n')
                ++pos_;
            return true;
        }
        if (end_) {
            if (pos_ >= buffer_.size())
                return false;
            line = buffer_.mid(pos_);
            pos_ = buffer_.size();
            return true;
        }
        buffer_.remove(0, pos_);
        pos_ = 0;
        const QByteArray more = in_.read(kBlock);
        if (more.isEmpty())
            end_ = true;
        else
            buffer_.append(more);
    }
}

std::optional<QStringList> readLines(const QString &localPath)
{
    QFile f(localPath);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = decode1252(f.readAll());
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringList lines;
    QString cur;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << cur;
            cur.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            cur.append(c);
        }
    }
    if (!cur.isEmpty())
        lines << cur;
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

namespace {
std::set<QString> &failing()
{
    static std::set<QString> files;
    return files;
}
} // namespace

bool failureToTell(const QString &what, bool written)
{
    if (written) {
        failing().erase(what);
        return false;
    }
    return failing().insert(what).second;
}

} // namespace textfile
