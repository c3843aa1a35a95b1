// Any bytes as Histo.txt go through the viewer's loading and tidy; the tidy worked out per
// entry must give what the literal pass (one walk per removal) gives.
#include "fuzzcheck.h"
#include "../tests/records/histoliteral.h"
#include "records/histolist.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const ChargementHisto c = lireHisto(in, QStringLiteral("  "));
    check(c.NbLignesHisto <= kLimiteHisto + 1);
    check(c.limiteAtteinte == (c.NbLignesHisto > kLimiteHisto));
    check(c.entrees.size() >= 3 && c.entrees.size() <= 3 + c.NbLignesHisto);
    for (qsizetype i = 3; i < c.entrees.size(); ++i)
        check(c.entrees[i].size() > 36);

    // Each line of the input as one entry, to reach the tidy's corners directly.
    QStringList entrees = enteteHisto(QStringLiteral("  "));
    for (const QByteArray &l : bytes.split('\n').mid(0, 400))
        entrees << QString::fromLatin1(l);
    QStringList attendu = entrees;
    rangerHistoPasAPas(attendu);
    rangerHisto(entrees);
    check(entrees == attendu);
    return 0;
}
