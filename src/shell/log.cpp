#include "shell/log.h"

#include "platform/colors.h"
#include "platform/twips.h"

Log::Log(QWidget *parent) : Form(parent)
{
    // The main window has no title bar and no close box.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, vbColor(0xFFC0C0));
    setPalette(pal);
    resize(twipsSize(13150, 10920));
}

void Log::load() {}
