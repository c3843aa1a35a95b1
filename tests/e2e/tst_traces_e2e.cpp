// The trace picture of the main window drawn by simulated controllers linked as COM1..COM8,
// through the program's own wiring: start-up, ports, frame handlers, run control. Each light
// engine is started, runs in phase 5, is stopped, rests in phase 6 and idles again.
// With ORBELA_TRACE_SHOTS naming a folder the picture is also saved as PNG files
// (scripts/screenshot-traces).
#include "korvasimulator.h"
#include "startsequence.h"
#include "link/framehandler.h"
#include "shell/trace.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "runcontrol/runcontrol.h"
#include "shell/log.h"
#include "shell/tracepanes.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <array>
#include <cmath>
#include <memory>

namespace {
// Longer runs when the picture is saved.
bool shots() { return !qEnvironmentVariable("ORBELA_TRACE_SHOTS").isEmpty(); }
const int kWaitMs = shots() ? 60000 : 10000;
constexpr int kPaceMs = 15; // frames of each controller; above the port's pause time
constexpr int kRestSteps = 30; // frames of phase 6 after a stop

constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kRestGrey = 0x575757;

// The pane of LE index j, in twips: four columns from x 0, 2343, 4678 and 7005, 2335 wide,
// two rows of 2107.
panes::Rect paneOf(int j)
{
    constexpr std::array<int, 4> kLeft{0, 2343, 4678, 7005};
    const int x = kLeft.at(std::size_t(j % 4));
    const int y = j < 4 ? 0 : 2107;
    return {x, y, x + 2335, y + 2107};
}

// The file the trace picture is saved to for LE index j: the data folder's Img\LE<n>-0000.bmp.
QString imageFile(int j) { return M1.CheminDossier + QStringLiteral("\\Img\\LE%1-0000.bmp").arg(j + 1); }

// Pixels of the colour inside the twip rectangle.
int countIn(const Picture *pic, const panes::Rect &r, std::uint32_t color)
{
    int n = 0;
    for (int y = r.y1; y <= r.y2; y += 15)
        for (int x = r.x1; x <= r.x2; x += 15)
            n += pic->point(x, y) == int(color);
    return n;
}

// ... inside the pane of LE index j, its edges left out.
int countInPane(const Picture *pic, int j, std::uint32_t color)
{
    const panes::Rect r = paneOf(j);
    return countIn(pic, {r.x1 + 30, r.y1 + 30, r.x2 - 30, r.y2 - 30}, color);
}

// Saves what the screen shows of the main window's trace picture.
void shoot(Log *log, const QString &name)
{
    const QString dir = qEnvironmentVariable("ORBELA_TRACE_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    log->show();
    QVERIFY(QTest::qWaitForWindowExposed(log));
    QTest::qWait(200);
    Picture *pic = log->Picture13;
    const QPoint at = pic->mapTo(log, QPoint(0, 0));
    QPixmap shot = log->screen()->grabWindow(log->winId(), at.x(), at.y(), pic->width(), pic->height());
    if (shot.isNull() || shot.size() != pic->size())
        shot = pic->grab();
    QVERIFY(shot.save(dir + QLatin1Char('/') + name, "PNG"));
}
} // namespace

class TracesEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::array<std::unique_ptr<korva::Simulator>, 8> sims;
    std::array<double, 8> warmth{}; // 0 cold .. 1 hot
    std::array<int, 8> traced{}; // frames traced per LE
    std::array<int, 8> tracedInPhase5{};
    std::array<bool, 8> rested{}; // a phase-6 frame was traced
    Log *log = nullptr;
    RunControl *rc = nullptr;
    QTimer notes; // the transfer note's timers, run at once

    // Readings that follow the lamp: light while it runs, the magnetron warming and cooling.
    void nextReadings(int j)
    {
        korva::Controller &c = sims[std::size_t(j)]->controller();
        const int phase = c.phase();
        const double lamp = phase == 5 ? 1.0 : phase == 4 ? 0.4 : 0.0;
        double &w = warmth[std::size_t(j)];
        w += ((phase >= 2 && phase <= 5 ? 1.0 : 0.0) - w) * 0.04;
        const double wobble = std::sin(sims[std::size_t(j)]->framesSent() * 0.2 + j);
        auto level = [](double v) { return std::uint8_t(std::clamp(v, 0.0, 254.0)); };
        korva::Sensors &s = c.sensors();
        s.mat = level(25 + 50 * w + 2 * j);
        s.sht = level(22 + 25 * w);
        s.lpc = level(15 + 160 * lamp + 5 * wobble);
        s.lfc = level(10 + 120 * lamp + 4 * wobble + 4 * j);
        s.vis = level(5 + 80 * lamp + 3 * wobble);
        s.ir = level(12 + 60 * w);
        s.rh = level(70 - 25 * w + 2 * wobble);
    }

    bool plugIn(int j)
    {
        auto &s = sims[std::size_t(j)];
        s = std::make_unique<korva::Simulator>();
        if (!s->open())
            return false;
        const QString dir = drivec::dataHome() + QStringLiteral("/dosdevices");
        QDir().mkpath(dir);
        if (!QFile::link(s->slavePath(), dir + QStringLiteral("/com") + QString::number(j + 1)))
            return false;
        korva::Controller &c = s->controller();
        c.setParameter(18, 2); // a short start: z1, z2, z3
        c.setParameter(19, 3);
        c.setParameter(20, 4);
        c.setParameter(24, 40); // rest temperature
        c.setParameter(25, 71);
        c.setParameter(27, 26);
        c.setRestSteps(kRestSteps);
        connect(s.get(), &korva::Simulator::frameSent, this, [this, j] { nextReadings(j); });
        nextReadings(j);
        s->setPace(kPaceMs);
        s->start();
        M1.PortCOMTexte[j] = QString::number(j + 1);
        M1.PortCOMActif[j] = QStringLiteral("1");
        return true;
    }

    // The LEs (numbers) are started in turn, traced in phase 5 for `run` frames each,
    // stopped in turn (those of `fromPaneMenu` by the trace picture's menu), traced in
    // phase 6 and back in phase 0.
    void cycle(const QList<int> &les, int run, const QList<int> &fromPaneMenu = {})
    {
        for (int n : les) {
            QTRY_COMPARE_WITH_TIMEOUT(M1.IdentTrameLE[n - 1], u8(123), kWaitMs);
            QCOMPARE(M1.PhaseLE[n - 1], u8(0));
        }
        notes.start();
        for (int n : les) {
            startAtTheEnd(rc, n);
            QCOMPARE(M1.CdeMarcheLE[n - 1], u8(1));
        }
        for (int n : les)
            QTRY_VERIFY_WITH_TIMEOUT(tracedInPhase5[std::size_t(n - 1)] >= run, kWaitMs);
        for (int n : les) {
            if (fromPaneMenu.contains(n)) {
                // A left click on the LE's pane, then "Stop LE" of the menu it opens.
                const panes::Rect r = paneOf(n - 1);
                QVERIFY(tracePanes().Picture13_MouseDown(1, 0, r.x1 + 500, r.y1 + 500));
                log->mnuStopLEx->trigger();
            } else {
                rc->StopLERoutine(n);
            }
            QCOMPARE(M1.CdeMarcheLE[n - 1], u8(2));
            QTRY_VERIFY_WITH_TIMEOUT(rested[std::size_t(n - 1)], kWaitMs);
        }
        for (int n : les)
            QTRY_VERIFY_WITH_TIMEOUT(rested[std::size_t(n - 1)] && M1.PhaseLE[n - 1] == 0, kWaitMs);
        // A few idle frames drawn after the rest.
        const auto after = traced;
        for (int n : les)
            QTRY_VERIFY_WITH_TIMEOUT(traced[std::size_t(n - 1)] >= after[std::size_t(n - 1)] + 3, kWaitMs);
        notes.stop();
        for (int n : les)
            QCOMPARE(int(M1.PhasePrec[n - 1]), 0);
    }


private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        log = forms().get<Log>();
        wireProgram(log);
        log->Timer1_Timer(); // start-up: data folder, grid, Scroll checked
        log->Timer62.stop(); // the ports are opened below
        rc = runControl();
        traced = {};
        tracedInPhase5 = {};
        rested = {};
        warmth = {};
        linkHooks().traceStep = [this, program = linkHooks().traceStep](int j) {
            if (program)
                program(j);
            ++traced[std::size_t(j)];
            tracedInPhase5[std::size_t(j)] += M1.PhaseLE[j] == 5;
            rested[std::size_t(j)] = rested[std::size_t(j)] || M1.PhaseLE[j] == 6;
        };
        notes.setInterval(10);
        connect(&notes, &QTimer::timeout, this, [this] {
            if (rc->Timer45.isActive())
                rc->Timer45_Timer();
            else if (rc->Timer44.isActive())
                rc->Timer44_Timer();
        });
    }

    void cleanup()
    {
        notes.stop();
        notes.disconnect();
        for (int j = 0; j < 8; ++j) {
            if (forms().isLoaded<Log>())
                forms().get<Log>()->comPort(j).setPortOpen(false);
        }
        for (auto &s : sims)
            s.reset();
        env.reset();
    }

    // Eight light engines through a start and a stop (LE8's from its pane's menu): each
    // pane shows its own run, and each phase-6 entry saved the picture as LE<n>-0000.bmp.
    void eightPanesThroughAStartAndStop()
    {
        Picture *pic = log->Picture13;
        QCOMPARE(pic->point(4670, 3000), int(vb::White)); // the grid of the start-up
        QVERIFY(tracePanes().scrollChecked());
        for (int j = 0; j < 8; ++j)
            QVERIFY(plugIn(j));
        log->ActivationCOM();
        log->Timer57.stop(); // no link check during the test
        for (int j = 0; j < 8; ++j)
            QVERIFY(log->comPort(j).portOpen());

        cycle({1, 2, 3, 4, 5, 6, 7, 8}, shots() ? 120 : 25, {8});
        if (QTest::currentTestFailed())
            return;

        for (int j = 0; j < 8; ++j) {
            const QString what = QStringLiteral("LE%1").arg(j + 1);
            QVERIFY2(countInPane(pic, j, kYellow) > 20, qPrintable(what)); // MAT, marks, rest line
            QVERIFY2(countInPane(pic, j, kRestGrey) > 20, qPrintable(what)); // the rest band
            QVERIFY2(countInPane(pic, j, 0xFF00FF) > 5, qPrintable(what)); // LPC
            const QString file = drivec::toLocal(imageFile(j));
            QVERIFY2(QFile::exists(file), qPrintable(file));
            const QImage saved(file);
            QCOMPARE(saved.size(), pic->image().size());
        }
        QCOMPARE(pic->point(4670, 3000), int(vb::White));
        for (int k = 0; k < log->List4->count(); ++k)
            QVERIFY(!log->List4->item(k)->text().contains(QStringLiteral("Trace image")));
        shoot(log, QStringLiteral("traces-eight-panes.png"));
    }

    // LE1 alone over the whole picture, at twice the scale, without grid.
    void le1SingleScreenThroughAStartAndStop()
    {
        Picture *pic = log->Picture13;
        log->mnuMonoEcran->trigger();
        tracePanes().Timer71_Timer();
        QVERIFY(plugIn(0));
        log->ActivationCOM();
        log->Timer57.stop();
        QVERIFY(log->comPort(0).portOpen());

        cycle({1}, shots() ? 700 : 25);
        if (QTest::currentTestFailed())
            return;

        // The rest band runs down into the lower row; no grid line, only traces crossing it.
        QVERIFY(countIn(pic, {0, 2107 + 30, 9340, 4215 - 30}, kRestGrey) > 20);
        QVERIFY(countIn(pic, {4670, 0, 4670, 4215}, vb::White) < 20);
        QVERIFY(QFile::exists(drivec::toLocal(imageFile(0))));
        shoot(log, QStringLiteral("traces-single-screen.png"));
    }

    // An image that cannot be written: one line in the error list, the link goes on.
    void unwritableImageKeepsTheLinkRunning()
    {
        QVERIFY(QDir(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\Img"))).removeRecursively());
        QVERIFY(plugIn(1));
        log->ActivationCOM();
        log->Timer57.stop();
        QVERIFY(log->comPort(1).portOpen());

        cycle({2}, 5);
        if (QTest::currentTestFailed())
            return;

        int reports = 0;
        for (int k = 0; k < log->List4->count(); ++k)
            reports += log->List4->item(k)->text()
                == QStringLiteral("LE2  Trace image not saved: ") + imageFile(1);
        QCOMPARE(reports, 1);
        const int replies = sims[1]->replyCount();
        QTRY_VERIFY_WITH_TIMEOUT(sims[1]->replyCount() > replies + 3, kWaitMs);
    }
};
ORBELA_TEST(TracesEndToEndTest)

#include "tst_traces_e2e.moc"
