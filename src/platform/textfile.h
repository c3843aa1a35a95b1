#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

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
// Append one line (with CR LF): open, append, close. False when it could not be written.
bool appendLine(const QString &localPath, const QString &line);

} // namespace textfile
