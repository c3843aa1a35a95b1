// The run bars of the Normal and all-engines runs, and the change of day: the strips are
// the record of the day, saved and cleared once for each new date.
#include "platform/clock.h"
#include "platform/colors.h"
#include "schedule/daystrip.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "state/module1.h"

namespace {
// Clock positions lie this far right of the strip's x, where a time of day h:m lies at
// 480 h + 8 m: a bar starts at the minute its run was first seen, as the occupation viewer
// reads it back.
constexpr int kDecalage = 715;
// A stop mark is 10 twips wide, from the last minute handled.
constexpr int kLargeurMarque = 10;
// The clock position of 24:00: a bar still open at midnight ends there on the old day.
constexpr int kPositionMinuit = daystrip::kFinJour + kDecalage;
} // namespace

void Runner::noterDate()
{
    const QString date = M1.DateDuJour.isEmpty() ? QString() : dateForFileName(M1.DateDuJour);
    DateTickPrecedent = DateTick.isEmpty() ? date : DateTick;
    DateTick = date;
}

void Runner::sauverTracesDuJour()
{
    // In the first tick of a new date the strips still hold the old day.
    if (nouveauJour())
        w_->sauverTracesSous(DateTickPrecedent);
    else
        w_->SauvTraces();
}

void Runner::BarresDeMarche()
{
    for (int j = 0; j < kLECount; ++j)
        BarreDeMarche(j);
    // A bar ends with its day, drawn to 24:00 above; the new day opens its own, also when
    // the change of day is skipped and the strips keep the old day.
    if (nouveauJour())
        M1.TraceDemarree.fill(0);
}

void Runner::BarreDeMarche(int j)
{
    const auto i = std::size_t(j);
    const SelectionStart::Ligne l = w_->ligne(j);
    const QString mode = l.mode->text();
    if (mode != QLatin1String("All") && mode != QLatin1String("Normal"))
        return;
    const int position = nouveauJour() ? kPositionMinuit : M1.PositionHorloge;
    if (M1.TraceDemarree[i] == 0) {
        M1.TraceDebutX[i] = position;
        M1.TraceDemarree[i] = 1;
    }
    M1.TraceFinX[i] = position;
    const u8 phase = M1.PhaseLE[i];
    if (phase >= 2 && phase <= 5)
        l.bande->box(M1.TraceDebutX[i] - kDecalage, 0, M1.TraceFinX[i] - kDecalage, 360, vb::Green, true);
    if (mode == QLatin1String("Normal") && M1.TraceDebutX[i] > 0 && phase == 6) {
        l.bande->box(M1.TraceFinX[i] - kDecalage, 0, M1.TraceFinX[i] - kDecalage + kLargeurMarque, 360, vb::Cyan, true);
        sauverTracesDuJour();
        M1.TraceDemarree[i] = 0;
    }
}

void Runner::ChangementDeJour()
{
    if (nouveauJour())
        M1.TracesMinuitFaites = 0;
    if (M1.TracesMinuitFaites == 0) {
        sauverTracesDuJour();
        for (int j = 0; j < kLECount; ++j)
            w_->ligne(j).bande->cls();
        M1.TraceDebutX.fill(0);
        M1.TraceFinX.fill(0);
        M1.TraceDemarree.fill(0);
        for (int j = 0; j < kLECount; ++j) {
            const SelectionStart::Ligne l = w_->ligne(j);
            if (l.mode->text() == QLatin1String("Asym")) {
                l.bande->setBackColor(0xE0E0E0);
                w_->DessineAsymLE(j);
            }
        }
        M1.TracesMinuitFaites = 1;
    }
    if (HeureCourante + MinuteCourante == QLatin1String("0000"))
        M1.CompteurEnreg = 0;
}
