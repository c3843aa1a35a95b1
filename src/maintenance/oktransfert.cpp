#include "maintenance/oktransfert.h"

#include "platform/colors.h"
#include "platform/twips.h"
#include "windows/colours.h"
#include "state/module1.h"

#include <QGuiApplication>
#include <QScreen>

OKTransfert::OKTransfert(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsSize(4905, 1230));
    setBackColor(this, vbColor(0xC0FFC0));
    Label1 = new QLabel(this);
    placeTwips(Label1, 120, 480, 4455, 255);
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
