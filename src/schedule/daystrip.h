#pragma once
// The day strip of the schedule window as numbers and texts, without widgets: where a time
// lies on a strip, the texts of a schedule edge, the edge defaults and limits, the clock
// marker, the timed-run read-outs and the dates of the saved strip images.
//
// Positions are whole twips from the left edge of a strip's drawing area: hour h, minute m
// lies at 480 h + 8 m; 24:00 at 11520.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <span>

namespace daystrip {

constexpr int kHeure = 480; // twips an hour
constexpr int kMinute = 8; // twips a minute
constexpr int kFinJour = 11520; // 24:00
constexpr int kFinTrait = 12240; // the off level is drawn on to here
constexpr int kNiveauMarche = 8; // y of the on level
constexpr int kNiveauArret = 315; // y of the off level
constexpr int kEtiquetteY = 50; // top of the edge labels
constexpr int kLargeur = 11535, kHauteur = 375; // outer size of a strip
constexpr int kXDansEchelle = 720; // strips stand at this x in the scale area

// Rounds raw minutes 0..59 to the nearest multiple of 5 (58 and 59 give 60).
int Decodage_base_60(int minutesBrutes);

// The hour and minute texts of an edge, two digits each. Minutes that round to 60 carry
// to the next full hour ("16:60" reads "17:00"), so the label and the runner's switching
// time are one and the same moment.
struct TexteBord {
    QString heures;
    QString minutes;
    QString etiquette() const { return heures + QLatin1Char(':') + minutes; }
};
TexteBord texteBord(int x);

// Edge 0 at least 1, each further edge at least 236 twips after the one before, the last
// at most 11499.
bool bordsDansLimites(std::span<const int> bords);

// Planning defaults: 05:00-08:00 and 16:00-19:00.
std::array<int, 4> planDefauts();
// Asymmetric defaults: 16:00-19:00, or with the LFC-2 sensors the START and STOP times of
// the LFC-3 test window (texts read by their leading number, each edge rounded to a twip).
std::array<int, 2> asymDefauts(bool capteursLFC2, const QString &heureDebut, const QString &minuteDebut,
                               const QString &heureFin, const QString &minuteFin);

// Left edge of the label of edge e: 430 twips left of the edge when the next edge is
// closer than 466 twips (for the last edge: when it lies beyond 10999), else 30 right of it.
int xEtiquette(std::span<const int> bords, std::size_t e);

// x of the clock marker on the scale area for a time text H:MM:SS or HH:MM:SS: 5 twips left
// of 720 + 480 h + 8 m. A text that does not read as a time puts it at midnight.
int PositionHorloge(const QString &heureDuJour);

// The decimal digits of n with zeros in front up to `width` characters; of a longer number
// its last `width` characters.
QString champ(long long n, int width);

// One timed-run read-out: where it is printed (x 780) and its text.
struct LigneLecture {
    int y = 0;
    QString texte;
};
// Works out the read-out figures of slot s (0..8) into the shared state and returns the
// slot's line, or an empty text when the slot shows none.
QString ligneLecture(int slot);
// The read-outs the redraw step prints, in order: only slot 8 when LEDuree is 8, else the
// slots of the LEs whose port is open while DemarrageToutesEnCours is 0.
QList<LigneLecture> lecturesDuree(const std::function<bool(int le)> &portOuvert);

// Of the names of the saved strip images, the newest date DD.MM.YYYY among LE1's
// ("DD.MM.YYYY_02.bmp"), or an empty text when there is none.
QString dateImagesPlusRecente(const QStringList &noms);

} // namespace daystrip
