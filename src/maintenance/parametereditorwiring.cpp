#include "maintenance/parametereditorwiring.h"

#include "link/framehandler.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/messageserror.h"
#include "maintenance/oktransfert.h"
#include "maintenance/saisie.h"
#include "maintenance/valeurdesparam.h"
#include "runcontrol/runcontrol.h"
#include "windows/forms.h"
#include "windows/loghooks.h"
#include "windows/ending.h"
#include "windows/startuphooks.h"

void wireParameterEditor()
{
    // The start-up fills the table and the names, which loads the editor hidden.
    StartupHooks &start = startupHooks();
    start.TitreListeParam = [] { TitreListeParam(); };
    start.clearParamLabel64 = [] { forms().get<KorvaParameters>()->selectLE(0); };
    start.setParamLabels = [](const std::array<QString, 32> &labels) { forms().get<KorvaParameters>()->setTable(labels); };

    // Any answered read of the LE the editor names brings that LE's block into the table; a
    // block of another LE, or one nobody asked for, leaves the table as it is.
    linkHooks().parametersRead = [](int j, const codec::Fields &values) {
        if (!parameterFrameAnswered() || !forms().isLoaded<KorvaParameters>())
            return;
        std::array<QString, 32> texts;
        for (std::size_t p = 0; p < values.size(); ++p)
            texts[p] = QString::number(values[p]);
        forms().get<KorvaParameters>()->takeBlock(j + 1, texts);
    };
    // A write goes only while the table shows its values as that LE's block.
    linkHooks().shownParameters = [](int j) -> std::optional<ParameterValues> {
        if (!forms().isLoaded<KorvaParameters>())
            return std::nullopt;
        return forms().get<KorvaParameters>()->shownValues(j + 1);
    };

    // The start routines' read-settings list and the transfer note of every exchange.
    RunHooks &run = runHooks();
    run.discardReadBack = [] {
        if (forms().isLoaded<ValeurDesParam>())
            forms().get<ValeurDesParam>()->Timer1.stop();
        forms().unload<ValeurDesParam>();
    };
    run.listParameters = [](int j, const QStringList &lines) {
        QListWidget *list = forms().get<ValeurDesParam>()->List[std::size_t(j)];
        list->clear();
        list->addItems(lines);
    };
    run.showTransferNote = [] {
        if (forms().isLoaded<OKTransfert>())
            return false;
        forms().get<OKTransfert>()->showAside();
        return true;
    };
    run.discardTransferNote = [] { forms().unload<OKTransfert>(); };

    LogHooks &log = logHooks();
    log.showValeurDesParam = afficherValeurDesParam;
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
    closers[QStringLiteral("OKTransfert")] = [] { forms().unload<OKTransfert>(); };
    closers[QStringLiteral("ValeurDesParam")] = [] { forms().unload<ValeurDesParam>(); };
}
