/*
 * Defers a window's unload to the event loop through a queued call.
 */
#include "maintenance/discardlater.h"

#include <QCoreApplication>
#include <QPointer>

void discardLater(Form *w)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = QPointer<Form>(w)] {
            // Skipped when the window is gone by then.
            if (self)
                forms().unload(self.data());
        },
        Qt::QueuedConnection);
}
