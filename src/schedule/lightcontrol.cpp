/*
 * Runs LE1's light control once per call. calculer derives the power from the LFC-3 level text,
 * the LFC-2 reference and the phase, seuilEnVigueur picks the half-day threshold, and decider
 * chooses a stop or a restart. ControleLumiereLE1 joins these steps: it shows the figures, keeps
 * the power in PWLumiere, acts on the decision and then sends the setpoint to M1.ConsignePWEnvoi.
 * Log lines go out through MessageLog and WriteLog.
 */
#include "schedule/lightcontrol.h"

#include "platform/colors.h"
#include "platform/textfile.h"
#include "runcontrol/runcontrol.h"
#include "runcontrol/startunit.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/runner.h"
#include "files/activitylog.h"
#include "windows/forms.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "state/softwaresettings.h"
#include "files/settingsfile.h"
#include "state/runcommand.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace lumiere {

namespace {
constexpr int kNiveauMax = 130;
constexpr int kDiffNormeMax = 110;
constexpr i32 kPWDemarrage = 500; // phases 0 to 4
constexpr i32 kPWMin = 500, kPWPlancher = 510;
constexpr i32 kPWMax = 1100, kPWPlafond = 1050;
constexpr u8 kAllume = 128;
const QColor kRougeClair = vbColor(0x8080FF);
const QColor kVertClair = vbColor(0xC0FFC0);

void ligne(const char *message)
{
    // The messages begin with spaces, so a line reads "LE1  Starting LE ...".
    MessageLog = QStringLiteral("LE1") + QLatin1String(message);
    M1.CodeHisto = QStringLiteral("0");
    WriteLog();
}

void etiquetteEtat(QLabel *l, const char *texte, const QColor &fond)
{
    l->setText(QLatin1String(texte));
    setBackColor(l, fond);
}
} // namespace

// Example: level "90", reference 100, phase 5 gives Diff 10, DiffNorme 10, C 110. That is below
// 500, so pw becomes 510 and S 51. Level "200" with reference 50 gives Lc 130 and DiffNorme 110
// (raw 160). C is then 1210, so pw is lowered to 1050.
Calcul calculer(const QString &niveau, u8 cal, u8 phase, i32 pwPrecedent)
{
    Calcul c;
    c.L = int(std::clamp<long long>(settingsfile::toWhole(settingsfile::leadingNumber(niveau)), 0, 255));
    c.Lc = std::min(c.L, kNiveauMax);
    c.R = cal == 0 ? 1 : cal;
    c.Diff = std::max(c.R, c.Lc) - std::min(c.R, c.Lc);
    c.DiffNormeBrute = int(settingsfile::toWhole(c.Diff * 100.0 / c.R));
    c.DiffNorme = std::min(c.DiffNormeBrute, kDiffNormeMax);
    c.C = c.DiffNorme * 11;
    i32 pw = pwPrecedent;
    // Phases 6 and 7 keep the previous power, but it still passes through the limits below.
    if (phase == 5)
        pw = c.C;
    if (phase < 5)
        pw = kPWDemarrage;
    // Exactly 500 stays as it is, while 499 jumps to 510 and 1101 drops to 1050. So pw always lies
    // between 500 and 1100.
    if (pw < kPWMin)
        pw = kPWPlancher;
    else if (pw > kPWMax)
        pw = kPWPlafond;
    c.PWLumiere = pw;
    c.S = int(settingsfile::toWhole(pw / 10.0));
    return c;
}

Seuil seuilEnVigueur(const QString &heureCourante, const QString &h1, const QString &h2)
{
    Seuil s;
    s.apresMidi = settingsfile::leadingNumber(heureCourante) >= 12;
    s.H = settingsfile::leadingNumber(s.apresMidi ? h2 : h1);
    return s;
}

Bascule decider(int Lc, double H, u8 arretAuto, u8 phase)
{
    // Written as !(H > 0) so that a NaN threshold also gives no switch.
    if (!(H > 0))
        return Bascule::Aucune;
    if (Lc > H)
        return arretAuto == 0 && phase == 5 ? Bascule::Arret : Bascule::Aucune;
    return arretAuto == 1 && phase == 0 ? Bascule::Redemarrage : Bascule::Aucune;
}

bool WriteLog() { return ajouterLigneHisto(MessageLog); }

void DebutFenetreLE1()
{
    M1.EtatOnOffLFC3 = kAllume;
    ligne("  Starting LE (Porte_ON)");
}

void FinFenetreLE1(bool avecLigne)
{
    M1.EtatOnOffLFC3 = 0;
    if (avecLigne)
        ligne("  Stop LE (Porte_OFF)");
}

bool optionLE1() { return softwareSettings().lfc2Sensor(0); }

void ControleLumiereLE1()
{
    if (!optionLE1())
        return;
    // Guarded pointers let the check further down skip the output when either object is gone after
    // the stop or restart.
    QPointer<RefLevelTrigLFC3> f = forms().get<RefLevelTrigLFC3>();
    QPointer<QObject> principale = mainView().host();
    const u8 phase = M1.PhaseLE[0];
    const Calcul c = calculer(mainView().cellText(0, RowCell::Lfc3), M1.CalLFC2[0], phase, PWLumiere);
    f->Label16->setText(QString::number(c.L));
    f->Label17->setText(QString::number(c.R));
    f->Label18->setText(QString::number(c.Diff));
    f->Label19->setText(QString::number(c.DiffNormeBrute));
    f->Label20->setText(QString::number(c.C));
    // PWLumiere is updated before the decision, so the next call's phase 6 or 7 keeps this value.
    PWLumiere = c.PWLumiere;

    const Seuil s = seuilEnVigueur(runner()->HeureCourante, f->Text1->text(), f->Text2->text());
    switch (decider(c.Lc, s.H, M1.ArretAutoLumiere[0], phase)) {
    case Bascule::Arret:
        stopLE(0, StopKind::LightControl);
        // Marking the auto-stop keeps decider from stopping again until a restart clears the mark.
        M1.ArretAutoLumiere[0] = 1;
        etiquetteEtat(s.apresMidi ? f->Label34 : f->Label33, "OFF", kRougeClair);
        break;
    case Bascule::Redemarrage:
        // One restart at a time: a second one during its wait would give a 1 over a stop
        // that came in that wait.
        if (RunControl *rc = runControl(); !rc || rc->starts().state(0) != StartUnit::State::Ended)
            break;
        // Its 1 goes with its read, once the start's checks pass; refused, nothing was given and
        // a later check tries again. A stop given during the restart's wait (the controller's
        // own too) stands: the restart is over, so none comes again, and none is shown or
        // logged, even when another start took the LE up since.
        runAndRead(0, [f, tour = runCommands().ticket(0), apresMidi = s.apresMidi](StartOutcome issue) {
            // A refused restart leaves the mark at 1, so the next tick below the threshold tries
            // again.
            if (issue == StartOutcome::Refused)
                return;
            // Clearing the mark lets the next rise above the threshold stop LE1 again.
            M1.ArretAutoLumiere[0] = 0;
            if (issue == StartOutcome::StoppedDuringWait || !runCommands().standsSince(tour) ||
                runCommands().operatorStartSince(tour))
                return;
            // The form may have closed while the start waited.
            if (f)
                etiquetteEtat(apresMidi ? f->Label34 : f->Label33, "ON", kVertClair);
            M1.EtatOnOffLFC3 = kAllume;
            ligne("  Starting LE (auto)");
        });
        break;
    case Bascule::Aucune:
        break;
    }
    if (!f || !principale)
        return;

    f->Label27->setText(QString::number(PWLumiere));
    // The main window's power text and slider follow only while LE1 is the selected LE.
    if (M1.IndexLESelect == 0)
        static_cast<QLabel *>(mainView().control(MainControl::PowerText))->setText(QString::number(PWLumiere));
    mainView().setCellText(0, RowCell::PowerIn, QString::number(PWLumiere));
    const int S = c.S;
    // S lies between 50 and 110, because pw is held between 500 and 1100, so the u8 keeps it
    // whole.
    M1.ConsignePWEnvoi[0] = u8(S);
    f->Label22->setText(QString::number(S));
    f->Label25->setText(QString::number(S * 10) + QStringLiteral(" We"));
    if (M1.IndexLESelect == 0)
        static_cast<QScrollBar *>(mainView().control(MainControl::PowerSlider))->setValue(S);
}

} // namespace lumiere
