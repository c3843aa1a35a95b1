/*
 * Runs the value-entry box for one row of the parameter table. load copies the row last pressed in
 * the editor and arms Timer17. showRow then fills the labels from that row, colours the box by the
 * row's class and shows it application-modal, and Timer17 gives the text box the focus 100 ms
 * later. OK checks the entry with verifierSaisie and, when it passes, writes it into the editor's
 * row before discarding the box; Cancel and a close request only restore the editor's name colours
 * and discard it.
 */
#include "maintenance/saisie.h"

#include "maintenance/korvaparameters.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/textentry.h"
#include "platform/twips.h"
#include "windows/colours.h"
#include "files/settingsfile.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QShortcut>

namespace {
// The classes cover rows 0 to 31 without a gap, and only the first one is read-only.
const std::array<ClasseLigne, 3> kClasses = {{
    {0, 8, vb::Red, false},
    {9, 17, vb::Orange, true},
    {18, 31, 0xFFC0C0, true},
}};
constexpr std::uint32_t kFond = 0xFFC0C0;
constexpr int kTops[5] = {240, 600, 960, 1320, 1680};
} // namespace

const ClasseLigne &classeLigne(int ligne)
{
    for (const ClasseLigne &c : kClasses)
        if (ligne >= c.first && ligne <= c.last)
            return c;
    // A row outside every class, such as -1 or 32, gets the read-only first class.
    return kClasses[0];
}

VerdictSaisie verifierSaisie(int ligne, const QString &entree, const QString &minTexte, const QString &maxTexte)
{
    VerdictSaisie v;
    // The digit test runs on every row, read-only ones included; an empty entry passes it.
    for (const QChar c : entree)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            v.message = QStringLiteral("Input error, use number 0-9");
            return v;
        }
    // Rows 0..8 skip the range test. On row 9, an entry of 250 with Min "0" and Max "100" is
    // refused because 250 > 100.
    if (ligne >= 9) {
        // Digits only: a long entry becomes a large number, never a wrapped one.
        const double valeur = entree.isEmpty() ? 0.0 : entree.toDouble();
        if (valeur < settingsfile::leadingNumber(minTexte) || valeur > settingsfile::leadingNumber(maxTexte)) {
            v.message = QStringLiteral("Input error, Value < Min or > Max ");
            return v;
        }
    }
    v.accepte = true;
    v.texte = entree;
    return v;
}

Saisie::Saisie(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("  Input parameters"));
    setFixedSize(twipsSize(3600, 2955));
    setBackColor(this, vbColor(kFond));
    static const char *const legendes[5] = {"Line :", "Min :", "Value :", "Max :", "Enter Value :"};
    for (int r = 0; r < 5; ++r) {
        Legende[r] = new QLabel(QString::fromLatin1(legendes[r]), this);
        placeTwips(Legende[r], 120, kTops[r], 1035, 255);
    }
    // The order pairs each value label with a row of kTops: Label1 by "Line :", Label3 by "Min :",
    // Label2 by "Value :" and Label4 by "Max :".
    const std::array<QLabel **, 4> valeurs = {&Label1, &Label3, &Label2, &Label4};
    for (int r = 0; r < 4; ++r) {
        auto *l = new QLabel(this);
        placeTwips(l, 1200, kTops[r], 2175, 255);
        setBackColor(l, vbColor(0xE0E0E0));
        *valeurs[r] = l;
    }
    Text1 = new QLineEdit(this);
    Text1->setAlignment(Qt::AlignCenter);
    textentry::guard(Text1);
    placeTwips(Text1, 1200, kTops[4], 615, 285);
    ValidationSaisie = new QPushButton(QStringLiteral("OK"), this);
    placeTwips(ValidationSaisie, 120, 2280, 1335, 495);
    ValidationSaisie->setDefault(true);
    AnnulerSaisie = new QPushButton(QStringLiteral("Cancel"), this);
    placeTwips(AnnulerSaisie, 1680, 2280, 1335, 495);
    connect(ValidationSaisie, &QPushButton::clicked, this, &Saisie::ValidationSaisie_Click);
    connect(AnnulerSaisie, &QPushButton::clicked, this, &Saisie::AnnulerSaisie_Click);
    closeAs([this] { AnnulerSaisie->click(); }); // no close box: a close request is Cancel
    // Enter presses the default button, or the button that has the focus.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this] {
            // When Cancel has the focus, Enter clicks Cancel, so the entry is not stored.
            auto *focused = qobject_cast<QPushButton *>(focusWidget());
            (focused ? focused : ValidationSaisie)->click();
        });

    Timer17.setInterval(100);
    connect(&Timer17, &QTimer::timeout, this, &Saisie::Timer17_Timer);
}

void Saisie::load()
{
    LigneParamSaisie = forms().get<KorvaParameters>()->LigneParam;
    Timer17.start();
}

void Saisie::showRow(KorvaParameters *editor)
{
    const int i = LigneParamSaisie;
    // The name is read from Label61 at i and the value text from Label59 at 32 + i.
    Label1->setText(editor->Label61[std::size_t(i)]->text().left(28));
    Label3->setText(M1.ParamMinTexte[std::size_t(i)]);
    Label2->setText(editor->Label59[std::size_t(32 + i)]->text());
    Label4->setText(M1.ParamMaxTexte[std::size_t(i)]);
    const ClasseLigne &classe = classeLigne(i);
    setBackColor(this, vbColor(classe.fond));
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, Label3, Label4, Text1})
        w->setEnabled(classe.saisissable);
    // The modality is set while the box is still hidden, so it applies to this showing.
    setWindowModality(Qt::ApplicationModal);
    showInFront(this);
}

void Saisie::Timer17_Timer()
{
    // On a read-only row the text box is disabled, so the focus stays where it was.
    if (Text1->isEnabled())
        Text1->setFocus();
    Timer17.stop();
}

void Saisie::ValidationSaisie_Click()
{
    KorvaParameters *editor = forms().get<KorvaParameters>();
    editor->restoreNameColours();
    // An empty entry stands for the row's current value, so OK with nothing typed keeps that
    // value.
    if (Text1->text().isEmpty())
        Text1->setText(Label2->text());
    const VerdictSaisie v = verifierSaisie(LigneParamSaisie, Text1->text(), Label3->text(), Label4->text());
    if (!v.accepte) {
        // Nothing of the box is touched after the message: the alarm box may discard it
        // while the message waits.
        Dialogs::instance().warn(v.message, QStringLiteral(" Warning!"));
        return;
    }
    // Into the table as it is now: a parameter frame may have replaced it meanwhile.
    editor->typeRow(LigneParamSaisie, v.texte);
    discard();
}

void Saisie::AnnulerSaisie_Click()
{
    forms().get<KorvaParameters>()->restoreNameColours();
    discard();
}

void Saisie::discard()
{
    Timer17.stop();
    hide();
    discardLater(this);
}
