/*
 * A start debugger window. Every 330 ms it reads the step of the LE being started from M1.TrameRS
 * and, on each new step, decodes it into an English or French sentence from a table of phrases,
 * adding extra lines at some steps. The timer, the decoder and the buttons share EspionActif,
 * EspionDernierPas and EspionEtat. A step is reported only after some row's name cell has turned
 * green, and only when it differs from the last step. The decoding state moves from 0 to 1 to 2 as
 * the first steps pass. The list can be emptied, or printed in pages under a header.
 */
#include "maintenance/espionstart.h"

#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/lineprinter.h"
#include "platform/twips.h"
#include "runcontrol/runcontrol.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/windowplace.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>

namespace espion {

namespace {

// What follows the head of a sentence.
enum class Suite {
    Rien,
    NumeroLE,     // n
    VitesseM,     // "= ", the motor speed, the unit
    VitessesV1V2, // "=", V1, unit, "  V2", "=", V2, unit
    // Used by the phase phrases, which show the wait of that phase and the step it jumps to.
    Saut,         // z_i, the jump word, the step it jumps to
};

struct Phrase {
    // Example: z1 = 3 and nz = 1 make the phrase match step base + 3.
    int base;      // the step is base + z1 + ... + z(nz)
    int nz;
    // States tell apart steps 1 and 2, which mean different things before and after phase 1.
    int etat;      // -1: any decoding state; else the state it applies in
    int etatApres; // -1: unchanged
    const char *anglais;
    const char *francais;
    Suite suite;
};

// The sentences, tested in this order; a later match replaces an earlier one.
constexpr Phrase kPhrases[20] = {
    {1, 0, 1, -1, " Initialize counters wear in b2", " Initialisation compteurs usures en b2", Suite::Rien},
    {2, 0, 1, 2, " Initialization time measurement. Holder in b2", " Initialisation mesure Temp. Holder en b2",
     Suite::Rien},
    {1, 0, 0, -1, " Start LE-", " Start LE-", Suite::NumeroLE},
    {2, 0, 0, 1, " Phase 1 activated", " Phase 1 activée", Suite::Rien},
    {3, 0, -1, -1, " Starting M ", " Démarrage de M ", Suite::Rien},
    {6, 0, -1, -1, " Speed Test M ", " Test de vitesse de M ", Suite::VitesseM},
    {7, 0, -1, -1, " Starting V1 & V2 ", " Démarrage V1 & V2 ", Suite::Rien},
    {11, 0, -1, -1, " Test the speed of V1 & V2 ", " Test de la vitesse de V1 & V2 ", Suite::Rien},
    {12, 0, -1, -1, " Measurement temp. Magnetron if <55 ° C (cooling if enabled --> goto 7)",
     " Mesure temp. Magnétron si < 55°C (si refroidissement activé --> goto 7)", Suite::Rien},
    {13, 0, -1, -1, " Result V1 speed tests for V1", " Résultat tests de vitesse de V1", Suite::VitessesV1V2},
    {14, 0, -1, -1, " Phase 2 enabled    z1=", " Phase 2 activée    z1=", Suite::Saut},
    {15, 0, -1, -1, " Activation magnetron (generator) = ON", " Activation Magnétron (Générateur) = ON", Suite::Rien},
    {14, 1, -1, -1, " Phase 3 enabled    z2=", " Phase 3 activée    z2=", Suite::Saut},
    {15, 2, -1, -1, " Phase 4 enabled    z3=", " Phase 4 activée    z3=", Suite::Saut},
    {15, 1, -1, -1, " Maintains activation Magnetron", " Maintient activation Magnétron", Suite::Rien},
    {16, 2, -1, -1, " Identification if there is light at the bulb (LPC)",
     " Identification si lumière existe sur le Bulb (LPC)", Suite::Rien},
    {17, 2, -1, -1, " Test if no light = Off Magnetron", " Test si pas de lumière = Arrêt Magnétron", Suite::Rien},
    {18, 2, -1, -1, " While many start-up> Max Start Number = Shutdown THE",
     " Si nombre de démarrage > Max Start Number = Arrêt système LE", Suite::Rien},
    {19, 2, -1, -1, " Measurement temp. Magnetron if <55 ° C (if> back to item 7)",
     " Mesure temp. Magnétron si < 55°C (si > retourne au point 7)", Suite::Rien},
    {16, 3, -1, -1, " Phase 5 enabled", " Phase 5 activée", Suite::Rien},
};

// z1 + ... + z(nz), in whole numbers: no byte overflow.
int sommeZ(const Pas &p, int nz)
{
    // Example: z1 = 3, z2 = 4 and nz = 2 give 7; nz = 0 gives 0, so the phrase matches its base
    // alone.
    const int z[3] = {p.z1, p.z2, p.z3};
    int somme = 0;
    for (int i = 0; i < nz; ++i)
        somme += z[i];
    return somme;
}

// Speed units of 30 rpm each, with a leading space: 5 gives " 150".
QString vitesse(int unites) { return QStringLiteral(" ") + QString::number(30 * unites); }

QString suite(const Phrase &ph, const Pas &p)
{
    // The unit follows the chosen language, as the phrase does.
    const QString unite = p.francais ? QStringLiteral(" tr/min") : QStringLiteral(" rpm");
    switch (ph.suite) {
    case Suite::Rien:
        return {};
    case Suite::NumeroLE:
        return QString::number(p.n);
    case Suite::VitesseM:
        return QStringLiteral("= ") + vitesse(p.vitesseM) + unite;
    case Suite::VitessesV1V2:
        return QStringLiteral("=") + vitesse(p.vitesseV1) + unite + QStringLiteral("  V2") + QStringLiteral("=") +
               vitesse(p.vitesseV2) + unite;
    case Suite::Saut: {
        // Phase i + 1 waits z_i steps, then jumps to the first step of the next phase.
        const int i = ph.nz + 1;
        const int z[3] = {p.z1, p.z2, p.z3};
        return QString::number(z[i - 1]) + (p.francais ? QStringLiteral("    saut à ") : QStringLiteral("    jumping ")) +
               QString::number(13 + i + sommeZ(p, i));
    }
    }
    return {};
}

} // namespace

QString DecodageTexteFrancais(const Pas &p, u8 &etat)
{
    // The entry state is kept, so a state change made by one phrase does not let later phrases of
    // the new state match in the same call.
    const int entree = etat;
    QString texte;
    // Every phrase is tried and the last match wins: with z1 = 1, step 15 matches both the
    // magnetron activation and the phase 3 phrase, and phase 3 is returned.
    for (const Phrase &ph : kPhrases) {
        if (ph.etat >= 0 && ph.etat != entree)
            continue;
        if (p.s != ph.base + sommeZ(p, ph.nz))
            continue;
        texte = QString::fromUtf8(p.francais ? ph.francais : ph.anglais) + suite(ph, p);
        // Example: state 0 and step 2 give "Phase 1 activated" and state 1; a later step 2 read in
        // state 1 gives the time measurement phrase and state 2.
        if (ph.etatApres >= 0)
            etat = u8(ph.etatApres);
    }
    // Empty when no phrase matches the step.
    return texte;
}

// Zero-padded to three characters, keeping the last three: 7 gives "007", 1234 gives "234".
QString troisChiffres(int v) { return (QStringLiteral("000") + QString::number(v)).right(3); }

QString prefixe(int n, int step)
{
    return QStringLiteral(" LE-") + QString::number(n) + QStringLiteral("   Step= ") + troisChiffres(step) +
           QStringLiteral("    ");
}

QStringList lignesZ(bool francais, const std::array<QString, 3> &z)
{
    // Three lines load z1..z3 from the given texts, then two fixed lines follow.
    const QString charge = francais ? QStringLiteral(" Chargement de la valeur z") : QStringLiteral(" Loading the value z");
    QStringList out;
    for (int i = 0; i < 3; ++i)
        out << charge + QString::number(i + 1) + QStringLiteral("=") + z[std::size_t(i)];
    if (francais)
        out << QStringLiteral(" Pointeur de mesure de vitesse M à '0'") << QStringLiteral(" Initialisation vitesse M à 84/255");
    else
        out << QStringLiteral(" Pointer speed measurement M to '0'") << QStringLiteral(" Initialization speed M 84/255");
    return out;
}

QStringList lignesBoucle(bool francais)
{
    if (francais)
        return {QStringLiteral(" Boucle infinie (jusqu'à demande d'arrêt LE)"),
                QStringLiteral(" Lecture des capteurs AD0-LPC, LFC, Batt, VCC"),
                QStringLiteral(" Lecture des capteurs AD1-VIS, IR, RH, Réserve"),
                QStringLiteral(" Surveillance Temp. Magnétron"), QStringLiteral(" Surveillance Temp. Plateau")};
    return {QStringLiteral(" Infinite loop (until asked to stop)"), QStringLiteral(" Reading sensors AD0-LPC, LFC, Batt, VCC"),
            QStringLiteral(" Reading sensors AD1-VIS, IR, HR, Reserve"), QStringLiteral(" Monitoring Temp. Magnetron"),
            QStringLiteral(" Monitoring Temp. Holder")};
}

// Seven lines: three blanks, the title and a 40-dash rule after the margin, then two blanks.
QStringList EnteteImpression(const QString &marge, bool francais)
{
    const QString blanc = QStringLiteral(" ");
    return {blanc,
            blanc,
            blanc,
            marge + (francais ? QStringLiteral("Impression Debugger - Stamp") : QStringLiteral("Print Debugger - Stamp")),
            marge + QString(40, QLatin1Char('-')),
            blanc,
            blanc};
}

QList<QStringList> pagesImpression(const QStringList &lignes, bool francais)
{
    // Ten spaces of margin go before the title and before every printed line.
    const QString marge(10, QLatin1Char(' '));
    const QStringList entete = EnteteImpression(marge, francais);
    QList<QStringList> pages;
    QStringList page = entete;
    int surLaPage = 0;
    for (const QString &l : lignes) {
        // A full page goes out when a line is left for the next one: no page of a header alone.
        if (surLaPage == kLignesParPage) {
            pages << page;
            page = entete;
            surLaPage = 0;
        }
        page << marge + l;
        ++surLaPage;
    }
    pages << page;
    return pages;
}

} // namespace espion

namespace {
const QColor kGrisFonce = vbColor(0x404040);
} // namespace

EspionStart::EspionStart(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("  Debugger startup (Start LE)"));
    setFixedSize(twipsSize(9600, 6720));
    setBackColor(this, vbColor(0xFFC0C0));

    List1 = new QListWidget(this);
    placeTwips(List1, 120, 120, 9360, 5655);
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette pal = List1->palette();
    pal.setColor(QPalette::Base, kGrisFonce);
    pal.setColor(QPalette::Text, Qt::white);
    List1->setPalette(pal);

    Option1[0] = new QRadioButton(QStringLiteral("Anglais"), this);
    placeTwips(Option1[0], 240, 6000, 1200, 285);
    Option1[1] = new QRadioButton(QStringLiteral("Français"), this);
    placeTwips(Option1[1], 1560, 6000, 1200, 285);
    ViderLaListe = new QPushButton(QStringLiteral("Empty list"), this);
    placeTwips(ViderLaListe, 5280, 5925, 1935, 435);
    PrintList1 = new QPushButton(QStringLiteral("Print List"), this);
    placeTwips(PrintList1, 7440, 5925, 1935, 435);
    // Disabled until the list holds two lines, the same rule the print button's handler checks.
    PrintList1->setEnabled(false);

    // The button follows the list at once: after "Empty list" it must not wait for the tick.
    const auto suivreListe = [this] { PrintList1->setEnabled(List1->count() >= 2); };
    connect(List1->model(), &QAbstractItemModel::rowsInserted, this, suivreListe);
    connect(List1->model(), &QAbstractItemModel::rowsRemoved, this, suivreListe);
    connect(List1->model(), &QAbstractItemModel::modelReset, this, suivreListe);
    connect(ViderLaListe, &QPushButton::clicked, this, &EspionStart::ViderLaListe_Click);
    connect(PrintList1, &QPushButton::clicked, this, &EspionStart::PrintList1_Click);
    // The step is sampled every 330 ms, so a step that lasts less than that may never be seen.
    Timer1.setInterval(330);
    connect(&Timer1, &QTimer::timeout, this, &EspionStart::Timer1_Timer);
}

// The list empties itself while it is destroyed, after this window's own part is gone.
EspionStart::~EspionStart() { List1->model()->disconnect(this); }

// Resets the decoder state, sets the language back to English, empties the list and starts
// sampling.
void EspionStart::load()
{
    Option1[0]->setChecked(true);
    ViderLaListe->setText(QStringLiteral("Empty list"));
    PrintList1->setText(QStringLiteral("Print List"));
    setWindowTitle(QStringLiteral("  Debugger startup (Start LE)"));
    List1->clear();
    EspionActif = 0;
    EspionDernierPas = 0;
    EspionEtat = 0;
    Timer1.start();
}

void EspionStart::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    centreOnce(this, centree_);
}

void EspionStart::closeEvent(QCloseEvent *e)
{
    e->accept();
    discardLater(this);
}

bool EspionStart::francais() const { return Option1[1]->isChecked(); }

// Copies the texts as they are now, so lines added later do not change a print.
QStringList EspionStart::lignes() const
{
    QStringList out;
    for (int i = 0; i < List1->count(); ++i)
        out << List1->item(i)->text();
    return out;
}

void EspionStart::Timer1_Timer()
{
    // The LE whose start is traced: the one whose parameters a start asked for last, whatever
    // the selection is.
    const int demarre = mainView().loaded() ? runControl()->starts().lastAsked() : 0;
    const int n = demarre != 0 ? demarre : M1.NumLESel;
    // Outside 1..kLECount, for example with no LE selected, nothing is decoded, but the print
    // button is still updated.
    if (n >= 1 && n <= kLECount) {
        const auto j = std::size_t(n - 1);
        bool vert = false;
        if (mainView().loaded())
            for (int le = 0; le < kLECount; ++le)
                vert = vert || mainView().cellColour(le, RowCell::Name) == vbColor(vb::Green);
        if (vert) {
            setWindowTitle(francais() ? QStringLiteral("  Debugger de démarrage (Start LE-%1)").arg(n)
                                      : QStringLiteral("  Debugger startup (Start LE)-%1)").arg(n));
            EspionActif = 1;
        }
        const int s = M1.TrameRS[5][j];
        // A step read again unchanged adds nothing; only a change of the value in field 5 does.
        if (EspionActif == 1 && s != EspionDernierPas) {
            EspionTexte.clear();
            // When M1.TrameRS[2] is not 1, the step is still recorded below, so it is not reported
            // later when that field turns to 1.
            if (M1.TrameRS[2][j] == 1) {
                espion::Pas p;
                p.s = s;
                p.n = n;
                p.z1 = M1.Z1LE[j];
                p.z2 = M1.Z2LE[j];
                p.z3 = M1.Z3LE[j];
                p.francais = francais();
                p.vitesseM = M1.VitesseM[j];
                p.vitesseV1 = M1.VitesseV1[j];
                p.vitesseV2 = M1.VitesseV2[j];
                EspionTexte = espion::DecodageTexteFrancais(p, EspionEtat);
                ajouterLignes(n, s, p);
            }
            EspionDernierPas = u8(s);
        }
    }
    PrintList1->setEnabled(List1->count() >= 2);
}

void EspionStart::ajouterLignes(int n, int s, const espion::Pas &p)
{
    const auto j = std::size_t(n - 1);
    // The prefix shows M1.StepLE, not the sampled step s.
    const QString pre = espion::prefixe(n, M1.StepLE[j]);
    // Past step 15, a step that no phrase names shows the sensor copies LPC and LFC and field 10
    // instead.
    if (s > 15 && EspionTexte.isEmpty())
        List1->addItem(pre + QStringLiteral(" > AD0-   LPC= ") + espion::troisChiffres(M1.CopieLPC[j]) +
                       QStringLiteral("    LFC= ") + espion::troisChiffres(M1.CopieLFC[j]) + QStringLiteral("    MAT= ") +
                       espion::troisChiffres(M1.TrameRS[10][j]));
    else
        List1->addItem(pre + EspionTexte);
    // EspionEtat is read after decoding: the step 2 that moved state 0 to 1 is followed by the z
    // lines, while a step 2 in state 1 moves the state to 2 and adds none.
    if (EspionEtat == 1 && s == 2) {
        // The values the start routine read from this LE, not the editor's table: the editor
        // shows only what its own read brought or what the operator typed.
        const std::array<QString, 3> z{QString::number(p.z1), QString::number(p.z2), QString::number(p.z3)};
        for (const QString &l : espion::lignesZ(francais(), z))
            List1->addItem(pre + l);
    }
    // This is the step the phase 5 phrase matches: with z = 3, 4, 5 it is 28, where the loop lines
    // and a blank line close the trace.
    if (s == p.z1 + p.z2 + p.z3 + 16) {
        for (const QString &l : espion::lignesBoucle(francais()))
            List1->addItem(pre + l);
        List1->addItem(QStringLiteral(" "));
    }
}

void EspionStart::ViderLaListe_Click()
{
    // Clearing also restarts decoding from state 0 and waits again for a green name cell.
    List1->clear();
    EspionDernierPas = 0;
    EspionActif = 0;
    EspionEtat = 0;
}

void EspionStart::PrintList1_Click()
{
    // A page of the header alone says nothing.
    if (List1->count() < 2)
        return;
    // The lines present now are printed, whatever the list does meanwhile.
    const bool fr = francais();
    const QList<QStringList> pages = espion::pagesImpression(lignes(), fr);
    // The frames go on between the pages; a warning they raise waits for the last page.
    const Dialogs::Step etape;
    const QString document = fr ? QStringLiteral("Impression Debugger - Stamp") : QStringLiteral("Print Debugger - Stamp");
    for (const QStringList &page : pages) {
        // A page that fails to print ends the job; the pages after it are not sent.
        if (!printAndTell({page}, document, QStringLiteral(" Warning")))
            return;
        // The window's timer and the frames go on between the pages.
        QCoreApplication::processEvents();
    }
}

void afficherEspionStart()
{
    EspionStart *w = forms().get<EspionStart>();
    showInFront(w);
}
