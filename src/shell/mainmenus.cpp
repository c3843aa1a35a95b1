// The main window's menu bar, its three pop-up menus and the openers of this window.
// Items whose action belongs to another subsystem are built here with their captions and
// states; that subsystem connects to their triggered() signal.
#include "link/framecodec.h"
#include "maintenance/korvaparameters.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/operatorlock.h"
#include "platform/textfile.h"
#include "files/datafolder.h"
#include "shell/log.h"
#include "windows/loghooks.h"
#include "windows/mousedown.h"
#include "shell/paramlogicielvb.h"
#include "files/settingsfile.h"
#include "shell/tracepanes.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QCursor>
#include <QPointer>

namespace {
QAction *item(QMenu *menu, const char *caption, bool checkable = false)
{
    QAction *a = menu->addAction(QString::fromLatin1(caption));
    a->setCheckable(checkable);
    return a;
}

// True when the selected LE is in phase 0; otherwise the refusal, and false. An LE may run
// then: the refusal is told aside, after the click, so that no stop waits for its OK.
bool selectedAtRest(const QString &refusal)
{
    const int sel = M1.NumLESel - 1;
    if (sel >= 0 && sel < kLECount && M1.PhaseLE[sel] == 0)
        return true;
    Dialogs::warnAfterOperation(refusal, QStringLiteral(" Warning!"), {}, Dialogs::Icon::Critical);
    return false;
}

void run(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

// Every label that names the selected LE, in the event that chose it: the status line, the
// editor's label and the slider, which holds the stored setpoint of the LE it acts on.
void montrerSelectionDans(Log *log, int n, ChoixLE comment)
{
    log->Label66->setText(QStringLiteral("Selected LE = ") + QString::number(n));
    if (comment != ChoixLE::Depart)
        forms().get<KorvaParameters>()->selectLE(n, comment == ChoixLE::TestMateriel ? KorvaParameters::Pick::HardwareTest
                                                                                      : KorvaParameters::Pick::Selected);
    // The slider takes 30 to 130: a larger stored value shows as 130, the file keeps it.
    const auto consignes =
        codec::powerSetpointsOf(datafolder::localFile(QStringLiteral("ConsignePW2.ini")));
    log->VScroll1->setValue(consignes[std::size_t(n - 1)]);
}
} // namespace

void Log::buildMenus()
{
    mnuFile = MenuBar->addMenu(QStringLiteral("File"));
    mnuStartperatorMode = item(mnuFile, "Start in Mode (Password)"); // login panel again (login)
    mnuStartperatorMode->setVisible(false);
    mnuStartServMode = item(mnuFile, "Start in SERVICE Mode"); // no action
    mnuStartServMode->setVisible(false);
    mnuStartServMode->setEnabled(false);
    mnuQuit = item(mnuFile, "Quit"); // the Quit sequence

    mnuFunctions = MenuBar->addMenu(QStringLiteral("Functions"));
    mnuFunctions->menuAction()->setVisible(false); // shown by the start-up
    mnuParameterVB = item(mnuFunctions, "Software Settings");
    mnuligne9 = mnuFunctions->addSeparator();
    mnuAlarm = mnuFunctions->addMenu(QStringLiteral("Alarms"));
    // Alarm switches and their windows: alarm supervision.
    mnuAlarmHalogen = item(mnuAlarm, "QTH-Lamps", true);
    mnuAlarmPlateau = item(mnuAlarm, "SHT (KORVA and PC)", true);
    mnuAlarmLFC = item(mnuAlarm, "LFC", true);
    mnuStopAlarm = item(mnuAlarm, "Stop Alarm", true);
    mnulg27 = mnuAlarm->addSeparator();
    mnuAD = item(mnuAlarm, "Unselect All");
    mnuligne10 = mnuFunctions->addSeparator();
    mnuParameters = item(mnuFunctions, "KORVA Parameters");
    mnuVdesParam = item(mnuFunctions, "Read LE Settings");
    mnuTestMateriel = item(mnuFunctions, "Hardward Tests");
    mnuCoeff = item(mnuFunctions, "LE Data");
    mnuArdwUptime = item(mnuFunctions, "Hardware Uptime");
    mnuEspion = item(mnuFunctions, "Debugger Stamp");
    mnuligne23 = mnuFunctions->addSeparator();
    mnuRegulateActive = item(mnuFunctions, "Freeze", true); // run control
    MnuResetMagDrive = item(mnuFunctions, "Reset Magdrive"); // run control
    mnuligne22 = mnuFunctions->addSeparator();
    mnuIOListData = item(mnuFunctions, "Read KORVA I/O", true);
    mnuLg5 = mnuFunctions->addSeparator();
    mnuDataloggerLecture = item(mnuFunctions, "Lecture Datalogger ");
    mnuLg6 = mnuFunctions->addSeparator();
    mnuCodeError = item(mnuFunctions, "KORVA Error Codes");
    mnuhisto = item(mnuFunctions, "Activity Logging");
    mnuLg8 = mnuFunctions->addSeparator();
    mnuHalogen = item(mnuFunctions, "QTH Alarm Control"); // alarm supervision
    mnuSHTFenetre = item(mnuFunctions, "SHT Alarm Control (PC)"); // alarm supervision
    mnuLfcControlAlarm = item(mnuFunctions, "LFC Alarm Control "); // alarm supervision

    // Pop-up menus: owned by the window, never in the bar.
    // Left click in the trace picture: the panes define this pop-up, its ticks are their state.
    paneMenu = PaneMenu::create(this);
    mnuFonctions = paneMenu.mnuFonctions;
    mnuScroll = paneMenu.mnuScroll;
    mnuAutoSaveScreen = paneMenu.mnuAutoSaveScreen;
    mnuFrozen = paneMenu.mnuFrozen;
    mnuTraceSHT = paneMenu.mnuTraceSHT;
    mnuClearScreen = paneMenu.mnuClearScreen;
    mnuClearScreenAll = paneMenu.mnuClearScreenAll;
    mnuMultiEcran = paneMenu.mnuMultiEcran;
    mnuMonoEcran = paneMenu.mnuMonoEcran;
    mnuDatalogger = paneMenu.mnuDatalogger;
    mnuStopLEx = paneMenu.mnuStopLEx; // the trace panes serve it
    mnuEraseListe4 = paneMenu.mnuEraseListe4;
    mnuCancel = paneMenu.mnuCancel; // closes the pop-up, nothing else

    mnuFuncPict22 = new QMenu(QStringLiteral("FuncPict22"), this); // right button on the I/O view
    mnuRFStamptoPC = item(mnuFuncPict22, "Read Korva IO - Stamp to PC", true);
    mnuRFPCtoStamp = item(mnuFuncPict22, "Read Korva IO - PC to Stamp", true);

    mnuMListe = new QMenu(QStringLiteral("MListe"), this); // run mode: run control fills and pops it up
    MListeNormal = item(mnuMListe, "normal");
    MListeSymetrique = item(mnuMListe, "symmetric");
    MListeAsymetrique = item(mnuMListe, "asymmetric");
    MListePlanning = item(mnuMListe, "planing");
    MListeStop = item(mnuMListe, "Stop");
    MListeStartAllLE = item(mnuMListe, "Start All LE");
    MListeStopAllLE = item(mnuMListe, "Stop All LE");

    connect(mnuParameterVB, &QAction::triggered, this, &Log::mnuParameterVB_Click);
    connect(mnuParameters, &QAction::triggered, this, &Log::mnuParameters_Click);
    connect(mnuVdesParam, &QAction::triggered, this, &Log::mnuVdesParam_Click);
    connect(mnuTestMateriel, &QAction::triggered, this, &Log::mnuTestMateriel_Click);
    connect(mnuCoeff, &QAction::triggered, this, &Log::mnuCoeff_Click);
    connect(mnuArdwUptime, &QAction::triggered, this, &Log::mnuArdwUptime_Click);
    connect(mnuEspion, &QAction::triggered, this, &Log::mnuEspion_Click);
    connect(mnuDataloggerLecture, &QAction::triggered, this, &Log::mnuDataloggerLecture_Click);
    connect(mnuCodeError, &QAction::triggered, this, &Log::mnuCodeError_Click);
    connect(mnuhisto, &QAction::triggered, this, &Log::mnuhisto_Click);
    connect(mnuDatalogger, &QAction::triggered, this, &Log::mnuDatalogger_Click);
    connect(mnuEraseListe4, &QAction::triggered, this, &Log::mnuEraseListe4_Click);
    connect(mnuIOListData, &QAction::triggered, this, &Log::mnuIOListData_Click);
    connect(mnuRFStamptoPC, &QAction::triggered, this, &Log::mnuRFStamptoPC_Click);
    connect(mnuRFPCtoStamp, &QAction::triggered, this, &Log::mnuRFPCtoStamp_Click);

    montrerSelection() = [log = QPointer<Log>(this)](int n, ChoixLE comment) {
        if (log)
            montrerSelectionDans(log, n, comment);
    };
}

void Log::mnuParameterVB_Click()
{
    ParamLogicielVB *s = settings();
    showInFront(s);
}

// The parameter table is only edited with the selected LE at rest.
void Log::mnuParameters_Click()
{
    if (!selectedAtRest(QStringLiteral("LE is not in phase 0 ")))
        return;
    TitreListeParam();
    KorvaParameters *k = forms().get<KorvaParameters>();
    // The editor opens on the LE the labels name: a settings read or a hardware test's pick
    // selected its LE when it was made, and a later press on a name is the operator's newer
    // choice, so a colour left on a name label selects nothing.
    if (k->selectedLE() == 0)
        k->fillTable(QStringLiteral("0"));
    showInFront(k);
}

void Log::mnuVdesParam_Click() { run(logHooks().showValeurDesParam); }

void Log::mnuTestMateriel_Click()
{
    if (!selectedAtRest(QStringLiteral("Tests can be done when phase (0)! ")))
        return;
    run(logHooks().showTestsMateriel);
}

void Log::mnuCoeff_Click() { run(logHooks().showCoefficients); }
void Log::mnuArdwUptime_Click() { run(logHooks().showUsures); }
void Log::mnuEspion_Click() { run(logHooks().showEspionStart); }
void Log::mnuDataloggerLecture_Click() { run(logHooks().showLectureDatalogger2); }
void Log::mnuCodeError_Click() { run(logHooks().showMessagesError); }
void Log::mnuhisto_Click() { run(logHooks().showHisto); }
void Log::mnuDatalogger_Click()
{
    if (logHooks().showDatalog2)
        logHooks().showDatalog2(tracePanes().panePresse());
}

void Log::mnuEraseListe4_Click()
{
    // The error list is what a service person reads: nobody logged in clears it.
    if (operatorlock::locked())
        return;
    List4->clear();
}

// ---- Row click and the run-mode menu ----

RunModeMenuState runModeMenuState(const std::array<std::uint8_t, 9> &modeRow)
{
    // Enabled items by the LE's mode (none, 1 to 7): a mode offers itself again and Stop,
    // the collective start only the two collective items, any stop everything.
    static constexpr std::array<std::array<bool, 7>, 8> kEnabled{{
        {true, true, true, true, true, true, true}, // no mode
        {true, false, false, false, true, false, false}, // Normal
        {false, true, false, false, true, false, false}, // Symmetric
        {false, false, true, false, true, false, false}, // Asymmetric
        {false, false, false, true, true, false, false}, // Planning
        {true, true, true, true, true, true, true}, // Stop
        {false, false, false, false, false, true, true}, // collective start
        {true, true, true, true, true, true, true}, // collective stop
    }};
    RunModeMenuState s;
    std::size_t mode = 0;
    for (std::size_t m = 1; m <= 7; ++m)
        if (modeRow[m] == 1) {
            s.checked[m - 1] = true;
            mode = m;
        }
    s.enabled = kEnabled[mode];
    return s;
}

void Log::Label26_MouseDown(int index, int button)
{
    if (index < 0 || index >= kLECount)
        return;
    const auto i = std::size_t(index);
    setBackColor(Label26[i], vbColor(vb::Orange));
    Timer64.setInterval(1000);
    Timer64.start();

    // Setpoints below 50 are raised to 50 in the file; a line that does not read counts 50.
    const QString fichier = datafolder::localFile(QStringLiteral("ConsignePW2.ini"));
    const auto lues = codec::powerSetpointsOf(fichier);
    SettingsWriter w;
    for (std::size_t j = 0; j < 8; ++j) {
        M1.ConsignePW[j] = i16(std::max<int>(lues[j], 50));
        w.number(M1.ConsignePW[j]);
        Label15[j]->setText(QString::number(M1.ConsignePW[j] * 10));
    }
    nonEcrits_.note(fichier, w.save(fichier),
                    QStringLiteral("Settings file cannot be written: ") +
                        datafolder::filePath(QStringLiteral("ConsignePW2.ini")));
    // The status line, the editor's label and the slider (loaded from the repaired file).
    choisirLE(index + 1);
    M1.IndexLESelect = u8(index);
    for (std::size_t j = 0; j < 8; ++j)
        M1.GarderCouleurLigne[j] = 1;
    forms().get<KorvaParameters>()->fillTable(QStringLiteral("0"));

    M1.AlarmeSHTPCVue = 0;
    const RunModeMenuState etat = runModeMenuState(M1.ModeLE[i]);
    const std::array<QAction *, 7> items{MListeNormal,  MListeSymetrique, MListeAsymetrique, MListePlanning,
                                         MListeStop,    MListeStartAllLE, MListeStopAllLE};
    // Only the item with the mark is checkable: a checkable item draws a box, empty or not.
    for (std::size_t m = 0; m < items.size(); ++m) {
        items[m]->setCheckable(etat.checked[m]);
        items[m]->setChecked(etat.checked[m]);
        items[m]->setEnabled(etat.enabled[m]);
    }
    if (button == kLeftButton)
        mnuMListe->popup(QCursor::pos());
}
