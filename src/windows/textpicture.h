#pragma once
#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

// A picture box that keeps what was drawn into it: filled boxes and lines of text, in
// twips from its top left corner. cls() wipes it back to its back colour.
class TextPicture : public QWidget {
    Q_OBJECT
public:
    struct Text {
        int x = 0, y = 0;
        QString text;
        QColor color;
    };
    struct Box {
        QRect twips;
        QColor color;
    };

    explicit TextPicture(QWidget *parent = nullptr);

    void cls();
    void setForeColor(const QColor &c) { fore_ = c; }
    QColor foreColor() const { return fore_; }
    // Text with its top left corner at (x, y) twips, in the fore colour.
    void print(int x, int y, const QString &text);
    // Filled box between two corners, in twips.
    void filledBox(int x1, int y1, int x2, int y2, const QColor &c);

    const QList<Text> &texts() const { return texts_; }
    const QList<Box> &boxes() const { return boxes_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor fore_ = Qt::black;
    QList<Text> texts_;
    QList<Box> boxes_;
};
