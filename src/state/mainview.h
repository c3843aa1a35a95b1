#pragma once
// The main window as the subsystems reach it. The main window puts its own view in place
// when it is wired; until then there is no main window: calls do nothing and reads give
// an empty text, an invalid colour or no control.
#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QObject;
class QWidget;
class TextPicture;

// The cells of one LE's row of the light-engine table.
enum class RowCell {
    Name, // "LE1".."LE8"; its back colour is the row state
    Sulphur, // "S"
    Ready,
    Version,
    Phase,
    Step,
    Lpc,
    Lfc,
    Vis,
    Ir,
    Rh,
    Mat,
    Sht,
    PowerIn,
    Lfc2,
    Lfc3,
    Reference, // LFC-2 reference "[n]"
};

// Controls of the main window that subsystems serve: they connect to them and colour them.
enum class MainControl {
    PowerSlider, // a QScrollBar, 130 at the top, 30 at the bottom
    PowerText, // the setpoint times 10
    SingleLE,
    SetAllLE,
    QthButton,
    PowerLabel, // the power panel's caption line that a click reads
    StartAll,
    StopAll,
    DatalogMarker, // holds "Datalogger"
    WaitBar, // a Picture: the restart watchdogs' wait bar
};

// Items of the main window's menus that subsystems serve.
enum class MainMenuItem {
    AlarmHalogen,
    AlarmPlateau,
    AlarmLfc,
    StopAlarm,
    AlarmAD,
    HalogenWindow,
    ShtWindow,
    LfcControlWindow,
    RegulateActive,
    ResetMagDrive,
    RunNormal,
    RunSymmetric,
    RunAsymmetric,
    RunPlanning,
    RunStop,
    RunStartAllLE,
    RunStopAllLE,
};

class MainView {
public:
    virtual ~MainView() = default;

    // The main window is loaded (a read or a call would not create it).
    virtual bool loaded() const { return false; }
    // The object that owns what a subsystem hangs on the main window (its controllers, its
    // timers); nullptr without a main window.
    virtual QObject *host() { return nullptr; }
    virtual std::optional<QRect> frameGeometry() const { return std::nullopt; }
    // Where, on the screen, stand the controls of the main window the operator must always
    // reach: the menu that quits, Connect/Disconnect, "Start All LE", "Stop All LE", the
    // eight LE names and, while the login panel waits, its password field and buttons. None
    // while the main window is not shown.
    virtual std::vector<QRect> alwaysReachable() const { return {}; }
    // Where, on the screen, stand the eight trace panes: a click on one opens the menu that
    // holds its LE's "Stop LE". None while the main window is not shown.
    virtual std::vector<QRect> paneRects() const { return {}; }

    // The error list: a line at its end; with a colour, the whole list takes it first.
    virtual void setErrorColour(const QColor &) {}
    virtual void errorLine(const QString &) {}
    void errorLine(const QString &line, const QColor &colour)
    {
        setErrorColour(colour);
        errorLine(line);
    }

    // The light-engine table; j is the LE's index 0..7.
    virtual QString cellText(int, RowCell) const { return {}; }
    virtual void setCellText(int, RowCell, const QString &) {}
    virtual QColor cellColour(int, RowCell) const { return {}; }
    virtual void setCellColour(int, RowCell, const QColor &) {}

    // The rest box of LE index j under the trace picture.
    virtual TextPicture *restBox(int) { return nullptr; }

    // The "Ready" time-out of LE index j (one-shot).
    virtual void startReadyTimer(int) {}
    virtual void stopReadyTimer(int) {}
    // The port of LE index j is open.
    virtual bool portOpen(int) const { return false; }

    virtual QWidget *control(MainControl) { return nullptr; }
    virtual QAction *menuItem(MainMenuItem) { return nullptr; }

    // The trace panes: late LEs' panes coloured, the grid drawn again, and the mark of
    // LE1's started window on the single pane.
    virtual void tracePanesLate() {}
    virtual void tracePanesGrid() {}
    virtual void markLE1WindowStart(std::uint32_t /*bbggrr*/) {}
};

MainView &mainView();
// Puts the main window's view in place; nullptr: no main window.
void setMainView(MainView *view);

// A red line in the main window's error list; a warning on the console while that window
// is not loaded.
void reportInRed(const QString &text);
