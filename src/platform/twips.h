#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

// Sizes and positions are given in twips; this is the one place they become pixels.
constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPx(int twips) { return twips / kTwipsPerPixel; }
constexpr int pxToTwips(int px) { return px * kTwipsPerPixel; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}
inline QSize twipsSize(int width, int height) { return QSize(twipsToPx(width), twipsToPx(height)); }
inline QPoint twipsPoint(int x, int y) { return QPoint(twipsToPx(x), twipsToPx(y)); }

// Place a widget at a position and size given in twips.
template <typename W>
void placeTwips(W *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}
