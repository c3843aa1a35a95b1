// The LE Data window: Coefficients2.ini read at each opening and written whole at each
// closing, the factors taking effect on the main window with the next frame, and the
// columns of LE1..LE6 closing up as the software settings activate them.
#include "calibrationfeed.h"
#include "diskfull.h"
#include "maintenance/calibrationwiring.h"
#include "maintenance/coefficients.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "shell/log.h"
#include "windows/notstored.h"
#include "windows/loghooks.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "files/startupfiles.h"
#include "state/module1.h"
#include "storedtexts.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

namespace {

// Reads the whole file at calibration::localPath(); when it cannot be opened (missing, or a folder
// in its place) the result is an empty QByteArray, which then differs from any real file the tests
// compare it with.
QByteArray fileBytes()
{
    QFile f(calibration::localPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray defaultBytes()
{
    QByteArray one;
    for (const char *v : {"1", "1", "1", "1", "1", "0", "0", "0", "0", "0", "4", "2", "0", "0", "0"})
        one += QByteArray(v) + "\r\n";
    // Because every line ends in CR LF, splitting these bytes on '\n' gives 121 parts, the last
    // one empty; the tests' checks for 121 rely on this.
    return one.repeated(8);
}

// An installation after its first start: the data folder with the default file.
struct Installation {
    // Constructed before the constructor body runs and destroyed with the Installation, so the
    // folder and file made below belong to this environment.
    TestEnv env;
    Installation()
    {
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        // After this start-up step the file holds exactly defaultBytes(), as the first test checks
        // before opening anything.
        startupfiles::loadCoefficients2();
        activateAllEngines();
    }
};

// Opens the window as the menu does and runs its loading and one layout step.
Coefficients *openWindow()
{
    // The window's loading of the file waits for Timer1, and the column layout waits for Timer2;
    // calling both handlers in that order gives a window read from the file and laid out without
    // running an event loop.
    Coefficients *w = forms().get<Coefficients>();
    w->Timer1_Timer();
    w->Timer2_Timer();
    return w;
}

// One status frame of a light engine in phase 0 with the LPC reading given.
void sendFrame(int j, int lpc) { feedFrame(j, {{12, lpc}}); }

// The LPC reading of engine j as the main window shows it; with "Display with coefficients" set,
// it is the frame's reading times that engine's row-0 factor.
QString lpcCell(int j) { return forms().get<Log>()->Label31[std::size_t(j)]->text(); }

} // namespace

class CoefficientsTest : public QObject {
    Q_OBJECT
private slots:
    void openingAndClosingGivesTheDefaultFileBack()
    {
        Installation inst;
        QCOMPARE(fileBytes(), defaultBytes());
        Coefficients *w = openWindow();
        // Two spaces, the name, 160 spaces, then the save hint.
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("  LE Data") + QString(160, QLatin1Char(' ')) + QStringLiteral("---- Save ---> "));
        QCOMPARE(w->size(), twipsSize(11130, 7515));
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("1"));
        QCOMPARE(w->Text3[10]->text(), QStringLiteral("4"));
        QCOMPARE(w->Text8[11]->text(), QStringLiteral("2"));
        // Text8 is LE8's column at its all-on place 10200, Text1 LE1's at 5160; the rows are not
        // evenly spaced, so each y is checked as given.
        QCOMPARE(w->Text8[11]->geometry(), twipsRect(10200, 5640, 615, 285));
        QCOMPARE(w->Text1[9]->geometry(), twipsRect(5160, 4200, 615, 285));
        // Rows 5..9 and 12..14 are hidden but loaded; the others are shown.
        for (int row = 0; row < 15; ++row) {
            // Only rows 0..4, 10 and 11 are on screen. The other eight are still loaded, because
            // every one of the 15 rows is read and written.
            const bool shown = row <= 4 || row == 10 || row == 11;
            QCOMPARE(w->Label2[std::size_t(row)]->isHidden(), !shown);
            for (int j = 0; j < 8; ++j)
                QCOMPARE(w->column(j)[std::size_t(row)]->isHidden(), !shown);
        }
        QCOMPARE(w->Label2[3]->text().left(29), QStringLiteral("Relative Humidity at Samples "));
        QCOMPARE(w->Label3[11]->text(), QStringLiteral("[+3V]"));
        // Closing writes all 120 entries again; from an untouched window the bytes must come out
        // identical, with no message.
        QVERIFY(forms().unload<Coefficients>());
        QVERIFY(!forms().isLoaded<Coefficients>());
        QCOMPARE(fileBytes(), defaultBytes());
        QVERIFY(inst.env.dialogs.calls.isEmpty());
    }

    void factorTakesEffectWithTheNextFrameAfterTheClosing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("line31");
        QTest::addColumn<QString>("lpc");
        QTest::newRow("1.5") << "1.5" << QByteArray("1.5") << "60";
        // A text with no number counts as 0, so 40 * 0 shows 0.
        QTest::newRow("abc counts 0") << "abc" << QByteArray("abc") << "0";
        // Quoted, so it reads back as one item: the entries after it keep their places.
        QTest::newRow("1,5 counts 1") << "1,5" << QByteArray("\"1,5\"") << "40";
    }
    void factorTakesEffectWithTheNextFrameAfterTheClosing()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, line31);
        QFETCH(QString, lpc);
        Installation inst;
        settings()->Check2->setChecked(true); // "Display with coefficients"
        QCOMPARE(settings()->Check2->text(), QStringLiteral("Display with coefficients"));
        Coefficients *w = openWindow();
        w->Text3[0]->setText(typed);
        // A frame while the window is still open is shown with the factor in force before, here 1,
        // so 40 stays 40.
        sendFrame(2, 40);
        QCOMPARE(lpcCell(2), QStringLiteral("40")); // not while it is being typed
        QVERIFY(forms().unload<Coefficients>());
        QList<QByteArray> lines = fileBytes().split('\n');
        // 120 CR LF lines plus the empty part after the last '\n'.
        QCOMPARE(lines.size(), 121);
        QCOMPARE(lines[30], line31 + '\r');
        // CoefLE is indexed [row][engine]: row 0 of LE3 holds the text exactly as typed.
        QCOMPARE(M1.CoefLE[0][2], typed);
        sendFrame(2, 40);
        // The first frame after the close uses the stored factor, e.g. 40 * 1.5 = 60.
        QCOMPARE(lpcCell(2), lpc);

        // Read again, every entry stands in its place.
        w = openWindow();
        QCOMPARE(w->Text3[0]->text(), typed);
        QCOMPARE(w->Text3[1]->text(), QStringLiteral("1"));
        QCOMPARE(w->Text8[14]->text(), QStringLiteral("0"));
        QVERIFY(inst.env.dialogs.calls.isEmpty());
    }

    void boxesRefuseADoubleQuote()
    {
        Installation inst;
        Coefficients *w = openWindow();
        w->Text2[1]->clear();
        // Typed as key clicks, so the box's own key filtering applies: both quote characters are
        // dropped.
        QTest::keyClicks(w->Text2[1], QStringLiteral("\"2.5\""));
        QCOMPARE(w->Text2[1]->text(), QStringLiteral("2.5"));
    }

    // A factor the file cannot hold is never stored as "?": closing refuses it with the
    // window's message; the window stays, as typed, and the table keeps its factors.
    void factorBeyond1252Refused_data() { storedtexts::beyond1252Rows(); }
    void factorBeyond1252Refused()
    {
        QFETCH(QString, text);
        Installation inst;
        Coefficients *w = openWindow();
        // Taken before the paste, so the refused close can be shown to leave the file byte for
        // byte as it was.
        const QByteArray before = fileBytes();
        storedtexts::paste(w->Text3[1], text);
        // unload() returns false: the close is refused and the window stays loaded.
        QVERIFY(!forms().unload<Coefficients>());
        QCoreApplication::processEvents(); // told after the close, aside
        QCOMPARE(inst.env.dialogs.calls.size(), 1);
        QVERIFY(inst.env.dialogs.calls[0].aside);
        QCOMPARE(inst.env.dialogs.calls[0].text, QStringLiteral("A calibration factor holds characters that "
                                                                "Coefficients2.ini cannot hold. Nothing was saved."));
        QCOMPARE(inst.env.dialogs.calls[0].title, QStringLiteral(" Warning!"));
        QCOMPARE(fileBytes(), before);
        // Text3[1] is LE3's row 1 (CoefLE[1][2]); the table keeps its default "1" rather than the
        // refused text.
        QCOMPARE(M1.CoefLE[1][2], QStringLiteral("1"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->Text3[1]->text(), text);
    }

    // A spreadsheet cell copied with its line end: the box keeps the factor alone, so the
    // file keeps its 120 lines and no later factor shifts.
    void pastedLineEndNeverShiftsTheFactors_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("LF") << "1.5\n";
        QTest::newRow("CR LF") << "1.5\r\n";
        QTest::newRow("CR") << "1.5\r";
        QTest::newRow("tab inside") << "1.\t5";
    }
    void pastedLineEndNeverShiftsTheFactors()
    {
        QFETCH(QString, pasted);
        Installation inst;
        Coefficients *w = openWindow();
        storedtexts::paste(w->Text3[1], pasted);
        // The box keeps only the factor, with the tab and the line ends taken out.
        QCOMPARE(w->Text3[1]->text(), QStringLiteral("1.5"));
        // closingStep() returns true here: the save went through, and it is the same step that
        // unloading runs.
        QVERIFY(w->closingStep());
        QCOMPARE(fileBytes().count("\r\n"), 120);
        // table is indexed [engine][row], the reverse of CoefLE's [row][engine]; defaulted 0 means
        // all 120 entries were found in the file.
        const calibration::Loaded back = calibration::readFile(calibration::localPath());
        QCOMPARE(back.defaulted, 0);
        QCOMPARE(back.table[2][1], QStringLiteral("1.5"));
        // Row 0 of LE4..LE8 still reads "1": nothing after entry 31 moved by a line.
        for (std::size_t le = 3; le < 8; ++le)
            QCOMPARE(back.table[le][0], QStringLiteral("1"));
    }

    // Random texts into three boxes (a hidden row among them): each comes back identical
    // through the reader of the file, the other 119 factors unchanged.
    void anyTextComesBackAsTheBoxHeldIt_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<int>("row");
        QTest::newRow("LE1 LPC") << 0 << 0;
        QTest::newRow("LE3 LFC") << 2 << 1;
        QTest::newRow("LE8 hidden row 14") << 7 << 14;
    }
    void anyTextComesBackAsTheBoxHeldIt()
    {
        QFETCH(int, le);
        QFETCH(int, row);
        Installation inst;
        Coefficients *w = openWindow();
        storedtexts::Box b;
        // The box is fetched afresh at each use, since check() may close and reopen the window
        // between its texts.
        b.box = [w, le, row] { return w->column(le)[std::size_t(row)]; };
        b.store = [w] {
            w->closingStep();
            QCoreApplication::processEvents(); // a refusal is told after the close
        };
        b.messages = {QStringLiteral("A calibration factor holds characters that Coefficients2.ini cannot hold. "
                                     "Nothing was saved.")};
        b.read = [] {
            QStringList entries;
            // Columns are read in file order, engine by engine, so the flat list lines up with
            // entry 15*le+row.
            for (const calibration::Column &c : calibration::readFile(calibration::localPath()).table)
                for (const QString &t : c)
                    entries << t;
            return entries;
        };
        // For example LE8's row 14 is 15*7+14 = 119, the last line of the file.
        b.entry = 15 * le + row;
        storedtexts::check(inst.env, b, quint32(100 + le));
    }

    void columnsOfActiveEnginesCloseUp_data()
    {
        QTest::addColumn<QList<bool>>("active");
        QTest::addColumn<QList<int>>("x"); // 0: hidden
        // Shown columns of LE1..LE6 close up from 5160 in steps of 720 in engine order; LE7 and
        // LE8 always keep 9480 and 10200.
        QTest::newRow("all on") << QList<bool>{true, true, true, true, true, true, true, true}
                                << QList<int>{5160, 5880, 6600, 7320, 8040, 8760, 9480, 10200};
        QTest::newRow("LE2 off") << QList<bool>{true, false, true, true, true, true, true, true}
                                 << QList<int>{5160, 0, 5880, 6600, 7320, 8040, 9480, 10200};
        // LE7 and LE8 are not hidden even with their boxes clear.
        QTest::newRow("LE7, LE8 off") << QList<bool>{true, true, true, true, true, true, false, false}
                                      << QList<int>{5160, 5880, 6600, 7320, 8040, 8760, 9480, 10200};
        // With LE1 and LE5 off, LE2 takes 5160, LE3 5880, LE4 6600 and LE6 7320, and 8040 and 8760
        // stay empty.
        QTest::newRow("LE1, LE5 off") << QList<bool>{false, true, true, true, false, true, true, true}
                                      << QList<int>{0, 5160, 5880, 6600, 0, 7320, 9480, 10200};
    }
    void columnsOfActiveEnginesCloseUp()
    {
        QFETCH(QList<bool>, active);
        QFETCH(QList<int>, x);
        Installation inst;
        for (int j = 0; j < 8; ++j)
            settings()->Check1[std::size_t(j)]->setChecked(active[j]);
        Coefficients *w = openWindow();
        for (int j = 0; j < 8; ++j) {
            const bool hidden = x[j] == 0;
            QCOMPARE(w->header(j)->isHidden(), hidden);
            // Only boxes on screen are checked; the rows that stay hidden are skipped.
            for (QLineEdit *t : w->column(j))
                if (!hidden && !t->isHidden())
                    QCOMPARE(t->x(), twipsToPx(x[j]));
            // Rows 0 and 11 are among the shown rows, so their hidden state follows the column
            // alone.
            QCOMPARE(w->column(j)[0]->isHidden(), hidden);
            QCOMPARE(w->column(j)[11]->isHidden(), hidden);
            if (!hidden)
                QCOMPARE(w->header(j)->geometry(), twipsRect(x[j], 480, 615, 255));
        }
        // The header labels keep the text of their engine whatever place their column takes.
        QCOMPARE(w->Label7->text(), QStringLiteral("LE-7"));
        QCOMPARE(w->Label6[1]->text(), QStringLiteral("LE-2"));
    }

    void columnHiddenOnceStaysHiddenUntilTheNextOpening()
    {
        Installation inst;
        // LE2 is off at the opening, so its column is hidden from the first layout.
        settings()->Check1[1]->setChecked(false);
        Coefficients *w = openWindow();
        QVERIFY(w->Label6[1]->isHidden());
        settings()->Check1[1]->setChecked(true);
        // A second layout step counts LE2 as active again, so LE3..LE6 go back to their all-on
        // places 6600..8760, yet LE2 stays hidden and 5880 stays empty.
        w->Timer2_Timer();
        QVERIFY(w->Label6[1]->isHidden());
        QVERIFY(w->Text2[0]->isHidden());
        const QList<int> expected{5160, 0, 6600, 7320, 8040, 8760};
        for (int j : {0, 2, 3, 4, 5}) {
            QCOMPARE(w->header(j)->x(), twipsToPx(expected[j]));
            QCOMPARE(w->column(j)[4]->x(), twipsToPx(expected[j]));
        }
        // Closing writes LE2's column too, though it was hidden.
        w->Text2[0]->setText(QStringLiteral("2"));
        QVERIFY(forms().unload<Coefficients>());
        QCOMPARE(fileBytes().split('\n')[15], QByteArray("2\r"));
        // A new opening lays the columns out from scratch: LE2, active now, is shown at 5880.
        w = openWindow();
        QVERIFY(!w->Label6[1]->isHidden());
        QCOMPARE(w->Text2[0]->x(), twipsToPx(5880));
    }

    void missingOrShortFileGivesDefaultsReportedOnce_data()
    {
        QTest::addColumn<QStringList>("content"); // empty: no file
        QTest::addColumn<int>("defaulted");
        // No file: all 120 entries take their defaults.
        QTest::newRow("missing") << QStringList() << 120;
        // 20 lines fill entries 0..19; the other 100 are defaults.
        QTest::newRow("20 entries") << QStringList(20, QStringLiteral("7")) << 100;
        // The installed file cut to 119 lines: only entry 119 is a default.
        QTest::newRow("the installed file without its last line")
            << QString::fromLatin1(defaultBytes()).split(QStringLiteral("\r\n")).mid(0, 119) << 1;
    }
    void missingOrShortFileGivesDefaultsReportedOnce()
    {
        QFETCH(QStringList, content);
        QFETCH(int, defaulted);
        Installation inst;
        QFile::remove(calibration::localPath());
        // An empty list stands for "no file": the file removed above is not written again.
        if (!content.isEmpty())
            QVERIFY(textfile::writeWhole(calibration::localPath(), content));
        Coefficients *w = openWindow();
        QCOMPARE(inst.env.dialogs.calls.size(), 1);
        // A single message at the opening, giving how many of the 120 entries were defaulted.
        QVERIFY(inst.env.dialogs.calls[0].text.contains(QStringLiteral("%1 of its 120").arg(defaulted)));
        // Entry 0 is the file's first line when there is one, otherwise the default "1".
        QCOMPARE(w->Text1[0]->text(), content.value(0, QStringLiteral("1")));
        QCOMPARE(w->Text2[10]->text(), QStringLiteral("4")); // line 26: a default
        // Row 11 of LE8 (entry 15*7+11 = 116) is a default "2" in all three cases.
        QCOMPARE(M1.CoefLE[11][7], QStringLiteral("2"));
        w->Timer2_Timer();
        QVERIFY(forms().unload<Coefficients>());
        // Neither the layout step nor the closing adds a message, and the closing writes the full
        // 120 lines.
        QCOMPARE(inst.env.dialogs.calls.size(), 1);
        QCOMPARE(fileBytes().split('\n').size(), 121);
    }

    void unwritableFileIsReportedTheTableStillTakesTheFactors()
    {
        Installation inst;
        Coefficients *w = openWindow();
        w->Text4[2]->setText(QStringLiteral("2.5"));
        // The file's place is taken by a folder: it cannot be written.
        QVERIFY(QFile::remove(calibration::localPath()));
        QVERIFY(QDir().mkpath(calibration::localPath()));
        // A write that fails does not refuse the close: the window goes, the table takes the typed
        // factor, and one message says it could not be saved.
        QVERIFY(forms().unload<Coefficients>());
        QVERIFY(!forms().isLoaded<Coefficients>());
        QCOMPARE(M1.CoefLE[2][3], QStringLiteral("2.5"));
        QCOMPARE(inst.env.dialogs.calls.size(), 1);
        QVERIFY(inst.env.dialogs.calls[0].text.contains(QStringLiteral("could not be saved")));
    }

    // After a save that failed on a read-only folder, opening the window again shows the
    // factors in force, keeps them and says they are not stored, until a save succeeds.
    void factorsNotStoredStayInForceAndAreShown()
    {
        Installation inst;
        Coefficients *w = openWindow();
        w->Text1[0]->setText(QStringLiteral("1.5"));
        const QByteArray before = fileBytes();
        {
            // Read-only only inside this scope; holds() makes sure the folder really refuses
            // writes, otherwise the test would prove nothing.
            ReadOnlyFolder readOnly(QFileInfo(calibration::localPath()).path());
            QVERIFY(readOnly.holds());
            QVERIFY(forms().unload<Coefficients>());
            QCOMPARE(inst.env.dialogs.calls.size(), 1);
            QCOMPARE(M1.CoefLE[0][0], QStringLiteral("1.5"));
            // Opened while the folder is still read-only: the window must show the table's 1.5,
            // not the file's 1.
            w = openWindow();
            w->show();
        }
        // The file is still the default one, yet the box shows 1.5.
        QCOMPARE(fileBytes(), before);
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("1.5"));
        QCOMPARE(M1.CoefLE[0][0], QStringLiteral("1.5"));
        auto *notice = w->findChild<NotStoredNotice *>();
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Not stored in Coefficients2.ini: in force until the program ends."));
        // The notice is tall enough for its whole text at its width, so none of it is cut off.
        QVERIFY(notice->heightForWidth(notice->width()) <= notice->height()); // read whole
        QCOMPARE(inst.env.dialogs.calls.size(), 1);
        // Written at the next closing, the file is read again and nothing more is said.
        QVERIFY(forms().unload<Coefficients>());
        // Once the folder can be written again, the next close stores the factor in force.
        QCOMPARE(fileBytes().split('\n')[0], QByteArray("1.5\r"));
        // The file is changed behind the window, so the next opening must show "3" from the file,
        // not the 1.5 kept before.
        QVERIFY(textfile::writeWhole(calibration::localPath(), QStringList(120, QStringLiteral("3"))));
        w = openWindow();
        w->show();
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("3"));
        QVERIFY(!w->findChild<NotStoredNotice *>()->isVisible());
    }

    void closedBeforeItsLoadingStepTheFileStaysWhole()
    {
        Installation inst;
        QVERIFY(textfile::writeWhole(calibration::localPath(), QStringList(120, QStringLiteral("3"))));
        const QByteArray before = fileBytes();
        // Loaded but never past its loading step: its boxes were never filled from the file.
        forms().get<Coefficients>(); // the loading step waits for Timer1
        // Closing in that state must not write the unfilled boxes over the file.
        QVERIFY(forms().unload<Coefficients>());
        QCOMPARE(fileBytes(), before);
        // Row 14 defaults to "0"; the table holds the file's "3", so the file's values, not
        // defaults, are in force.
        QCOMPARE(M1.CoefLE[14][7], QStringLiteral("3"));
    }

    void menuOpensAndQuitSaves()
    {
        Installation inst;
        wireCalibration();
        logHooks().showCoefficients();
        QVERIFY(forms().isLoaded<Coefficients>());
        Coefficients *w = forms().get<Coefficients>();
        QVERIFY(w->isVisible());
        // The menu shows the window with both timers started; Timer1 runs once, as the next check
        // shows.
        QVERIFY(w->Timer1.isActive() && w->Timer2.isActive());
        w->Timer1_Timer();
        QVERIFY(!w->Timer1.isActive());
        w->Text7[3]->setText(QStringLiteral("0.5"));
        quitHooks().closers.at(QStringLiteral("Coefficients"))();
        QVERIFY(!forms().isLoaded<Coefficients>());
        QCOMPARE(fileBytes().split('\n')[93], QByteArray("0.5\r"));
        QCOMPARE(M1.CoefLE[3][6], QStringLiteral("0.5"));
        // With the window closed the closer does nothing.
        quitHooks().closers.at(QStringLiteral("Coefficients"))();
        QVERIFY(!forms().isLoaded<Coefficients>());
    }

    // Both ends of the program that go through the windows save the factors.
    void endOfTheProgramSavesTheFactors_data()
    {
        QTest::addColumn<bool>("byQuit");
        QTest::newRow("Quit") << true;
        QTest::newRow("settings window's end of the program") << false;
    }
    void endOfTheProgramSavesTheFactors()
    {
        QFETCH(bool, byQuit);
        Installation inst;
        wireCalibration();
        int ends = 0;
        // Counts the ends instead of ending the test program; it is reset below so later tests get
        // the default again.
        setEndProgram([&ends] { ++ends; });
        // Text5[4] is LE5's row 4, entry 15*4+4 = 64.
        openWindow()->Text5[4]->setText(QStringLiteral("0.8"));
        // Yes to the confirmation that both ends of the program ask before going on.
        inst.env.dialogs.nextAnswer = Dialogs::Answer::Yes;
        if (byQuit)
            quitProgram();
        else
            programEndedBySettings();
        setEndProgram({});
        QCOMPARE(ends, 1);
        QVERIFY(!forms().isLoaded<Coefficients>());
        QCOMPARE(fileBytes().split('\n')[64], QByteArray("0.8\r"));
    }

    // A factor refused on the way to the program's end is told at once: nothing comes after.
    void refusalAtTheEndIsToldAtOnce_data() { endOfTheProgramSavesTheFactors_data(); }
    void refusalAtTheEndIsToldAtOnce()
    {
        QFETCH(bool, byQuit);
        Installation inst;
        wireCalibration();
        int ends = 0;
        setEndProgram([&ends] { ++ends; });
        const QByteArray before = fileBytes();
        // A character outside Windows-1252, which the file cannot hold.
        storedtexts::paste(openWindow()->Text5[4], QStringLiteral("\u4E2D"));
        inst.env.dialogs.nextAnswer = Dialogs::Answer::Yes;
        if (byQuit)
            quitProgram();
        else
            programEndedBySettings();
        setEndProgram({});
        // The program still ends once, with the file left as it was.
        QCOMPARE(ends, 1);
        const QString refusal = QStringLiteral("A calibration factor holds characters that Coefficients2.ini "
                                               "cannot hold. Nothing was saved.");
        const auto told = std::find_if(inst.env.dialogs.calls.cbegin(), inst.env.dialogs.calls.cend(),
                                       [&](const RecordingDialogs::Call &c) { return c.text == refusal; });
        QVERIFY(told != inst.env.dialogs.calls.cend());
        // Not aside: told at once, since after the program's end there is nothing left to show it.
        QVERIFY(!told->aside);
        QCOMPARE(fileBytes(), before);
    }
};
ORBELA_TEST(CoefficientsTest)
#include "tst_coefficients.moc"
