#pragma once
// The controller's side of the RS232 line: the 160-character frames it sends (32 fields of
// five decimal characters) and the 34-byte replies of the PC (32 raw bytes, CR, LF).
#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

namespace korva {

constexpr int FieldCount = 32;
constexpr int FieldWidth = 5;
constexpr int FrameLength = FieldCount * FieldWidth; // 160
constexpr int ReplyLength = FieldCount + 2;          // 34
constexpr int ValidMark = 123;                      // field 30 of a status frame
constexpr int ParameterFrameIndex = 2;              // field 0 of a parameter frame
constexpr int WearFrameCode = 5;                    // field 31 of a wear-counter frame

// Field numbers of a status frame; the reply byte of the same number answers it.
enum Field : int {
    FBank = 0,
    FPhase = 1,
    FRunCommand = 2,
    FConfirmation = 3,
    FPower = 4,
    FStep = 5,
    FQthRelay = 6,
    FQthIr = 7,
    FAlarmRelay = 8,
    FStopCode = 9,
    FMat = 10,
    FSht = 11,
    FLpc = 12, // argument of the special command in a reply
    FLfc = 13,
    FLfc2 = 14,
    FLfc3 = 15,
    FVis = 16,
    FIr = 17,
    FRh = 18,
    FAd1 = 19,
    FAd20 = 20,
    FAd21 = 21,
    FAd22 = 22,
    FAd23 = 23,
    FSpeedSetpoint = 24,
    FFixedSpeedM = 25,
    FVersion = 26,
    FSpeedM = 27,
    FSpeedV1 = 28,
    FSpeedV2 = 29,
    FMark = 30,
    FSpecial = 31,
};

using Fields = std::array<std::uint8_t, FieldCount>;

// Five characters per field, zero-padded: 123 is "00123".
QByteArray encodeFields(const Fields &fields);
// The inverse, with the blanks the PC accepts around the digits; nullopt when the text is
// not 160 characters of fields 0..255.
std::optional<Fields> decodeFields(const QByteArray &frame);

// What one status frame reports. Field 30 always carries the mark 123 and field 0 is 0.
struct Status {
    std::uint8_t phase = 0;
    std::uint8_t runCommand = 0;   // as the controller holds it: 0 none, 1 start, 2 stop
    std::uint8_t confirmation = 0;
    std::uint8_t power = 0;
    std::uint8_t step = 0;
    std::uint8_t qthRelay = 0;
    std::uint8_t qthIr = 0;
    std::uint8_t alarmRelay = 0;
    std::uint8_t stopCode = 0;
    std::uint8_t mat = 0;
    std::uint8_t sht = 0;
    std::uint8_t lpc = 0;
    std::uint8_t lfc = 0;
    std::uint8_t lfc2 = 0;
    std::uint8_t lfc3 = 0;
    std::uint8_t vis = 0;
    std::uint8_t ir = 0;
    std::uint8_t rh = 0;
    std::uint8_t ad1 = 0;
    std::array<std::uint8_t, 4> ad2{}; // fields 20 to 23
    std::uint8_t speedSetpoint = 0;
    std::uint8_t fixedSpeedM = 0;
    std::uint8_t version = 0;
    std::uint8_t speedM = 0;   // units of 30 rpm
    std::uint8_t speedV1 = 0;
    std::uint8_t speedV2 = 0;
    std::uint8_t special = 0;  // field 31; never 5 in a status frame
};

// The 32 one-byte parameters of the controller.
using ParamBlock = std::array<std::uint8_t, FieldCount>;
ParamBlock defaultParamBlock();

// A wear counter counts minutes of use; on the line it is three bytes: L the minutes within
// the current four hours (0..239), M and H the count of four-hour blocks.
struct WearBytes {
    std::uint8_t l = 0, m = 0, h = 0;
};
enum WearCounter : int { WearSLamp = 0, WearHLamp = 1, WearMagnetron = 2 };
constexpr int WearCounterCount = 3;
using WearMinutes = std::array<std::uint32_t, WearCounterCount>;
constexpr std::uint32_t WearMaxMinutes = 240u * 65536u - 1u;
WearBytes wearBytes(std::uint32_t minutes);
// Hours as the PC shows them: Int(L / 60) + 4 x (M + 256 x H).
int wearHours(const WearBytes &b);

Fields statusFields(const Status &s);
QByteArray buildStatusFrame(const Status &s);
// Field i is parameter i, except field 0, which always says "parameter frame" (2).
QByteArray buildParameterFrame(const ParamBlock &block);
// A status frame whose field 31 is 5 and whose fields 13 to 21 carry the three counters.
QByteArray buildWearFrame(const Status &s, const WearMinutes &counters);

// One reply of the PC, byte for byte.
struct Reply {
    Fields bytes{};
    std::uint8_t request() const { return bytes[FBank]; } // 0 none, 1 write, 2 read
    std::uint8_t runCommand() const { return bytes[FRunCommand]; }
    std::uint8_t power() const { return bytes[FPower]; }
    std::uint8_t qthRelay() const { return bytes[FQthRelay]; }
    std::uint8_t alarmRelay() const { return bytes[FAlarmRelay]; }
    std::uint8_t specialArgument() const { return bytes[FLpc]; }
    std::uint8_t speedSetpoint() const { return bytes[FSpeedSetpoint]; }
    std::uint8_t mark() const { return bytes[FMark]; }
    std::uint8_t special() const { return bytes[FSpecial]; }
};
// A reply is 34 bytes ending in CR LF with the mark 123 in byte 30, or a parameter write
// (byte 0 = 1, whose byte 30 is parameter 30); anything else is nullopt.
std::optional<Reply> parseReply(const QByteArray &raw);
// The 34 bytes of a reply (for tests that play the PC).
QByteArray encodeReply(const Fields &bytes);

} // namespace korva
