#pragma once
// The activity log's tidying pass walked literally, one pass per removal: the yardstick
// for the viewer's own (tests and fuzzing; slow on long lists).
#include <QStringList>

inline void rangerHistoPasAPas(QStringList &l)
{
    qsizetype i = 3;
    while (i < l.size()) {
        const QString partie = l[i].mid(36);
        if (partie.isEmpty() || partie.indexOf(QLatin1Char('0')) == 7) {
            l.removeAt(i);
            i = 3;
            continue;
        }
        if (partie.size() >= 7 && partie[6] == QLatin1Char(' '))
            l[i] = l[i].left(36) + partie.left(6) + partie.mid(7);
        ++i;
    }
}
