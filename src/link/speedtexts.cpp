/*
 * Builds the speed texts of the three tachos from the frame fields in M1: a tacho whose field is
 * above 1 gets its speed times 30 in tr/min, otherwise an empty text.
 */
#include "link/speedtexts.h"

#include "state/module1.h"

namespace {
// Tacho fields: field, speed, prefix of the test window's label.
struct Tacho {
    int field;
    const PerLE<u8> Module1::*speed;
    const char *prefix;
};
constexpr Tacho kTachos[3] = {
    {27, &Module1::VitesseM, "M  "}, {28, &Module1::VitesseV1, "V1 "}, {29, &Module1::VitesseV2, "V2 "}};

} // namespace

QString texteVitesse(int speed)
{
    // Example: speed 5 gives 150 and "=  150 tr/min" (a space goes before a non-negative number);
    // speed -2 gives "= -60 tr/min".
    const int rpm = 30 * speed;
    const QString printed = (rpm >= 0 ? QStringLiteral(" ") : QString()) + QString::number(rpm);
    return QStringLiteral("= ") + printed + QStringLiteral(" tr/min");
}

int tachoField(int k) { return kTachos[k].field; }

QString texteTacho(int k, int le)
{
    const Tacho &t = kTachos[k];
    return M1.TrameRS[std::size_t(t.field)][std::size_t(le)] > 1 ? texteVitesse((M1.*t.speed)[std::size_t(le)]) : QString();
}

std::array<QString, 3> vitessesTests(int le)
{
    std::array<QString, 3> out;
    // An index outside 0..kLECount-1 yields three empty texts.
    if (le < 0 || le >= kLECount)
        return out;
    // Tachos at rest keep an empty slot, so index k stays M, V1, V2 whichever of them turn.
    for (int k = 0; k < 3; ++k)
        if (const QString p = texteTacho(k, le); !p.isEmpty())
            out[std::size_t(k)] = QString::fromLatin1(kTachos[k].prefix) + p;
    return out;
}
