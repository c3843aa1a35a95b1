#include "schedule/operationduration.h"

#include "platform/colors.h"
#include "platform/operatorlock.h"
#include "platform/twips.h"
#include "runcontrol/runcontrol.h"
#include "schedule/collective.h"
#include "schedule/runmode.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "windows/clearplace.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QPointer>

namespace {
constexpr std::uint32_t kFond = 0xFFC0C0;
constexpr std::uint32_t kBlanc = 0xFFFFFF; // the list's background when it is prepared
constexpr std::uint32_t kVertPresent = 0x00FF00; // RGB(0, 255, 0)
constexpr std::uint32_t kVertAbsent = 0x00FFC8; // RGB(200, 255, 0)
const QColor kOrange = vbColor(0x80FF);
const QColor kVertPale = vbColor(0xC0FFC0);

// Title bar and borders of the fixed frame: the given sizes are the outer ones.
constexpr int kTitreEtBords = 390;
constexpr int kBordsLargeur = 60;

// The list's rows stand at y 3240 + 360 i.
constexpr int kYListe = 3240;
constexpr int kPasListe = 360;

QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, int h, Qt::Alignment a = Qt::AlignCenter)
{
    auto *l = new QLabel(text, parent);
    placeTwips(l, x, y, w, h);
    l->setAlignment(a);
    return l;
}

SelectionStart *selection() { return forms().get<SelectionStart>(); }

// What an all-engines turn's row shows of its start's end: "Ready" only for a start that
// went out.
QString turnText(int n, StartOutcome outcome)
{
    switch (outcome) {
    case StartOutcome::Started:
    case StartOutcome::Underway:
        return QStringLiteral("Ready");
    case StartOutcome::Refused:
        return runCommands().runs(n) ? QStringLiteral("running") : QStringLiteral("not started");
    case StartOutcome::Failed:
        return QStringLiteral("failed");
    case StartOutcome::StoppedDuringWait:
        return QStringLiteral("stopped");
    }
    return {};
}
} // namespace

OperationDuration::OperationDuration(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("  Operation duration"));
    setBackColor(this, vbColor(kFond));
    setFixedWidth(twipsToPx(kLargeur - kBordsLargeur));
    setHauteur(kHauteurEntree);

    Label2 = label(this, QStringLiteral("LE-"), 240, 120, 3480, 375);
    QFont gras = Label2->font();
    gras.setBold(true);
    gras.setPixelSize(15);
    Label2->setFont(gras);
    Label1 = label(this, QStringLiteral("hours"), 360, 660, 1335, 255);
    Label4 = label(this, QStringLiteral("minutes"), 2280, 660, 1335, 255);
    Text1 = new QLineEdit(this);
    placeTwips(Text1, 360, 960, 1335, 375);
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1->setMaxLength(4);
    Text2 = new QLineEdit(this);
    placeTwips(Text2, 2280, 960, 1335, 375);
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setMaxLength(2);
    Label5 = label(this, QString(), 1920, 1080, 135, 135);
    setBackColor(Label5, vbColor(vb::Black));
    STARTLEOpDuration = new QPushButton(QStringLiteral("START"), this);
    placeTwips(STARTLEOpDuration, 360, 1680, 1335, 495);
    CANCELLEOpDuration = new QPushButton(QStringLiteral("CANCEL"), this);
    placeTwips(CANCELLEOpDuration, 2280, 1680, 1335, 495);

    const std::array<QLabel **, 8> lignes{&Label3, &Label6, &Label7, &Label8, &Label9, &Label10, &Label11, &Label12};
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const int y = kYListe + kPasListe * int(i);
        *lignes[i] = label(this, QStringLiteral("LE-%1").arg(i + 1), 360, y, 735, 325, Qt::AlignLeft | Qt::AlignVCenter);
        Label13[i] = label(this, QStringLiteral("0"), 1200, y, 255, 325);
        Picture1[i] = new Picture(this);
        placeTwips(Picture1[i], 1560, y, 1335, 325);
        Picture1[i]->setBackColor(kBlanc);
        Picture1[i]->setForeColor(vb::Black);
    }

    Timer1.setInterval(20);
    for (QTimer *t : {&Timer2, &Timer3, &Timer4})
        t->setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &OperationDuration::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &OperationDuration::Timer2_Timer);
    connect(&Timer3, &QTimer::timeout, this, &OperationDuration::Timer3_Timer);
    connect(&Timer4, &QTimer::timeout, this, &OperationDuration::Timer4_Timer);
    restWait.setInterval(1000);
    connect(&restWait, &QTimer::timeout, this, &OperationDuration::restWaitTick);
    onOperatorStart(STARTLEOpDuration, this, [this](const OperatorStart &start) { STARTLEOpDuration_Click(start); });
    connect(CANCELLEOpDuration, &QPushButton::clicked, this, &OperationDuration::CANCELLEOpDuration_Click);
    // No close box: the window manager's close is CANCEL, which gives "Start All LE" back.
    closeAs([this] { CANCELLEOpDuration->click(); });
}

void OperationDuration::load() { Timer1.start(); }

void OperationDuration::setHauteur(int twips) { setFixedHeight(twipsToPx(twips - kTitreEtBords)); }

int OperationDuration::hauteur() const { return pxToTwips(height()) + kTitreEtBords; }

void OperationDuration::Timer1_Timer()
{
    setHauteur(kHauteurEntree);
    M1.DemarrageToutesEnCours = 0;
    Text1->clear();
    Text2->clear();
    placer();
    Text1->setFocus();
    Timer1.stop();
}

void OperationDuration::placer()
{
    QPoint place = pos();
    if (slot_ == 8) {
        if (const auto cadre = mainView().frameGeometry()) {
            const QRect main = *cadre;
            place = {main.left() + main.width() / 2 - twipsToPx(1605), main.top() + main.height() / 2 - twipsToPx(1132)};
        }
    } else {
        SelectionStart *s = selection();
        const Picture *echelle = s->Picture1;
        place = {s->x() + echelle->width() / 2, s->y() + echelle->y() + twipsToPx(1550 + std::min<int>(slot_, 7) * 720)};
    }
    // Kept above every window: never over the main window's stop controls.
    moveClearOfMainControls(this, place);
}

void OperationDuration::showEvent(QShowEvent *e)
{
    // Placed before it maps: a window manager would otherwise choose its place, and may keep
    // that one over the set-up's 20 ms later.
    if (!place_) {
        place_ = true;
        placer();
    }
    Form::showEvent(e);
}

void OperationDuration::STARTLEOpDuration_Click(const OperatorStart &start)
{
    // One START at a time: a second one would start the same run again beside the first.
    if (startEnCours_ || sequenceEnCours_)
        return;
    setHauteur(kHauteurEntree);
    const timedruns::Entree e = timedruns::verifierEntree(Text1->text(), Text2->text());
    Text1->setText(e.heures);
    Text2->setText(e.minutes);
    if (!e.acceptee)
        return;
    Runner *r = runner();
    r->HeureCourante = M1.HeureDuJour.mid(0, 2);
    r->MinuteCourante = M1.HeureDuJour.mid(3, 2);
    const int debut = timedruns::minuteDuJour(r->HeureCourante, r->MinuteCourante);
    if (slot_ == 8)
        demarrerTous(start, e, debut);
    else
        demarrerUn(start, slot_, e, debut);
}

void OperationDuration::lier(std::uint8_t slot)
{
    slot_ = std::min<std::uint8_t>(slot, 8);
    Label2->setText(slot_ == 8 ? QStringLiteral("LE-All") : QStringLiteral("LE-%1").arg(slot_ + 1));
}

void OperationDuration::demarrerUn(const OperatorStart &start, int j, const timedruns::Entree &e, int debut)
{
    const auto jj = std::size_t(j);
    const SelectionStart::Ligne l = selection()->ligne(j);
    if (l.mode->text() != QLatin1String("Normal") || backColor(l.nom) != kOrange)
        return;
    // A click the start's checks refuse does nothing (the window stays as it is) and is told.
    if (startRefusedAndTold(j))
        return;
    timedruns::remplirSlot(j, e, debut);
    setBackColor(l.nom, kVertPale);
    setBackColor(l.mode, kVertPale);

    startEnCours_ = true;
    STARTLEOpDuration->setEnabled(false);
    const QPointer<OperationDuration> self(this);
    M1.OpDureeLancee[jj] = 1;
    const auto fin = [self, jj](StartOutcome issue) {
        if (issue == StartOutcome::StoppedDuringWait) {
            // Stopped during the wait: its run is over before it began, nothing may start it again.
            M1.DureeToutes[jj] = 0;
            M1.DureeDemandee[jj] = 0;
            M1.LEDureeActive[jj] = 0;
        } else {
            M1.LEDureeActive[jj] = 1;
            M1.DureeDemandee[jj] = 1;
            // A mode item given during the wait does not take its end from the run it started;
            // START of the all-engines run during the wait took the LE over, its end with it.
            if (issue == StartOutcome::Started && !timedruns::priseParToutes(int(jj)))
                M1.DureeToutes[jj] = 1;
        }
        // Closed, or opened anew, during the wait: that window is left as it is.
        if (!self)
            return;
        self->startEnCours_ = false;
        self->fermer();
    };
    // Its 1 with its read. A Symmetric cycle still counting stops: it must not stop the timed
    // run at its half.
    runAndRead(start, j, RunControl::Cycle::End, fin);
}

void OperationDuration::demarrerTous(const OperatorStart &start, const timedruns::Entree &e, int debut)
{
    timedruns::remplirSlot(8, e, debut);
    M1.DebutToutesRempli = 1;
    showInFront(selection());
    // START starts every LE whose port is open, and lets one closed now join at its turn.
    for (int j = 0; j < kLECount; ++j) {
        if (lePortOpen(j))
            startByOperator(start, j);
        else
            openGate(start, j);
    }
    for (std::size_t i = 0; i < 8; ++i) {
        Picture1[i]->setBackColor(kBlanc);
        Label13[i]->setText(QStringLiteral("0"));
        M1.DureeDemandee[i] = 1;
    }
    setHauteur(kHauteurListe);
    std::array<bool, 8> ouverts{};
    for (int j = 0; j < kLECount; ++j)
        ouverts[std::size_t(j)] = lePortOpen(j);
    timedruns::debutToutes(ouverts);
    for (int j = 0; j < kLECount; ++j) {
        const auto jj = std::size_t(j);
        if (!ouverts[jj]) {
            Label13[jj]->setText(QStringLiteral("0"));
            continue;
        }
        // The LE's own timed run, armed before, is over: this run takes the LE over. One
        // whose port is closed keeps its own until it joins this run.
        M1.DureeToutes[jj] = 0;
        Label13[jj]->setText(QStringLiteral("1"));
        const SelectionStart::Ligne l = selection()->ligne(j);
        setBackColor(l.nom, kVertPale);
        setBackColor(l.mode, kVertPale);
        l.mode->setText(QStringLiteral("All"));
        M1.OpDureeMinute[jj] = 0;
        M1.OpDureeLancee[jj] = 1;
        M1.LEDureeActive[jj] = 1;
    }
    IndexDemarrageToutes = 0;
    sequenceEnCours_ = true;
    STARTLEOpDuration->setEnabled(false);
    Timer2.start();
}

void OperationDuration::boiteProgression(int x2)
{
    const std::size_t n = std::min<std::size_t>(IndexDemarrageToutes, 7);
    const bool present = Label13[n]->text() == QLatin1String("1");
    Picture1[n]->box(0, 0, x2, 325, present ? kVertPresent : kVertAbsent, true);
}

void OperationDuration::Timer2_Timer()
{
    boiteProgression(445);
    Timer3.start();
    Timer2.stop();
}

void OperationDuration::Timer3_Timer()
{
    boiteProgression(895);
    Timer4.start();
    Timer3.stop();
}

void OperationDuration::Timer4_Timer()
{
    boiteProgression(1340);
    Timer4.stop();
    const int n = std::min<int>(IndexDemarrageToutes, 7);
    // The sequence starts an LE only as START left it: one stopped or started otherwise
    // since is not started again, and its row reads as that of an LE that is not there (an
    // arming item changes nothing). An LE whose port was closed at START joins the run here.
    // Every LE the sequence starts ends with the run.
    if (lePortOpen(n) && timedruns::rejoindreToutes(n) && !runCommands().stoppedSinceOperatorStart(n)) {
        // The run exists to run every LE that is there: one in its rest is started once the
        // rest is over, with its read, rather than refused (a 1 now would run it later unread).
        if (M1.PhaseLE[std::size_t(n)] == kRestPhase) {
            waitForTheRest(n);
            return;
        }
        startTurn(n);
        return;
    }
    showTurn(n, QStringLiteral("not present"));
    tourSuivant(n);
}

void OperationDuration::showTurn(int n, const QString &text)
{
    boiteProgression(1340);
    Picture *boite = Picture1[std::size_t(n)];
    boite->setCurrentX(100);
    boite->setCurrentY(80);
    boite->print(text);
}

void OperationDuration::startTurn(int n)
{
    const QPointer<OperationDuration> self(this);
    // The run takes the LE over (one that joins only now too): its own timed run and its
    // Symmetric cycle are over.
    M1.LEDureeActive[std::size_t(n)] = 1;
    M1.DureeToutes[std::size_t(n)] = 0;
    timedruns::tourDonne(n);
    selection()->ligne(n).minuteSym->stop();
    // Its 1 goes with its read, once the start's checks pass; the start tells a refusal, but
    // for an LE that runs already. The row shows how the start ended, and the next LE's turn
    // comes once it has.
    runAndRead(
        n,
        [self, n](StartOutcome outcome) {
            // Ended during the wait (CANCEL, Stop All LE, a stop-all pass): no later LE starts.
            if (!self || !self->sequenceEnCours_)
                return;
            self->showTurn(n, turnText(n, outcome));
            self->tourSuivant(n);
        },
        Telling::ToldUnlessRunning);
}

void OperationDuration::waitForTheRest(int n)
{
    const auto i = std::size_t(n);
    // Its rest countdown, and a margin for a controller a little slower than the PC's count.
    restWaitLeft_ = (M1.SecondesRepos[i] > 0 ? int(M1.SecondesRepos[i]) : kRestSeconds) + kRestMarginSeconds;
    showTurn(n, QStringLiteral("resting"));
    restWait.start();
}

void OperationDuration::restWaitTick()
{
    const int n = std::min<int>(IndexDemarrageToutes, 7);
    if (!sequenceEnCours_) {
        restWait.stop();
        return;
    }
    // A stop of the LE while its turn waits ends the wait: no 1 follows it. Its controller
    // holds its own stop through the rest, frame after frame: that one changes nothing.
    if (runCommands().stoppedSinceOperatorStart(n)) {
        restWait.stop();
        showTurn(n, QStringLiteral("not present"));
        tourSuivant(n);
        return;
    }
    // Idle again, its line gone, or still not idle when its rest should have ended: the start
    // is tried now, and one its checks refuse is told.
    const bool idle = M1.PhaseLE[std::size_t(n)] == 0;
    if (!idle && lePortOpen(n) && --restWaitLeft_ > 0)
        return;
    restWait.stop();
    startTurn(n);
}

void OperationDuration::tourSuivant(int n)
{
    IndexDemarrageToutes = std::uint8_t(n + 1);
    if (IndexDemarrageToutes <= 7)
        Timer2.start();
    else
        finirSequence();
}

void OperationDuration::finirSequence()
{
    if (!sequenceEnCours_)
        return;
    sequenceEnCours_ = false;
    for (QTimer *t : {&Timer1, &Timer2, &Timer3, &Timer4, &restWait})
        t->stop();
    fermer();
}

void OperationDuration::CANCELLEOpDuration_Click()
{
    sequenceEnCours_ = false;
    for (QTimer *t : {&Timer2, &Timer3, &Timer4, &restWait})
        t->stop();
    fermer();
    // What "Start All LE" held or marked comes back with it.
    if (slot_ == 8)
        bandesLibres(true);
    if (!mainView().loaded())
        return;
    QWidget *startTous = mainView().control(MainControl::StartAll);
    startTous->setEnabled(true);
    if (slot_ == 8)
        setBackColor(startTous, kButtonFace);
}

// Unloaded once the event being handled is over; hidden at once.
void OperationDuration::fermer()
{
    hide();
    discardLater(this);
}

// --- Opening and the menu gate ---------------------------------------------------------------

namespace {
void ouvrir(std::uint8_t slot)
{
    forms().unload<OperationDuration>();
    OperationDuration *w = forms().get<OperationDuration>();
    w->lier(slot);
    showInFront(w);
}
} // namespace

void mnuOperationDuration_Click()
{
    // It arms the LE's timed run.
    if (operatorlock::locked())
        return;
    const std::size_t k = std::min<std::size_t>(M1.LEDuree, 8);
    if (M1.PhaseLE[k] != 0)
        return;
    ouvrir(std::uint8_t(k));
    M1.DureeDemandee[k] = 1;
    M1.OpDureeAffichage[k] = 1;
}

void ouvrirOperationDurationToutes()
{
    ouvrir(8);
}

void dechargerOperationDuration() { forms().unload<OperationDuration>(); }

void SelectionStart::Timer3_Timer()
{
    bool actif = false;
    if (M1.LEDuree < 8)
        actif = backColor(ligne(M1.LEDuree).mode) == kOrange;
    mnuOperationDuration->setEnabled(actif);
}
