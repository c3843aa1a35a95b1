#pragma once
// Work the event loop must not wait for (reading a day's file, encoding and writing images),
// done on one worker thread in the order it was posted; what each job gives is handed back on
// the owner's thread. Jobs still pending are finished before the owner goes and before the
// program ends, so nothing handed over for writing is lost.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <utility>

class BackgroundJobs : public QObject {
public:
    explicit BackgroundJobs(QObject *parent = nullptr) : QObject(parent)
    {
        pool_.setMaxThreadCount(1);
        if (QCoreApplication *app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, this, [this] { pool_.waitForDone(); });
    }
    ~BackgroundJobs() override { pool_.waitForDone(); }

    // `work` runs on the worker; `done` with its result later on this object's thread, unless
    // the owner is gone by then.
    template <typename R>
    void post(std::function<R()> work, std::function<void(R)> done)
    {
        pool_.start([this, work = std::move(work), done = std::move(done)] {
            auto result = std::make_shared<R>(work());
            QMetaObject::invokeMethod(
                this, [done, result] { done(std::move(*result)); }, Qt::QueuedConnection);
        });
    }

    // Every job posted is done and its result handed back.
    void finish()
    {
        pool_.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }

private:
    QThreadPool pool_;
};
