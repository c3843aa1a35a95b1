// Quit: the question, the day strips named by date, the closing order, the main window's
// timers, the run control's among them, and the end of the program.
#include "mainrunrig.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "maintenance/coefficients.h"
#include "maintenance/oktransfert.h"
#include "maintenance/valeurdesparam.h"
#include "platform/drivec.h"
#include "records/datalog2.h"
#include "runcontrol/runcontrol.h"
#include "windows/boitedialogue.h"
#include "shell/configurationrs232.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "state/module1.h"
#include "testenv.h"
#include "diskfull.h"
#include "testmain.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <array>
#include <functional>

namespace {

// The main window with its timers running, the settings window loaded from a default
// file, and a recording closer for every window of the list.
struct Running {
    // Test environment whose scripted dialogs and settable clock the tests drive; its recorded
    // dialog calls show what Quit asked and in what order.
    TestEnv env;
    // Counts calls to the end hook installed below; the tests expect 0 after a refusal and exactly
    // 1 after a quit.
    int ended = 0;
    Log *log = nullptr;
    QStringList closed; // closers called, in order
    QStringList strips; // day-strip files saved
    // Each of these flags starts at the opposite of what yesSavesStripsClosesInOrderAndEnds
    // expects, so a closer that was never called makes that check fail rather than pass by
    // default.
    bool settingsOpenAtOKTransfert = false, settingsOpenAtPW6Sliders = true;
    bool clockRunsAtLectureDatalogger2 = false, refreshRunsAtLectureDatalogger2 = false;
    bool refreshRunsAtRefCapteurLFC2 = true;
    bool commandsRunAtLectureDatalogger2 = false, commandsRunAtRefCapteurLFC2 = true;
    RunControl *rc = nullptr;
    Running()
    {
        // Clears hooks left by any earlier test before new ones are installed.
        quitHooks() = {};
        // Replaces the real end of the program with a counter, so the test process keeps running
        // after Quit.
        setEndProgram([this] { ++ended; });
        // Creates the strip folder under the local mapping of the C: path so the strip hook can
        // open files there; stripThatCannotBeSavedDoesNotStopTheQuit removes it again.
        QDir().mkpath(drivec::toLocal(QStringLiteral("C:\\Lamps\\Images_Traces")));
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        log = forms().get<Log>(); // load() starts its timers
        // The run control is found as a child of the main window, so its timers can be sampled by
        // the closers.
        rc = log->findChild<RunControl *>();
        // Started here so noLeavesEverythingAsItWas can see it still running and the Yes test can
        // see it stopped.
        log->Timer62.start();
        EcritureParamLogStart();
        // Loads the settings window, so the tests can tell whether and when Quit unloads it.
        settings();
        // One recording closer per name of the closing list; names are appended in call order,
        // which the Yes test compares against the list itself.
        for (const QString &name : quitWindowOrder())
            quitHooks().closers[name] = [this, name] {
                closed << name;
                // Whether the settings window is still loaded at OKTransfert and at PW6Sliders
                // brackets the point where Quit closes it: the Yes test expects it loaded at the
                // first and gone by the second.
                if (name == QLatin1String("OKTransfert"))
                    settingsOpenAtOKTransfert = forms().isLoaded<ParamLogicielVB>();
                if (name == QLatin1String("PW6Sliders"))
                    settingsOpenAtPW6Sliders = forms().isLoaded<ParamLogicielVB>();
                // Snapshot of the main window's refresh and clock timers and the run control's
                // Timer47 as this window closes.
                if (name == QLatin1String("LectureDatalogger2")) {
                    refreshRunsAtLectureDatalogger2 = log->Timer3.isActive();
                    clockRunsAtLectureDatalogger2 = log->Timer8.isActive();
                    commandsRunAtLectureDatalogger2 = rc->Timer47.isActive();
                }
                // Only the first call for this name is sampled: mid(0, size - 1) is the list
                // before the name just appended, so on a repeated call the prefix already holds
                // the name and the earlier snapshot is kept.
                if (name == QLatin1String("RefCapteurLFC2") && !closed.mid(0, closed.size() - 1).contains(name)) {
                    refreshRunsAtRefCapteurLFC2 = log->Timer3.isActive();
                    commandsRunAtRefCapteurLFC2 = rc->Timer47.isActive();
                }
            };
        // Stands in for the strip writer: records the file name, writes the LE index as text and
        // reports success; with the folder missing, open fails and the hook returns false.
        quitHooks().saveDayStrip = [this](int le, const QString &path) {
            strips << QFileInfo(path).fileName();
            QFile f(path);
            // For the first strip, le 0 gives the single byte "0", which is what the Yes test
            // reads back from the overwritten _02 file.
            return f.open(QIODevice::WriteOnly) && f.write(QByteArray::number(le)) > 0;
        };
    }
    ~Running()
    {
        // Removes both hooks so that no later code calls a lambda that captured this destroyed
        // object.
        setEndProgram({});
        quitHooks() = {};
    }
};

} // namespace

class QuitTest : public QObject {
    Q_OBJECT
private slots:
    // Answering No must leave every piece of state the quit path would touch unchanged.
    void noLeavesEverythingAsItWas()
    {
        Running r;
        r.env.dialogs.nextAnswer = Dialogs::Answer::No;
        M1.DateDuJour = QStringLiteral("13/12/2026");
        // Goes through the menu action, as the operator would, rather than calling the slot.
        r.log->mnuQuit->trigger();
        QCOMPARE(r.env.dialogs.calls.size(), 1);
        const auto &q = r.env.dialogs.calls[0];
        QCOMPARE(q.text, QStringLiteral("Are you sure you want to exit the program!"));
        QCOMPARE(q.title, QStringLiteral(" Warning!"));
        QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(q.icon, Dialogs::Icon::None);
        QVERIFY(r.closed.isEmpty());
        QVERIFY(r.strips.isEmpty());
        // Still the slash form; the Yes answer rewrites it with dots.
        QCOMPARE(M1.DateDuJour, QStringLiteral("13/12/2026"));
        QVERIFY(r.log->Timer3.isActive() && r.log->Timer62.isActive());
        QVERIFY(forms().isLoaded<ParamLogicielVB>());
        QCOMPARE(r.ended, 0);
        // The refusal must also clear any in-progress mark, so a later Quit is not blocked.
        QVERIFY(!quitInProgress());
    }

    // The window manager's close (Alt+F4) on the main window: refused; nothing is asked,
    // nothing closes, the program goes on with its window.
    void aCloseRequestOnTheMainWindowIsRefused()
    {
        Running r;
        // The window must be shown and exposed before it has a native window to receive the event.
        r.log->show();
        QVERIFY(QTest::qWaitForWindowExposed(r.log));
        // A freshly built event starts accepted, so the check below only passes if the main window
        // ignored it.
        QCloseEvent request;
        // Sent to the QWindow, the route a window manager's close takes, not to the widget.
        QCoreApplication::sendEvent(r.log->windowHandle(), &request);
        QVERIFY(!request.isAccepted());
        QVERIFY(r.log->isVisible());
        QVERIFY(forms().isLoaded<Log>());
        QVERIFY(r.closed.isEmpty());
        QVERIFY(r.env.dialogs.calls.isEmpty());
        QCOMPARE(r.ended, 0);
        // Hidden again so later tests start with the main window not shown.
        r.log->hide();
    }

    void yesSavesStripsClosesInOrderAndEnds()
    {
        Running r;
        r.env.dialogs.nextAnswer = Dialogs::Answer::Yes;
        r.env.clock.set(QDateTime(QDate(2026, 12, 13), QTime(18, 0)));
        M1.DateDuJour = QStringLiteral("13/12/2026");
        // A file already saved under the first strip's name today, to show that Quit overwrites
        // rather than skips or renames it.
        const QString first = drivec::toLocal(QStringLiteral("C:\\Lamps\\Images_Traces\\13.12.2026_02.bmp"));
        QFile old(first);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older save of today");
        old.close();
        // Loads the alarm box so the test can check that Quit unloads it.
        forms().get<BoiteDialogue>();
        // Eight run-control timers are started; five are expected stopped afterwards and three
        // (39, 53, 69) left running.
        for (QTimer *t : {&r.rc->Timer16, &r.rc->Timer36, &r.rc->Timer39, &r.rc->Timer41, &r.rc->Timer44,
                          &r.rc->Timer53, &r.rc->Timer63, &r.rc->Timer69})
            t->start();
        r.log->mnuQuit->trigger();

        // The slash form set above comes back with dots, the form used in the strip names.
        QCOMPARE(M1.DateDuJour, QStringLiteral("13.12.2026"));
        QStringList expected;
        // n from 2 to 9 gives the eight names _02 to _09, in the order the hook must see them.
        for (int n = 2; n <= 9; ++n)
            expected << QStringLiteral("13.12.2026_0%1.bmp").arg(n);
        QCOMPARE(r.strips, expected);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("0")); // overwritten

        // Every window of the list in its order; the alarm box and the settings window are
        // this subsystem's own and closed in their places.
        QStringList order = quitWindowOrder();
        order.removeAll(QStringLiteral("BoiteDialogue"));
        order.removeAll(QStringLiteral("ParamLogicielVB"));
        QCOMPARE(r.closed, order);
        QVERIFY(!forms().isLoaded<BoiteDialogue>());
        QVERIFY(r.settingsOpenAtOKTransfert);
        QVERIFY(!r.settingsOpenAtPW6Sliders);
        // The main window's timers stop between the eleventh and twelfth windows; the clock runs on.
        QVERIFY(r.refreshRunsAtLectureDatalogger2);
        QVERIFY(r.clockRunsAtLectureDatalogger2);
        QVERIFY(!r.refreshRunsAtRefCapteurLFC2);
        for (QTimer *t : {&r.log->Timer1, &r.log->Timer2, &r.log->Timer3, &r.log->Timer12, &r.log->Timer62,
                          &r.log->Timer56})
            QVERIFY(!t->isActive());
        QVERIFY(r.log->Timer8.isActive());
        QVERIFY(r.commandsRunAtLectureDatalogger2);
        QVERIFY(!r.commandsRunAtRefCapteurLFC2);
        // Run control's listed timers stop with them; the rest countdowns of LE4, LE7 and LE8 are not listed.
        for (QTimer *t : {&r.rc->Timer16, &r.rc->Timer36, &r.rc->Timer41, &r.rc->Timer44, &r.rc->Timer63})
            QVERIFY(!t->isActive());
        for (QTimer *t : {&r.rc->Timer39, &r.rc->Timer53, &r.rc->Timer69})
            QVERIFY(t->isActive());
        // The settings were saved by the closing step; the program ended once.
        QVERIFY(QFileInfo::exists(drivec::toLocal(QStringLiteral("C:\\Lamps\\CocheSelect.ini"))));
        QCOMPARE(r.ended, 1);
    }

    // The strips are named from the clock's date under a month-first and a day-first system;
    // the clock step's text is rewritten only when it holds "/".
    void stripsNamedFromTheDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rewritten");
        // Three locales times two days give six rows; day 3 yields "03.07.2026" through the
        // two-digit zero padding, and only the de_DE rows expect the clock text to be left as
        // written.
        for (const char *locale : {"en_US", "fr_FR", "de_DE"})
            for (int day : {3, 17})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(locale)).arg(day)))
                    << QString::fromLatin1(locale) << day << QStringLiteral("%1.07.2026").arg(day, 2, 10, QLatin1Char('0'))
                    << (QLatin1String(locale) != QLatin1String("de_DE"));
    }
    void stripsNamedFromTheDate()
    {
        QFETCH(QString, locale);
        QFETCH(int, day);
        QFETCH(QString, name);
        QFETCH(bool, rewritten);
        // The guard restores the default locale even when a QCOMPARE returns from the test early.
        struct LocaleGuard {
            QLocale before;
            ~LocaleGuard() { QLocale::setDefault(before); }
        } guard;
        // Set before Running is built, so the windows load and the clock step writes under this
        // locale.
        QLocale::setDefault(QLocale(locale));
        Running r;
        r.env.dialogs.nextAnswer = Dialogs::Answer::Yes;
        r.env.clock.set(QDateTime(QDate(2026, 7, day), QTime(23, 59, 59)));
        r.log->Timer8_Timer(); // the clock step writes today's text in the system's form
        // Kept so that rows which expect no rewrite can compare against the clock step's own text.
        const QString text = M1.DateDuJour;
        r.log->mnuQuit_Click();
        QCOMPARE(M1.DateDuJour, rewritten ? name : text);
        QCOMPARE(r.strips.first(), name + QStringLiteral("_02.bmp"));
        QCOMPARE(r.strips.last(), name + QStringLiteral("_09.bmp"));
        // A middle strip also exists on disk, written by the hook under the date-derived name.
        QVERIFY(QFileInfo::exists(drivec::toLocal(QStringLiteral("C:\\Lamps\\Images_Traces\\") + name + QStringLiteral("_05.bmp"))));
    }

    void stripThatCannotBeSavedDoesNotStopTheQuit()
    {
        Running r;
        r.env.dialogs.nextAnswer = Dialogs::Answer::Yes;
        M1.DateDuJour = QStringLiteral("13/12/2026");
        // With the folder gone every strip write fails; the quit must still try all eight, close
        // through to the last window and end once.
        QDir(drivec::toLocal(QStringLiteral("C:\\Lamps\\Images_Traces"))).removeRecursively();
        r.log->mnuQuit_Click();
        QCOMPARE(r.strips.size(), 8);
        QCOMPARE(r.closed.last(), QStringLiteral("VisualiserImagesHMS"));
        QCOMPARE(r.ended, 1);
    }

    // Files whose last save failed before Quit hold values in force that the end drops:
    // Quit's box names each of them (in the order of their names), though Quit itself
    // wrote them no more. The login panel's "Quitt" tells the same.
    void quitNamesEveryFileLeftUnsaved_data()
    {
        // Indices into the test's six save actions; each row runs the actions listed.
        QTest::addColumn<QList<int>>("saves");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("quitt");
        QTest::newRow("QTH alarm window") << QList<int>{0} << QStringList{"Consigne.ini", "StatusHalogen.ini"} << false;
        QTest::newRow("SHT alarm window") << QList<int>{1} << QStringList{"SHTConsigne.ini", "SHTPCStatusHal.ini"}
                                          << false;
        QTest::newRow("LFC alarm window") << QList<int>{2} << QStringList{"ConsSliderLCF.ini"} << false;
        QTest::newRow("port table") << QList<int>{3} << QStringList{"ParamComx2.ini"} << false;
        QTest::newRow("calibration factors") << QList<int>{4} << QStringList{"Coefficients2.ini"} << false;
        QTest::newRow("datalogger's choices") << QList<int>{5} << QStringList{"LE1CochesDatalog2.ini"} << false;
        // Six windows, eight files: two of the windows each leave two files, and the expected list
        // is sorted by file name.
        QTest::newRow("all eight") << QList<int>{0, 1, 2, 3, 4, 5}
                                   << QStringList{"Coefficients2.ini", "ConsSliderLCF.ini", "Consigne.ini",
                                                  "LE1CochesDatalog2.ini", "ParamComx2.ini", "SHTConsigne.ini",
                                                  "SHTPCStatusHal.ini", "StatusHalogen.ini"}
                                   << false;
        QTest::newRow("QTH alarm window, then Quitt")
            << QList<int>{0} << QStringList{"Consigne.ini", "StatusHalogen.ini"} << true;
    }
    void quitNamesEveryFileLeftUnsaved()
    {
        QFETCH(QList<int>, saves);
        QFETCH(QStringList, files);
        QFETCH(bool, quitt);
        Running r;
        M1.ModeLogin = 1;
        M1.DateDuJour = QStringLiteral("13/12/2026");
        // Each entry makes one window save its file the way the operator would: a menu quit, a
        // button, or unloading the window.
        const std::array<std::function<void()>, 6> save{
            [] { forms().get<Halogen>()->mnuQuitterHalogen->trigger(); },
            [] { forms().get<SHTPC>()->mnuQuit->trigger(); },
            [] { forms().get<ControlLfcAlarm>()->mnuQuit->trigger(); },
            [] { forms().get<ConfigurationRS232>()->Command1_Click(); },
            [] {
                forms().get<Coefficients>();
                forms().unload<Coefficients>();
            },
            [] { forms().get<Datalog2>()->DatalogActivation_Click(); },
        };
        {
            // The saves run while the folder is held read-only, and holds() confirms that the hold
            // took, so each of them fails.
            ReadOnlyFolder folder(drivec::toLocal(M1.CheminDossier));
            QVERIFY(folder.holds());
            for (int k : saves)
                save[std::size_t(k)]();
        }
        // The box tells over no main window: all behind it is closed.
        r.log->show();
        bool mainWindowShownAtTheBox = true;
        // Yes to the exit question; any other box is the report, so the main window's visibility
        // is sampled there and it is answered Ok.
        r.env.dialogs.answerWith = [&](const RecordingDialogs::Call &c) {
            if (c.buttons == Dialogs::Buttons::YesNo)
                return Dialogs::Answer::Yes;
            mainWindowShownAtTheBox = r.log->isVisible();
            return Dialogs::Answer::Ok;
        };
        // Counted after the failed saves, which may already have shown boxes of their own.
        const qsizetype before = r.env.dialogs.calls.size();
        if (quitt)
            r.log->QuitteProg->click();
        else
            r.log->mnuQuit_Click();
        QCOMPARE(r.ended, 1);
        QVERIFY(!mainWindowShownAtTheBox);
        QCOMPARE(r.env.dialogs.calls.size(), before + (quitt ? 1 : 2)); // Quitt asks nothing
        // The report's first line, then one full path per file, in the row's order.
        QStringList expected{QStringLiteral("Could not be saved before the program ends:")};
        for (const QString &f : files)
            expected << QStringLiteral("C:\\Lamps\\") + f;
        QCOMPARE(r.env.dialogs.calls.last().text.split(QLatin1Char('\n')), expected);
    }

    void startPasswordTickedDuringQuitStillClosesTheLaterWindows()
    {
        Running r;
        M1.DateDuJour = QStringLiteral("13/12/2026");
        // Yes to any question and Ok to any notice, so the quit runs to its end without stopping
        // on a box.
        r.env.dialogs.answerWith = [](const RecordingDialogs::Call &c) {
            return c.buttons == Dialogs::Buttons::YesNo ? Dialogs::Answer::Yes : Dialogs::Answer::Ok;
        };
        // Ticking this during the run is what makes Quit show the password notice seen as the
        // second box below.
        settings()->Check18->setChecked(true);
        r.log->mnuQuit_Click();
        // Exactly two boxes: the exit question, then the password notice; the notice does not cut
        // the closing short.
        QCOMPARE(r.env.dialogs.texts(),
                 (QStringList{"Are you sure you want to exit the program!", "The 'Password' must reactivate the program! "}));
        // The schedule window's position is still written: its closing step runs.
        QVERIFY(r.closed.contains(QStringLiteral("SelectionStart")));
        QCOMPARE(r.closed.last(), QStringLiteral("VisualiserImagesHMS"));
        QCOMPARE(r.strips.size(), 8); // saved once, before the windows
        QCOMPARE(r.ended, 1);
    }

    void quitStopsTheRunControl()
    {
        MainRunRig rig;
        bool ended = false;
        // A local flag replaces Running's counter, since this test builds its own rig instead.
        setEndProgram([&ended] { ended = true; });
        rig.env->dialogs.nextAnswer = Dialogs::Answer::Yes;
        rig.rc->armStopAll();
        rig.rc->armRestTimer(0);
        rig.rc->armTransferNote(0, Transfer::Write);
        // Runs the armed transfer step once, so its timers are active when Quit starts.
        rig.rc->Timer44_Timer();
        // Shown, so Quit has to unload it as well.
        forms().get<ValeurDesParam>()->show();
        // Called directly, bypassing the menu and so the question, which nextAnswer answers
        // anyway.
        quitProgram();
        // Cleared before the checks: a failing QVERIFY returns early and would otherwise leave the
        // hook holding a reference to the local flag.
        setEndProgram({});
        QVERIFY(ended);
        // The five run-control timers the armed steps started must all be stopped by Quit.
        for (QTimer *t : {&rig.rc->Timer16, &rig.rc->Timer44, &rig.rc->Timer45, &rig.rc->Timer47, &rig.rc->Timer36})
            QVERIFY(!t->isActive());
        QVERIFY(!forms().isLoaded<OKTransfert>());
        QVERIFY(!forms().isLoaded<ValeurDesParam>());
    }
};
ORBELA_TEST(QuitTest)

#include "tst_quit.moc"
