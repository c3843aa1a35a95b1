/*
 * A bold red label that names which of its given files hold values not yet on disk. As an event
 * filter on its parent window, it refreshes at each showing, and it hides itself when every file
 * is stored.
 */
#include "shell/notstored.h"

#include "platform/colors.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "shell/log.h"

#include <QEvent>
#include <QFileInfo>

NotStoredNotice::NotStoredNotice(QWidget *window, QStringList localPaths, int x, int y, int width, int height)
    : QLabel(window), localPaths_(std::move(localPaths))
{
    placeTwips(this, x, y, width, height);
    setWordWrap(true);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setForeColor(this, vbColor(vb::Red));
    hide();
    window->installEventFilter(this);
}

void NotStoredNotice::refresh()
{
    QStringList names;
    for (const QString &p : localPaths_)
        if (textfile::unsaved(p))
            names << QFileInfo(p).fileName();
    // The list uses bare file names: with two unsaved files it reads "Not stored in A.ini and
    // B.ini: …".
    setText(QStringLiteral("Not stored in ") + names.join(QStringLiteral(" and ")) +
            QStringLiteral(": in force until the program ends."));
    setVisible(!names.isEmpty());
}

bool NotStoredNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Show)
        refresh();
    return QLabel::eventFilter(watched, event);
}
