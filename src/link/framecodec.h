#pragma once
// The serial protocol with a KORVA controller, without any widget: a frame of 160
// characters in (32 fields of five characters), a reply of 34 bytes out.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace codec {

constexpr int kFrameChars = 160;
constexpr int kFieldCount = 32;
constexpr int kFieldChars = 5;
constexpr int kReplyBytes = 34;
constexpr int kMark = 123;           // field 30 of a valid frame
constexpr int kParameterFrame = 2;   // field 0 of a parameter frame
constexpr int kWearFrame = 5;        // field 31 of a wear-counter frame

using Fields = std::array<std::uint8_t, kFieldCount>;
using Reply = std::array<std::uint8_t, kReplyBytes>;

// The 32 fields of a frame, or nothing when the text is no frame: every field must be
// five characters holding optional blanks, an optional sign and decimal digits, and
// lie in 0..255. Characters after the 160th are not looked at.
std::optional<Fields> decodeFrame(const QByteArray &text);

// What the PC puts in its reply besides the echo of the frame it answers.
struct Commands {
    bool requestForThisLE = false; // the pending request is meant for this LE
    bool selected = false;         // this LE is the selected one: no request means 0, never the echo
    std::uint8_t requete = 0;      // 0 none, 1 write, 2 read
    std::uint8_t phase = 0;        // phase as just decoded
    std::uint8_t cdeMarche = 0;
    std::uint8_t consignePWEnvoi = 0;
    std::uint8_t cdeQTH = 0;
    std::uint8_t cdeRelaisAlarme = 0;
    std::uint8_t argCdeSpeciale = 0;
    std::uint8_t consigneVitesseM = 0;
    std::uint8_t cdeSpeciale = 0;
};

// Bytes 0..31 of the reply to a frame: the echo of its fields with the command bytes
// patched in (0, 2, 4, 6, 8, 12, 24, 31).
Fields patchReply(const Fields &frame, const Commands &c);
// A write reply: byte 0 = 1, bytes 1..31 = parameters 1..31.
Fields writeReply(const std::array<std::uint8_t, 31> &parameters);
// The 34 bytes on the line: the 32 bytes, then CR LF.
Reply lineBytes(const Fields &bytes);

// Parameter table to send: the numbers of parameters 1..31 (halves to the even number),
// or the first parameter whose value does not fit a byte.
struct OutOfRange {
    int parameter = 0;
    QString text;
};
struct WriteTable {
    std::optional<std::array<std::uint8_t, 31>> values;
    OutOfRange outOfRange;
};
// captions: the texts of parameters 1..31, in order.
WriteTable writeValues(const QStringList &captions);

// Eight "0"/"1" characters, most significant bit first.
void Dec_Bin(std::uint8_t b, QString &VSortie);
// Hours of use of a wear counter: Int(L / 60) + 4 x (M + 256 x H).
int wearHours(int low, int middle, int high);

// A light value as its row cell shows it: raw, or times the coefficient text when
// scaled; VIS, IR and RH (noneIs255) show "0" for 255 in both views.
QString sensorText(std::uint8_t value, bool scaled, const QString &coefficient, bool noneIs255);

// The power setpoints of LE1..LE8 from the lines of ConsignePW2.ini: a line that is
// missing or is not a number 0..255 counts as 50.
std::array<std::uint8_t, 8> powerSetpoints(const std::optional<QStringList> &lines);
// The same from the file at a local path: its first eight lines, read bounded.
std::array<std::uint8_t, 8> powerSetpointsOf(const QString &localPath);

} // namespace codec
