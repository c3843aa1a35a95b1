/*
 * Runs the datalogger window and its once-a-minute record step. Timer1 calls ExecuteT1, which
 * walks the eight light engines, reads each one's flag back from its line in List1, and appends
 * either a header or a record line to that LE's day file under the Stat subfolder; Timer2 puts the
 * write lamps out a second later. Timer4 runs once after load or a show request to fit the boxes
 * to the LE the window acts on. Choices go from the boxes to a per-LE choice file on Activate and
 * come back into CochesDatalog at each step. An unloading asked for during a step is put off by
 * queued calls until the step returns.
 */
#include "records/datalog2.h"

#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "records/recordersources.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/loghooks.h"
#include "state/softwaresettings.h"
#include "windows/settingshooks.h"
#include "windows/ending.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QPointer>

namespace {
const QColor kFond = vbColor(0xFFC0C0);
const QColor kActif = vbColor(0xC0FFC0);
const QColor kLampe = vbColor(0x8080FF);

// Captions of the 27 boxes by index; box i ticks field i of the record, and only the first 18
// boxes are shown.
const char *const kLegendes[datalog::kChamps] = {
    "Phase (0-6)", "LPC (1) Sonde KORVA", "LFC (1) Sonde KORVA", "LFC (2) Sonde dessus", "LFC (3) Sonde intégrée",
    "LFC (4) Sonde sol", "VIS", "IR", "RH", "MAT  (thermo 0-127)", "SHT  (thermo 0-127)", "PWRin (Pwe)",
    "Consigne (Ref CAL)", "H1 (< 12h)", "H2 (> 12h)", "LE ON/OFF", "Diff.", "Diff_Norme",
    "----------", "----------", "----------", "----------", "----------", "----------", "----------",
    "----------", "----------"};

// The boxes ticked by " 'Agro'".
constexpr std::array<int, 14> kAgro = {0, 1, 2, 3, 4, 5, 9, 11, 12, 13, 14, 15, 16, 17};

// The system's window background, which the lamp of the window goes back to.
QColor fondSysteme() { return QApplication::palette().color(QPalette::Base); }

// Label and button helpers: each widget is owned by its parent and placed in twips.
QLabel *etiquette(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, parent);
    placeTwips(l, x, y, w, h);
    return l;
}

QPushButton *bouton(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *b = new QPushButton(text, parent);
    placeTwips(b, x, y, w, h);
    return b;
}

// Choice file of LE index i in the data folder, numbered from 1: index 0 gives
// "LE1CochesDatalog2.ini".
QString cheminChoix(int i)
{
    return datafolder::filePath(QStringLiteral("LE") + QString::number(i + 1) + QStringLiteral("CochesDatalog2.ini"));
}

// An unset source gives an empty text instead of calling an empty std::function, which would
// throw.
QString texte(const std::function<QString()> &source) { return source ? source() : QString(); }

// The day the step's file is named after: the date of the clock's last renewal.
QDate jourDuFichier()
{
    // DateDuJour is parsed as a short date; when it does not parse, the program clock's date names
    // the file instead.
    const QDate d = dateFromShortText(M1.DateDuJour);
    return d.isValid() ? d : Clock::instance().now().date();
}

void ajouterErreur(const QString &ligne)
{
    // Errors reach the main window's error list only while it is loaded; otherwise they are
    // dropped.
    if (mainView().loaded())
        mainView().errorLine(ligne, vbColor(vb::Red));
}

// The datalogger's mark on the main window, shown while a step is written.
void marquerEcriture(bool montree, const QColor &fond)
{
    // With the main window not loaded there is no mark to show or hide.
    if (!mainView().loaded())
        return;
    QWidget *marque = mainView().control(MainControl::DatalogMarker);
    marque->setVisible(montree);
    setBackColor(marque, fond);
}
} // namespace

RecorderSources &recorderSources()
{
    // Constructed on the first call; every caller gets the same object.
    static RecorderSources s;
    return s;
}

datalog::Valeurs valeursDatalog(int i)
{
    // Without a loaded main window the caption fields stay empty, and the record pads them to
    // zeros: an empty caption gives "000", an empty power field "0000".
    datalog::Valeurs v;
    v.phase = M1.PhaseLE[std::size_t(i)];
    if (MainView &m = mainView(); m.loaded()) {
        v.lpc = m.cellText(i, RowCell::Lpc);
        v.lfc = m.cellText(i, RowCell::Lfc);
        v.lfc2 = m.cellText(i, RowCell::Lfc2);
        v.lfc3 = m.cellText(i, RowCell::Lfc3);
        v.vis = m.cellText(i, RowCell::Vis);
        v.ir = m.cellText(i, RowCell::Ir);
        v.rh = m.cellText(i, RowCell::Rh);
        v.mat = m.cellText(i, RowCell::Mat);
        v.sht = m.cellText(i, RowCell::Sht);
        v.pwrIn = m.cellText(i, RowCell::PowerIn);
        v.refCal = m.cellText(i, RowCell::Reference);
    }
    const RecorderSources &s = recorderSources();
    // These four come from the shared recorder sources and are the same for every LE index.
    v.h1 = texte(s.h1);
    v.h2 = texte(s.h2);
    v.diff = texte(s.diff);
    v.diffNorme = texte(s.diffNorme);
    v.etatOnOff = M1.EtatOnOffLFC3;
    return v;
}

// Builds the fixed-size tool window from twips coordinates; the timers are only set up here, and
// load starts Timer1 and Timer4.
Datalog2::Datalog2(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("  Datalogger (2015) type 2    (8 x Dataloggers)"));
    setFixedSize(twipsSize(6345, 8430));
    setBackColor(this, kFond);

    Label1 = etiquette(this, QStringLiteral("Nom du fichier (du jour)"), 360, 240, 4935, 255);
    Label2 = etiquette(this, QString(), 360, 600, 5895, 255);
    // Wide enough for "LE-8" whole at the program's 18-point face.
    Label15 = etiquette(this, QString(), 5370, 120, 795, 495);
    QFont grand = Label15->font();
    grand.setPointSize(18);
    Label15->setFont(grand);
    Label15->setAlignment(Qt::AlignCenter);
    // Two horizontal rules, above and below the grid of boxes.
    for (int y : {1080, 4680}) {
        auto *ligne = new QFrame(this);
        ligne->setFrameShape(QFrame::HLine);
        ligne->setFrameShadow(QFrame::Plain);
        placeTwips(ligne, 0, y, 6345, 15);
    }
    for (int i = 0; i < datalog::kChamps; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(kLegendes[i]), this);
        // Nine boxes to a column: box i goes to column i / 9 and row i % 9, so box 10 sits at x
        // 360 + 2280 = 2640, y 1320 + 360 = 1680 twips. Boxes 18 to 26 are hidden, yet coches()
        // still reads them.
        placeTwips(c, 360 + 2280 * (i / 9), 1320 + 360 * (i % 9), 2055, 255);
        c->setVisible(i < 18);
        Check1[std::size_t(i)] = c;
    }
    GroupeSelectionTarvin = bouton(this, QStringLiteral(" 'Agro'"), 360, 5280, 1335, 375);
    TotalSelection = bouton(this, QStringLiteral("Complete"), 1800, 5280, 1215, 375);
    EffacerLesCoches = bouton(this, QStringLiteral("Erase"), 3120, 5280, 1215, 375);
    List1 = new QListWidget(this);
    // Eight whole lines, one a light engine, ending above the buttons under it.
    placeTwips(List1, 4920, 4800, 1095, 1950);
    // Disabled so the operator cannot move the current row; the record step moves it to show which
    // LE it is on.
    List1->setEnabled(false);
    DatalogActivation = bouton(this, QStringLiteral(" Activate"), 4920, 6840, 1095, 375);
    setBackColor(DatalogActivation, kButtonFace);
    DatalogArret = bouton(this, QStringLiteral(" Desactivate"), 4920, 7320, 1095, 375);
    DatalogQuit = bouton(this, QStringLiteral("Quit"), 4920, 7800, 1095, 375);

    Label3 = etiquette(this, QStringLiteral("Recording number :"), 360, 6320, 1560, 255);
    Picture1 = new QWidget(this);
    placeTwips(Picture1, 1920, 6240, 975, 375);
    // Picture1 and Label19 start in the system background and go back to it when Timer2 puts the
    // lamp out.
    setBackColor(Picture1, fondSysteme());
    Label19 = etiquette(Picture1, QString(), 0, 60, 975, 255);
    Label19->setAlignment(Qt::AlignCenter);
    setBackColor(Label19, fondSysteme());

    Frame1 = new QGroupBox(QStringLiteral("  Timing "), this);
    placeTwips(Frame1, 360, 6960, 2655, 975);
    etiquette(Frame1, QStringLiteral("Recording"), 120, 300, 1095, 255);
    Label6 = etiquette(Frame1, QString(), 1320, 300, 1215, 255);
    etiquette(Frame1, QStringLiteral("HMS System"), 120, 600, 1095, 255);
    Label9 = etiquette(Frame1, QString(), 1320, 600, 1215, 255);

    connect(GroupeSelectionTarvin, &QPushButton::clicked, this, &Datalog2::GroupeSelectionTarvin_Click);
    connect(TotalSelection, &QPushButton::clicked, this, &Datalog2::TotalSelection_Click);
    connect(EffacerLesCoches, &QPushButton::clicked, this, &Datalog2::EffacerLesCoches_Click);
    connect(DatalogActivation, &QPushButton::clicked, this, &Datalog2::DatalogActivation_Click);
    connect(DatalogArret, &QPushButton::clicked, this, &Datalog2::DatalogArret_Click);
    connect(DatalogQuit, &QPushButton::clicked, this, &Datalog2::DatalogQuit_Click);

    // Timer1 paces the record step; the precise type asks for millisecond accuracy rather than the
    // coarse timer's slack.
    Timer1.setInterval(60000);
    Timer1.setTimerType(Qt::PreciseTimer);
    // Timer2 and Timer4 each stop themselves in their handlers, which makes them one-shot.
    Timer2.setInterval(1000);
    Timer4.setInterval(20);
    connect(&Timer1, &QTimer::timeout, this, &Datalog2::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &Datalog2::Timer2_Timer);
    connect(&Timer4, &QTimer::timeout, this, &Datalog2::Timer4_Timer);
}

Datalog2::~Datalog2()
{
    Timer1.stop();
    Timer2.stop();
    Timer4.stop();
}

void Datalog2::load()
{
    // AffListe must run before the first step: the step reads each LE's flag from List1's items,
    // which do not exist until then.
    AffListe();
    Timer1.start();
    Timer4.start();
}

void Datalog2::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // Centred on the first show only, so later shows keep the place the operator moved it to.
    if (!centree_) {
        centree_ = true;
        centreOnScreen(this);
    }
}

void Datalog2::closeEvent(QCloseEvent *e)
{
    // The close box unloads the window, and with it every recording flag, which it says; the
    // destruction waits until the close event is over.
    e->accept();
    // Lists the LEs whose flag is on, named LE1 to LE8 from index 0 to 7; with none on there is no
    // warning.
    QStringList recorded;
    for (std::size_t i = 0; i < DatalogActif.size(); ++i)
        if (DatalogActif[i] != 0)
            recorded << QStringLiteral("LE%1").arg(i + 1);
    if (!recorded.isEmpty())
        Dialogs::instance().warn(QStringLiteral("The datalogger stopped recording ") + recorded.join(QStringLiteral(", ")) +
                                     QStringLiteral(" until each is activated again."),
                                 QStringLiteral(" Warning"));
    // Outside a step abandon_ stays false and the queued unload goes straight through; inside one,
    // it makes the step stop at its next check.
    abandon_ = enEnregistrement_;
    dechargerApres();
}

void Datalog2::dechargerApres()
{
    // The call is queued on the application object and runs once control returns to the event
    // loop; the QPointer makes it do nothing if the window was destroyed by then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = QPointer<Datalog2>(this)] {
            if (self)
                self->decharger();
        },
        Qt::QueuedConnection);
}

void Datalog2::decharger()
{
    // Calling the handler rather than only stopping Timer2 also puts the main window's mark and
    // the lamp back.
    if (Timer2.isActive())
        Timer2_Timer(); // the lamps go out with the recorder
    Timer1.stop();
    Timer2.stop();
    Timer4.stop();
    // Unloads at once only when no step is running.
    if (!enEnregistrement_) {
        forms().unload(this);
        return;
    }
    // Inside a record step: the step stops at its next check, and the window goes after it.
    abandon_ = true;
    hide();
    // Hiding and queuing again repeats on each turn of the event loop until ExecuteT1 clears
    // enEnregistrement_.
    dechargerApres();
}

datalog::Coches Datalog2::coches() const
{
    // Box i maps to field i of the record, the hidden boxes 18 to 26 included.
    datalog::Coches c{};
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = Check1[i]->isChecked();
    return c;
}

void Datalog2::cocher(const datalog::Coches &c)
{
    for (std::size_t i = 0; i < c.size(); ++i)
        Check1[i]->setChecked(c[i]);
}

void Datalog2::AffListe()
{
    // Rebuilds all eight lines from DatalogActif, the flag as the last character: index 3 on gives
    // " LE_3_1". enregistrer and Timer4_Timer read the flag back from that character, so this must
    // run after every change of DatalogActif.
    List1->clear();
    for (int i = 0; i < 8; ++i)
        List1->addItem(QStringLiteral(" LE_") + QString::number(i) + QLatin1Char('_') +
                       QString::number(DatalogActif[std::size_t(i)]));
}

void Datalog2::Timer1_Timer() { ExecuteT1(); }

void Datalog2::ExecuteT1()
{
    // A timeout that arrives while events run inside a step finds the flag set and returns, so
    // steps do not overlap.
    if (enEnregistrement_)
        return;
    // While the step lets events run, an unloading of the window waits for its end.
    enEnregistrement_ = true;
    // Frames and clicks run between the LEs' files; a warning they raise waits for the step.
    const Dialogs::Step etape;
    // processEvents can run a close or quit that destroys the window; the QPointer tells the loop,
    // and nothing after it touches a member once it is null.
    QPointer<Datalog2> self(this);
    auto laisser = [&] {
        QCoreApplication::processEvents();
        return self && !abandon_;
    };
    // Events run once before the first LE and after each one; a false from either ends the walk
    // early.
    bool suite = laisser();
    for (int i = 0; suite && i < 8; ++i)
        suite = enregistrer(i) && laisser();
    if (!self)
        return;
    // Back to row 0 only after a walk through all eight LEs.
    if (suite)
        List1->setCurrentRow(0);
    // Cleared after an abandon too, so the queued decharger finds the step over and unloads.
    enEnregistrement_ = false;
}

bool Datalog2::enregistrer(int i)
{
    const auto j = std::size_t(i);
    // The current row marks the LE being handled, inactive ones included.
    List1->setCurrentRow(i);
    // The flag as AffListe wrote it: " LE_4_1" is on, " LE_4_0" off.
    const bool actif = List1->item(i)->text().endsWith(QLatin1Char('1'));

    datafolder::createSubFolder(QStringLiteral("Stat"));
    const QString chemin = datafolder::subFolderPath(QStringLiteral("Stat")) + QLatin1Char('\\') +
                           datalog::nomFichier(i + 1, jourDuFichier());
    // The path is shown for every LE visited, active or not, so Label2 ends holding the last
    // visited LE's path.
    Label2->setText(chemin);
    if (!actif)
        return true;
    // No value (file unsaved or unreadable) leaves the LE's choices as they were.
    if (const auto lues = choixDuFichier(i))
        CochesDatalog[j] = *lues;

    const bool existe = datafolder::isPresent(chemin);
    bool ecrit = false;
    if (existe) {
        QPointer<Datalog2> self(this);
        // Events run before the values are taken; a window gone or abandoned by then ends the step
        // with false.
        QCoreApplication::processEvents();
        if (!self || abandon_)
            return false;
        const QString ligne =
            datalog::EnregDatalog(M1.HeureDuJour, M1.DateDuJour, valeursDatalog(i), CochesDatalog[j]);
        ecrit = datalog::ajouterLignes(drivec::toLocal(chemin), {ligne});
    } else {
        // A new day file gets only the header lines; the LE's first record goes in at the next
        // step.
        ecrit = datalog::ajouterLignes(drivec::toLocal(chemin), datalog::enTete(M1.HeureDuJour, M1.DateDuJour));
    }
    // A failed write is reported once and the step goes on to the next LE.
    if (!ecrit) {
        signalerNonEcrit(i, chemin);
        return true;
    }
    // A good write clears the report flag, so a later failure is reported again.
    erreurSignalee_[j] = false;
    if (existe) {
        Label6->setText(M1.HeureDuJour);
        // Label19 shows the counter before it is raised, and only after a record line. The counter
        // is shared by all LEs: with two LEs active each step adds two.
        Label19->setText(QString::number(M1.CompteurEnreg));
    }
    ++M1.CompteurEnreg;
    // Lamp on; each write in the step restarts Timer2, so the lamp goes out a second after the
    // last one.
    marquerEcriture(true, kLampe);
    setBackColor(Picture1, kLampe);
    setBackColor(Label19, kLampe);
    Timer2.start();
    return true;
}

std::optional<datalog::Coches> Datalog2::choixDuFichier(int i)
{
    // Cache entry of this LE; lus is false until the file is first read, and again after Activate
    // wrote it.
    ChoixLus &lus = choixLus_[std::size_t(i)];
    const QString local = drivec::toLocal(cheminChoix(i));
    // Choices whose last write failed are in force, not the file's older ones.
    if (textfile::unsaved(local))
        return std::nullopt;
    const textfile::Stamp stamp = textfile::stampOf(local);
    // Read again on first use or when the stamp differs; an unreadable file is cached too, as an
    // empty optional, until its stamp changes.
    if (!lus.lus || stamp != lus.stamp)
        lus = {true, stamp, datalog::lireFichierCoches(local)};
    return lus.coches;
}

void Datalog2::signalerNonEcrit(int i, const QString &chemin)
{
    // One report per LE until a good write of that LE clears erreurSignalee_.
    if (erreurSignalee_[std::size_t(i)])
        return;
    erreurSignalee_[std::size_t(i)] = true;
    ajouterErreur(QStringLiteral(" Datalogger file not written: ") + chemin);
}

void Datalog2::Timer2_Timer()
{
    // Undoes the lamp lit by enregistrer: the main window's mark is hidden and both lamp widgets
    // go back to the system background.
    marquerEcriture(false, kFond);
    setBackColor(Picture1, fondSysteme());
    setBackColor(Label19, fondSysteme());
    Timer2.stop();
}

void Datalog2::Timer4_Timer()
{
    // A requested LE index wins once and is then cleared; otherwise the LE on the main screen is
    // used, or index 0 when LEEcran is 8 or more.
    if (leDemande_ >= 0 && leDemande_ < 8)
        leFenetre_ = leDemande_;
    else
        leFenetre_ = M1.LEEcran < 8 ? M1.LEEcran : 0;
    leDemande_ = -1;
    const QListWidgetItem *ligne = List1->item(leFenetre_);
    // The Activate button takes its colour from the flag in the list line, a missing line counting
    // as off.
    const bool actif = ligne && ligne->text().endsWith(QLatin1Char('1'));
    setBackColor(DatalogActivation, actif ? kActif : kButtonFace);
    // Boxes 12 to 17 are shown only when the lfc2 sensor setting of index 0 is on, whichever LE
    // the window is for.
    const bool lfc2 = softwareSettings().lfc2Sensor(0);
    for (int i = 12; i <= 17; ++i)
        Check1[std::size_t(i)]->setVisible(lfc2);
    Label15->setText(QStringLiteral("LE-") + QString::number(leFenetre_ + 1));
    // The boxes are cleared first, then filled from the kept choices when the choice file's last
    // write failed, or else from the file; an unreadable file leaves them all clear.
    cocher({});
    const QString local = drivec::toLocal(cheminChoix(leFenetre_));
    if (textfile::unsaved(local))
        cocher(CochesDatalog[std::size_t(leFenetre_)]);
    else if (const auto lues = datalog::lireFichierCoches(local))
        cocher(*lues);
    AffListe();
    Timer4.stop();
}

void Datalog2::GroupeSelectionTarvin_Click()
{
    // Only the kAgro indices are ticked; every other box, hidden ones included, is cleared.
    datalog::Coches c{};
    for (int i : kAgro)
        c[std::size_t(i)] = true;
    cocher(c);
}

void Datalog2::TotalSelection_Click()
{
    // All 27 ticked, the hidden boxes 18 to 26 included.
    datalog::Coches c;
    c.fill(true);
    cocher(c);
}

void Datalog2::EffacerLesCoches_Click() { cocher({}); }

void Datalog2::DatalogActivation_Click()
{
    // Acts on leFenetre_, the LE chosen by the last run of Timer4.
    const auto j = std::size_t(leFenetre_);
    Label6->setText(M1.HeureDuJour);
    Label2->setText(QStringLiteral("Watting..."));
    CochesDatalog[j] = coches();
    const QString chemin = cheminChoix(leFenetre_);
    const QString local = drivec::toLocal(chemin);
    choixLus_[j].lus = false; // the file is read again, whatever stamp the write leaves
    // The choices stay in CochesDatalog even when the write fails; choixDuFichier and Timer4_Timer
    // then keep using them while the file counts as unsaved.
    if (textfile::failureToTell(local, textfile::writeWhole(local, datalog::lignesCoches(CochesDatalog[j]))))
        ajouterErreur(QStringLiteral(" Datalogger choices not written: ") + chemin);
    // Resets the counter shared by all LEs, not only this LE's.
    M1.CompteurEnreg = 0;
    setBackColor(DatalogActivation, kActif);
    Label19->setText(QStringLiteral("0"));
    DatalogActif[j] = 1;
    AffListe();
}

void Datalog2::DatalogArret_Click()
{
    setBackColor(DatalogActivation, kButtonFace);
    // Only the flag goes; the LE's choices and choice file stay for a later Activate.
    DatalogActif[std::size_t(leFenetre_)] = 0;
    AffListe();
}

// Hiding keeps the window loaded, so recording goes on; the flags are lost only when the window is
// unloaded.
void Datalog2::DatalogQuit_Click() { hide(); }

void wireRecorder()
{
    // The main window's clock writes the time into the window, which loads it (hidden) on
    // the first tick and again after every unloading.
    logHooks().setDataloggerClock = [](const QString &time) { forms().get<Datalog2>()->Label9->setText(time); };
    // Stores the requested LE before restarting Timer4, which reads and clears it on its next run
    // 20 ms later.
    logHooks().showDatalog2 = [](int le) {
        Datalog2 *w = forms().get<Datalog2>();
        w->montrerPour(le);
        w->Timer4.start();
        showInFront(w);
    };
    // Hides only a window that is loaded, so hiding never loads one.
    settingsHooks().hideDatalog2 = [] {
        if (forms().isLoaded<Datalog2>())
            forms().get<Datalog2>()->hide();
    };
    // At program end a loaded window goes through decharger, so a step under way ends first.
    quitHooks().closers[QStringLiteral("Datalog2")] = [] {
        if (forms().isLoaded<Datalog2>())
            forms().get<Datalog2>()->decharger();
    };
}
