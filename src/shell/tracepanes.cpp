/*
 * Lays out the trace picture as a 4-by-2 grid of panes, one per LE, in twips. It maps clicks to
 * panes, builds the pane popup menu and carries out its items. A click records its pane in
 * panePresse_ and M1.LEEcran, and the later freeze, clear and stop items act on that pane.
 * Clearing paints dark blue first; a one-shot timer then repaints black and redraws the grid,
 * after 200 ms for one pane or 300 ms for all of them. Nothing is drawn until attach has supplied
 * a picture, and PosTrace and TraceFigee in M1 are shared with the live trace.
 */
#include "shell/tracepanes.h"

#include "platform/colors.h"
#include "windows/loghooks.h"
#include "state/module1.h"
#include "state/runcommand.h"

#include <QCursor>

namespace panes {

Rect clearRect(int le)
{
    // The lower-left pane stops at the grid line; the others reach 8 twips past theirs.
    static constexpr std::array<Rect, 8> kRects{{
        {0, 0, 2343, 2107},
        {2343, 0, 4678, 2107},
        {4678, 0, 7013, 2107},
        {7005, 0, 9340, 2107},
        {0, 2107, 2335, 4214},
        {2343, 2107, 4678, 4214},
        {4678, 2107, 7013, 4214},
        {7005, 2107, 9340, 4214},
    }};
    // at() throws std::out_of_range for an le outside 0 to 7.
    return kRects.at(std::size_t(le));
}

// Every pane keeps the defaults of PanneauTrace except LE1 in the single-screen layout. It gets a
// scale of 16, a width of 9300 and a maximum position of 1320. kXo.at throws for a bad le.
PanneauTrace panneauTrace(int le, bool singleScreen)
{
    PanneauTrace g;
    g.Xo = kXo.at(std::size_t(le));
    g.Yo = kYo.at(std::size_t(le));
    if (le == 0 && singleScreen) {
        g.EchelleY = 16;
        g.Largeur = 9300;
        g.PosTraceMax = 1320;
    }
    return g;
}

// For example, x 5000 and y 2500 give column 2 and row 1, so cell 6 (LE7). Columns past 3 clamp to
// 3, and any y from 2107 down falls in the lower row. Negative coordinates give -1.
int pickCell(int x, int y)
{
    if (x < 0 || y < 0)
        return -1;
    const int column = x / 2343;
    const int row = y / 2107;
    if (row == 0)
        return qMin(column, 3);
    return 4 + qMin(column, 3);
}

} // namespace panes

PaneMenu PaneMenu::create(QWidget *parent)
{
    PaneMenu m;
    m.mnuFonctions = new QMenu(QStringLiteral("Functions"), parent);
    auto item = [&](const char *caption, bool checkable = false) {
        QAction *a = m.mnuFonctions->addAction(QString::fromLatin1(caption));
        a->setCheckable(checkable);
        return a;
    };
    m.mnuScroll = item("Scroll", true);
    m.mnuAutoSaveScreen = item("Auto-Save (Out of screen)", true); // marks itself; nothing reads the mark
    m.mnuFrozen = item("Frozen (Figer)", true);
    m.mnuTraceSHT = item("Trace SHT", true);
    m.mnuFonctions->addSeparator();
    m.mnuClearScreen = item("Clear Screen");
    m.mnuClearScreenAll = item("Clear Screen All");
    m.mnuFonctions->addSeparator();
    m.mnuMultiEcran = item("Multi-Screen  (LE-1 to 8)", true);
    m.mnuMonoEcran = item("Single Screen (LE-1 Only)", true);
    m.mnuFonctions->addSeparator();
    m.mnuDatalogger = item("Datalogger");
    m.mnuFonctions->addSeparator();
    m.mnuStopLEx = item("Stop LE");
    m.mnuFonctions->addSeparator();
    m.mnuEraseListe4 = item("Erase (List error)");
    m.mnuCancel = item("Cancel");
    // The layout starts as multi-screen.
    m.mnuMultiEcran->setChecked(true);
    return m;
}

TracePanes::TracePanes()
{
    // Each handler stops its own timer, so every start fires just once.
    Timer70.setInterval(200);
    Timer71.setInterval(300);
    connect(&Timer70, &QTimer::timeout, this, &TracePanes::Timer70_Timer);
    connect(&Timer71, &QTimer::timeout, this, &TracePanes::Timer71_Timer);
}

void TracePanes::attach(Picture *picture, const PaneMenu &menu, Hooks hooks)
{
    // Dropping the old connections stops a second attach from firing handlers twice.
    for (const auto &c : wires_)
        disconnect(c);
    wires_.clear();
    picture_ = picture;
    menu_ = menu;
    hooks_ = std::move(hooks);
    if (picture_) {
        picture_->setBackColor(vb::Black);
        wires_.push_back(connect(picture_, &Picture::mouseDown, this, [this](int button, int shift, int x, int y) {
            // Picture13_MouseDown returns true only for button 1, so the left button opens the
            // menu. The right button only selects the pane.
            if (Picture13_MouseDown(button, shift, x, y) && menu_.mnuFonctions)
                menu_.mnuFonctions->popup(QCursor::pos());
        }));
    }
    // Menu items act on their trigger, never on a check mark set from code.
    auto wire = [this](QAction *item, void (TracePanes::*handler)()) {
        if (item)
            wires_.push_back(connect(item, &QAction::triggered, this, handler));
    };
    wire(menu_.mnuScroll, &TracePanes::mnuScroll_Click);
    wire(menu_.mnuFrozen, &TracePanes::mnuFrozen_Click);
    wire(menu_.mnuTraceSHT, &TracePanes::mnuTraceSHT_Click);
    wire(menu_.mnuClearScreen, &TracePanes::mnuClearScreen_Click);
    wire(menu_.mnuClearScreenAll, &TracePanes::mnuClearScreenAll_Click);
    wire(menu_.mnuMultiEcran, &TracePanes::mnuMultiEcran_Click);
    wire(menu_.mnuMonoEcran, &TracePanes::mnuMonoEcran_Click);
    wire(menu_.mnuStopLEx, &TracePanes::mnuStopLEx_Click);
}

// A missing menu item reads as unchecked.
bool TracePanes::scrollChecked() const { return menu_.mnuScroll && menu_.mnuScroll->isChecked(); }

bool TracePanes::singleScreen() const { return menu_.mnuMonoEcran && menu_.mnuMonoEcran->isChecked(); }

void TracePanes::setChecked(QAction *item, bool on)
{
    if (item)
        item->setChecked(on);
}

void TracePanes::fill(const panes::Rect &r, std::uint32_t color)
{
    if (picture_)
        picture_->box(r.x1, r.y1, r.x2, r.y2, color, true);
}

void TracePanes::TracerGrilleEcran()
{
    // The single-screen layout has no grid.
    if (!picture_ || singleScreen())
        return;
    picture_->line(0, panes::kGridY, panes::kWidth, panes::kGridY, vb::White);
    for (int x : panes::kGridX)
        picture_->line(x, 0, x, panes::kHeight, vb::White);
}

void TracePanes::ColorRetard() { ColorRetard(M1.LEEcran); }

// An out-of-range le clears nothing and resets no position, but the grid is still redrawn.
void TracePanes::ColorRetard(int le)
{
    if (le >= 0 && le < kLECount) {
        fill(panes::clearRect(le), vb::Black);
        M1.PosTrace[le] = 1;
    }
    TracerGrilleEcran();
}

void TracePanes::restartAll()
{
    for (int i = 0; i < kLECount; ++i) {
        M1.PosTrace[i] = 1;
        M1.TraceFigee[i] = 0;
    }
}

void TracePanes::ScreenAll()
{
    fill({0, 0, panes::kWidth, panes::kHeight - 1}, vb::Black);
    TracerGrilleEcran();
    restartAll();
    // Stopping Timer71 here also cancels a pending repaint when ScreenAll is called directly.
    Timer71.stop();
}

bool TracePanes::Picture13_MouseDown(int button, int /*shift*/, int x, int y)
{
    if (button != 1 && button != 2)
        return false;
    const int le = panes::pickCell(x, y);
    // Clicks outside the picture keep the previously chosen pane.
    if (le >= 0) {
        M1.LEEcran = u8(le);
        panePresse_ = le;
    }
    return button == 1;
}

void TracePanes::mnuScroll_Click()
{
    // The check mark is the inverse of ScrollArrete. The live trace reads the mark, not the flag.
    if (M1.ScrollArrete == 0) {
        setChecked(menu_.mnuScroll, false);
        M1.ScrollArrete = 1;
    } else {
        setChecked(menu_.mnuScroll, true);
        M1.ScrollArrete = 0;
    }
}

void TracePanes::mnuFrozen_Click()
{
    const int le = panePresse_;
    // FigerTrace is one global toggle, not per pane. Freezing pane A sets it to 1; the next click
    // on pane B then writes 0 to B and leaves A frozen.
    const u8 freeze = M1.FigerTrace == 0 ? 1 : 0;
    if (le < kLECount)
        M1.TraceFigee[le] = freeze;
    setChecked(menu_.mnuFrozen, freeze != 0);
    M1.FigerTrace = freeze;
}

void TracePanes::mnuTraceSHT_Click()
{
    if (M1.TraceSHTActive != 0) {
        setChecked(menu_.mnuTraceSHT, false);
        M1.TraceSHTActive = 0;
        M1.LETraceSHT = 0;
    } else {
        setChecked(menu_.mnuTraceSHT, true);
        M1.TraceSHTActive = 1;
        // NumLESel is 1-based, matching the LE number the trace compares with LETraceSHT.
        M1.LETraceSHT = u8(M1.NumLESel);
    }
}

void TracePanes::mnuClearScreen_Click()
{
    const int le = panePresse_;
    if (le < kLECount) {
        fill(panes::clearRect(le), panes::kDarkBlue);
        M1.PosTrace[le] = 1;
    }
    TracerGrilleEcran();
    // The pane keeps its frozen state; only the mark goes.
    setChecked(menu_.mnuFrozen, false);
    // The repaint reads panePresse_ when it fires, so a click within those 200 ms moves it to the
    // newly chosen pane.
    Timer70.start();
}

void TracePanes::mnuClearScreenAll_Click()
{
    fill({0, 0, panes::kWidth, panes::kHeight - 1}, panes::kDarkBlue);
    TracerGrilleEcran();
    restartAll();
    setChecked(menu_.mnuFrozen, false);
    Timer71.start();
}

void TracePanes::switchLayout(bool single)
{
    setChecked(menu_.mnuMultiEcran, !single);
    setChecked(menu_.mnuMonoEcran, single);
    fill({0, 0, panes::kWidth, panes::kHeight - 1}, panes::kDarkBlue);
    TracerGrilleEcran();
    restartAll();
    setChecked(menu_.mnuFrozen, false);
    Timer71.start();
    // In the single-screen layout, only LE1's rest box stays shown.
    if (hooks_.showRestBox) {
        for (int i = 0; i < kLECount; ++i)
            hooks_.showRestBox(i, !single || i == 0);
    }
    // Clearing one pane makes no sense on the single screen, so the item is hidden there.
    if (menu_.mnuClearScreen)
        menu_.mnuClearScreen->setVisible(!single);
}

void TracePanes::mnuMultiEcran_Click() { switchLayout(false); }

void TracePanes::mnuMonoEcran_Click() { switchLayout(true); }

void TracePanes::mnuStopLEx_Click()
{
    const int k = panePresse_;
    if (k >= kLECount)
        return;
    // Its rule ends the LE's schedule along with the stop (the schedule's part, when wired).
    stopLE(k, StopKind::TracePane);
}

void TracePanes::Timer70_Timer()
{
    // Stopping first makes the 200 ms timer one-shot.
    Timer70.stop();
    ColorRetard(panePresse_);
}

void TracePanes::Timer71_Timer()
{
    Timer71.stop();
    ScreenAll();
}

TracePanes &tracePanes()
{
    // The panes are created on the first call and shared afterwards.
    static TracePanes panes;
    return panes;
}
