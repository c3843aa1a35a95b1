// The two reference windows of LE1's light control: the LFC-2 window for LE3, the LFC-3
// window narrow and wide with the light control's values (references-lfc2.png,
// references-lfc3-narrow.png, references-lfc3-wide.png in ORBELA_SCREENSHOT_DIR when set,
// scripts/screenshot-references).
#include "platform/twips.h"
#include "mainrunnerrig.h"
#include "schedule/lightcontrol.h"
#include "schedule/refcapteurlfc2.h"
#include "schedule/refleveltriglfc3.h"
#include "screenshot.h"
#include "shell/paramlogicielvb.h"
#include "testmain.h"

#include <QTest>

namespace {
// The lowest pixel row of dark letters within `r`, or -1.
int lowestInk(const QImage &img, const QRect &r)
{
    int lowest = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.valid(x, y) && qGray(img.pixel(x, y)) < 96)
                lowest = y;
    return lowest;
}
} // namespace

class ReferencesScreenshot : public QObject {
    Q_OBJECT
private slots:
    void windows()
    {
        MainRunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(10, 30, 0)));
        M1.CalLFC2Texte[2] = QStringLiteral("100");
        M1.LESelRef = 2;
        showRefCapteurLFC2();
        RefCapteurLFC2 *cal = forms().get<RefCapteurLFC2>();
        cal->Timer1_Timer();
        const QImage a = screenshot::shot(cal, QStringLiteral("references-lfc2.png"));
        QCOMPARE(a.size(), twipsSize(2535, 1785));
        QCOMPARE(QRect(cal->Valide->pos(), cal->Valide->size()), twipsRect(120, 1080, 1095, 495));
        // The number reads as the end of "Select LE-": its letters sit on the same line.
        QCOMPARE(lowestInk(a, cal->Label2->geometry()), lowestInk(a, cal->Label1->geometry()));
        cal->hide();

        settings()->Check4[0]->setChecked(true);
        M1.LESelRef = 0;
        M1.CalLFC2[0] = 100;
        rig.linkLE(0, 5);
        rig.log->Label42[0]->setText(QStringLiteral("40"));
        showRefLevelTrigLFC3();
        RefLevelTrigLFC3 *f = forms().get<RefLevelTrigLFC3>();
        f->Timer1_Timer();
        f->Timer2_Timer();
        f->Text1->setText(QStringLiteral("120"));
        rig.tick();
        lumiere::ControleLumiereLE1();
        const QImage n = screenshot::shot(f, QStringLiteral("references-lfc3-narrow.png"));
        QCOMPARE(n.width(), twipsToPx(3315));
        f->Picture2_Click();
        const QImage w = screenshot::shot(f, QStringLiteral("references-lfc3-wide.png"));
        QCOMPARE(w.size(), twipsSize(6195, 4260));
        QCOMPARE(f->Label20->text(), QStringLiteral("660"));
        QCOMPARE(QRect(f->Valide->pos(), f->Valide->size()), twipsRect(360, 3480, 1215, 495));
        f->hide();
    }
};
ORBELA_TEST(ReferencesScreenshot)

#include "tst_referencesscreenshot.moc"
