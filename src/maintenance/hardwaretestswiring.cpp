#include "maintenance/hardwaretestswiring.h"

#include "maintenance/espionstart.h"
#include "maintenance/testsmateriel.h"
#include "link/speedtexts.h"
#include "windows/forms.h"
#include "windows/loghooks.h"
#include "windows/ending.h"

void wireHardwareTests()
{
    LogHooks &log = logHooks();
    // The status refresh writes the speeds, which loads the test window hidden: it stays
    // loaded, its timers running, from then on.
    log.showTestSpeeds = [] {
        TestsMateriel *w = forms().get<TestsMateriel>();
        const auto v = vitessesTests(w->le() - 1);
        w->Label4->setText(v[0]);
        w->Label5->setText(v[1]);
        w->Label6->setText(v[2]);
    };
    log.showTestsMateriel = afficherTestsMateriel;
    log.showEspionStart = afficherEspionStart;

    // The test window's closing step ends its tests and stops its timers.
    auto &closers = quitHooks().closers;
    closers[QStringLiteral("TestsMateriel")] = [] { forms().unload<TestsMateriel>(); };
    closers[QStringLiteral("EspionStart")] = [] {
        if (!forms().isLoaded<EspionStart>())
            return;
        forms().get<EspionStart>()->Timer1.stop();
        forms().unload<EspionStart>();
    };
}
