#pragma once
// Windows are created on first use: asking for a window that is not loaded creates it
// hidden and runs its load step; unloading runs its closing step and destroys it, unless
// that step refuses (then the window is only hidden, if the step says so).

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <typeindex>
#include <vector>

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr) : QWidget(parent) {}
    // The load step: runs once, right after the window is created hidden.
    virtual void load() {}
    // The closing step: return false to refuse the close (the window stays loaded).
    virtual bool closingStep() { return true; }

    // What the window is while the login panel waits for a password. Every command that
    // starts or arms an LE, switches a lamp or relay on, or changes a setting or a stored value
    // asks the lock's gate (platform/operatorlock.h) wherever it is given, but for File, Quit,
    // which ends the program as at any time and so writes the selection and the day-strip
    // images; besides, the lock's filter takes every input on what it covers.
    enum class UnderLock {
        Hidden,    // hidden, its contents kept, shown again after a Service Mode login; no input
        StopsOnly, // stays clear of the panel, and takes input only on its stop controls
        Open,      // stays as it is, clear of the panel: its commands ask the gate
    };
    virtual UnderLock underLock() const { return UnderLock::Hidden; }
    // A control that stays usable on a StopsOnly window.
    virtual bool isStopControl(const QWidget *) const { return false; }

    // A close request of the window manager (Alt+F4, or a close box it draws on a window that
    // asked for none): a window with a close box of its own handles it in its own closeEvent;
    // one without answers it as its own Cancel or Quit does, given here, and refuses it when
    // none is given.
    void closeAs(std::function<void()> ownClose) { ownClose_ = std::move(ownClose); }

protected:
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;

private:
    std::function<void()> ownClose_;
};

class Forms {
public:
    static Forms &instance();

    template <typename W>
    W *get()
    {
        auto it = loaded_.find(typeid(W));
        if (it != loaded_.end() && it->second)
            return static_cast<W *>(it->second.data());
        auto *w = new W();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        loaded_[typeid(W)] = w;
        w->load();
        return w;
    }

    template <typename W>
    bool isLoaded() const
    {
        auto it = loaded_.find(typeid(W));
        return it != loaded_.end() && !it->second.isNull();
    }

    // Runs the closing step and destroys the window; false when the step refused.
    template <typename W>
    bool unload()
    {
        auto it = loaded_.find(typeid(W));
        if (it == loaded_.end() || it->second.isNull())
            return true;
        return unload(it->second.data());
    }
    bool unload(Form *w);

    // Destroy every window without its closing step (end of the program, tests).
    void destroyAll();

    // The login panel waits for a password (true) or a login took place (false): the gate
    // of the commands closes (operatorlock), the windows hide or take only their stops as each
    // says (Form::underLock), and those that stay stand clear of the panel's password field
    // and buttons. A window that shows during the lock, loaded before it or not, is one more
    // of these: it hides at once, or stands clear. At the lock's end each window the lock
    // moved, and the operator did not move since, stands where it stood before, where that
    // place is on a screen; the hidden ones show again, where they were, when `showHidden` (a
    // window loaded anew meanwhile, as the settings window at a Service Mode login, in its
    // place); else they stay loaded and hidden, their contents kept, until their own menu
    // item shows them. Asked while it already holds (or is already over), nothing changes.
    void setLocked(bool locked, bool showHidden = true);
    // The window showed, its own show step done: hidden again while the lock holds and it
    // hides under it, else kept clear of the panel; a telling kept clear of the stops, and
    // the tellings standing clear of a window's stops that shows.
    void shown(Form *w);

private:
    Forms();
    struct MovedByLock {
        QPointer<Form> window;
        QPoint place;  // its frame's, before the lock
        QPoint placed; // where the lock put it
    };
    void keepClearUnderLock(Form *w);
    static void tellingsClearOfStops(Form *w);
    std::vector<MovedByLock> movedByLock_;
    struct HiddenByLock {
        std::type_index type;
        QPointer<Form> window;
        QPoint place; // its frame's
    };
    void hideUnderLock(Form *w);
    std::map<std::type_index, QPointer<Form>> loaded_;
    std::vector<HiddenByLock> hiddenByLock_;
    class LockFilter;
    LockFilter *filter_ = nullptr;
};

inline Forms &forms() { return Forms::instance(); }
