/*
 * Routes every end of the program through endProgram, which calls a replacement set by
 * setEndProgram when one is held, else hides all top-level windows and leaves the event loop. A
 * flag in this file marks a Quit under way.
 */
#include "windows/ending.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QWidget>

namespace {
std::function<void()> &endHandler()
{
    static std::function<void()> end;
    return end;
}

bool quitting = false;

void realEnd()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    // main() destroys the remaining windows, without their closing steps, once the loop ends.
    QCoreApplication::exit(0);
}
} // namespace

QuitHooks &quitHooks()
{
    static QuitHooks hooks;
    return hooks;
}

void endProgram()
{
    if (endHandler())
        endHandler()();
    else
        realEnd();
}

void setEndProgram(std::function<void()> end)
{
    endHandler() = std::move(end);
    // Replacing the end also clears the Quit flag, so each test starts with no Quit under way.
    quitting = false;
}

bool quitInProgress() { return quitting; }

void setQuitInProgress(bool on) { quitting = on; }

void refuseClose(QWidget *window, const QString &text, const QString &title)
{
    // On the way to the end, the warning shows at once and the window is not shown again.
    if (quitting) {
        Dialogs::instance().warn(text, title);
        return;
    }
    Dialogs::warnAfterOperation(text, title);
    window->show();
}
