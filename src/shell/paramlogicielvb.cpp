/*
 * The Software Settings window holds per-LE activation, sulphur-lamp and LFC2-sensor boxes, a
 * radio group for the watched LE, option boxes, a customer name and six colour sliders, all placed
 * in twips. LectureParamLogStart fills the controls from Param4LogStart.ini with fromFile_ raised.
 * Every change of state, from the file or a click, runs a handler that rewrites captions and
 * adjusts the main window when it is loaded. closingStep collects valuesShown, saves through
 * saveValues and may end the program for a restart, while closeEvent only hides the window and
 * queues its unload. installSoftwareSettings exposes the live ticks to other subsystems through
 * SettingsWindowReader.
 */
#include "shell/paramlogicielvb.h"
#include "state/softwaresettings.h"

#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/textentry.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "files/datafolder.h"
#include "windows/ending.h"
#include "shell/log.h"
#include "windows/notstored.h"
#include "shell/quit.h"
#include "files/startupfiles.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace {
// The window, its frames and its boxes share this background; Check7_Click puts it back when an LE
// returns to Normal.
const QColor kBack = vbColor(0xFFC0C0);
const QString kParamFile = QStringLiteral("Param4LogStart.ini");
const QString kCocheFile = QStringLiteral("CocheSelect.ini");

// Captions count LEs from 1: k = 0 with ", Normal" gives "LE1, Normal".
QString leCaption(int k, const char *rest) { return QStringLiteral("LE%1").arg(k + 1) + QString::fromLatin1(rest); }

// Any nonzero stored value ticks the box and 0 clears it; a change of state fires the box's
// stateChanged handler.
void setChecked(QCheckBox *box, int value) { box->setChecked(value != 0); }
} // namespace

ParamLogicielVB::ParamLogicielVB(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    // The arrow points at the close box: closing is what saves.
    setWindowTitle(QStringLiteral("  Software Settings") + QString(169, QLatin1Char(' ')) + QStringLiteral("Save --->"));
    setFixedSize(twipsSize(10680, 8115));
    setBackColor(this, kBack);

    // The group boxes are decoration only: every control below is a child of the window, not of a
    // frame, and is placed in window twips.
    auto frame = [this](const char *caption, int x, int y, int w, int h) {
        auto *f = new QGroupBox(QString::fromLatin1(caption), this);
        placeTwips(f, x, y, w, h);
        setBackColor(f, kBack);
        return f;
    };
    frame(" Activated Light Engine (LE) ", 120, 240, 2415, 3375);
    frame("Sample Holder Temp. (SHT) ", 2760, 240, 2415, 3375);
    frame(" QTH Option ", 120, 3720, 2415, 975);
    frame(" MAT Indicator ", 2760, 3720, 2415, 975);
    frame(" Password (Program Start) ", 120, 4800, 2415, 975);
    frame(" Bulb Motor RPM Control ", 2760, 4800, 2415, 975);
    frame(" Display Num/Coeff ", 120, 5880, 2415, 975);
    frame(" Alarm COM Port ", 2760, 5880, 2415, 975);
    frame(" Option ", 2760, 6960, 2415, 975);
    frame(" Activated LE (Soufre) ", 5400, 4200, 2415, 3495);
    frame(" Capteur(s)  LFC2 ", 8040, 4200, 2415, 3495);
    // These two frames are hidden, and so are their boxes Check17 and Check15, which are still
    // read, saved and restored.
    frame(" USA / Europe ", 5400, 3240, 2415, 855)->hide();
    frame(" hidden program ", 10320, 7080, 255, 975)->hide();

    auto box = [this](const QString &caption, int x, int y, int w = 2055) {
        auto *c = new QCheckBox(caption, this);
        placeTwips(c, x, y, w, 255);
        setBackColor(c, kBack);
        return c;
    };
    // The three columns share a row pitch of 360 twips: LE3 (k = 2) sits at 600 + 720 = 1320 in
    // each column.
    for (int k = 0; k < 8; ++k) {
        Check1[k] = box(leCaption(k, ", Deactivated"), 360, 600 + 360 * k);
        Check7[k] = box(leCaption(k, ", Normal"), 5640, 4680 + 360 * k);
        Check4[k] = box(leCaption(k, ", Deactivated"), 8280, 4680 + 360 * k);
    }
    // Six LE choices plus a seventh "Deactivated". As sibling radio buttons they are mutually
    // exclusive, so at most one is checked, and the seventh stands for no LE watched.
    for (int k = 0; k < 7; ++k) {
        Option1[k] = new QRadioButton(k < 6 ? leCaption(k, ", Deactivated") : QStringLiteral("Deactivated"), this);
        placeTwips(Option1[k], 3000, 600 + 360 * k, 2055, 255);
        setBackColor(Option1[k], kBack);
        Option1[k]->setToolTip(k < 6 ? QStringLiteral("Stop if the holder temp > Ref Param") : QStringLiteral("Not used"));
    }
    auto latin = [](const char *s) { return QString::fromLatin1(s); };
    Check9 = box(latin("LFC Visible"), 5640, 600);
    Check10 = box(latin("VIS Visible"), 5640, 960);
    Check11 = box(latin("IR Visible"), 5640, 1320);
    Check12 = box(latin("RH Visible"), 5640, 1680);
    Check13 = box(latin("Li Visible"), 5640, 2040);
    Check14 = box(latin("VCC Visible"), 5640, 2400);
    Check16 = box(latin("SHT Visible  "), 5640, 2760);
    Check5 = box(latin("OFF"), 360, 4200);
    Check8 = box(latin("120\xb0" "C Air Cooling"), 3000, 4200);
    Check18 = box(latin("Deactivated"), 360, 5280);
    Check6 = box(latin("Deactivated"), 3000, 5280);
    auto *trace = new QLabel(QStringLiteral("Trace blanche"), this); // shown nowhere, does nothing
    trace->hide();
    Check2 = box(latin("Normal view"), 360, 6360);
    Check3 = box(latin("Deactivated"), 3000, 6360);
    Check17 = box(latin("Select USA"), 5640, 3600);
    Check17->hide(); // its frame is hidden
    Check15 = box(latin("Activated"), 10320, 7320, 255);
    Check15->hide();

    auto *nameLabel = new QLabel(QStringLiteral("Customer Name :"), this);
    placeTwips(nameLabel, 8280, 240, 2175, 255);
    Text2 = new QLineEdit(this);
    placeTwips(Text2, 8280, 600, 2175, 480);
    textentry::guard(Text2);
    Text2->setAlignment(Qt::AlignCenter);
    QFont nameFont(QStringLiteral("MS Sans Serif"));
    nameFont.setPointSizeF(13.5);
    Text2->setFont(nameFont);
    Text2->setFrame(false);

    auto caption = [this](const char *text, int x, int y, int w) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        placeTwips(l, x, y, w, 255);
    };
    caption("Background", 8280, 1200, 1095);
    caption(" R     V      B", 8280, 1440, 1095);
    caption("text", 9480, 1200, 1095);
    caption(" R     V      B", 9480, 1440, 1095);
    // Sliders by index: 0 to 2 stand under the "text" caption at 9480, and 3 to 5 under
    // "Background" at 8280. Timer1_Timer reads them in the same grouping.
    static constexpr int sliderX[6] = {9480, 9840, 10200, 8280, 8640, 9000};
    for (int k = 0; k < 6; ++k) {
        auto *s = new QScrollBar(Qt::Vertical, this);
        placeTwips(s, sliderX[k], 1680, 255, 1695);
        s->setRange(0, 255);
        // 255 at the top, 0 at the bottom.
        s->setInvertedAppearance(true);
        // Inverting the controls as well keeps the wheel and the arrow keys moving the value the
        // way it looks.
        s->setInvertedControls(true);
        s->setPageStep(10);
        VScroll[k] = s;
    }
    // These are colour swatches: Picture2 shows the background mix and Picture1 the text mix, and
    // Timer1_Timer repaints both.
    Picture2 = new QLabel(this);
    placeTwips(Picture2, 8280, 3480, 975, 165);
    Picture1 = new QLabel(this);
    placeTwips(Picture1, 9480, 3480, 975, 165);
    setBackColor(Picture1, Qt::black);
    setBackColor(Picture2, Qt::black);
    auto whiteLine = [this](int x, int y, int w, int h) {
        auto *l = new QWidget(this);
        // A width or height of 0 twips still draws 1 pixel, so the two calls below give a vertical
        // and a horizontal rule.
        l->setGeometry(twipsToPx(x), twipsToPx(y), std::max(1, twipsToPx(w)), std::max(1, twipsToPx(h)));
        setBackColor(l, Qt::white);
    };
    whiteLine(8040, 0, 0, 3960);
    whiteLine(8040, 3960, 2640, 0);

    HidenProgram = new QPushButton(QStringLiteral("hidden program "), this);
    placeTwips(HidenProgram, 120, 7200, 2415, 375);
    connect(HidenProgram, &QPushButton::clicked, this, &ParamLogicielVB::HidenProgram_Click);
    // The notice is parented to this window and watches it, so each showing of the settings says
    // which of the two files hold unsaved values.
    new NotStoredNotice(this, {kParamFile, kCocheFile}, 5400, 3060, 2415, 1080);

    // Handlers run on every change of state, whether a click or the file set it.
    for (int k = 0; k < 8; ++k) {
        // Each lambda captures its own k, so box k passes its own index to the shared handler.
        connect(Check1[k], &QCheckBox::stateChanged, this, [this, k] { Check1_Click(k); });
        connect(Check4[k], &QCheckBox::stateChanged, this, [this, k] { Check4_Click(k); });
        connect(Check7[k], &QCheckBox::stateChanged, this, [this, k] { Check7_Click(k); });
    }
    for (int k = 0; k < 7; ++k)
        connect(Option1[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                Option1_Click(k);
        });
    connect(Check18, &QCheckBox::stateChanged, this, &ParamLogicielVB::Check18_Click);

    // The boxes whose handler only sets the caption of the new state.
    struct Captions {
        // A pointer to member lets the table be constexpr and be resolved against this window in
        // the loop below.
        QCheckBox *ParamLogicielVB::*box;
        const char *off;
        const char *on;
    };
    static constexpr Captions captions[] = {
        {&ParamLogicielVB::Check2, "Normal view", "Display with coefficients"},
        {&ParamLogicielVB::Check3, "Deactivated", "Activated   "},
        {&ParamLogicielVB::Check5, "OFF    ", "ON     "},
        {&ParamLogicielVB::Check6, "Deactivated", "Activated   "},
        {&ParamLogicielVB::Check8, "120\xb0" "C Air Cooling   ", " 70\xb0" "C Water Cooling"},
        {&ParamLogicielVB::Check9, "LFC Visible  ", "LFC Invisible"},
        {&ParamLogicielVB::Check10, "VIS Visible  ", "VIS Invisible"},
        {&ParamLogicielVB::Check11, "IR Visible  ", "IR Invisible"},
        {&ParamLogicielVB::Check12, "RH Visible  ", "RH Invisible"},
        {&ParamLogicielVB::Check13, "Li Visible  ", "Li Invisible"},
        {&ParamLogicielVB::Check14, "VCC Visible  ", "VCC Invisible"},
        {&ParamLogicielVB::Check15, "Deactivated", "Activated"},
        {&ParamLogicielVB::Check16, "SHT Visible  ", "SHT Invisible"},
        {&ParamLogicielVB::Check17, "Select Europe", "Select USA   "},
    };
    // The handler reads isChecked when it runs, so the caption is right whether a click or the
    // file changed the state.
    for (const Captions &c : captions) {
        QCheckBox *b = this->*c.box;
        connect(b, &QCheckBox::stateChanged, this, [b, c] {
            b->setText(QString::fromLatin1(b->isChecked() ? c.on : c.off));
        });
    }

    // Every 50 ms, for as long as the window exists, the sliders are sampled into the swatches and
    // the name field.
    Timer1.setInterval(50);
    connect(&Timer1, &QTimer::timeout, this, &ParamLogicielVB::Timer1_Timer);
    Timer1.start();
}

// Centres the window, reads the file into the controls, then decides whether the password box may
// be changed.
void ParamLogicielVB::load()
{
    centreOnScreen(this);
    LectureParamLogStart();
    // The start password guards the Service Mode: a User Mode login cannot switch it off.
    // Before any login (ModeLogin still 0 before the start-up) the box is free.
    Check18->setEnabled(!(forms().isLoaded<Log>() && forms().get<Log>()->userLoginInForce()));
}

// Returns 0 to 5 for an LE, 6 for the Deactivated choice, and -1 while no button is checked.
int ParamLogicielVB::selectedOption() const
{
    for (int k = 0; k < 7; ++k)
        if (Option1[k]->isChecked())
            return k;
    return -1;
}

// The main window redoes its graphics on every change, but only when it is loaded. Reading the
// file before it exists therefore touches this window alone.
void ParamLogicielVB::Check1_Click(int k)
{
    Check1[k]->setText(leCaption(k, Check1[k]->isChecked() ? ", Activated  " : ", Deactivated"));
    if (forms().isLoaded<Log>())
        forms().get<Log>()->ActivDesacLgGraphique();
}

// M1.LFC2Present follows all eight boxes, not box k alone: it is 1 while any box is ticked. The
// shared LFC2 labels and the width of every Picture5 row follow the same test (11775 twips with a
// sensor, 9780 without). The three per-LE labels follow box k only.
void ParamLogicielVB::Check4_Click(int k)
{
    const bool on = Check4[k]->isChecked();
    Check4[k]->setText(leCaption(k, on ? ", Activated  " : ", Deactivated"));
    bool any = false;
    for (QCheckBox *c : Check4)
        any = any || c->isChecked();
    M1.LFC2Present = any ? 1 : 0;
    if (!forms().isLoaded<Log>())
        return;
    Log *log = forms().get<Log>();
    log->Label37[k]->setVisible(on);
    log->Label42[k]->setVisible(on);
    log->Label44[k]->setVisible(on);
    for (QLabel *l : {log->Label36, log->Label38, log->Label47, log->Label43, log->Label48, log->Label46})
        l->setVisible(any);
    for (QWidget *row : log->Picture5)
        row->resize(twipsToPx(any ? 11775 : 9780), row->height());
}

// A tick marks LE k as Soufre in orange and shows its Label28 on the main window; unticking
// restores kBack.
void ParamLogicielVB::Check7_Click(int k)
{
    const bool on = Check7[k]->isChecked();
    Check7[k]->setText(leCaption(k, on ? ", Soufre" : ", Normal"));
    setBackColor(Check7[k], on ? vbColor(vb::Orange) : kBack);
    if (forms().isLoaded<Log>())
        forms().get<Log>()->Label28[k]->setVisible(on);
}

// Stores the chosen index in M1.LESHTSurveille, where 6 means Deactivated, then rewrites every
// caption so that only the chosen LE reads Activated. The loop also gives Option1[6] "LE7
// Deactivated " before its own caption is set back.
void ParamLogicielVB::Option1_Click(int k)
{
    M1.LESHTSurveille = u8(k);
    for (int i = 0; i < 7; ++i)
        Option1[i]->setText(leCaption(i, " Deactivated "));
    if (k < 6)
        Option1[k]->setText(leCaption(k, " Activated  "));
    Option1[6]->setText(QStringLiteral("Deactivated  "));
}

// Unticking hides both start entries of the main window's File menu; ticking does not show them
// again.
void ParamLogicielVB::Check18_Click()
{
    if (Check18->isChecked()) {
        Check18->setText(QStringLiteral("Activated   "));
        // Ticking from the file only restores the option; the user's tick asks for a restart.
        if (!fromFile_)
            DemandeRedemarrage = true;
        return;
    }
    Check18->setText(QStringLiteral("Deactivated"));
    if (forms().isLoaded<Log>()) {
        Log *log = forms().get<Log>();
        log->mnuStartperatorMode->setVisible(false);
        log->mnuStartServMode->setVisible(false);
    }
}

// Sliders 0 to 2 make the text colour and 3 to 5 the background: 255, 0, 0 over 0, 0, 0 gives red
// text on black in the name field and the two swatches.
void ParamLogicielVB::Timer1_Timer()
{
    const QColor text(VScroll[0]->value(), VScroll[1]->value(), VScroll[2]->value());
    const QColor back(VScroll[3]->value(), VScroll[4]->value(), VScroll[5]->value());
    setBackColor(Picture1, text);
    setBackColor(Picture2, back);
    // Twenty times a second: the palette is set only when a slider moved.
    QPalette pal = Text2->palette();
    // The call is skipped only when the palette was set explicitly and all three groups already
    // match; otherwise the palette is replaced.
    bool held = Text2->testAttribute(Qt::WA_SetPalette);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        held = held && pal.color(g, QPalette::Text) == text && pal.color(g, QPalette::Base) == back;
    if (held)
        return;
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, back);
    Text2->setPalette(pal);
}

// Each hook that is set hides its window. Then this window hides, and the main window, when
// loaded, is minimised.
void ParamLogicielVB::HidenProgram_Click()
{
    const SettingsHooks &h = settingsHooks();
    for (const auto &hide : {h.hideDatalog2, h.hideRefCapteurLFC2, h.hideRefLevelTrigLFC3, h.hideSelectionStart})
        if (hide)
            hide();
    hide();
    if (forms().isLoaded<Log>())
        forms().get<Log>()->showMinimized();
}

startupfiles::Param4LogStart ParamLogicielVB::valuesShown() const
{
    startupfiles::Param4LogStart v;
    for (int k = 0; k < 8; ++k) {
        v.Check1[k] = Check1[k]->isChecked();
        v.Check4[k] = Check4[k]->isChecked();
    }
    // A watched LE sets its own Option1 entry; the Deactivated choice is stored as all six false,
    // which LectureParamLogStart reads back as Option1[6].
    for (int k = 0; k < 6; ++k) {
        v.Check7[k] = Check7[k]->isChecked();
        v.Option1[k] = Option1[k]->isChecked();
    }
    v.Check2 = Check2->isChecked();
    v.Check3 = Check3->isChecked();
    v.Check18 = Check18->isChecked();
    v.Check5 = Check5->isChecked();
    v.Check6 = Check6->isChecked();
    v.Check8 = Check8->isChecked();
    v.Check9 = Check9->isChecked();
    v.Check10 = Check10->isChecked();
    v.Check11 = Check11->isChecked();
    v.Check12 = Check12->isChecked();
    v.Check13 = Check13->isChecked();
    v.Check14 = Check14->isChecked();
    v.Check16 = Check16->isChecked();
    v.Text2 = Text2->text();
    for (int k = 0; k < 6; ++k)
        v.VScroll[k] = u8(VScroll[k]->value());
    v.Check15 = Check15->isChecked();
    v.Check17 = Check17->isChecked();
    return v;
}

// Writes both files even when the first write fails, then names in one dialog each file that
// textfile::failureToTell selects. CocheSelect.ini gets only the coefficient view, as 1 or 0. The
// result is true only when both writes succeeded.
bool ParamLogicielVB::saveValues(const startupfiles::Param4LogStart &v)
{
    const QString paramFile = datafolder::localFile(kParamFile);
    const QString cocheFile = datafolder::localFile(kCocheFile);
    const bool paramWritten = startupfiles::writeParam4LogStart(paramFile, v);
    const bool cocheWritten = startupfiles::writeCocheSelect(v.Check2 ? 1 : 0);
    QStringList toTell;
    if (textfile::failureToTell(paramFile, paramWritten))
        toTell << kParamFile;
    if (textfile::failureToTell(cocheFile, cocheWritten))
        toTell << kCocheFile;
    if (!toTell.isEmpty())
        Dialogs::instance().message(QStringLiteral("The software settings could not be saved to ") +
                                        toTell.join(QStringLiteral(" and ")) +
                                        QStringLiteral(". They apply until the program ends."),
                                    Dialogs::Icon::Warning, Dialogs::Buttons::Ok, QStringLiteral("  Warning"));
    return paramWritten && cocheWritten;
}

// False keeps the window open. For a customer name that textfile::fits1252 rejects, nothing is
// written; after a failed write, the values stay shown. The main window's graphics are redone
// before the save result is checked.
bool ParamLogicielVB::closingStep()
{
    const startupfiles::Param4LogStart v = valuesShown();
    // A name the file cannot hold would come back changed: the window stays, as typed.
    if (!textfile::fits1252(v.Text2)) {
        refuseClose(this,
                    QStringLiteral("The customer name holds characters that Param4LogStart.ini cannot hold. "
                                   "Nothing was saved."),
                    QStringLiteral("  Warning"));
        return false;
    }
    const bool saved = saveValues(v);
    if (forms().isLoaded<Log>())
        forms().get<Log>()->ActivDesacLgGraphique();
    // Loading the window again would read the old file over the operator's values: they
    // stay in the loaded window, and no restart is asked for a password not stored.
    if (!saved)
        return false;

    // A restart asked for by the operator's tick on the password box ends the program after the
    // warning, through programEndedBySettings.
    if (DemandeRedemarrage) {
        Dialogs::instance().message(QStringLiteral("The 'Password' must reactivate the program! "),
                                    Dialogs::Icon::Warning, Dialogs::Buttons::Ok, QStringLiteral("  Warning"));
        hide();
        programEndedBySettings();
    }
    return true;
}

// Ignoring the event stops Qt from closing the window itself. The queued unload runs after this
// handler returns, so the window is not destroyed inside its own event.
void ParamLogicielVB::closeEvent(QCloseEvent *e)
{
    // The close box: the closing step runs and the window goes, once this event is over.
    e->ignore();
    hide();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { forms().unload<ParamLogicielVB>(); }, Qt::QueuedConnection);
}

ParamLogicielVB *settings() { return forms().get<ParamLogicielVB>(); }

namespace {
// Every read asks the window, which loads it (and reads its file) the first time.
class SettingsWindowReader final : public SoftwareSettings {
public:
    bool activated(int j) const override { return settings()->Check1[std::size_t(j)]->isChecked(); }
    bool sulphurLamp(int j) const override
    {
        // The test is against Unchecked, so a partially checked state would also count as a
        // sulphur lamp.
        return settings()->Check7[std::size_t(j)]->checkState() != Qt::Unchecked;
    }
    bool lfc2Sensor(int j) const override { return settings()->Check4[std::size_t(j)]->isChecked(); }
    bool qthOption() const override { return settings()->Check5->isChecked(); }
    bool coefficientView() const override { return settings()->Check2->isChecked(); }
};
} // namespace

void installSoftwareSettings()
{
    // One reader serves the program's lifetime. Each call goes back to the window, so it returns
    // what the window shows at that moment, saved or not.
    static const SettingsWindowReader reader;
    setSoftwareSettings(&reader);
}

// Returns true when the file is absent, leaving the controls as built; otherwise returns the
// negation of the damaged flag. fromFile_ is raised only while the controls are set, so
// Check18_Click can tell a stored tick from the operator's.
bool LectureParamLogStart()
{
    const QString path = datafolder::localFile(kParamFile);
    if (!datafolder::isPresent(datafolder::filePath(kParamFile)))
        return true;
    const startupfiles::Param4LogStartFile f = startupfiles::readParam4LogStart(path);
    const startupfiles::Param4LogStart &v = f.values;
    ParamLogicielVB *s = settings();
    s->fromFile_ = true;
    for (int k = 0; k < 8; ++k)
        setChecked(s->Check1[k], v.Check1[k]);
    for (int k = 0; k < 6; ++k)
        setChecked(s->Check7[k], v.Check7[k]);
    setChecked(s->Check2, v.Check2);
    setChecked(s->Check3, v.Check3);
    bool any = false;
    // Only the value 1 picks a radio button, and with none the Deactivated choice is checked. If
    // two are 1, the later one stays, since the buttons are exclusive.
    for (int k = 0; k < 6; ++k)
        if (v.Option1[k] == 1) {
            s->Option1[k]->setChecked(true);
            any = true;
        }
    if (!any)
        s->Option1[6]->setChecked(true);
    setChecked(s->Check18, v.Check18);
    setChecked(s->Check5, v.Check5);
    setChecked(s->Check6, v.Check6);
    setChecked(s->Check8, v.Check8);
    setChecked(s->Check9, v.Check9);
    setChecked(s->Check10, v.Check10);
    setChecked(s->Check11, v.Check11);
    setChecked(s->Check12, v.Check12);
    setChecked(s->Check13, v.Check13);
    setChecked(s->Check14, v.Check14);
    setChecked(s->Check16, v.Check16);
    s->Text2->setText(v.Text2);
    for (int k = 0; k < 6; ++k)
        s->VScroll[k]->setValue(v.VScroll[k]);
    // Each box set here fires Check4_Click, which updates M1.LFC2Present and, when loaded, the
    // main window's LFC2 labels.
    for (int k = 0; k < 8; ++k)
        setChecked(s->Check4[k], v.Check4[k]);
    setChecked(s->Check15, v.Check15);
    setChecked(s->Check17, v.Check17);
    s->fromFile_ = false;
    return !f.damaged;
}

// Writes a default-constructed record, so the file receives whatever Param4LogStart{} holds, not
// the window's values.
bool EcritureParamLogStart()
{
    return startupfiles::writeParam4LogStart(datafolder::localFile(kParamFile), startupfiles::Param4LogStart{});
}
