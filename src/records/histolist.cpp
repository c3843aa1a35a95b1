#include "records/histolist.h"

#include "platform/textfile.h"
#include "files/settingsfile.h"

#include <QIODevice>

#include <algorithm>
#include <climits>
#include <vector>

namespace {
constexpr int kPremiere = 3; // first entry after the header
constexpr int kDebutPartie = 36; // 0-based start of the text the tidy looks at (character 37)
constexpr int kPasDeRetrait = INT_MAX;

// The blanks at character 43 of the entry (the 7th of its text), one dropped a pass.
int blancsRetirables(const QString &e)
{
    int b = 0;
    while (kDebutPartie + 6 + b < e.size() && e[kDebutPartie + 6 + b] == QLatin1Char(' '))
        ++b;
    return b;
}

// The entry after `m` passes dropped their blank.
QString apresPassages(const QString &e, int m)
{
    const int retires = std::min(m, blancsRetirables(e));
    return retires == 0 ? e : e.left(kDebutPartie + 6) + e.mid(kDebutPartie + 6 + retires);
}

// The number of passes an entry survives before it is removed when a pass reaches it. After
// m passes the text from character 37 is its first 6 characters, then the entry from
// character 43 + min(m, blanks) on; it is removed when empty or when its first "0" is its
// 8th character. So only the characters around the end of the blanks decide.
int passagesAvantRetrait(const QString &e)
{
    if (e.size() <= kDebutPartie)
        return 0;
    const int septieme = kDebutPartie + 6;
    for (int i = kDebutPartie; i < std::min<int>(septieme, int(e.size())); ++i)
        if (e[i] == QLatin1Char('0'))
            return kPasDeRetrait; // a "0" before the 7th character stays first
    const int b = blancsRetirables(e);
    auto zero = [&](int i) { return i < e.size() && e[i] == QLatin1Char('0'); };
    // With one blank left, it is the 7th character and what follows the blanks the 8th.
    if (b > 0 && zero(septieme + b))
        return b - 1;
    if (!zero(septieme + b) && zero(septieme + b + 1))
        return b;
    return kPasDeRetrait;
}
} // namespace

QStringList enteteHisto(const QString &prefixe)
{
    return {QStringLiteral(" "), prefixe + QStringLiteral("  Report faults history, starts, stops and mistakes errors"),
            QStringLiteral(" ")};
}

void rangerHisto(QStringList &entrees)
{
    if (entrees.size() <= kPremiere)
        return;
    // Walked from the last entry back. A pass that reaches an entry and leaves it goes on to
    // the entries after it, which are passed until one pass gets through them all: so the
    // entries after an entry take out a number of removals that does not depend on it, and
    // the entry is passed once for each of them before the last pass. It is removed when it
    // survives fewer passes than that number, and otherwise kept with the last pass too.
    const qsizetype n = entrees.size();
    std::vector<bool> garde(std::size_t(n), false);
    std::vector<int> passages(std::size_t(n), 0);
    int retraitsApres = 0;
    for (qsizetype i = n - 1; i >= kPremiere; --i) {
        if (passagesAvantRetrait(entrees[i]) <= retraitsApres) {
            ++retraitsApres;
            continue;
        }
        garde[std::size_t(i)] = true;
        passages[std::size_t(i)] = retraitsApres + 1;
    }
    QStringList gardees = entrees.mid(0, kPremiere);
    gardees.reserve(n);
    for (qsizetype i = kPremiere; i < n; ++i)
        if (garde[std::size_t(i)])
            gardees << apresPassages(entrees[i], passages[std::size_t(i)]);
    entrees = gardees;
}

ChargementHisto lireHisto(QIODevice &in, const QString &prefixe)
{
    ChargementHisto c;
    c.entrees = enteteHisto(prefixe);
    const QString avant = prefixe + QStringLiteral("  ");
    textfile::LineReader lecteur(in);
    while (!c.limiteAtteinte) {
        // Nothing past the limit is read, not even the rest of its line.
        settingsfile::ItemSplitter items(kLimiteHisto + 1 - c.NbLignesHisto);
        if (!settingsfile::splitNextLine(lecteur, items, true))
            break;
        for (const QString &item : items.items())
            c.entrees << avant + item;
        c.NbLignesHisto += int(items.items().size());
        c.limiteAtteinte = c.NbLignesHisto > kLimiteHisto;
    }
    rangerHisto(c.entrees);
    return c;
}
