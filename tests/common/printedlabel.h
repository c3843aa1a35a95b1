#pragma once
// Reading a text a drawer printed on a picture from its pixels.
#include "platform/picture.h"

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
