/*
 * Connects the record viewers to the rest of the program. The log hooks open the Histo and
 * LectureDatalogger2 viewers, and Quit's closers, keyed by viewer name, stop a loaded viewer's
 * timers before unloading it.
 */
#include "records/viewers.h"

#include "records/histo.h"
#include "records/lecturedatalogger2.h"
#include "records/visualiserimageshms.h"
#include "windows/forms.h"
#include "windows/loghooks.h"
#include "windows/ending.h"

void wireViewers()
{
    logHooks().showHisto = [] { showHisto(); };
    logHooks().showLectureDatalogger2 = [] { showLectureDatalogger2(); };

    QuitHooks &quit = quitHooks();
    quit.closers[QStringLiteral("Histo")] = [] {
        // An unloaded viewer has nothing to stop, and get would load it only to unload it.
        if (!forms().isLoaded<Histo>())
            return;
        forms().get<Histo>()->Timer1.stop();
        forms().unload<Histo>();
    };
    quit.closers[QStringLiteral("LectureDatalogger2")] = [] {
        if (!forms().isLoaded<LectureDatalogger2>())
            return;
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        w->Timer1.stop();
        w->Timer2.stop();
        forms().unload<LectureDatalogger2>();
    };
    quit.closers[QStringLiteral("VisualiserImagesHMS")] = [] { forms().unload<VisualiserImagesHMS>(); };
}
