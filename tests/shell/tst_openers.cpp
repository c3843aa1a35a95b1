// Every opener of a window, asked again while its window is open behind the main window,
// brings that window to the front with the focus: the windows have no task-bar entry, so a
// window left behind cannot be reached. (The offscreen platform keeps no stacking order;
// the window with the focus is the one it reports.)
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "maintenance/coefficients.h"
#include "maintenance/espionstart.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/messageserror.h"
#include "maintenance/testsmateriel.h"
#include "maintenance/usures.h"
#include "maintenance/valeurdesparam.h"
#include "records/datalog2.h"
#include "records/histo.h"
#include "records/lecturedatalogger2.h"
#include "records/visualiserimageshms.h"
#include "schedule/operationduration.h"
#include "schedule/refcapteurlfc2.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/runmode.h"
#include "schedule/selectionstart.h"
#include "windows/boitedialogue.h"
#include "shell/configurationrs232.h"
#include "windows/fenquestion.h"
#include "shell/log.h"
#include "windows/loghooks.h"
#include "shell/paramlogicielvb.h"
#include "windows/windowplace.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>

namespace {

// An opener's name labels its data row, open runs it against the main window, and window returns
// the window it shows or null while that form is not loaded.
struct Opener {
    const char *name;
    std::function<void(Log *)> open;
    std::function<QWidget *()> window;
};

// Asks isLoaded first, so get is only called on a form that is already loaded; otherwise the
// result is null.
template <typename W>
QWidget *loaded()
{
    return forms().isLoaded<W>() ? static_cast<QWidget *>(forms().get<W>()) : nullptr;
}

const QList<Opener> &openers()
{
    // Built once on first call and kept in a static, so the data function and each test row index
    // the same entries. The three run-mode items share SelectionStart, and the two label presses
    // open their reference windows through a press at (100, 100).
    static const QList<Opener> list = {
        {"Software Settings", [](Log *l) { l->mnuParameterVB->trigger(); }, loaded<ParamLogicielVB>},
        {"KORVA Parameters", [](Log *l) { l->mnuParameters->trigger(); }, loaded<KorvaParameters>},
        {"Read LE Settings", [](Log *l) { l->mnuVdesParam->trigger(); }, loaded<ValeurDesParam>},
        {"Hardward Tests", [](Log *l) { l->mnuTestMateriel->trigger(); }, loaded<TestsMateriel>},
        {"LE Data", [](Log *l) { l->mnuCoeff->trigger(); }, loaded<Coefficients>},
        {"Hardware Uptime", [](Log *l) { l->mnuArdwUptime->trigger(); }, loaded<Usures>},
        {"Debugger Stamp", [](Log *l) { l->mnuEspion->trigger(); }, loaded<EspionStart>},
        {"Lecture Datalogger", [](Log *l) { l->mnuDataloggerLecture->trigger(); }, loaded<LectureDatalogger2>},
        {"KORVA Error Codes", [](Log *l) { l->mnuCodeError->trigger(); }, loaded<MessagesError>},
        {"Activity Logging", [](Log *l) { l->mnuhisto->trigger(); }, loaded<Histo>},
        {"Datalogger", [](Log *l) { l->mnuDatalogger->trigger(); }, loaded<Datalog2>},
        {"QTH Alarm Control", [](Log *l) { l->mnuHalogen->trigger(); }, loaded<Halogen>},
        {"SHT Alarm Control (PC)", [](Log *l) { l->mnuSHTFenetre->trigger(); }, loaded<SHTPC>},
        {"LFC Alarm Control", [](Log *l) { l->mnuLfcControlAlarm->trigger(); }, loaded<ControlLfcAlarm>},
        {"run mode normal", [](Log *l) { l->MListeNormal->trigger(); }, loaded<SelectionStart>},
        {"run mode Stop", [](Log *l) { l->MListeStop->trigger(); }, loaded<SelectionStart>},
        {"Start All LE", [](Log *l) { l->MListeStartAllLE->trigger(); }, loaded<SelectionStart>},
        {"LFC-2 reference", [](Log *l) { l->Label37_MouseDown(0, 1, QPointF(100, 100)); }, loaded<RefCapteurLFC2>},
        {"LFC-3 threshold", [](Log *l) { l->Label42_MouseDown(0, 1, QPointF(100, 100)); }, loaded<RefLevelTrigLFC3>},
        {"port table", [](Log *l) { l->ActiveDesactiveRS232_Click(); }, loaded<ConfigurationRS232>},
        {"occupation viewer", [](Log *) { scheduleHooks().showVisualiserImagesHMS(); }, loaded<VisualiserImagesHMS>},
        {"timed run", [](Log *) { scheduleHooks().mnuOperationDuration(); }, loaded<OperationDuration>},
        {"print question", [](Log *) { forms().get<Histo>()->mnuPrinter->trigger(); }, loaded<FenQuestion>},
        {"alarm box", [](Log *) { AffAlarm(); }, loaded<BoiteDialogue>},
    };
    return list;
}

// Compares windows by class name so a failing QCOMPARE prints readable names; a null window prints
// "none".
QString titleOf(QWidget *w) { return w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("none"); }

} // namespace

class OpenersTest : public QObject {
    Q_OBJECT
private slots:
    // Destroys every form after each row, so the next opener starts with none of its windows
    // loaded.
    void cleanup() { forms().destroyAll(); }

    void windowOpenBehindComesToTheFront_data()
    {
        QTest::addColumn<int>("index");
        // One data row per opener, named by it, holding its index into openers().
        for (int i = 0; i < openers().size(); ++i)
            QTest::newRow(openers()[i].name) << i;
    }
    void windowOpenBehindComesToTheFront()
    {
        QFETCH(int, index);
        const Opener &o = openers()[index];
        TestEnv env;
        Log *log = forms().get<Log>();
        wireProgram(log);
        // Runs start-up so the files exist and the windows are loaded hidden, as in the running
        // program.
        log->Timer1_Timer(); // start-up: files, windows loaded hidden
        // Login mode 1, LE1 selected, its LFC-2 sensor checked and its port marked open keep the
        // maintenance and sensor items enabled.
        M1.ModeLogin = 1;
        M1.NumLESel = 1;
        settings()->Check4[0]->setChecked(true); // LE1 has its LFC-2 sensor
        M1.PortOuvertLE[0] = 1; // the maintenance items stay enabled
        log->show();

        o.open(log);
        QCoreApplication::processEvents();
        QWidget *w = o.window();
        QVERIFY(w && w->isVisible());
        // Activating the main window leaves the opened window behind it; the comparison checks
        // that the offscreen platform reports the main window as active.
        log->activateWindow();
        QCoreApplication::processEvents();
        QCOMPARE(titleOf(QApplication::activeWindow()), titleOf(log));

        // Asking the same opener again must bring its window back with the focus, not only keep it
        // visible.
        o.open(log);
        QCoreApplication::processEvents();
        w = o.window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(titleOf(QApplication::activeWindow()), titleOf(w));
    }

    // The one way every opener shows its window: a window minimised comes back too.
    void showInFrontRestoresAndActivates()
    {
        QWidget a, b;
        a.show();
        b.show();
        // The second window is minimised and the first made active, so showInFront must both
        // restore and activate.
        b.showMinimized();
        a.activateWindow();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &a);
        showInFront(&b);
        QCoreApplication::processEvents();
        QVERIFY(!b.isMinimized());
        QVERIFY(b.isVisible());
        QCOMPARE(QApplication::activeWindow(), &b);
    }
};
ORBELA_TEST(OpenersTest)
#include "tst_openers.moc"
