#pragma once
// What the randomized tests on the stop model's world share: the run of many seeds on worlds
// that each serve a hundred sequences, the shrinking of a failing sequence, and the filter
// of the screenless platform's notes. A test gives its `Banc` (a default-constructible
// player with `QString jouer(const Sequence &)`, empty when no rule broke), its draw of a
// sequence from a seed, and the text of a failure after its first line.
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace modelrun {

inline quint64 envNombre(const char *nom, quint64 defaut)
{
    bool ok = false;
    const quint64 v = qEnvironmentVariable(nom).toULongLong(&ok);
    return ok ? v : defaut;
}

// "1" for an open port, "0" for a closed one, LE1 first.
inline QString ouverts(const std::array<bool, 8> &ouvert)
{
    QString o;
    for (bool b : ouvert)
        o += b ? QLatin1Char('1') : QLatin1Char('0');
    return o;
}

// The sequence on a player of its own.
template <class Banc, class Sequence>
QString jouerSeul(const Sequence &s)
{
    Banc b;
    return b.jouer(s);
}

// Drops steps, then actions inside waits, while the sequence still fails.
template <class Banc, class Sequence, class Pas, class Pendant>
Sequence raccourcir(Sequence s, std::vector<Pas> Sequence::*pas, std::vector<Pendant> Pas::*pendant)
{
    for (bool reduit = true; reduit;) {
        reduit = false;
        for (std::size_t i = (s.*pas).size(); i-- > 0;) {
            Sequence essai = s;
            (essai.*pas).erase((essai.*pas).begin() + std::ptrdiff_t(i));
            if (!jouerSeul<Banc>(essai).isEmpty()) {
                s = essai;
                reduit = true;
            }
        }
        for (std::size_t i = 0; i < (s.*pas).size(); ++i)
            for (std::size_t p = ((s.*pas)[i].*pendant).size(); p-- > 0;) {
                Sequence essai = s;
                auto &dedans = (essai.*pas)[i].*pendant;
                dedans.erase(dedans.begin() + std::ptrdiff_t(p));
                if (!jouerSeul<Banc>(essai).isEmpty()) {
                    s = essai;
                    reduit = true;
                }
            }
    }
    return s;
}

// The screenless platform's notes on every window shown (it cannot raise one, nor pass on
// size hints) say nothing about the program: thousands of sequences would bury the rest.
class SansNotesDEcran {
public:
    SansNotesDEcran() { precedent() = qInstallMessageHandler(filtrer); }
    ~SansNotesDEcran() { qInstallMessageHandler(precedent()); }
    SansNotesDEcran(const SansNotesDEcran &) = delete;
    SansNotesDEcran &operator=(const SansNotesDEcran &) = delete;

private:
    static QtMessageHandler &precedent()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void filtrer(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
    {
        if (message.startsWith(QLatin1String("This plugin does not support ")))
            return;
        if (precedent())
            precedent()(type, contexte, message);
    }
};

// One player serves this many sequences (each starts from a reset program); a failure is
// replayed and shortened on players of their own.
constexpr quint64 kParBanc = 100;

// The rows of a randomized test: ORBELA_MODEL_SEQUENCES sequences (parDefaut when unset) from
// seed ORBELA_MODEL_SEED (1), one player's worth a row, so that no call of the test, however
// busy the machine, comes near QtTest's time limit for one.
inline void lignesDeGraines(quint64 parDefaut)
{
    QTest::addColumn<quint64>("premiere");
    QTest::addColumn<quint64>("nombre");
    const quint64 premiere = envNombre("ORBELA_MODEL_SEED", 1);
    const quint64 nombre = envNombre("ORBELA_MODEL_SEQUENCES", parDefaut);
    for (quint64 n = 0; n < nombre; n += kParBanc) {
        const quint64 ici = std::min(kParBanc, nombre - n);
        QTest::addRow("seeds %llu to %llu", premiere + n, premiere + n + ici - 1) << premiere + n << ici;
    }
}

// Runs the row's sequences, `tirer(graine)` each, on one player; the first failure is
// replayed on a player of its own, shortened when it fails there too, and reported as
// "seed n: rule", followed by `suite(shortest, failsAlone, rule)`.
template <class Banc, class Sequence, class Pas, class Pendant, class Tirer, class Suite>
void randomSequences(Tirer tirer, std::vector<Pas> Sequence::*pas, std::vector<Pendant> Pas::*pendant, Suite suite)
{
    QFETCH(quint64, premiere);
    QFETCH(quint64, nombre);
    const SansNotesDEcran sansNotes;
    QElapsedTimer montre;
    montre.start();
    std::unique_ptr<Banc> banc;
    // ORBELA_MODEL_EVERY=1: every failing seed is listed, none shortened (to tell what a
    // planted fault adds to the failures of the program as it stands).
    const bool tous = envNombre("ORBELA_MODEL_EVERY", 0) != 0;
    quint64 echecs = 0;
    for (quint64 n = 0; n < nombre; ++n) {
        const quint64 graine = premiere + n;
        if (!banc)
            banc = std::make_unique<Banc>();
        const Sequence s = tirer(graine);
        const QString echec = banc->jouer(s);
        if (echec.isEmpty())
            continue;
        banc.reset();
        if (tous) {
            ++echecs;
            qInfo("failing seed %llu: %s", graine, qPrintable(echec));
            banc = std::make_unique<Banc>();
            continue;
        }
        const bool seul = !jouerSeul<Banc>(s).isEmpty();
        // ORBELA_MODEL_WHOLE=1: the sequence as drawn, with the rule it breaks (its shortest
        // sequence may break another).
        const Sequence courte = seul && envNombre("ORBELA_MODEL_WHOLE", 0) == 0 ? raccourcir<Banc>(s, pas, pendant) : s;
        QFAIL(qPrintable(QStringLiteral("seed %1: %2%3")
                             .arg(graine)
                             .arg(echec, seul ? QString() : QStringLiteral(" (only after the sequences before it)")) +
                         suite(courte, seul, echec)));
    }
    qInfo("%llu sequences from seed %llu in %lld ms", nombre, premiere, montre.elapsed());
    if (echecs > 0)
        QFAIL(qPrintable(QStringLiteral("%1 failing seeds").arg(echecs)));
}

} // namespace modelrun
