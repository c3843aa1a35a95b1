#include "records/lecturetable.h"

#include "platform/textfile.h"
#include "files/settingsfile.h"

#include <QIODevice>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
const QString kVide;
constexpr int kPremiereLigneEnreg = 3;
constexpr int kColonneMarche = 17; // field f15, LE ON/OFF
constexpr int kColonnePuissance = 13; // field f11, PWRin
constexpr int kColonnePhase = 2; // field f0, the phase
constexpr int kPhaseMarche = 5;

QString nombreLocal(double v, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}
} // namespace

TableauDatalog::TableauDatalog() = default;

const QString &TableauDatalog::texte(int colonne, int ligne) const
{
    return dedans(colonne, ligne) && std::size_t(ligne) < lignes_.size() ? lignes_[std::size_t(ligne)].textes[std::size_t(colonne)]
                                                                          : kVide;
}

double TableauDatalog::valeur(int colonne, int ligne) const
{
    return dedans(colonne, ligne) && std::size_t(ligne) < lignes_.size() ? lignes_[std::size_t(ligne)].valeurs[std::size_t(colonne)]
                                                                          : 0.0;
}

void TableauDatalog::poser(int colonne, int ligne, const QString &texte)
{
    if (!dedans(colonne, ligne))
        return;
    if (std::size_t(ligne) >= lignes_.size()) {
        // Rows move when the table grows (each holds its texts by reference), so it grows by
        // doubling from what a file holds, not by a whole table's worth for a short file.
        lignes_.resize(std::size_t(ligne) + 1);
    }
    Ligne &l = lignes_[std::size_t(ligne)];
    l.textes[std::size_t(colonne)] = texte;
    const double v = settingsfile::leadingNumber(texte);
    l.valeurs[std::size_t(colonne)] = std::isfinite(v) ? v : 0.0;
}

void TableauDatalog::vider() { lignes_.clear(); }

LectureDatalog lireDatalog(QIODevice &in)
{
    LectureDatalog l;
    int numero = 0; // line number in the file
    int ligne = kPremiereLigneEnreg;
    textfile::LineReader lecteur(in);
    for (;;) {
        // Only a record's items are kept; the others of a long line are counted.
        settingsfile::ItemSplitter splitter(kItemsEnregistrement);
        bool blanche = false;
        if (!settingsfile::splitNextLine(lecteur, splitter, false, &blanche))
            break;
        ++numero;
        const QStringList &items = splitter.items();
        const int nombre = int(std::min<qsizetype>(splitter.count(), INT_MAX));
        if (numero == 1) {
            l.debut = items.value(0);
            l.date = items.value(1);
            l.table.poser(0, 1, l.debut);
            l.table.poser(1, 1, l.date);
            // The header holds the time and the date; a file that lost it begins with a record.
            if (nombre <= 2)
                continue;
            l.entetesAbsentes.push_back(numero);
        } else if (numero == 2) {
            // The header's blank line; anything else there is a record.
            if (blanche)
                continue;
            l.entetesAbsentes.push_back(numero);
        }
        if (ligne > TableauDatalog::kDerniereLigne) {
            l.tronque = true;
            break;
        }
        // One row per line: a short line leaves the rest of its row empty and extra items
        // are dropped, so one damaged line never shifts the records after it.
        if (nombre != kItemsEnregistrement)
            l.lignesAbimees.emplace_back(numero, nombre);
        for (int c = 0; c < int(items.size()); ++c)
            l.table.poser(c, ligne, items[c]);
        ++ligne;
    }
    l.vide = numero == 0;
    l.NbLignesDatalog = ligne;
    return l;
}

QString messageLectureDatalog(const QString &fichier, const LectureDatalog &lecture)
{
    QStringList parts;
    if (lecture.vide)
        parts << QStringLiteral("The file %1 is empty.").arg(fichier);
    if (!lecture.entetesAbsentes.empty()) {
        const bool deux = lecture.entetesAbsentes.size() > 1;
        parts << QStringLiteral("In %1 the header is a line with the start time and date, then a blank line; "
                                "%2 not, and %3 loaded as a record.")
                     .arg(fichier,
                          deux ? QStringLiteral("lines 1 and 2 are")
                               : QStringLiteral("line %1 is").arg(lecture.entetesAbsentes.front()),
                          deux ? QStringLiteral("each was") : QStringLiteral("was"));
    }
    if (!lecture.lignesAbimees.empty()) {
        QStringList lignes;
        const std::size_t montrees = std::min<std::size_t>(lecture.lignesAbimees.size(), 10);
        for (std::size_t i = 0; i < montrees; ++i)
            lignes << QStringLiteral("line %1 (%2 items)")
                          .arg(lecture.lignesAbimees[i].first)
                          .arg(lecture.lignesAbimees[i].second);
        if (montrees < lecture.lignesAbimees.size())
            lignes << QStringLiteral("%1 more").arg(lecture.lignesAbimees.size() - montrees);
        parts << QStringLiteral("In %1 a record holds %2 items; these do not: %3. Each was loaded in its own row, "
                                "missing items left empty and extra items dropped.")
                     .arg(fichier)
                     .arg(kItemsEnregistrement)
                     .arg(lignes.join(QStringLiteral(", ")));
    }
    if (lecture.tronque)
        parts << QStringLiteral("%1 holds more records than the table's %2: the loading stopped at row %3.")
                     .arg(fichier)
                     .arg(TableauDatalog::kDerniereLigne - kPremiereLigneEnreg + 1)
                     .arg(TableauDatalog::kDerniereLigne);
    return parts.join(QLatin1Char('\n'));
}

QStringList moisDatalog()
{
    return {QStringLiteral("Janvier"), QStringLiteral("Février"),  QStringLiteral("Mars"),
            QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
            QStringLiteral("Juillet"), QStringLiteral("Aout"),     QStringLiteral("Septembre"),
            QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
}

QStringList anneesDatalog(int anneeCourante)
{
    QStringList annees;
    for (int a = 2015; a <= std::max(2025, anneeCourante); ++a)
        annees << QString::number(a);
    return annees;
}

QStringList fichiersDuMois(QStringList noms, int mois, int annee)
{
    std::sort(noms.begin(), noms.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList gardes;
    for (const QString &nom : noms)
        if (settingsfile::leadingNumber(nom.mid(8, 2)) == mois && settingsfile::leadingNumber(nom.mid(11, 4)) == annee)
            gardes << nom;
    return gardes;
}

QString ligneListing(const TableauDatalog &table, int ligne)
{
    QString s = QStringLiteral("%1").arg(ligne, 4, 10, QLatin1Char('0')) + QStringLiteral("  ");
    for (int c = 0; c < kItemsEnregistrement; ++c)
        s += QStringLiteral("  ") + table.texte(c, ligne);
    return s;
}

QStringList consommation(const TableauDatalog &table, const QLocale &locale)
{
    QStringList lignes;
    double somme = 0; // as a real number: a damaged field cannot overflow it
    int compte = 0;
    for (int r = kPremiereLigneEnreg; r <= kDerniereLigneListee; ++r) {
        // LE ON/OFF is LE1's light-level control, the same in every LE's file: an LE that ran
        // on its own shows it by its phase.
        if (table.valeur(kColonneMarche, r) != 128 && table.valeur(kColonnePhase, r) != kPhaseMarche)
            continue;
        const QString &p = table.texte(kColonnePuissance, r);
        somme += double(settingsfile::toWhole(10 * table.valeur(kColonnePuissance, r)));
        ++compte;
        lignes << QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')) + QLatin1Char(' ') + p + QStringLiteral("  ") +
                      QString::number(somme, 'f', 0);
    }
    // Each figure with its unit, so that the four read apart.
    lignes << QString() << QString::number(compte) + QStringLiteral(" min")
           << nombreLocal(compte / 60.0, locale) + QStringLiteral(" h")
           << nombreLocal(somme / 60.0, locale) + QStringLiteral(" We.h")
           << nombreLocal(somme / 60.0 / 1000.0, locale) + QStringLiteral(" kWe.h");
    return lignes;
}
