// The schedule window: its opening step (position, mode labels, the day's images), its
// closing step with AdressesFenetresStart.ini, and the scale with the clock marker.
#include "schedulerig.h"
#include "testmain.h"
#include "diskfull.h"

#include "platform/dialogs.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "shell/startup.h"
#include "windows/clearplace.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>

namespace {
// Colour every strip must keep when no image went into it; todaysImages and
// startupLoadsTheDayHidden expect it on each LE not loaded.
constexpr std::uint32_t kGrey = 0xE0E0E0;
// Colour putImage fills the test images with, so a strip wholly of it shows that its image was
// loaded.
constexpr std::uint32_t kRed = 0x0000FF;
// Name of the window's position file, placed in the local folder by ScheduleRig::local; the
// closing tests compare its bytes.
const QString kPositionFile = QStringLiteral("AdressesFenetresStart.ini");

// Counts the list's entries whose text contains part, used on the log's List4 to count how often a
// file was reported; an empty list gives 0.
int reportsIn(const QListWidget *list, const QString &part)
{
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->text().contains(part);
    return n;
}
// Where the window shows for a place asked: there, unless that leaves its Cancel column (the
// stops of its schedules) beyond the screen's right edge (the test's screen is narrower than
// the window); then with the column at that edge.
QPoint withCancelsInReach(const SelectionStart *w, QPoint place)
{
    // Cancel8 is taken as the widget whose right edge ends the Cancel column.
    const QWidget *last = w->Cancel8;
    // Its frame as the placing counts it before the window first maps.
    const int right = last->mapTo(w, QPoint(0, 0)).x() + last->width() + frameMargins(w).left();
    const QRect screen = w->screen()->availableGeometry();
    // Only x is capped, so that x plus that distance stays at most screen.right() + 1; with a
    // screen right of 1279 and a distance of 1400, x can be at most -120, while y is kept as
    // asked.
    return QPoint(std::min(place.x(), screen.right() + 1 - right), place.y());
}
} // namespace

// Runs the schedule window's opening step, Timer1_Timer, and checks the captions, images, height
// and position it leaves.
class OpeningTest : public QObject {
    Q_OBJECT
private slots:
    // Each row sets the given mode's cell in every LE's ModeLE row and names the caption every
    // mode label must show afterwards.
    void modeLabels_data()
    {
        QTest::addColumn<int>("mode"); // -1: no 1 in the row
        QTest::addColumn<QString>("caption");
        // With -1 no cell is set, so the opening step must leave the caption that was there
        // before.
        QTest::newRow("no mode: caption kept") << -1 << "Asym";
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1 Normal") << 1 << "Normal";
        QTest::newRow("2 Symmetric") << 2 << "Sym";
        QTest::newRow("3 Asymmetric") << 3 << "Asym";
        QTest::newRow("4 Planning") << 4 << "Plan";
        QTest::newRow("5 Stop") << 5 << "Stop";
        QTest::newRow("6 collective start") << 6 << "Normal";
        QTest::newRow("7 collective stop") << 7 << "";
    }
    void modeLabels()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        ScheduleRig rig;
        // Every label starts as "Asym", so a caption the step does not write shows up as "Asym".
        for (int j = 0; j < 8; ++j) {
            rig.w->ligne(j).mode->setText(QStringLiteral("Asym"));
            if (mode >= 0)
                M1.ModeLE[std::size_t(j)][std::size_t(mode)] = 1;
        }
        // Started first, so that the check below shows the step stops Timer1 and starts Timer2.
        rig.w->Timer1.start();
        rig.w->Timer1_Timer();
        for (int j = 0; j < 8; ++j)
            QCOMPARE(rig.w->ligne(j).mode->text(), caption);
        QVERIFY(!rig.w->Timer1.isActive());
        QVERIFY(rig.w->Timer2.isActive());
        // The window's height is checked within 15 either way.
        QVERIFY(qAbs(rig.w->hauteur() - 9800) < 15);
    }

    // The day's images go back into the strips of the Normal LEs, and only when the newest
    // LE1 image is of today (3 July 2026).
    void todaysImages_data()
    {
        // File names put into the image folder, and the LE indexes whose strips must show the
        // image afterwards.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<int>>("loaded");
        // One name per LE: LE index j has the suffix j + 2, so _02 is LE1 and _09 is LE8.
        const QStringList today{"03.07.2026_02.bmp", "03.07.2026_03.bmp", "03.07.2026_04.bmp", "03.07.2026_05.bmp",
                                "03.07.2026_06.bmp", "03.07.2026_07.bmp", "03.07.2026_08.bmp", "03.07.2026_09.bmp"};
        // The LEs at 0, 3 and 7 are those whose caption todaysImages sets to "Normal".
        QTest::newRow("today: the Normal LEs") << today << QList<int>{0, 3, 7};
        // mid(1) drops the LE1 image, so nothing is loaded, whatever the other LEs have.
        QTest::newRow("no LE1 image") << today.mid(1) << QList<int>{};
        QTest::newRow("newest LE1 image older") << QStringList{"02.07.2026_02.bmp"} + today.mid(1) << QList<int>{};
        // A LE1 image newer than today's becomes the newest, so the day's images are not loaded.
        QTest::newRow("newest LE1 image after today")
            << QStringList{"04.07.2026_02.bmp"} + today << QList<int>{};
        // An older LE1 image beside today's does not change which one is newest.
        QTest::newRow("an older one too") << QStringList{"02.07.2025_02.bmp"} + today << QList<int>{0, 3, 7};
        // Only LE1's and LE8's images exist, so LE4 keeps its grey strip though it is Normal.
        QTest::newRow("a Normal LE's image missing")
            << QStringList{"03.07.2026_02.bmp", "03.07.2026_09.bmp"} << QList<int>{0, 7};
    }
    void todaysImages()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<int>, loaded);
        ScheduleRig rig;
        for (const QString &f : files)
            rig.putImage(f, kRed);
        // Captions per LE; only indexes 0, 3 and 7 read "Normal".
        const char *modes[8] = {"Normal", "Sym", "Asym", "Normal", "Plan", "Stop", "", "Normal"};
        for (int j = 0; j < 8; ++j)
            rig.w->ligne(j).mode->setText(QString::fromLatin1(modes[j]));
        rig.w->Timer1_Timer();
        for (int j = 0; j < 8; ++j)
            QVERIFY2(allOf(rig.strip(j), loaded.contains(j) ? kRed : kGrey), qPrintable(QString::number(j)));
    }

    // A file under LE2's image name that holds no picture must leave the strip LE2 had drawn,
    // while LE1's good image still loads.
    void unreadableImageLeavesTheDrawing()
    {
        ScheduleRig rig;
        rig.putImage(QStringLiteral("03.07.2026_02.bmp"), kRed);
        QFile bad(ScheduleRig::image(QStringLiteral("03.07.2026_03.bmp")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("BM not a picture");
        bad.close();
        rig.w->ligne(0).mode->setText(QStringLiteral("Normal"));
        rig.w->ligne(1).mode->setText(QStringLiteral("Normal"));
        // Bounds for the asymmetric drawing, so that LE2's strip has something to keep.
        M1.AsymBords[0][1] = 2400;
        M1.AsymBords[1][1] = 3840;
        rig.w->DessineAsymLE(1);
        // Snapshot taken before the opening step, compared with the strip after it.
        const QImage before = rig.strip(1)->image();
        rig.w->Timer1_Timer();
        QVERIFY(allOf(rig.strip(0), kRed));
        QCOMPARE(rig.strip(1)->image(), before);
    }

    // Stored values are 15 times the pixel position: 1500 and 750 give 100 and 50, then capped by
    // withCancelsInReach.
    void storedPositionIsApplied()
    {
        ScheduleRig rig;
        M1.GaucheFenetreStart = 1500;
        M1.HautFenetreStart = 750;
        rig.w->Timer1_Timer();
        QCOMPARE(rig.w->pos(), withCancelsInReach(rig.w, QPoint(100, 50)));
    }

    // A position wholly off every screen opens the window inside the screen; the stored
    // values stay.
    void positionOffEveryScreen_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // Values far beyond any screen in each direction.
        QTest::newRow("far left") << -200000 << 0;
        QTest::newRow("far below") << 0 << 300000;
    }
    void positionOffEveryScreen()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        ScheduleRig rig;
        M1.GaucheFenetreStart = left;
        M1.HautFenetreStart = top;
        rig.w->Timer1_Timer();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Only overlap with the screen is checked, not that the whole frame fits.
        QVERIFY(screen.intersects(rig.w->frameGeometry()));
        // The opening step moves the window but leaves the stored values as they were.
        QCOMPARE(M1.GaucheFenetreStart, left);
        QCOMPARE(M1.HautFenetreStart, top);
    }

    // At startup the window is loaded hidden and the day's strips are filled; the empty file under
    // LE5's name is not an image.
    void startupLoadsTheDayHidden()
    {
        ScheduleRig rig;
        rig.putImage(QStringLiteral("03.07.2026_02.bmp"), kRed);
        rig.putImage(QStringLiteral("03.07.2026_05.bmp"), kRed);
        QFile bad(ScheduleRig::image(QStringLiteral("03.07.2026_06.bmp")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.close();
        // A program just started: no schedule window yet.
        forms().destroyAll();
        rig.w = nullptr;
        startupHooks().loadSelectionStart();
        QVERIFY(forms().isLoaded<SelectionStart>());
        SelectionStart *w = forms().get<SelectionStart>();
        QVERIFY(!w->isVisible());
        QVERIFY(qAbs(w->hauteur() - 9105) < 15);
        for (int j = 0; j < 8; ++j)
            QVERIFY(allOf(w->ligne(j).bande, j == 0 || j == 3 ? kRed : kGrey));
    }
};
ORBELA_TEST(OpeningTest)

class ClosingTest : public QObject {
    Q_OBJECT
private slots:
    void closingStoresThePosition_data()
    {
        QTest::addColumn<QPoint>("at"); // pixels
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QPoint>("back"); // where the opening step shows it again
        // Each value is stored 15 times its pixel value, on its own line ending with a space and
        // CRLF, a non-negative one after a leading space, then four empty CRLF lines.
        QTest::newRow("positive") << QPoint(100, 20) << QByteArray(" 1500 \r\n 300 \r\n\r\n\r\n\r\n\r\n")
                                  << QPoint(100, 20);
        // Partly off the screen: stored as it was, shown again wholly on the screen.
        QTest::newRow("negative") << QPoint(-10, 40) << QByteArray("-150 \r\n 600 \r\n\r\n\r\n\r\n\r\n")
                                  << QPoint(0, 40);
        QTest::newRow("zero") << QPoint(0, 0) << QByteArray(" 0 \r\n 0 \r\n\r\n\r\n\r\n\r\n") << QPoint(0, 0);
    }
    void closingStoresThePosition()
    {
        QFETCH(QPoint, at);
        QFETCH(QByteArray, file);
        QFETCH(QPoint, back);
        ScheduleRig rig;
        rig.w->show();
        rig.w->move(at);
        // The keyboard close runs the closing step, which refuses and hides.
        QVERIFY(!rig.w->close());
        QVERIFY(!rig.w->isVisible());
        QVERIFY(forms().isLoaded<SelectionStart>());
        // The closing step also writes "Quitte" into Label9.
        QCOMPARE(rig.w->Label9->text(), QStringLiteral("Quitte"));
        QCOMPARE(ScheduleRig::bytes(ScheduleRig::local(kPositionFile)), file);
        // An unload is refused the same way, so the window stays loaded.
        QVERIFY(!forms().unload<SelectionStart>());
        QVERIFY(forms().isLoaded<SelectionStart>());
        // Reopened by the opening step, the window comes back there.
        rig.w->move(300, 300);
        rig.w->Timer1_Timer();
        QCOMPARE(rig.w->pos(), withCancelsInReach(rig.w, back));
    }

    // Never shown in this run: the position read at start-up goes back to the file.
    void neverShownWritesBackWhatWasRead()
    {
        // The window is at 0, 0 but never shown, so the values in M1, negative included, are what
        // the file gets.
        ScheduleRig rig;
        M1.GaucheFenetreStart = 3000;
        M1.HautFenetreStart = -45;
        rig.w->move(0, 0);
        QVERIFY(!forms().unload<SelectionStart>());
        QCOMPARE(ScheduleRig::bytes(ScheduleRig::local(kPositionFile)), QByteArray(" 3000 \r\n-45 \r\n\r\n\r\n\r\n\r\n"));
        QCOMPARE(M1.GaucheFenetreStart, 3000);
    }

    // A position file that cannot be written stops nothing and is reported once until
    // it is written again.
    void unwritablePositionFile()
    {
        ScheduleRig rig;
        Log *log = forms().get<Log>();
        const QString path = ScheduleRig::local(kPositionFile);
        // A folder at the file's path makes every write of the file fail.
        QVERIFY(QDir().mkpath(path)); // a folder where the file should be
        rig.w->show();
        QVERIFY(!rig.w->close());
        // A second failing close adds no second report, as the count of 1 shows.
        QVERIFY(!rig.w->close());
        QVERIFY(!rig.w->isVisible());
        QCOMPARE(reportsIn(log->List4, kPositionFile), 1);
        // With the folder gone, the next close writes the file again.
        QVERIFY(QDir(path).removeRecursively());
        QVERIFY(!rig.w->close());
        QVERIFY(!ScheduleRig::bytes(path).isEmpty());
        QVERIFY(QFile::remove(path));
        // A folder again: this failure follows a successful write, so it is reported anew, 2
        // reports in all.
        QVERIFY(QDir().mkpath(path));
        QVERIFY(!rig.w->close());
        QCOMPARE(reportsIn(log->List4, kPositionFile), 2);
    }

    // A hidden program hides the window without its closing step: no position file and Label9
    // unchanged.
    void hiddenProgramWritesNothing()
    {
        ScheduleRig rig;
        rig.w->show();
        settings()->HidenProgram_Click();
        QVERIFY(!rig.w->isVisible());
        QVERIFY(!QFile::exists(ScheduleRig::local(kPositionFile)));
        QCOMPARE(rig.w->Label9->text(), QStringLiteral("Label9"));
    }

    void quitWritesImagesAndPosition()
    {
        ScheduleRig rig;
        // Yes answers Quit's question, so the quit goes on.
        rig.env.dialogs.nextAnswer = Dialogs::Answer::Yes;
        // The end of the program is replaced by a no-op, so the test process keeps running after
        // quitProgram.
        setEndProgram([] {});
        M1.DateDuJour = QStringLiteral("03/07/2026");
        // One image that cannot be written does not stop the quit.
        const QString blocked = ScheduleRig::image(QStringLiteral("03.07.2026_05.bmp"));
        QVERIFY(QDir().mkpath(blocked));
        Log *log = forms().get<Log>();
        rig.w->show();
        rig.w->move(40, 8);
        rig.w->Timer2.start();
        rig.w->Timer4.start();
        rig.w->Timer17.start();
        quitProgram();
        setEndProgram({});
        // The window at 40, 8 pixels is stored as 600 and 120.
        QCOMPARE(ScheduleRig::bytes(ScheduleRig::local(kPositionFile)), QByteArray(" 600 \r\n 120 \r\n\r\n\r\n\r\n\r\n"));
        for (int j = 0; j < 8; ++j)
            QVERIFY(QFileInfo(ScheduleRig::image(QStringLiteral("03.07.2026_0%1.bmp").arg(j + 2))).isFile() == (j != 3));
        QCOMPARE(reportsIn(log->List4, QStringLiteral("03.07.2026_05.bmp")), 1);
        QVERIFY(!rig.w->isVisible());
        QVERIFY(!rig.w->Timer2.isActive());
        QVERIFY(!rig.w->Timer4.isActive());
        QVERIFY(rig.w->Timer17.isActive()); // not among the timers Quit stops
    }

    // On a read-only data folder the end of the program can save neither the strips nor the
    // window's position: the error list goes with the program, so one message lists them
    // all before the end, a strip told once already included.
    void quitTellsWhatItCouldNotSaveBeforeTheEnd_data()
    {
        QTest::addColumn<bool>("byQuit");
        QTest::newRow("Quit") << true;
        QTest::newRow("settings window's end of the program") << false;
    }
    void quitTellsWhatItCouldNotSaveBeforeTheEnd()
    {
        QFETCH(bool, byQuit);
        ScheduleRig rig;
        rig.env.dialogs.nextAnswer = Dialogs::Answer::Yes;
        M1.DateDuJour = QStringLiteral("03/07/2026");
        // -1 stays if the end of the program is never reached.
        qsizetype callsAtTheEnd = -1;
        // Records how many dialogs had been shown when the end ran, proving the list came before
        // it.
        setEndProgram([&] { callsAtTheEnd = rig.env.dialogs.calls.size(); });
        QStringList expected{QStringLiteral("Could not be saved before the program ends:")};
        for (int j = 0; j < 8; ++j)
            expected << QStringLiteral("C:\\Lamps\\Images_Traces\\03.07.2026_0%1.bmp").arg(j + 2);
        expected << QStringLiteral("C:\\Lamps\\AdressesFenetresStart.ini");
        {
            // Both folders are read-only only inside this block, so the files written later in the
            // test are not affected.
            ReadOnlyFolder images(ScheduleRig::image(QString()));
            ReadOnlyFolder folder(ScheduleRig::local(QString()));
            QVERIFY(images.holds() && folder.holds());
            // A strip that failed to save earlier shows no dialog then, but is still listed once
            // in the message at the end.
            QVERIFY(!rig.w->sauverBande(4, ScheduleRig::image(QStringLiteral("03.07.2026_06.bmp"))));
            QCOMPARE(rig.env.dialogs.calls.size(), 0);
            if (byQuit)
                quitProgram();
            else
                programEndedBySettings();
        }
        setEndProgram({});
        // Quit asks its question first.
        const qsizetype list = byQuit ? 1 : 0;
        // Nothing but the list is shown after the question and before the end.
        QCOMPARE(callsAtTheEnd, list + 1);
        QCOMPARE(rig.env.dialogs.calls[list].text, expected.join(QLatin1Char('\n')));
        QCOMPARE(rig.env.dialogs.calls[list].icon, Dialogs::Icon::Warning);
    }

    // Picture11 toggles the debug labels and EtiquettesDebug between 1 and 0; Command1 clears
    // Label9 but leaves Label10.
    void developerLabelsAndEffacer()
    {
        ScheduleRig rig;
        rig.w->show();
        rig.w->Picture11_Click();
        QVERIFY(rig.w->Label88->isVisible());
        QVERIFY(rig.w->Label101->isVisible());
        QCOMPARE(rig.w->EtiquettesDebug, 1);
        rig.w->Picture11_Click();
        QVERIFY(!rig.w->Label88->isVisible());
        QCOMPARE(rig.w->EtiquettesDebug, 0);
        rig.w->Label10->setText(QStringLiteral("05"));
        rig.w->Command1_Click();
        QCOMPARE(rig.w->Label9->text(), QString());
        QCOMPARE(rig.w->Label10->text(), QStringLiteral("05"));
    }

    // ConfigSym shows the symmetric panel and ConfigNormal hides it; one Timer19 step sets
    // Picture10's colour back and stops its own timer.
    void symmetricPanelAndLamp()
    {
        ScheduleRig rig;
        rig.w->show();
        rig.w->ConfigSym();
        QVERIFY(rig.w->Text1->isVisible() && rig.w->Label106->isVisible() && rig.w->Label31->isVisible());
        rig.w->ConfigNormal();
        QVERIFY(!rig.w->Text1->isVisible() && !rig.w->Label20->isVisible());
        rig.w->Picture10->setBackColor(kRed);
        rig.w->Timer19.start();
        rig.w->Timer19_Timer();
        QCOMPARE(rig.w->Picture10->point(60, 60), 0xF0F0F0);
        QVERIFY(!rig.w->Timer19.isActive());
    }
};
ORBELA_TEST(ClosingTest)

class ScaleTest : public QObject {
    Q_OBJECT
private slots:
    // The marker moves 480 per hour, 8 per minute, from 715: 12:00 gives 715 + 5760 = 6475, and
    // 23:59 gives 715 + 1439 × 8 = 12227.
    void clockMarker_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("x");
        QTest::newRow("00:00") << "00:00:00" << 715;
        QTest::newRow("12:00") << "12:00:00" << 6475;
        QTest::newRow("23:59") << "23:59:00" << 12227;
    }
    void clockMarker()
    {
        QFETCH(QString, time);
        QFETCH(int, x);
        ScheduleRig rig;
        M1.HeureDuJour = time;
        // Started first, so the check below shows that one step stops Timer2.
        rig.w->Timer2.start();
        rig.w->Timer2_Timer();
        QVERIFY(!rig.w->Timer2.isActive());
        const Picture *p = rig.w->Picture1;
        // The marker is a vertical line, checked at four heights.
        for (int y : {195, 1200, 3300, 6300})
            QCOMPARE(p->point(x, y), 0xFF0000);
        // 15 to either side is off the line, so the marker is narrower than that.
        QVERIFY(p->point(x - 15, 3300) != 0xFF0000);
        QVERIFY(p->point(x + 15, 3300) != 0xFF0000);
        QCOMPARE(p->point(x + 500, 390), 0xFFA0A0); // the time box
        // The hour lines: dark blue points every 60 twips.
        for (int h : {0, 12, 24})
            QCOMPARE(p->point(720 + 480 * h, 600 + 60 * 50), 0x800000);
        // The step keeps the marker's x in M1.PositionHorloge.
        QCOMPARE(M1.PositionHorloge, x);
    }

    // Moving the mouse over the scale sets the arrow back in place of any other cursor.
    void moveOverTheScaleRestoresTheArrow()
    {
        ScheduleRig rig;
        rig.w->setCursor(Qt::SizeHorCursor);
        emit rig.w->Picture1->mouseMove(0, 0, 300, 300);
        QCOMPARE(rig.w->cursor().shape(), Qt::ArrowCursor);
    }
};
ORBELA_TEST(ScaleTest)

#include "tst_window.moc"
