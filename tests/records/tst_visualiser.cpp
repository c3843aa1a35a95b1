// The occupation viewer: time texts, the date list, scans of synthetic day strips, a date
// with missing images, the pointer read-outs.
#include "platform/drivec.h"
#include "platform/twips.h"
#include "records/lecturechart.h"
#include "records/stripscan.h"
#include "records/viewers.h"
#include "records/visualiserimageshms.h"
#include "files/datafolder.h"
#include "shell/quit.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QImage>
#include <QTest>

namespace {
struct Plage {
    int x1, x2; // twips, inclusive
    QRgb couleur;
};

QString imagesFolder() { return drivec::toLocal(datafolder::subFolderPath(QStringLiteral("Images_Traces"))); }

// A saved strip: grey, with the given boxes over the whole height.
void saveStrip(const QString &date, int le, const QList<Plage> &plages)
{
    // The strip is 11535 by 375 twips; the scan tests read up to x 11519 at y 150, and both fall
    // inside it.
    QImage img(twipsSize(11535, 375), QImage::Format_RGB32);
    // This grey is qRgb(224, 224, 224), which is 0xE0E0E0 or 14737632. That is the value after L=
    // when a run ends on background, and the colour the missing-image tests expect.
    img.fill(qRgb(224, 224, 224));
    // Both twip ends of each box become pixels. The px < width test stops a box that reaches the
    // last twip, such as 0 to 11534, from writing past the image's right edge.
    for (const Plage &p : plages)
        for (int px = twipsToPx(p.x1); px <= twipsToPx(p.x2) && px < img.width(); ++px)
            for (int y = 0; y < img.height(); ++y)
                img.setPixel(px, y, p.couleur);
    // mkpath creates the folder and any missing parents on the first save, and does nothing when
    // the folder already exists.
    QDir().mkpath(imagesFolder());
    // The suffix is a zero followed by le + 2, so le 0 saves "_02.bmp" and le 7 saves "_09.bmp".
    // These are the names the missing-image dialog is checked against. A failed QVERIFY here
    // returns only from this helper, but the test is still marked as failed.
    QVERIFY(img.save(imagesFolder() + QStringLiteral("/%1_0%2.bmp").arg(date).arg(le + 2), "BMP"));
}

// Writes all eight strips of a date. Only LE1 (le 0) gets the boxes; the seven others are plain
// grey.
void recordDay(const QString &date, const QList<Plage> &plagesLE1 = {})
{
    for (int le = 0; le < 8; ++le)
        saveStrip(date, le, le == 0 ? plagesLE1 : QList<Plage>{});
}

// Green reads the same with red and blue swapped, so it always shows as 65280 in the edge texts.
const QRgb kVert = qRgb(0, 255, 0);
// The program reports this cyan as 16776960 (0xFFFF00), not as the 0x00FFFF built here, so the
// expected texts and pixel checks use the swapped value.
const QRgb kCyan = qRgb(0, 255, 255);
} // namespace

class VisualiserTest : public QObject {
    Q_OBJECT
private slots:
    // x is in twips at 480 twips an hour, and minutes are truncated. For example, 4872 / 480 =
    // 10.15 h, which gives 10h09, and 11519 gives 23.998 h, which gives 23h59. Every text starts
    // with a space.
    void timeText_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("texte");
        QTest::newRow("1") << 1 << " 0h00";
        QTest::newRow("2880") << 2880 << " 6h00";
        QTest::newRow("4080") << 4080 << " 8h30";
        QTest::newRow("4800") << 4800 << " 10h00";
        QTest::newRow("4872") << 4872 << " 10h09";
        QTest::newRow("11519") << 11519 << " 23h59";
    }
    void timeText()
    {
        QFETCH(int, x);
        QTEST(Calcul(x), "texte");
    }

    void dateListNewestFirst()
    {
        TestEnv env;
        recordDay(QStringLiteral("13.12.2026"));
        recordDay(QStringLiteral("02.01.2027"));
        saveStrip(QStringLiteral("05.05.2026"), 3, {}); // no LE1 image: not listed
        VisualiserImagesHMS *w = forms().get<VisualiserImagesHMS>();
        // The form arms Timer1 when it is created. Its first tick fills List3 and stops the timer,
        // so a date is listed only after that tick.
        QVERIFY(w->Timer1.isActive());
        w->Timer1_Timer();
        QVERIFY(!w->Timer1.isActive());
        QCOMPARE(w->List3->count(), 2);
        // Dates are shown as " yyyy.mm.dd" with the newest first. dateDeLigne turns a row back
        // into the dd.mm.yyyy form used in the file names.
        QCOMPARE(w->List3->item(0)->text(), QStringLiteral(" 2027.01.02"));
        QCOMPARE(w->List3->item(1)->text(), QStringLiteral(" 2026.12.13"));
        QCOMPARE(dateDeLigne(w->List3->item(0)->text()), QStringLiteral("02.01.2027"));
        // The hour scale's dots, on the window's own surface.
        QCOMPARE(w->Surface->point(720 + 480 * 6, 600), int(rgbVb(0, 0, 128)));
    }

    // An edge text holds the twip, H= with the new colour where a green run starts or L= with the
    // new colour where it ends, and the hour. A box from twip 0 is reported at 1, because the scan
    // starts there. A run that lasts to the strip's end has no L line.
    void scan_data()
    {
        QTest::addColumn<QList<Plage>>("plages");
        QTest::addColumn<QStringList>("edges");
        QTest::newRow("6h00 to 8h30") << QList<Plage>{{2880, 4079, kVert}}
                                      << QStringList{"2880  H= 65280       6h00", "4080  L= 14737632   8h30"};
        QTest::newRow("run to midnight") << QList<Plage>{{2880, 11534, kVert}}
                                         << QStringList{"2880  H= 65280       6h00"};
        QTest::newRow("cyan rest after the run")
            << QList<Plage>{{4800, 4874, kVert}, {4875, 5999, kCyan}}
            << QStringList{"4800  H= 65280       10h00", "4875  L= 16776960   10h09"};
        QTest::newRow("two runs") << QList<Plage>{{0, 479, kVert}, {960, 1439, kVert}}
                                  << QStringList{"1  H= 65280       0h00", "480  L= 14737632   1h00",
                                                 "960  H= 65280       2h00", "1440  L= 14737632   3h00"};
        QTest::newRow("no run") << QList<Plage>{} << QStringList{};
    }
    void scan()
    {
        QFETCH(QList<Plage>, plages);
        TestEnv env;
        recordDay(QStringLiteral("13.12.2026"), plages);
        VisualiserImagesHMS *w = forms().get<VisualiserImagesHMS>();
        w->Timer1_Timer();
        // Choosing the only date shows it in Label9, empties List3 and rearms Timer1. A later tick
        // must refill the list before another date can be picked.
        w->List3_Click(0);
        QCOMPARE(w->Label9->text(), QStringLiteral("Visualise la date du : 13.12.2026"));
        QCOMPARE(w->List3->count(), 0);
        QVERIFY(w->Timer1.isActive());
        // A press on the LE1 strip scans it and writes one row per edge into List2.
        emit w->PictureLE[0]->mouseDown(2, 0, 100, 100);
        QStringList edges;
        for (int i = 0; i < w->List2->count(); ++i)
            edges << w->List2->item(i)->text();
        QTEST(edges, "edges");
        // When all eight images of the date exist, no dialog is shown.
        QVERIFY(env.dialogs.calls.isEmpty());
    }

    // The scan reads every twip from 1 to 11519: a colour that changes at 11519 itself, finer
    // than a pixel of a saved strip, is still an edge.
    void scanReadsTheLastPoint_data()
    {
        // When true, only x 11519 is green. When false, every point before it is green and 11519
        // returns 255.
        QTest::addColumn<bool>("runFromTheLastPoint");
        QTest::addColumn<QStringList>("edges");
        QTest::newRow("run starts at 11519") << true << QStringList{"11519  H= 65280       23h59"};
        QTest::newRow("run ends at 11519")
            << false << QStringList{"1  H= 65280       0h00", "11519  L= 255   23h59"};
    }
    void scanReadsTheLastPoint()
    {
        QFETCH(bool, runFromTheLastPoint);
        QList<QPoint> lus;
        // The reader records each point it is asked for and returns green (65280) or 255,
        // depending on which side of 11519 x falls.
        const QStringList edges = balayerBande([&](int x, int y) {
            lus << QPoint(x, y);
            return (x >= 11519) == runFromTheLastPoint ? 65280 : 255;
        });
        QTEST(edges, "edges");
        // The scan reads exactly one point per twip, x 1 to 11519, all on row 150.
        QCOMPARE(lus.size(), 11519);
        QCOMPARE(lus.first(), QPoint(1, 150));
        QCOMPARE(lus.last(), QPoint(11519, 150));
    }

    void missingImagesStayGrey()
    {
        TestEnv env;
        recordDay(QStringLiteral("13.12.2026"), {{0, 11534, kVert}});
        // For 14.12.2026 only the LE1 image (_02) is good, _03 is unreadable, and _04 to _09 do
        // not exist.
        saveStrip(QStringLiteral("14.12.2026"), 0, {});
        QFile bad(imagesFolder() + QStringLiteral("/14.12.2026_03.bmp"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a bitmap");
        bad.close();
        VisualiserImagesHMS *w = forms().get<VisualiserImagesHMS>();
        w->Timer1_Timer();
        // Index 1 is the older date, because the list shows the newest date first.
        w->List3_Click(1); // 13.12.2026: all green on LE1, grey elsewhere
        QCOMPARE(w->PictureLE[0]->point(3000, 150), 65280);
        // The click emptied List3, so a tick refills it before the next date is chosen.
        w->Timer1_Timer();
        w->List3_Click(0); // 14.12.2026: only the LE1 image is good
        // The LE1 strip, green for the previous date, now shows the grey of the new image.
        QCOMPARE(w->PictureLE[0]->point(3000, 150), 0xE0E0E0);
        for (int k = 1; k < 8; ++k)
            QCOMPARE(w->PictureLE[std::size_t(k)]->point(3000, 150), 0xE0E0E0);
        // A single dialog names every unusable image, both unreadable and missing (_03 and _09
        // among them), but not the good _02.
        QCOMPARE(env.dialogs.calls.size(), 1);
        const QString m = env.dialogs.calls[0].text;
        QVERIFY(m.contains(QStringLiteral("14.12.2026_03.bmp")));
        QVERIFY(m.contains(QStringLiteral("14.12.2026_09.bmp")));
        QVERIFY(!m.contains(QStringLiteral("14.12.2026_02.bmp")));
    }

    // A date whose image of one LE is missing or unreadable, shown after a date with a run on
    // every LE: that strip is grey, not the run of the date before; the others show their own.
    void missingImageDoesNotShowTheDateBefore_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("illisible"); // a file that is no bitmap; else none
        QTest::newRow("LE2 missing") << 1 << false;
        QTest::newRow("LE5 unreadable") << 4 << true;
        QTest::newRow("LE8 missing") << 7 << false;
    }
    void missingImageDoesNotShowTheDateBefore()
    {
        QFETCH(int, le);
        QFETCH(bool, illisible);
        TestEnv env;
        // 13.12 is green on all eight strips; 14.12 is cyan on all strips except index le.
        for (int k = 0; k < 8; ++k) {
            saveStrip(QStringLiteral("13.12.2026"), k, {{0, 11534, kVert}});
            if (k != le)
                saveStrip(QStringLiteral("14.12.2026"), k, {{0, 11534, kCyan}});
        }
        if (illisible) {
            // No image was saved for this LE on 14.12, so this creates one whose content is not a
            // bitmap.
            QFile bad(imagesFolder() + QStringLiteral("/14.12.2026_0%1.bmp").arg(le + 2));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("not a bitmap");
        }
        VisualiserImagesHMS *w = forms().get<VisualiserImagesHMS>();
        w->Timer1_Timer();
        w->List3_Click(1); // 13.12.2026
        w->Timer1_Timer();
        w->List3_Click(0); // 14.12.2026
        const int cyan = 0xFFFF00; // as the program reads it
        for (int k = 0; k < 8; ++k)
            QCOMPARE(w->PictureLE[std::size_t(k)]->point(3000, 150), k == le ? 0xE0E0E0 : cyan);
        // One dialog is expected, whether the single bad image is missing or unreadable.
        QCOMPARE(env.dialogs.calls.size(), 1);
    }

    void pointerAndLowerStrips()
    {
        TestEnv env;
        wireViewers();
        recordDay(QStringLiteral("13.12.2026"), {{0, 11534, kVert}});
        // recordDay left LE7 and LE8 grey; these saves make them green too, so a lack of response
        // on them cannot come from an empty strip.
        for (int le = 6; le < 8; ++le)
            saveStrip(QStringLiteral("13.12.2026"), le, {{0, 11534, kVert}});
        showVisualiserImagesHMS();
        VisualiserImagesHMS *w = forms().get<VisualiserImagesHMS>();
        QVERIFY(w->isVisible());
        // Before any date the strips are grey: a click finds no run.
        emit w->PictureLE[0]->mouseDown(1, 0, 10, 10);
        QCOMPARE(w->List2->count(), 0);
        w->Timer1_Timer();
        w->List3_Click(0);
        // Over the LE1 strip, the labels carry "X= " and "Y= " prefixes; over the LE4 strip they
        // show bare numbers.
        emit w->PictureLE[0]->mouseMove(0, 0, 300, 150);
        QCOMPARE(w->Label10->text(), QStringLiteral("X= 300"));
        QCOMPARE(w->Label11->text(), QStringLiteral("Y= 150"));
        emit w->PictureLE[3]->mouseMove(0, 0, 450, 60);
        QCOMPARE(w->Label10->text(), QStringLiteral("450"));
        QCOMPARE(w->Label11->text(), QStringLiteral("60"));
        // Moving over strip index 6 and pressing on strip index 7 leave Label10 at "450" and List2
        // empty, even though both strips are green.
        emit w->PictureLE[6]->mouseMove(0, 0, 900, 90);
        emit w->PictureLE[7]->mouseDown(1, 0, 900, 90);
        QCOMPARE(w->Label10->text(), QStringLiteral("450"));
        QCOMPARE(w->List2->count(), 0);
        // The form registers a closer in quitHooks under its own name. Calling it unloads the
        // form.
        quitHooks().closers.at(QStringLiteral("VisualiserImagesHMS"))();
        QVERIFY(!forms().isLoaded<VisualiserImagesHMS>());
    }
};
ORBELA_TEST(VisualiserTest)
#include "tst_visualiser.moc"
