#pragma once
// A push button whose caption wraps onto further lines where it is wider than the button, as
// the command buttons of the original windows do; the caption stays the button's text.
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

class WordWrapButton : public QPushButton {
public:
    explicit WordWrapButton(const QString &text, QWidget *parent = nullptr) : QPushButton(text, parent)
    {
        setProperty("wordWrap", true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};
