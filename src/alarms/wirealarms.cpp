/*
 * Connects the alarm windows to the program-wide hooks. It clears the relay, then sets the relay
 * conditions for the LFC and SHT sources. It installs the start-up setters, which copy each saved
 * file's values into its window, and the run hooks, which load the three windows and clear the
 * relays. Last come the quit closers, which unload each window by name.
 */
#include "alarms/wirealarms.h"

#include "alarms/alarmrelay.h"
#include "alarms/alarmswitches.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "runcontrol/runcontrol.h"
#include "windows/ending.h"
#include "windows/startuphooks.h"

void wireAlarms(QObject *host)
{
    attachAlarmSwitches(host);

    // A new program: no relay request yet. The QTH phase-6 step keeps the requests whose
    // source still sees its alarm.
    AlarmRelay &relay = alarmRelay();
    // Reset before the conditions are set, so no request from an earlier program survives.
    relay.reset();
    relay.setCondition(RelaySource::Lfc,
                       [](int j) { return M1.AlarmeLFCDetectee == 1 && j == M1.LEAlarmeQTH; });
    relay.setCondition(RelaySource::Sht, [](int) {
        // isLoaded is tested first, so asking the condition never calls get() on an unloaded
        // SHTPC.
        return forms().isLoaded<SHTPC>() && forms().get<SHTPC>()->alarmHolds();
    });

    // The start-up restores a window only from a file that is there, which loads it.
    StartupHooks &start = startupHooks();
    start.setStatusHalogen = [](const startupfiles::StatusHalogenFile &f) {
        Halogen *w = forms().get<Halogen>();
        for (std::size_t k = 0; k < 6; ++k)
            w->mnuLPActive[k]->setChecked(f.mnuLPActive[k]);
        for (std::size_t c = 0; c < 4; ++c)
            w->Check1[c]->setChecked(f.Check1[c] != 0);
    };
    start.setConsigne = [](int v) { forms().get<Halogen>()->VScroll1->setValue(v); };
    start.setConsSliderLCF = [](const startupfiles::ConsSliderLCFFile &f) {
        ControlLfcAlarm *w = forms().get<ControlLfcAlarm>();
        for (std::size_t i = 0; i < 2; ++i)
            w->VScroll1[i]->setValue(f.VScroll1[i]);
        for (std::size_t n = 0; n < 6; ++n)
            w->Check1[n]->setChecked(f.Check1[n]);
        w->Check2->setChecked(f.Check2);
    };
    start.setSHTConsigne = [](int v) { forms().get<SHTPC>()->VScroll1[0]->setValue(v); };
    start.setSHTPCStatusHal = [](const startupfiles::SHTPCStatusHalFile &f) {
        SHTPC *w = forms().get<SHTPC>();
        const auto inputs = w->inputItems();
        // Slots 0..5 are the engine checks and 6..11 the input items in inputItems order, so slot
        // 7 is Channel 0. A slot with no value leaves that item's check as it is.
        for (std::size_t k = 0; k < 12; ++k) {
            if (!f.menu[k])
                continue;
            QAction *item = k < 6 ? w->mnuSHTLE[k] : inputs[k - 6];
            item->setChecked(*f.menu[k]);
        }
    };

    RunHooks &run = runHooks();
    run.loadAlarmWindows = [] {
        // Each get() call is made only for its effect of bringing the window into being.
        forms().get<Halogen>();
        forms().get<ControlLfcAlarm>();
        forms().get<SHTPC>();
    };
    run.clearAlarmRelays = [] { alarmRelay().clearAll(); };

    auto &closers = quitHooks().closers;
    closers[QStringLiteral("Halogen")] = [] { forms().unload<Halogen>(); };
    closers[QStringLiteral("ControlLfcAlarm")] = [] { forms().unload<ControlLfcAlarm>(); };
    closers[QStringLiteral("SHTPC")] = [] { forms().unload<SHTPC>(); };
}
