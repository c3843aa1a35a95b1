/*
 * Adapts LE1's window steps to the runner's step signature.
 */
#include "schedule/le1lightslots.h"

#include "schedule/lightcontrol.h"

void le1WindowStart(Runner &) { lumiere::DebutFenetreLE1(); }
void le1LightControl(Runner &) { lumiere::ControleLumiereLE1(); }
