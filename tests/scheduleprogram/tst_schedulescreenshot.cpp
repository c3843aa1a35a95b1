// The schedule window with a Planning, an Asymmetric and a Symmetric row, the Symmetric
// panel and the clock marker at a test time: every control at its twips, and a picture
// (schedule-window.png in ORBELA_SCREENSHOT_DIR when set, scripts/screenshot-schedule).
#include "screenshot.h"
#include "schedulerig.h"
#include "testmain.h"

#include "platform/colors.h"
#include "platform/twips.h"
#include "shell/log.h"

#include <QApplication>
#include <QTest>

namespace {
// Position and size of w inside the window's client area, in pixels.
QRect inClient(const SelectionStart *s, const QWidget *w) { return QRect(w->mapTo(s->client(), QPoint(0, 0)), w->size()); }

bool withinAPixel(const QRect &got, const QRect &want)
{
    return qAbs(got.x() - want.x()) <= 1 && qAbs(got.y() - want.y()) <= 1 && qAbs(got.width() - want.width()) <= 1 &&
           qAbs(got.height() - want.height()) <= 1;
}
} // namespace

class ScheduleScreenshot : public QObject {
    Q_OBJECT
private slots:
    void scheduleWindow()
    {
        ScheduleRig rig;
        SelectionStart *w = rig.w;
        M1.ModeLE[0][4] = 1; // LE1 Planning
        M1.ModeLE[1][3] = 1; // LE2 Asymmetric
        M1.ModeLE[2][2] = 1; // LE3 Symmetric
        M1.ModeLE[3][1] = 1; // LE4 Normal
        M1.HeureDuJour = QStringLiteral("14:05:09");
        for (std::size_t e = 0; e < 4; ++e)
            M1.PlanBords[e][0] = std::array<int, 4>{2400, 3840, 7680, 9120}[e];
        M1.AsymBords[0][1] = 3840;
        M1.AsymBords[1][1] = 10320;
        M1.SymCycleX[2] = 2880;
        w->setWindowTitle(QStringLiteral(" Selection LE-3 (Symétrique)"));
        w->Label41->setText(QStringLiteral("Sélection en cours :  LE-3"));
        setBackColor(w->Label3, vbColor(0xC0FFC0));
        setBackColor(w->Label4, vbColor(0x80FF));
        setBackColor(w->Label5, vbColor(0xC0FFC0));
        w->show();
        w->Timer1_Timer();
        w->Timer2_Timer();
        for (int j : {0, 1, 2}) {
            M1.IndexLESelect = u8(j);
            w->mnuRedraw_Click();
        }
        w->ConfigSym();
        QCoreApplication::processEvents();

        // Rows, inside the scale area at (0, 120).
        for (int j = 0; j < 8; ++j) {
            const int y = 120 + 720 * (j + 1);
            const SelectionStart::Ligne l = w->ligne(j);
            QVERIFY(withinAPixel(inClient(w, l.nom), twipsRect(j == 0 ? 45 : 50, y, 615, 255)));
            QVERIFY(withinAPixel(inClient(w, l.mode), twipsRect(50, y + 240, 615, 255)));
            QVERIFY(withinAPixel(inClient(w, l.cadre), twipsRect(720, y, 11535, 375)));
            QVERIFY(withinAPixel(inClient(w, l.start), twipsRect(12480, y, 1095, 375)));
            QVERIFY(withinAPixel(inClient(w, l.cancel), twipsRect(13680, y, 1095, 375)));
            QVERIFY(withinAPixel(inClient(w, l.debug), twipsRect(9120, y - 240, 3345, 255)));
        }
        const struct {
            QWidget *control;
            QRect twips;
        } under[] = {
            {w->Picture1, twipsRect(0, 120, 14895, 6615)}, {w->Picture10, twipsRect(240, 360, 135, 135)},
            {w->Label41, twipsRect(720, 6840, 5655, 255)},  {w->Picture11, twipsRect(6720, 6840, 495, 495)},
            {w->Label31, twipsRect(840, 7200, 2895, 255)},  {w->Label32, twipsRect(2880, 7200, 855, 255)},
            {w->Label34, twipsRect(3840, 7680, 855, 255)},  {w->Label28, twipsRect(840, 8400, 2895, 255)},
            {w->Label35, twipsRect(840, 8760, 2040, 255)},  {w->Text1, twipsRect(2880, 8760, 855, 285)},
            {w->Label106, twipsRect(3720, 8760, 135, 285)}, {w->Label10, twipsRect(840, 9480, 1575, 255)},
            {w->Label9, twipsRect(2520, 9480, 1455, 255)},  {w->Command1, twipsRect(840, 9840, 1335, 495)},
        };
        // Every caption of the rows, the panel and the buttons reads whole.
        for (QLabel *l : w->client()->findChildren<QLabel *>())
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text() + QStringLiteral(" %1 > %2").arg(l->fontMetrics().horizontalAdvance(l->text())).arg(l->width())));
        for (QPushButton *b : w->client()->findChildren<QPushButton *>())
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 6 <= b->width(), qPrintable(b->text()));
        for (const auto &u : under)
            QVERIFY2(withinAPixel(inClient(w, u.control), u.twips), qPrintable(u.control->metaObject()->className()));
        // The panel shows whole at the opened height; Label10 lies below the client area.
        QVERIFY(inClient(w, w->Text1).bottom() < w->client()->height());
        QVERIFY(inClient(w, w->Label10).top() >= w->client()->height());

        const QImage img = w->grab().toImage();
        QVERIFY(screenshot::save(img, QStringLiteral("schedule-window.png")));
        // The marker at 14:05 stands on the scale area between the rows.
        const QPoint marker = w->Picture1->mapTo(w, twipsPoint(7475, 6200));
        QCOMPARE(QColor(img.pixel(marker)), QColor(0, 0, 255));
        w->hide();
    }
};
ORBELA_TEST(ScheduleScreenshot)

#include "tst_schedulescreenshot.moc"
