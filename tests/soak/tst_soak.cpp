// One simulated day of the whole program (see soakrun.h): schedules, timed runs, alarms,
// the datalogger and the viewers, checked from the files and the controllers' replies.
// The day runs once; each check is a test of its own. bench-week runs the same for a week.
#include "soakrun.h"
#include "testmain.h"
#include "virtualtime.h"

#include <QTest>

#include <memory>

namespace {
// Every timer of this executable runs on simulated time, from before the application starts.
const VirtualDispatcher *const g_virtualTime = VirtualDispatcher::install();
} // namespace

class SoakTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SoakRun> soak;

    void verifyNone(SoakRun::Check c)
    {
        QVERIFY2(soak->faults(c).isEmpty(), qPrintable(soak->faults(c).join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(g_virtualTime);
        SoakRun::Options o;
        o.days = 1;
        o.seed = 20260302;
        soak = std::make_unique<SoakRun>(o);
        soak->run();
    }
    void cleanupTestCase() { soak.reset(); }

    // Every frame of a controller that speaks gets its reply (a parameter frame apart).
    void everyFrameAnswered()
    {
        verifyNone(SoakRun::kFrames);
        QCOMPARE(soak->framesUnanswered(), 0);
        QVERIFY(soak->framesAnswered() > 8 * 86000);
    }
    // A stop by the operator or an alarm stands; every timed run ends at its minute.
    void stopsStand() { verifyNone(SoakRun::kStopsStand); }
    void dayFilesWhole() { verifyNone(SoakRun::kDayFiles); }
    // Eight images per change of day, named for the day they hold, each with its run bars.
    void stripsOfTheDaySaved() { verifyNone(SoakRun::kStrips); }
    void activityLogOnceInOrder() { verifyNone(SoakRun::kHisto); }
    void filesClosed() { verifyNone(SoakRun::kResources); }
    void noMessageBox() { verifyNone(SoakRun::kMessages); }
};

ORBELA_TEST(SoakTest)
#include "tst_soak.moc"
