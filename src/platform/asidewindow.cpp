#include "platform/asidewindow.h"

#include <QWidget>

void setAside(QWidget *w)
{
    // A tool window: showing any other kind closes the menus open in the program.
    w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool | Qt::WindowStaysOnTopHint |
                      Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setWindowModality(Qt::NonModal);
    w->setFocusPolicy(Qt::NoFocus);
}

void showAside(QWidget *w)
{
    w->show();
    w->raise();
}
