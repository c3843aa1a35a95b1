#include "records/histolist.h"

#include "platform/textfile.h"
#include "shell/settingsfile.h"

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

bool aRetirer(const QString &e)
{
    if (e.size() <= kDebutPartie)
        return true;
    return e.indexOf(QLatin1Char('0'), kDebutPartie) == kDebutPartie + 7;
}

// The number of passes an entry survives before it is removed when a pass reaches it.
int passagesAvantRetrait(const QString &e)
{
    const int b = blancsRetirables(e);
    for (int m = 0; m <= b; ++m)
        if (aRetirer(apresPassages(e, m)))
            return m;
    return kPasDeRetrait;
}

// Per entry, how many more passes it survives; finds the first entry at 0 and takes one
// from all entries before it, each in log time.
class Restes {
public:
    explicit Restes(const std::vector<int> &v) : n_(int(v.size()))
    {
        size_ = 1;
        while (size_ < std::max(1, n_))
            size_ *= 2;
        min_.assign(std::size_t(2 * size_), kPasDeRetrait);
        ajout_.assign(std::size_t(2 * size_), 0);
        for (int i = 0; i < n_; ++i)
            min_[std::size_t(size_ + i)] = v[std::size_t(i)];
        for (int i = size_ - 1; i >= 1; --i)
            min_[std::size_t(i)] = std::min(min_[std::size_t(2 * i)], min_[std::size_t(2 * i + 1)]);
    }
    // The first index whose value is 0, or -1.
    int premierZero() const { return min_[1] == 0 ? chercher(1, 0) : -1; }
    void retirer(int i) { poser(i); }
    // Takes one from every index below `fin`.
    void decompter(int fin) { ajouter(1, 0, size_, fin); }

private:
    static int plus(int a, int delta) { return a == kPasDeRetrait ? a : a + delta; }
    int chercher(int noeud, int cumul) const
    {
        while (noeud < size_) {
            cumul += ajout_[std::size_t(noeud)];
            noeud = plus(min_[std::size_t(2 * noeud)], cumul) == 0 ? 2 * noeud : 2 * noeud + 1;
        }
        return noeud - size_;
    }
    void remonter(int noeud)
    {
        for (noeud /= 2; noeud >= 1; noeud /= 2)
            min_[std::size_t(noeud)] = plus(std::min(min_[std::size_t(2 * noeud)], min_[std::size_t(2 * noeud + 1)]),
                                            ajout_[std::size_t(noeud)]);
    }
    void poser(int i)
    {
        // Push the pending additions down the path, then set the leaf.
        int noeud = 1, lo = 0, hi = size_;
        std::vector<int> chemin;
        while (noeud < size_) {
            chemin.push_back(noeud);
            const int mid = (lo + hi) / 2;
            noeud = i < mid ? 2 * noeud : 2 * noeud + 1;
            (i < mid ? hi : lo) = mid;
        }
        for (int c : chemin) {
            const int a = ajout_[std::size_t(c)];
            if (a != 0) {
                for (int f : {2 * c, 2 * c + 1}) {
                    min_[std::size_t(f)] = plus(min_[std::size_t(f)], a);
                    if (f < size_)
                        ajout_[std::size_t(f)] += a;
                }
                ajout_[std::size_t(c)] = 0;
            }
        }
        min_[std::size_t(size_ + i)] = kPasDeRetrait;
        remonter(size_ + i);
    }
    void ajouter(int noeud, int lo, int hi, int fin)
    {
        if (fin <= lo)
            return;
        if (hi <= fin) {
            min_[std::size_t(noeud)] = plus(min_[std::size_t(noeud)], -1);
            if (noeud < size_)
                ajout_[std::size_t(noeud)] -= 1;
            return;
        }
        const int mid = (lo + hi) / 2;
        ajouter(2 * noeud, lo, mid, fin);
        ajouter(2 * noeud + 1, mid, hi, fin);
        min_[std::size_t(noeud)] =
            plus(std::min(min_[std::size_t(2 * noeud)], min_[std::size_t(2 * noeud + 1)]), ajout_[std::size_t(noeud)]);
    }

    int n_ = 0;
    int size_ = 1;
    std::vector<int> min_;
    std::vector<int> ajout_;
};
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
    const int n = int(entrees.size()) - kPremiere;
    std::vector<int> survie(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        survie[std::size_t(i)] = passagesAvantRetrait(entrees[kPremiere + i]);
    // Each removal ends a pass; the entries before it were passed once more.
    std::vector<bool> retire(static_cast<std::size_t>(n), false);
    Restes restes(survie);
    // A Fenwick tree over the removals, to count the passes that went past an entry.
    std::vector<int> fenwick(static_cast<std::size_t>(n) + 1, 0);
    for (;;) {
        const int i = restes.premierZero();
        if (i < 0 || i >= n)
            break;
        retire[std::size_t(i)] = true;
        restes.retirer(i);
        restes.decompter(i);
        for (int k = i + 1; k <= n; k += k & -k)
            fenwick[std::size_t(k)] += 1;
    }
    // An entry left was passed by every pass that ended after it, and by the last pass.
    int total = 0;
    for (int k = n; k > 0; k -= k & -k)
        total += fenwick[std::size_t(k)];
    QStringList gardees = entrees.mid(0, kPremiere);
    gardees.reserve(entrees.size());
    for (int i = 0; i < n; ++i) {
        if (retire[std::size_t(i)])
            continue;
        int avant = 0; // removals at indices up to i
        for (int k = i + 1; k > 0; k -= k & -k)
            avant += fenwick[std::size_t(k)];
        gardees << apresPassages(entrees[kPremiere + i], total - avant + 1);
    }
    entrees = gardees;
}

ChargementHisto lireHisto(QIODevice &in, const QString &prefixe)
{
    ChargementHisto c;
    c.entrees = enteteHisto(prefixe);
    const QString avant = prefixe + QStringLiteral("  ");
    textfile::LineReader lecteur(in);
    QByteArray ligne;
    while (!c.limiteAtteinte && lecteur.next(ligne)) {
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        // A lone CR also ends a line.
        const QString texte = textfile::decode1252(ligne);
        const QStringList morceaux = texte.contains(QLatin1Char('\r')) ? texte.split(QLatin1Char('\r')) : QStringList{texte};
        for (const QString &morceau : morceaux) {
            for (const QString &item : settingsfile::splitItems(morceau)) {
                c.entrees << avant + item;
                if (++c.NbLignesHisto > kLimiteHisto) {
                    c.limiteAtteinte = true;
                    break;
                }
            }
            if (c.limiteAtteinte)
                break;
        }
    }
    rangerHisto(c.entrees);
    return c;
}
