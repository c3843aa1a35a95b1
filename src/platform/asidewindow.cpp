#include "platform/asidewindow.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *kTelling = "orbelaTelling";

std::function<void(QWidget *)> &placing()
{
    static std::function<void(QWidget *)> p;
    return p;
}
} // namespace

void setAside(QWidget *w)
{
    // A tool window: showing any other kind closes the menus open in the program. It takes
    // the focus only when the operator clicks it, never as it shows.
    w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool | Qt::WindowStaysOnTopHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setWindowModality(Qt::NonModal);
    w->setFocusPolicy(Qt::NoFocus);
    markTelling(w);
}

void showAside(QWidget *w)
{
    w->show();
    w->raise();
}

void markTelling(QWidget *w) { w->setProperty(kTelling, true); }

bool isTelling(const QWidget *w) { return w->property(kTelling).toBool(); }

void setTellingPlacing(std::function<void(QWidget *)> place) { placing() = std::move(place); }

void placeTelling(QWidget *w)
{
    if (placing())
        placing()(w);
}
