/*
 * Reads and writes the back and text colours of controls through each control's own palette.
 * setBackColor skips the write when all three colour groups already hold the colour as the
 * control's own, so repeated repaints change nothing.
 */
#include "windows/colours.h"

#include <QPalette>

QColor backColor(const QWidget *w) { return w->palette().color(w->backgroundRole()); }

namespace {
// True only when the role's brush is set explicitly and equals a plain brush of c in the Active,
// Inactive and Disabled groups; a colour inherited from the parent counts as not its own.
bool hasOwnColor(const QPalette &pal, QPalette::ColorRole role, const QColor &c)
{
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (!pal.isBrushSet(g, role) || pal.brush(g, role) != QBrush(c))
            return false;
    return true;
}
} // namespace

void setBackColor(QWidget *w, const QColor &c)
{
    // Timers repaint the same colours many times a second: a colour the control already
    // holds as its own costs nothing.
    if (w->autoFillBackground() && w->testAttribute(Qt::WA_SetPalette) && hasOwnColor(w->palette(), w->backgroundRole(), c))
        return;
    QPalette pal = w->palette();
    pal.setColor(w->backgroundRole(), c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setForeColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

QColor foreColor(const QWidget *w) { return w->palette().color(QPalette::WindowText); }
