/*
 * Shows the saved day-strip images of the eight LEs for a date the operator picks, over an hour
 * scale drawn on the window's surface. Loading starts the one-shot Timer1, whose tick draws the
 * scale and fills List3 with the dates of the bitmaps in Images_Traces, newest first. Picking a
 * date loads all eight strips, empties List3 and restarts Timer1, which refills it. Only the six
 * upper strips answer the mouse: a click scans the strip into List2, a move shows the pointer
 * position.
 */
#include "records/visualiserimageshms.h"

#include "platform/dialogs.h"
#include "platform/drivec.h"
#include "platform/twips.h"
#include "records/daystripimages.h"
#include "records/lecturechart.h"
#include "records/stripscan.h"
#include "files/datafolder.h"
#include "records/viewerwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {
// Strips 0 to 5 take mouse events; the last two are only shown.
constexpr int kBandesScannees = 6;
// Back colour of every strip, so a strip cleared with cls shows this grey.
constexpr std::uint32_t kGrisBande = 0xE0E0E0;
constexpr std::uint32_t kQBColor1 = rgbVb(0, 0, 128);
constexpr std::uint32_t kFondFenetre = 0xF0F0F0;
// The scale runs over all eight strips, its hour numbers under the eighth (at 5085 the
// seventh strip hid them).
constexpr int kBasEchelle = 6135;
// Just below kBasEchelle, so the hour numbers print under the dotted lines.
constexpr int kHauteurNombres = 6180;
} // namespace

VisualiserImagesHMS::VisualiserImagesHMS(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral(" Occupation des LE-x"));
    setFixedSize(twipsSize(12720, 10200));
    Surface = new Picture(this);
    placeTwips(Surface, 0, 0, 12720, 10200);
    Surface->setBackColor(kFondFenetre);
    for (int k = 0; k < 8; ++k) {
        // Strip k starts at 720 twips times k+1 and is 375 high: LE-1 at 720, LE-8 at 5760, ending
        // at 6135, the scale's bottom.
        const int y = 720 * (k + 1);
        auto *p = new Picture(this);
        p->setObjectName(QStringLiteral("Picture%1").arg(k + 1));
        placeTwips(p, 720, y, 11535, 375);
        p->setBackColor(kGrisBande);
        PictureLE[std::size_t(k)] = p;
        auto *l = new QLabel(QStringLiteral("LE-%1").arg(k + 1), this);
        placeTwips(l, 120, y, 495, 255);
        LabelLE[std::size_t(k)] = l;
        if (k < kBandesScannees) {
            p->setMouseTracking(true);
            // k is captured by value, so each strip's handlers report their own index.
            connect(p, &Picture::mouseDown, this, [this, k](int, int, int, int) { Picture_MouseDown(k); });
            connect(p, &Picture::mouseMove, this, [this, k](int, int, int x, int y) { Picture_MouseMove(k, x, y); });
        }
    }
    Label9 = new QLabel(this);
    placeTwips(Label9, 720, 240, 4815, 255);
    Label10 = new QLabel(this);
    placeTwips(Label10, 8040, 120, 1215, 255);
    Label11 = new QLabel(this);
    placeTwips(Label11, 8040, 360, 1215, 255);
    List1 = new QListWidget(this);
    // Kept hidden; it only holds the sorted dates that List3 is filled from.
    List1->hide();
    List2 = new QListWidget(this);
    placeTwips(List2, 9240, 6960, 3135, 2790);
    List3 = new QListWidget(this);
    placeTwips(List3, 720, 7560, 1455, 2010);
    connect(List3, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { List3_Click(List3->row(it)); });

    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &VisualiserImagesHMS::Timer1_Timer);
}

void VisualiserImagesHMS::load()
{
    Label9->clear();
    Timer1.start();
}

// centree_ makes the centring happen on the first show only.
void VisualiserImagesHMS::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    centrerUneFois(this, centree_);
}

void VisualiserImagesHMS::closeEvent(QCloseEvent *e)
{
    e->accept();
    dechargerPlusTard(this);
}

void VisualiserImagesHMS::tracerEchelle()
{
    // For each hour 0 to 24, a dotted line with one dot every 60 twips from 600 down, at 720 plus
    // kTwipsHeure per hour, then its number below.
    for (int h = 0; h <= 24; ++h) {
        const int x = 720 + kTwipsHeure * h;
        for (int y = 600; y <= kBasEchelle; y += 60)
            Surface->pset(x, y, kQBColor1);
        Surface->setForeColor(0x000000);
        // Two-digit hours shift 150 twips left instead of 75, since they print wider.
        Surface->setCurrentX(h <= 9 ? x - 75 : x - 150);
        Surface->setCurrentY(kHauteurNombres);
        Surface->print(QLatin1Char(' ') + QString::number(h));
    }
}

void VisualiserImagesHMS::Timer1_Timer()
{
    tracerEchelle();
    const QString dossier = drivec::toLocal(datafolder::subFolderPath(QStringLiteral("Images_Traces")));
    const QStringList noms = dayStripImages().bmpNames(dossier);
    QStringList triees = lignesDates(noms);
    List1->clear();
    std::reverse(triees.begin(), triees.end());
    List1->addItems(triees); // oldest first, as the sorted list keeps them
    List3->clear();
    // Reading List1 backwards turns its oldest-first order into newest first in List3.
    for (int i = List1->count() - 1; i >= 0; --i)
        List3->addItem(List1->item(i)->text());
    // Stopping here makes every start of Timer1 give exactly one tick.
    Timer1.stop();
}

void VisualiserImagesHMS::List3_Click(int ligne)
{
    if (ligne < 0 || ligne >= List3->count())
        return;
    // About 100 ms later the tick redraws the scale and refills List3, which is emptied below.
    Timer1.start();
    const QString date = dateDeLigne(List3->item(ligne)->text());
    QStringList illisibles;
    for (int k = 0; k < 8; ++k) {
        // One image per strip k = 0..7 for the chosen date.
        const QString chemin = drivec::toLocal(datafolder::dayStripImageOfFileDate(date, k));
        Picture *p = PictureLE[std::size_t(k)];
        // A missing or unreadable image leaves its strip grey, not the last date's strip.
        if (!dayStripImages().load(p, chemin)) {
            p->cls();
            illisibles << QFileInfo(chemin).fileName();
        }
    }
    Label9->setText(QStringLiteral("Visualise la date du : ") + date);
    List3->clear();
    if (!illisibles.isEmpty())
        Dialogs::instance().message(QStringLiteral("These day-strip images are missing or cannot be read; their strips "
                                                   "stay grey: ") +
                                        illisibles.join(QStringLiteral(", ")),
                                    Dialogs::Icon::Warning, Dialogs::Buttons::Ok, QStringLiteral(" Warning"));
}

void VisualiserImagesHMS::Picture_MouseDown(int k)
{
    if (k < 0 || k >= kBandesScannees)
        return;
    const Picture *p = PictureLE[std::size_t(k)];
    List2->clear();
    List2->addItems(balayerBande([p](int x, int y) { return p->point(x, y); }));
}

void VisualiserImagesHMS::Picture_MouseMove(int k, int x, int y)
{
    if (k < 0 || k >= kBandesScannees)
        return;
    // Only the first strip labels the coordinates with X= and Y=; the other strips show bare
    // numbers.
    if (k == 0) {
        Label10->setText(QStringLiteral("X= ") + QString::number(x));
        Label11->setText(QStringLiteral("Y= ") + QString::number(y));
    } else {
        Label10->setText(QString::number(x));
        Label11->setText(QString::number(y));
    }
}

void showVisualiserImagesHMS()
{
    VisualiserImagesHMS *w = forms().get<VisualiserImagesHMS>();
    showInFront(w);
}
