#pragma once
// Windows raised by work the operator did not just do (a transfer that ended, a day read in
// the background) show over the program without taking its input: never activated, never
// modal, never focused, so the keys, the clicks and an open menu stay with the window the
// operator is working in.
class QWidget;

// Makes a window such a one; call before it first shows.
void setAside(QWidget *w);
// Shows it above the other windows, the focus left where it is.
void showAside(QWidget *w);
