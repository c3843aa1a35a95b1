// A stop stands: random sequences of what an operator, the alarms, the clock and the
// controllers do, run on the world of modelworld.h (the real program objects, simulated
// controllers), checked after every step by the model of tests/common/runmodel.h from the
// replies the controllers receive. What counts as an operator's start or arming action, and
// as a stop, is written there.
//
// ORBELA_MODEL_SEQUENCES=n runs n sequences, ORBELA_MODEL_SEED=s starts from seed s (default
// 1). By default the plain build runs 2000 sequences (about 8 ms each on one core) and the
// sanitizer build 300, so that its suite stays short. Nothing grows from one sequence to the
// next (each world serves 100 and is built anew), so a million can run by hand. A failure
// prints its seed and the shortest sequence found.
#include "modelrun.h"
#include "modelworld.h"
#include "testmain.h"

#include <QTest>

#include <random>
#include <vector>

namespace {
using namespace mondemodele;

QString texte(const Action &a)
{
    static const char *noms[] = {"Secondes", "Minutes", "Minuit", "Mode", "Editer", "Start", "Cancel",
                                 "StopLE", "StopTous", "StopTousBouton", "StartTous", "StartToutesDuree",
                                 "StartToutesAnnuler", "Duree", "Alarme", "PasseAlarme", "Lumiere", "ArretSeul", "EssaiStart", "Ligne", "Sht",
                                 "EssaiStop", "Code", "LigneFin", "AlarmeQTH", "AlarmeLFC", "StopAlarme",
                                 "LigneFinReprise", "Lent"};
    return QStringLiteral("%1(LE%2, %3)").arg(QLatin1String(noms[int(a.quoi)])).arg(a.le + 1).arg(a.n);
}

QString texte(const std::vector<Etape> &etapes)
{
    QString out;
    for (const Etape &e : etapes) {
        out += QStringLiteral("  ") + texte(e.a);
        for (const Action &p : e.pendant)
            out += QStringLiteral(" [pendant ") + texte(p) + QStringLiteral("]");
        out += QLatin1Char('\n');
    }
    return out;
}

// Each action's share of the draws outside a wait, out of their sum.
struct Part {
    Quoi quoi;
    int poids;
};
constexpr Part kParts[] = {
    {Quoi::Secondes, 30}, {Quoi::Minutes, 4},           {Quoi::Minuit, 2},
    {Quoi::Mode, 14},     {Quoi::Editer, 6},            {Quoi::Start, 12},
    {Quoi::Cancel, 3},    {Quoi::StopLE, 3},            {Quoi::StopTous, 2},
    {Quoi::StopTousBouton, 2}, {Quoi::StartTous, 3},    {Quoi::StartToutesDuree, 3},
    {Quoi::StartToutesAnnuler, 2}, {Quoi::Duree, 4},    {Quoi::Alarme, 3},
    {Quoi::Lumiere, 3},   {Quoi::ArretSeul, 4},         {Quoi::EssaiStart, 3},
    {Quoi::Ligne, 3},     {Quoi::Sht, 4},               {Quoi::EssaiStop, 2},
    {Quoi::Code, 3},      {Quoi::LigneFin, 2},          {Quoi::AlarmeQTH, 1},
    {Quoi::AlarmeLFC, 1}, {Quoi::StopAlarme, 1}};
constexpr int kPoidsTotal = [] {
    int t = 0;
    for (const Part &p : kParts)
        t += p.poids;
    return t;
}();
// Inside a wait, each of these as often.
constexpr Quoi kPendant[] = {Quoi::Cancel,         Quoi::StopLE,      Quoi::Mode,  Quoi::StopTous,
                             Quoi::StopTousBouton, Quoi::PasseAlarme, Quoi::Start, Quoi::StartTous,
                             Quoi::EssaiStart,     Quoi::Ligne,       Quoi::EssaiStop, Quoi::Code};

Action tirerAction(std::mt19937 &g, bool pendant)
{
    auto un = [&g](int n) { return int(g() % unsigned(n)); };
    const int le = un(8) < 5 ? un(3) : un(8); // LE1..LE3 more often, so they meet
    Quoi quoi = Quoi::Sht;
    if (pendant) {
        quoi = kPendant[un(int(std::size(kPendant)))];
    } else {
        int r = un(kPoidsTotal);
        for (const Part &p : kParts) {
            if (r < p.poids) {
                quoi = p.quoi;
                break;
            }
            r -= p.poids;
        }
    }
    switch (quoi) {
    case Quoi::Secondes: {
        static const int s[] = {1, 1, 1, 2, 3, 5, 8, 15, 30, 65};
        return {quoi, le, un(100) == 0 ? 260 : s[un(10)]};
    }
    case Quoi::Minutes: return {quoi, le, 1 + un(8)};
    case Quoi::Mode: return {quoi, le, 1 + un(5)};
    case Quoi::StartToutesDuree:
    case Quoi::Duree: return {quoi, le, 5 + un(3)};
    case Quoi::Lumiere: {
        static const int niveaux[] = {40, 59, 60, 61, 90};
        return {quoi, 0, niveaux[un(5)]};
    }
    case Quoi::Sht: return {quoi, le % 6, 0}; // the settings watch the SHT of LE1 to LE6
    case Quoi::Code: return {quoi, le, 3 + un(4)};
    case Quoi::LigneFin: return {quoi, le, 1 + un(30)};
    case Quoi::AlarmeQTH: {
        static const int seuils[] = {1, 128, 255};
        return {quoi, le, seuils[un(3)]};
    }
    case Quoi::AlarmeLFC: {
        static const int limites[] = {0, 30, 200};
        return {quoi, le, limites[un(3)]};
    }
    default: return {quoi, le, 0};
    }
}

struct Sequence {
    Depart depart;
    std::vector<Etape> etapes;
};

// LE1 in its Asymmetric window under its light control, the light over the threshold: either
// the window starts, the light control stops LE1 and the light comes back at or below the
// threshold, with a stop inside the restart's wait; or the window starts with the light low,
// the Normal and Asymmetric items while LE1 runs leave it armed, the light control stops it,
// a stop, the light low, the Start button, and LE1's controller stops it (nothing of the
// light control's own is left to restart).
void autourDeLaLumiere(std::mt19937 &g, std::vector<Etape> &etapes)
{
    static constexpr Quoi kArrets[] = {Quoi::StopLE, Quoi::Cancel, Quoi::EssaiStop, Quoi::Mode, Quoi::StopTous,
                                       Quoi::Code};
    static const int kNiveaux[] = {40, 59, 60};
    const bool dansAttente = g() % 2 == 0;
    // A controller's stop code only inside the wait: outside it, it is no stop of the
    // operator's, and the light control may restart what it stopped.
    const Quoi arret = kArrets[g() % (std::size(kArrets) - (dansAttente ? 0 : 1))];
    const Action a{arret, 0, arret == Quoi::Mode ? 5 : arret == Quoi::Code ? 3 + int(g() % 4) : 0};
    const Action niveau{Quoi::Lumiere, 0, kNiveaux[g() % std::size(kNiveaux)]};
    if (dansAttente) {
        etapes.push_back({{Quoi::Minutes, 0, 1}, {}});
        etapes.push_back({{Quoi::Secondes, 0, 15}, {}});
        etapes.push_back({niveau, {}});
        etapes.push_back({{Quoi::Secondes, 0, 5}, {a}});
        return;
    }
    for (const Action &e : {Action{Quoi::Lumiere, 0, 40}, Action{Quoi::Minutes, 0, 1}, Action{Quoi::Secondes, 0, 8},
                            Action{Quoi::Mode, 0, 1}, Action{Quoi::Mode, 0, 3}, Action{Quoi::Lumiere, 0, 90},
                            Action{Quoi::Secondes, 0, 5}, a, niveau, Action{Quoi::Start, 0, 0},
                            Action{Quoi::Secondes, 0, 8}, Action{Quoi::ArretSeul, 0, 0}, Action{Quoi::Secondes, 0, 8}})
        etapes.push_back({e, {}});
}

// Paths that free draws hardly reach, each the beginning of about one sequence in 24. They
// are drawn from a stream of their own, so that every other sequence stays as it was.
enum class Visee {
    Aucune,
    ItemFinFenetre,
    EssaisSym,
    LumiereApresArret,
    LigneFermeeAuStart,
    MarcheApresRepos,
    GardeApresArret,
    RetourAvantSonTour,
    DemarragesSerres,
    RedemarrageDansAttente
};

// How late a slow controller answers a read: 2 or 3 s, after the start's limit, or never.
int delaiTire(std::mt19937 &g)
{
    static const int kDelais[] = {2, 3, 12, kSilencieux};
    return kDelais[g() % std::size(kDelais)];
}

// The steps of one of them (on a start at 10:xx:05, the LEs it plays on open).
std::vector<Action> visee(Visee v, std::mt19937 &g, Depart &d)
{
    auto un = [&g](int n) { return int(g() % unsigned(n)); };
    // A minute before a five-minute mark: the windows drawn begin at that mark.
    d.heure = QTime(10, un(10) * 5 + 4, 5);
    const Action code{Quoi::Code, 0, 3 + un(4)};
    switch (v) {
    case Visee::ItemFinFenetre:
        // LE1's window started, its controller stops it, an item while it is idle ends the
        // window: its light state goes off.
        d.ouvert[0] = true;
        d.lfc2 = un(2) == 0;
        return {{Quoi::Mode, 0, 3},    {Quoi::Editer, 0, 0},  {Quoi::Start, 0, 0}, {Quoi::Secondes, 0, 8},
                {Quoi::Minutes, 0, 1}, {Quoi::Secondes, 0, 12}, code,              {Quoi::Secondes, 0, 5},
                {Quoi::Mode, 0, 1 + un(5)}};
    case Visee::EssaisSym: {
        // A Symmetric run of LE2, the hardware tests' Stop and Start, then LE2's controller
        // stops it: nothing of the Symmetric schedule is left to restart it.
        d.ouvert[1] = true;
        return {{Quoi::Mode, 1, 2},     {Quoi::Editer, 1, 0},    {Quoi::Start, 1, 0},
                {Quoi::Secondes, 1, 8}, {Quoi::EssaiStop, 1, 0}, {Quoi::Secondes, 1, 5},
                {Quoi::EssaiStart, 1, 0}, {Quoi::Secondes, 1, 8}, {Quoi::Code, 1, code.n},
                {Quoi::Secondes, 1, 65}, {Quoi::Secondes, 1, 15}};
    }
    case Visee::LumiereApresArret: {
        // LE1's light control stops it, an operator's stop, the light low, the Asymmetric
        // item and Start: nothing of the light control's own is left to restart.
        static constexpr Quoi kArrets[] = {Quoi::StopLE, Quoi::EssaiStop, Quoi::Cancel, Quoi::StopTous};
        static const int kNiveaux[] = {40, 59, 60};
        d.ouvert[0] = true;
        d.lfc2 = true;
        const Action arret{kArrets[un(int(std::size(kArrets)))], 0, 0};
        const Action bas{Quoi::Lumiere, 0, kNiveaux[un(int(std::size(kNiveaux)))]};
        std::vector<Action> a{{Quoi::Mode, 0, 3},     {Quoi::Editer, 0, 0},   {Quoi::Start, 0, 0},
                              {Quoi::Secondes, 0, 8}, {Quoi::Lumiere, 0, 90}, {Quoi::Minutes, 0, 1},
                              {Quoi::Secondes, 0, 15}, arret,                 {Quoi::Secondes, 0, 5}};
        if (un(2) == 0)
            a.insert(a.end(), {bas, {Quoi::Mode, 0, 3}, {Quoi::Start, 0, 0}});
        else
            a.insert(a.end(), {{Quoi::Mode, 0, 3}, {Quoi::Start, 0, 0}, {Quoi::Secondes, 0, 3}, bas});
        a.insert(a.end(), {{Quoi::Secondes, 0, 15}, {Quoi::Secondes, 0, 65}});
        return a;
    }
    case Visee::LigneFermeeAuStart: {
        // LE3's own Normal timed run, its line closed at START of the all-engines run and at
        // its turn; back before its own end or after it.
        d.ouvert[2] = true;
        std::vector<Action> a{{Quoi::Mode, 2, 1}, {Quoi::Duree, 2, 5}, {Quoi::Secondes, 2, 8}, {Quoi::Ligne, 2, 0},
                              {Quoi::StartToutesDuree, 0, 7}, {Quoi::Secondes, 0, 40}};
        if (un(2) == 0)
            a.insert(a.end(), {{Quoi::Ligne, 2, 0}, {Quoi::Minutes, 0, 6}});
        else
            a.insert(a.end(), {{Quoi::Minutes, 0, 6}, {Quoi::Ligne, 2, 0}, {Quoi::Secondes, 2, 5}});
        return a;
    }
    case Visee::MarcheApresRepos: {
        // A stop logged, a start refused while the LE rests and carried after the rest (the
        // Start button, START of a timed run, the hardware tests' Start), then an alarm.
        const int le = un(2) == 0 ? 0 : 2;
        d.ouvert[std::size_t(le)] = true;
        static constexpr Quoi kStarts[] = {Quoi::Start, Quoi::Duree, Quoi::EssaiStart};
        const Quoi start = kStarts[un(int(std::size(kStarts)))];
        return {{Quoi::Mode, le, 1},     {Quoi::Start, le, 0},  {Quoi::Secondes, le, 6},
                {Quoi::Mode, le, 5},     {Quoi::Secondes, le, 1}, {Quoi::Mode, le, 1},
                {start, le, start == Quoi::Duree ? 5 : 0}, {Quoi::Secondes, le, 10},
                {Quoi::Alarme, 0, 0},    {Quoi::Secondes, 0, 9}};
    }
    case Visee::GardeApresArret: {
        // LE3 stopped, the Normal item at rest and Start: its controller ends the run, and
        // the watch restarts it a minute later.
        d.ouvert[2] = true;
        const Action fin = un(2) == 0 ? Action{Quoi::ArretSeul, 2, 0} : Action{Quoi::Code, 2, 3 + un(4)};
        return {{Quoi::Mode, 2, 1},     {Quoi::Start, 2, 0}, {Quoi::Secondes, 2, 6}, {Quoi::Mode, 2, 5},
                {Quoi::Secondes, 2, 5}, {Quoi::Mode, 2, 1}, {Quoi::Start, 2, 0},     {Quoi::Secondes, 2, 8},
                fin,                    {Quoi::Secondes, 2, 65}, {Quoi::Secondes, 2, 15}};
    }
    case Visee::RetourAvantSonTour: {
        // LE3 in a run of its own (a Normal timed run, a Symmetric cycle), its line away at
        // START of the all-engines run and back before its turn; or idle then, and started
        // by the operator while away. The all-engines run takes over the ones, not the last.
        d.ouvert[2] = true;
        const int v = un(3);
        std::vector<Action> a = v == 0   ? std::vector<Action>{{Quoi::Mode, 2, 1}, {Quoi::Duree, 2, 5}}
                                : v == 1 ? std::vector<Action>{{Quoi::Mode, 2, 2}, {Quoi::Editer, 2, 0},
                                                               {Quoi::Start, 2, 0}}
                                         : std::vector<Action>{};
        a.insert(a.end(), {{Quoi::Secondes, 2, 8}, {Quoi::Ligne, 2, 0}, {Quoi::StartToutesDuree, 0, 7}});
        if (v == 2)
            a.insert(a.end(), {{Quoi::Mode, 2, 1}, {Quoi::Start, 2, 0}});
        // Past its turn and past the end of the cycle's on half (a minute from its start).
        a.insert(a.end(), {{Quoi::Secondes, 2, 2}, {Quoi::Ligne, 2, 0}, {Quoi::Secondes, 2, 65},
                           {Quoi::Minutes, 2, 8}});
        return a;
    }
    case Visee::DemarragesSerres: {
        // LE2, LE3 and LE4 started within a second (the Start button, START of a timed run,
        // the hardware tests' Start, or "Start All LE"), LE2's controller answering late or
        // never; a stop or its line's going sometimes comes while the others queue.
        for (int le = 1; le <= 3; ++le)
            d.ouvert[std::size_t(le)] = true;
        d.delai[1] = delaiTire(g);
        static constexpr Quoi kStarts[] = {Quoi::Start, Quoi::Start, Quoi::Duree, Quoi::EssaiStart};
        const Quoi premier = kStarts[un(int(std::size(kStarts)))];
        std::vector<Action> a{{Quoi::Mode, 1, 1}, {Quoi::Mode, 2, 1}, {Quoi::Mode, 3, 1}};
        if (un(5) == 0) {
            a.insert(a.end(), {{Quoi::StartTous, 1, 0}, {Quoi::Secondes, 1, 30}, {Quoi::Secondes, 1, 65}});
            return a;
        }
        a.push_back({premier, 1, premier == Quoi::Duree ? 5 : 0});
        // The others in the same second, or a second later.
        if (un(2) == 0)
            a.push_back({Quoi::Secondes, 1, 1});
        a.insert(a.end(), {{Quoi::Start, 2, 0}, {Quoi::Start, 3, 0}});
        static constexpr Quoi kPendant[] = {Quoi::Mode, Quoi::StopLE, Quoi::Cancel, Quoi::Ligne, Quoi::Code};
        if (un(3) == 0) {
            const Quoi q = kPendant[un(int(std::size(kPendant)))];
            a.push_back({q, 2 + un(2), q == Quoi::Mode ? 5 : q == Quoi::Code ? 3 + un(4) : 0});
        }
        a.insert(a.end(), {{Quoi::Secondes, 1, 5}, {Quoi::Secondes, 1, 30}, {Quoi::Minutes, 1, 7}});
        return a;
    }
    case Visee::RedemarrageDansAttente: {
        // LE2's controller answering late or never: its Normal start stopped during its wait
        // and started again; or started again after its limit, before or after its late
        // answer; or its Planning window's start met by its controller's stop code.
        d.ouvert[1] = true;
        d.delai[1] = delaiTire(g);
        static constexpr Quoi kArrets[] = {Quoi::Mode, Quoi::StopLE, Quoi::EssaiStop, Quoi::Cancel, Quoi::StopTous};
        const Quoi arret = kArrets[un(int(std::size(kArrets)))];
        switch (un(3)) {
        case 0:
            return {{Quoi::Mode, 1, 1}, {Quoi::Start, 1, 0}, {Quoi::Secondes, 1, 1 + un(3)},
                    {arret, 1, arret == Quoi::Mode ? 5 : 0}, {Quoi::Mode, 1, 1}, {Quoi::Start, 1, 0},
                    {Quoi::Secondes, 1, 30}, {Quoi::Secondes, 1, 30}};
        case 1:
            return {{Quoi::Mode, 1, 1},        {Quoi::Start, 1, 0}, {Quoi::Secondes, 1, 11 + un(5)},
                    {Quoi::Mode, 1, 5},        {Quoi::Secondes, 1, 4}, {Quoi::Mode, 1, 1},
                    {Quoi::Start, 1, 0},       {Quoi::Secondes, 1, 30}};
        default:
            return {{Quoi::Mode, 1, 4}, {Quoi::Editer, 1, 0}, {Quoi::Start, 1, 0}, {Quoi::Minutes, 1, 1},
                    {Quoi::Code, 1, 3 + un(4)}, {Quoi::Secondes, 1, 15}, {Quoi::Secondes, 1, 30}};
        }
    }
    case Visee::Aucune: break;
    }
    return {};
}

Sequence tirerSequence(quint64 graine)
{
    std::mt19937 g(std::uint32_t(graine * 2654435761u + 12345u));
    Sequence s;
    for (bool &o : s.depart.ouvert)
        o = g() % 8 != 0;
    s.depart.lfc2 = g() % 3 == 0;
    s.depart.heure = QTime(int(g() % 24), int(g() % 60), int(g() % 60));
    // Two sequences in three begin with a run under way: a Sym, Asym or Plan schedule armed,
    // drawn from now on (a Sym cycle of a minute) and started (LE1's Asym, with its light
    // control or not, most), or a Normal timed run; LE1's light then sometimes over its
    // threshold.
    if (const unsigned debut = g() % 6; debut < 4) {
        const int le = g() % 2 == 0 ? 0 : 1 + int(g() % 2);
        const int mode = le == 0 && g() % 2 == 0 ? 3 : 2 + int(g() % 3);
        const std::vector<Action> prefixe =
            debut < 3 ? std::vector<Action>{{Quoi::Mode, le, mode}, {Quoi::Editer, le, 0}, {Quoi::Start, le, 0}}
                      : std::vector<Action>{{Quoi::Mode, le, 1}, {Quoi::Duree, le, 5 + int(g() % 3)}};
        for (const Action &a : prefixe)
            s.etapes.push_back({a, {}});
        s.etapes.push_back({{Quoi::Secondes, le, 8}, {}});
        if (le == 0 && g() % 2 == 0) {
            s.depart.lfc2 = true;
            s.etapes.push_back({{Quoi::Lumiere, 0, 90}, {}});
            // Half of LE1's windows under its light control go on to its stop by the light
            // and to the light back at or below the threshold; what stops LE1 around the
            // restart then, and the operator's start after it, come next.
            if (debut < 3 && mode == 3 && g() % 2 == 0)
                autourDeLaLumiere(g, s.etapes);
        } else if (debut == 3 && g() % 3 == 0) {
            // The line away over the timed run's end, back within its tick.
            s.etapes.push_back({{Quoi::LigneFinReprise, le, int(g() % 2)}, {}});
        }
    }
    const auto libres = std::ptrdiff_t(s.etapes.size());
    const int n = 12 + int(g() % 13);
    for (int i = 0; i < n; ++i) {
        Etape e{tirerAction(g, false), {}};
        if (g() % 4 == 0)
            for (int p = int(g() % 2); p < 2; ++p)
                e.pendant.push_back(tirerAction(g, true));
        s.etapes.push_back(e);
    }
    // An aimed path in place of the drawn beginning.
    std::mt19937 v(std::uint32_t(graine * 40503u + 977u));
    if (const unsigned k = v() % 24; k >= 1 && k <= 9) {
        s.etapes.erase(s.etapes.begin(), s.etapes.begin() + libres);
        std::vector<Etape> debut;
        for (const Action &a : visee(Visee(k), v, s.depart))
            debut.push_back({a, {}});
        s.etapes.insert(s.etapes.begin(), debut.begin(), debut.end());
    }
    // One sequence in four has a controller that answers its reads late or never, from a
    // stream of its own.
    std::mt19937 w(std::uint32_t(graine * 69069u + 4241u));
    if (w() % 4 == 0) {
        const int le = w() % 8 < 5 ? int(w() % 3) : int(w() % 8);
        s.depart.delai[std::size_t(le)] = delaiTire(w);
    }
    return s;
}

// The sequence on the world it is given.
struct Banc {
    Monde monde;
    Banc()
    {
        monde.menusSeuls = true;
        monde.attendreLesFins = true;
    }
    QString jouer(const Sequence &s)
    {
        monde.remettre(s.depart);
        return monde.jouer(s.etapes);
    }
};
} // namespace

class StopStandsTest : public QObject {
    Q_OBJECT
private slots:
    void randomSequences_data()
    {
#ifdef ORBELA_SANITIZED
        constexpr quint64 kParDefaut = 300;
#else
        constexpr quint64 kParDefaut = 2000;
#endif
        modelrun::lignesDeGraines(kParDefaut);
    }
    void randomSequences()
    {
        modelrun::randomSequences<Banc>(tirerSequence, &Sequence::etapes, &Etape::pendant,
                                        [](const Sequence &courte, bool, const QString &) {
                                            // The shortest sequence once more, with its replies and lines.
                                            QString journal, regle;
                                            {
                                                Banc b;
                                                b.monde.journal = &journal;
                                                regle = b.jouer(courte);
                                            }
                                            QString lents;
                                            for (int j = 0; j < 8; ++j)
                                                if (const int n = courte.depart.delai[std::size_t(j)])
                                                    lents += QStringLiteral(" LE%1 %2").arg(j + 1).arg(n == kSilencieux ? QStringLiteral("never") : QStringLiteral("%1 s").arg(n));
                                            return QStringLiteral("\nports open %1, LE1 LFC-2 %2, start %3, reads answered late:%4\n%5  it breaks: %6\n"
                                                                  "  what came:\n%7")
                                                .arg(modelrun::ouverts(courte.depart.ouvert))
                                                .arg(courte.depart.lfc2)
                                                .arg(courte.depart.heure.toString(QStringLiteral("HH:mm:ss")))
                                                .arg(lents.isEmpty() ? QStringLiteral(" none") : lents, texte(courte.etapes), regle, journal);
                                        });
    }
};
ORBELA_TEST(StopStandsTest)
#include "tst_stopstands.moc"
