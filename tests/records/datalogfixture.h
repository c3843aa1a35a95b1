#pragma once
// Datalogger files as the recorder writes them: a header line (time, date), a blank line,
// then one record a minute of the time, the date and 27 fields.
#include "platform/drivec.h"
#include "files/datafolder.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

namespace datalogfixture {

// A record with every field "000" (f11 "0000") but those given.
inline QString recording(const QString &heure, const QString &date, const QMap<int, QString> &fields = {})
{
    QStringList items{heure, date};
    for (int k = 0; k < 27; ++k)
        items << fields.value(k, k == 11 ? QStringLiteral("0000") : QStringLiteral("000"));
    return items.join(QLatin1Char(','));
}

inline QString minute(int n)
{
    return QStringLiteral("%1:%2:00").arg(n / 60, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0'));
}

// The header and `n` records from 00:01:00, each with the given fields.
inline QStringList jour(const QString &date, int n, const QMap<int, QString> &fields = {})
{
    QStringList lignes{QStringLiteral("00:00:41,") + date, QStringLiteral(" ")};
    for (int i = 1; i <= n; ++i)
        lignes << recording(minute(i), date, fields);
    return lignes;
}

inline QByteArray byteList(const QStringList &lignes)
{
    QByteArray b;
    for (const QString &l : lignes)
        b += l.toLatin1() + "\r\n";
    return b;
}

inline QString dossierStat() { return drivec::toLocal(datafolder::subFolderPath(QStringLiteral("Stat"))); }

// Writes Stat\<nom> and returns its local path.
inline QString ecrire(const QString &nom, const QByteArray &contenu)
{
    QDir().mkpath(dossierStat());
    const QString chemin = dossierStat() + QLatin1Char('/') + nom;
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenu);
    return chemin;
}

} // namespace datalogfixture
