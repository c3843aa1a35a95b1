#pragma once
// Holds back the timeouts of the program's timers while it lives: a test that calls the
// handlers itself sees what it did, not what a timer did because the machine was slow to
// get to the next step. One timer, or every QTimer of the application.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

class TimersHeld : public QObject {
public:
    TimersHeld() : on_(QCoreApplication::instance()) { on_->installEventFilter(this); }
    explicit TimersHeld(QTimer &timer) : on_(&timer) { on_->installEventFilter(this); }
    ~TimersHeld() override
    {
        if (on_)
            on_->removeEventFilter(this);
    }
    TimersHeld(const TimersHeld &) = delete;
    TimersHeld &operator=(const TimersHeld &) = delete;

    bool eventFilter(QObject *o, QEvent *e) override { return e->type() == QEvent::Timer && qobject_cast<QTimer *>(o); }

private:
    QPointer<QObject> on_;
};
