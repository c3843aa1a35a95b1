// The schedule window after a day driven minute by minute: LE1's Asymmetric window with its
// running period and rest marks, LE2's two Planning bars, LE3's Normal bar with its rest mark
// (schedule-day.png in ORBELA_SCREENSHOT_DIR when set, scripts/screenshot-schedule-day).
#include "platform/colors.h"
#include "platform/twips.h"
#include "mainrunnerrig.h"
#include "screenshot.h"
#include "testmain.h"

#include <QTest>

namespace {
// Phase 5 inside [debut, fin), the rest for four minutes after, idle otherwise.
u8 phase(const QTime &t, const QTime &debut, const QTime &fin)
{
    if (t >= debut && t < fin)
        return 5;
    if (t >= fin && t < fin.addSecs(240))
        return 6;
    return 0;
}
} // namespace

class ScheduleDayScreenshot : public QObject {
    Q_OBJECT
private slots:
    void drivenDay()
    {
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(4, 58, 0)));
        SelectionStart *w = rig.w;
        rig.armer(0, QStringLiteral("Asym"));
        M1.AsymBords[0][0] = 3840; // 08:00
        M1.AsymBords[1][0] = 4080; // 08:30
        w->DessineAsymLE(0);
        rig.armer(1, QStringLiteral("Plan"));
        const int bords[4] = {2400, 3840, 7680, 9120};
        for (std::size_t e = 0; e < 4; ++e)
            M1.PlanBords[e][1] = bords[e];
        w->DessinePlanLE(1);
        rig.tick();
        w->StartLE1->click();
        w->StartLE2->click();

        for (QTime t(4, 59); t < QTime(20, 0); t = t.addSecs(60)) {
            M1.PhaseLE[0] = phase(t, QTime(8, 0), QTime(8, 30));
            M1.PhaseLE[1] = std::max(phase(t, QTime(5, 0), QTime(8, 0)), phase(t, QTime(16, 0), QTime(19, 0)));
            M1.PhaseLE[2] = phase(t, QTime(10, 0), QTime(12, 0));
            if (t == QTime(10, 0)) // a Normal run from 10:00: its bar opens there
                w->ligne(2).mode->setText(QStringLiteral("Normal"));
            rig.env->clock.set(QDateTime(QDate(2026, 7, 3), t));
            rig.tick();
        }
        w->Timer2_Timer();
        w->show();
        const QImage img = screenshot::shot(w, QStringLiteral("schedule-day.png"));
        auto couleur = [&](int j, int x, int y = 200) {
            return QColor(img.pixel(w->ligne(j).bande->mapTo(w, twipsPoint(x, y))));
        };
        // LE1: green from 8 twips past 08:00 to 08:29, cyan at 08:33, the outline's high level.
        QCOMPARE(couleur(0, 3960), vbColor(vb::Green));
        QCOMPARE(couleur(0, 4099), vbColor(vb::Cyan));
        QCOMPARE(couleur(0, 3960, 8), vbColor(0x800000));
        QCOMPARE(couleur(0, 3000), vbColor(0xE0E0E0));
        // LE2: both windows' bars.
        QCOMPARE(couleur(1, 3000, 300), vbColor(vb::Green));
        QCOMPARE(couleur(1, 8500, 300), vbColor(vb::Green));
        QCOMPARE(couleur(1, 5000), vbColor(0xE0E0E0));
        // LE3: the Normal bar from 10:00 (x 4800) and the rest mark at 12:00 (x 5760 to 5770).
        QCOMPARE(couleur(2, 4815), vbColor(vb::Green));
        QCOMPARE(couleur(2, 5730), vbColor(vb::Green));
        QCOMPARE(couleur(2, 5765), vbColor(vb::Cyan));
        QCOMPARE(couleur(2, 4770), vbColor(0xE0E0E0));
        w->hide();
    }
};
ORBELA_TEST(ScheduleDayScreenshot)

#include "tst_dayscreenshot.moc"
