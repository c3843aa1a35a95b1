#pragma once
// The datalogger's two file formats without any window: the record line of one light
// engine, the header of a day file, the file's name, and the choice file of 27 boxes.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace datalog {

constexpr int kChamps = 27;

// The fields chosen for one light engine: true = the field carries its value.
using Coches = std::array<bool, kChamps>;

// What one record shows: the LE's phase and row captions of the main window, and LE1's
// light-level values (the same in every LE's record).
struct Valeurs {
    int phase = 0;
    QString lpc, lfc, lfc2, lfc3, vis, ir, rh, mat, sht; // row captions, "---" until a frame came
    QString pwrIn; // "PWR in"
    QString refCal; // LFC-2 reference "[n]"
    QString h1, h2; // LE1's thresholds as typed
    QString diff, diffNorme;
    int etatOnOff = 0; // 0 or 128
};

// The caption fields: the last three characters of "000" and the caption, "---" read as
// "0". A caption longer than three characters is kept whole.
QString champR3(const QString &caption);
// The LFC-2 reference: "[n]" gives n; a caption without "[" is padded as above.
QString champR12(const QString &caption);
// The text padded with zeros to `width` characters; a longer text is kept whole.
QString complete(const QString &text, int width);

// Field i (0..26) of a record, its box ticked or not.
QString champ(int i, bool coche, const Valeurs &v);
// The record line: time, date and the 27 fields, comma-separated.
QString EnregDatalog(const QString &heure, const QString &date, const Valeurs &v, const Coches &coches);
// The two lines that begin a day file.
QStringList enTete(const QString &heure, const QString &date);
// "LE-3_13.12.2026.cvs" for LE number 3 (1..8).
QString nomFichier(int le, const QDate &jour);

// The 27 lines of a choice file, "0" or "1".
QStringList lignesCoches(const Coches &coches);
// A choice file's lines as boxes: a line reading 1 is on; a line that is missing or no
// number is off.
Coches lireCoches(const QStringList &lignes);
// The same from the choice file at a local path, its first 27 lines read bounded; nothing
// when it cannot be read.
std::optional<Coches> lireFichierCoches(const QString &localPath);

// Appends the lines (CR LF) to a file, creating it when missing. A write that fails leaves
// the file as it was: cut back to its former length, or removed when it was new.
bool ajouterLignes(const QString &localPath, const QStringList &lignes);

} // namespace datalog
