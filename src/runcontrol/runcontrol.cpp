#include "runcontrol/runcontrol.h"

#include "link/framecodec.h"
#include "link/framehandler.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/drivec.h"
#include "platform/operatorlock.h"
#include "platform/textfile.h"
#include "runcontrol/runtexts.h"
#include "files/activitylog.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/textpicture.h"
#include "windows/mousedown.h"
#include "state/softwaresettings.h"
#include "windows/ending.h"
#include "windows/waitbar.h"
#include "state/module1.h"
#include "state/runcommand.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {
const QColor kGreen = vbColor(vb::Green);
const QColor kGrey = vbColor(vb::Grey);
const QColor kMagenta = vbColor(0xFF00FF);
const QColor kLightOrange = vbColor(0x80C0FF);
const QColor kPaleGrey = vbColor(0xE0E0E0);

// The rest countdowns of the eight light engines.
constexpr QTimer RunControl::*kRepos[8] = {&RunControl::Timer36, &RunControl::Timer37, &RunControl::Timer38,
                                           &RunControl::Timer39, &RunControl::Timer40, &RunControl::Timer41,
                                           &RunControl::Timer53, &RunControl::Timer69};

QString dataPath(const char *fichier)
{
    return drivec::toLocal(M1.CheminDossier + QStringLiteral("\\") + QString::fromLatin1(fichier));
}

// Rewrites a settings file of the data folder; a failure is told once in the error list,
// until the file is written again.
bool writeDataFile(const char *fichier, const QStringList &lignes)
{
    const QString chemin = dataPath(fichier);
    const bool ecrit = textfile::writeWhole(chemin, lignes);
    if (textfile::failureToTell(chemin, ecrit))
        reportInRed(QStringLiteral("Settings file cannot be written: ") +
                    datafolder::filePath(QString::fromLatin1(fichier)));
    return ecrit;
}

RunControl *loadedRunControl()
{
    if (!mainView().loaded())
        return nullptr;
    return mainView().host()->findChild<RunControl *>(QString(), Qt::FindDirectChildrenOnly);
}
// Calls a routine of the main window's run control; nothing without a main window.
template <typename... P, typename... A>
void withRunControl(void (RunControl::*routine)(P...), A &&...args)
{
    if (RunControl *r = attachRunControl(mainView().host()))
        (r->*routine)(std::forward<A>(args)...);
}
QAction *menuEntry(MainMenuItem m) { return mainView().menuItem(m); }
QScrollBar *powerSlider() { return static_cast<QScrollBar *>(mainView().control(MainControl::PowerSlider)); }
QPushButton *mainButton(MainControl c) { return static_cast<QPushButton *>(mainView().control(c)); }
} // namespace

namespace {
void installRunStopEffects()
{
    installStopEffects([](int j, StopKind kind) { withRunControl(&RunControl::applyStopEffects, j, kind); });
}
} // namespace

RunHooks &runHooks()
{
    static RunHooks hooks;
    return hooks;
}

RunControl::RunControl(QObject *host) : QObject(host)
{
    installRunStopEffects();
    for (int j = 0; j < 8; ++j)
        restTimer(j).setInterval(1000);
    Timer16.setInterval(1000);
    Timer44.setInterval(200);
    Timer45.setInterval(2000);
    Timer47.setInterval(300);
    Timer48.setInterval(1000);
    Timer55.setInterval(1500);
    Timer63.setInterval(30000);
    for (QTimer *t : {&Timer16, &Timer44, &Timer45, &Timer47})
        t->setTimerType(Qt::PreciseTimer);

    for (int j = 0; j < 8; ++j)
        connect(&restTimer(j), &QTimer::timeout, this, [this, j] { restTick(j); });
    connect(&Timer16, &QTimer::timeout, this, &RunControl::Timer16_Timer);
    connect(&Timer44, &QTimer::timeout, this, &RunControl::Timer44_Timer);
    connect(&Timer45, &QTimer::timeout, this, &RunControl::Timer45_Timer);
    connect(&Timer47, &QTimer::timeout, this, &RunControl::Timer47_Timer);
    connect(&Timer48, &QTimer::timeout, this, &RunControl::Timer48_Timer);
    connect(&Timer55, &QTimer::timeout, this, &RunControl::Timer55_Timer);
    connect(&Timer63, &QTimer::timeout, this, &RunControl::Timer63_Timer);
    connect(powerSlider(), &QScrollBar::valueChanged, this, &RunControl::VScroll1_Change);
    connect(mainButton(MainControl::SingleLE), &QPushButton::clicked, this, &RunControl::PWIndividuel_Click);
    connect(mainButton(MainControl::SetAllLE), &QPushButton::clicked, this, &RunControl::CopiePWSlider_Click);
    onClick(mainView().control(MainControl::PowerLabel), [this] { Label17_Click(); });
    connect(mainButton(MainControl::QthButton), &QPushButton::clicked, this, &RunControl::CommHalOperator_Click);
    connect(menuEntry(MainMenuItem::RegulateActive), &QAction::triggered, this, &RunControl::mnuRegulateActive_Click);
    connect(menuEntry(MainMenuItem::ResetMagDrive), &QAction::triggered, this, &RunControl::MnuResetMagDrive_Click);

    setBackColor(mainButton(MainControl::QthButton), kPaleGrey);
    setBackColor(mainButton(MainControl::SetAllLE), kPaleGrey);
}

RunControl *attachRunControl(QObject *host)
{
    if (!host)
        return nullptr;
    if (auto *rc = host->findChild<RunControl *>(QString(), Qt::FindDirectChildrenOnly))
        return rc;
    auto *rc = new RunControl(host);
    rc->Timer47.start();
    return rc;
}

void wireRunControl()
{
    installRunStopEffects();
    // The frame handlers arm the rest countdowns, the stop-all sequencer and the transfer
    // note of the main window that is loaded.
    LinkHooks &link = linkHooks();
    link.armRestTimer = [](int j) {
        if (RunControl *r = loadedRunControl())
            r->armRestTimer(j);
    };
    link.armStopAll = [] {
        if (RunControl *r = loadedRunControl())
            r->armStopAll();
    };
    link.armTransferNote = [](int j, Transfer done) {
        if (RunControl *r = loadedRunControl())
            r->armTransferNote(j, done);
    };
}

RunControl *runControl() { return attachRunControl(mainView().host()); }

// Without a main window there is no run control: a routine does nothing, a start is refused.
namespace {
StartOutcome refuse(const StartDone &fin)
{
    if (fin)
        fin(StartOutcome::Refused);
    return StartOutcome::Refused;
}
} // namespace

StartOutcome StartLERoutine(int LE, StartDone fin)
{
    RunControl *r = runControl();
    return r ? r->StartLERoutine(LE, std::move(fin)) : refuse(fin);
}
StartOutcome StartLERoutine(const OperatorStart &start, int LE, StartDone fin, Telling telling)
{
    RunControl *r = runControl();
    return r ? r->StartLERoutine(start, LE, std::move(fin), telling) : refuse(fin);
}
StartOutcome LectParamStampLE(int k, std::function<bool()> wanted, StartDone fin)
{
    RunControl *r = runControl();
    return r ? r->LectParamStampLE(k, std::move(wanted), std::move(fin)) : refuse(fin);
}
StartOutcome runAndRead(const OperatorStart &start, int j, RunControl::Cycle cycle, StartDone fin)
{
    RunControl *r = runControl();
    return r ? r->runAndRead(start, j, cycle, std::move(fin)) : refuse(fin);
}
StartOutcome runAndRead(int j, StartDone fin, Telling telling)
{
    RunControl *r = runControl();
    return r ? r->runAndRead(j, std::move(fin), telling) : refuse(fin);
}
bool startRefusedAndTold(int j)
{
    RunControl *r = runControl();
    return !r || r->refusedAndTold(j);
}
bool commandRun(int j)
{
    RunControl *r = runControl();
    return r && r->commandRun(j);
}
void StopLERoutine(int LE) { withRunControl(&RunControl::StopLERoutine, LE); }
void openGate(const OperatorStart &start, int j) { withRunControl(&RunControl::openGate, start, j); }
void armGate(int j) { withRunControl(&RunControl::armGate, j); }
void startByOperator(const OperatorStart &start, int j)
{
    withRunControl(&RunControl::startByOperator, start, j, RunControl::Cycle::End);
}
void endAutomaticRuns(int j) { withRunControl(&RunControl::endAutomaticRuns, j); }
void runAllByOperator(const OperatorStart &start) { withRunControl(&RunControl::runAllByOperator, start); }

QTimer &RunControl::restTimer(int j) { return this->*kRepos[j]; }

bool RunControl::portIsOpen(int j) const { return lePortOpen(j); }

void logLine(const QString &text)
{
    M1.TexteHisto = text;
    WriteHisto();
    M1.CodeHisto = QStringLiteral("0");
}

bool lePortOpen(int j)
{
    if (j < 0 || j >= 8)
        return false;
    return mainView().portOpen(j);
}

// ---- Start and stop of one light engine ----

StartOutcome RunControl::StartLERoutine(int LE, StartDone fin)
{
    return beginStart(nullptr, LE, std::move(fin), Telling::Silent);
}
StartOutcome RunControl::StartLERoutine(const OperatorStart &start, int LE, StartDone fin, Telling telling)
{
    return beginStart(&start, LE, std::move(fin), telling);
}

// StartLERoutine: the alarm bookkeeping, then the start itself.
StartOutcome RunControl::beginStart(const OperatorStart *start, int LE, StartDone fin, Telling telling)
{
    menuEntry(MainMenuItem::AlarmHalogen)->setText(QStringLiteral("QTH-Lamps"));
    menuEntry(MainMenuItem::AlarmPlateau)->setText(QStringLiteral("SHT (KORVA and PC)"));
    menuEntry(MainMenuItem::AlarmLfc)->setText(QStringLiteral("LFC"));
    menuEntry(MainMenuItem::StopAlarm)->setText(QStringLiteral("Stop Alarm"));
    if (LE == 0)
        return refuse(fin);
    // A start the gate refuses is no start: the alarm bookkeeping stays as it is.
    if (LE >= 1 && LE <= 8 && !gateOpen(LE - 1))
        return refuse(fin);

    M1.AlarmeSHTPCVue = 0;
    for (int c = 0; c < 4; ++c)
        M1.AlarmeQTHVue[std::size_t(c)] = 0;
    M1.AlarmeLFCVueLE.fill(0);
    M1.AlarmeSHTVueLE.fill(0);
    // A stop is logged once: the flags that say so are cleared by the run command 1 of the
    // next run (`commandRun`), not by a start that may be refused.
    for (int j = 0; j < 6; ++j)
        M1.StopAlarmeLoggee[std::size_t(j)] = 0;
    if (LE >= 1 && LE <= 8)
        for (auto &code : M1.ErreurSignalee)
            code[std::size_t(LE - 1)] = 0;

    if (runHooks().loadAlarmWindows)
        runHooks().loadAlarmWindows();
    if (runHooks().discardReadBack)
        runHooks().discardReadBack();

    return starts_.click(LE - 1, start, telling, {}, std::move(fin));
}

StartOutcome RunControl::LectParamStampLE(int k, std::function<bool()> wanted, StartDone fin)
{
    return starts_.click(k - 1, nullptr, Telling::Silent, std::move(wanted), std::move(fin));
}

StartOutcome RunControl::runAndRead(const OperatorStart &start, int j, Cycle cycle, StartDone fin)
{
    // Checked before the operator's start is recorded: a refused click changes nothing.
    if (!starts_.accepts(j, StartUnit::Source::Operator))
        return starts_.refuse(j, Telling::Told, fin);
    // The operator's start comes first, so that the start it supersedes knows it; its checks
    // passed just now, so its 1 follows.
    startByOperator(start, j, cycle);
    return starts_.click(j, &start, Telling::Told, {}, std::move(fin), [this, &start, j] {
        runCommands().operatorStartNow(start, j);
        newRun(j);
        return true;
    });
}

StartOutcome RunControl::runAndRead(int j, StartDone fin, Telling telling)
{
    return starts_.click(j, nullptr, telling, {}, std::move(fin), [this, j] { return commandRun(j); });
}

bool RunControl::refusedAndTold(int j)
{
    if (starts_.accepts(j, StartUnit::Source::Operator))
        return false;
    starts_.refuse(j, Telling::Told, {});
    return true;
}

// ---- The gate of the automatic starts and the end of an automatic run ----

void RunControl::openGate(const OperatorStart &start, int j)
{
    if (j >= 0 && j < 8) {
        gate_[std::size_t(j)] = true;
        armedOnly_[std::size_t(j)] = false;
        runCommands().operatorStart(start, j);
    }
}

void RunControl::armGate(int j)
{
    if (j < 0 || j >= 8)
        return;
    const auto i = std::size_t(j);
    if (!gate_[i])
        armedOnly_[i] = true;
    gate_[i] = true;
}

void RunControl::startByOperator(const OperatorStart &start, int j, Cycle cycle)
{
    if (j < 0 || j >= 8)
        return;
    gate_[std::size_t(j)] = true;
    armedOnly_[std::size_t(j)] = false;
    runCommands().operatorStart(start, j);
    if (cycle == Cycle::End && runHooks().endSymmetricCycle)
        runHooks().endSymmetricCycle(j);
}

void RunControl::runAllByOperator(const OperatorStart &start) { runCommands().operatorStartNow(start, 8); }

bool RunControl::commandRun(int j)
{
    // The run commands hold the rule: a closed gate is a stop since the operator's start.
    if (j < 0 || j >= 8 || !runCommands().automaticStart(j))
        return false;
    newRun(j);
    return true;
}

// A new run: its stop is not logged yet.
void RunControl::newRun(int j) { M1.OffLogge[std::size_t(j)] = 0; }

void RunControl::endAutomaticRuns(int j)
{
    if (j < 0 || j >= 8)
        return;
    runCommands().endRuns(j);
    clearRuns(j);
}

void RunControl::clearRuns(int j)
{
    const auto i = std::size_t(j);
    gate_[i] = false;
    // Normal and all-engines restart watchdog, and the LE's timed run.
    M1.DureeDemandee[i] = 0;
    M1.LEDureeActive[i] = 0;
    M1.DureeToutes[i] = 0;
    M1.AttenteRestart[i] = 0;
    // Symmetric watchdog (its minute timer is the schedule's).
    M1.SurveillanceSym[i] = 0;
    // Window schedules: an open window's close step still sends its stop at the next tick.
    M1.SurveillanceAsym[i] = 0;
    M1.AsymActif[i] = 0;
    M1.SurveillancePlan[i] = 0;
    M1.PlanActif[i] = 0;
    // LE1's light control restarts only what it stopped itself.
    M1.ArretAutoLumiere[i] = 0;
    // The collective start passes over it (its gate is closed); the schedule's timers.
    if (runHooks().endScheduleRun)
        runHooks().endScheduleRun(j);
    waitbar::cacherPour(j);
}

void RunControl::StopLERoutine(int LE) { stopLE(LE - 1, StopKind::StopItem); }

void RunControl::applyStopEffects(int j, StopKind kind)
{
    if (j < 0 || j >= 8)
        return;
    const StopRule r = stopRule(kind);
    if (r.endsCollective && collectiveStartUnderway)
        collectiveStartStopped = true;
    if (r.endsRuns)
        clearRuns(j);
    if (r.le1LightOff && j == 0)
        M1.EtatOnOffLFC3 = 0;
    if (r.timedRunOff)
        M1.OpDureeAffichage[std::size_t(j)] = 0;
    // The port at the stop decides: its line now, or the warning once the operation that
    // gave the stop is over.
    if (r.line == StopLine::Stop && !portIsOpen(j)) {
        if (r.warnClosed)
            warnClosedPort(j, r);
        return;
    }
    writeStopLine(j, r);
}

// The commands go out first: the QTH lamps now, the box after the operation (the collective
// stop's loop, the tick, the frame) so it holds no LE's stop. One box for all the ports it
// found closed.
void RunControl::warnClosedPort(int j, const StopRule &r)
{
    if (r.qthOff)
        qthLampsOff();
    // A stop the operator has started the LE over since needs no warning any more; a start
    // refused (for the closed port, say) gives no 1, so its stop still stands and is told.
    Dialogs::warnAfterOperation(QStringLiteral("COMx unactivated"), QStringLiteral(" Warning!"),
                                [j] { return runCommands().command(j) == 2; });
}

// A stop's line: only a stop that ends a run writes one (it found the LE running), and the
// stop-all pass and LE1's window close do not log a stop whose line is written already.
void RunControl::writeStopLine(int j, const StopRule &r)
{
    const auto i = std::size_t(j);
    const bool ran = runCommands().ranAtLastStop(j);
    // A window's close takes the place of its own 1 when no reply carried it (its line away):
    // that window got no run going.
    const bool windowRan = runCommands().ranAtLastStop(j, true);
    const auto ligneLE1 = [](const char *message) {
        M1.CodeHisto = QStringLiteral("0");
        ajouterLigneHisto(QStringLiteral("LE1") + QLatin1String(message));
    };
    const auto ligneOff = [j, i] {
        logLine(runtexts::offText(j + 1));
        M1.OffLogge[i] = 1;
    };
    switch (r.line) {
    case StopLine::None:
        return;
    case StopLine::Stop:
        M1.ConsigneLue[i][i] = 0;
        mainView().setCellColour(j, RowCell::Name, kButtonFace);
        if (ran)
            ligneOff();
        break;
    case StopLine::Alarm: {
        const bool active = softwareSettings().activated(j);
        if (active) {
            // No Normal or Symmetric watchdog restarts any LE now: a bar it showed goes.
            for (std::size_t m = 0; m < 8; ++m)
                M1.NbRestart[m] = 4;
            waitbar::cacher();
        }
        if (ran && M1.OffLogge[i] == 0 && active) {
            mainView().errorLine(runtexts::offText(j + 1), vbColor(vb::Orange));
            ligneOff();
        }
        mainView().setCellColour(j, RowCell::Name, kButtonFace);
        break;
    }
    case StopLine::Light:
        M1.ConsigneLue[i][i] = 0;
        ligneLE1("  Stop LE (auto)");
        break;
    case StopLine::Window:
        M1.ConsigneLue[i][i] = 0;
        if (j != 0) {
            if (windowRan)
                ligneOff();
            break;
        }
        // LE1's close tells its window's end also when its light control had stopped it.
        if ((windowRan || M1.ArretAutoLumiere[i] == 1) && M1.OffLogge[i] == 0)
            ligneLE1("  Stop LE (Porte_OFF)");
        M1.OffLogge[i] = 1;
        break;
    case StopLine::NameCell:
        if (r.givesStop)
            M1.ConsigneLue[i][i] = 0;
        mainView().setCellColour(j, RowCell::Name, kButtonFace);
        if (r.givesStop && windowRan)
            ligneOff();
        break;
    case StopLine::Setpoint:
        M1.ConsigneLue[i][i] = 0;
        break;
    }
    if (r.qthOff)
        qthLampsOff();
}

void RunControl::qthLampsOff()
{
    for (int m = 0; m < 6; ++m)
        M1.CdeQTH[std::size_t(m)] = 0;
    mainButton(MainControl::QthButton)->setText(QStringLiteral("QTH-Start"));
    setBackColor(mainButton(MainControl::QthButton), kButtonFace);
    M1.QTHActif = 0;
    writeStartHalogen(QStringLiteral("0"));
}

void RunControl::writeStartHalogen(const QString &valeur) { writeDataFile("StartHalogen.ini", {valeur}); }

// ---- Transfer note ----

void RunControl::armTransferNote(int j, Transfer done)
{
    if (done == Transfer::Read)
        starts_.answered(j);
    if (!Timer44.isActive())
        Timer44.start();
}

void RunControl::Timer44_Timer()
{
    // While the note is up, a new transfer brings no note of its own.
    const auto &show = runHooks().showTransferNote;
    if (show && !show())
        return;
    Timer45.start();
}

void RunControl::Timer45_Timer()
{
    if (runHooks().discardTransferNote)
        runHooks().discardTransferNote();
    Timer44.stop();
    Timer45.stop();
    starts_.noteClosed();
}

// ---- Rest countdowns ----

void RunControl::armRestTimer(int j)
{
    if (!restTimer(j).isActive())
        restTimer(j).start();
}

void RunControl::restTick(int j)
{
    const auto jj = std::size_t(j);
    TextPicture *box = mainView().restBox(j);
    if (M1.SecondesRepos[jj] == 0) {
        M1.SecondesRepos[jj] = 90;
        box->cls();
        setBackColor(box, kGrey);
        restTimer(j).stop();
        return;
    }
    --M1.SecondesRepos[jj];
    box->cls();
    box->filledBox(0, 0, 5430, 1695, kMagenta);
    box->setForeColor(Qt::white);
    // 8 points: at 10 the count and "sec." run past the 1095-twip box.
    QFont f = box->font();
    f.setPointSizeF(8);
    box->setFont(f);
    box->print(15, 19, runtexts::restText(M1.SecondesRepos[jj]));
}

// ---- Stop-all sequencer ----

void RunControl::armStopAll()
{
    // Arming during a pass lets the pass go on from where it is.
    if (!Timer16.isActive())
        Timer16.start();
}

void RunControl::Timer16_Timer()
{
    const std::size_t i = std::min<std::size_t>(M1.IndexStopAll, 7);
    // An alarm's stop stands, whatever was logged before: nothing automatic starts it again.
    stopLE(int(i), StopKind::AlarmPass);
    // One pass takes in all eight light engines, LE8 included.
    if (i < 7) {
        M1.IndexStopAll = u8(i + 1);
    } else {
        M1.IndexStopAll = 0;
        Timer16.stop();
    }
}

// ---- Power setpoints ----

void RunControl::VScroll1_Change()
{
    static_cast<QLabel *>(mainView().control(MainControl::PowerText))->setText(QString::number(powerSlider()->value() * 10));
    setBackColor(mainButton(MainControl::SingleLE), kButtonFace);
}

bool RunControl::ValeurPWPh5()
{
    const QString chemin = dataPath("ConsignePW2.ini");
    const auto lues = codec::powerSetpointsOf(chemin);
    std::array<i16, 8> fichier{};
    for (std::size_t m = 0; m < 8; ++m)
        fichier[m] = lues[m];
    const int k = M1.NumLESel;
    const int v = powerSlider()->value();
    if (k >= 1 && k <= 8)
        fichier[std::size_t(k - 1)] = i16(v);
    // A value the file does not hold would be taken back at the LE's next phase-5 entry:
    // nothing changes unless it is written.
    if (!writeDataFile("ConsignePW2.ini", runtexts::setpointLines(fichier)))
        return false;
    if (k >= 1 && k <= 8)
        M1.ConsignePWEnvoi[std::size_t(k - 1)] = u8(v);
    for (std::size_t m = 0; m < 8; ++m) {
        M1.ConsignePW[m] = fichier[m];
        mainView().setCellText(int(m), RowCell::PowerIn, QString::number(M1.ConsignePW[m] * 10));
    }
    return true;
}

void RunControl::PWIndividuel_Click()
{
    if (operatorlock::locked())
        return;
    if (ValeurPWPh5())
        setBackColor(mainButton(MainControl::SingleLE), kGreen);
}

void RunControl::CopiePWSlider_Click()
{
    if (operatorlock::locked())
        return;
    const int v = powerSlider()->value();
    std::array<i16, 8> fichier{};
    fichier.fill(i16(v));
    if (!writeDataFile("ConsignePW2.ini", runtexts::setpointLines(fichier)))
        return;
    for (std::size_t m = 0; m < 8; ++m) {
        M1.ConsignePW[m] = i16(v);
        M1.ConsignePWEnvoi[m] = u8(v);
        mainView().setCellText(int(m), RowCell::PowerIn, QString::number(v * 10));
    }
    setBackColor(mainButton(MainControl::SetAllLE), kGreen);
    Timer55.start();
}

void RunControl::Timer55_Timer()
{
    setBackColor(mainButton(MainControl::SetAllLE), kPaleGrey);
    Timer55.stop();
}

void RunControl::Label17_Click()
{
    const auto lues = codec::powerSetpointsOf(dataPath("ConsignePW2.ini"));
    for (std::size_t m = 0; m < 8; ++m) {
        mainView().setCellText(int(m), RowCell::PowerIn, QString::number(lues[m] * 10));
        M1.ConsignePW[m] = lues[m];
    }
}

// ---- QTH lamps, freeze, magdrive reset, supervisor ----

void RunControl::CommHalOperator_Click()
{
    QPushButton *bouton = mainButton(MainControl::QthButton);
    const bool allumer = M1.QTHActif == 0;
    // Switching the lamps off is a stop; switching them on waits for a login.
    if (allumer && operatorlock::locked())
        return;
    const QColor face = allumer ? kLightOrange : kButtonFace;
    for (std::size_t j = 0; j < 6; ++j) {
        if (!softwareSettings().activated(int(j)))
            continue;
        if (portIsOpen(int(j)))
            M1.CdeQTH[j] = allumer ? 1 : 0;
        setBackColor(bouton, face);
    }
    if (backColor(bouton) == face)
        writeStartHalogen(allumer ? QStringLiteral("1") : QStringLiteral("0"));
    bouton->setText(allumer ? QStringLiteral("QTH-Stop") : QStringLiteral("QTH-Start"));
    M1.QTHActif = allumer ? 1 : 0;
}

void RunControl::mnuRegulateActive_Click()
{
    if (operatorlock::locked()) {
        menuEntry(MainMenuItem::RegulateActive)->setChecked(Timer63.isActive());
        return;
    }
    for (std::size_t j = 0; j < 8; ++j)
        if (M1.PhaseLE[j] == 5) {
            M1.ArgCdeSpeciale[j] = 1;
            M1.CdeSpeciale[j] = 4;
            frozen_[j] = true;
        }
    menuEntry(MainMenuItem::RegulateActive)->setChecked(true);
    Timer63.start();
}

void RunControl::Timer63_Timer()
{
    // Every LE that this freeze froze is released, also one that has left phase 5.
    for (std::size_t j = 0; j < 8; ++j) {
        if (M1.PhaseLE[j] == 5 || frozen_[j]) {
            M1.ArgCdeSpeciale[j] = 0;
            M1.CdeSpeciale[j] = 4;
        }
        frozen_[j] = false;
    }
    menuEntry(MainMenuItem::RegulateActive)->setChecked(false);
    Timer63.stop();
}

void RunControl::MnuResetMagDrive_Click()
{
    if (operatorlock::locked())
        return;
    const int n = M1.NumLESel;
    if (n < 1 || n > 8)
        return;
    const auto j = std::size_t(n - 1);
    // A reset still pending for another LE ends now, so its command cannot stay behind.
    if (Timer48.isActive() && M1.LEResetMag != j)
        Timer48_Timer();
    const bool envoye = M1.PhaseLE[j] == 0 && portIsOpen(int(j)) && M1.IdentTrameLE[j] == 123;
    if (envoye) {
        // Argument 0: never a wear-counter erase or a freeze left from an earlier command.
        M1.ArgCdeSpeciale[j] = 0;
        M1.CdeSpeciale[j] = 4;
        M1.LEResetMag = u8(j);
        Timer48.start();
    }
    mainView().errorLine(runtexts::resetMagText(n, envoye), vbColor(envoye ? vb::Green : vb::Red));
}

void RunControl::Timer48_Timer()
{
    M1.CdeSpeciale[std::min<std::size_t>(M1.LEResetMag, 7)] = 0;
    Timer48.stop();
}

void RunControl::Timer47_Timer()
{
    const int k = M1.NumLESel;
    const bool selValide = k >= 1 && k <= 8;
    const auto j = std::size_t(selValide ? k - 1 : 0);
    const bool lue = selValide && M1.ConsigneLue[j][j] != 0;
    powerSlider()->setEnabled(lue);
    mainButton(MainControl::SingleLE)->setEnabled(lue);
    mainButton(MainControl::SetAllLE)->setEnabled(lue);

    QPushButton *qth = mainButton(MainControl::QthButton);
    const bool optionQTH = softwareSettings().qthOption();
    qth->setVisible(lue && optionQTH);
    if (M1.ModeLogin != 0) {
        if (!optionQTH)
            qth->hide();
        else if (selValide && (M1.PhaseLE[j] == 0 || M1.PhaseLE[j] == 6))
            qth->hide();
        else if (selValide && M1.PhaseLE[j] == 5)
            qth->show();
    }

    if (M1.TestRelaisQTH != 1) {
        bool tousAuRepos = true;
        for (std::size_t m = 0; m < 8; ++m)
            tousAuRepos = tousAuRepos && M1.PhaseLE[m] == 0;
        if (tousAuRepos) {
            for (std::size_t m = 0; m < 8; ++m) {
                M1.CdeQTH[m] = 0;
                M1.CdeRelaisAlarme[m] = 0;
            }
            if (runHooks().clearAlarmRelays)
                runHooks().clearAlarmRelays();
        }
    }
}
