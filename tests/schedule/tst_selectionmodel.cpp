// The selection is the operator's: random sequences of what an operator does in the main
// window and its menus, the editor and the hardware tests, interleaved with start routines of
// other light engines (window starts, watchdog restarts, the collective start, Start All LE,
// Operation duration), parameter frames from any LE and lines that go away, run on the stop
// model's world (modelworld.h). After every step: each command reached the LE the labels
// named at the click, with the values shown then (read from the reply bytes); the status line
// names the LE the next action acts on; no parameter request vanished without a word.
//
// ORBELA_MODEL_SEQUENCES=n runs n sequences, ORBELA_MODEL_SEED=s starts from seed s (default
// 1). By default the plain build runs 1000 sequences and the sanitizer build 150. A failure
// prints its seed and the shortest sequence found.
#include "modelrun.h"
#include "modelworld.h"
#include "testmain.h"

#include "maintenance/korvaparameters.h"
#include "maintenance/valeurdesparam.h"
#include "platform/textfile.h"

#include <QTest>

#include <deque>
#include <random>
#include <vector>

namespace {
using namespace mondemodele;

// What the operator does (Monde: an action of the stop model's world).
enum class Op {
    Appui, // a press on LE le's name
    Article, // run-mode item n (1 normal .. 5 Stop)
    UnLE, // "Single LE"
    TousLE, // "Set All LE"
    Magdrive, // "Reset Magdrive"
    Gel, // "Freeze"
    Curseur, // the slider to n
    LireEditeur, // the editor's "Read Settings"
    EcrireEditeur, // types n into row le + 18, then "Write Settings"
    LireLE, // "Read LE" of the read-back window for LE le
    ChoixEssai, // the hardware tests' choice of LE le
    OptionEssai, // the hardware tests' test command n (0 .. 3)
    Parametres, // LE le's controller sends a parameter frame (values n + i)
    Coupure, // LE le's line goes away, or comes back (also inside a wait)
    Monde,
};

struct Pas {
    Op op = Op::Monde;
    int le = 0;
    int n = 0;
    Action monde{Quoi::Secondes, 0, 1};
    std::vector<Pas> pendant; // operator's actions while a start routine of the step waits
};

struct Sequence {
    Depart depart;
    std::vector<Pas> pas;
};

QString texte(const Pas &p)
{
    static const char *noms[] = {"Appui", "Article", "UnLE", "TousLE", "Magdrive", "Gel", "Curseur",
                                 "LireEditeur", "EcrireEditeur", "LireLE", "ChoixEssai", "OptionEssai",
                                 "Parametres", "Coupure", "Monde"};
    static const char *mondes[] = {"Secondes", "Minutes", "Minuit", "Mode", "Editer", "Start", "Cancel",
                                   "StopLE", "StopTous", "StopTousBouton", "StartTous", "StartToutesDuree",
                                   "StartToutesAnnuler", "Duree", "Alarme", "PasseAlarme", "Lumiere",
                                   "ArretSeul", "EssaiStart", "Ligne", "Sht"};
    QString t = p.op == Op::Monde ? QStringLiteral("Monde:%1(LE%2, %3)")
                                        .arg(QLatin1String(mondes[int(p.monde.quoi)]))
                                        .arg(p.monde.le + 1)
                                        .arg(p.monde.n)
                                  : QStringLiteral("%1(LE%2, %3)").arg(QLatin1String(noms[int(p.op)])).arg(p.le + 1).arg(p.n);
    for (const Pas &q : p.pendant)
        t += QStringLiteral(" [pendant ") + texte(q) + QStringLiteral("]");
    return t;
}

// A parameter request as the operator made it: a read (who asked: the editor, the read-back
// window) or a write with the values the table showed at the click.
struct Demande {
    bool lecture = true;
    bool editeur = false;
    std::array<int, 31> valeurs{};
};

// The number at the end of a label's text, 0 when none.
int numero(const QString &t)
{
    const int i = t.lastIndexOf(QLatin1Char(' '));
    return t.mid(i + 1).toInt();
}

class Banc {
public:
    Banc()
    {
        m.ecoute = [this](int j, const QByteArray &b) { reponse(j, b); };
        // Any parameter frame an LE sends answers the read last carried to it.
        for (int j = 0; j < kLECount; ++j) {
            CallbackPort &port = m.rig.port[std::size_t(j)];
            port.input = [this, j, lire = port.input] {
                const QByteArray f = lire ? lire() : QByteArray();
                if (f.size() >= 5 && f.left(5).toInt() == 2)
                    lecturePortee[std::size_t(j)] = false;
                return f;
            };
        }
        // The world's controllers answer a waiting start only when its read is the oldest
        // request; with the operator's requests of other LEs waiting, its line is given a
        // frame here, so that the read goes out and the start goes on.
        aide.setInterval(1);
        QObject::connect(&aide, &QTimer::timeout, &aide, [this] {
            for (int j = 0; j < kLECount; ++j)
                if (m.rig.rc->startEnAttente(j) && ouvert(j) && parameterRequestPending(j + 1) &&
                    !m.controleurs[std::size_t(j)].parametresDus)
                    m.trame(j);
        });
        pendantOp.setSingleShot(true);
        pendantOp.setInterval(0);
        QObject::connect(&pendantOp, &QTimer::timeout, &pendantOp, [this] {
            if (!aFaire.empty()) {
                const Pas p = aFaire.front();
                aFaire.pop_front();
                operer(p);
                if (!aFaire.empty())
                    pendantOp.start();
            }
        });
    }

    // The first broken rule of the sequence, empty when none.
    QString jouer(const Sequence &s)
    {
        m.remettre(s.depart);
        for (auto &l : registre)
            l.clear();
        lecturePortee.fill(false);
        violation.clear();
        // As the start-up leaves them: LE1 selected, the editor on none, its table zeros.
        choisirLE(1, ChoixLE::Depart);
        editeur()->selectLE(0);
        editeur()->fillTable(QStringLiteral("0"));
        for (const Pas &p : s.pas) {
            executer(p);
            if (violation.isEmpty())
                verifier(texte(p));
            if (!violation.isEmpty())
                return violation;
        }
        vider();
        return violation;
    }

private:
    KorvaParameters *editeur() const { return forms().get<KorvaParameters>(); }
    Log *log() const { return m.rig.log; }
    bool ouvert(int j) const { return m.rig.ouvert[std::size_t(j)]; }
    void echec(const QString &t)
    {
        if (violation.isEmpty())
            violation = t;
    }

    void executer(const Pas &p)
    {
        if (p.op != Op::Monde) {
            operer(p);
            return;
        }
        aFaire.assign(p.pendant.begin(), p.pendant.end());
        if (!aFaire.empty())
            pendantOp.start();
        aide.start();
        m.jouer({Etape{p.monde, {}}});
        aide.stop();
        pendantOp.stop();
        while (!aFaire.empty()) {
            const Pas q = aFaire.front();
            aFaire.pop_front();
            operer(q);
        }
        // The stop model is not this test's: what it says of the operator's own commands
        // here does not hold the world's clock back.
        if (!m.modele.violation().isEmpty()) {
            m.modele = RunModel{};
            for (int j = 0; j < kLECount; ++j)
                m.modele.setOpen(j, ouvert(j));
        }
    }

    // Every open controller sends a frame and reads its reply; the replies of this round. A
    // reply that carries a parameter write carries nothing else: the next frame is answered.
    std::array<QByteArray, 8> tour()
    {
        derniers = {};
        for (int j = 0; j < kLECount; ++j)
            for (int essai = 0; essai < 10 && ouvert(j) && (essai == 0 || octet(derniers[std::size_t(j)], 0) == 1); ++essai)
                m.trame(j);
        return derniers;
    }
    static int octet(const QByteArray &b, int i) { return b.size() > i ? int(static_cast<unsigned char>(b.at(i))) : -1; }

    void operer(const Pas &p)
    {
        Log *l = log();
        const int n = numero(l->Label66->text()); // the LE the status line names at the click
        const auto nn = std::size_t(std::max(n, 1) - 1);
        RunControl *rc = m.rig.rc;
        switch (p.op) {
        case Op::Appui:
            l->Label26_MouseDown(p.le, 2);
            editeurTable = QStringList(32, QStringLiteral("0"));
            break;
        case Op::Article: {
            QAction *items[] = {l->MListeNormal, l->MListeSymetrique, l->MListeAsymetrique, l->MListePlanning,
                                l->MListeStop};
            QAction *a = items[p.n - 1];
            if (!a->isEnabled())
                break;
            const auto avant = M1.CdeMarcheLE;
            const auto modes = M1.ModeLE;
            if (p.n == 5)
                m.modele.stop(int(nn));
            else
                m.modele.operatorStart(int(nn));
            a->trigger();
            if (m.rig.w->Timer1.isActive())
                m.rig.w->Timer1_Timer();
            for (int j = 0; j < kLECount; ++j) {
                const auto jj = std::size_t(j);
                if (j == n - 1 ? M1.ModeLE[jj][std::size_t(p.n)] != 1 : M1.ModeLE[jj] != modes[jj])
                    echec(QStringLiteral("run-mode item %1 with LE%2 named: LE%3's mode row changed wrongly")
                              .arg(p.n)
                              .arg(n)
                              .arg(j + 1));
            }
            if (p.n != 5)
                break;
            const auto r = tour();
            for (int j = 0; j < kLECount; ++j) {
                if (!ouvert(j))
                    continue;
                const int attendu = j == n - 1 ? 2 : avant[std::size_t(j)];
                if (octet(r[std::size_t(j)], 2) != attendu)
                    echec(QStringLiteral("Stop with LE%1 named: LE%2's reply carries run command %3, not %4")
                              .arg(n)
                              .arg(j + 1)
                              .arg(octet(r[std::size_t(j)], 2))
                              .arg(attendu));
            }
            break;
        }
        case Op::UnLE:
        case Op::TousLE: {
            rc->Timer47_Timer();
            QPushButton *b = p.op == Op::UnLE ? l->PWIndividuel : l->CopiePWSlider;
            if (!b->isEnabled())
                break;
            const int v = l->VScroll1->value(); // the value shown at the click
            const auto avant = M1.ConsignePWEnvoi;
            b->click();
            const QStringList fichier =
                textfile::readLines(drivec::toLocal(QStringLiteral("C:\\Lamps\\ConsignePW2.ini"))).value_or(QStringList());
            for (int j = 0; j < kLECount; ++j) {
                const auto jj = std::size_t(j);
                const bool vise = p.op == Op::TousLE || j == n - 1;
                const int attendu = vise ? v : avant[jj];
                if (M1.ConsignePWEnvoi[jj] != attendu || (vise && fichier.value(j).trimmed().toInt() != v))
                    echec(QStringLiteral("%1 at %2 with LE%3 named: LE%4 is to be sent %5, file %6")
                              .arg(p.op == Op::UnLE ? QStringLiteral("Single LE") : QStringLiteral("Set All LE"))
                              .arg(v)
                              .arg(n)
                              .arg(j + 1)
                              .arg(M1.ConsignePWEnvoi[jj])
                              .arg(fichier.value(j).trimmed()));
            }
            const auto r = tour();
            for (int j = 0; j < kLECount; ++j)
                if ((p.op == Op::TousLE || j == n - 1) && ouvert(j) && M1.PhaseLE[std::size_t(j)] == 5 &&
                    octet(r[std::size_t(j)], 4) != v)
                    echec(QStringLiteral("setpoint %1 with LE%2 named: LE%3's reply carries %4")
                              .arg(v)
                              .arg(n)
                              .arg(j + 1)
                              .arg(octet(r[std::size_t(j)], 4)));
            break;
        }
        case Op::Magdrive: {
            if (!l->MnuResetMagDrive->isEnabled())
                break;
            const bool envoye = M1.PhaseLE[nn] == 0 && ouvert(int(nn)) && M1.IdentTrameLE[nn] == 123;
            const auto avant = M1.CdeSpeciale;
            l->MnuResetMagDrive->trigger();
            const QString ligne = l->List4->count() ? l->List4->item(l->List4->count() - 1)->text() : QString();
            if (!ligne.startsWith(QStringLiteral("LE%1  Reset MagDrive").arg(n)))
                echec(QStringLiteral("Reset Magdrive with LE%1 named lists \"%2\"").arg(n).arg(ligne));
            const auto r = tour();
            for (int j = 0; j < kLECount; ++j) {
                const int b31 = octet(r[std::size_t(j)], 31);
                if (!ouvert(j))
                    continue;
                if (j == n - 1 ? envoye && b31 != 4 : b31 == 4 && avant[std::size_t(j)] != 4)
                    echec(QStringLiteral("Reset Magdrive with LE%1 named: LE%2's reply carries byte 31 = %3").arg(n).arg(j + 1).arg(b31));
            }
            break;
        }
        case Op::Gel: {
            l->Timer3_Timer();
            const bool permis = M1.PhaseLE[nn] == 5;
            if (l->mnuRegulateActive->isEnabled() != permis)
                echec(QStringLiteral("Freeze %1 with LE%2 named in phase %3")
                          .arg(permis ? QStringLiteral("disabled") : QStringLiteral("enabled"))
                          .arg(n)
                          .arg(M1.PhaseLE[nn]));
            if (permis)
                l->mnuRegulateActive->trigger();
            break;
        }
        case Op::Curseur:
            if (l->VScroll1->isEnabled())
                l->VScroll1->setValue(p.n);
            break;
        case Op::LireEditeur:
        case Op::EcrireEditeur: {
            const int e = numero(editeur()->Label64->text()); // the LE the editor names
            if (e == 0)
                break;
            if (p.op == Op::EcrireEditeur) {
                editeur()->Label59[std::size_t(32 + 18 + p.le % 14)]->setText(QString::number(p.n));
                editeurTable = editeur()->parameterTexts(0, 31);
            }
            const int dits = int(m.rig.env->dialogs.calls.size());
            Demande d;
            d.lecture = p.op == Op::LireEditeur;
            d.editeur = true;
            for (int i = 0; i < 31; ++i)
                d.valeurs[std::size_t(i)] = editeurTable.value(i + 1).toInt();
            (d.lecture ? editeur()->ReadConfig : editeur()->WriteConfig)->click();
            if (d.lecture)
                editeurTable = QStringList(32, QStringLiteral("0"));
            if (int(m.rig.env->dialogs.calls.size()) == dits)
                poser(e - 1, d);
            break;
        }
        case Op::LireLE: {
            const int dits = int(m.rig.env->dialogs.calls.size());
            forms().get<ValeurDesParam>()->LireLP_Click(p.le + 1);
            if (int(m.rig.env->dialogs.calls.size()) == dits)
                poser(p.le, Demande{});
            break;
        }
        case Op::ChoixEssai:
            forms().get<TestsMateriel>()->Option2_Click(p.le);
            break;
        case Op::OptionEssai: {
            if (!forms().isLoaded<TestsMateriel>())
                break;
            TestsMateriel *t = forms().get<TestsMateriel>();
            const int k = numero(t->StartTestLE->text().replace(QStringLiteral("LE"), QStringLiteral(" ")));
            const auto avant = M1.CdeSpeciale;
            t->Option1_Click(p.n);
            const auto r = tour();
            for (int j = 0; j < kLECount; ++j) {
                const int b31 = octet(r[std::size_t(j)], 31);
                if (ouvert(j) && (j == k - 1 ? b31 != p.n : b31 != avant[std::size_t(j)] && b31 == p.n))
                    echec(QStringLiteral("test command %1 of the window on LE%2: LE%3's reply carries %4").arg(p.n).arg(k).arg(j + 1).arg(b31));
            }
            break;
        }
        case Op::Parametres: {
            if (!ouvert(p.le))
                break;
            const QStringList avant = editeur()->parameterTexts(0, 31);
            korva::Fields champ{};
            QStringList bloc;
            for (int i = 0; i < 32; ++i) {
                champ[std::size_t(i)] = i == 0 ? 2 : i == 30 ? 123 : (p.n + i) % 200 + 1;
                bloc << QString::number(champ[std::size_t(i)]);
            }
            const int e = numero(editeur()->Label64->text());
            const bool attendu = e == p.le + 1 && lecturePortee[std::size_t(p.le)];
            lecturePortee[std::size_t(p.le)] = false;
            m.rig.envoyer(p.le, korva::encodeFields(champ));
            if (attendu)
                editeurTable = bloc;
            const QStringList apres = editeur()->parameterTexts(0, 31);
            if (apres != (attendu ? bloc : avant))
                echec(QStringLiteral("a parameter frame of LE%1 %2 the table of the editor on LE%3")
                          .arg(p.le + 1)
                          .arg(attendu ? QStringLiteral("answering its read did not fill") : QStringLiteral("changed"))
                          .arg(e));
            break;
        }
        case Op::Coupure:
            m.agir({Quoi::Ligne, p.le, 0});
            break;
        case Op::Monde:
            break;
        }
    }

    // A request the operator made for LE index j, in the queue as the link keeps it: a read
    // waiting last serves a second one.
    void poser(int j, const Demande &d)
    {
        auto &r = registre[std::size_t(j)];
        if (d.lecture && !r.empty() && r.back().lecture) {
            r.back().editeur = r.back().editeur || d.editeur;
            return;
        }
        r.push_back(d);
    }

    // Each reply: a request it carries is the operator's next one for that LE, or a start's
    // read; a write carries the values shown at its click.
    void reponse(int j, const QByteArray &b)
    {
        const auto jj = std::size_t(j);
        derniers[jj] = b;
        auto &r = registre[jj];
        const int b0 = octet(b, 0);
        if (b0 == 2 && !r.empty() && r.front().lecture) {
            // Still unanswered, the editor's read waits for the LE's next parameter frame.
            lecturePortee[jj] = lecturePortee[jj] || r.front().editeur;
            r.pop_front();
        } else if (b0 == 1) {
            if (r.empty() || r.front().lecture) {
                echec(QStringLiteral("LE%1 got a write nobody asked for now").arg(j + 1));
                return;
            }
            for (int i = 0; i < 31; ++i)
                if (octet(b, i + 1) != r.front().valeurs[std::size_t(i)])
                    echec(QStringLiteral("LE%1 got parameter %2 = %3, the table showed %4 at the click")
                              .arg(j + 1)
                              .arg(i + 1)
                              .arg(octet(b, i + 1))
                              .arg(r.front().valeurs[std::size_t(i)]));
            r.pop_front();
        }
    }

    // After every step: the labels name the selection, and every request waits or went.
    void verifier(const QString &pas)
    {
        const int n = M1.NumLESel;
        if (log()->Label66->text() != QStringLiteral("Selected LE = %1").arg(n))
            echec(QStringLiteral("after %1: the status line reads \"%2\" while the actions act on LE%3")
                      .arg(pas, log()->Label66->text())
                      .arg(n));
        const int e = numero(editeur()->Label64->text());
        if (e != 0 && (e != n || editeur()->selectedLE() != n))
            echec(QStringLiteral("after %1: the editor names LE%2 and acts on LE%3, the selection is LE%4")
                      .arg(pas)
                      .arg(e)
                      .arg(editeur()->selectedLE())
                      .arg(n));
        for (int j = 0; j < kLECount; ++j)
            if (!registre[std::size_t(j)].empty() && !parameterRequestPending(j + 1))
                echec(QStringLiteral("after %1: a request for LE%2 vanished").arg(pas).arg(j + 1));
    }

    // The end: every line back, every controller a few frames: every request has gone.
    void vider()
    {
        for (int j = 0; j < kLECount; ++j)
            if (!ouvert(j))
                m.agir({Quoi::Ligne, j, 0});
        for (int n = 0; n < 4; ++n)
            tour();
        for (int j = 0; j < kLECount; ++j)
            if (!registre[std::size_t(j)].empty())
                echec(QStringLiteral("at the end: %1 request(s) for LE%2 never went").arg(registre[std::size_t(j)].size()).arg(j + 1));
    }

    Monde m;
    std::array<std::deque<Demande>, 8> registre;
    std::array<bool, 8> lecturePortee{}; // the editor's read went to the LE, not yet answered
    QStringList editeurTable = QStringList(32, QStringLiteral("0"));
    std::array<QByteArray, 8> derniers;
    std::deque<Pas> aFaire;
    QTimer pendantOp;
    QTimer aide;
    QString violation;
};

Pas pas(Op op, int le, int n)
{
    Pas p;
    p.op = op;
    p.le = le;
    p.n = n;
    return p;
}

Pas tirerOperateur(std::mt19937 &g)
{
    auto un = [&g](int n) { return int(g() % unsigned(n)); };
    const int le = un(8) < 5 ? un(3) : un(8);
    static constexpr Op ops[] = {Op::Appui,       Op::Appui,         Op::Article,    Op::Article, Op::UnLE,
                                 Op::TousLE,      Op::Magdrive,      Op::Gel,        Op::Curseur, Op::LireEditeur,
                                 Op::EcrireEditeur, Op::LireLE,      Op::ChoixEssai, Op::OptionEssai,
                                 Op::Parametres,    Op::Coupure};
    const Op op = ops[un(int(std::size(ops)))];
    switch (op) {
    case Op::Article: return pas(op, le, 1 + un(5));
    case Op::Curseur: return pas(op, le, 30 + un(101));
    case Op::EcrireEditeur: return pas(op, le, un(256));
    case Op::OptionEssai: return pas(op, le, un(4));
    case Op::Parametres: return pas(op, le, un(200));
    default: return pas(op, le, 0);
    }
}

Pas tirerMonde(std::mt19937 &g)
{
    auto un = [&g](int n) { return int(g() % unsigned(n)); };
    const int le = un(8) < 5 ? un(3) : un(8);
    static constexpr Quoi quois[] = {Quoi::Secondes, Quoi::Secondes, Quoi::Secondes, Quoi::Start, Quoi::Start,
                                     Quoi::Editer,   Quoi::StartTous, Quoi::StartToutesDuree, Quoi::Duree,
                                     Quoi::EssaiStart, Quoi::Ligne,  Quoi::Minutes,  Quoi::Cancel};
    const Quoi q = quois[un(int(std::size(quois)))];
    Pas p = pas(Op::Monde, 0, 0);
    static const int s[] = {1, 1, 2, 3, 5, 8, 15, 65};
    p.monde = {q, le, q == Quoi::Secondes ? s[un(8)] : q == Quoi::Minutes ? 1 + un(3) : 5 + un(3)};
    const bool attend = q == Quoi::Start || q == Quoi::StartTous || q == Quoi::StartToutesDuree || q == Quoi::Duree ||
                        q == Quoi::EssaiStart || q == Quoi::Secondes;
    if (attend && un(2) == 0)
        for (int k = un(2); k < 2; ++k)
            p.pendant.push_back(tirerOperateur(g));
    return p;
}

Sequence tirerSequence(quint64 graine)
{
    std::mt19937 g(std::uint32_t(graine * 2246822519u + 977u));
    Sequence s;
    for (bool &o : s.depart.ouvert)
        o = g() % 6 != 0;
    s.depart.heure = QTime(int(g() % 24), int(g() % 60), int(g() % 60));
    const int n = 15 + int(g() % 16);
    for (int i = 0; i < n; ++i)
        s.pas.push_back(g() % 20 < 11 ? tirerOperateur(g) : tirerMonde(g));
    return s;
}

} // namespace

class SelectionModelTest : public QObject {
    Q_OBJECT
private slots:
    void randomSequences()
    {
#ifdef ORBELA_SANITIZED
        constexpr quint64 kParDefaut = 150;
#else
        constexpr quint64 kParDefaut = 1000;
#endif
        modelrun::randomSequences<Banc>(kParDefaut, tirerSequence, &Sequence::pas, &Pas::pendant,
                                        [](const Sequence &courte, bool seul, const QString &echec) {
                                            QString etapes;
                                            for (const Pas &p : courte.pas)
                                                etapes += QStringLiteral("  ") + texte(p) + QLatin1Char('\n');
                                            return QStringLiteral("\nshortest: %1\nports open %2, start %3\n%4")
                                                .arg(seul ? modelrun::jouerSeul<Banc>(courte) : echec,
                                                     modelrun::ouverts(courte.depart.ouvert),
                                                     courte.depart.heure.toString(QStringLiteral("HH:mm:ss")), etapes);
                                        });
    }
};
ORBELA_TEST(SelectionModelTest)
#include "tst_selectionmodel.moc"
