/*
 * Builds the wear-counter window from twips-placed widgets and then runs it from three timers.
 * Timer1 loads the reset codes once. Timer5 redraws visibility and enabling every 200 ms from the
 * "Activated" box, the activation settings and M1.IdentTrameLE. Timer8 clears the counter-button
 * colours 2 s after a click. A typed code is checked on the thread pool, and a match colours its
 * counter button green. Button back colours carry the state: a light-orange LE-x button is a
 * selected engine, and a green counter button with a selection writes the erase command for each
 * selected LE.
 */
#include "maintenance/usures.h"

#include "link/framehandler.h"
#include "maintenance/placedlabel.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/drivec.h"
#include "platform/secrethash.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "state/softwaresettings.h"
#include "files/settingsfile.h"
#include "state/module1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include <memory>


namespace {

const QColor kGreen = vbColor(vb::Green);
// Marks both a selected LE-x erase button and a counter button whose erase was just written;
// BoutonErase_Click and Activation_Click compare back colours with it, so it must stay distinct
// from kButtonFace and kGreen.
const QColor kLightOrange = vbColor(0x80C0FF);
const QColor kGrey = vbColor(vb::Grey);

// A wide red band to the right of the step label, placed at the same height.
QLabel *headline(QWidget *parent, const QString &text, int y)
{
    QLabel *l = placedLabel(parent, text, 1320, y, 8400, 255);
    setBackColor(l, vbColor(0xFF0000));
    setForeColor(l, vbColor(vb::White));
    return l;
}

QLabel *stepLabel(QWidget *parent, const QString &text, int y)
{
    QLabel *l = placedLabel(parent, text, 120, y, 1095, 255);
    setBackColor(l, vbColor(0xFFC0C0));
    return l;
}

// Every button starts in kButtonFace, which the colour comparisons read as "not selected" and "no
// code".
QPushButton *button(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *b = new QPushButton(text, parent);
    placeTwips(b, x, y, w, h);
    setBackColor(b, kButtonFace);
    return b;
}

// The orientation follows the longer side: 225 x 15 gives a horizontal line, 15 x 840 a vertical
// one.
QFrame *line(QWidget *parent, int x, int y, int w, int h)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(w > h ? QFrame::HLine : QFrame::VLine);
    f->setFrameShadow(QFrame::Plain);
    placeTwips(f, x, y, w, h);
    return f;
}

constexpr int kColumnX = 1560; // LE1's column; the others follow every 1200 twips
constexpr int kColumnStep = 1200;
constexpr int kCellWidth = 1095;

// Items 0..11 of a column: four rows per counter, a gap between the counters.
int cellY(int item) { return 2880 + 300 * item + 120 * (item / 4); }

// Items 3, 7 and 11 are the hours row of each counter; their cells get a black ground and green
// text.
bool hoursItem(int item) { return item % 4 == 3; }

// Whether LE index i is activated in the software settings; Timer5 shows that LE's column, Read
// button and erase button only when it is.
bool activated(int i) { return softwareSettings().activated(i); }

} // namespace

Usures::Usures(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("       Hardware uptimes in hours"));
    setFixedSize(twipsSize(10080, 7680));
    setBackColor(this, kGrey);

    // Step 1: the unlock switch, the codes, the counter buttons and the selection.
    Label1 = stepLabel(this, QStringLiteral(" Step 1"), 120);
    Label2 = headline(this, QStringLiteral("Password --> For resetting the counters  (active in Phase 5)"), 120);
    Check1 = new QCheckBox(QStringLiteral("Activated"), this);
    placeTwips(Check1, 240, 960, 1215, 255);
    const char *counters[] = {"Counter S-Lamp", "Counter H-Lamp", "Counter Magnetron"};
    for (int k = 0; k < 3; ++k) {
        const int y = 600 + 420 * k;
        auto *t = new QLineEdit(this);
        placeTwips(t, 1680, y, 1215, 285);
        t->setEchoMode(QLineEdit::Password);
        t->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        // Code boxes and counter buttons start disabled; Timer5 enables them only while Check1 is
        // ticked.
        t->setEnabled(false);
        Text1[std::size_t(k)] = t;
        line(this, 2895, y + 135, 225, 15);
        Activation[std::size_t(k)] = button(this, QString::fromLatin1(counters[k]), 3120, y - 30, 1815, 345);
        Activation[std::size_t(k)]->setEnabled(false);
        // Each edit starts a check of that box; edits made before the codes are loaded are checked
        // by Timer1 instead.
        connect(t, &QLineEdit::textChanged, this, [this, k] { checkCode(k); });
        connect(Activation[std::size_t(k)], &QPushButton::clicked, this, [this, k] { Activation_Click(k); });
    }
    Label7 = placedLabel(this, QStringLiteral("Write"), 5040, 960, 615, 255);
    Line5 = line(this, 5700, 720, 15, 840);
    Line6 = line(this, 5580, 720, 135, 15);
    Line7 = line(this, 5580, 1545, 135, 15);
    Line8 = line(this, 5700, 1125, 300, 15);
    Line9 = line(this, 6060, 900, 3915, 15);
    Line10 = line(this, 6060, 1380, 3915, 15);
    Label11 = placedLabel(this, QStringLiteral("Selection"), 6060, 600, 3915, 255);
    Label11->setAlignment(Qt::AlignCenter);
    Label6 = placedLabel(this, QStringLiteral("ERASE"), 6060, 1440, 3915, 255);
    Label6->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 6; ++i) {
        BoutonErase[std::size_t(i)] = button(this, QStringLiteral("LE-%1").arg(i + 1), 6060 + 660 * i, 1005, 615, 315);
        connect(BoutonErase[std::size_t(i)], &QPushButton::clicked, this, [this, i] { BoutonErase_Click(i); });
    }
    // The erase section stays hidden until Timer5 sees Check1 ticked.
    for (QWidget *w : std::initializer_list<QWidget *>{Label6, Label7, Label11, Line5, Line6, Line7, Line8, Line9,
                                                       Line10})
        w->hide();
    for (QPushButton *b : BoutonErase)
        b->hide();

    // Step 2: the counter table and the Read buttons.
    Label3 = stepLabel(this, QStringLiteral(" Step 2"), 2040);
    Label4 = headline(this, QStringLiteral("Read Counters (3)    [Stamp]                    ( active in Phase 5)"),
                      2040);
    const char *rowNames[] = {"S_Lamp", "H_Lamp", "Magnetron"};
    for (int c = 0; c < 3; ++c)
        Label38[std::size_t(c)] = placedLabel(this, QString::fromLatin1(rowNames[c]), 240, cellY(4 * c), 1215, 255);
    for (int i = 0; i < 6; ++i) {
        const int x = kColumnX + kColumnStep * i;
        Label5[std::size_t(i)] = placedLabel(this, QStringLiteral("LE-%1").arg(i + 1), x, 2520, kCellWidth, 255);
        Label5[std::size_t(i)]->setAlignment(Qt::AlignCenter);
        for (int item = 0; item < 12; ++item) {
            QLabel *cell = placedLabel(this, QStringLiteral("00000000"), x, cellY(item), kCellWidth, 255);
            cell->setAlignment(Qt::AlignCenter);
            setBackColor(cell, vbColor(hoursItem(item) ? vb::Black : vb::Grey));
            // The cells are stored in the per-LE arrays Label25..Label36 through column(i), not in
            // a separate table.
            column(i)[std::size_t(item)] = cell;
        }
        ReadCDM[std::size_t(i)] = button(this, QStringLiteral("Read"), x, 6840, kCellWidth, 375);
        connect(ReadCDM[std::size_t(i)], &QPushButton::clicked, this, [this, i] { ReadCDM_Click(i); });
    }
    const char *legend[] = {"L", "M", "H", "Hours"};
    for (int item = 0; item < 12; ++item) {
        QLabel *l = placedLabel(this, QString::fromLatin1(legend[item % 4]), kColumnX + kColumnStep * 6, cellY(item), 735, 255);
        l->setAlignment(Qt::AlignCenter);
        setBackColor(l, vbColor(hoursItem(item) ? vb::Black : 0x808080));
        if (hoursItem(item))
            setForeColor(l, kGreen);
        Label37[std::size_t(item)] = l;
    }

    Timer1.setInterval(50);
    Timer5.setInterval(200);
    Timer8.setInterval(2000);
    connect(&Timer1, &QTimer::timeout, this, &Usures::Timer1_Timer);
    connect(&Timer5, &QTimer::timeout, this, &Usures::Timer5_Timer);
    connect(&Timer8, &QTimer::timeout, this, &Usures::Timer8_Timer);
}

std::array<QLabel *, 12> &Usures::column(int j)
{
    // A table of member pointers mapping LE index to its column array; j must be 0..5, because
    // nothing checks the index.
    static constexpr std::array<std::array<QLabel *, 12> Usures::*, 6> kColumns = {
        &Usures::Label25, &Usures::Label26, &Usures::Label30, &Usures::Label31, &Usures::Label35, &Usures::Label36};
    return this->*kColumns[std::size_t(j)];
}

void Usures::load()
{
    // Timer8 is not started here; only a counter-button click starts it.
    Timer1.start();
    Timer5.start();
}

bool Usures::closingStep()
{
    Timer1.stop();
    Timer5.stop();
    Timer8.stop();
    return true;
}

void Usures::closeEvent(QCloseEvent *e)
{
    e->accept();
    // The close is accepted, and the unloading is queued on the application object, so it runs
    // after this handler has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { forms().unload<Usures>(); }, Qt::QueuedConnection);
}

void Usures::Timer1_Timer()
{
    // Stopping itself makes the timer fire once; boxes typed before the codes arrived are
    // rechecked right after the loading.
    Timer1.stop();
    codes_ = resetcodes::load(reportInRed);
    codesLoaded_ = true;
    for (int k = 0; k < 3; ++k)
        checkCode(k);
    warnDamaged_ = codes_.damaged;
    // While the window is hidden, warnDamaged_ keeps the warning for showEvent.
    if (isVisible())
        warnDamagedCodes();
}

void Usures::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // Once the window stands on the screen; dropped if it is gone by then.
    if (warnDamaged_)
        QMetaObject::invokeMethod(this, &Usures::warnDamagedCodes, Qt::QueuedConnection);
}

void Usures::warnDamagedCodes()
{
    if (!warnDamaged_)
        return;
    // Clearing the flag first means later show events do not repeat the warning.
    warnDamaged_ = false;
    Dialogs::instance().warn(QStringLiteral("The file of reset codes SWord.inx is damaged: a counter whose code "
                                            "is missing there cannot be erased."),
                             QStringLiteral(" Warning"));
}

void Usures::checkCode(int k)
{
    const auto kk = std::size_t(k);
    const QString text = Text1[kk]->text();
    if (!codesLoaded_)
        return; // checked once the codes are loaded
    const std::optional<QString> &stored = codes_.code[kk];
    // A counter with no stored code, or an empty box, is a non-match at once, with no worker
    // started.
    if (!stored || text.isEmpty()) {
        codeChecked(k, text, false);
        return;
    }
    // One check per box at a time: the one running checks the newest text when it ends.
    if (checking_[kk])
        return;
    checking_[kk] = true;
    // The key derivation is slow on purpose: it runs beside the user-interface thread, so the
    // frames of every light engine are still answered meanwhile. Nothing waits for it, the
    // closing of the window neither: its result then has nowhere to go and is dropped.
    QThreadPool::globalInstance()->start(
        [self = QPointer<Usures>(this), app = QCoreApplication::instance(), k, text, code = *stored,
         matches = resetcodes::matcher()] {
            const bool ok = matches(text, code);
            QMetaObject::invokeMethod(
                app,
                [self, k, text, ok] {
                    if (self)
                        self->checkEnded(k, text, ok);
                },
                Qt::QueuedConnection);
        });
}

void Usures::checkEnded(int k, const QString &text, bool matches)
{
    // If the user typed "ab" then "abc" while "ab" was being checked, the second edit returned
    // early, the "ab" result is dropped by codeChecked, and this starts the check of "abc".
    checking_[std::size_t(k)] = false;
    codeChecked(k, text, matches);
    if (Text1[std::size_t(k)]->text() != text)
        checkCode(k);
}

void Usures::codeChecked(int k, const QString &text, bool matches)
{
    if (text != Text1[std::size_t(k)]->text())
        return;
    checked_[std::size_t(k)] = Check{text, matches};
    applyCodeColour(k);
}

bool Usures::codeTyped(int k) const
{
    const auto &c = checked_[std::size_t(k)];
    // True only when the latest result matched and was computed for the exact text now in the box.
    return c && c->matches && c->text == Text1[std::size_t(k)]->text();
}

void Usures::applyCodeColour(int k)
{
    // No colouring happens while locked or while Timer8 holds the feedback colours; Timer5
    // repaints every 200 ms once unlocked.
    if (!Check1->isChecked() || Timer8.isActive())
        return;
    setBackColor(Activation[std::size_t(k)], codeTyped(k) ? kGreen : kButtonFace);
}

void Usures::waitForCodeChecks()
{
    // Each delivered result may start a new check, so the loop repeats until no box has a check
    // running.
    while (checking_[0] || checking_[1] || checking_[2]) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    }
}

void Usures::Timer5_Timer()
{
    for (int i = 0; i < 6; ++i) {
        const bool shown = activated(i);
        Label5[std::size_t(i)]->setVisible(shown);
        ReadCDM[std::size_t(i)]->setVisible(shown);
        for (QLabel *cell : column(i))
            cell->setVisible(shown);
    }
    const bool unlocked = Check1->isChecked();
    for (int i = 0; i < 6; ++i)
        ReadCDM[std::size_t(i)]->setEnabled(!unlocked && M1.IdentTrameLE[std::size_t(i)] == 123);

    for (QWidget *w : std::initializer_list<QWidget *>{Line5, Line6, Line7, Line8, Line9, Line10, Label6, Label7,
                                                       Label11})
        w->setVisible(unlocked);
    for (int k = 0; k < 3; ++k) {
        Text1[std::size_t(k)]->setEnabled(unlocked);
        Activation[std::size_t(k)]->setEnabled(unlocked);
    }
    if (unlocked) {
        for (int i = 0; i < 6; ++i)
            BoutonErase[std::size_t(i)]->setVisible(activated(i));
        for (int k = 0; k < 3; ++k)
            applyCodeColour(k);
        return;
    }
    // Locking drops the LE selection, the counter colours and every typed code.
    for (QPushButton *b : BoutonErase) {
        b->hide();
        setBackColor(b, kButtonFace);
    }
    for (int k = 0; k < 3; ++k) {
        setBackColor(Activation[std::size_t(k)], kButtonFace);
        Text1[std::size_t(k)]->clear();
    }
}

void Usures::Timer8_Timer()
{
    for (QPushButton *b : Activation)
        setBackColor(b, kButtonFace);
    Timer8.stop();
}

void Usures::BoutonErase_Click(int i)
{
    QPushButton *b = BoutonErase[std::size_t(i)];
    // Each click toggles the selection of that LE.
    setBackColor(b, backColor(b) == kButtonFace ? kLightOrange : kButtonFace);
}

void Usures::Activation_Click(int k)
{
    // This is true when at least one erase button, shown or hidden, is light orange.
    bool selected = false;
    for (QPushButton *b : BoutonErase)
        selected = selected || backColor(b) == kLightOrange;
    // The erase is written only when a valid code is shown green and an LE is selected; for k = 1
    // (H-Lamp) the argument is 3. Otherwise nothing is written, but Timer8 still restarts.
    if (backColor(Activation[std::size_t(k)]) == kGreen && selected) {
        const u8 argument = u8(2 + k);
        // Hidden buttons count: a selection outlives its engine's deactivation.
        for (int i = 0; i < 6; ++i)
            if (backColor(BoutonErase[std::size_t(i)]) == kLightOrange) {
                M1.ArgCdeSpeciale[std::size_t(i)] = argument;
                M1.CdeSpeciale[std::size_t(i)] = 4;
            }
        // The light-orange feedback is not green, so a second click writes nothing; the button
        // turns green again only after Timer8 resets it and Timer5 repaints it.
        setBackColor(Activation[std::size_t(k)], kLightOrange);
    }
    // Each click restarts the 2 s delay before the colours reset.
    Timer8.start(2000);
}

void Usures::ReadCDM_Click(int i)
{
    // Argument 5 requests a reading, while the erase arguments are 2..4; both use special command
    // 4.
    M1.ArgCdeSpeciale[std::size_t(i)] = 5;
    M1.CdeSpeciale[std::size_t(i)] = 4;
}

void Usures::showWear(int j, const WearReading &reading)
{
    // The twelve texts come from the reading in item order, and the hours cells get their green
    // text again.
    for (int item = 0; item < 12; ++item) {
        QLabel *cell = column(j)[std::size_t(item)];
        cell->setText(reading.items[std::size_t(item)]);
        if (hoursItem(item))
            setForeColor(cell, kGreen);
    }
}
