// The software settings window: captions by state, its file round trip, the handlers a
// value from the file runs, the colour preview, the hidden-program button and the closing
// step that ends the program after the start password was ticked.
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "shell/log.h"
#include "windows/notstored.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "files/startupfiles.h"
#include "state/module1.h"
#include "diskfull.h"
#include "storedtexts.h"
#include "testenv.h"
#include "testmain.h"
#include "timersheld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Ends every entry with "\r\n", the last one included, so {"0", "1"} gives "0\r\n1\r\n" and an
// empty list gives an empty array; the tests compare whole files byte for byte against this.
QByteArray lines(const QList<QByteArray> &l)
{
    QByteArray out;
    for (const QByteArray &x : l)
        out += x + "\r\n";
    return out;
}

// The 52 lines of the default file, to be changed line by line (1-based).
struct SettingsFile {
    QList<QByteArray> l;
    SettingsFile()
    {
        for (int i = 0; i < 33; ++i)
            l << "0";
        l << "Quintavel" << "255" << "255" << "255";
        for (int i = 0; i < 15; ++i)
            l << "0";
    }
    // line is 1-based and must lie in 1..52, since it indexes l directly. Returning *this lets a
    // whole file be built in one chained expression.
    SettingsFile &set(int line, const QByteArray &v)
    {
        l[line - 1] = v;
        return *this;
    }
    // Written as is with put(), then compared with get() after a closing, to show that every line
    // survives the round trip.
    QByteArray bytes() const { return lines(l); }
};

// Drive C: with the data folder C:\Lamps, the main window loaded, and the program's end recorded.
struct Fixture {
    // Supplies the recorded dialogs and the settable clock that the tests read.
    TestEnv env;
    // The main window's timers (its first tick comes 10 ms after it loads, and may load the
    // settings window again) run only where a test calls them.
    TimersHeld held;
    // Counts calls of the end-program hook set in the constructor; 0 means the program goes on.
    int ended = 0;
    Log *log = nullptr;
    // Hooks are cleared before the log window is fetched, so no hook left by an earlier test runs
    // while it loads.
    Fixture()
    {
        quitHooks() = {};
        settingsHooks() = {};
        setEndProgram([this] { ++ended; });
        QDir().mkpath(drivec::toLocal(QStringLiteral("C:\\Lamps")));
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        // Reset so that every test starts from 0: the default file moves it to 6, and a holder
        // line moves it to that LE's index.
        M1.LESHTSurveille = 0;
        log = forms().get<Log>();
    }
    // The end hook captures this; clearing it keeps a later end of the program from counting into
    // a Fixture that no longer exists.
    ~Fixture()
    {
        setEndProgram({});
        quitHooks() = {};
        settingsHooks() = {};
    }
    // For example, "CocheSelect.ini" maps to the local path of C:\Lamps\CocheSelect.ini.
    QString local(const char *name) const { return drivec::toLocal(QStringLiteral("C:\\Lamps\\") + QLatin1String(name)); }
    // Truncates any earlier content. A failed open ends the calling test through QVERIFY before
    // anything is written.
    void put(const char *name, const QByteArray &content) const
    {
        QFile f(local(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // A file that cannot be opened reads as "<missing>", so a comparison with expected bytes fails
    // instead of matching an empty file.
    QByteArray get(const char *name) const
    {
        QFile f(local(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

// Each slot builds its own Fixture. Settings windows are reached through settings() and closed
// with forms().unload.
class ParamLogicielVBTest : public QObject {
    Q_OBJECT
private slots:
    // Random texts pasted as the customer name: the closing step stores them so that the
    // start-up's reader gives them back as the box held them, every other line unchanged.
    void customerNameReadBackAsHeld()
    {
        Fixture fx;
        fx.put("Param4LogStart.ini", SettingsFile().bytes());
        auto *s = forms().get<ParamLogicielVB>();
        storedtexts::Box b;
        // The box under test is the customer-name line edit, Text2.
        b.box = [s] { return s->Text2; };
        // Storing goes through the same closing step a user's close runs; events are processed so
        // that any refusal dialog is delivered before the result is read.
        b.store = [s] {
            s->closingStep();
            QCoreApplication::processEvents(); // a refusal is told after the close
        };
        b.messages = {QStringLiteral("The customer name holds characters that Param4LogStart.ini cannot hold. "
                                     "Nothing was saved.")};
        b.read = [&fx] {
            QStringList l = textfile::readLines(fx.local("Param4LogStart.ini")).value_or(QStringList());
            if (l.size() > 33)
                l[33] = startupfiles::readParam4LogStart(fx.local("Param4LogStart.ini")).values.Text2;
            return l;
        };
        // The 0-based line of the file that must hold the pasted text.
        b.entry = 33;
        storedtexts::check(fx.env, b, 34);
    }

    // A customer name the file cannot hold is never stored as "?": closing refuses it with the
    // window's message, and the window stays, as typed.
    void customerNameBeyond1252Refused_data() { storedtexts::beyond1252Rows(); }
    void customerNameBeyond1252Refused()
    {
        QFETCH(QString, text);
        Fixture fx;
        // A default file exists first, so the check can prove that a refused closing leaves it
        // byte for byte.
        EcritureParamLogStart();
        const QByteArray before = fx.get("Param4LogStart.ini");
        ParamLogicielVB *s = settings();
        storedtexts::paste(s->Text2, text);
        // unload returns false on the refusal, and the window stays loaded.
        QVERIFY(!forms().unload<ParamLogicielVB>());
        // The warning is posted to come after the close; without this the dialog list would still
        // be empty.
        QCoreApplication::processEvents(); // told after the close, aside
        QCOMPARE(fx.env.dialogs.calls.size(), 1);
        QVERIFY(fx.env.dialogs.calls[0].aside);
        QCOMPARE(fx.env.dialogs.calls[0].text, QStringLiteral("The customer name holds characters that "
                                                              "Param4LogStart.ini cannot hold. Nothing was saved."));
        QCOMPARE(fx.env.dialogs.calls[0].title, QStringLiteral("  Warning"));
        QCOMPARE(fx.get("Param4LogStart.ini"), before);
        // The same instance is still loaded, not a new window read from the file.
        QCOMPARE(settings(), s);
        QVERIFY(s->isVisible());
        QCOMPARE(s->Text2->text(), text);
    }

    void windowAsBuilt()
    {
        Fixture fx;
        // With no Param4LogStart.ini yet, the window keeps the captions it was built with.
        ParamLogicielVB *s = settings(); // no file: build state
        QCOMPARE(s->windowTitle(),
                 QStringLiteral("  Software Settings") + QString(169, QLatin1Char(' ')) + QStringLiteral("Save --->"));
        QCOMPARE(s->size(), twipsSize(10680, 8115));
        QCOMPARE(s->Check1[0]->text(), QStringLiteral("LE1, Deactivated"));
        QCOMPARE(s->Check7[7]->text(), QStringLiteral("LE8, Normal"));
        QCOMPARE(s->Option1[6]->text(), QStringLiteral("Deactivated"));
        // -1: no holder option is selected until a file is read. Compare 6 after the default file.
        QCOMPARE(s->selectedOption(), -1);
        QCOMPARE(s->Check8->text(), QString::fromLatin1("120\xb0" "C Air Cooling"));
        QCOMPARE(s->HidenProgram->text(), QStringLiteral("hidden program "));
        QCOMPARE(s->HidenProgram->geometry(), twipsRect(120, 7200, 2415, 375));
        QCOMPARE(s->Text2->text(), QString());
        QVERIFY(s->Check15->isHidden() && s->Check17->isHidden());
        // The 50 ms timer drives the colour preview. Tests call Timer1_Timer by hand, because
        // TimersHeld keeps timers from running on their own.
        QVERIFY(s->Timer1.isActive());
        QCOMPARE(s->Timer1.interval(), 50);
    }

    void defaultFileShown()
    {
        Fixture fx;
        // The file the program writes by default must equal SettingsFile(), which makes the
        // fixture's layout the program's layout.
        QVERIFY(EcritureParamLogStart());
        QCOMPARE(fx.get("Param4LogStart.ini"), SettingsFile().bytes());
        ParamLogicielVB *s = settings();
        // All six holder lines (17 to 22) are 0, so option 6, "Deactivated", is chosen and
        // M1.LESHTSurveille follows it.
        QCOMPARE(s->selectedOption(), 6);
        QCOMPARE(M1.LESHTSurveille, u8(6));
        QCOMPARE(s->Option1[6]->text(), QStringLiteral("Deactivated  "));
        QCOMPARE(s->Option1[0]->text(), QStringLiteral("LE1 Deactivated "));
        QCOMPARE(s->Text2->text(), QStringLiteral("Quintavel"));
        // The preview takes the slider values only on a tick, so the tick has to come before the
        // colour checks.
        s->Timer1_Timer();
        QCOMPARE(s->Text2->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(s->Text2->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(backColor(s->Picture1), QColor(Qt::white));
        QCOMPARE(backColor(s->Picture2), QColor(Qt::black));
        // Nothing was ticked, so the boxes keep their build captions.
        QCOMPARE(s->Check5->text(), QStringLiteral("OFF"));
    }

    // The customer name's colours picked on the six sliders (the text's red, green and blue,
    // then the background's): the preview shows them as the login panel then shows them.
    void colourPreviewShowsEachSlider_data()
    {
        // Index of the group's red slider; green and blue follow at +1 and +2.
        QTest::addColumn<int>("first"); // the red slider
        QTest::newRow("text") << 0;
        QTest::newRow("background") << 3;
    }
    void colourPreviewShowsEachSlider()
    {
        QFETCH(int, first);
        Fixture fx;
        ParamLogicielVB *s = settings();
        const QColor picked(10, 120, 230);
        // Setting a slider alone changes nothing on screen; the tick below applies all three
        // values.
        s->VScroll[std::size_t(first)]->setValue(picked.red());
        s->VScroll[std::size_t(first + 1)]->setValue(picked.green());
        s->VScroll[std::size_t(first + 2)]->setValue(picked.blue());
        s->Timer1_Timer();
        const bool text = first == 0;
        QCOMPARE(backColor(text ? s->Picture1 : s->Picture2), picked);
        QCOMPARE(s->Text2->palette().color(text ? QPalette::Text : QPalette::Base), picked);
        // The password box is ticked before the log window's Timer2 tick, which then gives Label29
        // the picked colour, as text colour or as background.
        s->Check18->setChecked(true);
        fx.log->Timer2_Timer();
        QCOMPARE(text ? foreColor(fx.log->Label29) : backColor(fx.log->Label29), picked);
    }

    void fileRunsTheHandlersAndComesBackWhole()
    {
        Fixture fx;
        // Each set() line is 1-based. The comments name what the loaded window is then checked to
        // show.
        const QByteArray file = SettingsFile()
                                    .set(3, "1")   // LE3 activated
                                    .set(10, "1")  // LE2 sulphur
                                    .set(15, "1")  // coefficient view
                                    .set(19, "1")  // holder LE3
                                    .set(23, "1")  // start password
                                    .set(24, "1")  // QTH option
                                    .set(26, "1")  // water cooling
                                    .set(27, "1")  // LFC hidden
                                    .set(34, "Acme Labs")
                                    .set(35, "10").set(38, "200")
                                    .set(41, "1")  // LFC-2 on LE1
                                    .set(50, "1").set(51, "1").set(52, "1")
                                    .bytes();
        fx.put("Param4LogStart.ini", file);
        ParamLogicielVB *s = settings();
        QCOMPARE(s->Check1[2]->text(), QStringLiteral("LE3, Activated  "));
        QVERIFY(!fx.log->Picture5[2]->isHidden());
        QVERIFY(fx.log->Picture5[0]->isHidden());
        QCOMPARE(s->Check7[1]->text(), QStringLiteral("LE2, Soufre"));
        QCOMPARE(backColor(s->Check7[1]), vbColor(vb::Orange));
        QVERIFY(!fx.log->Label28[1]->isHidden());
        QCOMPARE(s->Check2->text(), QStringLiteral("Display with coefficients"));
        QCOMPARE(M1.LESHTSurveille, u8(2));
        QCOMPARE(s->Option1[2]->text(), QStringLiteral("LE3 Activated  "));
        QCOMPARE(s->Option1[1]->text(), QStringLiteral("LE2 Deactivated "));
        QCOMPARE(s->Option1[6]->text(), QStringLiteral("Deactivated  "));
        QCOMPARE(s->Check18->text(), QStringLiteral("Activated   "));
        // A tick read from the file does not count as the user's click. Compare
        // tickingThePasswordEndsTheProgramAfterSaving, where a click sets it.
        QVERIFY(!s->DemandeRedemarrage); // from the file: no restart asked
        QCOMPARE(s->Check5->text(), QStringLiteral("ON     "));
        QCOMPARE(s->Check8->text(), QString::fromLatin1(" 70\xb0" "C Water Cooling"));
        QCOMPARE(s->Check9->text(), QStringLiteral("LFC Invisible"));
        QCOMPARE(s->Text2->text(), QStringLiteral("Acme Labs"));
        QCOMPARE(s->VScroll[0]->value(), 10);
        QCOMPARE(s->VScroll[3]->value(), 200);
        QCOMPARE(M1.LFC2Present, u8(1));
        QVERIFY(!fx.log->Label37[0]->isHidden());
        QVERIFY(!fx.log->Label36->isHidden());
        QCOMPARE(fx.log->Picture5[0]->width(), twipsToPx(11775));
        QCOMPARE(s->Check17->text(), QStringLiteral("Select USA   "));

        // Closing saves the same 52 lines and the coefficient view; the program goes on.
        QVERIFY(forms().unload<ParamLogicielVB>());
        // Byte-identical output shows that every line read is written back to the same line.
        QCOMPARE(fx.get("Param4LogStart.ini"), file);
        QCOMPARE(fx.get("CocheSelect.ini"), QByteArray(" 1 \r\n"));
        // The password came from the file, so the closing asks for no restart and no dialog.
        QCOMPARE(fx.ended, 0);
        QVERIFY(fx.env.dialogs.calls.isEmpty());
        // The next read loads the window again from the file just written.
        QCOMPARE(settings()->Text2->text(), QStringLiteral("Acme Labs"));
    }

    void holderOption_data()
    {
        QTest::addColumn<QList<int>>("linesSet");
        QTest::addColumn<int>("selected");
        QTest::newRow("none") << QList<int>{} << 6;
        QTest::newRow("LE1") << QList<int>{17} << 0;
        QTest::newRow("two: the later wins") << QList<int>{18, 21} << 4;
    }
    void holderOption()
    {
        QFETCH(QList<int>, linesSet);
        QFETCH(int, selected);
        Fixture fx;
        SettingsFile f;
        for (int line : linesSet)
            f.set(line, "1");
        fx.put("Param4LogStart.ini", f.bytes());
        ParamLogicielVB *s = settings();
        QCOMPARE(s->selectedOption(), selected);
        QCOMPARE(int(M1.LESHTSurveille), selected);
        // Only the selected option reads "Activated"; the others read "Deactivated" with one
        // trailing space.
        for (int k = 0; k < 6; ++k)
            QCOMPARE(s->Option1[k]->text(), QStringLiteral("LE%1").arg(k + 1) +
                                                (k == selected ? QStringLiteral(" Activated  ") : QStringLiteral(" Deactivated ")));
        forms().unload<ParamLogicielVB>();
        QList<QByteArray> saved = fx.get("Param4LogStart.ini").split('\n');
        for (int k = 0; k < 6; ++k)
            QCOMPARE(saved[16 + k], QByteArray(k == selected ? "1\r" : "0\r"));
    }

    void sulphurOfLE7AndLE8IsNotKept()
    {
        Fixture fx;
        EcritureParamLogStart();
        // Index 6 is LE7. The tick acts at once on the log window's Label28[6] and on the caption.
        settings()->Check7[6]->setChecked(true);
        QVERIFY(!fx.log->Label28[6]->isHidden());
        QCOMPARE(settings()->Check7[6]->text(), QStringLiteral("LE7, Soufre"));
        forms().unload<ParamLogicielVB>();
        // After a close and a reload the box comes back unticked, so the tick was never written.
        QVERIFY(!settings()->Check7[6]->isChecked());
    }

    void lfc2HeadersFollowTheBoxes()
    {
        Fixture fx;
        EcritureParamLogStart();
        ParamLogicielVB *s = settings();
        // Ticking one LE's LFC-2 box shows the shared header Label38 and that LE's own labels, and
        // widens the log window's picture to 11775 twips.
        s->Check4[3]->setChecked(true);
        QVERIFY(!fx.log->Label38->isHidden());
        QCOMPARE(fx.log->Picture5[7]->width(), twipsToPx(11775));
        QVERIFY(!fx.log->Label42[3]->isHidden() && !fx.log->Label44[3]->isHidden());
        s->Check4[5]->setChecked(true);
        s->Check4[3]->setChecked(false);
        // Label38 follows every box together: it stays while LE6 is ticked, but LE4's own
        // Label37[3] goes.
        QVERIFY(!fx.log->Label38->isHidden()); // one box still ticked
        QVERIFY(fx.log->Label37[3]->isHidden());
        s->Check4[5]->setChecked(false);
        // With no box left, M1.LFC2Present drops to 0, every shared header hides, and the width
        // returns to 9780 twips.
        QCOMPARE(M1.LFC2Present, u8(0));
        for (QLabel *l : {fx.log->Label36, fx.log->Label38, fx.log->Label47, fx.log->Label43, fx.log->Label48,
                          fx.log->Label46})
            QVERIFY(l->isHidden());
        QCOMPARE(fx.log->Picture5[0]->width(), twipsToPx(9780));
    }

    // The main window's LFC-2 columns stay while any LE's box is ticked, whichever box was
    // clicked last, also after the window's next refresh.
    void lfc2ColumnsStayWhileAnyBoxIsTicked_data()
    {
        // Each click toggles the box, so an index that appears twice ends unticked; for example
        // {3, 5, 5} leaves only LE4 ticked.
        QTest::addColumn<QList<int>>("clicks"); // LE indexes whose box is clicked in turn
        QTest::addColumn<bool>("columns");
        QTest::newRow("LE4 ticked") << QList<int>{3} << true;
        QTest::newRow("LE4 and LE6 ticked, LE6 unticked") << QList<int>{3, 5, 5} << true;
        QTest::newRow("LE6 and LE1 ticked, LE6 unticked") << QList<int>{5, 0, 5} << true;
        QTest::newRow("LE4 ticked and unticked") << QList<int>{3, 3} << false;
        QTest::newRow("LE1 and LE8 ticked, both unticked") << QList<int>{0, 7, 7, 0} << false;
    }
    void lfc2ColumnsStayWhileAnyBoxIsTicked()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, columns);
        Fixture fx;
        EcritureParamLogStart();
        ParamLogicielVB *s = settings();
        for (int k : clicks)
            s->Check4[k]->click();
        // The log window's Timer3 tick recomputes its view, and the expected state must still hold
        // after it.
        fx.log->Timer3_Timer();
        QCOMPARE(M1.LFC2Present, u8(columns));
        for (QLabel *l : {fx.log->Label36, fx.log->Label38, fx.log->Label47, fx.log->Label43, fx.log->Label48,
                          fx.log->Label46})
            QCOMPARE(l->isHidden(), !columns);
        // The width follows the same rule for every LE's picture, here LE3's, which was never
        // clicked.
        QCOMPARE(fx.log->Picture5[2]->width(), twipsToPx(columns ? 11775 : 9780));
    }

    void untickingThePasswordHidesTheLevelItems()
    {
        Fixture fx;
        fx.put("Param4LogStart.ini", SettingsFile().set(23, "1").bytes());
        ParamLogicielVB *s = settings();
        // Made visible first, so that the untick hiding it can be seen.
        fx.log->mnuStartperatorMode->setVisible(true);
        s->Check18->setChecked(false);
        QCOMPARE(s->Check18->text(), QStringLiteral("Deactivated"));
        QVERIFY(!fx.log->mnuStartperatorMode->isVisible());
        QVERIFY(!fx.log->mnuStartServMode->isVisible());
        // Unticking never asks for a restart.
        QVERIFY(!s->DemandeRedemarrage);
    }

    void tickingThePasswordEndsTheProgramAfterSaving_data()
    {
        QTest::addColumn<bool>("untickAgain");
        QTest::newRow("ticked") << false;
        QTest::newRow("ticked then unticked") << true;
    }
    void tickingThePasswordEndsTheProgramAfterSaving()
    {
        QFETCH(bool, untickAgain);
        Fixture fx;
        EcritureParamLogStart();
        // The clock and DateDuJour both name 13/12/2026, and the saved strip names carry that day.
        fx.env.clock.set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        M1.DateDuJour = QStringLiteral("13/12/2026");
        QStringList saved;
        // Records the file names instead of writing strips. Returning true reports each save as
        // done, so the quit goes on.
        quitHooks().saveDayStrip = [&saved](int, const QString &path) {
            saved << QFileInfo(path).fileName();
            return true;
        };
        QStringList closed;
        // Three closers are registered, but only the first two are expected to run.
        for (const char *name : {"Coefficients", "SelectionStart", "Halogen"})
            quitHooks().closers[QString::fromLatin1(name)] = [&closed, name] { closed << QString::fromLatin1(name); };
        ParamLogicielVB *s = settings();
        // Only a tick made as a click sets DemandeRedemarrage; compare the file-loaded case, which
        // leaves it false.
        s->Check18->setChecked(true); // as the user's click
        QVERIFY(s->DemandeRedemarrage);
        if (untickAgain)
            s->Check18->setChecked(false);
        QVERIFY(forms().unload<ParamLogicielVB>());

        QCOMPARE(fx.get("Param4LogStart.ini").split('\n')[22], QByteArray(untickAgain ? "0\r" : "1\r"));
        QCOMPARE(fx.env.dialogs.calls.size(), 1);
        QCOMPARE(fx.env.dialogs.calls[0].text, QStringLiteral("The 'Password' must reactivate the program! "));
        QCOMPARE(fx.env.dialogs.calls[0].title, QStringLiteral("  Warning"));
        QCOMPARE(fx.env.dialogs.calls[0].icon, Dialogs::Icon::Warning);
        // Nothing of the day is lost: strips, calibration and schedule position first.
        QCOMPARE(saved.size(), 8);
        QCOMPARE(saved.first(), QStringLiteral("13.12.2026_02.bmp"));
        QCOMPARE(closed, (QStringList{"Coefficients", "SelectionStart"}));
        QCOMPARE(fx.ended, 1);
    }

    void hiddenProgramHidesWithoutSaving()
    {
        Fixture fx;
        EcritureParamLogStart();
        QStringList hidden;
        // Each hide hook records its window, which proves the order of the calls.
        settingsHooks().hideDatalog2 = [&] { hidden << "Datalog2"; };
        settingsHooks().hideRefCapteurLFC2 = [&] { hidden << "RefCapteurLFC2"; };
        settingsHooks().hideRefLevelTrigLFC3 = [&] { hidden << "RefLevelTrigLFC3"; };
        settingsHooks().hideSelectionStart = [&] { hidden << "SelectionStart"; };
        ParamLogicielVB *s = settings();
        s->show();
        // The changed name must not reach the file, because this button hides without the closing
        // step.
        s->Text2->setText(QStringLiteral("Changed"));
        s->HidenProgram->click();
        QCOMPARE(hidden, (QStringList{"Datalog2", "RefCapteurLFC2", "RefLevelTrigLFC3", "SelectionStart"}));
        // The window is only hidden; it stays loaded with the unsaved text.
        QVERIFY(s->isHidden());
        QVERIFY(forms().isLoaded<ParamLogicielVB>());
        QVERIFY(fx.get("Param4LogStart.ini").contains("Quintavel"));
    }

    // Closing on a data folder that cannot be written is told once, until the settings are
    // written again; the values stay in the window (no reload of the old file over them), and
    // the restart for a password that was not stored waits until they are.
    void readOnlyFolderKeepsTheValuesAndTellsOnce()
    {
        Fixture fx;
        EcritureParamLogStart();
        // A CocheSelect.ini is placed beside the settings file, so both files named in the message
        // exist.
        fx.put("CocheSelect.ini", "1\r\n");
        const QByteArray before = fx.get("Param4LogStart.ini");
        ParamLogicielVB *s = settings();
        s->Check1[2]->setChecked(true);
        s->Text2->setText(QStringLiteral("Nordlicht"));
        s->Check18->setChecked(true);
        // Showing before closing makes the close event run the closing step; processEvents
        // delivers the warning, which is posted after the close.
        const auto closeBox = [s] {
            s->show();
            s->close();
            QCoreApplication::processEvents();
        };
        {
            // Scoped: write access comes back when the block ends. holds() confirms the
            // restriction took effect before the test relies on it.
            ReadOnlyFolder readOnly(drivec::toLocal(QStringLiteral("C:\\Lamps")));
            QVERIFY(readOnly.holds());
            closeBox();
            QCOMPARE(fx.env.dialogs.calls.size(), 1);
            QCOMPARE(fx.env.dialogs.calls[0].text,
                     QStringLiteral("The software settings could not be saved to Param4LogStart.ini and "
                                    "CocheSelect.ini. They apply until the program ends."));
            QCOMPARE(fx.env.dialogs.calls[0].title, QStringLiteral("  Warning"));
            QCOMPARE(fx.env.dialogs.calls[0].icon, Dialogs::Icon::Warning);
            QCOMPARE(settings(), s);
            QVERIFY(s->Check1[2]->isChecked());
            QCOMPARE(s->Check1[2]->text(), QStringLiteral("LE3, Activated  "));
            QCOMPARE(s->Text2->text(), QStringLiteral("Nordlicht"));
            QCOMPARE(fx.ended, 0);
            // A second failed close in the same read-only spell adds no dialog.
            closeBox();
            QCOMPARE(fx.env.dialogs.calls.size(), 1);
            QCOMPARE(settings(), s);
        }
        // The failed attempts left the old file exactly as it was; nothing partial was written.
        QCOMPARE(fx.get("Param4LogStart.ini"), before);
        // With write access back, the same values are saved, the window unloads, and the delayed
        // restart follows: a second dialog, and ended becomes 1.
        closeBox();
        QVERIFY(!forms().isLoaded<ParamLogicielVB>());
        // Read through the start-up reader, the way the program will read it at its next start.
        const startupfiles::Param4LogStart saved = startupfiles::readParam4LogStart(fx.local("Param4LogStart.ini")).values;
        QCOMPARE(saved.Check1[2], 1);
        QCOMPARE(saved.Text2, QStringLiteral("Nordlicht"));
        QCOMPARE(saved.Check18, 1);
        QCOMPARE(fx.env.dialogs.calls.size(), 2);
        QCOMPARE(fx.env.dialogs.calls[1].text, QStringLiteral("The 'Password' must reactivate the program! "));
        QCOMPARE(fx.ended, 1);
    }

    // Kept in the window after a closing that could not save, the settings say that they
    // are not stored whenever the window shows, until a closing saves them.
    void valuesNotStoredAreSaidWhenShownAgain()
    {
        Fixture fx;
        EcritureParamLogStart();
        ParamLogicielVB *s = settings();
        s->Text2->setText(QStringLiteral("Nordlicht"));
        // The notice is a child of the window from the start and is hidden while the values are
        // stored.
        auto *notice = s->findChild<NotStoredNotice *>();
        QVERIFY(notice);
        const auto closeBox = [s] {
            s->close();
            QCoreApplication::processEvents();
        };
        s->show();
        QVERIFY(!notice->isVisible());
        {
            ReadOnlyFolder readOnly(drivec::toLocal(QStringLiteral("C:\\Lamps")));
            QVERIFY(readOnly.holds());
            closeBox();
        }
        s->show();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Not stored in Param4LogStart.ini and CocheSelect.ini: in force "
                                                "until the program ends."));
        // Its height must hold the text wrapped to the notice's own width.
        QVERIFY(notice->heightForWidth(notice->width()) <= notice->height()); // read whole
        closeBox();
        QVERIFY(!forms().isLoaded<ParamLogicielVB>());
        // After a successful close, settings() loads a new window whose notice is hidden again.
        settings()->show();
        QVERIFY(!settings()->findChild<NotStoredNotice *>()->isVisible());
    }

    // Only one of the two files cannot be written (a folder stands in its place): the box says
    // which, and the values stay in the loaded window as it says they apply.
    void oneFileUnwrittenKeepsTheValues_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::newRow("Param4LogStart.ini") << "Param4LogStart.ini";
        QTest::newRow("CocheSelect.ini") << "CocheSelect.ini";
    }
    void oneFileUnwrittenKeepsTheValues()
    {
        QFETCH(QString, blocked);
        Fixture fx;
        EcritureParamLogStart();
        fx.put("CocheSelect.ini", "1\r\n");
        const QString blockedPath = drivec::toLocal(QStringLiteral("C:\\Lamps\\") + blocked);
        // The file is swapped for a folder holding an entry, so opening that path as a file for
        // writing fails while the other file is still written.
        QVERIFY(QFile::remove(blockedPath));
        QVERIFY(QDir().mkpath(blockedPath + QStringLiteral("/inside")));
        ParamLogicielVB *s = settings();
        s->show();
        s->Check1[4]->setChecked(true);
        s->Text2->setText(QStringLiteral("Halbinsel"));
        s->close();
        QCoreApplication::processEvents();
        QCOMPARE(fx.env.dialogs.calls.size(), 1);
        // Only the blocked file's name appears in the message.
        QCOMPARE(fx.env.dialogs.calls[0].text, QStringLiteral("The software settings could not be saved to ") + blocked +
                                                   QStringLiteral(". They apply until the program ends."));
        QVERIFY(forms().isLoaded<ParamLogicielVB>());
        QCOMPARE(settings(), s);
        QVERIFY(s->Check1[4]->isChecked());
        QCOMPARE(s->Text2->text(), QStringLiteral("Halbinsel"));
        // Removing the folder leaves the data folder usable for the fixture's teardown.
        QVERIFY(QDir(blockedPath).removeRecursively());
    }

    // Only the link check writes its list: closing the settings leaves it as it was.
    void closingLeavesTheLinkCheckList()
    {
        Fixture fx;
        EcritureParamLogStart();
        fx.log->show();
        const QStringList lines{QStringLiteral(" 123   COM(i) = 1   LE-1   "), QStringLiteral(" Re-test ComX full")};
        // Filled by hand here. No closing step writes these lines, so any change would come from
        // the closing.
        fx.log->List3->addItems(lines);
        ParamLogicielVB *s = settings();
        s->show();
        s->Check1[0]->setChecked(true);
        s->close();
        QCoreApplication::processEvents();
        // Reloads the settings window from the file just saved, then runs the log window's
        // refresh, before the list is read.
        settings();
        fx.log->Timer3_Timer();
        QCoreApplication::processEvents();
        QStringList shown;
        for (int i = 0; i < fx.log->List3->count(); ++i)
            shown << fx.log->List3->item(i)->text();
        QCOMPARE(shown, lines);
        QVERIFY(fx.log->List3->isVisible());
        fx.log->hide();
    }

    void closeBoxRunsTheClosingStep()
    {
        Fixture fx;
        EcritureParamLogStart();
        // Here the closing runs from the window's close event, not from forms().unload.
        ParamLogicielVB *s = settings();
        s->show();
        s->Text2->setText(QStringLiteral("Boxed"));
        s->close();
        QCoreApplication::processEvents();
        // The closing step both saves the name and unloads the window.
        QVERIFY(!forms().isLoaded<ParamLogicielVB>());
        QVERIFY(fx.get("Param4LogStart.ini").contains("Boxed"));
    }
};
ORBELA_TEST(ParamLogicielVBTest)

#include "tst_paramlogicielvb.moc"
