#include "windows/forms.h"

#include "platform/operatorlock.h"

#include <QApplication>
#include <QCloseEvent>

#include <algorithm>

Forms &Forms::instance()
{
    static Forms f;
    return f;
}

bool Forms::unload(Form *w)
{
    if (!w)
        return true;
    if (!w->closingStep())
        return false;
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
        if (it->second == w) {
            loaded_.erase(it);
            break;
        }
    w->hide();
    delete w;
    return true;
}

void Forms::destroyAll()
{
    setLocked(false, false);
    auto all = std::move(loaded_);
    loaded_.clear();
    for (auto &[type, w] : all)
        delete w.data();
}

// While the lock holds: the input of a StopsOnly window reaches its stop controls only.
class Forms::LockFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            break;
        default:
            return false;
        }
        auto *target = qobject_cast<QWidget *>(o);
        if (!target)
            return false;
        auto *form = qobject_cast<Form *>(target->window());
        if (!form || form->underLock() != Form::UnderLock::StopsOnly)
            return false;
        for (QWidget *w = target; w && w != form; w = w->parentWidget())
            if (form->isStopControl(w))
                return false;
        return true;
    }
};

void Forms::setLocked(bool locked, bool showHidden)
{
    if (locked == operatorlock::locked())
        return;
    operatorlock::setLocked(locked);
    if (locked) {
        filter_ = new LockFilter(qApp);
        qApp->installEventFilter(filter_);
        for (auto &[type, w] : loaded_)
            if (w && w->isVisible() && w->underLock() == Form::UnderLock::Hidden) {
                hiddenByLock_.emplace_back(w);
                w->hide();
            }
        return;
    }
    delete filter_;
    filter_ = nullptr;
    for (const QPointer<Form> &w : std::exchange(hiddenByLock_, {}))
        if (w && showHidden)
            w->show();
}

void Forms::shown(Form *w)
{
    if (!operatorlock::locked() || w->underLock() != Form::UnderLock::Hidden)
        return;
    if (std::find(hiddenByLock_.begin(), hiddenByLock_.end(), w) == hiddenByLock_.end())
        hiddenByLock_.emplace_back(w);
    // Not within its own show event.
    QMetaObject::invokeMethod(
        w,
        [w] {
            if (operatorlock::locked())
                w->hide();
        },
        Qt::QueuedConnection);
}

void Form::closeEvent(QCloseEvent *e)
{
    const bool ownCloseBox =
        !windowFlags().testFlag(Qt::CustomizeWindowHint) || windowFlags().testFlag(Qt::WindowCloseButtonHint);
    if (ownCloseBox && !ownClose_) {
        QWidget::closeEvent(e);
        return;
    }
    e->ignore();
    if (ownClose_)
        ownClose_();
}

bool Form::event(QEvent *e)
{
    if (e->type() == QEvent::Show)
        forms().shown(this);
    return QWidget::event(e);
}
