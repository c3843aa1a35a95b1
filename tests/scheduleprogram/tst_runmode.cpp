// The row click of the main window and the run-mode items: selection, setpoint repair, the
// menu's marks and enabled items, what each item paints, opens and resets, the trace
// pane's "Stop LE".
#include "testruncommand.h"
#include "maintenance/korvaparameters.h"
#include "panepress.h"
#include "platform/colors.h"
#include "mainrunnerrig.h"
#include "schedule/stripediting.h"
#include "shell/tracepanes.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <span>

namespace {
// The orange the row click and the arming items paint on a row's name and mode labels; tests
// compare label background colours against it.
const QColor kOrange = vbColor(vb::Orange);

// Writes the seven enabled flags from runModeMenuState as a 0/1 string in array order, so it can
// be compared character for character with menuBits for the same seven items.
QString bits(const std::array<bool, 7> &b)
{
    QString s;
    for (bool v : b)
        s += v ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Reads one state of the seven run-mode actions through the member-function pointer, in the order
// Normal, Symmetric, Asymmetric, Planning, Stop, Start All LE, Stop All LE; with only Normal
// checked, &QAction::isChecked gives "1000000".
QString menuBits(Log *log, bool (QAction::*etat)() const)
{
    QString s;
    for (QAction *a : {log->MListeNormal, log->MListeSymetrique, log->MListeAsymetrique, log->MListePlanning,
                       log->MListeStop, log->MListeStartAllLE, log->MListeStopAllLE})
        s += (a->*etat)() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// The schedule state of LE index k that the items write, by name.
QMap<QString, int> etat(std::size_t k)
{
    // Keyed by name so that a failed QCOMPARE of two maps shows which value moved; ConsigneLue
    // reads only the diagonal cell [k][k], and the last three entries are single values, not
    // per-LE arrays.
    return {
        {"CdeMarcheLE", M1.CdeMarcheLE[k]},
        {"DureeDemandee", M1.DureeDemandee[k]},
        {"OpDureeAffichage", M1.OpDureeAffichage[k]},
        {"OpDureeLancee", M1.OpDureeLancee[k]},
        {"DureeToutes", M1.DureeToutes[k]},
        {"TraceDemarree", M1.TraceDemarree[k]},
        {"TraceDebutX", M1.TraceDebutX[k]},
        {"NbRestart", M1.NbRestart[k]},
        {"AttenteRestart", M1.AttenteRestart[k]},
        {"LEDureeActive", M1.LEDureeActive[k]},
        {"SurveillanceSym", M1.SurveillanceSym[k]},
        {"SymFige", M1.SymFige[k]},
        {"SymEnMinutes", M1.SymEnMinutes[k]},
        {"ProgressionSymX", M1.ProgressionSymX[k]},
        {"DemiCycleSym", M1.DemiCycleSym[k]},
        {"CyclesEffectues", M1.CyclesEffectues[k]},
        {"SurveillanceAsym", M1.SurveillanceAsym[k]},
        {"ArretAutoLumiere", M1.ArretAutoLumiere[k]},
        {"AttenteRestartAsym", M1.AttenteRestartAsym[k]},
        {"NbRestartAsym", M1.NbRestartAsym[k]},
        {"AsymInitialise", M1.AsymInitialise[k]},
        {"AsymFenetreDemarree", M1.AsymFenetreDemarree[k]},
        {"AsymActif", M1.AsymActif[k]},
        {"ConsigneLue", M1.ConsigneLue[k][k]},
        {"SurveillancePlan", M1.SurveillancePlan[k]},
        {"NbRestartPlan", M1.NbRestartPlan[k]},
        {"PlanInitialise", M1.PlanInitialise[k]},
        {"PlanFenetreDemarree", M1.PlanFenetreDemarree[k]},
        {"PlanActif", M1.PlanActif[k]},
        {"SecondesRepos", M1.SecondesRepos[k]},
        {"TracesMinuitFaites", M1.TracesMinuitFaites},
        {"LEDuree", M1.LEDuree},
        {"DemarrageToutesEnCours", M1.DemarrageToutesEnCours},
    };
}

// Every value of the state above set to 7, so that any write shows.
void salir(std::size_t k)
{
    // Writes only index k of each array, so the other LEs keep their values; 7 is a value none of
    // the expected changes use, so every write by an item shows up as a difference.
    for (std::span<u8> a : std::initializer_list<std::span<u8>>{
             TestRunCommand::cells(), M1.DureeDemandee, M1.OpDureeAffichage, M1.OpDureeLancee, M1.DureeToutes, M1.TraceDemarree,
             M1.NbRestart, M1.LEDureeActive, M1.SurveillanceSym, M1.SymFige, M1.SymEnMinutes, M1.SurveillanceAsym,
             M1.ArretAutoLumiere, M1.NbRestartAsym, M1.AsymInitialise, M1.AsymFenetreDemarree, M1.AsymActif,
             M1.SurveillancePlan, M1.NbRestartPlan, M1.PlanInitialise, M1.PlanFenetreDemarree, M1.PlanActif,
             M1.SecondesRepos})
        a[k] = 7;
    // The i32 arrays get their own list because a span's element type must match the array it
    // views.
    for (std::span<i32> a : std::initializer_list<std::span<i32>>{M1.TraceDebutX, M1.AttenteRestart, M1.ProgressionSymX,
                                                                  M1.CyclesEffectues, M1.AttenteRestartAsym})
        a[k] = 7;
    // These two are in neither list, so they are set one by one; for ConsigneLue only the diagonal
    // cell that etat reads.
    M1.DemiCycleSym[k] = 7;
    M1.ConsigneLue[k][k] = 7;
    // The chained assignment sets the three single values to 7 in one statement.
    M1.TracesMinuitFaites = M1.LEDuree = M1.DemarrageToutesEnCours = 7;
}

// "A=0 B=1": the values that change.
QMap<QString, int> attendu(QMap<QString, int> avant, const QString &changes)
{
    // Splits on spaces, skipping empty parts, and overwrites each named key; with avant all 7,
    // "DureeToutes=0" returns the same map with DureeToutes at 0. A misspelt name adds a new key,
    // so the comparison with etat fails instead of passing.
    for (const QString &c : changes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = c.split(QLatin1Char('='));
        avant[kv[0]] = kv[1].toInt();
    }
    return avant;
}
} // namespace

// Covers the click on a row's label in the main window: selection, the run-mode menu's marks and
// enabled items, and the setpoint file it repairs.
class RowClickTest : public QObject {
    Q_OBJECT
private slots:
    // mode is the ModeLE column set before the click; checked and enabled are in menuBits order.
    // Normal enables only itself and Stop ("1000100"), while no mode, Stop and collective stop
    // leave all seven enabled.
    void selectsAndPreparesTheMenu_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("no mode") << 0 << "0000000" << "1111111";
        QTest::newRow("Normal") << 1 << "1000000" << "1000100";
        QTest::newRow("Symmetric") << 2 << "0100000" << "0100100";
        QTest::newRow("Asymmetric") << 3 << "0010000" << "0010100";
        QTest::newRow("Planning") << 4 << "0001000" << "0001100";
        QTest::newRow("Stop") << 5 << "0000100" << "1111111";
        QTest::newRow("collective start") << 6 << "0000010" << "0000011";
        QTest::newRow("collective stop") << 7 << "0000001" << "1111111";
    }
    void selectsAndPreparesTheMenu()
    {
        QFETCH(int, mode);
        QFETCH(QString, checked);
        QFETCH(QString, enabled);
        MainRunModeRig rig;
        const int i = 2;
        // Mode 0 writes 0 into column 0, so the row has no mode set at all.
        M1.ModeLE[i][std::size_t(mode)] = mode == 0 ? 0 : 1;
        // Marks left by another row are cleared.
        for (QAction *a : rig.log->mnuMListe->actions()) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        // The alarm flag and one parameter label are given non-default values so the resets made
        // by the click can be seen.
        M1.AlarmeSHTPCVue = 1;
        KorvaParameters *k = forms().get<KorvaParameters>();
        k->Label59[40]->setText(QStringLiteral("17"));
        // Row index 2 with button 2: the right button selects and prepares the menu without
        // opening it.
        rig.log->Label26_MouseDown(i, 2);

        QCOMPARE(menuBits(rig.log, &QAction::isChecked), checked);
        // Only the item with the mark shows a box: an unchecked one draws none.
        QCOMPARE(menuBits(rig.log, &QAction::isCheckable), checked);
        QCOMPARE(menuBits(rig.log, &QAction::isEnabled), enabled);
        // runModeMenuState computed from the same ModeLE row must agree with the enabled actions.
        QCOMPARE(bits(runModeMenuState(M1.ModeLE[i]).enabled), enabled);
        // NumLESel is one-based and IndexLESelect zero-based: row index 2 gives 3 and 2.
        QCOMPARE(M1.NumLESel, i16(3));
        QCOMPARE(M1.IndexLESelect, u8(2));
        QCOMPARE(rig.log->Label66->text(), QStringLiteral("Selected LE = 3"));
        QCOMPARE(k->Label64->text(), QStringLiteral("Selected LE : 3"));
        // Labels 32 to 63 are all reset to "0", including label 40 set to "17" above.
        for (int p = 32; p < 64; ++p)
            QCOMPARE(k->Label59[std::size_t(p)]->text(), QStringLiteral("0"));
        QCOMPARE(M1.AlarmeSHTPCVue, u8(0));
        QCOMPARE(backColor(rig.log->Label26[i]), kOrange);
        // The click starts Timer64 with a one-second interval.
        QVERIFY(rig.log->Timer64.isActive());
        QCOMPARE(rig.log->Timer64.interval(), 1000);
        // Each of the eight rows gets the flag, not only the clicked one.
        for (std::size_t j = 0; j < 8; ++j)
            QCOMPARE(M1.GarderCouleurLigne[j], u8(1));
    }

    // Any button selects; only the left button alone opens the menu.
    void onlyTheLeftButtonOpensTheMenu_data()
    {
        // Button values 1, 2 and 4; only 1 alone is expected to open the menu.
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("menu");
        QTest::newRow("left") << 1 << true;
        QTest::newRow("right") << 2 << false;
        QTest::newRow("middle") << 4 << false;
    }
    void onlyTheLeftButtonOpensTheMenu()
    {
        QFETCH(int, button);
        QFETCH(bool, menu);
        MainRunModeRig rig;
        // Counts aboutToShow signals, i.e. how many times the menu was about to open.
        QSignalSpy shown(rig.log->mnuMListe, &QMenu::aboutToShow);
        rig.log->Label26_MouseDown(6, button);
        QCOMPARE(shown.count(), menu ? 1 : 0);
        // Row index 6 is selected as LE 7 whichever button was used.
        QCOMPARE(M1.NumLESel, i16(7));
        // Closes any menu the left click opened so it does not stay up after the test.
        rig.log->mnuMListe->close();
    }

    // A setpoint file that cannot be written is told once, not at every row click, until it
    // has been written again.
    void unwritableSetpointFileIsToldOnce()
    {
        MainRunModeRig rig;
        const QString fichier = datafolder::localFile(QStringLiteral("ConsignePW2.ini"));
        QFile::remove(fichier);
        // A folder at the file's path makes writing the file fail.
        QVERIFY(QDir().mkpath(fichier)); // a folder where the file should be
        // Counts the List4 lines that name the setpoint file, one per reported failure.
        auto errors = [&rig] {
            int n = 0;
            for (int r = 0; r < rig.log->List4->count(); ++r)
                n += rig.log->List4->item(r)->text().contains(QStringLiteral("ConsignePW2.ini")) ? 1 : 0;
            return n;
        };
        // Two clicks on a failing file must give a single line, checked next.
        rig.log->Label26_MouseDown(0, 2);
        rig.log->Label26_MouseDown(1, 2);
        QCOMPARE(errors(), 1);
        // With the folder gone the next click can write the file, and the test expects no new
        // line.
        QVERIFY(QDir(fichier).removeRecursively());
        rig.log->Label26_MouseDown(2, 2);
        QCOMPARE(errors(), 1);
        // Removing the file succeeds only if that click wrote it.
        QVERIFY(QFile::remove(fichier)); // written by that click
        QVERIFY(QDir().mkpath(fichier));
        // A fresh failure after a successful write is reported again, giving two lines.
        rig.log->Label26_MouseDown(3, 2);
        QCOMPARE(errors(), 2);
    }

    // Setpoints below 50 are raised in the file; a line that does not read counts 50; the
    // slider shows at most 130 while the file keeps more.
    void repairsTheSetpointFile_data()
    {
        // row is the clicked row; slider the scrollbar value expected for that row's setpoint.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("slider");
        QTest::newRow("LE1 (30)") << 0 << 50;
        QTest::newRow("LE4 (130)") << 3 << 130;
        QTest::newRow("LE6 (200)") << 5 << 130;
        QTest::newRow("LE7 (unreadable)") << 6 << 50;
    }
    void repairsTheSetpointFile()
    {
        QFETCH(int, row);
        QFETCH(int, slider);
        MainRunModeRig rig;
        // Eight lines, one per LE: 30 and 49 are raised to 50, "abc" counts 50, 200 stays as
        // written.
        MainRunModeRig::ecrire("ConsignePW2.ini", {" 30 ", " 49 ", " 50 ", " 130 ", " 51 ", " 200 ", "abc", " 60 "});
        // The slider starts at 90 so that the value set by the click can be seen.
        rig.log->VScroll1->setValue(90);
        rig.log->Label26_MouseDown(row, 2);
        QFile f(datafolder::localFile(QStringLiteral("ConsignePW2.ini")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The whole file is rewritten, keeping the spaces around each value and ending every line
        // with CRLF.
        QCOMPARE(f.readAll(), QByteArray(" 50 \r\n 50 \r\n 50 \r\n 130 \r\n 51 \r\n 200 \r\n 50 \r\n 60 \r\n"));
        QStringList pwr;
        for (const QLabel *l : rig.log->Label15)
            pwr << l->text();
        // Each Label15 shows the setpoint times ten: 50 gives "500", 200 gives "2000".
        QCOMPARE(pwr, (QStringList{"500", "500", "500", "1300", "510", "2000", "500", "600"}));
        // The stored setpoint keeps 200 while the slider for that row stops at 130.
        QCOMPARE(M1.ConsignePW[5], i16(200));
        QCOMPARE(rig.log->VScroll1->value(), slider);
    }
};
ORBELA_TEST(RowClickTest)

class RunModeItemTest : public QObject {
    Q_OBJECT
private slots:
    void itemPaintsOpensAndResets_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("armedAt"); // name and mode label orange
        QTest::addColumn<bool>("bandeGrise");
        QTest::addColumn<bool>("minuteArretee");
        QTest::addColumn<bool>("ouverture"); // opening step armed
        QTest::addColumn<bool>("montree");
        QTest::addColumn<bool>("selection"); // Label41 set
        QTest::addColumn<QString>("changes");
        QTest::addColumn<bool>("paneHidden"); // the Symmetric settings panel hidden
        QTest::addColumn<bool>("startFace"); // the Start button back to the button face
        QTest::addColumn<bool>("grille"); // the trace grid redrawn
        // The caption Normal gives; the other modes' captions are written in their own rows.
        const QString normal = " Selection LE-3 (Normal)";
        // The two single values each arming item resets; Symmetric, Asymmetric and Planning rows
        // do not list them.
        const QString singles = "LEDuree=0 DemarrageToutesEnCours=0";
        QTest::newRow("Normal, phase 0")
            << 1 << 0 << normal << true << true << true << true << true << true
            << "CdeMarcheLE=0 DureeDemandee=1 OpDureeAffichage=0 OpDureeLancee=0 DureeToutes=0 TraceDemarree=0 "
               "TraceDebutX=0 NbRestart=0 AttenteRestart=0 LEDureeActive=0 NbRestartPlan=0 " +
                   singles << true << false << true;
        // Normal in phase 5 changes only the single values: the running LE keeps its per-LE state.
        QTest::newRow("Normal, phase 5") << 1 << 5 << normal << true << false << false << true << true << false
                                         << singles << false << false << true;
        QTest::newRow("Symmetric, phase 0")
            << 2 << 0 << " Selection LE-3 (Symétrique)" << true << false << true << true << true << true
            << "DureeDemandee=1 OpDureeAffichage=0 OpDureeLancee=0 DureeToutes=0 NbRestart=0 "
               "SurveillanceSym=1 SymFige=0 "
               "SymEnMinutes=0 ProgressionSymX=0 DemiCycleSym=0 CyclesEffectues=0" << false << false << true;
        // Symmetric in phase 5 changes only DureeToutes and leaves the minute timer running.
        QTest::newRow("Symmetric, phase 5") << 2 << 5 << " Selection LE-3 (Symétrique)" << false << false << false
                                            << true << true << false << "DureeToutes=0" << false << false << true;
        QTest::newRow("Asymmetric, phase 0")
            << 3 << 0 << " Selection LE-3 (Asymétrique)" << true << true << false << true << true << true
            << "CdeMarcheLE=0 DureeDemandee=1 OpDureeAffichage=0 OpDureeLancee=0 DureeToutes=0 "
               "SymFige=0 SurveillanceAsym=1 "
               "ArretAutoLumiere=0 AttenteRestartAsym=0 NbRestartAsym=0 AsymInitialise=0 AsymFenetreDemarree=0 "
               "AsymActif=0 ConsigneLue=0" << true << false << true;
        QTest::newRow("Asymmetric, phase 5") << 3 << 5 << " Selection LE-3 (Asymétrique)" << false << false << false
                                             << true << true << false << "DureeToutes=0 ArretAutoLumiere=0" << false << false
                                             << false;
        QTest::newRow("Planning, phase 0")
            << 4 << 0 << " Selection LE-3 (Planing)" << true << true << false << true << true << true
            << "CdeMarcheLE=0 DureeDemandee=1 OpDureeAffichage=0 OpDureeLancee=0 DureeToutes=0 AttenteRestart=0 "
               "SurveillancePlan=1 NbRestartPlan=0 PlanInitialise=0 PlanFenetreDemarree=0 PlanActif=0" << true << false << true;
        QTest::newRow("Planning, phase 5") << 4 << 5 << " Selection LE-3 (Planing)" << false << false << false
                                           << false << false << false << "DureeToutes=0" << false << false << false;
        // The Stop item's 2 waits for the line that is away.
        const QString stop = "CdeMarcheLE=2 DureeDemandee=0 OpDureeAffichage=0 OpDureeLancee=0 DureeToutes=0 "
                             "AttenteRestart=0 LEDureeActive=0 SurveillanceSym=0 SurveillanceAsym=0 AsymActif=0 "
                             "SurveillancePlan=0 PlanActif=0 SecondesRepos=0 ArretAutoLumiere=0";
        // Stop keeps the window caption, leaves the opening step off and the name in button face,
        // yet clears the Symmetric minute timer and redraws the grid in either phase.
        QTest::newRow("Stop, phase 0") << 5 << 0 << "unchanged" << false << false << true << false << true << true
                                       << stop << false << true << true;
        QTest::newRow("Stop, phase 5") << 5 << 5 << "unchanged" << false << false << true << false << true << true
                                       << stop << false << true << true;
    }
    void itemPaintsOpensAndResets()
    {
        QFETCH(int, mode);
        QFETCH(int, phase);
        QFETCH(QString, caption);
        QFETCH(bool, armedAt);
        QFETCH(bool, bandeGrise);
        QFETCH(bool, minuteArretee);
        QFETCH(bool, ouverture);
        QFETCH(bool, montree);
        QFETCH(bool, selection);
        QFETCH(QString, changes);
        QFETCH(bool, paneHidden);
        QFETCH(bool, startFace);
        QFETCH(bool, grille);
        MainRunModeRig rig;
        const int k = 2;
        SelectionStart *s = rig.s;
        const SelectionStart::Ligne l = s->ligne(k);
        M1.NumLESel = k + 1;
        M1.PhaseLE[k] = u8(phase);
        // Columns 1 and 8 are set so the test can see the item clear column 1 and keep column 8.
        M1.ModeLE[k][1] = M1.ModeLE[k][8] = 1;
        salir(k);
        const QMap<QString, int> avant = etat(k);
        s->setWindowTitle(QStringLiteral("unchanged"));
        s->Label41->setText(QStringLiteral("before"));
        const QColor cyan = vbColor(vb::Cyan);
        setBackColor(l.nom, cyan);
        setBackColor(l.mode, cyan);
        // The mode label reads "Sym" before the click and still does after it.
        l.mode->setText(QStringLiteral("Sym"));
        l.bande->setBackColor(vb::White);
        // A running 2000 ms timer shows whether the item stops it or resets its interval.
        l.minuteSym->setInterval(2000);
        l.minuteSym->start();
        // ConfigSym first, so paneHidden tells whether the item hides the Symmetric panel.
        s->ConfigSym();
        setBackColor(l.start, cyan);
        Picture *traces = tracePanes().picture();
        QVERIFY(traces);
        // The trace pane is filled black so that a redrawn grid line reads white.
        traces->box(0, 0, panes::kWidth, panes::kHeight, vb::Black, true);

        // The argument is the item number: 1 Normal, 2 Symmetric, 3 Asymmetric, 4 Planning, 5
        // Stop.
        MListeMode_Click(mode);

        QCOMPARE(s->Text1->isHidden(), paneHidden);
        QCOMPARE(backColor(l.start), startFace ? kButtonFace : cyan);
        QCOMPARE(traces->point(100, 2107) == 0xFFFFFF, grille); // the grid's horizontal line

        QCOMPARE(etat(k), attendu(avant, changes));
        // Afterwards only the chosen item's column and column 8 are set.
        for (std::size_t m = 0; m < 9; ++m)
            QCOMPARE(int(M1.ModeLE[k][m]), int(m == std::size_t(mode) || m == 8));
        QCOMPARE(s->windowTitle(), caption);
        // Stop always paints button face; the other items paint orange when armedAt holds,
        // otherwise the cyan set above stays.
        const QColor nom = mode == 5 ? kButtonFace : armedAt ? kOrange : cyan;
        QCOMPARE(backColor(l.nom), nom);
        QCOMPARE(backColor(l.mode), nom);
        QCOMPARE(l.mode->text(), QStringLiteral("Sym")); // the opening step writes it
        QCOMPARE(l.bande->backColor(), bandeGrise ? 0xE0E0E0u : 0xFFFFFFu);
        QCOMPARE(l.minuteSym->isActive(), !minuteArretee);
        // Only Symmetric in phase 0 gives the minute timer 60000 ms, one minute; every other row
        // keeps the 2000 set above.
        QCOMPARE(l.minuteSym->interval(), mode == 2 && phase == 0 ? 60000 : 2000);
        QCOMPARE(s->Timer1.isActive(), ouverture);
        // Timer2 is expected running after every item.
        QVERIFY(s->Timer2.isActive());
        QCOMPARE(s->isVisible(), montree);
        QCOMPARE(s->Label41->text(), selection ? QStringLiteral("Sélection en cours :  LE-3") : QStringLiteral("before"));
        // The Stop item stops last, through the stop routine: the port is closed here; its box
        // comes once the item's work is over.
        QCoreApplication::processEvents();
        // The port being closed, Stop's routine shows "COMx unactivated"; no other item shows a
        // box.
        QCOMPARE(rig.env->dialogs.texts(), mode == 5 ? QStringList{"COMx unactivated"} : QStringList{});
    }

    // Symmetric at rest, with the settings panel hidden: the cycle box comes with its caption
    // and its colour mark, not alone.
    void symmetricShowsTheCycleBoxOnItsRow()
    {
        MainRunModeRig rig;
        SelectionStart *s = rig.s;
        // ConfigNormal first leaves the Symmetric panel hidden, so the test sees the item bring it
        // back.
        s->ConfigNormal();
        M1.NumLESel = 3;
        M1.PhaseLE[2] = 0;
        MListeMode_Click(2);
        QVERIFY(!s->Text1->isHidden());
        QVERIFY(s->Text1->isEnabled());
        QVERIFY(!s->Label35->isHidden());
        QCOMPARE(s->Label35->text(), QStringLiteral("Nombre de cycle max :"));
        QVERIFY(!s->Label106->isHidden());
        // The colour mark next to the caption is green.
        QCOMPARE(backColor(s->Label106), vbColor(vb::Green));
    }

    // The count in the cycle box stays through the press on the strip that fixes the cycle:
    // the 1 the box shows when the item is chosen, or what the operator typed into it.
    void cycleCountStaysThroughThePress_data()
    {
        // typed is what the operator keys into the cycle box; shown is what it must read after the
        // press.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing typed") << "" << "1";
        QTest::newRow("25 typed") << "25" << "25";
    }
    void cycleCountStaysThroughThePress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        MainRunModeRig rig;
        SelectionStart *s = rig.s;
        M1.NumLESel = 3;
        // Both the one-based and the zero-based selection point at row 2.
        M1.IndexLESelect = 2;
        M1.PhaseLE[2] = 0;
        MListeMode_Click(2);
        // Choosing Symmetric puts 1 in the cycle box.
        QCOMPARE(s->Text1->text(), QStringLiteral("1"));
        if (!typed.isEmpty()) {
            // Selecting all first makes the typed text replace the 1 instead of adding to it.
            s->Text1->selectAll();
            QTest::keyClicks(s->Text1, typed);
        }
        // A press at x 2400 on row 2's strip, then the click, fixes the cycle; NbCyclesMax[2]
        // takes the box's text.
        Bande_MouseDown(2, 1, 0, 2400);
        Bande_Click(2);
        QCOMPARE(s->Text1->text(), shown);
        QCOMPARE(M1.NbCyclesMax[2], shown);
    }

    // A mode item in phase 0 restarts the LE's trace pane; Stop clears the wait bar.
    void tracePaneAndWaitBar()
    {
        MainRunModeRig rig;
        // LE 5 is index 4; its phase is 0, so Normal restarts its trace pane: LEEcran 4 and
        // PosTrace back to 1.
        M1.NumLESel = 5;
        M1.PosTrace[4] = 120;
        M1.LEEcran = 0;
        MListeMode_Click(1);
        QCOMPARE(M1.LEEcran, u8(4));
        QCOMPARE(M1.PosTrace[4], 1);

        Picture *bar = rig.log->Picture15;
        bar->show();
        // The bar is painted green with a width of 800 so Stop's clearing shows: hidden, grey and
        // width 0.
        bar->box(0, 0, 800, 615, vb::Green, true);
        M1.LargeurAttente = 800;
        M1.NumLESel = 1;
        // Stop for LE1 sets EtatOnOffLFC3 from 128 back to 0.
        M1.EtatOnOffLFC3 = 128;
        MListeMode_Click(5);
        QVERIFY(!bar->isVisible());
        QCOMPARE(bar->point(400, 300), int(vb::Grey));
        QCOMPARE(M1.LargeurAttente, 0);
        QCOMPARE(M1.EtatOnOffLFC3, u8(0));
    }

    // Asymmetric for LE1 at rest puts the LFC-3 window in its narrow form.
    void asymmetricNarrowsTheLfc3Window()
    {
        MainRunModeRig rig;
        int narrowed = 0;
        // The hook counts how many times the narrowing is asked for.
        runModeHooks().narrowRefLevelTrigLFC3 = [&narrowed] { ++narrowed; };
        M1.PanneauLFC3Ouvert = 1;
        M1.NumLESel = 2;
        // Asymmetric for LE2 leaves the LFC-3 window as it is.
        MListeMode_Click(3);
        QCOMPARE(narrowed, 0);
        M1.NumLESel = 1;
        // For LE1 it is narrowed once and the open-panel flag cleared.
        MListeMode_Click(3);
        QCOMPARE(narrowed, 1);
        QCOMPARE(M1.PanneauLFC3Ouvert, u8(0));
    }

    // "Stop LE" of a pane ends the LE's schedule as Stop does, so neither the restart
    // watchdog nor a later half cycle starts it again; it shows and logs nothing.
    void paneStopLEEndsTheSchedule()
    {
        MainRunModeRig rig;
        const int k = 5;
        const SelectionStart::Ligne l = rig.s->ligne(k);
        M1.PhaseLE[k] = 5;
        M1.ModeLE[k][2] = 1;
        salir(k);
        const QMap<QString, int> avant = etat(k);
        setBackColor(l.nom, kOrange);
        l.minuteSym->start();
        pressPane(k);
        // The pane's "Stop LE" resets the same values as Stop except OpDureeAffichage and
        // OpDureeLancee, which keep 7.
        rig.log->mnuStopLEx->trigger();
        QCOMPARE(etat(k), attendu(avant, "CdeMarcheLE=2 DureeDemandee=0 AttenteRestart=0 LEDureeActive=0 "
                                         "SurveillanceSym=0 SurveillanceAsym=0 AsymActif=0 SurveillancePlan=0 "
                                         "PlanActif=0 SecondesRepos=0 DureeToutes=0 ArretAutoLumiere=0"));
        // Only column 5, Stop's, stays set; unlike the Stop item, column 8 is cleared too.
        for (std::size_t m = 0; m < 9; ++m)
            QCOMPARE(int(M1.ModeLE[k][m]), int(m == 5));
        QVERIFY(!l.minuteSym->isActive());
        // The name label stays orange, whereas the Stop item paints it button face.
        QCOMPARE(backColor(l.nom), kOrange);
        QVERIFY(!rig.s->isVisible());
        QVERIFY(rig.env->dialogs.calls.isEmpty());
        // No box, no history line and the window stays hidden.
        QVERIFY(rig.histo().isEmpty());
    }
};
ORBELA_TEST(RunModeItemTest)
#include "tst_runmode.moc"
