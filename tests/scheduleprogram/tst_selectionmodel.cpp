// The selection is the operator's: random sequences of what an operator does in the main
// window and its menus, the editor, the trace panes' menu and the hardware tests, interleaved
// with start routines of other light engines (window starts, watchdog restarts, the collective
// start, Start All LE, Operation duration), parameter frames from any LE, cables pulled, ports
// cut through the port table and the link check, replies the line refuses, run on the stop
// model's world (modelworld.h). After every step: each command reached the LE the labels
// named at the click (read from the reply bytes); each read a reply carries is one that was
// asked; a write carries the block the table holds as its LE's; the status line names the LE
// the next action acts on; no parameter request vanished without a word in the error list.
//
// ORBELA_MODEL_SEQUENCES=n runs n sequences, ORBELA_MODEL_SEED=s starts from seed s (default
// 1). By default the plain build runs 1000 sequences and the sanitizer build 150. A failure
// prints its seed and the shortest sequence found.
#include "modelrun.h"
#include "startprobe.h"
#include "modelworld.h"
#include "testmain.h"

#include "pty.h"

#include "maintenance/korvaparameters.h"
#include "maintenance/saisie.h"
#include "maintenance/valeurdesparam.h"
#include "platform/textfile.h"
#include "records/datalog2.h"
#include "shell/configurationrs232.h"

#include <QRegularExpression>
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
    EcrireEditeur, // the editor's "Write Settings"
    LireLE, // "Read LE" of the read-back window for LE le
    ChoixEssai, // the hardware tests' choice of LE le
    OptionEssai, // the hardware tests' test command n (0 .. 3)
    Parametres, // LE le's controller sends a parameter frame (values n + i); n >= 200: the
                // transfer note then comes and goes at once, and its cable is pulled
    Coupure, // LE le's cable is pulled, or put back (also inside a wait)
    Taper, // types n into row le + 18 through the value box
    Refus, // LE le's port refuses the next reply that carries a write
    Panneau, // a left press on LE le's trace pane, a step of the world, then menu item n
    Ports, // the port table: LE le's port unticked or ticked (n 0), or renumbered (n 1), confirmed
    Chien, // the link check of the ports runs (it closes and reopens a silent LE's port)
    Monde,
};

struct Pas {
    Op op = Op::Monde;
    int le = 0;
    int n = 0;
    Action monde{Quoi::Secondes, 0, 1}; // also what runs while a pane's menu is open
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
                                 "Parametres", "Coupure", "Taper", "Refus", "Panneau", "Ports", "Chien", "Monde"};
    static const char *mondes[] = {"Secondes", "Minutes", "Minuit", "Mode", "Editer", "Start", "Cancel",
                                   "StopLE", "StopTous", "StopTousBouton", "StartTous", "StartToutesDuree",
                                   "StartToutesAnnuler", "Duree", "Alarme", "PasseAlarme", "Lumiere",
                                   "ArretSeul", "EssaiStart", "Ligne", "Sht"};
    const QString monde = QStringLiteral("Monde:%1(LE%2, %3)")
                              .arg(QLatin1String(mondes[int(p.monde.quoi)]))
                              .arg(p.monde.le + 1)
                              .arg(p.monde.n);
    QString t = p.op == Op::Monde ? monde
                                  : QStringLiteral("%1(LE%2, %3)").arg(QLatin1String(noms[int(p.op)])).arg(p.le + 1).arg(p.n);
    if (p.op == Op::Panneau)
        t += QStringLiteral(" {menu open: ") + monde + QLatin1Char('}');
    for (const Pas &q : p.pendant)
        t += QStringLiteral(" [pendant ") + texte(q) + QStringLiteral("]");
    return t;
}

// What the operator asked of an LE that has not gone out yet: at most one read and one
// write wait per LE, the write with the values the table showed at its click.
struct Attente {
    bool lecture = false;
    bool ecriture = false;
    QStringList valeurs; // rows 1 to 31 as the table showed them
};

// The number at the end of a label's text, 0 when none.
int numero(const QString &t)
{
    const int i = t.lastIndexOf(QLatin1Char(' '));
    return t.mid(i + 1).toInt();
}

// Where a pane's menu is pressed: the middle of LE index j's pane, in twips.
constexpr int kPaneX[] = {1170, 3510, 5845, 8170, 1170, 3510, 5845, 8170};
constexpr int kPaneY[] = {1050, 1050, 1050, 1050, 3160, 3160, 3160, 3160};

Pas pas(Op op, int le, int n);

class Banc {
public:
    Banc()
    {
        m.ecoute = [this](int j, const QByteArray &b) { reponse(j, b); };
        for (int j = 0; j < kLECount; ++j) {
            CallbackPort &port = m.rig.port[std::size_t(j)];
            // Each frame an LE sends, as the world sent it, and the table before it is read.
            port.input = [this, j, lire = port.input] {
                const QByteArray f = lire ? lire() : QByteArray();
                const auto champs = korva::decodeFields(f);
                Entree &e = entree[std::size_t(j)];
                e = Entree{};
                if (champs) {
                    e.parametres = (*champs)[0] == 2;
                    for (int i = 0; i < 32; ++i)
                        e.bloc << QString::number((*champs)[std::size_t(i)]);
                    e.tableAvant = editeur()->parameterTexts(0, 31);
                    e.editeurAvant = numero(editeur()->Label64->text());
                    e.selection = numero(log()->Label66->text());
                    e.phase5 = !e.parametres && (*champs)[1] == 5;
                    e.demandeAvant = waitingRequests(j + 1).any();
                    // A read that joined the block on its way waits again when no block came.
                    if (std::exchange(jointe[std::size_t(j)], false) && !e.parametres)
                        registre[std::size_t(j)].lecture = true;
                    phase5[std::size_t(j)] = phase5[std::size_t(j)] || e.phase5;
                }
                return f;
            };
            // The line refuses a reply carrying a write when told to: it never reached the LE.
            port.output = [this, j, ecrire = port.output](const QByteArray &b) {
                if (refus[std::size_t(j)] && octet(b, 0) == 1) {
                    refus[std::size_t(j)] = false;
                    // The frame it answers was taken in all the same.
                    blocLu(j);
                    return false;
                }
                return ecrire ? ecrire(b) : true;
            };
        }
        // The program's own serial ports, on pseudo-terminals: the port table and the link
        // check open and close them as on the operator's machine; an LE's line carries its
        // frames while its cable is in and its port open. The link check runs as a step.
        for (int j = 0; j < kLECount; ++j) {
            ptys[std::size_t(j)] = std::make_unique<PtyPair>();
            log()->comPort(j).setDevicePath(ptys[std::size_t(j)]->slavePath());
        }
        for (QTimer *t : {&log()->Timer57, &log()->Timer58, &log()->Timer59, &log()->Timer60})
            t->setInterval(kJamais);
        // The error list as lines come: a write the link takes back must be one whose values
        // the table no longer shows as its LE's; one taken back with its line is told.
        QObject::connect(log()->List4->model(), &QAbstractItemModel::rowsInserted, &aide,
                         [this](const QModelIndex &, int premier, int dernier) {
                             for (int i = premier; i <= dernier; ++i)
                                 retire(log()->List4->item(i)->text());
                         });
        // The end of Reset Magdrive comes on the world's clock (see finMagdrive).
        m.rig.rc->Timer48.setInterval(kJamais);
        // The operator scrolls the traces: one that reaches its pane's right edge starts over.
        log()->paneMenu.mnuScroll->setChecked(true);
        // A waiting start's line is given a frame here while a request waits for its LE and
        // no block is due, as a controller's frames keep coming: the requests go out and
        // the start goes on.
        aide.setInterval(1);
        QObject::connect(&aide, &QTimer::timeout, &aide, [this] {
            for (int j = 0; j < kLECount; ++j)
                if (StartProbe::asked(j) && ouvert(j) && waitingRequests(j + 1).any() &&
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
        registre = {};
        lectureDue.fill(false);
        lectureDerniere.fill(false);
        jointe.fill(false);
        tableDe = 0;
        tableBloc = false;
        nonEnvoye.fill(false);
        phase5.fill(false);
        refus.fill(false);
        magdrive = -1;
        autreCde.fill(false);
        entree = {};
        derniers = {};
        violation.clear();
        m.remettre(s.depart);
        // Every port in the table, LEk on COMk, open (the ports a sequence left so stay open).
        cable = s.depart.ouvert;
        bool tableFaite = !std::exchange(tableChangee, false);
        for (int j = 0; j < kLECount; ++j)
            tableFaite = tableFaite && log()->comPort(j).portOpen() && log()->comPort(j).commPort() == j + 1;
        for (int j = 0; j < kLECount; ++j) {
            const auto jj = std::size_t(j);
            M1.PortCOMLu[jj] = M1.PortCOMTexte[jj] = QString::number(j + 1);
            M1.PortCOMActifLu[jj] = M1.PortCOMActif[jj] = QStringLiteral("1");
        }
        if (!tableFaite) {
            const auto repos = M1.SecondesRepos;
            for (int j = 0; j < kLECount; ++j)
                log()->comPort(j).setPortOpen(false);
            QFile::remove(drivec::toLocal(QStringLiteral("C:\\Lamps\\ParamComx2.ini")));
            forms().get<ConfigurationRS232>()->Command1_Click();
            M1.SecondesRepos = repos;
        }
        for (QTimer *t : {&log()->Timer57, &log()->Timer58, &log()->Timer59, &log()->Timer60})
            t->stop();
        M1.PortOuvertLE.fill(1);
        log()->List4->clear();
        lignes(QString());
        for (int j = 0; j < kLECount; ++j)
            if (ouvert(j))
                m.trame(j);
        // As the start-up leaves them: LE1 selected, the editor on none, its table zeros.
        choisirLE(1, ChoixLE::Depart);
        editeur()->selectLE(0);
        editeur()->fillTable(QStringLiteral("0"));
        for (const Pas &p : s.pas) {
            executer(p);
            if (violation.isEmpty())
                finMagdrive();
            if (violation.isEmpty())
                verifier(texte(p));
            if (!violation.isEmpty())
                return violation;
        }
        vider();
        return violation;
    }

private:
    // A frame as an LE sent it and what the screen showed before the program read it.
    struct Entree {
        bool parametres = false;
        bool phase5 = false;
        bool demandeAvant = false; // a request of the LE waited in the link when it came
        QStringList bloc; // its 32 values
        QStringList tableAvant;
        int editeurAvant = 0; // the LE the editor named
        int selection = 0; // the LE the status line named
    };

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
        if (p.op != Op::Monde)
            operer(p);
        else
            monde(p.monde, p.pendant);
    }

    // A step of the world, with the operator's actions for the waits it opens.
    void monde(const Action &a, const std::vector<Pas> &pendant)
    {
        // The cable of a line, not the world's own line: its port may be closed as well.
        if (a.quoi == Quoi::Ligne) {
            operer(pas(Op::Coupure, a.le, 0));
            return;
        }
        aFaire.assign(pendant.begin(), pendant.end());
        if (!aFaire.empty())
            pendantOp.start();
        aide.start();
        dansMonde = true;
        m.jouer({Etape{a, {}}});
        dansMonde = false;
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
    // reply that carries a parameter write carries nothing else, and one the line refused
    // reached nobody: the next frame is answered.
    std::array<QByteArray, 8> tour()
    {
        derniers = {};
        for (int j = 0; j < kLECount; ++j)
            for (int essai = 0; essai < 10 && ouvert(j) && (essai == 0 || std::abs(octet(derniers[std::size_t(j)], 0)) == 1); ++essai)
                m.trame(j);
        return derniers;
    }
    static int octet(const QByteArray &b, int i) { return b.size() > i ? int(static_cast<unsigned char>(b.at(i))) : -1; }

    // After a stop: LE index `vise` carries run command 2, every other LE what it carried.
    template <class Commandes>
    void verifierStop(const QString &quoi, int vise, const Commandes &avant)
    {
        const auto r = tour();
        for (int j = 0; j < kLECount; ++j) {
            if (!ouvert(j))
                continue;
            const int attendu = j == vise ? 2 : avant[std::size_t(j)];
            if (octet(r[std::size_t(j)], 2) != attendu)
                echec(QStringLiteral("%1: LE%2's reply carries run command %3, not %4")
                          .arg(quoi)
                          .arg(j + 1)
                          .arg(octet(r[std::size_t(j)], 2))
                          .arg(attendu));
        }
    }

    void operer(const Pas &p)
    {
        action(p);
        lignes(texte(p));
    }

    void action(const Pas &p)
    {
        switch (p.op) {
        case Op::Appui:
            appui(p);
            break;
        case Op::Article:
            articleDeMarche(p);
            break;
        case Op::UnLE:
        case Op::TousLE:
            consigne(p);
            break;
        case Op::Magdrive:
            resetMagdrive(p);
            break;
        case Op::Gel:
            gel(p);
            break;
        case Op::Curseur:
            curseur(p);
            break;
        case Op::LireEditeur:
        case Op::EcrireEditeur:
            lireOuEcrireEditeur(p);
            break;
        case Op::Taper:
            taper(p);
            break;
        case Op::LireLE:
            lireLE(p);
            break;
        case Op::ChoixEssai:
            choixEssai(p);
            break;
        case Op::OptionEssai:
            optionEssai(p);
            break;
        case Op::Parametres:
            blocNonDemande(p);
            break;
        case Op::Coupure:
            coupure(p);
            break;
        case Op::Ports:
            tableDesPorts(p);
            break;
        case Op::Chien:
            chienDeGarde(p);
            break;
        case Op::Refus:
            ligneQuiRefuse(p);
            break;
        case Op::Panneau:
            panneauPresse(p);
            break;
        case Op::Monde:
            break;
        }
    }

    void appui(const Pas &p)
    {
        Log *l = log();
        l->Label26_MouseDown(p.le, 2);
        // The press empties the table: it holds no LE's block.
        if (editeur()->parameterTexts(0, 31) == QStringList(32, QStringLiteral("0"))) {
            tableDe = 0;
            tableBloc = false;
        }
    }

    void articleDeMarche(const Pas &p)
    {
        Log *l = log();
        const int n = numero(l->Label66->text()); // the LE the status line names at the click
        const auto nn = std::size_t(std::max(n, 1) - 1);
        QAction *items[] = {l->MListeNormal, l->MListeSymetrique, l->MListeAsymetrique, l->MListePlanning,
                            l->MListeStop};
        QAction *a = items[p.n - 1];
        if (!a->isEnabled())
            return;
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
        if (p.n == 5)
            verifierStop(QStringLiteral("Stop with LE%1 named").arg(n), n - 1, avant);
    }

    void consigne(const Pas &p)
    {
        Log *l = log();
        const int n = numero(l->Label66->text()); // the LE the status line names at the click
        RunControl *rc = m.rig.rc;
        // A frame from each LE first: the controls follow the last ones.
        tour();
        rc->Timer47_Timer();
        verifierPuissance(n);
        QPushButton *b = p.op == Op::UnLE ? l->PWIndividuel : l->CopiePWSlider;
        if (!b->isEnabled())
            return;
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
    }

    void resetMagdrive(const Pas &)
    {
        Log *l = log();
        const int n = numero(l->Label66->text()); // the LE the status line names at the click
        const auto nn = std::size_t(std::max(n, 1) - 1);
        if (!l->MnuResetMagDrive->isEnabled())
            return;
        const bool envoye = M1.PhaseLE[nn] == 0 && ouvert(int(nn)) && M1.IdentTrameLE[nn] == 123;
        const auto avant = M1.CdeSpeciale;
        const int finie = magdrive != int(nn) ? magdrive : -1; // a reset this one ends
        l->MnuResetMagDrive->trigger();
        const QString ligne = l->List4->count() ? l->List4->item(l->List4->count() - 1)->text() : QString();
        if (!ligne.startsWith(QStringLiteral("LE%1  Reset MagDrive").arg(n)))
            echec(QStringLiteral("Reset Magdrive with LE%1 named lists \"%2\"").arg(n).arg(ligne));
        const auto r = tour();
        for (int j = 0; j < kLECount; ++j) {
            const int b31 = octet(r[std::size_t(j)], 31);
            if (!ouvert(j))
                continue;
            if (j == finie && !autreCde[std::size_t(j)] && b31 != 0)
                echec(QStringLiteral("Reset Magdrive on LE%1 ended the reset of LE%2: its reply carries byte 31 = %3")
                          .arg(n)
                          .arg(j + 1)
                          .arg(b31));
            else if (j == n - 1 ? envoye && b31 != 4 : j != finie && b31 == 4 && avant[std::size_t(j)] != 4)
                echec(QStringLiteral("Reset Magdrive with LE%1 named: LE%2's reply carries byte 31 = %3").arg(n).arg(j + 1).arg(b31));
        }
        if (finie >= 0 || envoye)
            magdrive = -1;
        if (envoye) {
            magdrive = int(nn);
            magdriveDebut = m.rig.env->clock.now();
            autreCde[nn] = false;
        }
    }

    void gel(const Pas &)
    {
        Log *l = log();
        const int n = numero(l->Label66->text()); // the LE the status line names at the click
        const auto nn = std::size_t(std::max(n, 1) - 1);
        l->Timer3_Timer();
        const bool permis = M1.PhaseLE[nn] == 5;
        if (l->mnuRegulateActive->isEnabled() != permis)
            echec(QStringLiteral("Freeze %1 with LE%2 named in phase %3")
                      .arg(permis ? QStringLiteral("disabled") : QStringLiteral("enabled"))
                      .arg(n)
                      .arg(M1.PhaseLE[nn]));
        if (permis) {
            l->mnuRegulateActive->trigger();
            autreCde.fill(true);
        }
    }

    void curseur(const Pas &p)
    {
        Log *l = log();
        if (l->VScroll1->isEnabled())
            l->VScroll1->setValue(p.n);
    }

    void lireOuEcrireEditeur(const Pas &p)
    {
        const int e = numero(editeur()->Label64->text()); // the LE the editor names
        if (e == 0)
            return;
        const auto ee = std::size_t(e - 1);
        const int dits = int(m.rig.env->dialogs.calls.size());
        const QStringList table = editeur()->parameterTexts(1, 31);
        // The table holds the block last read from that LE, or what the operator typed
        // while the editor named it.
        const bool sien = tableDe == e;
        const bool enRoute = blocEnRoute(e - 1);
        (p.op == Op::LireEditeur ? editeur()->ReadConfig : editeur()->WriteConfig)->click();
        const bool refuse = int(m.rig.env->dialogs.calls.size()) != dits;
        if (p.op == Op::LireEditeur) {
            // The table shows zeros until the block comes.
            tableDe = 0;
            tableBloc = false;
            if (!refuse)
                (enRoute ? jointe[ee] : registre[ee].lecture) = true;
            return;
        }
        if (!refuse && !sien)
            echec(QStringLiteral("\"Write Settings\" under \"%1\" took a table that is not LE%2's: %3")
                      .arg(editeur()->Label64->text())
                      .arg(e)
                      .arg(tableDe ? QStringLiteral("LE%1's").arg(tableDe) : QStringLiteral("no LE's block")));
        if (refuse && sien && ouvert(int(ee)))
            echec(QStringLiteral("\"Write Settings\" of LE%1's own block was refused: %2").arg(e).arg(m.rig.env->dialogs.calls.last().text));
        if (!refuse) {
            registre[ee].ecriture = true;
            registre[ee].valeurs = table;
        }
    }

    void taper(const Pas &p)
    {
        const int e = numero(editeur()->Label64->text());
        if (e == 0)
            return;
        const int ligne = 18 + p.le % 14;
        editeur()->Label61_MouseDown(ligne, QPointF(100, 100));
        Saisie *box = forms().get<Saisie>();
        box->Text1->setText(QString::number(p.n));
        const int dits = int(m.rig.env->dialogs.calls.size());
        box->ValidationSaisie_Click();
        // A row typed into an emptied table makes no block.
        if (int(m.rig.env->dialogs.calls.size()) == dits && tableBloc)
            tableDe = e;
        forms().unload<Saisie>();
    }

    void lireLE(const Pas &p)
    {
        const int dits = int(m.rig.env->dialogs.calls.size());
        const bool enRoute = blocEnRoute(p.le);
        forms().get<ValeurDesParam>()->LireLP_Click(p.le + 1);
        if (int(m.rig.env->dialogs.calls.size()) == dits)
            (enRoute ? jointe[std::size_t(p.le)] : registre[std::size_t(p.le)].lecture) = true;
    }

    void choixEssai(const Pas &p)
    {
        forms().get<TestsMateriel>()->Option2_Click(p.le);
    }

    void optionEssai(const Pas &p)
    {
        if (!forms().isLoaded<TestsMateriel>())
            return;
        TestsMateriel *t = forms().get<TestsMateriel>();
        const int k = numero(t->StartTestLE->text().replace(QStringLiteral("LE"), QStringLiteral(" ")));
        const auto avant = M1.CdeSpeciale;
        t->Option1_Click(p.n);
        if (k >= 1 && k <= kLECount)
            autreCde[std::size_t(k - 1)] = true;
        const auto r = tour();
        for (int j = 0; j < kLECount; ++j) {
            const int b31 = octet(r[std::size_t(j)], 31);
            if (ouvert(j) && (j == k - 1 ? b31 != p.n : b31 != avant[std::size_t(j)] && b31 == p.n))
                echec(QStringLiteral("test command %1 of the window on LE%2: LE%3's reply carries %4").arg(p.n).arg(k).arg(j + 1).arg(b31));
        }
    }

    void blocNonDemande(const Pas &p)
    {
        RunControl *rc = m.rig.rc;
        // A block nobody asked for may end a start's wait for its LE.
        const bool noteFermee = p.n >= 200;
        if (!ouvert(p.le))
            return;
        korva::Fields champ{};
        for (int i = 0; i < 32; ++i)
            champ[std::size_t(i)] = i == 0 ? 2 : i == 30 ? 123 : (p.n + i) % 200 + 1;
        m.rig.envoyer(p.le, korva::encodeFields(champ));
        if (noteFermee) {
            rc->Timer44_Timer();
            rc->Timer45_Timer();
            // Then its cable is pulled: no frame of it comes before the routine goes on.
            cable[std::size_t(p.le)] = false;
            lignes(QString());
        }
    }

    void coupure(const Pas &p)
    {
        cable[std::size_t(p.le)] = !cable[std::size_t(p.le)];
    }

    void tableDesPorts(const Pas &p)
    {
        tableChangee = true;
        ConfigurationRS232 *t = forms().get<ConfigurationRS232>();
        QLineEdit *numero = t->Text1[std::size_t(p.le)];
        if (p.n == 2) // every port ticked
            for (QCheckBox *c : t->Check1)
                c->setChecked(true);
        else if (p.n == 0)
            t->Check1[std::size_t(p.le)]->toggle();
        else
            numero->setText(QString::number(numero->text().toInt() % 14 + 1));
        t->Command1_Click();
    }

    void chienDeGarde(const Pas &p)
    {
        Log *l = log();
        if (!l->Timer57.isActive())
            return;
        l->Timer57_Timer();
        // The ports it closed, before it opens them again.
        lignes(texte(p));
        if (l->Timer58.isActive())
            l->Timer58_Timer();
        if (l->Timer59.isActive())
            l->Timer59_Timer();
    }

    void ligneQuiRefuse(const Pas &p)
    {
        refus[std::size_t(p.le)] = true;
    }

    void panneauPresse(const Pas &p)
    {
        panneau(p);
    }

    // A left press on LE index p.le's trace pane; while its menu is open the traces run on
    // (each trace near its pane's right edge) and the world takes a step; then item p.n:
    // 0 "Stop LE", 1 "Datalogger". The item acts on the pane pressed.
    void panneau(const Pas &p)
    {
        Log *l = log();
        M1.TraceFigee.fill(0);
        for (int j = 0; j < kLECount; ++j)
            M1.PosTrace[std::size_t(j)] = j % 2 ? 330 : 300;
        emit l->Picture13->mouseDown(1, 0, kPaneX[p.le], kPaneY[p.le]);
        // Inside a wait, the wait's own world goes on instead.
        if (!dansMonde)
            monde(p.monde, {});
        M1.TraceFigee.fill(1);
        l->paneMenu.mnuFonctions->hide();
        if (p.n == 0) {
            const auto avant = M1.CdeMarcheLE;
            m.modele.stop(p.le);
            l->paneMenu.mnuStopLEx->trigger();
            if (m.rig.w->Timer1.isActive())
                m.rig.w->Timer1_Timer();
            verifierStop(QStringLiteral("\"Stop LE\" of LE%1's pane").arg(p.le + 1), p.le, avant);
        } else {
            l->paneMenu.mnuDatalogger->trigger();
            if (!forms().isLoaded<Datalog2>())
                return;
            Datalog2 *d = forms().get<Datalog2>();
            if (d->Timer4.isActive())
                d->Timer4_Timer();
            if (d->Label15->text() != QStringLiteral("LE-%1").arg(p.le + 1))
                echec(QStringLiteral("\"Datalogger\" of LE%1's pane opened on \"%2\"").arg(p.le + 1).arg(d->Label15->text()));
            d->hide();
        }
    }

    // Right after a frame from each LE: the power controls are enabled only with the LE the
    // status line names having reported phase 5 (its setpoint read), and enabled whenever its
    // last frame reported it.
    void verifierPuissance(int n)
    {
        if (n < 1 || n > kLECount)
            return;
        const auto nn = std::size_t(n - 1);
        const bool actif = log()->PWIndividuel->isEnabled();
        if (actif && !phase5[nn])
            echec(QStringLiteral("the power controls are enabled with LE%1 named, which never reached phase 5").arg(n));
        if (!actif && ouvert(int(nn)) && entree[nn].phase5)
            echec(QStringLiteral("the power controls are disabled with LE%1 named in phase 5").arg(n));
    }

    // Reset Magdrive's end, a second after it went: its LE's command is over, every other
    // LE's command stays.
    void finMagdrive()
    {
        RunControl *rc = m.rig.rc;
        if (magdrive < 0 || !rc->Timer48.isActive() || m.rig.env->clock.now() < magdriveDebut.addSecs(1))
            return;
        const int j = std::exchange(magdrive, -1);
        const auto avant = tour();
        rc->Timer48_Timer();
        const auto r = tour();
        for (int k = 0; k < kLECount; ++k) {
            if (!ouvert(k) || avant[std::size_t(k)].isEmpty())
                continue;
            const int b31 = octet(r[std::size_t(k)], 31);
            const int attendu = k == j ? (autreCde[std::size_t(k)] ? b31 : 0) : octet(avant[std::size_t(k)], 31);
            if (b31 != attendu)
                echec(QStringLiteral("the end of LE%1's Reset Magdrive: LE%2's reply carries byte 31 = %3, not %4")
                          .arg(j + 1)
                          .arg(k + 1)
                          .arg(b31)
                          .arg(attendu));
        }
    }

    // An error-list line: "LEk  Parameter write not sent: why" or "... read not sent: ...".
    void retire(const QString &ligne)
    {
        static const QRegularExpression forme(QStringLiteral("^LE([1-8])  Parameter (read|write) not sent: (.*)$"));
        const QRegularExpressionMatch t = forme.match(ligne);
        if (!t.hasMatch())
            return;
        const int k = t.captured(1).toInt();
        const auto kk = std::size_t(k - 1);
        const bool ecriture = t.captured(2) == QLatin1String("write");
        Attente &r = registre[kk];
        if (!(ecriture ? r.ecriture : r.lecture || StartProbe::asked(k - 1)))
            echec(QStringLiteral("the error list tells a %1 for LE%2 not sent that nobody waits for: \"%3\"")
                      .arg(t.captured(2))
                      .arg(k)
                      .arg(ligne));
        nonEnvoye[kk] = true;
        if (t.captured(3) != QStringLiteral("no answer from LE%1").arg(k)) {
            // Not the line's: only a write the table no longer shows.
            if (!ecriture || (tableDe == k && editeur()->parameterTexts(1, 31) == r.valeurs))
                echec(QStringLiteral("\"%1\" while the table shows it as LE%2's").arg(ligne).arg(k));
            r.ecriture = false;
        }
    }

    // A read asked now joins the block on its way: the LE's last reply carried a read and
    // nothing waits for the LE; when the LE's next frame is no block, the read waits again.
    bool blocEnRoute(int j) const { return lectureDerniere[std::size_t(j)] && !waitingRequests(j + 1).any(); }

    // The lines as the cables and the ports leave them. A request waiting for an LE whose
    // port was closed, reopened or renumbered is withdrawn, and the error list names its LE.
    void lignes(const QString &pas)
    {
        for (int j = 0; j < kLECount; ++j) {
            const auto jj = std::size_t(j);
            SerialLink &port = log()->comPort(j);
            const Port maintenant{port.portOpen(), port.commPort()};
            const bool change = !pas.isEmpty() && (maintenant.ouvert != portVu[jj].ouvert || maintenant.numero != portVu[jj].numero);
            portVu[jj] = maintenant;
            const bool ligne = cable[jj] && maintenant.ouvert;
            if (ligne != ouvert(j))
                m.ligne(j, ligne);
            const bool dit = std::exchange(nonEnvoye[jj], false);
            if (change)
                lectureDue[jj] = lectureDerniere[jj] = jointe[jj] = false; // a block after it answers nobody
            Attente &r = registre[jj];
            if (!change || (!r.lecture && !r.ecriture))
                continue;
            if (waitingRequests(j + 1).any())
                echec(QStringLiteral("after %1: a request for LE%2 still waits after its port was closed, reopened or renumbered")
                          .arg(pas)
                          .arg(j + 1));
            if (!dit)
                echec(QStringLiteral("after %1: the request for LE%2 went with its port without a word in the error list")
                          .arg(pas)
                          .arg(j + 1));
            r = Attente{};
        }
    }

    // The frame LE index j just sent, as the program took it in, whether or not its reply
    // went out: a parameter frame fills the editor's table exactly when it answers a read
    // carried to the LE the editor names. True when it answers a read.
    bool blocLu(int j)
    {
        const auto jj = std::size_t(j);
        const Entree &e = entree[jj];
        const bool repondue = e.parametres && lectureDue[jj];
        if (e.parametres) {
            const bool remplit = repondue && e.editeurAvant == j + 1;
            const QStringList attendu = remplit ? e.bloc : e.tableAvant;
            if (editeur()->parameterTexts(0, 31) != attendu)
                echec(QStringLiteral("a parameter frame of LE%1 %2 the table of the editor on LE%3")
                          .arg(j + 1)
                          .arg(remplit ? QStringLiteral("answering a read did not fill") : QStringLiteral("changed"))
                          .arg(e.editeurAvant));
            if (remplit) {
                tableDe = j + 1;
                tableBloc = true;
            }
            lectureDue[jj] = false;
        }
        return repondue;
    }

    // Each reply, after the frame it answers (blocLu): a read carried is the operator's
    // waiting one or a waiting start's; a write is the operator's waiting one,
    // with the values the table shows (or showed at its click, the editor now elsewhere).
    void reponse(int j, const QByteArray &b)
    {
        const auto jj = std::size_t(j);
        derniers[jj] = b;
        const Entree &e = entree[jj];
        const bool repondue = blocLu(j);
        Attente &r = registre[jj];
        const int b0 = octet(b, 0);
        lectureDerniere[jj] = false;
        if (b0 == 2) {
            if (r.lecture) {
                r.lecture = false;
                lectureDue[jj] = lectureDerniere[jj] = true;
            } else if (StartProbe::asked(j) && (!e.parametres || e.demandeAvant)) {
                // A waiting start's read. The reply to a block carries one only when a read
                // waited: else its 2 is the echo, also while a start whose read was answered
                // waits for its note.
                lectureDue[jj] = lectureDerniere[jj] = true;
            } else if (!e.parametres || repondue || e.selection == j + 1) {
                echec(QStringLiteral("LE%1 got a read request nobody asked for now").arg(j + 1));
            }
        } else if (b0 == 1) {
            if (!r.ecriture) {
                echec(QStringLiteral("LE%1 got a write nobody asked for now").arg(j + 1));
                return;
            }
            // What the table shows now, as that LE's.
            if (tableDe != j + 1)
                echec(QStringLiteral("LE%1 got a write while the table holds %2")
                          .arg(j + 1)
                          .arg(tableDe ? QStringLiteral("LE%1's block").arg(tableDe) : QStringLiteral("no LE's block")));
            const QStringList table = editeur()->parameterTexts(1, 31);
            for (int i = 0; i < 31; ++i)
                if (octet(b, i + 1) != table.value(i).toInt())
                    echec(QStringLiteral("LE%1 got parameter %2 = %3, the table shows %4")
                              .arg(j + 1)
                              .arg(i + 1)
                              .arg(octet(b, i + 1))
                              .arg(table.value(i)));
            r.ecriture = false;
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
            if ((registre[std::size_t(j)].lecture || registre[std::size_t(j)].ecriture) && !waitingRequests(j + 1).any())
                echec(QStringLiteral("after %1: a request for LE%2 vanished").arg(pas).arg(j + 1));
    }

    // The end: every line back, every controller a few frames: every request has gone.
    void vider()
    {
        ConfigurationRS232 *t = forms().get<ConfigurationRS232>();
        bool coches = true;
        for (QCheckBox *c : t->Check1)
            coches = coches && c->isChecked();
        if (coches)
            forms().unload<ConfigurationRS232>();
        else
            operer(pas(Op::Ports, 0, 2));
        for (int j = 0; j < kLECount; ++j)
            cable[std::size_t(j)] = true;
        lignes(QString());
        refus.fill(false);
        for (int n = 0; n < 4; ++n)
            tour();
        for (int j = 0; j < kLECount; ++j) {
            const Attente &r = registre[std::size_t(j)];
            if (r.lecture || r.ecriture)
                echec(QStringLiteral("at the end: the %1 for LE%2 never went")
                          .arg(r.ecriture ? QStringLiteral("write") : QStringLiteral("read"))
                          .arg(j + 1));
        }
    }

    Monde m;
    struct Port {
        bool ouvert = false;
        int numero = 0;
    };
    std::array<std::unique_ptr<PtyPair>, 8> ptys;
    std::array<Port, 8> portVu; // each port as the last step left it
    std::array<bool, 8> cable{}; // the LE's cable is in
    bool tableChangee = true; // the port table is not the one a sequence starts from
    std::array<Attente, 8> registre;
    std::array<bool, 8> lectureDue{}; // a read went to the LE, its block not yet come
    std::array<bool, 8> lectureDerniere{}; // the LE's last reply carried a read
    std::array<bool, 8> jointe{}; // a read asked joined the block on its way
    int tableDe = 0; // the LE whose block the table holds (read in, or typed while named)
    bool tableBloc = false; // the table holds a block (read in), not zeros
    std::array<bool, 8> nonEnvoye{}; // the error list told a request of the LE not sent
    std::array<bool, 8> phase5{}; // the LE reported phase 5 in this sequence
    std::array<bool, 8> refus{}; // its line refuses the next reply carrying a write
    std::array<Entree, 8> entree;
    int magdrive = -1; // the LE whose Reset Magdrive has not ended
    QDateTime magdriveDebut;
    std::array<bool, 8> autreCde{}; // another special command went to the LE since
    std::array<QByteArray, 8> derniers;
    std::deque<Pas> aFaire;
    QTimer pendantOp;
    QTimer aide;
    bool dansMonde = false; // a step of the world runs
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

Action tirerAction(std::mt19937 &g);

Pas tirerOperateur(std::mt19937 &g)
{
    auto un = [&g](int n) { return int(g() % unsigned(n)); };
    const int le = un(8) < 5 ? un(3) : un(8);
    static constexpr Op ops[] = {Op::Appui,       Op::Appui,         Op::Article,    Op::Article, Op::UnLE,
                                 Op::TousLE,      Op::Magdrive,      Op::Gel,        Op::Curseur, Op::LireEditeur,
                                 Op::EcrireEditeur, Op::LireLE,      Op::ChoixEssai, Op::OptionEssai,
                                 Op::Parametres,    Op::Coupure,       Op::Taper,      Op::Refus,
                                 Op::Panneau,       Op::Ports};
    const Op op = ops[un(int(std::size(ops)))];
    switch (op) {
    case Op::Taper: return pas(op, le, un(256));
    case Op::Ports: {
        // The port table, or the link check.
        const int n = un(4);
        return n < 2 ? pas(Op::Chien, le, 0) : pas(op, le, n - 2);
    }
    case Op::Panneau: {
        // While the menu is open the traces run on, or a start shows its own LE's pane.
        Pas p = pas(op, le, un(2));
        static constexpr Quoi pendant[] = {Quoi::Secondes, Quoi::Start, Quoi::StartTous, Quoi::EssaiStart};
        const Quoi q = pendant[un(4)];
        p.monde = {q, un(8), q == Quoi::Secondes ? 1 + un(3) : 5 + un(3)};
        return p;
    }
    case Op::Article: return pas(op, le, 1 + un(5));
    case Op::Curseur: return pas(op, le, 30 + un(101));
    case Op::EcrireEditeur: return pas(op, le, un(256));
    case Op::OptionEssai: return pas(op, le, un(4));
    case Op::Parametres: return pas(op, le, un(200));
    default: return pas(op, le, 0);
    }
}

Action tirerAction(std::mt19937 &g)
{
    auto un = [&g](int n) { return int(g() % unsigned(n)); };
    const int le = un(8) < 5 ? un(3) : un(8);
    static constexpr Quoi quois[] = {Quoi::Secondes, Quoi::Secondes, Quoi::Secondes, Quoi::Start, Quoi::Start,
                                     Quoi::Editer,   Quoi::StartTous, Quoi::StartToutesDuree, Quoi::Duree,
                                     Quoi::EssaiStart, Quoi::Ligne,  Quoi::Minutes,  Quoi::Cancel};
    const Quoi q = quois[un(int(std::size(quois)))];
    static const int s[] = {1, 1, 2, 3, 5, 8, 15, 65};
    return {q, le, q == Quoi::Secondes ? s[un(8)] : q == Quoi::Minutes ? 1 + un(3) : 5 + un(3)};
}

Pas tirerMonde(std::mt19937 &g)
{
    Pas p = pas(Op::Monde, 0, 0);
    p.monde = tirerAction(g);
    const Quoi q = p.monde.quoi;
    const bool attend = q == Quoi::Start || q == Quoi::StartTous || q == Quoi::StartToutesDuree || q == Quoi::Duree ||
                        q == Quoi::EssaiStart || q == Quoi::Secondes;
    if (attend && g() % 2 == 0)
        for (int k = int(g() % 2); k < 2; ++k)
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
    // About one sequence in 25: the start of LE k asks its read while a write of LE k waits
    // before it, and a block of LE k that nobody asked for ends the wait (its note comes and
    // goes, then the cable is pulled). Nothing of the start may stay behind.
    if (g() % 25 == 0) {
        const int k = int(g() % 8);
        s.depart.ouvert[std::size_t(k)] = true;
        Pas start = pas(Op::Monde, 0, 0);
        start.monde = {Quoi::EssaiStart, k, 5 + int(g() % 3)};
        start.pendant.push_back(pas(Op::Parametres, k, 200 + int(g() % 200)));
        Pas secondes = pas(Op::Monde, 0, 0);
        secondes.monde = {Quoi::Secondes, 0, 1};
        const std::vector<Pas> visee{pas(Op::Appui, k, 0), pas(Op::LireEditeur, k, 0), secondes,
                                     pas(Op::Parametres, k, int(g() % 200)),
                                     pas(Op::EcrireEditeur, k, int(g() % 256)), start};
        s.pas.insert(s.pas.begin() + std::ptrdiff_t(g() % (s.pas.size() + 1)), visee.begin(), visee.end());
    }
    return s;
}

} // namespace

class SelectionModelTest : public QObject {
    Q_OBJECT
private slots:
    void randomSequences_data()
    {
#ifdef ORBELA_SANITIZED
        constexpr quint64 kParDefaut = 150;
#else
        constexpr quint64 kParDefaut = 1000;
#endif
        modelrun::lignesDeGraines(kParDefaut);
    }
    void randomSequences()
    {
        modelrun::randomSequences<Banc>(tirerSequence, &Sequence::pas, &Pas::pendant,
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
