/*
 * Builds the frame and controls the reference windows share, placing each control in twips under
 * the parent it is given. A window applies cadre to itself, then adds its labels, boxes, buttons
 * and lines; minuterie wires its timers and placerSurLog sets the window relative to the main
 * window.
 */
#include "schedule/refwindow.h"

#include "platform/colors.h"
#include "platform/programfont.h"
#include "platform/textentry.h"
#include "platform/twips.h"
#include "windows/colours.h"
#include "state/mainview.h"

#include <QFrame>

namespace refwindow {

void cadre(Form *w, const QString &caption, int largeur, int hauteur)
{
    w->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    w->setWindowTitle(caption);
    w->setFixedSize(twipsSize(largeur, hauteur));
    setBackColor(w, vbColor(kFond));
}

QLabel *etiquette(QWidget *parent, const QString &texte, int x, int y, int l, int h)
{
    auto *e = new QLabel(texte, parent);
    // A width of 0 only places the label and lets adjustSize fit it to its text; h is then unused.
    if (l == 0)
        e->move(twipsPoint(x, y));
    else
        placeTwips(e, x, y, l, h);
    if (l == 0)
        e->adjustSize();
    return e;
}

void apresLegende(QLabel *nombre, const QLabel *legende)
{
    const int fin = legende->x() + legende->width();
    if (nombre->x() < fin)
        nombre->move(fin, nombre->y());
}

QLineEdit *saisie(QWidget *parent, const QString &texte, int x, int y, int l, int h, int longueurMax)
{
    auto *s = new QLineEdit(texte, parent);
    placeTwips(s, x, y, l, h);
    s->setAlignment(Qt::AlignCenter);
    textentry::guard(s);
    if (longueurMax > 0)
        s->setMaxLength(longueurMax);
    return s;
}

QPushButton *bouton(QWidget *parent, const QString &texte, int x, int y, int l, int h)
{
    auto *b = new QPushButton(texte, parent);
    b->setFont(programFont(12, true));
    placeTwips(b, x, y, l, h);
    return b;
}

QWidget *trait(QWidget *parent, int x1, int x2, int y)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Plain);
    // A 30-twip band centred on y: y = 600 spans 585 to 615.
    placeTwips(f, x1, y - 15, x2 - x1, 30);
    return f;
}

void minuterie(QObject *owner, QTimer &t, int ms, std::function<void()> handler)
{
    t.setInterval(ms);
    // With owner as context, the handler stops running once owner is destroyed.
    QObject::connect(&t, &QTimer::timeout, owner, std::move(handler));
}

void placerSurLog(QWidget *w, int dx, int dy)
{
    // Without a frame geometry the window keeps its place.
    if (const auto cadre = mainView().frameGeometry())
        w->move(cadre->topLeft() + twipsPoint(dx, dy));
}

} // namespace refwindow
