#pragma once
// The schedule window: one row per light engine (name label, mode label, day strip, Start
// and Cancel buttons) on the scale area, the selection line, the Symmetric settings panel,
// the strip pop-up menu and the "File" menu. Loaded hidden at start-up, it stays loaded
// until the program ends: closing it only stores its position and hides it.

#include "platform/picture.h"
#include "windows/forms.h"
#include "files/writefailures.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <functional>
#include <set>

// What the schedule window opens of windows built elsewhere (unset: nothing).
struct ScheduleHooks {
    std::function<void()> showVisualiserImagesHMS; // "File" > "Visualiser", not modal
    std::function<void()> mnuOperationDuration; // the strip pop-up's "Operation duration"
};
ScheduleHooks &scheduleHooks();

class SelectionStart : public Form {
    Q_OBJECT
public:
    explicit SelectionStart(QWidget *parent = nullptr);
    // The images it handed over are written before it goes.
    ~SelectionStart() override;

    // Heights of the window in twips: from start-up, and from the first opening on.
    static constexpr int kHauteurChargement = 9105;
    static constexpr int kHauteurOuverte = 9800;
    // Sets the window's height in twips.
    void setHauteur(int twips);
    int hauteur() const;

    // The area below the menu bar that holds every control.
    QWidget *client() const { return client_; }

    // Scale area, with the rows inside it.
    Picture *Picture1 = nullptr;
    Picture *Picture10 = nullptr; // tick lamp

    // Rows of LE1..LE8 (see the row table in the .cpp).
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    QLabel *Label7 = nullptr, *Label8 = nullptr, *Label89 = nullptr, *Label90 = nullptr; // name labels
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label11 = nullptr, *Label17 = nullptr;
    QLabel *Label18 = nullptr, *Label19 = nullptr, *Label120 = nullptr, *Label121 = nullptr; // mode labels
    Picture *Picture2 = nullptr, *Picture3 = nullptr, *Picture4 = nullptr, *Picture5 = nullptr;
    Picture *Picture6 = nullptr, *Picture7 = nullptr, *Picture8 = nullptr, *Picture9 = nullptr; // day strips
    QPushButton *StartLE1 = nullptr, *StartLE2 = nullptr, *StartLE3 = nullptr, *StartLE4 = nullptr;
    QPushButton *StartLE5 = nullptr, *StartLE6 = nullptr, *StartLE7 = nullptr, *StartLE8 = nullptr;
    QPushButton *Cancel1 = nullptr, *Cancel2 = nullptr, *Cancel3 = nullptr, *Cancel4 = nullptr;
    QPushButton *Cancel5 = nullptr, *Cancel6 = nullptr, *Cancel7 = nullptr, *Cancel8 = nullptr;
    QLabel *Label101 = nullptr, *Label102 = nullptr, *Label103 = nullptr, *Label100 = nullptr;
    QLabel *Label104 = nullptr, *Label105 = nullptr, *Label87 = nullptr, *Label88 = nullptr; // developer labels
    // Symmetric minute timers of LE1..LE8 (60000 ms; their ticks belong to the runner).
    QTimer Timer4, Timer5, Timer6, Timer7, Timer8, Timer9, Timer16, Timer17;

    // The controls of one row, by LE index 0..7.
    struct Ligne {
        QLabel *nom; // name label
        QLabel *mode; // mode label: "Normal", "Sym", "Asym", "Plan", "Stop", "All" or empty
        Picture *bande; // day strip
        QPushButton *start;
        QPushButton *cancel;
        QTimer *minuteSym; // Symmetric minute timer
        QAction *coller; // paste item of the pop-up
        QLabel *debug; // developer label
        QFrame *cadre; // the strip's border
    };
    Ligne ligne(int j) const;

    // Under the scale area
    QLabel *Label41 = nullptr; // selection line
    Picture *Picture11 = nullptr; // unmarked switch of the developer labels
    // Symmetric settings panel, in the order ConfigNormal hides it.
    QLabel *Label20 = nullptr, *Label21 = nullptr, *Label22 = nullptr, *Label24 = nullptr, *Label25 = nullptr;
    QLabel *Label26 = nullptr, *Label27 = nullptr, *Label28 = nullptr, *Label29 = nullptr, *Label30 = nullptr;
    QLabel *Label31 = nullptr, *Label32 = nullptr, *Label33 = nullptr, *Label34 = nullptr, *Label35 = nullptr;
    QLineEdit *Text1 = nullptr; // "Nombre de cycle max"
    QLabel *Label106 = nullptr; // colour mark of Text1
    QLabel *Label10 = nullptr; // current minute (the runner writes it)
    QLabel *Label9 = nullptr;
    QPushButton *Command1 = nullptr; // "Effacer"

    // Menus
    QMenuBar *MenuBar = nullptr;
    QMenu *mnu2File = nullptr;
    QAction *mnu2Visualiser = nullptr, *mnu2SauverLesTraces = nullptr;
    QMenu *mnu3Liste = nullptr; // strip pop-up, never in the menu bar
    QMenu *mnuCopy = nullptr; // its paste targets are the rows' paste items
    QAction *mnuLE1 = nullptr, *mnuLE2 = nullptr, *mnuLE3 = nullptr, *mnuLE4 = nullptr;
    QAction *mnuLE5 = nullptr, *mnuLE6 = nullptr, *MnuLE7 = nullptr, *MnuLE8 = nullptr;
    QAction *mnuEffacer = nullptr, *mnuMove = nullptr, *mnuRedraw = nullptr, *mnuOperationDuration = nullptr;

    QTimer Timer1; // opening step, 100 ms, once per opening
    QTimer Timer2; // scale, clock marker and read-outs, 100 ms, once per enabling
    QTimer Timer19; // lamp back to button face, 500 ms, once per enabling
    QTimer Timer3; // keeps the pop-up's "Operation duration" enabled only for an armed LE, 50 ms
    QTimer Timer25; // the runner's one-second supervisor (its tick belongs to the runner)

    // Opening step, redraw step, lamp reset.
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer19_Timer();
    void Timer3_Timer();
    // The time box of the clock marker at PositionHorloge, over what the scale shows.
    void BoiteHeure();
    // Symmetric settings panel hidden / shown.
    void ConfigNormal();
    void ConfigSym();
    // The closing step: stores the position, writes AdressesFenetresStart.ini, hides the
    // window and refuses the close.
    bool closingStep() override;
    // Stays in sight under the login panel, its Cancel buttons (the schedules' end) usable.
    UnderLock underLock() const override { return UnderLock::StopsOnly; }
    bool isStopControl(const QWidget *w) const override;
    // The timers Quit stops after the closing step.
    void stopQuitTimers();

    // Drawers of the Planning and Asymmetric schedules of LE index j (DessinePlanLE1..8,
    // DessineAsymLE1..8): the square wave and the edge labels, over what the strip shows.
    void DessinePlanLE(int j);
    void DessineAsymLE(int j);
    // The Symmetric cycle of LE index j: its marker at SymCycleX, the off half as a black
    // block above, the line before it.
    void DessineCycleSym(int j);

    // Strip pop-up items, acting on IndexLESelect.
    void mnuCopy_Click();
    void mnuLE_Click(int j); // paste into LE index j
    void ActiveMenusCopie();
    void mnuEffacer_Click();
    void mnuMove_Click();
    void mnuRedraw_Click();
    // Saves the eight strips as the day's images: taken now, written by a worker.
    void SauvTraces();
    // Saves them under the given date DD.MM.YYYY, the same way.
    void sauverTracesSous(const QString &date);
    // Saves the strip of LE index j to a local path; a file that cannot be written is
    // reported once in the main window's error list until it is written again.
    bool sauverBande(int j, const QString &localPath);
    // The day-strip images handed to the worker are all written and their failures told.
    void finirImages();
    // Loads the day's saved images (by the clock's date) into the strips of the LEs for
    // which `charger` says so; a missing or unreadable image leaves the strip as it is.
    void chargerImagesDuJour(const std::function<bool(int j)> &charger);

    void Picture11_Click();
    void Command1_Click();
    void Picture1_MouseMove();

    // The clipboard of the Planning copy and paste: zeros until the first copy from a
    // Planning LE.
    std::array<int, 4> PlanCopie{};
    // 1 while the developer labels are shown.
    int EtiquettesDebug = 0;

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void buildRows();
    void buildPanel();
    void buildMenus();
    void placerALaPositionStockee();
    // The seventeen controls of the Symmetric settings panel, in the order they are hidden.
    std::array<QWidget *, 17> panneau() const;

    QWidget *client_ = nullptr;
    std::array<QFrame *, 8> cadres_{};
    bool dejaMontree_ = false; // shown at least once in this run
    WriteFailures nonEcrits_; // files reported as not written
};

// The caption of the run-mode label of LE index j, empty while the window is not loaded.
QString modeLabelCaption(int j);
