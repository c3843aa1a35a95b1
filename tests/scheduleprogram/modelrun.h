#pragma once
// What the randomized tests on the stop model's world share: the run of many seeds on worlds
// that each serve a hundred sequences, the shrinking of a failing sequence, and the filter
// of the screenless platform's notes. A test gives its `Player` (a default-constructible
// player with `QString play(const Sequence &)`, empty when no rule broke), its draw of a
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

inline quint64 envNumber(const char *nom, quint64 defaut)
{
    bool ok = false;
    const quint64 v = qEnvironmentVariable(nom).toULongLong(&ok);
    return ok ? v : defaut;
}

// "1" for an open port, "0" for a closed one, LE1 first.
inline QString ouverts(const std::array<bool, 8> &lineOpen)
{
    QString o;
    for (bool b : lineOpen)
        o += b ? QLatin1Char('1') : QLatin1Char('0');
    return o;
}

// The sequence on a player of its own.
template <class Player, class Sequence>
QString playAlone(const Sequence &s)
{
    Player b;
    return b.play(s);
}

// Drops steps, then actions inside waits, while the sequence still fails.
template <class Player, class Sequence, class Move, class During>
Sequence shorten(Sequence s, std::vector<Move> Sequence::*moves, std::vector<During> Move::*during)
{
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        for (std::size_t i = (s.*moves).size(); i-- > 0;) {
            Sequence trial = s;
            (trial.*moves).erase((trial.*moves).begin() + std::ptrdiff_t(i));
            if (!playAlone<Player>(trial).isEmpty()) {
                s = trial;
                shrunk = true;
            }
        }
        for (std::size_t i = 0; i < (s.*moves).size(); ++i)
            for (std::size_t p = ((s.*moves)[i].*during).size(); p-- > 0;) {
                Sequence trial = s;
                auto &dedans = (trial.*moves)[i].*during;
                dedans.erase(dedans.begin() + std::ptrdiff_t(p));
                if (!playAlone<Player>(trial).isEmpty()) {
                    s = trial;
                    shrunk = true;
                }
            }
    }
    return s;
}

// The screenless platform's notes on every window shown (it cannot raise one, nor pass on
// size hints) say nothing about the program: thousands of sequences would bury the rest.
class NoScreenNotes {
public:
    NoScreenNotes() { precedent() = qInstallMessageHandler(filterMessage); }
    ~NoScreenNotes() { qInstallMessageHandler(precedent()); }
    NoScreenNotes(const NoScreenNotes &) = delete;
    NoScreenNotes &operator=(const NoScreenNotes &) = delete;

private:
    static QtMessageHandler &precedent()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void filterMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.startsWith(QLatin1String("This plugin does not support ")))
            return;
        if (precedent())
            precedent()(type, context, message);
    }
};

// One player serves this many sequences (each starts from a reset program); a failure is
// replayed and shortened on players of their own.
constexpr quint64 kPerPlayer = 100;

// The rows of a randomized test: ORBELA_MODEL_SEQUENCES sequences (byDefault when unset) from
// seed ORBELA_MODEL_SEED (1), one player's worth a row. QtTest's time limit spans all the rows
// of the function: a long run needs QTEST_FUNCTION_TIMEOUT.
inline void seedRows(quint64 byDefault)
{
    QTest::addColumn<quint64>("firstSeed");
    QTest::addColumn<quint64>("nombre");
    const quint64 firstSeed = envNumber("ORBELA_MODEL_SEED", 1);
    const quint64 nombre = envNumber("ORBELA_MODEL_SEQUENCES", byDefault);
    for (quint64 n = 0; n < nombre; n += kPerPlayer) {
        const quint64 here = std::min(kPerPlayer, nombre - n);
        QTest::addRow("seeds %llu to %llu", firstSeed + n, firstSeed + n + here - 1) << firstSeed + n << here;
    }
}

// Runs the row's sequences, `draw(seed)` each, on one player; the first failure is
// replayed on a player of its own, shortened when it fails there too, and reported as
// "seed n: rule", followed by `suite(shortest, failsAlone, rule)`.
template <class Player, class Sequence, class Move, class During, class Draw, class Suite>
void randomSequences(Draw draw, std::vector<Move> Sequence::*moves, std::vector<During> Move::*during, Suite suite)
{
    QFETCH(quint64, firstSeed);
    QFETCH(quint64, nombre);
    const NoScreenNotes noNotes;
    QElapsedTimer watch;
    watch.start();
    std::unique_ptr<Player> player;
    // ORBELA_MODEL_EVERY=1: every failing seed is listed, none shortened (to tell what a
    // planted fault adds to the failures of the program as it stands).
    const bool everySeed = envNumber("ORBELA_MODEL_EVERY", 0) != 0;
    quint64 failures = 0;
    for (quint64 n = 0; n < nombre; ++n) {
        const quint64 seed = firstSeed + n;
        if (!player)
            player = std::make_unique<Player>();
        const Sequence s = draw(seed);
        const QString failure = player->play(s);
        if (failure.isEmpty())
            continue;
        player.reset();
        if (everySeed) {
            ++failures;
            qInfo("failing seed %llu: %s", seed, qPrintable(failure));
            player = std::make_unique<Player>();
            continue;
        }
        const bool alone = !playAlone<Player>(s).isEmpty();
        // ORBELA_MODEL_WHOLE=1: the sequence as drawn, with the rule it breaks (its shortest
        // sequence may break another).
        const Sequence shortest = alone && envNumber("ORBELA_MODEL_WHOLE", 0) == 0 ? shorten<Player>(s, moves, during) : s;
        QFAIL(qPrintable(QStringLiteral("seed %1: %2%3")
                             .arg(seed)
                             .arg(failure, alone ? QString() : QStringLiteral(" (only after the sequences before it)")) +
                         suite(shortest, alone, failure)));
    }
    qInfo("%llu sequences from seed %llu in %lld ms", nombre, firstSeed, watch.elapsed());
    if (failures > 0)
        QFAIL(qPrintable(QStringLiteral("%1 failing seeds").arg(failures)));
}

} // namespace modelrun
