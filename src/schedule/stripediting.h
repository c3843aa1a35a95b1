#pragma once
// Mouse editing of the day strips: a click selects the strip's LE; on a Symmetric strip a
// move picks the cycle length, a press fixes it and Shift turns the cycles into minutes; on
// an Asymmetric or Planning strip the first move sets the default window edges, which the
// left button then drags until the schedule starts; a release redraws the schedule. The
// eight strips share these handlers, by LE index; the few differences are a table.

#include "state/module1.h"

class Picture;

#include <span>

namespace stripediting {

// The edge grabbed last, one for all strips: 0 or 1 on an Asymmetric strip, 0 to 3 on a
// Planning strip. It keeps its value until the pointer comes near an edge of any strip.
extern u8 BordSelectionne;

// The cycle length a pointer at x picks: the nearest whole hour of the strip (a half
// rounded up), in the minute mode limited to 2 to 15.
int dureeCycle(int x, bool minutes);
// The first edge, in order, within grab distance of x (less than 80 twips either side),
// or -1.
int bordSaisi(std::span<const int> bords, int x);

} // namespace stripediting

// The four handlers of the strip of LE index i. Buttons: 1 left, 2 right, 4 middle (for a
// move, the buttons held); shift: 1 Shift, 2 Ctrl, 4 Alt; x in twips from the strip's left.
void Bande_Click(int i);
void Bande_MouseDown(int i, int button, int shift, int x);
void Bande_MouseMove(int i, int button, int shift, int x);
void Bande_MouseUp(int i);
// Connects the mouse of `bande`, the strip of LE index i, to these handlers; a left
// release inside the strip is also its click.
void brancherBande(Picture *bande, int i);
