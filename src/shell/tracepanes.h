#pragma once
// The trace picture of the main window: eight panes (LE1-LE4 above, LE5-LE8 below) or
// LE1 alone over the whole picture, the grid between them, clearing, picking a pane and
// the trace options of the picture's pop-up menu. What a frame draws is shell/trace.h.

#include "platform/picture.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <vector>

namespace panes {

// The picture, in twips.
constexpr int kWidth = 9340;
constexpr int kHeight = 4215;
// Twips per traced frame.
constexpr int kPas = 7;
// The white grid: one horizontal line, three vertical ones.
constexpr int kGridY = 2107;
constexpr std::array<int, 3> kGridX{2335, 4670, 7005};

constexpr std::uint32_t kDarkBlue = 0x800000;

// Pane origins by LE index.
constexpr std::array<int, 8> kXo{0, 2343, 4678, 7005, 0, 2343, 4678, 7005};
constexpr std::array<int, 8> kYo{0, 0, 0, 0, 2115, 2115, 2115, 2115};

// The area a pane clear paints, both edges included.
struct Rect {
    int x1, y1, x2, y2;
};
Rect clearRect(int le);

// One pane (`PanneauTrace`): where LE i draws in the layout asked for. Only LE1 has a
// single-screen form, over the whole picture.
struct PanneauTrace {
    int Xo = 0, Yo = 0; // trace origin and top
    int Pas = kPas; // twips per frame
    int EchelleY = 8; // twips per unit of a traced value
    int Largeur = 2335; // span of the dotted reference lines
    int PosTraceMax = 330; // last position before the end-of-line step
    // x of position p, y of value v.
    int x(int p) const { return Xo + Pas * p; }
    int y(int v) const { return Yo + EchelleY * (256 - v); }
};
PanneauTrace panneauTrace(int le, bool singleScreen);

// The pane a click picks: cells of 2343 x 2107 twips, anything below the first row being
// the lower row. -1 for a point left of or above the picture.
int pickCell(int x, int y);

} // namespace panes

// The trace items of the pop-up menu `mnuFonctions`; their check marks are the state that
// the frame handlers read. The main window may hand its own actions, or take create()'s.
struct PaneMenu {
    QPointer<QMenu> mnuFonctions;
    QPointer<QAction> mnuScroll, mnuAutoSaveScreen, mnuFrozen, mnuTraceSHT;
    QPointer<QAction> mnuClearScreen, mnuClearScreenAll;
    QPointer<QAction> mnuMultiEcran, mnuMonoEcran;
    QPointer<QAction> mnuStopLEx;
    // Items served by the main window and the datalogger: connected where they belong.
    QPointer<QAction> mnuDatalogger, mnuEraseListe4, mnuCancel;

    // The whole pop-up menu "Functions" in its order, with its captions and separators,
    // as it is at load (Multi-Screen checked, nothing else).
    static PaneMenu create(QWidget *parent);
};

class TracePanes : public QObject {
    Q_OBJECT
public:
    // What the panes need of the main window's other controls.
    struct Hooks {
        // Shows or hides the rest-countdown box Picture4(i) under the picture.
        std::function<void(int le, bool visible)> showRestBox;
    };

    TracePanes();

    // Draws on `picture` (the main window's Picture13, 9340 x 4215 twips, black) and keeps
    // its state in `menu`'s check marks. Wires the picture's mouse-down and the menu items.
    void attach(Picture *picture, const PaneMenu &menu, Hooks hooks = {});
    Picture *picture() const { return picture_; }
    const PaneMenu &menu() const { return menu_; }

    // The check marks the frame handlers read.
    bool scrollChecked() const;
    bool singleScreen() const;

    // Clears the pane of `LEEcran` to black, sets its position to 1 and redraws the grid.
    // Callers set `LEEcran` first.
    void ColorRetard();
    // The same for the pane of LE index le, leaving `LEEcran` (the pane the operator pressed,
    // which the pop-up menu's items act on) as it is.
    void ColorRetard(int le);
    // The grid, unless the single-screen layout is checked.
    void TracerGrilleEcran();
    // Whole picture black, grid, every pane restarted and released; stops Timer71.
    void ScreenAll();

    // Mouse-down on Picture13: left or right picks a pane (LEEcran); true when the pop-up
    // menu is to open (left button). attach() opens it itself.
    bool Picture13_MouseDown(int button, int shift, int x, int y);
    // The pane the operator last pressed: the menu's items act on it, whatever a start or a
    // trace wrote into `LEEcran` while the menu was open.
    int panePresse() const { return panePresse_; }

    // The pop-up menu's trace items.
    void mnuScroll_Click();
    void mnuFrozen_Click();
    void mnuTraceSHT_Click();
    void mnuClearScreen_Click();
    void mnuClearScreenAll_Click();
    void mnuMultiEcran_Click();
    void mnuMonoEcran_Click();
    // "Stop LE": the stop command for the picked pane's LE, carried by its next reply,
    // whatever its port or phase; the schedule (a hook) ends its supervision and sets Stop.
    void mnuStopLEx_Click();

    // The delayed black clears after the dark-blue ones.
    QTimer Timer70; // 200 ms: ColorRetard
    QTimer Timer71; // 300 ms: ScreenAll
    void Timer70_Timer();
    void Timer71_Timer();

private:
    void fill(const panes::Rect &r, std::uint32_t color);
    void restartAll();
    void setChecked(QAction *item, bool on);
    void switchLayout(bool single);

    QPointer<Picture> picture_;
    int panePresse_ = 0;
    PaneMenu menu_;
    Hooks hooks_;
    std::vector<QMetaObject::Connection> wires_;
};

// The panes of the main window.
TracePanes &tracePanes();
