#include "testenv.h"

#include "link/framehandler.h"
#include "windows/forms.h"
#include "windows/loghooks.h"
#include "shell/login.h"
#include "shell/logview.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "shell/startup.h"
#include "state/module1.h"

namespace {
// Nothing of one test's wiring reaches the next.
void resetHooks()
{
    resetLinkState();
    linkHooks() = {};
    logHooks() = {};
    startupHooks() = {};
    loginHooks() = {};
    quitHooks() = {};
    settingsHooks() = {};
}
} // namespace

TestEnv::TestEnv(const QDateTime &now) : clock(now), printer(printDir_.path())
{
    hadXdg_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    oldXdg_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit());
    Clock::install(&clock);
    Dialogs::install(&dialogs);
    LinePrinter::install(&printer);
    forms().destroyAll();
    resetModule1();
    resetHooks();
    installMainView();
    installSoftwareSettings();
}

TestEnv::~TestEnv()
{
    forms().destroyAll();
    resetModule1();
    resetHooks();
    Dialogs::install(nullptr);
    LinePrinter::install(nullptr);
    Clock::install(nullptr);
    if (hadXdg_)
        qputenv("XDG_DATA_HOME", oldXdg_);
    else
        qunsetenv("XDG_DATA_HOME");
}
