#pragma once
// Values in force that a window could not store. A window that saves its values to a file
// puts them in force whether the save succeeds or not; while the file's last save failed,
// the window fills itself from the values in force, not from the file, and its notice says
// that they are not stored. A save that succeeds ends it (textfile::unsaved tells which
// files stand so).
#include <QLabel>
#include <QString>
#include <QStringList>

// A line of the window, in red, shown while the last save of one of its files failed; it
// follows each showing of the window.
class NotStoredNotice : public QLabel {
    Q_OBJECT
public:
    // Placed in twips. `fileNames` are the window's files in the data folder.
    NotStoredNotice(QWidget *window, QStringList fileNames, int x, int y, int width, int height);
    // Shows or hides the line as the files stand now.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList fileNames_;
};
