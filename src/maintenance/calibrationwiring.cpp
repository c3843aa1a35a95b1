#include "maintenance/calibrationwiring.h"

#include "maintenance/coefficients.h"
#include "shell/loghooks.h"
#include "shell/quit.h"

void wireCalibration()
{
    logHooks().showCoefficients = [] {
        Coefficients *w = forms().get<Coefficients>();
        w->show();
    };
    // Quit, and the settings window's end of the program, save the factors.
    quitHooks().closers[QStringLiteral("Coefficients")] = [] { forms().unload<Coefficients>(); };
}
