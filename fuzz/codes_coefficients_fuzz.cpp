// Any bytes as SWord.inx (first byte even) or Coefficients2.ini (odd) go through the
// program's reader. A reset code read is a usable item and a code missing makes the file
// damaged; the calibration factors read are written back and read again unchanged (a
// control character never reaches the file).
#include "fuzzcheck.h"
#include "fuzzfiles.h"
#include "maintenance/calibrationfile.h"
#include "maintenance/resetcodes.h"
#include "platform/secrethash.h"
#include "files/settingsfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {
calibration::Loaded saveAndRead(const calibration::Table &table, const QString &local)
{
    SettingsWriter w;
    for (const QString &line : calibration::fileLines(table))
        w.text(line);
    check(w.lines().size() == 120);
    check(w.save(local));
    return calibration::readFile(local);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        const QString local = drivec::toLocal(resetcodes::codesFile());
        fuzzWrite(local, bytes);
        const resetcodes::Codes codes = resetcodes::readCodes(local);
        bool missing = false;
        for (const auto &code : codes.code) {
            missing = missing || !code;
            if (code)
                check(!code->isEmpty() && !storedSecretDamaged(*code));
        }
        check(codes.damaged == missing);
        check(fuzzRead(local) == bytes);
        return 0;
    }
    const QString local = calibration::localPath();
    fuzzWrite(local, bytes);
    const calibration::Loaded first = calibration::readFile(local);
    check(first.defaulted >= 0 && first.defaulted <= 120);
    const calibration::Loaded second = saveAndRead(first.table, local + QStringLiteral(".again"));
    check(second.defaulted == 0);
    // A text without control characters or double quotes comes back as it was read; the
    // others are stored once in the form they then keep.
    for (std::size_t le = 0; le < first.table.size(); ++le)
        for (std::size_t row = 0; row < first.table[le].size(); ++row) {
            const QString &text = first.table[le][row];
            if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c == QLatin1Char('"'); }))
                check(second.table[le][row] == text);
        }
    check(saveAndRead(second.table, local + QStringLiteral(".again")).table == second.table);
    return 0;
}
