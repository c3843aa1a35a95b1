/*
 * Gives the one shared set of main-window hooks, made on first use.
 */
#include "windows/loghooks.h"

LogHooks &logHooks()
{
    static LogHooks hooks;
    return hooks;
}
