#pragma once
// Windows raised by work the operator did not just do (a transfer that ended, a day read in
// the background) show over the program without taking its input: not activated by their
// show, never modal, so the keys, the clicks and an open menu stay with the window the
// operator is working in. A click of the operator's on one makes it active as any window
// (so that the window manager's close request, Alt+F4, reaches it).
//
// Such windows, and the alarm box, are tellings: each stands where it covers nothing the
// operator must reach and no other telling that stands. One placing serves them all; the
// windows that know what must be reached give it (windows/clearplace.h).
#include <functional>

class QWidget;

// Makes a window such a one; call before it first shows.
void setAside(QWidget *w);
// Shows it above the other windows, the focus left where it is.
void showAside(QWidget *w);

// A window that tells something over the others (an aside window is one).
void markTelling(QWidget *w);
bool isTelling(const QWidget *w);
// The placing of the tellings; placeTelling does nothing until one is given.
void setTellingPlacing(std::function<void(QWidget *)> place);
// Places a telling that shows, after its own show step and before it maps.
void placeTelling(QWidget *w);
