/*
 * Builds and runs the hardware-test window: LE choice, the fan and motor test commands, two added
 * relays, start and stop, and a small scope of the LE's sensor readings. lier binds the window to
 * one LE (le_), and each command then writes that LE's entries in M1 or the alarm relay. testPose_
 * and qthPose_ record what this window set, so that closingStep and relacherRelais undo only that.
 * Timer1 repaints the LE options by port state, Timer3 draws the running traces, Timer4 draws the
 * frozen bars, and the one-shot Timer2 draws the grid.
 */
#include "maintenance/testsmateriel.h"

#include "alarms/alarmrelay.h"
#include "link/framecodec.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/placedlabel.h"
#include "platform/colors.h"
#include "platform/operatorlock.h"
#include "platform/picture.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "runcontrol/runcontrol.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "state/softwaresettings.h"
#include "windows/windowplace.h"
#include "state/runcommand.h"

#include <QCloseEvent>
#include <QPointer>

#include <utility>

namespace scope {

// The clamp keeps the result within 0..5.01 V. Example: y = 1000 gives 3400 thousandths, so "3"
// plus a remainder of 400, which is chopped to "4", giving "3.4 V"; y = 2700 gives "0 V".
QString texteTension(int y)
{
    const int borne = std::clamp(y, 195, 2700);
    // (2700 - y) * 2 / 1000 volts, written as a plain decimal number.
    const int milliemes = (2700 - borne) * 2;
    QString texte = QString::number(milliemes / 1000);
    if (const int reste = milliemes % 1000) {
        QString fraction = QStringLiteral("%1").arg(reste, 3, 10, QLatin1Char('0'));
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        texte += QLatin1Char('.') + fraction;
    }
    return texte + QStringLiteral(" V");
}

// somme is the sum of MasqueVoies, whose entries are 1, 2 and 4 when the three channels are
// checked. The table spreads the bars of the checked channels. Example: 5 (first and third
// channels) puts one bar at 980 and one at 1960, and the 0 left is skipped by Timer4. Any sum
// outside 0..7 gives no bars.
Barres barres(int somme)
{
    static constexpr Barres table[8] = {
        {0, 0, 0}, {1470, 0, 0}, {0, 1470, 0}, {980, 1960, 0},
        {0, 0, 1470}, {980, 0, 1960}, {0, 980, 1960}, {735, 1470, 2205},
    };
    return somme >= 0 && somme < 8 ? table[somme] : Barres{};
}

} // namespace scope

namespace {
const QColor kFond = vbColor(0xFFC0C0);
const QColor kVitesses = vbColor(0xE0E0E0);
// Timer1 paints an LE option green while its port is open and red while it is closed.
const QColor kPortOuvert = vbColor(0x00E000);
const QColor kPortFerme = vbColor(vb::Red);

constexpr int kPane = 3015;
constexpr int kNiveauLPC = 1860;
constexpr int kNiveauLFC = 2410;
constexpr int kLargeurBarre = 50;
constexpr int kBasBarre = 2710;

const std::array<int, 6> kHauteursGrille{0, 51, 102, 153, 204, 255};

// A control with its caption, placed in twips.
template <typename W>
W *place(QWidget *parent, const QString &texte, int x, int y, int w, int h)
{
    auto *c = new W(texte, parent);
    placeTwips(c, x, y, w, h);
    return c;
}

QCheckBox *caseACocher(QWidget *parent, const QString &texte, int x, int y, int w, bool cochee = false)
{
    QCheckBox *c = place<QCheckBox>(parent, texte, x, y, w, 255);
    c->setChecked(cochee);
    return c;
}

QLabel *titre(QWidget *parent, const QString &texte, int x, int y, int w)
{
    QLabel *l = placedLabel(parent, texte, x, y, w, 255);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A check box from code runs its handler as a click would.
template <typename F>
void surChangement(QCheckBox *c, QObject *ctx, F f)
{
    // stateChanged also fires on setChecked from code, which is why relacherRelais and the lock
    // checks block a box's signals before unchecking it.
    QObject::connect(c, &QCheckBox::stateChanged, ctx, [f](int) { f(); });
}

// The QTH lamps of the main window hold the relay of LE1..LE6 they command.
bool lampesQTH(int j) { return M1.QTHActif == 1 && j < 6 && softwareSettings().activated(j); }
} // namespace

TestsMateriel::TestsMateriel(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("  Hardward Tests"));
    setFixedSize(twipsSize(7860, 9360));
    setBackColor(this, kFond);

    titre(this, QStringLiteral("(1)  Select Light Engine"), 120, 120, 4000);
    QGroupBox *choix = place<QGroupBox>(this, QStringLiteral("Light Engine Selection "), 120, 420, 7500, 735);
    for (int i = 0; i < 8; ++i) {
        auto *o = place<QRadioButton>(choix, QStringLiteral("LE%1").arg(i + 1), 120 + 915 * i, 300, 855, 285);
        o->setAutoFillBackground(true);
        Option2[std::size_t(i)] = o;
    }
    Option2[0]->setChecked(true);

    titre(this, QStringLiteral("(2)  Select and Activate Test"), 120, 1320, 4000);
    QGroupBox *tests = place<QGroupBox>(this, QStringLiteral("Tests V1, V2, M "), 120, 1620, 4575, 1815);
    const char *commandes[4] = {"All Off", "All On", "Motor (M) On", "FAN (V1, V2) On"};
    std::array<QLabel *, 4> vitesses{};
    for (int c = 0; c < 4; ++c) {
        auto *o = place<QRadioButton>(tests, QString::fromLatin1(commandes[c]), 120, 300 + 360 * c, 2040, 285);
        // The test commands and relay boxes start disabled; lier enables them only when the bound
        // LE's port is open.
        o->setEnabled(false);
        Option1[std::size_t(c)] = o;
    }
    Option1[0]->setChecked(true);
    for (int r = 0; r < 3; ++r) {
        QLabel *l = placedLabel(tests, QString(), 2280, 660 + 360 * r, 2175, 285);
        setBackColor(l, kVitesses);
        vitesses[std::size_t(r)] = l;
    }
    // The three labels sit beside the last three commands; load and closingStep clear them.
    Label4 = vitesses[0];
    Label5 = vitesses[1];
    Label6 = vitesses[2];

    QGroupBox *relais = place<QGroupBox>(this, QStringLiteral(" Add ON Relais "), 4815, 1620, 2805, 1815);
    Check1 = caseACocher(relais, QStringLiteral("Relais (LE-x) QTH"), 180, 360, 2500);
    Check2 = caseACocher(relais, QStringLiteral("Relais (LE-x) Alarm"), 180, 780, 2500);
    Check1->setEnabled(false);
    Check2->setEnabled(false);
    StartTestLE = place<QPushButton>(relais, QStringLiteral("Start"), 180, 1200, 1155, 435);
    StoptTestLE = place<QPushButton>(relais, QStringLiteral("Stop"), 1455, 1200, 1155, 435);

    titre(this, QStringLiteral("Tests capteurs LPC, LFC, Temp. Magnetron / Holder"), 120, 3600, 7000);
    Picture1 = new Picture(this);
    placeTwips(Picture1, 120, 3960, kPane, kPane);
    Picture1->setBackColor(vb::Black);
    Picture1->setMouseTracking(true);

    const int xc = 3360;
    int y = 3960;
    // suivante returns the current row and moves y down by pas, where 450 leaves a gap after a
    // group. Example: Check3 at 3960, Check4 at 4290, Check9 at 4620, then Check5 at 5070.
    const auto suivante = [&y](int pas = 330) { return std::exchange(y, y + pas); };
    Check3 = caseACocher(this, QStringLiteral("Grille Off / On"), xc, suivante(), 2400);
    Check4 = caseACocher(this, QStringLiteral("Time Base / Frozen "), xc, suivante(), 2400);
    Check9 = caseACocher(this, QStringLiteral("Speed slow / fast "), xc, suivante(450), 2400);
    Check5 = caseACocher(this, QStringLiteral("LPC sensor photodiode "), xc, suivante(), 2400, true);
    Check7 = caseACocher(this, QStringLiteral("LFC sensor Solar "), xc, suivante(), 2400, true);
    Check10 = caseACocher(this, QStringLiteral("Temp. Magnetron"), xc, suivante(), 2400, true);
    Check11 = caseACocher(this, QStringLiteral("Temp. Holder"), xc, suivante(450), 2400);
    Check6 = caseACocher(this, QStringLiteral("LPC level "), xc, suivante(), 2400);
    Check8 = caseACocher(this, QStringLiteral("LFC level "), xc, suivante(450), 2400);
    ClearScreen = place<QPushButton>(this, QStringLiteral("Clear Screen"), xc, y, 1800, 375);

    placedLabel(this, QStringLiteral("Step :"), 120, 7140, 600, 255);
    Label9 = placedLabel(this, QStringLiteral(" "), 720, 7140, 1500, 255);
    placedLabel(this, QStringLiteral("Tension Y:"), 2280, 7140, 960, 255);
    Label15 = placedLabel(this, QString(), 3240, 7140, 1500, 255);

    // Every click acts, on the option already marked too: choosing the marked LE again
    // makes it the selected one and the editor's pick once more.
    for (int i = 0; i < 8; ++i)
        connect(Option2[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    for (int c = 0; c < 4; ++c)
        connect(Option1[std::size_t(c)], &QRadioButton::clicked, this, [this, c] { Option1_Click(c); });
    surChangement(Check1, this, [this] { Check1_Click(); });
    surChangement(Check2, this, [this] { Check2_Click(); });
    surChangement(Check3, this, [this] { Check3_Click(); });
    surChangement(Check4, this, [this] { Check4_Click(); });
    surChangement(Check9, this, [this] { Check9_Click(); });
    // Only these three boxes change the bar mask; Check6, Check8 and Check11 have no handler and
    // are only read by the timers.
    surChangement(Check5, this, [this] { voieCochee(LPC, Check5->isChecked()); });
    surChangement(Check7, this, [this] { voieCochee(LFC, Check7->isChecked()); });
    surChangement(Check10, this, [this] { voieCochee(MAT, Check10->isChecked()); });
    onOperatorStart(StartTestLE, this, [this](const OperatorStart &start) { StartTestLE_Click(start); });
    connect(StoptTestLE, &QPushButton::clicked, this, &TestsMateriel::StoptTestLE_Click);
    connect(ClearScreen, &QPushButton::clicked, this, &TestsMateriel::ClearScreen_Click);
    connect(Picture1, &Picture::mouseMove, this, [this](int, int, int, int y) { Picture1_MouseMove(y); });

    // Timer1 repaints the options every 300 ms. Timer3 samples the traces every 500 ms, or 250 ms
    // at fast speed, and Timer4 draws the bars every 500 ms. Timer2 is a 10 ms one-shot that
    // relancerGrille restarts.
    Timer1.setInterval(300);
    Timer2.setInterval(10);
    Timer2.setSingleShot(true);
    Timer3.setInterval(500);
    Timer4.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &TestsMateriel::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &TestsMateriel::Timer2_Timer);
    connect(&Timer3, &QTimer::timeout, this, &TestsMateriel::Timer3_Timer);
    connect(&Timer4, &QTimer::timeout, this, &TestsMateriel::Timer4_Timer);
}

void TestsMateriel::load()
{
    raise();
    // An M1.NumLESel outside 1..kLECount leaves le_ and the marks as they were.
    lier(M1.NumLESel);
    for (QLabel *l : {Label4, Label5, Label6}) {
        l->clear();
        setBackColor(l, kVitesses);
    }
    // setChecked(false) runs Check9_Click only if the box was checked, so the slow values are set
    // again below by hand.
    Check9->setChecked(false);
    Check9->setText(QStringLiteral("Speed slow / fast "));
    Timer3.setInterval(500);
    PasEchantillon = 7;
    NbEchantillons = 450;
    MasqueVoies = {1, 2, 4};
    Timer1.start();
    Timer3.start();
    Timer4.start();
}

void TestsMateriel::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    centreOnce(this, centree_);
}

void TestsMateriel::closeEvent(QCloseEvent *e)
{
    e->accept();
    discardLater(this);
}

bool TestsMateriel::closingStep()
{
    for (QLabel *l : {Label4, Label5, Label6})
        l->clear();
    // Every test this window started ends, on every LE it touched, the selected one
    // included; what another part of the program set since is left as it is.
    relacherRelais();
    for (int j = 0; j < kLECount; ++j) {
        const auto jj = std::size_t(j);
        // Example: testPose_ 2 with CdeSpeciale 2 clears the command, while testPose_ 2 with
        // CdeSpeciale 3 leaves the 3.
        if (testPose_[jj] != 0 && M1.CdeSpeciale[jj] == testPose_[jj])
            M1.CdeSpeciale[jj] = 0;
    }
    testPose_ = {};
    M1.TestRelaisQTH = 0;
    for (QTimer *t : {&Timer1, &Timer2, &Timer3, &Timer4})
        t->stop();
    return true;
}

void TestsMateriel::relacherRelais()
{
    // With the signals blocked, unchecking runs neither Check1_Click nor Check2_Click; the relays
    // are released directly below.
    QSignalBlocker b1(Check1), b2(Check2);
    Check1->setChecked(false);
    Check2->setChecked(false);
    for (int j = 0; j < kLECount; ++j) {
        const auto jj = std::size_t(j);
        // A QTH relay goes off only if this window switched it on, it is still on, and the main
        // window's QTH lamps do not hold it for that LE.
        if (qthPose_[jj] && M1.CdeQTH[jj] == 1 && !lampesQTH(j))
            M1.CdeQTH[jj] = 0;
        // Only the HardwareTest request is withdrawn; requests from other relay sources are left
        // as they are.
        if (alarmRelay().requested(RelaySource::HardwareTest, j))
            alarmRelay().request(RelaySource::HardwareTest, j, false);
    }
    qthPose_ = {};
}

void TestsMateriel::lier(int le)
{
    if (le < 1 || le > kLECount)
        return;
    le_ = le;
    // setChecked emits no clicked signal, so Option2_Click does not run from here.
    Option2[std::size_t(le - 1)]->setChecked(true);
    // The enable state is taken once, at binding; Timer1 later repaints the colours but does not
    // enable or disable the commands.
    activerCommandes(lePortOpen(le - 1));
    StartTestLE->setText(QStringLiteral("Start LE") + QString::number(le));
    StoptTestLE->setText(QStringLiteral("Stop LE") + QString::number(le));
}

void TestsMateriel::activerCommandes(bool actives)
{
    Check1->setEnabled(actives);
    Check2->setEnabled(actives);
    for (QRadioButton *o : Option1)
        o->setEnabled(actives);
}

void TestsMateriel::peindreOptions()
{
    for (int i = 0; i < kLECount; ++i)
        setBackColor(Option2[std::size_t(i)], lePortOpen(i) ? kPortOuvert : kPortFerme);
}

// ---- LE, relays, tests, start and stop ----

void TestsMateriel::Option2_Click(int i)
{
    // The relays go off on the LE they were switched on for, whatever LE is selected now.
    relacherRelais();
    // Each LE's name cell goes back to button face before the chosen one turns yellow-green, so
    // only one is marked.
    for (int le = 0; le < kLECount; ++le)
        mainView().setCellColour(le, RowCell::Name, kButtonFace);
    peindreOptions();
    mainView().setCellColour(i, RowCell::Name, vbColor(vb::YellowGreen));
    // The status line, the editor's "LP Selected" label and the slider with this LE's setpoint.
    choisirLE(i + 1, ChoixLE::TestMateriel);
    lier(i + 1);
}

// Nobody logged in: a relay or a test is not switched on, and its control shows it so.
// Switching off is a stop.
void TestsMateriel::Check1_Click()
{
    // Checking while locked unchecks the box with its signals blocked, so the handler does not run
    // again; unchecking while locked still goes through.
    if (Check1->isChecked() && operatorlock::locked()) {
        const QSignalBlocker b(Check1);
        Check1->setChecked(false);
        return;
    }
    M1.TestRelaisQTH = 1;
    const auto j = std::size_t(le_ - 1);
    const bool on = Check1->isChecked();
    M1.CdeQTH[j] = on ? 1 : 0;
    // TestRelaisQTH stays 1 after unchecking; only closingStep resets it.
    qthPose_[j] = on;
}

void TestsMateriel::Check2_Click()
{
    if (Check2->isChecked() && operatorlock::locked()) {
        const QSignalBlocker b(Check2);
        Check2->setChecked(false);
        return;
    }
    alarmRelay().request(RelaySource::HardwareTest, le_ - 1, Check2->isChecked());
}

void TestsMateriel::Option1_Click(int c)
{
    // All Off (0) is allowed while locked. Any other choice brings back the mark of the test this
    // window last set on this LE, or All Off when it set none.
    if (c != 0 && operatorlock::locked()) {
        Option1[testPose_[std::size_t(le_ - 1)]]->setChecked(true);
        return;
    }
    // The LE's command and the window's record take the same value, so closingStep can tell this
    // window's command from a later one.
    M1.CdeSpeciale[std::size_t(le_ - 1)] = u8(c);
    testPose_[std::size_t(le_ - 1)] = u8(c);
}

void TestsMateriel::StartTestLE_Click(const OperatorStart &start)
{
    const int k = le_;
    // self becomes null if the window is destroyed during runAndRead, which the check below relies
    // on.
    QPointer<TestsMateriel> self(this);
    // A Symmetric cycle the LE runs goes on: its next half end still commands it. A start
    // the LE's state refuses is told by the start itself.
    runAndRead(start, k - 1, RunControl::Cycle::Keep);
    // The window may have been closed while the routine waited.
    if (self && !Timer3.isActive())
        Timer3.start();
}

// An operator's stop from any window is a stop: nothing automatic starts the LE again. Its
// line is written when it ends a run.
void TestsMateriel::StoptTestLE_Click()
{
    stopLE(le_ - 1, StopKind::HardwareTests);
}

void TestsMateriel::Timer1_Timer() { peindreOptions(); }

// ---- Scope ----

void TestsMateriel::lireVoies()
{
    const auto j = std::size_t(le_ - 1);
    ValeurVoie = {M1.ValLPC[j], M1.ValLFC[j], 2 * M1.TempMAT[j], 2 * M1.TempSHT[j]};
}

void TestsMateriel::relancerGrille()
{
    // While the grid is on, each tick of Timer3 and Timer4 restarts the 10 ms one-shot, so the
    // grid is drawn again over the new traces.
    if (Check3->isChecked())
        Timer2.start();
}

void TestsMateriel::Timer3_Timer()
{
    lireVoies();
    if (Check6->isChecked())
        Picture1->psetRow(0, 2940, 60, kNiveauLPC, scope::kCouleurLPC);
    if (Check8->isChecked())
        Picture1->psetRow(0, 2940, 60, kNiveauLFC, 0x008000);
    relancerGrille();
    // The segment runs from x = (n - 1) * PasEchantillon to n * PasEchantillon. Example at slow
    // speed: n = 10 draws from 63 to 70.
    const int n = CompteurEchantillon;
    if (!Check4->isChecked()) {
        struct Trace {
            QCheckBox *TestsMateriel::*boite;
            Voie voie;
            std::uint32_t couleur;
        };
        // The traces are drawn in this order, so LPC lies on top where traces cross. The member
        // pointers let the table stay static.
        static constexpr Trace traces[4] = {{&TestsMateriel::Check11, SHT, scope::kCouleurSHT},
                                            {&TestsMateriel::Check10, MAT, scope::kCouleurMAT},
                                            {&TestsMateriel::Check7, LFC, scope::kCouleurLFC},
                                            {&TestsMateriel::Check5, LPC, scope::kCouleurLPC}};
        for (const Trace &t : traces)
            if ((this->*t.boite)->isChecked())
                Picture1->line(n * PasEchantillon, scope::hauteur(ValeurVoie[t.voie]), (n - 1) * PasEchantillon,
                               scope::hauteur(ValeurVoiePrec[t.voie]), t.couleur);
        // The previous values move on only while the time base runs; after a freeze, the first
        // segment starts from the values kept before it.
        ValeurVoiePrec = ValeurVoie;
    }
    Label9->setText(QString::number(n) + QStringLiteral(" / ") + QString::number(NbEchantillons));
    // The tick with n = NbEchantillons + 1 still draws, ending at x = 451 * 7 = 3157 when slow,
    // then clears the screen and restarts at 0.
    if (n > NbEchantillons) {
        CompteurEchantillon = 0;
        Picture1->cls();
    } else {
        CompteurEchantillon = n + 1;
    }
}

void TestsMateriel::Timer2_Timer()
{
    Timer2.stop();
    for (int v : kHauteursGrille)
        Picture1->psetRow(0, PasEchantillon * 2933, PasEchantillon * 7, scope::hauteur(v), vb::Grey);
}

void TestsMateriel::Timer4_Timer()
{
    const int somme = MasqueVoies[0] + MasqueVoies[1] + MasqueVoies[2];
    if (Check4->isChecked()) {
        lireVoies();
        const scope::Barres x = scope::barres(somme);
        const struct {
            QCheckBox *boite;
            int x;
            Voie voie;
            std::uint32_t couleur;
        } barres[3] = {{Check5, x.lpc, LPC, scope::kCouleurLPC},
                       {Check7, x.lfc, LFC, scope::kCouleurLFC},
                       {Check10, x.mat, MAT, scope::kCouleurMAT}};
        for (const auto &b : barres) {
            if (!b.boite->isChecked() || b.x == 0)
                continue;
            // The bar's whole height is first blanked in black, then filled in colour from the
            // value's height down to kBasBarre, so a falling value leaves no old top behind.
            Picture1->box(b.x, scope::kOrigineY, b.x + kLargeurBarre, kBasBarre, vb::Black, true);
            Picture1->box(b.x, scope::hauteur(ValeurVoie[b.voie]), b.x + kLargeurBarre, kBasBarre, b.couleur, true);
        }
    }
    relancerGrille();
}

void TestsMateriel::Check3_Click()
{
    if (Check3->isChecked()) {
        Check3->setText(QStringLiteral("Grille On / Off"));
        Timer2.start();
    } else {
        Check3->setText(QStringLiteral("Grille Off / On"));
        // Turning the grid off cancels a pending redraw and clears the whole screen, traces
        // included.
        Timer2.stop();
        Picture1->cls();
    }
}

void TestsMateriel::Check4_Click()
{
    Check4->setText(Check4->isChecked() ? QStringLiteral("Frozen / Time Base") : QStringLiteral("Time Base / Frozen"));
    Picture1->cls();
}

void TestsMateriel::Check9_Click()
{
    const bool rapide = Check9->isChecked();
    Check9->setText(rapide ? QStringLiteral("Speed fast / slow ") : QStringLiteral("Speed slow / fast "));
    Timer3.setInterval(rapide ? 250 : 500);
    // Fast speed samples twice as often with wider steps and fewer samples: 360 * 8 = 2880 across
    // the screen, against 450 * 7 = 3150 at slow speed.
    PasEchantillon = rapide ? 8 : 7;
    NbEchantillons = rapide ? 360 : 450;
}

void TestsMateriel::voieCochee(int voie, bool cochee)
{
    // The entry holds the channel's bit when checked and 0 otherwise, so the sum in Timer4 picks
    // the bar layout.
    MasqueVoies[std::size_t(voie)] = cochee ? 1 << voie : 0;
    Picture1->cls();
}

void TestsMateriel::ClearScreen_Click()
{
    Picture1->cls();
    // Resetting the counter makes the next trace start again at the left edge.
    CompteurEchantillon = 0;
}

void TestsMateriel::Picture1_MouseMove(int y) { Label15->setText(scope::texteTension(y)); }

void afficherTestsMateriel()
{
    TestsMateriel *w = forms().get<TestsMateriel>();
    // Hidden, it holds no test of its own: it opens on the LE the menu checked.
    if (!w->isVisible())
        w->lier(M1.NumLESel);
    showInFront(w);
}
