#include "schedule/runner.h"

#include "platform/colors.h"
#include "schedule/daystrip.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/selectionstart.h"
#include "schedule/timedruns.h"
#include "windows/forms.h"
#include "windows/colours.h"
#include "windows/mousedown.h"
#include "state/softwaresettings.h"
#include "files/settingsfile.h"
#include "windows/waitbar.h"
#include "state/runcommand.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>

namespace {
constexpr std::uint32_t kRouge = 0x0000FF; // RGB(255, 0, 0)
const QColor kClignote = vbColor(0x80C0FF);
const QColor kEnMarche = vbColor(0x80FF80);

bool enAttenteDeProgramme(std::size_t j)
{
    return M1.SymFige[j] == 1 || runCommands().command(int(j)) == 1 || M1.AsymActif[j] == 1 || M1.PlanActif[j] == 1;
}
} // namespace

Runner::Runner(SelectionStart *w) : QObject(w), w_(w)
{
    connect(&w->Timer25, &QTimer::timeout, this, &Runner::Timer25_Timer);
    // The day's images may already be saved: only a change of date arms the day's save.
    M1.TracesMinuitFaites = 1;
    Timer18.setInterval(300);
    connect(&Timer18, &QTimer::timeout, this, &Runner::Timer18_Timer);
    for (int j = 0; j < kLECount; ++j) {
        const SelectionStart::Ligne l = w->ligne(j);
        onOperatorStart(l.start, this, [this, j](const OperatorStart &start) { StartLE_Click(start, j); });
        connect(l.cancel, &QPushButton::clicked, this, [this, j] { Cancel_Click(j); });
        connect(l.minuteSym, &QTimer::timeout, this, [this, j] { MinuteSym_Timer(j); });
        onClick(l.nom, [this, j] { NomLE_Click(j); });
    }
}

Runner *runner() { return forms().get<SelectionStart>()->findChild<Runner *>(QString(), Qt::FindDirectChildrenOnly); }

// ---- The tick ----

void Runner::Timer25_Timer()
{
    // A tick that falls due inside another (a box some step shows) is dropped: the steps of
    // one LE never run twice at once.
    if (tickEnCours_)
        return;
    tickEnCours_ = true;
    QPointer<Runner> self(this);

    Horloge();
    // A new date always does the minute work, so that the old day's bars end on it.
    if (int(settingsfile::leadingNumber(MinuteCourante)) != DerniereMinute || nouveauJour())
        TravailMinute();
    if (!softwareSettings().lfc2Sensor(0))
        ChangementDeJour();
    PanneauH1H2();
    waitbar::debutTick();
    FenetresAsym();
    if (self)
        FenetresPlan();
    for (int j = 0; j < kLECount && self; ++j)
        SurveillanceNormale(j);
    for (int j = 0; j < kLECount && self; ++j)
        SurveillanceSymetrique(j);
    if (!self)
        return;
    waitbar::finTick();
    CouleursStart();
    // Nothing runs inside the tick: what it started goes on at its own events after it.
    tickEnCours_ = false;
}

void Runner::Horloge()
{
    const QString &h = M1.HeureDuJour;
    HeureCourante = h.mid(0, 2);
    MinuteCourante = h.mid(3, 2);
    w_->Label10->setText(MinuteCourante);
    noterDate();
    M1.PositionHorloge = daystrip::PositionHorloge(h);
    w_->BoiteHeure();
    w_->Picture10->setBackColor(kRouge);
    w_->Timer19.start();
    LecturesLFC3();
}

void Runner::TravailMinute()
{
    w_->Picture1->cls();
    w_->Timer2.start();
    DureeToutesLesLE();
    DureesNormales();
    BarresDeMarche();
    DerniereMinute = i16(settingsfile::leadingNumber(MinuteCourante));
}

// The timed runs.
void Runner::DureeToutesLesLE() { timedruns::DureeToutesLE(); }
void Runner::DureesNormales() { timedruns::DureesNormales(); }

void Runner::CouleursStart()
{
    auto bouton = [this](std::size_t j) { return w_->ligne(int(j)).start; };
    // Blink while the schedule waits in phase 0 (a period of two seconds).
    for (std::size_t j = 0; j < kLECount; ++j)
        if (M1.PhaseLE[j] == 0 && enAttenteDeProgramme(j)) {
            ClignoteStart[j] = ClignoteStart[j] == 0 ? 1 : 0;
            setBackColor(bouton(j), ClignoteStart[j] == 1 ? kClignote : kButtonFace);
        }
    for (std::size_t j = 0; j < kLECount; ++j)
        if (M1.PhaseLE[j] >= 1 && M1.PhaseLE[j] <= 5)
            setBackColor(bouton(j), kEnMarche);
    // Back in phase 0 after a run: the button face wins over the blink for that second.
    for (std::size_t j = 0; j < kLECount; ++j) {
        if (M1.PhaseLE[j] == 6)
            EtaitEnMarche[j] = 1;
        if (EtaitEnMarche[j] == 1 && M1.PhaseLE[j] == 0) {
            setBackColor(bouton(j), kButtonFace);
            EtaitEnMarche[j] = 0;
        }
    }
}

// ---- The LFC-3 threshold window (loaded hidden by the first tick at the latest) ----

void Runner::LecturesLFC3()
{
    RefLevelTrigLFC3 *f = forms().get<RefLevelTrigLFC3>();
    f->Label32->setText(M1.HeureDuJour);
    f->Label24->setText(QString::number(M1.PhaseLE[std::min<std::size_t>(M1.IndexLE, 7)]));
}

void Runner::PanneauH1H2() { forms().get<RefLevelTrigLFC3>()->DemiJournee(HeureCourante); }

// ---- Texts ----

namespace runnertexts {
QString ligneRedemarrage(int numero, const QString &heure, const QString &minute, int le)
{
    return QStringLiteral(" ------> ") + QStringLiteral("restart ") + QStringLiteral(" ") + QString::number(numero) +
           QStringLiteral("  (") + heure + QStringLiteral("h") + minute + QStringLiteral(")  LE-") +
           QString::number(le);
}

QString ligneCycles(long long cycle) { return QStringLiteral("Cycle(s) : ") + daystrip::champ(cycle, 7); }
} // namespace runnertexts
