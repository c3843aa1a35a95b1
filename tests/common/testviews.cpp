/*
 * Backs the fake main view with eight single-shot ready timers that call readyTimeout for their LE
 * index. Cells are kept in a map keyed by LE index and cell. Controls, menu items and rest boxes
 * are made on first request and owned by the view.
 */
#include "testviews.h"

#include "link/framehandler.h"
#include "platform/picture.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

TestMainView::TestMainView()
{
    for (int j = 0; j < 8; ++j) {
        QTimer &t = ready_[std::size_t(j)];
        t.setSingleShot(true);
        // host_ is the context object, so the connection ends when the view is destroyed.
        QObject::connect(&t, &QTimer::timeout, &host_, [j] { readyTimeout(j); });
    }
}

TestMainView::~TestMainView() = default;

QString TestMainView::cellText(int j, RowCell c) const
{
    // find rather than operator[], so reading never adds a cell; an unwritten cell reads as an
    // empty string, and as an invalid QColor below.
    const auto it = cells_.find({j, int(c)});
    return it == cells_.end() ? QString() : it->second.text;
}

QColor TestMainView::cellColour(int j, RowCell c) const
{
    const auto it = cells_.find({j, int(c)});
    return it == cells_.end() ? QColor() : it->second.colour;
}

QWidget *TestMainView::control(MainControl c)
{
    // operator[] adds an empty entry on the first request, which the switch fills. Later requests
    // return that same widget, so tests and subsystems share one object.
    std::unique_ptr<QWidget> &w = controls_[c];
    if (!w) {
        switch (c) {
        case MainControl::PowerSlider: {
            auto *slider = new QScrollBar(Qt::Vertical);
            slider->setRange(30, 130);
            w.reset(slider);
            break;
        }
        case MainControl::PowerText:
        case MainControl::PowerLabel: w = std::make_unique<QLabel>(); break;
        case MainControl::SingleLE:
        case MainControl::SetAllLE:
        case MainControl::QthButton:
        case MainControl::StartAll:
        case MainControl::StopAll: w = std::make_unique<QPushButton>(); break;
        case MainControl::DatalogMarker: w = std::make_unique<QWidget>(); break;
        case MainControl::WaitBar: w = std::make_unique<Picture>(); break;
        }
    }
    return w.get();
}

QAction *TestMainView::menuItem(MainMenuItem m)
{
    std::unique_ptr<QAction> &a = items_[m];
    if (!a) {
        a = std::make_unique<QAction>();
        // Every item is checkable, so a subsystem's setChecked is kept for the test to read.
        a->setCheckable(true);
    }
    return a.get();
}

TextPicture *TestMainView::restBox(int j)
{
    std::unique_ptr<TextPicture> &box = restBoxes_[std::size_t(j)];
    // Made on first request like the controls; one box per LE index, 0 to 7.
    if (!box)
        box = std::make_unique<TextPicture>();
    return box.get();
}
