/*
 * Turns saved strip names and strip pixels into text lines: LE1 image dates, the clock time of a
 * position, and green run edges. balayerBande scans one row, stamping each entry into and exit
 * from the run colour with Calcul's time.
 */
#include "records/stripscan.h"

#include <algorithm>

QString Calcul(int x)
{
    // Example: x 1000 gives 1000/480 = 2 hours and (1000 - 960)/8 = 5 minutes, so " 2h05".
    const int heures = x / kTwipsHeure;
    const int minutes = (x - kTwipsHeure * heures) / kTwipsMinute;
    return QStringLiteral(" %1h%2").arg(heures).arg(minutes, 2, 10, QLatin1Char('0'));
}

QStringList lignesDates(const QStringList &nomsBmp)
{
    QStringList lignes;
    for (const QString &nom : nomsBmp)
        if (nom.mid(11, 2) == QLatin1String("02"))
            lignes << QLatin1Char(' ') + nom.mid(6, 4) + QLatin1Char('.') + nom.mid(3, 2) + QLatin1Char('.') + nom.left(2);
    // YYYY.MM.DD sorts as dates do, so reversing puts the newest first.
    std::sort(lignes.begin(), lignes.end());
    std::reverse(lignes.begin(), lignes.end());
    return lignes;
}

QString dateDeLigne(const QString &ligne)
{
    return ligne.right(2) + QLatin1Char('.') + ligne.mid(6, 2) + QLatin1Char('.') + ligne.mid(1, 4);
}

QStringList balayerBande(const std::function<int(int x, int y)> &couleur)
{
    QStringList lignes;
    bool enMarche = false;
    for (int x = 1; x <= kFinJournee; ++x) {
        const int c = couleur(x, kYScan);
        if (!enMarche && c == kVertMarche) {
            lignes << QString::number(x) + QStringLiteral("  H= ") + QString::number(kVertMarche) +
                          QStringLiteral("      ") + Calcul(x);
            enMarche = true;
        } else if (enMarche && c != kVertMarche) {
            lignes << QString::number(x) + QStringLiteral("  L= ") + QString::number(c) + QStringLiteral("  ") + Calcul(x);
            enMarche = false;
        }
    }
    return lignes;
}
