/*
 * Builds the pieces the three alarm windows share: a fixed frame kept above other windows whose
 * client area is laid out in twips, a drawing surface lowered behind the controls, labels, the red
 * blink label, a hidden warning icon and a vertical level slider. onTimer wires a handler to a
 * timer without starting it, and wireBlink chains two such one-shot timers so each restarts the
 * other. report sends an alarm to the main window's error list and the activity log. Settings are
 * saved and read through the data folder, and write failures go to the error list.
 */
#include "alarms/alarmwindow.h"

#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "files/activitylog.h"
#include "windows/boitedialogue.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QAction>
#include <QEvent>

#include <algorithm>
#include <climits>

namespace alarmwindow {

namespace {
// Writes only once the main view is loaded; earlier calls leave no line anywhere.
void addErrorLine(const QString &text)
{
    if (mainView().loaded())
        mainView().errorLine(text);
}

// Centres its window the first time it shows; later showings keep where the user put it.
class CentreOnFirstShow : public QObject {
public:
    // Parented to the window, so the filter is deleted with it; it watches from the moment it is
    // made.
    explicit CentreOnFirstShow(QWidget *w) : QObject(w), window_(w) { w->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == window_ && e->type() == QEvent::Show) {
            // Removing the filter on the first Show is what limits the centring to once. Returning
            // false lets the Show event go on as usual.
            window_->removeEventFilter(this);
            centreOnScreen(window_);
        }
        return false;
    }

private:
    QWidget *window_;
};
} // namespace

QWidget *frame(Form *w, const QString &caption, int width, int height, QMenuBar *&bar)
{
    // Fixed border, kept above the other windows, no close, minimise or maximise box.
    w->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setWindowTitle(caption);
    QWidget *client = menuBarAndClient(w, bar);
    // The client area gets the whole size given; the menu bar comes on top of it.
    const QSize area = twipsSize(width, height);
    // The menu bar's font height plus 10 pixels is added to the height, so the client area keeps
    // the full twips height asked for.
    w->setFixedSize(area.width(), area.height() + bar->fontMetrics().height() + 10);
    new CentreOnFirstShow(w);
    return client;
}

Picture *drawingSurface(QWidget *client, int width, int height)
{
    auto *p = new Picture(client);
    p->setBackColor(0xF0F0F0); // button face
    placeTwips(p, 0, 0, width, height);
    // Lowered so that every sibling control stays on top of it.
    p->lower();
    return p;
}

QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, parent);
    // A zero width or height means natural size: the label is moved to the point and sized to its
    // text.
    if (w > 0 && h > 0)
        placeTwips(l, x, y, w, h);
    else {
        l->move(twipsPoint(x, y));
        l->adjustSize();
    }
    return l;
}

QLabel *blinkLabel(QWidget *client, int x, int y, int w, int h)
{
    QLabel *l = label(client, QString(), x, y, w, h);
    setForeColor(l, vbColor(vb::Red));
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

Picture *alarmIcon(QWidget *client, int x, int y)
{
    // The frame: four lines around the icon's place.
    for (const QRect &r : {twipsRect(x - 60, y - 60, 600, 15), twipsRect(x - 60, y + 525, 600, 15),
                           twipsRect(x - 60, y - 60, 15, 600), twipsRect(x + 525, y - 60, 15, 600)}) {
        auto *l = new QWidget(client);
        // A 15-twip line can round to zero pixels; the minimum of 1 keeps it visible.
        l->setGeometry(r.x(), r.y(), std::max(1, r.width()), std::max(1, r.height()));
        setBackColor(l, Qt::black);
    }
    auto *icon = new Picture(client);
    placeTwips(icon, x, y, 480, 480);
    icon->setBackColor(0x00FFFF); // yellow
    // A flat box draws the triangle's base at y 405, two lines join it to the apex (240, 45), and
    // two filled boxes make a bar and a dot inside it.
    icon->box(45, 405, 435, 405, vb::Red);
    icon->line(45, 405, 240, 45, vb::Red);
    icon->line(240, 45, 435, 405, vb::Red);
    icon->box(225, 150, 255, 300, vb::Red, true);
    icon->box(225, 330, 255, 360, vb::Red, true);
    icon->hide();
    return icon;
}

QScrollBar *levelSlider(QWidget *parent, int lo, int hi, int value, int x, int y, int w, int h)
{
    auto *s = new QScrollBar(Qt::Vertical, parent);
    s->setInvertedAppearance(true);
    s->setInvertedControls(false);
    s->setRange(lo, hi);
    s->setSingleStep(1);
    s->setPageStep(10);
    s->setValue(value);
    placeTwips(s, x, y, w, h);
    return s;
}

void onTimer(QObject *owner, QTimer &timer, int ms, bool singleShot, std::function<void()> handler)
{
    timer.setInterval(ms);
    // The timer is captured by reference, so it must live as long as the connection; owner is the
    // context, so the connection ends with it. A one-shot timer stops before the handler runs, so
    // a handler that starts it again is not undone.
    QObject::connect(&timer, &QTimer::timeout, owner, [&timer, singleShot, handler] {
        if (singleShot)
            timer.stop();
        handler();
    });
}

void wireBlink(QObject *owner, QLabel *label, QTimer &first, QTimer &second, const QString &text, int blanks)
{
    // The blank count should match the text's length so the label keeps its width: "LFC Activated"
    // has 13 characters, "QTH-Lamp Activated" 18. Neither timer is started here.
    onTimer(owner, first, 500, true, [label, &second, text] {
        label->setText(text);
        second.start();
    });
    onTimer(owner, second, 500, true, [label, &first, blanks] {
        label->setText(QString(blanks, QLatin1Char(' ')));
        first.start();
    });
}

void report(const Report &r)
{
    // The text is stored before WriteHisto is called, and the code is set back to "0" after it.
    M1.TexteHisto = r.text;
    if (r.red)
        mainView().errorLine(r.text, vbColor(vb::Red));
    else
        mainView().errorLine(r.text);
    WriteHisto();
    M1.CodeHisto = QStringLiteral("0");
    if (r.item)
        r.item->setText(r.markedCaption);
    // The alarm box is filled and shown only when a box line is given.
    if (!r.boxLine.isEmpty()) {
        forms().get<BoiteDialogue>()->Label2->setText(r.boxLine);
        AffAlarm();
    }
}

bool save(const QString &name, const SettingsWriter &w)
{
    // The error line goes out only when failureToTell says so for this file; the result is
    // returned either way.
    const bool written = w.save(datafolder::localFile(name));
    if (textfile::failureToTell(datafolder::localFile(name), written))
        addErrorLine(QStringLiteral("Settings file cannot be written: ") + datafolder::filePath(name));
    return written;
}

std::optional<int> firstInteger(const QString &name)
{
    if (!datafolder::isPresent(datafolder::filePath(name)) || textfile::unsaved(datafolder::localFile(name)))
        return std::nullopt;
    auto in = SettingsReader::fromFile(datafolder::localFile(name));
    const auto v = in.readNumber();
    if (!v)
        return std::nullopt;
    // Beyond the range of an int the value still lies beyond the slider's end.
    return int(std::clamp<long long>(settingsfile::toWhole(*v), INT_MIN, INT_MAX));
}

bool writeDialogue()
{
    const QString path = QStringLiteral("C:\\WINDOWS\\Dialogue.txt");
    // The && stops the write when the folder cannot be made; the result is then false.
    const bool written = drivec::makeFolder(QStringLiteral("C:\\WINDOWS")) &&
                         textfile::writeWhole(drivec::toLocal(path), {QStringLiteral("\"\"")});
    if (textfile::failureToTell(drivec::toLocal(path), written))
        addErrorLine(QStringLiteral("File cannot be written: ") + path);
    return written;
}

} // namespace alarmwindow

namespace alarmwindow {
// Indices outside j 0..8 or c 0..3 give 0. For example, channelValue(2, 1) reads M1.ValIR[2].
u8 channelValue(int j, int c)
{
    static constexpr PerLE<u8> Module1::*kChannels[] = {&Module1::ValVIS, &Module1::ValIR, &Module1::ValRH,
                                                        &Module1::ValAD1};
    if (j < 0 || j > 8 || c < 0 || c > 3)
        return 0;
    return (M1.*kChannels[c])[std::size_t(j)];
}
} // namespace alarmwindow
