/*
 * Builds and runs the schedule window. Eight rows, one per LE, each hold a name label, a mode
 * label, a day strip in a frame, Start and Cancel buttons, a one-minute timer and a debug label; a
 * member-pointer table lets every routine reach a row by its LE index. The constructor builds the
 * rows, the cycle panel and the menus, then creates the Runner. Timer1 runs the opening step once:
 * it sets the mode labels from M1.ModeLE, reloads today's strip images and starts Timer2, which
 * redraws the hour scale, the clock marker and the read-outs. Asymmetric and Planning strips are
 * drawn as square waves whose edge texts go into M1 for the Start buttons. A close request is
 * refused and only hides the window, so the window and its runner stay loaded.
 */
#include "schedule/selectionstart.h"

#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/operatorlock.h"
#include "platform/twips.h"
#include "records/daystripimages.h"
#include "schedule/daystrip.h"
#include "schedule/runner.h"
#include "schedule/stripediting.h"
#include "files/datafolder.h"
#include "runcontrol/runcontrol.h"
#include "windows/colours.h"
#include "state/softwaresettings.h"
#include "files/startupfiles.h"
#include "windows/clearplace.h"
#include "windows/windowplace.h"
#include "windows/waitbar.h"
#include "state/module1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

// A function-local static, created on the first call; every caller checks a hook before calling
// it, so an unset hook makes its menu entry do nothing.
ScheduleHooks &scheduleHooks()
{
    static ScheduleHooks hooks;
    return hooks;
}

namespace {
using S = SelectionStart;

// What differs from one row to the next; everything else is the same for the eight.
struct RowSpec {
    // Pointers to members of SelectionStart: one entry says which of the window's numbered widgets
    // make up a row, so buildRows, buildMenus and ligne can fill and read them by LE index.
    QLabel *S::*nom;
    QLabel *S::*mode;
    Picture *S::*bande;
    QPushButton *S::*start;
    QPushButton *S::*cancel;
    QTimer S::*minuteSym;
    QAction *S::*coller;
    QLabel *S::*debug;
    // Text of the row's debug label, shown only while Picture11 has toggled the debug labels on.
    const char *debugTexte;
};

// Entry j is LE index j. The numbered widget names do not follow the row order (row 4's debug
// label is Label100, row 7's is Label87), so this table is the only place that pairs them.
const std::array<RowSpec, 8> kRows{{
    {&S::Label3, &S::Label1, &S::Picture2, &S::StartLE1, &S::Cancel1, &S::Timer4, &S::mnuLE1, &S::Label101,
     "Label1, No=0, Picture2, Indice=0, LE1"},
    {&S::Label4, &S::Label2, &S::Picture3, &S::StartLE2, &S::Cancel2, &S::Timer5, &S::mnuLE2, &S::Label102,
     "Label2, No=1, Picture3, Indice=1, LE2"},
    {&S::Label5, &S::Label11, &S::Picture4, &S::StartLE3, &S::Cancel3, &S::Timer6, &S::mnuLE3, &S::Label103,
     "Label11, No=2, Picture4, Indice=2, LE3"},
    {&S::Label6, &S::Label17, &S::Picture5, &S::StartLE4, &S::Cancel4, &S::Timer7, &S::mnuLE4, &S::Label100,
     "Label17, No=3, Picture5, Indice=3, LE4"},
    {&S::Label7, &S::Label18, &S::Picture6, &S::StartLE5, &S::Cancel5, &S::Timer8, &S::mnuLE5, &S::Label104,
     "Label18, No=4, Picture6, Indice=4, LE5"},
    {&S::Label8, &S::Label19, &S::Picture7, &S::StartLE6, &S::Cancel6, &S::Timer9, &S::mnuLE6, &S::Label105,
     "Label19, No=5, Picture7, Indice=5, LE6"},
    {&S::Label89, &S::Label120, &S::Picture8, &S::StartLE7, &S::Cancel7, &S::Timer16, &S::MnuLE7, &S::Label87,
     "Label87, No=6, Picture8, Indice=6, LE7"},
    {&S::Label90, &S::Label121, &S::Picture9, &S::StartLE8, &S::Cancel8, &S::Timer17, &S::MnuLE8, &S::Label88,
     "Label88, No=7, Picture9, Indice=7, LE8"},
}};

// Title bar and borders of the fixed dialog frame, in twips: the heights and width given
// for the window are its outer ones.
constexpr int kTitreEtBords = 390;
// The width given is the outer one; the constructor subtracts the borders before converting to
// pixels: 15015 - 60 = 14955 twips.
constexpr int kBordsLargeur = 60;
constexpr int kLargeur = 15015;

// Background of an empty strip; Clear and Redraw reset a strip to it.
constexpr std::uint32_t kGrisBande = 0xE0E0E0;
constexpr std::uint32_t kFace = 0xF0F0F0; // button face as a colour number
constexpr std::uint32_t kFondFenetre = 0xFFFFFF; // the system's window background
constexpr std::uint32_t kBleuFonce = 0x800000; // RGB(0, 0, 128)
constexpr std::uint32_t kBleu = 0xFF0000; // RGB(0, 0, 255)
constexpr std::uint32_t kBoiteHeure = 0xFFA0A0; // RGB(160, 160, 255)
constexpr std::uint32_t kVertPale = 0xC0FFC0;

// Mode texts of ModeLE columns 0..7 (6, the collective start, shows as Normal).
const std::array<const char *, 8> kTexteMode{"", "Normal", "Sym", "Asym", "Plan", "Stop", "Normal", ""};

// Creates a child placed in twips; the parent owns it through Qt's parent-child ownership.
QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, int h,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    placeTwips(l, x, y, w, h);
    l->setAlignment(align);
    return l;
}

// Same as label, for a button with the same twips placing.
QPushButton *button(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *b = new QPushButton(text, parent);
    placeTwips(b, x, y, w, h);
    return b;
}

// The square wave of a schedule: off from midnight, then each window on between its two
// edges, off again to beyond the end of the day.
void dessinerCreneaux(Picture *p, std::span<const int> t)
{
    using namespace daystrip;
    // Start of the current off stretch; after each window it moves to that window's falling edge.
    int depuis = 0;
    // Edges are taken in pairs. For t = {100, 300}: off from 0 to 100, rise at 100, on to 300,
    // fall at 300. A lone last edge of an odd count draws no window.
    for (std::size_t e = 0; e + 1 < t.size(); e += 2) {
        p->line(depuis, kNiveauArret, t[e], kNiveauArret, kBleuFonce);
        p->line(t[e], kNiveauMarche, t[e], kNiveauArret, kBleuFonce);
        p->line(t[e], kNiveauMarche, t[e + 1], kNiveauMarche, kBleuFonce);
        p->line(t[e + 1], kNiveauMarche, t[e + 1], kNiveauArret, kBleuFonce);
        depuis = t[e + 1];
    }
    // The closing off line runs from the last fall to kFinTrait, or from 0 when t is empty.
    p->line(depuis, kNiveauArret, kFinTrait, kNiveauArret, kBleuFonce);
}

// The edge labels, after the wave, each edge's texts kept for the Start buttons.
void etiquetterBords(Picture *p, std::span<const int> t, int j)
{
    // Each edge's texts are stored edge-first as [e][j]: an Asymmetric strip fills edges 0 and 1,
    // a Planning strip fills edges 0 to 3.
    for (std::size_t e = 0; e < t.size(); ++e) {
        const daystrip::TexteBord texte = daystrip::texteBord(t[e]);
        M1.HeuresBords[e][std::size_t(j)] = texte.heures;
        M1.MinutesBords[e][std::size_t(j)] = texte.minutes;
        p->setCurrentX(daystrip::xEtiquette(t, e));
        p->setCurrentY(daystrip::kEtiquetteY);
        p->print(texte.etiquette());
    }
}

// Local path of the data folder's Images_Traces subfolder, where Timer1 looks for the newest saved
// strip date.
QString imagesTraces() { return drivec::toLocal(datafolder::subFolderPath(QStringLiteral("Images_Traces"))); }

// Today's date from the program clock, in file-name form: Timer1 compares it with the newest
// images, and SauvTraces falls back to it.
QString dateDuJourPourFichier() { return dateForFileName(Clock::instance().now().date()); }
} // namespace

// Only Timer3 is started here; Timer1, Timer2, Timer19 and Timer25 only get their intervals. The
// Runner is created last, after every widget and timer of the window is built.
SelectionStart::SelectionStart(QWidget *parent) : Form(parent)
{
    // Fixed dialog frame without minimise, maximise or close box, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("  Selection Start "));
    setBackColor(this, kButtonFace);
    setFixedWidth(twipsToPx(kLargeur - kBordsLargeur));
    // setHauteur takes the outer height: 11190 - 390 leaves 10800 twips for the client area.
    setHauteur(11190);

    // The panel widgets go on client_, below the menu bar; the rows and the scale go on Picture1.
    client_ = menuBarAndClient(this, MenuBar);

    Picture1 = new Picture(client_);
    placeTwips(Picture1, 0, 120, 14895, 6615);
    Picture1->setBackColor(kFace);
    Picture1->setForeColor(vb::Black);
    // Any pointer movement over the scale area sets the arrow cursor again.
    connect(Picture1, &Picture::mouseMove, this, [this] { Picture1_MouseMove(); });
    Picture10 = new Picture(Picture1);
    placeTwips(Picture10, 240, 240, 135, 135);
    Picture10->setBackColor(kFondFenetre);

    buildRows();
    buildPanel();
    buildMenus();

    Timer1.setInterval(100);
    Timer2.setInterval(100);
    Timer19.setInterval(500);
    Timer25.setInterval(1000);
    // The one-second supervisor tick; a precise timer keeps each tick close to 1000 ms.
    Timer25.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &SelectionStart::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &SelectionStart::Timer2_Timer);
    connect(&Timer19, &QTimer::timeout, this, &SelectionStart::Timer19_Timer);
    Timer3.setInterval(50);
    connect(&Timer3, &QTimer::timeout, this, &SelectionStart::Timer3_Timer);
    Timer3.start();
    new Runner(this);
}

void SelectionStart::buildRows()
{
    for (int j = 0; j < kLECount; ++j) {
        const RowSpec &r = kRows[std::size_t(j)];
        // Rows are 720 twips apart: LE1 at 720, LE8 at 5760. The mode label sits 240 twips below
        // the name label.
        const int y = 720 * (j + 1);
        QLabel *nom = label(Picture1, QStringLiteral("LE-%1").arg(j + 1), j == 0 ? 45 : 50, y, 615, 255, Qt::AlignCenter);
        setBackColor(nom, kButtonFace);
        this->*r.nom = nom;
        this->*r.mode = label(Picture1, QStringLiteral(" "), 50, y + 240, 615, 255, Qt::AlignCenter);

        // The frame draws the strip's border, and the strip fills only the frame's contents rect,
        // so strip coordinates start inside the border.
        auto *cadre = new QFrame(Picture1);
        placeTwips(cadre, daystrip::kXDansEchelle, y, daystrip::kLargeur, daystrip::kHauteur);
        cadre->setFrameShape(QFrame::Box);
        cadre->setLineWidth(1);
        auto *bande = new Picture(cadre);
        bande->setGeometry(cadre->contentsRect());
        bande->setBackColor(kGrisBande);
        bande->setForeColor(vb::Black);
        this->*r.bande = bande;
        brancherBande(bande, j);
        // The frame has no named member, so it is kept here for ligne to return.
        cadres_[std::size_t(j)] = cadre;

        // Start and Cancel share the row's y, side by side at x 12480 and 13680; the row's minute
        // timer gets a 60 000 ms interval and is not started here.
        this->*r.start = button(Picture1, QStringLiteral("Start LE-%1").arg(j + 1), 12480, y, 1095, 375);
        this->*r.cancel = button(Picture1, QStringLiteral("Cancel"), 13680, y, 1095, 375);
        (this->*r.minuteSym).setInterval(60000);

        // Wide enough to read whole at the program's font, up to the Start button.
        QLabel *debug = label(Picture1, QString::fromUtf8(r.debugTexte), 9120, y - 240, 3345, 255,
                              j < 6 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // Debug labels start hidden; Picture11 toggles all eight together.
        setBackColor(debug, vbColor(kVertPale));
        debug->hide();
        this->*r.debug = debug;
    }
}

void SelectionStart::buildPanel()
{
    // An empty grey label that stays outside the panel's show and hide list.
    Label41 = label(client_, QString(), 720, 6840, 5655, 255, Qt::AlignCenter);
    setBackColor(Label41, vbColor(vb::Grey));
    Picture11 = new Picture(client_);
    placeTwips(Picture11, 6720, 6840, 495, 495);
    Picture11->setBackColor(kFace);
    // Only mouse button 1 toggles the debug labels.
    connect(Picture11, &Picture::mouseUp, this, [this](int button) {
        if (button == 1)
            Picture11_Click();
    });

    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    auto caption = [this](const char *text, int y) { return label(client_, QString::fromUtf8(text), 840, y, 2895, 255); };
    // Columns: captions start at x 840, values are right-aligned from 2880 to 3735, and units
    // start at 3840.
    auto value = [&](const char *text, int y) { return label(client_, QString::fromUtf8(text), 2880, y, 855, 255, droite); };
    // Units and the cycle-count caption are wider than their first design, so that they read
    // whole at the program's font.
    auto unit = [this](const char *text, int y) { return label(client_, QString::fromUtf8(text), 3840, y, 855, 255); };
    Label31 = caption("Compteur cycles effectués ....", 7200);
    Label32 = value("0", 7200);
    Label24 = caption("Step curseur ..........................", 7440);
    Label25 = value("0", 7440);
    Label26 = caption("Durée jours ou nuits ..................", 7680);
    Label20 = value("0", 7680);
    Label34 = unit(" Minutes", 7680);
    Label27 = caption("Durée de cycle complet ..........", 7920);
    Label21 = value("0", 7920);
    Label33 = unit(" Heure(s)", 7920);
    Label29 = caption("JMA (start) ................................ ", 8160);
    Label22 = value("-", 8160);
    Label28 = caption("HMS (start) ..................................", 8400);
    Label30 = value("-", 8400);
    // The start date and time read whole: the two reach further left, to the same right edge.
    for (QLabel *l : {Label22, Label30}) {
        // x 2580 with width 1155 ends at 3735, the same right edge as the other values (2880 +
        // 855).
        placeTwips(l, 2580, l == Label22 ? 8160 : 8400, 1155, 255);
        setBackColor(l, kButtonFace);
    }
    Label35 = label(client_, QStringLiteral("Nombre de cycle max :"), 840, 8760, 2040, 255);
    Text1 = new QLineEdit(QStringLiteral("1"), client_);
    placeTwips(Text1, 2880, 8760, 855, 285);
    Text1->setFrame(false);
    Text1->setAlignment(droite);
    // A cycle count of at most seven characters.
    Text1->setMaxLength(7);
    setBackColor(Text1, kButtonFace);
    // The count typed is the selected LE's at once: a press on its strip shows it back.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString &t) {
        // While the operator lock holds, the keystroke is undone. Otherwise an index of 8 or more
        // writes to the last LE.
        if (operatorlock::locked())
            Text1->undo();
        else
            M1.NbCyclesMax[std::min<std::size_t>(M1.IndexLESelect, kLECount - 1)] = t;
    });
    Label106 = label(client_, QString(), 3720, 8760, 135, 285);
    // The panel starts hidden; ConfigSym shows it and ConfigNormal hides it again.
    for (QWidget *w : panneau())
        w->hide();

    // Label9 shows "Quitte" after a close; Command1 clears it.
    Label10 = label(client_, QStringLiteral("Label10"), 840, 9480, 1575, 255);
    Label9 = label(client_, QStringLiteral("Label9"), 2520, 9480, 1455, 255);
    Command1 = button(client_, QStringLiteral("Effacer"), 840, 9840, 1335, 495);
    connect(Command1, &QPushButton::clicked, this, &SelectionStart::Command1_Click);
}

// Calls the image store's finish, the counterpart of the saves that sauverTracesSous hands to its
// worker.
SelectionStart::~SelectionStart() { finirImages(); }

// The 17 widgets shown and hidden together. Label9, Label10, Label41, Picture11 and Command1 are
// not among them and keep their own visibility.
std::array<QWidget *, 17> SelectionStart::panneau() const
{
    return {Label20, Label21, Label22, Label24, Label25, Label26, Label27, Label28, Label29,
            Label30, Label31, Label32, Label33, Label34, Label35, Text1,   Label106};
}

void SelectionStart::buildMenus()
{
    mnu2File = MenuBar->addMenu(QStringLiteral("File"));
    mnu2Visualiser = mnu2File->addAction(QStringLiteral("Visualiser"));
    mnu2SauverLesTraces = mnu2File->addAction(QStringLiteral("Sauver les traces"));
    connect(mnu2Visualiser, &QAction::triggered, this, [] {
        if (scheduleHooks().showVisualiserImagesHMS)
            scheduleHooks().showVisualiserImagesHMS();
    });
    connect(mnu2SauverLesTraces, &QAction::triggered, this, [this] {
        // Saving the strips from the menu is ignored while the operator lock holds.
        if (!operatorlock::locked())
            SauvTraces();
    });

    // A pop-up menu, not put on the menu bar. Each time Copy opens, mnuCopy_Click records the
    // selected LE's Planning edges; choosing an LE entry then pastes them there.
    mnu3Liste = new QMenu(QStringLiteral("MListe3"), this);
    mnuCopy = mnu3Liste->addMenu(QStringLiteral("Copy"));
    connect(mnuCopy, &QMenu::aboutToShow, this, &SelectionStart::mnuCopy_Click);
    for (int j = 0; j < kLECount; ++j) {
        QAction *a = mnuCopy->addAction(QStringLiteral("LE%1").arg(j + 1));
        this->*kRows[std::size_t(j)].coller = a;
        // j is captured by value, so each entry pastes into its own LE.
        connect(a, &QAction::triggered, this, [this, j] { mnuLE_Click(j); });
    }
    mnuEffacer = mnu3Liste->addAction(QStringLiteral("Clear"));
    mnuMove = mnu3Liste->addAction(QStringLiteral("Move"));
    mnuRedraw = mnu3Liste->addAction(QStringLiteral("Redraw"));
    mnuOperationDuration = mnu3Liste->addAction(QStringLiteral("Operation duration"));
    connect(mnuEffacer, &QAction::triggered, this, &SelectionStart::mnuEffacer_Click);
    connect(mnuMove, &QAction::triggered, this, &SelectionStart::mnuMove_Click);
    connect(mnuRedraw, &QAction::triggered, this, &SelectionStart::mnuRedraw_Click);
    connect(mnuOperationDuration, &QAction::triggered, this, [] {
        if (scheduleHooks().mnuOperationDuration)
            scheduleHooks().mnuOperationDuration();
    });
}

SelectionStart::Ligne SelectionStart::ligne(int j) const
{
    // at() throws std::out_of_range for j outside 0..7.
    const RowSpec &r = kRows.at(std::size_t(j));
    // The row's timer is a member object, and in a const method its address is const, so the cast
    // hands back a mutable pointer.
    return {this->*r.nom,  this->*r.mode,  this->*r.bande, this->*r.start, this->*r.cancel,
            const_cast<QTimer *>(&(this->*r.minuteSym)), this->*r.coller, this->*r.debug, cadres_[std::size_t(j)]};
}


// True only for the eight Cancel buttons; Start buttons and every other widget give false.
bool SelectionStart::isStopControl(const QWidget *w) const
{
    for (const RowSpec &r : kRows)
        if (w == this->*r.cancel)
            return true;
    return false;
}

// setHauteur and hauteur are inverses up to twips-to-pixel rounding: setHauteur(11190) sets a
// 10800-twip client, and hauteur gives 11190 back.
void SelectionStart::setHauteur(int twips) { setFixedHeight(twipsToPx(twips - kTitreEtBords)); }

int SelectionStart::hauteur() const { return pxToTwips(height()) + kTitreEtBords; }

// --- Opening and closing -------------------------------------------------------------

void SelectionStart::placerALaPositionStockee()
{
    // The stored place in twips, with the window's present frame size.
    const QRect cible(twipsPoint(M1.GaucheFenetreStart, M1.HautFenetreStart), frameGeometry().size());
    QPoint place = cible.topLeft();
    const auto ecrans = QGuiApplication::screens();
    // Wholly off every screen: opened inside the main screen; the stored values stay.
    if (std::none_of(ecrans.begin(), ecrans.end(), [&](const QScreen *s) { return s->availableGeometry().intersects(cible); }))
        if (const QScreen *s = QGuiApplication::primaryScreen())
            place = s->availableGeometry().topLeft();
    // The main window's stop controls stay within reach while this window shows.
    moveClearOfMainControls(this, place);
}

// The opening step, a one-shot that stops itself at its end. Timer2 is started so the scale is
// redrawn 100 ms after this clear.
void SelectionStart::Timer1_Timer()
{
    Picture1->cls();
    setHauteur(kHauteurOuverte);
    placerALaPositionStockee();
    Timer2.start();
    for (int j = 0; j < kLECount; ++j)
        for (std::size_t m = 0; m < kTexteMode.size(); ++m)
            if (M1.ModeLE[std::size_t(j)][m] == 1) {
                QLabel *mode = ligne(j).mode;
                // A row relabelled is watched by another watch, or by none: the bar its old
                // watch painted goes with it.
                if (mode->text() != QLatin1String(kTexteMode[m]))
                    waitbar::cacherPour(j);
                mode->setText(QString::fromLatin1(kTexteMode[m]));
            }
    // Images load only when the newest saved date is today's, and then only into rows whose label
    // was just set to Normal, so the labels must be set before this.
    const QStringList noms = dayStripImages().bmpNames(imagesTraces());
    if (daystrip::dateImagesPlusRecente(noms) == dateDuJourPourFichier())
        chargerImagesDuJour([this](int j) { return ligne(j).mode->text() == QLatin1String("Normal"); });
    Timer1.stop();
}

void SelectionStart::chargerImagesDuJour(const std::function<bool(int j)> &charger)
{
    // Each image is looked up under today's date and the row's index.
    const QDate today = Clock::instance().now().date();
    for (int j = 0; j < kLECount; ++j) {
        if (!charger(j))
            continue;
        dayStripImages().load(ligne(j).bande, drivec::toLocal(datafolder::dayStripImage(today, j)));
    }
}

// The window is only hidden, never destroyed. The settings write's result and its error message
// are handed to nonEcrits_.
bool SelectionStart::closingStep()
{
    // A window never shown in this run has no place of its own: the position read at
    // start-up is written back.
    if (dejaMontree_) {
        M1.GaucheFenetreStart = pxToTwips(x());
        M1.HautFenetreStart = pxToTwips(y());
    }
    Label9->setText(QStringLiteral("Quitte"));
    const QString nom = QStringLiteral("AdressesFenetresStart.ini");
    nonEcrits_.note(datafolder::localFile(nom), startupfiles::writeAdressesFenetresStart(),
                     QStringLiteral("Settings file cannot be written: ") + datafolder::filePath(nom));
    hide();
    return false;
}

void SelectionStart::closeEvent(QCloseEvent *e)
{
    // Every close request is refused, so the window and its runner stay loaded; at most
    // closingStep hides the window.
    e->ignore();
    // Nobody logged in: it stays for its Cancel buttons, and its place is not written.
    if (!operatorlock::locked())
        closingStep();
}

void SelectionStart::showEvent(QShowEvent *e)
{
    // Not every road that shows the window runs the opening step: the first showing of a run
    // takes the stored place here, or the window manager would choose one.
    if (!dejaMontree_)
        placerALaPositionStockee();
    dejaMontree_ = true;
    Form::showEvent(e);
}

void SelectionStart::stopQuitTimers()
{
    // Stops the listed timers, the supervisor Timer25 among them, so none of their steps runs
    // while the program quits.
    for (QTimer *t : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6, &Timer7, &Timer8, &Timer9, &Timer25})
        t->stop();
}

void SelectionStart::ConfigNormal()
{
    for (QWidget *w : panneau())
        w->hide();
}

void SelectionStart::ConfigSym()
{
    for (QWidget *w : panneau())
        w->show();
}

// A one-shot: each start gives one reset of the Picture10 marker 500 ms later.
void SelectionStart::Timer19_Timer()
{
    Picture10->setBackColor(kFace);
    Timer19.stop();
}

void SelectionStart::Picture11_Click()
{
    // EtiquettesDebug 0 means the labels are hidden; each click flips all eight and the flag.
    const bool montrer = EtiquettesDebug == 0;
    for (int j = 0; j < kLECount; ++j)
        ligne(j).debug->setVisible(montrer);
    EtiquettesDebug = montrer ? 1 : 0;
}

void SelectionStart::Command1_Click() { Label9->clear(); }

// --- Scale, clock marker and read-outs ---------------------------------------------------

void SelectionStart::Timer2_Timer()
{
    Picture1->cls();
    // Hour h stands at kXDansEchelle + kHeure*h, its number shifted 75 twips left for one digit
    // and 150 for two. A dotted line runs every 60 twips from y 600 to 6300.
    for (int h = 0; h <= 24; ++h) {
        const int x = daystrip::kXDansEchelle + daystrip::kHeure * h;
        Picture1->setCurrentX(h < 10 ? x - 75 : x - 150);
        Picture1->setCurrentY(6350);
        Picture1->print(QLatin1Char(' ') + QString::number(h));
        for (int y = 600; y <= 6300; y += 60)
            Picture1->pset(x, y, kBleuFonce);
    }
    const int p = daystrip::PositionHorloge(M1.HeureDuJour);
    // Stored in M1 for BoiteHeure. The slanted tick is drawn only when p > 0, the vertical line
    // always.
    M1.PositionHorloge = p;
    if (p > 0)
        Picture1->line(p, 195, p + 130, 330, kBleu);
    Picture1->line(p, 195, p, 6300, kBleu);
    BoiteHeure();
    // A one-shot like Timer1, stopped once the read-outs are printed.
    for (const daystrip::LigneLecture &l : daystrip::lecturesDuree(lePortOpen)) {
        // The read-out stands on the area's own colour: the dotted hour lines stop at its text.
        Picture1->box(780, l.y, 780 + Picture1->textWidth(l.texte), l.y + Picture1->textHeight(), Picture1->backColor(),
                      true);
        Picture1->setCurrentX(780);
        Picture1->setCurrentY(l.y);
        Picture1->print(l.texte);
    }
    Timer2.stop();
}

void SelectionStart::BoiteHeure()
{
    const int p = M1.PositionHorloge;
    // The time box spans from 130 to 880 twips right of the marker, at the top of the scale.
    Picture1->box(p + 130, 200, p + 880, 405, kBoiteHeure, true);
    Picture1->setCurrentX(p + 180);
    Picture1->setCurrentY(210);
    Picture1->print(M1.HeureDuJour);
}

void SelectionStart::Picture1_MouseMove() { setCursor(Qt::ArrowCursor); }

// --- Drawers ---------------------------------------------------------------------------

void SelectionStart::DessinePlanLE(int j)
{
    // Four Planning edges make two windows. The strip is not cleared here: mnuLE_Click clears it,
    // and Redraw resets the background first.
    std::array<int, 4> t{};
    for (std::size_t e = 0; e < t.size(); ++e)
        t[e] = M1.PlanBords[e][std::size_t(j)];
    Picture *p = ligne(j).bande;
    dessinerCreneaux(p, t);
    etiquetterBords(p, t, j);
}

void SelectionStart::DessineCycleSym(int j)
{
    Picture *p = ligne(j).bande;
    // For x = 1000: a line from the top to y 375 at 1000, a filled box from 500 to 1000 above y
    // 170, and a line from 0 to 500 at y 170; x/2 is integer division.
    const int x = M1.SymCycleX[std::size_t(j)];
    p->line(x, 0, x, 375, vb::Black);
    p->box(x / 2, 0, x, 170, vb::Black, true);
    p->line(0, 170, x / 2, 170, vb::Black);
}

void SelectionStart::DessineAsymLE(int j)
{
    std::array<int, 2> t{};
    for (std::size_t e = 0; e < t.size(); ++e)
        t[e] = M1.AsymBords[e][std::size_t(j)];
    Picture *p = ligne(j).bande;
    dessinerCreneaux(p, t);
    etiquetterBords(p, t, j);
}

// --- Strip pop-up menu -------------------------------------------------------------------

namespace {
// Out of range falls back to LE index 0, not to the last LE as the cycle-count edit does.
int leChoisi() { return M1.IndexLESelect < kLECount ? M1.IndexLESelect : 0; }
} // namespace

void SelectionStart::ActiveMenusCopie()
{
    for (int j = 0; j < kLECount; ++j)
        ligne(j).coller->setEnabled(true);
}

// The source LE's own entry is disabled. Edges are copied only from a Planning row; otherwise
// PlanCopie keeps what it held.
void SelectionStart::mnuCopy_Click()
{
    const int k = leChoisi();
    ActiveMenusCopie();
    ligne(k).coller->setEnabled(false);
    if (ligne(k).mode->text() == QLatin1String("Plan"))
        for (std::size_t e = 0; e < PlanCopie.size(); ++e)
            PlanCopie[e] = M1.PlanBords[e][std::size_t(k)];
}

// Pastes only into a Planning row. Redrawing also renews that row's edge texts in M1. While locked
// it returns at once, leaving the source entry disabled.
void SelectionStart::mnuLE_Click(int j)
{
    if (operatorlock::locked())
        return;
    if (ligne(j).mode->text() == QLatin1String("Plan")) {
        for (std::size_t e = 0; e < PlanCopie.size(); ++e)
            M1.PlanBords[e][std::size_t(j)] = PlanCopie[e];
        ligne(j).bande->cls();
        DessinePlanLE(j);
    }
    ActiveMenusCopie();
}

void SelectionStart::mnuEffacer_Click()
{
    if (operatorlock::locked())
        return;
    const Ligne l = ligne(leChoisi());
    l.bande->setBackColor(kGrisBande);
    l.cadre->setFrameShape(QFrame::Box);
}

// Re-enables the cycle-count edit, and for a Symmetric row clears its SymFige.
void SelectionStart::mnuMove_Click()
{
    if (operatorlock::locked())
        return;
    Text1->setEnabled(true);
    const int k = leChoisi();
    if (ligne(k).mode->text() == QLatin1String("Sym"))
        M1.SymFige[std::size_t(k)] = 0;
}

void SelectionStart::mnuRedraw_Click()
{
    const int k = leChoisi();
    const Ligne l = ligne(k);
    const QString mode = l.mode->text();
    // A Symmetric row is drawn over as it is; Asymmetric and Planning rows get the empty-strip
    // background first.
    if (mode == QLatin1String("Sym")) {
        DessineCycleSym(k);
    } else if (mode == QLatin1String("Asym")) {
        l.bande->setBackColor(kGrisBande);
        DessineAsymLE(k);
    } else if (mode == QLatin1String("Plan")) {
        l.bande->setBackColor(kGrisBande);
        DessinePlanLE(k);
    }
}

// --- Day-strip images ----------------------------------------------------------------------

void SelectionStart::SauvTraces()
{
    // The conversion is stored back into M1.DateDuJour itself.
    if (M1.DateDuJour.contains(QLatin1Char('/')))
        M1.DateDuJour = dateForFileName(M1.DateDuJour);
    // Before the clock step's first renewal the date text is still empty.
    sauverTracesSous(M1.DateDuJour.isEmpty() ? dateDuJourPourFichier() : M1.DateDuJour);
}

// The strips as they are now, written by the worker: eight BMP files are more than a screen
// frame of the event loop's time.
void SelectionStart::sauverTracesSous(const QString &date)
{
    // One save per LE, named by date and LE index, handed to the image store's worker.
    for (int j = 0; j < kLECount; ++j)
        dayStripImages().save(drivec::toLocal(datafolder::dayStripImage(date, j)), ligne(j).bande->image());
}

bool SelectionStart::sauverBande(int j, const QString &localPath)
{
    // One strip through the store's saveNow, whose result goes back to the caller.
    return dayStripImages().saveNow(localPath, ligne(j).bande->image());
}

void SelectionStart::finirImages() { dayStripImages().finish(); }

// --- Wiring -----------------------------------------------------------------------------------

QString modeLabelCaption(int j)
{
    // Gives an empty string when the window is not loaded or j is outside 0..7, so a query never
    // loads the window.
    if (!forms().isLoaded<SelectionStart>() || j < 0 || j >= kLECount)
        return {};
    return forms().get<SelectionStart>()->ligne(j).mode->text();
}
