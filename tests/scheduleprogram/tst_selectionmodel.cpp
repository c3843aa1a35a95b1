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
using namespace modelworld;

// What the operator does (World: an action of the stop model's world).
enum class Op {
    Press, // a press on LE le's name
    Item, // run-mode item n (1 normal .. 5 Stop)
    SingleLE, // "Single LE"
    SetAllLE, // "Set All LE"
    Magdrive, // "Reset Magdrive"
    Freeze, // "Freeze"
    Slider, // the slider to n
    EditorRead, // the editor's "Read Settings"
    EditorWrite, // the editor's "Write Settings"
    ReadLE, // "Read LE" of the read-back window for LE le
    TestsChoice, // the hardware tests' choice of LE le
    TestsOption, // the hardware tests' test command n (0 .. 3)
    Parameters, // LE le's controller sends a parameter frame (values n + i); n >= 200: the
                // transfer note then comes and goes at once, and its cable is pulled
    Cut, // LE le's cable is pulled, or put back (also inside a wait)
    Type, // types n into row le + 18 through the value box
    Refusal, // LE le's port refuses the next reply that carries a write
    Pane, // a left press on LE le's trace pane, a step of the world, then menu item n
    Ports, // the port table: LE le's port unticked or ticked (n 0), or renumbered (n 1), confirmed
    Watchdog, // the link check of the ports runs (it closes and reopens a silent LE's port)
    World,
};

struct Move {
    Op op = Op::World;
    int le = 0;
    int n = 0;
    Action world{Kind::Seconds, 0, 1}; // also what runs while a pane's menu is open
    std::vector<Move> during; // operator's actions while a start routine of the step waits
};

struct Sequence {
    Setup setup;
    std::vector<Move> moves;
};

QString texte(const Move &p)
{
    static const char *noms[] = {"Press", "Item", "SingleLE", "SetAllLE", "Magdrive", "Freeze", "Slider",
                                 "EditorRead", "EditorWrite", "ReadLE", "TestsChoice", "TestsOption",
                                 "Parameters", "Cut", "Type", "Refusal", "Pane", "Ports", "Watchdog", "World"};
    static const char *worldActions[] = {"Seconds", "Minutes", "Midnight", "Mode", "Edit", "Start", "Cancel",
                                   "StopLE", "StopAll", "StopAllButton", "StartAll", "AllEnginesStart",
                                   "AllEnginesCancel", "TimedRun", "Alarm", "AlarmPass", "Light",
                                   "ControllerStop", "TestsStart", "Line", "Sht"};
    const QString world = QStringLiteral("World:%1(LE%2, %3)")
                              .arg(QLatin1String(worldActions[int(p.world.kind)]))
                              .arg(p.world.le + 1)
                              .arg(p.world.n);
    QString t = p.op == Op::World ? world
                                  : QStringLiteral("%1(LE%2, %3)").arg(QLatin1String(noms[int(p.op)])).arg(p.le + 1).arg(p.n);
    if (p.op == Op::Pane)
        t += QStringLiteral(" {menu open: ") + world + QLatin1Char('}');
    for (const Move &q : p.during)
        t += QStringLiteral(" [during ") + texte(q) + QStringLiteral("]");
    return t;
}

// What the operator asked of an LE that has not gone out yet: at most one read and one
// write wait per LE, the write with the values the table showed at its click.
struct Wait {
    bool lecture = false;
    bool writing = false;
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

Move makeMove(Op op, int le, int n);

class Player {
public:
    Player()
    {
        m.listener = [this](int j, const QByteArray &b) { reponse(j, b); };
        for (int j = 0; j < kLECount; ++j) {
            CallbackPort &port = m.rig.port[std::size_t(j)];
            // Each frame an LE sends, as the world sent it, and the table before it is read.
            port.input = [this, j, lire = port.input] {
                const QByteArray f = lire ? lire() : QByteArray();
                const auto fields = korva::decodeFields(f);
                Entree &e = entree[std::size_t(j)];
                e = Entree{};
                if (fields) {
                    e.parametres = (*fields)[0] == 2;
                    for (int i = 0; i < 32; ++i)
                        e.bloc << QString::number((*fields)[std::size_t(i)]);
                    e.tableBefore = editeur()->parameterTexts(0, 31);
                    e.editorBefore = numero(editeur()->Label64->text());
                    e.selection = numero(log()->Label66->text());
                    e.phase5 = !e.parametres && (*fields)[1] == 5;
                    e.askedBefore = waitingRequests(j + 1).any();
                    // A read that joined the block on its way waits again when no block came.
                    if (std::exchange(joined[std::size_t(j)], false) && !e.parametres)
                        record[std::size_t(j)].lecture = true;
                    phase5[std::size_t(j)] = phase5[std::size_t(j)] || e.phase5;
                }
                return f;
            };
            // The line refuses a reply carrying a write when told to: it never reached the LE.
            port.output = [this, j, ecrire = port.output](const QByteArray &b) {
                if (refus[std::size_t(j)] && byteAt(b, 0) == 1) {
                    refus[std::size_t(j)] = false;
                    // The frame it answers was taken in all the same.
                    blockRead(j);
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
            t->setInterval(kNever);
        // The error list as lines come: a write the link takes back must be one whose values
        // the table no longer shows as its LE's; one taken back with its line is told.
        QObject::connect(log()->List4->model(), &QAbstractItemModel::rowsInserted, &aide,
                         [this](const QModelIndex &, int firstOne, int dernier) {
                             for (int i = firstOne; i <= dernier; ++i)
                                 withdrawn(log()->List4->item(i)->text());
                         });
        // The end of Reset Magdrive comes on the world's clock (see magdriveEnd).
        m.rig.rc->Timer48.setInterval(kNever);
        // The operator scrolls the traces: one that reaches its pane's right edge starts over.
        log()->paneMenu.mnuScroll->setChecked(true);
        // A waiting start's line is given a frame here while a request waits for its LE and
        // no block is due, as a controller's frames keep coming: the requests go out and
        // the start goes on.
        aide.setInterval(1);
        QObject::connect(&aide, &QTimer::timeout, &aide, [this] {
            for (int j = 0; j < kLECount; ++j)
                if (StartProbe::asked(j) && lineOpen(j) && waitingRequests(j + 1).any() &&
                    !m.controllers[std::size_t(j)].parametersOwed)
                    m.frameWith(j);
        });
        duringOp.setSingleShot(true);
        duringOp.setInterval(0);
        QObject::connect(&duringOp, &QTimer::timeout, &duringOp, [this] {
            if (!toDo.empty()) {
                const Move p = toDo.front();
                toDo.pop_front();
                operate(p);
                if (!toDo.empty())
                    duringOp.start();
            }
        });
    }

    // The first broken rule of the sequence, empty when none.
    QString play(const Sequence &s)
    {
        record = {};
        readDue.fill(false);
        lastRead.fill(false);
        joined.fill(false);
        tableOf = 0;
        blockTable = false;
        notSent.fill(false);
        phase5.fill(false);
        refus.fill(false);
        magdrive = -1;
        otherCommand.fill(false);
        entree = {};
        lasts = {};
        violation.clear();
        m.reset(s.setup);
        // Every port in the table, LEk on COMk, open (the ports a sequence left so stay open).
        cable = s.setup.lineOpen;
        bool tableMade = !std::exchange(tableChanged, false);
        for (int j = 0; j < kLECount; ++j)
            tableMade = tableMade && log()->comPort(j).portOpen() && log()->comPort(j).commPort() == j + 1;
        for (int j = 0; j < kLECount; ++j) {
            const auto jj = std::size_t(j);
            M1.PortCOMLu[jj] = M1.PortCOMTexte[jj] = QString::number(j + 1);
            M1.PortCOMActifLu[jj] = M1.PortCOMActif[jj] = QStringLiteral("1");
        }
        if (!tableMade) {
            const auto rest = M1.SecondesRepos;
            for (int j = 0; j < kLECount; ++j)
                log()->comPort(j).setPortOpen(false);
            QFile::remove(drivec::toLocal(QStringLiteral("C:\\Lamps\\ParamComx2.ini")));
            forms().get<ConfigurationRS232>()->Command1_Click();
            M1.SecondesRepos = rest;
        }
        for (QTimer *t : {&log()->Timer57, &log()->Timer58, &log()->Timer59, &log()->Timer60})
            t->stop();
        M1.PortOuvertLE.fill(1);
        log()->List4->clear();
        lignes(QString());
        for (int j = 0; j < kLECount; ++j)
            if (lineOpen(j))
                m.frameWith(j);
        // As the start-up leaves them: LE1 selected, the editor on none, its table zeros.
        choisirLE(1, ChoixLE::Depart);
        editeur()->selectLE(0);
        editeur()->fillTable(QStringLiteral("0"));
        for (const Move &p : s.moves) {
            execute(p);
            if (violation.isEmpty())
                magdriveEnd();
            if (violation.isEmpty())
                check(texte(p));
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
        bool askedBefore = false; // a request of the LE waited in the link when it came
        QStringList bloc; // its 32 values
        QStringList tableBefore;
        int editorBefore = 0; // the LE the editor named
        int selection = 0; // the LE the status line named
    };

    KorvaParameters *editeur() const { return forms().get<KorvaParameters>(); }
    Log *log() const { return m.rig.log; }
    bool lineOpen(int j) const { return m.rig.lineOpen[std::size_t(j)]; }
    void failure(const QString &t)
    {
        if (violation.isEmpty())
            violation = t;
    }

    void execute(const Move &p)
    {
        if (p.op != Op::World)
            operate(p);
        else
            world(p.world, p.during);
    }

    // A step of the world, with the operator's actions for the waits it opens.
    void world(const Action &a, const std::vector<Move> &during)
    {
        // The cable of a line, not the world's own line: its port may be closed as well.
        if (a.kind == Kind::Line) {
            operate(makeMove(Op::Cut, a.le, 0));
            return;
        }
        toDo.assign(during.begin(), during.end());
        if (!toDo.empty())
            duringOp.start();
        aide.start();
        inWorld = true;
        m.play({Step{a, {}}});
        inWorld = false;
        aide.stop();
        duringOp.stop();
        while (!toDo.empty()) {
            const Move q = toDo.front();
            toDo.pop_front();
            operate(q);
        }
        // The stop model is not this test's: what it says of the operator's own commands
        // here does not hold the world's clock back.
        if (!m.referee.violation().isEmpty()) {
            m.referee = RunModel{};
            for (int j = 0; j < kLECount; ++j)
                m.referee.setOpen(j, lineOpen(j));
        }
    }

    // Every open controller sends a frame and reads its reply; the replies of this round. A
    // reply that carries a parameter write carries nothing else, and one the line refused
    // reached nobody: the next frame is answered.
    std::array<QByteArray, 8> tour()
    {
        lasts = {};
        for (int j = 0; j < kLECount; ++j)
            for (int trial = 0; trial < 10 && lineOpen(j) && (trial == 0 || std::abs(byteAt(lasts[std::size_t(j)], 0)) == 1); ++trial)
                m.frameWith(j);
        return lasts;
    }
    static int byteAt(const QByteArray &b, int i) { return b.size() > i ? int(static_cast<unsigned char>(b.at(i))) : -1; }

    // After a stop: LE index `target` carries run command 2, every other LE what it carried.
    template <class Commands>
    void checkStop(const QString &kind, int target, const Commands &avant)
    {
        const auto r = tour();
        for (int j = 0; j < kLECount; ++j) {
            if (!lineOpen(j))
                continue;
            const int attendu = j == target ? 2 : avant[std::size_t(j)];
            if (byteAt(r[std::size_t(j)], 2) != attendu)
                failure(QStringLiteral("%1: LE%2's reply carries run command %3, not %4")
                          .arg(kind)
                          .arg(j + 1)
                          .arg(byteAt(r[std::size_t(j)], 2))
                          .arg(attendu));
        }
    }

    void operate(const Move &p)
    {
        action(p);
        lignes(texte(p));
    }

    void action(const Move &p)
    {
        switch (p.op) {
        case Op::Press:
            press(p);
            break;
        case Op::Item:
            runItem(p);
            break;
        case Op::SingleLE:
        case Op::SetAllLE:
            setpoint(p);
            break;
        case Op::Magdrive:
            resetMagdrive(p);
            break;
        case Op::Freeze:
            freezeAction(p);
            break;
        case Op::Slider:
            curseur(p);
            break;
        case Op::EditorRead:
        case Op::EditorWrite:
            readOrWriteEditor(p);
            break;
        case Op::Type:
            typeIn(p);
            break;
        case Op::ReadLE:
            readLE(p);
            break;
        case Op::TestsChoice:
            testChoice(p);
            break;
        case Op::TestsOption:
            testOption(p);
            break;
        case Op::Parameters:
            blockNotAsked(p);
            break;
        case Op::Cut:
            cut(p);
            break;
        case Op::Ports:
            portTable(p);
            break;
        case Op::Watchdog:
            watchdog(p);
            break;
        case Op::Refusal:
            refusingLine(p);
            break;
        case Op::Pane:
            panePressed(p);
            break;
        case Op::World:
            break;
        }
    }

    void press(const Move &p)
    {
        Log *l = log();
        l->Label26_MouseDown(p.le, 2);
        // The press empties the table: it holds no LE's block.
        if (editeur()->parameterTexts(0, 31) == QStringList(32, QStringLiteral("0"))) {
            tableOf = 0;
            blockTable = false;
        }
    }

    void runItem(const Move &p)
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
            m.referee.stop(int(nn));
        else
            m.referee.operatorStart(int(nn));
        a->trigger();
        if (m.rig.w->Timer1.isActive())
            m.rig.w->Timer1_Timer();
        for (int j = 0; j < kLECount; ++j) {
            const auto jj = std::size_t(j);
            if (j == n - 1 ? M1.ModeLE[jj][std::size_t(p.n)] != 1 : M1.ModeLE[jj] != modes[jj])
                failure(QStringLiteral("run-mode item %1 with LE%2 named: LE%3's mode row changed wrongly")
                          .arg(p.n)
                          .arg(n)
                          .arg(j + 1));
        }
        if (p.n == 5)
            checkStop(QStringLiteral("Stop with LE%1 named").arg(n), n - 1, avant);
    }

    void setpoint(const Move &p)
    {
        Log *l = log();
        const int n = numero(l->Label66->text()); // the LE the status line names at the click
        RunControl *rc = m.rig.rc;
        // A frame from each LE first: the controls follow the last ones.
        tour();
        rc->Timer47_Timer();
        checkPower(n);
        QPushButton *b = p.op == Op::SingleLE ? l->PWIndividuel : l->CopiePWSlider;
        if (!b->isEnabled())
            return;
        const int v = l->VScroll1->value(); // the value shown at the click
        const auto avant = M1.ConsignePWEnvoi;
        b->click();
        const QStringList fichier =
            textfile::readLines(drivec::toLocal(QStringLiteral("C:\\Lamps\\ConsignePW2.ini"))).value_or(QStringList());
        for (int j = 0; j < kLECount; ++j) {
            const auto jj = std::size_t(j);
            const bool target = p.op == Op::SetAllLE || j == n - 1;
            const int attendu = target ? v : avant[jj];
            if (M1.ConsignePWEnvoi[jj] != attendu || (target && fichier.value(j).trimmed().toInt() != v))
                failure(QStringLiteral("%1 at %2 with LE%3 named: LE%4 is to be sent %5, file %6")
                          .arg(p.op == Op::SingleLE ? QStringLiteral("Single LE") : QStringLiteral("Set All LE"))
                          .arg(v)
                          .arg(n)
                          .arg(j + 1)
                          .arg(M1.ConsignePWEnvoi[jj])
                          .arg(fichier.value(j).trimmed()));
        }
        const auto r = tour();
        for (int j = 0; j < kLECount; ++j)
            if ((p.op == Op::SetAllLE || j == n - 1) && lineOpen(j) && M1.PhaseLE[std::size_t(j)] == 5 &&
                byteAt(r[std::size_t(j)], 4) != v)
                failure(QStringLiteral("setpoint %1 with LE%2 named: LE%3's reply carries %4")
                          .arg(v)
                          .arg(n)
                          .arg(j + 1)
                          .arg(byteAt(r[std::size_t(j)], 4)));
    }

    void resetMagdrive(const Move &)
    {
        Log *l = log();
        const int n = numero(l->Label66->text()); // the LE the status line names at the click
        const auto nn = std::size_t(std::max(n, 1) - 1);
        if (!l->MnuResetMagDrive->isEnabled())
            return;
        const bool envoye = M1.PhaseLE[nn] == 0 && lineOpen(int(nn)) && M1.IdentTrameLE[nn] == 123;
        const auto avant = M1.CdeSpeciale;
        const int finished = magdrive != int(nn) ? magdrive : -1; // a reset this one ends
        l->MnuResetMagDrive->trigger();
        const QString ligne = l->List4->count() ? l->List4->item(l->List4->count() - 1)->text() : QString();
        if (!ligne.startsWith(QStringLiteral("LE%1  Reset MagDrive").arg(n)))
            failure(QStringLiteral("Reset Magdrive with LE%1 named lists \"%2\"").arg(n).arg(ligne));
        const auto r = tour();
        for (int j = 0; j < kLECount; ++j) {
            const int b31 = byteAt(r[std::size_t(j)], 31);
            if (!lineOpen(j))
                continue;
            if (j == finished && !otherCommand[std::size_t(j)] && b31 != 0)
                failure(QStringLiteral("Reset Magdrive on LE%1 ended the reset of LE%2: its reply carries byte 31 = %3")
                          .arg(n)
                          .arg(j + 1)
                          .arg(b31));
            else if (j == n - 1 ? envoye && b31 != 4 : j != finished && b31 == 4 && avant[std::size_t(j)] != 4)
                failure(QStringLiteral("Reset Magdrive with LE%1 named: LE%2's reply carries byte 31 = %3").arg(n).arg(j + 1).arg(b31));
        }
        if (finished >= 0 || envoye)
            magdrive = -1;
        if (envoye) {
            magdrive = int(nn);
            magdriveStart = m.rig.env->clock.now();
            otherCommand[nn] = false;
        }
    }

    void freezeAction(const Move &)
    {
        Log *l = log();
        const int n = numero(l->Label66->text()); // the LE the status line names at the click
        const auto nn = std::size_t(std::max(n, 1) - 1);
        l->Timer3_Timer();
        const bool allowed = M1.PhaseLE[nn] == 5;
        if (l->mnuRegulateActive->isEnabled() != allowed)
            failure(QStringLiteral("Freeze %1 with LE%2 named in phase %3")
                      .arg(allowed ? QStringLiteral("disabled") : QStringLiteral("enabled"))
                      .arg(n)
                      .arg(M1.PhaseLE[nn]));
        if (allowed) {
            l->mnuRegulateActive->trigger();
            otherCommand.fill(true);
        }
    }

    void curseur(const Move &p)
    {
        Log *l = log();
        if (l->VScroll1->isEnabled())
            l->VScroll1->setValue(p.n);
    }

    // A refusal is told aside once the click is over: the boxes told by then, the world's
    // timers held.
    int boxesAfterTheClick()
    {
        QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
        return int(m.rig.env->dialogs.calls.size());
    }

    void readOrWriteEditor(const Move &p)
    {
        const int e = numero(editeur()->Label64->text()); // the LE the editor names
        if (e == 0)
            return;
        const auto ee = std::size_t(e - 1);
        const int boxesBefore = int(m.rig.env->dialogs.calls.size());
        const QStringList table = editeur()->parameterTexts(1, 31);
        // The table holds the block last read from that LE, or what the operator typed
        // while the editor named it.
        const bool itsOwn = tableOf == e;
        const bool onItsWay = blockUnderway(e - 1);
        (p.op == Op::EditorRead ? editeur()->ReadConfig : editeur()->WriteConfig)->click();
        const bool refuse = boxesAfterTheClick() != boxesBefore;
        if (p.op == Op::EditorRead) {
            // The table shows zeros until the block comes.
            tableOf = 0;
            blockTable = false;
            if (!refuse)
                (onItsWay ? joined[ee] : record[ee].lecture) = true;
            return;
        }
        if (!refuse && !itsOwn)
            failure(QStringLiteral("\"Write Settings\" under \"%1\" took a table that is not LE%2's: %3")
                      .arg(editeur()->Label64->text())
                      .arg(e)
                      .arg(tableOf ? QStringLiteral("LE%1's").arg(tableOf) : QStringLiteral("no LE's block")));
        if (refuse && itsOwn && lineOpen(int(ee)))
            failure(QStringLiteral("\"Write Settings\" of LE%1's own block was refused: %2").arg(e).arg(m.rig.env->dialogs.calls.last().text));
        if (!refuse) {
            record[ee].writing = true;
            record[ee].valeurs = table;
        }
    }

    void typeIn(const Move &p)
    {
        const int e = numero(editeur()->Label64->text());
        if (e == 0)
            return;
        const int ligne = 18 + p.le % 14;
        editeur()->Label61_MouseDown(ligne, QPointF(100, 100));
        Saisie *box = forms().get<Saisie>();
        box->Text1->setText(QString::number(p.n));
        const int boxesBefore = int(m.rig.env->dialogs.calls.size());
        box->ValidationSaisie_Click();
        // A row typed into an emptied table makes no block.
        if (int(m.rig.env->dialogs.calls.size()) == boxesBefore && blockTable)
            tableOf = e;
        forms().unload<Saisie>();
    }

    void readLE(const Move &p)
    {
        const int boxesBefore = int(m.rig.env->dialogs.calls.size());
        const bool onItsWay = blockUnderway(p.le);
        forms().get<ValeurDesParam>()->LireLP_Click(p.le + 1);
        if (boxesAfterTheClick() == boxesBefore)
            (onItsWay ? joined[std::size_t(p.le)] : record[std::size_t(p.le)].lecture) = true;
    }

    void testChoice(const Move &p)
    {
        forms().get<TestsMateriel>()->Option2_Click(p.le);
    }

    void testOption(const Move &p)
    {
        if (!forms().isLoaded<TestsMateriel>())
            return;
        TestsMateriel *t = forms().get<TestsMateriel>();
        const int k = numero(t->StartTestLE->text().replace(QStringLiteral("LE"), QStringLiteral(" ")));
        const auto avant = M1.CdeSpeciale;
        t->Option1_Click(p.n);
        if (k >= 1 && k <= kLECount)
            otherCommand[std::size_t(k - 1)] = true;
        const auto r = tour();
        for (int j = 0; j < kLECount; ++j) {
            const int b31 = byteAt(r[std::size_t(j)], 31);
            if (lineOpen(j) && (j == k - 1 ? b31 != p.n : b31 != avant[std::size_t(j)] && b31 == p.n))
                failure(QStringLiteral("test command %1 of the window on LE%2: LE%3's reply carries %4").arg(p.n).arg(k).arg(j + 1).arg(b31));
        }
    }

    void blockNotAsked(const Move &p)
    {
        RunControl *rc = m.rig.rc;
        // A block nobody asked for may end a start's wait for its LE.
        const bool noteCloses = p.n >= 200;
        if (!lineOpen(p.le))
            return;
        korva::Fields champ{};
        for (int i = 0; i < 32; ++i)
            champ[std::size_t(i)] = i == 0 ? 2 : i == 30 ? 123 : (p.n + i) % 200 + 1;
        m.rig.sendToProgram(p.le, korva::encodeFields(champ));
        if (noteCloses) {
            rc->Timer44_Timer();
            rc->Timer45_Timer();
            // Then its cable is pulled: no frame of it comes before the routine goes on.
            cable[std::size_t(p.le)] = false;
            lignes(QString());
        }
    }

    void cut(const Move &p)
    {
        cable[std::size_t(p.le)] = !cable[std::size_t(p.le)];
    }

    void portTable(const Move &p)
    {
        tableChanged = true;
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

    void watchdog(const Move &p)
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

    void refusingLine(const Move &p)
    {
        refus[std::size_t(p.le)] = true;
    }

    void panePressed(const Move &p)
    {
        panneau(p);
    }

    // A left press on LE index p.le's trace pane; while its menu is open the traces run on
    // (each trace near its pane's right edge) and the world takes a step; then item p.n:
    // 0 "Stop LE", 1 "Datalogger". The item acts on the pane pressed.
    void panneau(const Move &p)
    {
        Log *l = log();
        M1.TraceFigee.fill(0);
        for (int j = 0; j < kLECount; ++j)
            M1.PosTrace[std::size_t(j)] = j % 2 ? 330 : 300;
        emit l->Picture13->mouseDown(1, 0, kPaneX[p.le], kPaneY[p.le]);
        // Inside a wait, the wait's own world goes on instead.
        if (!inWorld)
            world(p.world, {});
        M1.TraceFigee.fill(1);
        l->paneMenu.mnuFonctions->hide();
        if (p.n == 0) {
            const auto avant = M1.CdeMarcheLE;
            m.referee.stop(p.le);
            l->paneMenu.mnuStopLEx->trigger();
            if (m.rig.w->Timer1.isActive())
                m.rig.w->Timer1_Timer();
            checkStop(QStringLiteral("\"Stop LE\" of LE%1's pane").arg(p.le + 1), p.le, avant);
        } else {
            l->paneMenu.mnuDatalogger->trigger();
            if (!forms().isLoaded<Datalog2>())
                return;
            Datalog2 *d = forms().get<Datalog2>();
            if (d->Timer4.isActive())
                d->Timer4_Timer();
            if (d->Label15->text() != QStringLiteral("LE-%1").arg(p.le + 1))
                failure(QStringLiteral("\"Datalogger\" of LE%1's pane opened on \"%2\"").arg(p.le + 1).arg(d->Label15->text()));
            d->hide();
        }
    }

    // Right after a frame from each LE: the power controls are enabled only with the LE the
    // status line names having reported phase 5 (its setpoint read), and enabled whenever its
    // last frame reported it.
    void checkPower(int n)
    {
        if (n < 1 || n > kLECount)
            return;
        const auto nn = std::size_t(n - 1);
        const bool actif = log()->PWIndividuel->isEnabled();
        if (actif && !phase5[nn])
            failure(QStringLiteral("the power controls are enabled with LE%1 named, which never reached phase 5").arg(n));
        if (!actif && lineOpen(int(nn)) && entree[nn].phase5)
            failure(QStringLiteral("the power controls are disabled with LE%1 named in phase 5").arg(n));
    }

    // Reset Magdrive's end, a second after it went: its LE's command is over, every other
    // LE's command stays.
    void magdriveEnd()
    {
        RunControl *rc = m.rig.rc;
        if (magdrive < 0 || !rc->Timer48.isActive() || m.rig.env->clock.now() < magdriveStart.addSecs(1))
            return;
        const int j = std::exchange(magdrive, -1);
        const auto avant = tour();
        rc->Timer48_Timer();
        const auto r = tour();
        for (int k = 0; k < kLECount; ++k) {
            if (!lineOpen(k) || avant[std::size_t(k)].isEmpty())
                continue;
            const int b31 = byteAt(r[std::size_t(k)], 31);
            const int attendu = k == j ? (otherCommand[std::size_t(k)] ? b31 : 0) : byteAt(avant[std::size_t(k)], 31);
            if (b31 != attendu)
                failure(QStringLiteral("the end of LE%1's Reset Magdrive: LE%2's reply carries byte 31 = %3, not %4")
                          .arg(j + 1)
                          .arg(k + 1)
                          .arg(b31)
                          .arg(attendu));
        }
    }

    // An error-list line: "LEk  Parameter write not sent: why" or "... read not sent: ...".
    void withdrawn(const QString &ligne)
    {
        static const QRegularExpression forme(QStringLiteral("^LE([1-8])  Parameter (read|write) not sent: (.*)$"));
        const QRegularExpressionMatch t = forme.match(ligne);
        if (!t.hasMatch())
            return;
        const int k = t.captured(1).toInt();
        const auto kk = std::size_t(k - 1);
        const bool writing = t.captured(2) == QLatin1String("write");
        Wait &r = record[kk];
        if (!(writing ? r.writing : r.lecture || StartProbe::asked(k - 1)))
            failure(QStringLiteral("the error list tells a %1 for LE%2 not sent that nobody waits for: \"%3\"")
                      .arg(t.captured(2))
                      .arg(k)
                      .arg(ligne));
        notSent[kk] = true;
        if (t.captured(3) != QStringLiteral("no answer from LE%1").arg(k)) {
            // Not the line's: only a write the table no longer shows.
            if (!writing || (tableOf == k && editeur()->parameterTexts(1, 31) == r.valeurs))
                failure(QStringLiteral("\"%1\" while the table shows it as LE%2's").arg(ligne).arg(k));
            r.writing = false;
        }
    }

    // A read asked now joins the block on its way: the LE's last reply carried a read and
    // nothing waits for the LE; when the LE's next frame is no block, the read waits again.
    bool blockUnderway(int j) const { return lastRead[std::size_t(j)] && !waitingRequests(j + 1).any(); }

    // The lines as the cables and the ports leave them. A request waiting for an LE whose
    // port was closed, reopened or renumbered is withdrawn, and the error list names its LE.
    void lignes(const QString &moves)
    {
        for (int j = 0; j < kLECount; ++j) {
            const auto jj = std::size_t(j);
            SerialLink &port = log()->comPort(j);
            const Port maintenant{port.portOpen(), port.commPort()};
            const bool change = !moves.isEmpty() && (maintenant.lineOpen != portSeen[jj].lineOpen || maintenant.numero != portSeen[jj].numero);
            portSeen[jj] = maintenant;
            const bool ligne = cable[jj] && maintenant.lineOpen;
            if (ligne != lineOpen(j))
                m.ligne(j, ligne);
            const bool dit = std::exchange(notSent[jj], false);
            if (change)
                readDue[jj] = lastRead[jj] = joined[jj] = false; // a block after it answers nobody
            Wait &r = record[jj];
            if (!change || (!r.lecture && !r.writing))
                continue;
            if (waitingRequests(j + 1).any())
                failure(QStringLiteral("after %1: a request for LE%2 still waits after its port was closed, reopened or renumbered")
                          .arg(moves)
                          .arg(j + 1));
            if (!dit)
                failure(QStringLiteral("after %1: the request for LE%2 went with its port without a word in the error list")
                          .arg(moves)
                          .arg(j + 1));
            r = Wait{};
        }
    }

    // The frame LE index j just sent, as the program took it in, whether or not its reply
    // went out: a parameter frame fills the editor's table exactly when it answers a read
    // carried to the LE the editor names. True when it answers a read.
    bool blockRead(int j)
    {
        const auto jj = std::size_t(j);
        const Entree &e = entree[jj];
        const bool answersRead = e.parametres && readDue[jj];
        if (e.parametres) {
            const bool fills = answersRead && e.editorBefore == j + 1;
            const QStringList attendu = fills ? e.bloc : e.tableBefore;
            if (editeur()->parameterTexts(0, 31) != attendu)
                failure(QStringLiteral("a parameter frame of LE%1 %2 the table of the editor on LE%3")
                          .arg(j + 1)
                          .arg(fills ? QStringLiteral("answering a read did not fill") : QStringLiteral("changed"))
                          .arg(e.editorBefore));
            if (fills) {
                tableOf = j + 1;
                blockTable = true;
            }
            readDue[jj] = false;
        }
        return answersRead;
    }

    // Each reply, after the frame it answers (blockRead): a read carried is the operator's
    // waiting one or a waiting start's; a write is the operator's waiting one,
    // with the values the table shows (or showed at its click, the editor now elsewhere).
    void reponse(int j, const QByteArray &b)
    {
        const auto jj = std::size_t(j);
        lasts[jj] = b;
        const Entree &e = entree[jj];
        const bool answersRead = blockRead(j);
        Wait &r = record[jj];
        const int b0 = byteAt(b, 0);
        lastRead[jj] = false;
        if (b0 == 2) {
            if (r.lecture) {
                r.lecture = false;
                readDue[jj] = lastRead[jj] = true;
            } else if (StartProbe::asked(j) && (!e.parametres || e.askedBefore)) {
                // A waiting start's read. The reply to a block carries one only when a read
                // waited: else its 2 is the echo, also while a start whose read was answered
                // waits for its note.
                readDue[jj] = lastRead[jj] = true;
            } else if (!e.parametres || answersRead || e.selection == j + 1) {
                failure(QStringLiteral("LE%1 got a read request nobody asked for now").arg(j + 1));
            }
        } else if (b0 == 1) {
            if (!r.writing) {
                failure(QStringLiteral("LE%1 got a write nobody asked for now").arg(j + 1));
                return;
            }
            // What the table shows now, as that LE's.
            if (tableOf != j + 1)
                failure(QStringLiteral("LE%1 got a write while the table holds %2")
                          .arg(j + 1)
                          .arg(tableOf ? QStringLiteral("LE%1's block").arg(tableOf) : QStringLiteral("no LE's block")));
            const QStringList table = editeur()->parameterTexts(1, 31);
            for (int i = 0; i < 31; ++i)
                if (byteAt(b, i + 1) != table.value(i).toInt())
                    failure(QStringLiteral("LE%1 got parameter %2 = %3, the table shows %4")
                              .arg(j + 1)
                              .arg(i + 1)
                              .arg(byteAt(b, i + 1))
                              .arg(table.value(i)));
            r.writing = false;
        }
    }

    // After every step: the labels name the selection, and every request waits or went.
    void check(const QString &moves)
    {
        const int n = M1.NumLESel;
        if (log()->Label66->text() != QStringLiteral("Selected LE = %1").arg(n))
            failure(QStringLiteral("after %1: the status line reads \"%2\" while the actions act on LE%3")
                      .arg(moves, log()->Label66->text())
                      .arg(n));
        const int e = numero(editeur()->Label64->text());
        if (e != 0 && (e != n || editeur()->selectedLE() != n))
            failure(QStringLiteral("after %1: the editor names LE%2 and acts on LE%3, the selection is LE%4")
                      .arg(moves)
                      .arg(e)
                      .arg(editeur()->selectedLE())
                      .arg(n));
        for (int j = 0; j < kLECount; ++j)
            if ((record[std::size_t(j)].lecture || record[std::size_t(j)].writing) && !waitingRequests(j + 1).any())
                failure(QStringLiteral("after %1: a request for LE%2 vanished").arg(moves).arg(j + 1));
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
            operate(makeMove(Op::Ports, 0, 2));
        for (int j = 0; j < kLECount; ++j)
            cable[std::size_t(j)] = true;
        lignes(QString());
        refus.fill(false);
        for (int n = 0; n < 4; ++n)
            tour();
        for (int j = 0; j < kLECount; ++j) {
            const Wait &r = record[std::size_t(j)];
            if (r.lecture || r.writing)
                failure(QStringLiteral("at the end: the %1 for LE%2 never went")
                          .arg(r.writing ? QStringLiteral("write") : QStringLiteral("read"))
                          .arg(j + 1));
        }
    }

    World m;
    struct Port {
        bool lineOpen = false;
        int numero = 0;
    };
    std::array<std::unique_ptr<PtyPair>, 8> ptys;
    std::array<Port, 8> portSeen; // each port as the last step left it
    std::array<bool, 8> cable{}; // the LE's cable is in
    bool tableChanged = true; // the port table is not the one a sequence starts from
    std::array<Wait, 8> record;
    std::array<bool, 8> readDue{}; // a read went to the LE, its block not yet come
    std::array<bool, 8> lastRead{}; // the LE's last reply carried a read
    std::array<bool, 8> joined{}; // a read asked joined the block on its way
    int tableOf = 0; // the LE whose block the table holds (read in, or typed while named)
    bool blockTable = false; // the table holds a block (read in), not zeros
    std::array<bool, 8> notSent{}; // the error list told a request of the LE not sent
    std::array<bool, 8> phase5{}; // the LE reported phase 5 in this sequence
    std::array<bool, 8> refus{}; // its line refuses the next reply carrying a write
    std::array<Entree, 8> entree;
    int magdrive = -1; // the LE whose Reset Magdrive has not ended
    QDateTime magdriveStart;
    std::array<bool, 8> otherCommand{}; // another special command went to the LE since
    std::array<QByteArray, 8> lasts;
    std::deque<Move> toDo;
    QTimer duringOp;
    QTimer aide;
    bool inWorld = false; // a step of the world runs
    QString violation;
};

Move makeMove(Op op, int le, int n)
{
    Move p;
    p.op = op;
    p.le = le;
    p.n = n;
    return p;
}

Action drawAction(std::mt19937 &g);

Move drawOperator(std::mt19937 &g)
{
    auto un = [&g](int n) { return int(g() % unsigned(n)); };
    const int le = un(8) < 5 ? un(3) : un(8);
    static constexpr Op ops[] = {Op::Press,       Op::Press,         Op::Item,    Op::Item, Op::SingleLE,
                                 Op::SetAllLE,      Op::Magdrive,      Op::Freeze,        Op::Slider, Op::EditorRead,
                                 Op::EditorWrite, Op::ReadLE,      Op::TestsChoice, Op::TestsOption,
                                 Op::Parameters,    Op::Cut,       Op::Type,      Op::Refusal,
                                 Op::Pane,       Op::Ports};
    const Op op = ops[un(int(std::size(ops)))];
    switch (op) {
    case Op::Type: return makeMove(op, le, un(256));
    case Op::Ports: {
        // The port table, or the link check.
        const int n = un(4);
        return n < 2 ? makeMove(Op::Watchdog, le, 0) : makeMove(op, le, n - 2);
    }
    case Op::Pane: {
        // While the menu is open the traces run on, or a start shows its own LE's pane.
        Move p = makeMove(op, le, un(2));
        static constexpr Kind during[] = {Kind::Seconds, Kind::Start, Kind::StartAll, Kind::TestsStart};
        const Kind q = during[un(4)];
        p.world = {q, un(8), q == Kind::Seconds ? 1 + un(3) : 5 + un(3)};
        return p;
    }
    case Op::Item: return makeMove(op, le, 1 + un(5));
    case Op::Slider: return makeMove(op, le, 30 + un(101));
    case Op::EditorWrite: return makeMove(op, le, un(256));
    case Op::TestsOption: return makeMove(op, le, un(4));
    case Op::Parameters: return makeMove(op, le, un(200));
    default: return makeMove(op, le, 0);
    }
}

Action drawAction(std::mt19937 &g)
{
    auto un = [&g](int n) { return int(g() % unsigned(n)); };
    const int le = un(8) < 5 ? un(3) : un(8);
    static constexpr Kind kinds[] = {Kind::Seconds, Kind::Seconds, Kind::Seconds, Kind::Start, Kind::Start,
                                     Kind::Edit,   Kind::StartAll, Kind::AllEnginesStart, Kind::TimedRun,
                                     Kind::TestsStart, Kind::Line,  Kind::Minutes,  Kind::Cancel};
    const Kind q = kinds[un(int(std::size(kinds)))];
    static const int s[] = {1, 1, 2, 3, 5, 8, 15, 65};
    return {q, le, q == Kind::Seconds ? s[un(8)] : q == Kind::Minutes ? 1 + un(3) : 5 + un(3)};
}

Move drawWorld(std::mt19937 &g)
{
    Move p = makeMove(Op::World, 0, 0);
    p.world = drawAction(g);
    const Kind q = p.world.kind;
    const bool waits = q == Kind::Start || q == Kind::StartAll || q == Kind::AllEnginesStart || q == Kind::TimedRun ||
                        q == Kind::TestsStart || q == Kind::Seconds;
    if (waits && g() % 2 == 0)
        for (int k = int(g() % 2); k < 2; ++k)
            p.during.push_back(drawOperator(g));
    return p;
}

Sequence drawSequence(quint64 seed)
{
    std::mt19937 g(std::uint32_t(seed * 2246822519u + 977u));
    Sequence s;
    for (bool &o : s.setup.lineOpen)
        o = g() % 6 != 0;
    s.setup.timeOfDay = QTime(int(g() % 24), int(g() % 60), int(g() % 60));
    const int n = 15 + int(g() % 16);
    for (int i = 0; i < n; ++i)
        s.moves.push_back(g() % 20 < 11 ? drawOperator(g) : drawWorld(g));
    // About one sequence in 25: the start of LE k asks its read while a write of LE k waits
    // before it, and a block of LE k that nobody asked for ends the wait (its note comes and
    // goes, then the cable is pulled). Nothing of the start may stay behind.
    if (g() % 25 == 0) {
        const int k = int(g() % 8);
        s.setup.lineOpen[std::size_t(k)] = true;
        Move start = makeMove(Op::World, 0, 0);
        start.world = {Kind::TestsStart, k, 5 + int(g() % 3)};
        start.during.push_back(makeMove(Op::Parameters, k, 200 + int(g() % 200)));
        Move secondes = makeMove(Op::World, 0, 0);
        secondes.world = {Kind::Seconds, 0, 1};
        const std::vector<Move> aimedStart{makeMove(Op::Press, k, 0), makeMove(Op::EditorRead, k, 0), secondes,
                                     makeMove(Op::Parameters, k, int(g() % 200)),
                                     makeMove(Op::EditorWrite, k, int(g() % 256)), start};
        s.moves.insert(s.moves.begin() + std::ptrdiff_t(g() % (s.moves.size() + 1)), aimedStart.begin(), aimedStart.end());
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
        constexpr quint64 kDefault = 150;
#else
        constexpr quint64 kDefault = 1000;
#endif
        modelrun::seedRows(kDefault);
    }
    void randomSequences()
    {
        modelrun::randomSequences<Player>(drawSequence, &Sequence::moves, &Move::during,
                                        [](const Sequence &shortest, bool alone, const QString &failure) {
                                            QString steps;
                                            for (const Move &p : shortest.moves)
                                                steps += QStringLiteral("  ") + texte(p) + QLatin1Char('\n');
                                            return QStringLiteral("\nshortest: %1\nports open %2, start %3\n%4")
                                                .arg(alone ? modelrun::playAlone<Player>(shortest) : failure,
                                                     modelrun::ouverts(shortest.setup.lineOpen),
                                                     shortest.setup.timeOfDay.toString(QStringLiteral("HH:mm:ss")), steps);
                                        });
    }
};
ORBELA_TEST(SelectionModelTest)
#include "tst_selectionmodel.moc"
