// Symmetric cycles: the minute timer of an LE, its activity-log lines and strip drawing,
// the Symmetric restart watchdog.
#include "panepress.h"
#include "platform/colors.h"
#include "mainrunnerrig.h"
#include "shell/tracepanes.h"
#include "testmain.h"

#include <QTest>

namespace {
constexpr int kJ = 1; // LE2

// LE2 armed for "Sym" with a cycle of halves `halfCycle` ticks long, started with `cycles` in
// the cycle box.
void startSymmetric(MainRunnerRig &rig, int halfCycle, const QString &cycles, int j = kJ)
{
    // Its controller idle on its line: the start reads it.
    rig.linkLE(j, 0);
    rig.answerTheStart(j);
    rig.armer(j, QStringLiteral("Sym"));
    M1.DureeCycleSym[j] = 1;
    M1.DureeDemiCycle[j] = halfCycle;
    M1.SymCycleX[j] = 464;
    M1.SurveillanceSym[j] = 1;
    M1.IndexLESelect = u8(j);
    rig.w->Text1->setText(cycles);
    rig.w->ligne(j).start->click();
    QVERIFY(rig.w->ligne(j).minuteSym->isActive());
    QVERIFY(startsEnd());
}

// The run command after each minute tick until the timer stops; the LE's controller,
// at rest, answers between the ticks, so each tick's command reaches it.
QString commandes(MainRunnerRig &rig, int j = kJ)
{
    QString out;
    rig.lineOpen[std::size_t(j)] = true;
    for (int t = 0; t < 100 && rig.w->ligne(j).minuteSym->isActive(); ++t) {
        rig.r->MinuteSym_Timer(j);
        out += QString::number(M1.CdeMarcheLE[j]);
        rig.sendPhaseFrame(j, 0);
    }
    return out;
}
} // namespace

class SymmetricTest : public QObject {
    Q_OBJECT
private slots:
    void cyclesOfARun_data()
    {
        QTest::addColumn<QString>("maxCycles");
        QTest::addColumn<int>("half"); // DureeDemiCycle
        QTest::addColumn<QString>("commands");
        QTest::addColumn<int>("cycles");
        QTest::newRow("1") << "1" << 2 << "1222" << 1;
        QTest::newRow("0") << "0" << 2 << "1222" << 1;
        QTest::newRow("abc") << "abc" << 2 << "1222" << 1;
        QTest::newRow("2.5") << "2.5" << 2 << "122112211222" << 3;
        QTest::newRow("half 0") << "2" << 0 << "2122" << 2;
        QTest::newRow("half 1") << "2" << 1 << "2122" << 2;
    }
    void cyclesOfARun()
    {
        QFETCH(QString, maxCycles);
        QFETCH(int, half);
        QFETCH(QString, commands);
        QFETCH(int, cycles);
        MainRunnerRig rig;
        startSymmetric(rig, half, maxCycles);
        QCOMPARE(M1.NbCyclesMax[kJ], maxCycles);
        QCOMPARE(commandes(rig), commands);
        QVERIFY(!rig.w->Timer5.isActive());
        QCOMPARE(M1.DemiCycleSym[kJ], i16(1));
        QCOMPARE(M1.CyclesEffectues[kJ], cycles);
        QCOMPARE(rig.w->Label32->text(), QString::number(cycles));
        QCOMPARE(rig.r->CompteurCyclesHisto[kJ], 0);
        QCOMPARE(backColor(rig.log->Label26[kJ]), kButtonFace);
        // Its start's line, then one line a cycle, byte for byte; none names the LE.
        QByteArray expected = "  14:05:09    " + M1.DateDuJour.toLatin1() + "    000    LE2  Starting LE \r\n";
        for (int c = 1; c <= cycles; ++c)
            expected += "  14:05:09    " + M1.DateDuJour.toLatin1() + "    000    Cycle(s) : 000000" +
                        QByteArray::number(c) + "\r\n";
        QCOMPARE(rig.logBytes(), expected);
        QCOMPARE(M1.CodeHisto, QStringLiteral("0"));
        // The end marker at the cycle's x.
        QCOMPARE(rig.w->Picture3->point(464, 300), int(vb::Black));
    }

    // The later starts carry no read request, and the last tick's start and stop reach the
    // controller as the stop.
    void repliesOfTheCycleEnds()
    {
        MainRunnerRig rig;
        rig.linkLE(kJ, 0);
        rig.answerTheStart(kJ);
        startSymmetric(rig, 1, QStringLiteral("2"));
        QVERIFY(startsEnd());
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(1)); // started through the start routine
        rig.r->MinuteSym_Timer(kJ); // end of the on half
        rig.sendPhaseFrame(kJ, 5);
        QCOMPARE(rig.replyByte(kJ, 2), 2);
        rig.r->MinuteSym_Timer(kJ); // end of the off half: the next cycle
        QCOMPARE(M1.PosTrace[kJ], 6);
        rig.sendPhaseFrame(kJ, 0);
        QCOMPARE(rig.replyByte(kJ, 2), 1);
        QCOMPARE(rig.replyByte(kJ, 0), 0);
        rig.r->MinuteSym_Timer(kJ);
        rig.r->MinuteSym_Timer(kJ); // the last: start and stop in one tick
        QVERIFY(!rig.w->Timer5.isActive());
        QCOMPARE(M1.ConsigneLue[kJ][kJ], u8(0));
        rig.sendPhaseFrame(kJ, 5);
        QCOMPARE(rig.replyByte(kJ, 2), 2);
    }

    // The minute mode only ticks faster: the strip shows the same as in the hour mode.
    void minuteModeDrawsAsTheHourMode()
    {
        MainRunnerRig rig;
        const int minutes = 2;
        rig.w->ligne(minutes).minuteSym->setInterval(2000); // as the editor's Shift move leaves it
        M1.SymEnMinutes[minutes] = 1;
        startSymmetric(rig, 10, QStringLiteral("2"));
        startSymmetric(rig, 10, QStringLiteral("2"), minutes);
        QCOMPARE(rig.w->Timer5.interval(), 60000);
        QCOMPARE(rig.w->Timer6.interval(), 2000);
        for (int t = 0; t < 8; ++t) {
            rig.r->MinuteSym_Timer(kJ);
            rig.r->MinuteSym_Timer(minutes);
        }
        QCOMPARE(rig.w->Picture4->image(), rig.w->Picture3->image());
        // The bar ends where the previous tick left it: 7 x 8 twips.
        QCOMPARE(rig.w->Picture3->point(20, 300), int(vb::Green));
        QCOMPARE(rig.w->Picture3->point(80, 300), 0xE0E0E0);
        QCOMPARE(rig.w->Label25->text(), QStringLiteral("128"));
        QCOMPARE(M1.ProgressionSymX[kJ], 64);
    }

    // The cycle's shape: the end marker at x, a box over the second half of the cycle
    // (from x / 2 to x, above y 170) and a line under the first half at y 170.
    void cycleShape_data()
    {
        QTest::addColumn<int>("x"); // SymCycleX
        QTest::addColumn<int>("half");
        QTest::newRow("1 h") << 464 << 232;
        QTest::newRow("4 h") << 1904 << 952;
    }
    void cycleShape()
    {
        QFETCH(int, x);
        QFETCH(int, half);
        MainRunnerRig rig;
        Picture *bande = rig.w->ligne(kJ).bande;
        const int fond = bande->point(half - 45, 100);
        QVERIFY(fond != int(vb::Black));
        M1.SymCycleX[kJ] = x;
        rig.w->DessineCycleSym(kJ);
        QCOMPARE(bande->point(x, 300), int(vb::Black));
        QCOMPARE(bande->point(half + 45, 100), int(vb::Black)); // the box's left edge
        QCOMPARE(bande->point(x - 45, 10), int(vb::Black));
        QCOMPARE(bande->point(half - 45, 100), fond); // nothing left of it above the line
        QCOMPARE(bande->point(half + 45, 250), fond); // nor below the box
        QCOMPARE(bande->point(30, 170), int(vb::Black)); // the line, from the strip's left edge
        QCOMPARE(bande->point(half - 45, 170), int(vb::Black));
        QCOMPARE(bande->point(30, 100), fond);
        QCOMPARE(bande->point(30, 250), fond);
    }

    void watchdog_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("offHalf"); // DemiCycleSym
        QTest::addColumn<QString>("line");
        QTest::newRow("on half") << "Sym" << 0 << " ------> restart  1  (14h06)  LE-2";
        QTest::newRow("off half, the stop it commanded") << "Sym" << 1 << "";
        QTest::newRow("caption changed") << "Normal " << 0 << "";
    }
    void watchdog()
    {
        QFETCH(QString, mode);
        QFETCH(int, offHalf);
        QFETCH(QString, line);
        MainRunnerRig rig;
        startSymmetric(rig, 30, QStringLiteral("1"));
        rig.w->Label2->setText(mode);
        M1.DemiCycleSym[kJ] = i16(offHalf);
        M1.PosTrace[kJ] = 99;
        for (int phase : {5, 6}) {
            M1.PhaseLE[kJ] = u8(phase);
            rig.second();
        }
        M1.PhaseLE[kJ] = 0;
        for (int s = 0; s < 60; ++s)
            rig.second();
        QVERIFY(rig.errors().isEmpty());
        if (!line.isEmpty())
            rig.answerTheStart(kJ);
        rig.second();
        QVERIFY(startsEnd());
        QCOMPARE(rig.errors(), line.isEmpty() ? QStringList{} : QStringList{line});
        QCOMPARE(M1.NbRestart[kJ], u8(line.isEmpty() ? 0 : 1));
        // The restart's start reads the LE and draws its start marker.
        QCOMPARE(M1.PosTrace[kJ], line.isEmpty() ? 99 : 6);
        // The Symmetric watchdog draws no bar.
        QVERIFY(rig.log->Picture15->isHidden());
    }

    // The trace pane's "Stop LE": no later half cycle starts the LE, the watchdog leaves it.
    void paneStopEndsTheRun()
    {
        MainRunnerRig rig;
        startSymmetric(rig, 1, QStringLiteral("5"));
        rig.r->MinuteSym_Timer(kJ);
        pressPane(kJ);
        tracePanes().mnuStopLEx_Click();
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(2));
        QVERIFY(!rig.w->Timer5.isActive());
        M1.DemiCycleSym[kJ] = 0;
        for (int phase : {6, 0}) {
            M1.PhaseLE[kJ] = u8(phase);
            rig.second();
        }
        for (int s = 0; s < 70; ++s)
            rig.second();
        QVERIFY(rig.errors().isEmpty());
        QCOMPARE(M1.CdeMarcheLE[kJ], u8(2));
    }
};
ORBELA_TEST(SymmetricTest)

#include "tst_symmetric.moc"
