// The datalogger window as a user sees it, with a recording LE and its lamp lit; saved as
// datalog2.png in ORBELA_SCREENSHOT_DIR when that names a folder (scripts/screenshot-datalog).
#include "screenshot.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/twips.h"
#include "records/datalog2.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

// Drives the datalogger window into recording through its own timer slots and button clicks under
// a fixed test clock, then grabs it, saves the image as datalog2.png and checks its size, two
// pixel colours and two widget geometries. Log's Timer8_Timer runs once before the window is set
// up and once after the clock moves on, followed by the window's Timer1_Timer.
class Datalog2Screenshot : public QObject {
    Q_OBJECT
private slots:
    void windowWithARecordingLE()
    {
        QLocale::setDefault(QLocale::c());
        TestEnv env(QDateTime(QDate(2026, 12, 13), QTime(14, 4, 0)));
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        settings()->Check4[0]->setChecked(true);
        Log *log = forms().get<Log>();
        wireRecorder();
        log->Timer8_Timer();
        Datalog2 *w = forms().get<Datalog2>();
        M1.LEEcran = 2;
        w->Timer4_Timer();
        w->GroupeSelectionTarvin->click();
        w->DatalogActivation->click();
        // Sixty seconds pass on the test clock between the two Timer8 ticks, so the second tick
        // sees a later time than the first.
        env.clock.advanceSecs(60);
        log->Timer8_Timer();
        w->Timer1_Timer();

        w->show();
        // The grab waits until the window is exposed, so the image holds painted content.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QImage img = w->grab().toImage();
        QVERIFY(screenshot::save(img, QStringLiteral("datalog2.png")));
        // Expected sizes and positions are given in twips and converted by twipsSize, twipsPoint
        // and twipsRect.
        QCOMPARE(img.size(), twipsSize(6345, 8430));
        QCOMPARE(QColor(img.pixel(twipsPoint(6000, 400))), vbColor(0xFFC0C0));
        QCOMPARE(QColor(img.pixel(twipsPoint(1980, 6300))), vbColor(0x8080FF)); // the lamp
        QCOMPARE(w->Check1[13]->geometry(), twipsRect(2640, 1320 + 4 * 360, 2055, 255));
        QCOMPARE(w->List1->geometry(), twipsRect(4920, 4800, 1095, 1950));
        w->hide();
        QLocale::setDefault(QLocale::system());
    }
};
ORBELA_TEST(Datalog2Screenshot)

#include "tst_datalog2shot.moc"
