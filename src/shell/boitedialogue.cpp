#include "shell/boitedialogue.h"

#include "state/module1.h"

// Label2 starts empty here; AffAlarm fills only Label1 and Label3.
BoiteDialogue::BoiteDialogue(QWidget *parent) : Form(parent)
{
    setWindowTitle(QStringLiteral(" Warning !"));
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
}

// Each call rewrites the first and third lines, so the time shown is always this alarm's.
void AffAlarm()
{
    auto *box = forms().get<BoiteDialogue>();
    box->Label1->setText(QStringLiteral("Alarm"));
    box->Label3->setText(M1.HeureDuJour + QStringLiteral(" / ") + M1.DateDuJour);
    box->show();
}
