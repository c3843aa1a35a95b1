#include "shell/configurationrs232.h"

#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/textentry.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "files/datafolder.h"
#include "shell/log.h"
#include "windows/notstored.h"
#include "files/settingsfile.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

namespace porttable {

std::optional<QStringList> readItems(const QString &localPath)
{
    SettingsReader in = SettingsReader::fromFile(localPath);
    if (!in.opened())
        return std::nullopt;
    QStringList items;
    while (items.size() < 16 && !in.atEnd())
        items << in.readText().value_or(QString());
    return items;
}

QStringList lines(const std::array<Entry, 8> &table)
{
    SettingsWriter w;
    for (const Entry &e : table)
        w.quoted(e.port).quoted(e.active);
    return w.lines();
}

QString localPath() { return datafolder::localFile(QStringLiteral("ParamComx2.ini")); }

} // namespace porttable

namespace {
const QColor kHeadBack = vbColor(0xFFFFC0);

void setBack(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(w->backgroundRole(), c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void bold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

QLabel *head(QWidget *parent, const QString &text, int x)
{
    auto *l = new QLabel(text, parent);
    placeTwips(l, x, 480, x == 360 ? 855 : 975, 255);
    l->setAlignment(Qt::AlignCenter);
    bold(l);
    setBack(l, kHeadBack);
    return l;
}
} // namespace

ConfigurationRS232::ConfigurationRS232(QWidget *parent) : Form(parent)
{
    // Fixed dialog frame with a close box only, kept out of the task bar and above the others.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsSize(4440, 6075));
    setBack(this, vbColor(0xFFC0C0));

    Label8 = head(this, QStringLiteral("COMx"), 360);
    Label9 = head(this, QStringLiteral("Selection"), 1200);
    Check2 = new QCheckBox(QStringLiteral("All Activated"), this);
    placeTwips(Check2, 2400, 480, 1215, 255);

    QLabel **const rowLabels[8] = {&Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label11, &Label12};
    for (int k = 0; k < 8; ++k) {
        const int y = 1200 + 480 * k;
        auto *t = new QLineEdit(this);
        placeTwips(t, 480, y, 615, 285);
        t->setAlignment(Qt::AlignCenter);
        textentry::guard(t);
        Text1[std::size_t(k)] = t;
        auto *l = new QLabel(QStringLiteral("LE-%1").arg(k + 1), this);
        placeTwips(l, 1320, y, 495, 255);
        *rowLabels[k] = l;
        auto *c = new QCheckBox(QStringLiteral("Activated"), this);
        placeTwips(c, 2400, y, 1695, 255);
        Check1[std::size_t(k)] = c;
        connect(t, &QLineEdit::textChanged, this, [this] { Timer2.start(); });
    }
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    placeTwips(Command1, 2400, 5160, 1815, 735);
    bold(Command1);
    notStored_ = new NotStoredNotice(this, {QStringLiteral("ParamComx2.ini")}, 120, 4920, 2220, 1095);

    Timer1.setInterval(50);
    Timer2.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &ConfigurationRS232::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &ConfigurationRS232::Timer2_Timer);
    connect(Check2, &QCheckBox::stateChanged, this, [this] { Timer1.start(); });
    // OK unloads this window: let the button finish its click first.
    connect(Command1, &QPushButton::clicked, this, &ConfigurationRS232::Command1_Click, Qt::QueuedConnection);
}

void ConfigurationRS232::load()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const bool userMode = M1.ModeLogin == 0;
    for (QLineEdit *t : Text1)
        t->setEnabled(!userMode);
    setWindowTitle(QStringLiteral(" Configurating Ports COMx    "));
    Check2->setText(QStringLiteral("All activated"));
    // The box mark takes room the caption had on the original dialog font.
    Check2->setMinimumWidth(Check2->sizeHint().width());

    // A missing or short file leaves the boxes it does not cover at the values of the last
    // load. While the last save failed, the table in force is not the file's: it is shown.
    notStored_->refresh();
    const bool unsaved = textfile::unsaved(porttable::localPath());
    if (unsaved) {
        M1.PortCOMLu = M1.PortCOMTexte;
        M1.PortCOMActifLu = M1.PortCOMActif;
    }
    const auto items = unsaved ? std::nullopt : porttable::readItems(porttable::localPath());
    if (items) {
        for (int k = 0; k < 8; ++k) {
            const auto jj = std::size_t(k);
            if (2 * k < items->size())
                M1.PortCOMLu[jj] = items->at(2 * k);
            if (2 * k + 1 < items->size())
                M1.PortCOMActifLu[jj] = items->at(2 * k + 1);
        }
    }
    for (int k = 0; k < 8; ++k) {
        const auto jj = std::size_t(k);
        Text1[jj]->setText(M1.PortCOMLu[jj]);
        Check1[jj]->setChecked(M1.PortCOMActifLu[jj] == QLatin1String("1"));
    }
    Timer2.start();
}

void ConfigurationRS232::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (!centred_) {
        centred_ = true;
        if (const QScreen *s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
}

bool ConfigurationRS232::edited() const
{
    for (std::size_t k = 0; k < 8; ++k)
        if (Text1[k]->text() != M1.PortCOMLu[k] ||
            Check1[k]->isChecked() != (M1.PortCOMActifLu[k] == QLatin1String("1")))
            return true;
    return false;
}

void ConfigurationRS232::closeEvent(QCloseEvent *e)
{
    // The close box unloads the window without saving, and says so when it drops a change;
    // the destruction waits until the close event is over.
    e->accept();
    if (edited())
        Dialogs::instance().warn(QStringLiteral("The port table was not saved: the ports stay as they were."),
                                 QStringLiteral(" Warning! "));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { forms().unload<ConfigurationRS232>(); }, Qt::QueuedConnection);
}

void ConfigurationRS232::Timer1_Timer()
{
    const bool all = Check2->isChecked();
    for (QCheckBox *c : Check1)
        c->setChecked(all);
    Timer1.stop();
}

void ConfigurationRS232::Timer2_Timer()
{
    // The check rests while its message is on screen, so one wrong entry gives one message.
    if (!warning_)
        refuseWrongNumbers();
}

bool ConfigurationRS232::refuseWrongNumbers()
{
    bool refused = false;
    for (QLineEdit *t : Text1) {
        // A character the file cannot hold makes no port number either.
        if (settingsfile::leadingNumber(t->text()) <= porttable::kHighestPort && textfile::fits1252(t->text()))
            continue;
        Timer2.stop();
        warning_ = true;
        Dialogs::instance().message(QStringLiteral("Port numbers 1 to 14 (max) "), Dialogs::Icon::Critical,
                                    Dialogs::Buttons::Ok, QStringLiteral(" Warning! "));
        warning_ = false;
        t->setText(QStringLiteral("0"));
        refused = true;
    }
    return refused;
}

void ConfigurationRS232::Command1_Click()
{
    // OK may come before the check's next tick: what it stores passes the check first, and a
    // refused number leaves the window open with its "0".
    if (warning_ || refuseWrongNumbers())
        return;
    for (int j = 0; j < kLECount; ++j)
        M1.IdentTrameLE[std::size_t(j)] = 0;
    std::array<porttable::Entry, 8> table;
    for (int k = 0; k < 8; ++k) {
        const auto jj = std::size_t(k);
        M1.PortCOMTexte[jj] = Text1[jj]->text();
        M1.PortCOMActif[jj] = Check1[jj]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        table[jj] = {M1.PortCOMTexte[jj], M1.PortCOMActif[jj]};
    }
    const bool written = textfile::writeWhole(porttable::localPath(), porttable::lines(table));
    if (textfile::failureToTell(porttable::localPath(), written))
        Dialogs::instance().warn(QStringLiteral("The port table could not be saved to ParamComx2.ini; "
                                                "the ports are set as shown, but the next start will not know them."),
                                 QStringLiteral(" Warning! "));
    Log *log = forms().get<Log>();
    log->forgetOpenFailures();
    log->ActivationCOM();
    forms().unload<ConfigurationRS232>();
}

void showConfigurationRS232()
{
    ConfigurationRS232 *w = forms().get<ConfigurationRS232>();
    showInFront(w);
}
