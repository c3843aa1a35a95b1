// The restart watchdogs' wait bar on the main window, as the operator reads it: one bar for
// every LE, cyan up to its width with "Wait ..." in 18 points, light grey and hidden when
// no watch counts; the LE that painted it last owns it.
#include "platform/colors.h"
#include "printedlabel.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"
#include "windows/waitbar.h"

#include <QTest>

class WaitBarTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    Log *log = nullptr;

    // The bar drawn for `width` twips: cyan up to it, what was there before beyond it.
    void cyanUpTo(int width, int beyond) const
    {
        const Picture *bar = log->Picture15;
        QCOMPARE(bar->point(0, 600), int(vb::Cyan));
        QCOMPARE(bar->point(width - 15, 600), int(vb::Cyan));
        if (width + 15 < 1620)
            QCOMPARE(bar->point(width + 15, 600), beyond);
        QVERIFY(printedAt(*bar, QStringLiteral("Wait ..."), 100, 50, 0, bar->fontName(), 18));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        log = forms().get<Log>();
        wireProgram(log);
        waitbar::cacher();
    }
    void cleanup() { env.reset(); }

    // The watch of LE1 and of LE8, without and with the sulphur lamp's slower count.
    void eachLEsWatch_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<double>("perSecond");
        QTest::addColumn<int>("width");
        for (int j : {0, 7}) {
            QTest::addRow("LE%d, 30 s", j + 1) << j << 30 << waitbar::kNormal << 810;
            QTest::addRow("LE%d, 60 s: the whole bar", j + 1) << j << 60 << waitbar::kNormal << 1620;
            QTest::addRow("LE%d, sulphur lamp, 390 s", j + 1) << j << 390 << waitbar::kNormalSoufre << 810;
        }
    }
    void eachLEsWatch()
    {
        QFETCH(int, j);
        QFETCH(int, seconds);
        QFETCH(double, perSecond);
        QFETCH(int, width);
        QVERIFY(log->Picture15->isHidden());
        QCOMPARE(log->Picture15->point(800, 300), int(vb::Grey));
        waitbar::montrer(j, seconds, perSecond);
        QVERIFY(!log->Picture15->isHidden());
        QCOMPARE(M1.LargeurAttente, width);
        cyanUpTo(width, int(vb::Grey));

        // Another LE's end leaves it; its own hides and greys it whole.
        waitbar::cacherPour(7 - j);
        QVERIFY(!log->Picture15->isHidden());
        QCOMPARE(M1.LargeurAttente, width);
        waitbar::cacherPour(j);
        QVERIFY(log->Picture15->isHidden());
        QCOMPARE(M1.LargeurAttente, 0);
        for (int x : {0, 800, 1605})
            QCOMPARE(log->Picture15->point(x, 300), int(vb::Grey));
    }

    // The bar shows only while a watch counts: a tick in which one painted it keeps it, the
    // first tick in which none did hides it.
    void shownWhileAWatchCounts()
    {
        waitbar::debutTick();
        waitbar::montrer(7, 30, waitbar::kNormal);
        waitbar::finTick();
        QVERIFY(waitbar::visible());
        waitbar::debutTick();
        waitbar::finTick();
        QVERIFY(!waitbar::visible());
        QCOMPARE(M1.LargeurAttente, 0);
        QCOMPARE(log->Picture15->point(800, 300), int(vb::Grey));
    }
};
ORBELA_TEST(WaitBarTest)

#include "tst_waitbar.moc"
