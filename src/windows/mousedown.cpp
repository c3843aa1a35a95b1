/*
 * Reports mouse presses on a widget to a handler as the program's button codes and positions in
 * twips. onMouseDown installs a filter owned by the widget, and onClick narrows it to left
 * presses.
 */
#include "windows/mousedown.h"

#include "platform/twips.h"

#include <QMouseEvent>

namespace {
class MouseDownFilter : public QObject {
public:
    MouseDownFilter(QWidget *w, std::function<void(int, QPointF)> h) : QObject(w), handler_(std::move(h)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::MouseButtonPress)
            return false;
        auto *me = static_cast<QMouseEvent *>(e);
        int button = 0;
        switch (me->button()) {
        case Qt::LeftButton: button = kLeftButton; break;
        case Qt::RightButton: button = kRightButton; break;
        case Qt::MiddleButton: button = kMiddleButton; break;
        // Any other button, such as a side button, is ignored and the handler is not called.
        default: return false;
        }
        // The position comes from Qt in pixels inside the widget and is scaled to twips.
        const QPointF p = me->position() * kTwipsPerPixel;
        handler_(button, p);
        // Returning false lets the widget handle the press as usual after the handler has run.
        return false;
    }

private:
    std::function<void(int, QPointF)> handler_;
};
} // namespace

void onMouseDown(QWidget *w, std::function<void(int button, QPointF twips)> handler)
{
    w->installEventFilter(new MouseDownFilter(w, std::move(handler)));
}

void onClick(QWidget *w, std::function<void()> handler)
{
    onMouseDown(w, [h = std::move(handler)](int button, QPointF) {
        if (button == kLeftButton)
            h();
    });
}
