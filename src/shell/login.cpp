/*
 * Keeps the password file and runs the main window's login panel. Name.inc holds two stored
 * passwords, user then service, and the start-up copies the installed default file there when it
 * is missing. Timer2_Timer puts up the panel: it hides the table and power controls, locks the
 * other windows and arms the focus timer. A validation or a click on the hidden box hands the
 * typed text to background jobs. The answer comes later through loginChecked or
 * serviceByHiddenBox, which set M1.ModeLogin and rearrange the window for the level. While a check
 * runs, checkingPassword_ refuses a second one.
 */
#include "shell/login.h"

#include "platform/backgroundjobs.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/drivec.h"
#include "platform/secrethash.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "files/datafolder.h"
#include "shell/log.h"
#include "windows/mousedown.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "files/settingsfile.h"
#include "state/module1.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace passwords {

// A fixed Windows path, passed through drivec::toLocal before each read or write.
QString passwordFile() { return QStringLiteral("C:\\WINDOWS\\system32\\Name.inc"); }

// Reads two text items in order, user then service. A file that fails to open or lacks either item
// gives nothing, and callers then treat the passwords as unreadable.
std::optional<Stored> read()
{
    auto in = SettingsReader::fromFile(drivec::toLocal(passwordFile()));
    auto user = in.readText();
    auto service = in.readText();
    if (!in.opened() || !user || !service)
        return std::nullopt;
    return Stored{*user, *service};
}

QByteArray defaultFile()
{
    // The copy embedded in the Qt resources; when it cannot be opened the result is empty, and
    // ensurePasswordFile counts that as a write failure.
    QFile f(QStringLiteral(":/data/Name.inc"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A present file is only reported as present and is never rewritten. Otherwise the folder is made
// and the default content written, so on this path created and writeFailed are always opposite.
startupfiles::FileStep ensurePasswordFile()
{
    startupfiles::FileStep step;
    if (datafolder::isPresent(passwordFile())) {
        step.present = true;
        return step;
    }
    const QByteArray content = defaultFile();
    drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32"));
    step.created = !content.isEmpty() && textfile::writeBytes(drivec::toLocal(passwordFile()), content);
    step.writeFailed = !step.created;
    return step;
}

} // namespace passwords

// One shared set of hooks; showPortBoxes stays empty until another subsystem sets it, and
// AffichageEcranPrincipal tests it before calling.
LoginHooks &loginHooks()
{
    static LoginHooks hooks;
    return hooks;
}

namespace {
const QColor kPanel = vbColor(0x80FF80);

// Fonts of the panel; setPointSizeF keeps fractional sizes such as 13.5 points.
QFont sansSerif(double points, bool bold = false)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Three consecutive sliders of the settings window give red, green and blue: first 0 is the
// customer name's fore colour and first 3 its back colour, as Timer2_Timer reads them.
QColor rgbOf(const ParamLogicielVB *s, int first)
{
    return QColor(s->VScroll[first]->value(), s->VScroll[first + 1]->value(), s->VScroll[first + 2]->value());
}
} // namespace

// Lays the panel's controls out in twips inside Picture12 and wires them. passwordChecks_ is
// created here, so checkPassword needs this to have run first.
void Log::buildLogin()
{
    setForeColor(Picture12, Qt::black);
    Label2 = new QLabel(QStringLiteral("KORVA"), Picture12);
    placeTwips(Label2, 360, 720, 3015, 375);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(sansSerif(13.5));
    Label29 = new QLabel(Picture12);
    placeTwips(Label29, 240, 1200, 3255, 615);
    Label29->setAlignment(Qt::AlignCenter);
    Label29->setFont(sansSerif(24, true));
    Label30 = new QLabel(QStringLiteral("Password :"), Picture12);
    placeTwips(Label30, 360, 2160, 3015, 255);
    Text1 = new QLineEdit(Picture12);
    placeTwips(Text1, 360, 2400, 3015, 285);
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // Caps the typed password at 30 characters.
    Text1->setMaxLength(30);
    Text1->setFont(sansSerif(12));
    QuitteProg = new QPushButton(QStringLiteral("Quitt"), Picture12);
    placeTwips(QuitteProg, 360, 3000, 855, 495);
    OkStart = new QPushButton(QStringLiteral("Validation"), Picture12);
    placeTwips(OkStart, 1440, 3000, 1935, 495);
    OkStart->setDefault(true);
    Picture14 = new QWidget(Picture12);
    placeTwips(Picture14, 3360, 120, 255, 255);
    setBackColor(Picture14, kPanel);

    connect(OkStart, &QPushButton::clicked, this, &Log::OkStart_Click);
    // Validation and Enter both reach OkStart_Click; its checkingPassword_ guard keeps a double
    // trigger from starting two checks.
    connect(Text1, &QLineEdit::returnPressed, this, &Log::OkStart_Click); // Enter presses Validation
    connect(QuitteProg, &QPushButton::clicked, this, &Log::QuitteProg_Click);
    onClick(Picture14, [this] { Picture14_Click(); });
    passwordChecks_ = new BackgroundJobs(this);
    connect(mnuStartperatorMode, &QAction::triggered, this, &Log::mnuStartperatorMode_Click);
}

// Runs once per arming, since it stops itself on both paths. With Check18 clear no login is asked
// and the panel stays hidden. Otherwise the panel is centred in the window, the customer name
// takes its text and colours from the settings, and the cover Picture10 spans the window's width
// down to 10920 twips.
void Log::Timer2_Timer()
{
    ParamLogicielVB *s = settings();
    if (!s->Check18->isChecked()) {
        Picture12->hide();
        Timer2.stop();
        return;
    }
    Picture12->move(width() / 2 - Picture12->width() / 2, height() / 2 - Picture12->height() / 2);
    Label29->setText(s->Text2->text());
    setForeColor(Label29, rgbOf(s, 0));
    setBackColor(Label29, rgbOf(s, 3));
    Picture10->setGeometry(0, 0, width(), twipsToPx(10920));

    // The cover hides the table; these lie above it and are hidden one by one.
    for (QWidget *w : std::initializer_list<QWidget *>{VScroll1, PWIndividuel, CopiePWSlider, Label72, Label75,
                                                       Picture6[0], Picture6[1], List4, Picture9, Picture22,
                                                       ActiveDesactiveRS232})
        w->hide();
    mnuFunctions->menuAction()->setVisible(false);
    // Each row loses these thirteen cells; the sulphur, LFC2, LFC3 and reference cells keep their
    // visibility.
    for (int i = 0; i < kLECount; ++i)
        for (QWidget *w : std::initializer_list<QWidget *>{Label11[i], Label15[i], Label26[i], Label24[i], Label21[i],
                                                           Label31[i], Label32[i], Label33[i], Label34[i], Label35[i],
                                                           Label39[i], Label40[i], Label41[i]})
            w->hide();
    List3->hide();
    Picture12->show();
    Picture12->raise();
    // Nobody is logged in: the other windows neither start, arm nor set anything meanwhile.
    forms().setLocked(true);
    // Timer13 then puts the focus in the password box once the panel is on screen.
    Timer13.start();
    Timer2.stop();
}

// Sets checkingPassword_ before posting, so both click handlers ignore clicks until the reply
// clears it. The matches keep the order of stored: with {user, service}, a text matching only the
// user item gives {true, false}.
void Log::checkPassword(const QString &typed, const QStringList &stored, std::function<void(QList<bool>)> done)
{
    checkingPassword_ = true;
    // Handed back through the jobs, a child of this window: its destruction waits for the
    // check under way, and the answer then reaches nothing.
    passwordChecks_->post<QList<bool>>(
        [typed, stored] {
            QList<bool> matches;
            for (const QString &item : stored)
                matches << secretMatches(typed, item);
            return matches;
        },
        [this, done = std::move(done)](QList<bool> matches) {
            // Cleared before done runs, so done may start a new check.
            checkingPassword_ = false;
            done(std::move(matches));
        });
}

// An unreadable password file sets ModeLogin to 2, the value loginChecked keeps when nothing
// matched, and warns without checking anything.
void Log::OkStart_Click()
{
    // Validation waits for the answer of the one under way.
    if (checkingPassword_)
        return;
    const std::optional<passwords::Stored> stored = passwords::read();
    if (!stored) {
        M1.ModeLogin = 2;
        Dialogs::instance().warn(QStringLiteral("The password file cannot be read!"), QStringLiteral(" Warning!"));
        return;
    }
    // Both comparisons are made, as the settings stood at the click; the panel answers when
    // they are done, and the program goes on meanwhile.
    const bool locked = settings()->Check18->isChecked();
    checkPassword(Text1->text(), {stored->user, stored->service}, [this, locked](QList<bool> matches) {
        // value(i) gives false for a missing index, so a short list counts as no match.
        loginChecked(matches.value(0), matches.value(1), locked);
    });
}

// The service test comes after the user one, so a text matching both ends in ModeLogin 1. With
// locked, the Functions menu returns; for the Service Mode the cover also shrinks to a 495-twip
// square at 15600, 240 and Quit shows. Example: user true, service false gives 0 and calls
// AffichageEcranPrincipal(0); both false keeps 2 and leaves the panel up.
void Log::loginChecked(bool user, bool service, bool locked)
{
    M1.ModeLogin = 2;
    if (user) {
        M1.ModeLogin = 0;
        if (locked) {
            mnuFunctions->menuAction()->setVisible(true);
            mnuStartperatorMode->setText(QStringLiteral("Start in Service Mode"));
        }
    }
    if (service) {
        M1.ModeLogin = 1;
        if (locked) {
            Picture10->setGeometry(twipsRect(15600, 240, 495, 495));
            mnuFunctions->menuAction()->setVisible(true);
            mnuQuit->setVisible(true);
        }
        mnuStartperatorMode->setText(QStringLiteral("Start in User Mode"));
    }
    if (M1.ModeLogin != 2) {
        AffichageEcranPrincipal(M1.ModeLogin);
        return;
    }
    // The operator types again at once, into an empty box, whatever was clicked.
    Text1->clear();
    Text1->setFocus();
}

// Rebuilds the window after a login, mode 0 for User Mode and 1 for Service Mode. The window is
// centred and shows the status line, gauge, power panel and headers again. Then it enables the
// menu items for the level and sets Check18 from userLogin_. Finally it lifts the lock.
void Log::AffichageEcranPrincipal(int mode)
{
    // The power panel ends at 12960: a narrower window cuts its buttons.
    resize(twipsToPx(kLargeurApresLogin), height());
    // Without a primary screen the window keeps its place.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        move((g.width() - width()) / 2, (g.height() - height()) / 2);
    }
    MnuResetMagDrive->setEnabled(true);
    mnuAlarm->menuAction()->setVisible(true);
    mnuLfcControlAlarm->setVisible(true);
    // The QTH button moves up to 120 twips, keeping its column.
    CommHalOperator->move(CommHalOperator->x(), twipsToPx(120));
    mnuFunctions->menuAction()->setVisible(true);

    std::initializer_list<QWidget *> shown = {
        Label5, Label7, Label25, Label70, Label66, List4, Picture1, Picture2, Picture7, Picture8, Picture9,
        Line8, Line9, Line1, Line2, Line11, Line17, Line3, Line7, Line6, Line15, Label68, Label72, Label75,
        Picture6[0], Picture6[1], Label76, VScroll1, Label3, PWIndividuel, CopiePWSlider, Label6, Label8,
        Label10, Label12, Label13, Label17, Label19, Label20, Label23, Label71, Label73, Label74};
    for (QWidget *w : shown)
        w->show();
    for (QLabel *l : Label79)
        l->show();
    List3->show();

    for (QAction *a : {mnuParameterVB, mnuCodeError, mnuHalogen, mnuTestMateriel, mnuCoeff, mnuhisto})
        a->setEnabled(true);
    // mnuVdesParam stays disabled after either login.
    mnuVdesParam->setEnabled(false);
    // Software Settings opens at both levels; only the Service Mode may change the start password.
    userLogin_ = mode == 0;
    settings()->Check18->setEnabled(!userLogin_);
    if (loginHooks().showPortBoxes)
        loginHooks().showPortBoxes();
    mnuStartperatorMode->setVisible(true);

    // Service Mode: the MAT/SHT selector shows unless M1.LESHTSurveille is 6. AffTempSHT is reset
    // to 0 before AffichageSelTemperature redraws the gauge, and MAT's box turns green when the
    // selector shows.
    if (mode == 1) {
        const bool watched = M1.LESHTSurveille != 6;
        for (QWidget *w : std::initializer_list<QWidget *>{Picture6[0], Picture6[1], Label72, Label75})
            w->setVisible(watched);
        if (watched)
            setBackColor(Label72, vbColor(vb::Green));
        M1.AffTempSHT = 0;
        AffichageSelTemperature();
        setBackColor(Picture6[0], watched ? vbColor(vb::Green) : vbColor(0xFFFFC0));
        setBackColor(Picture6[1], vbColor(0xFFFFC0));
    }

    ActiveDesactiveRS232->show();
    Text1->clear();
    Picture12->hide();

    if (mode == 1) {
        // Saves the settings and shows the activated rows; loading again re-reads the file.
        forms().unload<ParamLogicielVB>();
        settings();
    }
    // What the lock hid shows again for the Service Mode; a user opens what the level allows.
    forms().setLocked(false, mode == 1);
}

// The hidden box compares the typed text with the service password only; a failed read or no match
// changes nothing, and the panel stays up.
void Log::Picture14_Click()
{
    // Service Mode only for the one who knows its password.
    if (checkingPassword_)
        return;
    const std::optional<passwords::Stored> stored = passwords::read();
    if (!stored)
        return;
    checkPassword(Text1->text(), {stored->service}, [this](QList<bool> matches) {
        if (matches.value(0))
            serviceByHiddenBox();
    });
}

// A shorter Service Mode entry than AffichageEcranPrincipal: the window's size and the panels
// hidden by Timer2_Timer stay as they are. Only three menu items are enabled and Label76 is shown.
// settings() is called only when the settings window is already loaded.
void Log::serviceByHiddenBox()
{
    M1.ModeLogin = 1;
    userLogin_ = false;
    if (forms().isLoaded<ParamLogicielVB>())
        settings()->Check18->setEnabled(true);
    for (QAction *a : {mnuParameterVB, mnuCodeError, mnuHalogen})
        a->setEnabled(true);
    Label76->show();
    Text1->clear();
    Picture12->hide();
    forms().setLocked(false);
}

// Re-arms Timer2 for a new login, only while the start password is in force; with Check18 clear
// the item does nothing.
void Log::mnuStartperatorMode_Click()
{
    if (settings()->Check18->isChecked())
        Timer2.start();
}

// Quitt needs no login: the window hides, then the program ends from here.
void Log::QuitteProg_Click()
{
    hide();
    endProgramAtOnce();
}
