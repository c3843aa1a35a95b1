#pragma once
// One line of "a,a,a,..." of a given length in bytes, written a block at a time: a copy of the
// whole line in the bench would count as the memory of the readers it measures.
#include <QByteArray>
#include <QIODevice>

#include <algorithm>

inline bool writeLongLine(QIODevice &out, qint64 bytes)
{
    const QByteArray block = QByteArray("a,").repeated(32 * 1024);
    for (qint64 n = 0; n < bytes; n += block.size())
        if (out.write(block.left(qsizetype(std::min<qint64>(block.size(), bytes - n)))) < 0)
            return false;
    return true;
}
