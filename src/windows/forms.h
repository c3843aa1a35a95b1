#pragma once
// Windows are created on first use: asking for a window that is not loaded creates it
// hidden and runs its load step; unloading runs its closing step and destroys it, unless
// that step refuses (then the window is only hidden, if the step says so).

#include <QPointer>
#include <QWidget>

#include <map>
#include <typeindex>

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr) : QWidget(parent) {}
    // The load step: runs once, right after the window is created hidden.
    virtual void load() {}
    // The closing step: return false to refuse the close (the window stays loaded).
    virtual bool closingStep() { return true; }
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

private:
    std::map<std::type_index, QPointer<Form>> loaded_;
};

inline Forms &forms() { return Forms::instance(); }
