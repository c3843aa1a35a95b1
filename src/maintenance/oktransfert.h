#pragma once
#include "windows/forms.h"

#include <QLabel>

class QPaintEvent;

// The transfer note: confirms a completed parameter read or write for two seconds. It has
// no button on its bar; the main window's Timer45 unloads it. It shows without taking the
// keyboard or the mouse from the rest of the program: the operator may be stopping an LE.
class OKTransfert : public Form {
    Q_OBJECT
public:
    explicit OKTransfert(QWidget *parent = nullptr);
    // Label1 takes MessageTransfert; the top left corner goes to the centre of the screen.
    void load() override;
    // Shows the note above the other windows, leaving the focus where it is.
    void showAside();

    // The height of the note's own title bar, in twips, above the 1230 of its inside.
    static constexpr int kBarTwips = 300;

    QLabel *Label1 = nullptr;

protected:
    // The title bar and the single border: a window manager would add buttons to its own.
    void paintEvent(QPaintEvent *e) override;
};
