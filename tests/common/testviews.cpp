#include "testviews.h"

#include "link/framehandler.h"

TestMainView::TestMainView()
{
    for (int j = 0; j < 8; ++j) {
        QTimer &t = ready_[std::size_t(j)];
        t.setSingleShot(true);
        QObject::connect(&t, &QTimer::timeout, &host_, [j] { readyTimeout(j); });
    }
}

TestMainView::~TestMainView() = default;

QString TestMainView::cellText(int j, RowCell c) const
{
    const auto it = cells_.find({j, int(c)});
    return it == cells_.end() ? QString() : it->second.text;
}

QColor TestMainView::cellColour(int j, RowCell c) const
{
    const auto it = cells_.find({j, int(c)});
    return it == cells_.end() ? QColor() : it->second.colour;
}
