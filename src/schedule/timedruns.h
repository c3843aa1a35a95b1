#pragma once
// Timed runs of one light engine (slots 0..7) and the all-engines run (slot 8): the check
// of a typed duration, the filling of a slot at START and the supervisor's minute work that
// counts the slots and ends their runs. No widgets of their own: the minute work reads and
// writes the schedule window's labels and the main window's Start All LE button.

#include <QString>

#include <array>

namespace timedruns {

// The shortest run, in minutes.
constexpr int kDureeMinimale = 5;

// A typed duration after START's checks. The texts are the boxes' texts, corrected in place.
struct Entree {
    QString heures;
    QString minutes;
    bool acceptee = false;
    int heuresNb = 0; // the hours as a whole number
    int minutesNb = 0; // the minutes as a whole number
    int duree() const { return heuresNb * 60 + minutesNb; }
};
// START's checks of the hours and minutes boxes. Nothing is ever asked: a refused entry
// leaves the corrected texts for the next START. Negative figures and runs shorter than
// five minutes are refused too.
Entree verifierEntree(const QString &heures, const QString &minutes);

// Minute of the day of the supervisor's hour and minute texts.
int minuteDuJour(const QString &heure, const QString &minute);

// Arms slot `slot` for an accepted entry that starts at minute `debut` of the day.
void remplirSlot(int slot, const Entree &e, int debut);

// One minute work of an armed slot: elapsed minutes up, the read-out minute on (0..59,
// with the elapsed minutes), the remaining minutes down.
void compterMinute(int slot);
// The slot's end minute is reached.
bool finAtteinte(int slot);

// The LEs of the all-engines run: at START every LE is armed anew and those whose port is
// open are in it; the start sequence takes in one whose port was closed at START when
// nothing was started or stopped for it since (an arming item changes nothing), and says
// whether the LE is in the run at its turn. An LE leaves it at its next stop, or at an
// operator's start of its own.
void debutToutes(const std::array<bool, 8> &ouverts);
bool rejoindreToutes(int j);
// The run's turn gave LE index j its 1: only a stop from then on keeps the run's end from an LE
// that left the run (a Cancel) while its line is away.
void tourDonne(int j);
bool dansToutes(int j);
// The all-engines run is under way (START gave it its minutes, its end has not come) and has
// taken LE index j over.
bool priseParToutes(int j);

// Minute work of the all-engines run (slot 8).
void DureeToutesLE();
// Minute work of the Normal timed runs of LE1..LE8.
void DureesNormales();

// Stop All LE (button or pop-up item) and every pass of the stop-all sequencer report here:
// they end the all-engines start sequence.
void signalerArretTous();

} // namespace timedruns
