#include "records/viewers.h"

#include "records/histo.h"
#include "shell/forms.h"
#include "shell/loghooks.h"
#include "shell/quit.h"

void wireViewers()
{
    logHooks().showHisto = [] { showHisto(); };

    QuitHooks &quit = quitHooks();
    quit.closers[QStringLiteral("Histo")] = [] {
        if (!forms().isLoaded<Histo>())
            return;
        forms().get<Histo>()->Timer1.stop();
        forms().unload<Histo>();
    };
}
