// The start-up debugger: the step sentences, the lines of one step change, arming, the
// list buttons and the printout.
#include "maintenance/espionstart.h"
#include "maintenance/korvaparameters.h"
#include "platform/colors.h"
#include "platform/lineprinter.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A step record with fixed start values. With z1=50, z2=20 and z3=15 the phase steps of the
// sentences fall at 14, 64, 85 and 101, and speed bytes 84, 80 and 81 read as 2520, 2400 and 2430
// rpm (30 rpm per unit).
espion::Pas pas(int s, bool francais = false)
{
    espion::Pas p;
    p.s = s;
    p.n = 1;
    p.z1 = 50;
    p.z2 = 20;
    p.z3 = 15;
    p.francais = francais;
    p.vitesseM = 84;
    p.vitesseV1 = 80;
    p.vitesseV2 = 81;
    return p;
}

struct Player {
    // Held by pointer so that it is built before the constructor body, which already uses M1 and
    // the windows.
    std::unique_ptr<TestEnv> env = std::make_unique<TestEnv>();
    Log *log = nullptr;
    EspionStart *w = nullptr;

    Player()
    {
        M1.NumLESel = 1;
        log = forms().get<Log>();
        wireProgram(log);
        w = forms().get<EspionStart>();
        // A green Label26[3] arms the trace; the test of the unarmed case sets it back to the
        // button face colour.
        setBackColor(log->Label26[3], vbColor(vb::Green)); // some LE runs: the trace is armed
        // The z values the trace shows come from M1; the editor's Label59 cells are filled with
        // the same values here, and one test makes them differ on purpose.
        M1.Z1LE[0] = 50;
        M1.Z2LE[0] = 20;
        M1.Z3LE[0] = 15;
        KorvaParameters *k = forms().get<KorvaParameters>();
        k->Label59[50]->setText(QStringLiteral("50"));
        k->Label59[51]->setText(QStringLiteral("20"));
        k->Label59[52]->setText(QStringLiteral("15"));
    }
    // The controller of LE1 reports step s; the PC commands the start or not.
    void pas(int s, int commande = 1)
    {
        // Step s goes both to the frame byte and to StepLE, and the command byte decides whether
        // the step is listed; one tick of Timer1 then handles them.
        M1.TrameRS[5][0] = s;
        M1.StepLE[0] = u8(s);
        M1.TrameRS[2][0] = commande;
        w->Timer1_Timer();
    }
};

// A printer that fails from a given page on.
class PrinterEnPanne : public LinePrinter {
public:
    int pages = 0;
    // Counts every page handed to it and answers each call with the no-printer message, so each
    // call fails.
    QString printPages(const QList<QStringList> &p, const QString &) override
    {
        pages += int(p.size());
        return QStringLiteral("No default printer is set up on this computer: nothing was printed.");
    }
};

} // namespace

class EspionStartTest : public QObject {
    Q_OBJECT
private slots:
    void sentences_data()
    {
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("etat");
        QTest::addColumn<bool>("francais");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<int>("etatApres");
        // Steps 1 and 2 mean different things by state: 2 in state 0 opens phase 1 (state 1), 2 in
        // state 1 moves to state 2, and after that 2 says nothing.
        QTest::newRow("1 in state 0") << 1 << 0 << false << " Start LE-1" << 0;
        QTest::newRow("2 in state 0") << 2 << 0 << false << " Phase 1 activated" << 1;
        QTest::newRow("2 in state 0, French") << 2 << 0 << true << " Phase 1 activée" << 1;
        QTest::newRow("1 in state 1") << 1 << 1 << false << " Initialize counters wear in b2" << 1;
        QTest::newRow("2 in state 1") << 2 << 1 << false << " Initialization time measurement. Holder in b2" << 2;
        QTest::newRow("2 in state 2") << 2 << 2 << false << "" << 2;
        QTest::newRow("4: none") << 4 << 2 << false << "" << 2;
        // Speed byte 84 at 30 rpm per unit: 84 * 30 = 2520 rpm.
        QTest::newRow("6") << 6 << 2 << false << " Speed Test M =  2520 rpm" << 2;
        QTest::newRow("6, French") << 6 << 2 << true << " Test de vitesse de M =  2520 tr/min" << 2;
        // V1 80 * 30 = 2400 and V2 81 * 30 = 2430.
        QTest::newRow("13") << 13 << 2 << false << " Result V1 speed tests for V1= 2400 rpm  V2= 2430 rpm" << 2;
        QTest::newRow("13, French") << 13 << 2 << true
                                    << " Résultat tests de vitesse de V1= 2400 tr/min  V2= 2430 tr/min" << 2;
        QTest::newRow("14") << 14 << 2 << false << " Phase 2 enabled    z1=50    jumping 64" << 2;
        QTest::newRow("64") << 64 << 2 << false << " Phase 3 enabled    z2=20    jumping 85" << 2;
        QTest::newRow("65") << 65 << 2 << false << " Maintains activation Magnetron" << 2;
        QTest::newRow("85, French") << 85 << 2 << true << " Phase 4 activée    z3=15    saut à 101" << 2;
        QTest::newRow("89") << 89 << 2 << false << " Measurement temp. Magnetron if <55 ° C (if> back to item 7)" << 2;
        QTest::newRow("101") << 101 << 2 << false << " Phase 5 enabled" << 2;
        QTest::newRow("20: none") << 20 << 2 << false << "" << 2;
    }
    void sentences()
    {
        QFETCH(int, s);
        QFETCH(int, etat);
        QFETCH(bool, francais);
        QFETCH(QString, sentence);
        QFETCH(int, etatApres);
        u8 e = u8(etat);
        // The state is passed by reference and comes back advanced, as etatApres gives.
        QCOMPARE(espion::DecodageTexteFrancais(pas(s, francais), e), sentence);
        QCOMPARE(int(e), etatApres);
    }

    // Sums are whole numbers: a sum past 255 matches no step, not its wrapped byte.
    void sumsDoNotWrap()
    {
        espion::Pas p = pas(4); // (200 + 50 + 10 + 16) mod 256
        p.z1 = 200;
        p.z2 = 50;
        p.z3 = 10;
        // State 2: past the start lines, where the phase steps follow from the z values.
        u8 e = 2;
        QCOMPARE(espion::DecodageTexteFrancais(p, e), QString());
        p.s = 215; // z1 + 15
        QCOMPARE(espion::DecodageTexteFrancais(p, e), QStringLiteral(" Maintains activation Magnetron"));
    }

    void startTraceGivesTheLinesInOrder()
    {
        Player b;
        // Command 0: no start, so nothing is listed and printing stays off.
        b.pas(0, 0);
        QVERIFY(b.w->lignes().isEmpty());
        QCOMPARE(b.w->windowTitle(), QStringLiteral("  Debugger startup (Start LE)-1)"));
        QVERIFY(!b.w->PrintList1->isEnabled());
        // One line is not enough to print; the lines of step 2 make two or more.
        b.pas(1);
        QVERIFY(!b.w->PrintList1->isEnabled());
        b.pas(2);
        QVERIFY(b.w->PrintList1->isEnabled());
        b.pas(4);
        // Set before step 20, whose line shows LPC, LFC and MAT in three digits: 45 as 045.
        M1.CopieLPC[0] = 123;
        M1.CopieLFC[0] = 45;
        M1.TrameRS[10][0] = 30;
        b.pas(20);
        b.pas(101);
        const QString p1 = QStringLiteral(" LE-1   Step= 001    ");
        const QString p2 = QStringLiteral(" LE-1   Step= 002    ");
        const QString p101 = QStringLiteral(" LE-1   Step= 101    ");
        // Step 4 has no sentence and gives its bare heading; step 101 adds its monitoring lines
        // and a closing " ".
        QCOMPARE(b.w->lignes(), (QStringList{
                                    p1 + " Start LE-1",
                                    p2 + " Phase 1 activated",
                                    p2 + " Loading the value z1=50",
                                    p2 + " Loading the value z2=20",
                                    p2 + " Loading the value z3=15",
                                    p2 + " Pointer speed measurement M to '0'",
                                    p2 + " Initialization speed M 84/255",
                                    " LE-1   Step= 004    ",
                                    " LE-1   Step= 020     > AD0-   LPC= 123    LFC= 045    MAT= 030",
                                    p101 + " Phase 5 enabled",
                                    p101 + " Infinite loop (until asked to stop)",
                                    p101 + " Reading sensors AD0-LPC, LFC, Batt, VCC",
                                    p101 + " Reading sensors AD1-VIS, IR, HR, Reserve",
                                    p101 + " Monitoring Temp. Magnetron",
                                    p101 + " Monitoring Temp. Holder",
                                    " ",
                                }));
    }

    void nothingIsTracedUnarmedOrWithoutAStartCommand()
    {
        Player b;
        // Disarmed: the step is not listed, and it is not even kept as the last step.
        setBackColor(b.log->Label26[3], kButtonFace);
        b.pas(1);
        QVERIFY(b.w->lignes().isEmpty());
        QCOMPARE(b.w->EspionDernierPas, u8(0));
        QCOMPARE(b.w->windowTitle(), QStringLiteral("  Debugger startup (Start LE)"));
        setBackColor(b.log->Label26[3], vbColor(vb::Green));
        b.pas(3, 2); // no start command: the step is followed, not listed
        QVERIFY(b.w->lignes().isEmpty());
        QCOMPARE(b.w->EspionDernierPas, u8(3));
        b.pas(3, 1); // the same step with the command: nothing new
        QVERIFY(b.w->lignes().isEmpty());
        // A new step with the command gives its line; step 5 has no sentence, so only the heading.
        b.pas(5, 1);
        QCOMPARE(b.w->lignes(), QStringList{QStringLiteral(" LE-1   Step= 005    ")});
    }

    // The z lines give what the start read from the traced LE, whatever the editor's table
    // holds (another LE's block, or what the operator typed).
    void zLinesShowTheTracedLEsStartValues()
    {
        Player b;
        M1.Z1LE[0] = 42;
        M1.Z2LE[0] = 0;
        M1.Z3LE[0] = 7;
        KorvaParameters *k = forms().get<KorvaParameters>();
        // The editor shows other values, one not even a number; the lines must still give M1's 42,
        // 0 and 7.
        k->Label59[50]->setText(QStringLiteral("118"));
        k->Label59[51]->setText(QStringLiteral("abc"));
        k->Label59[52]->setText(QStringLiteral("15"));
        b.pas(1);
        b.pas(2);
        const QStringList l = b.w->lignes();
        QVERIFY(l.value(2).endsWith(QStringLiteral("z1=42")));
        QVERIFY(l.value(3).endsWith(QStringLiteral("z2=0")));
        QVERIFY(l.value(4).endsWith(QStringLiteral("z3=7")));
    }

    void frenchMidTraceChangesOnlyLaterLines()
    {
        Player b;
        b.pas(1);
        b.pas(2);
        // Option1[1] switches to French for the lines that follow; the ones already listed stay
        // English.
        b.w->Option1[1]->click();
        b.pas(1);
        b.pas(2);
        b.pas(3);
        const QStringList l = b.w->lignes();
        QCOMPARE(l.value(1), QStringLiteral(" LE-1   Step= 002     Phase 1 activated"));
        QCOMPARE(l.value(7), QStringLiteral(" LE-1   Step= 001     Initialisation compteurs usures en b2"));
        QCOMPARE(l.value(8), QStringLiteral(" LE-1   Step= 002     Initialisation mesure Temp. Holder en b2"));
        QCOMPARE(l.value(9), QStringLiteral(" LE-1   Step= 003     Démarrage de M "));
        QCOMPARE(b.w->windowTitle(), QStringLiteral("  Debugger de démarrage (Start LE-1)"));
        b.w->PrintList1_Click();
        // The printout's heading follows the language too, as its fourth line.
        QCOMPARE(b.env->printer.documents.value(0).value(3), QStringLiteral("          Impression Debugger - Stamp"));
    }

    void emptyListResetsTheTrace()
    {
        Player b;
        b.pas(1);
        b.pas(2);
        // Emptying the list also resets the state, the armed flag and the last step, all checked
        // below.
        b.w->ViderLaListe->click();
        QVERIFY(b.w->lignes().isEmpty());
        QCOMPARE(b.w->EspionEtat, u8(0));
        QCOMPARE(b.w->EspionActif, u8(0));
        QCOMPARE(b.w->EspionDernierPas, u8(0));
        b.pas(2); // armed again at the next tick, state 0: the phase-1 line again
        QCOMPARE(b.w->lignes().value(0), QStringLiteral(" LE-1   Step= 002     Phase 1 activated"));
    }

    // "Print List" follows the list at once, not at the next tick; a list of fewer than two
    // lines prints nothing, whatever the button shows.
    void printListFollowsTheList()
    {
        Player b;
        // Adding lines directly, without a tick, already enables printing.
        b.w->List1->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QVERIFY(b.w->PrintList1->isEnabled());
        b.w->ViderLaListe->click();
        QVERIFY(!b.w->PrintList1->isEnabled());
        // Clicked with an empty list, and again below with one line: neither prints anything.
        b.w->PrintList1_Click();
        b.w->List1->addItem(QStringLiteral("a"));
        QVERIFY(!b.w->PrintList1->isEnabled());
        b.w->PrintList1_Click();
        QVERIFY(b.env->printer.documents.isEmpty());
        b.w->List1->addItem(QStringLiteral("b"));
        QVERIFY(b.w->PrintList1->isEnabled());
        // Removing a line also disables printing at once, as soon as fewer than two remain.
        delete b.w->List1->takeItem(0);
        QVERIFY(!b.w->PrintList1->isEnabled());
    }

    void pages_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("perPage");
        // 76 lines per page after the 7-line heading: 160 = 76 + 76 + 8.
        QTest::newRow("160") << 160 << QList<int>{76, 76, 8};
        QTest::newRow("76: no page of a header alone") << 76 << QList<int>{76};
        QTest::newRow("77") << 77 << QList<int>{76, 1};
        QTest::newRow("2") << 2 << QList<int>{2};
    }
    void pages()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, perPage);
        Player b;
        for (int i = 0; i < lines; ++i)
            b.w->List1->addItem(QStringLiteral("line %1").arg(i));
        b.w->Timer1_Timer();
        b.w->PrintList1->click();
        // Each page starts with these seven lines; the listed lines follow, indented by ten
        // spaces.
        const QStringList entete{" ", " ", " ", "          Print Debugger - Stamp",
                                 "          ----------------------------------------", " ", " "};
        const auto &docs = b.env->printer.documents;
        QCOMPARE(docs.size(), perPage.size());
        int next = 0;
        for (int d = 0; d < docs.size(); ++d) {
            QCOMPARE(docs[d].mid(0, 7), entete);
            QCOMPARE(docs[d].size() - 7, perPage[d]);
            QCOMPARE(docs[d].value(7), QStringLiteral("          line %1").arg(next));
            next += perPage[d];
        }
        // One printed file per page, and no message when all goes well.
        QCOMPARE(b.env->printer.files.size(), perPage.size());
        QVERIFY(b.env->dialogs.calls.isEmpty());
    }

    // Emptying the list or closing the window while the pages go out changes nothing printed.
    void printoutKeepsTheLinesPresentWhenItBegan_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("Empty list") << false;
        QTest::newRow("window closed") << true;
    }
    void printoutKeepsTheLinesPresentWhenItBegan()
    {
        QFETCH(bool, close);
        Player b;
        for (int i = 0; i < 160; ++i)
            b.w->List1->addItem(QStringLiteral("line %1").arg(i));
        // Closing deletes the window, so a QPointer shows whether it still exists after the
        // printout.
        QPointer<EspionStart> w = b.w;
        // Runs while the pages are going out; the printout still uses the 160 lines present at the
        // click.
        QTimer::singleShot(0, [&] {
            if (close)
                w->close();
            else
                w->ViderLaListe_Click();
        });
        w->PrintList1_Click();
        QCOMPARE(close, w.isNull());
        const auto &docs = b.env->printer.documents;
        QCOMPARE(docs.size(), 3);
        QCOMPARE(docs[2].size(), 7 + 8);
        QCOMPARE(docs[2].last(), QStringLiteral("          line 159"));
    }

    void noPrinterSaysWhy()
    {
        Player b;
        PrinterEnPanne panne;
        // Installed only for this click, then the test environment's printer is put back.
        LinePrinter::install(&panne);
        b.w->List1->addItems({QStringLiteral("a"), QStringLiteral("b")});
        b.w->PrintList1_Click();
        LinePrinter::install(&b.env->printer);
        // One page tried: the printout stops at the first failure and says why once, with its own
        // title.
        QCOMPARE(panne.pages, 1); // nothing more is tried after a failure
        QCOMPARE(b.env->dialogs.calls.size(), 1);
        QCOMPARE(b.env->dialogs.calls[0].text,
                 QStringLiteral("No default printer is set up on this computer: nothing was printed."));
        QCOMPARE(b.env->dialogs.calls[0].title, QStringLiteral(" Warning"));
    }

    void loadingEmptiesTheTrace()
    {
        Player b;
        b.pas(1);
        b.w->Option1[1]->click();
        // Unloading and getting the window again gives a fresh one: empty list, English, last step
        // 0 and Timer1 ticking every 330 ms.
        forms().unload<EspionStart>();
        EspionStart *w = forms().get<EspionStart>();
        QVERIFY(w->lignes().isEmpty());
        QVERIFY(w->Option1[0]->isChecked());
        QCOMPARE(w->EspionDernierPas, u8(0));
        QVERIFY(w->Timer1.isActive());
        QCOMPARE(w->Timer1.interval(), 330);
    }
};
ORBELA_TEST(EspionStartTest)

#include "tst_espionstart.moc"
