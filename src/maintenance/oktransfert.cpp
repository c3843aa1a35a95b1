/*
 * Builds the frameless transfer note: a green window whose top kBarTwips strip is a title bar it
 * paints itself, with Label1 centred below it. load puts MessageTransfert in the label and sends
 * the top left corner to the centre of the primary screen. showAside hands the window to the
 * shared aside display, so the focus stays where it was.
 */
#include "maintenance/oktransfert.h"

#include "platform/colors.h"
#include "platform/twips.h"
#include "platform/asidewindow.h"
#include "windows/colours.h"
#include "state/module1.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

OKTransfert::OKTransfert(QWidget *parent) : Form(parent)
{
    // Frameless, so no window manager puts buttons on it.
    setWindowFlags(Qt::FramelessWindowHint);
    setAside(this);
    setFixedSize(twipsSize(4905, kBarTwips + 1230));
    setBackColor(this, vbColor(0xC0FFC0));
    Label1 = new QLabel(this);
    placeTwips(Label1, 120, kBarTwips + 480, 4455, 255);
    Label1->setAlignment(Qt::AlignCenter);
    setBackColor(Label1, vbColor(0xC0FFC0));
}

void OKTransfert::load()
{
    Label1->setText(M1.MessageTransfert);
    setWindowTitle(QStringLiteral(" Warning !"));
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().width() / 2, s->geometry().height() / 2);
}

void OKTransfert::showAside() { ::showAside(this); }

void OKTransfert::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The bar's height comes from kBarTwips, the same value that sets the window's height and
    // Label1's top, so the label always sits below the bar.
    const QRect bar(0, 0, width(), twipsToPx(kBarTwips));
    p.fillRect(bar, vbColor(0x800000));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(bar.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
