// The power slider runs from 30 at the bottom to 130 at the top: every way of moving it up
// raises the value and the thumb stands where the value is.
#include "shell/log.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

QStyleOptionSlider optionOf(const QScrollBar *bar)
{
    // The option is filled the way the scroll bar fills its own, so subControlRect returns the
    // same geometry the widget paints.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    // With inverted appearance the minimum sits at the bottom, which is what puts 30 at the bottom
    // and 130 at the top.
    opt.upsideDown = bar->invertedAppearance();
    return opt;
}

QRect partOf(const QScrollBar *bar, QStyle::SubControl sc)
{
    const QStyleOptionSlider opt = optionOf(bar);
    // Returns the sub-control rectangle in the scroll bar's own coordinates, ready for mouse
    // clicks.
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, bar);
}

struct Slider {
    TestEnv env;
    Log *log = forms().get<Log>();
    QScrollBar *bar = log->VScroll1;
    Slider()
    {
        // The window is shown so the bar gets real geometry. The bar is enabled so it accepts
        // input.
        log->show();
        bar->setEnabled(true);
        // Starting at 50 leaves room for both single steps and page steps in either direction.
        bar->setValue(50);
    }
    // A smaller y means the thumb stands higher.
    int thumbY() const { return partOf(bar, QStyle::SC_ScrollBarSlider).center().y(); }
};

} // namespace

class PowerSliderTest : public QObject {
    Q_OBJECT
private slots:
    void pressesOnTheTrackAndArrows_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("value");
        // The expected values show a page step of 10 and a single step of 1 away from the start
        // value of 50.
        QTest::newRow("track above the thumb") << "above" << 60;
        QTest::newRow("track below the thumb") << "below" << 40;
        QTest::newRow("top arrow") << "top" << 51;
        QTest::newRow("bottom arrow") << "bottom" << 49;
    }
    void pressesOnTheTrackAndArrows()
    {
        QFETCH(QString, where);
        QFETCH(int, value);
        Slider s;
        const QRect thumb = partOf(s.bar, QStyle::SC_ScrollBarSlider);
        const int x = s.bar->width() / 2;
        QPoint at;
        // Points 3 px beyond the thumb's edges land on the track; 2 px from the top and 3 px from
        // the bottom land on the arrows.
        if (where == QLatin1String("above"))
            at = QPoint(x, thumb.top() - 3);
        else if (where == QLatin1String("below"))
            at = QPoint(x, thumb.bottom() + 3);
        else if (where == QLatin1String("top"))
            at = QPoint(x, 2);
        else
            at = QPoint(x, s.bar->height() - 3);
        const int before = s.thumbY();
        QTest::mouseClick(s.bar, Qt::LeftButton, {}, at);
        QCOMPARE(s.bar->value(), value);
        // Label3 shows ten times the value: 60 gives "600".
        QCOMPARE(s.log->Label3->text(), QString::number(value * 10));
        // Up when the value rose, down when it fell.
        QVERIFY(value > 50 ? s.thumbY() < before : s.thumbY() > before);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("Up") << int(Qt::Key_Up) << 51;
        QTest::newRow("Down") << int(Qt::Key_Down) << 49;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 60;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 40;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, value);
        Slider s;
        QTest::keyClick(s.bar, Qt::Key(key));
        QCOMPARE(s.bar->value(), value);
    }

    void dragUpRaises()
    {
        Slider s;
        const QPoint from = partOf(s.bar, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(s.bar, Qt::LeftButton, {}, from);
        // The move event carries the held left button, so the scroll bar treats it as a drag of
        // the thumb, 40 px upward.
        QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(0, 40)), s.bar->mapToGlobal(QPointF(from - QPoint(0, 40))),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(s.bar, &move);
        QTest::mouseRelease(s.bar, Qt::LeftButton, {}, from - QPoint(0, 40));
        QVERIFY(s.bar->value() > 50);
    }

    // The ends: 130 puts the thumb at the top, 30 at the bottom.
    void thumbWhereTheValueIs()
    {
        Slider s;
        // Setting 130 puts the thumb at the top and 30 at the bottom; the thumb's y must be
        // smaller at 130 and in the upper half of the bar.
        s.bar->setValue(130);
        const int top = s.thumbY();
        s.bar->setValue(30);
        QVERIFY(top < s.thumbY());
        QVERIFY(top < s.bar->height() / 2);
    }
};
ORBELA_TEST(PowerSliderTest)
#include "tst_powerslider.moc"
