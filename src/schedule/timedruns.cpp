#include "schedule/timedruns.h"

#include "platform/colors.h"
#include "runcontrol/runcontrol.h"
#include "schedule/operationduration.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "files/settingsfile.h"
#include "state/module1.h"
#include "state/runcommand.h"

#include <optional>

namespace timedruns {

namespace {
bool refusHeures(const QString &t)
{
    return t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("00") || t == QLatin1String("000") ||
           t == QLatin1String("0000");
}

int entier(const QString &t)
{
    return int(std::clamp<long long>(settingsfile::toWhole(settingsfile::leadingNumber(t)), -1000000, 1000000));
}

// What the all-engines run knows of each LE, on the run commands' clock: the run at START,
// whether the run took the LE in, and when it last gave it its turn.
struct Toutes {
    std::array<std::optional<RunCommands::Ticket>, 8> auDebut{};
    std::array<bool, 8> dedans{};
    std::array<std::optional<RunCommands::Ticket>, 8> tour{};
    std::array<bool, 8> abouti{};
};
Toutes &toutes()
{
    static Toutes t;
    return t;
}

// LE index j still runs the run it ran at START; without a main window nothing runs.
bool memeMarche(int j)
{
    const auto &t = toutes().auDebut[std::size_t(j)];
    return t && runControl() && runCommands().sameRunSince(*t);
}

// Armed by Start All LE, but not counted before START has given it its minutes.
bool toutesEnCours() { return M1.DureeToutes[8] == 1 && M1.DebutToutesRempli == 1; }

void labelsAuRepos(int j)
{
    const SelectionStart::Ligne l = forms().get<SelectionStart>()->ligne(j);
    setBackColor(l.nom, kButtonFace);
    setBackColor(l.mode, kButtonFace);
}
} // namespace

Entree verifierEntree(const QString &heures, const QString &minutes)
{
    Entree e{heures, minutes};
    bool heuresRefusees = refusHeures(e.heures);
    const bool minutesRefusees = e.minutes == QLatin1String("0");
    if (e.minutes.isEmpty())
        e.minutes = QStringLiteral("00");
    const double m = settingsfile::leadingNumber(e.minutes);
    if (m > 0 && m < 60) {
        heuresRefusees = false;
        if (e.heures.isEmpty())
            e.heures = QStringLiteral("0");
    }
    if (settingsfile::leadingNumber(e.heures) == 0 && m < 5)
        e.minutes = QStringLiteral("5");
    e.heuresNb = entier(e.heures);
    e.minutesNb = entier(e.minutes);
    // A negative figure or a run below the shortest one is refused like the others.
    e.acceptee = !heuresRefusees && !minutesRefusees && e.heuresNb >= 0 && e.minutesNb >= 0 &&
                 e.duree() >= kDureeMinimale;
    return e;
}

int minuteDuJour(const QString &heure, const QString &minute) { return entier(heure) * 60 + entier(minute); }

void remplirSlot(int slot, const Entree &e, int debut)
{
    const auto s = std::size_t(slot);
    M1.OpDureeMinute[s] = 0;
    M1.DureeHeures[s] = e.heuresNb;
    M1.DureeMinutes[s] = u8(e.minutesNb);
    M1.DureeDebut[s] = debut;
    M1.DureeFin[s] = debut + e.duree();
    M1.DureeEcoulee[s] = 0;
    M1.DureeTotale[s] = e.duree();
    M1.DureeToutes[s] = 1;
}

void compterMinute(int slot)
{
    const auto s = std::size_t(slot);
    // The read-out minute goes with the elapsed minutes, so the line shows the time that
    // really passed and the time really left.
    M1.OpDureeMinute[s] = u8((M1.OpDureeMinute[s] + 1) % 60);
    M1.DureeTotale[s] -= 1;
    M1.DureeEcoulee[s] += 1;
}

bool finAtteinte(int slot)
{
    const auto s = std::size_t(slot);
    return M1.DureeEcoulee[s] + M1.DureeDebut[s] >= M1.DureeFin[s];
}

void debutToutes(const std::array<bool, 8> &ouverts)
{
    Toutes &t = toutes();
    for (int j = 0; j < kLECount; ++j) {
        const auto jj = std::size_t(j);
        t.auDebut[jj] = runCommands().ticket(j);
        t.dedans[jj] = ouverts[jj];
        t.tour[jj] = runCommands().ticket(j);
        t.abouti[jj] = false;
    }
}

bool rejoindreToutes(int j)
{
    Toutes &t = toutes();
    const auto jj = std::size_t(j);
    if (!t.dedans[jj] && memeMarche(j)) {
        t.dedans[jj] = true;
        t.tour[jj] = runCommands().ticket(j);
    }
    return dansToutes(j);
}

void tourDonne(int j) { toutes().tour[std::size_t(j)] = runCommands().ticket(j); }

bool dansToutes(int j) { return toutes().dedans[std::size_t(j)] && memeMarche(j); }

bool priseParToutes(int j) { return toutesEnCours() && dansToutes(j); }

void marquerTourAbouti(int j) { toutes().abouti[std::size_t(j)] = true; }

bool tourAbouti(int j) { return toutes().abouti[std::size_t(j)]; }

void DureeToutesLE()
{
    // Once running it ends at its minute whatever the operator arms meanwhile.
    if (!toutesEnCours())
        return;
    if (finAtteinte(8)) {
        for (int j = 0; j < kLECount; ++j)
            labelsAuRepos(j);
        // Every LE still in the run gets its end, and so does every other one that runs on
        // an open port, whatever it ran since START (a Cancel in the run, a line back after
        // its turn), and one the run took in that left it with no stop (a Cancel) while its
        // line is away. On a closed port the stop waits for the line to come back, told by
        // the warning box as every stop's. An LE out of the run whose stop stands, or idle,
        // has nothing to stop: no second stop line.
        for (int j = 0; j < kLECount; ++j) {
            const auto jj = std::size_t(j);
            const u8 cde = runCommands().command(j);
            const u8 phase = M1.PhaseLE[jj];
            const bool enMarche = cde == 1 || (cde == 0 && phase >= 1 && phase <= 5);
            const auto &tour = toutes().tour[jj];
            const bool quitteSansArret =
                !lePortOpen(j) && toutes().dedans[jj] && tour && runCommands().noStopSince(*tour);
            if (!dansToutes(j) && !(lePortOpen(j) && enMarche) && !quitteSansArret)
                continue;
            stopLE(j, StopKind::AllEnginesEnd);
        }
        M1.DureeToutes[8] = 0;
        if (mainView().loaded()) {
            QWidget *b = mainView().control(MainControl::StartAll);
            setBackColor(b, kButtonFace);
            b->setEnabled(true);
        }
        M1.OpDureeAffichage[8] = 0;
    }
    compterMinute(8);
}

void DureesNormales()
{
    for (int j = 0; j < kLECount; ++j) {
        const auto jj = std::size_t(j);
        // An armed run ends at its minute whatever mode the operator picked meanwhile.
        if (M1.DureeToutes[jj] != 1)
            continue;
        if (finAtteinte(j) && runCommands().command(j) == 1)
            stopLE(j, StopKind::TimedRunEnd);
        compterMinute(j);
    }
}

void signalerArretTous()
{
    if (forms().isLoaded<OperationDuration>())
        forms().get<OperationDuration>()->finirSequence();
}

} // namespace timedruns
