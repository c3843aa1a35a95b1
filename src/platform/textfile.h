#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;

// Single-byte text files (Windows-1252) with CR LF line ends.
namespace textfile {

// A character the code page has no byte for becomes "?": a text bound for a file is
// checked with fits1252 first.
QByteArray encode1252(const QString &text);
// True when every character of the text has its byte in Windows-1252.
bool fits1252(QStringView text);
QString decode1252(const QByteArray &bytes);

// The lines of a file (CR LF, LF or CR ends; the last line need not end), or nothing
// when it cannot be read.
std::optional<QStringList> readLines(const QString &localPath);
// Write a file whole: to a temporary file renamed over the old one, so a crash never
// leaves half a file. Each line ends in CR LF. False when it could not be written.
bool writeWhole(const QString &localPath, const QStringList &lines);
// The same for bytes as they are.
bool writeBytes(const QString &localPath, const QByteArray &bytes);
// Append lines (each with CR LF) to a file, creating it when missing: open, append, close.
// False when they could not be written; the file is then left as it was (cut back to its
// former length, or removed when it was new), so it only ever holds whole lines.
bool appendLines(const QString &localPath, const QStringList &lines);
bool appendLine(const QString &localPath, const QString &line);

// Whether a write's result is a failure to tell now: true for the first failure of a file
// (or printer, or any named target) since it was last written; a write that succeeds
// clears it. So each failure is told once, until a write succeeds again.
bool failureToTell(const QString &what, bool written);

// The lines of a device, read in large blocks (QIODevice::readLine grows its buffer for
// every line). A line ends at CR LF, LF or CR and comes without its end; the last line
// need not end.
class LineReader {
public:
    explicit LineReader(QIODevice &in) : in_(in) {}
    bool next(QByteArray &line);

private:
    QIODevice &in_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool end_ = false;
};

} // namespace textfile
