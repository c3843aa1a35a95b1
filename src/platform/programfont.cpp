#include "platform/programfont.h"

#include <QApplication>
#include <QStringList>

namespace {
const QString kFace = QStringLiteral("MS Sans Serif");

// Narrower faces first: the stand-ins of the common sans faces run wider than the original.
const QStringList kStandIns = {QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                               QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed"),
                               QStringLiteral("DejaVu Sans")};
} // namespace

QFont programFont(double points, bool bold)
{
    QFont f(kFace);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void useProgramFonts()
{
    QFont::insertSubstitutions(kFace, kStandIns);
    QFont f(kFace);
    f.setPixelSize(11);
    QApplication::setFont(f);
}
