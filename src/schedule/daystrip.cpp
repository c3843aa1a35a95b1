/*
 * Turns strip positions in twips into clock texts and back, checks and defaults schedule edges,
 * and places edge labels and the clock marker. ligneLecture works its read-out figures into the
 * shared M1 arrays before formatting one slot's line, and lecturesDuree calls it for each slot it
 * shows. dateImagesPlusRecente reads the saved image names and returns the newest valid date.
 */
#include "schedule/daystrip.h"

#include "files/settingsfile.h"
#include "state/module1.h"

#include <QDate>

namespace daystrip {

namespace {
// Division rounding down, also for positions left of midnight.
constexpr int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Pads 0 to 9 with a leading zero; a negative or larger value is left as it is, so -1 stays "-1".
QString deuxChiffres(int n) { return n >= 0 && n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n); }

// Fractional twips are made whole through settingsfile::toWhole.
int asTwips(double v) { return int(settingsfile::toWhole(v)); }
} // namespace

// Adding 2 and then truncating to a multiple of 5 does the rounding: 57 gives 59 and then 55, 58
// gives 60.
int Decodage_base_60(int minutesBrutes)
{
    // 0-2 -> 0, 3-7 -> 5, ..., 53-57 -> 55, 58 and 59 -> 60.
    return (minutesBrutes + 2) / 5 * 5;
}

// Example: x 8150 gives h 16 and r 470, so c is 97 and m is 58. That rounds to 60, and the label
// carries to "17:00". For x -10, floorDiv gives h -1 and r 470, which carries to "00:00".
TexteBord texteBord(int x)
{
    int h = floorDiv(x, kHeure);
    const int r = x - kHeure * h; // 0..479
    const int c = 100 * r / kHeure; // hundredths of the hour, truncated
    const int m = 6 * c / 10; // raw minutes from the hundredths
    // Going through hundredths can land below the true minute: r 180 is 22.5 minutes, yet it gives
    // m 22 and "20".
    int minutes = Decodage_base_60(m);
    if (minutes == 60) {
        ++h;
        minutes = 0;
    }
    return {deuxChiffres(h), deuxChiffres(minutes)};
}

// Edges must be in ascending order: a falling edge gives a negative gap and fails. {1, 237}
// passes, {1, 236} fails.
bool bordsDansLimites(std::span<const int> bords)
{
    if (bords.empty() || bords.front() < 1 || bords.back() > 11499)
        return false;
    for (std::size_t e = 1; e < bords.size(); ++e)
        if (bords[e] - bords[e - 1] < 236)
            return false;
    return true;
}

std::array<int, 4> planDefauts() { return {2400, 3840, 7680, 9120}; }

std::array<int, 2> asymDefauts(bool capteursLFC2, const QString &heureDebut, const QString &minuteDebut,
                               const QString &heureFin, const QString &minuteFin)
{
    if (!capteursLFC2)
        return {7680, 9120};
    using settingsfile::leadingNumber;
    // Example: 16:30 gives 480 x 16 + 8 x 30 = 7920.
    return {asTwips(kHeure * leadingNumber(heureDebut) + kMinute * leadingNumber(minuteDebut)),
            asTwips(kHeure * leadingNumber(heureFin) + kMinute * leadingNumber(minuteFin))};
}

int xEtiquette(std::span<const int> bords, std::size_t e)
{
    // e must be below bords.size(). Example: for {2400, 2800}, edge 0 is 400 from the next edge,
    // so its label starts at 1970.
    const int t = bords[e];
    const bool proche = e + 1 < bords.size() ? bords[e + 1] - t < 466 : t > 10999;
    return proche ? t - 430 : t + 30;
}

int PositionHorloge(const QString &heureDuJour)
{
    const QStringList parts = heureDuJour.split(QLatin1Char(':'));
    bool okH = false, okM = false;
    const int hh = parts.size() >= 2 ? parts[0].trimmed().toInt(&okH) : 0;
    const int mm = parts.size() >= 2 ? parts[1].trimmed().toInt(&okM) : 0;
    // Only the first two fields are read, and seconds are ignored. Fewer than two fields leave okH
    // false, which gives midnight.
    if (!okH || !okM || hh < 0 || hh > 23 || mm < 0 || mm > 59)
        return kHeure + 235;
    // Example: "12:34:56" gives 13 x 480 + 235 + 272 = 6747.
    return (hh + 1) * kHeure + 235 + mm * kMinute;
}

QString champ(long long n, int width)
{
    const QString digits = QString::number(n);
    // Example: champ(7, 2) is "07" and champ(12345, 4) is "2345".
    if (digits.size() >= width)
        return digits.right(width);
    return QString(width - digits.size(), QLatin1Char('0')) + digits;
}

QString ligneLecture(int s)
{
    const auto slot = std::size_t(s);
    // Hours of any length: a run of 256 h or more shows its true hours.
    M1.OpDureeHeures[slot] = M1.DureeEcoulee[slot] / 60;
    M1.OpDureeRestH[slot] = floorDiv(M1.DureeTotale[slot], 60);
    M1.OpDureeRestM[slot] = u8(M1.DureeTotale[slot] - 60 * M1.OpDureeRestH[slot]);
    int minute = M1.OpDureeMinute[slot];
    // A minute past 59 reads 0 for slot 0 and 59 for every other slot.
    if (minute > 59)
        minute = s == 0 ? 0 : 59;
    const QString ecoule = champ(M1.OpDureeHeures[slot], 4) + QStringLiteral(" h ") + champ(minute, 2);
    if (M1.DureeToutes[slot] == 1)
        return ecoule + QStringLiteral("    [") + champ(M1.OpDureeRestH[slot], 4) + QStringLiteral(" h ") +
               champ(M1.OpDureeRestM[slot], 2) + QLatin1Char(']');
    // A slot that is neither armed nor idle with nothing launched gives an empty text, so
    // lecturesDuree skips it.
    if (M1.DureeToutes[slot] == 0 && M1.OpDureeLancee[slot] == 0 && M1.PhaseLE[slot] == 0)
        return ecoule + QStringLiteral("    [0000 h 00]");
    return {};
}

QList<LigneLecture> lecturesDuree(const std::function<bool(int le)> &portOuvert)
{
    QList<LigneLecture> lignes;
    auto ajouter = [&lignes](int slot, int y) {
        const QString texte = ligneLecture(slot);
        // A line is kept only when its display flag is 1 and ligneLecture gave text.
        if (M1.OpDureeAffichage[std::size_t(slot)] == 1 && !texte.isEmpty())
            lignes.append({y, texte});
    };
    if (M1.LEDuree == 8) {
        ajouter(8, 500);
        return lignes;
    }
    for (int s = 0; s < kLECount; ++s)
        if (portOuvert(s) && M1.DemarrageToutesEnCours == 0)
            ajouter(s, 500 + 720 * s);
    return lignes;
}

QString dateImagesPlusRecente(const QStringList &noms)
{
    QString plusRecente, cle;
    for (const QString &nom : noms) {
        // Characters 11 and 12 must read "02". The separator at index 10 is not checked.
        if (nom.size() < 13 || nom.mid(11, 2) != QLatin1String("02"))
            continue;
        const QString date = nom.left(10);
        // Only a real date counts: a stray name must not hide the day's images.
        if (!QDate::fromString(date, QStringLiteral("dd.MM.yyyy")).isValid())
            continue;
        // The date is turned into YYYYMMDD order, so comparing the strings compares the dates. An
        // equal date keeps the first name found.
        const QString c = date.mid(6, 4) + date.mid(3, 2) + date.left(2);
        if (c > cle) {
            cle = c;
            plusRecente = date;
        }
    }
    return plusRecente;
}

} // namespace daystrip
