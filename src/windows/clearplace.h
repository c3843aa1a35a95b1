#pragma once
// Where a window the program shows by itself may stand: never over what the operator must
// always reach on the main window (its stop controls, the LE names, the menu that quits) and,
// while the login panel waits, over the panel's password field and buttons or over the stops
// of the other windows that stay.
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The place for a frame of `wanted`'s size that covers none of `keepFree`: `wanted`'s own when
// it covers none and lies wholly within `screen`; else the free place nearest to it that lies
// wholly within `screen` (a place stored on a larger screen moves onto this one, all its
// controls in reach); else, where none fits there and `reach` (a part of the frame, in its
// own coordinates) is given, the nearest free place that shows `reach` whole on `screen` with
// the frame's top on it; else the nearest free place whose top-left corner (the title bar) is
// on the screen; else `wanted`'s own. Where `reach` is given, the places that keep it clear of
// `above` (frames that may stand over this one) come first.
QPoint placeClearOf(const QRect &wanted, const std::vector<QRect> &keepFree, const QRect &screen,
                    const std::optional<QRect> &reach = std::nullopt, const std::vector<QRect> &above = {});

// The one placing of every window the program shows. Moves window `w` so that its frame
// stands at `place`, or, where it would cover what the operator must reach, at the nearest
// place that leaves it free, its own stops on the screen. Every window leaves free the main
// window's controls the operator must always reach (and, while the login panel waits, the
// panel's password field and buttons). A window kept on top (a telling, platform/asidewindow.h,
// or a window the operator cannot send behind the main window) leaves free besides the stops of
// every other window shown and, where its own stops (or, holding none, the whole of it) still
// stand on the screen, the trace panes and the tellings standing; a telling leaves the others
// free always. While the login
// panel waits, a window that stays for its stops keeps them on the screen, clear of the windows
// that may stand over it (the main window, when it is not kept on top, and those kept on top).
// A window not mapped yet counts the frame the window manager last gave a window of its kind,
// and is placed again once it maps when its own frame proves other.
void moveClearOfMainControls(QWidget *w, QPoint place);

// A window kept above all others: the operator cannot bring the main window's controls above
// it by a click.
bool keptOnTop(const QWidget *w);

// Moves window `w` so that its frame stands at `place`, mapped or not yet.
void moveFrameTo(QWidget *w, QPoint place);

// The margins of a window's frame: its own once the window manager gave it one; before that,
// those of a mapped window of the program of the same kind (a tool window or not), else those
// a window of its kind had last; none for a frameless window.
QMargins frameMargins(const QWidget *w);
// A window's frame on the screen, its margins counted.
QRect frameOf(const QWidget *w);
