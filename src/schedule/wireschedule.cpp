#include "schedule/wireschedule.h"

#include "platform/colors.h"
#include "records/recordersources.h"
#include "records/visualiserimageshms.h"
#include "runcontrol/runcontrol.h"
#include "schedule/collective.h"
#include "schedule/operationduration.h"
#include "schedule/refcapteurlfc2.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/runmode.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "schedule/timedruns.h"
#include "windows/forms.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/loghooks.h"
#include "state/softwaresettings.h"
#include "windows/settingshooks.h"
#include "windows/ending.h"
#include "windows/startuphooks.h"

#include <QPointer>

namespace {
bool fenetreChargee() { return forms().isLoaded<SelectionStart>(); }
SelectionStart *fenetre() { return forms().get<SelectionStart>(); }
RefLevelTrigLFC3 *seuils() { return forms().get<RefLevelTrigLFC3>(); }

// A window's close still stops its LE while its schedule is active, or after a stop that ended
// it unless the LE's gate opened since (an operator's start, an arming item): a schedule armed
// anew has a run of its own.
bool fermetureTient(int j, StopKind kind)
{
    const auto i = std::size_t(j);
    const u8 actif = kind == StopKind::PlanWindowClose ? M1.PlanActif[i] : M1.AsymActif[i];
    const RunControl *rc = runControl();
    return actif == 1 || !rc || !rc->gateOpen(j);
}

// What a stop does in the schedule, after the run control's part.
void applyStopEffects(int j, StopKind kind)
{
    const StopRule r = stopRule(kind);
    if (r.scheduleCells && fenetreChargee()) {
        const SelectionStart::Ligne l = fenetre()->ligne(j);
        setBackColor(l.nom, kButtonFace);
        setBackColor(l.mode, kButtonFace);
    }
    if (r.paneRunMode)
        runmode::arretPanneau(j);
}
} // namespace

void wireSchedule(QObject *host)
{
    // ---- The schedule window ----

    // Start-up: loaded hidden at its first height, with the strips of the day so far, so
    // that the next save keeps them.
    StartupHooks &start = startupHooks();
    start.loadSelectionStart = [] {
        SelectionStart *s = fenetre();
        s->setHauteur(SelectionStart::kHauteurChargement);
        s->chargerImagesDuJour([](int) { return true; });
        s->Timer25.start(); // the supervisor runs from start-up, the window hidden
    };
    QuitHooks &quit = quitHooks();
    quit.saveDayStrip = [](int j, const QString &localPath) {
        return fenetreChargee() && fenetre()->sauverBande(j, localPath);
    };
    quit.closers[QStringLiteral("SelectionStart")] = [] {
        if (!fenetreChargee())
            return;
        QPointer<SelectionStart> s = fenetre();
        forms().unload<SelectionStart>();
        if (s)
            s->stopQuitTimers();
    };
    SettingsHooks &settings = settingsHooks();
    settings.hideSelectionStart = [] {
        if (fenetreChargee())
            fenetre()->hide();
    };
    LogHooks &logs = logHooks();
    logs.setStartButtonCyan = [](int j) {
        if (fenetreChargee() && j >= 0 && j < kLECount)
            setBackColor(fenetre()->ligne(j).start, vbColor(vb::Cyan));
    };

    // ---- Run-mode menu, the trace pane's "Stop LE", the collective items and buttons ----

    MainView &principale = mainView();
    const std::array<MainMenuItem, 5> items{MainMenuItem::RunNormal, MainMenuItem::RunSymmetric,
                                            MainMenuItem::RunAsymmetric, MainMenuItem::RunPlanning, MainMenuItem::RunStop};
    for (std::size_t m = 0; m < items.size(); ++m)
        QObject::connect(principale.menuItem(items[m]), &QAction::triggered, host, [m] { MListeMode_Click(int(m) + 1); });
    // What only the schedule owns of an LE's automatic run: the Symmetric minute timer and
    // the Normal watchdog's phase-6 mark.
    runHooks().endSymmetricCycle = [](int j) {
        if (forms().isLoaded<SelectionStart>())
            forms().get<SelectionStart>()->ligne(j).minuteSym->stop();
    };
    runHooks().endScheduleRun = [](int j) {
        if (!forms().isLoaded<SelectionStart>())
            return;
        runHooks().endSymmetricCycle(j);
        SelectionStart *s = forms().get<SelectionStart>();
        if (Runner *r = s->findChild<Runner *>(QString(), Qt::FindDirectChildrenOnly))
            r->PhaseRunAtteinte[std::size_t(j)] = 0;
    };
    installScheduleStopEffects(fermetureTient, applyStopEffects);
    QAction *startTous = principale.menuItem(MainMenuItem::RunStartAllLE);
    QAction *stopTous = principale.menuItem(MainMenuItem::RunStopAllLE);
    auto *boutonStartTous = static_cast<QPushButton *>(principale.control(MainControl::StartAll));
    auto *boutonStopTous = static_cast<QPushButton *>(principale.control(MainControl::StopAll));
    onOperatorStart(startTous, host, MListeStartAllLE_Click);
    QObject::connect(stopTous, &QAction::triggered, host, MListeStopAllLE_Click);
    onOperatorStart(boutonStartTous, host, StartAllLE_Click);
    QObject::connect(boutonStopTous, &QPushButton::clicked, host, StoptAllLE_Click);

    // ---- LE1's light-level control: the LFC-2 reference and LFC-3 threshold windows ----

    logs.showRefCapteurLFC2 = showRefCapteurLFC2;
    logs.showRefLevelTrigLFC3 = showRefLevelTrigLFC3;
    start.setLevelLFC3 = [](const std::array<QString, 6> &t) { seuils()->setTextes(t); };
    // The "hidden program " button hides both, loading them hidden.
    settings.hideRefCapteurLFC2 = [] { forms().get<RefCapteurLFC2>()->hide(); };
    settings.hideRefLevelTrigLFC3 = [] { seuils()->hide(); };
    RunModeHooks &runMode = runModeHooks();
    runMode.narrowRefLevelTrigLFC3 = [] { seuils()->retrecir(); };
    runMode.showRefLevelTrigLFC3 = showRefLevelTrigLFC3;
    quit.closers[QStringLiteral("RefCapteurLFC2")] = [] {
        if (forms().isLoaded<RefCapteurLFC2>())
            forms().get<RefCapteurLFC2>()->Timer1.stop();
        forms().unload<RefCapteurLFC2>();
    };
    quit.closers[QStringLiteral("RefLevelTrigLFC3")] = [] {
        if (forms().isLoaded<RefLevelTrigLFC3>())
            for (QTimer *t : {&seuils()->Timer1, &seuils()->Timer2, &seuils()->Timer3})
                t->stop();
        forms().unload<RefLevelTrigLFC3>();
    };
    // The datalogger reads the thresholds as typed and two values of the panel.
    RecorderSources &rec = recorderSources();
    rec.h1 = [] { return seuils()->Text1->text(); };
    rec.h2 = [] { return seuils()->Text2->text(); };
    rec.diff = [] { return seuils()->Label18->text(); };
    rec.diffNorme = [] { return seuils()->Label19->text(); };

    // ---- Timed runs ----

    scheduleHooks().mnuOperationDuration = mnuOperationDuration_Click;
    scheduleHooks().showVisualiserImagesHMS = [] { showVisualiserImagesHMS(); };
    runMode.showOperationDurationAll = ouvrirOperationDurationToutes;
    runMode.unloadOperationDuration = dechargerOperationDuration;
    // Every stop of all LEs tells the timed runs, after the collective stop above.
    const auto arret = [] { timedruns::signalerArretTous(); };
    QObject::connect(&attachRunControl(host)->Timer16, &QTimer::timeout, host, arret);
    QObject::connect(stopTous, &QAction::triggered, host, arret);
    QObject::connect(boutonStopTous, &QPushButton::clicked, host, arret);
}
