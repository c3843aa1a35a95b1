// The lock of the login panel, as an operator meets it: every command that starts or arms an
// LE, switches a lamp or relay on, or changes a setting or a stored value is refused while the
// panel waits and taken after a login, while each stop is taken; every kind of input to a window that stays under the
// lock goes nowhere but to its stops; the windows that stay stand clear of the panel's field,
// their stops in reach; what "Start All LE" held comes back with its window's CANCEL; and a
// window the lock hid comes back after a Service Mode login, also one loaded anew.
#include "alarms/alarmrelay.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "maintenance/coefficients.h"
#include "maintenance/espionstart.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/messageserror.h"
#include "maintenance/saisie.h"
#include "maintenance/usures.h"
#include "maintenance/valeurdesparam.h"
#include "records/datalog2.h"
#include "records/histo.h"
#include "records/lecturedatalogger2.h"
#include "records/visualiserimageshms.h"
#include "schedule/refcapteurlfc2.h"
#include "schedule/refleveltriglfc3.h"
#include "maintenance/testsmateriel.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/operatorlock.h"
#include "schedule/operationduration.h"
#include "schedule/runmode.h"
#include "shell/configurationrs232.h"
#include "shell/log.h"
#include "shell/login.h"
#include "shell/paramlogicielvb.h"
#include "loginanswer.h"
#include "shownprogram.h"
#include "startprobe.h"
#include "state/mainview.h"
#include "maintenance/oktransfert.h"
#include "platform/dialogs.h"
#include "windows/boitedialogue.h"
#include "windows/clearplace.h"
#include "windows/colours.h"
#include "testmain.h"

#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace {
// The whole program, its main window shown: LE1 and LE2 at rest, LE3 in phase 5, each on an
// open line; Name.inc holds "user" and "service".
struct Program : ShownProgram {
    Program()
    {
        linkLE(0);
        linkLE(1);
        linkLE(2, 5);
        QVERIFY(drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32")));
        QFile f(drivec::toLocal(passwords::passwordFile()));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("\"user\"\r\n\"service\"\r\n");
    }
    // The start password as read from the file at the start, and the panel 200 ms later.
    void lock()
    {
        settings()->Check18->setChecked(true);
        settings()->DemandeRedemarrage = false;
        log->Timer2_Timer();
        QVERIFY(operatorlock::locked());
    }
    void login(const QString &password)
    {
        log->Text1->setText(password);
        log->OkStart_Click();
        waitForTheLoginAnswer(log);
        QVERIFY(!operatorlock::locked());
    }
    // The panel's password field and its two buttons, on the screen.
    QRect field() const
    {
        QRect r;
        for (const QWidget *w : std::initializer_list<const QWidget *>{log->Label30, log->Text1, log->QuitteProg,
                                                                       log->OkStart})
            r |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        return r;
    }
    // What the next reply of each LE carries: its answer to a status frame in its phase.
    QList<QByteArray> replies()
    {
        QList<QByteArray> out;
        for (int j : {0, 1, 2}) {
            sendPhaseFrame(j, M1.PhaseLE[std::size_t(j)]);
            out << writtenReplies[std::size_t(j)].last();
        }
        return out;
    }
};

// Every file of drive C:, with its bytes.
std::map<QString, QByteArray> files()
{
    std::map<QString, QByteArray> out;
    QDirIterator it(drivec::root(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        out[f.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    return out;
}

QStringList changed(const std::map<QString, QByteArray> &before, const std::map<QString, QByteArray> &after)
{
    QStringList out;
    for (const auto &[name, bytes] : after)
        if (auto it = before.find(name); it == before.end() || it->second != bytes)
            out << QFileInfo(name).fileName();
    return out;
}

// Operation duration for all LEs as "Start All LE" opens it, shown once (so that its frame is
// known) and hidden again; null when it never showed.
OperationDuration *durationShownOnce(Program &p)
{
    p.log->StartAllLE->click();
    auto *d = forms().get<OperationDuration>();
    d->Timer1_Timer();
    d->show();
    const bool shown = QTest::qWaitForWindowExposed(d);
    d->hide();
    return shown ? d : nullptr;
}

// Whether a frame meets any of the rectangles.
bool meets(const std::vector<QRect> &rects, const QRect &frame)
{
    return std::any_of(rects.begin(), rects.end(), [&](const QRect &r) { return r.intersects(frame); });
}

// The first place, row by row in steps of 5 pixels, where a frame of `size` lies wholly in
// `area` and `fits` holds.
std::optional<QPoint> firstPlace(const QRect &area, QSize size, const std::function<bool(const QRect &)> &fits)
{
    for (int y = area.top(); y + size.height() <= area.bottom() + 1; y += 5)
        for (int x = area.left(); x + size.width() <= area.right() + 1; x += 5)
            if (const QRect f(QPoint(x, y), size); fits(f))
                return f.topLeft();
    return std::nullopt;
}


// A control's place on the screen.
QRect onScreen(const QWidget *c) { return QRect(c->mapToGlobal(QPoint(0, 0)), c->size()); }

// Moves the window that holds `c` so that `c`'s top-left corner stands at `at`.
void bringTo(QWidget *c, QPoint at)
{
    QWidget *w = c->window();
    moveFrameTo(w, frameOf(w).topLeft() + at - c->mapToGlobal(QPoint(0, 0)));
}

// The box a warning shown aside stands in, once shown.
QWidget *asideBox(const QString &text)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible() && b->text() == text)
            return b;
    return nullptr;
}

// The tellings the program shows over the others by itself, each shown as its work shows it:
// the transfer note, a start's refusal told aside, and the alarm box, a new one each time.
const char *const kTellings[] = {"the transfer note", "a start's refusal", "the alarm box"};

QWidget *showTelling(const QString &telling)
{
    if (telling == QLatin1String("the transfer note")) {
        M1.MessageTransfert = QStringLiteral("Reading the settings on LE3 went well ! ");
        auto *note = forms().get<OKTransfert>();
        note->showAside();
        return note;
    }
    if (telling == QLatin1String("a start's refusal")) {
        const QString text = QStringLiteral("LE2 is not ready");
        MessageBoxDialogs().warnAside(text, QStringLiteral(" Warning"), nullptr);
        return asideBox(text);
    }
    forms().get<BoiteDialogue>()->Label2->setText(QStringLiteral("LE1 Lamp failure"));
    AffAlarm();
    return forms().get<BoiteDialogue>();
}

// Closes the tellings shown, whatever the test's end: a box left standing would be raised
// again for the next test rather than shown anew.
struct TellingsClosed {
    std::vector<QPointer<QWidget>> shown;
    ~TellingsClosed()
    {
        for (const QPointer<QWidget> &w : shown)
            if (auto *f = qobject_cast<Form *>(w.data()))
                forms().unload(f);
            else
                delete w.data();
    }
};

TestsMateriel *hardwareTests()
{
    M1.NumLESel = 1;
    afficherTestsMateriel();
    return forms().get<TestsMateriel>();
}

QString n(int v) { return QString::number(v); }

// A command: what a logged-in operator left before the panel came, the command as its control
// gives it, and what it changes when it is taken.
struct GateCommand {
    const char *name;
    std::function<void(Program &)> prepare;
    std::function<void(Program &)> give;
    std::function<QString(Program &)> state;
};

const std::vector<GateCommand> &gateCommands()
{
    const auto none = [](Program &) {};
    static const std::vector<GateCommand> commands{
        // The main window, its menus and pop-ups.
        {"QTH-Start",
         [](Program &) {
             settings()->Check5->setChecked(true);
             settings()->Check1[0]->setChecked(true);
         },
         [](Program &p) { p.log->CommHalOperator->click(); },
         [](Program &p) { return p.log->CommHalOperator->text() + n(M1.CdeQTH[0]) + n(M1.QTHActif); }},
        // The error list a service person reads.
        {"Erase (List error)", [](Program &p) { p.log->List4->addItem(QStringLiteral("LE3  Off LE ")); },
         [](Program &p) { p.log->mnuEraseListe4->trigger(); }, [](Program &p) { return n(p.log->List4->count()); }},
        {"Start All LE", none, [](Program &p) { p.log->StartAllLE->click(); },
         [](Program &p) { return n(forms().isLoaded<OperationDuration>()) + n(p.log->StartAllLE->isEnabled()); }},
        {"the run-mode menu's Start All LE", none,
         [](Program &) { mainView().menuItem(MainMenuItem::RunStartAllLE)->trigger(); },
         [](Program &) { return n(M1.CdeMarcheLE[0]) + n(StartProbe::underway(0)); }},
        {"the run-mode menu's normal", [](Program &) { M1.NumLESel = 2; },
         [](Program &) { mainView().menuItem(MainMenuItem::RunNormal)->trigger(); },
         [](Program &p) { return p.w->ligne(1).mode->text() + backColor(p.w->ligne(1).nom).name(); }},
        {"Single LE",
         [](Program &p) {
             M1.NumLESel = 1;
             p.log->VScroll1->setValue(80);
             p.log->PWIndividuel->setEnabled(true);
         },
         [](Program &p) { p.log->PWIndividuel->click(); }, [](Program &) { return n(M1.ConsignePWEnvoi[0]); }},
        {"Set All LE",
         [](Program &p) {
             p.log->VScroll1->setValue(80);
             p.log->CopiePWSlider->setEnabled(true);
         },
         [](Program &p) { p.log->CopiePWSlider->click(); }, [](Program &) { return n(M1.ConsignePWEnvoi[1]); }},
        {"Freeze", none, [](Program &) { mainView().menuItem(MainMenuItem::RegulateActive)->trigger(); },
         [](Program &) {
             return n(M1.CdeSpeciale[2]) + n(M1.ArgCdeSpeciale[2]) +
                    n(mainView().menuItem(MainMenuItem::RegulateActive)->isChecked());
         }},
        {"Reset Magdrive", [](Program &) { M1.NumLESel = 1; },
         [](Program &) { mainView().menuItem(MainMenuItem::ResetMagDrive)->trigger(); },
         [](Program &) { return n(M1.CdeSpeciale[0]); }},
        {"the QTH-Lamps alarm switch", none,
         [](Program &) { mainView().menuItem(MainMenuItem::AlarmHalogen)->trigger(); },
         [](Program &) { return n(mainView().menuItem(MainMenuItem::AlarmHalogen)->isChecked()); }},
        // A watch switched on before the lock stays on, its item ticked.
        {"the QTH-Lamps alarm switch, on", [](Program &) { mainView().menuItem(MainMenuItem::AlarmHalogen)->trigger(); },
         [](Program &) { mainView().menuItem(MainMenuItem::AlarmHalogen)->trigger(); },
         [](Program &) { return n(mainView().menuItem(MainMenuItem::AlarmHalogen)->isChecked()); }},
        {"the SHT alarm switch, on", [](Program &) { mainView().menuItem(MainMenuItem::AlarmPlateau)->trigger(); },
         [](Program &) { mainView().menuItem(MainMenuItem::AlarmPlateau)->trigger(); },
         [](Program &) { return n(mainView().menuItem(MainMenuItem::AlarmPlateau)->isChecked()); }},
        {"the LFC alarm switch, on", [](Program &) { mainView().menuItem(MainMenuItem::AlarmLfc)->trigger(); },
         [](Program &) { mainView().menuItem(MainMenuItem::AlarmLfc)->trigger(); },
         [](Program &) { return n(mainView().menuItem(MainMenuItem::AlarmLfc)->isChecked()); }},
        {"Stop Alarm", none, [](Program &) { mainView().menuItem(MainMenuItem::StopAlarm)->trigger(); },
         [](Program &) { return n(mainView().menuItem(MainMenuItem::StopAlarm)->isChecked()); }},
        {"Unselect All", [](Program &) { mainView().menuItem(MainMenuItem::AlarmLfc)->trigger(); },
         [](Program &) { mainView().menuItem(MainMenuItem::AlarmAD)->trigger(); },
         [](Program &) { return n(mainView().menuItem(MainMenuItem::AlarmLfc)->isChecked()); }},
        {"Connect/Disconnect", [](Program &p) { p.log->ActiveDesactiveRS232->setEnabled(true); },
         [](Program &p) { p.log->ActiveDesactiveRS232->click(); },
         [](Program &) { return n(M1.SecondesRepos[0]) + n(forms().isLoaded<ConfigurationRS232>()); }},
        // The schedule window.
        {"Start LE-1", [](Program &p) { p.armer(0, QStringLiteral("Normal")); },
         [](Program &p) { p.w->StartLE1->click(); },
         [](Program &) { return n(M1.CdeMarcheLE[0]) + n(StartProbe::underway(0)); }},
        {"a move along an unfixed Symmetric strip", [](Program &p) { p.armer(0, QStringLiteral("Sym")); },
         [](Program &p) { emit p.w->ligne(0).bande->mouseMove(0, 0, 5000, 100); },
         [](Program &) { return n(M1.DureeCycleSym[0]) + n(M1.DureeDemiCycle[0]); }},
        {"a press fixing a Symmetric cycle", [](Program &p) { p.armer(0, QStringLiteral("Sym")); },
         [](Program &p) { emit p.w->ligne(0).bande->mouseDown(1, 0, 5000, 100); },
         [](Program &) { return n(M1.DureeCycleSym[0]) + n(M1.SymFige[0]); }},
        {"the maximum cycles typed", [](Program &) { M1.IndexLESelect = 0; },
         [](Program &p) { p.w->Text1->insert(QStringLiteral("9")); },
         [](Program &p) { return M1.NbCyclesMax[0] + p.w->Text1->text(); }},
        {"the strip pop-up's paste",
         [](Program &p) {
             p.armer(1, QStringLiteral("Plan"));
             p.w->PlanCopie = {100, 200, 300, 400};
         },
         [](Program &p) { p.w->ligne(1).coller->trigger(); },
         [](Program &) { return n(M1.PlanBords[0][1]) + n(M1.PlanBords[3][1]); }},
        {"the strip pop-up's Clear",
         [](Program &p) {
             M1.IndexLESelect = 0;
             p.w->ligne(0).bande->setBackColor(0xFFFFFF);
         },
         [](Program &p) { p.w->mnuEffacer->trigger(); }, [](Program &p) { return n(p.w->ligne(0).bande->backColor()); }},
        {"the strip pop-up's Move",
         [](Program &p) {
             p.armer(0, QStringLiteral("Sym"));
             M1.IndexLESelect = 0;
             M1.SymFige[0] = 1;
         },
         [](Program &p) { p.w->mnuMove->trigger(); }, [](Program &) { return n(M1.SymFige[0]); }},
        {"the strip pop-up's Operation duration",
         [](Program &p) {
             p.armer(0, QStringLiteral("Normal"));
             M1.LEDuree = 0;
             p.w->Timer3_Timer();
         },
         [](Program &p) { p.w->mnuOperationDuration->trigger(); },
         [](Program &) { return n(forms().isLoaded<OperationDuration>()) + n(M1.DureeDemandee[0]); }},
        {"the schedule window's close request (its place written)",
         [](Program &p) {
             p.w->show();
             QVERIFY(QTest::qWaitForWindowExposed(p.w));
         },
         [](Program &p) { p.w->windowHandle()->close(); }, [](Program &p) { return n(p.w->isVisible()); }},
        {"Sauver les traces", none,
         [](Program &p) {
             p.w->mnu2SauverLesTraces->trigger();
             p.w->finirImages();
         },
         [](Program &) {
             return QDir(drivec::toLocal(QStringLiteral("C:\\Lamps\\Images_Traces"))).entryList(QDir::Files).join(u',');
         }},
        // Operation duration.
        {"START of Operation duration",
         [](Program &p) {
             p.armer(0, QStringLiteral("Normal"));
             M1.LEDuree = 0;
             mnuOperationDuration_Click();
             OperationDuration *d = forms().get<OperationDuration>();
             d->Timer1_Timer();
             d->Text1->setText(QStringLiteral("1"));
             d->Text2->setText(QStringLiteral("00"));
         },
         [](Program &) { forms().get<OperationDuration>()->STARTLEOpDuration->click(); },
         [](Program &) { return n(M1.CdeMarcheLE[0]) + n(StartProbe::underway(0)) + n(M1.OpDureeLancee[0]); }},
        // The hardware tests.
        {"Start of the hardware tests", [](Program &) { hardwareTests(); },
         [](Program &) { forms().get<TestsMateriel>()->StartTestLE->click(); },
         [](Program &) { return n(M1.CdeMarcheLE[0]) + n(StartProbe::underway(0)); }},
        {"the hardware tests' QTH relay", [](Program &) { hardwareTests(); },
         [](Program &) { forms().get<TestsMateriel>()->Check1->click(); },
         [](Program &) { return n(M1.CdeQTH[0]) + n(forms().get<TestsMateriel>()->Check1->isChecked()); }},
        {"the hardware tests' alarm relay", [](Program &) { hardwareTests(); },
         [](Program &) { forms().get<TestsMateriel>()->Check2->click(); },
         [](Program &) {
             return n(alarmRelay().requested(RelaySource::HardwareTest, 0)) +
                    n(forms().get<TestsMateriel>()->Check2->isChecked());
         }},
        {"the hardware tests' fans on", [](Program &) { hardwareTests(); },
         [](Program &) { forms().get<TestsMateriel>()->Option1[3]->click(); },
         [](Program &) { return n(M1.CdeSpeciale[0]) + n(forms().get<TestsMateriel>()->Option1[3]->isChecked()); }},
        // Refused over a test set before the lock: the option of that test shows again.
        {"the hardware tests' fans on over the motor test", [](Program &) { hardwareTests()->Option1[2]->click(); },
         [](Program &) { forms().get<TestsMateriel>()->Option1[3]->click(); },
         [](Program &) {
             QString shown;
             for (int c = 0; c < 4; ++c)
                 shown += n(forms().get<TestsMateriel>()->Option1[c]->isChecked());
             return n(M1.CdeSpeciale[0]) + shown;
         }},
    };
    return commands;
}

// Stops, which ask no gate: each is taken while the panel waits.
const std::vector<GateCommand> &stopCommands()
{
    static const std::vector<GateCommand> commands{
        {"QTH-Stop",
         [](Program &p) {
             settings()->Check5->setChecked(true);
             settings()->Check1[0]->setChecked(true);
             p.log->CommHalOperator->click();
         },
         [](Program &p) { p.log->CommHalOperator->click(); },
         [](Program &p) { return p.log->CommHalOperator->text() + n(M1.CdeQTH[0]); }},
        {"Stop All LE", [](Program &p) { p.log->StartAllLE->click(); },
         [](Program &p) { p.log->StoptAllLE->click(); },
         [](Program &p) { return n(forms().isLoaded<OperationDuration>()) + n(p.log->StartAllLE->isEnabled()); }},
        {"a trace pane's Stop LE", [](Program &p) { emit p.log->Picture13->mouseDown(2, 0, 100, 100); },
         [](Program &p) { p.log->mnuStopLEx->trigger(); }, [](Program &) { return n(M1.CdeMarcheLE[0]); }},
        {"the schedule window's Cancel", [](Program &p) { p.armer(1, QStringLiteral("Normal")); },
         [](Program &p) { p.w->Cancel2->click(); }, [](Program &p) { return backColor(p.w->ligne(1).nom).name(); }},
        {"the hardware tests' Stop", [](Program &) { hardwareTests(); },
         [](Program &) { forms().get<TestsMateriel>()->StoptTestLE->click(); },
         [](Program &) { return n(M1.CdeMarcheLE[0]); }},
        {"the hardware tests' All Off", [](Program &) { hardwareTests()->Option1[3]->click(); },
         [](Program &) { forms().get<TestsMateriel>()->Option1[0]->click(); },
         [](Program &) { return n(M1.CdeSpeciale[0]); }},
        {"the hardware tests' QTH relay unticked", [](Program &) { hardwareTests()->Check1->click(); },
         [](Program &) { forms().get<TestsMateriel>()->Check1->click(); },
         [](Program &) { return n(M1.CdeQTH[0]); }},
    };
    return commands;
}

// A control added to a window after the lock was written: it records every input that
// reaches it, and its shortcut's activation.
class Probe : public QWidget {
public:
    explicit Probe(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        setAttribute(Qt::WA_InputMethodEnabled);
        setAcceptDrops(true);
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(0, 0, 40, 40);
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this, nullptr, nullptr, Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, this, [this] { received << QEvent::Shortcut; });
        show();
    }
    QList<QEvent::Type> received;

protected:
    bool event(QEvent *e) override
    {
        received << e->type();
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop)
            static_cast<QDropEvent *>(e)->acceptProposedAction();
        return QWidget::event(e);
    }
};

void send(QWidget *w, QEvent &&e) { QApplication::sendEvent(w, &e); }
} // namespace

class LoginLockTest : public QObject {
    Q_OBJECT
private slots:
    // Each command tried while the panel waits: refused, no file and no reply byte changed;
    // then, after a User Mode login, taken.
    void gate_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < gateCommands().size(); ++i)
            QTest::newRow(gateCommands()[i].name) << int(i);
    }
    void gate()
    {
        QFETCH(int, row);
        const GateCommand &c = gateCommands()[std::size_t(row)];
        Program p;
        c.prepare(p);
        p.lock();
        const QString before = c.state(p);
        const auto filesBefore = files();
        const QList<QByteArray> repliesBefore = p.replies();
        c.give(p);
        QCoreApplication::processEvents();
        QCOMPARE(c.state(p), before);
        QCOMPARE(changed(filesBefore, files()), QStringList());
        QCOMPARE(p.replies(), repliesBefore);

        p.login(QStringLiteral("user"));
        const QString loggedIn = c.state(p);
        c.give(p);
        QCoreApplication::processEvents();
        QVERIFY2(c.state(p) != loggedIn, qPrintable(QStringLiteral("not taken: ") + loggedIn));
    }

    // Each stop given while the panel waits: taken.
    void stopsTakenUnderTheLock_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < stopCommands().size(); ++i)
            QTest::newRow(stopCommands()[i].name) << int(i);
    }
    void stopsTakenUnderTheLock()
    {
        QFETCH(int, row);
        const GateCommand &c = stopCommands()[std::size_t(row)];
        Program p;
        c.prepare(p);
        p.lock();
        const QString before = c.state(p);
        c.give(p);
        QCoreApplication::processEvents();
        QVERIFY2(c.state(p) != before, qPrintable(QStringLiteral("not taken: ") + before));
    }

    // Every kind of input sent to a control of the schedule window, which stays for its
    // Cancel buttons: none reaches it while the panel waits, each does after the login.
    void inputKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("arrives"); // the event type the control gets when it is reached
        QTest::newRow("press") << "press" << int(QEvent::MouseButtonPress);
        QTest::newRow("release") << "release" << int(QEvent::MouseButtonRelease);
        QTest::newRow("double click") << "double click" << int(QEvent::MouseButtonDblClick);
        QTest::newRow("move") << "move" << int(QEvent::MouseMove);
        QTest::newRow("hover") << "hover" << int(QEvent::HoverMove);
        QTest::newRow("enter") << "enter" << int(QEvent::Enter);
        QTest::newRow("drag and drop") << "drag and drop" << int(QEvent::Drop);
        // The drag entered the control before the panel came; its drop comes under the lock.
        QTest::newRow("drop of a drag entered before") << "drop" << int(QEvent::Drop);
        QTest::newRow("wheel") << "wheel" << int(QEvent::Wheel);
        QTest::newRow("key") << "key" << int(QEvent::KeyPress);
        QTest::newRow("input method") << "input method" << int(QEvent::InputMethod);
        QTest::newRow("shortcut") << "shortcut" << int(QEvent::Shortcut);
        QTest::newRow("context menu") << "context menu" << int(QEvent::ContextMenu);
    }
    void inputKinds()
    {
        QFETCH(QString, kind);
        QFETCH(int, arrives);
        Program p;
        p.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.w));
        auto *probe = new Probe(p.w->client());
        const QPoint at(10, 10);
        const QPoint global = probe->mapToGlobal(at);
        QMimeData mime;
        mime.setText(QStringLiteral("9"));
        const auto give = [&] {
            if (kind == QLatin1String("press"))
                QTest::mousePress(probe, Qt::LeftButton, {}, at);
            else if (kind == QLatin1String("release"))
                QTest::mouseRelease(probe, Qt::LeftButton, {}, at);
            else if (kind == QLatin1String("double click"))
                QTest::mouseDClick(probe, Qt::LeftButton, {}, at);
            else if (kind == QLatin1String("move"))
                send(probe, QMouseEvent(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, {}));
            else if (kind == QLatin1String("hover"))
                send(probe, QHoverEvent(QEvent::HoverMove, at, global, at));
            else if (kind == QLatin1String("enter"))
                send(probe, QEnterEvent(at, at, global));
            else if (kind == QLatin1String("drag and drop")) {
                send(probe, QDragEnterEvent(at, Qt::CopyAction, &mime, Qt::LeftButton, {}));
                send(probe, QDragMoveEvent(at, Qt::CopyAction, &mime, Qt::LeftButton, {}));
                send(probe, QDropEvent(at, Qt::CopyAction, &mime, Qt::LeftButton, {}));
            }
            else if (kind == QLatin1String("drop"))
                send(probe, QDropEvent(at, Qt::CopyAction, &mime, Qt::LeftButton, {}));
            else if (kind == QLatin1String("wheel"))
                send(probe, QWheelEvent(at, global, {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false));
            else if (kind == QLatin1String("key"))
                QTest::keyClick(probe, Qt::Key_9);
            else if (kind == QLatin1String("input method")) {
                QInputMethodEvent e;
                e.setCommitString(QStringLiteral("9"));
                send(probe, std::move(e));
            } else if (kind == QLatin1String("shortcut"))
                QTest::keyClick(probe, Qt::Key_K, Qt::ControlModifier);
            else if (kind == QLatin1String("context menu"))
                send(probe, QContextMenuEvent(QContextMenuEvent::Mouse, at, global));
        };
        const auto reached = [&] { return probe->received.contains(QEvent::Type(arrives)); };
        const auto dragIn = [&] {
            if (kind == QLatin1String("drop")) {
                send(probe, QDragEnterEvent(at, Qt::CopyAction, &mime, Qt::LeftButton, {}));
                send(probe, QDragMoveEvent(at, Qt::CopyAction, &mime, Qt::LeftButton, {}));
            }
        };

        dragIn();
        p.lock();
        probe->received.clear();
        give();
        QVERIFY2(!reached(), "it reached the control under the lock");
        p.login(QStringLiteral("user"));
        dragIn();
        probe->received.clear();
        give();
        QVERIFY2(reached(), "it no longer reaches the control after the login");
        p.w->hide();
    }

    // While the panel waits, what the placing keeps free holds each of the panel's controls and
    // each stop of the main window above its cover: the password, its field, Quitt and
    // Validation, "QTH-Stop" when it shows, Start and Stop All LE.
    void thePanelAndTheStopsKeptFree_data()
    {
        QTest::addColumn<QString>("control");
        for (const char *c : {"Password :", "the field", "Quitt", "Validation", "QTH-Stop", "Start All LE", "Stop All LE"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void thePanelAndTheStopsKeptFree()
    {
        QFETCH(QString, control);
        Program p;
        settings()->Check5->setChecked(true);
        settings()->Check1[0]->setChecked(true);
        p.log->CommHalOperator->click(); // the lamps on: the button reads QTH-Stop
        p.log->CommHalOperator->show(); // as while the selected LE runs
        const std::map<QString, QWidget *> controls{
            {"Password :", p.log->Label30},       {"the field", p.log->Text1},
            {"Quitt", p.log->QuitteProg},         {"Validation", p.log->OkStart},
            {"QTH-Stop", p.log->CommHalOperator}, {"Start All LE", p.log->StartAllLE},
            {"Stop All LE", p.log->StoptAllLE}};
        p.lock();
        QCoreApplication::processEvents();
        QWidget *c = controls.at(control);
        QVERIFY(c->isVisible());
        const QRect onScreen(c->mapToGlobal(QPoint(0, 0)), c->size());
        QRegion kept;
        for (const QRect &r : mainView().alwaysReachable())
            kept += r;
        QVERIFY2((QRegion(onScreen) - kept).isEmpty(), "part of it may be covered");
    }

    // A window kept on top shown while the panel waits, over the main window where it covers
    // nothing kept free (Operation duration): it stays there, the main window never over it.
    void aWindowOnTopStaysOverTheMainWindow()
    {
        Program p;
        OperationDuration *w = durationShownOnce(p);
        QVERIFY(w);
        QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        p.lock();
        QCoreApplication::processEvents();
        const QRect main = p.log->frameGeometry();
        const QRect screen = w->screen()->availableGeometry();
        const auto kept = mainView().alwaysReachable();
        const auto place = firstPlace(main & screen, w->frameGeometry().size(), [&](const QRect &f) { return !meets(kept, f); });
        QVERIFY2(place, "no free place over the main window");
        w->move(*place);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        QCOMPARE(w->frameGeometry().topLeft(), *place);
    }

    // Operation duration shown while the panel waits over another window's stop (the hardware
    // tests' Stop, kept on top; the schedule window's Cancel, not): it moves clear of that stop
    // while the other window shows, and stays where it was shown when that one is hidden (a
    // hidden window's stops are nobody's to reach).
    void anotherWindowsStopKeptFreeWhileItShows_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the hardware tests shown") << "the hardware tests" << true;
        QTest::newRow("the hardware tests hidden") << "the hardware tests" << false;
        QTest::newRow("the schedule window shown") << "the schedule window" << true;
    }
    void anotherWindowsStopKeptFreeWhileItShows()
    {
        QFETCH(QString, other);
        QFETCH(bool, shown);
        Program p;
        OperationDuration *d = durationShownOnce(p);
        QVERIFY(d);
        QWidget *o = nullptr;
        QWidget *itsStop = nullptr;
        if (other == QLatin1String("the hardware tests")) {
            TestsMateriel *t = hardwareTests();
            o = t;
            itsStop = t->StoptTestLE;
        } else {
            o = p.w;
            itsStop = p.w->Cancel2;
        }
        o->show();
        QVERIFY(QTest::qWaitForWindowExposed(o));
        // Dragged by the operator into the screen's corner (the test's screen is smaller than
        // the schedule window), where its stops stand over the main window's middle.
        if (o == p.w)
            o->move(0, 0);
        if (!shown)
            o->hide();
        p.lock();
        QCoreApplication::processEvents();
        QCOMPARE(o->isVisible(), shown);
        // Where the lock left it.
        const QRect stop(itsStop->mapToGlobal(QPoint(0, 0)), itsStop->size());
        const QRect screen = d->screen()->availableGeometry();
        // Over the stop, on the screen, clear of what it leaves free: being kept on top, the
        // trace panes too.
        const QSize size = d->frameGeometry().size();
        auto kept = mainView().alwaysReachable();
        for (const QRect &r : mainView().paneRects())
            kept.push_back(r);
        const auto free = firstPlace(screen, size, [&](const QRect &f) { return f.intersects(stop) && !meets(kept, f); });
        QVERIFY2(free, "no place over the stop");
        const QPoint place = *free;
        d->move(place);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCoreApplication::processEvents();
        if (shown)
            QVERIFY2(!d->frameGeometry().intersects(stop), "it stands over the other window's stop");
        else
            QCOMPARE(d->frameGeometry().topLeft(), place);
    }

    // Operation duration, kept on top, shown while the panel waits with its CANCEL over
    // another window that stays, clear of that window's stops: under the hardware tests, also
    // kept on top, which may stand over it, CANCEL moves out from under them; over the schedule
    // window, which never stands over it, it stays.
    void aStopUnderAWindowKeptOnTop_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("moves");
        QTest::newRow("the hardware tests") << "the hardware tests" << true;
        QTest::newRow("the schedule window") << "the schedule window" << false;
    }
    void aStopUnderAWindowKeptOnTop()
    {
        QFETCH(QString, other);
        QFETCH(bool, moves);
        Program p;
        OperationDuration *d = durationShownOnce(p);
        QVERIFY(d);
        QWidget *o = other == QLatin1String("the hardware tests") ? static_cast<QWidget *>(hardwareTests()) : p.w;
        o->show();
        QVERIFY(QTest::qWaitForWindowExposed(o));
        if (o == p.w)
            o->move(0, 0); // dragged into the screen's corner, over the main window's middle
        p.lock();
        QCoreApplication::processEvents();
        // The hardware tests dragged to the screen's right edge: Operation duration, which
        // leaves the trace panes free, may stand there with its CANCEL under them.
        if (o != p.w)
            moveFrameTo(o, QPoint(o->screen()->availableGeometry().right() + 1 - d->frameGeometry().width(), 200));
        const QRect frame = o->frameGeometry();
        std::vector<QRect> itsStops;
        for (QWidget *c : o->findChildren<QWidget *>())
            if (static_cast<Form *>(o)->isStopControl(c))
                itsStops.emplace_back(c->mapToGlobal(QPoint(0, 0)), c->size());
        const QRect screen = d->screen()->availableGeometry();
        auto kept = mainView().alwaysReachable();
        for (const QRect &r : mainView().paneRects())
            kept.push_back(r);
        const QSize size = d->frameGeometry().size();
        const QRect cancelIn(d->CANCELLEOpDuration->mapTo(d, QPoint(0, 0)) + (d->geometry().topLeft() - d->frameGeometry().topLeft()),
                             d->CANCELLEOpDuration->size());
        const auto place = firstPlace(screen, size, [&](const QRect &there) {
            return frame.intersects(cancelIn.translated(there.topLeft())) && !meets(kept, there) && !meets(itsStops, there);
        });
        QVERIFY2(place, "no place with CANCEL over the other window");
        d->move(*place);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCoreApplication::processEvents();
        const QRect cancel(d->CANCELLEOpDuration->mapToGlobal(QPoint(0, 0)), d->CANCELLEOpDuration->size());
        if (moves)
            QVERIFY2(!frame.intersects(cancel), "CANCEL under a window kept on top");
        else
            QCOMPARE(d->frameGeometry().topLeft(), *place);
    }

    // The schedule window, the hardware tests and Operation duration open together over the
    // middle of the main window when the panel comes: each stands clear of the panel's field,
    // its stops on the screen, none under a window kept on top.
    void theStayingWindowsTogether()
    {
        Program p;
        p.log->StartAllLE->click();
        auto *d = forms().get<OperationDuration>();
        d->Timer1_Timer();
        TestsMateriel *t = hardwareTests();
        const std::vector<std::pair<QWidget *, std::vector<QWidget *>>> windows{
            {p.w, {p.w->Cancel1, p.w->Cancel8}}, {t, {t->StoptTestLE, t->Option1[0]}}, {d, {d->CANCELLEOpDuration}}};
        for (const auto &[w, stops] : windows) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            w->move(p.log->frameGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
        }
        p.lock();
        QCoreApplication::processEvents();
        for (const auto &[w, stops] : windows) {
            QVERIFY(w->isVisible());
            QVERIFY2(!w->frameGeometry().intersects(p.field()), qPrintable(w->windowTitle()));
            for (QWidget *stop : stops) {
                const QRect r(stop->mapToGlobal(QPoint(0, 0)), stop->size());
                QVERIFY2(w->screen()->availableGeometry().contains(r), qPrintable(stop->objectName() + " off the screen"));
                for (const auto &[over, unused] : windows)
                    if (over != w && over->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                        QVERIFY2(!over->frameGeometry().intersects(r),
                                 qPrintable(w->windowTitle() + ": a stop under " + over->windowTitle()));
            }
        }
    }

    // A menu left open when the panel comes is closed: it would take every press, which the
    // lock drops, and the stops with them.
    void aMenuOpenAtTheLockCloses_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::newRow("the strip pop-up") << "strip";
        QTest::newRow("the schedule window's File menu") << "file";
    }
    void aMenuOpenAtTheLockCloses()
    {
        QFETCH(QString, menu);
        Program p;
        p.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.w));
        QMenu *m = menu == QLatin1String("strip") ? p.w->mnu3Liste : p.w->mnu2File;
        m->popup(p.w->mapToGlobal(QPoint(40, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(m));
        QCOMPARE(QApplication::activePopupWidget(), m);
        p.lock();
        QCoreApplication::processEvents();
        QVERIFY(!m->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        p.w->hide();
    }

    // Each window that stays under the lock, opened over the panel's password field: the lock
    // moves it clear of the field, its stop control in reach on the screen, and there a click
    // stops what it stops, while a click on its other controls does nothing.
    void staysClearForItsStops_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("during"); // shown only while the panel waits
        const std::pair<const char *, const char *> windows[] = {
            {"the schedule window, its Cancel", "schedule"}, {"Operation duration, its CANCEL", "duration"},
            {"the hardware tests, their Stop", "tests"},     {"the hardware tests, their All Off", "all off"},
            {"the alarm box, its OK", "alarm"}};
        for (const auto &[name, window] : windows)
            for (bool during : {false, true})
                QTest::addRow("%s, %s", name, during ? "shown under the lock" : "open before it")
                    << QString::fromLatin1(window) << during;
    }
    void staysClearForItsStops()
    {
        QFETCH(QString, window);
        QFETCH(bool, during);
        Program p;
        QPointer<Form> w;
        QWidget *stop = nullptr;
        QWidget *other = nullptr; // a control that is no stop
        std::function<QString()> stopped; // what the stop changes
        if (window == QLatin1String("schedule")) {
            p.armer(1, QStringLiteral("Normal"));
            w = p.w;
            stop = p.w->Cancel2;
            other = p.w->StartLE2;
            stopped = [&p] { return backColor(p.w->ligne(1).nom).name() + n(M1.CdeMarcheLE[1]); };
        } else if (window == QLatin1String("duration")) {
            p.log->StartAllLE->click();
            auto *d = forms().get<OperationDuration>();
            d->Timer1_Timer();
            d->Text1->setText(QStringLiteral("1"));
            d->Text2->setText(QStringLiteral("00"));
            w = d;
            stop = d->CANCELLEOpDuration;
            other = d->STARTLEOpDuration;
            stopped = [&p] { return n(forms().isLoaded<OperationDuration>()) + n(p.log->StartAllLE->isEnabled()); };
        } else if (window == QLatin1String("tests") || window == QLatin1String("all off")) {
            TestsMateriel *t = hardwareTests();
            t->Option1[3]->click(); // the fans run
            w = t;
            other = t->Check1;
            if (window == QLatin1String("tests")) {
                stop = t->StoptTestLE;
                stopped = [] { return n(M1.CdeMarcheLE[0]); };
            } else {
                stop = t->Option1[0];
                stopped = [] { return n(M1.CdeSpeciale[0]); };
            }
        } else {
            auto *box = forms().get<BoiteDialogue>();
            w = box;
            stop = box->OkValide;
            stopped = [box = QPointer<BoiteDialogue>(box)] { return n(box && box->isVisible()); };
        }
        // Dragged to the middle of the main window, where the panel shows; or shown there while
        // the panel waits.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QPoint middle = p.log->frameGeometry().center() - QPoint(w->width() / 2, w->height() / 2);
        w->move(middle);
        if (during) {
            w->hide();
            p.lock();
            w->move(middle);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        } else {
            p.lock();
        }
        QCoreApplication::processEvents();
        QVERIFY(w && w->isVisible());
        QVERIFY2(!w->frameGeometry().intersects(p.field()), "it stands over the panel's password field");
        const QRect screen = w->screen()->availableGeometry();
        QVERIFY2(screen.contains(QRect(stop->mapToGlobal(QPoint(0, 0)), stop->size())), "its stop is off the screen");

        const QString before = stopped();
        if (other) {
            QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(8, other->height() / 2));
            QCOMPARE(stopped(), before);
        }
        // On its left end: a radio button takes a click on its mark and its caption only.
        QTest::mouseClick(stop, Qt::LeftButton, {}, QPoint(8, stop->height() / 2));
        QCoreApplication::processEvents();
        QVERIFY2(stopped() != before, "its stop did not stop");
        if (w)
            w->hide();
    }

    // CANCEL of Operation duration, or its close, whatever it ended, gives back what "Start
    // All LE" held: the button as it was, the day strips, one of which then takes a press, and
    // the selection line.
    void cancelGivesBackWhatStartAllLEHeld_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("CANCEL") << "CANCEL";
        QTest::newRow("the window manager's close") << "close";
        QTest::newRow("CANCEL during the start sequence") << "sequence";
    }
    void cancelGivesBackWhatStartAllLEHeld()
    {
        QFETCH(QString, end);
        Program p;
        p.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.w));
        // LE4, whose line is away: the run of all LEs leaves its row as it was.
        p.armer(3, QStringLiteral("Sym"));
        p.log->StartAllLE->click();
        auto *d = forms().get<OperationDuration>();
        d->Timer1_Timer();
        for (int j = 0; j < kLECount; ++j)
            QVERIFY2(!p.w->ligne(j).bande->isEnabled(), qPrintable(QStringLiteral("LE%1's strip free").arg(j + 1)));
        QVERIFY(p.w->Label41->isHidden());
        if (end == QLatin1String("sequence")) {
            d->Text1->setText(QStringLiteral("0"));
            d->Text2->setText(QStringLiteral("5"));
            d->STARTLEOpDuration->click();
            d->Timer2_Timer();
        }
        if (end == QLatin1String("close")) {
            QVERIFY(QTest::qWaitForWindowExposed(d));
            d->windowHandle()->close();
        } else {
            QTest::mouseClick(d->CANCELLEOpDuration, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<OperationDuration>());
        QVERIFY(p.log->StartAllLE->isEnabled());
        QCOMPARE(backColor(p.log->StartAllLE), kButtonFace);
        QVERIFY(!p.w->Label41->isHidden());
        for (int j = 0; j < kLECount; ++j)
            QVERIFY2(p.w->ligne(j).bande->isEnabled(), qPrintable(QStringLiteral("LE%1's strip held").arg(j + 1)));
        QCOMPARE(M1.SymFige[3], u8(0));
        QTest::mousePress(p.w->ligne(3).bande, Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(M1.SymFige[3], u8(1));
        p.w->hide();
    }

    // The settings window the lock hid, with a name typed in it: after a Service Mode login,
    // which closes it (saving) and loads it again, it shows again where it stood, as it was;
    // after a user's, it stays hidden until its item shows it.
    void settingsWindowBackAfterAServiceLogin_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("back");
        QTest::newRow("Service Mode") << "service" << true;
        QTest::newRow("User Mode") << "user" << false;
    }
    void settingsWindowBackAfterAServiceLogin()
    {
        QFETCH(QString, password);
        QFETCH(bool, back);
        Program p;
        p.log->mnuParameterVB->trigger();
        ParamLogicielVB *s = settings();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->Text2->setText(QStringLiteral("Kept"));
        const QPoint place = s->frameGeometry().topLeft() + QPoint(17, 23);
        s->move(place);
        p.lock();
        QVERIFY(!s->isVisible());
        p.login(password);
        QCoreApplication::processEvents();
        QCOMPARE(settings()->isVisible(), back);
        QCOMPARE(settings()->Text2->text(), QStringLiteral("Kept"));
        if (back)
            QCOMPARE(settings()->frameGeometry().topLeft(), place);
        settings()->hide();
    }

    // Every other top-level window hides while the panel waits, whichever it is, keeping what it
    // holds; one shown during the lock hides again; after a Service Mode login each shows again
    // where it stood, after a User Mode login it stays hidden. One row a window.
    void everyOtherWindowHidesUnderTheLock_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("password");
        const char *windows[] = {"Software Settings", "ports", "KORVA Parameters", "LE Data", "Read LE Settings",
                                 "KORVA Error Codes", "Hardware Uptime", "Debugger Stamp", "datalogger",
                                 "Lecture du Datalogger2", "day-strip images", "Activity Logging", "QTH alarm",
                                 "SHT alarm", "LFC alarm", "LFC-2 reference", "LFC-3 levels", "Input parameters"};
        for (const char *w : windows)
            for (const char *mode : {"service", "user"})
                QTest::addRow("%s, %s login", w, mode) << QString::fromLatin1(w) << QString::fromLatin1(mode);
    }
    void everyOtherWindowHidesUnderTheLock()
    {
        QFETCH(QString, window);
        QFETCH(QString, password);
        Program p;
        const std::map<QString, std::function<Form *()>> ouvrir{
            {"Software Settings", [] { return forms().get<ParamLogicielVB>(); }},
            {"ports", [] { return forms().get<ConfigurationRS232>(); }},
            {"KORVA Parameters", [] { return forms().get<KorvaParameters>(); }},
            {"LE Data", [] { return forms().get<Coefficients>(); }},
            {"Read LE Settings", [] { return forms().get<ValeurDesParam>(); }},
            {"KORVA Error Codes", [] { return forms().get<MessagesError>(); }},
            {"Hardware Uptime", [] { return forms().get<Usures>(); }},
            {"Debugger Stamp", [] { return forms().get<EspionStart>(); }},
            {"datalogger", [] { return forms().get<Datalog2>(); }},
            {"Lecture du Datalogger2", [] { return forms().get<LectureDatalogger2>(); }},
            {"day-strip images", [] { return forms().get<VisualiserImagesHMS>(); }},
            {"Activity Logging", [] { return forms().get<Histo>(); }},
            {"QTH alarm", [] { return forms().get<Halogen>(); }},
            {"SHT alarm", [] { return forms().get<SHTPC>(); }},
            {"LFC alarm", [] { return forms().get<ControlLfcAlarm>(); }},
            {"LFC-2 reference", [] { return forms().get<RefCapteurLFC2>(); }},
            {"LFC-3 levels", [] { return forms().get<RefLevelTrigLFC3>(); }},
            {"Input parameters", [] { return forms().get<Saisie>(); }},
        };
        QPointer<Form> w = ouvrir.at(window)();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Moved by the operator where it still fits the screen (the test's screen is smaller
        // than some windows), once its own placing at its load is over: the reference windows
        // place themselves from a 20 ms timer, which a loaded machine runs late.
        QTest::qWait(0);
        if (auto *r = qobject_cast<RefCapteurLFC2 *>(w.data()))
            QVERIFY(QTest::qWaitFor([r] { return !r->Timer1.isActive(); }));
        if (auto *r = qobject_cast<RefLevelTrigLFC3 *>(w.data()))
            QVERIFY(QTest::qWaitFor([r] { return !r->Timer1.isActive(); }));
        const QRect ecran = w->screen()->availableGeometry();
        if (ecran.contains(w->frameGeometry().translated(11, 13)))
            w->move(w->pos() + QPoint(11, 13));
        QCoreApplication::processEvents();
        const QPoint place = w->frameGeometry().topLeft();

        p.lock();
        QCoreApplication::processEvents();
        QVERIFY2(!w->isVisible(), "it shows over the panel");
        w->show();
        QCoreApplication::processEvents();
        QVERIFY2(!w->isVisible(), "shown during the lock, it stays");

        p.login(password);
        QCoreApplication::processEvents();
        // The Service Mode login loads the settings window anew: its own again.
        if (window == QLatin1String("Software Settings"))
            w = settings();
        const bool back = password == QLatin1String("service");
        QVERIFY(w);
        QCOMPARE(w->isVisible(), back);
        if (back)
            QCOMPARE(w->frameGeometry().topLeft(), place);
        w->hide();
    }

    // Each telling the program shows by itself, wanted where it would cover something the
    // operator must reach or another telling standing: it stands clear of it, frame and all,
    // wholly on the screen. What it must leave free stands under its wanted place (the screen's
    // middle); the panel's rows with the panel waiting.
    void aTellingLeavesFreeWhatMustBeReached_data()
    {
        QTest::addColumn<QString>("telling");
        QTest::addColumn<QString>("kept");
        const char *kept[] = {"Stop All LE",          "Operation duration's CANCEL", "the schedule window's Cancel",
                              "the hardware tests' Stop", "the hardware tests' All Off", "the panel's field",
                              "the panel's Password :"};
        for (const char *telling : kTellings) {
            // The note hides under the lock with the windows that are no stop.
            for (const char *k : kept)
                if (telling != std::string_view("the transfer note") || !std::string_view(k).starts_with("the panel"))
                    QTest::addRow("%s, %s", telling, k) << QString::fromLatin1(telling) << QString::fromLatin1(k);
            for (const char *other : kTellings)
                if (std::string_view(other) != telling)
                    QTest::addRow("%s, %s", telling, other) << QString::fromLatin1(telling) << QString::fromLatin1(other);
        }
    }
    void aTellingLeavesFreeWhatMustBeReached()
    {
        QFETCH(QString, telling);
        QFETCH(QString, kept);
        Program p;
        const QRect screen = p.log->screen()->availableGeometry();
        const QPoint middle = screen.center() + QPoint(10, 10);
        const auto shown = [](QWidget *w) {
            w->show();
            return QTest::qWaitForWindowExposed(w);
        };
        std::function<QRect()> keptRect;
        TellingsClosed closed;
        QPointer<QWidget> other;
        if (kept == QLatin1String("Stop All LE")) {
            bringTo(p.log->StoptAllLE, middle);
            keptRect = [&p] { return onScreen(p.log->StoptAllLE); };
        } else if (kept == QLatin1String("Operation duration's CANCEL")) {
            p.log->StartAllLE->click();
            auto *d = forms().get<OperationDuration>();
            d->Timer1_Timer();
            QVERIFY(shown(d));
            bringTo(d->CANCELLEOpDuration, middle);
            keptRect = [d] { return onScreen(d->CANCELLEOpDuration); };
        } else if (kept == QLatin1String("the schedule window's Cancel")) {
            QVERIFY(shown(p.w));
            bringTo(p.w->Cancel4, middle);
            keptRect = [&p] { return onScreen(p.w->Cancel4); };
        } else if (kept.startsWith(QLatin1String("the hardware tests"))) {
            TestsMateriel *t = hardwareTests();
            QVERIFY(shown(t));
            QWidget *stop = kept.endsWith(QLatin1String("Stop")) ? static_cast<QWidget *>(t->StoptTestLE) : t->Option1[0];
            bringTo(stop, middle);
            keptRect = [stop] { return onScreen(stop); };
        } else if (kept.startsWith(QLatin1String("the panel"))) {
            p.lock();
            QWidget *c = kept.endsWith(QLatin1String("field")) ? static_cast<QWidget *>(p.log->Text1) : p.log->Label30;
            bringTo(c, middle);
            keptRect = [c] { return onScreen(c); };
        } else {
            other = showTelling(kept);
            closed.shown.push_back(other);
            QVERIFY(other);
            QVERIFY(QTest::qWaitForWindowExposed(other));
            moveFrameTo(other, middle - QPoint(20, 20));
            keptRect = [other] { return frameOf(other); };
        }
        QCoreApplication::processEvents();
        QPointer<QWidget> w = showTelling(telling);
        closed.shown.push_back(w);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        QVERIFY2(!frameOf(w).intersects(keptRect()), "it stands over what it must leave free");
        QVERIFY2(screen.contains(frameOf(w)), "it stands off the screen");
    }

    // The windows that stay, opened at the screen's top left corner over the panel's field
    // before the lock or during it: the lock moves them clear of the field; after a login,
    // User Mode or Service Mode, each stands again where it stood.
    void theWindowsTheLockMovedComeBack_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("during");
        for (const char *mode : {"user", "service"})
            for (bool during : {false, true})
                QTest::addRow("%s login, shown %s", mode, during ? "under the lock" : "before it")
                    << QString::fromLatin1(mode) << during;
    }
    void theWindowsTheLockMovedComeBack()
    {
        QFETCH(QString, password);
        QFETCH(bool, during);
        Program p;
        TestsMateriel *t = hardwareTests();
        const std::vector<QWidget *> windows{p.w, t};
        std::vector<QPoint> places;
        const QPoint corner = p.log->screen()->availableGeometry().topLeft();
        for (QWidget *w : windows) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            moveFrameTo(w, corner + QPoint(10, 10) * int(places.size()));
            places.push_back(frameOf(w).topLeft());
            if (during)
                w->hide();
        }
        p.lock();
        if (during)
            for (std::size_t i = 0; i < windows.size(); ++i) {
                moveFrameTo(windows[i], places[i]);
                windows[i]->show();
            }
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            QVERIFY2(QRect(places[i], frameOf(windows[i]).size()).intersects(p.field()), "it was clear of the field");
            QVERIFY2(!frameOf(windows[i]).intersects(p.field()), "it stands over the field");
        }
        p.login(password);
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            QVERIFY(windows[i]->isVisible());
            QCOMPARE(frameOf(windows[i]).topLeft(), places[i]);
        }
        for (QWidget *w : windows)
            w->hide();
    }

    // A window the lock moved that the operator moves again while the panel waits stays
    // where the operator put it after the login.
    void aWindowMovedUnderTheLockStaysThere()
    {
        Program p;
        TestsMateriel *t = hardwareTests();
        t->show();
        QVERIFY(QTest::qWaitForWindowExposed(t));
        moveFrameTo(t, p.log->screen()->availableGeometry().topLeft());
        const QPoint before = frameOf(t).topLeft();
        p.lock();
        QCoreApplication::processEvents();
        QVERIFY(frameOf(t).topLeft() != before);
        const QPoint operators = frameOf(t).topLeft() + QPoint(0, 7);
        moveFrameTo(t, operators);
        p.login(QStringLiteral("user"));
        QCoreApplication::processEvents();
        QCOMPARE(frameOf(t).topLeft(), operators);
        t->hide();
    }

    // "Start in ... Mode" again while the panel waits changes nothing: after the login the
    // windows that stayed take every input again and stand where they stood.
    void theLockEnteredAgainChangesNothing()
    {
        Program p;
        TestsMateriel *t = hardwareTests();
        t->show();
        QVERIFY(QTest::qWaitForWindowExposed(t));
        t->move(p.log->frameGeometry().center() - QPoint(t->width() / 2, t->height() / 2));
        const QPoint place = frameOf(t).topLeft();
        p.lock();
        p.lock();
        p.login(QStringLiteral("service"));
        QCoreApplication::processEvents();
        QCOMPARE(frameOf(t).topLeft(), place);
        QVERIFY(!t->Check1->isChecked());
        QTest::mouseClick(t->Check1, Qt::LeftButton, {}, QPoint(8, t->Check1->height() / 2));
        QVERIFY2(t->Check1->isChecked(), "the QTH relay test takes no click after the login");
        t->Check1->click();
        t->hide();
    }

    // A window that hides under the lock, loaded and shown first while the panel waits, is
    // one the lock hid: after a Service Mode login it shows, where its own show step put it;
    // after a User Mode login it stays hidden.
    void aWindowLoadedUnderTheLockComesBack_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("Service Mode") << "service";
        QTest::newRow("User Mode") << "user";
    }
    void aWindowLoadedUnderTheLockComesBack()
    {
        QFETCH(QString, password);
        Program p;
        p.lock();
        QPointer<Form> w = forms().get<Usures>();
        w->show();
        const QPoint place = frameOf(w).topLeft();
        QCoreApplication::processEvents();
        QVERIFY2(!w->isVisible(), "it shows over the panel");
        p.login(password);
        QCoreApplication::processEvents();
        QVERIFY(w);
        const bool back = password == QLatin1String("service");
        QCOMPARE(w->isVisible(), back);
        if (back)
            QCOMPARE(frameOf(w).topLeft(), place);
        w->hide();
    }

    // The hardware tests under the lock, the focus on "All Off", a stop: an arrow key that
    // would check the next option starts no test.
    void anArrowKeyOnAllOffStartsNoTest_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("down") << int(Qt::Key_Down);
        QTest::newRow("right") << int(Qt::Key_Right);
    }
    void anArrowKeyOnAllOffStartsNoTest()
    {
        QFETCH(int, key);
        Program p;
        TestsMateriel *t = hardwareTests();
        t->show();
        QVERIFY(QTest::qWaitForWindowExposed(t));
        p.lock();
        QCoreApplication::processEvents();
        t->activateWindow();
        t->Option1[0]->setFocus();
        QTest::keyClick(t->Option1[0], Qt::Key(key));
        QCoreApplication::processEvents();
        QCOMPARE(M1.CdeSpeciale[0], u8(0));
        QVERIFY(t->Option1[0]->isChecked());
        t->hide();
    }

    // A telling standing in the middle of the screen when a window with stops shows under it
    // (Operation duration by "Start All LE", the hardware tests): the telling steps off its
    // stops.
    void aTellingStepsOffAStopThatShows_data()
    {
        QTest::addColumn<QString>("telling");
        QTest::addColumn<QString>("window");
        for (const char *telling : kTellings)
            for (const char *window : {"Operation duration", "the hardware tests"})
                QTest::addRow("%s, %s", telling, window) << QString::fromLatin1(telling) << QString::fromLatin1(window);
    }
    void aTellingStepsOffAStopThatShows()
    {
        QFETCH(QString, telling);
        QFETCH(QString, window);
        Program p;
        TellingsClosed closed;
        QPointer<QWidget> t = showTelling(telling);
        closed.shown.push_back(t);
        QVERIFY(t);
        QVERIFY(QTest::qWaitForWindowExposed(t));
        Form *w = nullptr;
        std::vector<QWidget *> stops;
        if (window == QLatin1String("Operation duration")) {
            p.log->StartAllLE->click();
            auto *d = forms().get<OperationDuration>();
            d->Timer1_Timer();
            w = d;
            stops = {d->CANCELLEOpDuration};
        } else {
            TestsMateriel *h = hardwareTests();
            w = h;
            stops = {h->StoptTestLE, h->Option1[0]};
        }
        // Its first stop in the middle of the telling.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->hide();
        bringTo(stops.front(), frameOf(t).center());
        w->show();
        QCoreApplication::processEvents();
        for (QWidget *stop : stops)
            QVERIFY2(!frameOf(t).intersects(onScreen(stop)), qPrintable(stop->objectName() + " under the telling"));
        w->hide();
    }
};
ORBELA_TEST(LoginLockTest)

#include "tst_loginlock.moc"
