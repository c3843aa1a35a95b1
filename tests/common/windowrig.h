#pragma once
// The runner rig with one LE handed to its Asymmetric or Planning window by the Start
// button, and the clock moved to given times.
#include "operatorclick.h"
#include "runnerrig.h"

#include "platform/colors.h"

#include <QDateTime>
#include <QTest>

template <class Rig>
struct WindowRigOn {
    // LE index j in `mode` ("Asym" or "Plan") with the given edges in twips, its watchdog
    // on, Start pressed at `debut`. Its controller is idle on its line and answers each read
    // in the tick that asks for it; its phase stays as the test sets it.
    WindowRigOn(int j, const QString &mode, const QList<int> &bords, const QDateTime &debut) : rig(debut), j(j)
    {
        const auto i = std::size_t(j);
        rig.linkLE(j, 0);
        rig.repondAuTick[i] = true;
        rig.armer(j, mode);
        if (mode == QLatin1String("Asym")) {
            M1.AsymBords[0][i] = bords.value(0);
            M1.AsymBords[1][i] = bords.value(1);
            rig.w->DessineAsymLE(j);
            M1.SurveillanceAsym[i] = 1;
        } else {
            for (int e = 0; e < 4; ++e)
                M1.PlanBords[std::size_t(e)][i] = bords.value(e);
            rig.w->DessinePlanLE(j);
            M1.SurveillancePlan[i] = 1;
        }
        rig.tick();
        asOperatorClick([this, j](const OperatorStart &s) { rig.r->StartLE_Click(s, j); });
    }

    // The clock set to day `jour` (0 the first) at `heure`, then one tick.
    void a(int jour, const QTime &heure)
    {
        rig.env->clock.set(QDateTime(QDate(2026, 7, 3).addDays(jour), heure));
        rig.tick();
    }
    // "d HH:MM:SS" as above.
    void a(const QString &quand)
    {
        a(quand.section(QLatin1Char(' '), 0, 0).toInt(), QTime::fromString(quand.section(QLatin1Char(' '), 1), "HH:mm:ss"));
    }

    // The colour number of the LE's strip at x, y.
    int point(int x, int y = 200) const { return rig.w->ligne(j).bande->point(x, y); }

    Rig rig;
    int j;
};

using WindowRig = WindowRigOn<RunnerRig>;

// The rows of a test run for both window schedules (column "mode").
inline void deuxModes()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("Planning") << "Plan";
    QTest::newRow("Asymmetric") << "Asym";
}
