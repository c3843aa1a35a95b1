#include "windows/boitedialogue.h"

#include "platform/asidewindow.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/programfont.h"
#include "platform/twips.h"
#include "windows/colours.h"
#include "windows/loghooks.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QApplication>
#include <QShowEvent>
#include <QStyle>

namespace {
const QColor kBoxGrey = vbColor(vb::Grey);
}

BoiteDialogue::BoiteDialogue(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral(" Warning !"));
    markTelling(this);
    setBackColor(this, kBoxGrey);
    setFixedSize(twipsSize(4560, 3255));

    Picture1 = new QLabel(this);
    placeTwips(Picture1, 480, 240, 480, 480);
    setBackColor(Picture1, vbColor(0xFFC0C0));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(Picture1->size()));

    // The stand-in face runs larger than the original at the same size: 11 points keep the
    // longest line whole within the frame, and each line is as high as its letters need.
    const QFont f = programFont(11, true);
    int y = 1080;
    for (QLabel **l : {&Label1, &Label2, &Label3}) {
        *l = new QLabel(this);
        placeTwips(*l, 480, y, 3615, 330);
        (*l)->setFont(f);
        setBackColor(*l, kBoxGrey);
        setForeColor(*l, vbColor(vb::Red));
        y += 360;
    }
    Label1->setText(QStringLiteral("Label1"));
    Label2->setText(QStringLiteral("Label2"));
    Label3->setText(QStringLiteral("Label3"));

    // Frame from (240, 840) to (4320, 2280); black until the first blink.
    Line1 = new QWidget(this);
    Line1->setGeometry(twipsToPx(240), twipsToPx(840), twipsToPx(4320 - 240) + 1, 1);
    Line2 = new QWidget(this);
    Line2->setGeometry(twipsToPx(4320), twipsToPx(840), 1, twipsToPx(2280 - 840) + 1);
    Line3 = new QWidget(this);
    Line3->setGeometry(twipsToPx(240), twipsToPx(2280), twipsToPx(4320 - 240) + 1, 1);
    Line4 = new QWidget(this);
    Line4->setGeometry(twipsToPx(240), twipsToPx(840), 1, twipsToPx(2280 - 840) + 1);
    setFrameColour(Qt::black);

    OkValide = new QPushButton(QStringLiteral("OK"), this);
    placeTwips(OkValide, 1320, 2640, 1815, 495);
    // Closing destroys the box: let the click finish first.
    connect(OkValide, &QPushButton::clicked, this, [this] {
        OkValide_Click();
        hide();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                // Shown again meanwhile by a new alarm: it stays.
                if (forms().isLoaded<BoiteDialogue>() && !forms().get<BoiteDialogue>()->isVisible())
                    forms().unload<BoiteDialogue>();
            },
            Qt::QueuedConnection);
    });

    closeAs([this] { OkValide->click(); }); // no close box: a close request is the OK

    Timer1.setInterval(500);
    Timer2.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &BoiteDialogue::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &BoiteDialogue::Timer2_Timer);
}

void BoiteDialogue::load()
{
    if (logHooks().closeSaisie)
        logHooks().closeSaisie();
    if (logHooks().hideKorvaParameters)
        logHooks().hideKorvaParameters();
    Timer1.start();
}

void BoiteDialogue::setFrameColour(const QColor &c)
{
    for (QWidget *l : {Line1, Line2, Line3, Line4})
        setBackColor(l, c);
}

void BoiteDialogue::Timer1_Timer()
{
    setFrameColour(vbColor(vb::Red));
    Timer2.start();
    Timer1.stop();
}

void BoiteDialogue::Timer2_Timer()
{
    setFrameColour(kBoxGrey);
    Timer1.start();
    Timer2.stop();
}

void BoiteDialogue::OkValide_Click()
{
    if (Label1->text() == QLatin1String("No communication with machine"))
        for (int i = 0; i < kLECount; ++i) {
            M1.CompteSansComm[i] = 0;
            M1.SansCommSignale[i] = 0;
        }
}

void AffAlarm()
{
    auto *box = forms().get<BoiteDialogue>();
    box->setWindowTitle(QStringLiteral(" Warning !"));
    box->Label1->setText(QStringLiteral("Alarm"));
    const Clock &clock = Clock::instance();
    box->Label3->setText(clock.timeText() + QStringLiteral(" / ") + clock.dateText());
    showInFront(box);
}

// Centred on the screen when it first shows (each show of a new BoiteDialogue is a first one).
void BoiteDialogue::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
}
