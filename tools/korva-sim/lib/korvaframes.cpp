#include "korvaframes.h"

namespace korva {

QByteArray encodeFields(const Fields &fields)
{
    // One allocation per frame: eight controllers send one each every second of a soak.
    QByteArray out(FrameLength, '0');
    char *d = out.data();
    for (const std::uint8_t v : fields) {
        int n = v;
        for (int i = FieldWidth - 1; i >= 0 && n > 0; --i, n /= 10)
            d[i] = char('0' + n % 10);
        d += FieldWidth;
    }
    return out;
}

std::optional<Fields> decodeFields(const QByteArray &frame)
{
    if (frame.size() != FrameLength)
        return std::nullopt;
    Fields out{};
    for (int f = 0; f < FieldCount; ++f) {
        const QByteArray text = frame.mid(f * FieldWidth, FieldWidth).trimmed();
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return std::nullopt;
        out[std::size_t(f)] = std::uint8_t(v);
    }
    return out;
}

ParamBlock defaultParamBlock()
{
    ParamBlock p{};
    p[8] = 16;   // clock status register
    p[18] = 50;  // z1 generator start delay
    p[19] = 20;  // z2 ramp-up time
    p[20] = 15;  // z3 lamp start time
    p[21] = 3;   // max start number
    p[23] = 50;  // magnetron power at start
    p[24] = 35;  // magnetron temperature counted as deactivated
    p[25] = 70;  // LP start level of phase 5
    p[26] = 115; // max magnetron temperature
    p[27] = 25;
    p[28] = 60;  // max SHT temperature
    p[30] = 50;  // LPC level in phases 3-4
    p[31] = 15;  // LFC level in phase 5
    return p;
}

WearBytes wearBytes(std::uint32_t minutes)
{
    if (minutes > WearMaxMinutes)
        minutes = WearMaxMinutes;
    const std::uint32_t blocks = minutes / 240u;
    return {std::uint8_t(minutes % 240u), std::uint8_t(blocks & 0xFFu), std::uint8_t(blocks >> 8)};
}

int wearHours(const WearBytes &b)
{
    return b.l / 60 + 4 * (b.m + 256 * b.h);
}

Fields statusFields(const Status &s)
{
    Fields f{};
    f[FBank] = 0;
    f[FPhase] = s.phase;
    f[FRunCommand] = s.runCommand;
    f[FConfirmation] = s.confirmation;
    f[FPower] = s.power;
    f[FStep] = s.step;
    f[FQthRelay] = s.qthRelay;
    f[FQthIr] = s.qthIr;
    f[FAlarmRelay] = s.alarmRelay;
    f[FStopCode] = s.stopCode;
    f[FMat] = s.mat;
    f[FSht] = s.sht;
    f[FLpc] = s.lpc;
    f[FLfc] = s.lfc;
    f[FLfc2] = s.lfc2;
    f[FLfc3] = s.lfc3;
    f[FVis] = s.vis;
    f[FIr] = s.ir;
    f[FRh] = s.rh;
    f[FAd1] = s.ad1;
    for (int i = 0; i < 4; ++i)
        f[std::size_t(FAd20 + i)] = s.ad2[std::size_t(i)];
    f[FSpeedSetpoint] = s.speedSetpoint;
    f[FFixedSpeedM] = s.fixedSpeedM;
    f[FVersion] = s.version;
    f[FSpeedM] = s.speedM;
    f[FSpeedV1] = s.speedV1;
    f[FSpeedV2] = s.speedV2;
    f[FMark] = ValidMark;
    // A status frame with 5 here would read as a wear-counter frame.
    f[FSpecial] = s.special == WearFrameCode ? 0 : s.special;
    return f;
}

QByteArray buildStatusFrame(const Status &s)
{
    return encodeFields(statusFields(s));
}

QByteArray buildParameterFrame(const ParamBlock &block)
{
    Fields f = block;
    f[FBank] = ParameterFrameIndex;
    return encodeFields(f);
}

QByteArray buildWearFrame(const Status &s, const WearMinutes &counters)
{
    Fields f = statusFields(s);
    f[FLpc] = 0;
    for (int c = 0; c < WearCounterCount; ++c) {
        const WearBytes b = wearBytes(counters[std::size_t(c)]);
        const std::size_t base = std::size_t(FLfc + 3 * c);
        f[base] = b.l;
        f[base + 1] = b.m;
        f[base + 2] = b.h;
    }
    f[FAd22] = f[FAd23] = f[FSpeedSetpoint] = 0;
    f[FSpecial] = WearFrameCode;
    return encodeFields(f);
}

std::optional<Reply> parseReply(const QByteArray &raw)
{
    if (raw.size() != ReplyLength || raw.at(32) != '\r' || raw.at(33) != '\n')
        return std::nullopt;
    Reply r;
    for (int i = 0; i < FieldCount; ++i)
        r.bytes[std::size_t(i)] = std::uint8_t(raw.at(i));
    // A write carries parameter 30 in byte 30; every other reply echoes the mark.
    if (r.mark() != ValidMark && r.request() != 1)
        return std::nullopt;
    return r;
}

QByteArray encodeReply(const Fields &bytes)
{
    QByteArray out;
    out.reserve(ReplyLength);
    for (const std::uint8_t b : bytes)
        out += char(b);
    out += "\r\n";
    return out;
}

} // namespace korva
