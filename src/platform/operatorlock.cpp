/*
 * Keeps the gate's state in one flag, open at start.
 */
#include "platform/operatorlock.h"

namespace {
bool lockedNow = false;
}

namespace operatorlock {
bool locked() { return lockedNow; }
void setLocked(bool locked) { lockedNow = locked; }
} // namespace operatorlock
