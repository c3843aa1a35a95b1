#pragma once
// An operator's right press on LE index j's trace pane: it picks the pane the pop-up menu's
// items act on, as a left press does, without opening the menu.
#include "shell/tracepanes.h"

inline void pressPane(int j)
{
    const panes::Rect r = panes::clearRect(j);
    tracePanes().Picture13_MouseDown(2, 0, (r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
}
