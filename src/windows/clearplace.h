#pragma once
// Where a window the program shows by itself may stand: never over what the operator must
// always reach on the main window (its stop controls, the LE names, the menu that quits).
#include <QPoint>
#include <QRect>

#include <vector>

class QWidget;

// The place for a frame of `wanted`'s size that covers none of `keepFree`: `wanted`'s own when
// it covers none and lies wholly within `screen`; else the free place nearest to it that lies
// wholly within `screen` (a place stored on a larger screen moves onto this one, all its
// controls in reach); else, where none fits there, the nearest free place whose top-left
// corner (the title bar) is on the screen; else `wanted`'s own.
QPoint placeClearOf(const QRect &wanted, const std::vector<QRect> &keepFree, const QRect &screen);

// Moves window `w` so that its frame stands at `place`, or, where it would cover what the
// operator must reach on the main window, at the nearest place that leaves it free.
void moveClearOfMainControls(QWidget *w, QPoint place);
