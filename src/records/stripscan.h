#pragma once
// The saved day strips as the occupation viewer reads them: their dates, the time of a
// position on the strip, and the starts and ends of the runs found on one.
#include <QString>
#include <QStringList>

#include <functional>

// 480 twips an hour, 8 a minute, 11520 for the day.
constexpr int kTwipsHeure = 480;
constexpr int kTwipsMinute = 8;
constexpr int kFinJournee = 11519; // last position scanned
constexpr int kYScan = 150;
constexpr int kVertMarche = 65280; // &HFF00, pure green: the LE ran

// The time text of a position: a blank, the hours, "h", the minutes as two digits.
QString Calcul(int x);

// The date lines of the LE1 images among the names, newest first: a blank and YYYY.MM.DD.
QStringList lignesDates(const QStringList &nomsBmp);
// The date DD.MM.YYYY of a date line.
QString dateDeLigne(const QString &ligne);

// The edge lines of one strip, read through `couleur(x, y)` at y 150 for x = 1 to 11519.
QStringList balayerBande(const std::function<int(int x, int y)> &couleur);
