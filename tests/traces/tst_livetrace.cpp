/*
 * Tests of how LiveTrace draws one frame of a lamp's readings into its pane of the trace picture.
 * Each test builds a fresh TraceFixture, sets the readings, phase, position and request flags in
 * M1, and calls `frames` or `TracerPanneauLE` directly. It then reads pixel colours at twip
 * coordinates taken from `panes::panneauTrace`, whose `x(p)`, `y(v)`, `Xo`, `Yo` and `EchelleY`
 * give the pane geometry. Several tests are data driven, with one row per lamp or layout,
 * including LE1's single-screen layout.
 */
#include "platform/colors.h"
#include "printedlabel.h"
#include "testmain.h"
#include "tracefixture.h"

#include <QFile>
#include <QDir>
#include <QImage>
#include <QTest>

namespace {
// Colour values as `Picture::point` returns them, one per trace. kLabelGrey is the colour of the
// "LEn" start label.
constexpr int kYellow = 0x00FFFF;
constexpr int kMagenta = 0xFF00FF;
constexpr int kGreen = 0x00FF00;
constexpr int kRed = 0x0000FF;
constexpr int kWhite = 0xFFFFFF;
constexpr int kIR = 0x6464FF;
constexpr int kRH = 0xFFAA00;
constexpr int kSHT = 0xB0CDFF;
constexpr int kLabelGrey = 0x808080;

// The top row (in twips, pixel-aligned) of the colour within the rectangle, or -1.
int topRow(const Picture &pic, int x1, int x2, int y1, int y2, int color)
{
    // The first row is rounded down to a pixel step so that it matches the rows the drawing lands
    // on; x is not rounded. Rows are scanned from the top, so the first hit is the topmost row.
    for (int y = y1 - y1 % kTwipsPerPixel; y <= y2; y += kTwipsPerPixel)
        for (int x = x1; x <= x2; x += kTwipsPerPixel)
            if (pic.point(x, y) == color)
                return y;
    return -1;
}
} // namespace

// One frame's drawing in a pane: levels, bands, reference lines, ends of line, phase marks
// and the image written on entering phase 6.
class LiveTraceTest : public QObject {
    Q_OBJECT
private slots:
    // Each unit of value is 8 twips in a pane: 2048 − 255·8 = 8 and 2048 − 140·8 = 928. The bottom
    // row starts at 4163, so 4163 − 2040 = 2123. LE1's single screen doubles every value (4096,
    // 16, 1856), and the other lamps keep their pane in that layout.
    void valuesAtTheirLevels_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("yZero");
        QTest::addColumn<int>("yTop"); // v = 255
        QTest::addColumn<int>("yMat70");
        QTest::newRow("LE1") << 0 << false << 2048 << 8 << 928;
        QTest::newRow("LE1 single screen") << 0 << true << 4096 << 16 << 1856;
        QTest::newRow("LE2") << 1 << false << 2048 << 8 << 928;
        QTest::newRow("LE3 in single screen keeps its pane") << 2 << true << 2048 << 8 << 928;
        QTest::newRow("LE4") << 3 << false << 2048 << 8 << 928;
        QTest::newRow("LE5") << 4 << false << 4163 << 2123 << 3043;
        QTest::newRow("LE6") << 5 << false << 4163 << 2123 << 3043;
        QTest::newRow("LE7") << 6 << false << 4163 << 2123 << 3043;
        QTest::newRow("LE8") << 7 << false << 4163 << 2123 << 3043;
    }
    void valuesAtTheirLevels()
    {
        QFETCH(int, le);
        QFETCH(bool, single);
        QFETCH(int, yZero);
        QFETCH(int, yTop);
        QFETCH(int, yMat70);
        TraceFixture f;
        if (single)
            f.singleScreen();
        f.lfc2[le] = true;
        f.sht[le] = QStringLiteral("50");
        // LETraceSHT holds a 1-based lamp number, so the SHT level is drawn only for the lamp it
        // names.
        M1.LETraceSHT = u8(le + 1);
        // MAT 70 degrees is traced at 140; VIS at the top, LPC at the bottom.
        f.values(le, 70, 0, 100, 255, 160, 120, 200, 220);
        // Draws positions 20 and 21 with the same readings. Position 21's segments are then level,
        // so column x(21) shows every value at its own height, and the position ends at 22.
        f.frames(le, 20);
        QCOMPARE(M1.PosTrace[le], 22);
        const panes::PanneauTrace g = panes::panneauTrace(le, single && le == 0);
        QCOMPARE(g.y(0), yZero);
        QCOMPARE(g.y(255), yTop);
        QCOMPARE(g.y(140), yMat70);
        const int x = g.x(21);
        const bool le1Single = single && le == 0;
        QCOMPARE(f.at(x, yMat70), kYellow);
        QCOMPARE(f.at(x, yZero), kMagenta);
        // In LE1's single screen, VIS, IR and RH are not drawn there; MAT, LPC, LFC, LFC-2, LFC-3
        // and SHT still are.
        QCOMPARE(f.at(x, yTop), le1Single ? int(vb::Black) : kWhite);
        QCOMPARE(f.at(x, g.y(100)), kGreen);
        QCOMPARE(f.at(x, g.y(160)), le1Single ? int(vb::Black) : kIR);
        QCOMPARE(f.at(x, g.y(120)), le1Single ? int(vb::Black) : kRH);
        QCOMPARE(f.at(x, g.y(200)), kWhite);
        QCOMPARE(f.at(x, g.y(220)), kRed);
        QCOMPARE(f.at(x, g.y(50)), kSHT);
        // The readings of this frame are the next frame's starting points.
        QCOMPARE(M1.PtMATPrec[le], i16(140));
        QCOMPARE(M1.PtSHTAffPrec[le], i16(50));
    }

    void optionalTraces()
    {
        TraceFixture f;
        // LFC-2 box clear: neither LFC-2 nor LFC-3; SHT only for the LE of Trace SHT.
        f.sht[1] = QStringLiteral("50");
        // The SHT trace is set for LE3, not LE2, and the LFC-2 box is clear, so LE2's three
        // optional levels stay black.
        M1.LETraceSHT = 3;
        f.values(1, 0, 0, 0, 0, 0, 0, 200, 220);
        f.frames(1, 20);
        const panes::PanneauTrace g = panes::panneauTrace(1, false);
        QCOMPARE(f.at(g.x(21), g.y(200)), int(vb::Black));
        QCOMPARE(f.at(g.x(21), g.y(220)), int(vb::Black));
        QCOMPARE(f.at(g.x(21), g.y(50)), int(vb::Black));

        // Equal LFC-2 and LFC-3: LE1 draws LFC-3 last, the others LFC-2.
        for (int le : {0, 1}) {
            f.lfc2[le] = true;
            f.values(le, 0, 0, 0, 10, 0, 0, 150, 150);
            f.frames(le, 40);
            const panes::PanneauTrace h = panes::panneauTrace(le, false);
            // Red is the LFC-3 colour and white the LFC-2 colour, as the level test shows, so the
            // colour tells which trace was drawn last.
            QCOMPARE(f.at(h.x(41), h.y(150)), le == 0 ? kRed : kWhite);
        }
    }

    void shtTraceReadsTheCellCaption()
    {
        TraceFixture f;
        M1.LETraceSHT = 2;
        // A caption with no leading number gives 0, and a leading blank is skipped.
        f.sht[1] = QStringLiteral("---");
        f.trace.TracerPanneauLE(1);
        QCOMPARE(M1.PtSHTAff[1], i16(0));
        f.sht[1] = QStringLiteral(" 63");
        f.trace.TracerPanneauLE(1);
        QCOMPARE(M1.PtSHTAff[1], i16(63));
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // Expected results of `leadingNumber`: halves go to the even neighbour, an exponent is
        // read, and large values stop at 32767.
        QTest::newRow("none") << "---" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("plain") << "45" << 45;
        QTest::newRow("blank first") << " 45" << 45;
        QTest::newRow("trailing text") << "12 C" << 12;
        QTest::newRow("half down to even") << "2.5" << 2;
        QTest::newRow("half up to even") << "3.5" << 4;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("exponent") << "1e3" << 1000;
        QTest::newRow("lone point") << "." << 0;
        QTest::newRow("huge is bounded") << "99999999" << 32767;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(::leadingNumber(text), value);
    }

    void originAndStartLabel_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("labelX");
        QTest::addColumn<int>("labelY");
        // Label places per column; LE5 to LE8 use the bottom row's y. LE1's single-screen label
        // moves to the right-hand side.
        QTest::newRow("LE1") << 0 << false << 1960 << 53;
        QTest::newRow("LE1 single screen") << 0 << true << 8840 << 61;
        QTest::newRow("LE3") << 2 << false << 6638 << 53;
        QTest::newRow("LE4") << 3 << false << 8965 << 53;
        QTest::newRow("LE5") << 4 << false << 1960 << 2168;
        QTest::newRow("LE8") << 7 << false << 8965 << 2168;
    }
    void originAndStartLabel()
    {
        QFETCH(int, le);
        QFETCH(bool, single);
        QFETCH(int, labelX);
        QFETCH(int, labelY);
        TraceFixture f;
        if (single)
            f.singleScreen();
        // Equal current and previous phases mean no phase-change mark, only the phase 2 band and
        // the label.
        M1.PhaseLE[le] = 2;
        M1.PhasePrec[le] = 2;
        f.values(le, 0, 0, 0, 0, 0, 0);
        f.frames(le, 1, 1);
        const panes::PanneauTrace g = panes::panneauTrace(le, single);
        // Position 1: the band at origin + 15, the label, no segment.
        QCOMPARE(f.at(g.Xo + 15, g.Yo + 1000), 0x232323);
        QCOMPARE(f.count(g.Xo, g.y(0), g.Xo + 100, g.y(0), kMagenta), 0);
        const int w = f.pic.textWidth(QStringLiteral("LE%1").arg(le + 1));
        const int top = topRow(f.pic, labelX, labelX + w, labelY - 150, labelY + 300, kLabelGrey);
        // The label's top row may lie from one pixel above its y to 45 twips below it.
        QVERIFY2(top >= labelY - kTwipsPerPixel && top <= labelY + 45, qPrintable(QString::number(top)));
        // The same text in Terminal size 6, placed from the pane's `Pas` and `EchelleY`, or at x
        // 8840 on the single screen.
        QVERIFY(printedAt(f.pic, QStringLiteral("LE%1").arg(le + 1), single ? 8840 : g.Xo + 280 * g.Pas,
                          g.Yo + g.EchelleY + 45, kLabelGrey, QStringLiteral("Terminal"), 6));
        // Position 2 draws the first segments, from origin + 7 to origin + 14.
        f.trace.TracerPanneauLE(le);
        QCOMPARE(f.at(g.Xo + 14, g.y(0)), kMagenta);
        // From position 7 on, no label.
        M1.PosTrace[le] = 7;
        // The old label is blacked out so that any grey the next frame leaves would show.
        f.pic.box(labelX - 30, labelY - 30, labelX + w + 30, labelY + 300, vb::Black, true);
        f.trace.TracerPanneauLE(le);
        QCOMPARE(f.count(labelX, labelY, labelX + w, labelY + 200, kLabelGrey), 0);
    }

    void phaseBands_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("color"); // -1: no band
        QTest::addColumn<int>("bandTop");
        // Phases 0, 1 and 7 leave the paint untouched; phase 5 paints black. LE1's band starts at
        // 200 below the top, the others at 224.
        QTest::newRow("phase 0") << 1 << 0 << -1 << 224;
        QTest::newRow("phase 1") << 1 << 1 << -1 << 224;
        QTest::newRow("phase 2") << 1 << 2 << 0x232323 << 224;
        QTest::newRow("phase 3") << 1 << 3 << 0x3C3C3C << 224;
        QTest::newRow("phase 4") << 1 << 4 << 0x4B4B4B << 224;
        QTest::newRow("phase 5 wipes ahead") << 1 << 5 << 0x000000 << 224;
        QTest::newRow("phase 6") << 1 << 6 << 0x575757 << 224;
        QTest::newRow("phase 7") << 1 << 7 << -1 << 224;
        QTest::newRow("LE1 band starts higher") << 0 << 3 << 0x3C3C3C << 200;
        QTest::newRow("LE7") << 6 << 4 << 0x4B4B4B << 224;
    }
    void phaseBands()
    {
        QFETCH(int, le);
        QFETCH(int, phase);
        QFETCH(int, color);
        QFETCH(int, bandTop);
        TraceFixture f;
        const panes::PanneauTrace g = panes::panneauTrace(le, false);
        constexpr int kPaint = 0x0A0A0A;
        // A colour no phase draws, so an untouched pixel differs from both a band and a black
        // wipe.
        f.pic.box(g.Xo + 100, g.Yo, g.Xo + 2000, g.Yo + 2104, kPaint, true);
        M1.PhaseLE[le] = u8(phase);
        M1.PhasePrec[le] = u8(phase);
        f.values(le, 0, 0, 0, 0, 0, 0);
        f.frames(le, 100, 1);
        // The band column of position 100, 8 twips right of its point.
        const int x = g.x(100) + 8;
        const int expected = color < 0 ? kPaint : color;
        QCOMPARE(f.at(x, g.Yo + 1000), expected);
        QCOMPARE(f.at(x, g.Yo + bandTop), expected);
        QCOMPARE(f.at(x, g.Yo + 2090), expected);
        // The band begins exactly at `bandTop`: one pixel above stays painted.
        QCOMPARE(f.at(x, g.Yo + bandTop - kTwipsPerPixel), kPaint);
    }

    void restReference_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("lineY");
        QTest::addColumn<int>("labelX");
        QTest::addColumn<int>("labelY");
        QTest::addColumn<QString>("label");
        // 40 C is doubled to 80 units: 2048 − 640 = 1408, 4163 − 640 = 3523, and 4096 − 1280 =
        // 2816 on LE1's single screen. The bottom row's labels carry a leading blank.
        QTest::newRow("LE2") << 1 << false << 1408 << 4198 << 1458 << "40 C";
        QTest::newRow("LE1") << 0 << false << 1408 << 1855 << 1350 << "40 C";
        QTest::newRow("LE1 single screen") << 0 << true << 2816 << 1855 << 2750 << "40 C";
        QTest::newRow("LE6") << 5 << false << 3523 << 4198 << 3573 << " 40 C";
        QTest::newRow("LE8") << 7 << false << 3523 << 8860 << 3573 << " 40 C";
    }
    void restReference()
    {
        QFETCH(int, le);
        QFETCH(bool, single);
        QFETCH(int, lineY);
        QFETCH(int, labelX);
        QFETCH(int, labelY);
        QFETCH(QString, label);
        TraceFixture f;
        if (single)
            f.singleScreen();
        M1.TempRefRepos[le] = 40;
        M1.PhaseLE[le] = 6;
        M1.PhasePrec[le] = 6;
        f.values(le, 0, 0, 0, 0, 0, 0);
        f.frames(le, 100, 1);
        const panes::PanneauTrace g = panes::panneauTrace(le, single);
        for (int k : {0, 5, 38})
            QCOMPARE(f.at(g.Xo + 60 * k, lineY), kYellow);
        if (single)
            QCOMPARE(f.at(9300, lineY), kYellow); // the last point, across the whole picture
        QCOMPARE(f.at(g.Xo + 30, lineY), int(vb::Black));
        // The label: white, its top row at its y, starting after the blank when it has one.
        const int top = topRow(f.pic, labelX, labelX + f.pic.textWidth(label), labelY - 150, labelY + 300, kWhite);
        QVERIFY2(top >= labelY - kTwipsPerPixel && top <= labelY + 45, qPrintable(QString::number(top)));
        // A number written in print form starts one blank to the right.
        int left = -1;
        // Finds the first column with white from 30 twips left of the label's x. A label with a
        // leading blank must start at least 45 twips further right.
        for (int x = labelX - 30; x < labelX + 200 && left < 0; x += kTwipsPerPixel)
            if (f.count(x, labelY - 15, x, labelY + 150, kWhite) > 0)
                left = x;
        if (label.startsWith(QLatin1Char(' ')))
            QVERIFY2(left >= labelX + 45, qPrintable(QString::number(left - labelX)));
        else
            QVERIFY2(left >= labelX - 15 && left <= labelX + 15, qPrintable(QString::number(left - labelX)));
    }

    // The rest reference is drawn while it lies in the pane, on its bottom and top lines
    // too; above the pane it is not drawn.
    void restReferenceWithinThePane_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<int>("rest");
        QTest::addColumn<bool>("drawn");
        // For LE2, 128 C doubled is 256 units, 2048 twips up from 2048, the pane's top line. At
        // 129 C it would be 16 twips above the pane, so it is not drawn.
        QTest::newRow("LE2, 0 C: the bottom line") << 1 << 0 << true;
        QTest::newRow("LE2, 40 C") << 1 << 40 << true;
        QTest::newRow("LE2, 128 C: the top line") << 1 << 128 << true;
        QTest::newRow("LE2, 129 C: above") << 1 << 129 << false;
        QTest::newRow("LE7, 0 C: the bottom line") << 6 << 0 << true;
    }
    void restReferenceWithinThePane()
    {
        QFETCH(int, le);
        QFETCH(int, rest);
        QFETCH(bool, drawn);
        TraceFixture f;
        M1.TempRefRepos[le] = i16(rest);
        M1.PhaseLE[le] = 6;
        M1.PhasePrec[le] = 6;
        f.values(le, 0, 0, 0, 0, 0, 0);
        f.frames(le, 100, 1);
        const panes::PanneauTrace g = panes::panneauTrace(le, false);
        // The same doubled-temperature height the trace uses: two units per degree, `EchelleY`
        // twips per unit.
        const int y = g.y(0) - 2 * rest * g.EchelleY;
        for (int k : {5, 20})
            QCOMPARE(f.at(g.Xo + 60 * k, y) == kYellow, drawn);
    }

    void referenceLines_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("which"); // 0 LPC, 1 LFC, 2 VIS
        QTest::addColumn<int>("lineY");
        QTest::addColumn<int>("labelY");
        // Expected line and label heights for each flag with LPC 80 and VIS 100. For LE2, LPC lies
        // at y(80) = 1408, and LE8's at 4163 − 640 = 3523.
        QTest::newRow("LE1 LPC") << 0 << false << 0 << 1400 << 1315;
        QTest::newRow("LE1 LPC single") << 0 << true << 0 << 2800 << 2715;
        QTest::newRow("LE1 LFC") << 0 << false << 1 << 1920 << 1875;
        QTest::newRow("LE1 LFC single") << 0 << true << 1 << 3840 << 3795;
        QTest::newRow("LE1 VIS") << 0 << false << 2 << 1240 << 1855;
        QTest::newRow("LE2 LPC") << 1 << false << 0 << 1408 << 1323;
        QTest::newRow("LE2 LFC") << 1 << false << 1 << 1920 << 1955;
        QTest::newRow("LE2 VIS") << 1 << false << 2 << 1240 << 1855;
        QTest::newRow("LE5 VIS") << 4 << false << 2 << 3355 << 3270;
        QTest::newRow("LE6 VIS") << 5 << false << 2 << 3355 << 3970;
        QTest::newRow("LE7 LFC") << 6 << false << 1 << 4035 << 4070;
        QTest::newRow("LE8 LPC") << 7 << false << 0 << 3523 << 3438;
    }
    void referenceLines()
    {
        QFETCH(int, le);
        QFETCH(bool, single);
        QFETCH(int, which);
        QFETCH(int, lineY);
        QFETCH(int, labelY);
        TraceFixture f;
        if (single)
            f.singleScreen();
        M1.NivRefLPC[le] = 80;
        M1.NivRefVIS[le] = 100;
        // The request flags are shared by all panes; the pane that draws a line clears its flag.
        u8 *flag = which == 0 ? &M1.RepereLPC : which == 1 ? &M1.RepereLFC : &M1.RepereVIS;
        const int color = which == 0 ? kMagenta : which == 1 ? 0x008000 : 0xC0C0C0;
        *flag = 1;
        // Phase 5 is below 6, so this pane takes the request.
        M1.PhaseLE[le] = 5;
        M1.PhasePrec[le] = 5;
        f.frames(le, 1, 1);
        QCOMPARE(int(*flag), 0);
        const panes::PanneauTrace g = panes::panneauTrace(le, single);
        for (int k : {0, 10, 38})
            QCOMPARE(f.at(g.Xo + 60 * k, lineY), color);
        // The label sits 1855 twips right of the pane's origin.
        const int labelX = g.Xo + 1855;
        const int top = topRow(f.pic, labelX, labelX + 200, labelY - 150, labelY + 300, kWhite);
        QVERIFY2(top >= labelY - kTwipsPerPixel && top <= labelY + 45, qPrintable(QString::number(top)));
    }

    void referenceRequestsWaitForARunningPane()
    {
        TraceFixture f;
        // In phase 6 nothing is drawn and the request stays for the next pane below phase 6.
        M1.RepereLPC = 1;
        M1.PhaseLE[1] = 6;
        M1.PhasePrec[1] = 6;
        f.frames(1, 50, 1);
        QCOMPARE(int(M1.RepereLPC), 1);
        // LE1 in the single screen does not take the VIS request; LE3 does, in its pane.
        f.singleScreen();
        M1.RepereVIS = 1;
        M1.NivRefVIS[0] = 100;
        f.frames(0, 50, 1);
        // LE1 on the single screen leaves the VIS request set and draws no line.
        QCOMPARE(int(M1.RepereVIS), 1);
        QCOMPARE(f.at(0, 2 * 2040 - 1600), int(vb::Black));
        M1.NivRefVIS[2] = 100;
        M1.PhaseLE[2] = 3;
        M1.PhasePrec[2] = 3;
        f.frames(2, 50, 1);
        QCOMPARE(int(M1.RepereVIS), 0);
        QCOMPARE(f.at(4678 + 600, 1240), 0xC0C0C0);
        // LE2's earlier phase-6 frame left the LPC request pending, and LE3, in phase 3, takes it
        // along with VIS.
        QCOMPARE(int(M1.RepereLPC), 0); // LE3 took the LPC request too
    }

    void asymmetricLine()
    {
        TraceFixture f;
        // LE3's pane starts at x 4678; the line is checked 600 twips into it.
        f.mode[2] = QStringLiteral("Asym");
        f.lfc2[2] = true;
        M1.CalLFC2[2] = 0;
        M1.PhaseLE[2] = 5;
        M1.PhasePrec[2] = 5;
        f.frames(2, 1, 1);
        QCOMPARE(f.at(4678 + 600, 2040), kWhite);
        // Drawn again on every frame.
        f.pic.box(4678, 1900, 7000, 2100, vb::Black, true);
        f.trace.TracerPanneauLE(2);
        QCOMPARE(f.at(4678 + 600, 2040), kWhite);
        // The caption must read exactly "Asym", with the LFC-2 box ticked.
        f.pic.box(4678, 1900, 7000, 2100, vb::Black, true);
        f.mode[2] = QStringLiteral("asym");
        f.trace.TracerPanneauLE(2);
        QCOMPARE(f.at(4678 + 600, 2040), int(vb::Black));
        f.mode[2] = QStringLiteral("Asym");
        f.lfc2[2] = false;
        f.trace.TracerPanneauLE(2);
        QCOMPARE(f.at(4678 + 600, 2040), int(vb::Black));
        // LE1 has no such line.
        f.mode[0] = QStringLiteral("Asym");
        f.lfc2[0] = true;
        f.frames(0, 1, 1);
        QCOMPARE(f.at(600, 2040), int(vb::Black));
    }

    void endOfLine_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<int>("last");
        // `last` is PosTraceMax + 1: 331 in the eight-pane layout, 1321 for LE1's single screen.
        QTest::newRow("LE2 scroll") << 1 << false << true << 331;
        QTest::newRow("LE2 no scroll") << 1 << false << false << 331;
        QTest::newRow("LE4 scroll") << 3 << false << true << 331;
        QTest::newRow("LE5 no scroll") << 4 << false << false << 331;
        QTest::newRow("LE1 scroll") << 0 << false << true << 331;
        QTest::newRow("LE1 single scroll") << 0 << true << true << 1321;
        QTest::newRow("LE1 single no scroll") << 0 << true << false << 1321;
        QTest::newRow("LE3 in single screen") << 2 << true << true << 331;
    }
    void endOfLine()
    {
        QFETCH(int, le);
        QFETCH(bool, single);
        QFETCH(bool, scroll);
        QFETCH(int, last);
        TraceFixture f;
        if (single)
            f.singleScreen();
        f.panes.Timer71_Timer();
        f.menu.mnuScroll->setChecked(scroll);
        // A pane number the operator chose; reaching the end of the line must not change it.
        M1.LEEcran = 7;
        const panes::PanneauTrace g = panes::panneauTrace(le, single);
        QCOMPARE(g.PosTraceMax + 1, last);
        M1.PhaseLE[le] = 3;
        M1.PhasePrec[le] = 3;
        f.values(le, 0, 40, 0, 0, 0, 0);
        // One frame at the second-to-last position brings the position to `last`.
        f.frames(le, last - 1, 1);
        QCOMPARE(M1.PosTrace[le], last);
        // A red box stands for earlier drawing, to see whether the end of the line clears the
        // pane.
        f.pic.box(g.Xo + 900, g.Yo + 300, g.Xo + 1000, g.Yo + 400, kRed, true); // earlier drawing
        f.trace.TracerPanneauLE(le);
        const int x = g.x(last);
        if (scroll) {
            QCOMPARE(M1.PosTrace[le], 1);
            QCOMPARE(int(M1.LEEcran), 7); // the pane the operator pressed stays the menu's
            QCOMPARE(f.at(x, g.y(40)), int(vb::Black));
            QCOMPARE(f.at(g.Xo + 950, g.Yo + 350), int(vb::Black));
            // With scrolling, the single screen clears the whole picture, grid included; the
            // eight-pane layout clears only its pane, and the white grid line stays.
            QCOMPARE(f.at(2335, 1000), int(single ? vb::Black : vb::White));
            // The next frame: band at origin + 15, no segment; the one after from 7 to 14.
            f.trace.TracerPanneauLE(le);
            // The phase 3 band colour, at the first position after the wrap.
            QCOMPARE(f.at(g.Xo + 15, g.Yo + 1000), 0x3C3C3C);
            QCOMPARE(f.count(g.Xo, g.y(40), g.Xo + 15, g.y(40), kMagenta), 0);
            f.trace.TracerPanneauLE(le);
            QCOMPARE(f.at(g.Xo + 14, g.y(40)), kMagenta);
        } else {
            // Without scrolling, the position stays at the last column, and each frame redraws
            // that column in place.
            QCOMPARE(M1.PosTrace[le], last);
            QCOMPARE(int(M1.LEEcran), 7);
            QCOMPARE(f.at(x, g.y(40)), kMagenta);
            QCOMPARE(f.at(g.Xo + 950, g.Yo + 350), kRed);
            // Later frames redraw the last column with their values.
            f.values(le, 0, 60, 0, 0, 0, 0);
            f.trace.TracerPanneauLE(le);
            QCOMPARE(M1.PosTrace[le], last);
            QCOMPARE(f.at(x, g.y(60)), kMagenta);
        }
    }

    void phaseChangeMarksAndSavesOnceInPhase6()
    {
        TraceFixture f;
        // `imagePath` gives the program's path; `toLocal` maps it to the file the test can read.
        const QString file = drivec::toLocal(QStringLiteral("C:\\Lamps\\Img\\LE2-0000.bmp"));
        QCOMPARE(LiveTrace::imagePath(1), QStringLiteral("C:\\Lamps\\Img\\LE2-0000.bmp"));
        M1.PhaseLE[1] = 5;
        M1.PhasePrec[1] = 5;
        f.frames(1, 100, 1);
        QVERIFY(!QFile::exists(file));
        // The phase changes to 6 while the previous phase is still 5, which triggers the mark and
        // the save.
        M1.PhaseLE[1] = 6;
        f.trace.TracerPanneauLE(1);
        QCOMPARE(int(M1.PhasePrec[1]), 6);
        QVERIFY(f.errors.isEmpty());
        // Mark at the advanced position, 40 twips at the top; "6" 140 twips left of it.
        const int x = 2343 + 7 * 102;
        QCOMPARE(f.at(x, 0), kYellow);
        QCOMPARE(f.at(x, 30), kYellow);
        QCOMPARE(f.at(x, 60), int(vb::Black));
        QVERIFY(f.count(x - 140, 80, x - 60, 200, kYellow) > 0);
        // The file is the whole picture as it stands, mark included.
        QVERIFY(QFile::exists(file));
        QImage saved(file);
        // The saved file matches the picture, both as QImage reads it and as `loadBmp` loads it
        // back.
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), f.pic.image().convertToFormat(QImage::Format_RGB32));
        Picture back;
        placeTwips(&back, 120, 3720, 9340, 4215);
        QVERIFY(back.loadBmp(file));
        QCOMPARE(back.image(), f.pic.image());

        // Once per entry: further frames of phase 6 and the way back to 0 write nothing.
        QVERIFY(QFile::remove(file));
        f.trace.TracerPanneauLE(1);
        M1.PhaseLE[1] = 0;
        f.trace.TracerPanneauLE(1);
        QVERIFY(!QFile::exists(file));
        // Two more frames took the position to 104, where the "0" of the return to phase 0 is
        // written.
        QVERIFY(f.count(2343 + 7 * 104 - 140, 80, 2343 + 7 * 104 - 60, 200, kYellow) > 0); // "0"
        M1.PhaseLE[1] = 6;
        f.trace.TracerPanneauLE(1);
        // A new entry into phase 6 writes the file again.
        QVERIFY(QFile::exists(file));
    }

    void firstFrameInAPhaseIsMarked()
    {
        TraceFixture f;
        // The previous phase starts unset, so a first frame already in phase 6 counts as a change:
        // it is marked and saved. The mark is at 4678 + 7, LE7's pane origin plus one position.
        M1.PhaseLE[6] = 6; // already resting when the link comes up
        f.frames(6, 0, 1);
        QCOMPARE(int(M1.PhasePrec[6]), 6);
        QVERIFY(QFile::exists(drivec::toLocal(LiveTrace::imagePath(6))));
        QCOMPARE(f.at(4678 + 7, 2115), kYellow);
    }

    void frozenPaneDrawsNothingUntilReleased()
    {
        TraceFixture f;
        M1.PhaseLE[5] = 5;
        M1.PhasePrec[5] = 5;
        f.values(5, 0, 50, 0, 0, 0, 0);
        f.frames(5, 60);
        QCOMPARE(M1.PosTrace[5], 62);
        // While frozen, nothing is drawn and the position holds. The new LPC reading is still
        // stored, but its previous value stays 50 and the phase change is not recorded.
        M1.TraceFigee[5] = 1;
        const QImage before = f.pic.image();
        f.values(5, 0, 150, 0, 0, 0, 0);
        M1.PhaseLE[5] = 6;
        f.trace.TracerPanneauLE(5);
        f.trace.TracerPanneauLE(5);
        QCOMPARE(f.pic.image(), before);
        QCOMPARE(M1.PosTrace[5], 62);
        QCOMPARE(M1.PtLPC[5], i16(150));
        QCOMPARE(M1.PtLPCPrec[5], i16(50));
        QCOMPARE(int(M1.PhasePrec[5]), 5);
        QVERIFY(!QFile::exists(drivec::toLocal(LiveTrace::imagePath(5))));

        // Released: the first segment joins the last value before the freeze to this one,
        // and the change to 6 is marked and saved now.
        M1.TraceFigee[5] = 0;
        f.trace.TracerPanneauLE(5);
        const panes::PanneauTrace g = panes::panneauTrace(5, false);
        // The first segment after release runs from x(62) − 7 at 50 to x(62) at 150, and the
        // delayed phase mark falls at x(63).
        QCOMPARE(f.at(g.x(62) - 7, g.y(50)), kMagenta);
        QCOMPARE(f.at(g.x(62), g.y(150)), kMagenta);
        QCOMPARE(int(M1.PhasePrec[5]), 6);
        QVERIFY(QFile::exists(drivec::toLocal(LiveTrace::imagePath(5))));
        QCOMPARE(f.at(g.x(63), g.Yo + 20), kYellow);
    }

    // A doubled temperature above 256 stays in its own pane.
    void highValuesStayInTheirPane()
    {
        TraceFixture f;
        const panes::PanneauTrace g = panes::panneauTrace(4, false); // LE5, below LE1
        f.values(4, 100, 0, 0, 0, 0, 0); // traced 200
        f.frames(4, 50, 1);
        // 400 units lies 3200 twips above 4163, at 963, which is 1152 above LE5's top at 2115.
        f.values(4, 200, 0, 0, 0, 0, 0); // traced 400: 1152 twips above the pane's top
        f.trace.TracerPanneauLE(4);
        f.trace.TracerPanneauLE(4);
        // Nothing yellow appears in the upper pane's columns, down to the grid line: the segment
        // is clipped at the top edge.
        QCOMPARE(f.count(g.x(49), 0, g.x(53), kGridLineY, kYellow), 0);
        QCOMPARE(f.at(g.x(51) - 1, g.Yo), kYellow); // the rising segment reaches the top edge
        QCOMPARE(f.at(g.x(51) - 7, g.y(200)), kYellow);
        QCOMPARE(f.at(kGridLinesX[0] + 500, kGridLineY), int(vb::White));

        // The rest line at a doubled 150 degrees would lie in LE3's pane: not drawn.
        M1.TempRefRepos[6] = 150;
        M1.PhaseLE[6] = 6;
        M1.PhasePrec[6] = 6;
        f.frames(6, 100, 1);
        QCOMPARE(f.count(4700, 0, 6990, kGridLineY - 15, kYellow), 0);
        QCOMPARE(f.count(4700, 0, 6990, kGridLineY - 15, kWhite), 0);
    }

    // An image that cannot be written is reported once and the handling goes on.
    void unwritableImageIsReportedOnce()
    {
        // Without the Img folder the save fails. The error names the lamp and the path, and the
        // position still advances, 10 to 12.
        TraceFixture f(false); // no Img folder
        M1.PhaseLE[2] = 5;
        M1.PhasePrec[2] = 5;
        f.frames(2, 10, 1);
        M1.PhaseLE[2] = 6;
        f.trace.TracerPanneauLE(2);
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(f.errors.first(), QStringLiteral("LE3  Trace image not saved: C:\\Lamps\\Img\\LE3-0000.bmp"));
        QCOMPARE(int(M1.PhasePrec[2]), 6);
        QCOMPARE(M1.PosTrace[2], 12);
        QCOMPARE(f.at(4678 + 7 * 12, 20), kYellow); // the mark is drawn all the same
        f.trace.TracerPanneauLE(2);
        f.trace.TracerPanneauLE(2);
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(M1.PosTrace[2], 14);
        // A later entry that fails is not told again while no image was saved there since;
        // once one is saved, the next failure is told again.
        auto entreeEnPhase6 = [&f] {
            M1.PhaseLE[2] = 0;
            f.trace.TracerPanneauLE(2);
            M1.PhaseLE[2] = 6;
            f.trace.TracerPanneauLE(2);
        };
        // Failure again, with no save since: no new report. After the folder is created the save
        // succeeds quietly; after it is removed, the next failure is reported again.
        entreeEnPhase6();
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(drivec::makeFolder(QStringLiteral("C:\\Lamps\\Img")));
        entreeEnPhase6();
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(QDir(drivec::toLocal(QStringLiteral("C:\\Lamps\\Img"))).removeRecursively());
        entreeEnPhase6();
        QCOMPARE(f.errors.size(), 2);
    }

    void le1IdleBox()
    {
        TraceFixture f;
        f.pic.box(300, 200, 500, 300, kRed, true);
        M1.PhaseLE[0] = 3;
        // `afterDecode` alone, without a trace frame. In phase 3 the red area around the box is
        // left as it is.
        f.trace.afterDecode(0);
        QCOMPARE(f.at(400, 265), kRed);
        M1.PhaseLE[0] = 0;
        M1.TraceFigee[0] = 1;
        f.trace.afterDecode(0);
        // In phase 0, with the freeze flag set as well, a box inside the red area turns black,
        // while its corner at (300, 200) stays red.
        QCOMPARE(f.at(345, 259), int(vb::Black));
        QCOMPARE(f.at(445, 275), int(vb::Black));
        QCOMPARE(f.at(300, 200), kRed);
        // Only LE1 has the box.
        f.pic.box(300, 200, 500, 300, kRed, true);
        M1.PhaseLE[1] = 0;
        f.trace.afterDecode(1);
        QCOMPARE(f.at(400, 265), kRed);
    }
};

ORBELA_TEST(LiveTraceTest)
#include "tst_livetrace.moc"
