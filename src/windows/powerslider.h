#pragma once
// The power slider: a vertical scroll bar from 30 at the bottom to 130 at the top. Qt draws
// an upside-down scroll bar with its thumb where the value is, but leaves the track and the
// arrows acting as if it were not turned: here a press above the thumb or on the top arrow
// raises the value, one below it or on the bottom arrow lowers it, held presses repeat.
// Up and Page Up raise it (controls not inverted); dragging is Qt's own.

#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

class PowerSlider : public QScrollBar {
public:
    explicit PowerSlider(QWidget *parent) : QScrollBar(Qt::Vertical, parent)
    {
        setInvertedAppearance(true);
        setInvertedControls(false);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        const SliderAction a = e->button() == Qt::LeftButton ? actionAt(e->position().toPoint()) : SliderNoAction;
        if (a == SliderNoAction) {
            QScrollBar::mousePressEvent(e);
            return;
        }
        e->accept();
        triggerAction(a);
        setRepeatAction(a, 500, 50);
        held_ = true;
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (held_) {
            held_ = false;
            setRepeatAction(SliderNoAction);
            e->accept();
            return;
        }
        QScrollBar::mouseReleaseEvent(e);
    }

private:
    // The action a press at p gives, counted from the top: raising above the thumb.
    SliderAction actionAt(const QPoint &p) const
    {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        switch (style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, p, this)) {
        case QStyle::SC_ScrollBarSubLine:
            return SliderSingleStepAdd;
        case QStyle::SC_ScrollBarAddLine:
            return SliderSingleStepSub;
        case QStyle::SC_ScrollBarSubPage:
            return SliderPageStepAdd;
        case QStyle::SC_ScrollBarAddPage:
            return SliderPageStepSub;
        default:
            return SliderNoAction;
        }
    }

    bool held_ = false;
};
