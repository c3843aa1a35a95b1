/*
 * Shows eight columns of light-engine parameter values with a Read button under each. Timer1
 * refills every list from M1.ParamStamp every 1200 ms. Timer3 runs every 300 ms: it hides the
 * columns of LEs the settings leave off and enables a button only while that LE's phase is 0 and
 * its port is open. It also packs the active columns among the first six to the left. A click
 * checks the port, marks the LE's name cell in the main view, selects the LE and posts a parameter
 * read-back.
 */
#include "maintenance/valeurdesparam.h"

#include "link/framehandler.h"
#include "maintenance/korvaparameters.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "runcontrol/runcontrol.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "state/softwaresettings.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QCloseEvent>

namespace {
constexpr int kLargeur = 8865;
constexpr int kLargeurVide = 1355;
constexpr int kColonne = 1080; // from one column to the next
constexpr int kGauche = 120;
} // namespace

QString ligneParamRafraichie(int parametre, int valeur)
{
    // The address is 32 + parametre, and the value is right-aligned in three characters. For
    // example, (0, 7) gives "32" + "   " + "  7".
    return QString::number(32 + parametre) + QStringLiteral("   ") + QStringLiteral("%1").arg(valeur, 3);
}

ValeurDesParam::ValeurDesParam(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral(" Read LE Settings"));
    // The width holds all eight columns: the last one starts at 120 + 7 × 1080 = 7680 and ends at
    // 8655 twips.
    setFixedSize(twipsSize(kLargeur, 7530));
    setBackColor(this, vbColor(0xFFC0C0));
    for (int k = 0; k < 8; ++k) {
        // Column k starts at kGauche + kColonne × k, so column 3 starts at 120 + 3240 = 3360
        // twips.
        const int x = kGauche + kColonne * k;
        List[k] = new QListWidget(this);
        placeTwips(List[k], x, 240, 975, 6495);
        LireLP[k] = new QPushButton(QStringLiteral("Read LE%1").arg(k + 1), this);
        placeTwips(LireLP[k], x, 6960, 975, 375);
        // k is captured by value, and the slot receives the 1-based LE number.
        connect(LireLP[k], &QPushButton::clicked, this, [this, k] { LireLP_Click(k + 1); });
    }
    Timer1.setInterval(1200);
    Timer3.setInterval(300);
    connect(&Timer1, &QTimer::timeout, this, &ValeurDesParam::Timer1_Timer);
    connect(&Timer3, &QTimer::timeout, this, &ValeurDesParam::Timer3_Timer);
}

void ValeurDesParam::load()
{
    Timer1.stop();
    Timer3.start();
    raise();
}

void ValeurDesParam::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    centreOnce(this, centree_);
}

void ValeurDesParam::closeEvent(QCloseEvent *e)
{
    // The close box discards the window and its lists; the destruction waits until the
    // close event is over.
    e->accept();
    discardLater(this);
}

void ValeurDesParam::Timer1_Timer()
{
    // Each tick rebuilds the lists; without clearing, the rows of every tick would pile up.
    for (QListWidget *l : List)
        l->clear();
    // Rows run from parameter 31 down to 0, so the top row of each list shows address 63.
    for (int i = 31; i >= 0; --i)
        for (std::size_t k = 0; k < 8; ++k)
            List[k]->addItem(ligneParamRafraichie(i, M1.ParamStamp[k][std::size_t(i)]));
}

void ValeurDesParam::Timer3_Timer()
{
    const SoftwareSettings &reglages = softwareSettings();
    int place = 0; // next free place among the first six
    bool aucune = true;
    for (std::size_t k = 0; k < 8; ++k) {
        const bool active = reglages.activated(int(k));
        List[k]->setVisible(active);
        LireLP[k]->setVisible(active);
        if (!active)
            continue;
        aucune = false;
        LireLP[k]->setEnabled(M1.PhaseLE[k] == 0 && lePortOpen(int(k)));
        // Active LEs among the first six take the next free slot, so a hidden one leaves no gap;
        // LEs 7 and 8 keep their own slots. For example, with LE1 off, LE2 moves to x = 120, and
        // LE7 always stands at 6600.
        const int x = kGauche + kColonne * (k < 6 ? place++ : int(k));
        // Only x changes; y stays where the constructor placed it.
        List[k]->move(twipsToPx(x), List[k]->y());
        LireLP[k]->move(twipsToPx(x), LireLP[k]->y());
    }
    // With no LE active, the window shrinks to a narrow empty width.
    if (aucune)
        setFixedWidth(twipsToPx(kLargeurVide));
}

void ValeurDesParam::LireLP_Click(int k)
{
    // Numbers outside 1..8 are ignored.
    if (k < 1 || k > 8)
        return;
    // The port is looked up by 0-based index.
    if (!lePortOpen(k - 1)) {
        Dialogs::warnAfterOperation(QStringLiteral("The Port Com") + QString::number(k) +
                                        QStringLiteral(" is not activated ! "),
                                    QStringLiteral(" Warning ! "));
        return;
    }
    // Every name cell goes back to the button face before the chosen one is coloured, so only one
    // stays marked.
    for (int le = 0; le < kLECount; ++le)
        mainView().setCellColour(le, RowCell::Name, kButtonFace);
    choisirLE(k);
    mainView().setCellColour(k - 1, RowCell::Name, vbColor(vb::YellowGreen));
    // The read is posted with ReadBack as its origin; its values reach the lists through
    // ParamStamp on a later Timer1 tick.
    postParameterRead(k, RequestFrom::ReadBack);
}

void afficherValeurDesParam()
{
    ValeurDesParam *w = forms().get<ValeurDesParam>();
    // Timer1 is started before the window is brought to the front.
    w->Timer1.start();
    showInFront(w);
}
