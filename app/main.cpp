#include "platform/programfont.h"
#include "windows/forms.h"
#include "shell/log.h"
#include "shell/wiring.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("orbela-lec"));
    useProgramFonts();
    // Only Quit ends the program; the main window, a tool window, does not count as its last.
    app.setQuitOnLastWindowClosed(false);
    Log *main = createMainWindow();
    main->show();
    main->opened();
    const int rc = app.exec();
    forms().destroyAll();
    return rc;
}
