// Pictures of the LE Data window and of the wear-counter window, checked where their
// colours and places are fixed, and saved as PNGs when ORBELA_SCREENSHOT_DIR names a
// folder (scripts/screenshot-ledata).
#include "screenshot.h"
#include "calibrationfeed.h"
#include "maintenance/calibrationwiring.h"
#include "maintenance/coefficients.h"
#include "maintenance/usures.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/secrethash.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "shell/paramlogicielvb.h"
#include "files/startupfiles.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

using screenshot::shot;

QColor at(const QImage &img, int xTwips, int yTwips) { return img.pixelColor(twipsPoint(xTwips, yTwips)); }

// Buttons are drawn with a shade: their face has the hue of its colour, lighter.
bool near(const QColor &a, const QColor &b)
{
    return a.hsvSaturation() > 60 && std::abs(a.hsvHue() - b.hsvHue()) < 15;
}

// A wear-counter frame with the nine counter bytes given.
void sendWearFrame(int j, const std::array<int, 9> &bytes)
{
    std::map<int, int> fields{{31, 5}};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        fields[13 + int(i)] = bytes[i];
    feedFrame(j, fields);
}

} // namespace

class CalibrationScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void leDataWindow()
    {
        TestEnv env;
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        startupfiles::loadCoefficients2();
        for (int j = 0; j < 8; ++j)
            settings()->Check1[std::size_t(j)]->setChecked(j != 4);
        Coefficients *w = forms().get<Coefficients>();
        w->Timer1_Timer();
        w->Timer2_Timer();
        w->Text1[0]->setText(QStringLiteral("1.5"));
        const QImage img = shot(w, "ledata-coefficients.png");
        QCOMPARE(img.size(), twipsSize(11130, 7515));
        QCOMPARE(at(img, 120, 7200), vbColor(0xFFC0C0));    // the window
        QCOMPARE(at(img, 4800, 660), vbColor(0xFF8080));    // "Data From LE"
        QCOMPARE(at(img, 4800, 4980), vbColor(0xFF8080));   // "KORVA Voltages"
        QCOMPARE(at(img, 9480 + 30, 4200), vbColor(0xFFC0C0)); // row 9 hidden in LE-7's column
        QVERIFY(at(img, 9480 + 30, 960 + 60) != vbColor(0xFFC0C0)); // row 0 box of LE-7
        QVERIFY(at(img, 8040 + 30, 960 + 60) != vbColor(0xFFC0C0)); // LE6 closed up to 8040
        QCOMPARE(at(img, 8760 + 30, 960 + 60), vbColor(0xFFC0C0));  // 8760 left empty
    }

    void wearCounterWindow_data()
    {
        QTest::addColumn<bool>("activated");
        QTest::addColumn<QString>("name");
        QTest::newRow("Activated ticked") << true << "ledata-usures-activated.png";
        QTest::newRow("Activated clear") << false << "ledata-usures-locked.png";
    }
    void wearCounterWindow()
    {
        QFETCH(bool, activated);
        QFETCH(QString, name);
        TestEnv env;
        drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32"));
        textfile::writeWhole(drivec::toLocal(resetcodes::codesFile()),
                             {hashSecret(QStringLiteral("S1"), 10), hashSecret(QStringLiteral("H1"), 10),
                              hashSecret(QStringLiteral("M1"), 10)});
        for (int j = 0; j < 8; ++j)
            settings()->Check1[std::size_t(j)]->setChecked(j != 3);
        wireCalibration();
        const std::array<std::array<int, 9>, 6> counters = {{
            {125, 3, 0, 40, 1, 0, 200, 20, 0},
            {0, 0, 0, 0, 0, 0, 0, 0, 0},
            {255, 255, 255, 1, 2, 3, 4, 5, 6},
            {},
            {59, 100, 0, 60, 100, 0, 10, 0, 1},
            {12, 34, 0, 56, 78, 0, 90, 12, 0},
        }};
        for (int j : {0, 2, 4, 5})
            sendWearFrame(j, counters[std::size_t(j)]);
        M1.IdentTrameLE[0] = M1.IdentTrameLE[2] = M1.IdentTrameLE[5] = 123;
        Usures *w = forms().get<Usures>();
        w->Timer1_Timer();
        w->Check1->setChecked(activated);
        w->Text1[0]->setText(QStringLiteral("S1"));
        w->Text1[2]->setText(QStringLiteral("x"));
        w->waitForCodeChecks();
        w->Timer5_Timer();
        if (activated) {
            w->BoutonErase[1]->click();
            w->BoutonErase[4]->click();
        }
        const QImage img = shot(w, qPrintable(name));
        QCOMPARE(at(img, 9600, 120 + 30), vbColor(0xFF0000)); // headline of Step 1
        QCOMPARE(at(img, 9600, 2040 + 30), vbColor(0xFF0000)); // headline of Step 2
        QCOMPARE(at(img, 120 + 30, 2040 + 30), vbColor(0xFFC0C0));  // " Step 2"
        QCOMPARE(at(img, 5040 + 30, 6600), vbColor(0xC0C0C0));     // the window
        QCOMPARE(at(img, 1560 + 15, 2880 + 900 + 15), vbColor(0x000000)); // LE1's hours cell
        QCOMPARE(at(img, 1560 + 15, 2880 + 15), vbColor(0xC0C0C0));       // LE1's L byte
        // LE4's column hidden: its hours cell, black when shown, is the window's grey.
        QCOMPARE(at(img, 1560 + 1200 * 3 + 15, 2880 + 900 + 15), vbColor(0xC0C0C0));
        QCOMPARE(near(at(img, 3120 + 150, 570 + 170), vbColor(0x00FF00)), activated); // S-lamp code typed
        QVERIFY(!near(at(img, 3120 + 150, 1410 + 170), vbColor(0x00FF00)));         // magnetron: wrong code
        QCOMPARE(near(at(img, 6060 + 660 + 60, 1005 + 150), vbColor(0x80C0FF)), activated); // LE-2 selected
    }
};
ORBELA_TEST(CalibrationScreenshotTest)
#include "tst_calibrationscreens.moc"
