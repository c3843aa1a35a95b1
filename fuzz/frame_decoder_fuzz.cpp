// Any bytes the line can deliver go through the frame decoder and the reply builder;
// the reply must always be 34 bytes ending in CR LF, and a decoded frame written back as
// text must decode to the same fields.
#include "fuzzcheck.h"
#include "link/framecodec.h"
#include "files/settingsfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto fields = codec::decodeFrame(text);
    if (fields) {
        check(size >= std::size_t(codec::kFrameChars));
        QByteArray again;
        for (auto v : *fields)
            again += QByteArray::number(v).rightJustified(5, ' ');
        const auto same = codec::decodeFrame(again);
        check(same && *same == *fields);

        codec::Commands c;
        const std::uint8_t *extra = data + codec::kFrameChars;
        const std::size_t extraSize = size - codec::kFrameChars;
        auto pick = [&](std::size_t i) { return i < extraSize ? extra[i] : std::uint8_t(i); };
        c.requestForThisLE = pick(0) & 1;
        c.requete = pick(1) % 3;
        c.phase = pick(2);
        c.cdeMarche = pick(3);
        c.consignePWEnvoi = pick(4);
        c.argCdeSpeciale = pick(5);
        c.cdeSpeciale = pick(6);
        const auto reply = codec::lineBytes(codec::patchReply(*fields, c));
        check(reply[32] == 13 && reply[33] == 10);
        check(reply[30] == (*fields)[30]);
        check(reply[24] == 0);
    }

    // The same bytes as a parameter table, a coefficient and a setpoint file.
    const QString asText = QString::fromLatin1(text);
    const QStringList items = asText.split(QLatin1Char('\n'));
    const auto table = codec::writeValues(items);
    check(table.values.has_value() != (table.outOfRange.parameter != 0));
    const double v = settingsfile::leadingNumber(asText);
    check(v == v);
    (void)codec::sensorText(size > 0 ? data[0] : 0, true, asText, size > 1 && (data[1] & 1));
    (void)codec::powerSetpoints(items);
    return 0;
}
