// The strip pop-up menu, the day-strip images, and what the rest of the program reads of
// the schedule window (the "Asym" line of the trace panes, the Start buttons' cyan).
#include "schedulerig.h"
#include "testmain.h"

#include "shell/trace.h"
#include "platform/colors.h"
#include "records/viewers.h"
#include "records/visualiserimageshms.h"
#include "shell/log.h"
#include "windows/loghooks.h"
#include "shell/paramlogicielvb.h"
#include "shell/wiring.h"

#include <QDir>
#include <QLocale>
#include <QTest>

namespace {
// Tests the schedule window's strip pop-up menu (copy and paste of Planning edges, clear, redraw,
// move, captions), the saving of the day-strip images named by date, and what other windows read
// of the schedule window. Each test builds a ScheduleRig, sets the global M1 state and the rows'
// mode labels, triggers menu actions, then checks the edges in M1 and the pixels of the strip
// pictures. The two helpers read and write one LE's four Planning edges, stored in M1.PlanBords as
// [edge][LE]. DayImagesTest changes the process-wide default locale and puts it back after each
// test.
constexpr std::uint32_t kGrey = 0xE0E0E0;
// The colour copyAndPaste expects at (3000, 8) on the target strip once the source's Planning
// edges are pasted; kGrey is the strip background that allOf checks after a clear.
constexpr std::uint32_t kWave = 0x800000;

// Writes edges[e] into M1.PlanBords[e][j] for e from 0 to 3; j is a zero-based LE row, 0 to 7 in
// these tests.
void setEdges(int j, const std::array<int, 4> &edges)
{
    for (std::size_t e = 0; e < 4; ++e)
        M1.PlanBords[e][j] = edges[e];
}

// The reverse of setEdges, returned as an array so QCOMPARE can match it against the expected
// arrays.
std::array<int, 4> edgesOf(int j)
{
    std::array<int, 4> out{};
    for (std::size_t e = 0; e < 4; ++e)
        out[e] = M1.PlanBords[e][j];
    return out;
}
} // namespace

class StripMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Copy from LE3, paste into LE6, by the two LEs' modes.
    void copyAndPaste_data()
    {
        QTest::addColumn<QString>("sourceMode");
        QTest::addColumn<QString>("targetMode");
        QTest::addColumn<bool>("earlierCopy"); // LE1's Planning edges copied before
        QTest::addColumn<QString>("result"); // "source", "earlier", "zeros", "unchanged"
        // Only a Plan source pasted onto a Plan target carries its edges; an Asym source with
        // nothing copied before gives zeros; a Normal source copies nothing, so LE1's earlier
        // edges stay on the clipboard; any other target mode leaves both edges and image.
        QTest::newRow("Plan to Plan") << "Plan" << "Plan" << false << "source";
        QTest::newRow("Asym source, first copy: zeros") << "Asym" << "Plan" << false << "zeros";
        QTest::newRow("Normal source keeps the clipboard") << "Normal" << "Plan" << true << "earlier";
        QTest::newRow("target Asym") << "Plan" << "Asym" << false << "unchanged";
        QTest::newRow("target Sym") << "Plan" << "Sym" << false << "unchanged";
        QTest::newRow("target Normal") << "Plan" << "Normal" << false << "unchanged";
        QTest::newRow("target empty") << "Plan" << "" << false << "unchanged";
    }
    void copyAndPaste()
    {
        QFETCH(QString, sourceMode);
        QFETCH(QString, targetMode);
        QFETCH(bool, earlierCopy);
        QFETCH(QString, result);
        ScheduleRig rig;
        SelectionStart *w = rig.w;
        const std::array<int, 4> earlier{1000, 2000, 3000, 4000}, source{2400, 3840, 7680, 9120},
            target{4800, 5760, 8640, 10080};
        // Fills the clipboard from LE1 in Plan mode, so the Normal-source row can show that its
        // copy left the earlier edges in place.
        if (earlierCopy) {
            setEdges(0, earlier);
            w->ligne(0).mode->setText(QStringLiteral("Plan"));
            M1.IndexLESelect = 0;
            w->mnuCopy_Click();
        }
        setEdges(2, source);
        setEdges(5, target);
        w->ligne(2).mode->setText(sourceMode);
        w->ligne(5).mode->setText(targetMode);
        w->ligne(5).bande->line(100, 100, 200, 100, 0x00FF00); // something the paste clears
        // Kept so the "unchanged" rows can demand a pixel-for-pixel identical image.
        const QImage before = w->ligne(5).bande->image();

        // The selection index names the row the copy reads, here LE3.
        M1.IndexLESelect = 2;
        w->mnuCopy->aboutToShow(); // opening "Copy" is the copy
        // While something is copied, every row's Paste entry is enabled except the source row's
        // own; after the paste all eight are enabled again.
        for (int j = 0; j < 8; ++j)
            QCOMPARE(w->ligne(j).coller->isEnabled(), j != 2);
        w->ligne(5).coller->trigger();
        for (int j = 0; j < 8; ++j)
            QVERIFY(w->ligne(j).coller->isEnabled());

        const std::map<QString, std::array<int, 4>> expected{
            {"source", source}, {"earlier", earlier}, {"zeros", {0, 0, 0, 0}}, {"unchanged", target}};
        QCOMPARE(edgesOf(5), expected.at(result));
        // A paste that changes the edges also redraws the strip, which erases the green line at
        // (150, 100); only the "source" row has a wave to find.
        if (result == QLatin1String("unchanged")) {
            QCOMPARE(w->ligne(5).bande->image(), before);
        } else {
            QVERIFY(w->ligne(5).bande->point(150, 100) != 0x00FF00);
            if (result == QLatin1String("source"))
                QCOMPARE(w->ligne(5).bande->point(3000, 8), int(kWave));
        }
        // The copy never alters the source row's edges.
        QCOMPARE(edgesOf(2), source);
    }

    void clearThenRedraw_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("Asym") << "Asym";
        QTest::newRow("Plan") << "Plan";
    }
    // Redraw builds the strip from M1's edges and the mode alone: Clear turns the strip all grey,
    // erases the green line and keeps PlanBords and AsymBords, so a second Redraw gives the first
    // image back.
    void clearThenRedraw()
    {
        QFETCH(QString, mode);
        ScheduleRig rig;
        SelectionStart *w = rig.w;
        const int j = 3;
        setEdges(j, {2400, 3840, 7680, 9120});
        // Only the first two Asym edges are set; the Asym rows draw from these.
        M1.AsymBords[0][j] = 6000;
        M1.AsymBords[1][j] = 9000;
        w->ligne(j).mode->setText(mode);
        M1.IndexLESelect = j;
        w->mnuRedraw_Click();
        const QImage drawn = w->ligne(j).bande->image();
        QVERIFY(!allOf(w->ligne(j).bande, kGrey));
        w->ligne(j).bande->line(0, 100, 11000, 100, 0x00FF00);
        w->mnuEffacer->trigger();
        QVERIFY(allOf(w->ligne(j).bande, kGrey));
        QCOMPARE(M1.PlanBords[0][j], 2400);
        QCOMPARE(M1.AsymBords[1][j], 9000);
        w->mnuRedraw->trigger();
        QCOMPARE(w->ligne(j).bande->image(), drawn);
    }

    // A Sym redraw draws from SymCycleX on top of what the strip holds, without clearing it first.
    void symRedrawDrawsOverTheStrip()
    {
        ScheduleRig rig;
        SelectionStart *w = rig.w;
        const int j = 7;
        w->ligne(j).mode->setText(QStringLiteral("Sym"));
        M1.SymCycleX[j] = 2400;
        w->ligne(j).bande->line(6000, 300, 9000, 300, 0x00FF00);
        M1.IndexLESelect = j;
        w->mnuRedraw_Click();
        const Picture *p = w->ligne(j).bande;
        QCOMPARE(p->point(2400, 300), 0);
        QCOMPARE(p->point(1800, 100), 0); // the filled box from 1200 to 2400
        QCOMPARE(p->point(600, 170), 0);
        QCOMPARE(p->point(600, 100), int(kGrey));
        QCOMPARE(p->point(7000, 300), 0x00FF00); // what was there stays
    }

    // The same rig serves every mode, so a grey strip after each pass also shows no earlier pass
    // drew anything.
    void redrawOfOtherModesDrawsNothing()
    {
        ScheduleRig rig;
        for (const char *mode : {"Normal", "Stop", "All", ""}) {
            rig.w->ligne(1).mode->setText(QString::fromLatin1(mode));
            M1.IndexLESelect = 1;
            rig.w->mnuRedraw_Click();
            QVERIFY(allOf(rig.strip(1), kGrey));
        }
    }

    void move_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("fixed");
        QTest::newRow("Sym releases the cycle") << "Sym" << 0;
        QTest::newRow("Plan leaves it") << "Plan" << 1;
    }
    void move()
    {
        QFETCH(QString, mode);
        QFETCH(int, fixed);
        ScheduleRig rig;
        // Disabled first, so that enabling it can only come from Move.
        rig.w->Text1->setEnabled(false);
        rig.w->ligne(4).mode->setText(mode);
        M1.SymFige[4] = 1;
        M1.IndexLESelect = 4;
        rig.w->mnuMove->trigger();
        QVERIFY(rig.w->Text1->isEnabled());
        // Move releases the fixed flag only in Sym mode; in Plan it stays 1.
        QCOMPARE(int(M1.SymFige[4]), fixed);
    }

    void menuCaptions()
    {
        ScheduleRig rig;
        QStringList items;
        for (QAction *a : rig.w->mnu3Liste->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{"Copy", "Clear", "Move", "Redraw", "Operation duration"}));
        QStringList file;
        for (QAction *a : rig.w->mnu2File->actions())
            file << a->text();
        QCOMPARE(file, (QStringList{"Visualiser", "Sauver les traces"}));
        int opened = 0;
        // Distinct weights, so a total of 11 matches one call of each hook.
        scheduleHooks().showVisualiserImagesHMS = [&] { ++opened; };
        scheduleHooks().mnuOperationDuration = [&] { opened += 10; };
        rig.w->mnu2Visualiser->trigger();
        rig.w->mnuOperationDuration->trigger();
        QCOMPARE(opened, 11);
    }
};
ORBELA_TEST(StripMenuTest)

class DayImagesTest : public QObject {
    Q_OBJECT
    QLocale before_;

private slots:
    // The default locale is saved before each test and restored after it, since
    // namesByDateAndLocale sets it for the whole process.
    void init() { before_ = QLocale(); }
    void cleanup() { QLocale::setDefault(before_); }

    void namesByDateAndLocale_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("prefix");
        // Whatever the locale, the prefix is always dd.MM.yyyy with dots.
        QTest::newRow("13 December 2025, day first") << QDate(2025, 12, 13) << "en_GB" << "13.12.2025";
        QTest::newRow("13 December 2025, month first") << QDate(2025, 12, 13) << "en_US" << "13.12.2025";
        QTest::newRow("7 March 2026, day first") << QDate(2026, 3, 7) << "en_GB" << "07.03.2026";
        QTest::newRow("7 March 2026, month first") << QDate(2026, 3, 7) << "en_US" << "07.03.2026";
        QTest::newRow("7 March 2026, dotted") << QDate(2026, 3, 7) << "de_DE" << "07.03.2026";
    }
    void namesByDateAndLocale()
    {
        QFETCH(QDate, day);
        QFETCH(QString, locale);
        QFETCH(QString, prefix);
        QLocale::setDefault(QLocale(locale));
        ScheduleRig rig(QDateTime(day, QTime(10, 0)));
        M1.DateDuJour = Clock::instance().dateText(); // as the clock step writes it
        // An existing file for LE3's image (LE index 2 gives suffix _04) checks that saving
        // overwrites it.
        QFile old(ScheduleRig::image(prefix + QStringLiteral("_04.bmp")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        for (int j = 0; j < 8; ++j)
            rig.w->ligne(j).bande->line(100 * j, 8, 100 * j + 3000, 8, 0x0000FF);
        rig.w->mnu2SauverLesTraces->trigger();
        QStringList expected;
        // Suffixes run from _02 for LE1 to _09 for LE8, i.e. j + 2.
        for (int j = 0; j < 8; ++j)
            expected << prefix + QStringLiteral("_0%1.bmp").arg(j + 2);
        // Exactly the eight images sit in the image folder, sorted by name, and nothing else.
        QCOMPARE(QDir(ScheduleRig::image(QString())).entryList(QDir::Files, QDir::Name), expected);
        // The date text must hold no slash, as it names files.
        QVERIFY(!M1.DateDuJour.contains(QLatin1Char('/')));
        // Each saved image loads back identical, the overwritten one too.
        for (int j : {0, 2, 7}) {
            Picture back;
            back.resize(rig.strip(j)->size());
            QVERIFY(back.loadBmp(ScheduleRig::image(expected[j])));
            QCOMPARE(back.image(), rig.strip(j)->image());
        }
    }

    // Before the clock step's first renewal the date text is empty: the clock's date names
    // the images, and the text stays as it is.
    void emptyDateTextTakesTheClocksDate()
    {
        ScheduleRig rig;
        M1.DateDuJour.clear();
        rig.w->SauvTraces();
        QVERIFY(QFile::exists(ScheduleRig::image(QStringLiteral("03.07.2026_02.bmp"))));
        QVERIFY(QFile::exists(ScheduleRig::image(QStringLiteral("03.07.2026_09.bmp"))));
        QVERIFY(M1.DateDuJour.isEmpty());
    }

    // An image that cannot be written stops nothing: the others are saved, and it is
    // reported once until that file is written again.
    void unwritableImage()
    {
        // A directory made at the image's path keeps that one file from being written.
        ScheduleRig rig;
        Log *log = forms().get<Log>();
        M1.DateDuJour = QStringLiteral("03.07.2026");
        const QString blocked = ScheduleRig::image(QStringLiteral("03.07.2026_05.bmp"));
        QVERIFY(QDir().mkpath(blocked));
        rig.w->SauvTraces();
        rig.w->SauvTraces();
        // Calls finirImages before counting, then counts the log lines that name the blocked file.
        auto reports = [log, &rig] {
            rig.w->finirImages();
            int n = 0;
            for (int i = 0; i < log->List4->count(); ++i)
                n += log->List4->item(i)->text().contains(QStringLiteral("03.07.2026_05.bmp"));
            return n;
        };
        // Two saves of the blocked file give a single report.
        QCOMPARE(reports(), 1);
        // The seven images that could be written add no line to the log.
        QCOMPARE(log->List4->count(), 1);
        QVERIFY(QFile::exists(ScheduleRig::image(QStringLiteral("03.07.2026_09.bmp"))));
        QVERIFY(QDir(blocked).removeRecursively());
        rig.w->SauvTraces();
        rig.w->finirImages();
        // With the directory gone the save writes the file, which re-arms the report: blocking it
        // again gives a second report.
        QVERIFY(QFile::exists(blocked));
        QVERIFY(QFile::remove(blocked));
        QVERIFY(QDir().mkpath(blocked));
        rig.w->SauvTraces();
        QCOMPARE(reports(), 2);
    }
};
ORBELA_TEST(DayImagesTest)

class ScheduleWiringTest : public QObject {
    Q_OBJECT
private slots:
    // An LE2 to LE8 pane with its LFC-2 option draws the LFC-2 line only while the LE's
    // mode label in the schedule window reads "Asym".
    void asymLineFollowsTheModeLabel_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("line");
        QTest::newRow("LE2 Asym") << 1 << "Asym" << true;
        QTest::newRow("LE2 Plan") << 1 << "Plan" << false;
        QTest::newRow("LE6 Asym") << 5 << "Asym" << true;
        QTest::newRow("LE8 Asym") << 7 << "Asym" << true;
        QTest::newRow("LE8 Normal") << 7 << "Normal" << false;
        QTest::newRow("LE8 empty") << 7 << "" << false;
    }
    void asymLineFollowsTheModeLabel()
    {
        QFETCH(int, le);
        QFETCH(QString, mode);
        QFETCH(bool, line);
        ScheduleRig rig;
        Log *log = forms().get<Log>();
        wireProgram(log);
        settings()->Check4[std::size_t(le)]->setChecked(true);
        rig.w->ligne(le).mode->setText(mode);
        M1.CalLFC2[le] = 100;
        M1.PhaseLE[le] = 5;
        M1.PhasePrec[le] = 5;
        M1.PosTrace[le] = 100;
        liveTrace().TracerPanneauLE(le);
        // The x origin of each pane comes from le % 4, and y0 puts LE2 to LE4 in the upper row and
        // LE5 to LE8 in the lower. For LE6 (le 5): x0 = 2343, y0 = 2115, and the scan runs at y =
        // 3355.
        static constexpr int xo[4] = {0, 2343, 4678, 7005};
        const int x0 = xo[le % 4], y0 = le < 4 ? 0 : 2115, y = y0 + 2040 - 800;
        // Samples every 15 px across the pane at that height; more than 10 white samples count as
        // the LFC-2 line being drawn.
        int white = 0;
        for (int x = x0 + 15; x < x0 + 2300; x += 15)
            white += log->Picture13->point(x, y) == 0xFFFFFF;
        QCOMPARE(white > 10, line);
    }

    void visualiserShowsTheOccupationViewer()
    {
        ScheduleRig rig;
        wireViewers();
        rig.w->mnu2Visualiser->trigger();
        QVERIFY(forms().isLoaded<VisualiserImagesHMS>());
        QVERIFY(forms().get<VisualiserImagesHMS>()->isVisible());
        // Hidden again so the viewer does not stay shown for later tests.
        forms().get<VisualiserImagesHMS>()->hide();
    }

    void startButtonTurnsCyan()
    {
        ScheduleRig rig;
        // The index is zero-based: 2 is LE3's button, and LE4's next to it must keep its colour.
        logHooks().setStartButtonCyan(2);
        QCOMPARE(backColor(rig.w->StartLE3), vbColor(0xFFFF00));
        QVERIFY(backColor(rig.w->StartLE4) != vbColor(0xFFFF00));
    }
};
ORBELA_TEST(ScheduleWiringTest)

#include "tst_stripmenu.moc"
