#include "shell/startup.h"

#include "link/framehandler.h"
#include "platform/colors.h"
#include "platform/twips.h"
#include "files/datafolder.h"
#include "shell/log.h"
#include "shell/login.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "files/texttables.h"
#include "shell/tracepanes.h"
#include "state/module1.h"

QString mainCaption(const QString &version)
{
    return QStringLiteral("  Orbela Light Engine Control (RS232)        (PC version ") + version + QStringLiteral(")");
}

namespace {
template <typename F, typename... A>
void run(const std::function<F> &hook, const A &...args)
{
    if (hook)
        hook(args...);
}

QString unwrittenLine(const QString &windowsPath) { return QStringLiteral("Settings file cannot be written: ") + windowsPath; }

// What the error list says about a settings file the start-up could not use whole: the
// values that could be read are used, the others take their defaults, the file is left
// as it is.
void report(QStringList &out, const startupfiles::FileStep &step, const QString &windowsPath)
{
    if (step.damaged)
        out << QStringLiteral("Damaged settings file, defaults used: ") + windowsPath;
    if (step.writeFailed)
        out << unwrittenLine(windowsPath);
}

// From CocheSelect.ini on a value that cannot be read keeps what was there: only a default
// file that cannot be written is told, as for the files before.
void reportUnwritten(QListWidget *list, const startupfiles::FileStep &step, const QString &windowsPath)
{
    if (step.writeFailed)
        list->addItem(unwrittenLine(windowsPath));
}
} // namespace

void Log::connectStartup()
{
    Timer1.setInterval(100);
    Timer2.setInterval(200);
    Timer13.setInterval(30);
    Timer15.setInterval(20000);
    Timer62.setInterval(3000);
    connect(&Timer1, &QTimer::timeout, this, &Log::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &Log::Timer2_Timer);
    connect(&Timer13, &QTimer::timeout, this, &Log::Timer13_Timer);
    connect(&Timer15, &QTimer::timeout, this, &Log::Timer15_Timer);
    connect(&Timer62, &QTimer::timeout, this, &Log::Timer62_Timer);
    connect(mnuQuit, &QAction::triggered, this, &Log::mnuQuit_Click);
}

void Log::opened()
{
    Timer1.start();
    Timer2.start();
}

void Log::Timer1_Timer()
{
    namespace sf = startupfiles;
    const StartupHooks &hooks = startupHooks();
    QStringList damaged;
    auto file = [](const char *name) { return datafolder::filePath(QString::fromLatin1(name)); };

    // Caption, size, Service Mode until a login
    M1.VersionLogiciel = QStringLiteral("1.98");
    setWindowTitle(mainCaption(M1.VersionLogiciel));
    resize(twipsSize(13150, 10920));
    M1.ModeLogin = 1;
    // Data folder and its sub-folders
    M1.CheminDossier = datafolder::findDataFolder();
    const QStringList foldersMissing = datafolder::createSubFolders();
    // Software settings. A settings window loaded earlier by a main-window timer takes the new file too.
    const sf::Param4LogStartFile f1 = sf::loadParam4LogStart();
    if (f1.present || forms().isLoaded<ParamLogicielVB>())
        LectureParamLogStart();
    report(damaged, f1, file("Param4LogStart.ini"));
    // Parameter window (loaded hidden), special commands
    run(hooks.TitreListeParam);
    for (int le = 0; le < kLECount; ++le)
        M1.CdeSpeciale[le] = 0;
    // Temperature selector, trace grid, menus, alarm bookkeeping
    AffichageSelTemperature();
    run(hooks.clearParamLabel64);
    tracePanes().TracerGrilleEcran();
    mnuScroll->setChecked(true);
    mnuFunctions->menuAction()->setVisible(true);
    M1.CompteStopAlarme = 20;
    M1.QTHChoixLE = M1.SHTChoixLE = M1.SHTChoixCanal = 0;
    M1.VueIOActive = 0;
    // Schedule window (loaded hidden), restart counts, error list
    run(hooks.loadSelectionStart);
    for (int le = 0; le < kLECount; ++le)
        M1.NbRestartPlan[le] = 0;
    List4->clear();
    for (const QString &folder : foldersMissing)
        damaged << QStringLiteral("Folder cannot be created: ") + folder;
    // Power setpoints, schedule window position
    const sf::ConsignePW2File f2 = sf::loadConsignePW2();
    if (f2.present)
        VScroll1->setValue(f2.slider);
    report(damaged, f2, file("ConsignePW2.ini"));
    report(damaged, sf::loadAdressesFenetresStart(), file("AdressesFenetresStart.ini"));
    // Stop-code texts. The day's strip images were loaded with the schedule window above.
    texttables::fillStopCodeTexts();
    // LFC-2 and LFC-3 levels, QTH alarm choices, port table
    report(damaged, sf::loadLevelLFC2b(), file("Level.LFC2b.ini"));
    const sf::LevelLFC3bFile f5 = sf::loadLevelLFC3b();
    if (f5.present)
        run(hooks.setLevelLFC3, f5.text);
    report(damaged, f5, file("Level.LFC3b.ini"));
    const sf::StatusHalogenFile f6 = sf::loadStatusHalogen();
    if (f6.present)
        run(hooks.setStatusHalogen, f6);
    report(damaged, f6, file("StatusHalogen.ini"));
    report(damaged, sf::ensureParamComx2(), file("ParamComx2.ini"));
    // I/O row names
    texttables::ListeIO();
    // QTH and LFC alarm settings, NS.ini, TypeFile.ini; then what could not be read is listed
    sf::Scratch scratch;
    const sf::ConsigneFile f8 = sf::loadConsigne(scratch);
    if (f8.present)
        run(hooks.setConsigne, f8.VScroll1);
    report(damaged, f8, file("Consigne.ini"));
    const sf::ConsSliderLCFFile f9 = sf::loadConsSliderLCF(scratch);
    if (f9.present)
        run(hooks.setConsSliderLCF, f9);
    report(damaged, f9, file("ConsSliderLCF.ini"));
    report(damaged, sf::ensureNS(), file("NS.ini"));
    report(damaged, sf::ensureTypeFile(), file("TypeFile.ini"));
    for (const QString &line : damaged)
        List4->addItem(line);

    // From here a step that fails leaves its values and the next one runs.
    const sf::CocheSelectFile f12 = sf::loadCocheSelect();
    if (f12.Check2)
        settings()->Check2->setChecked(*f12.Check2 != 0);
    reportUnwritten(List4, f12, file("CocheSelect.ini"));
    reportUnwritten(List4, sf::loadCoefficients2(), file("Coefficients2.ini"));
    const sf::FileStep f14 = sf::checkStartHalogen();
    if (f14.present)
        Timer15.start();
    reportUnwritten(List4, f14, file("StartHalogen.ini"));
    reportUnwritten(List4, sf::ensureHisto(), file("Histo.txt"));
    const sf::ParamStFile f16 = sf::loadParamSt();
    if (f16.labels)
        run(hooks.setParamLabels, *f16.labels);
    reportUnwritten(List4, f16, file("ParamSt.ini"));
    reportUnwritten(List4, passwords::ensurePasswordFile(), passwords::passwordFile());
    const sf::SHTConsigneFile f18 = sf::loadSHTConsigne(scratch);
    if (f18.VScroll1)
        run(hooks.setSHTConsigne, *f18.VScroll1);
    reportUnwritten(List4, f18, file("SHTConsigne.ini"));
    const sf::SHTPCStatusHalFile f19 = sf::loadSHTPCStatusHal();
    if (f19.present)
        run(hooks.setSHTPCStatusHal, f19);
    reportUnwritten(List4, f19, file("SHTPCStatusHal.ini"));

    // Activated rows; the settings window is loaded by now
    ActivDesacLgGraphique();
    ParamLogicielVB *s = settings();
    // Start password: locked until a login.
    if (s->Check18->isChecked()) {
        for (QAction *a : {mnuParameterVB, mnuParameters, mnuCodeError, mnuHalogen, mnuTestMateriel, mnuVdesParam,
                           mnuCoeff, mnuhisto})
            a->setEnabled(false);
        Picture6[0]->hide();
        Picture6[1]->hide();
        CopiePWSlider->hide();
    }
    // Final settings of the main window
    M1.ScrollArrete = 0;
    for (QLabel *l : Label79)
        setBackColor(l, vbColor(0xFFC0C0));
    sf::rereadConsignePW2();
    // LE1 is selected from the start, and the status line and the slider say so; the editor
    // names no LE until the operator chooses one.
    choisirLE(1, ChoixLE::Depart);
    for (int le = 0; le < kLECount; ++le)
        Label15[le]->setText(QString::number(M1.ConsignePW[le] * 10));
    texttables::fillParamRangeTexts();
    Picture1->cls();
    resetLinkState();
    // Connect/Disconnect in 3 s; the start-up runs once
    Timer62.start();
    Timer1.stop();
}

void Log::Timer13_Timer()
{
    if (Text1->isVisible())
        Text1->setFocus();
    Timer13.stop();
}

void Log::Timer15_Timer()
{
    if (startupfiles::readStartHalogen() == 1) {
        setBackColor(CommHalOperator, vbColor(0x80C0FF));
        CommHalOperator->setText(QStringLiteral("QTH-Stop"));
        M1.QTHActif = 1;
        CommHalOperator->show();
        for (int le = 0; le < 6; ++le)
            M1.CdeQTH[le] = 1;
    }
    Timer15.stop();
}

void Log::Timer62_Timer()
{
    ActiveDesactiveRS232->setEnabled(true);
    ActiveDesactiveRS232->setText(QStringLiteral("Connect/Disconnect"));
    setBackColor(ActiveDesactiveRS232, vbColor(0x4DFF6B));
    Timer62.stop();
}

void Log::mnuQuit_Click() { quitProgram(); }
