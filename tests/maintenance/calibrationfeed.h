#pragma once
// What the tests of the maintenance windows share: the light engines all activated, and
// frames handed to the frame handler as their port delivers them.
#include <QByteArray>

#include <map>

// Ticks "Activated Light Engine" of LE1 to LE8 in the software settings.
void activateAllEngines();

// The text of one valid frame: every field 0 but the marker and the fields given.
QByteArray frameText(const std::map<int, int> &fields);
// That frame of LE index j, through the frame handler.
void feedFrame(int j, const std::map<int, int> &fields);
