#pragma once
// The runner's test world with the Operation duration window: light engines armed as the
// run-mode menu leaves them, the window opened as its two openers open it, and the
// supervisor's minute work at the times the tests set.
#include "operatorclick.h"
#include "mainrunnerrig.h"

#include "platform/colors.h"
#include "schedule/operationduration.h"
#include "schedule/timedruns.h"

#include <QCoreApplication>

struct TimedRunRig : MainRunnerRig {
    SelectionStart::Ligne ligne(int j) const { return w->ligne(j); }

    // LE index j armed by the run-mode menu's "normal" item.
    void armer(int j) const { MainRunnerRig::armer(j, QStringLiteral("Normal")); }

    // The window for LE index j from the strip pop-up, after its set-up.
    // By default the menu gate's tick has run first, as it has by the time a person opens the
    // menu; `afterTheDoor` false opens it before the gate's next tick.
    OperationDuration *openFor(int j, bool afterTheDoor = true) const
    {
        M1.LEDuree = std::uint8_t(j);
        if (afterTheDoor)
            w->Timer3_Timer();
        w->mnuOperationDuration->trigger();
        return setUpOnce();
    }
    // The window for "LE-All" opened by Start All LE, after its set-up.
    OperationDuration *openForAll() const
    {
        log->StartAllLE->click();
        return setUpOnce();
    }
    static OperationDuration *setUpOnce()
    {
        OperationDuration *f = forms().get<OperationDuration>();
        f->Timer1_Timer();
        return f;
    }
    static OperationDuration *fenetre()
    {
        return forms().isLoaded<OperationDuration>() ? forms().get<OperationDuration>() : nullptr;
    }

    // Types the two boxes and clicks START.
    static void start(OperationDuration *f, const QString &heures, const QString &minutes)
    {
        f->Text1->setText(heures);
        f->Text2->setText(minutes);
        asOperatorClick([&](const OperatorStart &s) { f->STARTLEOpDuration_Click(s); });
    }

    // The windows unloaded after the event that closed them.
    static void eventEnd() { QCoreApplication::processEvents(); }

    // The clock set to `heure` (HH:MM:SS) of the test's day, then the clock step and a tick.
    void a(const QString &heure)
    {
        env->clock.set(QDateTime(env->clock.now().date(), QTime::fromString(heure, QStringLiteral("HH:mm:ss"))));
        tick();
    }
    // One minute later, then the clock step and a tick.
    void nextMinute() { second(60); }
};
