/*
 * Reads and writes the calibration table as one settings item per entry, LE-major, and gives items
 * the file lacks their row's default.
 */
#include "maintenance/calibrationfile.h"

#include "files/datafolder.h"
#include "files/settingsfile.h"
#include "files/texttables.h"
#include "state/module1.h"

namespace calibration {

QString localPath() { return datafolder::localFile(QStringLiteral("Coefficients2.ini")); }

Loaded readFile(const QString &path)
{
    Loaded out;
    auto in = SettingsReader::fromFile(path);
    for (int le = 0; le < kLECount; ++le)
        for (int row = 0; row < kRows; ++row) {
            auto &entry = out.table[std::size_t(le)][std::size_t(row)];
            // Items are taken in order: a file of 100 items fills LE1 to LE6 and rows 0..9 of LE7,
            // and the other 20 take their default.
            if (auto item = in.readText()) {
                entry = *item;
            } else {
                entry = texttables::defaultCoefficient(row);
                ++out.defaulted;
            }
        }
    return out;
}

QStringList fileLines(const Table &table)
{
    SettingsWriter w;
    // Same LE-major order readFile reads, so a saved table reads back entry for entry.
    for (const Column &column : table)
        for (const QString &text : column)
            w.item(text);
    return w.lines();
}

} // namespace calibration
