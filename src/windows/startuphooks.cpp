/*
 * Gives the one shared set of start-up hooks, made on first use.
 */
#include "windows/startuphooks.h"

StartupHooks &startupHooks()
{
    static StartupHooks hooks;
    return hooks;
}
