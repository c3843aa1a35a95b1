#pragma once
// Colours of controls. A back colour is state that other windows read, so it is kept in
// the control's own palette.
#include <QColor>
#include <QWidget>

// Back colour of a label (the colour is state that other windows read).
QColor backColor(const QWidget *w);
void setBackColor(QWidget *w, const QColor &c);
// Text colour of a list or label.
void setForeColor(QWidget *w, const QColor &c);
QColor foreColor(const QWidget *w);
