/*
 * Keeps the one settings reader that softwareSettings() returns, or a default whose every answer
 * is false.
 */
#include "state/softwaresettings.h"

namespace {
const SoftwareSettings nothingSet;
const SoftwareSettings *current = &nothingSet;
} // namespace

const SoftwareSettings &softwareSettings() { return *current; }

// A null reader puts the default back, so current always points at an object.
void setSoftwareSettings(const SoftwareSettings *reader) { current = reader ? reader : &nothingSet; }
