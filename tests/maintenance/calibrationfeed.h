#pragma once
// What the tests of the LE Data and wear-counter windows share: the light engines all
// activated, and frames handed to the frame handler as their port delivers them.
#include <map>

// Ticks "Activated Light Engine" of LE1 to LE8 in the software settings.
void activateAllEngines();

// One valid frame of LE index j: every field 0 but the marker and the fields given.
void feedFrame(int j, const std::map<int, int> &fields);
