/*
 * Gives the one program-wide LogHooks, created at first use.
 */
#include "shell/loghooks.h"

LogHooks &logHooks()
{
    static LogHooks hooks;
    return hooks;
}
