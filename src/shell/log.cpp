#include "shell/log.h"

#include "platform/colors.h"
#include "platform/twips.h"

QColor backColor(const QWidget *w) { return w->palette().color(w->backgroundRole()); }

void setBackColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(w->backgroundRole(), c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setForeColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

QColor foreColor(const QWidget *w) { return w->palette().color(QPalette::WindowText); }

Log::Log(QWidget *parent) : Form(parent)
{
    // The main window has no title bar and no close box.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setBackColor(this, vbColor(0xFFC0C0));
    resize(twipsSize(13150, 10920));

    auto cell = [](QWidget *row, int x, int width, const QString &text) {
        auto *l = new QLabel(text, row);
        l->setAlignment(Qt::AlignCenter);
        placeTwips(l, x, 0, width, 255);
        setBackColor(l, kButtonFace);
        return l;
    };
    for (int i = 0; i < 8; ++i) {
        auto *row = new QWidget(this);
        placeTwips(row, 120, 1200 + 240 * i, 11820, 255);
        setBackColor(row, vbColor(0xFFC0C0));
        Picture5[i] = row;
        Label26[i] = cell(row, 0, 615, QStringLiteral("LE%1").arg(i + 1));
        Label28[i] = cell(row, 720, 255, QStringLiteral("S"));
        setBackColor(Label28[i], vbColor(0x80FF));
        Label28[i]->hide();
        Label21[i] = cell(row, 1080, 495, QStringLiteral(" ---"));
        Label39[i] = cell(row, 1680, 585, QStringLiteral("---"));
        Label24[i] = cell(row, 2400, 615, QStringLiteral(" ---"));
        setBackColor(Label24[i], vbColor(0x80FFFF));
        Label11[i] = cell(row, 3000, 615, QStringLiteral("---"));
        Label31[i] = cell(row, 3720, 705, QStringLiteral("---"));
        Label32[i] = cell(row, 4440, 705, QStringLiteral("---"));
        Label33[i] = cell(row, 5160, 705, QStringLiteral("---"));
        Label34[i] = cell(row, 5880, 705, QStringLiteral("---"));
        Label35[i] = cell(row, 6600, 705, QStringLiteral("---"));
        Label40[i] = cell(row, 7440, 705, QStringLiteral("---"));
        Label41[i] = cell(row, 8160, 705, QStringLiteral("---"));
        Label15[i] = cell(row, 9000, 735, QStringLiteral("---"));
        Label37[i] = cell(row, 9840, 700, QStringLiteral("---"));
        Label42[i] = cell(row, 10560, 700, QStringLiteral("---"));
        Label44[i] = cell(row, 11280, 495, QStringLiteral(" "));
        Label37[i]->hide();
        Label42[i]->hide();
        Label44[i]->hide();
    }
    List3 = new QListWidget(this);
    placeTwips(List3, 120, 8280, 2335, 1815);
    List4 = new QListWidget(this);
    placeTwips(List4, 2445, 8280, 7065, 1815);
    for (auto *list : {List3, List4}) {
        setBackColor(list, Qt::black);
        list->viewport()->setAutoFillBackground(true);
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, Qt::black);
        list->setPalette(pal);
        setForeColor(list, vbColor(vb::Red));
    }

    for (int j = 0; j < 8; ++j) {
        QTimer &t = readyTimer(j);
        t.setInterval(j < 2 ? 980 : 970);
        t.setSingleShot(true);
    }
}

QTimer &Log::readyTimer(int j)
{
    static constexpr QTimer Log::*timers[8] = {&Log::Timer30, &Log::Timer31, &Log::Timer32, &Log::Timer33,
                                                &Log::Timer34, &Log::Timer35, &Log::Timer50, &Log::Timer66};
    return this->*timers[j];
}

void Log::load() {}
