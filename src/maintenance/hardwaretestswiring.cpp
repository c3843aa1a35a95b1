#include "maintenance/hardwaretestswiring.h"

#include "maintenance/espionstart.h"
#include "maintenance/testsmateriel.h"
#include "shell/loghooks.h"
#include "shell/quit.h"

void wireHardwareTests()
{
    LogHooks &log = logHooks();
    // The status refresh writes the speeds, which loads the test window hidden: it stays
    // loaded, its timers running, from then on.
    log.setTestSpeeds = [](const QString &m, const QString &v1, const QString &v2) {
        TestsMateriel *w = forms().get<TestsMateriel>();
        w->Label4->setText(m);
        w->Label5->setText(v1);
        w->Label6->setText(v2);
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
