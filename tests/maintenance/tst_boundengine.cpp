// The maintenance windows command the light engine they show, with the values they show at
// the click, whatever moves the selection in between: checked on the real frame handler's
// replies over eight in-memory lines.
#include "calibrationfeed.h"
#include "startsequence.h"
#include "datafoldersetup.h"
#include "operatorpost.h"

#include "maintenance/espionstart.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/testsmateriel.h"
#include "maintenance/usures.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "files/texttables.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QTest>
#include <QTimer>

#include <map>
#include <memory>

namespace {

constexpr int kLE3 = 2; // the LE the window shows
constexpr int kLE5 = 4; // the LE another window selects meanwhile

// The main window, wired as the program wires it, over eight in-memory lines.
struct Poste : OperatorPost {
    // LE index j sends a status frame in phase 0 with these fields; the handler answers it.
    void etat(int j, const std::map<int, int> &fields = {}) { sendToProgram(j, frameText(fields)); }

    // The selection moves to LE index j as a press on its name or its start routine moves it.
    void move_(const QString &comment, int j)
    {
        if (comment == QLatin1String("row press")) {
            log->Label26_MouseDown(j, 2);
            return;
        }
        QTimer::singleShot(0, [this, j] {
            etat(j);
            bloc(j, 10);
        });
        QCOMPARE(lireAuBout(runControl(), j + 1), StartOutcome::Started);
    }

    // The operator types every row over the defaults.
    void remplir(const QStringList &table) const
    {
        editeur()->ParamDefault->click();
        for (int i = 0; i < 32; ++i)
            editeur()->typeRow(i, table[i]);
    }
};

// A table that differs from the defaults, from zeros and from any block sent here.
QStringList tableT()
{
    QStringList t;
    for (int i = 0; i < 32; ++i)
        t << QString::number(60 + i);
    return t;
}

// The last reply to LE index j was the write of tableT(), which also went into its ParamStamp.
void tableTWritten(const Poste &p, int j)
{
    const QList<int> r = p.reponse(j);
    QCOMPARE(r.value(0), 1);
    for (int i = 1; i < 32; ++i) {
        QCOMPARE(r.value(i), 60 + i);
        QCOMPARE(int(M1.ParamStamp[std::size_t(j)][std::size_t(i)]), 60 + i);
    }
}

void movers()
{
    QTest::addColumn<QString>("mover");
    QTest::newRow("row press") << "row press";
    QTest::newRow("start routine") << "start routine";
}

} // namespace

class BoundEngineTest : public QObject {
    Q_OBJECT
private slots:
    // The editor's buttons act on the LE its label names: a press on another LE's name moves
    // the label with it in the same event, a start routine moves neither.
    void editorCommandsTheLEItShows_data()
    {
        QTest::addColumn<QString>("mover");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("target");
        for (const char *button : {"write", "read"}) {
            QTest::addRow("row press, %s", button) << "row press" << button << kLE5;
            QTest::addRow("start routine, %s", button) << "start routine" << button << kLE3;
        }
    }
    void editorCommandsTheLEItShows()
    {
        QFETCH(QString, mover);
        QFETCH(QString, button);
        QFETCH(int, target);
        Poste p;
        p.linkLE(kLE3);
        p.linkLE(kLE5);
        p.log->Label26_MouseDown(kLE3, 2);
        p.log->mnuParameters->trigger();
        QVERIFY(p.editeur()->isVisible());
        p.move_(mover, kLE5);
        QCOMPARE(p.editeur()->Label64->text(), QStringLiteral("Selected LE : %1").arg(target + 1));
        p.remplir(tableT());
        const int other = target == kLE3 ? kLE5 : kLE3;
        if (button == QLatin1String("write")) {
            p.editeur()->WriteConfig->click();
            p.etat(other);
            QVERIFY(p.reponse(other).value(0) != 1);
            p.etat(target);
            tableTWritten(p, target);
            QCOMPARE(M1.MessageTransfert, QStringLiteral("Backup completed successfully ! "));
        } else {
            p.editeur()->ReadConfig->click();
            p.etat(other);
            QCOMPARE(p.reponse(other).value(0), 0);
            p.etat(target);
            QCOMPARE(p.reponse(target).value(0), 2);
            p.bloc(target, 100);
            QCOMPARE(p.editeur()->Label59[33]->text(), QStringLiteral("101"));
            QCOMPARE(M1.MessageTransfert,
                     QStringLiteral("Reading the settings on LE%1 went well ! ").arg(target + 1));
        }
        QCOMPARE(M1.Requete, u8(0));
    }

    // "Write Settings" for a silent LE3 goes when LE3 next answers, and only while the table
    // still shows what was asked to be written: whatever rewrote it meanwhile, the write is
    // taken back and told rather than sending values the screen no longer shows.
    void writeGoesOnlyWhileItsTableShows_data()
    {
        QTest::addColumn<QString>("rewrite");
        QTest::addColumn<bool>("sent");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("a parameter frame of LE5") << "read" << true;
        QTest::newRow("press on LE5's name") << "row press" << false;
        QTest::newRow("Reset Display") << "reset" << false;
        QTest::newRow("Default Settings") << "defaults" << false;
        QTest::newRow("the disk copy read") << "disk" << false;
        QTest::newRow("a row typed") << "typed" << false;
        QTest::newRow("LE3's block, its read asked before") << "own read" << false;
    }
    void writeGoesOnlyWhileItsTableShows()
    {
        QFETCH(QString, rewrite);
        QFETCH(bool, sent);
        Poste p;
        p.linkLE(kLE3);
        p.linkLE(kLE5);
        p.log->Label26_MouseDown(kLE3, 2);
        if (rewrite == QLatin1String("own read"))
            p.editeur()->ReadConfig->click();
        p.remplir(tableT());
        p.editeur()->WriteConfig->click();
        const int before = p.log->List4->count();
        if (rewrite == QLatin1String("row press"))
            p.log->Label26_MouseDown(kLE5, 2);
        else if (rewrite == QLatin1String("reset"))
            p.editeur()->ParamZero->click();
        else if (rewrite == QLatin1String("defaults"))
            p.editeur()->ParamDefault->click();
        else if (rewrite == QLatin1String("disk"))
            p.editeur()->ReadParamHdd->click(); // no ParamSt.ini here: zeros, and a warning
        else if (rewrite == QLatin1String("typed"))
            p.editeur()->typeRow(20, QStringLiteral("21"));
        else if (rewrite == QLatin1String("read"))
            p.bloc(kLE5, 100);
        else if (rewrite == QLatin1String("own read")) {
            p.etat(kLE3);
            QCOMPARE(p.reponse(kLE3).value(0), 2);
            p.bloc(kLE3, 100);
            QCOMPARE(p.editeur()->Label59[32 + 18]->text(), QStringLiteral("118"));
        }
        p.etat(kLE5);
        QVERIFY(p.reponse(kLE5).value(0) != 1);
        p.etat(kLE3);
        if (sent) {
            tableTWritten(p, kLE3);
        } else {
            QVERIFY(p.reponse(kLE3).value(0) != 1);
            QCOMPARE(p.log->List4->count(), before + 1);
            QCOMPARE(p.log->List4->item(before)->text(),
                     QStringLiteral("LE3  Parameter write not sent: the table no longer shows its values"));
            QVERIFY(int(M1.ParamStamp[kLE3][18]) != 78);
        }
        QCOMPARE(M1.Requete, u8(0));
    }

    // The start-up debugger traces the LE last started, named in its caption, while the
    // operator's selection stays on another LE.
    void debuggerFollowsTheLELastStarted()
    {
        Poste p;
        p.linkLE(kLE3);
        p.linkLE(kLE5);
        p.log->Label26_MouseDown(kLE3, 2);
        p.log->mnuEspion->trigger();
        EspionStart *w = forms().get<EspionStart>();
        p.move_(QStringLiteral("start routine"), kLE5);
        QCOMPARE(M1.NumLESel, i16(kLE3 + 1));
        for (int step = 1; step <= 3; ++step) {
            p.etat(kLE5, {{1, 1}, {5, step}});
            w->Timer1_Timer();
        }
        QCOMPARE(w->windowTitle(), QStringLiteral("  Debugger startup (Start LE)-5)"));
        const QStringList lignes = w->lignes();
        QVERIFY(lignes.size() >= 3);
        for (const QString &l : lignes)
            QVERIFY2(l.startsWith(QStringLiteral(" LE-5 ")), qPrintable(l));
    }

    // The hardware tests window on LE3 shows LE3's motor and fan speeds, whatever LE the
    // operator selects meanwhile.
    void hardwareTestsShowTheirOwnLEsSpeeds()
    {
        Poste p;
        p.linkLE(kLE3);
        p.linkLE(kLE5);
        p.log->Label26_MouseDown(kLE3, 2);
        p.log->mnuTestMateriel->trigger();
        TestsMateriel *w = forms().get<TestsMateriel>();
        p.log->Label26_MouseDown(kLE5, 2);
        QCOMPARE(w->StartTestLE->text(), QStringLiteral("Start LE3"));
        p.etat(kLE3, {{27, 84}, {28, 1}, {29, 40}});
        p.etat(kLE5, {{27, 10}, {28, 20}, {29, 30}});
        p.log->Timer12_Timer();
        QCOMPARE(w->Label4->text(), QStringLiteral("M  =  2520 tr/min"));
        QCOMPARE(w->Label5->text(), QString());
        QCOMPARE(w->Label6->text(), QStringLiteral("V2 =  1200 tr/min"));
    }

    // The hardware tests act on the LE chosen in the window, named by its marked option and
    // its Start and Stop captions.
    void hardwareTestsCommandTheirOwnLE_data() { movers(); }
    void hardwareTestsCommandTheirOwnLE()
    {
        QFETCH(QString, mover);
        Poste p;
        p.linkLE(kLE3);
        p.linkLE(kLE5);
        p.log->Label26_MouseDown(kLE3, 2);
        p.log->mnuTestMateriel->trigger();
        TestsMateriel *w = forms().get<TestsMateriel>();
        QVERIFY(w->isVisible());
        p.move_(mover, kLE5);
        // Only the operator's press moves the selection; a start routine leaves it on LE3.
        QCOMPARE(M1.NumLESel, i16(mover == QLatin1String("row press") ? kLE5 + 1 : kLE3 + 1));
        // What the window shows at the click, checked once the commands have gone.
        const bool marked = w->Option2[kLE3]->isChecked();
        const QStringList captions{w->StartTestLE->text(), w->StoptTestLE->text()};
        const int runLE5 = M1.CdeMarcheLE[kLE5];
        w->Check1->click();
        w->Check2->click();
        w->Option1[2]->click();
        w->StoptTestLE->click();
        p.etat(kLE3);
        p.etat(kLE5);
        const QList<int> r3 = p.reponse(kLE3), r5 = p.reponse(kLE5);
        QCOMPARE(r3.value(2), 2);
        QCOMPARE(r3.value(6), 1);
        QCOMPARE(r3.value(8), 1);
        QCOMPARE(r3.value(31), 2);
        QCOMPARE(r5.value(2), runLE5);
        QCOMPARE(r5.value(6), 0);
        QCOMPARE(r5.value(8), 0);
        QCOMPARE(r5.value(31), 0);
        QVERIFY(marked);
        QCOMPARE(captions, (QStringList{QStringLiteral("Start LE3"), QStringLiteral("Stop LE3")}));
    }

    // Choosing another LE in the window ends the relays it switched on, on the LE it switched
    // them on for; a QTH lamp of the LE selected elsewhere meanwhile stays on.
    void choosingAnotherLEEndsTheRelaysWhereTheyWereSet_data() { movers(); }
    void choosingAnotherLEEndsTheRelaysWhereTheyWereSet()
    {
        QFETCH(QString, mover);
        Poste p;
        p.linkLE(1);
        p.linkLE(kLE3);
        p.linkLE(kLE5);
        p.log->Label26_MouseDown(kLE3, 2);
        p.log->mnuTestMateriel->trigger();
        TestsMateriel *w = forms().get<TestsMateriel>();
        w->Check1->click();
        w->Check2->click();
        p.move_(mover, kLE5);
        // LE5's QTH lamp, switched on from the main window; LE3 has none.
        settings()->Check1[kLE3]->setChecked(false);
        settings()->Check1[kLE5]->setChecked(true);
        M1.QTHActif = 1;
        M1.CdeQTH[kLE5] = 1;
        w->Option2[1]->click(); // LE2
        QVERIFY(!w->Check1->isChecked() && !w->Check2->isChecked());
        for (int j : {1, kLE3, kLE5})
            p.etat(j);
        QCOMPARE(p.reponse(kLE3).value(6), 0);
        QCOMPARE(p.reponse(kLE3).value(8), 0);
        QCOMPARE(p.reponse(kLE5).value(6), 1);
        QCOMPARE(p.reponse(kLE5).value(8), 0);
        QCOMPARE(p.reponse(1).value(6), 0);
        QCOMPARE(p.reponse(1).value(8), 0);
        QCOMPARE(w->StartTestLE->text(), QStringLiteral("Start LE2"));
    }

    // The wear-counter window's Read buttons name their LE: the request reaches that one.
    void wearCounterReadReachesItsLE_data() { movers(); }
    void wearCounterReadReachesItsLE()
    {
        QFETCH(QString, mover);
        Poste p;
        p.linkLE(kLE3);
        p.linkLE(kLE5);
        for (int j : {kLE3, kLE5})
            settings()->Check1[std::size_t(j)]->setChecked(true);
        p.log->Label26_MouseDown(kLE3, 2);
        p.log->mnuArdwUptime->trigger();
        Usures *w = forms().get<Usures>();
        w->Timer1.stop();
        p.move_(mover, kLE5);
        w->Timer5_Timer();
        QVERIFY(w->ReadCDM[kLE3]->isEnabled());
        w->ReadCDM[kLE3]->click();
        p.etat(kLE5);
        p.etat(kLE3);
        QCOMPARE(p.reponse(kLE3).value(31), 4);
        QCOMPARE(p.reponse(kLE3).value(12), 5);
        QCOMPARE(p.reponse(kLE5).value(31), 0);
        p.etat(kLE3, {{13, 125}, {14, 3}, {31, 5}});
        QCOMPARE(w->column(kLE3)[3]->text(), QStringLiteral("14"));
        QCOMPARE(w->column(kLE5)[3]->text(), QStringLiteral("00000000"));
    }
};
ORBELA_TEST(BoundEngineTest)

#include "tst_boundengine.moc"
