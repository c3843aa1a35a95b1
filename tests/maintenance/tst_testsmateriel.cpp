// The hardware-test window: commands it sets, choosing an LE, the scope, Start and Stop,
// its closing; and a stop given while a start routine waits for its parameters.
#include "operatorclick.h"
#include "startprobe.h"
#include "startsequence.h"
#include "testruncommand.h"
#include "alarms/alarmrelay.h"
#include "link/framehandler.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/oktransfert.h"
#include "maintenance/testsmateriel.h"
#include "panepress.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/picture.h"
#include "platform/textfile.h"
#include "runcontrol/runcontrol.h"
#include "shell/log.h"
#include "windows/loghooks.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "shell/tracepanes.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "portsview.h"
#include "testenv.h"
#include "testmain.h"

#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace {

// The colour of the main window's Label26 cell for the LE that is chosen, as checked after an LE
// option is clicked.
const QColor kYellowGreen = vbColor(vb::YellowGreen);
// The colour of an LE's Label26 cell once a start has gone through; the stop tests check that it
// is absent.
const QColor kGreen = vbColor(vb::Green);

// The main window, its wiring and the test window over eight in-memory ports that the
// real frame handler answers.
struct Player {
    // Created first and reset first in the destructor, before the hooks and the start probe are
    // put back.
    std::unique_ptr<TestEnv> env = std::make_unique<TestEnv>();
    Log *log = nullptr;
    // Which of the eight LE ports count as open, indexed from 0 (LE1 is index 0). PortsView and
    // every frame's port both read it.
    std::array<bool, 8> lineOpen{};
    std::unique_ptr<PortsView> ports;
    // The bytes of the last reply the frame handler wrote for each LE index, each byte held as
    // 0..255.
    std::array<QList<int>, 8> reponse{}; // last reply per LE

    // Clears the run hooks, restores the start probe and sets a program-end action that does
    // nothing. It fixes the folder, time and date, selects LE1 and writes ConsignePW2.ini with one
    // line per LE. It then loads and wires the main window.
    Player()
    {
        runHooks() = {};
        StartProbe::restore();
        setEndProgram([] {});
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        M1.HeureDuJour = QStringLiteral("14:05:09");
        M1.DateDuJour = QStringLiteral("03/07/2026");
        M1.NumLESel = 1;
        textfile::writeWhole(drivec::toLocal(QStringLiteral("C:\\Lamps\\ConsignePW2.ini")),
                             {" 50 ", " 61 ", " 72 ", " 83 ", " 94 ", " 105 ", " 116 ", " 127 "});
        log = forms().get<Log>();
        wireProgram(log);
        // The main window's first refresh (10 ms after it loads) is over before any click:
        // a start's green row is not taken back by it while the start's frames come in.
        log->Timer3_Timer();
        // PortsView reports each port as open or closed from lineOpen, so a test opens a port by
        // setting its flag.
        ports = std::make_unique<PortsView>([this](int j) { return lineOpen[std::size_t(j)]; });
        // The sample counter is static and outlives the window (see
        // sweepWrapsAfterSampleNPlusOne), so every Player starts it at 0.
        TestsMateriel::CompteurEchantillon = 0;
    }
    ~Player()
    {
        env.reset();
        runHooks() = {};
        StartProbe::restore();
        setEndProgram({});
    }

    // After forms().unload the next call gives a newly loaded window;
    // sweepWrapsAfterSampleNPlusOne relies on this.
    TestsMateriel *w() { return forms().get<TestsMateriel>(); }

    // The controller of LE index j sends a frame with these fields (marker 123 added).
    void frameWith(int j, const std::map<int, int> &fields)
    {
        // Thirty-two fields, all 0 but field 30, then the given ones. Each is written as five
        // zero-padded digits, 160 bytes in all; field 0 = 2 becomes "00002".
        std::array<int, 32> f{};
        f[30] = 123;
        for (const auto &[i, v] : fields)
            f[std::size_t(i)] = v;
        QByteArray texte;
        for (int v : f)
            texte += QByteArray::number(v).rightJustified(5, '0');
        // The port is open as lineOpen says. It hands over the whole frame on the first read and
        // an empty array after that, and records whatever the handler writes back as this LE's
        // reply.
        CallbackPort port;
        port.opened = [this, j] { return lineOpen[std::size_t(j)]; };
        // texte is taken by reference; this is sound only because the port is used inside the
        // ReceptionTrameLE call below, while texte still exists.
        port.input = [&texte] { return std::exchange(texte, QByteArray()); };
        port.output = [this, j](const QByteArray &b) {
            QList<int> byteList;
            for (char c : b)
                byteList << int(static_cast<unsigned char>(c));
            reponse[std::size_t(j)] = byteList;
            return true;
        };
        ReceptionTrameLE(j, port, LinkPort::kReceive);
    }
    // Opens the LE's port and sends one frame with field 1 = 0, so the handler has heard from the
    // LE.
    void linkLE(int j)
    {
        lineOpen[std::size_t(j)] = true;
        frameWith(j, {{1, 0}});
    }
    // The parameter frame of LE index j, with z1..z3 = 50, 20, 15, and its transfer note.
    void parametres(int j)
    {
        // Fields 18..20 carry z1..z3 as 50, 20 and 15. The two run-control timer ticks that follow
        // handle the transfer note without waiting for the real timers.
        frameWith(j, {{0, 2}, {18, 50}, {19, 20}, {20, 15}});
        runControl()->Timer44_Timer();
        runControl()->Timer45_Timer();
    }
    // An absent Histo.txt gives an empty list, which is what the tests expect when nothing was
    // started.
    QStringList histo() const
    {
        return textfile::readLines(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt"))).value_or(QStringList());
    }
    // True when any line of Histo.txt contains "Starting LE", which is how a start that went
    // through shows in the history.
    bool startLine_() const { return histo().join(QLatin1Char('\n')).contains(QStringLiteral("Starting LE")); }
};

// Returns Picture1's colour number at a point in twips, compared with &HBBGGRR numbers below.
int couleur(TestsMateriel *w, int x, int y) { return w->Picture1->point(x, y); }

} // namespace

class TestsMaterielTest : public QObject {
    Q_OBJECT
private slots:
    // The control to click, and the special, QTH and alarm-relay commands and the QTH test flag
    // that the selected LE must then have.
    void testOptionsAndRelayBoxesSetTheSelectedLEsCommands_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("special");
        QTest::addColumn<int>("qth");
        QTest::addColumn<int>("alarm");
        QTest::addColumn<int>("testRelais");
        QTest::newRow("All On") << "Option1(1)" << 1 << 0 << 0 << 0;
        QTest::newRow("Motor (M) On") << "Option1(2)" << 2 << 0 << 0 << 0;
        QTest::newRow("FAN (V1, V2) On") << "Option1(3)" << 3 << 0 << 0 << 0;
        QTest::newRow("QTH relay") << "Check1" << 0 << 1 << 0 << 1;
        QTest::newRow("alarm relay") << "Check2" << 0 << 0 << 1 << 0;
    }
    void testOptionsAndRelayBoxesSetTheSelectedLEsCommands()
    {
        QFETCH(QString, control);
        QFETCH(int, special);
        QFETCH(int, qth);
        QFETCH(int, alarm);
        QFETCH(int, testRelais);
        Player b;
        // NumLESel is 1-based, so LE4 is index 3; its open port is what enables Check1 (compare
        // choosingLE2WithTheQTHBoxTickedForLE1, where a closed port disables it).
        b.lineOpen[3] = true;
        M1.NumLESel = 4;
        TestsMateriel *w = b.w();
        QVERIFY(w->Check1->isEnabled());
        // The Option1 index is read from the name: "Option1(" is eight characters, so mid(8, 1) of
        // "Option1(2)" is "2".
        if (control == QLatin1String("Check1"))
            w->Check1->click();
        else if (control == QLatin1String("Check2"))
            w->Check2->click();
        else
            w->Option1[std::size_t(control.mid(8, 1).toInt())]->click();
        QCOMPARE(int(M1.CdeSpeciale[3]), special);
        QCOMPARE(int(M1.CdeQTH[3]), qth);
        QCOMPARE(int(M1.CdeRelaisAlarme[3]), alarm);
        QCOMPARE(int(M1.TestRelaisQTH), testRelais);
        // The commands of the other LEs must stay 0: a click acts on the selected LE only.
        for (int j : {0, 2, 4})
            QCOMPARE(int(M1.CdeSpeciale[j]) + M1.CdeQTH[j] + M1.CdeRelaisAlarme[j], 0);
        // The next reply of that LE carries it.
        b.frameWith(3, {{1, 0}});
        // In the reply bytes, byte 31 carries the special command, byte 6 the QTH command and byte
        // 8 the alarm-relay command.
        QCOMPARE(b.reponse[3].value(31), special);
        QCOMPARE(b.reponse[3].value(6), qth);
        QCOMPARE(b.reponse[3].value(8), alarm);
    }

    void choosingLE2WithTheQTHBoxTickedForLE1()
    {
        Player b;
        b.lineOpen[0] = true;
        TestsMateriel *w = b.w();
        w->Check1->setChecked(true);
        w->Check2->setChecked(true);
        QCOMPARE(M1.CdeQTH[0], u8(1));
        QCOMPARE(M1.CdeRelaisAlarme[0], u8(1));
        // LE5's cell is made green first, so the check below shows that choosing an LE repaints it
        // to button face.
        setBackColor(b.log->Label26[4], kGreen);

        // LE2's port is closed. Both boxes untick and LE1's QTH and alarm commands go to 0, while
        // TestRelaisQTH stays 1. The QTH box and the motor test are disabled for LE2.
        w->Option2[1]->click(); // LE2, whose port is closed
        QVERIFY(!w->Check1->isChecked());
        QVERIFY(!w->Check2->isChecked());
        QCOMPARE(M1.CdeQTH[0], u8(0));
        QCOMPARE(M1.CdeRelaisAlarme[0], u8(0));
        QCOMPARE(M1.CdeQTH[1], u8(0));
        QCOMPARE(M1.TestRelaisQTH, u8(1));
        QCOMPARE(M1.NumLESel, i16(2));
        QVERIFY(!w->Check1->isEnabled());
        QVERIFY(!w->Option1[2]->isEnabled());
        // LE1, whose port is open, is shown in 0x00E000; LE2, whose port is closed, in red.
        QCOMPARE(backColor(w->Option2[0]), vbColor(0x00E000));
        QCOMPARE(backColor(w->Option2[1]), vbColor(vb::Red));
        QCOMPARE(backColor(b.log->Label26[1]), kYellowGreen);
        QCOMPARE(backColor(b.log->Label26[4]), kButtonFace);
        QCOMPARE(forms().get<KorvaParameters>()->Label64->text(), QStringLiteral("LP Selected : 2"));
        // 61 is the second line of the ConsignePW2.ini that Player writes, the one of LE2.
        QCOMPARE(b.log->VScroll1->value(), 61);
    }

    // A test option acts on the window's own LE, whatever another window selected since; a
    // click on an LE option chooses that LE, the one already marked too.
    void clickOnTheMarkedOption_data()
    {
        QTest::addColumn<int>("selectedBefore");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("special"); // test command of LE1..LE3
        QTest::newRow("LE1 chosen, the window opened on LE3")
            << 3 << QStringList{"LE1"} << 1 << QList<int>{0, 0, 0};
        QTest::newRow("LE1 chosen again, after another window chose LE3")
            << 1 << QStringList{"set LE3", "LE1"} << 1 << QList<int>{0, 0, 0};
        QTest::newRow("the marked motor test, for the LE chosen next")
            << 1 << QStringList{"Motor", "LE2", "Motor"} << 2 << QList<int>{2, 2, 0};
        // NumLESel ends at 3 from the "set LE3" step, yet both fan clicks set the command of LE1,
        // the window's own LE.
        QTest::newRow("the marked fan test, after another window chose LE3: still LE1")
            << 1 << QStringList{"Fan", "set LE3", "Fan"} << 3 << QList<int>{3, 0, 0};
    }
    void clickOnTheMarkedOption()
    {
        QFETCH(int, selectedBefore);
        QFETCH(QStringList, clicks);
        QFETCH(int, selected);
        QFETCH(QList<int>, special);
        Player b;
        for (int j = 0; j < 3; ++j)
            b.lineOpen[std::size_t(j)] = true;
        M1.NumLESel = i16(selectedBefore);
        TestsMateriel *w = b.w();
        // "set LE" writes NumLESel directly, as another window would. "LEn" clicks Option2[n - 1];
        // "Motor" and "Fan" click Option1[2] and Option1[3].
        for (const QString &c : clicks) {
            if (c == QLatin1String("Motor"))
                w->Option1[2]->click();
            else if (c == QLatin1String("Fan"))
                w->Option1[3]->click();
            else if (c.startsWith(QLatin1String("set LE")))
                M1.NumLESel = i16(c.right(1).toInt());
            else
                w->Option2[std::size_t(c.right(1).toInt() - 1)]->click();
        }
        QCOMPARE(M1.NumLESel, i16(selected));
        for (int j = 0; j < 3; ++j)
            QCOMPARE(int(M1.CdeSpeciale[std::size_t(j)]), special[j]);
        // The main window's highlight, the parameter editor's label and an enabled QTH box are
        // checked only when an LE option was clicked first.
        if (clicks.first().startsWith(QLatin1String("LE"))) {
            QCOMPARE(backColor(b.log->Label26[std::size_t(selected - 1)]), kYellowGreen);
            QCOMPARE(forms().get<KorvaParameters>()->Label64->text(),
                     QStringLiteral("LP Selected : ") + QString::number(selected));
            QVERIFY(w->Check1->isEnabled());
        }
    }

    void idleClearingTakesTheAlarmRelayUnlessTheQTHBoxWasClicked_data()
    {
        QTest::addColumn<bool>("qthClicked");
        QTest::newRow("alarm box alone") << false;
        QTest::newRow("QTH box clicked too") << true;
    }
    void idleClearingTakesTheAlarmRelayUnlessTheQTHBoxWasClicked()
    {
        QFETCH(bool, qthClicked);
        Player b;
        b.lineOpen[0] = true;
        TestsMateriel *w = b.w();
        // Ticked then unticked: the box ends unticked but has been clicked.
        if (qthClicked) {
            w->Check1->click();
            w->Check1->click();
        }
        w->Check2->click();
        QCOMPARE(M1.CdeRelaisAlarme[0], u8(1));
        // The idle clearing leaves the alarm box ticked. It takes the alarm-relay command back to
        // 0 only when the QTH box was never clicked.
        runControl()->Timer47_Timer(); // the next idle clearing, 300 ms on
        QVERIFY(w->Check2->isChecked());
        QCOMPARE(M1.CdeRelaisAlarme[0], u8(qthClicked ? 1 : 0));
    }

    // With n bars the 2940-twip width is split into n + 1 parts: one bar at 1470, two at 980 and
    // 1960, three at 735, 1470 and 2205. SHT never adds a bar (rows 0 and 7).
    void frozenBars_data()
    {
        QTest::addColumn<bool>("lpc");
        QTest::addColumn<bool>("lfc");
        QTest::addColumn<bool>("mat");
        QTest::addColumn<bool>("sht");
        QTest::addColumn<QList<int>>("bars"); // x of the LPC, LFC, MAT bar (0: none)
        QTest::newRow("0") << false << false << false << true << QList<int>{0, 0, 0};
        QTest::newRow("1") << true << false << false << false << QList<int>{1470, 0, 0};
        QTest::newRow("2") << false << true << false << false << QList<int>{0, 1470, 0};
        QTest::newRow("3") << true << true << false << false << QList<int>{980, 1960, 0};
        QTest::newRow("4") << false << false << true << false << QList<int>{0, 0, 1470};
        QTest::newRow("5") << true << false << true << false << QList<int>{980, 0, 1960};
        QTest::newRow("6") << false << true << true << false << QList<int>{0, 980, 1960};
        QTest::newRow("7") << true << true << true << true << QList<int>{735, 1470, 2205};
    }
    void frozenBars()
    {
        QFETCH(bool, lpc);
        QFETCH(bool, lfc);
        QFETCH(bool, mat);
        QFETCH(bool, sht);
        QFETCH(QList<int>, bars);
        Player b;
        M1.ValLPC[0] = 100;
        M1.ValLFC[0] = 60;
        M1.TempMAT[0] = 40; // 80 on the scope
        M1.TempSHT[0] = 30;
        TestsMateriel *w = b.w();
        w->Check5->setChecked(lpc);
        w->Check7->setChecked(lfc);
        w->Check10->setChecked(mat);
        w->Check11->setChecked(sht);
        // Frozen mode is set before the Timer4 tick, which draws the bars.
        w->Check4->setChecked(true);
        QCOMPARE(w->Check4->text(), QStringLiteral("Frozen / Time Base"));
        w->Timer4_Timer();
        // &HBBGGRR: LPC RGB(255, 0, 255), LFC RGB(0, 255, 0), MAT RGB(255, 255, 0).
        const std::array<std::uint32_t, 3> colours{0xFF00FF, 0x00FF00, 0x00FFFF};
        // A bar's top is at 2710 - 10 * value: LPC 100 reaches y 1710. The checks look 20 twips
        // below that for the bar's colour and 30 above it for black.
        const std::array<int, 3> values{100, 60, 80};
        std::map<int, int> expected; // x of a bar -> its colour number at the bottom
        // Every x where a bar could stand must be black unless a bar is expected there, so a bar
        // drawn at the wrong x fails.
        for (int x : {735, 980, 1470, 1960, 2205})
            expected[x] = int(vb::Black);
        for (std::size_t c = 0; c < 3; ++c)
            if (bars[int(c)] != 0) {
                expected[bars[int(c)]] = int(colours[c]);
                // The bar reaches its value's height and no higher.
                QCOMPARE(couleur(w, bars[int(c)] + 25, 2710 - 10 * values[c] + 20), int(colours[c]));
                QCOMPARE(couleur(w, bars[int(c)] + 25, 2710 - 10 * values[c] - 30), int(vb::Black));
            }
        for (const auto &[x, c] : expected)
            QCOMPARE(couleur(w, x + 25, 2690), c);
    }

    void voltageReadOut_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("text");
        // The expected readings follow (2700 - y) / 500 volts: y 195 gives 5.01 V and y 1000 gives
        // 3.4 V. Above y 195 the reading stays at 5.01 V, and from y 2700 down it stays at 0 V.
        QTest::newRow("195") << 195 << "5.01 V";
        QTest::newRow("above the range") << 100 << "5.01 V";
        QTest::newRow("1000") << 1000 << "3.4 V";
        QTest::newRow("2700") << 2700 << "0 V";
        QTest::newRow("3000") << 3000 << "0 V";
    }
    void voltageReadOut()
    {
        QFETCH(int, y);
        QFETCH(QString, text);
        Player b;
        emit b.w()->Picture1->mouseMove(0, 0, 500, y);
        QCOMPARE(b.w()->Label15->text(), text);
    }

    void sweepWrapsAfterSampleNPlusOne()
    {
        Player b;
        TestsMateriel *w = b.w();
        M1.ValLPC[0] = 100;
        // In the slow time base a sample is 7 twips wide, so sample 400 with LPC 100 is drawn at x
        // 2800, y 2710 - 1000 = 1710.
        TestsMateriel::CompteurEchantillon = 400;
        w->Timer3_Timer();
        QCOMPARE(couleur(w, 400 * 7, 1710), int(0xFF00FF));
        TestsMateriel::CompteurEchantillon = 450;
        w->Timer3_Timer();
        QCOMPARE(w->Label9->text(), QStringLiteral("450 / 450"));
        // The tick after sample 450 shows "451 / 450", sets the counter back to 0 and clears the
        // trace; the tick after that shows "0 / 450".
        w->Timer3_Timer();
        QCOMPARE(w->Label9->text(), QStringLiteral("451 / 450"));
        QCOMPARE(TestsMateriel::CompteurEchantillon, 0);
        QCOMPARE(couleur(w, 400 * 7, 1710), int(vb::Black)); // cleared
        w->Timer3_Timer();
        QCOMPARE(w->Label9->text(), QStringLiteral("0 / 450"));

        // The fast time base: 8 twips a sample, 360 samples; the counter is left alone.
        w->Check9->setChecked(true);
        QCOMPARE(w->Timer3.interval(), 250);
        QCOMPARE(w->Check9->text(), QStringLiteral("Speed fast / slow "));
        w->Timer3_Timer();
        QCOMPARE(w->Label9->text(), QStringLiteral("1 / 360"));

        // The counter outlives the window.
        forms().unload<TestsMateriel>();
        // A newly loaded window is back in the slow base, but the static counter went on from 1,
        // so it shows "2 / 450".
        b.w()->Timer3_Timer();
        QCOMPARE(b.w()->Label9->text(), QStringLiteral("2 / 450"));
    }

    void backFromFrozenDrawsFromTheHeldValues()
    {
        Player b;
        TestsMateriel *w = b.w();
        w->Check7->setChecked(false);
        w->Check10->setChecked(false);
        M1.ValLPC[0] = 100;
        TestsMateriel::CompteurEchantillon = 99;
        w->Timer3_Timer();
        w->Check4->setChecked(true);
        M1.ValLPC[0] = 200;
        // Setting LPC to 200 while frozen changes neither the trace nor the held value of sample
        // 99.
        w->Timer3_Timer(); // frozen: no trace, the held values stay
        w->Check4->setChecked(false);
        QCOMPARE(w->Check4->text(), QStringLiteral("Time Base / Frozen"));
        M1.ValLPC[0] = 200;
        TestsMateriel::CompteurEchantillon = 100;
        w->Timer3_Timer();
        // Sample 100 is drawn at x 700, y 2710 - 2000 = 710. The trace also passes x 693 = 99 * 7
        // at y 1710, the held LPC of 100, not the 200 set while frozen.
        QCOMPARE(couleur(w, 700, 710), int(0xFF00FF));
        QCOMPARE(couleur(w, 693, 1710), int(0xFF00FF));
    }

    void startPresetsTheRunCommandOnlyInPhase0_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("runCommand");
        QTest::addColumn<bool>("told");
        // No 1 waits for the link: the LE would run on it with no read.
        QTest::newRow("phase 0, port closed: refused and told") << 0 << 0 << true;
        QTest::newRow("phase 5: refused and told") << 5 << 0 << true;
    }
    void startPresetsTheRunCommandOnlyInPhase0()
    {
        QFETCH(int, phase);
        QFETCH(int, runCommand);
        QFETCH(bool, told);
        Player b;
        M1.NumLESel = 3;
        M1.PhaseLE[2] = u8(phase);
        TestsMateriel *w = b.w();
        // Timer3 is stopped and Timer4 ticked so that the buttons carry LE3's name; the check
        // further down shows that Start sets Timer3 going again.
        w->Timer3.stop();
        w->Timer4_Timer();
        QCOMPARE(w->StartTestLE->text(), QStringLiteral("Start LE3"));
        QCOMPARE(w->StoptTestLE->text(), QStringLiteral("Stop LE3"));
        w->StartTestLE->click();
        QCOMPARE(int(M1.CdeMarcheLE[2]), runCommand);
        QCOMPARE(M1.Requete, u8(0));
        QStringList errors;
        // The refusal is written to the main window's List4 at once, while its message box comes
        // only after pending events are processed.
        for (int i = 0; i < b.log->List4->count(); ++i)
            errors << b.log->List4->item(i)->text();
        QCOMPARE(errors.contains(QStringLiteral("LE3  Start refused - LE not idle or not connected ")), told);
        QVERIFY(w->Timer3.isActive());
        QCoreApplication::processEvents();
        QCOMPARE(b.env->dialogs.texts(),
                 told ? QStringList{QStringLiteral("LE3  Start refused - LE not idle or not connected ")} : QStringList{});
        // Stop sets the run command to 2 even after a refused start, and writes no history line.
        w->StoptTestLE->click();
        QCOMPARE(M1.CdeMarcheLE[2], u8(2));
        QVERIFY(b.histo().isEmpty());
    }

    void startReadsTheParametersAndStarts()
    {
        Player b;
        M1.NumLESel = 3;
        b.linkLE(2);
        QList<int> demande;
        // Runs during the start's wait: the first reply is kept as the request, then the parameter
        // frame comes in.
        QTimer::singleShot(0, [&] {
            b.frameWith(2, {{1, 0}});
            demande = b.reponse[2];
            b.parametres(2);
        });
        asOperatorClick([&](const OperatorStart &s) { b.w()->StartTestLE_Click(s); });
        QVERIFY(startsEnd());
        // Byte 0 of the request is 2 and byte 2 carries run command 1.
        QCOMPARE(demande.value(0), 2);
        QCOMPARE(demande.value(2), 1);
        QCOMPARE(M1.CdeMarcheLE[2], u8(1));
        QCOMPARE(M1.Z1LE[2], u8(50));
        QCOMPARE(backColor(b.log->Label26[2]), kGreen);
        QVERIFY(b.startLine_());
    }

    // Whoever gives a stop while the start routine waits for the parameters, the stop stands.
    void stopDuringTheWaitOfStartStands_data()
    {
        QTest::addColumn<QString>("who");
        QTest::newRow("this window's Stop") << "window";
        QTest::newRow("StopLERoutine") << "routine";
        QTest::newRow("the pane's Stop LE") << "pane";
        QTest::newRow("stop-all sequencer") << "sequencer";
        QTest::newRow("controller asks to stop") << "controller";
        QTest::newRow("stop code 4") << "code";
    }
    void stopDuringTheWaitOfStartStands()
    {
        QFETCH(QString, who);
        Player b;
        const int j = 2;
        M1.NumLESel = 3;
        // Each variant gives its stop inside the start's wait and then delivers the parameters, so
        // the start routine sees them only after the stop.
        settings()->Check1[j]->setChecked(true);
        b.linkLE(j);
        QTimer::singleShot(0, [&] {
            b.frameWith(j, {{1, 0}}); // carries the request and the run command 1
            if (who == QLatin1String("window")) {
                b.w()->StoptTestLE_Click();
            } else if (who == QLatin1String("routine")) {
                StopLERoutine(j + 1);
            } else if (who == QLatin1String("pane")) {
                pressPane(j);
                tracePanes().mnuStopLEx_Click();
            } else if (who == QLatin1String("sequencer")) {
                M1.IndexStopAll = u8(j);
                runControl()->Timer16_Timer();
            } else if (who == QLatin1String("controller")) {
                // Both the controller's request and stop code 4 are sent as frames on LE3's index.
                b.frameWith(j, {{1, 1}, {2, 2}, {5, 1}});
            } else {
                b.frameWith(j, {{1, 1}, {9, 4}, {5, 1}});
            }
            b.parametres(j);
        });
        asOperatorClick([&](const OperatorStart &s) { b.w()->StartTestLE_Click(s); });
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        // (A controller that reports phase 1 is shown green by the main window's refresh.)
        if (M1.PhaseLE[j] == 0)
            QVERIFY(backColor(b.log->Label26[j]) != kGreen);
        QVERIFY(!b.startLine_());
        // The stop cancels the start but keeps the parameters that were read: z1 is still 50.
        QCOMPARE(M1.Z1LE[j], u8(50)); // the parameters read are kept
        b.frameWith(j, {{1, 0}});
        // The next reply carries run command 2 to the controller.
        QCOMPARE(b.reponse[j].value(2), 2);
    }

    // A restart may come in with the stop of the LE's last run still set: that one is replaced;
    // a stop given during its wait is not.
    void restartAfterAStopStartsUnlessStoppedDuringItsWait_data()
    {
        QTest::addColumn<bool>("stopDuringWait");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("runCommand");
        QTest::newRow("restart") << false << int(StartOutcome::Started) << 1;
        QTest::newRow("stop during the restart's wait") << true << int(StartOutcome::StoppedDuringWait) << 2;
    }
    void restartAfterAStopStartsUnlessStoppedDuringItsWait()
    {
        QFETCH(bool, stopDuringWait);
        QFETCH(int, outcome);
        QFETCH(int, runCommand);
        Player b;
        const int j = 5;
        b.linkLE(j);
        // Sets the stop a previous run left behind. startAtTheEnd must replace it with 1 unless
        // StopLERoutine gives a new stop during the wait.
        TestRunCommand::set(int(j), 2); // left by the last run
        QTimer::singleShot(0, [&] {
            b.frameWith(j, {{1, 0}});
            if (stopDuringWait)
                StopLERoutine(j + 1);
            b.parametres(j);
        });
        QCOMPARE(int(startAtTheEnd(runControl(), j + 1)), outcome);
        QCOMPARE(int(M1.CdeMarcheLE[j]), runCommand);
        QCOMPARE(backColor(b.log->Label26[j]) == kGreen, !stopDuringWait);
    }

    void failedRestartKeepsTheOldStop()
    {
        Player b;
        const int j = 1;
        b.linkLE(j);
        TestRunCommand::set(int(j), 2);
        // With the probe limited and no parameter frame sent, the read fails and the old stop
        // command 2 is kept.
        StartProbe::setLimit(20);
        QCOMPARE(lireAuBout(runControl(), j + 1), StartOutcome::Failed);
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
    }

    void windowClosedDuringTheWaitIsNotTouched()
    {
        Player b;
        M1.NumLESel = 1;
        b.linkLE(0);
        QPointer<TestsMateriel> w = b.w();
        QTimer::singleShot(0, [&] {
            // The window goes after this event. The frames come in a later event, and the start
            // still completes with run command 1 while the window is not touched again.
            w->close(); // the close box: the window goes once this event is over
            QTimer::singleShot(0, [&] {
                b.frameWith(0, {{1, 0}});
                b.parametres(0);
            });
        });
        asOperatorClick([&](const OperatorStart &s) { w->StartTestLE_Click(s); });
        QVERIFY(startsEnd());
        QVERIFY(w.isNull());
        QVERIFY(!forms().isLoaded<TestsMateriel>());
        QCOMPARE(M1.CdeMarcheLE[0], u8(1));
    }

    // Quit during the wait closes the window; the cut-short wait is no failed start.
    void quitDuringTheWaitEndsTheClickCleanly()
    {
        Player b;
        b.linkLE(0);
        StartProbe::setLimit(50);
        // The quit question is answered Yes. The closed window ends the wait; it writes nothing to
        // List4 and nothing to the history.
        b.env->dialogs.nextAnswer = Dialogs::Answer::Yes;
        QPointer<TestsMateriel> w = b.w();
        QTimer::singleShot(0, [&] { b.log->mnuQuit->trigger(); });
        asOperatorClick([&](const OperatorStart &s) { w->StartTestLE_Click(s); });
        QVERIFY(startsEnd());
        QVERIFY(w.isNull());
        QVERIFY(b.log->List4->count() == 0);
        QVERIFY(b.histo().isEmpty());
    }

    void closingEndsOnlyWhatTheWindowStarted()
    {
        Player b;
        for (int j = 0; j < 4; ++j)
            b.lineOpen[std::size_t(j)] = true;
        M1.VueIOActive = 1;
        TestsMateriel *w = b.w();
        // The window sets commands on LE1 and LE2. The lines after it change LE2 and LE3 from
        // outside, and the checks show that unloading takes back only the window's own commands.
        w->Option1[2]->click(); // motor test on LE1
        w->Option2[1]->click(); // LE2
        w->Check1->click();
        w->Check2->click();
        w->Option1[3]->click(); // fan test on LE2
        M1.NumLESel = 3;        // another window selects LE3
        M1.CdeSpeciale[1] = 4;  // LE2: a wear-counter read asked since
        M1.ArgCdeSpeciale[1] = 5;
        // The QTH source's own relay request on LE2 keeps CdeRelaisAlarme[1] at 1 after the
        // hardware-test request is removed.
        alarmRelay().request(RelaySource::Qth, 1, true);
        M1.CdeSpeciale[2] = 4; // LE3: a freeze
        M1.ArgCdeSpeciale[2] = 1;
        M1.CdeQTH[2] = 1; // LE3: the QTH lamps
        // LE1's run command 1 is not the window's and stays after the unload, as does VueIOActive.
        TestRunCommand::set(0, 1);

        forms().unload<TestsMateriel>();
        QCOMPARE(M1.CdeSpeciale[0], u8(0));
        QCOMPARE(M1.CdeSpeciale[1], u8(4));
        QCOMPARE(M1.ArgCdeSpeciale[1], u8(5));
        QCOMPARE(M1.CdeQTH[1], u8(0));
        QVERIFY(!alarmRelay().requested(RelaySource::HardwareTest, 1));
        QCOMPARE(M1.CdeRelaisAlarme[1], u8(1)); // the QTH alarm's request stays
        QCOMPARE(M1.CdeSpeciale[2], u8(4));
        QCOMPARE(M1.CdeQTH[2], u8(1));
        QCOMPARE(M1.TestRelaisQTH, u8(0));
        QCOMPARE(M1.VueIOActive, u8(1));
        QCOMPARE(M1.CdeMarcheLE[0], u8(1));
    }

    void closingWithBothBoxesTicked_data()
    {
        QTest::addColumn<bool>("lamps");
        QTest::newRow("QTH lamps off") << false;
        QTest::newRow("QTH lamps on") << true;
    }
    void closingWithBothBoxesTicked()
    {
        QFETCH(bool, lamps);
        Player b;
        b.lineOpen[0] = true;
        settings()->Check1[0]->setChecked(true);
        TestsMateriel *w = b.w();
        w->Check1->click();
        w->Check2->click();
        w->Option1[1]->click();
        // The QTH command left on LE1 after closing follows QTHActif, while the alarm, special and
        // test-relay commands go to 0.
        M1.QTHActif = lamps ? 1 : 0;
        QPointer<TestsMateriel> fenetre = w;
        // Closes the window through the closer registered under "TestsMateriel" in quitHooks.
        quitHooks().closers.at(QStringLiteral("TestsMateriel"))();
        QVERIFY(fenetre.isNull());
        QCOMPARE(int(M1.CdeQTH[0]), lamps ? 1 : 0);
        QCOMPARE(M1.CdeRelaisAlarme[0], u8(0));
        QCOMPARE(M1.CdeSpeciale[0], u8(0));
        QCOMPARE(M1.TestRelaisQTH, u8(0));
    }

    // The status refresh loads the window hidden; its timers run from then on.
    void statusRefreshLoadsTheWindowHidden()
    {
        Player b;
        M1.TrameRS[27][0] = 84;
        M1.VitesseM[0] = 84;
        QVERIFY(!forms().isLoaded<TestsMateriel>());
        b.log->Timer12_Timer();
        QVERIFY(forms().isLoaded<TestsMateriel>());
        TestsMateriel *w = b.w();
        QVERIFY(!w->isVisible());
        // The speed shown is 30 times the value: 84 gives 2520 tr/min. V1 shows nothing here.
        QCOMPARE(w->Label4->text(), QStringLiteral("M  =  2520 tr/min"));
        QVERIFY(w->Label5->text().isEmpty());
        for (QTimer *t : {&w->Timer1, &w->Timer3, &w->Timer4})
            QVERIFY(t->isActive());
        // A window loaded this way starts in the slow base, 500 ms a sample; the menu entry then
        // shows the same window.
        QCOMPARE(w->Timer3.interval(), 500);
        b.log->mnuTestMateriel_Click();
        QVERIFY(w->isVisible());
    }

    // The chosen LE's three speeds, each its own, whichever LE is chosen; every other LE's
    // tachos turn at other speeds.
    void speedsOfTheChosenLE_data()
    {
        QTest::addColumn<int>("j");
        for (int j = 0; j < 8; ++j)
            QTest::addRow("LE%d", j + 1) << j;
    }
    void speedsOfTheChosenLE()
    {
        QFETCH(int, j);
        Player b;
        for (int i = 0; i < 8; ++i) {
            const auto ii = std::size_t(i);
            for (int field : {27, 28, 29})
                M1.TrameRS[std::size_t(field)][ii] = 5;
            // Each LE's three speeds differ from every other LE's, so reading the wrong LE shows a
            // wrong number.
            M1.VitesseM[ii] = u8(10 + i);
            M1.VitesseV1[ii] = u8(20 + i);
            M1.VitesseV2[ii] = u8(30 + i);
        }
        b.log->Timer12_Timer();
        TestsMateriel *w = b.w();
        // Option2_Click(j) chooses LE j + 1. For LE3 (j = 2) the second refresh must show M 12, V1
        // 22 and V2 32, that is 360, 660 and 960 tr/min.
        w->Option2_Click(j);
        QCOMPARE(w->le(), j + 1);
        b.log->Timer12_Timer();
        const auto rpm = [](int speed) { return QStringLiteral("=  %1 tr/min").arg(30 * speed); };
        QCOMPARE(w->Label4->text(), QStringLiteral("M  ") + rpm(10 + j));
        QCOMPARE(w->Label5->text(), QStringLiteral("V1 ") + rpm(20 + j));
        QCOMPARE(w->Label6->text(), QStringLiteral("V2 ") + rpm(30 + j));
    }
};
ORBELA_TEST(TestsMaterielTest)

#include "tst_testsmateriel.moc"
