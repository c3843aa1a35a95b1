#include "windows/fenquestion.h"

#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "files/activitylog.h"
#include "platform/lineprinter.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QCoreApplication>
#include <QShowEvent>

namespace {
// Closes the window after the button's event is over: it destroys the window.
void closeLater()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { forms().unload<FenQuestion>(); }, Qt::QueuedConnection);
}
} // namespace

FenQuestion::FenQuestion(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(twipsSize(3600, 1725));
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    // As wide as the window allows: the delete question is longer than the design width.
    placeTwips(Label1, 120, 360, 3360, 255);
    Ret1 = new QPushButton(QStringLiteral("Yes"), this);
    placeTwips(Ret1, 240, 960, 1455, 495);
    Ret2 = new QPushButton(QStringLiteral("No"), this);
    placeTwips(Ret2, 1920, 960, 1455, 495);
    connect(Ret1, &QPushButton::clicked, this, [this] {
        hide();
        repondreOui();
        closeLater();
    });
    connect(Ret2, &QPushButton::clicked, this, [this] {
        hide();
        closeLater();
    });
    closeAs([this] { Ret2->click(); }); // no close box: a close request answers No
}

void FenQuestion::load() { Marge = kMargeImpression; }

void FenQuestion::repondreOui()
{
    const QString question = Label1->text();
    if (question == kQuestionEffacer) {
        const bool vide = textfile::writeWhole(cheminHisto(), {});
        signalerHistoNonEcrit(vide, QStringLiteral("Histo.txt could not be emptied"), QStringLiteral("empty"));
        // The list goes with the file only: a log not emptied is not shown as emptied.
        if (!vide)
            return;
        if (ListeHisto)
            ListeHisto->clear();
        M1.NbLignesHisto = 0;
    } else if (question == kQuestionImprimer) {
        QStringList items;
        if (ListeHisto)
            for (int k = 0; k < ListeHisto->count(); ++k)
                items << ListeHisto->item(k)->text();
        printAndTell(pagesHisto(items, Marge), QStringLiteral("Histo.txt"), QStringLiteral(" Warning"));
    }
}

// Centred on the screen when it first shows (each show of a new FenQuestion is a first one).
void FenQuestion::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
}
