/*
 * Sets up and tears down one test's environment. The constructor points XDG_DATA_HOME at the
 * test's own folder, installs the fake clock, dialogs and printer, and clears the windows, shared
 * state and hooks. It then installs the test views, and the destructor undoes each step.
 */
#include "testenv.h"

#include "link/framehandler.h"
#include "windows/forms.h"
#include "windows/ending.h"
#include "windows/loghooks.h"
#include "windows/settingshooks.h"
#include "windows/startuphooks.h"
#include "state/module1.h"

orbelatest::TopHooks &orbelatest::topHooks()
{
    // One instance for the whole run, filled by testtop.cpp where an area links it and left empty
    // otherwise.
    static TopHooks hooks;
    return hooks;
}

namespace {
// Nothing of one test's wiring reaches the next.
void resetHooks()
{
    resetLinkState();
    linkHooks() = {};
    logHooks() = {};
    startupHooks() = {};
    quitHooks() = {};
    settingsHooks() = {};
    // Both TopHooks entries are optional, so each is called only when set.
    if (const auto &top = orbelatest::topHooks(); top.reset)
        top.reset();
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
    setMainView(&view);
    setSoftwareSettings(&settingsValues);
    // Runs after setMainView and setSoftwareSettings, so the main window's own views replace the
    // test's instead of being overwritten by them.
    if (const auto &top = orbelatest::topHooks(); top.install)
        top.install();
}

TestEnv::~TestEnv()
{
    forms().destroyAll();
    resetModule1();
    resetHooks();
    setMainView(nullptr);
    setSoftwareSettings(nullptr);
    Dialogs::install(nullptr);
    LinePrinter::install(nullptr);
    Clock::install(nullptr);
    // Puts back the variable's earlier value, or removes it when it had none, so no later code
    // reads this test's deleted folder.
    if (hadXdg_)
        qputenv("XDG_DATA_HOME", oldXdg_);
    else
        qunsetenv("XDG_DATA_HOME");
}
