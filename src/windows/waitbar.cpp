/*
 * Draws the single wait bar of the restart watchdogs and records which LE last painted it. montrer
 * paints it and sets M1.LargeurAttente. cacher greys and hides it. A supervisor tick is bracketed
 * by debutTick and finTick, and finTick hides a bar that no watch painted during that tick.
 */
#include "windows/waitbar.h"

#include "platform/colors.h"
#include "platform/picture.h"
#include "windows/forms.h"
#include "state/mainview.h"
#include "state/module1.h"

#include <cmath>

namespace waitbar {
namespace {
constexpr int kLargeurPleine = 1620, kHauteur = 615;

Picture *barre()
{
    // This is null until the main view is loaded, and every function still updates its state
    // without the bar.
    return mainView().loaded() ? static_cast<Picture *>(mainView().control(MainControl::WaitBar)) : nullptr;
}

int proprietaire = -1; // the LE whose watch painted the bar last
bool peinteCeTick = false;
} // namespace

int largeur(int secondes, double twipsParSeconde)
{
    // nearbyint follows the current rounding mode, which by default rounds to nearest with halves
    // to even: 30 s at kNormal gives 810, and 1 s at 2.5 gives 2.
    return int(std::nearbyint(secondes * twipsParSeconde)); // default rounding: halves to even
}

void montrer(int j, int secondes, double twipsParSeconde)
{
    // These are set before the null check, so a tick still counts as painted even when the bar
    // does not exist.
    proprietaire = j;
    peinteCeTick = true;
    M1.LargeurAttente = largeur(secondes, twipsParSeconde);
    Picture *p = barre();
    if (!p)
        return;
    p->show();
    p->box(0, 0, M1.LargeurAttente, kHauteur, vb::Cyan, true);
    p->setFontSize(18);
    p->setCurrentX(100);
    p->setCurrentY(50);
    p->print(QStringLiteral("Wait ..."));
}

void cacher()
{
    if (Picture *p = barre()) {
        p->hide();
        // The whole width is greyed, so the next montrer draws cyan over a clean bar.
        p->box(0, 0, kLargeurPleine, kHauteur, vb::Grey, true);
    }
    M1.LargeurAttente = 0;
    proprietaire = -1;
}

void cacherPour(int j)
{
    if (proprietaire == j)
        cacher();
}

void debutTick() { peinteCeTick = false; }

void finTick()
{
    // If no montrer ran since debutTick, no watch is counting, so a bar still shown is hidden.
    if (!peinteCeTick && visible())
        cacher();
}

bool visible()
{
    const Picture *p = barre();
    return p && !p->isHidden();
}

} // namespace waitbar
