// The main window's 500 ms status refresh: status line, I/O view, no-communication
// watchdog, temperature gauge; and the menu items of the window.
#include "maintenance/korvaparameters.h"
#include "maintenance/valeurdesparam.h"
#include "platform/colors.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "files/activitylog.h"
#include "windows/boitedialogue.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "windows/loghooks.h"
#include "shell/paramlogicielvb.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {
// Collects the text of every item of the list widget, top to bottom; an empty list gives an empty
// QStringList.
QStringList listLines(const QListWidget *list)
{
    QStringList out;
    for (int k = 0; k < list->count(); ++k)
        out << list->item(k)->text();
    return out;
}

// Reads the activity log file at cheminHisto() line by line; a file that cannot be read gives an
// empty list, so a test with no report yet compares against {}.
QStringList histoLines() { return textfile::readLines(cheminHisto()).value_or(QStringList()); }
} // namespace

class LogStatusTest : public QObject {
    Q_OBJECT
private slots:
    // Resets every hook before each test. The hooks below capture locals of a test by reference,
    // so one left set would call into a stack frame that has ended.
    void init() { logHooks() = {}; }
    // Clears the hooks again after each test, for the same reason as init.
    void cleanup() { logHooks() = {}; }

    // Each row gives a field number, its value, a name, a speed text and the expected row. The row
    // is a space, the field in two digits, three spaces, the value in three digits, three spaces,
    // the name, one space and the speed text. For example 1, 5, "Phase " gives " 01   005   Phase
    // ": the name's own trailing space plus the separator makes two.
    void ioRowFormat_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("row");
        QTest::newRow("field 1") << 1 << 5 << "Phase " << QString() << " 01   005   Phase  ";
        QTest::newRow("three digits") << 31 << 255 << "Check" << QString() << " 31   255   Check ";
        QTest::newRow("speed") << 27 << 40 << "M" << texteVitesse(40) << " 27   040   M =  1200 tr/min";
    }
    // QTEST compares the built row against the "row" column of the current data row.
    void ioRowFormat()
    {
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(QString, name);
        QFETCH(QString, speed);
        QTEST(ligneIO(field, value, name, speed), "row");
    }

    // One tick of the I/O view for LE2. Fields whose TrameRS byte is 255 are left out, field 27
    // carries the M speed, and field 28 carries no speed when its tacho byte says rest. The view
    // shows received bytes until the direction is switched to PC to Stamp.
    void ioViewSkipsAbsentSensorsAndShowsSpeeds()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        int speedsShown = 0;
        // Counts the calls so the test can check that the speed display is refreshed once per
        // tick.
        logHooks().showTestSpeeds = [&] { ++speedsShown; };
        // NumLESel is 1-based: LE2 reads column 1 of every per-LE array below.
        M1.NumLESel = 2;
        // Gives each of the 32 fields a distinct name, a received byte i and a sent byte 100 + i,
        // so each row shows which frame it came from.
        for (int i = 0; i < 32; ++i) {
            M1.NomIO[i] = QStringLiteral("F%1").arg(i);
            M1.TrameRecue[i][1] = u8(i);
            M1.TrameEmise[i][1] = u8(100 + i);
        }
        // 255 marks a field as absent: these three fields must have no row, so 32 - 3 = 29 rows
        // remain.
        for (int f : {11, 17, 19})
            M1.TrameRS[f][1] = 255;
        // 254 must still show a row: only the exact value 255 drops a field.
        M1.TrameRS[16][1] = 254; // present
        M1.TrameRS[27][1] = 5;
        M1.VitesseM[1] = 40;
        M1.TrameRS[28][1] = 1; // tacho at rest: no speed text
        M1.TrameRS[29][1] = 2;
        M1.VitesseV2[1] = 0;
        // A single refresh builds the whole I/O view from M1.
        log->Timer12_Timer();

        const auto &rows = log->Picture22->texts();
        QCOMPARE(rows.size(), 29);
        QStringList fields;
        for (int k = 0; k < rows.size(); ++k) {
            // Rows stack from y = 150 in steps of 200, so the third row (k = 2) sits at 550. All
            // rows are at x = 5 and drawn in white.
            QCOMPARE(rows[k].y, 150 + 200 * k);
            QCOMPARE(rows[k].x, 5);
            QCOMPARE(rows[k].color, QColor(Qt::white));
            // Characters 1 and 2 of each row hold the two-digit field number after the leading
            // space.
            fields << rows[k].text.mid(1, 2);
        }
        QVERIFY(!fields.contains(QStringLiteral("11")));
        QVERIFY(fields.contains(QStringLiteral("16")));
        // Field 12 comes straight after field 10 because field 11 is absent.
        QCOMPARE(fields.indexOf(QStringLiteral("12")), fields.indexOf(QStringLiteral("10")) + 1);
        // Field 1 shows its received byte 1 padded to "001", with no speed text.
        QCOMPARE(rows[fields.indexOf(QStringLiteral("01"))].text, QStringLiteral(" 01   001   F1 "));
        QCOMPARE(rows[fields.indexOf(QStringLiteral("27"))].text, QStringLiteral(" 27   027   F27 =  1200 tr/min"));
        QCOMPARE(rows[fields.indexOf(QStringLiteral("28"))].text, QStringLiteral(" 28   028   F28 "));
        // One tick calls the speed display once.
        QCOMPARE(speedsShown, 1);
        // LE index 1 holds three speed texts: M from VitesseM, an empty middle entry, and V2 at 0
        // rpm.
        QCOMPARE(vitessesTests(1), (std::array<QString, 3>{QStringLiteral("M  =  1200 tr/min"), QString(),
                                                            QStringLiteral("V2 =  0 tr/min")}));

        // After switching to PC to Stamp, the next tick shows the sent frame, so field 0 shows
        // 100.
        log->mnuRFPCtoStamp_Click();
        log->Timer12_Timer();
        QCOMPARE(log->Picture22->texts().first().text, QStringLiteral(" 00   100   F0 "));
    }

    void statusLineShowsSelectedLe()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // LE8 is index 7 of PhaseLE and StepLE.
        M1.NumLESel = 8;
        M1.PhaseLE[7] = 5;
        M1.StepLE[7] = 12;
        log->Timer12_Timer();
        QCOMPARE(log->Label7->text(), QStringLiteral("Ph = 5"));
        QCOMPARE(log->Label5->text(), QStringLiteral("Step = 12"));
    }

    // LE3 activated, never ready: silent from the start.
    void noCommunicationReportedOnce()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // Check3 enables the watchdog (see watchdogNeedsComPortAlarm) and Check1[2] activates LE3,
        // index 2.
        settings()->Check3->setChecked(true);
        settings()->Check1[2]->setChecked(true);
        M1.NumLESel = 1;
        M1.HeureDuJour = QStringLiteral("14:05:09");
        M1.DateDuJour = QStringLiteral("03.07.2026");
        // CodeHisto "0" appears zero-padded to three digits, "000", in the history line below.
        M1.CodeHisto = QStringLiteral("0");
        // A value that the report must replace with "---", and that the 25 silent ticks must leave
        // alone.
        log->Label31[2]->setText(QStringLiteral("88"));
        // 25 silent ticks only count: nothing is listed, logged or shown until the count passes
        // 25.
        for (int tick = 1; tick <= 25; ++tick)
            log->Timer12_Timer();
        QCOMPARE(M1.CompteSansComm[2], u8(25));
        QCOMPARE(log->List4->count(), 0);
        QVERIFY(!forms().isLoaded<BoiteDialogue>());
        QCOMPARE(log->Label31[2]->text(), QStringLiteral("88"));

        // The count reaches 26 here; at 500 ms a tick that is 13 s without a ready cell.
        log->Timer12_Timer(); // 26th tick
        const QString text = QStringLiteral("LE3  No communication with machine System!");
        QCOMPARE(listLines(log->List4), QStringList{text});
        QCOMPARE(foreColor(log->List4), vbColor(vb::Red));
        // History line: two spaces, the time, four spaces, the date, four spaces, the padded code,
        // four spaces, then the listed text.
        QCOMPARE(histoLines(), QStringList{QStringLiteral("  14:05:09    03.07.2026    000    ") + text});
        QCOMPARE(M1.SansComm[2], u8(1));
        // The silent LE's displayed value is replaced with "---".
        QCOMPARE(log->Label31[2]->text(), QStringLiteral("---"));
        QCOMPARE(M1.CompteSansComm[0], u8(0)); // LE1 not activated
        auto *box = forms().get<BoiteDialogue>();
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral(" Warning !"));
        QCOMPARE(box->Label1->text(), QStringLiteral("No communication with machine"));
        QCOMPARE(box->Label2->text(), QStringLiteral("         System!"));
        QCOMPARE(box->Label3->text(), QStringLiteral("14:05:09 / 03.07.2026"));
        QCOMPARE(log->Label68->text(), QStringLiteral(" 0\u00B0C")); // LE1 is not the silent one

        // Hidden by hand, the box comes back on each following tick while the LE stays silent, yet
        // the list and the history file get their line only once.
        box->hide();
        log->Timer12_Timer();
        log->Timer12_Timer();
        QVERIFY(box->isVisible()); // shown again every tick
        QCOMPARE(log->List4->count(), 1); // written once
        QCOMPARE(histoLines().size(), 1);

        // The link comes back: counting stops, the report stays marked.
        setBackColor(log->Label21[2], vbColor(vb::Green));
        // A green ready cell ends the silence: the count and SansComm clear, but SansCommSignale
        // stays set.
        log->Timer12_Timer();
        QCOMPARE(M1.CompteSansComm[2], u8(0));
        QCOMPARE(M1.SansComm[2], u8(0));
        QCOMPARE(M1.SansCommSignale[2], u8(1));
        // Lost again: not written again until OK.
        setBackColor(log->Label21[2], kButtonFace);
        // With SansCommSignale still 1, a second silence of 26 ticks sets SansComm again but adds
        // no list line.
        for (int tick = 1; tick <= 26; ++tick)
            log->Timer12_Timer();
        QCOMPARE(M1.SansComm[2], u8(1));
        QCOMPARE(log->List4->count(), 1);
    }

    // The box comes forward when the LE falls silent; the ticks after that leave the keyboard
    // in the window the operator types in.
    void noCommunicationBoxLeavesTheKeyboard()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        log->show();
        settings()->Check3->setChecked(true);
        settings()->Check1[2]->setChecked(true);
        M1.NumLESel = 1;
        // A separate window with a line edit plays the window the operator is typing in.
        QWidget typing;
        auto *edit = new QLineEdit(&typing);
        typing.show();
        const auto typeThere = [&] {
            typing.activateWindow();
            edit->setFocus();
            QCoreApplication::processEvents();
        };
        // The 26th tick raises the first report.
        for (int tick = 1; tick <= 26; ++tick)
            log->Timer12_Timer();
        QCoreApplication::processEvents();
        auto *box = forms().get<BoiteDialogue>();
        QVERIFY(box->isVisible());
        QCOMPARE(QApplication::activeWindow(), box); // its first report comes forward
        typeThere();
        QCOMPARE(QApplication::focusWidget(), edit);
        // Each later tick re-shows the box without taking activation or focus from the typing
        // window.
        for (int tick = 0; tick < 4; ++tick) {
            log->Timer12_Timer();
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::activeWindow(), &typing);
            QCOMPARE(QApplication::focusWidget(), edit);
        }
        QVERIFY(box->isVisible());
    }

    void okRestartsTheCount()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // LE7 is index 6.
        settings()->Check3->setChecked(true);
        settings()->Check1[6]->setChecked(true);
        M1.NumLESel = 1;
        for (int tick = 1; tick <= 26; ++tick)
            log->Timer12_Timer();
        QCOMPARE(log->List4->count(), 1);
        // OK on the box clears both the count and the reported mark of LE7, so a new silence is
        // written again.
        forms().get<BoiteDialogue>()->OkValide_Click();
        QCOMPARE(M1.CompteSansComm[6], u8(0));
        QCOMPARE(M1.SansCommSignale[6], u8(0));
        // After OK it again takes 25 quiet ticks and one more before the second line appears.
        for (int tick = 1; tick <= 25; ++tick)
            log->Timer12_Timer();
        QCOMPARE(log->List4->count(), 1);
        log->Timer12_Timer();
        QCOMPARE(listLines(log->List4).last(), QStringLiteral("LE7  No communication with machine System!"));
        QCOMPARE(log->List4->count(), 2);
    }

    void watchdogNeedsComPortAlarm()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // LE1 is activated but Check3 is left off, so 30 silent ticks never start the count.
        settings()->Check1[0]->setChecked(true);
        M1.NumLESel = 1;
        for (int tick = 1; tick <= 30; ++tick)
            log->Timer12_Timer();
        QCOMPARE(M1.CompteSansComm[0], u8(0));
        QCOMPARE(log->List4->count(), 0);
    }

    void readyCellOfAnotherColourLeavesTheCount()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        settings()->Check3->setChecked(true);
        settings()->Check1[1]->setChecked(true);
        M1.NumLESel = 1;
        M1.CompteSansComm[1] = 7;
        // Only green resets the count and only the button-face colour counts. An orange cell does
        // neither, so the preset 7 survives the tick.
        setBackColor(log->Label21[1], vbColor(vb::Orange));
        log->Timer12_Timer();
        QCOMPARE(M1.CompteSansComm[1], u8(7));
    }

    // source 0 reads TempMAT and 1 reads TempSHT, chosen through AffTempSHT. A silent LE shows
    // "---" but still gets its bar, while an SHT reading of 255 means no sensor: "---" and no bar.
    void temperatureGauge_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("temp");
        QTest::addColumn<int>("silent");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("bar");
        QTest::newRow("MAT") << 0 << 50 << 0 << QStringLiteral(" 50\u00B0C") << true;
        QTest::newRow("MAT silent") << 0 << 50 << 1 << QStringLiteral("---") << true;
        QTest::newRow("SHT") << 1 << 128 << 0 << QStringLiteral(" 128\u00B0C") << true;
        QTest::newRow("SHT absent") << 1 << 255 << 0 << QStringLiteral("---") << false;
    }
    void temperatureGauge()
    {
        QFETCH(int, source);
        QFETCH(int, temp);
        QFETCH(int, silent);
        QFETCH(bool, bar);
        TestEnv env;
        Log *log = forms().get<Log>();
        M1.NumLESel = 4;
        M1.AffTempSHT = u8(source);
        (source == 0 ? M1.TempMAT : M1.TempSHT)[3] = u8(temp);
        M1.SansComm[3] = u8(silent);
        // Stands in for the previous tick's bar: the box count below proves the tick clears the
        // old bar before drawing.
        log->Picture1->filledBox(0, 0, 10, 10, Qt::red); // the last tick's bar
        log->Timer12_Timer();
        QTEST(log->Label68->text(), "value");
        QCOMPARE(log->Picture1->boxes().size(), bar ? 1 : 0);
        if (bar) {
            const auto b = log->Picture1->boxes().first();
            // The bar rises from the bottom at 3840 by 30 per degree, between x 1 and 90. At 50 °C
            // its top is 3840 - 1500 = 2340; at 128 °C the top is 0.
            QCOMPARE(b.twips, QRect(QPoint(1, 3840 - 30 * temp), QPoint(90, 3840)));
            QCOMPARE(b.color, vbColor(vb::Cyan));
        }
    }

    void ioViewOpensAndCloses()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // Opening sets VueIOActive, shows Picture22 at its twips rectangle, ticks the item and
        // "Stamp to PC", and widens the window from 13150 to 18000 twips.
        log->mnuIOListData_Click();
        QCOMPARE(M1.VueIOActive, u8(1));
        QVERIFY(log->Picture22->isVisibleTo(log));
        QCOMPARE(log->Picture22->geometry(), twipsRect(13080, 3000, 4800, 7095));
        QVERIFY(log->mnuIOListData->isChecked());
        QVERIFY(log->mnuRFStamptoPC->isChecked());
        QCOMPARE(log->width(), twipsToPx(18000));

        log->mnuRFPCtoStamp_Click();
        QCOMPARE(M1.VueIOPCversStamp, u8(1));
        QVERIFY(!log->mnuRFStamptoPC->isChecked());
        // Closing clears the flag, hides the view and narrows the window back to 13150 twips.
        log->mnuIOListData_Click();
        QCOMPARE(M1.VueIOActive, u8(0));
        QVERIFY(!log->Picture22->isVisibleTo(log));
        QVERIFY(!log->mnuIOListData->isChecked());
        QCOMPARE(log->width(), twipsToPx(13150));
        // Reopening ticks "Stamp to PC" but keeps the direction in force.
        log->mnuIOListData_Click();
        QVERIFY(log->mnuRFStamptoPC->isChecked());
        QCOMPARE(M1.VueIOPCversStamp, u8(1));
    }

    // The hardware-test window clears the flag when it closes: the view stays up.
    void clearedFlagTakesTheNextClickAsOpening()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        log->mnuIOListData_Click();
        // Clearing the flag by hand leaves the view shown, so the next click runs the opening
        // branch and the one after it closes.
        M1.VueIOActive = 0;
        log->mnuIOListData_Click();
        QVERIFY(log->Picture22->isVisibleTo(log));
        QVERIFY(log->mnuIOListData->isChecked());
        log->mnuIOListData_Click();
        QVERIFY(!log->Picture22->isVisibleTo(log));
    }

    void hardwareTestsOnlyInPhase0()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        int opened = 0;
        logHooks().showTestsMateriel = [&] { ++opened; };
        // LE2 reads its phase from PhaseLE[1]; phase 5 refuses the hardware tests.
        M1.NumLESel = 2;
        M1.PhaseLE[1] = 5;
        log->mnuTestMateriel->trigger();
        QCOMPARE(opened, 0);
        // The refusal is posted, so it is only recorded once the event loop runs.
        QCoreApplication::processEvents(); // told after the click, aside
        QCOMPARE(env.dialogs.calls.size(), 1);
        QCOMPARE(env.dialogs.calls[0].text, QStringLiteral("Tests can be done when phase (0)! "));
        QCOMPARE(env.dialogs.calls[0].title, QStringLiteral(" Warning!"));
        QVERIFY(env.dialogs.calls[0].icon == Dialogs::Icon::Critical);
        QVERIFY(env.dialogs.calls[0].aside);
        // In phase 0 the hook opens the tests and no further dialog is added, so the count stays
        // at 1.
        M1.PhaseLE[1] = 0;
        log->mnuTestMateriel->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(opened, 1);
        QCOMPARE(env.dialogs.calls.size(), 1);
    }

    // The selected LE, any of the eight, at rest opens the hardware tests and the parameter
    // editor; out of phase 0 it is refused with the item's own message.
    void itemsOfTheSelectedLEAtRest_data()
    {
        QTest::addColumn<bool>("parametres"); // else the hardware tests
        QTest::addColumn<int>("le");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("lineOpen");
        // Each of the two items gets the same five cases; le is the 0-based index, so NumLESel is
        // le + 1.
        for (bool parametres : {false, true}) {
            const char *item = parametres ? "parameters" : "hardware tests";
            QTest::addRow("%s, LE1 at rest", item) << parametres << 0 << 0 << true;
            QTest::addRow("%s, LE5 at rest", item) << parametres << 4 << 0 << true;
            QTest::addRow("%s, LE8 at rest", item) << parametres << 7 << 0 << true;
            QTest::addRow("%s, LE8 in phase 5", item) << parametres << 7 << 5 << false;
            QTest::addRow("%s, LE3 in phase 6", item) << parametres << 2 << 6 << false;
        }
    }
    void itemsOfTheSelectedLEAtRest()
    {
        QFETCH(bool, parametres);
        QFETCH(int, le);
        QFETCH(int, phase);
        QFETCH(bool, lineOpen);
        TestEnv env;
        Log *log = forms().get<Log>();
        int tests = 0;
        logHooks().showTestsMateriel = [&] { ++tests; };
        M1.NumLESel = u8(le + 1);
        M1.PhaseLE[std::size_t(le)] = u8(phase);
        (parametres ? log->mnuParameters : log->mnuTestMateriel)->trigger();
        QCoreApplication::processEvents();
        // The editor counts as opened when it is loaded and visible; the hardware tests count as
        // opened when their hook ran exactly once.
        const bool vu = parametres ? forms().isLoaded<KorvaParameters>() && forms().get<KorvaParameters>()->isVisible()
                                   : tests == 1;
        QCOMPARE(vu, lineOpen);
        const QString refus = parametres ? QStringLiteral("LE is not in phase 0 ")
                                         : QStringLiteral("Tests can be done when phase (0)! ");
        // An accepted item shows no dialog; a refused one shows exactly its own message.
        QCOMPARE(env.dialogs.texts(), lineOpen ? QStringList() : QStringList{refus});
    }

    void parameterWindowOnlyInPhase0()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        M1.NumLESel = 2;
        M1.PhaseLE[1] = 3;
        log->mnuParameters->trigger();
        // Before the event loop runs, the refused editor is not visible, whether or not it was
        // loaded.
        QVERIFY(!forms().isLoaded<KorvaParameters>() || !forms().get<KorvaParameters>()->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(env.dialogs.texts(), QStringList{QStringLiteral("LE is not in phase 0 ")});
        QCOMPARE(env.dialogs.calls[0].title, QStringLiteral(" Warning!"));
        QVERIFY(env.dialogs.calls[0].icon == Dialogs::Icon::Critical);
        QVERIFY(env.dialogs.calls[0].aside);

        // In phase 0, nothing picked: the table is reset for a fresh read.
        M1.PhaseLE[1] = 0;
        // An empty Label64 means no LE picked in the editor. In that state opening resets the
        // table, so the 77 in Label59[40] becomes "0" and the row names are filled in.
        KorvaParameters *k = forms().get<KorvaParameters>();
        k->Label64->clear();
        k->Label59[40]->setText(QStringLiteral("77"));
        log->mnuParameters->trigger();
        QVERIFY(k->isVisible());
        QCOMPARE(k->Label59[40]->text(), QStringLiteral("0"));
        QCOMPARE(k->Label61[18]->text().trimmed(), QStringLiteral("z1 Generator Start Delay"));
        QCOMPARE(M1.NumLESel, u8(2));

        // A name left marked by an earlier read selects nothing: the editor opens on the LE
        // the labels name, and the table stays.
        choisirLE(2);
        // Two names marked at once select neither. The selection stays at 2, the same editor
        // instance opens, and its table keeps the 77.
        setBackColor(log->Label26[3], vbColor(vb::YellowGreen));
        setBackColor(log->Label26[4], vbColor(vb::YellowGreen));
        k->Label59[40]->setText(QStringLiteral("77"));
        log->mnuParameters->trigger();
        QCOMPARE(forms().get<KorvaParameters>(), k);
        QCOMPARE(M1.NumLESel, u8(2));
        QCOMPARE(k->Label64->text(), QStringLiteral("Selected LE : 2"));
        QCOMPARE(log->Label66->text(), QStringLiteral("Selected LE = 2"));
        QCOMPARE(k->Label59[40]->text(), QStringLiteral("77"));
        QCOMPARE(env.dialogs.calls.size(), 1);
    }

    void readSettingsShowsTheOneWindow()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // wireProgram connects the menu item to its window; the second trigger must reuse the same
        // ValeurDesParam instead of making another.
        wireProgram(log);
        log->mnuVdesParam->trigger();
        ValeurDesParam *v = forms().get<ValeurDesParam>();
        QVERIFY(v->isVisible());
        QVERIFY(v->Timer1.isActive());
        log->mnuVdesParam->trigger();
        QCOMPARE(forms().get<ValeurDesParam>(), v);
    }

    void eraseKeepsTheListColour()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        setForeColor(log->List4, vbColor(vb::Orange));
        log->List4->addItem(QStringLiteral("a"));
        // Erasing empties the list but keeps its orange text colour; erasing an empty list leaves
        // it empty.
        log->mnuEraseListe4->trigger();
        QCOMPARE(log->List4->count(), 0);
        QCOMPARE(foreColor(log->List4), vbColor(vb::Orange));
        log->mnuEraseListe4->trigger();
        QCOMPARE(log->List4->count(), 0);
    }

    void settingsItemShowsTheOneWindow()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        ParamLogicielVB *s = settings();
        // Two triggers show one settings window: settings() still returns the same instance.
        log->mnuParameterVB->trigger();
        log->mnuParameterVB->trigger();
        QVERIFY(s->isVisible());
        QCOMPARE(settings(), s);
    }

    void menuDesignStates()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        QVERIFY(!log->mnuFunctions->menuAction()->isVisible());
        QVERIFY(!log->mnuStartperatorMode->isVisible());
        QVERIFY(!log->mnuStartServMode->isVisible());
        QVERIFY(!log->mnuStartServMode->isEnabled());
        QVERIFY(log->mnuMultiEcran->isChecked());
        QVERIFY(!log->mnuMonoEcran->isChecked());
        // The pop-up menus never stand in the bar.
        const auto bar = log->MenuBar->actions();
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar[0]->text(), QStringLiteral("File"));
        QCOMPARE(bar[1]->text(), QStringLiteral("Functions"));
        QCOMPARE(log->mnuLfcControlAlarm->text(), QStringLiteral("LFC Alarm Control "));
        QCOMPARE(log->mnuDataloggerLecture->text(), QStringLiteral("Lecture Datalogger "));
        QCOMPARE(log->mnuMultiEcran->text(), QStringLiteral("Multi-Screen  (LE-1 to 8)"));
    }
};
ORBELA_TEST(LogStatusTest)
#include "tst_logstatus.moc"
