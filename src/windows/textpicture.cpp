/*
 * Keeps a list of filled boxes and text lines given in twips and repaints them all whenever one is
 * added or cls() clears them.
 */
#include "windows/textpicture.h"

#include "platform/twips.h"

#include <QPainter>

#include <algorithm>

TextPicture::TextPicture(QWidget *parent) : QWidget(parent) { setAutoFillBackground(true); }

void TextPicture::cls()
{
    texts_.clear();
    boxes_.clear();
    update();
}

void TextPicture::print(int x, int y, const QString &text)
{
    // The text keeps the fore colour in force now, so a later setForeColor does not recolour it.
    texts_.append({x, y, text, fore_});
    update();
}

void TextPicture::filledBox(int x1, int y1, int x2, int y2, const QColor &c)
{
    // The corners are put in order, so (500,200) to (100,50) gives the rectangle from (100,50) to
    // (500,200).
    boxes_.append({QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))), c});
    update();
}

void TextPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Boxes are painted before any text, so text always lies on top of them.
    for (const Box &b : boxes_) {
        const QRect px(QPoint(twipsToPx(b.twips.left()), twipsToPx(b.twips.top())),
                       QPoint(twipsToPx(b.twips.right()), twipsToPx(b.twips.bottom())));
        p.fillRect(px, b.color);
    }
    const QFontMetrics fm(font());
    for (const Text &t : texts_) {
        p.setPen(t.color);
        // y is the top of the text, so the ascent is added to reach the baseline that drawText
        // expects.
        p.drawText(twipsToPx(t.x), twipsToPx(t.y) + fm.ascent(), t.text);
    }
}
