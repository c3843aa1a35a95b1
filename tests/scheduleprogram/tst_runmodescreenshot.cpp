// Pictures of the run-mode menu after a collective start (schedule-popup.png) and of a
// Symmetric strip with its cycle marker and settings panel (schedule-symmetric.png), saved
// in ORBELA_SCREENSHOT_DIR when set (scripts/screenshot-schedule); the wait bar's place.
#include "screenshot.h"
#include "platform/colors.h"
#include "platform/twips.h"
#include "mainrunnerrig.h"
#include "schedule/stripediting.h"
#include "testmain.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>

namespace {
// QVERIFY fails the running test when the picture is not saved, but it returns only from this
// helper, so the caller still closes its windows.
void saveIt(const QImage &img, const char *nom) { QVERIFY(screenshot::save(img, QString::fromLatin1(nom))); }
} // namespace

class RunModeScreenshot : public QObject {
    Q_OBJECT
private slots:
    void popupAfterCollectiveStart()
    {
        MainRunModeRig rig;
        Log *log = rig.log;
        // The wait bar must already sit at its twips rectangle in the client area, and be hidden,
        // before the menu is shown.
        QCOMPARE(QRect(log->Picture15->mapTo(log->client(), QPoint(0, 0)), log->Picture15->size()),
                 twipsRect(7680, 8400, 1620, 615));
        QVERIFY(log->Picture15->isHidden());
        log->show();
        log->MListeStartAllLE->trigger();
        rig.s->hide();
        // The checks after this press need the collective-start state: the start item ticked,
        // Normal greyed, Stop All enabled.
        log->Label26_MouseDown(2, 2);
        QCOMPARE(log->MListeStartAllLE->isChecked(), true);
        QCOMPARE(log->MListeNormal->isEnabled(), false);
        QCOMPARE(log->MListeStopAllLE->isEnabled(), true);
        QMenu *menu = log->mnuMListe;
        QLabel *ligne = log->Label26[2];
        menu->popup(ligne->mapToGlobal(QPoint(ligne->width() / 2, ligne->height() / 2)));
        // Lets the popup show and lay out before it and the window are grabbed.
        QCoreApplication::processEvents();
        QImage img = log->grab().toImage();
        {
            QPainter p(&img);
            // The popup is its own top-level window, so the window's grab lacks it; it is painted
            // in at its place mapped into the window's coordinates.
            p.drawPixmap(log->mapFromGlobal(menu->pos()), menu->grab());
        }
        saveIt(img, "schedule-popup.png");
        menu->close();
        log->hide();
    }

    void symmetricStripWithMarkerAndPanel()
    {
        MainRunModeRig rig;
        SelectionStart *s = rig.s;
        M1.HeureDuJour = QStringLiteral("14:05:09");
        M1.NumLESel = 3;
        MListeMode_Click(2);
        s->Timer1_Timer();
        s->Timer2_Timer();
        Bande_Click(2);
        Bande_MouseMove(2, 0, 0, 2900);
        Bande_MouseDown(2, 1, 0, 2900);
        QCoreApplication::processEvents();
        QCOMPARE(s->ligne(2).mode->text(), QStringLiteral("Sym"));
        QCOMPARE(s->Label21->text(), QStringLiteral("6"));
        QVERIFY(s->Label31->isVisible());
        const QImage img = s->grab().toImage();
        saveIt(img, "schedule-symmetric.png");
        // The marker is checked at x = 6 × 480 − 16 = 2864 twips, just left of the 2900 press, and
        // 300 twips down the strip.
        const QPoint marqueur = s->ligne(2).bande->mapTo(s, twipsPoint(6 * 480 - 16, 300));
        QCOMPARE(QColor(img.pixel(marqueur)), QColor(Qt::black));
        s->hide();
    }
};
ORBELA_TEST(RunModeScreenshot)

#include "tst_runmodescreenshot.moc"
