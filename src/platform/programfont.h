#pragma once
// The windows were laid out in twips for "MS Sans Serif"; this puts a face of about its width in
// its place, wherever a control asks for it, and makes it the program's font.
#include <QFont>

// The face that stands for "MS Sans Serif" at the given size.
QFont programFont(double points, bool bold = false);
// Installs the stand-in and sets the application's font to it at 11 pixels.
void useProgramFonts();
