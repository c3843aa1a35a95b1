// The three record viewers as a user sees them: the datalogger viewer with a day loaded and
// drawn, the activity log, the occupation viewer with a date chosen. Saved as PNG files in
// ORBELA_SCREENSHOT_DIR when that names a folder (scripts/screenshot-viewers).
#include "screenshot.h"
#include "datalogfixture.h"
#include "platform/twips.h"
#include "records/datalogline.h"
#include "records/histo.h"
#include "records/lecturedatalogger2.h"
#include "records/visualiserimageshms.h"
#include "files/activitylog.h"
#include "platform/textfile.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTest>

#include <cmath>

using namespace datalogfixture;

// Each slot builds the files a viewer reads inside a fresh TestEnv, drives the viewer's handlers
// directly, and checks the geometry against twip positions.
class ViewersScreenshot : public QObject {
    Q_OBJECT

private slots:
    // Uses the C locale so the numbers the viewers format do not depend on the machine's locale,
    // and cleanupTestCase restores the system locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    // Each viewer stays out of the task bar; only the activity log has no close box.
    void windowFrames_data()
    {
        // Window index 0, 1 or 2 selects the viewer in windowFrames below.
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("LectureDatalogger2") << 0 << true;
        QTest::newRow("Histo") << 1 << false;
        QTest::newRow("VisualiserImagesHMS") << 2 << true;
    }
    void windowFrames()
    {
        QFETCH(int, window);
        QFETCH(bool, closeBox);
        TestEnv env;
        QWidget *w = window == 0 ? static_cast<QWidget *>(forms().get<LectureDatalogger2>())
                     : window == 1 ? static_cast<QWidget *>(forms().get<Histo>())
                                   : static_cast<QWidget *>(forms().get<VisualiserImagesHMS>());
        QCOMPARE(w->windowType(), Qt::Tool);
        QCOMPARE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint), closeBox);
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }

    void datalogViewerWithADay()
    {
        // The clock is set to the last minute of the same day the file is written for.
        TestEnv env(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 0)));
        // Ticks phase, LPC, LFC, MAT, SHT, PWR and on/off, positions 0, 1, 2, 9, 10, 11 and 15 in
        // the record line.
        datalog::Coches coches{};
        for (int k : {0, 1, 2, 9, 10, 11, 15})
            coches[std::size_t(k)] = true;
        // The two header lines plus 1438 minute records make 1440 lines in the file.
        QStringList lignes = datalog::enTete(QStringLiteral("00:00:41"), QStringLiteral("13.12.2026"));
        for (int i = 1; i <= 1438; ++i) {
            // Minutes 360 to 1079 carry running values, and every other minute carries the idle
            // ones.
            const bool running = i >= 360 && i < 1080;
            datalog::Valeurs v;
            v.phase = running ? 5 : 0;
            // LPC swings between 60 and 180 around 120, truncated by int; at i = 360, sin(4) is
            // about −0.757, giving 74.
            v.lpc = QString::number(running ? int(120 + 60 * std::sin(i / 90.0)) : 0);
            v.lfc = QString::number(running ? int(80 + 30 * std::cos(i / 70.0)) : 0);
            // i % 7 keeps MAT between 60 and 66 while running, and SHT likewise stays between 40
            // and 44.
            v.mat = QString::number(running ? 60 + i % 7 : 25);
            v.sht = QString::number(running ? 40 + i % 5 : 22);
            v.pwrIn = QString::number(running ? 950 : 0);
            v.etatOnOff = running ? 128 : 0;
            lignes << datalog::EnregDatalog(minute(i), QStringLiteral("13.12.2026"), v, coches);
        }
        QDir().mkpath(dossierStat());
        QVERIFY(datalog::ajouterLignes(dossierStat() + QStringLiteral("/LE-2_13.12.2026.cvs"), lignes));

        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        w->Timer3_Timer();
        w->mnuDownloadFiles->trigger();
        w->Combo1->setCurrentIndex(11);
        w->Combo1_Click();
        w->Combo2->setCurrentText(QStringLiteral("2026"));
        w->Combo2_Click();
        w->List1->setCurrentRow(0);
        w->List1_DblClick();
        // Ends the read the double click started, without waiting for it in the background.
        w->finirChargement();
        for (int i = 0; i < 255; ++i)
            w->Timer2_Timer();
        for (int k : {0, 1, 2, 9, 10, 11})
            w->Check1[std::size_t(k)]->setChecked(true);
        w->Check2->setChecked(true);
        w->AffichageCourbes();
        w->Timer1_Timer();
        w->CalculConsommationWe->click();
        // The second drawing, made after the consumption button and without box 11 re-ticked, is
        // the one captured.
        for (int k : {0, 1, 2, 9, 10})
            w->Check1[std::size_t(k)]->setChecked(true);
        w->AffichageCourbes();
        w->Timer1_Timer();
        const QImage img = screenshot::shot(w, QStringLiteral("viewer-datalogger.png"));
        QVERIFY(!img.isNull());
        // twipsRect turns the form's twip layout into pixels, so these checks tie each control to
        // its twip position.
        QCOMPARE(w->Picture1->geometry(), twipsRect(240, 1320, 10185, 3650));
        QCOMPARE(w->Check1[17]->geometry(), twipsRect(10800, 600 + 240 * 17, 495, 255));
        QCOMPARE(w->List3->geometry(), twipsRect(240, 6840, 2175, 2400));
        QCOMPARE(w->NbLignesDatalog, 1441);
        w->hide();
    }

    void activityLog()
    {
        TestEnv env;
        QStringList lignes;
        const char *messages[] = {"LE1  Starting LE ", "LE1  Stop LE ", "LE3  Error, motor stopped", "LE2  Starting LE "};
        // Forty lines, one a minute from 14:00:09 to 14:39:09, with the minute zero-padded to two
        // digits; the four messages repeat in turn.
        for (int i = 0; i < 40; ++i)
            lignes << LigneHisto(QStringLiteral("14:%1:09").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("03.07.2026"),
                                 QStringLiteral("0"), QString::fromLatin1(messages[i % 4]));
        QVERIFY(textfile::writeWhole(cheminHisto(), lignes));
        Histo *h = forms().get<Histo>();
        h->Timer1_Timer();
        const QImage img = screenshot::shot(h, QStringLiteral("viewer-histo.png"));
        QVERIFY(!img.isNull());
        QCOMPARE(h->List1->geometry(), twipsRect(120, 120, 13215, 9420));
        h->hide();
    }

    void occupationWithADate()
    {
        TestEnv env;
        const QString dossier = drivec::toLocal(datafolder::subFolderPath(QStringLiteral("Images_Traces")));
        QDir().mkpath(dossier);
        // Two dates times eight LE indices gives 16 strips, named with the digits 2 to 9 after the
        // date.
        for (const QString &date : {QStringLiteral("12.12.2026"), QStringLiteral("13.12.2026")})
            for (int le = 0; le < 8; ++le) {
                // The grey background is the 0xE0E0E0 the strips show beyond their band.
                QImage img(twipsSize(11535, 375), QImage::Format_RGB32);
                img.fill(qRgb(224, 224, 224));
                // The green band grows with the index: twips 2880 to 4080 for index 0 and 6240 to
                // 10800 for index 7, followed by 40 cyan pixels.
                const int debut = twipsToPx(2880 + 480 * le), fin = twipsToPx(4080 + 960 * le);
                for (int x = debut; x < fin && x < img.width(); ++x)
                    for (int y = 0; y < img.height(); ++y)
                        img.setPixel(x, y, qRgb(0, 255, 0));
                for (int x = fin; x < fin + 40 && x < img.width(); ++x)
                    for (int y = 0; y < img.height(); ++y)
                        img.setPixel(x, y, qRgb(0, 255, 255));
                QVERIFY(img.save(dossier + QStringLiteral("/%1_0%2.bmp").arg(date).arg(le + 2), "BMP"));
            }
        VisualiserImagesHMS *w = forms().get<VisualiserImagesHMS>();
        w->Timer1_Timer();
        w->List3_Click(0);
        w->Timer1_Timer();
        w->Picture_MouseDown(2);
        // Moves the mouse to 4200 twips across, inside the first strip's green band.
        w->Picture_MouseMove(0, 4200, 150);
        const QImage img = screenshot::shot(w, QStringLiteral("viewer-occupation.png"));
        QVERIFY(!img.isNull());
        QCOMPARE(img.size(), twipsSize(12720, 10200));
        QCOMPARE(w->List2->count(), 2);
        QCOMPARE(w->PictureLE[7]->geometry(), twipsRect(720, 5760, 11535, 375));
        // The hour numbers read under the eighth strip: "12" has dark letters there.
        bool letters = false;
        // Looks ±150 twips around 720 + 480 × 12 = 6480 twips, from just below the eighth strip's
        // bottom edge (5760 + 375 = 6135) down to 6960, for any pixel whose grey level is under
        // 96.
        for (int x = twipsToPx(720 + 480 * 12 - 150); x < twipsToPx(720 + 480 * 12 + 150); ++x)
            for (int y = twipsToPx(6135) + 1; y < twipsToPx(6960); ++y)
                letters = letters || qGray(img.pixel(x, y)) < 96;
        QVERIFY(letters);
        w->hide();
    }
};
ORBELA_TEST(ViewersScreenshot)
#include "tst_viewersshot.moc"
