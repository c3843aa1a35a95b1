/*
 * Builds the main log window and keeps it in step with the shared state M1. The constructor places
 * every control in twips on a client area below the menu bar: the eight-row LE table with its
 * headers, button bar, status line, trace picture, lists, power slider, temperature panel and I/O
 * view. It then stacks the cover and login panels above them and wires the timers. load() starts
 * the periodic timers and hands start, stop and power to run control. Timer3 then refreshes column
 * visibility, row colours and the temperature scale from M1 and the settings window each second;
 * Timer8 keeps the clock, Timer56 the QTH menus, and Timer64 clears orange names.
 */
#include "shell/log.h"

#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "link/framehandler.h"
#include "runcontrol/runcontrol.h"
#include "windows/loghooks.h"
#include "windows/mousedown.h"
#include "shell/paramlogicielvb.h"
#include "windows/powerslider.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFont>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {
// New lines come into view as they are added, unless the operator has scrolled up to read.
void followNewest(QListWidget *list)
{
    // Shared by both slots. The test must run before rows are inserted, because afterwards the
    // maximum has grown and a view that was at the bottom would no longer look it.
    auto atEnd = std::make_shared<bool>(true);
    QObject::connect(list->model(), &QAbstractItemModel::rowsAboutToBeInserted, list, [list, atEnd] {
        const QScrollBar *bar = list->verticalScrollBar();
        *atEnd = bar->value() >= bar->maximum();
    });
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, [list, atEnd] {
        // Only when the view was at the end before the insert; otherwise the operator's place is
        // kept.
        if (*atEnd)
            list->scrollToBottom();
    });
}

// Height in twips of both lists.
constexpr int kHauteurListes = 1950;
const QColor kFormBack = vbColor(0xFFC0C0);
const QColor kGreen = vbColor(vb::Green);
const QColor kCyan = vbColor(vb::Cyan);
const QColor kOrange = vbColor(vb::Orange);
const QColor kPaleYellow = vbColor(vb::PaleYellow);
const QColor kSelector = vbColor(0xFFFFC0);

// 9780 twips ends just before the LFC2 cell at x 9840 in a row, so narrowed rows show nothing of
// the LFC2, LFC3 and Cal cells.
constexpr int kRowWidthCut = 9780; // LFC-2 group cut off

QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, parent);
    placeTwips(l, x, y, w, h);
    return l;
}

QWidget *box(QWidget *parent, const QColor &c, int x, int y, int w, int h)
{
    auto *b = new QWidget(parent);
    placeTwips(b, x, y, w, h);
    setBackColor(b, c);
    return b;
}

QPushButton *button(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *b = new QPushButton(text, parent);
    placeTwips(b, x, y, w, h);
    return b;
}

// A horizontal or vertical line of one pixel.
QWidget *line(QWidget *parent, int x1, int y1, int x2, int y2, const QColor &c)
{
    auto *l = new QWidget(parent);
    // Converted from twips once. Each side is at least one pixel, so a zero-length side, as in
    // every horizontal or vertical line, still shows.
    const QRect r = twipsRect(x1, y1, x2 - x1, y2 - y1);
    l->setGeometry(r.x(), r.y(), std::max(1, r.width()), std::max(1, r.height()));
    setBackColor(l, c);
    return l;
}

void setBold(QWidget *w, int pointSize = 0)
{
    QFont f = w->font();
    f.setBold(true);
    // A size of 0 keeps the widget's own point size.
    if (pointSize > 0)
        f.setPointSize(pointSize);
    w->setFont(f);
}
} // namespace

// Works out one row's name and phase colours from its phase and its keep flag, without touching
// widgets.
RowColours refreshRowColours(std::uint8_t phase, RowColours row)
{
    // Phase 7 and above leaves the row as it is.
    if (phase >= 7)
        return row;
    // In phase 0 the name goes back to the button face only once, while keep is 0; keep then stays
    // 1, so later phase-0 ticks leave the name, an orange one included, as it is.
    if (row.keep == 0 && phase == 0) {
        row.name = kButtonFace;
        row.keep = 1;
    }
    // Phases 1 to 6 clear keep, so the next return to phase 0 resets the name again.
    if (phase == 6) {
        row.name = kCyan;
        row.keep = 0;
    }
    if (phase >= 1 && phase <= 5) {
        row.name = kGreen;
        row.keep = 0;
    }
    // The phase cell follows the name: cyan gives cyan, button face gives pale yellow, and a green
    // or orange name leaves it unchanged. Example: phase 3 gives a green name and an unchanged
    // phase cell; a later phase 0 gives a face name, keep 1 and a pale yellow phase cell.
    if (row.name == kCyan)
        row.phase = kCyan;
    else if (row.name == kButtonFace)
        row.phase = kPaleYellow;
    return row;
}

Log::Log(QWidget *parent) : Form(parent)
{
    // The main window has no title bar and no close box, and is not shown in the task bar (a
    // tool window is left out of it). The program ends through Quit, never by a window closing.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setBackColor(this, kFormBack);
    resize(twipsSize(13150, 10920));

    // Every build step below parents its controls on client_, so it must exist first.
    client_ = menuBarAndClient(this, MenuBar);

    buildTable();
    buildAreas();
    buildTemperaturePanel();
    buildMenus();
    // Runs after all the build steps, because it raises widgets they create.
    stackCover();
    buildLogin();
    connectStartup();

    // Single-shot, so each ready timeout fires once per start; index j is captured for
    // readyTimeout.
    for (int j = 0; j < 8; ++j) {
        QTimer &t = readyTimer(j);
        t.setInterval(j < 2 ? 980 : 970);
        t.setSingleShot(true);
        connect(&t, &QTimer::timeout, this, [j] { readyTimeout(j); });
    }
    // Timer3 first fires 10 ms after load; its handler then sets one second.
    Timer3.setInterval(10);
    Timer8.setInterval(1000);
    Timer12.setInterval(500);
    Timer56.setInterval(100);
    Timer64.setInterval(2000);
    // Single-shot; its handler also stops it.
    Timer64.setSingleShot(true);
    connect(&Timer3, &QTimer::timeout, this, &Log::Timer3_Timer);
    connect(&Timer8, &QTimer::timeout, this, &Log::Timer8_Timer);
    connect(&Timer12, &QTimer::timeout, this, &Log::Timer12_Timer);
    connect(&Timer56, &QTimer::timeout, this, &Log::Timer56_Timer);
    connect(&Timer64, &QTimer::timeout, this, &Log::Timer64_Timer);
    setupPorts();
}

void Log::buildTable()
{
    // Each cell is 255 twips high at the top of its row, centred, on the button face.
    auto cell = [](QWidget *row, int x, int width, const QString &text) {
        auto *l = new QLabel(text, row);
        l->setAlignment(Qt::AlignCenter);
        placeTwips(l, x, 0, width, 255);
        setBackColor(l, kButtonFace);
        return l;
    };
    for (int i = 0; i < 8; ++i) {
        auto *row = new QWidget(client_);
        // Rows begin at y 1200 and step 240 twips: LE3 (i = 2) sits at 1680.
        placeTwips(row, 120, 1200 + 240 * i, 11820, 255);
        setBackColor(row, kFormBack);
        Picture5[i] = row;
        // Cell x positions are relative to the row, which itself starts at x 120.
        Label26[i] = cell(row, 0, 615, QStringLiteral("LE%1").arg(i + 1));
        setBold(Label26[i]);
        Label28[i] = cell(row, 720, 255, QStringLiteral("S"));
        setBackColor(Label28[i], vbColor(vb::Orange));
        Label28[i]->hide();
        Label21[i] = cell(row, 1080, 495, QStringLiteral(" ---"));
        Label39[i] = cell(row, 1680, 585, QStringLiteral("---"));
        Label24[i] = cell(row, 2400, 615, QStringLiteral(" ---"));
        setBackColor(Label24[i], kPaleYellow);
        Label11[i] = cell(row, 3000, 615, QStringLiteral("---"));
        Label31[i] = cell(row, 3720, 705, QStringLiteral("---"));
        Label32[i] = cell(row, 4440, 705, QStringLiteral("---"));
        Label33[i] = cell(row, 5160, 705, QStringLiteral("---"));
        Label34[i] = cell(row, 5880, 705, QStringLiteral("---"));
        Label35[i] = cell(row, 6600, 705, QStringLiteral("---"));
        Label40[i] = cell(row, 7440, 705, QStringLiteral("---"));
        Label41[i] = cell(row, 8160, 705, QStringLiteral("---"));
        Label15[i] = cell(row, 9000, 735, QStringLiteral("---"));
        Label37[i] = cell(row, 9840, 700, QStringLiteral("---"));
        Label42[i] = cell(row, 10560, 700, QStringLiteral("---"));
        Label44[i] = cell(row, 11280, 495, QStringLiteral(" "));
        // The LFC2, LFC3 and Cal cells start hidden; their headers are hidden below too.
        Label37[i]->hide();
        Label42[i]->hide();
        Label44[i]->hide();
        // Each handler captures its row index.
        onMouseDown(Label26[i], [this, i](int b, QPointF) { Label26_MouseDown(i, b); });
        onMouseDown(Label37[i], [this, i](int b, QPointF p) { Label37_MouseDown(i, b, p); });
        onMouseDown(Label42[i], [this, i](int b, QPointF p) { Label42_MouseDown(i, b, p); });
    }

    // Headers: each stands above its column (the row's own x added), on the button face
    // unless it has a colour of its own.
    struct Header {
        // Pointer to the member the loop fills, so one table can set many named fields.
        QLabel *Log::*label;
        const char *caption;
        int y, cellX, width;
        std::uint32_t colour; // 0xFFFFFFFF: button face
    };
    // A marker that is compared in the loop and never handed to vbColor.
    constexpr std::uint32_t face = 0xFFFFFFFF;
    static constexpr Header headers[] = {
        {&Log::Label27, "Sel", 840, 0, 615, face},
        {&Log::Label74, "Ready", 840, 1080, 495, face},
        {&Log::Label19, "Version", 840, 1680, 585, 0xFFC0FF},
        {&Log::Label71, "Phase", 840, 2400, 615, face},
        {&Log::Label73, "Step", 840, 3000, 615, face},
        {&Log::Label6, "LPC", 840, 3720, 705, 0xFF8080},
        {&Log::Label13, "LFC", 840, 4440, 705, 0xFF8080},
        {&Log::Label8, "VIS", 840, 5160, 705, 0xFF8080},
        {&Log::Label10, "IR", 840, 5880, 705, 0xE0E0E0},
        {&Log::Label12, "RH", 840, 6600, 705, 0xE0E0E0},
        {&Log::Label20, "MAT", 840, 7440, 705, 0x00FFFF},
        {&Log::Label23, "SHT", 840, 8160, 705, 0xC0E0FF},
        {&Log::Label17, "PWR in", 840, 9000, 735, 0x0080FF},
        {&Log::Label36, "LFC2", 840, 9840, 700, 0xFFFFFF},
        {&Log::Label38, "LFC3", 840, 10560, 700, 0x8080FF},
        {&Log::Label43, "Cal", 840, 11280, 495, face},
        {&Log::Label46, "Fast", 600, 9840, 700, 0xFFFFFF},
        {&Log::Label47, "Slow", 600, 10560, 700, 0x8080FF},
        {&Log::Label48, " ", 600, 11280, 495, face},
    };
    for (const Header &h : headers) {
        // 120 + cellX lines each header up with its column, since the rows sit at x 120.
        QLabel *l = label(client_, QString::fromLatin1(h.caption), 120 + h.cellX, h.y, h.width, 255);
        l->setAlignment(Qt::AlignCenter);
        setBackColor(l, h.colour == face ? kButtonFace : vbColor(h.colour));
        this->*h.label = l;
    }
    for (QLabel *l : {Label36, Label38, Label43, Label46, Label47, Label48})
        l->hide();
    onClick(Label6, [this] { Label6_Click(); });
    onClick(Label13, [this] { Label13_Click(); });
    onClick(Label8, [this] { Label8_Click(); });
}

void Log::buildAreas()
{
    // Button bar
    ActiveDesactiveRS232 = button(client_, QStringLiteral("Please Wait"), 120, 120, 2175, 615);
    ActiveDesactiveRS232->setEnabled(false);
    setBold(ActiveDesactiveRS232);
    StartAllLE = button(client_, QStringLiteral("Start All LE"), 2520, 120, 1455, 615);
    StoptAllLE = button(client_, QStringLiteral("Stop All LE"), 4080, 120, 1455, 615);
    Picture3 = box(client_, kButtonFace, 6720, 120, 1575, 615);
    Label55 = label(Picture3, QStringLiteral("Datalogger"), 0, 180, 1575, 255);
    Label55->setAlignment(Qt::AlignCenter);
    Picture3->hide();
    CommHalOperator = button(client_, QStringLiteral("QTH-Start"), 8400, 120, 1455, 615);
    CommHalOperator->hide();

    // Status line on its black ground, and the trace picture under it
    box(client_, Qt::black, 120, 3330, 9340, 315);
    struct StatusLabel {
        QLabel *Log::*label;
        const char *caption;
        int x, width;
        std::uint32_t colour;
    };
    static constexpr StatusLabel status[] = {
        {&Log::Label5, "Step", 120, 1335, vb::Green},
        {&Log::Label7, "Ph", 1560, 855, 0x00FFFF},
        {&Log::Label66, "LPx=", 2520, 3975, vb::Green},
        {&Log::Label25, "00.00.00  /  00.00.0000", 6600, 2865, vb::Green},
    };
    // All at y 3360, inside the 315-twip-high black box that starts at 3330.
    for (const StatusLabel &s : status) {
        QLabel *l = label(client_, QString::fromLatin1(s.caption), s.x, 3360, s.width, 255);
        setBackColor(l, Qt::black);
        setForeColor(l, vbColor(s.colour));
        this->*s.label = l;
    }
    Picture13 = new Picture(client_);
    placeTwips(Picture13, 120, 3720, 9340, 4215);
    Picture13->setBackColor(vb::Black);
    Picture13->setObjectName(QStringLiteral("Picture13"));

    for (int i = 0; i < 8; ++i) {
        // One box per light engine, 1180 twips apart from x 120.
        auto *p = new TextPicture(client_);
        placeTwips(p, 120 + 1180 * i, 7960, 1095, 300);
        setBackColor(p, kWindowColour); // light grey only once a countdown has ended
        Picture4[i] = p;
    }

    // Eight whole lines, one a light engine.
    List3 = new QListWidget(client_);
    placeTwips(List3, 120, 8280, 2335, kHauteurListes);
    List4 = new QListWidget(client_);
    placeTwips(List4, 2445, 8280, 7065, kHauteurListes);
    for (auto *list : {List3, List4}) {
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, Qt::black);
        list->setPalette(pal);
        setForeColor(list, vbColor(vb::Red));
    }
    // Only List4 follows new lines; List3 stays where it is scrolled.
    followNewest(List4);

    // Power panel
    Label76 = label(client_, QStringLiteral("LE Power"), 11520, 3480, 1335, 255);
    Label76->setAlignment(Qt::AlignCenter);
    VScroll1 = new PowerSlider(client_); // 130 at the top
    placeTwips(VScroll1, 11880, 3720, 615, 4455);
    // The setpoint range is 30 to 130, starting at 50; the slider is disabled here.
    VScroll1->setRange(30, 130);
    VScroll1->setPageStep(10);
    VScroll1->setValue(50);
    VScroll1->setEnabled(false);
    Label3 = label(client_, QStringLiteral("---"), 11760, 8280, 855, 255); // until a setpoint is set
    Label3->setAlignment(Qt::AlignCenter);
    PWIndividuel = button(client_, QStringLiteral("Single LE"), 11520, 8640, 1335, 375);
    CopiePWSlider = button(client_, QStringLiteral("Set All LE"), 11520, 9120, 1335, 375);

    // I/O view: placed and sized by its menu item.
    Picture22 = new TextPicture(client_);
    setBackColor(Picture22, Qt::black);
    Picture22->setForeColor(Qt::white);
    placeTwips(Picture22, Log::kGaucheVueIO, 3000, Log::kLargeurVueIO, 7095);
    QFont f = Picture22->font();
    f.setPixelSize(11);
    Picture22->setFont(f);
    Picture22->hide();
    onMouseDown(Picture22, [this](int b, QPointF) { Picture22_MouseDown(b); });

    // Login panel and cover (filled by the login)
    Picture12 = box(client_, vbColor(0x80FF80), 0, 0, 3780, 4020);
    Picture12->hide();
    Picture10 = box(client_, vbColor(vb::Grey), 13200, 9000, 735, 855);

    // Wait bar of the restart watchdogs: one for all LEs, on the window background.
    Picture15 = new Picture(client_);
    placeTwips(Picture15, 7680, 8400, 1620, 615);
    Picture15->setBackColor(vb::White);
    Picture15->hide();
}

void Log::buildTemperaturePanel()
{
    const QColor frame = Qt::black;
    line(client_, 9600, 3480, 11280, 3480, frame);
    line(client_, 9600, 10080, 11280, 10080, frame);
    line(client_, 9600, 3480, 9600, 10080, frame);
    line(client_, 11280, 3480, 11280, 10080, frame);
    Label70 = label(client_, QStringLiteral("Temperature"), 9720, 3600, 1455, 255);
    Label70->setAlignment(Qt::AlignCenter);

    Picture1 = new TextPicture(client_);
    placeTwips(Picture1, 9885, 3945, 120, 3870);
    setBackColor(Picture1, Qt::black);

    Label45 = new QLabel(client_);
    placeTwips(Label45, 10200, 3945, 255, 240);
    setBackColor(Label45, vbColor(vb::Red));
    Picture9 = box(client_, vbColor(vb::Red), 10200, 3945, 255, 1240);
    Picture9->hide();
    Picture2 = box(client_, vbColor(vb::Orange), 10200, 4185, 255, 150);
    Picture8 = box(client_, vbColor(0x00C000), 10200, 4335, 255, 330);
    Picture7 = box(client_, kGreen, 10200, 4665, 255, 2505);

    // Ten scale labels from the bottom up: 0 to 4 take the low scale and 5 to 9 the high one, both
    // filled by Timer3.
    static constexpr int scaleY[10] = {7560, 6960, 6720, 6120, 5520, 5280, 4710, 4320, 4080, 3840};
    for (int k = 0; k < 10; ++k)
        Label79[k] = label(client_, QString(), 10560, scaleY[k], 705, 255);

    struct Tick {
        QWidget *Log::*line;
        int y;
    };
    static constexpr Tick ticks[] = {
        {&Log::Line15, 3960}, {&Log::Line6, 4185}, {&Log::Line7, 4365}, {&Log::Line3, 4800},
        {&Log::Line17, 5400}, {&Log::Line11, 5700}, {&Log::Line2, 6285}, {&Log::Line1, 6900},
        {&Log::Line9, 7065}, {&Log::Line8, 7665},
    };
    // Each tick spans from the right edge of the black bar at 10005 to the coloured boxes at
    // 10200.
    for (const Tick &t : ticks)
        this->*t.line = line(client_, 10005, t.y, 10200, t.y, frame);

    Label68 = label(client_, QStringLiteral("---"), 9720, 8400, 1455, 420);
    Label68->setAlignment(Qt::AlignCenter);
    setForeColor(Label68, vbColor(0x00FFFF));
    setBold(Label68, 14);
    for (int k = 0; k < 2; ++k) {
        // Two selectors, 480 twips apart: at y 8880 and 9360.
        Picture6[k] = box(client_, kSelector, 9720, 8880 + 480 * k, 1455, 405);
        onClick(Picture6[k], [this, k] { Picture6_Click(k); });
    }
    Label72 = label(Picture6[0], QStringLiteral("MAT"), 240, 60, 975, 285);
    Label75 = label(Picture6[1], QStringLiteral("SHT"), 240, 60, 975, 285);
    for (QLabel *l : {Label72, Label75}) {
        l->setAlignment(Qt::AlignCenter);
        setBackColor(l, kSelector);
    }
    // A click on a selector label is that label's, not its picture's.
    Label72->setAttribute(Qt::WA_NoMousePropagation);
    Label75->setAttribute(Qt::WA_NoMousePropagation);
    onClick(Label72, [this] { Label72_Click(); });
    onClick(Label75, [this] { Label75_Click(); });
}

// The cover lies above the labels, rows and error list and below the boxes, buttons,
// lists and sliders; the login panel is on top of all.
void Log::stackCover()
{
    // Each raise puts a widget on top. So the cover goes up first, every widget in the list then
    // goes above it, and the login panel, raised last, covers all. Widgets left out of the list
    // stay under the cover.
    Picture10->raise();
    QList<QWidget *> above = {StartAllLE, StoptAllLE, Picture1, Picture22, List3, Picture8, Picture2, VScroll1,
                              Picture7, CopiePWSlider, Picture13, Picture9, Picture3, CommHalOperator,
                              ActiveDesactiveRS232, PWIndividuel, Picture15};
    for (auto *p : Picture4)
        above << p;
    for (auto *p : Picture6)
        above << p;
    for (auto *w : above)
        w->raise();
    Picture12->raise();
}

QTimer &Log::readyTimer(int j)
{
    // Maps LE index 0..7 to its ready timer.
    static constexpr QTimer Log::*timers[8] = {&Log::Timer30, &Log::Timer31, &Log::Timer32, &Log::Timer33,
                                                &Log::Timer34, &Log::Timer35, &Log::Timer50, &Log::Timer66};
    return this->*timers[j];
}

void Log::load()
{
    Timer3.start();
    Timer8.start();
    Timer12.start();
    Timer56.start();
    Timer46.start();
    // Start and stop, power, QTH and the transfer note: their timers and handlers.
    attachRunControl(this);
}

void Log::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // Centred on the first show only; later shows keep where the window was moved to.
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
    truePlace_->watch();
}

void Log::closeEvent(QCloseEvent *e)
{
    // A close asked by the window manager (Alt+F4) would leave the program, its ports and a
    // running LE going on with no window to reach them.
    e->ignore();
}

void Log::Timer3_Timer()
{
    // NumLESel counts from 1; at 0 or past the last LE, both selection menus keep their state.
    const int sel = M1.NumLESel - 1;
    const bool selValid = sel >= 0 && sel < kLECount;
    if (selValid)
        MnuResetMagDrive->setEnabled(M1.PhaseLE[sel] == 0);

    // Columns, clock and scale are refreshed only while ModeLogin is non-zero.
    if (M1.ModeLogin != 0) {
        ParamLogicielVB *s = settings();
        struct Column {
            QCheckBox *ParamLogicielVB::*hide;
            QLabel *Log::*header;
            Row8<QLabel> Log::*cells;
        };
        static constexpr Column columns[] = {
            {&ParamLogicielVB::Check9, &Log::Label13, &Log::Label32},
            {&ParamLogicielVB::Check10, &Log::Label8, &Log::Label33},
            {&ParamLogicielVB::Check11, &Log::Label10, &Log::Label34},
            {&ParamLogicielVB::Check12, &Log::Label12, &Log::Label35},
            {&ParamLogicielVB::Check16, &Log::Label23, &Log::Label41},
        };
        for (const Column &c : columns) {
            // A ticked box in the settings window hides the header and all eight cells of its
            // column.
            const bool visible = !(s->*c.hide)->isChecked();
            (this->*c.header)->setVisible(visible);
            for (QLabel *cell : this->*c.cells)
                cell->setVisible(visible);
        }

        Label25->setText(M1.HeureDuJour + QStringLiteral("  /  ") + M1.DateDuJour);

        static const char *const lowScale[5] = {"  0\xb0" "C", "  25\xb0" "C", "  30\xb0" "C", "  50\xb0" "C",
                                                "  70\xb0" "C"};
        static const char *const highScale[5] = {"  80\xb0" "C", "100\xb0" "C", "115\xb0" "C", "120\xb0" "C",
                                                 "128\xb0" "C"};
        // The low half is always written. The high half is written only on the full scale and is
        // hidden otherwise.
        for (int k = 0; k < 5; ++k)
            Label79[k]->setText(QString::fromLatin1(lowScale[k]));
        // Check8 ticked: water cooling, the short scale up to 70 degrees.
        const bool fullScale = !s->Check8->isChecked();
        if (fullScale)
            for (int k = 0; k < 5; ++k)
                Label79[5 + k]->setText(QString::fromLatin1(highScale[k]));
        for (int k = 5; k < 10; ++k)
            Label79[k]->setVisible(fullScale);
        for (QWidget *w : {Line17, Line3, Line7, Line6, Line15, Picture2, Picture8})
            w->setVisible(fullScale);
        // Full scale: green bar from 4665, 2505 high. Short scale: from 5185, 2000 high, with the
        // red top box shown in place of the orange and dark green ones.
        if (fullScale)
            placeTwips(Picture7, 10200, 4665, 255, 2505);
        else
            placeTwips(Picture7, 10200, 5185, 255, 2000);
        Picture9->setVisible(!fullScale);
    }

    for (int i = 0; i < kLECount; ++i) {
        // Built from the labels' current colours and the stored keep flag; only a colour that
        // changed is set again.
        const RowColours before{backColor(Label26[i]), backColor(Label24[i]), M1.GarderCouleurLigne[i]};
        const RowColours after = refreshRowColours(M1.PhaseLE[i], before);
        if (after.name != before.name)
            setBackColor(Label26[i], after.name);
        if (after.phase != before.phase)
            setBackColor(Label24[i], after.phase);
        M1.GarderCouleurLigne[i] = after.keep;
        // The hook is optional and is called on every tick while the LE is in phase 6.
        if (M1.PhaseLE[i] == 6 && logHooks().setStartButtonCyan)
            logHooks().setStartButtonCyan(i);
    }

    if (selValid)
        mnuRegulateActive->setEnabled(M1.PhaseLE[sel] == 5);

    // Clears the diagonal entry for each LE in phase 6, on every tick.
    for (int i = 0; i < kLECount; ++i)
        if (M1.PhaseLE[i] == 6)
            M1.ConsigneLue[i][i] = 0;

    // Runs on each tick while LFC2Present is 0: hides the LFC-2 headers and narrows every row to
    // the cut width.
    if (M1.LFC2Present == 0) {
        for (QLabel *l : {Label36, Label38, Label47, Label48, Label43, Label46})
            l->hide();
        for (QWidget *row : Picture5)
            row->resize(twipsToPx(kRowWidthCut), row->height());
    }

    // From the second tick on, Timer3 runs once a second.
    Timer3.setInterval(1000);
}

void Log::Timer8_Timer()
{
    // The calibration count in brackets: CalLFC2 of 3 shows "[3]".
    for (int i = 0; i < kLECount; ++i)
        Label44[i]->setText(QStringLiteral("[") + QString::number(M1.CalLFC2[i]) + QStringLiteral("]"));
    // Label25 shows these only on Timer3's next tick, so the displayed time can trail by up to a
    // second.
    M1.HeureDuJour = Clock::instance().timeText();
    M1.DateDuJour = Clock::instance().dateText();
    if (logHooks().setDataloggerClock)
        logHooks().setDataloggerClock(M1.HeureDuJour);
}

void Log::Timer56_Timer()
{
    const bool qth = settings()->Check5->isChecked();
    mnuHalogen->setVisible(qth);
    mnuAlarmHalogen->setVisible(qth);
    // The QTH button is only hidden here; nothing in this handler shows it again when QTH is
    // ticked.
    if (!qth)
        CommHalOperator->hide();
}

void Log::Timer64_Timer()
{
    // Only orange names go back to the button face; other colours stay.
    for (QLabel *name : Label26)
        if (backColor(name) == kOrange)
            setBackColor(name, kButtonFace);
    Timer64.stop();
}

void Log::ActivDesacLgGraphique()
{
    ParamLogicielVB *s = settings();
    for (int i = 0; i < kLECount; ++i) {
        // An unticked Check1 hides that LE's whole row, its row picture included; the S, LFC2,
        // LFC3 and Cal cells are not in the list and keep their state.
        const bool visible = s->Check1[i]->isChecked();
        for (QWidget *w : std::initializer_list<QWidget *>{Label26[i], Label11[i], Label21[i], Label24[i], Label31[i],
                                                           Label32[i], Label33[i], Label34[i], Label35[i], Label39[i],
                                                           Label40[i], Label41[i], Label15[i], Picture5[i]})
            w->setVisible(visible);
    }
}

void Log::LargeurScreen(int n)
{
    // Values other than 0 and 1 leave the size as it is; the height is always kept.
    if (n == 0)
        resize(twipsToPx(13150), height());
    else if (n == 1)
        resize(twipsToPx(kLargeurAvecVueIO), height());
}

// Each header click only sets a flag in M1; the code that reads the flag is elsewhere.
void Log::Label6_Click() { M1.RepereLPC = 1; }
void Log::Label13_Click() { M1.RepereLFC = 1; }
void Log::Label8_Click() { M1.RepereVIS = 1; }

void Log::Label72_Click()
{
    M1.AffTempSHT = 0;
    AffichageSelTemperature();
}

void Log::Label75_Click()
{
    M1.AffTempSHT = 1;
    AffichageSelTemperature();
}

void Log::Picture6_Click(int index)
{
    // Clears both selectors, then marks the clicked one. AffichageSelTemperature then sets the
    // same colours again from AffTempSHT.
    setBackColor(Picture6[0], kSelector);
    setBackColor(Picture6[1], kSelector);
    setBackColor(Picture6[index], kGreen);
    // Picture6[0] holds the MAT label and Picture6[1] the SHT label.
    M1.AffTempSHT = index == 0 ? 0 : 1;
    AffichageSelTemperature();
}

void Log::AffichageSelTemperature()
{
    setBackColor(Label72, kSelector);
    setBackColor(Label75, kSelector);
    const bool mat = M1.AffTempSHT == 0;
    // Exactly one label and its own selector end up green.
    setBackColor(mat ? Label72 : Label75, kGreen);
    setBackColor(Picture6[mat ? 0 : 1], kGreen);
    setBackColor(Picture6[mat ? 1 : 0], kSelector);
}

namespace {
// A press on an LFC-2 or LFC-3 cell: only for an LE with the LFC-2 sensor, which becomes the
// reference LE, with the pointer's place for the window that opens.
void openReference(int index, QPointF twips, const std::function<void()> &show)
{
    // For an LE without a ticked Check4, the press does nothing: no selection change and no
    // window.
    if (!settings()->Check4[index]->isChecked())
        return;
    M1.LESelRef = u8(index);
    // The pointer place in twips, rounded to whole numbers.
    M1.ClicX = qRound(twips.x());
    M1.ClicY = qRound(twips.y());
    // The hook may be empty; the selection and place are stored either way.
    if (show)
        show();
}
} // namespace

void Log::Label37_MouseDown(int index, int, QPointF twips)
{
    // The mouse button is ignored; any press opens the reference.
    openReference(index, twips, logHooks().showRefCapteurLFC2);
}

void Log::Label42_MouseDown(int index, int, QPointF twips)
{
    openReference(index, twips, logHooks().showRefLevelTrigLFC3);
}
