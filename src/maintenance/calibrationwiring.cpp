#include "maintenance/calibrationwiring.h"

#include "link/framehandler.h"
#include "maintenance/coefficients.h"
#include "maintenance/usures.h"
#include "windows/loghooks.h"
#include "windows/ending.h"
#include "windows/windowplace.h"

void wireCalibration()
{
    logHooks().showCoefficients = [] { showInFront(forms().get<Coefficients>()); };
    logHooks().showUsures = [] { showInFront(forms().get<Usures>()); };

    // A wear-counter frame fills its column, loading the window hidden when it is closed.
    // The window has no column for LE7 and LE8: their counters stay with the link.
    linkHooks().wearCountersRead = [](int j) {
        if (j < 6)
            forms().get<Usures>()->showWear(j, wearReading(j));
    };

    // Quit, and the settings window's end of the program, save the factors.
    QuitHooks &quit = quitHooks();
    quit.closers[QStringLiteral("Coefficients")] = [] { forms().unload<Coefficients>(); };
    quit.closers[QStringLiteral("Usures")] = [] { forms().unload<Usures>(); };
}
