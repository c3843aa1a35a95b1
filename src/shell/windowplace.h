#pragma once
#include <QScreen>
#include <QWidget>

// Places a window at the centre of its screen (the screen's working area).
inline void centreOnScreen(QWidget *w)
{
    if (const QScreen *s = w->screen())
        w->move(s->availableGeometry().center() - w->rect().center());
}
