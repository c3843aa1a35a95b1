#pragma once
// What the three alarm windows share: their frame (a dialog border, kept on top, no close
// box, a menu bar over a client area laid out in twips), the drawing surface behind the
// controls, the alarm icon, the "Activated" blink, the report of an alarm to the main
// window, and the saving of their settings files.

#include "platform/picture.h"
#include "windows/forms.h"
#include "files/settingsfile.h"

#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QString>
#include <QTimer>

#include <optional>

class QAction;

namespace alarmwindow {

// Makes `w` an alarm window of the given outer size in twips, centred on the screen the
// first time it shows; returns its client area, below the menu bar `bar` (created here).
QWidget *frame(Form *w, const QString &caption, int width, int height, QMenuBar *&bar);
// The picture that fills the client area behind every control; the windows' lines are
// drawn on it (the size in twips).
Picture *drawingSurface(QWidget *client, int width, int height);
QLabel *label(QWidget *parent, const QString &text, int x, int y, int w = 0, int h = 0);
// The label of the "Activated" blink: red bold text, empty at first.
QLabel *blinkLabel(QWidget *client, int x, int y, int w, int h);
// The alarm icon, 480 x 480 at x, y, inside a frame of four lines; hidden.
Picture *alarmIcon(QWidget *client, int x, int y);
// A vertical slider with its highest value at the top, large step 10, small step 1.
QScrollBar *levelSlider(QWidget *parent, int lo, int hi, int value, int x, int y, int w, int h);

// The blink of an "Activated" label: two 500 ms timers that start each other; the first
// writes `text`, the second `blanks` blanks.
void wireBlink(QObject *owner, QLabel *label, QTimer &first, QTimer &second, const QString &text, int blanks);
// Runs `timer`'s handler when it fires; a one-shot timer stops itself first.
void onTimer(QObject *owner, QTimer &timer, int ms, bool singleShot, std::function<void()> handler);

// An alarm reported to the main window: a line in its error list (red first when `red`),
// the same text in the activity log, the marked caption of its switch, and the alarm box
// when `boxLine` is set. The caller arms the stop-all sequencer.
struct Report {
    QString text;
    QAction *item = nullptr;
    QString markedCaption;
    QString boxLine; // empty: no alarm box
    bool red = false;
};
void report(const Report &r);

// Writes a settings file of the data folder whole; a failure is said in the error list.
bool save(const QString &name, const SettingsWriter &w);
// The first item of a settings file of the data folder as a whole number; nothing when
// the file is missing, the item is no number, or the file's last save failed (the value
// in force then is not the file's, and stays).
std::optional<int> firstInteger(const QString &name);

// "C:\WINDOWS\Dialogue.txt" rewritten to one empty quoted item (its folder made when
// missing). A failure is said in the error list once, not again until a write has
// succeeded; false then.
bool writeDialogue();

} // namespace alarmwindow

#include "state/module1.h"
namespace alarmwindow {
// Channel c (0..3) of the AD1 input of LE index j: VIS, IR, RH and the fourth channel.
u8 channelValue(int j, int c);
} // namespace alarmwindow
