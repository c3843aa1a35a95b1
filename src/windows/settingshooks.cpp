/*
 * Gives the one shared set of settings-window hooks, made on first use.
 */
#include "windows/settingshooks.h"

SettingsHooks &settingsHooks()
{
    static SettingsHooks hooks;
    return hooks;
}
