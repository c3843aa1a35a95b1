// The placing of a window the program shows by itself, around every control the main window
// keeps free (the File menu, Connect/Disconnect, Start All LE, Stop All LE and the eight LE
// names), coming at it from every side, on screens of several sizes: the place found covers
// none of them and no free place lies nearer to the one asked.
#include "platform/twips.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "state/mainview.h"
#include "testenv.h"
#include "testmain.h"
#include "windows/clearplace.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace {
// What the operator must reach, read from the main window's controls as they stand on the screen.
std::vector<QRect> controlsOnScreen(const Log *log)
{
    const QRect file = log->MenuBar->actionGeometry(log->mnuFile->menuAction());
    std::vector<QRect> out{file.translated(log->MenuBar->mapToGlobal(QPoint(0, 0)))};
    const auto add = [&out](const QWidget *w) { out.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    add(log->ActiveDesactiveRS232);
    add(log->StartAllLE);
    add(log->StoptAllLE);
    for (const QLabel *name : log->Label26)
        add(name);
    return out;
}

QStringList controlNames()
{
    QStringList n{"File", "Connect/Disconnect", "Start All LE", "Stop All LE"};
    for (int i = 1; i <= 8; ++i)
        n << QStringLiteral("LE%1's name").arg(i);
    return n;
}

qint64 distance2(QPoint a, QPoint b)
{
    const qint64 dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// The nearest place to `wanted` for a frame of its size wholly on `screen` that covers none of
// `controls`: for each row of the screen, the free columns nearest to the one asked.
std::optional<QPoint> nearestFreePlace(const QRect &wanted, const std::vector<QRect> &controls, const QRect &screen)
{
    const int w = wanted.width(), h = wanted.height();
    const int xMin = screen.left(), xMax = screen.right() - w + 1;
    const int yMin = screen.top(), yMax = screen.bottom() - h + 1;
    std::optional<QPoint> best;
    for (int y = yMin; y <= yMax; ++y) {
        // The columns where a frame at this row covers a control.
        std::vector<std::pair<int, int>> blocked;
        for (const QRect &c : controls)
            if (y <= c.bottom() && y + h - 1 >= c.top())
                blocked.emplace_back(c.left() - w + 1, c.right());
        std::sort(blocked.begin(), blocked.end());
        std::vector<int> free{std::clamp(wanted.left(), xMin, xMax)};
        for (const auto &[from, to] : blocked)
            free.insert(free.end(), {from - 1, to + 1});
        for (int x : free) {
            if (x < xMin || x > xMax)
                continue;
            const bool covers = std::any_of(blocked.begin(), blocked.end(), [x](const auto &b) {
                return x >= b.first && x <= b.second;
            });
            if (!covers && (!best || distance2({x, y}, wanted.topLeft()) < distance2(*best, wanted.topLeft())))
                best = QPoint(x, y);
        }
    }
    return best;
}
} // namespace

class ClearPlaceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    Log *log = nullptr;

    // A screen of that size with the main window centred on it, as it shows; an empty size:
    // the screen just holds the main window.
    QRect screenAround(QSize size) const
    {
        QRect s = log->frameGeometry();
        if (!size.isEmpty()) {
            s.setSize(size);
            s.moveCenter(log->frameGeometry().center());
        }
        return s;
    }
    static QString screenName(QSize size)
    {
        return size.isEmpty() ? QStringLiteral("a screen just holding the main window")
                              : QStringLiteral("a %1 x %2 screen").arg(size.width()).arg(size.height());
    }
    // The place found for `wanted`: wholly on the screen, over none of the controls, and no
    // such place nearer to the one asked.
    void placedNearestAndFree(const QRect &wanted, const QRect &screen) const
    {
        const std::vector<QRect> controls = controlsOnScreen(log);
        QVERIFY(screen.contains(log->frameGeometry()));
        const QPoint place = placeClearOf(wanted, mainView().alwaysReachable(), screen);
        const QRect frame(place, wanted.size());
        for (std::size_t k = 0; k < controls.size(); ++k)
            QVERIFY2(!frame.intersects(controls[k]), qPrintable(controlNames()[int(k)] + QStringLiteral(" covered")));
        QVERIFY2(screen.contains(frame), "partly off the screen");
        const auto nearest = nearestFreePlace(wanted, controls, screen);
        QVERIFY(nearest);
        QCOMPARE(distance2(place, wanted.topLeft()), distance2(*nearest, wanted.topLeft()));
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        log = forms().get<Log>();
        wireProgram(log);
        log->show();
        QVERIFY(QTest::qWaitForWindowExposed(log));
    }
    void cleanupTestCase()
    {
        log->hide();
        env.reset();
    }

    // A window asked for over a control, reaching into it by 3 pixels from one side: a small
    // box that touches that control alone, and a window of the timed-run window's size.
    void everySideOfEveryControl_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QPoint>("side");
        QTest::addColumn<QSize>("screen"); // empty: just holding the main window
        QTest::addColumn<QSize>("window");
        const QStringList names = controlNames();
        const std::pair<const char *, QPoint> sides[] = {
            {"from the left", {-1, 0}}, {"from the right", {1, 0}}, {"from above", {0, -1}}, {"from below", {0, 1}}};
        const std::pair<const char *, QSize> windows[] = {{"a box", {12, 8}}, {"the timed-run window", twipsSize(4020, 3255)}};
        for (const QSize screen : {QSize(1280, 1024), QSize(1920, 1080), QSize()})
            for (const auto &[window, size] : windows)
                for (int c = 0; c < names.size(); ++c)
                    for (const auto &[side, d] : sides)
                        QTest::addRow("%s %s, %s, on %s", window, side, qPrintable(names[c]), qPrintable(screenName(screen)))
                            << c << d << screen << size;
    }
    void everySideOfEveryControl()
    {
        QFETCH(int, control);
        QFETCH(QPoint, side);
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        const QRect c = controlsOnScreen(log)[std::size_t(control)];
        QRect wanted(QPoint(0, 0), window);
        wanted.moveCenter(c.center());
        if (side.x() < 0)
            wanted.moveRight(c.left() + 2);
        else if (side.x() > 0)
            wanted.moveLeft(c.right() - 2);
        else if (side.y() < 0)
            wanted.moveBottom(c.top() + 2);
        else
            wanted.moveTop(c.bottom() - 2);
        placedNearestAndFree(wanted, screenAround(screen));
    }

    // A place that sticks out of the screen by 10 pixels at the middle of each edge comes
    // wholly onto it, free of the controls.
    void partlyOffTheScreen_data()
    {
        QTest::addColumn<QPoint>("edge");
        QTest::addColumn<QSize>("screen");
        const std::pair<const char *, QPoint> edges[] = {
            {"left", {-1, 0}}, {"right", {1, 0}}, {"top", {0, -1}}, {"bottom", {0, 1}}};
        for (const QSize screen : {QSize(1280, 1024), QSize(1920, 1080), QSize()})
            for (const auto &[edge, d] : edges)
                QTest::addRow("beyond the %s edge of %s", edge, qPrintable(screenName(screen))) << d << screen;
    }
    void partlyOffTheScreen()
    {
        QFETCH(QPoint, edge);
        QFETCH(QSize, screen);
        const QRect s = screenAround(screen);
        QRect wanted(QPoint(0, 0), twipsSize(4020, 3255));
        wanted.moveCenter(s.center());
        if (edge.x() < 0)
            wanted.moveLeft(s.left() - 10);
        else if (edge.x() > 0)
            wanted.moveRight(s.right() + 10);
        else if (edge.y() < 0)
            wanted.moveTop(s.top() - 10);
        else
            wanted.moveBottom(s.bottom() + 10);
        placedNearestAndFree(wanted, s);
    }

    // A window larger than the screen whose stops (`reach`, in its own coordinates) lie off the
    // screen where it was asked: the nearest place that brings them to an edge of the screen,
    // its title bar on the screen too. Nothing kept free; a screen of 1000 x 600.
    void stopsBroughtToAnEdge_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("reach");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("to the bottom edge") << QRect(100, 300, 400, 800) << QRect(0, 500, 100, 30) << QPoint(100, 70);
        QTest::newRow("to the right edge") << QRect(-100, 100, 1400, 300) << QRect(1200, 0, 100, 30)
                                           << QPoint(-300, 100);
        QTest::newRow("to the left edge") << QRect(-500, 100, 1400, 300) << QRect(200, 0, 100, 30)
                                          << QPoint(-200, 100);
        // Bringing them to the top edge would lift the title bar off the screen: the top instead.
        QTest::newRow("its title bar kept on the screen") << QRect(100, -300, 400, 800) << QRect(0, 100, 100, 30)
                                                          << QPoint(100, 0);
    }

    // The stops of a window (its bottom-left corner) clear of a window that may stand over it
    // (300 x 100 at 0,100 on the screen): at the place asked that window covers them, so the
    // nearest place where it does not: the stops just below it.
    void stopsClearOfAWindowAbove()
    {
        const QRect wanted(0, 0, 300, 200);
        const QRect stops(0, 150, 100, 30);
        const QRect above(0, 100, 300, 100);
        const QPoint place = placeClearOf(wanted, {}, QRect(0, 0, 1000, 600), stops, {above});
        QVERIFY(!above.intersects(stops.translated(place)));
        QCOMPARE(place, QPoint(0, 50));
    }
    void stopsBroughtToAnEdge()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, reach);
        QFETCH(QPoint, place);
        QCOMPARE(placeClearOf(wanted, {}, QRect(0, 0, 1000, 600), reach), place);
    }

    // A hidden main window leaves nothing to keep free: the place asked is kept.
    void hiddenMainWindowKeepsNothingFree()
    {
        const QRect wanted(log->StoptAllLE->mapToGlobal(QPoint(0, 0)), twipsSize(4020, 3255));
        log->hide();
        const QPoint place = placeClearOf(wanted, mainView().alwaysReachable(), screenAround(QSize(1280, 1024)));
        log->show();
        QVERIFY(QTest::qWaitForWindowExposed(log));
        QCOMPARE(place, wanted.topLeft());
    }
};
ORBELA_TEST(ClearPlaceTest)

#include "tst_clearplace.moc"
