/*
 * Converts between the controller's text frames and the PC's byte replies, and turns settings
 * texts into bytes. decodeFrame cuts 160 characters into 32 five-character fields through
 * fieldValue. patchReply or writeReply builds the 32 reply bytes, and lineBytes appends CR LF.
 * writeValues and powerSetpoints reject any value outside 0..255, while Dec_Bin, wearHours and
 * sensorText format values for display.
 */
#include "link/framecodec.h"

#include "platform/textfile.h"
#include "files/settingsfile.h"

#include <cmath>

namespace codec {

namespace {

// One field: blanks, optional sign, digits, blanks. Nothing when it is no number.
std::optional<int> fieldValue(const char *p)
{
    // All five characters must be used: e.g. " -12 " gives -12, but "1 2  " fails because the scan
    // stops at the "2" with i at 2.
    int i = 0;
    while (i < kFieldChars && p[i] == ' ')
        ++i;
    bool negative = false;
    if (i < kFieldChars && (p[i] == '+' || p[i] == '-')) {
        negative = p[i] == '-';
        ++i;
    }
    int value = 0;
    int digits = 0;
    while (i < kFieldChars && p[i] >= '0' && p[i] <= '9') {
        value = value * 10 + (p[i] - '0');
        ++digits;
        ++i;
    }
    while (i < kFieldChars && p[i] == ' ')
        ++i;
    // A blank field or a lone sign has no digits, and any other character leaves i short of five.
    if (digits == 0 || i != kFieldChars)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<Fields> decodeFrame(const QByteArray &text)
{
    // Shorter text is no frame; text longer than 160 characters is accepted and the rest is
    // ignored.
    if (text.size() < kFrameChars)
        return std::nullopt;
    Fields f{};
    const char *data = text.constData();
    for (int i = 0; i < kFieldCount; ++i) {
        const auto v = fieldValue(data + kFieldChars * i);
        // One bad field rejects the whole frame; "  -1 " parses but fails the range check.
        if (!v || *v < 0 || *v > 255)
            return std::nullopt;
        f[std::size_t(i)] = std::uint8_t(*v);
    }
    return f;
}

Fields patchReply(const Fields &frame, const Commands &c)
{
    Fields r = frame;
    // An echoed 1 or 2 would read as a write or read request to the controller.
    if (c.requestForThisLE)
        r[0] = c.requete;
    else if (c.selected)
        r[0] = 0;
    // Bytes that are not patched keep the frame's value, so the controller sees its own fields
    // echoed.
    r[2] = c.cdeMarche;
    // The power setpoint goes out only in phase 5; in any other phase, byte 4 echoes the frame.
    if (c.phase == 5)
        r[4] = c.consignePWEnvoi;
    r[6] = c.cdeQTH;
    r[8] = c.cdeRelaisAlarme;
    r[12] = c.argCdeSpeciale;
    r[24] = c.consigneVitesseM;
    r[31] = c.cdeSpeciale;
    return r;
}

Fields writeReply(const std::array<std::uint8_t, 31> &parameters)
{
    Fields r{};
    // Parameter p goes to byte p, so the 31 values fill bytes 1..31.
    r[0] = 1;
    for (std::size_t p = 1; p < 32; ++p)
        r[p] = parameters[p - 1];
    return r;
}

Reply lineBytes(const Fields &bytes)
{
    Reply out{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = bytes[i];
    out[32] = 13;
    out[33] = 10;
    return out;
}

WriteTable writeValues(const QStringList &captions)
{
    WriteTable t;
    std::array<std::uint8_t, 31> values{};
    for (int p = 1; p <= 31; ++p) {
        const QString text = p - 1 < captions.size() ? captions[p - 1] : QString();
        const double v = double(settingsfile::toWhole(settingsfile::leadingNumber(text)));
        // The condition is written negated, so a NaN also counts as out of range; the scan then
        // stops at that parameter and leaves values empty.
        if (!(v >= 0.0 && v <= 255.0)) {
            t.outOfRange = {p, text};
            return t;
        }
        values[std::size_t(p - 1)] = std::uint8_t(v);
    }
    t.values = values;
    return t;
}

void Dec_Bin(std::uint8_t b, QString &VSortie)
{
    VSortie.clear();
    int rest = b;
    // Subtracts the weights from 128 down to 1; e.g. 5 gives "00000101".
    for (int weight = 128; weight >= 1; weight /= 2) {
        if (rest >= weight) {
            rest -= weight;
            VSortie += QLatin1Char('1');
        } else {
            VSortie += QLatin1Char('0');
        }
    }
}

// E.g. low 125, middle 2, high 1: 125 / 60 gives 2 by integer division, plus 4 × (2 + 256) = 1032,
// so 1034 hours.
int wearHours(int low, int middle, int high) { return low / 60 + 4 * (middle + 256 * high); }

QString sensorText(std::uint8_t value, bool scaled, const QString &coefficient, bool noneIs255)
{
    if (noneIs255 && value == 255)
        return QStringLiteral("0");
    if (!scaled)
        return QString::number(value);
    const double product = value * settingsfile::leadingNumber(coefficient);
    // A zero product prints as "0"; otherwise up to 15 significant digits, e.g. 12 × 0.5 gives
    // "6".
    if (product == 0.0)
        return QStringLiteral("0");
    return QString::number(product, 'g', 15);
}

std::array<std::uint8_t, 8> powerSetpoints(const std::optional<QStringList> &lines)
{
    std::array<std::uint8_t, 8> out;
    // Each LE starts at 50; a line that is missing or rejected keeps that value.
    out.fill(50);
    if (!lines)
        return out;
    for (int m = 0; m < 8 && m < lines->size(); ++m) {
        // The first item of the line, read as every settings file is; an empty line is no
        // setpoint, and neither is a fraction or a value a byte cannot carry.
        const QStringList items = settingsfile::splitItems((*lines)[m]);
        if (items.isEmpty() || items.first().trimmed().isEmpty())
            continue;
        const auto v = settingsfile::toNumber(items.first());
        // E.g. "7.5" fails the floor test and "300" fails the range, so both leave 50.
        if (v && *v == std::floor(*v) && *v >= 0 && *v <= 255)
            out[std::size_t(m)] = std::uint8_t(*v);
    }
    return out;
}

std::array<std::uint8_t, 8> powerSetpointsOf(const QString &localPath)
{
    // At most eight lines are read; when readLines yields no lines, all eight setpoints are 50.
    return powerSetpoints(textfile::readLines(localPath, 8));
}

} // namespace codec
