/*
 * Checks the trace picture's panes: which pane a mouse press picks, each pane's origin and scale,
 * the white grid, pane clears, the menu toggles and layouts, and which LE each pop-up menu item
 * acts on. Most tests build a TraceFixture and drive its picture (pic), pane handler (panes) and
 * menu, reading and setting the shared M1 state: LEEcran holds the picked pane as a zero-based
 * index, while PosTrace and TraceFigee hold each pane's position and frozen flag. Clears run in
 * two steps: a dark blue fill at once, then a timer slot (Timer70 for one pane, Timer71 for all)
 * that paints black and sets positions back to 1. The tests call those timer slots directly
 * instead of waiting for them.
 */
#include "testruncommand.h"
#include "operatorpost.h"
#include "platform/colors.h"
#include "records/datalog2.h"
#include "windows/loghooks.h"
#include "testmain.h"
#include "tracefixture.h"

#include <QRect>
#include <QSignalSpy>
#include <QTest>

// The trace picture itself: grid, clears, picking, the pop-up menu's items and layouts.
class TracePanesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a button code (1 left, 2 right, 4 middle, going by the row names), a press
    // point in twips, the LEEcran expected after the press, and whether the press returns true,
    // which only left presses do here.
    void picksPaneByCell_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("menu");
        QTest::newRow("left on LE6") << 1 << 3000 << 2500 << 5 << true;
        QTest::newRow("right on LE6: no menu") << 2 << 3000 << 2500 << 5 << false;
        QTest::newRow("middle picks nothing") << 4 << 3000 << 2500 << 7 << false;
        QTest::newRow("right of the grid line still LE3") << 1 << 7010 << 100 << 2 << true;
        QTest::newRow("last column LE4") << 1 << 9300 << 100 << 3 << true;
        QTest::newRow("bottom edge row is the lower row") << 1 << 100 << 4214 << 4 << true;
        QTest::newRow("lower right LE8") << 2 << 9000 << 3000 << 7 << false;
        QTest::newRow("origin LE1") << 1 << 0 << 0 << 0 << true;
    }
    void picksPaneByCell()
    {
        QFETCH(int, button);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, picked);
        QFETCH(bool, menu);
        TraceFixture f;
        // A value no pick in these rows produces except LE8's, so the middle-button row shows that
        // LEEcran is left untouched.
        M1.LEEcran = 7;
        // The return value says whether the pop-up menu is to open; the pick itself shows up only
        // in M1.LEEcran.
        QCOMPARE(f.panes.Picture13_MouseDown(button, 1, x, y), menu);
        QCOMPARE(int(M1.LEEcran), picked);
    }

    // Where each LE traces: origins 8 twips right of the grid lines but for LE4 and LE8,
    // the lower row from y 2115; LE1 alone over the whole picture at twice the scale.
    void paneOrigins_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QList<int>>("pane"); // Xo, Yo, Pas, EchelleY, Largeur, PosTraceMax
        const QList<int> xo{0, 2343, 4678, 7005};
        // LEs 1 to 4 take the upper row, 5 to 8 the lower one; e.g. LE6 (le 5) gets Xo xo[1] =
        // 2343 and Yo 2115, with the same step, scale, width and PosTraceMax of 330 in every pane.
        for (int le = 0; le < 8; ++le)
            QTest::addRow("LE%d", le + 1) << le << false << QList<int>{xo[le % 4], le < 4 ? 0 : 2115, 7, 8, 2335, 330};
        // The single screen doubles EchelleY to 16 and widens the pane to 9300 twips, so
        // PosTraceMax grows to 1320, four times the 330 of one pane.
        QTest::newRow("LE1 single screen") << 0 << true << QList<int>{0, 0, 7, 16, 9300, 1320};
        // The single flag only changes LE1's geometry; any other LE keeps its eight-pane values.
        QTest::newRow("LE2 has no single screen") << 1 << true << QList<int>{2343, 0, 7, 8, 2335, 330};
    }
    void paneOrigins()
    {
        QFETCH(int, le);
        QFETCH(bool, single);
        QFETCH(QList<int>, pane);
        const panes::PanneauTrace g = panes::panneauTrace(le, single);
        // All six fields go into one list so that a failure prints the whole set at once.
        QCOMPARE((QList<int>{g.Xo, g.Yo, g.Pas, g.EchelleY, g.Largeur, g.PosTraceMax}), pane);
    }

    void gridIsWhiteAndOnlyInEightPanes()
    {
        TraceFixture f;
        QCOMPARE(f.at(1000, kGridLineY), int(vb::White));
        for (int x : kGridLinesX) {
            QCOMPARE(f.at(x, 1000), int(vb::White));
            QCOMPARE(f.at(x, 3000), int(vb::White));
        }
        // Away from the grid lines the fresh picture is black.
        QCOMPARE(f.at(1000, 1000), int(vb::Black));

        f.menu.mnuMonoEcran->trigger();
        // Finishes the delayed clear that the layout switch started, so the probes see the final
        // picture.
        f.panes.Timer71_Timer();
        QCOMPARE(f.at(1000, kGridLineY), int(vb::Black));
        QCOMPARE(f.at(4670, 1000), int(vb::Black));
        M1.LEEcran = 2;
        // In the single screen, clearing a pane does not bring back the column grid line at 4670.
        f.panes.ColorRetard();
        QCOMPARE(f.at(4670, 1000), int(vb::Black));
    }

    // Each pane's clear rectangle, edges included: the upper row to y 2107, the lower row
    // from it; LE5's stops at the grid line, the others reach 8 twips past theirs.
    void clearOfEachPane_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<QRect>("area"); // left, top, right, bottom in twips
        // The upper row ends at 2107 and the lower starts there; LE5's right edge is 2335, the
        // others run 8 twips past their grid line, e.g. LE1 to 2343.
        const std::array<std::array<int, 4>, 8> rects{{{0, 0, 2343, 2107},
                                                       {2343, 0, 4678, 2107},
                                                       {4678, 0, 7013, 2107},
                                                       {7005, 0, 9340, 2107},
                                                       {0, 2107, 2335, 4214},
                                                       {2343, 2107, 4678, 4214},
                                                       {4678, 2107, 7013, 4214},
                                                       {7005, 2107, 9340, 4214}}};
        for (int le = 0; le < 8; ++le) {
            const auto &r = rects[std::size_t(le)];
            QTest::addRow("LE%d", le + 1) << le << QRect(QPoint(r[0], r[1]), QPoint(r[2], r[3]));
        }
    }
    void clearOfEachPane()
    {
        QFETCH(int, le);
        QFETCH(QRect, area);
        TraceFixture f;
        // The red fill makes any spot the clear misses show up.
        f.pic.box(0, 0, 9340, 4214, vb::Red, true);
        M1.LEEcran = u8(le);
        f.panes.ColorRetard();
        // Four probes 60 twips inside the corners must all be black after the clear.
        for (const QPoint &p : {area.topLeft() + QPoint(60, 60), area.bottomRight() - QPoint(60, 60),
                                QPoint(area.left() + 60, area.bottom() - 60), QPoint(area.right() - 60, area.top() + 60)})
            QCOMPARE(f.at(p.x(), p.y()), int(vb::Black));
        const int midX = area.center().x();
        const int midY = area.center().y();
        // Probes 75 twips outside each edge must still be red; an edge on the picture border (left
        // 0, top 0, right 9340, bottom 4214) has nothing beyond it, so its probe is skipped, e.g.
        // LE1 checks only its right and bottom.
        if (area.left() > 0)
            QCOMPARE(f.at(area.left() - 75, midY), int(vb::Red));
        if (area.right() < 9340)
            QCOMPARE(f.at(area.right() + 75, midY), int(vb::Red));
        if (area.top() > 0)
            QCOMPARE(f.at(midX, area.top() - 75), int(vb::Red));
        if (area.bottom() < 4214)
            QCOMPARE(f.at(midX, area.bottom() + 75), int(vb::Red));
    }

    void colorRetardClearsOnlyThePickedPane()
    {
        TraceFixture f;
        f.pic.box(0, 0, 9340, 4214, vb::Red, true);
        M1.LEEcran = 2; // LE3
        M1.PosTrace[2] = 200;
        M1.TraceFigee[2] = 1;
        f.panes.ColorRetard();
        // ColorRetard sets the position back to the pane's start but leaves the frozen flag as it
        // was.
        QCOMPARE(M1.PosTrace[2], 1);
        QCOMPARE(int(M1.TraceFigee[2]), 1);
        QCOMPARE(f.at(5500, 1000), int(vb::Black));
        // It also blanks LE4's first columns up to 7013; the grid line at 7005 comes back.
        QCOMPARE(f.at(7005, 1000), int(vb::White));
        QCOMPARE(f.at(7020, 1000), int(vb::Red));
        QCOMPARE(f.at(4670, 1000), int(vb::White));
        // Left of LE3's pane, past the grid line at 4670, the red survives.
        QCOMPARE(f.at(4600, 1000), int(vb::Red));
        QCOMPARE(f.at(5500, 2000), int(vb::Black));
        // The clear stops at the row boundary of 2107, so the lower row stays red.
        QCOMPARE(f.at(5500, 2300), int(vb::Red));
        QCOMPARE(f.at(5500, kGridLineY), int(vb::White));

        // No pane: nothing cleared, the grid drawn all the same.
        f.pic.box(0, 0, 9340, 4214, vb::Red, true);
        // 9 is outside the eight panes 0 to 7.
        M1.LEEcran = 9;
        f.panes.ColorRetard();
        QCOMPARE(f.at(5500, 1000), int(vb::Red));
        QCOMPARE(f.at(4670, 1000), int(vb::White));
    }

    void clearScreenIsBlueThenBlack()
    {
        TraceFixture f;
        // A right press picks LE6 and returns false; the menu item is then triggered directly.
        QVERIFY(!f.panes.Picture13_MouseDown(2, 0, 3000, 3000)); // LE6, right button
        M1.TraceFigee[5] = 1;
        M1.FigerTrace = 1;
        f.menu.mnuFrozen->setChecked(true);
        M1.PosTrace[5] = 90;
        f.menu.mnuClearScreen->trigger();
        // Only the picked pane (LE6, lower row) turns dark blue; LE2 above it stays black.
        QCOMPARE(f.at(3000, 3000), kDarkBlueFill);
        QCOMPARE(f.at(3000, 1000), int(vb::Black));
        QCOMPARE(M1.PosTrace[5], 1);
        QVERIFY(!f.menu.mnuFrozen->isChecked());
        QCOMPARE(int(M1.TraceFigee[5]), 1); // blank and still frozen
        QCOMPARE(int(M1.FigerTrace), 1);
        // The second half of the clear waits on Timer70's 200 ms shot.
        QVERIFY(f.panes.Timer70.isActive());
        QCOMPARE(f.panes.Timer70.interval(), 200);

        // A frame in between moves the position; the delayed clear sets it back.
        M1.PosTrace[5] = 3;
        f.panes.Timer70_Timer();
        QVERIFY(!f.panes.Timer70.isActive());
        QCOMPARE(f.at(3000, 3000), int(vb::Black));
        QCOMPARE(M1.PosTrace[5], 1);

        // The next Frozen click releases: the toggle state was still on.
        f.menu.mnuFrozen->trigger();
        QCOMPARE(int(M1.TraceFigee[5]), 0);
        QCOMPARE(int(M1.FigerTrace), 0);
    }

    // Clear Screen All fills the whole picture dark blue around the grid, sets every position to 1
    // and unfreezes every pane, but leaves FigerTrace set; Timer71, at 300 ms, then paints black.
    void clearScreenAllRestartsEveryPane()
    {
        TraceFixture f;
        for (int i = 0; i < 8; ++i)
            M1.PosTrace[i] = 50 + i;
        M1.TraceFigee[3] = 1;
        M1.FigerTrace = 1;
        f.menu.mnuClearScreenAll->trigger();
        QCOMPARE(f.at(100, 100), kDarkBlueFill);
        QCOMPARE(f.at(9000, 4200), kDarkBlueFill);
        QCOMPARE(f.at(4670, 3000), int(vb::White));
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(M1.PosTrace[i], 1);
            QCOMPARE(int(M1.TraceFigee[i]), 0);
        }
        QCOMPARE(int(M1.FigerTrace), 1);
        QVERIFY(f.panes.Timer71.isActive());
        QCOMPARE(f.panes.Timer71.interval(), 300);
        M1.PosTrace[0] = 4;
        // The timer sets LE1's position back to 1 again, undoing the frame in between.
        f.panes.Timer71_Timer();
        QVERIFY(!f.panes.Timer71.isActive());
        QCOMPARE(f.at(100, 100), int(vb::Black));
        QCOMPARE(f.at(4670, 3000), int(vb::White));
        QCOMPARE(M1.PosTrace[0], 1);

        // The toggle stayed on: the next click freezes nothing, the one after freezes.
        QVERIFY(!f.panes.Picture13_MouseDown(2, 0, 3000, 1000)); // LE2
        f.menu.mnuFrozen->trigger();
        QCOMPARE(int(M1.TraceFigee[1]), 0);
        f.menu.mnuFrozen->trigger();
        QCOMPARE(int(M1.TraceFigee[1]), 1);
        QVERIFY(f.menu.mnuFrozen->isChecked());
    }

    // The Frozen check is one toggle shared by all panes: after freezing LE2, picking LE3 and
    // clicking again only unchecks it, leaving LE2 frozen, and a third click freezes LE3.
    void frozenToggleActsOnThePickedPane()
    {
        TraceFixture f;
        QVERIFY(!f.panes.Picture13_MouseDown(2, 0, 3000, 1000)); // LE2
        f.menu.mnuFrozen->trigger();
        QCOMPARE(int(M1.TraceFigee[1]), 1);
        QVERIFY(f.menu.mnuFrozen->isChecked());
        QVERIFY(!f.panes.Picture13_MouseDown(2, 0, 5000, 1000)); // LE3
        f.menu.mnuFrozen->trigger();
        QCOMPARE(int(M1.TraceFigee[1]), 1);
        QCOMPARE(int(M1.TraceFigee[2]), 0);
        QVERIFY(!f.menu.mnuFrozen->isChecked());
        f.menu.mnuFrozen->trigger();
        QCOMPARE(int(M1.TraceFigee[2]), 1);
    }

    void toggles()
    {
        TraceFixture f;
        // Start-up checked Scroll with ScrollArrete 0.
        f.menu.mnuScroll->trigger();
        QVERIFY(!f.panes.scrollChecked());
        QCOMPARE(int(M1.ScrollArrete), 1);
        f.menu.mnuScroll->trigger();
        QVERIFY(f.panes.scrollChecked());
        QCOMPARE(int(M1.ScrollArrete), 0);

        // Auto-Save only marks itself: it saves nothing and nothing reads its mark.
        f.menu.mnuAutoSaveScreen->trigger();
        QVERIFY(f.menu.mnuAutoSaveScreen->isChecked());
        f.menu.mnuAutoSaveScreen->trigger();
        QVERIFY(!f.menu.mnuAutoSaveScreen->isChecked());

        // Trace SHT takes the LE selected in the table, not the picked pane, and keeps it.
        M1.NumLESel = 4;
        M1.LEEcran = 6;
        f.menu.mnuTraceSHT->trigger();
        QCOMPARE(int(M1.LETraceSHT), 4);
        QVERIFY(f.menu.mnuTraceSHT->isChecked());
        M1.NumLESel = 2;
        QCOMPARE(int(M1.LETraceSHT), 4);
        f.menu.mnuTraceSHT->trigger();
        QCOMPARE(int(M1.LETraceSHT), 0);
        // Turning Trace SHT off also clears TraceSHTActive.
        QCOMPARE(int(M1.TraceSHTActive), 0);
        QVERIFY(!f.menu.mnuTraceSHT->isChecked());
    }

    void layoutItems_data()
    {
        QTest::addColumn<bool>("single");
        QTest::newRow("single screen") << true;
        QTest::newRow("eight panes") << false;
    }
    // Switching the layout acts like Clear Screen All in either direction: every position goes
    // back to 1, every pane unfreezes and Frozen is unchecked.
    void layoutItems()
    {
        QFETCH(bool, single);
        TraceFixture f;
        for (int i = 0; i < 8; ++i) {
            M1.PosTrace[i] = 100;
            M1.TraceFigee[i] = 1;
        }
        // Checked beforehand so the switch is seen to uncheck it.
        f.menu.mnuFrozen->setChecked(true);
        (single ? f.menu.mnuMonoEcran : f.menu.mnuMultiEcran)->trigger();
        QCOMPARE(f.menu.mnuMonoEcran->isChecked(), single);
        QCOMPARE(f.menu.mnuMultiEcran->isChecked(), !single);
        QCOMPARE(f.panes.singleScreen(), single);
        QCOMPARE(f.at(1000, 1000), kDarkBlueFill);
        // x 2335 lies on the first column's grid line in eight panes but inside LE1's area in the
        // single screen.
        QCOMPARE(f.at(2335, 1000), int(single ? kDarkBlueFill : vb::White));
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(M1.PosTrace[i], 1);
            QCOMPARE(int(M1.TraceFigee[i]), 0);
            // The rest boxes show for all eight LEs in eight panes, and only LE1's in the single
            // screen.
            QCOMPARE(f.restBoxShown[std::size_t(i)], int(!single || i == 0));
        }
        QVERIFY(!f.menu.mnuFrozen->isChecked());
        // Clear Screen is hidden in the single screen, where Clear Screen All already covers LE1's
        // only pane.
        QCOMPARE(f.menu.mnuClearScreen->isVisible(), !single);
        QVERIFY(f.panes.Timer71.isActive());
        f.panes.Timer71_Timer();
        QCOMPARE(f.at(1000, 1000), int(vb::Black));
        QCOMPARE(f.at(2335, 1000), int(single ? vb::Black : vb::White));
    }

    void leftClickOpensTheMenu()
    {
        TraceFixture f;
        f.pic.show();
        // Real mouse events need the widget on screen; twipsPoint turns twips into widget pixels.
        QVERIFY(QTest::qWaitForWindowExposed(&f.pic));
        QSignalSpy shown(f.menu.mnuFonctions.data(), &QMenu::aboutToShow);
        QTest::mouseClick(&f.pic, Qt::RightButton, {}, twipsPoint(3000, 2500));
        QCOMPARE(int(M1.LEEcran), 5);
        // The right click still picks LE6, but the aboutToShow spy shows no menu.
        QCOMPARE(shown.count(), 0);
        QTest::mouseClick(&f.pic, Qt::LeftButton, {}, twipsPoint(5000, 100));
        QCOMPARE(int(M1.LEEcran), 2);
        QCOMPARE(shown.count(), 1);
        // Closes the menu so it does not stay open after the test.
        f.menu.mnuFonctions->close();
    }

    // Stop LE acts on the picked pane's LE, whatever its port or phase.
    void stopLEStopsThePickedPanesLE()
    {
        TraceFixture f;
        M1.PhaseLE[5] = 5;
        TestRunCommand::set(5, 1);
        TestRunCommand::set(4, 1);
        // The left press picks LE6 (index 5) and returns true; LE5's command is set as well to
        // show it is left alone.
        QVERIFY(f.panes.Picture13_MouseDown(1, 0, 3000, 2500));
        f.menu.mnuStopLEx->trigger();
        // Stop writes command 2 for LE6 only; LE5 keeps 1.
        QCOMPARE(M1.CdeMarcheLE[5], u8(2));
        QCOMPARE(M1.CdeMarcheLE[4], u8(1));
    }

    // A left press on LE6's pane; before an item is chosen (or, for the Datalogger, before its
    // window reads its LE), LE5's trace reaches its pane's right edge on the real frame
    // handler's path, and in some rows a start of LE5 shows LE5's pane. The items still act on LE6.
    void menuActsOnThePanePressedWhileTracesRun_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("startShowsLE5");
        QTest::newRow("Stop LE") << "stop" << false;
        QTest::newRow("Datalogger") << "datalogger" << false;
        QTest::newRow("Stop LE, LE5 started meanwhile") << "stop" << true;
        QTest::newRow("Datalogger, LE5 started meanwhile") << "datalogger" << true;
        QTest::newRow("Frozen") << "frozen" << false;
        QTest::newRow("Frozen, LE5 started meanwhile") << "frozen" << true;
        QTest::newRow("Clear Screen") << "clear" << false;
        QTest::newRow("Clear Screen, LE5 started meanwhile") << "clear" << true;
    }
    // Uses a full OperatorPost and the global tracePanes() instead of a fixture, so frames go
    // through p.etat as in the running program.
    void menuActsOnThePanePressedWhileTracesRun()
    {
        QFETCH(QString, item);
        QFETCH(bool, startShowsLE5);
        const int le5 = 4, le6 = 5;
        OperatorPost p;
        p.linkLE(le5, 5);
        p.linkLE(le6, 5);
        TestRunCommand::set(le5, 1);
        TestRunCommand::set(le6, 1);
        p.log->mnuScroll->setChecked(true);
        // The press picks LE6; each item below must still act on it after LE5's frames change the
        // picture.
        QVERIFY(tracePanes().Picture13_MouseDown(1, 0, 3000, 2500));
        if (item == QLatin1String("datalogger"))
            p.log->mnuDatalogger->trigger();
        // One past PosTraceMax (330 + 1 = 331), so the next frame wraps LE5's trace back to the
        // start, as checked just below.
        M1.PosTrace[le5] = panes::panneauTrace(le5, false).PosTraceMax + 1;
        p.etat(le5, 5);
        QCOMPARE(M1.PosTrace[le5], 1);
        if (startShowsLE5) {
            // What every start routine does: it shows the started LE's pane.
            M1.LEEcran = u8(le5);
            tracePanes().ColorRetard();
        }
        if (item == QLatin1String("stop")) {
            p.log->mnuStopLEx->trigger();
            p.etat(le5, 5);
            p.etat(le6, 5);
            // After the stop, LE6's reply shows 2 in its third value, while LE5's stays 1.
            QCOMPARE(p.reponse(le6).value(2), 2);
            QCOMPARE(p.reponse(le5).value(2), 1);
        } else if (item == QLatin1String("frozen")) {
            p.log->mnuFrozen->trigger();
            QCOMPARE(int(M1.TraceFigee[le6]), 1);
            QCOMPARE(int(M1.TraceFigee[le5]), 0);
        } else if (item == QLatin1String("clear")) {
            M1.PosTrace[le5] = 40;
            M1.PosTrace[le6] = 50;
            p.log->mnuClearScreen->trigger();
            QCOMPARE(M1.PosTrace[le6], 1);
            // Only LE6's position resets; LE5's 40 is kept even when LE5's pane was shown last.
            QCOMPARE(M1.PosTrace[le5], 40);
        } else {
            Datalog2 *w = forms().get<Datalog2>();
            // The timer slot makes the Datalogger window read its LE, which must be LE6's index 5,
            // shown as LE-6.
            w->Timer4_Timer();
            QCOMPARE(w->Label15->text(), QStringLiteral("LE-6"));
            QCOMPARE(w->leFenetre(), le6);
        }
    }

    // The pane menu's items on LE1's and LE8's panes, pressed at their far corners: each acts
    // on that LE alone.
    void paneItemsOfLE1AndLE8_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<QPoint>("press"); // twips
        QTest::addColumn<QString>("item");
        // Presses near the far corners, 10 twips in from LE1's top left and near LE8's bottom
        // right, pick those panes.
        const std::pair<int, QPoint> panes[] = {{0, {10, 10}}, {7, {9330, 4200}}};
        for (const auto &[le, press] : panes)
            for (const char *item : {"Frozen", "Clear Screen", "Stop LE"})
                QTest::addRow("%s on LE%d's pane", item, le + 1) << le << press << QString(item);
    }
    void paneItemsOfLE1AndLE8()
    {
        QFETCH(int, le);
        QFETCH(QPoint, press);
        QFETCH(QString, item);
        TraceFixture f;
        // The pane diagonally opposite: LE8 for LE1 and LE1 for LE8, used to show the item leaves
        // the other LE alone.
        const auto other = std::size_t(7 - le);
        const auto j = std::size_t(le);
        for (int i = 0; i < 8; ++i) {
            M1.PosTrace[i] = 50;
            TestRunCommand::set(i, 1);
        }
        QVERIFY(f.panes.Picture13_MouseDown(1, 0, press.x(), press.y()));
        QCOMPARE(int(M1.LEEcran), le);
        const panes::PanneauTrace g = panes::panneauTrace(le, false);
        if (item == QLatin1String("Frozen")) {
            f.menu.mnuFrozen->trigger();
            QCOMPARE(int(M1.TraceFigee[j]), 1);
            QCOMPARE(int(M1.TraceFigee[other]), 0);
        } else if (item == QLatin1String("Clear Screen")) {
            f.menu.mnuClearScreen->trigger();
            QCOMPARE(M1.PosTrace[j], 1);
            QCOMPARE(M1.PosTrace[other], 50);
            // Probes 1000 twips inside each pane's origin: the cleared pane is dark blue, the
            // other still black.
            QCOMPARE(f.at(g.Xo + 1000, g.Yo + 1000), kDarkBlueFill);
            const panes::PanneauTrace o = panes::panneauTrace(int(other), false);
            QCOMPARE(f.at(o.Xo + 1000, o.Yo + 1000), int(vb::Black));
        } else {
            f.menu.mnuStopLEx->trigger();
            QCOMPARE(M1.CdeMarcheLE[j], u8(2));
            QCOMPARE(M1.CdeMarcheLE[other], u8(1));
        }
    }

    void menuCaptionsInOrder()
    {
        TraceFixture f;
        QStringList captions;
        // Separators are recorded as "-" so the layout of groups is compared as well.
        for (QAction *a : f.menu.mnuFonctions->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        const QStringList expected{"Scroll", "Auto-Save (Out of screen)", "Frozen (Figer)", "Trace SHT", "-",
                                   "Clear Screen", "Clear Screen All", "-", "Multi-Screen  (LE-1 to 8)",
                                   "Single Screen (LE-1 Only)", "-", "Datalogger", "-", "Stop LE", "-",
                                   "Erase (List error)", "Cancel"};
        QCOMPARE(captions, expected);
        QCOMPARE(f.menu.mnuFonctions->title(), QStringLiteral("Functions"));
    }
};

ORBELA_TEST(TracePanesTest)
#include "tst_tracepanes.moc"
