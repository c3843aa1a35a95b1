#pragma once
// The calibration factors CoefLE of LE1 to LE8 as Coefficients2.ini of the data folder holds
// them: 120 entries, one a line, LE-major.
#include <QString>
#include <QStringList>

#include <array>

namespace calibration {

constexpr int kRows = 15;
using Column = std::array<QString, kRows>;
using Table = std::array<Column, 8>; // [LE index][row]

// Coefficients2.ini in the data folder, as a local path.
QString localPath();

// The 120 entries LE-major (rows 0..14 of LE1, then LE2, ...). Entries the file does not
// hold (missing, unreadable or short file) take their default and are counted.
struct Loaded {
    Table table{};
    int defaulted = 0;
};
Loaded readFile(const QString &localPath);

// One entry a line, each written to read back as that one item, so no later entry shifts.
QStringList fileLines(const Table &table);

} // namespace calibration
