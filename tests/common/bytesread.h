#pragma once
// What the process has read so far, in bytes (rchar of /proc/self/io): a test sees whether a
// step read a file, and how much of it.
#include <QByteArray>
#include <QFile>

inline qint64 bytesReadByProcess()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}
