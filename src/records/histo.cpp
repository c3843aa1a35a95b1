/*
 * A tool window that shows the activity log Histo.txt as a list in a monospace font and leaves the
 * file untouched. load() sets the entries' prefix and starts Timer1. Each tick of that timer reads
 * the file through lireHisto, fills the list and copies the item count into M1.NbLignesHisto.
 * Upload File restarts the same timer, so every loading takes that one path. Delete File Hdd and
 * Print List both go through the one shared FenQuestion window, which is handed this list. Quit,
 * also reached by a close request, stops the timer, hides the window and has it destroyed later.
 */
#include "records/histo.h"

#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "records/histolist.h"
#include "files/activitylog.h"
#include "windows/fenquestion.h"
#include "windows/colours.h"
#include "records/viewerwindow.h"
#include "state/module1.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>

Histo::Histo(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("  Activity Logging          [File:  Histo.txt]"));
    setBackColor(this, QColor(192, 192, 255));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MenuBar = new QMenuBar(this);
    layout->setMenuBar(MenuBar);
    auto *client = new QWidget(this);
    // The client area is fixed in twips, and SetFixedSize below makes the window exactly that area
    // plus the menu bar.
    client->setFixedSize(twipsSize(13470, 9675));
    layout->addWidget(client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    mnuFichier = MenuBar->addMenu(QStringLiteral("File"));
    mnuChargeFichier = mnuFichier->addAction(QStringLiteral("Upload File"));
    mnuFichier->addSeparator();
    mnuEffListe = mnuFichier->addAction(QStringLiteral("Delete List View"));
    mnuEffLeFichier = mnuFichier->addAction(QStringLiteral("Delete File Hdd"));
    mnuFichier->addSeparator();
    mnuPrinter = mnuFichier->addAction(QStringLiteral("Print List"));
    mnuFichier->addSeparator();
    mnuQuitterHisto = mnuFichier->addAction(QStringLiteral("Quit"));
    connect(mnuChargeFichier, &QAction::triggered, this, &Histo::mnuChargeFichier_Click);
    connect(mnuEffListe, &QAction::triggered, this, &Histo::mnuEffListe_Click);
    connect(mnuEffLeFichier, &QAction::triggered, this, &Histo::mnuEffLeFichier_Click);
    connect(mnuPrinter, &QAction::triggered, this, &Histo::mnuPrinter_Click);
    connect(mnuQuitterHisto, &QAction::triggered, this, &Histo::mnuQuitterHisto_Click);
    closeAs([this] { mnuQuitterHisto->trigger(); }); // no close box: a close request is Quit

    List1 = new QListWidget(client);
    placeTwips(List1, 120, 120, 13215, 9420);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(9.75);
    List1->setFont(courier);

    // The timer repeats; Timer1_Timer stops it on its first tick, so each start gives one loading
    // 100 ms later.
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &Histo::Timer1_Timer);
}

void Histo::load()
{
    // Set before the first loading, since lireHisto puts it in front of the header line and of
    // every item.
    Prefixe = QStringLiteral("  ");
    Timer1.start();
}

void Histo::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    centrerUneFois(this, centree_);
}

void Histo::Timer1_Timer()
{
    // Stopped first: a message box below lets events run, and no second loading may start.
    Timer1.stop();
    const QString chemin = cheminHisto();
    ChargementHisto c;
    QFile f(chemin);
    // When the file cannot be opened and does not exist, c stays empty and the code below reports
    // an empty file.
    if (f.open(QIODevice::ReadOnly)) {
        c = lireHisto(f, Prefixe);
        f.close();
    } else if (QFileInfo::exists(chemin)) {
        List1->clear();
        M1.NbLignesHisto = 0;
        Dialogs::instance().message(QStringLiteral("The file Histo.txt cannot be read: ") + f.errorString(),
                                    Dialogs::Icon::Warning, Dialogs::Buttons::Ok, QStringLiteral(" Warning"));
        return;
    }
    // A missing log reads as an empty one. The file is never written back: the tidied list
    // is what the operator sees, the log keeps every line as it was appended.
    M1.NbLignesHisto = c.NbLignesHisto;
    List1->clear();
    // With no items, even the three header entries are left out and the list stays empty.
    if (c.NbLignesHisto == 0) {
        Dialogs::instance().message(QStringLiteral("The file is empty ... "), Dialogs::Icon::Information,
                                    Dialogs::Buttons::Ok, QStringLiteral(" Warning"));
        return;
    }
    List1->addItems(c.entrees);
    // The items read before the limit are still listed; this only tells the operator that the rest
    // of the log was not read.
    if (c.limiteAtteinte)
        Dialogs::instance().message(QStringLiteral("The boundaries of the list are reached!"), Dialogs::Icon::None,
                                    Dialogs::Buttons::Ok, QStringLiteral(" Warning!"));
}

// The reload goes through the timer, so it runs 100 ms later on the same path as the first
// loading.
void Histo::mnuChargeFichier_Click() { Timer1.start(); }

void Histo::mnuEffListe_Click() { List1->clear(); }

// One FenQuestion serves both questions; ListeHisto points it at this list, so it acts on this
// list.
void Histo::poserQuestion(const QString &question, bool modale)
{
    FenQuestion *q = forms().get<FenQuestion>();
    q->setWindowTitle(QStringLiteral(" Warning"));
    q->Label1->setText(question);
    q->ListeHisto = List1;
    const Qt::WindowModality modalite = modale ? Qt::ApplicationModal : Qt::NonModal;
    // A shown window keeps its modality until it is shown again: the delete question
    // stays modal even when the print question was left open.
    if (q->isVisible() && q->windowModality() != modalite)
        q->hide();
    q->setWindowModality(modalite);
    showInFront(q);
}

// Deleting the file asks modally, so nothing else takes input until it is answered.
void Histo::mnuEffLeFichier_Click() { poserQuestion(kQuestionEffacer, true); }

// The print question is modeless and may stay open while the operator works elsewhere.
void Histo::mnuPrinter_Click() { poserQuestion(kQuestionImprimer, false); }

void Histo::mnuQuitterHisto_Click()
{
    Timer1.stop();
    hide();
    // Destroyed once the menu's event is over.
    dechargerPlusTard(this);
}

// Gets the one Histo from the form registry and brings it to the front.
void showHisto()
{
    Histo *h = forms().get<Histo>();
    showInFront(h);
}
