#pragma once
// Frames as a window manager draws them, which the offscreen platform does not: a title bar
// and borders around every framed window, for the placing and for the test alike
// (windows/clearplace.h: frameOf).
#include "windows/clearplace.h"

#include <QWidget>

struct FramedWindows {
    static constexpr QMargins kFrame{4, 24, 4, 4};
    FramedWindows()
    {
        setFrameMarginsSource([](const QWidget *w) {
            return w->windowFlags().testFlag(Qt::FramelessWindowHint) ? QMargins() : kFrame;
        });
    }
    ~FramedWindows() { setFrameMarginsSource({}); }
    FramedWindows(const FramedWindows &) = delete;
    FramedWindows &operator=(const FramedWindows &) = delete;
};
