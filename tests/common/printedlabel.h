#pragma once
// Reading a text a drawer printed on a picture from its pixels.
#include "platform/picture.h"

#include <QRect>

#include <cstdint>

// The picture shows `text` with its top-left corner at (x, y): every pixel of the text printed
// alone there is black on the picture too.
inline bool labelAt(const Picture *picture, const QString &text, int x, int y)
{
    Picture alone;
    alone.resize(picture->size());
    alone.setBackColor(0xE0E0E0);
    alone.setForeColor(0);
    alone.setCurrentX(x);
    alone.setCurrentY(y);
    alone.print(text);
    const QImage &ref = alone.image();
    int ink = 0;
    for (int py = 0; py < ref.height(); ++py)
        for (int px = 0; px < ref.width(); ++px)
            if (alone.point(px * 15, py * 15) == 0) {
                ++ink;
                if (picture->point(px * 15, py * 15) != 0)
                    return false;
            }
    return ink > 0;
}

// The picture shows `text` printed with its top-left corner at (x, y) twips in `color`, in the
// face and size given: around it, the pixels of that colour are exactly those of the text
// printed alone there.
inline bool printedAt(const Picture &picture, const QString &text, int x, int y, std::uint32_t color,
                      const QString &face, double points)
{
    Picture alone;
    alone.resize(picture.size());
    alone.setBackColor(color == 0 ? 0xFFFFFF : 0);
    alone.setFontName(face);
    alone.setFontSize(points);
    alone.setForeColor(color);
    alone.setCurrentX(x);
    alone.setCurrentY(y);
    alone.print(text);
    const QImage &ref = alone.image();
    QRect ink;
    for (int py = 0; py < ref.height(); ++py)
        for (int px = 0; px < ref.width(); ++px)
            if (alone.point(px * 15, py * 15) == int(color))
                ink |= QRect(px, py, 1, 1);
    if (ink.isEmpty())
        return false;
    const QRect around = ink.adjusted(-4, -4, 4, 4) & QRect(QPoint(0, 0), ref.size());
    for (int py = around.top(); py <= around.bottom(); ++py)
        for (int px = around.left(); px <= around.right(); ++px)
            if ((alone.point(px * 15, py * 15) == int(color)) != (picture.point(px * 15, py * 15) == int(color)))
                return false;
    return true;
}
