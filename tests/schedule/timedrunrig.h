#pragma once
// The run control's test world with the schedule window and the Operation duration window:
// light engines armed as the run-mode menu leaves them, the window opened as its two
// openers open it, and one minute work of the supervisor at a set time.
#include "../runcontrol/runrig.h"

#include "platform/colors.h"
#include "schedule/operationduration.h"
#include "schedule/selectionstart.h"
#include "schedule/timedruns.h"
#include "state/module1.h"

#include <QCoreApplication>
#include <QTimer>

struct TimedRunRig : RunRig {
    SelectionStart *s = nullptr;

    TimedRunRig()
    {
        scheduleHooks() = {};
        wireSchedule();
        wireTimedRuns(log);
        s = forms().get<SelectionStart>();
    }
    ~TimedRunRig() { scheduleHooks() = {}; }

    SelectionStart::Ligne ligne(int j) const { return s->ligne(j); }

    // LE index j armed by the run-mode menu's "normal" item.
    void armer(int j) const
    {
        ligne(j).mode->setText(QStringLiteral("Normal"));
        setBackColor(ligne(j).mode, vbColor(0x80FF));
        setBackColor(ligne(j).nom, vbColor(0x80FF));
    }

    // The window for LE index j from the strip pop-up, after its set-up.
    OperationDuration *ouvrirPour(int j) const
    {
        M1.LEDuree = std::uint8_t(j);
        mnuOperationDuration_Click();
        return miseEnPlace();
    }
    // The window for "LE-All" opened by Start All LE, after its set-up.
    OperationDuration *ouvrirPourTous() const
    {
        log->StartAllLE->click();
        return miseEnPlace();
    }
    static OperationDuration *miseEnPlace()
    {
        OperationDuration *w = forms().get<OperationDuration>();
        w->Timer1_Timer();
        return w;
    }
    static OperationDuration *fenetre()
    {
        return forms().isLoaded<OperationDuration>() ? forms().get<OperationDuration>() : nullptr;
    }

    // Types the two boxes and clicks START.
    static void start(OperationDuration *w, const QString &heures, const QString &minutes)
    {
        w->Text1->setText(heures);
        w->Text2->setText(minutes);
        w->STARTLEOpDuration_Click();
    }

    // The windows unloaded after the event that closed them.
    static void finDEvenement() { QCoreApplication::processEvents(); }

    // The minute work of the supervisor at time `heure` (HH:MM:SS).
    void minute(const QString &heure) const
    {
        M1.HeureDuJour = heure;
        timedruns::DureeToutesLE();
        timedruns::DureesNormales();
    }

    // While the next start routine waits, `pendant` runs; then the controller of LE index
    // j answers the read request with its parameters and the transfer note comes and goes.
    void pendantLAttente(int j, std::function<void()> pendant)
    {
        QTimer::singleShot(0, [this, j, pendant] {
            if (pendant)
                pendant();
            envoyer(j, Trame::etat(0));
            Trame param;
            param.set(0, 2);
            envoyer(j, param);
            rc->Timer44_Timer();
            rc->Timer45_Timer();
        });
    }
};
