// Pictures of the parameter editor with a table, the value-entry box of each row class and
// the stop-code list: controls checked at their twips and colours read off the picture;
// saved as PNG files when ORBELA_SCREENSHOT_DIR names a folder (scripts/screenshot-parameters).
#include "maintenance/messageserror.h"
#include "parametereditorrig.h"
#include "platform/colors.h"
#include "platform/twips.h"
#include "screenshot.h"
#include "shell/log.h"
#include "testmain.h"

#include <QTest>

#include <memory>

namespace {
using screenshot::shot;

// Returns the colour of the picture's pixel at a point given in twips, so every check below is
// written in the form's own units; twipsPoint does the conversion to pixels.
QColor at(const QImage &img, int xTwips, int yTwips) { return QColor(img.pixel(twipsPoint(xTwips, yTwips))); }
} // namespace

class ParameterScreenshotTest : public QObject {
    Q_OBJECT

private slots:

    // Selects LE 3 both in M1.NumLESel and through selectLE before the picture is taken, and
    // checks that WriteConfig is then enabled.
    void editorWithATable()
    {
        ParameterEditorRig rig;
        KorvaParameters *k = rig.editor;
        M1.NumLESel = 3;
        k->selectLE(3);
        QVERIFY(k->WriteConfig->isEnabled());
        const QImage img = shot(k, QStringLiteral("parameters-editor.png"));
        // The whole editor, 9360 by 9315 twips, must be what the picture holds.
        QCOMPARE(img.size(), twipsSize(9360, 9315));
        struct Place {
            const QWidget *w;
            QRect twips;
        };
        // Each control's rectangle in twips. Row 0 of the name column is at y 8640 and row 31 at y
        // 1200, so rows are (8640 - 1200) / 31 = 240 twips apart and row 0 is the bottom one.
        const Place places[] = {
            {k->Label58[0], {480, 8640, 375, 255}},   {k->Label59[32], {960, 8640, 495, 255}},
            {k->Label61[0], {1560, 8640, 3255, 255}}, {k->Label61[31], {1560, 1200, 3255, 255}},
            {k->Label64, {480, 480, 3255, 375}},      {k->ParamZero, {5400, 1200, 1455, 615}},
            {k->ReadConfig, {5400, 2520, 1455, 615}}, {k->WriteConfig, {7440, 2520, 1455, 615}},
            {k->ParamDefault, {5400, 3600, 3495, 615}}, {k->ReadParamHdd, {5400, 5400, 1455, 615}},
            {k->WriteConfHdd, {7440, 5400, 1455, 615}}, {k->CDMQuitter, {7440, 7800, 1455, 615}},
            {k->Image1, {6480, 6120, 1215, 975}},
        };
        for (const Place &p : places)
            QCOMPARE(p.w->geometry(), twipsRect(p.twips.x(), p.twips.y(), p.twips.width(), p.twips.height()));
        // Colours are read from the picture itself rather than from the widgets, so a control
        // drawn over another would fail here.
        QCOMPARE(at(img, 1000, 8700), vbColor(0x80FFFF)); // row 0, value cell
        QCOMPARE(at(img, 4500, 8460), vbColor(0xE0E0E0)); // row 1, name cell
        QCOMPARE(at(img, 5000, 9100), vbColor(0xFF8080)); // the window
        QCOMPARE(at(img, 7000, 2835), QColor(Qt::black)); // line under the controller buttons
        QCOMPARE(at(img, 7100, 5685), QColor(Qt::black)); // line between the disk buttons
        // Samples Image1's rectangle (6480..7695 by 6120..7095) every 15 twips, which is 81 by 65
        // = 5265 points, and counts those that differ from the window's background.
        int inked = 0;
        for (int x = 6480; x < 7695; x += 15)
            for (int y = 6120; y < 7095; y += 15)
                inked += at(img, x, y) != vbColor(0xFF8080);
        QVERIFY(inked > 400); // a picture of its own, not an empty frame
        k->hide();
    }

    // One row class per data row (read-only row 3, spare row 12, setting row 18) with the
    // background the entry box must have for it.
    void valueEntryBox_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<quint32>("background");
        QTest::newRow("read-only") << 3 << quint32(0xFF);
        QTest::newRow("spare") << 12 << quint32(0x80FF);
        QTest::newRow("setting") << 18 << quint32(0xFFC0C0);
    }
    void valueEntryBox()
    {
        QFETCH(int, row);
        QFETCH(quint32, background);
        ParameterEditorRig rig;
        rig.editor->show();
        Saisie *box = rig.press(row);
        const QImage img = shot(box, QStringLiteral("parameters-saisie-%1.png").arg(QTest::currentDataTag()));
        QCOMPARE(img.size(), twipsSize(3600, 2955));
        // Sampled near the top-right corner of the 3600-twip-wide box, away from its labels and
        // buttons.
        QCOMPARE(at(img, 3450, 100), vbColor(background));
        QCOMPARE(box->Label1->geometry(), twipsRect(1200, 240, 2175, 255));
        QCOMPARE(box->Label3->geometry(), twipsRect(1200, 600, 2175, 255));
        QCOMPARE(box->Label2->geometry(), twipsRect(1200, 960, 2175, 255));
        QCOMPARE(box->Label4->geometry(), twipsRect(1200, 1320, 2175, 255));
        QCOMPARE(box->Text1->geometry().topLeft(), twipsPoint(1200, 1680));
        QCOMPARE(box->ValidationSaisie->geometry(), twipsRect(120, 2280, 1335, 495));
        QCOMPARE(box->AnnulerSaisie->geometry(), twipsRect(1680, 2280, 1335, 495));
        QCOMPARE(box->Legende[4]->text(), QStringLiteral("Enter Value :"));
        // The pressed name is orange in the editor behind.
        QCOMPARE(QColor(rig.editor->grab().toImage().pixel(
                     twipsPoint(4500, 8640 - 240 * row + 100))),
                 vbColor(vb::Orange));
        // Cancel closes the box without storing.
        box->AnnulerSaisie->click();
        rig.editor->hide();
    }

    // The stop-code texts are filled before MessagesError is loaded, and its List1 covers the
    // whole 6840 by 4830 twip window.
    void stopCodeList()
    {
        TestEnv env;
        texttables::fillStopCodeTexts();
        MessagesError *w = forms().get<MessagesError>();
        const QImage img = shot(w, QStringLiteral("parameters-messageserror.png"));
        QCOMPARE(img.size(), twipsSize(6840, 4830));
        QCOMPARE(w->List1->geometry(), twipsRect(0, 0, 6840, 4830));
        QCOMPARE(at(img, 6000, 4000), vbColor(0xFFFFC0));
        w->hide();
    }
};
ORBELA_TEST(ParameterScreenshotTest)

#include "tst_parameterscreenshot.moc"
