#include "windows/forms.h"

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
    auto all = std::move(loaded_);
    loaded_.clear();
    for (auto &[type, w] : all)
        delete w.data();
}
