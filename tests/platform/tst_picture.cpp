/*
 * Tests Picture, a drawing surface addressed in twips, where a pixel is 15 twips. Each test places
 * it with placeTwips, sets back and fore colours, draws lines, boxes, points and text, then reads
 * the result back. It reads through point(), which gives the colour number or -1 off the image,
 * and through image(). Drawing moves currentX and currentY, and the pen width, style and fore
 * colour carry over between calls, so tests reset them or draw the same scene two ways and
 * compare. Mouse events arrive in pixels and come out as signals carrying button, shift state and
 * twips.
 */
#include "platform/colors.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "testmain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
// The trace picture's size.
void placeTrace(Picture &pic) { placeTwips(&pic, 120, 3720, 9340, 4215); }

// Counts the samples on row y from x1 to x2 whose colour number equals color, taking one sample
// per pixel step of kTwipsPerPixel.
int countOnRow(const Picture &pic, int y, int x1, int x2, std::uint32_t color)
{
    int n = 0;
    for (int x = x1; x <= x2; x += kTwipsPerPixel)
        n += pic.point(x, y) == int(color);
    return n;
}
} // namespace

class PictureTest : public QObject {
    Q_OBJECT
private slots:
    // Many lines in one call draw what one call per line draws, and a pen changed by text,
    // dots or another style between lines is never reused.
    void manyLinesDrawAsOneByOne()
    {
        // The same scene drawn one line at a time and in a single lines() call must give equal
        // images and the same current point.
        Picture one, many;
        for (Picture *p : {&one, &many}) {
            placeTrace(*p);
            p->setBackColor(vb::Black);
            p->cls();
        }
        QList<QLine> zigzag;
        for (int i = 0; i < 200; ++i)
            zigzag << QLine(i * 45, 1000 + (i % 7) * 150, (i + 1) * 45, 1000 + ((i + 3) % 7) * 150);
        for (const QLine &l : zigzag)
            one.line(l.x1(), l.y1(), l.x2(), l.y2(), vb::Cyan);
        many.lines(zigzag, vb::Cyan);
        QCOMPARE(many.image(), one.image());
        QCOMPARE(many.currentX(), zigzag.last().x2());
        QCOMPARE(many.currentY(), zigzag.last().y2());

        Picture pic;
        placeTrace(pic);
        pic.setBackColor(vb::Black);
        // Text, a point row and then dots each change the pen in turn, and the line drawn after
        // each must use its own colour and style.
        pic.line(0, 300, 3000, 300, vb::Red);
        pic.setForeColor(vb::White);
        pic.print(QStringLiteral("X"));
        pic.psetRow(0, 3000, 60, 600, vb::Green);
        pic.line(0, 900, 3000, 900, vb::Red);
        // A solid line lights every sample: at one sample per 15 twips, 0 to 3000 gives 3000 / 15
        // + 1 = 201.
        QCOMPARE(countOnRow(pic, 900, 0, 3000, vb::Red), 201);
        pic.setDrawStyle(Picture::vbDot);
        pic.line(0, 1200, 3000, 1200, vb::Red);
        // The dotted style leaves gaps, so fewer than 150 of the same samples are red.
        QVERIFY(countOnRow(pic, 1200, 0, 3000, vb::Red) < 150);
    }

    void drawsInTwipsAndReadsBack()
    {
        Picture pic;
        placeTrace(pic);
        // The width of 9340 twips holds 622 whole pixels, so the scale width reports 622 * 15 =
        // 9330.
        QCOMPARE(pic.scaleWidth(), 9330); // whole pixels
        pic.setBackColor(vb::Black);
        QCOMPARE(pic.point(4000, 1000), int(vb::Black));

        pic.line(0, 2107, 9340, 2107, vb::White);
        QCOMPARE(pic.point(4000, 2107), int(vb::White));
        // One pixel above the line is still back colour, since a width-1 line covers a single row.
        QCOMPARE(pic.point(4000, 2107 - 15), int(vb::Black));
        QCOMPARE(pic.currentX(), 9340);

        // A filled box covers both corners inclusively, and one pixel past it (465) is back
        // colour.
        pic.box(150, 150, 450, 450, vb::Red, true);
        QCOMPARE(pic.point(150, 150), int(vb::Red));
        QCOMPARE(pic.point(300, 300), int(vb::Red));
        QCOMPARE(pic.point(450, 450), int(vb::Red));
        QCOMPARE(pic.point(465, 300), int(vb::Black));

        // Without the fill flag only the outline is drawn, and the centre stays black.
        pic.box(1500, 150, 1800, 450, vb::Green);
        QCOMPARE(pic.point(1500, 300), int(vb::Green));
        QCOMPARE(pic.point(1650, 150), int(vb::Green));
        QCOMPARE(pic.point(1800, 300), int(vb::Green));
        QCOMPARE(pic.point(1650, 450), int(vb::Green));
        QCOMPARE(pic.point(1650, 300), int(vb::Black));
        QCOMPARE(pic.point(1815, 300), int(vb::Black));

        // Blue in the high byte: the number comes back as it went in.
        pic.pset(3000, 3000, 0x123456);
        QCOMPARE(pic.point(3000, 3000), 0x123456);
        // The colour number keeps red in the low byte, so 0x123456 is stored as red 0x56, green
        // 0x34 and blue 0x12, and twips 3000 fall on pixel 200.
        QCOMPARE(pic.image().pixel(200, 200), qRgb(0x56, 0x34, 0x12));

        pic.setForeColor(vb::Cyan);
        // Without a colour argument the line takes the fore colour.
        pic.line(0, 3500, 300, 3500);
        QCOMPARE(pic.point(150, 3500), int(vb::Cyan));

        // Points off the image read as -1, and 9340 twips already lies past the last whole pixel.
        QCOMPARE(pic.point(-1, 100), -1);
        QCOMPARE(pic.point(100, 9340), -1);
        QCOMPARE(pic.point(9340, 100), -1);

        pic.cls();
        QCOMPARE(pic.point(300, 300), int(vb::Black));
        // cls also puts currentX back to 0.
        QCOMPARE(pic.currentX(), 0);
    }

    void dottedLineLeavesGaps()
    {
        Picture pic;
        placeTrace(pic);
        pic.setBackColor(vb::Black);
        pic.setDrawStyle(Picture::vbDot);
        pic.line(0, 600, 3000, 600, vb::White);
        const int lit = countOnRow(pic, 600, 0, 3000, vb::White);
        // A dotted line lights only part of the 201 samples, well below the solid count.
        QVERIFY2(lit > 60 && lit < 140, qPrintable(QString::number(lit)));
        pic.setDrawStyle(Picture::vbSolid);
        pic.line(0, 900, 3000, 900, vb::White);
        QCOMPARE(countOnRow(pic, 900, 0, 3000, vb::White), 201);
    }

    void pointRowMatchesSinglePoints()
    {
        Picture one, row;
        placeTrace(one);
        placeTrace(row);
        for (int x = 30; x <= 2400; x += 60)
            one.pset(x, 900, 0x00FFFF);
        // A point row at 60-twip steps must equal separate pset calls and leave the same current
        // point.
        row.psetRow(30, 2400, 60, 900, 0x00FFFF);
        QCOMPARE(row.image(), one.image());
        QCOMPARE(row.currentX(), one.currentX());
        QCOMPARE(row.currentY(), 900);
    }

    void wideLinesCoverMorePixels()
    {
        Picture pic;
        placeTrace(pic);
        pic.setBackColor(vb::Black);
        pic.setDrawWidth(3);
        pic.line(0, 1500, 3000, 1500, vb::White);
        // Width 3 reaches one pixel above and one below the centre row.
        QCOMPARE(pic.point(1500, 1500 - 15), int(vb::White));
        QCOMPARE(pic.point(1500, 1500 + 15), int(vb::White));
    }

    // A clear leaves nothing of what was drawn, whatever it was and wherever it reached
    // (wide pens, dots, text at the edges, a loaded image, a resize), in the old back
    // colour and in a new one.
    void clearLeavesNoTrace()
    {
        QTemporaryDir dir;
        Picture pic;
        placeTrace(pic);
        pic.setBackColor(vb::Cyan);
        pic.setForeColor(vb::Red);
        pic.line(0, 300, 3000, 300);
        pic.saveBmp(dir.filePath(QStringLiteral("drawn.bmp")));
        // True when the image equals a freshly filled image of the same size, format and colour.
        const auto blank = [&pic](std::uint32_t colour) {
            QImage want(pic.image().size(), pic.image().format());
            want.fill(vbRgb(colour));
            return pic.image() == want;
        };
        // Each alone, so that none hides another's reach.
        const std::function<void()> drawings[] = {
            [&] { pic.setDrawWidth(4); pic.line(600, 40, 3000, 40, vb::Black); },
            [&] { pic.setDrawWidth(4); pic.lines({QLine(100, 4000, 300, 4000), QLine(300, 4000, 300, 3800)}, vb::White); },
            [&] { pic.setDrawWidth(4); pic.box(300, 300, 1200, 1200, vb::Green); },
            [&] { pic.setDrawStyle(Picture::vbDot); pic.line(480, 2000, 3100, 2000, 0x800000); },
            [&] { pic.box(7000, 1000, 7400, 2000, vb::Red, true); },
            [&] { pic.setDrawWidth(3); pic.pset(9000, 4000, vb::White); },
            [&] { pic.setDrawWidth(2); pic.psetRow(0, 900, 45, 3000, vb::PaleYellow); },
            [&] { pic.setCurrentX(5000); pic.setCurrentY(1500); pic.setFontSize(14); pic.print(QStringLiteral("W gjpqy")); },
        };
        // Width and style are reset before each drawing, so a wide or dotted pen cannot carry into
        // the next entry.
        for (const auto &draw : drawings) {
            pic.setDrawWidth(1);
            pic.setDrawStyle(Picture::vbSolid);
            draw();
            // Each drawing must leave a mark before cls, or the blank check after it would prove
            // nothing.
            QVERIFY(!blank(vb::Cyan));
            pic.cls();
            QVERIFY(blank(vb::Cyan));
        }
        pic.cls();
        QVERIFY(blank(vb::Cyan));
        // A loaded image, and later a larger placement, must also be wiped by cls.
        QVERIFY(pic.loadBmp(dir.filePath(QStringLiteral("drawn.bmp"))));
        pic.cls();
        QVERIFY(blank(vb::Cyan));
        pic.line(0, 300, 3000, 300);
        placeTwips(&pic, 120, 3720, 9940, 4815); // larger: the old image is kept on the new
        pic.cls();
        QVERIFY(blank(vb::Cyan));
        pic.line(0, 300, 3000, 300);
        // Setting the back colour repaints the whole picture and erases the line just drawn.
        pic.setBackColor(vb::Black);
        QVERIFY(blank(vb::Black));
    }

    void printWritesTextAndMovesOn()
    {
        Picture pic;
        placeTrace(pic);
        pic.setBackColor(vb::Black);
        pic.setForeColor(vb::White);
        pic.setFontName(QStringLiteral("Terminal"));
        pic.setFontSize(6);
        pic.setCurrentX(1960);
        pic.setCurrentY(53);
        const QImage before = pic.image().copy();
        pic.print(QStringLiteral("LE2"));
        QVERIFY(pic.image() != before);
        QVERIFY(pic.textHeight() > 0);
        // Print with no second argument moves down one text height and back to x 0.
        QCOMPARE(pic.currentY(), 53 + pic.textHeight());
        QCOMPARE(pic.currentX(), 0);
        // Text is transparent: the back colour around the letters stays.
        int lit = 0;
        // Samples every pixel row of the text box, and some white proves letters were drawn.
        for (int y = 53; y < 53 + pic.textHeight(); y += 15)
            lit += countOnRow(pic, y, 1960, 1960 + pic.textWidth(QStringLiteral("LE2")), vb::White);
        QVERIFY(lit > 3);

        pic.setCurrentX(300);
        pic.setCurrentY(1000);
        // With false the current point stays on the row and moves right by the text width.
        pic.print(QStringLiteral(" Rest "), false);
        QCOMPARE(pic.currentX(), 300 + pic.textWidth(QStringLiteral(" Rest ")));
        QCOMPARE(pic.currentY(), 1000);
    }

    void bmpRoundTripIsIdentical()
    {
        QTemporaryDir dir;
        Picture pic;
        placeTrace(pic);
        pic.setBackColor(vb::Black);
        pic.line(0, 0, 9000, 4000, vb::Orange);
        pic.box(4000, 100, 5000, 900, 0x800000, true);
        pic.setForeColor(vb::PaleYellow);
        pic.print(QStringLiteral("6"));
        const QString file = dir.filePath(QStringLiteral("LE2-0000.bmp"));
        QVERIFY(pic.saveBmp(file));

        Picture other;
        placeTrace(other);
        other.setBackColor(vb::White);
        QVERIFY(other.loadBmp(file));
        // Compared as RGB32, since the loaded file may come back in another image format.
        QCOMPARE(other.image().convertToFormat(QImage::Format_RGB32), pic.image().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(other.point(4500, 500), 0x800000);

        // A failed load leaves the picture as it was, and a save into a missing folder returns
        // false.
        QVERIFY(!other.loadBmp(dir.filePath(QStringLiteral("none.bmp"))));
        QCOMPARE(other.point(4500, 500), 0x800000);
        QVERIFY(!pic.saveBmp(dir.filePath(QStringLiteral("no-folder/x.bmp"))));
    }

    void resizeKeepsTheDrawing()
    {
        Picture pic;
        placeTwips(&pic, 0, 0, 1500, 1500);
        pic.setBackColor(vb::Grey);
        pic.pset(750, 750, vb::Red);
        // Growing the placement keeps the old pixels and fills the new area with the back colour.
        placeTwips(&pic, 0, 0, 3000, 3000);
        QCOMPARE(pic.point(750, 750), int(vb::Red));
        QCOMPARE(pic.point(2500, 2500), int(vb::Grey));
    }

    void mouseReportsButtonsShiftAndTwips_data()
    {
        QTest::addColumn<int>("qtButton");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("shift");
        // Expected codes: left 1, right 2, middle 4, and Shift gives 1 while Ctrl with Alt gives
        // 6.
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::NoModifier) << 1 << 0;
        QTest::newRow("right with shift") << int(Qt::RightButton) << int(Qt::ShiftModifier) << 2 << 1;
        QTest::newRow("middle with ctrl alt") << int(Qt::MiddleButton) << int(Qt::ControlModifier | Qt::AltModifier) << 4 << 6;
    }
    void mouseReportsButtonsShiftAndTwips()
    {
        QFETCH(int, qtButton);
        QFETCH(int, modifiers);
        QFETCH(int, button);
        QFETCH(int, shift);
        Picture pic;
        placeTrace(pic);
        QSignalSpy down(&pic, &Picture::mouseDown);
        QSignalSpy move(&pic, &Picture::mouseMove);
        QSignalSpy up(&pic, &Picture::mouseUp);
        const auto b = Qt::MouseButton(qtButton);
        const auto m = Qt::KeyboardModifiers(modifiers);
        // At 15 twips per pixel, (200, 140) pixels map to (3000, 2100) twips, and x -10 maps to
        // -150.
        const QPointF at(200, 140);
        QMouseEvent press(QEvent::MouseButtonPress, at, pic.mapToGlobal(at), b, b, m);
        QApplication::sendEvent(&pic, &press);
        // While the button is held the pointer is captured: positions may lie outside.
        const QPointF out(-10, 140);
        // The move names no changing button but holds b, and the signal must still report b as the
        // button.
        QMouseEvent drag(QEvent::MouseMove, out, pic.mapToGlobal(out), Qt::NoButton, b, m);
        QApplication::sendEvent(&pic, &drag);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pic.mapToGlobal(at), b, Qt::NoButton, m);
        QApplication::sendEvent(&pic, &release);

        QCOMPARE(down.count(), 1);
        // Each signal carries button, shift, x and y, with the coordinates in twips.
        QCOMPARE(down.at(0), (QList<QVariant>{button, shift, 3000, 2100}));
        QCOMPARE(move.count(), 1);
        QCOMPARE(move.at(0), (QList<QVariant>{button, shift, -150, 2100}));
        QCOMPARE(up.count(), 1);
        QCOMPARE(up.at(0), (QList<QVariant>{button, shift, 3000, 2100}));
    }
};

ORBELA_TEST(PictureTest)
#include "tst_picture.moc"
