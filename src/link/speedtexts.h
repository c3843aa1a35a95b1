#pragma once
// The speed texts of the controller's three tachos (motor M, fans V1 and V2).
#include <QString>

#include <array>

// The speed text of a tacho field: "= " and 30 x speed in print form, " tr/min".
QString texteVitesse(int speed);
// The frame field of tacho k (0..2).
int tachoField(int k);
// The speed text of tacho k of LE index le, empty while the tacho is at rest.
QString texteTacho(int k, int le);
// The hardware-test window's speed texts of LE index le (M, V1, V2), empty for a tacho at rest.
std::array<QString, 3> vitessesTests(int le);
