// LE1's light-level control: the computation of one second, the switching by the
// half-day's threshold, LE1's window lines, and the stop-all pass that ends an automatic
// stop.
#include "platform/colors.h"
#include "records/recordersources.h"
#include "runnerrig.h"
#include "schedule/lightcontrol.h"
#include "schedule/refleveltriglfc3.h"
#include "startprobe.h"
#include "state/mainview.h"
#include "testmain.h"

#include <QCoreApplication>

#include <QLabel>
#include <QScrollBar>
#include <QTest>

using namespace lumiere;

class LightControlTest : public QObject {
    Q_OBJECT

    // LE1 reads its level on the LFC-2 sensor.
    static void option(RunnerRig &rig, bool on) { rig.env->settingsValues.lfc2SensorLE[0] = on; }
    static QLabel *setpointText() { return static_cast<QLabel *>(mainView().control(MainControl::PowerText)); }
    static RefLevelTrigLFC3 *seuils() { return forms().get<RefLevelTrigLFC3>(); }

private slots:
    void init() { PWLumiere = 0; }

    void calcul_data()
    {
        QTest::addColumn<QString>("niveau");
        QTest::addColumn<int>("cal");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("avant");
        // L, R, Diff, Diff_Norme before its limit, C, PWLumiere, S
        QTest::addColumn<QList<int>>("attendu");
        QTest::newRow("no reference counts 1") << "50" << 0 << 5 << 0 << QList<int>{50, 1, 49, 4900, 1210, 1050, 105};
        QTest::newRow("L 200 R 100") << "200" << 100 << 5 << 0 << QList<int>{200, 100, 30, 30, 330, 510, 51};
        QTest::newRow("12.5 to the even 12") << "7" << 8 << 5 << 0 << QList<int>{7, 8, 1, 12, 132, 510, 51};
        QTest::newRow("37.5 to the even 38") << "5" << 8 << 5 << 0 << QList<int>{5, 8, 3, 38, 418, 510, 51};
        QTest::newRow("R 1 Lc 130") << "130" << 1 << 5 << 0 << QList<int>{130, 1, 129, 12900, 1210, 1050, 105};
        QTest::newRow("1100 stays") << "200" << 65 << 5 << 0 << QList<int>{200, 65, 65, 100, 1100, 1100, 110};
        QTest::newRow("1045 gives 104") << "39" << 20 << 5 << 0 << QList<int>{39, 20, 19, 95, 1045, 1045, 104};
        QTest::newRow("no frame yet") << "---" << 100 << 5 << 0 << QList<int>{0, 100, 100, 100, 1100, 1100, 110};
        QTest::newRow("phase 0") << "130" << 1 << 0 << 800 << QList<int>{130, 1, 129, 12900, 1210, 500, 50};
        QTest::newRow("phase 3") << "130" << 1 << 3 << 800 << QList<int>{130, 1, 129, 12900, 1210, 500, 50};
        QTest::newRow("phase 6 keeps") << "130" << 1 << 6 << 800 << QList<int>{130, 1, 129, 12900, 1210, 800, 80};
        QTest::newRow("phase 7 keeps, limited") << "40" << 1 << 7 << 0 << QList<int>{40, 1, 39, 3900, 1210, 510, 51};
    }
    void calcul()
    {
        QFETCH(QString, niveau);
        QFETCH(int, cal);
        QFETCH(int, phase);
        QFETCH(int, avant);
        QFETCH(QList<int>, attendu);
        const Calcul c = calculer(niveau, u8(cal), u8(phase), avant);
        QCOMPARE((QList<int>{c.L, c.R, c.Diff, c.DiffNormeBrute, c.C, int(c.PWLumiere), c.S}), attendu);
        if (phase != 5)
            return;

        // Only phase 5 replies carry the setpoint: the control's second, then LE1's next
        // frame is answered with S in byte 4.
        RunnerRig rig;
        option(rig, true);
        rig.linkLE(0, 5);
        M1.CalLFC2[0] = u8(cal);
        PWLumiere = avant;
        mainView().setCellText(0, RowCell::Lfc3, niveau);
        ControleLumiereLE1();
        rig.sendPhaseFrame(0, 5);
        QCOMPARE(rig.replyByte(0, 4), attendu.last());
    }

    // The datalogger reads LE1's thresholds as typed, each from its own box, and the two
    // differences as the window shows them.
    void recorderReadsTheThresholdsAndDifferences()
    {
        RunnerRig rig;
        seuils()->Text1->setText(QStringLiteral("61"));
        seuils()->Text2->setText(QStringLiteral("72"));
        seuils()->Label18->setText(QStringLiteral("83"));
        seuils()->Label19->setText(QStringLiteral("94"));
        const RecorderSources &s = recorderSources();
        QCOMPARE((QStringList{s.h1(), s.h2(), s.diff(), s.diffNorme()}), (QStringList{"61", "72", "83", "94"}));
    }

    void toggle_data()
    {
        QTest::addColumn<QString>("heure");
        QTest::addColumn<QString>("h1");
        QTest::addColumn<QString>("h2");
        QTest::addColumn<int>("lc");
        QTest::addColumn<int>("arretAuto");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("toggle");
        const int nothing = int(Bascule::Aucune), arret = int(Bascule::Arret), redem = int(Bascule::Redemarrage);
        QTest::newRow("above H1 in phase 5") << "11" << "120" << "0" << 130 << 0 << 5 << arret;
        QTest::newRow("equal is not above") << "11" << "120" << "0" << 120 << 0 << 5 << nothing;
        QTest::newRow("equal restarts") << "11" << "120" << "0" << 120 << 1 << 0 << redem;
        QTest::newRow("already stopped by it") << "11" << "120" << "0" << 130 << 1 << 5 << nothing;
        QTest::newRow("still starting") << "11" << "120" << "0" << 130 << 0 << 3 << nothing;
        QTest::newRow("restart only in phase 0") << "11" << "120" << "0" << 100 << 1 << 6 << nothing;
        QTest::newRow("restart only after its stop") << "11" << "120" << "0" << 100 << 0 << 0 << nothing;
        QTest::newRow("12 h takes H2") << "12" << "120" << "50" << 100 << 0 << 5 << arret;
        QTest::newRow("11 h takes H1") << "11" << "50" << "120" << 100 << 0 << 5 << arret;
        QTest::newRow("H empty") << "09" << "" << "50" << 130 << 0 << 5 << nothing;
        QTest::newRow("H 0") << "14" << "50" << "0" << 130 << 0 << 5 << nothing;
        QTest::newRow("H text") << "14" << "50" << "abc" << 130 << 0 << 5 << nothing;
        QTest::newRow("H from its leading number") << "14" << "50" << " 99x" << 100 << 0 << 5 << arret;
    }
    void toggle()
    {
        QFETCH(QString, heure);
        QFETCH(QString, h1);
        QFETCH(QString, h2);
        QFETCH(int, lc);
        QFETCH(int, arretAuto);
        QFETCH(int, phase);
        QFETCH(int, toggle);
        const Seuil s = seuilEnVigueur(heure, h1, h2);
        QCOMPARE(int(decider(lc, s.H, u8(arretAuto), u8(phase))), toggle);
    }

    // The stop above the threshold, through the tick's clock: the half-day picks the
    // threshold and its state label, the typed and unsaved threshold counts at once.
    void automaticStop_data()
    {
        QTest::addColumn<QTime>("heure");
        QTest::addColumn<bool>("apresMidi");
        QTest::newRow("11:59 H1") << QTime(11, 59, 30) << false;
        QTest::newRow("12:00 H2") << QTime(12, 0, 0) << true;
    }
    void automaticStop()
    {
        QFETCH(QTime, heure);
        QFETCH(bool, apresMidi);
        RunnerRig rig(QDateTime(QDate(2026, 7, 3), heure));
        option(rig, true);
        rig.linkLE(0, 5);
        M1.CalLFC2[0] = 100;
        M1.ConsigneLue[0][0] = 1;
        mainView().setCellText(0, RowCell::Lfc3, QStringLiteral("125"));
        QLineEdit *enForce = apresMidi ? seuils()->Text2 : seuils()->Text1;
        QLineEdit *otherOne = apresMidi ? seuils()->Text1 : seuils()->Text2;
        enForce->setText(QStringLiteral("130"));
        otherOne->setText(QStringLiteral("10"));
        rig.tick();
        ControleLumiereLE1();
        QCOMPARE(M1.CdeMarcheLE[0], u8(0));
        QCOMPARE(seuils()->Label16->text(), QStringLiteral("125"));
        QCOMPARE(seuils()->Label19->text(), QStringLiteral("25"));

        // Typed, not saved: the next second uses it.
        enForce->setText(QStringLiteral("120"));
        rig.second();
        ControleLumiereLE1();
        QCOMPARE(M1.CdeMarcheLE[0], u8(2));
        QCOMPARE(M1.ConsigneLue[0][0], u8(0));
        QCOMPARE(M1.ArretAutoLumiere[0], u8(1));
        QCOMPARE(M1.EtatOnOffLFC3, u8(0));
        QLabel *etat = apresMidi ? seuils()->Label34 : seuils()->Label33;
        QLabel *otherState = apresMidi ? seuils()->Label33 : seuils()->Label34;
        QCOMPARE(etat->text(), QStringLiteral("OFF"));
        QCOMPARE(etat->palette().color(etat->backgroundRole()), vbColor(0x8080FF));
        QCOMPARE(otherState->text(), QString());
        QVERIFY(rig.histo().last().endsWith(QStringLiteral("    000    LE1  Stop LE (auto)")));
        // Power of phase 5: Diff 25, C 275, below 500 gives 510.
        QCOMPARE(seuils()->Label27->text(), QStringLiteral("510"));
        QCOMPARE(seuils()->Label25->text(), QStringLiteral("510 We"));
        QCOMPARE(M1.ConsignePWEnvoi[0], u8(51));
        QCOMPARE(mainView().cellText(0, RowCell::PowerIn), QStringLiteral("510"));
        QCOMPARE(static_cast<QScrollBar *>(mainView().control(MainControl::PowerSlider))->value(), 51);

        // Stopped by it once: no second stop line.
        const int lignes = rig.histo().size();
        rig.second();
        ControleLumiereLE1();
        QCOMPARE(rig.histo().size(), lignes);
    }

    // The restart after an automatic stop, in phase 0 at or below the threshold: its 1 with
    // its read, then its line. While its start is refused (LE1's port closed) nothing is
    // given or logged, and a later check restarts LE1 once it can.
    void automaticRestart_data()
    {
        QTest::addColumn<bool>("closedLine");
        QTest::newRow("idle on its line") << false;
        QTest::newRow("its port closed first") << true;
    }
    void automaticRestart()
    {
        QFETCH(bool, closedLine);
        RunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 0, 0)));
        option(rig, true);
        rig.linkLE(0, 0);
        M1.ArretAutoLumiere[0] = 1;
        M1.IndexLESelect = 3;
        mainView().setCellText(0, RowCell::Lfc3, QStringLiteral("120"));
        seuils()->Text1->setText(QStringLiteral("120"));
        setpointText()->setText(QStringLiteral("x"));
        rig.tick();
        if (closedLine) {
            rig.lineOpen[0] = false;
            ControleLumiereLE1();
            QCOMPARE(M1.CdeMarcheLE[0], u8(0));
            QCOMPARE(M1.ArretAutoLumiere[0], u8(1));
            QVERIFY(rig.histo().filter(QStringLiteral("(auto)")).isEmpty());
            rig.lineOpen[0] = true;
        }
        rig.answerTheStart(0);
        ControleLumiereLE1();
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[0], u8(1));
        QCOMPARE(M1.ArretAutoLumiere[0], u8(0));
        QCOMPARE(M1.EtatOnOffLFC3, u8(128));
        QCOMPARE(seuils()->Label33->text(), QStringLiteral("ON"));
        QVERIFY(rig.histo().last().endsWith(QStringLiteral("LE1  Starting LE (auto)")));
        // Phase 0: 500; another LE selected: the main window's setpoint label stays.
        QCOMPARE(mainView().cellText(0, RowCell::PowerIn), QStringLiteral("500"));
        QCOMPARE(setpointText()->text(), QStringLiteral("x"));
    }

    // One restart at a time: LE1's controller reports a stop code while the restart waits
    // for its parameters; the next second decides the restart again (its mark is still set)
    // but starts nothing while its own restart waits, so the stop code's 2 stands, and the
    // restart, stopped in its wait, shows and logs nothing when its limit runs out.
    void oneRestartAtATime()
    {
        RunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 0, 0)));
        option(rig, true);
        rig.linkLE(0, 0);
        M1.ArretAutoLumiere[0] = 1;
        mainView().setCellText(0, RowCell::Lfc3, QStringLiteral("120"));
        seuils()->Text1->setText(QStringLiteral("120"));
        rig.tick();
        ControleLumiereLE1();
        QVERIFY(StartProbe::asked(0));
        QByteArray arret = RunnerRig::frameWith(0);
        arret.replace(9 * 5, 5, "00004"); // stop code 4
        rig.sendToProgram(0, arret);
        QCOMPARE(rig.replyByte(0, 2), 2);
        rig.second();
        ControleLumiereLE1();
        rig.sendPhaseFrame(0, 0);
        QCOMPARE(rig.replyByte(0, 2), 2);
        StartProbe::timeOut(0);
        QCoreApplication::processEvents();
        rig.sendPhaseFrame(0, 0);
        QCOMPARE(rig.replyByte(0, 2), 2);
        QCOMPARE(M1.EtatOnOffLFC3, u8(0));
        QVERIFY(rig.histo().filter(QStringLiteral("Start")).isEmpty());
        QVERIFY(rig.errors().filter(QStringLiteral("failed")).isEmpty());
    }

    // Without the option the window edges still write their lines and the on/off state,
    // and the control reads nothing and writes no label.
    void withoutOption()
    {
        RunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 0, 0)));
        option(rig, false);
        rig.linkLE(0, 5);
        mainView().setCellText(0, RowCell::Lfc3, QStringLiteral("200"));
        seuils()->Text1->setText(QStringLiteral("20"));
        rig.tick();
        DebutFenetreLE1();
        QCOMPARE(M1.EtatOnOffLFC3, u8(128));
        ControleLumiereLE1();
        QCOMPARE(seuils()->Label16->text(), QStringLiteral("0"));
        QCOMPARE(M1.CdeMarcheLE[0], u8(0));
        FinFenetreLE1();
        QCOMPARE(M1.EtatOnOffLFC3, u8(0));
        const QStringList h = rig.histo();
        QCOMPARE(h.size(), 2);
        QCOMPARE(h[0], QStringLiteral("  09:00:00    ") + M1.DateDuJour + QStringLiteral("    000    LE1  Starting LE (Porte_ON)"));
        QVERIFY(h[1].endsWith(QStringLiteral("    000    LE1  Stop LE (Porte_OFF)")));
    }

    // A line that cannot be written is reported and the second goes on.
    void unreadableLog()
    {
        RunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 0, 0)));
        M1.CheminDossier = QStringLiteral("C:\\NoSuchFolder");
        rig.tick();
        DebutFenetreLE1();
        QCOMPARE(M1.EtatOnOffLFC3, u8(128));
        QVERIFY(rig.errors().last().contains(QStringLiteral("LE1  Starting LE (Porte_ON)")));
    }

    // The stop-all pass that reaches LE1 ends the automatic stop, so the control
    // does not start LE1 again after an alarm's collective stop.
    void generalStop()
    {
        RunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 0, 0)));
        option(rig, true);
        M1.ArretAutoLumiere[0] = 1;
        M1.IndexStopAll = 0;
        rig.rc->Timer16_Timer();
        QCOMPARE(M1.ArretAutoLumiere[0], u8(0));
        M1.PhaseLE[0] = 0;
        mainView().setCellText(0, RowCell::Lfc3, QStringLiteral("10"));
        seuils()->Text1->setText(QStringLiteral("120"));
        rig.tick();
        ControleLumiereLE1();
        QCOMPARE(M1.CdeMarcheLE[0], u8(2));
    }
};
ORBELA_TEST(LightControlTest)

#include "tst_lightcontrol.moc"
