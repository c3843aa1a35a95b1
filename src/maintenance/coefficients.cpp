/*
 * Builds the LE Data grid of 15 rows by 8 LE columns and fills it one timer tick after loading,
 * either from Coefficients2.ini or, after a failed save, from M1.CoefLE. A second timer keeps
 * closing up the columns of active LE1..LE6 to the left and hides the inactive ones. Closing
 * checks every box, copies the grid into CoefLE and writes the whole table to the file. CoefLE is
 * indexed [row][LE], while the file table is indexed [LE][row].
 */
#include "maintenance/coefficients.h"

#include "maintenance/placedlabel.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/textentry.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "windows/notstored.h"
#include "state/softwaresettings.h"
#include "windows/ending.h"
#include "files/settingsfile.h"
#include "files/texttables.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QCloseEvent>
#include <QCoreApplication>


namespace {

// Texts of one row; the rows with empty texts are the ones rowShown hides.
struct RowText {
    const char *tag;
    const char *caption;
    const char *unit;
};
// Rows 5..9 and 12..14 have no texts: they are hidden and only passed through the file.
const std::array<RowText, calibration::kRows> kRowTexts = {{
    {"[LPC]", "Lamp Plasma Control", "[AU]"},
    {"[LFC]", "Light Flux Control", "[%]"},
    {"[VIS]", "Light Intensity [W/m2]", "[W/m2]"},
    {"[RH]", "Relative Humidity at Samples", "[%]"},
    {"[IR]", "IR Light Intensity", "[%]"},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"[VCC]", "Processor Supply Power", "[+5V]"},
    {"[BAT]", "Setup Battery Voltage (Li)", "[+3V]"},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
}};

// Left edge in twips of the LE1..LE8 columns, 720 apart; Timer2 reuses these slots to pack the
// active columns.
constexpr std::array<int, 8> kColumnX = {5160, 5880, 6600, 7320, 8040, 8760, 9480, 10200};

// Must agree with the empty rows of kRowTexts: rows 0..4, 10 and 11 are shown.
bool rowShown(int row) { return row <= 4 || row == 10 || row == 11; }

// Rows 0..9 step 360 twips from 960, and rows 10..14 restart below the voltages band at 5280: row
// 4 sits at 2400, row 11 at 5640.
int rowY(int row) { return row < 10 ? 960 + 360 * row : 5280 + 360 * (row - 10); }

// A caption strip across the label columns, in bold 8.25 pt.
QLabel *band(QWidget *parent, const QString &text, int y)
{
    QLabel *l = placedLabel(parent, text, 240, y, 4695, 255);
    setBackColor(l, vbColor(0xFF8080));
    QFont f = l->font();
    f.setPointSizeF(8.25);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

Coefficients::Coefficients(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("  LE Data") + QString(160, QLatin1Char(' ')) + QStringLiteral("---- Save ---> "));
    setFixedSize(twipsSize(11130, 7515));
    setBackColor(this, vbColor(0xFFC0C0));

    // Label4 heads rows 0..4; Label5, at 4920, heads the voltage rows 10 and 11.
    Label4 = band(this, QStringLiteral("Data From LE"), 600);
    Label5 = band(this, QStringLiteral("KORVA Voltages"), 4920);
    for (int row = 0; row < calibration::kRows; ++row) {
        const auto r = std::size_t(row);
        const RowText &t = kRowTexts[r];
        const int y = rowY(row);
        Label1[r] = placedLabel(this, QString::fromLatin1(t.tag), 240, y, 735, 255);
        // The caption runs on in dots up to the unit.
        const QString caption = *t.caption ? QString::fromLatin1(t.caption) + QLatin1Char(' ') + QString(60, QLatin1Char('.'))
                                           : QString();
        Label2[r] = placedLabel(this, caption, 1020, y, 3135, 255);
        Label3[r] = placedLabel(this, QString::fromLatin1(t.unit), 4200, y, 855, 255);
    }
    // All 120 boxes are made, hidden rows included, so every file entry has a box that carries it
    // through.
    for (int j = 0; j < kLECount; ++j) {
        const int x = kColumnX[std::size_t(j)];
        for (int row = 0; row < calibration::kRows; ++row) {
            auto *t = new QLineEdit(this);
            placeTwips(t, x, rowY(row), 615, 285);
            t->setAlignment(Qt::AlignCenter);
            textentry::guard(t);
            column(j)[std::size_t(row)] = t;
        }
    }
    for (int j = 0; j < kLECount; ++j) {
        QLabel *h = placedLabel(this, QStringLiteral("LE-%1").arg(j + 1), kColumnX[std::size_t(j)], 480, 615, 255);
        h->setAlignment(Qt::AlignCenter);
        // Headers follow the same split as header(j): LE1..LE6 go in Label6, then come Label7 and
        // Label8.
        if (j < 6)
            Label6[std::size_t(j)] = h;
        else
            (j == 6 ? Label7 : Label8) = h;
    }

    notStored_ = new NotStoredNotice(this, {QStringLiteral("Coefficients2.ini")}, 240, 6240, 4695, 735);

    // Timer1 stops itself on its first tick, so the load runs once; Timer2 repeats until closing.
    Timer1.setInterval(50);
    Timer2.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &Coefficients::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &Coefficients::Timer2_Timer);
}

std::array<QLineEdit *, calibration::kRows> &Coefficients::column(int j)
{
    // Member pointers map an index to Text1..Text8; j must lie in 0..7.
    static constexpr std::array<std::array<QLineEdit *, calibration::kRows> Coefficients::*, 8> kColumns = {
        &Coefficients::Text1, &Coefficients::Text2, &Coefficients::Text3, &Coefficients::Text4,
        &Coefficients::Text5, &Coefficients::Text6, &Coefficients::Text7, &Coefficients::Text8};
    return this->*kColumns[std::size_t(j)];
}

QLabel *Coefficients::header(int j) const
{
    if (j < 6)
        return Label6[std::size_t(j)];
    return j == 6 ? Label7 : Label8;
}

void Coefficients::load()
{
    // Both timers start here; the file is read only on Timer1's first tick, 50 ms later.
    Timer1.start();
    Timer2.start();
}

void Coefficients::Timer1_Timer()
{
    Timer1.stop();
    for (int row = 0; row < calibration::kRows; ++row) {
        // Hidden rows keep their boxes and texts, so their values still reach the file on closing.
        if (rowShown(row))
            continue;
        for (QLabel *l : {Label1[std::size_t(row)], Label2[std::size_t(row)], Label3[std::size_t(row)]})
            l->hide();
        for (int j = 0; j < kLECount; ++j)
            column(j)[std::size_t(row)]->hide();
    }
    // While the last save failed, the factors in force are not the file's: they are shown.
    notStored_->refresh();
    // A failed save left CoefLE ahead of the file, and reading the file here would overwrite
    // CoefLE with the older values.
    if (textfile::unsaved(calibration::localPath())) {
        for (int j = 0; j < kLECount; ++j)
            for (int row = 0; row < calibration::kRows; ++row)
                column(j)[std::size_t(row)]->setText(M1.CoefLE[std::size_t(row)][std::size_t(j)]);
        return;
    }
    const calibration::Loaded file = calibration::readFile(calibration::localPath());
    for (int j = 0; j < kLECount; ++j)
        for (int row = 0; row < calibration::kRows; ++row) {
            const QString &text = file.table[std::size_t(j)][std::size_t(row)];
            // The file's values become the factors in force, defaulted ones included.
            M1.CoefLE[std::size_t(row)][std::size_t(j)] = text;
            column(j)[std::size_t(row)]->setText(text);
        }
    // Example: a file of 90 items leaves LE7 and LE8 defaulted, and the warning reports 30.
    if (file.defaulted > 0)
        Dialogs::instance().warn(
            QStringLiteral("Coefficients2.ini is missing or incomplete: %1 of its 120 factors were not found "
                           "and show their default value. Closing this window saves all of them.")
                .arg(file.defaulted),
            QStringLiteral(" Warning!"));
}

void Coefficients::Timer2_Timer()
{
    // Active columns of LE1..LE6 close up to the left; a column is never shown again here.
    std::size_t next = 0;
    // Example: if only LE1 and LE3 are active, LE1 sits at 5160 and LE3 at 5880, while LE2's
    // header and boxes are hidden; LE7 and LE8 are not touched.
    for (int j = 0; j < 6; ++j) {
        const bool active = softwareSettings().activated(j);
        if (active) {
            const int x = twipsToPx(kColumnX[next++]);
            header(j)->move(x, header(j)->y());
            for (QLineEdit *t : column(j))
                t->move(x, t->y());
        } else {
            header(j)->hide();
            for (QLineEdit *t : column(j))
                t->hide();
        }
    }
}

bool Coefficients::closingStep()
{
    // Closed before its loading step ran: load first, so the file is not emptied.
    if (Timer1.isActive())
        Timer1_Timer();
    // Timer1 is stopped on both paths, so a refused close does not rerun the load over the typed
    // values.
    Timer1.stop();
    // A factor the file cannot hold would come back changed: the window stays, as typed.
    for (int j = 0; j < kLECount; ++j)
        for (const QLineEdit *t : column(j))
            if (!textfile::fits1252(t->text())) {
                // Returning false before any write leaves both the file and CoefLE as they were.
                refuseClose(this,
                            QStringLiteral("A calibration factor holds characters that Coefficients2.ini cannot "
                                           "hold. Nothing was saved."),
                            QStringLiteral(" Warning!"));
                return false;
            }
    // Layout stops only once the close is certain; after a refused close the columns keep
    // following the settings.
    Timer2.stop();
    calibration::Table table;
    for (int j = 0; j < kLECount; ++j)
        for (int row = 0; row < calibration::kRows; ++row) {
            const QString text = column(j)[std::size_t(row)]->text();
            table[std::size_t(j)][std::size_t(row)] = text;
            // CoefLE takes the typed texts before the write, so they apply even when the file
            // write fails.
            M1.CoefLE[std::size_t(row)][std::size_t(j)] = text;
        }
    const bool written = textfile::writeWhole(calibration::localPath(), calibration::fileLines(table));
    // The warning shows only when failureToTell reports this outcome for the file; the close goes
    // on either way.
    if (textfile::failureToTell(calibration::localPath(), written))
        Dialogs::instance().warn(QStringLiteral("The calibration factors could not be saved to Coefficients2.ini. "
                                                "They apply until the program ends."),
                                 QStringLiteral(" Warning!"));
    return true;
}

void Coefficients::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // Centred on the first show only; later shows keep the place the window was moved to.
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
}

void Coefficients::closeEvent(QCloseEvent *e)
{
    // The close box unloads the window (its closing step saves); the destruction waits
    // until the close event is over.
    e->accept();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { forms().unload<Coefficients>(); }, Qt::QueuedConnection);
}
