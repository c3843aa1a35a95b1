#pragma once
#include "platform/twips.h"

#include <QLabel>

// A label with its caption, placed in twips.
inline QLabel *placedLabel(QWidget *parent, const QString &text, int x, int y, int width, int height)
{
    auto *l = new QLabel(text, parent);
    placeTwips(l, x, y, width, height);
    return l;
}
