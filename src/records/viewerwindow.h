#pragma once
#include "shell/forms.h"
#include "shell/windowplace.h"

#include <QCoreApplication>
#include <QPointer>

// Unloads a viewer once the event that asked for it (its close box, its Quit) is over.
inline void dechargerPlusTard(Form *w)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = QPointer<Form>(w)] {
            if (self)
                forms().unload(self.data());
        },
        Qt::QueuedConnection);
}

// Centres a viewer on the screen the first time it shows.
inline void centrerUneFois(QWidget *w, bool &centree)
{
    if (!centree) {
        centree = true;
        centreOnScreen(w);
    }
}
