#include "maintenance/korvaparameters.h"

#include "platform/colors.h"
#include "platform/twips.h"
#include "shell/log.h"

// Spare rows (9..17) have no name at all (nullptr); rows 22, 27 and 29 have a blank one.
const std::array<ParamBloc, 32> kBlocParam = {{
    {"Index - Selection bank (0,1,2)", "0", "", ""},
    {"Reg. Seconds (DS1307)", "0", "BCD 0-9  [0-59]", "BCD 0-5"},
    {"Reg. Minutes (DS1307)", "0", "BCD 0-9  [0-59]", "BCD 0-5"},
    {"Reg. Hours (DS1307)", "0", "BCD 0-9  [0-59]", "BCD 0-5"},
    {"Reg. D/wk (DS1307)", "0", "BCD 1-7   [1-7]", ""},
    {"Reg. J / month (DS1307)", "0", "BCD 0-9  [0-31]", "BCD 0-3"},
    {"Reg. Months (DS1307)", "0", "BCD 0-9  [1-12]", "BCD 0-3"},
    {"Reg. Years (DS1307)", "0", "BCD 0-9  [1-99]", "BCD 0-3"},
    {"Reg. Status (DS1307)", "16", "Status = 16", ""},
    {nullptr, "0", "0", "255"},
    {nullptr, "0", "0", "255"},
    {nullptr, "0", "0", "255"},
    {nullptr, "0", "0", "255"},
    {nullptr, "0", "0", "255"},
    {nullptr, "0", "0", "255"},
    {nullptr, "0", "0", "255"},
    {nullptr, "0", "0", "255"},
    {nullptr, "0", "0", "255"},
    {"z1 Generator Start Delay", "50", "50", "180"},
    {"z2 Ramp-up Time", "20", "20", "40"},
    {"z3 Lamp Start Time", "15", "15", "30"},
    {"Max Start Number", "3", "3", "30"},
    {"", "0", "1", "255"},
    {"Magnetron Power Start", "50", "50", "130"},
    {"Deactivated Magn. Temp", "35", "35", "55"},
    {"Start Level LP (Ph = 5)", "70", "70", "90"},
    {"Max. Temp. Magnetron", "115", "50", "125"},
    {"", "25", "1", "255"},
    {"Max. Temp. SHT (Holder)", "60", "20", "90"},
    {"", "0", "1", "255"},
    {"LPC Level   (50) in ph=3-4", "50", "25", "50"},
    {"LFC Level   (15) in ph=5", "15", "0", "255"},
}};

KorvaParameters::KorvaParameters(QWidget *parent) : Form(parent)
{
    setWindowTitle(QStringLiteral(" KORVA Parameters"));
    setBackColor(this, vbColor(0xFF8080));
    resize(twipsSize(9360, 9315));
    for (int i = 0; i < 32; ++i) {
        const int top = 8640 - 240 * i;
        const QColor rowColour = vbColor(i % 2 == 0 ? 0x80FFFF : 0xE0E0E0);
        Label58[i] = new QLabel(QString::number(32 + i), this);
        Label58[i]->setAlignment(Qt::AlignCenter);
        placeTwips(Label58[i], 480, top, 375, 255);
        auto *value = new QLabel(this);
        value->setAlignment(Qt::AlignCenter);
        placeTwips(value, 960, top, 495, 255);
        setBackColor(value, rowColour);
        Label59[std::size_t(32 + i)] = value;
        Label61[i] = new QLabel(this);
        placeTwips(Label61[i], 1560, top, 3255, 255);
        setBackColor(Label61[i], rowColour);
    }
    Label64 = new QLabel(QStringLiteral("Label64"), this);
    placeTwips(Label64, 480, 480, 3255, 375);
    QFont f = Label64->font();
    f.setPointSizeF(13.5);
    Label64->setFont(f);
}

QStringList KorvaParameters::parameterTexts(int first, int last) const
{
    QStringList out;
    for (int p = first; p <= last; ++p)
        out << Label59[std::size_t(32 + p)]->text();
    return out;
}

void TitreListeParam()
{
    auto *w = forms().get<KorvaParameters>();
    for (int i = 0; i < 32; ++i) {
        const char *name = kBlocParam[std::size_t(i)].name;
        const int width = i == 24 ? 39 : 40;
        w->Label61[i]->setText(name ? QString::fromLatin1(name).leftJustified(width, QLatin1Char(' ')) : QString());
    }
}

void TableParamDefaut()
{
    auto *w = forms().get<KorvaParameters>();
    for (int i = 0; i < 32; ++i)
        w->Label59[std::size_t(32 + i)]->setText(QString::fromLatin1(kBlocParam[std::size_t(i)].defaut));
}
