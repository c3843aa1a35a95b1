#pragma once
// What the two reference windows of LE1's light-level control share: their frame (a fixed
// dialog border without a close box, not in the task bar) and their controls in twips.

#include "windows/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace refwindow {

constexpr std::uint32_t kFond = 0xFFC0C0;

void cadre(Form *w, const QString &caption, int largeur, int hauteur);
QLabel *etiquette(QWidget *parent, const QString &texte, int x, int y, int l = 0, int h = 255);
QLineEdit *saisie(QWidget *parent, const QString &texte, int x, int y, int l, int h, int longueurMax = 0);
// A number label that follows a caption on its line: moved right where the caption, in the
// program's face, runs into it, so the number does not cover the caption's end.
void apresLegende(QLabel *nombre, const QLabel *legende);
// A bold 12-point button.
QPushButton *bouton(QWidget *parent, const QString &texte, int x, int y, int l, int h);
// A horizontal line at y from x1 to x2.
QWidget *trait(QWidget *parent, int x1, int x2, int y);
// A timer of `ms` whose handler runs when it fires.
void minuterie(QObject *owner, QTimer &t, int ms, std::function<void()> handler);

// The window placed at a point of the main window, in twips from its top left corner.
void placerSurLog(QWidget *w, int dx, int dy);

} // namespace refwindow
