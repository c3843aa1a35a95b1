// Paths on which a stop once lapsed or was logged wrongly, each played on the stop model's
// world (modelworld.h) as a fixed sequence: the model's rules must hold all along.
#include "modelworld.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "state/mainview.h"
#include "testmain.h"

#include <QTest>

#include <vector>

using namespace mondemodele;

Q_DECLARE_METATYPE(mondemodele::Depart)
Q_DECLARE_METATYPE(std::vector<mondemodele::Etape>)
Q_DECLARE_METATYPE(mondemodele::Action)
Q_DECLARE_METATYPE(mondemodele::Etape)
Q_DECLARE_METATYPE(std::vector<mondemodele::Action>)

namespace {
Etape faire(Quoi quoi, int le = 0, int n = 0, std::vector<Action> pendant = {})
{
    return {{quoi, le, n}, std::move(pendant)};
}

Depart depart(const QString &heure, bool lfc2 = false,
              std::array<bool, 8> ouvert = {true, true, true, true, true, true, true, true})
{
    Depart d;
    d.ouvert = ouvert;
    d.lfc2 = lfc2;
    d.heure = QTime::fromString(heure, QStringLiteral("HH:mm:ss"));
    return d;
}

// The run commands the program sends each LE's controller while it listens.
class Ecoute {
public:
    explicit Ecoute(Monde &m) : monde(m)
    {
        monde.ecoute = [this](int j, const QByteArray &r) {
            if (r.size() > 2)
                cdes[std::size_t(j)].push_back(static_cast<unsigned char>(r.at(2)));
        };
    }
    ~Ecoute() { monde.ecoute = nullptr; }
    Ecoute(const Ecoute &) = delete;
    Ecoute &operator=(const Ecoute &) = delete;
    const std::vector<int> &de(int j) const { return cdes[std::size_t(j)]; }

private:
    Monde &monde;
    std::array<std::vector<int>, 8> cdes;
};

// Plays the steps on the world judged by the replies and the log alone, where the model's
// rules do not hold: its verdict is dropped after each second, so that no step ends early.
void jouerSansModele(Monde &monde, const std::vector<Etape> &etapes)
{
    for (const Etape &e : etapes) {
        const bool temps = (e.a.quoi == Quoi::Secondes || e.a.quoi == Quoi::Minutes) && e.pendant.empty();
        for (int n = 0; n < (temps ? e.a.n : 1); ++n) {
            monde.jouer({temps ? faire(e.a.quoi, e.a.le, 1) : e});
            monde.modele = RunModel{};
        }
    }
}

// The activity-log lines that end with `fin`.
int lignes(const QString &fin)
{
    const QStringList l =
        textfile::readLines(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt"))).value_or(QStringList());
    return int(std::count_if(l.begin(), l.end(), [&](const QString &t) { return t.endsWith(fin); }));
}

} // namespace

class StopFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void sequenceKeepsTheRules_data()
    {
        QTest::addColumn<Depart>("d");
        QTest::addColumn<std::vector<Etape>>("etapes");
        // LE3 = index 2.
        QTest::newRow("hardware tests' Stop ends the automatic runs")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::Start, 2), faire(Quoi::Secondes, 2, 6),
                                  faire(Quoi::EssaiStop, 2), faire(Quoi::Secondes, 2, 65), faire(Quoi::Secondes, 2, 65)};
        QTest::newRow("all-engines run's end reaches a closed line")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Secondes, 0, 30),
                                  faire(Quoi::LigneFin, 1, 10), faire(Quoi::Secondes, 1, 5)};
        QTest::newRow("controller's stop during the light control's restart")
            << depart(QStringLiteral("09:59:05"), true)
            << std::vector<Etape>{faire(Quoi::Editer, 0), faire(Quoi::Mode, 0, 3), faire(Quoi::Start, 0),
                                  faire(Quoi::Minutes, 0, 1), faire(Quoi::Secondes, 0, 8), faire(Quoi::Lumiere, 0, 90),
                                  faire(Quoi::Secondes, 0, 8), faire(Quoi::Lumiere, 0, 40),
                                  faire(Quoi::Secondes, 0, 3, {{Quoi::Code, 0, 4}}), faire(Quoi::Secondes, 0, 15)};
        QTest::newRow("the Normal item at rest ends the timed run its watch then restarts")
            << depart(QStringLiteral("00:54:30"))
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::Duree, 2, 7), faire(Quoi::Secondes, 2, 8),
                                  faire(Quoi::ArretSeul, 2, 0), faire(Quoi::Secondes, 4, 3), faire(Quoi::Minutes, 2, 5),
                                  faire(Quoi::Mode, 2, 1), faire(Quoi::Secondes, 2, 15), faire(Quoi::Secondes, 5, 65)};
        QTest::newRow("Stop All LE after a Symmetric half's end on a line away")
            << depart(QStringLiteral("13:50:37"), true)
            << std::vector<Etape>{faire(Quoi::Mode, 0, 2), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                  faire(Quoi::Secondes, 0, 8), faire(Quoi::Ligne, 0), faire(Quoi::Secondes, 3, 65),
                                  faire(Quoi::Ligne, 0), faire(Quoi::StopTousBouton, 2)};
        QTest::newRow("a Cancel after the turn that restarted a window-stopped LE1, its line away at the end")
            << depart(QStringLiteral("22:42:12"), false, {true, true, false, true, true, false, true, true})
            << std::vector<Etape>{faire(Quoi::Mode, 0, 3), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                  faire(Quoi::Minutes, 0, 3), faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Mode, 5, 1),
                                  faire(Quoi::Minuit, 2), faire(Quoi::Secondes, 7, 15), faire(Quoi::Cancel, 0),
                                  faire(Quoi::LigneFin, 0, 30), faire(Quoi::Secondes, 4, 30)};
        QTest::newRow("an arming after a timed run is not ended by it")
            << depart(QStringLiteral("12:00:05"))
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::Duree, 2, 5), faire(Quoi::Secondes, 2, 8),
                                  faire(Quoi::Mode, 2, 3), faire(Quoi::Minutes, 2, 8)};
        QTest::newRow("LE1's window closes after the pane's Stop LE")
            << depart(QStringLiteral("09:59:05"))
            << std::vector<Etape>{faire(Quoi::Editer, 0), faire(Quoi::Mode, 0, 3), faire(Quoi::Start, 0),
                                  faire(Quoi::Minutes, 0, 2), faire(Quoi::StopLE, 0), faire(Quoi::Minutes, 0, 4)};
        QTest::newRow("a Normal timed run stopped in its start shows no bar of an older count")
            << depart(QStringLiteral("12:04:34"), false, {false, true, true, true, false, true, true, true})
            << std::vector<Etape>{faire(Quoi::Editer, 2),         faire(Quoi::Mode, 2, 2), faire(Quoi::Start, 2),
                                  faire(Quoi::Secondes, 2, 8),    faire(Quoi::Code, 2, 3), faire(Quoi::Mode, 2, 1),
                                  faire(Quoi::Secondes, 5, 5),    faire(Quoi::Duree, 2, 6, {{Quoi::Code, 2, 3}}),
                                  faire(Quoi::Secondes, 2, 15)};
        QTest::newRow("a window's close after Stop All leaves a newer start alone")
            << depart(QStringLiteral("01:49:45"), false, {false, true, true, true, true, true, true, true})
            << std::vector<Etape>{faire(Quoi::Editer, 1), faire(Quoi::Mode, 1, 4), faire(Quoi::Start, 1),
                                  faire(Quoi::Secondes, 1, 8), faire(Quoi::Secondes, 6, 1), faire(Quoi::Secondes, 2, 1),
                                  faire(Quoi::Secondes, 1, 1),
                                  faire(Quoi::Secondes, 2, 5, {{Quoi::StopTousBouton, 6, 0}, {Quoi::EssaiStart, 1, 0}})};
        QTest::newRow("a start during a collective start that a stop ended stands")
            << depart(QStringLiteral("10:07:37"), false, {true, true, true, true, false, true, true, false})
            << std::vector<Etape>{faire(Quoi::StartTous, 2, 0, {{Quoi::StopTous, 5, 0}, {Quoi::EssaiStart, 0, 0}}),
                                  faire(Quoi::Minutes, 1, 2)};
        // A Symmetric run stopped by its controller, the Normal item while it comes to rest:
        // the Symmetric cycle must not stop the Normal run started after it.
        QTest::newRow("a Normal start after a Symmetric run is not ended by its cycle")
            << depart(QStringLiteral("00:49:05"), true, {true, true, true, true, false, true, false, true})
            << std::vector<Etape>{faire(Quoi::Mode, 2, 2),      faire(Quoi::Editer, 2),      faire(Quoi::Start, 2),
                                  faire(Quoi::Secondes, 2, 8),  faire(Quoi::Code, 2, 6),     faire(Quoi::Mode, 2, 1),
                                  faire(Quoi::Minutes, 0, 4),   faire(Quoi::Secondes, 0, 8), faire(Quoi::Secondes, 2, 3),
                                  faire(Quoi::Secondes, 6, 5),  faire(Quoi::Start, 2),       faire(Quoi::Secondes, 0, 30)};
        QTest::newRow("a Normal timed run after a Symmetric run is not ended by its cycle")
            << depart(QStringLiteral("00:49:05"), false, {true, true, true, true, false, true, false, true})
            << std::vector<Etape>{faire(Quoi::Mode, 2, 2),     faire(Quoi::Editer, 2),      faire(Quoi::Start, 2),
                                  faire(Quoi::Secondes, 2, 8), faire(Quoi::Code, 2, 6),     faire(Quoi::Mode, 2, 1),
                                  faire(Quoi::Secondes, 2, 8), faire(Quoi::Duree, 2, 5),    faire(Quoi::Secondes, 0, 65)};
        // The stop a collective start owed after its wait is still the next reply's when
        // START of the all-engines run comes before that reply.
        QTest::newRow("a collective start's stop is carried after a later START")
            << depart(QStringLiteral("14:58:09"), true, {false, true, true, true, true, true, true, true})
            << std::vector<Etape>{faire(Quoi::StartTous, 4, 0, {{Quoi::EssaiStart, 2, 0}, {Quoi::PasseAlarme, 2, 0}}),
                                  faire(Quoi::StartToutesDuree, 2, 7), faire(Quoi::Secondes, 6, 8)};
        // The bar a tick showed for LE3's count is read against what counted at that tick,
        // not after the collective start that followed it in the same second.
        QTest::newRow("a collective start after a tick leaves the tick's bar to it")
            << depart(QStringLiteral("02:20:26"), false, {true, false, true, false, false, false, true, true})
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 1, 6), faire(Quoi::Secondes, 0, 15),
                                  faire(Quoi::Code, 2, 4),             faire(Quoi::Secondes, 7, 5),
                                  faire(Quoi::Ligne, 2, 0),            faire(Quoi::Secondes, 3, 1, {{Quoi::StartTous, 6, 0}})};
        QTest::newRow("a stop and a collective start during the light control's restart")
            << depart(QStringLiteral("10:09:10"), true)
            << std::vector<Etape>{faire(Quoi::Mode, 0, 3),       faire(Quoi::Editer, 0),
                                  faire(Quoi::Start, 0),         faire(Quoi::Lumiere, 0, 90),
                                  faire(Quoi::Secondes, 1, 65),  faire(Quoi::Lumiere, 0, 59),
                                  faire(Quoi::Minutes, 1, 8, {{Quoi::StopLE, 0, 0}, {Quoi::StartTous, 1, 0}})};
        // A stop, then the normal item before the LE's controller has shown it left phase 0:
        // the Normal watch takes the stopped run's rest for the end of a run. It neither
        // shows its bar nor restarts the LE (an arming is no start).
        QTest::newRow("the normal item after the hardware tests' Stop restarts nothing")
            << depart(QStringLiteral("02:19:56"))
            << std::vector<Etape>{faire(Quoi::EssaiStart, 2), faire(Quoi::EssaiStop, 2), faire(Quoi::Mode, 2, 1),
                                  faire(Quoi::Secondes, 2, 30), faire(Quoi::Secondes, 2, 60)};
        QTest::newRow("the Stop and normal items in LE3's window restart nothing")
            << depart(QStringLiteral("10:14:22"), true, {true, true, true, true, false, true, true, true})
            << std::vector<Etape>{faire(Quoi::Mode, 2, 3),      faire(Quoi::Editer, 2),  faire(Quoi::Start, 2),
                                  faire(Quoi::Secondes, 2, 38), faire(Quoi::Mode, 2, 5), faire(Quoi::Mode, 2, 1),
                                  faire(Quoi::Minutes, 0, 6)};
        // Cancel inside LE1's started window: the next tick's close stops LE1 and logs it, and
        // LE2's window start in the same tick waits, with a Cancel inside that wait.
        QTest::newRow("LE1's window closes after Cancel inside another LE's start")
            << depart(QStringLiteral("10:39:05"), true, {true, true, true, true, true, false, true, true})
            << std::vector<Etape>{faire(Quoi::Mode, 0, 3),     faire(Quoi::Editer, 0),     faire(Quoi::Secondes, 0, 8),
                                  faire(Quoi::Start, 0),       faire(Quoi::Secondes, 0, 3), faire(Quoi::Editer, 1),
                                  faire(Quoi::Mode, 1, 3),     faire(Quoi::Cancel, 0),     faire(Quoi::Start, 1),
                                  faire(Quoi::Minutes, 1, 1, {{Quoi::Cancel, 2, 0}})};
        // A Symmetric start with no cycle drawn is refused: LE3 stays in the all-engines run.
        QTest::newRow("a refused Symmetric start leaves LE3 to the all-engines run's end")
            << depart(QStringLiteral("20:16:24"), true)
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 3, 5), faire(Quoi::Mode, 2, 2), faire(Quoi::Start, 2),
                                  faire(Quoi::LigneFin, 3, 10)};
        // LE3's window stops it inside the all-engines run; its turn commands it again, and
        // Stop All LE inside that turn's wait logs the stop.
        QTest::newRow("Stop All LE inside the all-engines run's turn of an LE its window stopped")
            << depart(QStringLiteral("15:39:02"), true)
            << std::vector<Etape>{faire(Quoi::Mode, 2, 3),     faire(Quoi::Editer, 2),           faire(Quoi::Start, 2),
                                  faire(Quoi::StartToutesDuree, 7, 7), faire(Quoi::Mode, 5, 2), faire(Quoi::Minutes, 2, 7),
                                  faire(Quoi::Secondes, 0, 3, {{Quoi::StopTousBouton, 0, 0}})};
        // Inside the collective start's wait for LE1, the hardware tests' Start and the
        // planning item of LE3: the collective start still starts LE3 at its turn.
        QTest::newRow("a collective start reaches an LE started and armed inside its wait")
            << depart(QStringLiteral("03:05:21"), true, {true, true, true, true, true, true, false, true})
            << std::vector<Etape>{faire(Quoi::StartTous, 4, 0, {{Quoi::EssaiStart, 2, 0}, {Quoi::Mode, 2, 4}}),
                                  faire(Quoi::Secondes, 6, 3)};
        // A collective start inside the all-engines run, ended by a pass before it reaches LE4
        // to LE8, or passing over LE2 whose line is away: they stay in the run and get its end.
        QTest::newRow("a collective start ended by a pass leaves the rest to the all-engines run")
            << depart(QStringLiteral("17:24:43"), false, {false, true, true, true, true, true, true, true})
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 1, 7), faire(Quoi::Minutes, 2, 7),
                                  faire(Quoi::StartTous, 3, 0, {{Quoi::PasseAlarme, 0, 0}}), faire(Quoi::Minutes, 1, 2)};
        QTest::newRow("a collective start passes over a line away in the all-engines run")
            << depart(QStringLiteral("03:44:22"), true, {true, true, true, true, true, true, false, true})
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 4, 5), faire(Quoi::Secondes, 0, 8),
                                  faire(Quoi::LigneFin, 1, 3, {{Quoi::StartTous, 2, 0}}), faire(Quoi::Minutes, 2, 8)};
        // An item armed the Normal watch; a start that arms nothing started the LE, its
        // controller ended the run: the watch restarts it.
        QTest::newRow("the normal item's watch restarts a run the hardware tests started")
            << depart(QStringLiteral("20:37:49"), true, {true, true, true, true, false, true, true, true})
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::EssaiStart, 2), faire(Quoi::ArretSeul, 2),
                                  faire(Quoi::Secondes, 1, 65)};
        QTest::newRow("the normal item's watch restarts a run the collective start began")
            << depart(QStringLiteral("16:54:54"))
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::StartTous, 7), faire(Quoi::Secondes, 0, 65),
                                  faire(Quoi::ArretSeul, 2), faire(Quoi::Secondes, 2, 65)};
        QTest::newRow("an item inside the collective start's wait arms the watch of its run")
            << depart(QStringLiteral("07:36:55"), true)
            << std::vector<Etape>{faire(Quoi::StartTous, 3, 0, {{Quoi::Mode, 2, 2}}), faire(Quoi::Secondes, 6, 8),
                                  faire(Quoi::ArretSeul, 2), faire(Quoi::Secondes, 2, 65)};
        // A collective start passes over LE2 whose line is away; back, LE2 joins the
        // all-engines run at its turn and gets its end.
        QTest::newRow("an LE the collective start passed over joins the all-engines run")
            << depart(QStringLiteral("23:42:48"), true, {true, false, true, true, true, true, true, true})
            << std::vector<Etape>{faire(Quoi::Secondes, 0, 8), faire(Quoi::Secondes, 2, 3), faire(Quoi::StartToutesDuree, 0, 6),
                                  faire(Quoi::Secondes, 2, 1), faire(Quoi::StartTous, 6), faire(Quoi::Ligne, 1),
                                  faire(Quoi::Minutes, 5, 6)};
        // LE2's line is away at START: it keeps its Symmetric cycle, whose half stops it.
        QTest::newRow("a Symmetric run whose line is away at START keeps its cycle")
            << depart(QStringLiteral("10:59:20"))
            << std::vector<Etape>{faire(Quoi::Mode, 1, 2),     faire(Quoi::Editer, 1),      faire(Quoi::Start, 1),
                                  faire(Quoi::Secondes, 1, 8), faire(Quoi::Ligne, 1),       faire(Quoi::Secondes, 2, 2),
                                  faire(Quoi::Secondes, 4, 8), faire(Quoi::Secondes, 4, 1), faire(Quoi::StartToutesDuree, 2, 5),
                                  faire(Quoi::Secondes, 0, 8), faire(Quoi::Ligne, 1),       faire(Quoi::Secondes, 5, 30),
                                  faire(Quoi::Secondes, 2, 3)};
        // Stop All LE inside the light control's restart wait: the restart had given LE1 1.
        QTest::newRow("Stop All LE inside LE1's light restart logs its stop")
            << depart(QStringLiteral("00:24:31"), true, {true, true, false, true, true, true, true, true})
            << std::vector<Etape>{faire(Quoi::Mode, 0, 3),      faire(Quoi::Editer, 0),       faire(Quoi::Start, 0),
                                  faire(Quoi::Lumiere, 0, 90),  faire(Quoi::Secondes, 5, 65), faire(Quoi::Lumiere, 0, 59),
                                  faire(Quoi::Secondes, 2, 65, {{Quoi::StopTousBouton, 2, 0}})};
        // LE1's own timed run, the collective start over it, its line away over the run's end:
        // the end may stop it where no reply shows it, and Stop All LE then owes no line.
        QTest::newRow("Stop All LE after a timed end on a line away, the collective start over it")
            << depart(QStringLiteral("23:40:56"), true, {true, true, false, true, true, true, false, true})
            << std::vector<Etape>{faire(Quoi::Mode, 0, 1),     faire(Quoi::Duree, 0, 5),   faire(Quoi::StartTous, 2),
                                  faire(Quoi::Secondes, 1, 2), faire(Quoi::LigneFin, 0, 8), faire(Quoi::StopTous, 1)};
        // LE1 stopped by its light control, then START of the all-engines run (no stop): the
        // light low again, the light control restarts LE1.
        QTest::newRow("LE1's light control restarts its own stop after START of the all-engines run")
            << depart(QStringLiteral("19:24:57"), true)
            << std::vector<Etape>{faire(Quoi::Mode, 0, 3),     faire(Quoi::Editer, 0),      faire(Quoi::Start, 0),
                                  faire(Quoi::Secondes, 0, 8), faire(Quoi::Lumiere, 0, 90), faire(Quoi::Secondes, 2, 5),
                                  faire(Quoi::StartToutesDuree, 7, 7), faire(Quoi::Lumiere, 0, 40), faire(Quoi::Mode, 2, 3),
                                  faire(Quoi::Minutes, 2, 3)};
        // LE1's window schedule started after a stop, then the hardware tests' Start: the
        // schedule goes on, and its light control stops LE1 in the window.
        QTest::newRow("the hardware tests' Start keeps LE1's window schedule")
            << depart(QStringLiteral("12:04:43"), true)
            << std::vector<Etape>{faire(Quoi::Mode, 0, 3),      faire(Quoi::EssaiStop, 0), faire(Quoi::Editer, 0),
                                  faire(Quoi::Start, 0),        faire(Quoi::Lumiere, 0, 90), faire(Quoi::EssaiStart, 0),
                                  faire(Quoi::Secondes, 1, 65)};
        QTest::newRow("a pass during a collective start logs each stop once")
            << depart(QStringLiteral("10:00:05"), false, {false, true, true, false, false, false, false, false})
            << std::vector<Etape>{faire(Quoi::StartTous, 0, 0, {{Quoi::PasseAlarme, 0, 0}}), faire(Quoi::Secondes, 0, 5)};
        // No stop-all pass without an alarm.
        QTest::newRow("Cancel runs no stop-all pass")
            << depart(QStringLiteral("17:58:52")) << std::vector<Etape>{faire(Quoi::Cancel, 0), faire(Quoi::Secondes, 1, 5)};
        QTest::newRow("the normal watch restarts a run started after a stop")
            << depart(QStringLiteral("10:34:05"))
            << std::vector<Etape>{faire(Quoi::Mode, 2, 5),      faire(Quoi::Mode, 2, 1),      faire(Quoi::Start, 2),
                                  faire(Quoi::Code, 2, 3),      faire(Quoi::Secondes, 2, 65), faire(Quoi::Secondes, 2, 15)};
        // LE3's line away at START of the all-engines run, back before its turn.
        QTest::newRow("an LE started while away at START stays out of the all-engines run")
            << depart(QStringLiteral("10:09:05"))
            << std::vector<Etape>{faire(Quoi::Secondes, 2, 8), faire(Quoi::Ligne, 2),        faire(Quoi::StartToutesDuree, 0, 7),
                                  faire(Quoi::Mode, 2, 1),     faire(Quoi::Start, 2),        faire(Quoi::Secondes, 2, 2),
                                  faire(Quoi::Ligne, 2),       faire(Quoi::Minutes, 2, 8)};
        QTest::newRow("the turn ends the LE's own timed run")
            << depart(QStringLiteral("10:34:05"))
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1),     faire(Quoi::Duree, 2, 5),     faire(Quoi::Ligne, 2),
                                  faire(Quoi::StartToutesDuree, 0, 7), faire(Quoi::Ligne, 2), faire(Quoi::Secondes, 2, 65),
                                  faire(Quoi::Minutes, 2, 8)};
        QTest::newRow("the turn ends the LE's Symmetric cycle")
            << depart(QStringLiteral("10:19:05"))
            << std::vector<Etape>{faire(Quoi::Mode, 2, 2),     faire(Quoi::Editer, 2),       faire(Quoi::Start, 2),
                                  faire(Quoi::Ligne, 2),       faire(Quoi::StartToutesDuree, 0, 7), faire(Quoi::Ligne, 2),
                                  faire(Quoi::Secondes, 2, 65)};
        // START of the all-engines run keeps LE1's Asymmetric schedule: its window starts LE1,
        // its turn runs it, and the window's close stops it with its line.
        QTest::newRow("a window's close inside the all-engines run stops LE1")
            << depart(QStringLiteral("10:44:05"), true, {true, true, true, true, true, true, true, false})
            << std::vector<Etape>{faire(Quoi::Editer, 0),      faire(Quoi::Mode, 0, 3), faire(Quoi::Start, 0),
                                  faire(Quoi::Code, 0, 4),      faire(Quoi::StartToutesDuree, 2, 7),
                                  faire(Quoi::Mode, 4, 3),      faire(Quoi::LigneFin, 5, 19)};
        // The collective start passes over LE3, its line away: LE3's Symmetric cycle goes on
        // and its half ends stop it.
        QTest::newRow("a collective start that passes over a line away keeps the Symmetric cycle")
            << depart(QStringLiteral("14:35:49"), false, {true, true, true, true, true, true, false, true})
            << std::vector<Etape>{faire(Quoi::Mode, 2, 2),   faire(Quoi::Editer, 2),     faire(Quoi::Start, 2),
                                  faire(Quoi::Secondes, 2, 8), faire(Quoi::StartTous, 3, 0, {{Quoi::Ligne, 2, 0}}),
                                  faire(Quoi::Secondes, 3, 65), faire(Quoi::StartToutesDuree, 7, 7),
                                  faire(Quoi::StartTous, 1),  faire(Quoi::StartTous, 0), faire(Quoi::LigneFin, 2, 4),
                                  faire(Quoi::Secondes, 2, 15)};
        // LE2's window closes while its line is away: its command is 2, and Stop All LE, with
        // the line back, leaves it alone.
        QTest::newRow("Stop All LE after a window's close on a line away")
            << depart(QStringLiteral("11:19:55"), false, {true, true, false, true, true, true, true, true})
            << std::vector<Etape>{faire(Quoi::Mode, 1, 4),     faire(Quoi::Editer, 1),   faire(Quoi::Start, 1),
                                  faire(Quoi::Secondes, 1, 8), faire(Quoi::Ligne, 1),    faire(Quoi::Minutes, 2, 8),
                                  faire(Quoi::Ligne, 1),       faire(Quoi::StopTousBouton, 2)};
        // The hardware tests' Start inside LE1's window start: the controller's stop code in
        // its next frame replaces the 1, and the window's close logs LE1's stop.
        QTest::newRow("the hardware tests' Start in LE1's window start, then the stop code")
            << depart(QStringLiteral("16:42:00"), true, {true, true, true, true, true, true, true, false})
            << std::vector<Etape>{faire(Quoi::Mode, 0, 3),      faire(Quoi::Editer, 0),       faire(Quoi::Secondes, 0, 8),
                                  faire(Quoi::Minutes, 0, 1),   faire(Quoi::Secondes, 0, 13), faire(Quoi::Start, 0),
                                  faire(Quoi::Secondes, 0, 16), faire(Quoi::Code, 0, 5),
                                  faire(Quoi::Minutes, 5, 4, {{Quoi::EssaiStart, 0, 0}}), faire(Quoi::Secondes, 7, 65),
                                  faire(Quoi::Secondes, 6, 15), faire(Quoi::Secondes, 0, 65)};
        // LE1 Cancelled in the all-engines run, then started by the collective start, its line
        // away over the run's end: the end may stop it when the line is back, or not.
        QTest::newRow("Cancel and the collective start in the all-engines run, the line away at its end")
            << depart(QStringLiteral("22:04:34"), true, {true, true, true, true, true, true, true, false})
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 5, 6), faire(Quoi::Cancel, 0), faire(Quoi::StartTous, 0),
                                  faire(Quoi::Secondes, 2, 1),         faire(Quoi::LigneFin, 0, 10),
                                  faire(Quoi::Secondes, 2, 1)};
        // LE2's Planning schedule, its turn in the all-engines run running it before its window
        // opens: the window's step counts it started, and its close stops it; Stop All LE inside
        // a wait of that tick leaves it alone.
        QTest::newRow("a window opening on an LE the all-engines run started closes with its 2")
            << depart(QStringLiteral("13:39:31"), true, {true, true, false, true, true, true, true, false})
            << std::vector<Etape>{faire(Quoi::Mode, 1, 4),      faire(Quoi::Editer, 1),      faire(Quoi::Start, 1),
                                  faire(Quoi::StartToutesDuree, 1, 7), faire(Quoi::Mode, 7, 4),
                                  faire(Quoi::Secondes, 2, 15), faire(Quoi::Minutes, 2, 4),
                                  faire(Quoi::LigneFin, 0, 28, {{Quoi::StopTousBouton, 1, 0}})};
        // LE2's controller stops it at rest after START, then Cancel: the run never ran it, and
        // its end on a line away may pass it by.
        QTest::newRow("Cancel of an LE the all-engines run never ran, the line away at its end")
            << depart(QStringLiteral("10:39:05"), true, {true, true, true, false, true, true, true, true})
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 7), faire(Quoi::Code, 1, 3), faire(Quoi::Secondes, 3, 3),
                                  faire(Quoi::Cancel, 1),              faire(Quoi::Secondes, 1, 1),
                                  faire(Quoi::LigneFin, 1, 27),        faire(Quoi::Secondes, 1, 15)};
        // LE1's window starts it in the all-engines run and its light control stops it in the
        // same tick; "Stop All LE" then finds its command 2 already and writes no line for it.
        QTest::newRow("Stop All LE after the light control's stop in the window's first tick")
            << depart(QStringLiteral("10:55:29"), true)
            << std::vector<Etape>{faire(Quoi::Mode, 0, 3),     faire(Quoi::Editer, 0),       faire(Quoi::Start, 0),
                                  faire(Quoi::Secondes, 0, 8), faire(Quoi::Lumiere, 0, 90),  faire(Quoi::StartToutesDuree, 2, 6),
                                  faire(Quoi::Secondes, 0, 2), faire(Quoi::Minutes, 5, 6),   faire(Quoi::Secondes, 0, 2),
                                  faire(Quoi::Secondes, 0, 1), faire(Quoi::Mode, 1, 1),
                                  faire(Quoi::Secondes, 0, 3, {{Quoi::StopTousBouton, 2, 0}})};
        // The planing item inside the start of LE1's Asymmetric window: the window still
        // starts LE1 (its light on), an alarm's pass stops it, and the Start button starts
        // the Planning schedule. Nothing closes the Asymmetric window then: its runner no
        // longer runs for LE1, and the Planning window is the new start's own.
        QTest::newRow("a Planning start after an alarm stopped LE1's Asymmetric window")
            << depart(QStringLiteral("05:43:01"), true)
            << std::vector<Etape>{faire(Quoi::Editer, 0),      faire(Quoi::Minutes, 0, 1), faire(Quoi::Mode, 0, 3),
                                  faire(Quoi::StopLE, 0),      faire(Quoi::Start, 0),      faire(Quoi::EssaiStart, 2),
                                  faire(Quoi::Secondes, 0, 65, {{Quoi::Mode, 0, 4}}),     faire(Quoi::AlarmeQTH, 2, 128),
                                  faire(Quoi::Secondes, 0, 65), faire(Quoi::Start, 0),     faire(Quoi::Minutes, 3, 2)};
        // ... and the Planning window that the Start button took over from there closes after
        // a stop: the light state the Asymmetric start left stays, only its own end clears it.
        QTest::newRow("LE1's Planning window closes after an Asymmetric start left its light on")
            << depart(QStringLiteral("05:43:01"), true)
            << std::vector<Etape>{faire(Quoi::Editer, 0),      faire(Quoi::Minutes, 0, 1), faire(Quoi::Mode, 0, 3),
                                  faire(Quoi::StopLE, 0),      faire(Quoi::Start, 0),
                                  faire(Quoi::Secondes, 0, 65, {{Quoi::Mode, 0, 4}}),     faire(Quoi::Start, 0),
                                  faire(Quoi::Minutes, 3, 2),   faire(Quoi::EssaiStop, 0), faire(Quoi::Secondes, 1, 2)};
        // A window whose start still waits at its close (LE2 silent) closes then, with its 2:
        // no 1 after the window.
        {
            Depart d = depart(QStringLiteral("10:49:05"), false, {true, true, true, true, true, false, true, true});
            d.delai = {3, kSilencieux, 0, 0, 0, 0, 0, 0};
            QTest::newRow("LE2's Planning window closes while its start waits") << d
                << std::vector<Etape>{faire(Quoi::Editer, 1), faire(Quoi::Minutes, 1, 1), faire(Quoi::Secondes, 1, 15),
                                      faire(Quoi::Secondes, 1, 30), faire(Quoi::Minutes, 0, 4), faire(Quoi::Mode, 1, 4),
                                      faire(Quoi::Start, 1), faire(Quoi::Secondes, 2, 8)};
        }
        {
            Depart d = depart(QStringLiteral("22:13:48"), true, {true, true, false, true, false, true, true, true});
            d.delai = {12, 0, 0, 0, 0, 0, 0, 0};
            // The trace pane's Stop LE and Start again while the window's start waits: that
            // start's end leaves the new schedule's window to start LE1 at its next tick.
            QTest::newRow("Stop LE and Start again while LE1's window start waits") << d
                << std::vector<Etape>{faire(Quoi::Mode, 0, 3), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                      faire(Quoi::Secondes, 0, 8), faire(Quoi::Minutes, 0, 1), faire(Quoi::Secondes, 0, 8),
                                      faire(Quoi::Mode, 0, 3), faire(Quoi::StopLE, 0), faire(Quoi::Start, 0),
                                      faire(Quoi::Minutes, 2, 8)};
        }
        {
            Depart d = depart(QStringLiteral("21:56:37"), true, {true, true, false, true, true, true, true, true});
            d.delai = {0, kSilencieux, 0, 0, 0, 0, 0, 0};
            // The hardware tests' Start takes LE1 over from its window's start, then Cancel:
            // the window never started LE1, and its end gives no stop.
            QTest::newRow("the hardware tests' Start and Cancel while LE1's window start waits") << d
                << std::vector<Etape>{faire(Quoi::Mode, 0, 3), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                      faire(Quoi::Minutes, 0, 4, {{Quoi::EssaiStart, 0, 0}, {Quoi::Cancel, 0, 0}}),
                                      faire(Quoi::Secondes, 0, 30)};
        }
        // "Start All LE" right after the hardware tests started LE3 keeps LE3's 1 (its frames
        // do not show it running yet): "Stop All LE" during it stops LE3 with its line.
        QTest::newRow("Stop All LE while Start All LE waits for an LE the hardware tests started")
            << depart(QStringLiteral("10:14:05"), false, {true, true, true, true, true, true, true, false})
            << std::vector<Etape>{faire(Quoi::Ligne, 2), faire(Quoi::StartToutesDuree, 0, 7), faire(Quoi::Secondes, 0, 40),
                                  faire(Quoi::Minutes, 0, 6), faire(Quoi::Ligne, 2), faire(Quoi::EssaiStart, 2),
                                  faire(Quoi::StartTous, 6, 0, {{Quoi::StopTous, 1, 0}}), faire(Quoi::Minutes, 1, 2)};
        {
            Depart d = depart(QStringLiteral("10:09:05"));
            d.delai = {kSilencieux, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("LE1's Asymmetric window closes while its start waits") << d
                << std::vector<Etape>{faire(Quoi::Secondes, 2, 6), faire(Quoi::Secondes, 2, 10), faire(Quoi::Secondes, 0, 9),
                                      faire(Quoi::Editer, 0), faire(Quoi::Secondes, 2, 8), faire(Quoi::Minutes, 4, 2),
                                      faire(Quoi::Mode, 0, 3), faire(Quoi::Secondes, 2, 15), faire(Quoi::Minutes, 1, 3),
                                      faire(Quoi::Start, 0), faire(Quoi::Secondes, 7, 15)};
        }
        // The hardware tests start LE5 just before "Start All LE"; "Stop All LE" while it waits
        // for LE1 stops LE5 too.
        QTest::newRow("Stop All LE while Start All LE waits, an LE just started by the hardware tests")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::EssaiStart, 4), faire(Quoi::StartTous, 0, 0, {{Quoi::StopTous, 1, 0}}),
                                  faire(Quoi::Secondes, 1, 5)};
        {
            Depart d = depart(QStringLiteral("10:14:05"), true);
            d.delai = {0, 0, 0, 0, kSilencieux, 0, 0, 0};
            // LE5 silent: the collective start's turn of LE5 asks when the hardware tests' start
            // has failed, its request joining the read carried ten seconds before, in a minute
            // step; it goes again at LE5's next frame.
            QTest::newRow("Start All LE's turn of a silent LE after its earlier start failed")
                << d << std::vector<Etape>{faire(Quoi::EssaiStart, 4), faire(Quoi::StartTous, 6), faire(Quoi::Minutes, 2, 1)};
        }
        // The seeds of the long runs on 72b267a.
        {
            Depart d = depart(QStringLiteral("10:09:05"), true, {true, true, true, true, true, false, true, false});
            d.delai = {0, 12, 0, 0, 0, 0, 0, 0};
            // "Start All LE" waits for LE2; the pane's Stop LE of LE3, the hardware tests' Start
            // of LE3, then LE3's controller reports a fault: the collective start's turn of LE3
            // starts it anew (an operator's start came after the pane's stop).
            QTest::newRow("Start All LE reaches an LE stopped and started again in its wait, its controller's stop before the turn (seed 5129864)") << d
                << std::vector<Etape>{faire(Quoi::StartTous, 0), faire(Quoi::StopLE, 2, 0, {{Quoi::Code, 2, 4}}),
                                      faire(Quoi::EssaiStart, 2)};
        }
        // LE1's Symmetric half ends while its line is away; the line comes back and START of
        // the all-engines run comes before its next reply, which carries the half end's 2.
        QTest::newRow("a Symmetric half's 2 waiting for its line, START of the all-engines run (seed 5205827)")
            << depart(QStringLiteral("12:29:41"), true)
            << std::vector<Etape>{faire(Quoi::Mode, 0, 2), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                  faire(Quoi::Secondes, 0, 8), faire(Quoi::Secondes, 1, 15), faire(Quoi::Ligne, 0),
                                  faire(Quoi::Secondes, 2, 8), faire(Quoi::Secondes, 1, 30), faire(Quoi::Ligne, 0),
                                  faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Secondes, 0, 8)};
        {
            Depart d = depart(QStringLiteral("10:14:05"), false, {true, true, true, true, false, true, true, true});
            d.delai = {0, kSilencieux, 0, 0, 0, 0, 0, 0};
            // A stop ended "Start All LE" and a new click started it again in the same step: the
            // new one's start of the silent LE asks after the stop and fails at its limit.
            QTest::newRow("Start All LE again after Stop All LE ended it, a silent LE (seed 5223343)") << d
                << std::vector<Etape>{faire(Quoi::Ligne, 4), faire(Quoi::Secondes, 3, 1), faire(Quoi::StartTous, 2),
                                      faire(Quoi::Mode, 4, 1), faire(Quoi::Start, 4),
                                      faire(Quoi::StartToutesDuree, 1, 7, {{Quoi::StopTousBouton, 7, 0}}),
                                      faire(Quoi::Minutes, 5, 3, {{Quoi::StartTous, 0, 0}})};
        }
        {
            Depart d = depart(QStringLiteral("14:38:48"), true);
            d.delai = {2, 0, 0, 0, 0, 0, 0, 0};
            // LE1's light control stops LE1, restarts it after the operator's Start, logs
            // "Starting LE (auto)"; LE1's controller asks to stop at its next frame.
            QTest::newRow("the light control's restart ends, then LE1's controller asks to stop (seed 5232727)") << d
                << std::vector<Etape>{faire(Quoi::Mode, 0, 3), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                      faire(Quoi::Secondes, 0, 8), faire(Quoi::Minutes, 0, 1), faire(Quoi::Secondes, 0, 8),
                                      faire(Quoi::Mode, 0, 3), faire(Quoi::Lumiere, 0, 90), faire(Quoi::Secondes, 0, 5),
                                      faire(Quoi::Lumiere, 0, 59), faire(Quoi::Start, 0), faire(Quoi::Secondes, 0, 8),
                                      faire(Quoi::ArretSeul, 0, 0)};
        }
        {
            Depart d = depart(QStringLiteral("22:04:09"), true, {true, true, true, true, false, true, true, true});
            d.delai = {3, 0, 0, 0, 0, 0, 0, 0};
            // LE1's light control restarts LE1 (its 1 out, its read answered 3 s late); the
            // Asymmetric item comes before the restart's end, which still logs its line.
            QTest::newRow("the Asymmetric item during the light control's restart (seed 6214782)") << d
                << std::vector<Etape>{faire(Quoi::Mode, 0, 3), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                      faire(Quoi::Lumiere, 0, 90), faire(Quoi::Minutes, 0, 1), faire(Quoi::Secondes, 0, 15),
                                      faire(Quoi::Lumiere, 0, 59), faire(Quoi::Secondes, 0, 5), faire(Quoi::Mode, 0, 3)};
        }
        {
            Depart d = depart(QStringLiteral("10:19:05"), false, {false, true, true, true, true, false, true, true});
            d.delai = {0, 3, 0, 0, 0, 0, 0, 0};
            // LE2's Planning window started, its controller's stop in the start's wait, the
            // jump to midnight, the hardware tests' Start of LE2: the window's close at the next
            // tick stops that start in its wait, which ends with no line.
            QTest::newRow("a window's close stops the hardware tests' start in its wait (seed 5403638)") << d
                << std::vector<Etape>{faire(Quoi::Mode, 1, 4), faire(Quoi::Editer, 1), faire(Quoi::Start, 1),
                                      faire(Quoi::Minutes, 1, 1), faire(Quoi::Code, 1, 4), faire(Quoi::Secondes, 1, 15),
                                      faire(Quoi::Minuit, 0), faire(Quoi::EssaiStart, 1)};
        }
        {
            Depart d = depart(QStringLiteral("10:14:05"));
            d.delai = {3, 0, 0, 0, 0, 0, 0, 0};
            // The hardware tests' Start of LE6 inside "Start All LE"'s wait, just before the
            // all-engines run's end, which stops LE6 (it may: the operator started it otherwise
            // since the run took it in): that start ends with no line.
            QTest::newRow("the all-engines run's end stops the hardware tests' start in its wait (seed 5500956)") << d
                << std::vector<Etape>{faire(Quoi::Secondes, 2, 8), faire(Quoi::StartToutesDuree, 0, 7),
                                      faire(Quoi::Secondes, 0, 40), faire(Quoi::Minutes, 0, 6), faire(Quoi::Secondes, 2, 5),
                                      faire(Quoi::AlarmeLFC, 1, 30), faire(Quoi::Secondes, 1, 30), faire(Quoi::Secondes, 1, 30),
                                      faire(Quoi::Secondes, 4, 1), faire(Quoi::Ligne, 1),
                                      faire(Quoi::StartTous, 2, 0, {{Quoi::EssaiStart, 5, 0}})};
        }
        {
            Depart d = depart(QStringLiteral("10:49:05"), true, {true, false, true, true, true, true, true, true});
            d.delai = {0, 0, 12, 0, 0, 0, 0, 0};
            // The hardware tests' Start of LE3, its controller's stop in the wait; START of the
            // all-engines run, and the hardware tests' Start of LE3 again, which joins the read
            // still out and runs out of time: the 1 it gave after the stop goes out at LE3's
            // late frame.
            QTest::newRow("a start after the controller's stop joins the read of the start it met (seed 6331599)") << d
                << std::vector<Etape>{faire(Quoi::EssaiStart, 2, 0, {{Quoi::Code, 2, 4}}),
                                      faire(Quoi::StartToutesDuree, 1, 6, {{Quoi::EssaiStart, 2, 0}}),
                                      faire(Quoi::Minutes, 1, 6)};
        }
        {
            Depart d = depart(QStringLiteral("10:19:05"), false, {true, true, true, true, true, false, true, true});
            d.delai = {0, 12, 0, 0, 0, 0, 0, 0};
            // LE2's Planning windows (10:20 to 10:25, 10:30 to 10:35), its line away from 10:23
            // to 10:30:22: the first window's close gives its 2 on the line away, the second
            // window's start its 1 (its read unanswered) before the line is back, which then
            // carries the 1.
            QTest::newRow("the next window's start before the line carried the close's 2 (seed 7236233)") << d
                << std::vector<Etape>{faire(Quoi::Mode, 1, 4), faire(Quoi::Editer, 1), faire(Quoi::Start, 1),
                                      faire(Quoi::Minutes, 1, 1), faire(Quoi::Secondes, 1, 15), faire(Quoi::Secondes, 1, 30),
                                      faire(Quoi::Secondes, 0, 15), faire(Quoi::Minutes, 7, 2), faire(Quoi::Ligne, 1),
                                      faire(Quoi::Secondes, 1, 65), faire(Quoi::Minutes, 1, 6), faire(Quoi::Ligne, 1),
                                      faire(Quoi::Secondes, 2, 5)};
        }
        {
            Depart d = depart(QStringLiteral("10:44:05"), false, {true, false, true, true, true, true, true, true});
            d.delai = {12, 0, 0, 0, 0, 0, 0, 0};
            // The hardware tests' Start of LE1 (its read answered 12 s late), then Start of its
            // Asymmetric schedule inside its window: the window's step waits for a tick with no
            // start sequence, and the clock jumps to midnight before one comes: the window was
            // never started, nothing closes it.
            QTest::newRow("a window a start's wait hid from every tick it was open (seed 8311687)") << d
                << std::vector<Etape>{faire(Quoi::Editer, 0), faire(Quoi::Minutes, 0, 1), faire(Quoi::Mode, 0, 3),
                                      faire(Quoi::EssaiStart, 0), faire(Quoi::Start, 0), faire(Quoi::Secondes, 1, 1),
                                      faire(Quoi::Minuit, 1), faire(Quoi::Secondes, 7, 1)};
        }
        // LE1's Asymmetric window starts it, its light control stops it; its controller reports
        // stop code 5 and the hardware tests' Start of LE1 meets that stop in its wait; the light
        // falls and the light control restarts LE1 once that start has ended, as it restarts
        // every stop of its own that no stop ending LE1's runs followed (a controller's stop does
        // not). The read of the hardware tests' start is not the restart's.
        QTest::newRow("the light control's restart after a start its controller's stop ended (seed 101013552)")
            << depart(QStringLiteral("12:29:02"), true)
            << std::vector<Etape>{faire(Quoi::Mode, 0, 3), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                  faire(Quoi::Secondes, 0, 8), faire(Quoi::Lumiere, 0, 90), faire(Quoi::Secondes, 0, 65),
                                  faire(Quoi::Code, 0, 5), faire(Quoi::EssaiStart, 0), faire(Quoi::Lumiere, 0, 60),
                                  faire(Quoi::Secondes, 6, 5)};
        // What runs, on controllers that take their run commands as real ones do: LE3 runs on
        // after its Cancel (run command 0), and "Stop All LE" stops it with its line.
        QTest::newRow("Cancel, then Stop All LE stops the LE that runs on")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::Start, 2), faire(Quoi::Secondes, 2, 8),
                                  faire(Quoi::Cancel, 2), faire(Quoi::Secondes, 2, 2), faire(Quoi::StopTousBouton, 2),
                                  faire(Quoi::Secondes, 2, 10)};
        // LE3's read answered late, the Stop item in its wait (LE3 rests), Start again during the
        // rest: that click is refused, so no 1 runs LE3 after its rest with no read and no line.
        {
            Depart d = depart(QStringLiteral("10:00:05"));
            d.delai = {0, 0, 4, 0, 0, 0, 0, 0};
            QTest::newRow("Start again while the LE rests after a stop in its start's wait") << d
                << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::Start, 2), faire(Quoi::Secondes, 2, 1),
                                      faire(Quoi::Mode, 2, 5), faire(Quoi::Mode, 2, 1), faire(Quoi::Start, 2),
                                      faire(Quoi::Secondes, 2, 60)};
        }
        // Cancel in a Normal start's wait, LE3 running on its click's 1: its start still writes
        // its line, answered or timed out.
        for (int delai : {5, kSilencieux}) {
            Depart d = depart(QStringLiteral("10:00:05"));
            d.delai = {0, 0, delai, 0, 0, 0, 0, 0};
            QTest::addRow("Cancel in the wait of a start whose 1 runs the LE (%s)", delai > 0 ? "answered" : "timed out")
                << d << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::Start, 2), faire(Quoi::Secondes, 2, 1),
                                           faire(Quoi::Cancel, 2), faire(Quoi::Secondes, 2, 40)};
        }
        // "Start All LE" with LE2 silent, "Stop All LE" in LE2's wait: LE2 never ran and gets no
        // stop line when its start ends at its limit.
        {
            Depart d = depart(QStringLiteral("10:00:05"), false, {false, true, false, false, false, false, false, false});
            d.delai = {0, kSilencieux, 0, 0, 0, 0, 0, 0};
            QTest::newRow("Stop All LE in the wait of a collective start's silent LE") << d
                << std::vector<Etape>{faire(Quoi::StartTous, 1, 0, {{Quoi::Secondes, 1, 4}, {Quoi::StopTous, 1, 0}}),
                                      faire(Quoi::Secondes, 0, 30)};
        }
        // LE1's Normal timed run; its controller's stop code, its watch's restart reads it and
        // logs its start, and the run's end comes at a minute change before any reply carried
        // that restart's 1: the end stops LE1 and logs it (the command was 1 at its minute).
        {
            Depart d = depart(QStringLiteral("10:50:35"));
            d.delai = {2, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("a timed run's end before a reply carried its watch's restart (seed 15216984)") << d
                << std::vector<Etape>{faire(Quoi::Mode, 0, 1), faire(Quoi::Duree, 0, 6), faire(Quoi::Secondes, 0, 8),
                                      faire(Quoi::Minutes, 3, 4), faire(Quoi::Code, 0, 5), faire(Quoi::Secondes, 4, 65),
                                      faire(Quoi::Minutes, 3, 8)};
        }
        // "Start All LE" asks LE1 while its line goes away; the clock jumps to midnight and the
        // line comes back in that step: the read reaches LE1 only then, and the start's limit,
        // counted from its request, runs out in that second ("Start failed" at once is right).
        {
            Depart d = depart(QStringLiteral("10:44:05"), false, {true, true, true, true, true, true, false, true});
            d.delai = {12, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("a start's limit from its request when its line was away (seed 15304192)") << d
                << std::vector<Etape>{faire(Quoi::StartTous, 2, 0, {{Quoi::Ligne, 0, 0}}),
                                      faire(Quoi::Minuit, 1, 0, {{Quoi::Ligne, 0, 0}})};
        }
        // The all-engines run's turn gives LE1 its 1 with its read, answered 12 s late; Cancel
        // of LE1 in that wait stops nothing: LE1 runs on, and its start still writes its line,
        // here "Start failed" at its limit.
        {
            Depart d = depart(QStringLiteral("09:07:22"), true, {true, false, true, false, true, true, false, true});
            d.delai = {12, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("Cancel in the all-engines turn's wait, LE1 running on (seed 11209320)") << d
                << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 7), faire(Quoi::Secondes, 2, 8),
                                      faire(Quoi::Cancel, 0)};
        }
        // LE3's timed end on a line away (its line unwritten), the hardware tests' Start when it
        // is back, then "Start All LE", which a pass ends while it waits for LE3: the stop it
        // owes LE3 comes after LE3's own start gave its 1.
        QTest::newRow("a pass ends Start All LE waiting for an LE whose timed end's line never came (seed 5236046)")
            << depart(QStringLiteral("07:49:48"), true, {false, false, true, true, true, true, true, true})
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::Duree, 2, 6), faire(Quoi::LigneFinReprise, 2, 0),
                                  faire(Quoi::StartTous, 7, 0, {{Quoi::PasseAlarme, 2, 0}}), faire(Quoi::Secondes, 2, 2)};
        {
            Depart d = depart(QStringLiteral("19:20:55"), false, {true, false, true, true, true, true, true, true});
            d.delai = {kSilencieux, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("Start All LE again after a pass ended it, a silent LE (seed 5245640)") << d
                << std::vector<Etape>{faire(Quoi::StartToutesDuree, 1, 7), faire(Quoi::Alarme, 2), faire(Quoi::StartTous, 0),
                                      faire(Quoi::Secondes, 6, 3), faire(Quoi::EssaiStart, 2),
                                      faire(Quoi::LigneFin, 3, 30, {{Quoi::StartTous, 0, 0}})};
        }
        // The referee's: LE1's window starts it, the light control stops it, "Start All LE"
        // reads and starts it (no line with its LFC-2 option), LE1's controller asks to stop:
        // the light control's stop was never restarted, so it restarts LE1 with its line.
        QTest::newRow("the light control restarts its own stop after a collective start ran LE1 (seed 157005968)")
            << depart(QStringLiteral("20:19:35"), true)
            << std::vector<Etape>{faire(Quoi::Mode, 0, 3), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                  faire(Quoi::Lumiere, 0, 90), faire(Quoi::Secondes, 1, 65),
                                  faire(Quoi::StartTous, 6, 0, {{Quoi::Mode, 1, 1}}), faire(Quoi::Secondes, 1, 15),
                                  faire(Quoi::ArretSeul, 0, 0), faire(Quoi::Lumiere, 0, 59), faire(Quoi::Secondes, 0, 65)};
        // The referee's: LE1 silent; the light control's restart gives its 1 with its read, and
        // Cancel in that wait stops nothing while LE1 runs on: the start still ends with its
        // line, here "Start failed" at its limit.
        {
            Depart d = depart(QStringLiteral("15:49:34"), true, {true, true, true, true, false, true, false, true});
            d.delai = {kSilencieux, 0, 0, 0, 0, 0, 0, 0};
            QTest::newRow("Cancel in the light control's restart, LE1 running on (seed 18310100)") << d
                << std::vector<Etape>{faire(Quoi::Mode, 0, 3), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                      faire(Quoi::Lumiere, 0, 90), faire(Quoi::Minutes, 0, 1), faire(Quoi::Secondes, 0, 15),
                                      faire(Quoi::Lumiere, 0, 59), faire(Quoi::Secondes, 0, 5),
                                      faire(Quoi::Editer, 2, 0, {{Quoi::Cancel, 0, 0}}), faire(Quoi::Minuit, 0)};
        }
    }
    void sequenceKeepsTheRules()
    {
        QFETCH(Depart, d);
        QFETCH(std::vector<Etape>, etapes);
        Monde monde;
        // As the random sequences play: only the items the menu offers, the starts' ends awaited.
        monde.menusSeuls = true;
        monde.attendreLesFins = true;
        monde.remettre(d);
        // ORBELA_MODEL_JOURNAL=1: the replies, reads and log lines of the row, to trace it.
        QString journal;
        if (qEnvironmentVariableIsSet("ORBELA_MODEL_JOURNAL"))
            monde.journal = &journal;
        const QString v = monde.jouer(etapes);
        if (!journal.isEmpty())
            qInfo().noquote() << journal;
        QCOMPARE(v, QString());
    }

    // A stop that no reply has carried yet reaches the LE: Cancel gives no stop, but it
    // does not take back one on its way (to a closed line, or before the LE's next frame);
    // nor does the 0 the collective start writes for the LEs it does not see running.
    void noZeroTakesBackAStopOnItsWay_data()
    {
        QTest::addColumn<Depart>("d");
        QTest::addColumn<std::vector<Etape>>("avant");
        QTest::addColumn<std::vector<Etape>>("apres");
        // LE3 = index 2.
        QTest::newRow("the all-engines run's end on a closed line")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Secondes, 0, 30),
                                  faire(Quoi::Ligne, 2), faire(Quoi::Minutes, 0, 6), faire(Quoi::Cancel, 2)}
            << std::vector<Etape>{faire(Quoi::Ligne, 2), faire(Quoi::Secondes, 2, 3)};
        QTest::newRow("the all-engines run's end on a closed line, then Start All LE")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Secondes, 0, 30),
                                  faire(Quoi::Ligne, 2), faire(Quoi::Minutes, 0, 6), faire(Quoi::StartTous, 0)}
            << std::vector<Etape>{faire(Quoi::Ligne, 2), faire(Quoi::Secondes, 2, 3)};
        // An operator's stop while LE3's line is away in the all-engines run: the Stop item,
        // or Cancel (no stop of its own) followed by the run's end.
        QTest::newRow("the Stop item on a line away in the all-engines run")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Secondes, 0, 40),
                                  faire(Quoi::Ligne, 2), faire(Quoi::Mode, 2, 5), faire(Quoi::Minutes, 0, 6)}
            << std::vector<Etape>{faire(Quoi::Ligne, 2), faire(Quoi::Secondes, 2, 3)};
        QTest::newRow("Cancel on a line away, then the all-engines run's end")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Secondes, 0, 40),
                                  faire(Quoi::Ligne, 2), faire(Quoi::Cancel, 2), faire(Quoi::Minutes, 0, 6)}
            << std::vector<Etape>{faire(Quoi::Ligne, 2), faire(Quoi::Secondes, 2, 3)};
        QTest::newRow("the Stop item before the LE's next frame")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::Start, 2), faire(Quoi::Secondes, 2, 6),
                                  faire(Quoi::Mode, 2, 5), faire(Quoi::Cancel, 2)}
            << std::vector<Etape>{faire(Quoi::Secondes, 2, 3)};
    }
    void noZeroTakesBackAStopOnItsWay()
    {
        QFETCH(Depart, d);
        QFETCH(std::vector<Etape>, avant);
        QFETCH(std::vector<Etape>, apres);
        Monde monde;
        monde.remettre(d);
        QCOMPARE(monde.jouer(avant), QString());
        QCOMPARE(monde.controleurs[2].phase, 5);
        Ecoute ecoute(monde);
        QCOMPARE(monde.jouer(apres), QString());
        QVERIFY(!ecoute.de(2).empty());
        QCOMPARE(ecoute.de(2).front(), 2);
        QVERIFY(monde.controleurs[2].phase != 5);
    }

    // A Normal timed run of LE2 (5 minutes), the normal item given again while START reads
    // its parameters: the run ends at its minute, or never starts.
    void aTimedRunArmedInItsReadEnds()
    {
        Monde monde;
        monde.remettre(depart(QStringLiteral("09:29:49")));
        Ecoute ecoute(monde);
        jouerSansModele(monde, {faire(Quoi::Mode, 1, 1), faire(Quoi::Duree, 1, 5, {{Quoi::Mode, 1, 1}}),
                                faire(Quoi::Minutes, 1, 7)});
        const std::vector<int> &cdes = ecoute.de(1);
        QVERIFY(!cdes.empty());
        QVERIFY(cdes.back() != 1);
        const int phase = monde.controleurs[1].phase;
        QVERIFY2(phase == 0 || phase == 6, qPrintable(QString::number(phase)));
    }

    // LE1's Asymmetric window (10:15 to 10:20) starts it; its controller's stop code at once;
    // the window's watch restarts it four minutes on, and a stop or the Asymmetric item comes
    // inside that restart's wait. LE1 runs no more, and its light state (what the datalogger
    // records) is off once the window is over.
    void aStopInLE1sWindowRestartEndsItsLight_data()
    {
        QTest::addColumn<Action>("pendant");
        QTest::newRow("the hardware tests' Stop") << Action{Quoi::EssaiStop, 0, 0};
        QTest::newRow("Stop All LE") << Action{Quoi::StopTous, 1, 0};
        QTest::newRow("an alarm's pass") << Action{Quoi::PasseAlarme, 1, 0};
        QTest::newRow("the asymmetric item") << Action{Quoi::Mode, 0, 3};
    }
    void aStopInLE1sWindowRestartEndsItsLight()
    {
        QFETCH(Action, pendant);
        Monde monde;
        monde.remettre(depart(QStringLiteral("10:14:05")));
        jouerSansModele(monde, {faire(Quoi::Mode, 0, 3), faire(Quoi::Editer, 0), faire(Quoi::Start, 0),
                                faire(Quoi::Minutes, 0, 1), faire(Quoi::Code, 0, 3)});
        Ecoute ecoute(monde);
        // The restart's read comes 252 s after the stop code.
        jouerSansModele(monde, {faire(Quoi::Secondes, 2, 250), faire(Quoi::Secondes, 2, 10, {pendant}),
                                faire(Quoi::Minutes, 2, 2)});
        QVERIFY(monde.rig.env->clock.now().time() > QTime(10, 20, 30));
        const std::vector<int> &cdes = ecoute.de(0);
        QVERIFY(!cdes.empty());
        QVERIFY(std::find(cdes.begin(), cdes.end(), 1) == cdes.end());
        QVERIFY(monde.controleurs[0].phase != 5);
        QCOMPARE(Monde::lumiere(), 0);
    }

    // LE2 runs its Symmetric cycle (one minute a half, three cycles, from 10:00:05); its line
    // is away over the end of an on half and of the off half after it. Back in the next on
    // half, it runs.
    void aSymmetricLineAwayOverAHalfGetsItsNextOnHalf()
    {
        Monde monde;
        monde.remettre(depart(QStringLiteral("10:00:05")));
        monde.rig.w->Text1->setText(QStringLiteral("3"));
        QCOMPARE(monde.jouer({faire(Quoi::Mode, 1, 2), faire(Quoi::Editer, 1), faire(Quoi::Start, 1),
                              faire(Quoi::Secondes, 1, 45)}),
                 QString());
        QCOMPARE(monde.controleurs[1].phase, 5);
        jouerSansModele(monde, {faire(Quoi::Ligne, 1), faire(Quoi::Secondes, 1, 80)});
        Ecoute ecoute(monde);
        jouerSansModele(monde, {faire(Quoi::Ligne, 1), faire(Quoi::Secondes, 1, 8)});
        QVERIFY(!ecoute.de(1).empty());
        QCOMPARE(ecoute.de(1).front(), 1);
        QCOMPARE(monde.controleurs[1].phase, 5);
    }

    // LE3's line is away at START of the all-engines run (10 minutes from 10:00:05) and back
    // before its turn; the operator starts it Symmetric (one minute a half, three cycles).
    // Started otherwise since START, it does not join the run at its turn: its cycle goes on,
    // and the end of the on half stops it.
    void anLEStartedAfterStartKeepsItsCycleAtItsTurn()
    {
        Monde monde;
        monde.remettre(depart(QStringLiteral("10:00:05")));
        monde.rig.w->Text1->setText(QStringLiteral("3"));
        Ecoute ecoute(monde);
        jouerSansModele(monde, {faire(Quoi::Ligne, 2), faire(Quoi::StartToutesDuree, 0, 10), faire(Quoi::Ligne, 2),
                                faire(Quoi::Mode, 2, 2), faire(Quoi::Editer, 2), faire(Quoi::Start, 2),
                                faire(Quoi::Secondes, 2, 70)});
        const std::vector<int> &cdes = ecoute.de(2);
        const auto marche = std::find(cdes.begin(), cdes.end(), 1);
        QVERIFY(marche != cdes.end());
        QVERIFY(std::find(marche, cdes.end(), 2) != cdes.end());
        QVERIFY(monde.controleurs[2].phase != 5);
    }

    // LE3's Symmetric run of one cycle (one minute a half, from 10:00:05), the hardware
    // tests' Start in its off half; the last cycle's end stops it, and the normal item while
    // it rests arms the Normal watch, whose restart a minute later is refused (the run is
    // over). A start that gives no run command 1 is no start: no line, no green row, no
    // restart counted.
    void aRefusedStartIsNotLoggedAsOne()
    {
        Monde monde;
        monde.remettre(depart(QStringLiteral("10:00:05")));
        jouerSansModele(monde, {faire(Quoi::Mode, 2, 2), faire(Quoi::Editer, 2), faire(Quoi::Start, 2),
                                faire(Quoi::Secondes, 2, 70), faire(Quoi::EssaiStart, 2), faire(Quoi::Secondes, 2, 51)});
        QCOMPARE(monde.controleurs[2].phase, 6);
        QCOMPARE(lignes(QStringLiteral("LE3  Starting LE ")), 2);
        Ecoute ecoute(monde);
        jouerSansModele(monde, {faire(Quoi::Mode, 2, 1), faire(Quoi::Secondes, 2, 80)});
        QVERIFY(std::find(ecoute.de(2).begin(), ecoute.de(2).end(), 1) == ecoute.de(2).end());
        QCOMPARE(lignes(QStringLiteral("LE3  Starting LE ")), 2);
        QVERIFY(mainView().cellColour(2, RowCell::Name) != vbColor(vb::Green));
        QCOMPARE(M1.NbRestart[2], u8(0));
    }

    // A stop given while a start routine waits stands, also when an arming item comes after
    // it in the same wait (it opens the gate again and clears the run command of an idle
    // LE): arming is no start, so the LE does not run.
    void aStopInAStartsWaitStands_data()
    {
        QTest::addColumn<Depart>("d");
        QTest::addColumn<std::vector<Etape>>("avant");
        QTest::addColumn<std::vector<Etape>>("etapes"); // the wait comes in the last one
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("modele"); // the model's rules judge it too
        QTest::newRow("Cancel and the normal item in LE2's window start")
            << depart(QStringLiteral("09:59:05"))
            << std::vector<Etape>{faire(Quoi::Editer, 1), faire(Quoi::Mode, 1, 4), faire(Quoi::Start, 1)}
            << std::vector<Etape>{faire(Quoi::Minutes, 1, 1, {{Quoi::Cancel, 1, 0}, {Quoi::Mode, 1, 1}})} << 1 << true;
        QTest::newRow("Stop LE and the normal item in LE3's Normal watch restart")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1), faire(Quoi::Start, 2), faire(Quoi::Secondes, 2, 8),
                                  faire(Quoi::ArretSeul, 2), faire(Quoi::Secondes, 2, 8)}
            << std::vector<Etape>{faire(Quoi::Secondes, 2, 80, {{Quoi::StopLE, 2, 0}, {Quoi::Mode, 2, 1}})}
            << 2 << true;
        QTest::newRow("the Stop and asymmetric items in LE1's light restart")
            << depart(QStringLiteral("09:59:05"), true)
            << std::vector<Etape>{faire(Quoi::Editer, 0),      faire(Quoi::Mode, 0, 3),     faire(Quoi::Start, 0),
                                  faire(Quoi::Minutes, 0, 1),  faire(Quoi::Secondes, 0, 8), faire(Quoi::Lumiere, 0, 90),
                                  faire(Quoi::Secondes, 0, 8), faire(Quoi::Lumiere, 0, 40)}
            << std::vector<Etape>{faire(Quoi::Secondes, 0, 3, {{Quoi::Mode, 0, 5}, {Quoi::Mode, 0, 3}})} << 0 << true;
        QTest::newRow("a pass and the normal item in the collective start's wait for the LE")
            << depart(QStringLiteral("10:00:05")) << std::vector<Etape>{}
            << std::vector<Etape>{faire(Quoi::StartTous, 0, 0, {{Quoi::PasseAlarme, 0, 0}, {Quoi::Mode, 0, 1}})}
            << 0 << true;
        // The pass reaches LE1 (its line closed) while the collective start waits for LE2: the
        // stop that ended the collective start stands for LE2 all the same, logged once. (The
        // model's rules take the arming for a start that cancels the stop owed to LE2: this
        // row is judged on the replies and the log alone.)
        QTest::newRow("a pass and the normal item in the collective start's wait for another LE")
            << depart(QStringLiteral("10:00:05"), false, {false, true, true, true, true, true, true, true})
            << std::vector<Etape>{}
            << std::vector<Etape>{faire(Quoi::StartTous, 1, 0, {{Quoi::PasseAlarme, 0, 0}, {Quoi::Mode, 1, 1}})}
            << 1 << false;
        // LE3's line closed: Cancel and the normal item for LE3 while the collective start waits
        // for an LE before it; LE3's turn comes with its gate open again.
        QTest::newRow("Cancel and the normal item before the collective start's turn of the LE")
            << depart(QStringLiteral("15:05:43"), false, {true, true, true, false, true, true, true, true})
            << std::vector<Etape>{}
            << std::vector<Etape>{faire(Quoi::StartTous, 7, 0, {{Quoi::Cancel, 2, 0}, {Quoi::Mode, 2, 1}})}
            << 2 << true;
    }
    void aStopInAStartsWaitStands()
    {
        QFETCH(Depart, d);
        QFETCH(std::vector<Etape>, avant);
        QFETCH(std::vector<Etape>, etapes);
        QFETCH(int, le);
        QFETCH(bool, modele);
        Monde monde;
        monde.remettre(d);
        QCOMPARE(monde.jouer(avant), QString());
        Ecoute ecoute(monde);
        const std::vector<Etape> puis{faire(Quoi::Secondes, le, 10)};
        if (modele) {
            QCOMPARE(monde.jouer(etapes), QString());
            QCOMPARE(monde.jouer(puis), QString());
        } else {
            jouerSansModele(monde, etapes);
            jouerSansModele(monde, puis);
            QCOMPARE(lignes(QStringLiteral("LE%1  Off LE ").arg(le + 1)), 1);
        }
        const std::vector<int> &cdes = ecoute.de(le);
        QVERIFY(!cdes.empty());
        QVERIFY(std::find(cdes.begin(), cdes.end(), 1) == cdes.end());
        const int phase = monde.controleurs[std::size_t(le)].phase;
        QVERIFY2(phase == 0 || phase == 6, qPrintable(QString::number(phase)));
    }

    // Inside the collective start's wait for LE1, LE3 is started, stopped and armed again:
    // its turn, which comes after, does not start it again (the arming is no start).
    void aStopInsideTheCollectiveWaitStands_data()
    {
        QTest::addColumn<std::vector<Etape>>("avant");
        QTest::addColumn<std::vector<Action>>("pendant");
        // LE3 = index 2.
        QTest::newRow("Asym armed, its Start, the Stop item, the normal item")
            << std::vector<Etape>{faire(Quoi::Editer, 2)}
            << std::vector<Action>{{Quoi::Mode, 2, 3}, {Quoi::Start, 2, 0}, {Quoi::Mode, 2, 5}, {Quoi::Mode, 2, 1}};
        QTest::newRow("Normal armed, its Start, the Stop item, the normal item")
            << std::vector<Etape>{}
            << std::vector<Action>{{Quoi::Mode, 2, 1}, {Quoi::Start, 2, 0}, {Quoi::Mode, 2, 5}, {Quoi::Mode, 2, 1}};
        QTest::newRow("the hardware tests' Start, the pane's Stop LE, the normal item")
            << std::vector<Etape>{}
            << std::vector<Action>{{Quoi::EssaiStart, 2, 0}, {Quoi::StopLE, 2, 0}, {Quoi::Mode, 2, 1}};
    }
    void aStopInsideTheCollectiveWaitStands()
    {
        QFETCH(std::vector<Etape>, avant);
        QFETCH(std::vector<Action>, pendant);
        Monde monde;
        monde.remettre(depart(QStringLiteral("10:00:05")));
        jouerSansModele(monde, avant);
        Ecoute ecoute(monde);
        jouerSansModele(monde, {faire(Quoi::StartTous, 0, 0, pendant), faire(Quoi::Secondes, 2, 20)});
        const std::vector<int> &cdes = ecoute.de(2);
        const auto arret = std::find(cdes.begin(), cdes.end(), 2);
        QVERIFY(arret != cdes.end());
        QVERIFY(std::find(arret, cdes.end(), 1) == cdes.end());
        const int phase = monde.controleurs[2].phase;
        QVERIFY2(phase == 0 || phase == 6, qPrintable(QString::number(phase)));
    }

    // The all-engines run's end (5 minutes from 10:00:05) stops every LE whose line is open
    // then, whatever it ran since START: LE3 Cancelled in the run (Cancel gives no stop), or
    // running on a line that was away at START and at its turn. The model's rules judge it too.
    void allEnginesRunEndStopsEveryOpenLine_data()
    {
        QTest::addColumn<std::vector<Etape>>("etapes");
        // LE3 = index 2.
        QTest::newRow("Cancel in the run")
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Secondes, 0, 40),
                                  faire(Quoi::Cancel, 2), faire(Quoi::Minutes, 0, 7)};
        QTest::newRow("a line away at START and at its turn, back running")
            << std::vector<Etape>{faire(Quoi::Mode, 2, 1),  faire(Quoi::Start, 2),
                                  faire(Quoi::Secondes, 2, 8), faire(Quoi::Ligne, 2),
                                  faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Secondes, 0, 40),
                                  faire(Quoi::Ligne, 2),    faire(Quoi::Minutes, 0, 7)};
    }
    void allEnginesRunEndStopsEveryOpenLine()
    {
        QFETCH(std::vector<Etape>, etapes);
        Monde monde;
        monde.remettre(depart(QStringLiteral("10:00:05")));
        Ecoute ecoute(monde);
        QCOMPARE(monde.jouer(etapes), QString());
        QCOMPARE(M1.DureeToutes[8], u8(0));
        const std::vector<int> &cdes = ecoute.de(2);
        QVERIFY(!cdes.empty());
        QCOMPARE(cdes.back(), 2);
        QVERIFY(monde.controleurs[2].phase != 5);
    }

    // The all-engines run (5 minutes from 10:00:05) ends for every LE its start sequence
    // started: an arming item leaves the LE in the run, before its turn or after it. The
    // sequence starts no LE stopped since START, armed again or not.
    void allEnginesRunEndsWhatItStarted_data()
    {
        QTest::addColumn<Depart>("d");
        QTest::addColumn<std::vector<Etape>>("etapes");
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("demarre"); // the sequence starts it
        QTest::addColumn<bool>("modele"); // the model's rules judge it too
        const std::array<bool, 8> sansLE3{true, true, false, true, true, true, true, true};
        // The model's rules take an arming for a start that takes the LE out of the run:
        // those rows are judged on the replies alone.
        QTest::newRow("the Stop and normal items for LE5 after START")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Mode, 4, 5),
                                  faire(Quoi::Mode, 4, 1), faire(Quoi::Secondes, 0, 40), faire(Quoi::Minutes, 0, 7)}
            << 4 << false << true;
        QTest::newRow("the normal item for LE3, its line closed at START, then back")
            << depart(QStringLiteral("10:00:05"), false, sansLE3)
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Mode, 2, 1),
                                  faire(Quoi::Ligne, 2), faire(Quoi::Secondes, 0, 40), faire(Quoi::Minutes, 0, 7)}
            << 2 << true << false;
        QTest::newRow("the normal item for LE3 once the sequence started it")
            << depart(QStringLiteral("10:00:05"))
            << std::vector<Etape>{faire(Quoi::StartToutesDuree, 0, 5), faire(Quoi::Secondes, 0, 40),
                                  faire(Quoi::Mode, 2, 1), faire(Quoi::Minutes, 0, 7)}
            << 2 << true << false;
    }
    void allEnginesRunEndsWhatItStarted()
    {
        QFETCH(Depart, d);
        QFETCH(std::vector<Etape>, etapes);
        QFETCH(int, le);
        QFETCH(bool, demarre);
        QFETCH(bool, modele);
        Monde monde;
        monde.remettre(d);
        Ecoute ecoute(monde);
        if (modele)
            QCOMPARE(monde.jouer(etapes), QString());
        else
            jouerSansModele(monde, etapes);
        const std::vector<int> &cdes = ecoute.de(le);
        const auto un = std::find(cdes.begin(), cdes.end(), 1);
        QCOMPARE(un != cdes.end(), demarre);
        QVERIFY(!cdes.empty());
        QVERIFY(cdes.back() != 1);
        const int phase = monde.controleurs[std::size_t(le)].phase;
        QVERIFY2(phase == 0 || phase == 6, qPrintable(QString::number(phase)));
        if (demarre)
            QCOMPARE(lignes(QStringLiteral("LE%1  Off LE ").arg(le + 1)), 1);
    }

    // LE3 runs its own Normal timed run (5 minutes from 10:00:05) when START of the
    // all-engines run finds its line closed, and at its turn in the start sequence too: its
    // own run still ends at its minute, and the stop reaches it when its line is back (judged
    // here on the replies alone).
    void ownTimedRunOfAClosedLineOutlivesAllEnginesStart()
    {
        Monde monde;
        monde.remettre(depart(QStringLiteral("10:00:05")));
        QCOMPARE(monde.jouer({faire(Quoi::Mode, 2, 1), faire(Quoi::Duree, 2, 5), faire(Quoi::Secondes, 2, 8)}),
                 QString());
        QCOMPARE(monde.controleurs[2].phase, 5);
        jouerSansModele(monde, {faire(Quoi::Ligne, 2), faire(Quoi::StartToutesDuree, 0, 30),
                                faire(Quoi::Secondes, 0, 40), faire(Quoi::Minutes, 0, 6)});
        QCOMPARE(M1.DureeToutes[8], u8(1)); // the all-engines run goes on
        Ecoute ecoute(monde);
        jouerSansModele(monde, {faire(Quoi::Ligne, 2), faire(Quoi::Secondes, 2, 5)});
        QVERIFY(!ecoute.de(2).empty());
        QCOMPARE(ecoute.de(2).front(), 2);
        QVERIFY(monde.controleurs[2].phase != 5);
    }

    // A Start clicked while LE3 rests after the Stop item is refused and told: no 1 waits for
    // the rest's end to run LE3 with no read and no line. Started once it is idle, it reads and
    // logs its start; that run's stop (an alarm's pass) is a new stop, logged like the first.
    void aStartDuringTheRestIsRefusedAndTold()
    {
        Monde monde;
        monde.remettre(depart(QStringLiteral("10:00:05")));
        QCOMPARE(monde.jouer({faire(Quoi::Mode, 2, 1), faire(Quoi::Start, 2), faire(Quoi::Secondes, 2, 6),
                              faire(Quoi::Mode, 2, 5), faire(Quoi::Secondes, 2, 1)}),
                 QString());
        QCOMPARE(monde.controleurs[2].phase, 6);
        {
            Ecoute ecoute(monde);
            QCOMPARE(monde.jouer({faire(Quoi::Mode, 2, 1), faire(Quoi::Start, 2), faire(Quoi::Secondes, 2, 10)}),
                     QString());
            QCOMPARE(monde.controleurs[2].phase, 0);
            QVERIFY(!ecoute.de(2).empty());
            for (int cde : ecoute.de(2))
                QVERIFY(cde != 1);
        }
        QVERIFY(monde.rig.erreurs().contains(QStringLiteral("LE3  Start refused - LE not idle or not connected ")));
        QCOMPARE(lignes(QStringLiteral("LE3  Starting LE ")), 1);
        QCOMPARE(monde.jouer({faire(Quoi::Start, 2), faire(Quoi::Secondes, 2, 10)}), QString());
        QCOMPARE(monde.controleurs[2].phase, 5);
        QCOMPARE(lignes(QStringLiteral("LE3  Starting LE ")), 2);
        QCOMPARE(lignes(QStringLiteral("LE3  Off LE ")), 1);
        QCOMPARE(monde.jouer({faire(Quoi::Alarme, 0), faire(Quoi::Secondes, 0, 9)}), QString());
        QVERIFY(monde.controleurs[2].phase != 5);
        QCOMPARE(lignes(QStringLiteral("LE3  Off LE ")), 2);
    }

    // LE2 runs its Symmetric cycle (one minute a half, from 10:00:05) when another start
    // takes it over, in its on half or, idle, in its off half: the cycle stops, so its next
    // half end no longer stops the new run.
    void aStartEndsTheSymmetricCycle_data()
    {
        QTest::addColumn<int>("secondes"); // of the cycle before the start
        QTest::addColumn<Etape>("start");
        QTest::newRow("START of the all-engines run") << 8 << faire(Quoi::StartToutesDuree, 0, 10);
        QTest::newRow("the collective start") << 8 << faire(Quoi::StartTous, 0);
    }
    void aStartEndsTheSymmetricCycle()
    {
        QFETCH(int, secondes);
        QFETCH(Etape, start);
        Monde monde;
        monde.remettre(depart(QStringLiteral("09:59:05")));
        QCOMPARE(monde.jouer({faire(Quoi::Mode, 1, 2), faire(Quoi::Editer, 1), faire(Quoi::Start, 1),
                              faire(Quoi::Secondes, 1, secondes)}),
                 QString());
        Ecoute ecoute(monde);
        QCOMPARE(monde.jouer({start, faire(Quoi::Secondes, 1, 130)}), QString());
        QCOMPARE(monde.controleurs[1].phase, 5);
        QVERIFY(std::find(ecoute.de(1).begin(), ecoute.de(1).end(), 2) == ecoute.de(1).end());
    }

    // The hardware tests' Start in the off half of LE2's Symmetric cycle (one minute a half,
    // from 10:00:05) leaves the cycle counting: its next on half's end stops LE2, which the
    // model's rules take for the cycle's stop.
    void hardwareTestsStartKeepsTheSymmetricCycle()
    {
        Monde monde;
        monde.remettre(depart(QStringLiteral("10:00:05")));
        QCOMPARE(monde.jouer({faire(Quoi::Mode, 1, 2), faire(Quoi::Editer, 1), faire(Quoi::Start, 1),
                              faire(Quoi::Secondes, 1, 70)}),
                 QString());
        Ecoute ecoute(monde);
        QCOMPARE(monde.jouer({faire(Quoi::EssaiStart, 1), faire(Quoi::Secondes, 1, 130)}), QString());
        const std::vector<int> &cdes = ecoute.de(1);
        const auto marche = std::find(cdes.begin(), cdes.end(), 1);
        QVERIFY(marche != cdes.end());
        QVERIFY(std::find(marche, cdes.end(), 2) != cdes.end());
        QVERIFY(monde.controleurs[1].phase != 5);
    }

    // LE1's light state, which the datalogger records, goes off at every end of its started
    // window: an item on idle LE1 (stopped by its controller inside the window) ends it.
    void itemEndsLE1sWindowWithItsLight_data()
    {
        QTest::addColumn<int>("item");
        QTest::newRow("asymmetric") << 3;
        QTest::newRow("normal") << 1;
    }
    void itemEndsLE1sWindowWithItsLight()
    {
        QFETCH(int, item);
        Monde monde;
        monde.remettre(depart(QStringLiteral("09:59:05")));
        // The window from 10:00 to 10:05; stop code 4 at 10:00:13.
        QCOMPARE(monde.jouer({faire(Quoi::Editer, 0), faire(Quoi::Mode, 0, 3), faire(Quoi::Start, 0),
                              faire(Quoi::Minutes, 0, 1), faire(Quoi::Secondes, 0, 8)}),
                 QString());
        QCOMPARE(M1.EtatOnOffLFC3, u8(128));
        QCOMPARE(monde.jouer({faire(Quoi::Code, 0, 4), faire(Quoi::Secondes, 0, 6)}), QString());
        QCOMPARE(monde.controleurs[0].phase, 0);
        QCOMPARE(monde.jouer({faire(Quoi::Mode, 0, item)}), QString());
        QCOMPARE(M1.EtatOnOffLFC3, u8(0));
        QCOMPARE(monde.jouer({faire(Quoi::Minutes, 0, 10)}), QString());
        QCOMPARE(M1.EtatOnOffLFC3, u8(0));
    }

    // The QTH and LFC watches and the "Stop Alarm" switch run on the world's clock: each
    // alarm stops the running LE1 through the stop-all sequencer.
    void alarmWatchesStopOnTheWorldsClock_data()
    {
        QTest::addColumn<Action>("alarme");
        QTest::newRow("QTH threshold") << Action{Quoi::AlarmeQTH, 0, 255};
        QTest::newRow("LFC lower limit") << Action{Quoi::AlarmeLFC, 0, 30};
        QTest::newRow("Stop Alarm") << Action{Quoi::StopAlarme, 0, 0};
    }
    void alarmWatchesStopOnTheWorldsClock()
    {
        QFETCH(Action, alarme);
        Monde monde;
        monde.remettre(depart(QStringLiteral("10:00:05")));
        const std::vector<Etape> etapes{faire(Quoi::Mode, 0, 1), faire(Quoi::Start, 0), faire(Quoi::Secondes, 0, 8),
                                        faire(alarme.quoi, alarme.le, alarme.n), faire(Quoi::Secondes, 0, 1)};
        QCOMPARE(monde.jouer(etapes), QString());
        // The "Stop Alarm" switch, past its countdown, finds an LE commanded to stop while
        // still in phase 5: LE1's controller stops.
        if (alarme.quoi == Quoi::StopAlarme)
            QCOMPARE(monde.jouer({faire(Quoi::Secondes, 0, 21), faire(Quoi::ArretSeul, 0), faire(Quoi::Secondes, 0, 1)}),
                     QString());
        QCOMPARE(monde.jouer({faire(Quoi::Secondes, 0, 30)}), QString());
        QVERIFY(monde.modele.stopped(0));
        QCOMPARE(M1.CdeMarcheLE[0], u8(2));
    }

    // Starts that overlap, reads answered late or never, limits that run out on the world's
    // clock: every start that gives its LE a 1 reads that LE and logs its own end once, a
    // stop given during a wait stands, "Start All LE" ends. The model judges each row (the
    // clock runs on after the last step until every start has ended); `ligne` is then
    // written `nombre` times. LE2 = index 1.
    void aStartReadsItsLEAndEndsOnce_data()
    {
        QTest::addColumn<std::vector<Etape>>("etapes");
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<int>("nombre");
        const std::vector<Etape> normaux{faire(Quoi::Mode, 1, 1), faire(Quoi::Mode, 2, 1), faire(Quoi::Mode, 3, 1)};
        const auto avec = [&normaux](int delai, std::vector<Etape> puis) {
            std::vector<Etape> e{faire(Quoi::Lent, 1, delai)};
            e.insert(e.end(), normaux.begin(), normaux.end());
            e.insert(e.end(), puis.begin(), puis.end());
            return e;
        };
        // The third second is the first after 2.5 s on the world's clock.
        QTest::newRow("three Normal starts within a second behind a read answered 2.5 s late")
            << avec(3, {faire(Quoi::Start, 1, 0, {{Quoi::Start, 2, 0}, {Quoi::Start, 3, 0}}), faire(Quoi::Secondes, 1, 20)})
            << QStringLiteral("LE4  Starting LE ") << 1;
        QTest::newRow("a start queued behind a silent LE asks and starts")
            << avec(kSilencieux, {faire(Quoi::Start, 1, 0, {{Quoi::Secondes, 1, 1}, {Quoi::Start, 2, 0}}),
                                  faire(Quoi::Secondes, 1, 30)})
            << QStringLiteral("LE3  Starting LE ") << 1;
        QTest::newRow("three starts behind a silent LE, the last a second later")
            << avec(kSilencieux, {faire(Quoi::Start, 1, 0, {{Quoi::Start, 2, 0}, {Quoi::Secondes, 1, 1}, {Quoi::Start, 3, 0}}),
                                  faire(Quoi::Secondes, 1, 40)})
            << QStringLiteral("LE4  Start failed - no settings received from LE4 ") << 0;
        // LE3's start, queued behind the silent LE2, is stopped and started again: the new start
        // asks after LE4's, clicked before it.
        QTest::newRow("a queued start started again takes its new place in the queue")
            << avec(kSilencieux, {faire(Quoi::Start, 1, 0,
                                        {{Quoi::Start, 2, 0}, {Quoi::Start, 3, 0}, {Quoi::Mode, 2, 5}, {Quoi::Mode, 2, 1},
                                         {Quoi::Start, 2, 0}}),
                                  faire(Quoi::Secondes, 1, 30)})
            << QStringLiteral("LE3  Starting LE ") << 1;
        // LE3 answers 3 s late; its start is stopped and started again while LE2's request
        // holds the slot: the first read's answer comes while the new start is queued and is
        // none of its own (the new start asks after LE2's limit).
        QTest::newRow("an old answer while the LE's next start is queued")
            << avec(kSilencieux, {faire(Quoi::Lent, 2, 3),
                                  faire(Quoi::Start, 2, 0,
                                        {{Quoi::Start, 1, 0}, {Quoi::Mode, 2, 5}, {Quoi::Mode, 2, 1}, {Quoi::Start, 2, 0}}),
                                  faire(Quoi::Secondes, 1, 30)})
            << QStringLiteral("LE3  Starting LE ") << 1;
        // LE3's controller reports a stop code while LE3's start is queued behind the silent LE2:
        // the stop stands, the start asks at its turn and gives no 1 of its own.
        QTest::newRow("a controller's stop while the start is queued")
            << avec(kSilencieux, {faire(Quoi::Start, 1, 0, {{Quoi::Start, 2, 0}, {Quoi::Code, 2, 4}}),
                                  faire(Quoi::Secondes, 1, 30)})
            << QStringLiteral("LE3  Starting LE ") << 0;
        QTest::newRow("the Stop item, Normal and Start again during the wait")
            << avec(3, {faire(Quoi::Start, 1, 0, {{Quoi::Mode, 1, 5}, {Quoi::Mode, 1, 1}, {Quoi::Start, 1, 0}}),
                        faire(Quoi::Secondes, 1, 20)})
            << QStringLiteral("LE2  Starting LE ") << 1;
        QTest::newRow("a stop during a wait no answer ends")
            << avec(kSilencieux, {faire(Quoi::Start, 1, 0, {{Quoi::StopLE, 1, 0}}), faire(Quoi::Secondes, 1, 20)})
            << QStringLiteral("LE2  Start failed - no settings received from LE2 ") << 0;
        QTest::newRow("a stop during a wait answered after the limit")
            << avec(12, {faire(Quoi::Start, 1, 0, {{Quoi::Mode, 1, 5}}), faire(Quoi::Secondes, 1, 20)})
            << QStringLiteral("LE2  Start failed - no settings received from LE2 ") << 0;
        QTest::newRow("a window's start met by its controller's stop code, unanswered")
            << std::vector<Etape>{faire(Quoi::Lent, 1, kSilencieux), faire(Quoi::Mode, 1, 4), faire(Quoi::Editer, 1),
                                  faire(Quoi::Start, 1), faire(Quoi::Minutes, 1, 1, {{Quoi::Code, 1, 5}}),
                                  faire(Quoi::Secondes, 1, 20)}
            << QStringLiteral("LE2  Starting LE ") << 0;
        QTest::newRow("a timed run whose read timed out ends at its minute")
            << avec(kSilencieux, {faire(Quoi::Duree, 1, 5), faire(Quoi::Minutes, 1, 7)})
            << QStringLiteral("LE2  Off LE ") << 1;
        QTest::newRow("Start All LE behind a silent LE ends")
            << avec(kSilencieux, {faire(Quoi::StartTous, 1), faire(Quoi::Secondes, 1, 65), faire(Quoi::Secondes, 1, 65)})
            << QStringLiteral("LE3  Starting LE ") << 1;
        // The first read's answer comes after that start's limit; the second's in time.
        QTest::newRow("a start after an answer later than the last start's limit")
            << avec(12, {faire(Quoi::Start, 1), faire(Quoi::Secondes, 1, 15), faire(Quoi::Lent, 1, 3), faire(Quoi::Mode, 1, 5),
                         faire(Quoi::Secondes, 1, 5), faire(Quoi::Mode, 1, 1), faire(Quoi::Start, 1),
                         faire(Quoi::Secondes, 1, 5)})
            << QStringLiteral("LE2  Starting LE ") << 1;
    }
    void aStartReadsItsLEAndEndsOnce()
    {
        QFETCH(std::vector<Etape>, etapes);
        QFETCH(QString, ligne);
        QFETCH(int, nombre);
        Monde monde;
        QString journal;
        monde.journal = &journal;
        monde.attendreLesFins = true;
        monde.remettre(depart(QStringLiteral("10:04:05")));
        const QString regle = monde.jouer(etapes);
        QVERIFY2(regle.isEmpty(), qPrintable(regle + QLatin1Char('\n') + journal));
        QVERIFY2(lignes(ligne) == nombre, qPrintable(journal));
    }
};
ORBELA_TEST(StopFaultsTest)
#include "tst_stopfaults.moc"
