/*
 * A tool window that loads one day's datalog .cvs file from the Stat folder, draws the ticked ones
 * of its 18 curves and reads out the pointer over the chart. Download file shows the month and
 * year choosers; a year choice lists the month's files. A double-click posts the read to
 * chargements_, whose result prendreChargement moves into the owned table before redrawing.
 * AffichageCourbes draws from LigneDebut with steps PasX and PasY. ValeurCourbe and
 * ValeurPrecedente carry each curve's value from row to row and from one redraw to the next. A
 * drag with button 1 draws a dotted box, and the release redraws that span zoomed, once. Timer1
 * redraws the reference lines every 333 ms, Timer2 paints the grey ramp one line a tick, and
 * Timer3 runs once after load.
 */
#include "records/lecturedatalogger2.h"

#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/twips.h"
#include "platform/wordwrapbutton.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "files/settingsfile.h"
#include "platform/dialogs.h"
#include "records/viewerwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Reference-line colours for the LFC and LPC boxes, and the colour of the level text and of the
// drag box.
constexpr std::uint32_t kPal10 = rgbVb(0, 255, 0);
constexpr std::uint32_t kPal13 = rgbVb(255, 0, 255);
constexpr std::uint32_t kBlanc = rgbVb(255, 255, 255);
// Open, the file list ends above the labels at 5040 that stay shown while a file is chosen
// (6300 twips hid them).
constexpr int kHauteurListeOuverte = 4410;
// One row high: the height List1 and List2 have when closed.
constexpr int kHauteurUneLigne = 255;
// Boxes drawn in this order; then every curve keeps its value for the next row.
constexpr std::array<int, kNbCourbes> kOrdreTrace{15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17};

// A label with an object name, placed in twips.
QLabel *etiquette(QWidget *parent, const char *nom, const QString &texte, int x, int y, int w, int h)
{
    auto *l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    placeTwips(l, x, y, w, h);
    return l;
}

// A word-wrapping button; the default invalid colour leaves its background as it is.
QPushButton *bouton(QWidget *parent, const QString &texte, int x, int y, int w, int h, const QColor &fond = QColor())
{
    auto *b = new WordWrapButton(texte, parent);
    placeTwips(b, x, y, w, h);
    if (fond.isValid())
        setBackColor(b, fond);
    return b;
}

void vertSurNoir(QLabel *l, const QColor &texte)
{
    setBackColor(l, Qt::black);
    setForeColor(l, texte);
}

// Keeps x and width in pixels and sets only the top and the height, both given in twips.
void placerHauteur(QWidget *w, int topTwips, int hauteurTwips)
{
    w->setGeometry(w->x(), twipsToPx(topTwips), w->width(), twipsToPx(hauteurTwips));
}

// Twips to the picture's pixels, rounding down left of the origin too.
int enPixels(int twips) { return twips >= 0 ? twips / kTwipsPerPixel : -((kTwipsPerPixel - 1 - twips) / kTwipsPerPixel); }

// Worked out again at every call, so a change of the data folder shows at the next listing or
// read.
QString dossierStat() { return drivec::toLocal(datafolder::subFolderPath(QStringLiteral("Stat"))); }
} // namespace

LectureDatalogger2::LectureDatalogger2(QWidget *parent)
    : Form(parent), TableauDatalog_(std::make_unique<TableauDatalog>())
{
    // The close box is allowed here, so closeEvent is reachable as well as Quit.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("  Lecture du Datalogger2"));
    setBackColor(this, QColor(192, 192, 255));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MenuBar = new QMenuBar(this);
    layout->setMenuBar(MenuBar);
    auto *c = new QWidget(this);
    c->setFixedSize(twipsSize(13335, 9945));
    layout->addWidget(c);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    mnuFiles = MenuBar->addMenu(QStringLiteral("Files"));
    mnuDownloadFiles = mnuFiles->addAction(QStringLiteral("Download file"));
    mnuQuit = mnuFiles->addAction(QStringLiteral("Quit"));
    connect(mnuDownloadFiles, &QAction::triggered, this, &LectureDatalogger2::mnuDownloadFiles_Click);
    connect(mnuQuit, &QAction::triggered, this, &LectureDatalogger2::mnuQuit_Click);

    // The chooser and the file's labels share their places; one set shows at a time.
    Combo1 = new QComboBox(c);
    Combo1->setPlaceholderText(QStringLiteral("Mois"));
    Combo1->addItems(moisDatalog());
    // No month is chosen until Combo1_Click; until then texteMois stays empty and a year choice
    // lists nothing.
    Combo1->setCurrentIndex(-1);
    placeTwips(Combo1, 480, 120, 2400, 315); // up to the year box at 2880
    Combo2 = new QComboBox(c);
    Combo2->setPlaceholderText(QStringLiteral("Année"));
    // The year list is built from the clock's year when the window is made.
    Combo2->addItems(anneesDatalog(Clock::instance().now().date().year()));
    Combo2->setCurrentIndex(-1);
    placeTwips(Combo2, 2880, 120, 975, 315);
    List1 = new QListWidget(c);
    // List1 stays one row high until Download file opens it.
    placeTwips(List1, 480, 480, 3375, kHauteurUneLigne);
    // Label4 and Label2 take the places of Combo1 and List1; Label1 and Label3 sit under them.
    Label4 = etiquette(c, "Label4", QStringLiteral(" Nom du fichier (du jour)"), 480, 120, 3375, 255);
    vertSurNoir(Label4, QColor(192, 255, 192));
    Label2 = etiquette(c, "Label2", QString(), 480, 480, 3375, 255);
    Label1 = etiquette(c, "Label1", QString(), 480, 840, 630, 195);
    Label3 = etiquette(c, "Label3", QString(), 1320, 840, 810, 195);
    // All of these stay hidden until Download file or a finished loading shows one set.
    for (QWidget *w : std::initializer_list<QWidget *>{Combo1, Combo2, List1, Label4, Label2, Label1, Label3})
        w->hide();
    // activated comes only from the operator's choice, not from index changes made in code.
    connect(Combo1, &QComboBox::activated, this, &LectureDatalogger2::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &LectureDatalogger2::Combo2_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &LectureDatalogger2::List1_DblClick);

    List2 = new QListWidget(c);
    placeTwips(List2, 240, 9540, 12255, kHauteurUneLigne);
    AffichageDuFichier = bouton(c, QStringLiteral("Affichage du fichier"), 8520, 5280, 1575, 375, QColor(192, 255, 192));
    CacherLaListe = bouton(c, QStringLiteral("Cacher la Liste"), 8520, 5760, 1575, 375, QColor(192, 255, 192));
    EffacerListe = bouton(c, QStringLiteral("Effacer Liste"), 8520, 6240, 1575, 375, QColor(255, 192, 128));
    EffTableau = bouton(c, QStringLiteral("Effacer le tableau"), 5760, 6240, 1575, 375, QColor(255, 192, 192));
    connect(AffichageDuFichier, &QPushButton::clicked, this, &LectureDatalogger2::AffichageDuFichier_Click);
    connect(CacherLaListe, &QPushButton::clicked, this, &LectureDatalogger2::CacherLaListe_Click);
    connect(EffacerListe, &QPushButton::clicked, List2, &QListWidget::clear);
    connect(EffTableau, &QPushButton::clicked, this, &LectureDatalogger2::EffTableau_Click);

    Picture1 = new Picture(c);
    placeTwips(Picture1, 240, 1320, 10185, 3650);
    Picture1->setBackColor(0x000000);
    Picture1->setMouseTracking(true);
    connect(Picture1, &Picture::mouseMove, this, &LectureDatalogger2::Picture1_MouseMove);
    connect(Picture1, &Picture::mouseUp, this, &LectureDatalogger2::Picture1_MouseUp);

    // Label object names in curve order; the numbering skips 13 to 17 and 24.
    static const std::array<const char *, kNbCourbes> nomsLabels{
        "Label10", "Label11", "Label12", "Label18", "Label19", "Label20", "Label21", "Label22", "Label23",
        "Label25", "Label26", "Label27", "Label28", "Label29", "Label30", "Label31", "Label32", "Label33"};
    // Boxes 18 to 26 have no curve and stay disabled and hidden, yet modeLecture counts them and
    // decocherTout clears them.
    for (int k = 0; k < kNbCases; ++k) {
        auto *box = new QCheckBox(c);
        Check1[std::size_t(k)] = box;
        if (k < kNbCourbes) {
            placeTwips(box, 10800, 600 + 240 * k, 495, 255);
            // The four LFC/LPC probe legends get the wider label.
            const int largeur = (k >= 1 && k <= 4) ? 1815 : 1575;
            LabelsCourbes[std::size_t(k)] = etiquette(c, nomsLabels[std::size_t(k)],
                                                      QString::fromUtf8(courbes()[std::size_t(k)].legende), 11400,
                                                      600 + 240 * k, largeur, 255);
        } else {
            box->setText(QStringLiteral(" ------------------------"));
            box->setEnabled(false);
            box->hide();
        }
        // released comes only from the operator, so setChecked in the presets does not redraw; the
        // presets redraw themselves, and the two Sélection buttons only tick, so their curves show
        // at the next redraw.
        connect(box, &QCheckBox::released, this, &LectureDatalogger2::AffichageCourbes);
    }
    Label5 = etiquette(c, "Label5", QStringLiteral("Sélection (Active/Désactive)"), 10800, 240, 2295, 255);
    vertSurNoir(Label5, QColor(192, 255, 192));

    Check2 = new QCheckBox(QStringLiteral("LPC"), c);
    placeTwips(Check2, 480, 5400, 615, 255);
    Check3 = new QCheckBox(QStringLiteral("LFC"), c);
    placeTwips(Check3, 1200, 5400, 615, 255);
    // Ticking needs nothing more, because Timer1 draws the line within 333 ms.
    for (QCheckBox *ref : {Check2, Check3})
        connect(ref, &QCheckBox::stateChanged, this, [this](int state) {
            // A line goes with the next redraw; the timer draws it while the box is ticked.
            if (state == Qt::Unchecked)
                AffichageCourbes();
        });
    Label8 = etiquette(c, "Label8", QStringLiteral("Level :"), 480, 5040, 1095, 255);
    Label7 = etiquette(c, "Label7", QStringLiteral("Position :"), 3840, 5040, 1095, 255);
    vertSurNoir(Label8, QColor(128, 255, 128));
    vertSurNoir(Label7, QColor(128, 255, 128));
    Label15 = etiquette(c, "Label15", QStringLiteral("X (normal) :"), 3840, 5400, 1035, 255);
    Label13 = etiquette(c, "Label13", QString(), 4920, 5400, 735, 255);
    Label9 = etiquette(c, "Label9", QStringLiteral("X (Zoom) :"), 3840, 5640, 1035, 255);
    Label24 = etiquette(c, "Label24", QString(), 4920, 5640, 735, 255);
    Label16 = etiquette(c, "Label16", QStringLiteral("Y (Amplitude)"), 3840, 5880, 1035, 255);
    Label14 = etiquette(c, "Label14", QString(), 4920, 5880, 735, 255);
    Label17 = etiquette(c, "Label17", QStringLiteral("BackColor"), 840, 6480, 1215, 255);
    Label6 = etiquette(c, "Label6", QString(), 2160, 6480, 735, 255);

    // Picture2 is the strip where Timer2 paints the grey ramp beside the background slider.
    Picture2 = new Picture(c);
    placeTwips(Picture2, 720, 5880, 2655, 255);
    Picture2->setBackColor(0xF0F0F0);
    // The slider is the background grey level 0–255; Label6 shows it as 1–256.
    HScroll1 = new QScrollBar(Qt::Horizontal, c);
    placeTwips(HScroll1, 480, 6120, 3135, 375);
    HScroll1->setRange(0, 255);
    HScroll1->setPageStep(10);
    connect(HScroll1, &QScrollBar::valueChanged, this, &LectureDatalogger2::BackgroundColor);

    Redessiner = bouton(c, QStringLiteral("Redraw"), 5760, 5280, 1575, 375, QColor(192, 255, 192));
    EffacerScreen = bouton(c, QStringLiteral("Effacer Screen"), 5760, 5760, 1575, 375, QColor(255, 192, 192));
    CalculConsommationWe = bouton(c, QStringLiteral("Consommation We sur 24 heures"), 5760, 6960, 1575, 495);
    EclairageSolaire = bouton(c, QStringLiteral("Eclairage solaire"), 5760, 7560, 1575, 495);
    EclairageLEArtificiel = bouton(c, QStringLiteral("Eclairage LE (artificiel)"), 5760, 8160, 1575, 495);
    EclairageSolairePlusLE = bouton(c, QStringLiteral("Eclairage solaire + LE"), 5760, 8760, 1575, 495);
    EffacerCoches = bouton(c, QStringLiteral("Effacer 'Coches'"), 10800, 5280, 1695, 375);
    GroupeSelectionTarvinVisual = bouton(c, QStringLiteral("Sélection 'Agro'"), 10800, 5760, 1695, 375);
    TotalSelectionVisual = bouton(c, QStringLiteral("Sélection complète"), 10800, 6240, 1695, 375);
    for (QPushButton *b : {CalculConsommationWe, EclairageSolaire, EclairageLEArtificiel, EclairageSolairePlusLE})
        b->setStyleSheet(QStringLiteral("text-align: center;"));
    // ZoomDemande is false outside the mouse release, so Redraw draws at the normal scale and ends
    // any drag.
    connect(Redessiner, &QPushButton::clicked, this, [this] {
        AffichageCourbes();
        GlisserEnCours = false;
        LargeurZoom = 0;
    });
    // Only the picture is cleared; the table stays, and ticked reference lines come back on
    // Timer1's next tick.
    connect(EffacerScreen, &QPushButton::clicked, this, [this] { Picture1->cls(); });
    connect(CalculConsommationWe, &QPushButton::clicked, this, &LectureDatalogger2::CalculConsommationWe_Click);
    connect(EclairageSolaire, &QPushButton::clicked, this, [this] { preset({3}); });
    connect(EclairageLEArtificiel, &QPushButton::clicked, this, [this] { preset({2}); });
    connect(EclairageSolairePlusLE, &QPushButton::clicked, this, [this] { preset({2, 3}); });
    connect(EffacerCoches, &QPushButton::clicked, this, [this] { decocherTout(); });
    connect(TotalSelectionVisual, &QPushButton::clicked, this, [this] {
        for (int k = 0; k < kNbCourbes; ++k)
            Check1[std::size_t(k)]->setChecked(true);
    });
    connect(GroupeSelectionTarvinVisual, &QPushButton::clicked, this, [this] {
        // Every curve except 6, 7, 8 and 10 is ticked, and nothing is unticked first.
        for (int k : {0, 1, 2, 3, 4, 5, 9, 11, 12, 13, 14, 15, 16, 17})
            Check1[std::size_t(k)]->setChecked(true);
    });

    List3 = new QListWidget(c);
    placeTwips(List3, 240, 6840, 2175, 2400);

    // Timer1 and Timer2 repeat (Timer2 stops itself after 255 ticks); Timer3 stops itself after
    // its first tick.
    Timer1.setInterval(333);
    Timer2.setInterval(1);
    Timer3.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &LectureDatalogger2::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &LectureDatalogger2::Timer2_Timer);
    connect(&Timer3, &QTimer::timeout, this, &LectureDatalogger2::Timer3_Timer);
}

void LectureDatalogger2::load()
{
    // Label24 reads 0 until a zoom gives PasZoom a value.
    Label6->setText(QString::number(HScroll1->value() + 1) + QStringLiteral("/256"));
    Label24->setText(QStringLiteral("0"));
    // Starts the grey ramp over from its first line.
    recommencerGris();
    Timer1.start();
    Timer3.start();
}

void LectureDatalogger2::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    centrerUneFois(this, centree_);
}

void LectureDatalogger2::closeEvent(QCloseEvent *e)
{
    // The close box discards the table and the choices; destroyed once the event is over.
    e->accept();
    Timer1.stop();
    Timer2.stop();
    dechargerPlusTard(this);
}

void LectureDatalogger2::recommencerGris()
{
    // Each call restarts from step 0; Timer2 then draws one grey line a tick until step 255.
    EtapeGris = 0;
    Timer2.start();
}

// ---- Files and table ----

void LectureDatalogger2::mnuDownloadFiles_Click()
{
    // Opens List1 downward to 4410 twips, above the level and position labels.
    placerHauteur(List1, 480, kHauteurListeOuverte);
    List1->show();
    // Over the chart and the labels made after it.
    List1->raise();
    Combo1->show();
    Combo2->show();
    // Hides the file's labels that share places with the choosers, and the controls that the open
    // list would cover.
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, Label3, Label4, Check2, Check3, HScroll1, Picture2})
        w->hide();
}

void LectureDatalogger2::Combo1_Click()
{
    // The month number is 1-based. The list is emptied and marked not ready, so an old file cannot
    // be opened until a year is chosen again.
    texteMois = Combo1->currentText();
    MoisChoisi = Combo1->currentIndex() + 1;
    List1->clear();
    ListeFichiersPrete = false;
}

void LectureDatalogger2::Combo2_Click()
{
    // The year is stored even without a month. Choosing a month afterwards lists nothing, because
    // Combo1_Click empties the list, until a year is chosen again.
    AnneeChoisie = int(settingsfile::leadingNumber(Combo2->currentText()));
    if (texteMois.isEmpty())
        return;
    List1->clear();
    // Every .cvs name in the folder; fichiersDuMois keeps those of the chosen month and year.
    const QStringList noms = QDir(dossierStat()).entryList({QStringLiteral("*.cvs")}, QDir::Files);
    List1->addItems(fichiersDuMois(noms, MoisChoisi, AnneeChoisie));
    ListeFichiersPrete = true;
}

void LectureDatalogger2::List1_DblClick()
{
    // Does nothing before a year has filled the list or when no row is selected.
    if (!ListeFichiersPrete || !List1->currentItem())
        return;
    const QString nom = List1->currentItem()->text();
    const QString chemin = dossierStat() + QLatin1Char('/') + nom;
    // Read before anything changes: a file that vanished or cannot be read leaves the
    // window as it was. The file is only read, and closed before the table is touched.
    chargements_->post<Chargement>(
        [chemin] {
            // The read captures only the path and builds its own result, so it uses no member of
            // the window.
            Chargement c;
            QFile f(chemin);
            if (!f.open(QIODevice::ReadOnly)) {
                c.erreur = f.errorString();
                return c;
            }
            c.lecture = lireDatalog(f);
            // An error that shows only after the read still drops the whole loading;
            // prendreChargement reports it and changes nothing.
            if (f.error() != QFileDevice::NoError)
                c.erreur = f.errorString();
            return c;
        },
        [this, nom](Chargement c) { prendreChargement(nom, std::move(c)); });
}

void LectureDatalogger2::finirChargement() { chargements_->finish(); }

void LectureDatalogger2::prendreChargement(const QString &nom, Chargement c)
{
    // The read ended while the operator may be at work elsewhere: its notes take no input.
    if (!c.erreur.isEmpty()) {
        Dialogs::instance().warnAside(QStringLiteral("The file %1 cannot be read: %2").arg(nom, c.erreur), QStringLiteral(" Warning"), this);
        return;
    }
    LectureDatalog &lecture = c.lecture;

    // Only a successful read gets here; it swaps the choosers for the file's labels and closes
    // List1 back to one row.
    FichierChoisi = nom;
    Label2->setText(nom);
    List1->hide();
    placerHauteur(List1, 480, kHauteurUneLigne);
    Combo1->hide();
    Combo2->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, Label3, Label4, Check2, Check3, HScroll1})
        w->show();
    recommencerGris();
    Picture2->show();

    // A loading replaces the whole table, so no other file's records stay behind.
    *TableauDatalog_ = std::move(lecture.table);
    // Label1 and Label3 show the read's debut and date texts.
    Label1->setText(lecture.debut);
    Label3->setText(lecture.date);
    // The row count bounds every later redraw.
    NbLignesDatalog = lecture.NbLignesDatalog;
    AffichageCourbes();
    // An empty message means the read needs no note.
    const QString message = messageLectureDatalog(nom, lecture);
    if (!message.isEmpty())
        Dialogs::instance().warnAside(message, QStringLiteral(" Warning"), this);
}

void LectureDatalogger2::AffichageDuFichier_Click()
{
    for (QPushButton *b : {CalculConsommationWe, EclairageSolaire, EclairageLEArtificiel, EclairageSolairePlusLE})
        b->hide();
    // List2 opens over the area of the four consumption buttons, so they are hidden while it is
    // open.
    placerHauteur(List2, 6960, 2595);
    // Over the consumption list, which was made after it and would cover its left part.
    List2->raise();
    List2->clear();
    QStringList lignes;
    // Rows 1 to kDerniereLigneListee, then one empty line at the end.
    lignes.reserve(kDerniereLigneListee + 1);
    for (int r = 1; r <= kDerniereLigneListee; ++r)
        lignes << ligneListing(table(), r);
    lignes << QString();
    List2->addItems(lignes);
}

void LectureDatalogger2::CacherLaListe_Click()
{
    for (QPushButton *b : {CalculConsommationWe, EclairageSolaire, EclairageLEArtificiel, EclairageSolairePlusLE})
        b->show();
    // Back to one row at the bottom, with the buttons shown again.
    placerHauteur(List2, 9540, kHauteurUneLigne);
    List2->clear();
}

void LectureDatalogger2::EffTableau_Click()
{
    // Every row, so nothing of the emptied file is listed or summed afterwards.
    table().vider();
}

// Quit only hides the window; the table and the choices stay for the next showing, unlike with the
// close box.
void LectureDatalogger2::mnuQuit_Click() { hide(); }

// ---- Chart ----

void LectureDatalogger2::AffichageCourbes()
{
    // ZoomDemande is true only during the mouse release. For example, rows 100 to 250 give a width
    // of 150 and a step of 68 twips, starting at row 100.
    if (ZoomDemande) {
        LargeurZoom = FinZoom - DebutZoom;
        PasZoom = pasZoom(LargeurZoom);
        PasX = PasZoom;
        LigneDebut = DebutZoom;
    } else {
        PasX = kPasXNormal;
        LigneDebut = 0;
    }
    // Records how this drawing was scaled, so the readouts use the zoom only while the chart shows
    // it.
    dessinZoome_ = ZoomDemande;
    PasY = kPasY;
    Picture1->cls();
    std::array<bool, kNbCourbes> cochee{};
    for (int k = 0; k < kNbCourbes; ++k)
        cochee[std::size_t(k)] = Check1[std::size_t(k)]->isChecked();
    const int largeur = Picture1->scaleWidth();
    const TableauDatalog &t = table();
    // Rows past the table's end hold nothing and are not drawn.
    const int derniere = std::min(NbLignesDatalog, TableauDatalog::kDerniereLigne - LigneDebut);
    // One curve at a time, drawn in one call, so the pen changes 18 times a redraw rather
    // than at every segment; where two curves cross, the later one in the order lies on top.
    QList<QLine> segments;
    // One slot per drawn row is enough, because each row adds at most one segment.
    segments.reserve(derniere + 1);
    for (int k : kOrdreTrace) {
        if (!cochee[std::size_t(k)])
            continue;
        const std::uint32_t couleur = courbes()[std::size_t(k)].couleur;
        // precedent holds the previous row's level. For row 0 it holds the level left by the last
        // redraw, so the first segment runs from x = −PasX.
        double &courant = ValeurCourbe[std::size_t(k)];
        int &precedent = ValeurPrecedente[std::size_t(k)];
        segments.clear();
        QLine dernier; // the last segment drawn, in pixels: drawing it again changes nothing
        // Segments are kept in twips but compared in pixels, and only with the last one kept, so a
        // repeat that is not adjacent is still drawn.
        auto tracer = [&](int x1, int y1, int x2, int y2) {
            const QLine segment(enPixels(x1), enPixels(y1), enPixels(x2), enPixels(y2));
            if (segment == dernier)
                return;
            segments.append(QLine(x1, y1, x2, y2));
            dernier = segment;
        };
        for (int i = 0; i <= derniere; ++i) {
            const int r = LigneDebut + i;
            courant = valeurTracee(k, t.valeur(k + 2, r));
            // H1 and H2 are level marks: each row above level 1 draws a flat line over the left or
            // the right half, and equal rows add nothing thanks to the check in tracer.
            if (k == 13 || k == 14) {
                if (courant > 1) {
                    // Level 255 lies at 14 twips from the top and level 0 at 3584, the bottom of
                    // the 256 steps.
                    const int y = int(std::lround(PasY * (256 - courant)));
                    if (k == 13)
                        tracer(0, y, 5035, y);
                    else
                        tracer(5037, y, 10080, y);
                }
            } else {
                const int x = i * PasX;
                const int xp = (i - 1) * PasX;
                const int y = int(std::lround(PasY * (256 - courant)));
                // The previous end uses the whole level, so it can differ by a fraction of a step
                // from the previous segment's y.
                const int yp = PasY * 256 - PasY * precedent;
                // Segments wholly right of the chart cannot be seen.
                if (xp <= largeur)
                    tracer(x, y, xp, yp);
            }
            // Rounded to a whole level, with halves going to the even one.
            precedent = int(settingsfile::toWhole(courant));
        }
        // The whole curve is drawn in one call with its own colour.
        Picture1->lines(segments, couleur);
    }
    // This also covers unticked curves, whose ValeurCourbe keeps the value of the last time they
    // were drawn.
    for (int k = 0; k < kNbCourbes; ++k)
        ValeurPrecedente[std::size_t(k)] = int(settingsfile::toWhole(ValeurCourbe[std::size_t(k)]));
}

void LectureDatalogger2::Timer1_Timer()
{
    // A dotted line across the chart with its level written in white at its left.
    const auto reference = [this](int y, std::uint32_t couleur, const QString &niveau) {
        Picture1->psetRow(0, 10260, 60, y, couleur);
        Picture1->setForeColor(kBlanc);
        Picture1->setCurrentX(350);
        Picture1->setCurrentY(y - 85);
        Picture1->print(niveau);
    };
    // Drawn again at every tick, so a cls or a redraw removes the lines only until the next tick.
    if (Check2->isChecked())
        reference(2590, kPal13, QStringLiteral("70"));
    if (Check3->isChecked())
        reference(3360, kPal10, QStringLiteral("15"));
}

void LectureDatalogger2::Timer2_Timer()
{
    // Step s draws a line at x = 8·s twips in grey (s, s, s); steps run from 0 to 254, and the
    // timer then stops.
    if (EtapeGris < 255) {
        const std::uint32_t gris = rgbVb(EtapeGris, EtapeGris, EtapeGris);
        Picture2->line(8 * EtapeGris, 0, 8 * EtapeGris, 220, gris);
        ++EtapeGris;
    }
    if (EtapeGris >= 255)
        Timer2.stop();
}

void LectureDatalogger2::Timer3_Timer()
{
    // The box colours are set once, 100 ms after load, from each curve's box colour.
    for (int k = 0; k < kNbCourbes; ++k)
        setBackColor(Check1[std::size_t(k)], vbColor(courbes()[std::size_t(k)].couleurCase));
    // Puts List2 back to one row high at its current top; the pixel top is converted back to twips
    // for placerHauteur.
    placerHauteur(List2, List2->y() * kTwipsPerPixel, kHauteurUneLigne);
    Timer3.stop();
}

void LectureDatalogger2::BackgroundColor()
{
    const int v = HScroll1->value();
    Label6->setText(QString::number(v + 1) + QStringLiteral("/256"));
    // The background change takes effect through cls in the redraw that follows.
    Picture1->setBackColor(rgbVb(v, v, v));
    AffichageCourbes();
}

void LectureDatalogger2::decocherTout()
{
    // All 27 boxes, hidden ones included; setChecked does not emit released, so nothing is redrawn
    // here.
    for (QCheckBox *b : Check1)
        b->setChecked(false);
}

void LectureDatalogger2::cocherSeules(std::initializer_list<int> cases)
{
    decocherTout();
    for (int k : cases)
        Check1[std::size_t(k)]->setChecked(true);
}

void LectureDatalogger2::preset(std::initializer_list<int> cases)
{
    // The presets clear, tick only their boxes, redraw at the normal scale and end any drag.
    Picture1->cls();
    cocherSeules(cases);
    AffichageCourbes();
    GlisserEnCours = false;
    LargeurZoom = 0;
}

void LectureDatalogger2::Picture1_MouseMove(int button, int, int x, int y)
{
    // All 27 boxes are read, so a hidden ticked box would also turn off the single-curve modes.
    std::array<bool, kNbCases> cochees{};
    for (int k = 0; k < kNbCases; ++k)
        cochees[std::size_t(k)] = Check1[std::size_t(k)]->isChecked();
    ModeLecture = modeLecture(cochees);
    // LargeurZoom outlives its zoom (a box click or a loading redraws at the normal scale and
    // leaves it), so the readouts ask the chart how it is drawn.
    const int largeurLue = dessinZoome_ ? LargeurZoom : 0;
    const Lecture l = lireCurseur(table(), x, y,
                                  {ModeLecture, PasZoom, largeurLue, DebutZoom, BandeChaudeAffichee});
    Label13->setText(QString::number(l.n));
    if (PasZoom > 0)
        Label24->setText(QString::number(l.m));
    Label14->setText(QString::number(l.niveauAffiche));
    // The bands are filled boxes, painted in the order lireCurseur gave them.
    for (const Boite &b : l.boites)
        Picture1->box(b.x1, b.y1, b.x2, b.y2, b.couleur, true);
    BandeChaudeAffichee = l.bandeChaude;
    Picture1->setToolTip(l.bulle);

    // Without button 1, any move ends the drag and resets its points, so a later release without a
    // drag does not zoom.
    if (button != 1) {
        GlisserEnCours = false;
        debutGlisserIndex = debutGlisserNiveau = pointGlisserIndex = pointGlisserNiveau = 0;
        return;
    }
    // The drag is measured at the normal scale, whatever the chart showed before.
    PasX = kPasXNormal;
    PasY = kPasY;
    if (GlisserEnCours) {
        pointGlisserIndex = l.n;
        pointGlisserNiveau = l.niveau;
        // Each move redraws the whole chart, which clears the previous dotted box, and then draws
        // the box from the drag start to the pointer.
        DebutZoom = debutGlisserIndex;
        FinZoom = l.n;
        AffichageCourbes();
        // The draw style is saved and restored, so only the drag box is dotted.
        const int style = Picture1->drawStyle();
        Picture1->setDrawStyle(Picture::vbDot);
        Picture1->box(kPasXNormal * debutGlisserIndex, kPasY * 256 - kPasY * debutGlisserNiveau, kPasXNormal * l.n,
                      kPasY * 256 - kPasY * l.niveau, kBlanc);
        Picture1->setDrawStyle(style);
    } else {
        // The first move with button 1 starts the drag at the pointer; the start and end points
        // are equal until the next move.
        debutGlisserIndex = pointGlisserIndex = l.n;
        debutGlisserNiveau = pointGlisserNiveau = l.niveau;
        GlisserEnCours = true;
        LargeurZoom = 0;
    }
}

void LectureDatalogger2::Picture1_MouseUp(int, int, int, int)
{
    // Uses the last drag move's span. Ending left of the start, or on the start, gives zero or
    // less and no zoom.
    LargeurZoom = FinZoom - DebutZoom;
    if (LargeurZoom <= 0)
        return;
    // A press without a move keeps both points equal, so an old span left in DebutZoom and FinZoom
    // does not zoom again.
    if (debutGlisserIndex != pointGlisserIndex) {
        ZoomDemande = true;
        AffichageCourbes();
        ZoomDemande = false;
    }
}

void LectureDatalogger2::CalculConsommationWe_Click()
{
    Picture1->cls();
    // Only power (11) and LE ON/OFF (15) are ticked before the consumption list is computed.
    cocherSeules({11, 15});
    AffichageCourbes();
    GlisserEnCours = false;
    LargeurZoom = 0;
    List3->clear();
    // The consumption lines for the whole table go in List3, whatever part the chart shows.
    List3->addItems(consommation(table()));
}

// Gets the one window from the form registry and shows it in front, modeless.
void showLectureDatalogger2()
{
    LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
    showInFront(w);
}
