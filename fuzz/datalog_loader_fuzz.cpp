// Any bytes as a datalogger file go through the viewer's loader: every line lands in its
// own row, the row count stays within the table, and a line the loader did not take as a
// record of 29 items, or a header line that is none, is always told to the user.
#include "fuzzcheck.h"
#include "records/lecturetable.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const LectureDatalog l = lireDatalog(in);
    check(l.NbLignesDatalog >= 3 && l.NbLignesDatalog <= TableauDatalog::kDerniereLigne + 1);
    check(l.vide == (size == 0));
    const QString message = messageLectureDatalog(QStringLiteral("f.cvs"), l);
    check(message.isEmpty() == (!l.vide && !l.tronque && l.lignesAbimees.empty() && l.entetesAbsentes.empty()));
    for (int n : l.entetesAbsentes)
        check(n == 1 || n == 2);
    for (const auto &[ligne, items] : l.lignesAbimees)
        check(ligne >= 1 && items != kItemsEnregistrement);
    // Nothing past the last record, nothing past column 28.
    for (int c = 0; c < TableauDatalog::kColonnes; ++c)
        check(l.table.texte(c, l.NbLignesDatalog).isEmpty());
    for (int r = 0; r < l.NbLignesDatalog; ++r)
        check(l.table.texte(29, r).isEmpty() && l.table.texte(30, r).isEmpty());
    (void)consommation(l.table);
    return 0;
}
