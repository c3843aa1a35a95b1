#include "schedule/le1lightslots.h"

// LE1's light-level control is not built yet: its steps do nothing.
void le1WindowStart(Runner &) {}
void le1WindowEnd(Runner &) {}
void le1LightControl(Runner &) {}
