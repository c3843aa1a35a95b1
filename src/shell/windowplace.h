#pragma once
#include "shell/forms.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

// A window's menu bar on top and, below it, the client area that holds the controls at their
// twips, in the small sans-serif face the twip sizes were laid out for.
inline QWidget *menuBarAndClient(QWidget *w, QMenuBar *&bar)
{
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar = new QMenuBar(w);
    layout->setMenuBar(bar);
    auto *client = new QWidget(w);
    layout->addWidget(client);
    QFont small = client->font();
    small.setPixelSize(11);
    client->setFont(small);
    return client;
}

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

// Shows a window and brings it to the front with the focus. show() alone leaves a window that
// is already open where it is, perhaps behind the main window, where nothing reaches it: no
// window of the program has a task-bar entry.
inline void showInFront(QWidget *w)
{
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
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
