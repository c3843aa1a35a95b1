#include "maintenance/parametereditorwiring.h"

#include "maintenance/korvaparameters.h"
#include "maintenance/messageserror.h"
#include "maintenance/saisie.h"
#include "shell/forms.h"
#include "shell/loghooks.h"
#include "shell/quit.h"
#include "shell/startup.h"

void wireParameterEditor()
{
    // The start-up fills the table and the names, which loads the editor hidden.
    StartupHooks &start = startupHooks();
    start.TitreListeParam = [] { TitreListeParam(); };
    start.clearParamLabel64 = [] { forms().get<KorvaParameters>()->Label64->clear(); };
    start.setParamLabels = [](const std::array<QString, 32> &labels) {
        KorvaParameters *k = forms().get<KorvaParameters>();
        for (std::size_t i = 0; i < labels.size(); ++i)
            k->Label59[32 + i]->setText(labels[i]);
    };

    LogHooks &log = logHooks();
    log.showMessagesError = afficherMessagesError;
    // The alarm box: the value-entry box goes without storing, the editor steps aside.
    log.closeSaisie = [] {
        if (forms().isLoaded<Saisie>())
            forms().get<Saisie>()->discard();
    };
    log.hideKorvaParameters = [] {
        if (forms().isLoaded<KorvaParameters>())
            forms().get<KorvaParameters>()->hide();
    };

    auto &closers = quitHooks().closers;
    closers[QStringLiteral("KorvaParameters")] = [] {
        if (!forms().isLoaded<KorvaParameters>())
            return;
        forms().get<KorvaParameters>()->Timer1.stop();
        forms().unload<KorvaParameters>();
    };
    closers[QStringLiteral("Saisie")] = [] {
        if (!forms().isLoaded<Saisie>())
            return;
        forms().get<Saisie>()->Timer17.stop();
        forms().unload<Saisie>();
    };
    closers[QStringLiteral("MessagesError")] = [] { forms().unload<MessagesError>(); };
}
