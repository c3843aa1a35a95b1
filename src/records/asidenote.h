#pragma once
// Windows raised by work the operator did not just do (a transfer that ended, a day read in
// the background) show over the program without taking its input: never activated, never
// modal, never focused, so the keys, the clicks and an open menu stay with the window the
// operator is working in.
#include <QString>

class QWidget;

// Makes a window such a one; call before it first shows.
void setAside(QWidget *w);
// Shows it above the other windows, the focus left where it is.
void showAside(QWidget *w);
// A warning box with its OK button, shown so, a child of `owner` (it goes with it). Boxes
// replaced by a recording set (tests) record it as any other box.
void warnAside(QWidget *owner, const QString &text, const QString &title);
