#include "shell/forms.h"
#include "shell/log.h"
#include "shell/wiring.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("orbela-lec"));
    // The windows' twip layout was made for a small dialog font; larger fonts clip captions.
    QFont font = app.font();
    font.setPixelSize(11);
    app.setFont(font);
    Log *main = forms().get<Log>();
    wireProgram(main);
    main->show();
    main->opened();
    const int rc = app.exec();
    forms().destroyAll();
    return rc;
}
