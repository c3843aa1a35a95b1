// The Operation duration window for one LE and for "LE-All" during its start sequence: the
// controls at their twips, and pictures (duration-le3.png, duration-all.png in
// ORBELA_SCREENSHOT_DIR when set, scripts/screenshot-duration).
#include "timedrunrig.h"
#include "testmain.h"

#include "platform/twips.h"
#include "screenshot.h"

#include <QTest>

class DurationScreenshot : public QObject {
    Q_OBJECT
private slots:
    void oneLE()
    {
        TimedRunRig rig;
        rig.armer(2);
        OperationDuration *w = rig.openFor(2);
        w->Text1->setText(QStringLiteral("2"));
        w->Text2->setText(QStringLiteral("30"));
        const QImage img = screenshot::shot(w, QStringLiteral("duration-le3.png"));
        QCOMPARE(img.width(), twipsToPx(4020 - 60)); // its borders outside the picture
        QCOMPARE(w->Label2->text(), QStringLiteral("LE-3"));
        QCOMPARE(w->Label5->size(), twipsSize(135, 135));
        // The list lies below the entry part.
        QVERIFY(w->Label3->y() >= w->height());
    }

    void allEnginesDuringTheSequence()
    {
        TimedRunRig rig;
        rig.lineOpen = {true, true, false, true, false, false, false, false};
        OperationDuration *w = rig.openForAll();
        TimedRunRig::start(w, QStringLiteral("1"), QStringLiteral("30"));
        for (int n = 0; n < 3; ++n) {
            w->Timer2_Timer();
            w->Timer3_Timer();
            w->Timer4_Timer();
        }
        w->Timer2_Timer();
        w->Timer3_Timer();
        screenshot::shot(w, QStringLiteral("duration-all.png"));
        QCOMPARE(w->Label2->text(), QStringLiteral("LE-All"));
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(w->Picture1[std::size_t(i)]->geometry(), twipsRect(1560, 3240 + 360 * i, 1335, 325));
            QVERIFY(w->Picture1[std::size_t(i)]->y() + w->Picture1[std::size_t(i)]->height() <= w->height());
        }
        QCOMPARE(w->Label12->text(), QStringLiteral("LE-8"));
    }
};

ORBELA_TEST(DurationScreenshot)
#include "tst_durationscreenshot.moc"
