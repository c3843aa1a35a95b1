// Mouse editing of the day strips: the Symmetric cycle picked by a move and fixed by a
// press, the minute mode, the Asymmetric and Planning defaults, the grab and the drag of
// the window edges, the release and the click.
#include "platform/colors.h"
#include "printedlabel.h"
#include "runmoderig.h"
#include "schedule/daystrip.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/stripediting.h"
#include "windows/colours.h"
#include "testmain.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {
constexpr int kBleuFonce = 0x800000; // the schedule's square wave
const QColor kUniteMinutes = vbColor(0x8080FF);

// The strip of LE index i in a mode, as the opening step and the items leave it.
SelectionStart::Ligne enMode(RunModeRig &rig, int i, const char *mode, bool armedAt = true)
{
    const SelectionStart::Ligne l = rig.s->ligne(i);
    l.mode->setText(QString::fromLatin1(mode));
    setBackColor(l.nom, armedAt ? vbColor(vb::Orange) : kButtonFace);
    l.bande->setBackColor(0xE0E0E0);
    return l;
}

Qt::CursorShape pointeur(const RunModeRig &rig) { return rig.s->cursor().shape(); }

void bordsPlan(int i, std::array<int, 4> t)
{
    for (std::size_t e = 0; e < 4; ++e)
        M1.PlanBords[e][std::size_t(i)] = t[e];
    M1.PlanInitialise[std::size_t(i)] = 1;
}
} // namespace

class StripEditingTest : public QObject {
    Q_OBJECT
private slots:
    // A move picks the nearest whole hour (a half rounded up), at least 1 h; in the minute
    // mode the half cycle in minutes, 2 to 15.
    void moveAlongASymmetricStripPicksTheCycle_data()
    {
        QTest::addColumn<bool>("minutes");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("duree");
        QTest::addColumn<QString>("label20");
        QTest::addColumn<QString>("label21");
        // Beside the marker: the hours, or the whole cycle's minutes; none past the strip's end.
        QTest::addColumn<QString>("marque");
        QTest::newRow("100 picks 1 h") << false << 100 << 1 << "30" << "1" << "1 h";
        QTest::newRow("719 picks 1 h") << false << 719 << 1 << "30" << "1" << "1 h";
        QTest::newRow("720 picks 2 h") << false << 720 << 2 << "60" << "2" << "2 h";
        QTest::newRow("11400 picks 24 h") << false << 11400 << 24 << "720" << "24" << "";
        QTest::newRow("minutes: 400 picks 2") << true << 400 << 2 << "2" << "4" << "4 min";
        QTest::newRow("minutes: 3360 picks 7") << true << 3360 << 7 << "7" << "14" << "14 min";
        QTest::newRow("minutes: 9000 picks 15") << true << 9000 << 15 << "15" << "30" << "30 min";
    }
    void moveAlongASymmetricStripPicksTheCycle()
    {
        QFETCH(bool, minutes);
        QFETCH(int, x);
        QFETCH(int, duree);
        QFETCH(QString, label20);
        QFETCH(QString, label21);
        QFETCH(QString, marque);
        RunModeRig rig;
        const int i = 3;
        const SelectionStart::Ligne l = enMode(rig, i, "Sym");
        M1.SymEnMinutes[i] = minutes ? 1 : 0;
        Bande_MouseMove(i, 0, 0, x);
        QCOMPARE(int(M1.DureeCycleSym[i]), duree);
        QCOMPARE(M1.DureeDemiCycle[i], duree * 30);
        QCOMPARE(M1.SymCycleX[i], duree * 480 - 16);
        QCOMPARE(rig.s->Label20->text(), label20);
        QCOMPARE(rig.s->Label21->text(), label21);
        QCOMPARE(rig.s->Label33->text(), minutes ? QStringLiteral(" Minutes") : QStringLiteral(" Heure(s)"));
        QCOMPARE(backColor(rig.s->Label34), minutes ? kUniteMinutes : kButtonFace);
        QCOMPARE(rig.s->Timer2.isActive(), minutes);
        QCOMPARE(l.bande->point(M1.SymCycleX[i], 300), int(vb::Black)); // the marker's line
        QCOMPARE(l.bande->point(M1.SymCycleX[i] - 60, 100), int(vb::Black)); // its box
        QCOMPARE(l.bande->point(M1.SymCycleX[i] / 4, 300), 0xE0E0E0);
        if (!marque.isEmpty())
            QVERIFY2(labelAt(l.bande, marque, M1.SymCycleX[i] + 66, daystrip::kEtiquetteY), qPrintable(marque));
        QCOMPARE(pointeur(rig), Qt::SizeHorCursor);
        QCOMPARE(M1.SymFige[i], u8(0));
    }

    // A press fixes the cycle where it is; in the minute mode with the move's limits, so
    // the marker shows the cycle that runs.
    void pressFixesTheCycle_data()
    {
        QTest::addColumn<bool>("minutes");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("duree");
        QTest::newRow("hours: below 240 fixes 0 h") << false << 200 << 0;
        QTest::newRow("hours: 3000 fixes 6 h") << false << 3000 << 6;
        QTest::newRow("minutes: 300 fixes 2") << true << 300 << 2;
        QTest::newRow("minutes: 7440 fixes 15") << true << 7440 << 15;
    }
    void pressFixesTheCycle()
    {
        QFETCH(bool, minutes);
        QFETCH(int, x);
        QFETCH(int, duree);
        RunModeRig rig;
        const int i = 1;
        enMode(rig, i, "Sym");
        M1.SymEnMinutes[i] = minutes ? 1 : 0;
        Bande_MouseMove(i, 0, 0, x);
        const int halfCycle = M1.DureeDemiCycle[i];
        Bande_MouseDown(i, 1, 0, x);
        QCOMPARE(int(M1.DureeCycleSym[i]), duree);
        QCOMPARE(M1.SymCycleX[i], duree * 480 - 16);
        QCOMPARE(M1.SymFige[i], u8(1));
        QCOMPARE(M1.DureeDemiCycle[i], halfCycle);
        if (minutes)
            QCOMPARE(M1.DureeDemiCycle[i], duree * 30);
        QCOMPARE(rig.s->Label41->text(), QStringLiteral("Sélection en cours :  LE-2"));
        QCOMPARE(M1.LEDuree, u8(1));
        // Fixed: moves pick nothing more, a press shows the running schedule's figures.
        Bande_MouseMove(i, 0, 0, 9000);
        QCOMPARE(int(M1.DureeCycleSym[i]), duree);
        M1.CyclesEffectues[i] = 4;
        M1.PasCurseur[i] = 64;
        M1.DateDebutSym[i] = QStringLiteral("03/07/2026");
        M1.HeureDebutSym[i] = QStringLiteral("14:05:09");
        Bande_MouseDown(i, 1, 0, 100);
        QCOMPARE(int(M1.DureeCycleSym[i]), duree);
        QCOMPARE(rig.s->Label32->text(), QStringLiteral("4"));
        QCOMPARE(rig.s->Label25->text(), QStringLiteral("64"));
        QCOMPARE(rig.s->Label22->text(), QStringLiteral("03/07/2026"));
        QCOMPARE(rig.s->Label30->text(), QStringLiteral("14:05:09"));
    }

    // The right button fixes an unfixed cycle first, then opens the strip's pop-up menu.
    void rightPressFixesThenOpensTheMenu()
    {
        RunModeRig rig;
        enMode(rig, 4, "Sym");
        M1.IndexLESelect = 0;
        QSignalSpy shown(rig.s->mnu3Liste, &QMenu::aboutToShow);
        Bande_MouseDown(4, 2, 0, 1500);
        QCOMPARE(M1.SymFige[4], u8(1));
        QCOMPARE(int(M1.DureeCycleSym[4]), 3);
        QCOMPARE(M1.IndexLESelect, u8(4));
        QCOMPARE(shown.count(), 1);
        rig.s->mnu3Liste->close();
    }

    // Shift alone turns a Symmetric LE's cycles into minutes, fixed or running; LE1 tests
    // its mode label, the others the run-mode matrix.
    void shiftSwitchesToMinutes_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("matrice");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("minutes");
        QTest::newRow("LE1 Sym label, Shift") << 0 << "Sym" << false << 1 << true;
        QTest::newRow("LE1 Sym in the matrix only") << 0 << "Normal" << true << 1 << false;
        QTest::newRow("LE3 Sym in the matrix, Shift") << 2 << "" << true << 1 << true;
        QTest::newRow("LE3 Sym label only") << 2 << "Sym" << false << 1 << false;
        QTest::newRow("LE3 Shift with Ctrl") << 2 << "Sym" << true << 3 << false;
        QTest::newRow("LE3 Shift with Alt") << 2 << "Sym" << true << 5 << false;
    }
    void shiftSwitchesToMinutes()
    {
        QFETCH(int, le);
        QFETCH(QString, label);
        QFETCH(bool, matrice);
        QFETCH(int, shift);
        QFETCH(bool, minutes);
        RunModeRig rig;
        const SelectionStart::Ligne l = enMode(rig, le, "");
        l.mode->setText(label);
        M1.ModeLE[le][2] = matrice ? 1 : 0;
        M1.SymFige[le] = 1;
        l.minuteSym->start();
        Bande_MouseMove(le, 0, shift, 5000);
        QCOMPARE(M1.SymEnMinutes[le], u8(minutes));
        QCOMPARE(l.minuteSym->interval(), minutes ? 2000 : 60000);
        QCOMPARE(l.bande->backColor(), minutes ? 0xFFFFFFu : 0xE0E0E0u);
        QVERIFY(l.minuteSym->isActive());
    }

    // Grab distance: less than 80 twips; of two edges in reach, the first.
    void grabTest_data()
    {
        QTest::addColumn<int>("t1");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("bord");
        QTest::addColumn<bool>("fleche");
        QTest::newRow("79 right of T0 grabs T0") << 9120 << 7759 << 0 << true;
        QTest::newRow("80 right of T0 grabs nothing") << 9120 << 7760 << 9 << false;
        QTest::newRow("79 left of T1 grabs T1") << 9120 << 9041 << 1 << true;
        QTest::newRow("both in reach: T0") << 7800 << 7740 << 0 << true;
    }
    void grabTest()
    {
        QFETCH(int, t1);
        QFETCH(int, x);
        QFETCH(int, bord);
        QFETCH(bool, fleche);
        RunModeRig rig;
        enMode(rig, 2, "Asym");
        M1.AsymInitialise[2] = 1;
        M1.AsymBords[0][2] = 7680;
        M1.AsymBords[1][2] = t1;
        stripediting::BordSelectionne = 9;
        Bande_MouseMove(2, 0, 0, x);
        QCOMPARE(int(stripediting::BordSelectionne), bord);
        QCOMPARE(pointeur(rig), fleche ? Qt::SizeHorCursor : Qt::ArrowCursor);
        QCOMPARE(M1.AsymBords[0][2], 7680);
        QCOMPARE(M1.AsymBords[1][2], t1);
    }

    // The grabbed edge follows a left-button move anywhere on the strip; the strip is
    // redrawn only while the edges keep their limits, and the release draws them as they
    // stand.
    void dragsAndRelease_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("redraws");
        QTest::newRow("T0 to 100") << 100 << true;
        QTest::newRow("T0 to 3700: gap 140") << 3700 << false;
        QTest::newRow("T0 left of the strip") << -200 << false;
        QTest::newRow("T0 to 0") << 0 << false;
        QTest::newRow("T0 to 1") << 1 << true;
    }
    void dragsAndRelease()
    {
        QFETCH(int, x);
        QFETCH(bool, redraws);
        RunModeRig rig;
        const SelectionStart::Ligne l = enMode(rig, 6, "Plan", false);
        bordsPlan(6, {2400, 3840, 7680, 9120});
        rig.s->DessinePlanLE(6);
        Bande_MouseMove(6, 0, 0, 2420); // hover T0
        QCOMPARE(int(stripediting::BordSelectionne), 0);
        Bande_MouseMove(6, 1, 0, x);
        QCOMPARE(M1.PlanBords[0][6], x);
        QCOMPARE(pointeur(rig), Qt::SizeHorCursor);
        QCOMPARE(l.bande->point(2400, 150) == kBleuFonce, !redraws);
        if (x >= 0)
            QCOMPARE(l.bande->point(x, 150) == kBleuFonce, redraws);
        Bande_MouseUp(6);
        QCOMPARE(l.bande->point(2400, 150), 0xE0E0E0);
        if (x >= 0)
            QCOMPARE(l.bande->point(x, 150), kBleuFonce);
    }

    // The last edge beyond 11499 is stored without a redraw; a move with the left and the
    // right button held drags nothing; a started schedule drags nothing.
    void dragLimitsAndButtons()
    {
        RunModeRig rig;
        enMode(rig, 0, "Plan");
        bordsPlan(0, {2400, 3840, 7680, 9120});
        rig.s->DessinePlanLE(0);
        Bande_MouseMove(0, 0, 0, 9100);
        QCOMPARE(int(stripediting::BordSelectionne), 3);
        Bande_MouseMove(0, 1 | 2, 0, 10000);
        QCOMPARE(M1.PlanBords[3][0], 9120);
        Bande_MouseMove(0, 1, 0, 11600);
        QCOMPARE(M1.PlanBords[3][0], 11600);
        QCOMPARE(rig.s->ligne(0).bande->point(9120, 150), kBleuFonce); // not redrawn
        M1.PlanActif[0] = 1;
        Bande_MouseMove(0, 1, 0, 10000);
        QCOMPARE(M1.PlanBords[3][0], 11600);
    }

    // BordSelectionne is one for all strips: an edge number kept from one strip is dragged
    // on another; one that an Asymmetric strip lacks moves nothing there.
    void edgeNumberSharedByAllStrips()
    {
        RunModeRig rig;
        enMode(rig, 1, "Plan");
        bordsPlan(1, {2400, 3840, 7680, 9120});
        enMode(rig, 4, "Asym");
        M1.AsymInitialise[4] = 1;
        M1.AsymBords[0][4] = 7680;
        M1.AsymBords[1][4] = 9120;
        enMode(rig, 5, "Plan");
        bordsPlan(5, {2400, 3840, 7680, 9120});

        Bande_MouseMove(1, 0, 0, 3850); // hover edge 1 of LE2
        Bande_MouseMove(5, 1, 0, 5000); // far from LE6's edges
        QCOMPARE(M1.PlanBords[1][5], 5000);

        Bande_MouseMove(1, 0, 0, 7700); // hover edge 2 of LE2
        QCOMPARE(int(stripediting::BordSelectionne), 2);
        Bande_MouseMove(4, 1, 0, 5000);
        QCOMPARE(M1.AsymBords[0][4], 7680);
        QCOMPARE(M1.AsymBords[1][4], 9120);
        QCOMPARE(M1.AsymBords[2][4], 0);
    }

    // The first move after the mode was chosen sets the defaults: Asymmetric 16:00-19:00,
    // or with the LFC-2 option the LFC-3 test hours (LE1 showing the LFC-3 window first);
    // an Asymmetric LE not armed takes none; Planning replaces any edges, pasted ones too.
    void defaultsAtTheFirstMove_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("armedAt");
        QTest::addColumn<bool>("lfc2");
        QTest::addColumn<QStringList>("fichier"); // Level.LFC3b.ini; empty: none
        QTest::addColumn<QList<int>>("bords");
        QTest::addColumn<int>("fenetre"); // times the LFC-3 window was shown
        const QStringList heures = QStringList(18, QStringLiteral("0")) << "09" << "15" << "20" << "45" << "0";
        QTest::newRow("Asym LE3") << 2 << "Asym" << true << false << heures << QList<int>{7680, 9120} << 0;
        QTest::newRow("Asym LE3, LFC-2") << 2 << "Asym" << true << true << heures << QList<int>{4440, 9960} << 0;
        // Without its file the LFC-3 window keeps its design times, 07:00 to 23:00.
        QTest::newRow("Asym LE3, LFC-2, no file") << 2 << "Asym" << true << true << QStringList{}
                                                 << QList<int>{3360, 11040} << 0;
        QTest::newRow("Asym LE1, LFC-2") << 0 << "Asym" << true << true << heures << QList<int>{4440, 9960} << 1;
        QTest::newRow("Asym LE3 not armed") << 2 << "Asym" << false << false << heures << QList<int>{1, 2} << 0;
        QTest::newRow("Plan LE8, pasted edges") << 7 << "Plan" << false << false << heures
                                                << QList<int>{2400, 3840, 7680, 9120} << 0;
    }
    void defaultsAtTheFirstMove()
    {
        QFETCH(int, le);
        QFETCH(QString, mode);
        QFETCH(bool, armedAt);
        QFETCH(bool, lfc2);
        QFETCH(QStringList, fichier);
        QFETCH(QList<int>, bords);
        QFETCH(int, fenetre);
        RunModeRig rig;
        int montree = 0;
        runModeHooks().showRefLevelTrigLFC3 = [&montree] { ++montree; };
        if (!fichier.isEmpty())
            RunModeRig::ecrire("Level.LFC3b.ini", fichier);
        rig.env->settingsValues.lfc2SensorLE[std::size_t(le)] = lfc2;
        const SelectionStart::Ligne l = enMode(rig, le, mode.toLatin1().constData(), armedAt);
        M1.AsymBords[0][le] = 1;
        M1.AsymBords[1][le] = 2;
        bordsPlan(le, {100, 500, 900, 1300});
        M1.PlanInitialise[le] = 0;
        l.bande->setBackColor(vb::White);
        Bande_MouseMove(le, 0, 0, 50);
        QList<int> got;
        for (std::size_t e = 0; e < std::size_t(bords.size()); ++e)
            got << (mode == QLatin1String("Asym") ? M1.AsymBords[e][le] : M1.PlanBords[e][le]);
        QCOMPARE(got, bords);
        QCOMPARE(montree, fenetre);
        const bool pris = armedAt || mode == QLatin1String("Plan");
        QCOMPARE(l.bande->backColor(), pris ? 0xE0E0E0u : 0xFFFFFFu);
        if (pris)
            QCOMPARE(l.bande->point(bords.first(), 150), kBleuFonce);
        // A second move keeps them.
        Bande_MouseMove(le, 0, 0, 60);
        QCOMPARE(mode == QLatin1String("Asym") ? M1.AsymBords[0][le] : M1.PlanBords[0][le], bords.first());
        // A release redraws an Asymmetric strip even when it is not armed.
        l.bande->setBackColor(vb::White);
        Bande_MouseUp(le);
        QCOMPARE(l.bande->backColor(), 0xE0E0E0u);
    }

    // An edge dragged after the defaults were set stays where it was left: at the release,
    // at the next moves over the strip and at the next drag of another edge.
    void draggedEdgeStays_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("bord");
        QTest::addColumn<int>("x");
        QTest::addColumn<QList<int>>("bords");
        QTest::newRow("Asym LE3, T0 to 18:00") << 2 << "Asym" << 0 << 8640 << QList<int>{8640, 9120};
        QTest::newRow("Asym LE3, T1 to 21:00") << 2 << "Asym" << 1 << 10080 << QList<int>{7680, 10080};
        QTest::newRow("Plan LE8, T0 to 04:00") << 7 << "Plan" << 0 << 1920 << QList<int>{1920, 3840, 7680, 9120};
        QTest::newRow("Plan LE8, T2 to 12:00") << 7 << "Plan" << 2 << 5760 << QList<int>{2400, 3840, 5760, 9120};
    }
    void draggedEdgeStays()
    {
        QFETCH(int, le);
        QFETCH(QString, mode);
        QFETCH(int, bord);
        QFETCH(int, x);
        QFETCH(QList<int>, bords);
        RunModeRig rig;
        const bool asym = mode == QLatin1String("Asym");
        const SelectionStart::Ligne l = enMode(rig, le, mode.toLatin1().constData());
        M1.AsymInitialise[le] = 0;
        M1.PlanInitialise[le] = 0;
        const auto lus = [&] {
            QList<int> t;
            for (std::size_t e = 0; e < std::size_t(bords.size()); ++e)
                t << (asym ? M1.AsymBords[e][le] : M1.PlanBords[e][le]);
            return t;
        };
        Bande_MouseMove(le, 0, 0, 50); // the defaults
        const QList<int> defauts = lus();
        Bande_MouseMove(le, 0, 0, defauts[bord] + 10); // hover the edge
        Bande_MouseMove(le, 1, 0, x);
        Bande_MouseUp(le);
        QCOMPARE(lus(), bords);
        Bande_MouseMove(le, 0, 0, 60);
        Bande_MouseMove(le, 0, 0, 11000);
        QCOMPARE(lus(), bords);
        Bande_MouseUp(le);
        QCOMPARE(l.bande->point(x, 150), kBleuFonce);
        QCOMPARE(l.bande->point(defauts[bord], 150) == kBleuFonce, bords.contains(defauts[bord]));
        // Another edge dragged: the first stays too.
        const int otherOne = bord == 0 ? 1 : 0;
        Bande_MouseMove(le, 0, 0, bords[otherOne] + 10);
        Bande_MouseMove(le, 1, 0, bords[otherOne] + 240);
        QList<int> deux = bords;
        deux[otherOne] = bords[otherOne] + 240;
        QCOMPARE(lus(), deux);
    }

    // The LFC-3 window's saved START and STOP times are the next Asymmetric defaults; times
    // typed and cancelled are not.
    void lfc3WindowGivesTheTestHours()
    {
        RunModeRig rig;
        rig.env->settingsValues.lfc2SensorLE[2] = true;
        RefLevelTrigLFC3 *f = forms().get<RefLevelTrigLFC3>();
        f->Timer1_Timer();
        f->Text3->setText(QStringLiteral("6"));
        f->Text4->setText(QStringLiteral("30"));
        f->Text5->setText(QStringLiteral("22"));
        f->Text6->setText(QStringLiteral("0"));
        f->Valide_Click();
        f->Text3->setText(QStringLiteral("9"));
        f->Command1_Click();
        enMode(rig, 2, "Asym");
        M1.AsymInitialise[2] = 0;
        Bande_MouseMove(2, 0, 0, 50);
        QCOMPARE(M1.AsymBords[0][2], 6 * 480 + 30 * 8);
        QCOMPARE(M1.AsymBords[1][2], 22 * 480);
    }

    // A click selects the strip's LE for the panels, its timed run and the pop-up menu.
    void clickSelectsTheLE()
    {
        RunModeRig rig;
        enMode(rig, 5, "Sym");
        M1.NbCyclesMax[5] = QStringLiteral("12");
        M1.SymEnMinutes[5] = 1;
        M1.DureeCycleSym[5] = 7;
        rig.s->show();
        Bande_Click(5);
        QCOMPARE(M1.IndexLESelect, u8(5));
        QCOMPARE(M1.LEDuree, u8(5));
        QCOMPARE(rig.s->Label41->text(), QStringLiteral("Sélection en cours :  LE-6"));
        QCOMPARE(rig.s->Text1->text(), QStringLiteral("12"));
        QVERIFY(rig.s->Label31->isVisible());
        QCOMPARE(rig.s->Label20->text(), QStringLiteral("7"));
        QCOMPARE(rig.s->Label21->text(), QStringLiteral("14"));
        QCOMPARE(backColor(rig.s->Label33), kUniteMinutes);
        enMode(rig, 2, "Normal");
        Bande_Click(2);
        QVERIFY(!rig.s->Label31->isVisible());
        QCOMPARE(M1.IndexLESelect, u8(2));
    }
};
ORBELA_TEST(StripEditingTest)
#include "tst_stripediting.moc"
