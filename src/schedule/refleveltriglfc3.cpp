/*
 * The LFC3 sensor reference window. It holds the H1 and H2 thresholds, the START and STOP test
 * times in two-digit form, and a side panel of live values that is shown by widening the window.
 * Timer1 fires once after the window opens: it reads Level.LFC3b.ini into the per-LE thresholds,
 * the boxes and the M1 test-time variables. Timer2 and Timer3 start each other in turn every
 * second, blinking the indicator and refreshing the LFC3 value from the main view. Valide_Click
 * rejects commas and characters that cannot be written to the file, saves, copies the times into
 * M1 and hands control back to SelectionStart.
 */
#include "schedule/refleveltriglfc3.h"

#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "schedule/refwindow.h"
#include "schedule/selectionstart.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/mousedown.h"
#include "files/settingsfile.h"
#include "windows/windowplace.h"

#include <QFrame>

using namespace refwindow;

namespace {
const QString kFichier = QStringLiteral("Level.LFC3b.ini");
const QColor kVertClair = vbColor(0xC0FFC0);
const QColor kRougeClair = vbColor(0x8080FF);
constexpr std::uint32_t kGrisBande = 0xE0E0E0;
const QLatin1Char kVirgule(',');
} // namespace

namespace lfc3 {

// Pads on the left and keeps the last two characters: "7" gives "07", "" gives "00" and "123"
// gives "23".
QString deuxChiffres(const QString &texte) { return (QStringLiteral("00") + texte).right(2); }

// Layout: an H1 and H2 pair for each LE, then the H1 and H2 from the boxes, the four padded times
// and a closing "0". Timer1_Timer reads them back in this order and does not read the closing
// line.
QStringList lignes(const PerLE<QString> &h1LE, const PerLE<QString> &h2LE, const QString &h1, const QString &h2,
                   const std::array<QString, 4> &heures)
{
    SettingsWriter w;
    for (std::size_t k = 0; k < kLECount; ++k)
        w.item(h1LE[k]).item(h2LE[k]);
    w.item(h1).item(h2);
    for (const QString &h : heures)
        w.item(deuxChiffres(h));
    w.text(QStringLiteral("0"));
    return w.lines();
}

// Times are checked in their padded form, which is the form that gets written. "1,23" becomes "23"
// and passes. Commas are reported before unwritable characters.
std::optional<QString> refus(const QString &h1, const QString &h2, const std::array<QString, 4> &heures)
{
    bool virgule = h1.contains(kVirgule) || h2.contains(kVirgule);
    for (const QString &h : heures)
        virgule = virgule || deuxChiffres(h).contains(kVirgule);
    if (virgule)
        return QStringLiteral("No comma in H1, H2 or the START and STOP times.");
    bool horsFichier = !textfile::fits1252(h1) || !textfile::fits1252(h2);
    for (const QString &h : heures)
        horsFichier = horsFichier || !textfile::fits1252(deuxChiffres(h));
    if (horsFichier)
        return QStringLiteral("H1, H2 and the START and STOP times hold characters that Level.LFC3b.ini cannot hold.");
    return std::nullopt;
}

} // namespace lfc3

RefLevelTrigLFC3::RefLevelTrigLFC3(QWidget *parent) : Form(parent)
{
    cadre(this, QStringLiteral("  Capteur (LFC3)  [Intégration R*C]"), kEtroite, kHauteur);

    Label1 = etiquette(this, QStringLiteral("Select ...........  LE-"), 120, 120);
    Label2 = etiquette(this, QStringLiteral(" "), 1440, 120, 240);
    apresLegende(Label2, Label1);
    Picture1 = new QWidget(this);
    placeTwips(Picture1, 3000, 120, 135, 135);
    setBackColor(Picture1, kWindowColour);
    Label3 = etiquette(this, QStringLiteral("Value LFC3 ..."), 120, 360);
    Label4 = etiquette(this, QStringLiteral(" "), 1200, 360, 480);
    trait(this, 0, 3240, 720);
    Label7[0] = etiquette(this, QStringLiteral("(START/STOP LE)"), 120, 735);

    // The two threshold frames differ only in their texts and place.
    auto seuil = [this](const char *titre, const char *plage, const char *demiJournee, int x, QGroupBox *&cadre,
                        QLabel *&lPlage, QLineEdit *&texte, QLabel *&lDemi, QLabel *&etat) {
        cadre = new QGroupBox(QLatin1String(titre), this);
        placeTwips(cadre, x, 1080, 1455, 855);
        lPlage = etiquette(cadre, QLatin1String(plage), 120, 285);
        texte = saisie(cadre, QStringLiteral("0"), 960, 240, 375, 285, 3);
        lDemi = etiquette(cadre, QLatin1String(demiJournee), 120, 560);
        etat = etiquette(cadre, QString(), 960, 570, 375, 195);
        etat->setAlignment(Qt::AlignCenter);
    };
    seuil("Value H1", "(H1 < 130)", "< 12 h", 120, Frame1, Label30, Text1, Label31, Label33);
    seuil("Value H2", "(H2 < 130)", "> 12 h", 1680, Frame2, Label6, Text2, Label28, Label34);

    trait(this, 0, 3240, 2160);
    Label5[1] = etiquette(this, QStringLiteral("START test :"), 120, 2400);
    Text3 = saisie(this, QStringLiteral("07"), 1320, 2400, 375, 285);
    Label7[1] = etiquette(this, QStringLiteral("h"), 1755, 2400);
    Text4 = saisie(this, QStringLiteral("00"), 1920, 2400, 375, 285);
    Label9 = etiquette(this, QStringLiteral("STOP   test :"), 120, 2760);
    Text5 = saisie(this, QStringLiteral("23"), 1320, 2760, 375, 285);
    Label11 = etiquette(this, QStringLiteral("h"), 1755, 2760);
    Text6 = saisie(this, QStringLiteral("00"), 1920, 2760, 375, 285);
    trait(this, 0, 3240, 3240);
    Valide = bouton(this, QStringLiteral("Valide "), 360, 3480, 1215, 495);
    Command1 = bouton(this, QStringLiteral("Cancel"), 1800, 3480, 1215, 495);

    // The divide between the panels.
    auto *divide = new QFrame(this);
    divide->setFrameShape(QFrame::VLine);
    divide->setFrameShadow(QFrame::Plain);
    placeTwips(divide, 3225, 0, 30, kHauteur);

    struct Rangee {
        const char *legende;
        QLabel *RefLevelTrigLFC3::*valeur;
        int y;
        int x;
    };
    // Member pointers let one loop create every label and its value label. Each value's width is
    // 6120 minus its x, so all right edges line up at 6120 twips.
    static const Rangee kPanneau[] = {
        {"Valeur (Sonde BPW34) .......", &RefLevelTrigLFC3::Label16, 240, 5520},
        {"Trans (CAL) avant compare", &RefLevelTrigLFC3::Label17, 600, 5520},
        {"Diff     (V-T ou T-V) ..............", &RefLevelTrigLFC3::Label18, 960, 5520},
        {"Diff_Norme ..........................", &RefLevelTrigLFC3::Label19, 1320, 5520},
        {"Consigne .............................", &RefLevelTrigLFC3::Label20, 1680, 5520},
        {"We ......................................", &RefLevelTrigLFC3::Label27, 2040, 5520},
        {"Coeff (Log.VScroll1.Value)", &RefLevelTrigLFC3::Label22, 2400, 5520},
        {nullptr, &RefLevelTrigLFC3::Label25, 2640, 5280},
        {"Phase en cours  ..................", &RefLevelTrigLFC3::Label24, 2880, 5520},
        {"HMS ..............................", &RefLevelTrigLFC3::Label32, 3240, 5280},
    };
    for (const Rangee &r : kPanneau) {
        if (r.legende)
            etiquette(this, QString::fromUtf8(r.legende), 3480, r.y);
        QLabel *v = etiquette(this, QStringLiteral("0"), r.x, r.y, 6120 - r.x);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        this->*r.valeur = v;
    }

    // Over the LE number and the indicator, without a border of its own.
    Picture2 = new QWidget(this);
    placeTwips(Picture2, 1680, 0, 1325, 615);
    Picture2->raise();
    onClick(Picture2, [this] { Picture2_Click(); });
    // Raised after Picture2, which covers its position, so the indicator stays visible above the
    // click area.
    Picture1->raise();

    minuterie(this, Timer1, 50, [this] { Timer1_Timer(); });
    minuterie(this, Timer2, 1000, [this] { Timer2_Timer(); });
    minuterie(this, Timer3, 1000, [this] { Timer3_Timer(); });
    connect(Valide, &QPushButton::clicked, this, &RefLevelTrigLFC3::Valide_Click);
    connect(Command1, &QPushButton::clicked, this, &RefLevelTrigLFC3::Command1_Click);
    closeAs([this] { Command1->click(); }); // no close box: a close request is Cancel
}

void RefLevelTrigLFC3::load()
{
    Timer1.start();
    // Starting Timer2 begins the red and background blink cycle that Timer3 completes.
    Timer2.start();
}

void RefLevelTrigLFC3::setLargeur(int twips) { setFixedSize(twipsSize(twips, kHauteur)); }

int RefLevelTrigLFC3::largeur() const { return pxToTwips(width()); }

void RefLevelTrigLFC3::retrecir()
{
    setLargeur(kEtroite);
    M1.PanneauLFC3Ouvert = 0;
}

void RefLevelTrigLFC3::setTextes(const std::array<QString, 6> &t)
{
    const std::array<QLineEdit *, 6> boites{Text1, Text2, Text3, Text4, Text5, Text6};
    for (std::size_t i = 0; i < boites.size(); ++i)
        boites[i]->setText(t[i]);
}

void RefLevelTrigLFC3::Timer1_Timer()
{
    Timer1.stop();
    retrecir();
    placerSurLog(this, 12090, 1215);
    Label2->setText(QString::number(M1.LESelRef + 1));
    // A missing or short file fills what reads and keeps the rest.
    SettingsReader in = SettingsReader::fromFile(datafolder::localFile(kFichier));
    auto lire = [&in](QString &into) {
        if (auto t = in.readText())
            into = *t;
    };
    for (std::size_t k = 0; k < kLECount; ++k) {
        lire(M1.SeuilH1LE[k]);
        lire(M1.SeuilH2LE[k]);
    }
    // Read through a copy, so a box whose line is missing keeps its current text.
    for (QLineEdit *t : {Text1, Text2}) {
        QString s = t->text();
        lire(s);
        t->setText(s);
    }
    const std::array<QString *, 4> variables{&M1.HeureDebutTest, &M1.MinuteDebutTest, &M1.HeureFinTest,
                                             &M1.MinuteFinTest};
    const auto boites = heures();
    // A box changes only when its line was read, but its variable always takes the box text, so M1
    // matches what the boxes show even without a file.
    for (std::size_t i = 0; i < boites.size(); ++i) {
        if (auto t = in.readText())
            boites[i]->setText(lfc3::deuxChiffres(*t));
        *variables[i] = boites[i]->text();
    }
}

std::array<QString, 4> RefLevelTrigLFC3::heuresFenetreTest()
{
    // If the file read is still pending, it runs now so the times returned come from the file.
    // Timer1_Timer stops Timer1, so the read happens only once.
    if (Timer1.isActive())
        Timer1_Timer();
    return {M1.HeureDebutTest, M1.MinuteDebutTest, M1.HeureFinTest, M1.MinuteFinTest};
}

void RefLevelTrigLFC3::Timer2_Timer()
{
    setBackColor(Picture1, kRougeClair);
    if (mainView().loaded())
        Label4->setText(mainView().cellText(std::min(int(M1.LESelRef), 7), RowCell::Lfc3));
    // Each timer starts the other and stops itself, so the indicator is red for one second and at
    // the background colour for the next.
    Timer3.start();
    Timer2.stop();
}

void RefLevelTrigLFC3::Timer3_Timer()
{
    Timer2.start();
    Timer3.stop();
    setBackColor(Picture1, vbColor(kFond));
}

void RefLevelTrigLFC3::Picture2_Click()
{
    if (M1.PanneauLFC3Ouvert != 0) {
        retrecir();
    } else {
        setLargeur(kLarge);
        M1.PanneauLFC3Ouvert = 1;
    }
}

void RefLevelTrigLFC3::Valide_Click()
{
    std::array<QString, 4> textes;
    const auto boites = heures();
    for (std::size_t i = 0; i < boites.size(); ++i)
        textes[i] = boites[i]->text();
    if (const auto pourquoi = lfc3::refus(Text1->text(), Text2->text(), textes)) {
        Dialogs::warnAfterOperation(*pourquoi, QStringLiteral(" Warning"));
        return;
    }
    SettingsWriter w;
    // The per-LE thresholds are written as held in M1; only H1, H2 and the times come from the
    // boxes.
    for (const QString &l : lfc3::lignes(M1.SeuilH1LE, M1.SeuilH2LE, Text1->text(), Text2->text(), textes))
        w.text(l);
    const bool ecrit = w.save(datafolder::localFile(kFichier));
    if (textfile::failureToTell(datafolder::localFile(kFichier), ecrit))
        Dialogs::instance().warn(kFichier + QStringLiteral(" could not be written; nothing was saved."),
                                 QStringLiteral(" Warning"));
    // On a failed write the M1 time variables stay unchanged and the window stays open.
    if (!ecrit)
        return;
    const std::array<QString *, 4> variables{&M1.HeureDebutTest, &M1.MinuteDebutTest, &M1.HeureFinTest,
                                             &M1.MinuteFinTest};
    for (std::size_t i = 0; i < boites.size(); ++i) {
        // The boxes now show the padded form, for example "7" becomes "07", and the variables copy
        // that form.
        boites[i]->setText(lfc3::deuxChiffres(textes[i]));
        *variables[i] = boites[i]->text();
    }
    hide();
    SelectionStart *s = forms().get<SelectionStart>();
    s->hide();
    // With index 0, SelectionStart's Picture2 is cleared to the grey band and its first row gets a
    // plain box frame before its Timer2 runs.
    if (M1.IndexLESelect == 0) {
        s->Picture2->cls();
        s->Picture2->setBackColor(kGrisBande);
        s->ligne(0).cadre->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    s->Timer2.start();
}

// Only hides the window. Timer1, started again on the next opening, reloads the file into the
// boxes.
void RefLevelTrigLFC3::Command1_Click() { hide(); }

void RefLevelTrigLFC3::DemiJournee(const QString &heureCourante)
{
    // The hour before the first non-digit decides the half-day: "14" is 14, which is afternoon, so
    // H2 is highlighted and H1's state label Label33 is reset.
    const bool matin = settingsfile::leadingNumber(heureCourante) < 12;
    const QColor fond = vbColor(kFond);
    const std::array<QWidget *, 3> h1{Frame1, Label30, Label31};
    const std::array<QWidget *, 3> h2{Frame2, Label6, Label28};
    for (QWidget *x : h1)
        setBackColor(x, matin ? kVertClair : fond);
    for (QWidget *x : h2)
        setBackColor(x, matin ? fond : kVertClair);
    setBackColor(matin ? Label34 : Label33, fond);
    // Only the active half's labels are enabled or disabled; the other half's labels keep their
    // previous state.
    const bool actif = settingsfile::leadingNumber((matin ? Text1 : Text2)->text()) > 0;
    (matin ? Label30 : Label6)->setEnabled(actif);
    (matin ? Label31 : Label28)->setEnabled(actif);
}

void showRefLevelTrigLFC3()
{
    RefLevelTrigLFC3 *f = forms().get<RefLevelTrigLFC3>();
    // Narrowed before it is shown, so the window always opens without the side panel.
    f->retrecir();
    f->Timer1.start();
    showInFront(f);
}
