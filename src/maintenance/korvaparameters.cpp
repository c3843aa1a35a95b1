/*
 * Builds and runs the controller parameter window: a 32-row table of value labels beside name
 * cells, the label naming the selected LE, and seven buttons placed in twips. The table is filled
 * by a controller read (takeBlock), the disk copy ParamSt.ini, the built-in defaults, a fill with
 * "0", or rows typed through the value-entry box. tableLE_ records which LE the table's contents
 * belong to, and holdsBlock_ records whether it holds a whole block at all. A controller write
 * goes out only when tableLE_ equals the selected LE, its port is open and codec::writeValues
 * yields values for parameters 1..31. A 300 ms timer keeps the buttons' enabling and the
 * waiting-writes note current.
 */
#include "maintenance/korvaparameters.h"

#include "link/framecodec.h"
#include "link/framehandler.h"
#include "maintenance/saisie.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "runcontrol/runcontrol.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "windows/mousedown.h"
#include "files/startupfiles.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QCloseEvent>
#include <QPainter>

#include <cmath>

namespace {
const QString kParamSt = QStringLiteral("ParamSt.ini");

// Rows alternate by index: rows 0, 2, 4… take 0x80FFFF and odd rows take 0xE0E0E0, both passed
// through vbColor.
QColor rowColour(int i) { return vbColor(i % 2 == 0 ? 0x80FFFF : 0xE0E0E0); }

// The buttons: caption, place, width, colour (0 for the button face), weight and click.
struct Bouton {
    // A pointer to member, so the constructor's loop can store each new button into its own field.
    QPushButton *KorvaParameters::*control;
    const char *caption;
    int left, top, width;
    std::uint32_t colour;
    bool bold;
    // Connected to the button's clicked signal in the constructor.
    void (KorvaParameters::*click)();
};
// Places and widths are in twips; every button gets the same height, 615, in the constructor, and
// a colour of 0 falls back to kButtonFace.
const std::array<Bouton, 7> kBoutons = {{
    {&KorvaParameters::ParamZero, "Reset Display", 5400, 1200, 1455, 0, true, &KorvaParameters::ParamZero_Click},
    {&KorvaParameters::ReadConfig, "Read Settings", 5400, 2520, 1455, 0x80FF80, true,
     &KorvaParameters::ReadConfig_Click},
    {&KorvaParameters::WriteConfig, "Write Settings", 7440, 2520, 1455, 0x5433FF, true,
     &KorvaParameters::WriteConfig_Click},
    {&KorvaParameters::ParamDefault, "Default Settings (PC program)", 5400, 3600, 3495, 0xFFFF00, true,
     &KorvaParameters::ParamDefault_Click},
    {&KorvaParameters::ReadParamHdd, "Read Settings ", 5400, 5400, 1455, 0xC0FFC0, false,
     &KorvaParameters::ReadParamHdd_Click},
    {&KorvaParameters::WriteConfHdd, "Store New Settings ", 7440, 5400, 1455, 0x80C0FF, false,
     &KorvaParameters::WriteConfHdd_Click},
    {&KorvaParameters::CDMQuitter, "Quit", 7440, 7800, 1455, 0, false, &KorvaParameters::CDMQuitter_Click},
}};

// A one-pixel-high black strip from x1 to x2 at height y, all in twips; the +1 keeps the end
// pixel, so 6000..8160 gives twipsToPx(2160)+1 pixels.
QWidget *line(QWidget *parent, int x1, int x2, int y)
{
    auto *l = new QWidget(parent);
    l->setGeometry(twipsToPx(x1), twipsToPx(y), twipsToPx(x2 - x1) + 1, 1);
    setBackColor(l, Qt::black);
    l->lower(); // drawn on the window, under the buttons
    return l;
}

// The layout was made for a narrower font: a caption that would be cut is set smaller.
void fitCaption(QPushButton *b)
{
    QFont f = b->font();
    // Six pixels are left for the button's frame.
    const int room = b->width() - 6;
    while (QFontMetrics(f).horizontalAdvance(b->text()) > room) {
        // A pixel-sized font shrinks one pixel at a time down to 7; a point-sized one (pixelSize()
        // is -1) drops 0.5 point at a time down to 5; otherwise the loop stops even if the text
        // still does not fit.
        if (f.pixelSize() > 7)
            f.setPixelSize(f.pixelSize() - 1);
        else if (f.pixelSize() < 0 && f.pointSizeF() > 5)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        else
            break;
    }
    b->setFont(f);
}
} // namespace

KorvaParameters::KorvaParameters(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral(" KORVA Parameters"));
    setBackColor(this, vbColor(0xFF8080));
    setFixedSize(twipsSize(9360, 9315));
    for (int i = 0; i < 32; ++i) {
        // Rows are stacked from the bottom: row 0 at 8640 twips, row 31 at 8640 - 7440 = 1200, so
        // parameter 0 is the lowest row.
        const int top = 8640 - 240 * i;
        Label58[i] = new QLabel(QString::number(32 + i), this);
        Label58[i]->setAlignment(Qt::AlignCenter);
        placeTwips(Label58[i], 480, top, 375, 255);
        auto *value = new QLabel(this);
        value->setAlignment(Qt::AlignCenter);
        placeTwips(value, 960, top, 495, 255);
        setBackColor(value, rowColour(i));
        // Only Label59[32..63] are created; entries 0..31 stay null, and every access adds 32 to
        // the parameter number.
        Label59[std::size_t(32 + i)] = value;
        Label61[i] = new QLabel(this);
        placeTwips(Label61[i], 1560, top, 3255, 255);
        setBackColor(Label61[i], rowColour(i));
        onMouseDown(Label61[i], [this, i](int, QPointF twips) { Label61_MouseDown(i, twips); });
    }
    Label64 = new QLabel(QStringLiteral("Label64"), this);
    placeTwips(Label64, 480, 480, 3255, 375);
    QFont f = Label64->font();
    f.setPointSizeF(13.5);
    Label64->setFont(f);
    waitNote = new QLabel(this);
    placeTwips(waitNote, 480, 870, 3255, 255);

    for (const Bouton &b : kBoutons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), this);
        placeTwips(button, b.left, b.top, b.width, 615);
        setBackColor(button, b.colour ? vbColor(b.colour) : kButtonFace);
        if (b.bold) {
            QFont bf = button->font();
            bf.setBold(true);
            button->setFont(bf);
        }
        fitCaption(button);
        connect(button, &QPushButton::clicked, this, b.click);
        // After this loop the six action buttons and Quit are set, which enableActions relies on.
        this->*b.control = button;
    }
    Label1 = new QLabel(QStringLiteral("Param : 03.03.2011"), this);
    placeTwips(Label1, 7440, 4320, 1800, 255);
    Line1 = line(this, 6000, 8160, 2835);
    Line2 = line(this, 6825, 7425, 5685);
    Image1 = new QLabel(this);
    placeTwips(Image1, 6480, 6120, 1215, 975);
    Image1->setPixmap(imageParametres(Image1->size()));

    // The interval is set here, but the timer starts only in load().
    Timer1.setInterval(300);
    connect(&Timer1, &QTimer::timeout, this, &KorvaParameters::Timer1_Timer);
}

void KorvaParameters::load() { Timer1.start(); }

void KorvaParameters::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    centreOnce(this, centred_);
}

// The close box hides the window as "Quit" does: the one parameter table lives in it.
void KorvaParameters::closeEvent(QCloseEvent *e)
{
    // Ignoring the event keeps the window and its table alive; it is only hidden.
    e->ignore();
    hide();
}

QStringList KorvaParameters::parameterTexts(int first, int last) const
{
    QStringList out;
    // Parameter p is read from Label59[32 + p], so first..last must lie in 0..31;
    // parameterTexts(1, 31) gives 31 texts and skips parameter 0.
    for (int p = first; p <= last; ++p)
        out << Label59[std::size_t(32 + p)]->text();
    return out;
}

void KorvaParameters::fillTable(const QString &text)
{
    for (int i = 32; i < 64; ++i)
        Label59[std::size_t(i)]->setText(text);
    // Clearing both fields means a row typed later cannot turn this table into any LE's settings.
    tableLE_ = 0;
    holdsBlock_ = false;
}

void KorvaParameters::setTable(const std::array<QString, 32> &texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        Label59[32 + i]->setText(texts[i]);
    // The table now holds a block but belongs to no LE; takeBlock, ParamDefault_Click and
    // ReadParamHdd_Click set tableLE_ afterwards, while TableParamDefaut leaves it at 0.
    tableLE_ = 0;
    holdsBlock_ = true;
}

void KorvaParameters::takeBlock(int le, const std::array<QString, 32> &texts)
{
    // A block that arrives for LE 0, or for an LE other than the one the label names now, is
    // dropped, so the table never shows another LE's settings under this label.
    if (le == 0 || le != le_)
        return;
    setTable(texts);
    tableLE_ = le;
}

void KorvaParameters::typeRow(int i, const QString &text)
{
    if (i < 0 || i >= 32)
        return;
    Label59[std::size_t(32 + i)]->setText(text);
    // A row typed into an emptied table makes no block: the other rows are no LE's settings.
    if (holdsBlock_)
        tableLE_ = le_;
}

std::optional<ParameterValues> KorvaParameters::shownValues(int le) const
{
    // With tableLE_ 3, asking for LE 2 gives nothing; otherwise only parameters 1..31 are
    // converted, matching the 31 bytes of the result.
    if (le == 0 || le != tableLE_)
        return std::nullopt;
    return codec::writeValues(parameterTexts(1, 31)).values;
}

void KorvaParameters::showWaitingWrites()
{
    QStringList les;
    // With writes waiting for LE1 and LE3 the note reads "Write waits for LE1, LE3"; with none it
    // is emptied.
    for (int le = 1; le <= kLECount; ++le)
        if (waitingRequests(le).write)
            les << QStringLiteral("LE") + QString::number(le);
    waitNote->setText(les.isEmpty() ? QString() : QStringLiteral("Write waits for ") + les.join(QStringLiteral(", ")));
}

void KorvaParameters::restoreNameColours()
{
    for (int i = 0; i < 32; ++i)
        setBackColor(Label61[i], rowColour(i));
}

void KorvaParameters::selectLE(int le, Pick how)
{
    // Any number outside 1..kLECount becomes 0, which empties the label and disables the action
    // buttons; tableLE_ is left unchanged.
    le_ = le >= 1 && le <= kLECount ? le : 0;
    if (le_ == 0)
        Label64->clear();
    else
        Label64->setText((how == Pick::HardwareTest ? QStringLiteral("LP Selected : ") : QStringLiteral("Selected LE : ")) +
                         QString::number(le_));
    enableActions();
}

void KorvaParameters::enableActions()
{
    // Quit is not in this list, so it stays enabled with no LE selected.
    for (QPushButton *b : {ParamZero, ReadConfig, WriteConfig, ParamDefault, ReadParamHdd, WriteConfHdd})
        b->setEnabled(le_ != 0);
}

void KorvaParameters::Timer1_Timer()
{
    enableActions();
    showWaitingWrites();
}

void KorvaParameters::ParamZero_Click() { fillTable(QStringLiteral("0")); }

int KorvaParameters::openTarget() const
{
    if (le_ == 0)
        return 0;
    // Ports are indexed from 0 while LEs count from 1, so LE n checks port n-1 and the message
    // names "Com" followed by n.
    if (!lePortOpen(le_ - 1)) {
        Dialogs::warnAfterOperation(QStringLiteral("The Port Com") + QString::number(le_) +
                                        QStringLiteral(" is not activated ! "),
                                    QStringLiteral(" Warning ! "));
        return 0;
    }
    return le_;
}

void KorvaParameters::ReadConfig_Click()
{
    // The table is zeroed before the request; the block itself arrives later through takeBlock.
    // With a closed port the table stays zeroed and nothing is asked.
    fillTable(QStringLiteral("0"));
    if (const int le = openTarget())
        postParameterRead(le, RequestFrom::Editor);
}

// The values go as the table shows them now: a later press on a name, a read or a fill
// of the table changes nothing of this write.
void KorvaParameters::WriteConfig_Click()
{
    const int le = openTarget();
    if (le == 0)
        return;
    // For example, after reading LE2 and then selecting LE3, tableLE_ is 2 and not 3, so the
    // warning shows and nothing is sent.
    if (tableLE_ != le) {
        Dialogs::warnAfterOperation(QStringLiteral("The table does not hold the settings of LE%1: read them, load "
                                                   "them or type them first. Nothing was sent to LE%1.")
                                        .arg(le),
                                    QStringLiteral(" Warning!"));
        return;
    }
    const codec::WriteTable w = codec::writeValues(parameterTexts(1, 31));
    if (!w.values) {
        Dialogs::warnAfterOperation(QStringLiteral("Parameter %1 (address %2) holds \"%3\", which is not a value "
                                                   "from 0 to 255. The settings were not sent to LE%4.")
                                        .arg(w.outOfRange.parameter)
                                        .arg(32 + w.outOfRange.parameter)
                                        .arg(w.outOfRange.text)
                                        .arg(le),
                                    QStringLiteral(" Warning!"));
        return;
    }
    postParameterWrite(le, *w.values);
    // The note is refreshed at once, not on the next timer tick.
    showWaitingWrites();
}

void KorvaParameters::ParamDefault_Click()
{
    TableParamDefaut();
    // The defaults become the settings of the selected LE; the button is disabled while none is
    // selected.
    tableLE_ = le_;
}

void KorvaParameters::ReadParamHdd_Click()
{
    // Zeroing first is what leaves the promised zeros when the file cannot be read; if the file is
    // absent, f stays as constructed and its labels are tested the same way.
    fillTable(QStringLiteral("0"));
    const QString path = datafolder::filePath(kParamSt);
    startupfiles::ParamStFile f;
    if (datafolder::isPresent(path))
        f = startupfiles::readParamSt(datafolder::localFile(kParamSt));
    if (!f.labels) {
        Dialogs::instance().warn(QStringLiteral("Settings file cannot be read: ") + path +
                                     QStringLiteral(". The table keeps its zeros."),
                                 QStringLiteral(" Warning!"));
        return;
    }
    setTable(*f.labels);
    tableLE_ = le_;
}

void KorvaParameters::WriteConfHdd_Click()
{
    std::array<QString, 32> table;
    // All 32 rows go to disk, parameter 0 included, unlike a controller write, which sends only
    // 1..31.
    for (std::size_t i = 0; i < 32; ++i)
        table[i] = Label59[32 + i]->text();
    const bool written = startupfiles::writeParamSt(datafolder::localFile(kParamSt), table);
    // The warning depends on textfile::failureToTell, given the local file and the write result.
    if (textfile::failureToTell(datafolder::localFile(kParamSt), written))
        Dialogs::instance().warn(QStringLiteral("Settings file cannot be written: ") + datafolder::filePath(kParamSt) +
                                     QStringLiteral(". The settings were not stored."),
                                 QStringLiteral(" Warning!"));
}

// Only hides: the table and the running timer stay as they are.
void KorvaParameters::CDMQuitter_Click() { hide(); }

void KorvaParameters::Label61_MouseDown(int i, QPointF twips)
{
    if (i < 0 || i >= 32)
        return;
    // A box still waiting to be discarded must not serve the new row.
    if (forms().isLoaded<Saisie>())
        forms().unload<Saisie>();
    // Set before the box opens, so the box stores into this row.
    LigneParam = i;
    setBackColor(Label61[i], vbColor(vb::Orange));
    // 255 twips a row here, while the rows stand 240 apart.
    const int left = pxToTwips(x()) + int(twips.x()) + 4000;
    // For row 10 the box top is the window top plus 8160 - 2550 + 100 = 5710 twips; the left edge
    // is the window's x, plus the pointer's x in the cell, plus 4000.
    const int top = pxToTwips(y()) + 8160 - 255 * i + 100;
    Saisie *box = forms().get<Saisie>();
    box->move(twipsPoint(left, top));
    box->showRow(this);
}

QPixmap imageParametres(QSize size)
{
    // A controller board (dark green, with its pins) carrying a lamp that shines.
    QPixmap pix(size);
    // The background is the window's own colour, so the label shows no frame.
    pix.fill(vbColor(0xFF8080));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    const QRectF board(w * 0.08, h * 0.62, w * 0.84, h * 0.3);
    p.setPen(QPen(QColor(20, 60, 20), 1));
    p.setBrush(QColor(30, 110, 50));
    p.drawRoundedRect(board, 3, 3);
    p.setPen(QPen(QColor(210, 180, 60), 1.5));
    for (int k = 0; k < 7; ++k) {
        // Seven pins, each at the middle of one seventh of the board's width, hanging below its
        // bottom edge.
        const qreal x = board.left() + board.width() * (k + 0.5) / 7;
        p.drawLine(QPointF(x, board.bottom()), QPointF(x, board.bottom() + h * 0.06));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawRect(QRectF(w * 0.55, h * 0.68, w * 0.28, h * 0.16));
    const QPointF centre(w * 0.32, h * 0.36);
    const qreal r = h * 0.2;
    p.setPen(QPen(QColor(255, 200, 0), 1.5));
    for (int k = 0; k < 8; ++k) {
        // Eight rays at 45-degree steps, running from 1.25 to 1.7 times the bulb's radius.
        const qreal a = k * 3.14159265 / 4;
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * (r * 1.25),
                   centre + QPointF(std::cos(a), std::sin(a)) * (r * 1.7));
    }
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.setBrush(QColor(255, 240, 120));
    p.drawEllipse(centre, r, r);
    p.setBrush(QColor(150, 150, 150));
    // A grey socket from just under the bulb down to the board's top edge.
    p.drawRect(QRectF(centre.x() - r * 0.45, centre.y() + r * 0.9, r * 0.9, board.top() - centre.y() - r * 0.9));
    return pix;
}

void TitreListeParam()
{
    auto *w = forms().get<KorvaParameters>();
    for (int i = 0; i < 32; ++i) {
        const char *name = kBlocParam[std::size_t(i)].name;
        // Row 24 is padded to 39 characters and every other row to 40; a row with no name gets an
        // empty caption.
        const int width = i == 24 ? 39 : 40;
        w->Label61[i]->setText(name ? QString::fromLatin1(name).leftJustified(width, QLatin1Char(' ')) : QString());
    }
}

void TableParamDefaut()
{
    std::array<QString, 32> defaults;
    // Each default text is taken as Latin-1 from kBlocParam; setTable leaves tableLE_ at 0, so
    // these defaults belong to no LE until ParamDefault_Click names one.
    for (std::size_t i = 0; i < defaults.size(); ++i)
        defaults[i] = QString::fromLatin1(kBlocParam[i].defaut);
    forms().get<KorvaParameters>()->setTable(defaults);
}
