/*
 * Builds the datalogger's text without any window. Each of the 27 fields of a record line is made
 * from a rule and the Valeurs member named in a table, so the line's layout is fixed by that
 * table. An unticked field still writes zeros, which keeps the field count the same on every line.
 * Day-file headers, file names and the choice file's 27 lines of "0" or "1" are written and read
 * here too.
 */
#include "records/datalogline.h"

#include "platform/clock.h"
#include "platform/textfile.h"
#include "files/settingsfile.h"


namespace datalog {

namespace {
// Each rule turns one caption, or a number in Valeurs, into a field's text.
enum class Regle {
    Phase, // the phase as three digits
    R3, // row caption, "---" as "0"
    Vide, // no source: always "000"
    Pwr, // four digits, no "---" test
    R12, // the LFC-2 reference
    Trois, // padded to three digits
    Nombre, // the number as it stands
};

struct Source {
    Regle regle;
    // The Valeurs member the field reads; null for fields with no caption.
    QString Valeurs::*texte = nullptr;
};

// Field i of a record: its rule and the caption it reads.
const std::array<Source, kChamps> kChampsTable = {{
    {Regle::Phase},
    {Regle::R3, &Valeurs::lpc},
    {Regle::R3, &Valeurs::lfc},
    {Regle::R3, &Valeurs::lfc2},
    {Regle::R3, &Valeurs::lfc3},
    {Regle::Vide},
    {Regle::R3, &Valeurs::vis},
    {Regle::R3, &Valeurs::ir},
    {Regle::R3, &Valeurs::rh},
    {Regle::R3, &Valeurs::mat},
    {Regle::R3, &Valeurs::sht},
    {Regle::Pwr, &Valeurs::pwrIn},
    {Regle::R12, &Valeurs::refCal},
    {Regle::Trois, &Valeurs::h1},
    {Regle::Trois, &Valeurs::h2},
    {Regle::Nombre},
    {Regle::Trois, &Valeurs::diff},
    {Regle::Trois, &Valeurs::diffNorme},
    {Regle::Vide}, {Regle::Vide}, {Regle::Vide}, {Regle::Vide}, {Regle::Vide},
    {Regle::Vide}, {Regle::Vide}, {Regle::Vide}, {Regle::Vide},
}};

const QString kVide = QStringLiteral("000");

// A field is one item of the line: a decimal comma becomes a point.
QString unItem(QString s) { return s.replace(QLatin1Char(','), QLatin1Char('.')); }
} // namespace

QString complete(const QString &text, int width)
{
    // "7" at width 3 gives "007"; "1234" stays "1234".
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

QString champR3(const QString &caption)
{
    // Only a caption ending in "---" reads as 0: "5" gives "005", "--" gives "0--".
    if ((kVide + caption).right(3) == QLatin1String("---"))
        return QStringLiteral("0");
    return complete(caption, 3);
}

QString champR12(const QString &caption)
{
    if (!caption.startsWith(QLatin1Char('[')))
        return complete(caption, 3);
    const auto n = caption.size();
    // "[12]" has four characters and gives "12"; "[1234]" is longer than five and stays whole,
    // brackets included.
    if (n >= 3 && n <= 5)
        return caption.mid(1, n - 2);
    return caption;
}

QString champ(int i, bool coche, const Valeurs &v)
{
    if (i < 0 || i >= kChamps)
        return kVide;
    const Source &s = kChampsTable[std::size_t(i)];
    // An unticked field still takes its place: "0000" for the power field, "000" for all others.
    if (!coche)
        return s.regle == Regle::Pwr ? QStringLiteral("0000") : kVide;
    // Fields with no caption member read an empty text, which padding turns into zeros.
    const QString texte = s.texte ? v.*(s.texte) : QString();
    switch (s.regle) {
    case Regle::Phase:
        return complete(QString::number(v.phase), 3);
    case Regle::R3:
        // Commas become points after the rule, so a decimal comma cannot split the field in the
        // comma-separated line.
        return unItem(champR3(texte));
    case Regle::Vide:
        return kVide;
    case Regle::Pwr:
        return unItem(complete(texte, 4));
    case Regle::R12:
        return unItem(champR12(texte));
    case Regle::Trois:
        return unItem(complete(texte, 3));
    case Regle::Nombre:
        // etatOnOff as a bare number, without padding.
        return QString::number(v.etatOnOff);
    }
    return kVide;
}

QString EnregDatalog(const QString &heure, const QString &date, const Valeurs &v, const Coches &coches)
{
    // Time and date lead, then the 27 fields: 29 comma-separated items.
    QStringList items{heure, date};
    for (int i = 0; i < kChamps; ++i)
        items << champ(i, coches[std::size_t(i)], v);
    return items.join(QLatin1Char(','));
}

QStringList enTete(const QString &heure, const QString &date)
{
    // The second line holds a single space.
    return {heure + QLatin1Char(',') + date, QStringLiteral(" ")};
}

QString nomFichier(int le, const QDate &jour)
{
    return QStringLiteral("LE-") + QString::number(le) + QLatin1Char('_') + dateForFileName(jour) +
           QStringLiteral(".cvs");
}

QStringList lignesCoches(const Coches &coches)
{
    QStringList lignes;
    for (bool c : coches)
        lignes << (c ? QStringLiteral("1") : QStringLiteral("0"));
    return lignes;
}

Coches lireCoches(const QStringList &lignes)
{
    Coches coches{};
    // Only the first 27 lines count; missing lines leave their boxes off.
    for (int i = 0; i < kChamps && i < lignes.size(); ++i) {
        const auto n = settingsfile::toNumber(settingsfile::splitItems(lignes[i]).value(0));
        // A line is on only when its first item parses as a number equal to 1; any other number,
        // or no number, is off.
        coches[std::size_t(i)] = n && *n == 1.0;
    }
    return coches;
}

std::optional<Coches> lireFichierCoches(const QString &localPath)
{
    if (const auto lignes = textfile::readLines(localPath, kChamps))
        return lireCoches(*lignes);
    return std::nullopt;
}

bool ajouterLignes(const QString &localPath, const QStringList &lignes) { return textfile::appendLines(localPath, lignes); }

} // namespace datalog
