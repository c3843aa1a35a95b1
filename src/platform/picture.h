#pragma once
#include <QFont>
#include <QImage>
#include <QLine>
#include <QList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QPainter;

// A picture area that keeps what is drawn on a persistent image: drawing goes into the
// image, painting just shows it, and the image is what is saved as a BMP file.
// Coordinates are twips from the top-left corner; colours are numbers &HBBGGRR.
class Picture : public QWidget {
    Q_OBJECT
public:
    // Line styles.
    enum DrawStyle { vbSolid = 0, vbDash = 1, vbDot = 2, vbDashDot = 3, vbDashDotDot = 4, vbInvisible = 5 };

    explicit Picture(QWidget *parent = nullptr);
    ~Picture() override;

    // The drawing area in twips.
    int scaleWidth() const;
    int scaleHeight() const;

    // Fill the image with the back colour; the current position goes to 0, 0.
    void cls();
    std::uint32_t backColor() const { return backColor_; }
    // A new back colour erases everything drawn.
    void setBackColor(std::uint32_t color);
    std::uint32_t foreColor() const { return foreColor_; }
    void setForeColor(std::uint32_t color) { foreColor_ = color; }
    void setDrawWidth(int pixels) { drawWidth_ = qMax(1, pixels); }
    int drawStyle() const { return drawStyle_; }
    void setDrawStyle(int style) { drawStyle_ = style; }

    int currentX() const { return currentX_; }
    int currentY() const { return currentY_; }
    void setCurrentX(int x) { currentX_ = x; }
    void setCurrentY(int y) { currentY_ = y; }

    // A line in the fore colour or the given one; the current position moves to its end.
    void line(int x1, int y1, int x2, int y2);
    void line(int x1, int y1, int x2, int y2, std::uint32_t color);
    // Many lines of one colour, in twips, drawn as line() draws each; the current point
    // ends at the last one's end.
    void lines(const QList<QLine> &twips, std::uint32_t color);
    // A rectangle outline, or filled with the colour, corners included.
    void box(int x1, int y1, int x2, int y2, std::uint32_t color, bool filled = false);
    void pset(int x, int y, std::uint32_t color);
    // A row of points from x1 to x2 (inclusive) every `step` twips at height y, as pset
    // would draw them one by one; the current position ends on the last point.
    void psetRow(int x1, int x2, int step, int y, std::uint32_t color);
    // The colour number at x, y, or -1 outside the picture.
    int point(int x, int y) const;

    QString fontName() const { return font_.family(); }
    void setFontName(const QString &name);
    double fontSize() const { return fontSize_; }
    void setFontSize(double points);
    // Writes the text in the fore colour (transparent) at the current position. With a
    // line end the position goes to the start of the next line, else right after the text.
    void print(const QString &text, bool newLine = true);
    int textWidth(const QString &text) const;
    int textHeight() const;

    // The whole image as a BMP file. False when it could not be written.
    bool saveBmp(const QString &localPath) const;
    // The same for an image taken from a picture before: any thread may write it.
    static bool writeBmp(const QImage &image, const QString &localPath);
    // Replace the image with a BMP file, drawn from the top-left corner over the back
    // colour. False (image unchanged) when the file cannot be read.
    bool loadBmp(const QString &localPath);
    // The same with an image already in memory.
    void takeImage(const QImage &image);

    const QImage &image() const;

signals:
    // Button: 1 left, 2 right, 4 middle (for a move: the buttons held). Shift: 1 Shift,
    // 2 Ctrl, 4 Alt. Position in twips.
    void mouseDown(int button, int shift, int x, int y);
    void mouseMove(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The painter for drawing within `where` (pixels).
    QPainter &painter(const QRect &where);
    void endPainting() const;
    void fitImage() const;
    void applyPen(QPainter &p, std::uint32_t color) const;

    mutable QImage image_;
    mutable std::unique_ptr<QPainter> painter_;
    // The line pen the painter holds; a chart draws thousands of segments in one colour.
    struct LinePen {
        std::uint32_t color;
        int width;
        int style;
        bool operator==(const LinePen &) const = default;
    };
    mutable std::optional<LinePen> linePen_;
    bool repaintPending_ = false;
    // Outside `drawn_` (pixels drawn since the last clear) the whole image holds the colour
    // `clearedIn_`: a clear in that colour fills only what was drawn. The alarm windows clear
    // and redraw half a megapixel ten times a second for one dotted line.
    mutable std::optional<std::uint32_t> clearedIn_;
    QRect drawn_;
    std::uint32_t backColor_ = 0xFFFFFF;
    std::uint32_t foreColor_ = 0x000000;
    int drawWidth_ = 1;
    int drawStyle_ = vbSolid;
    int currentX_ = 0;
    int currentY_ = 0;
    QFont font_;
    double fontSize_ = 8.25;
};
