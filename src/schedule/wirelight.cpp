/*
 * Fills the hook tables through which the log, start-up, settings, run-mode menu, quit and
 * datalogger reach LE1's LFC-2 reference and LFC-3 threshold windows, so those callers can reach
 * the windows only after this has run. Every hook on the threshold window looks it up through
 * seuils() when called, not beforehand.
 */
#include "schedule/wirelight.h"

#include "records/recordersources.h"
#include "schedule/refcapteurlfc2.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/runmode.h"
#include "shell/forms.h"
#include "shell/loghooks.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "shell/startup.h"

namespace {
RefLevelTrigLFC3 *seuils() { return forms().get<RefLevelTrigLFC3>(); }
} // namespace

void wireLightControl()
{
    LogHooks &log = logHooks();
    log.showRefCapteurLFC2 = showRefCapteurLFC2;
    log.showRefLevelTrigLFC3 = showRefLevelTrigLFC3;

    // Start-up hands over the six threshold texts, which reach the window in one call.
    startupHooks().setLevelLFC3 = [](const std::array<QString, 6> &t) { seuils()->setTextes(t); };

    // The "hidden program " button hides both, loading them hidden.
    SettingsHooks &settings = settingsHooks();
    settings.hideRefCapteurLFC2 = [] { forms().get<RefCapteurLFC2>()->hide(); };
    settings.hideRefLevelTrigLFC3 = [] { seuils()->hide(); };

    RunModeHooks &runMode = runModeHooks();
    runMode.narrowRefLevelTrigLFC3 = [] { seuils()->retrecir(); };
    runMode.showRefLevelTrigLFC3 = showRefLevelTrigLFC3;

    auto &closers = quitHooks().closers;
    // The timer is stopped only while the window is loaded; the unload is asked for either way.
    closers[QStringLiteral("RefCapteurLFC2")] = [] {
        if (forms().isLoaded<RefCapteurLFC2>())
            forms().get<RefCapteurLFC2>()->Timer1.stop();
        forms().unload<RefCapteurLFC2>();
    };
    // All three threshold timers are stopped before the unload, and only when the window is
    // loaded.
    closers[QStringLiteral("RefLevelTrigLFC3")] = [] {
        if (forms().isLoaded<RefLevelTrigLFC3>())
            for (QTimer *t : {&seuils()->Timer1, &seuils()->Timer2, &seuils()->Timer3})
                t->stop();
        forms().unload<RefLevelTrigLFC3>();
    };

    // The datalogger reads the thresholds as typed and two values of the panel.
    RecorderSources &rec = recorderSources();
    // Each reading fetches the text when the datalogger asks for it, so it always gets what the
    // box holds at that moment.
    rec.h1 = [] { return seuils()->Text1->text(); };
    rec.h2 = [] { return seuils()->Text2->text(); };
    rec.diff = [] { return seuils()->Label18->text(); };
    rec.diffNorme = [] { return seuils()->Label19->text(); };
}
