/*
 * Shows a red line on a window naming those of its files whose last save failed. It watches the
 * window and checks the files again each time the window is shown.
 */
#include "windows/notstored.h"

#include "platform/colors.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "files/datafolder.h"
#include "windows/colours.h"

#include <QEvent>

NotStoredNotice::NotStoredNotice(QWidget *window, QStringList fileNames, int x, int y, int width, int height)
    : QLabel(window), fileNames_(std::move(fileNames))
{
    placeTwips(this, x, y, width, height);
    setWordWrap(true);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setForeColor(this, vbColor(vb::Red));
    hide();
    // From here on every Show of the window runs refresh() through eventFilter.
    window->installEventFilter(this);
}

void NotStoredNotice::refresh()
{
    QStringList names;
    for (const QString &name : fileNames_)
        if (textfile::unsaved(datafolder::localFile(name)))
            names << name;
    // For example, with both "A.ini" and "B.ini" unsaved the text reads "Not stored in A.ini and
    // B.ini: …". The text is set even when no file is listed, but the line is then hidden.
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
