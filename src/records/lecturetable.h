#pragma once
// The datalogger viewer's table and what is read from it without widgets: loading a
// datalogger file, choosing files by month and year, the text listing, the consumption.
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QIODevice;

// The text table TableauDatalog: rows 0..3000, columns 0..30. Each cell keeps its text and
// the number that text begins with, read once when the cell is set.
class TableauDatalog {
public:
    static constexpr int kDerniereLigne = 3000;
    static constexpr int kColonnes = 31;

    TableauDatalog();
    // Outside the table a cell reads empty.
    const QString &texte(int colonne, int ligne) const;
    double valeur(int colonne, int ligne) const;
    void poser(int colonne, int ligne, const QString &texte);
    // Every cell empty.
    void vider();

private:
    static bool dedans(int colonne, int ligne)
    {
        return colonne >= 0 && colonne < kColonnes && ligne >= 0 && ligne <= kDerniereLigne;
    }
    struct Ligne {
        std::array<QString, kColonnes> textes;
        std::array<double, kColonnes> valeurs{};
    };
    // Rows past the last one set are empty: an empty table holds nothing.
    std::vector<Ligne> lignes_;
};

// Items of a record line: the time, the date and the fields f0 to f26.
constexpr int kItemsEnregistrement = 29;

// One datalogger file read into a fresh table. Row 1 holds the file's first two items;
// record n (from 0) fills row 3 + n, one row per line whatever the line holds.
struct LectureDatalog {
    TableauDatalog table;
    int NbLignesDatalog = 3; // the row after the last record
    QString debut; // first item: the time the file was begun
    QString date; // second item
    bool vide = false; // the file holds nothing
    bool tronque = false; // more records than the table's rows
    // Lines 1 and 2 that are not the header (time and date, then a blank line): each was
    // loaded as a record.
    std::vector<int> entetesAbsentes;
    // Record lines of another number of items: line number (1-based) and item count.
    std::vector<std::pair<int, int>> lignesAbimees;
};

LectureDatalog lireDatalog(QIODevice &in);
// What the user is told about a loading; empty when the file loaded as it should.
QString messageLectureDatalog(const QString &fichier, const LectureDatalog &lecture);

// The month names of the chooser, January first, and its years: 2015 to the given year
// (2025 at least).
QStringList moisDatalog();
QStringList anneesDatalog(int anneeCourante);
// The file names whose characters 9-10 read the month and 12-15 the year, sorted.
QStringList fichiersDuMois(QStringList noms, int mois, int annee);

// Row r of the listing: r as four digits, two blanks, then two blanks and the cell for
// each of columns 0 to 28.
QString ligneListing(const TableauDatalog &table, int ligne);
constexpr int kDerniereLigneListee = 1441;

// The consumption over rows 3 to 1441: a line per row in which the LE ran, its LE ON/OFF
// field 128 or its phase 5 (row, power field, running sum of ten times the power), an empty
// line, then the count in minutes, the hours, the energy in We.h and in kWe.h, each number
// as the locale writes it followed by its unit.
QStringList consommation(const TableauDatalog &table, const QLocale &locale = QLocale());
