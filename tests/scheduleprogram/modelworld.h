#pragma once
// The stop model's world: the real program objects (schedule runner, run control, timed
// runs, LE1's light control, the stop-all sequencer, the eight frame handlers over
// in-memory lines) with eight simulated controllers, all on one fixed clock that the world
// moves itself. A test resets it to a start (`remettre`), runs actions or steps on it
// (`agir`, `jouer`, `seconde`) and reads the model's verdict (`modele`) or the replies
// (`ecoute`).
#include "operatorclick.h"
#include "alarms/alarmswitches.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "korvaframes.h"
#include "maintenance/testsmateriel.h"
#include "panepress.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "records/datalog2.h"
#include "runmodel.h"
#include "startprobe.h"
#include "schedule/collective.h"
#include "schedule/lightcontrol.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/runmode.h"
#include "shell/paramlogicielvb.h"
#include "windows/waitbar.h"
#include "timedrunrig.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace mondemodele {

enum class Quoi {
    Secondes, // n seconds, a tick each
    Minutes, // n minutes, a tick each
    Minuit, // the clock to 23:59:50
    Mode, // run-mode item n (1 normal .. 5 Stop) for the LE
    Editer, // the editor draws the LE's windows and its cycle from now on
    Start, // the LE's Start button
    Cancel, // its Cancel button
    StopLE, // the trace pane's "Stop LE"
    StopTous, // "Stop All LE" item
    StopTousBouton, // "Stop All LE" button
    StartTous, // "Start All LE" item (the collective start)
    StartToutesDuree, // "Start All LE" button, then START for n minutes
    StartToutesAnnuler, // "Start All LE" button, then CANCEL
    Duree, // "Operation duration" for the LE, then START for n minutes
    Alarme, // an alarm arms the stop-all sequencer
    PasseAlarme, // one tick of the sequencer (inside a wait)
    Lumiere, // LE1's LFC-3 level becomes n
    ArretSeul, // the LE's controller asks to stop
    EssaiStart, // the hardware tests' Start for the LE
    Ligne, // the LE's line goes away, or comes back
    Sht, // the settings watch the LE's SHT; its controller reports it hot while it runs
    EssaiStop, // the hardware tests' Stop for the LE
    Code, // the LE's controller reports stop code n (3 to 6) in its next frames
    LigneFin, // the LE's line away until its timed run (or the all-engines run) is over, back n s later
    AlarmeQTH, // the QTH alarm on, for the LE (LE1..LE6) with its lamp on, the threshold n
    AlarmeLFC, // the LFC alarm on, watching the LE (LE1..LE6), the lower limit n
    StopAlarme, // the "Stop Alarm" switch
    LigneFinReprise, // the LE's line away until its timed run (or the all-engines run) is
                     // over, its controller switched off and on meanwhile; back within the
                     // end's tick, and the operator starts the LE then (n = 0: the hardware
                     // tests' Start, 1: the Normal item and the Start button)
    Lent, // the LE's controller answers the parameter reads n seconds after they reach it
          // from now on (0: at once, kSilencieux: never)
};

// A controller that never answers a parameter read.
constexpr int kSilencieux = -1;

struct Action {
    Quoi quoi;
    int le = 0;
    int n = 0;
};

struct Etape {
    Action a;
    std::vector<Action> pendant; // done while a start sequence of the step is under way
};

// The start of a sequence: which ports are open, the options, the time of day.
struct Depart {
    std::array<bool, 8> ouvert{};
    bool lfc2 = false;
    QTime heure;
    std::array<int, 8> delai{}; // each controller's answer to a read: Quoi::Lent's n
};

// The interval of a program timer that the world fires itself on its own clock.
constexpr int kJamais = 24 * 3600 * 1000;

// What the world reads and does of the program's start sequences, in one place: it plays
// their limits on its own clock, and looks at nothing else of a start. The program's limit
// timer never runs on the machine's time: its interval is a day plus the world's second at
// which the program armed it, so that the world knows when each limit was armed.
namespace demarrages {
// The limit of a start, from when the program arms it.
inline int limiteSecondes() { return StartUnit::kLimitMs / 1000; }
// The world's clock (its second `maintenant`): what the program arms from now on carries it.
inline void horloge(qint64 maintenant) { StartProbe::setLimit(kJamais + int(maintenant)); }
// The world's second at which the limit of LE index j's start was last armed; -1 when none runs.
inline qint64 limiteArmeeA(const RunControl &, int j)
{
    const int armee = StartProbe::armedLimit(j);
    return armee < 0 ? -1 : qint64(armee) - kJamais;
}
// That limit runs out.
inline void expirer(RunControl &, int j) { StartProbe::timeOut(j); }
// LE index j has a start under way (queued, or asking) ...
inline bool enCours(const RunControl &, int j) { return StartProbe::underway(j); }
// ... whose request went out and waits for the LE's parameters.
inline bool demande(const RunControl &, int j) { return StartProbe::asked(j); }
// Some start is under way.
inline bool unEnCours(const RunControl &rc) { return rc.startUnderway(); }
} // namespace demarrages

// One controller: phases 0 to 6 as the replies command them, a short rest.
struct Controleur {
    int phase = 0;
    int phaseVue = 0; // the phase of its last frame: what the program shows of it
    int repos = 0;
    bool arretDemande = false; // asks to stop in its next frame
    bool parametresDus = false; // a read request came: its parameter frame is owed ...
    qint64 parametresA = 0; // ... at this second of the world's clock
    int delai = 0; // seconds from a read to its answer (kSilencieux: none)
    int lfc3 = 40;
    bool chaud = false; // its SHT reads hot while it runs
    int code = 0; // the stop code its frames report ...
    int tramesCode = 0; // ... in so many more frames
    bool entendu = false; // it has sent a frame since the sequence began
};

// What the world's process needs of its surroundings, set before the program is built and
// put back after: days of 24 hours whatever the machine's zone (the zone file is then not
// looked at on every reading of the clock), and files in memory where the machine has a
// memory file system (nobody reads them after the sequence, and syncs cost nothing there).
class Alentours {
public:
    Alentours()
    {
        poser("TZ", "UTC");
        tzset();
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            poser("TMPDIR", "/dev/shm");
    }
    ~Alentours()
    {
        for (const auto &[nom, valeur] : anciens)
            valeur ? qputenv(nom, *valeur) : qunsetenv(nom);
        tzset();
    }
    Alentours(const Alentours &) = delete;
    Alentours &operator=(const Alentours &) = delete;

private:
    void poser(const char *nom, const char *valeur)
    {
        anciens.emplace_back(nom, qEnvironmentVariableIsSet(nom) ? std::optional(qgetenv(nom)) : std::nullopt);
        qputenv(nom, valeur);
    }
    std::vector<std::pair<const char *, std::optional<QByteArray>>> anciens;
};

// The world: the program with its windows and eight simulated controllers.
class Monde {
public:
    Monde()
    {
        // The world answers the reads itself and runs the starts' limits on its own clock
        // (see laisserFinir): no sequence runs on the machine's time.
        demarrages::horloge(maintenant());
        // The world runs the stop-all sequencer's passes on its own clock: a pass that real
        // time fired as well, on a busy machine, would be a stop nobody told the model of.
        rig.rc->Timer16.setInterval(kJamais);
        // Nothing is looked at: the windows need not paint.
        rig.w->setUpdatesEnabled(false);
        rig.log->setUpdatesEnabled(false);
        for (int j = 0; j < kLECount; ++j)
            rig.port[std::size_t(j)].output = [this, j](const QByteArray &b) {
                surReponse(j, b);
                return true;
            };
    }

    // Back to a program that has just started (the windows are kept).
    void remettre(const Depart &d)
    {
        // What the last sequence left (a start sequence, what it queued for the event loop)
        // ends before the reset, not in this sequence.
        for (int j = 0; j < kLECount; ++j)
            if (demarrages::enCours(*rig.rc, j))
                demarrages::expirer(*rig.rc, j);
        QCoreApplication::sendPostedEvents();
        resetModule1();
        resetLinkState();
        // The alarm windows watch on the machine's time, ten times a second, and nothing here
        // drives them: their alarms (the PC's SHT watch among them) would come when the load
        // of the machine decides. They are loaded here, as a start loads them, and stopped,
        // so that no start in the sequence loads them watching. The SHT alarm of the frames
        // is part of the world.
        // The QTH and LFC watches, and the "Stop Alarm" switch's, run on the world's clock
        // once a step has switched them on (see seconde).
        Halogen *qth = forms().get<Halogen>();
        for (QTimer *t : {&qth->Timer2, &qth->Timer3})
            t->stop();
        qth->Timer2.setInterval(kJamais);
        qth->AlarmeQTHArmee = 0;
        for (QCheckBox *c : qth->Check1)
            c->setChecked(false);
        forms().get<SHTPC>()->Timer1.stop();
        ControlLfcAlarm *lfc = forms().get<ControlLfcAlarm>();
        for (QTimer *t : {&lfc->Timer1, &lfc->Timer2, &lfc->Timer3, &lfc->Timer4})
            t->stop();
        for (QCheckBox *c : lfc->Check1)
            c->setChecked(false);
        lfc->VScroll1[0]->setValue(0);
        lfc->VScroll1[1]->setValue(255);
        AlarmSwitches *interrupteurs = commutateurs();
        if (interrupteurs->AlarmeQTHActive == 1)
            interrupteurs->mnuAlarmHalogen_Click();
        if (interrupteurs->AlarmeLFCActive == 1)
            interrupteurs->mnuAlarmLFC_Click();
        if (interrupteurs->StopAlarmeActive == 1)
            interrupteurs->mnuStopAlarm_Click();
        for (QTimer *t : {&interrupteurs->Timer11, &interrupteurs->Timer54}) {
            t->stop();
            t->setInterval(kJamais);
        }
        surveillanceQTH = surveillanceLFC = false;
        delaiQTHMs = 0;
        // As at the program's start: the day's strips may be saved already.
        M1.TracesMinuitFaites = 1;
        // Nobody looks at the live trace: it is frozen, so no frame draws or saves it.
        M1.TraceFigee.fill(1);
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        histo.close();
        QFile::remove(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt")));
        lumiere::PWLumiere = 0;
        forms().unload<OperationDuration>();
        forms().unload<TestsMateriel>();
        Runner *r = rig.r;
        r->DerniereMinute = 0;
        r->ClignoteStart.fill(0);
        r->EtaitEnMarche.fill(0);
        r->PhaseRunAtteinte.fill(0);
        r->CompteurMinutesSym.fill(0);
        r->CompteurCyclesHisto.fill(0);
        r->DateTick.clear();
        r->DateTickPrecedent.clear();
        rig.rc->Timer16.stop();
        rig.rc->collectiveStartUnderway = rig.rc->collectiveStartStopped = false;
        collectifEnCours = false;
        for (int j = 0; j < kLECount; ++j) {
            const SelectionStart::Ligne l = rig.w->ligne(j);
            l.mode->setText(QString());
            for (QWidget *c : {static_cast<QWidget *>(l.nom), static_cast<QWidget *>(l.mode),
                               static_cast<QWidget *>(l.start)})
                setBackColor(c, kButtonFace);
            l.minuteSym->stop();
            l.minuteSym->setInterval(60000);
            setBackColor(rig.log->Label26[std::size_t(j)], kButtonFace);
            parClic([&](const OperatorStart &s) { rig.rc->openGate(s, j); });
            settings()->Check1[std::size_t(j)]->setChecked(true);
            settings()->Check7[std::size_t(j)]->setChecked(false);
            rig.ouvert[std::size_t(j)] = d.ouvert[std::size_t(j)];
            controleurs[std::size_t(j)] = Controleur{};
            controleurs[std::size_t(j)].delai = d.delai[std::size_t(j)];
            minuteSymMs[std::size_t(j)] = 0;
        }
        settings()->Check4[0]->setChecked(d.lfc2);
        // The SHT alarm is on; it watches no LE's SHT until a step picks one, in the box.
        rig.log->mnuAlarmPlateau->setChecked(true);
        settings()->Option1[0]->setChecked(true);
        settings()->Option1[6]->setChecked(true);
        setBackColor(rig.log->StartAllLE, kButtonFace);
        rig.log->StartAllLE->setEnabled(true);
        rig.log->List4->clear();
        waitbar::cacher();
        RefLevelTrigLFC3 *seuils = forms().get<RefLevelTrigLFC3>();
        seuils->Text1->setText(QStringLiteral("60"));
        seuils->Text2->setText(QStringLiteral("60"));
        M1.CalLFC2[0] = 50;
        rig.env->clock.set(QDateTime(QDate(2026, 7, 3), d.heure));
        demarrages::horloge(maintenant());
        noteFermeeA = -1;
        rig.env->dialogs.calls.clear();
        modele = RunModel{};
        modele.clock(maintenant());
        modele.lfc2(0, d.lfc2);
        modele.shtWatch(6);
        derniereCde.fill(0);
        lectureA.fill(-1);
        for (int j = 0; j < kLECount; ++j)
            modele.setOpen(j, d.ouvert[std::size_t(j)]);
        minutePrecedente = 0;
        jourPrecedent = QDate();
        tickDepuisEtape = false;
        // Each open controller is seen idle once.
        for (int j = 0; j < kLECount; ++j)
            if (rig.ouvert[std::size_t(j)])
                trame(j);
    }

    // Runs the steps; the first broken rule, empty when none.
    QString jouer(const std::vector<Etape> &etapes)
    {
        for (const Etape &e : etapes) {
            // An action due in a sequence that ended without it belongs to that step only.
            pendant = e.pendant;
            prochain = 0;
            agir(e.a);
            finEtape();
            if (!modele.violation().isEmpty())
                break;
        }
        pendant.clear();
        // The starts still under way end on the clock (a late answer, a limit).
        for (int n = 0; n < kFinsAuPlus && attendreLesFins && modele.violation().isEmpty() &&
                        (demarrages::unEnCours(*rig.rc) || modele.startsOwed());
             ++n) {
            seconde(1);
            finEtape();
        }
        return modele.violation();
    }

    // What one action does, in the program and in the model.
    void agir(const Action &a)
    {
        lireHisto();
        faire(a);
        laisserFinir();
    }

    void faire(const Action &a)
    {
        switch (a.quoi) {
        case Quoi::Secondes:
            actionSecondes(a);
            return;
        case Quoi::Minutes:
            actionMinutes(a);
            return;
        case Quoi::Minuit:
            actionMinuit(a);
            return;
        case Quoi::Mode:
            actionMode(a);
            return;
        case Quoi::Editer:
            actionEditer(a);
            return;
        case Quoi::Start:
            actionStart(a);
            return;
        case Quoi::Cancel:
            actionCancel(a);
            return;
        case Quoi::StopLE:
            actionStopLE(a);
            return;
        case Quoi::StopTous:
            actionStopTous(a);
            return;
        case Quoi::StopTousBouton:
            actionStopTousBouton(a);
            return;
        case Quoi::StartTous:
            actionStartTous(a);
            return;
        case Quoi::StartToutesDuree:
        case Quoi::StartToutesAnnuler:
            actionStartToutesAnnuler(a);
            return;
        case Quoi::Duree:
            actionDuree(a);
            return;
        case Quoi::Alarme:
            actionAlarme(a);
            return;
        case Quoi::PasseAlarme:
            actionPasseAlarme(a);
            return;
        case Quoi::Lumiere:
            actionLumiere(a);
            return;
        case Quoi::ArretSeul:
            actionArretSeul(a);
            return;
        case Quoi::EssaiStart:
            actionEssaiStart(a);
            return;
        case Quoi::EssaiStop:
            actionEssaiStop(a);
            return;
        case Quoi::Code:
            actionCode(a);
            return;
        case Quoi::LigneFin:
            actionLigneFin(a);
            return;
        case Quoi::LigneFinReprise:
            actionLigneFinReprise(a);
            return;
        case Quoi::AlarmeQTH:
            actionAlarmeQTH(a);
            return;
        case Quoi::AlarmeLFC:
            actionAlarmeLFC(a);
            return;
        case Quoi::StopAlarme:
            actionStopAlarme(a);
            return;
        case Quoi::Ligne:
            actionLigne(a);
            return;
        case Quoi::Sht:
            actionSht(a);
            return;
        case Quoi::Lent:
            controleurs[std::size_t(a.le)].delai = a.n;
            return;
        }
    }

    void actionSecondes(const Action &a)
    {
        for (int n = 0; n < a.n && modele.violation().isEmpty(); ++n) {
            seconde(1);
            finEtape();
        }
    }

    void actionMinutes(const Action &a)
    {
        for (int n = 0; n < a.n && modele.violation().isEmpty(); ++n) {
            seconde(60);
            finEtape();
        }
    }

    void actionMinuit(const Action &)
    {
        const QDateTime maintenant = rig.env->clock.now();
        const QDateTime minuit(maintenant.date(), QTime(23, 59, 50));
        if (maintenant < minuit) {
            rig.env->clock.set(minuit);
            horloge();
        }
    }

    void actionMode(const Action &a)
    {
        const int j = a.le;
        SelectionStart *s = rig.w;
        // Only what the LE's menu offers now.
        if (!offert(j, a.n))
            return;
        M1.NumLESel = i16(j + 1);
        static constexpr RunModel::Run kRuns[] = {RunModel::Run::Plain, RunModel::Run::Sym, RunModel::Run::Asym,
                                                  RunModel::Run::Plan};
        const bool finFenetreAvant = j == 0 && modele.itemEndsWindow();
        if (a.n == 5)
            modele.stop(j, RunModel::Stop::Item);
        else
            modele.arm(j, kRuns[a.n - 1]);
        // An item on LE1 idle ends the window it started (the model knows when).
        const bool finFenetre = finFenetreAvant;
        MListeMode_Click(a.n);
        if (finFenetre)
            modele.lightOff(lumiere(), "after an item ended its window with LE1 idle");
        if (s->Timer1.isActive())
            s->Timer1_Timer();
    }

    void actionEditer(const Action &a)
    {
        const int j = a.le;
        editer(j);
    }

    void actionStart(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        SelectionStart *s = rig.w;
        const SelectionStart::Ligne l = s->ligne(j);
        const QString m = l.mode->text();
        static const QString kModes[] = {QStringLiteral("Normal"), QStringLiteral("Sym"), QStringLiteral("Asym"),
                                         QStringLiteral("Plan")};
        const auto mode = std::find(std::begin(kModes), std::end(kModes), m);
        // A Normal or Symmetric start the program's checks refuse does nothing.
        const bool lit = mode == kModes || mode == kModes + 1;
        if (backColor(l.nom) == vbColor(vb::Orange) && mode != std::end(kModes) && (!lit || accepte(j))) {
            modele.startButton(j, RunModel::Run(int(mode - kModes) + 1), controleurs[jj].phaseVue == 0);
            if (mode == kModes)
                modele.startGivesOne(j);
        }
        l.start->click();
    }

    void actionCancel(const Action &a)
    {
        const int j = a.le;
        SelectionStart *s = rig.w;
        modele.stop(j, RunModel::Stop::Cancel);
        s->ligne(j).cancel->click();
    }

    void actionStopLE(const Action &a)
    {
        const int j = a.le;
        modele.stop(j, RunModel::Stop::Pane);
        presserPanneau(j);
        rig.log->mnuStopLEx->trigger();
    }

    void actionStopTous(const Action &a)
    {
        const int j = a.le;
        if (!offert(j, 7))
            return;
        for (int k = 0; k < kLECount; ++k)
            modele.stop(k, RunModel::Stop::All);
        rig.log->MListeStopAllLE->trigger();
    }

    void actionStopTousBouton(const Action &)
    {
        for (int k = 0; k < kLECount; ++k)
            modele.stop(k, RunModel::Stop::All);
        modele.endAllRun();
        rig.log->StoptAllLE->click();
    }

    void actionStartTous(const Action &a)
    {
        const int j = a.le;
        if (!offert(j, 6))
            return;
        // A click while one runs starts nothing; one that ended since the world last looked
        // (its last LE's end came in this step, before this click) is over: the click starts
        // a new one, which the referee must know of.
        finCollectif();
        if (!std::exchange(collectifEnCours, true))
            modele.collectiveStart();
        rig.log->MListeStartAllLE->trigger();
        laisserFinir();
        finCollectif();
    }

    void actionStartToutesAnnuler(const Action &a)
    {
        if (!rig.log->StartAllLE->isEnabled())
            return;
        rig.log->StartAllLE->click();
        QPointer<OperationDuration> f = fenetreDuree();
        if (!f || f->Label2->text() != QLatin1String("LE-All"))
            return;
        f->Timer1_Timer();
        if (a.quoi == Quoi::StartToutesAnnuler) {
            f->CANCELLEOpDuration_Click();
            return;
        }
        if (!f->STARTLEOpDuration->isEnabled())
            return;
        for (int k = 0; k < kLECount; ++k)
            modele.operatorStart(k, RunModel::Run::Keep, rig.ouvert[std::size_t(k)]);
        modele.timedRun(8, a.n);
        f->Text1->setText(QStringLiteral("0"));
        f->Text2->setText(QString::number(a.n));
        parClic([&](const OperatorStart &s) { f->STARTLEOpDuration_Click(s); });
    }

    void actionDuree(const Action &a)
    {
        const int j = a.le;
        SelectionStart *s = rig.w;
        if (TimedRunRig::fenetre())
            return;
        M1.LEDuree = u8(j);
        s->Timer3_Timer();
        if (!s->mnuOperationDuration->isEnabled())
            return;
        s->mnuOperationDuration->trigger();
        QPointer<OperationDuration> f = fenetreDuree();
        if (!f)
            return;
        f->Timer1_Timer();
        const SelectionStart::Ligne l = s->ligne(j);
        // START takes an LE armed Normal (its row orange).
        // ... unless the start's checks refuse it: then nothing is done.
        if (f->STARTLEOpDuration->isEnabled() && l.mode->text() == QLatin1String("Normal") &&
            backColor(l.nom) == vbColor(vb::Orange) && accepte(j)) {
            modele.operatorStart(j, RunModel::Run::Plain);
            modele.timedRun(j, a.n);
            modele.startGivesOne(j);
        }
        f->Text1->setText(QStringLiteral("0"));
        f->Text2->setText(QString::number(a.n));
        parClic([&](const OperatorStart &s) { f->STARTLEOpDuration_Click(s); });
        // Its start sequence ends before the window is looked at.
        laisserFinir();
        if (f && f->isVisible() && !demarrages::enCours(*rig.rc, j))
            f->CANCELLEOpDuration_Click();
    }

    void actionAlarme(const Action &)
    {
        modele.alarm();
        rig.rc->armStopAll();
    }

    void actionPasseAlarme(const Action &)
    {
        modele.alarm();
        rig.rc->armStopAll();
        passe();
    }

    void actionLumiere(const Action &a)
    {
        controleurs[0].lfc3 = a.n;
    }

    void actionArretSeul(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        controleurs[jj].arretDemande = true;
    }

    void actionEssaiStart(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        TestsMateriel *t = forms().get<TestsMateriel>();
        t->Option2_Click(j);
        // The button starts an LE its controller shows idle only, on its line, heard from.
        if (controleurs[jj].phaseVue == 0 && accepte(j)) {
            modele.testsStart(j);
            modele.startGivesOne(j);
        }
        t->StartTestLE->click();
    }

    void actionEssaiStop(const Action &a)
    {
        const int j = a.le;
        TestsMateriel *t = forms().get<TestsMateriel>();
        t->Option2_Click(j);
        modele.stop(j, RunModel::Stop::Tests);
        t->StoptTestLE->click();
    }

    void actionCode(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        Controleur &c = controleurs[jj];
        c.code = a.n;
        c.tramesCode = 2;
        // Inside a wait the controller says it at once, so that the stop comes during it.
        if (rig.ouvert[jj] && demarrages::demande(*rig.rc, j))
            trame(j);
    }

    void actionLigneFin(const Action &a)
    {
        const int j = a.le;
        ligneAbsenteALaFin(j, a.n);
    }

    void actionLigneFinReprise(const Action &a)
    {
        const int j = a.le;
        ligneAbsenteALaFin(j, 0, a.n == 0 ? Reprise::Essai : Reprise::Bouton);
    }

    void actionAlarmeQTH(const Action &a)
    {
        const int j = a.le;
        Halogen *qth = forms().get<Halogen>();
        qth->mnuLPActive_Click(j % 6 + 1);
        for (QCheckBox *c : qth->Check1)
            c->setChecked(true);
        qth->VScroll1->setValue(a.n);
        if (commutateurs()->AlarmeQTHActive == 0)
            commutateurs()->mnuAlarmHalogen_Click();
        if (M1.QTHActif == 0)
            rig.rc->CommHalOperator_Click();
        surveillanceQTH = true;
    }

    void actionAlarmeLFC(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        ControlLfcAlarm *lfc = forms().get<ControlLfcAlarm>();
        lfc->Check1[jj % 6]->setChecked(true);
        lfc->VScroll1[0]->setValue(a.n);
        if (commutateurs()->AlarmeLFCActive == 0)
            commutateurs()->mnuAlarmLFC_Click();
        surveillanceLFC = true;
    }

    void actionStopAlarme(const Action &)
    {
        commutateurs()->mnuStopAlarm_Click();
    }

    void actionLigne(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        ligne(j, !rig.ouvert[jj]);
    }

    void actionSht(const Action &a)
    {
        const int j = a.le;
        const auto jj = std::size_t(j);
        settings()->Option1[jj]->click();
        modele.shtWatch(j);
        controleurs[jj].chaud = true;
    }

    AlarmSwitches *commutateurs() const { return rig.log->findChild<AlarmSwitches *>(); }

    // The run-mode menu of LE index j offers item n (1 normal .. 5 Stop, 6 "Start All LE",
    // 7 "Stop All LE") now: what it shows when the operator opens it.
    bool offert(int j, int n) const
    {
        return !menusSeuls || runModeMenuState(M1.ModeLE[std::size_t(j)]).enabled[std::size_t(n - 1)];
    }


    // A start's checks at its click pass: its line open, its controller heard from and idle.
    bool accepte(int j) const
    {
        const Controleur &c = controleurs[std::size_t(j)];
        return rig.ouvert[std::size_t(j)] && c.entendu && c.phaseVue == 0;
    }

    void ligne(int j, bool ouverte)
    {
        rig.ouvert[std::size_t(j)] = ouverte;
        modele.setOpen(j, ouverte);
    }

    // How the operator starts an LE whose line came back within its run's end.
    enum class Reprise { Aucune, Essai, Bouton };

    // The line of LE index j away over the end of its timed run (or of the all-engines run),
    // back `secondes` after it; or, with a `reprise`, back within the tick that ends the run,
    // before the event loop runs what that tick put off, with its controller idle (it was
    // switched off and on meanwhile), and the operator starts the LE at once.
    void ligneAbsenteALaFin(int j, int secondes, Reprise reprise = Reprise::Aucune)
    {
        const auto jj = std::size_t(j);
        const bool propre = M1.DureeToutes[jj] == 1 && M1.OpDureeLancee[jj] == 1;
        const std::size_t slot = propre ? jj : 8;
        if (M1.DureeToutes[slot] != 1 || (slot == 8 && M1.DebutToutesRempli != 1))
            return;
        ligne(j, false);
        for (int m = 0; m < 15 && M1.DureeToutes[slot] == 1 && modele.violation().isEmpty(); ++m) {
            seconde(60);
            if (reprise != Reprise::Aucune && M1.DureeToutes[slot] != 1) {
                // The end's second is a step of its own; the event loop has not run yet.
                finEtape(false);
                Controleur &c = controleurs[jj];
                c.phase = c.repos = c.tramesCode = 0;
                c.arretDemande = c.parametresDus = false;
                ligne(j, true);
                trame(j);
                if (reprise == Reprise::Essai) {
                    agir({Quoi::EssaiStart, j, 0});
                } else {
                    agir({Quoi::Mode, j, 1});
                    agir({Quoi::Start, j, 0});
                }
                finEtape();
                return;
            }
            finEtape();
        }
        for (int n = 0; n < secondes && modele.violation().isEmpty(); ++n) {
            seconde(1);
            finEtape();
        }
        ligne(j, true);
    }

    // The Operation duration window, its start sequence's seconds on the world's clock only
    // (see the stop-all sequencer).
    static OperationDuration *fenetreDuree()
    {
        OperationDuration *f = TimedRunRig::fenetre();
        if (f)
            for (QTimer *t : {&f->Timer2, &f->Timer3, &f->Timer4})
                t->setInterval(kJamais);
        return f;
    }

    // What the strip editor leaves: windows from the next five-minute mark on, five minutes
    // each, with five between the Planning windows (the edge labels show the marks only, so
    // the edges drawn are the times the labels give the Start button), a cycle of one minute
    // a half.
    void editer(int j)
    {
        const auto jj = std::size_t(j);
        const QTime t = rig.env->clock.now().time();
        int minute = (t.hour() * 60 + t.minute()) / 5 * 5;
        std::array<int, 4> bords{};
        auto bord = [&](int e, int apres) {
            minute = std::min(minute + apres, 23 * 60 + 55);
            bords[std::size_t(e)] = minute / 60 * 100 + minute % 60;
            M1.HeuresBords[std::size_t(e)][jj] = QStringLiteral("%1").arg(minute / 60, 2, 10, QLatin1Char('0'));
            M1.MinutesBords[std::size_t(e)][jj] = QStringLiteral("%1").arg(minute % 60, 2, 10, QLatin1Char('0'));
            M1.PlanBords[std::size_t(e)][jj] = minute * 8;
            if (e < 2)
                M1.AsymBords[std::size_t(e)][jj] = minute * 8;
        };
        for (int e = 0; e < 4; ++e)
            bord(e, 5);
        M1.DureeCycleSym[jj] = 1;
        M1.DureeDemiCycle[jj] = 30;
        M1.SymCycleX[jj] = 480 - 16;
        M1.SymEnMinutes[jj] = 1;
        M1.SymFige[jj] = 1;
        rig.w->ligne(j).minuteSym->setInterval(2000);
        modele.drawn(j, bords);
    }

    // One tick of the stop-all sequencer: the LE it reaches is stopped. The timer's signal
    // fires, so that all its handlers run (it also ends the all-engines start sequence).
    void passe()
    {
        lireHisto();
        modele.passTick();
        QMetaObject::invokeMethod(&rig.rc->Timer16, "timeout", Qt::DirectConnection);
    }

    // LE1's light state as the datalogger takes it.
    static int lumiere() { return valeursDatalog(0).etatOnOff; }

    // What each row's caption shows, for the model.
    std::array<RunModel::Run, 8> legendes() const
    {
        std::array<RunModel::Run, 8> r{};
        for (int j = 0; j < kLECount; ++j) {
            const QString m = rig.w->ligne(j).mode->text();
            r[std::size_t(j)] = m == QLatin1String("Normal") ? RunModel::Run::Plain
                                : m == QLatin1String("Sym")  ? RunModel::Run::Sym
                                : m == QLatin1String("Asym") ? RunModel::Run::Asym
                                : m == QLatin1String("Plan") ? RunModel::Run::Plan
                                                             : RunModel::Run::None;
        }
        return r;
    }

    // The clock moves on; the supervisor ticks, the timers due fire, every open controller
    // sends a frame and reads its reply.
    void seconde(int secondes)
    {
        // What falls due inside a longer step (a late answer, the note's close, a start's
        // limit) comes at its own second, before the step's tick, as on the machine's time.
        const qint64 cible = maintenant() + secondes;
        while (echeances(cible)) {
            QCoreApplication::sendPostedEvents();
            laisserFinir();
            lireHisto();
        }
        rig.env->clock.advanceSecs(int(cible - maintenant()));
        horloge();
        // The supervisor's minute work runs at a new minute and at a new date (a jump to the
        // same minute of another day); its first tick takes the date as it finds it.
        const QDateTime maintenant = rig.env->clock.now();
        const int minute = maintenant.time().minute();
        if (minute != minutePrecedente || (jourPrecedent.isValid() && maintenant.date() != jourPrecedent)) {
            modele.minuteChange();
            minutePrecedente = minute;
        }
        modele.secondBegins(maintenant.time().hour() * 100 + minute, legendes());
        jourPrecedent = maintenant.date();
        rig.tick();
        laisserFinir();
        // The tick decided the bar: the model weighs it now, before the actions that follow
        // it in the step (a start inside a later wait) change what may count.
        modele.tickOver(modele.le1Closing() ? lumiere() : 0);
        tickDepuisEtape = true;
        // The alarm watches (each a tick of its own a second), before the sequencer's pass.
        if (surveillanceQTH) {
            Halogen *qth = forms().get<Halogen>();
            qth->Timer3_Timer();
            delaiQTHMs = qth->Timer2.isActive() ? delaiQTHMs + secondes * 1000 : 0;
            if (delaiQTHMs >= 3000) {
                delaiQTHMs = 0;
                qth->Timer2_Timer();
            }
        }
        if (surveillanceLFC)
            forms().get<ControlLfcAlarm>()->Timer1_Timer();
        AlarmSwitches *interrupteurs = commutateurs();
        if (interrupteurs->Timer11.isActive())
            interrupteurs->Timer11_Timer();
        else if (interrupteurs->Timer54.isActive())
            interrupteurs->Timer54_Timer();
        if (rig.rc->Timer16.isActive())
            passe();
        modele.sequenceSecond();
        if (QPointer<OperationDuration> f = TimedRunRig::fenetre()) {
            if (f->Timer2.isActive())
                f->Timer2_Timer();
            else if (f && f->Timer3.isActive())
                f->Timer3_Timer();
            else if (f && f->Timer4.isActive())
                f->Timer4_Timer();
            laisserFinir();
        }
        for (int j = 0; j < kLECount; ++j) {
            QTimer *t = rig.w->ligne(j).minuteSym;
            auto &ms = minuteSymMs[std::size_t(j)];
            ms = t->isActive() ? ms + secondes * 1000 : 0;
            if (t->isActive() && ms >= t->interval()) {
                ms = 0;
                rig.r->MinuteSym_Timer(j);
                laisserFinir();
            }
        }
        for (int j = 0; j < kLECount; ++j) {
            if (!rig.ouvert[std::size_t(j)])
                continue;
            Controleur &c = controleurs[std::size_t(j)];
            if (c.phase >= 1 && c.phase <= 4)
                ++c.phase;
            else if (c.phase == 6 && --c.repos <= 0)
                c.phase = 0;
            trame(j);
        }
        // What came due in this second: late answers, the note's close, the starts' limits.
        while (echeances())
            QCoreApplication::sendPostedEvents();
        laisserFinir();
        modele.secondEnds();
    }

    void trame(int j)
    {
        Controleur &c = controleurs[std::size_t(j)];
        int f2 = 0;
        // It asks in the phase it is in; the reply's run command 2 stops it.
        if (c.arretDemande && c.phase >= 1 && c.phase <= 5)
            f2 = 2;
        c.arretDemande = false;
        const int code = c.tramesCode > 0 ? c.code : 0;
        if (c.tramesCode > 0)
            --c.tramesCode;
        // What the program logged before this frame comes first (a start's end line before
        // the controller's stop that follows it).
        lireHisto();
        if (f2 == 2 || code != 0)
            modele.controllerStop(j);
        c.phaseVue = c.phase;
        c.entendu = true;
        modele.frame(j, c.phase);
        // Stopped, it cools down.
        c.chaud = c.chaud && c.phase != 6;
        korva::Fields champ{};
        champ[1] = c.phase;
        champ[2] = f2;
        champ[9] = code;
        champ[11] = c.chaud ? 200 : 20;
        champ[15] = c.lfc3;
        champ[30] = 123;
        rig.envoyer(j, korva::encodeFields(champ));
    }

    void surReponse(int j, const QByteArray &b)
    {
        // What the program logged before it wrote the reply comes first.
        lireHisto();
        if (journal && b.size() >= 3 &&
            (b.at(2) != std::exchange(derniereCde[std::size_t(j)], b.at(2)) || static_cast<unsigned char>(b.at(0)) == 2))
            noter(QStringLiteral("LE%1 reply: run command %2%3")
                      .arg(j + 1)
                      .arg(int(static_cast<unsigned char>(b.at(2))))
                      .arg(static_cast<unsigned char>(b.at(0)) == 2 ? QStringLiteral(", parameter read") : QString()));
        modele.reply(j, b);
        lectureA[std::size_t(j)] = b.size() >= 3 && static_cast<unsigned char>(b.at(0)) == 2 ? maintenant() : -1;
        if (ecoute)
            ecoute(j, b);
        Controleur &c = controleurs[std::size_t(j)];
        if (b.size() < 3)
            return;
        const int cde = static_cast<unsigned char>(b.at(2));
        if (cde == 1 && c.phase == 0)
            c.phase = 1;
        else if (cde == 2 && c.phase >= 1 && c.phase <= 5) {
            c.phase = 6;
            c.repos = 3;
        }
        if (static_cast<unsigned char>(b.at(0)) == 2 && !c.parametresDus) {
            c.parametresDus = true;
            c.parametresA = maintenant() + std::max(c.delai, 0);
        }
    }

    // The start sequences under way go on, from the world's side of the event loop, never
    // inside a program call: the step's actions for the time of a sequence come first, one a
    // turn (one given inside another's settling waits for it), then the controllers answer
    // the reads that are due and the transfer note comes and goes, then a start's limit that
    // has run out on the world's clock ends it; after each turn the event loop runs what the
    // program queued for it (the sequences' next moves). A start nothing answers now waits
    // for a later second (a late answer, its limit).
    void laisserFinir()
    {
        if (dansActionPendant)
            return;
        int reponsesDeSuite = 0; // answers while the same sequences wait in the same places
        unsigned etat = 0;
        while (demarrages::unEnCours(*rig.rc)) {
            unsigned maintenant = 0;
            for (int j = 0; j < kLECount; ++j)
                maintenant |= (demarrages::enCours(*rig.rc, j) ? 1u : 0u) << (2 * j) |
                              (demarrages::demande(*rig.rc, j) ? 2u : 0u) << (2 * j);
            if (std::exchange(etat, maintenant) != maintenant)
                reponsesDeSuite = 0;
            if (prochain < pendant.size() && !dansActionPendant) {
                const bool avant = std::exchange(dansActionPendant, true);
                agir(pendant[prochain++]);
                dansActionPendant = avant;
            } else if (reponsesDeSuite >= kReponsesAuPlus || (!repondreA() && !echeances())) {
                break;
            } else {
                ++reponsesDeSuite;
            }
            QCoreApplication::sendPostedEvents();
            finCollectif();
        }
        finCollectif();
    }

    // "Start All LE" is over once the program's collective start has ended.
    void finCollectif()
    {
        if (collectifEnCours && !rig.rc->collectiveStartUnderway) {
            collectifEnCours = false;
            modele.collectiveEnd();
        }
    }

    // The world's clock moved: the program's limits and the model go by it.
    void horloge()
    {
        demarrages::horloge(maintenant());
        modele.clock(maintenant());
    }

    // The world's clock in seconds (from the day its sequences begin).
    qint64 maintenant() const
    {
        return QDateTime(QDate(2026, 7, 3), QTime(0, 0)).secsTo(rig.env->clock.now());
    }

    // True when it did something for the waiting starts: the frame that carries a request,
    // or an answer due now.
    bool repondreA()
    {
        for (int j = 0; j < kLECount; ++j) {
            if (!demarrages::demande(*rig.rc, j) || !rig.ouvert[std::size_t(j)])
                continue;
            Controleur &c = controleurs[std::size_t(j)];
            // A controller that still owes an earlier read, late or never, sends its frames
            // all the same: the next one carries the new request (the world's minute steps
            // would leave it unsent until after its limit). So it does when the request joined
            // the read its last reply carried seconds ago: on the machine's time its frames of
            // the seconds between would have let that request go again at once.
            const bool joint = c.parametresDus && lectureA[std::size_t(j)] >= 0 && lectureA[std::size_t(j)] < maintenant();
            if ((!c.parametresDus || c.delai != 0) && (waitingRequests(j + 1).read || joint))
                trame(j);
            if (c.parametresDus && c.delai == 0) {
                parametres(j);
                return true;
            }
        }
        return false;
    }

    // The parameter frame of LE index j, and its transfer note: closed at once after an
    // answer at once, two seconds later after a late one (the note's own time).
    void parametres(int j)
    {
        Controleur &c = controleurs[std::size_t(j)];
        c.parametresDus = false;
        if (journal && c.delai != 0)
            noter(QStringLiteral("LE%1 parameter frame").arg(j + 1));
        lireHisto();
        modele.parameterFrame(j);
        korva::Fields champ{};
        champ[0] = 2;
        champ[30] = 123;
        rig.envoyer(j, korva::encodeFields(champ));
        rig.rc->Timer44_Timer();
        if (c.delai == 0) {
            rig.rc->Timer45_Timer();
        } else if (noteFermeeA < 0) {
            noteFermeeA = maintenant() + 2;
        }
    }

    // What is due by this second, the earliest first (an answer before a limit of the same
    // second): a late answer (one whose line is away is lost), the note's close, a start's
    // limit. True when it did something.
    // `avant`: what falls due before that second, the clock moved to each one's own second.
    bool echeances(qint64 avant = -1)
    {
        const qint64 t = maintenant();
        enum class Echeance { Rien, Reponse, Note, Limite } quoi = Echeance::Rien;
        qint64 quand = avant < 0 ? t + 1 : avant;
        int le = -1;
        const auto plusTot = [&](qint64 q, Echeance k, int j) {
            if (q < quand) {
                quand = q;
                quoi = k;
                le = j;
            }
        };
        for (int j = 0; j < kLECount; ++j) {
            const Controleur &c = controleurs[std::size_t(j)];
            if (c.parametresDus && c.delai != 0 && c.delai != kSilencieux)
                plusTot(c.parametresA, Echeance::Reponse, j);
        }
        if (noteFermeeA >= 0)
            plusTot(noteFermeeA, Echeance::Note, -1);
        for (int j = 0; j < kLECount; ++j)
            if (const qint64 arme = demarrages::limiteArmeeA(*rig.rc, j); arme >= 0)
                plusTot(arme + demarrages::limiteSecondes(), Echeance::Limite, j);
        if (quoi != Echeance::Rien && quand > t) {
            rig.env->clock.advanceSecs(quand - t);
            horloge();
        }
        switch (quoi) {
        case Echeance::Rien:
            return false;
        case Echeance::Reponse:
            if (rig.ouvert[std::size_t(le)])
                parametres(le);
            else
                controleurs[std::size_t(le)].parametresDus = false;
            return true;
        case Echeance::Note:
            noteFermeeA = -1;
            if (rig.rc->Timer45.isActive())
                rig.rc->Timer45_Timer();
            return true;
        case Echeance::Limite:
            if (journal)
                noter(QStringLiteral("LE%1's start: its limit runs out").arg(le + 1));
            demarrages::expirer(*rig.rc, le);
            return true;
        }
        return false;
    }

    // After each step: the stops logged in it, and after a supervisor tick the wait bar (the
    // tick decides it: a watch that an action ended between two ticks takes its bar away at
    // the end of the next one). The activity log is read from where the last step left it.
    void finEtape(bool boucle = true)
    {
        // The event loop runs between two steps, as between two ticks: what the program
        // left for it (a stop put off to the end of a tick) is done now, unless the next
        // step comes before it (`boucle` false).
        if (boucle)
            QCoreApplication::sendPostedEvents();
        lireHisto();
        modele.endStep();
        if (std::exchange(tickDepuisEtape, false))
            modele.waitBar(waitbar::visible());
    }

    // The lines written since the last look, to the model: before the model is told of an
    // action, so that it sees what came first first.
    void lireHisto()
    {
        if (!histo.isOpen()) {
            histo.setFileName(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt")));
            histo.open(QIODevice::ReadOnly);
        }
        if (histo.isOpen() && histo.size() > histo.pos()) {
            const QByteArray lignes = histo.readAll();
            if (journal)
                noter(QStringLiteral("log: ") + QString::fromLatin1(lignes.trimmed()).replace(QLatin1Char('\n'), QStringLiteral("\n    log: ")));
            modele.logText(lignes);
        }
    }

    // A line of the journal, with the world's time.
    void noter(const QString &texte)
    {
        *journal += QStringLiteral("    %1 %2\n").arg(rig.env->clock.now().toString(QStringLiteral("HH:mm:ss")), texte);
    }

private:
    Alentours alentours;

public:
    TimedRunRig rig;
    RunModel modele;

    // The controllers as the world runs them (phase, a stop asked, its LFC-3 level, hot).
    std::array<Controleur, 8> controleurs{};
    // Each reply frame as it is written, after the model has seen it (another test's checks).
    std::function<void(int j, const QByteArray &reponse)> ecoute;
    // Set: the run-mode menu's items only when the LE's menu offers them (else a fixed
    // sequence plays each item it names).
    bool menusSeuls = false;
    // Set: after the last step the clock runs on until every start has ended.
    bool attendreLesFins = false;
    // When set: each change of an LE's run command in its replies, each parameter read and
    // each log line, with the time (a failure's account).
    QString *journal = nullptr;

private:
    std::array<int, 8> minuteSymMs{};
    std::array<char, 8> derniereCde{};
    // The second of the LE's last reply when that reply carried a read, else -1.
    std::array<qint64, 8> lectureA{};
    std::vector<Action> pendant;
    std::size_t prochain = 0;
    QFile histo;
    int minutePrecedente = 0;
    QDate jourPrecedent;
    bool tickDepuisEtape = false;
    bool dansActionPendant = false; // an action given during a sequence runs
    bool collectifEnCours = false; // "Start All LE" runs (an action of this world, until the
                                   // program's collective start is over)
    bool surveillanceQTH = false; // the QTH watch runs ...
    bool surveillanceLFC = false; // ... the LFC watch
    qint64 noteFermeeA = -1; // the transfer note after a late answer closes at this second
    int delaiQTHMs = 0; // the QTH alarm's arming delay under way
    static constexpr int kReponsesAuPlus = 8;
    static constexpr int kFinsAuPlus = 140;
};

} // namespace mondemodele
