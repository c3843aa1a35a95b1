// Where the schedule window and the timed-run window show: the schedule window at its stored
// place on its first showing of a run, by every road that shows it, and neither of them over
// what the operator must reach on the main window to stop.
#include "operatorclick.h"
#include "platform/twips.h"
#include "runnerrig.h"
#include "schedule/collective.h"
#include "schedule/operationduration.h"
#include "schedule/runmode.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "state/mainview.h"
#include "windows/clearplace.h"
#include "testmain.h"

#include <QTest>

#include <algorithm>

namespace {
// The controls a covering window hid from the operator in the field: Connect/Disconnect,
// "Stop All LE" and the eight LE names (the run-mode menu's Stop opens from a name).
QStringList coveredControls(const QWidget *w, const Log *log)
{
    std::vector<const QWidget *> controls{log->ActiveDesactiveRS232, log->StoptAllLE};
    controls.insert(controls.end(), log->Label26.begin(), log->Label26.end());
    QStringList covered;
    for (const QWidget *c : controls)
        if (w->frameGeometry().intersects(QRect(c->mapToGlobal(QPoint(0, 0)), c->size())))
            covered << c->property("text").toString();
    return covered;
}

// Over the main window's lower right part, clear of its stop controls, names and trace panes,
// with room for the timed-run window on the test's screen.
const QPoint kClearPlace(500, 590);

// The main window as the operator has it: shown, centred on the screen.
Log *shownMainWindow()
{
    Log *log = forms().get<Log>();
    log->show();
    return QTest::qWaitForWindowExposed(log) ? log : nullptr;
}
} // namespace

class SchedulePlaceTest : public QObject {
    Q_OBJECT
private slots:
    // A main window centred on a 1280 x 1024 screen: its "File" menu, its three buttons and the
    // name column, as pixels on the screen.
    void nearestFreePlace_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        const QRect large(0, 0, 1280, 1024);
        QTest::newRow("a place that leaves them free is kept") << QRect(270, 400, 1001, 620) << large
                                                               << QPoint(270, 400);
        // Stored on a larger screen: its Start and Cancel column lay beyond this one's edge.
        QTest::newRow("a free place partly off the screen: the nearest wholly on it")
            << QRect(600, 400, 1001, 620) << large << QPoint(279, 400);
        QTest::newRow("from below a larger screen: up onto it, still free")
            << QRect(300, 900, 1001, 620) << large << QPoint(279, 404);
        QTest::newRow("the fresh 0, 0: right of the names, below the buttons")
            << QRect(0, 0, 1001, 620) << large << QPoint(250, 217);
        QTest::newRow("a small window over Stop All LE: just below it") << QRect(400, 100, 300, 200) << large
                                                                     << QPoint(400, 217);
        QTest::newRow("no free place wholly on a small screen: free, its title bar on it")
            << QRect(0, 0, 1001, 620) << QRect(0, 0, 1024, 768) << QPoint(250, 217);
    }
    void nearestFreePlace()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        std::vector<QRect> keepFree{QRect(201, 148, 40, 20), QRect(209, 176, 145, 41), QRect(369, 176, 97, 41),
                                    QRect(473, 176, 97, 41)};
        for (int i = 0; i < 8; ++i)
            keepFree.emplace_back(209, 248 + 16 * i, 41, 17);
        const QPoint place = placeClearOf(wanted, keepFree, screen);
        QCOMPARE(place, expected);
        for (const QRect &r : keepFree)
            QVERIFY(!QRect(place, wanted.size()).intersects(r));
    }

    void firstShowing_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("storedClear"); // else the fresh 0, 0, over the main window's corner
        for (const char *road : {"START", "Start All LE", "Stop", "normal"}) {
            QTest::addRow("%s, the fresh 0, 0", road) << road << false;
            QTest::addRow("%s, a stored place clear of the controls", road) << road << true;
        }
    }
    void firstShowing()
    {
        QFETCH(QString, road);
        QFETCH(bool, storedClear);
        RunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 30, 0)), [] { wireProgram(forms().get<Log>()); });
        Log *log = shownMainWindow();
        QVERIFY(log);
        log->Timer8_Timer();
        // Clear: right of "Stop All LE", the rightmost of them, level with the main window's top.
        const QPoint stored = storedClear ? QPoint(pxToTwips(log->StoptAllLE->mapToGlobal(QPoint(0, 0)).x() +
                                                             log->StoptAllLE->width()),
                                                   pxToTwips(log->y()))
                                          : QPoint(0, 0);
        M1.GaucheFenetreStart = stored.x();
        M1.HautFenetreStart = stored.y();
        SelectionStart *w = forms().get<SelectionStart>();
        QVERIFY(!w->isVisible());
        if (road == QLatin1String("START")) {
            log->StartAllLE->click();
            OperationDuration *d = forms().get<OperationDuration>();
            d->Timer1_Timer();
            d->Text1->setText(QStringLiteral("1"));
            d->Text2->setText(QStringLiteral("00"));
            d->STARTLEOpDuration->click();
        } else if (road == QLatin1String("Start All LE")) {
            asOperatorClick([](const OperatorStart &start) { MListeStartAllLE_Click(start); });
        } else {
            M1.NumLESel = 2;
            MListeMode_Click(road == QLatin1String("Stop") ? 5 : 1);
        }
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(coveredControls(w, log), QStringList());
        // The window's frame, as the opening step places it on the other roads: at the stored
        // place where that shows its Cancel column on the screen (the test's screen is narrower
        // than the window), else where it does.
        const QRect cancels = QRect(w->Cancel1->mapTo(w, QPoint(0, 0)), w->Cancel1->size())
                                  .united(QRect(w->Cancel8->mapTo(w, QPoint(0, 0)), w->Cancel8->size()))
                                  .translated(w->geometry().topLeft() - w->frameGeometry().topLeft());
        const QRect screen = w->screen()->availableGeometry();
        QVERIFY2(screen.contains(cancels.translated(w->frameGeometry().topLeft())), "its Cancel column off the screen");
        if (storedClear && screen.contains(cancels.translated(twipsPoint(stored.x(), stored.y()))))
            QCOMPARE(w->frameGeometry().topLeft(), twipsPoint(stored.x(), stored.y()));
        if (road == QLatin1String("normal")) {
            // The opening step, 100 ms later, places it again at its full height.
            const QPoint first = w->frameGeometry().topLeft();
            w->Timer1_Timer();
            QCOMPARE(coveredControls(w, log), QStringList());
            QCOMPARE(w->frameGeometry().topLeft(), first);
        }
        w->hide();
        log->hide();
    }

    // The timed-run window, kept above every window: for "LE-All" at the centre of the main
    // window; for one LE beside that LE's row of the schedule window: LE1's where the operator
    // dragged the schedule window so that this place lies over "Stop All LE", LE8's where it
    // is clear.
    void operationDurationWindow_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("LE-All, from Start All LE") << 8;
        QTest::newRow("LE1, from the strip pop-up") << 0;
        QTest::newRow("LE8, from the strip pop-up") << 7;
    }
    void operationDurationWindow()
    {
        QFETCH(int, slot);
        RunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 30, 0)), [] { wireProgram(forms().get<Log>()); });
        Log *log = shownMainWindow();
        QVERIFY(log);
        SelectionStart *s = forms().get<SelectionStart>();
        if (slot == 8) {
            log->StartAllLE->click();
        } else {
            s->show();
            QVERIFY(QTest::qWaitForWindowExposed(s));
            // Dragged so that the LE's place beside it is "Stop All LE"'s own, or, for LE8, a
            // place clear of every control on the screen.
            const QPoint place = slot == 0 ? log->StoptAllLE->mapToGlobal(QPoint(0, 0)) : kClearPlace;
            s->move(place - QPoint(s->Picture1->width() / 2, s->Picture1->y() + twipsToPx(1550 + slot * 720)));
            rig.armer(slot, QStringLiteral("Normal"));
            M1.LEDuree = u8(slot);
            s->Timer3_Timer();
            QVERIFY(s->mnuOperationDuration->isEnabled());
            s->mnuOperationDuration->trigger();
        }
        OperationDuration *d = forms().get<OperationDuration>();
        d->Timer1_Timer();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCOMPARE(coveredControls(d, log), QStringList());
        // Kept above every window: clear of the trace panes too.
        for (const QRect &pane : mainView().paneRects())
            QVERIFY2(!d->frameGeometry().intersects(pane), "over a trace pane");
        if (slot == 8) {
            // At the centre of the main window where that leaves the trace panes free.
            const QRect main = log->frameGeometry();
            const QRect centre(QPoint(main.left() + main.width() / 2 - twipsToPx(1605),
                                      main.top() + main.height() / 2 - twipsToPx(1132)),
                               d->frameGeometry().size());
            const auto panes = mainView().paneRects();
            if (std::none_of(panes.begin(), panes.end(), [&](const QRect &r) { return r.intersects(centre); }))
                QCOMPARE(d->frameGeometry().topLeft(), centre.topLeft());
        } else if (slot == 7) {
            QCOMPARE(d->frameGeometry().topLeft(), kClearPlace);
        }
        forms().unload<OperationDuration>();
        s->hide();
        log->hide();
    }
};
ORBELA_TEST(SchedulePlaceTest)

#include "tst_scheduleplace.moc"
