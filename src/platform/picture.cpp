/*
 * Picture is a widget that keeps its drawing in an off-screen RGB32 image the size of its area and
 * copies it to the screen on paint. Positions come in twips and are turned into pixels. Every
 * drawing call goes through painter(), which fits the image, grows drawn_ and keeps one QPainter
 * open. That painter is ended whenever the finished image is needed (image, cls, fitImage,
 * takeImage). currentX_/currentY_ follow the last point drawn, and print writes from there. Mouse
 * events are passed on with button and shift bit numbers and twip positions.
 */
#include "platform/picture.h"

#include "platform/colors.h"
#include "platform/textfile.h"
#include "platform/twips.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>

namespace {
// Twips to pixels, rounding down also left of and above the origin.
int px(int twips)
{
    // Rounds toward minus infinity, with 15 twips to a pixel: -1 and -15 give -1, while -16 gives
    // -2. Plain division would turn -1 into 0.
    return twips >= 0 ? twips / kTwipsPerPixel : -((-twips + kTwipsPerPixel - 1) / kTwipsPerPixel);
}

// The inverse of vbRgb: red in the low byte, blue in the high byte.
int colorNumber(QRgb rgb) { return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16); }

int buttonNumber(Qt::MouseButtons buttons)
{
    // Left is 1, right 2 and middle 4, so left and right together give 3.
    int n = 0;
    if (buttons & Qt::LeftButton)
        n |= 1;
    if (buttons & Qt::RightButton)
        n |= 2;
    if (buttons & Qt::MiddleButton)
        n |= 4;
    return n;
}

int shiftNumber(Qt::KeyboardModifiers mods)
{
    int n = 0;
    if (mods & Qt::ShiftModifier)
        n |= 1;
    if (mods & Qt::ControlModifier)
        n |= 2;
    if (mods & Qt::AltModifier)
        n |= 4;
    return n;
}

// One twip in pixels is 1/15, so 96 dots per inch.
constexpr int kDotsPerMeter = 3780;

// The size of a picture's image: its area's, one pixel at least.
QSize areaSize(const QWidget *w) { return QSize(qMax(1, w->width()), qMax(1, w->height())); }
} // namespace

Picture::Picture(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Plain pixels in the colour asked for, as the saved images and colour reads expect.
    font_.setStyleStrategy(QFont::NoAntialias);
    setFontSize(fontSize_);
}

Picture::~Picture() = default;

int Picture::scaleWidth() const { return pxToTwips(width()); }
int Picture::scaleHeight() const { return pxToTwips(height()); }

void Picture::fitImage() const
{
    const QSize want = areaSize(this);
    // A resize keeps the old drawing at the top-left and fills the new area with the back colour.
    // The open painter is ended first because it is bound to the old image.
    if (image_.size() == want)
        return;
    endPainting();
    QImage next(want, QImage::Format_RGB32);
    next.setDotsPerMeterX(kDotsPerMeter);
    next.setDotsPerMeterY(kDotsPerMeter);
    next.fill(vbRgb(backColor_));
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
    // The new image is no longer a single fill, so the next cls must fill it whole.
    clearedIn_.reset();
}

QPainter &Picture::painter(const QRect &where)
{
    fitImage();
    // Pens, caps and dots reach a little past the points given.
    const int reach = drawWidth_ + 2;
    // drawn_ gathers every pixel area touched since the last cls. With a width of 1 the margin is
    // 3 pixels on each side.
    drawn_ |= where.normalized().adjusted(-reach, -reach, reach, reach);
    // One painter stays open across calls until endPainting.
    if (!painter_)
        painter_ = std::make_unique<QPainter>(&image_);
    // One repaint request until the next paint: the trace draws many small pieces per frame.
    if (!repaintPending_) {
        repaintPending_ = true;
        // repaintPending_ is cleared in paintEvent, so each frame asks for a single update.
        update();
    }
    return *painter_;
}

void Picture::endPainting() const
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    // A new painter starts with its default pen, so the remembered pen must be forgotten.
    linePen_.reset();
}

const QImage &Picture::image() const
{
    fitImage();
    endPainting();
    return image_;
}

void Picture::applyPen(QPainter &p, std::uint32_t color) const
{
    // Above one pixel the style is always solid, so changing the style alone does not set a new
    // pen.
    const LinePen want{color, drawWidth_, drawWidth_ == 1 ? drawStyle_ : vbSolid};
    // The same colour, width and style as last time keeps the pen already set.
    if (linePen_ == want)
        return;
    linePen_ = want;
    QPen pen(QColor::fromRgb(vbRgb(color)));
    pen.setWidth(drawWidth_);
    pen.setCapStyle(Qt::SquareCap);
    // Broken styles only exist for one-pixel lines.
    if (drawWidth_ == 1) {
        switch (drawStyle_) {
        case vbDash: pen.setDashPattern({6, 2}); break;
        case vbDot: pen.setDashPattern({1, 1}); break;
        case vbDashDot: pen.setDashPattern({6, 2, 1, 2}); break;
        case vbDashDotDot: pen.setDashPattern({6, 2, 1, 2, 1, 2}); break;
        case vbInvisible: pen.setStyle(Qt::NoPen); break;
        default: break;
        }
    }
    p.setPen(pen);
}

void Picture::cls()
{
    endPainting();
    // The part is taken before the image may be dropped.
    const QRect part = drawn_ & image_.rect();
    if (image_.size() != areaSize(this)) {
        // Nothing of it is kept: rather than fitted to the area and then filled, it goes, and
        // the first drawing makes a new one in the back colour. A window built with its
        // pictures cleared shows before any of them is made.
        image_ = QImage();
        clearedIn_.reset();
    } else if (clearedIn_ == backColor_) {
        const QRgb pixel = vbRgb(backColor_);
        // Pixels are written straight into the scan lines; the painter was ended above.
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(image_.scanLine(y)) + part.left(), part.width(), pixel);
    } else {
        image_.fill(vbRgb(backColor_));
        clearedIn_ = backColor_;
    }
    drawn_ = QRect();
    currentX_ = currentY_ = 0;
    update();
}

void Picture::setBackColor(std::uint32_t color)
{
    backColor_ = color;
    // Changing the back colour also clears the picture.
    cls();
}

void Picture::line(int x1, int y1, int x2, int y2) { line(x1, y1, x2, y2, foreColor_); }

void Picture::line(int x1, int y1, int x2, int y2, std::uint32_t color)
{
    const QPoint a(px(x1), px(y1)), b(px(x2), px(y2));
    QPainter &p = painter(QRect(a, b));
    applyPen(p, color);
    p.drawLine(a, b);
    currentX_ = x2;
    currentY_ = y2;
}

void Picture::lines(const QList<QLine> &twips, std::uint32_t color)
{
    if (twips.isEmpty())
        return;
    QVarLengthArray<QLine, 512> pixels;
    pixels.reserve(twips.size());
    QRect where;
    for (const QLine &l : twips) {
        pixels.append(QLine(px(l.x1()), px(l.y1()), px(l.x2()), px(l.y2())));
        where |= QRect(pixels.back().p1(), pixels.back().p2()).normalized();
    }
    QPainter &p = painter(where);
    applyPen(p, color);
    p.drawLines(pixels.constData(), int(pixels.size()));
    // The current position becomes the end of the last segment.
    currentX_ = twips.last().x2();
    currentY_ = twips.last().y2();
}

void Picture::box(int x1, int y1, int x2, int y2, std::uint32_t color, bool filled)
{
    const QRect r = QRect(QPoint(px(x1), px(y1)), QPoint(px(x2), px(y2))).normalized();
    QPainter &p = painter(r);
    if (filled) {
        p.fillRect(r, QColor::fromRgb(vbRgb(color)));
    } else {
        applyPen(p, color);
        p.setBrush(Qt::NoBrush);
        // A pen draws one pixel past a rectangle's right and bottom edges; the trim makes the
        // outline cover the filled box's pixels.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    currentX_ = x2;
    currentY_ = y2;
}

void Picture::pset(int x, int y, std::uint32_t color)
{
    // A dot is a square of drawWidth_ pixels from the given point down and to the right.
    const QRect dot(px(x), px(y), drawWidth_, drawWidth_);
    QPainter &p = painter(dot);
    p.fillRect(dot, QColor::fromRgb(vbRgb(color)));
    currentX_ = x;
    currentY_ = y;
}

void Picture::psetRow(int x1, int x2, int step, int y, std::uint32_t color)
{
    if (step <= 0 || x2 < x1)
        return;
    QVarLengthArray<QRect, 64> dots;
    int x = x1;
    // x ends one step past the last dot. For example, 0..100 by 30 gives dots at 0, 30, 60 and 90,
    // with x left at 120.
    for (; x <= x2; x += step)
        dots.append(QRect(px(x), px(y), drawWidth_, drawWidth_));
    QPainter &p = painter(dots.front() | dots.back());
    const QColor c = QColor::fromRgb(vbRgb(color));
    p.setPen(Qt::NoPen);
    // The pen was set to none here, so the remembered pen is forgotten and the next line sets its
    // own.
    linePen_.reset();
    p.setBrush(c);
    p.drawRects(dots.constData(), int(dots.size()));
    currentX_ = x - step;
    currentY_ = y;
}

int Picture::point(int x, int y) const
{
    const QImage &img = image();
    const QPoint at(px(x), px(y));
    // Negative positions and points outside the image give -1.
    if (x < 0 || y < 0 || !img.valid(at))
        return -1;
    return colorNumber(img.pixel(at));
}

void Picture::setFontName(const QString &name) { font_.setFamily(name); }

void Picture::setFontSize(double points)
{
    fontSize_ = points;
    // A point is 20 twips.
    font_.setPixelSize(qMax(1, qRound(points * 20.0 / kTwipsPerPixel)));
}

int Picture::textWidth(const QString &text) const
{
    return pxToTwips(QFontMetrics(font_).horizontalAdvance(text));
}

int Picture::textHeight() const { return pxToTwips(QFontMetrics(font_).height()); }

void Picture::print(const QString &text, bool newLine)
{
    const QFontMetrics fm(font_);
    // Glyphs may reach past their advance: a line height around the text is counted drawn.
    const QPoint at(px(currentX_), px(currentY_));
    QPainter &p = painter(QRect(at, QSize(fm.horizontalAdvance(text), fm.height()))
                              .adjusted(-fm.height(), -fm.height(), fm.height(), fm.height()));
    p.setFont(font_);
    p.setPen(QColor::fromRgb(vbRgb(foreColor_)));
    linePen_.reset();
    // The baseline goes one ascent down, so currentY_ marks the top of the text.
    p.drawText(QPoint(at.x(), at.y() + fm.ascent()), text);
    if (newLine) {
        currentX_ = 0;
        // A new line returns to x = 0 and moves down one text height.
        currentY_ += textHeight();
    } else {
        currentX_ += textWidth(text);
    }
}

bool Picture::saveBmp(const QString &localPath) const { return writeBmp(image(), localPath); }

bool Picture::writeBmp(const QImage &image, const QString &localPath)
{
    // Encoded first and written whole: a full disk is then a failed save, and never leaves
    // a cut image in place of the old one.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "BMP") && textfile::writeBytes(localPath, bytes);
}

bool Picture::loadBmp(const QString &localPath)
{
    QImage loaded;
    if (!loaded.load(localPath, "BMP"))
        return false;
    takeImage(loaded);
    return true;
}

void Picture::takeImage(const QImage &image)
{
    fitImage();
    endPainting();
    // The loaded image is drawn at the top-left of a back-colour image fitted to the widget.
    // Larger parts are cut, and smaller ones leave back colour around them.
    image_.fill(vbRgb(backColor_));
    {
        QPainter p(&image_);
        p.drawImage(0, 0, image);
    }
    clearedIn_.reset();
    update();
}

void Picture::paintEvent(QPaintEvent *event)
{
    // Cleared so that the next drawing asks for a repaint again.
    repaintPending_ = false;
    QPainter p(this);
    // With no image made yet, as after cls on a size change, the back colour is painted without
    // making one.
    if (image_.isNull()) {
        p.fillRect(event->rect(), QColor::fromRgb(vbRgb(backColor_)));
        return;
    }
    // image() fits the image and ends the painter, so what is shown is complete.
    const QImage &img = image();
    p.drawImage(event->rect(), img, event->rect());
}

void Picture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A null image stays null until the first drawing creates it.
    if (!image_.isNull())
        fitImage();
}

void Picture::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A press or release reports the button that changed; a move reports every button held.
    emit mouseDown(buttonNumber(event->button()), shiftNumber(event->modifiers()), pxToTwips(at.x()), pxToTwips(at.y()));
}

void Picture::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseMove(buttonNumber(event->buttons()), shiftNumber(event->modifiers()), pxToTwips(at.x()), pxToTwips(at.y()));
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseUp(buttonNumber(event->button()), shiftNumber(event->modifiers()), pxToTwips(at.x()), pxToTwips(at.y()));
}
