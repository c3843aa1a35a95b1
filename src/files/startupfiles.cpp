/*
 * Runs the start-up's settings-file steps: each tests whether its file is in the data folder, then
 * either reads it with SettingsReader or writes its default lines with SettingsWriter and reports
 * the outcome as a FileStep or a struct derived from it. Most readers go through LineValues, which
 * takes one value a line and flags damage instead of stopping; the plain-reader steps read item by
 * item and flag only a failed read. Values go into M1 or into the returned struct. Scratch carries
 * the last value read from Consigne.ini and ConsSliderLCF.ini to SHTConsigne.ini, so its fallback
 * needs those two steps to run first.
 */
#include "files/startupfiles.h"

#include "files/parambloc.h"
#include "platform/drivec.h"
#include "files/datafolder.h"
#include "files/settingsfile.h"
#include "files/texttables.h"

#include <cmath>

namespace startupfiles {

namespace {


// Reads a file of one value a line for the steps that must never stop on a damaged file:
// each value comes from its own line, an extra item on a line (a comma) is dropped, and
// whatever cannot be read is reported and left to the caller's default.
class LineValues {
public:
    // A file that cannot be opened gives a reader that has already failed, so every read returns
    // nothing and damaged() is true from the start.
    explicit LineValues(const QString &localPath) : r_(SettingsReader::fromFile(localPath)) {}

    // Each value read also drops whatever else its line holds, so an extra comma on one line never
    // moves the later values onto the wrong lines.
    std::optional<QString> text() { return after(r_.readText()); }
    std::optional<double> number() { return after(r_.readNumber()); }
    std::optional<int> integer(int lo, int hi) { return after(r_.readInt(lo, hi)); }
    // The whole line is taken at once, so there is nothing left to skip; a comma on the line or a
    // missing line still counts as damage.
    std::optional<QString> wholeLine()
    {
        bool split = false;
        auto v = r_.readWholeLine(&split);
        if (!v || split)
            damaged_ = true;
        return v;
    }
    // Covers damage this class saw (missing values, dropped items) and failures only the reader
    // knows of, such as an unopened file or an over-long line.
    bool damaged() const { return damaged_ || r_.failed(); }

private:
    template <typename T>
    std::optional<T> after(std::optional<T> v)
    {
        if (!v)
            damaged_ = true;
        if (r_.skipRestOfLine() > 0)
            damaged_ = true;
        return v;
    }
    SettingsReader r_;
    bool damaged_ = false;
};

// Whole values print without a point and others with up to 15 significant digits: 8.0 gives "8"
// and 2.5 gives "2.5". The 1e15 bound keeps the cast to long long in range.
QString numberText(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15);
}

bool present(const QString &name) { return datafolder::isPresent(datafolder::filePath(name)); }

// created and writeFailed are always opposites here, and present stays false.
FileStep writeDefault(const QString &name, const SettingsWriter &content)
{
    FileStep s;
    s.created = content.save(datafolder::localFile(name));
    s.writeFailed = !s.created;
    return s;
}

// A file that is there is neither read nor checked; only a missing one gets the default content.
FileStep ensure(const QString &name, const SettingsWriter &content)
{
    if (present(name)) {
        FileStep s;
        s.present = true;
        return s;
    }
    return writeDefault(name, content);
}

// Copies the FileStep part into a fresh Result, so every other field keeps its struct default.
template <typename Result>
Result created(const FileStep &s)
{
    Result r;
    static_cast<FileStep &>(r) = s;
    return r;
}

} // namespace

// F1 ---------------------------------------------------------------------------------

Param4LogStartFile readParam4LogStart(const QString &localPath)
{
    Param4LogStartFile f;
    // Only called for a file that exists, so present is set before anything is read.
    f.present = true;
    Param4LogStart &v = f.values;
    LineValues in(localPath);
    // A line that is missing, no number, or outside 0..255 leaves the field at its default and
    // marks damage.
    auto byte = [&](u8 &to) {
        if (auto x = in.integer(0, 255))
            to = static_cast<u8>(*x);
    };
    for (auto &c : v.Check1)
        byte(c);
    for (auto &c : v.Check7)
        byte(c);
    byte(v.Check2);
    byte(v.Check3);
    for (auto &c : v.Option1)
        byte(c);
    for (u8 *c : {&v.Check18, &v.Check5, &v.Check6, &v.Check8, &v.Check9, &v.Check10, &v.Check11, &v.Check12,
                  &v.Check13, &v.Check14, &v.Check16})
        byte(*c);
    // The name is kept whole even when it holds a comma, so that the lines after it stay
    // in their places; the file is still reported as damaged.
    if (auto name = in.wholeLine())
        v.Text2 = *name;
    for (auto &c : v.VScroll)
        byte(c);
    for (auto &c : v.Check4)
        byte(c);
    byte(v.Check15);
    byte(v.Check17);
    u8 repeated = 0;
    byte(repeated);
    byte(repeated);
    f.damaged = in.damaged();
    return f;
}

bool writeParam4LogStart(const QString &localPath, const Param4LogStart &v)
{
    SettingsWriter w;
    // text rather than number, so each value goes out bare: 1 is written as "1", not " 1 ".
    auto put = [&w](int value) { w.text(QString::number(value)); };
    for (u8 c : v.Check1)
        put(c);
    for (u8 c : v.Check7)
        put(c);
    put(v.Check2);
    put(v.Check3);
    for (u8 c : v.Option1)
        put(c);
    for (u8 c : {v.Check18, v.Check5, v.Check6, v.Check8, v.Check9, v.Check10, v.Check11, v.Check12, v.Check13,
                 v.Check14, v.Check16})
        put(c);
    // item quotes the name when it holds a comma or edge blanks, and the whole-line read drops
    // those quotes again.
    w.item(v.Text2);
    for (u8 c : v.VScroll)
        put(c);
    for (u8 c : v.Check4)
        put(c);
    put(v.Check15);
    for (int i = 0; i < 3; ++i)
        put(v.Check17);
    return w.save(localPath);
}

Param4LogStartFile loadParam4LogStart()
{
    const QString name = QStringLiteral("Param4LogStart.ini");
    if (present(name))
        return readParam4LogStart(datafolder::localFile(name));
    // A missing file returns the default values just written, whether or not the write worked.
    Param4LogStartFile f;
    f.created = writeParam4LogStart(datafolder::localFile(name), f.values);
    f.writeFailed = !f.created;
    return f;
}

// F2 ---------------------------------------------------------------------------------

namespace {
const QString kConsignePW2 = QStringLiteral("ConsignePW2.ini");

// Reads the eight setpoints; `fallback` gives the value of an unreadable line.
template <typename Fallback>
bool readConsignePW2(Fallback fallback)
{
    LineValues in(datafolder::localFile(kConsignePW2));
    // The range is that of the i16 field; an out-of-range value is handed to fallback like an
    // unreadable one.
    for (int le = 0; le < kLECount; ++le) {
        if (auto v = in.integer(-32768, 32767))
            M1.ConsignePW[le] = static_cast<i16>(*v);
        else
            fallback(le);
    }
    return in.damaged();
}
} // namespace

ConsignePW2File loadConsignePW2()
{
    if (!present(kConsignePW2)) {
        // Each line is written in print form, " 50 ".
        SettingsWriter w;
        for (int le = 0; le < kLECount; ++le)
            w.number(50);
        auto f = created<ConsignePW2File>(writeDefault(kConsignePW2, w));
        // Every setpoint and the slider take 50 even when the default file could not be written.
        for (int le = 0; le < kLECount; ++le)
            M1.ConsignePW[le] = 50;
        f.slider = 50;
        return f;
    }
    ConsignePW2File f;
    f.present = true;
    f.damaged = readConsignePW2([](int le) { M1.ConsignePW[le] = 50; });
    // The slider follows the first LE's setpoint, whether that value was read or fell back to 50.
    f.slider = M1.ConsignePW[0];
    return f;
}

FileStep rereadConsignePW2()
{
    FileStep f;
    f.present = present(kConsignePW2);
    // The fallback does nothing, so an unreadable line keeps the value already in M1; a missing
    // file fails at once, marks damage and changes nothing.
    f.damaged = readConsignePW2([](int) {});
    return f;
}

// F3 ---------------------------------------------------------------------------------

namespace {
const QString kAdressesFenetresStart = QStringLiteral("AdressesFenetresStart.ini");
}

bool writeAdressesFenetresStart()
{
    SettingsWriter w;
    // Two edges in print form, then four empty lines, six lines in all.
    w.number(M1.GaucheFenetreStart).number(M1.HautFenetreStart).text(QString(), 4);
    return w.save(datafolder::localFile(kAdressesFenetresStart));
}

FileStep loadAdressesFenetresStart()
{
    FileStep f;
    if (!present(kAdressesFenetresStart)) {
        f.created = writeAdressesFenetresStart();
        f.writeFailed = !f.created;
        return f;
    }
    f.present = true;
    // An unreadable edge keeps its value, which is what the default file would hold.
    LineValues in(datafolder::localFile(kAdressesFenetresStart));
    if (auto v = in.integer(INT_MIN, INT_MAX))
        M1.GaucheFenetreStart = *v;
    if (auto v = in.integer(INT_MIN, INT_MAX))
        M1.HautFenetreStart = *v;
    // The four empty lines of the default file read back as 0, so a default file is not reported
    // damaged.
    for (int unused = 0; unused < 4; ++unused)
        in.number();
    f.damaged = in.damaged();
    return f;
}

// F4 ---------------------------------------------------------------------------------

FileStep loadLevelLFC2b()
{
    const QString name = QStringLiteral("Level.LFC2b.ini");
    // A missing file leaves the M1 values untouched.
    if (!present(name))
        return writeDefault(name, SettingsWriter().text(QStringLiteral("0"), 17));
    FileStep f;
    f.present = true;
    LineValues in(datafolder::localFile(name));
    for (int le = 0; le < kLECount; ++le)
        M1.CalLFC2Texte[le] = in.text().value_or(QStringLiteral("0"));
    for (int le = 0; le < kLECount; ++le)
        M1.CalLFC2[le] = static_cast<u8>(in.integer(0, 255).value_or(0));
    f.damaged = in.damaged();
    return f;
}

// F5 ---------------------------------------------------------------------------------

LevelLFC3bFile loadLevelLFC3b()
{
    const QString name = QStringLiteral("Level.LFC3b.ini");
    if (!present(name)) {
        SettingsWriter w;
        // Besides the zeros, the default file holds the hours and minutes as "08", "00", "21",
        // "30".
        w.text(QStringLiteral("0"), 18)
            .text(QStringLiteral("08"))
            .text(QStringLiteral("00"))
            .text(QStringLiteral("21"))
            .text(QStringLiteral("30"))
            .text(QStringLiteral("0"));
        return created<LevelLFC3bFile>(writeDefault(name, w));
    }
    LevelLFC3bFile f;
    f.present = true;
    LineValues in(datafolder::localFile(name));
    // The window stores these lines as typed: a number comes as its decimal text, anything
    // else as the text itself.
    auto textOr = [&in](const QString &fallback) {
        // Example: the default "08" reads as the number 8 and comes back as "8", "00" as "0", and
        // an empty item as "0"; text that is no number is kept as it stands.
        const auto t = in.text();
        if (!t)
            return fallback;
        const auto v = settingsfile::toNumber(*t);
        return v ? numberText(*v) : *t;
    };
    for (int le = 0; le < kLECount; ++le) {
        // The thresholds lie interleaved, H1 then H2 for each LE in turn.
        M1.SeuilH1LE[le] = textOr(QStringLiteral("0"));
        M1.SeuilH2LE[le] = textOr(QStringLiteral("0"));
    }
    // Each window text falls back on its own default when its line cannot be read.
    for (QString &t : f.text)
        t = textOr(t);
    in.text(); // line 23, not used
    f.damaged = in.damaged();
    return f;
}

// F6 ---------------------------------------------------------------------------------

StatusHalogenFile loadStatusHalogen()
{
    const QString name = QStringLiteral("StatusHalogen.ini");
    if (!present(name))
        return created<StatusHalogenFile>(writeDefault(name, SettingsWriter().text(QStringLiteral("0"), 18)));
    StatusHalogenFile f;
    f.present = true;
    LineValues in(datafolder::localFile(name));
    for (int line = 1; line <= 18; ++line) {
        const int entry = line <= 10 ? line : line + 7;
        M1.LignesFichierEtat[entry] = in.text().value_or(QStringLiteral("0"));
    }
    bool badValue = false;
    for (int k = 0; k < 6; ++k) {
        const auto on = settingsfile::toBool(M1.LignesFichierEtat[k + 1]);
        // A text that is no number is counted as damage even though the reader itself did not
        // fail.
        badValue |= !on;
        f.mnuLPActive[k] = on.value_or(false);
    }
    // The last of the first six entries whose text is exactly "1" picks the alarm LE; "1.0" turns
    // the menu item on but picks none, and with no match the old value stays.
    for (int k = 0; k < 6; ++k)
        if (M1.LignesFichierEtat[k + 1] == QLatin1String("1"))
            M1.LEAlarmeQTH = static_cast<u8>(k);
    for (int k = 0; k < 4; ++k) {
        const auto v = settingsfile::toNumber(M1.LignesFichierEtat[k + 7]);
        badValue |= !v;
        // Rounds halves to even: 2.5 gives 2, 3.5 gives 4.
        f.Check1[k] = static_cast<int>(settingsfile::toWhole(v.value_or(0)));
    }
    f.damaged = in.damaged() || badValue;
    return f;
}

// F7 ---------------------------------------------------------------------------------

FileStep ensureParamComx2()
{
    SettingsWriter w;
    // Each of the 16 lines holds a zero between double quotes.
    for (int i = 0; i < 16; ++i)
        w.quoted(QStringLiteral("0"));
    return ensure(QStringLiteral("ParamComx2.ini"), w);
}

// F8 ---------------------------------------------------------------------------------

ConsigneFile loadConsigne(Scratch &scratch)
{
    const QString name = QStringLiteral("Consigne.ini");
    // The default holds " 220 ", and a missing file leaves scratch as it was.
    if (!present(name))
        return created<ConsigneFile>(writeDefault(name, SettingsWriter().number(220)));
    ConsigneFile f;
    f.present = true;
    LineValues in(datafolder::localFile(name));
    if (auto v = in.integer(-32768, 32767)) {
        f.VScroll1 = *v;
        // Scratch changes only when the value reads, in the decimal form of the whole number.
        scratch.lastValue = QString::number(*v);
    }
    f.damaged = in.damaged();
    return f;
}

// F9 ---------------------------------------------------------------------------------

ConsSliderLCFFile loadConsSliderLCF(Scratch &scratch, const ConsSliderLCFFile &held)
{
    const QString name = QStringLiteral("ConsSliderLCF.ini");
    if (!present(name)) {
        SettingsWriter w;
        // Two slider values in print form, then seven zero lines for the six boxes of Check1,
        // Check2 and one line more.
        w.number(130).number(30).text(QStringLiteral("0"), 7);
        // A missing file returns the struct's own defaults, not `held`.
        return created<ConsSliderLCFFile>(writeDefault(name, w));
    }
    // Starting from `held` is what lets an unreadable line keep the value the caller had.
    ConsSliderLCFFile f = held;
    f.present = true;
    LineValues in(datafolder::localFile(name));
    for (int &slider : f.VScroll1)
        if (auto v = in.integer(-32768, 32767)) {
            slider = *v;
            scratch.lastValue = QString::number(*v);
        }
    auto box = [&](bool &ticked) {
        if (const auto v = in.number()) {
            scratch.lastValue = numberText(*v);
            // A box is ticked only for exactly 1; 0.5 or 2 untick it.
            ticked = *v == 1.0;
        }
    };
    for (bool &b : f.Check1)
        box(b);
    box(f.Check2);
    f.damaged = in.damaged();
    return f;
}

// F10, F11 ---------------------------------------------------------------------------

FileStep ensureNS()
{
    SettingsWriter w;
    w.text(QStringLiteral("1.01")).text(QStringLiteral("0")).text(QStringLiteral("0")).text(QStringLiteral("1"));
    return ensure(QStringLiteral("NS.ini"), w);
}

FileStep ensureTypeFile()
{
    SettingsWriter w;
    // 29 lines: seventeen zeros, a line holding one blank, eleven zeros.
    w.text(QStringLiteral("0"), 17).text(QStringLiteral(" ")).text(QStringLiteral("0"), 11);
    return ensure(QStringLiteral("TypeFile.ini"), w);
}

// F12 --------------------------------------------------------------------------------

namespace {
const QString kCocheSelect = QStringLiteral("CocheSelect.ini");
}

CocheSelectFile loadCocheSelect()
{
    // A missing file leaves Check2 empty.
    if (!present(kCocheSelect))
        return created<CocheSelectFile>(writeDefault(kCocheSelect, SettingsWriter().text(QStringLiteral("1"))));
    CocheSelectFile f;
    f.present = true;
    auto in = SettingsReader::fromFile(datafolder::localFile(kCocheSelect));
    const QString item = in.readText().value_or(QString());
    f.damaged = in.failed();
    // leadingNumber ignores anything after the number, and halves go to even: "2.5" gives 2 and
    // "3.5" gives 4.
    f.Check2 = static_cast<int>(settingsfile::toWhole(settingsfile::leadingNumber(item)));
    return f;
}

bool writeCocheSelect(int check2)
{
    // Written in print form, " 1 ", whose blanks leadingNumber skips on the next read.
    return SettingsWriter().number(check2).save(datafolder::localFile(kCocheSelect));
}

// F13 --------------------------------------------------------------------------------

FileStep loadCoefficients2()
{
    const QString name = QStringLiteral("Coefficients2.ini");
    if (!present(name)) {
        SettingsWriter w;
        for (const QString &line : texttables::defaultCoefficientLines())
            w.text(line);
        // The factors in force are the ones just written, so scaled readings are not 0.
        for (int le = 0; le < kLECount; ++le)
            for (int row = 0; row < 15; ++row)
                M1.CoefLE[row][le] = texttables::defaultCoefficient(row);
        return writeDefault(name, w);
    }
    FileStep f;
    f.present = true;
    // The plain reader reads item by item, so an extra item on a line becomes the next factor and
    // moves every later one.
    auto in = SettingsReader::fromFile(datafolder::localFile(name));
    // A short file gives every later factor the value read last.
    QString last;
    // The factors lie LE after LE, 15 rows each: the first 15 items are LE1's rows 0 to 14. A file
    // that fails at its first read leaves every factor empty text.
    for (int le = 0; le < kLECount; ++le)
        for (int row = 0; row < 15; ++row) {
            if (auto v = in.readText())
                last = *v;
            M1.CoefLE[row][le] = last;
        }
    f.damaged = in.failed();
    return f;
}

// F14 --------------------------------------------------------------------------------

namespace {
const QString kStartHalogen = QStringLiteral("StartHalogen.ini");
}

FileStep checkStartHalogen()
{
    return ensure(kStartHalogen, SettingsWriter().text(QStringLiteral("0")));
}

std::optional<int> readStartHalogen()
{
    auto in = SettingsReader::fromFile(datafolder::localFile(kStartHalogen));
    // Nothing for a missing file, a value that is no number, or one outside 0..255.
    return in.readInt(0, 255);
}

// F15 --------------------------------------------------------------------------------

FileStep ensureHisto() { return ensure(QStringLiteral("Histo.txt"), SettingsWriter()); }

// F16 --------------------------------------------------------------------------------

std::array<QString, 32> defaultParamTable()
{
    std::array<QString, 32> table;
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = QString::fromLatin1(kBlocParam[i].defaut);
    return table;
}

ParamStFile loadParamSt()
{
    const QString name = QStringLiteral("ParamSt.ini");
    if (!present(name)) {
        const auto table = defaultParamTable();
        FileStep s;
        s.created = writeParamSt(datafolder::localFile(name), table);
        s.writeFailed = !s.created;
        auto f = created<ParamStFile>(s);
        // The default labels are returned even when the file could not be written.
        f.labels = table;
        return f;
    }
    return readParamSt(datafolder::localFile(name));
}

bool writeParamSt(const QString &localPath, const std::array<QString, 32> &table)
{
    SettingsWriter w;
    // item makes each text read back as the one item it was.
    for (const QString &v : table)
        w.item(v);
    return w.save(localPath);
}

ParamStFile readParamSt(const QString &localPath)
{
    ParamStFile f;
    f.present = true;
    auto in = SettingsReader::fromFile(localPath);
    // One pass of 32 items while items are left: a longer file overwrites the labels again,
    // a short pass gives the remaining labels the value read last. An unreadable file
    // leaves the captions as they are.
    QString last;
    // Example: 40 items fill all 32 labels in the first pass; the second reads 8 more, and labels
    // 9 to 32 take item 40. An empty file skips the loop, leaves labels empty and is reported
    // damaged.
    while (!in.atEnd()) {
        std::array<QString, 32> labels = f.labels.value_or(std::array<QString, 32>{});
        for (QString &label : labels) {
            if (auto v = in.readText())
                last = *v;
            label = last;
        }
        f.labels = labels;
    }
    f.damaged = in.failed() || !f.labels;
    return f;
}

// F18 --------------------------------------------------------------------------------

SHTConsigneFile loadSHTConsigne(const Scratch &scratch)
{
    const QString name = QStringLiteral("SHTConsigne.ini");
    // A missing file leaves VScroll1 empty.
    if (!present(name))
        return created<SHTConsigneFile>(writeDefault(name, SettingsWriter().text(QStringLiteral("40"))));
    SHTConsigneFile f;
    f.present = true;
    auto in = SettingsReader::fromFile(datafolder::localFile(name));
    // A failed read falls back on the value read last by the two alarm files before it.
    const QString item = in.readText().value_or(scratch.lastValue);
    f.damaged = in.failed();
    // Example: with the default "40" the slider gets 40; if the read fails and the last scratch
    // value was "1", it gets 1.
    f.VScroll1 = static_cast<int>(settingsfile::toWhole(settingsfile::leadingNumber(item)));
    return f;
}

// F19 --------------------------------------------------------------------------------

SHTPCStatusHalFile loadSHTPCStatusHal()
{
    const QString name = QStringLiteral("SHTPCStatusHal.ini");
    if (!present(name)) {
        SettingsWriter w;
        // 20 lines: "1", ten zeros, "1", eight zeros, so LE1 is the alarm LE and the twelfth item,
        // mnuHolderThermo, starts on.
        w.text(QStringLiteral("1")).text(QStringLiteral("0"), 10).text(QStringLiteral("1")).text(QStringLiteral("0"), 8);
        return created<SHTPCStatusHalFile>(writeDefault(name, w));
    }
    SHTPCStatusHalFile f;
    f.present = true;
    auto in = SettingsReader::fromFile(datafolder::localFile(name));
    // An entry that cannot be read keeps what StatusHalogen.ini left in it.
    for (int entry = 1; entry <= 20; ++entry)
        if (auto v = in.readText())
            M1.LignesFichierEtat[entry] = *v;
    for (int k = 0; k < 12; ++k)
        f.menu[k] = settingsfile::toBool(M1.LignesFichierEtat[k + 1]);
    for (int k = 0; k < 6; ++k)
        if (M1.LignesFichierEtat[k + 1] == QLatin1String("1"))
            M1.LEAlarmeSHT = static_cast<u8>(k);
    f.damaged = in.failed();
    return f;
}

} // namespace startupfiles
