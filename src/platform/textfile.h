#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;

// Single-byte text files (Windows-1252) with CR LF line ends.
namespace textfile {

QByteArray encode1252(const QString &text);
QString decode1252(const QByteArray &bytes);

// The lines of a file (CR LF, LF or CR ends; the last line need not end), or nothing
// when it cannot be read.
std::optional<QStringList> readLines(const QString &localPath);
// Write a file whole: to a temporary file renamed over the old one, so a crash never
// leaves half a file. Each line ends in CR LF. False when it could not be written.
bool writeWhole(const QString &localPath, const QStringList &lines);
// The same for bytes as they are.
bool writeBytes(const QString &localPath, const QByteArray &bytes);
// Append one line (with CR LF): open, append, close. False when it could not be written.
bool appendLine(const QString &localPath, const QString &line);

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
