#pragma once
#include "platform/seriallink.h"
#include "windows/colours.h"
#include "windows/forms.h"
#include "files/writefailures.h"
#include "link/seriallinkport.h"
#include "link/speedtexts.h"
#include "platform/picture.h"
#include "windows/textpicture.h"
#include "shell/tracepanes.h"
#include "windows/windowplace.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <cstdint>

class BackgroundJobs;

template <typename T>
using Row8 = std::array<T *, 8>;

// The main window: light-engine table, trace picture, status line, temperature gauge,
// power panel, lists, I/O view and menus. Control positions are in twips inside the
// client area below the menu bar.
class Log : public Form {
    Q_OBJECT
public:
    explicit Log(QWidget *parent = nullptr);
    void load() override;
    // The login panel covers what it must; "Stop All LE" above it stays, and a start is refused.
    UnderLock underLock() const override { return UnderLock::Open; }

    // The area below the menu bar that holds every control.
    QWidget *client() const { return client_; }

    // Light-engine table: row i (LE i+1) is the container Picture5[i]; its cells share the index.
    Row8<QWidget> Picture5{};
    Row8<QLabel> Label26{}; // name "LE1".."LE8"; its back colour is the row state
    Row8<QLabel> Label28{}; // "S": sulphur lamp
    Row8<QLabel> Label21{}; // Ready
    Row8<QLabel> Label39{}; // Version
    Row8<QLabel> Label24{}; // Phase
    Row8<QLabel> Label11{}; // Step
    Row8<QLabel> Label31{}; // LPC
    Row8<QLabel> Label32{}; // LFC
    Row8<QLabel> Label33{}; // VIS
    Row8<QLabel> Label34{}; // IR
    Row8<QLabel> Label35{}; // RH
    Row8<QLabel> Label40{}; // MAT
    Row8<QLabel> Label41{}; // SHT
    Row8<QLabel> Label15{}; // PWR in
    Row8<QLabel> Label37{}; // LFC2
    Row8<QLabel> Label42{}; // LFC3
    Row8<QLabel> Label44{}; // LFC-2 reference "[n]"

    // Column headers (y 840) and the second header line above the LFC-2 group (y 600).
    QLabel *Label27 = nullptr, *Label74 = nullptr, *Label19 = nullptr, *Label71 = nullptr, *Label73 = nullptr;
    QLabel *Label6 = nullptr, *Label13 = nullptr, *Label8 = nullptr, *Label10 = nullptr, *Label12 = nullptr;
    QLabel *Label20 = nullptr, *Label23 = nullptr, *Label17 = nullptr;
    QLabel *Label36 = nullptr, *Label38 = nullptr, *Label43 = nullptr;
    QLabel *Label46 = nullptr, *Label47 = nullptr, *Label48 = nullptr;

    // Button bar
    QPushButton *ActiveDesactiveRS232 = nullptr; // Connect/Disconnect
    QPushButton *StartAllLE = nullptr;
    QPushButton *StoptAllLE = nullptr;
    QWidget *Picture3 = nullptr; // holds Label55 "Datalogger"
    QLabel *Label55 = nullptr;
    QPushButton *CommHalOperator = nullptr; // QTH button

    // Trace picture (drawn by the trace panes).
    Picture *Picture13 = nullptr; // the eight trace panes

    // Status line above the trace picture
    QLabel *Label5 = nullptr; // "Step = n"
    QLabel *Label7 = nullptr; // "Ph = n"
    QLabel *Label66 = nullptr; // selected LE
    QLabel *Label25 = nullptr; // clock

    // Rest boxes under the trace picture
    std::array<TextPicture *, 8> Picture4{};

    QListWidget *List3 = nullptr; // port messages
    QListWidget *List4 = nullptr; // error list: stop codes and alarms

    // Temperature panel
    QLabel *Label70 = nullptr; // "Temperature"
    TextPicture *Picture1 = nullptr; // the bar, 3870 twips high
    QLabel *Label45 = nullptr; // band Label45(0), red
    QWidget *Picture9 = nullptr; // red band of the short (water-cooling) scale
    QWidget *Picture2 = nullptr; // band Picture2(2), orange
    QWidget *Picture8 = nullptr; // green &HC000 band
    QWidget *Picture7 = nullptr; // green &HFF00 band
    std::array<QLabel *, 10> Label79{}; // scale, from the bottom
    // Scale ticks, top to bottom (the items of their design arrays named in brackets)
    QWidget *Line15 = nullptr; // Line15(0)
    QWidget *Line6 = nullptr; // Line6(0)
    QWidget *Line7 = nullptr; // Line7(0)
    QWidget *Line3 = nullptr; // Line3(0)
    QWidget *Line17 = nullptr; // Line17(0)
    QWidget *Line11 = nullptr;
    QWidget *Line2 = nullptr; // Line2(0)
    QWidget *Line1 = nullptr; // Line1(2)
    QWidget *Line9 = nullptr; // Line9(0)
    QWidget *Line8 = nullptr; // Line8(0)
    QLabel *Label68 = nullptr; // value
    std::array<QWidget *, 2> Picture6{}; // MAT / SHT selector
    QLabel *Label72 = nullptr; // "MAT" on Picture6(0)
    QLabel *Label75 = nullptr; // "SHT" on Picture6(1)

    // Power panel
    QLabel *Label76 = nullptr; // "LE Power"
    QScrollBar *VScroll1 = nullptr; // 130 at the top, 30 at the bottom
    QLabel *Label3 = nullptr; // setpoint times 10
    QPushButton *PWIndividuel = nullptr; // "Single LE"
    QPushButton *CopiePWSlider = nullptr; // "Set All LE"

    TextPicture *Picture22 = nullptr; // I/O view
    QWidget *Picture12 = nullptr; // login panel
    QWidget *Picture10 = nullptr; // cover during the login
    Picture *Picture15 = nullptr; // wait bar of the restart watchdogs, hidden at load

    // Menu bar
    QMenuBar *MenuBar = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuStartperatorMode = nullptr, *mnuStartServMode = nullptr, *mnuQuit = nullptr;
    QMenu *mnuFunctions = nullptr;
    QAction *mnuParameterVB = nullptr, *mnuligne9 = nullptr;
    QMenu *mnuAlarm = nullptr;
    QAction *mnuAlarmHalogen = nullptr, *mnuAlarmPlateau = nullptr, *mnuAlarmLFC = nullptr, *mnuStopAlarm = nullptr;
    QAction *mnulg27 = nullptr, *mnuAD = nullptr;
    QAction *mnuligne10 = nullptr, *mnuParameters = nullptr, *mnuVdesParam = nullptr, *mnuTestMateriel = nullptr;
    QAction *mnuCoeff = nullptr, *mnuArdwUptime = nullptr, *mnuEspion = nullptr, *mnuligne23 = nullptr;
    QAction *mnuRegulateActive = nullptr, *MnuResetMagDrive = nullptr, *mnuligne22 = nullptr;
    QAction *mnuIOListData = nullptr, *mnuLg5 = nullptr, *mnuDataloggerLecture = nullptr, *mnuLg6 = nullptr;
    QAction *mnuCodeError = nullptr, *mnuhisto = nullptr, *mnuLg8 = nullptr;
    QAction *mnuHalogen = nullptr, *mnuSHTFenetre = nullptr, *mnuLfcControlAlarm = nullptr;
    // Pop-up menus (never shown in the bar)
    QMenu *mnuFonctions = nullptr; // trace picture
    QAction *mnuScroll = nullptr, *mnuAutoSaveScreen = nullptr, *mnuFrozen = nullptr, *mnuTraceSHT = nullptr;
    QAction *mnuClearScreen = nullptr, *mnuClearScreenAll = nullptr;
    QAction *mnuMultiEcran = nullptr, *mnuMonoEcran = nullptr, *mnuDatalogger = nullptr;
    QAction *mnuStopLEx = nullptr, *mnuEraseListe4 = nullptr, *mnuCancel = nullptr;
    PaneMenu paneMenu; // the same items, as the trace panes take them
    QMenu *mnuFuncPict22 = nullptr; // I/O view
    QAction *mnuRFStamptoPC = nullptr, *mnuRFPCtoStamp = nullptr;
    QMenu *mnuMListe = nullptr; // run mode of an LE
    QAction *MListeNormal = nullptr, *MListeSymetrique = nullptr, *MListeAsymetrique = nullptr;
    QAction *MListePlanning = nullptr, *MListeStop = nullptr, *MListeStartAllLE = nullptr, *MListeStopAllLE = nullptr;

    // "Ready" time-outs of LE1..LE8 (one-shot).
    QTimer Timer30, Timer31, Timer32, Timer33, Timer34, Timer35, Timer50, Timer66;
    // The ready time-out of the LE with index j.
    QTimer &readyTimer(int j);

    QTimer Timer3; // one-second refresh (10 ms for the first tick)
    QTimer Timer8; // clock texts
    QTimer Timer12; // status line, I/O view, no-communication watchdog
    QTimer Timer56; // QTH controls
    QTimer Timer64; // clicked row label back to button face (one-shot)

    // --- Start-up, login and quit (startup.cpp, login.cpp, quit.cpp) ---
    QTimer Timer1; // the start-up, 100 ms after the window opens, once
    QTimer Timer2; // shows the login panel 200 ms after each switching on
    QTimer Timer13; // focus of the password box, 30 ms after the panel is shown
    QTimer Timer15; // restores the QTH button 20 s after the start-up
    QTimer Timer62; // enables Connect/Disconnect 3 s after the start-up
    // Login panel Picture12
    QLabel *Label2 = nullptr; // Label2(1) "KORVA"
    QLabel *Label29 = nullptr; // Label29(6) customer name
    QLabel *Label30 = nullptr; // Label30(6) "Password :"
    QLineEdit *Text1 = nullptr; // password box
    QPushButton *QuitteProg = nullptr; // "Quitt"
    QPushButton *OkStart = nullptr; // "Validation"
    QWidget *Picture14 = nullptr; // the hidden box
    // Arms the start-up and the login timers: the program calls it as it opens the window.
    void opened();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer13_Timer();
    void Timer15_Timer();
    void Timer62_Timer();
    void OkStart_Click();
    void Picture14_Click();
    void QuitteProg_Click();
    void mnuStartperatorMode_Click();
    void mnuQuit_Click();
    void AffichageEcranPrincipal(int mode);
    // From a User Mode login until a Service Mode one; the start password is locked meanwhile.
    bool userLoginInForce() const { return userLogin_; }
    // From a validation until its password is checked: the panel takes no second one meanwhile.
    bool checkingPassword() const { return checkingPassword_; }
    // --- end of start-up, login and quit ---

    // Tick handlers (tests call them directly).
    void Timer3_Timer();
    void Timer8_Timer();
    void Timer12_Timer();
    void Timer56_Timer();
    void Timer64_Timer();

    void ActivDesacLgGraphique();
    void LargeurScreen(int n);
    // The I/O view stands right of the power panel (11400 to 12960), wide enough for its
    // longest row; the window widens to hold it.
    static constexpr int kGaucheVueIO = 13080;
    static constexpr int kLargeurVueIO = 4800;
    static constexpr int kLargeurAvecVueIO = kGaucheVueIO + kLargeurVueIO + 120;
    // After a login: the power panel whole, as at start.
    static constexpr int kLargeurApresLogin = 13150;
    void AffichageSelTemperature();

    // Clicks of the window's controls
    void Label6_Click();
    void Label13_Click();
    void Label8_Click();
    void Label72_Click();
    void Label75_Click();
    void Picture6_Click(int index);
    void Label37_MouseDown(int index, int button, QPointF twips);
    // The row click: selects the LE of row `index`, repairs the setpoint file, prepares the
    // run-mode menu and, for the left button alone, pops it up.
    void Label26_MouseDown(int index, int button);
    void Label42_MouseDown(int index, int button, QPointF twips);
    void Picture22_MouseDown(int button);

    // Menu items of this window
    void mnuParameterVB_Click();
    void mnuParameters_Click();
    void mnuVdesParam_Click();
    void mnuTestMateriel_Click();
    void mnuCoeff_Click();
    void mnuArdwUptime_Click();
    void mnuEspion_Click();
    void mnuDataloggerLecture_Click();
    void mnuCodeError_Click();
    void mnuhisto_Click();
    void mnuDatalogger_Click();
    void mnuEraseListe4_Click();
    void mnuIOListData_Click();
    void mnuRFStamptoPC_Click();
    void mnuRFPCtoStamp_Click();

    // ---- Serial ports of LE1..LE8 and the link watchdog (ports.cpp) ----
    SerialLink MSComm1, MSComm2, MSComm3, MSComm4, MSComm5, MSComm6, MSComm7, MSComm8;
    // Each LE's frame handler on its port; declared after the ports, so gone before them.
    std::array<std::unique_ptr<SerialLinkPort>, 8> framePorts_;
    // The port of the LE with index j.
    SerialLink &comPort(int j);
    QTimer Timer46; // maintenance menu items follow the opened ports, 50 ms
    QTimer Timer57; // link check, 2000 ms, one-shot
    QTimer Timer58; // re-open, 1000 ms, one-shot
    QTimer Timer59; // "Re-test" note, 2500 ms, one-shot
    QTimer Timer60; // link-check list cleared, 5000 ms, one-shot
    void ActiveDesactiveRS232_Click();
    // Opens the ports of the activated LEs, closes the others, arms the link check.
    void ActivationCOM();
    // A new confirmation of the port table: each failing port is reported once again.
    void forgetOpenFailures();
    void Timer46_Timer();
    void Timer57_Timer();
    void Timer58_Timer();
    void Timer59_Timer();
    void Timer60_Timer();

protected:
    void showEvent(QShowEvent *e) override;
    // Refused: the program ends through Quit or the login panel, never by this window closing.
    void closeEvent(QCloseEvent *e) override;

private:
    void buildTable();
    void buildAreas();
    void buildTemperaturePanel();
    void buildMenus();
    void stackCover();
    void drawIoList(int le);
    void watchLinks();
    void showTemperature(int le);
    void buildLogin(); // login.cpp
    // Checks the typed text against each stored item away from the event loop (each check is
    // slow on purpose), then gives `done` which of them it matches.
    void checkPassword(const QString &typed, const QStringList &stored, std::function<void(QList<bool>)> done);
    void loginChecked(bool user, bool service, bool locked);
    void serviceByHiddenBox();
    void connectStartup(); // startup.cpp

    QWidget *client_ = nullptr;
    bool centred_ = false;
    bool userLogin_ = false;
    bool checkingPassword_ = false;
    BackgroundJobs *passwordChecks_ = nullptr; // login.cpp
    TruePlace *truePlace_ = new TruePlace(this);

    // ---- Serial ports (ports.cpp) ----
    void setupPorts();
    void markPortClosed(int j);
    void portLost(int j);
    void reportPortProblem(const QString &text);
    std::array<bool, 8> openFailureShown_{}; // since the last confirmation of the port table
    std::array<bool, 8> portNumberSet_{}; // a port number was applied once
    WriteFailures nonEcrits_;
};


// The colours of one row of the light-engine table, as the one-second refresh leaves them.
struct RowColours {
    QColor name; // Label26
    QColor phase; // Label24
    std::uint8_t keep = 0; // GarderCouleurLigne
};
// One refresh of a row's colours for the LE's phase.
RowColours refreshRowColours(std::uint8_t phase, RowColours row);

// The run-mode menu for one LE's row of ModeLE: check marks and enabled items, in the
// menu's order (normal, symmetric, asymmetric, planing, Stop, Start All LE, Stop All LE).
struct RunModeMenuState {
    std::array<bool, 7> checked{};
    std::array<bool, 7> enabled{};
};
RunModeMenuState runModeMenuState(const std::array<std::uint8_t, 9> &modeRow);

// One row of the I/O view: field i with value v, its name and the speed text p.
QString ligneIO(int i, int v, const QString &name, const QString &p);
