#pragma once
#include "shell/forms.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

// Places a window at the centre of its screen (the screen's working area).
inline void centreOnScreen(QWidget *w)
{
    if (const QScreen *s = w->screen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

// Centres a window on the screen the first time it shows.
inline void centreOnce(QWidget *w, bool &centred)
{
    if (!centred) {
        centred = true;
        centreOnScreen(w);
    }
}

// Unloads a window once the event being handled is over: a window closed by its own close
// box or button must outlive the handler that closed it.
inline void discardLater(Form *w)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = QPointer<Form>(w)] {
            if (self)
                forms().unload(self.data());
        },
        Qt::QueuedConnection);
}
