/*
 * Keeps one current view, falling back to a do-nothing default so mainView() always has a target.
 */
#include "state/mainview.h"

#include "platform/colors.h"

#include <QDebug>

namespace {
MainView noMainWindow;
MainView *current = &noMainWindow;
} // namespace

MainView &mainView() { return *current; }

void setMainView(MainView *view) { current = view ? view : &noMainWindow; }

void reportInRed(const QString &text)
{
    if (!current->loaded()) {
        // With no window loaded, the line goes to the console instead.
        qWarning().noquote() << text;
        return;
    }
    current->errorLine(text, vbColor(vb::Red));
}
