#include "shell/paramlogicielvb.h"

ParamLogicielVB::ParamLogicielVB(QWidget *parent) : Form(parent)
{
    for (int k = 0; k < 8; ++k) {
        Check1[k] = new QCheckBox(QStringLiteral("LE%1, Deactivated").arg(k + 1), this);
        Check7[k] = new QCheckBox(QStringLiteral("LE%1, Normal").arg(k + 1), this);
        Check4[k] = new QCheckBox(QStringLiteral("LE%1, Deactivated").arg(k + 1), this);
    }
    for (int k = 0; k < 7; ++k)
        Option1[k] = new QRadioButton(k < 6 ? QStringLiteral("LE%1, Deactivated").arg(k + 1) : QStringLiteral("Deactivated"), this);
    auto box = [this](const char *caption) { return new QCheckBox(QString::fromLatin1(caption), this); };
    Check2 = box("Normal view");
    Check3 = box("Deactivated");
    Check5 = box("OFF");
    Check6 = box("Deactivated");
    Check8 = box("120\xb0" "C Air Cooling");
    Check9 = box("LFC Visible");
    Check10 = box("VIS Visible");
    Check11 = box("IR Visible");
    Check12 = box("RH Visible");
    Check13 = box("Li Visible");
    Check14 = box("VCC Visible");
    Check15 = box("Activated");
    Check16 = box("SHT Visible  ");
    Check17 = box("Select USA");
    Check18 = box("Deactivated");
    Text2 = new QLineEdit(this);
    for (auto &s : VScroll) {
        s = new QScrollBar(Qt::Vertical, this);
        s->setRange(0, 255);
        s->setInvertedAppearance(true);
        s->setPageStep(10);
    }
    Timer1.setInterval(50);
}

ParamLogicielVB *settings() { return forms().get<ParamLogicielVB>(); }
