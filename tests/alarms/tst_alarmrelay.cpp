// The alarm relay of each light engine has one owner: every source keeps its own request
// and byte 8 of an LE's next reply carries 1 while any request of that LE is on.
#include "alarmrig.h"
#include "diskfull.h"
#include "alarms/alarmrelay.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "platform/drivec.h"
#include "shell/startup.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testmain.h"

#include <QDir>
#include <QTest>

class AlarmRelayTest : public QObject {
    Q_OBJECT
private slots:
    // The QTH window watches LE2 (so LE2 is the LFC window's LE Active), the SHT window
    // LE3's temperature against 40, the LFC window LE4 between 100 and 200.
    // Events: qth armed lamp failure; sht / shtOk / shtLeaves SHT above, back at the
    // reference, LE3 leaving phase 5; lfc / lfcOk LE4 outside / inside; hwN the hardware
    // test's request for LE N; reset the QTH reset; lfcReset the LFC window's; q6 LE2 in
    // phase 6 (the QTH phase-6 step); idle all light engines in phase 0 and the idle clearing.
    void byteEightOfTheNextReply_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("byte8"); // LE1..LE8
        QTest::newRow("SHT alarm") << "sht" << "11111100";
        QTest::newRow("LFC tick does not clear the SHT alarm") << "sht lfcOk" << "11111100";
        QTest::newRow("LFC tick does not clear the QTH alarm") << "qth lfcOk" << "11111100";
        QTest::newRow("SHT back: the LFC alarm stays") << "lfc sht shtOk" << "01000000";
        QTest::newRow("LFC alarm on the LE Active only") << "lfc" << "01000000";
        QTest::newRow("SHT outside phase 5 changes nothing") << "sht shtLeaves shtOk" << "11111100";
        QTest::newRow("QTH reset clears every source of LE1-LE6") << "qth sht lfc hw5 hw7 reset" << "00000010";
        QTest::newRow("LFC reset clears every source of LE1-LE6") << "sht hw3 lfcReset" << "00000000";
        QTest::newRow("a lasting alarm comes back at its tick") << "lfc reset lfc" << "01000000";
        QTest::newRow("phase 6 keeps a holding SHT alarm") << "qth sht q6" << "11111100";
        QTest::newRow("phase 6 clears an SHT alarm no longer held") << "sht shtLeaves q6" << "00000000";
        QTest::newRow("phase 6 keeps a holding LFC alarm") << "qth lfc q6" << "01000000";
        QTest::newRow("phase 6 clears the hardware test's LE1-LE6") << "hw5 hw7 q6" << "00000010";
        QTest::newRow("idle clearing clears all eight") << "sht hw7 idle" << "00000000";
        QTest::newRow("the hardware test of LE1") << "hw1" << "10000000";
        QTest::newRow("the hardware test of LE8") << "hw8" << "00000001";
    }
    void byteEightOfTheNextReply()
    {
        QFETCH(QString, events);
        QFETCH(QString, byte8);
        AlarmRig rig;
        rig.activate(1);
        Halogen *h = forms().get<Halogen>();
        h->mnuLPActive[1]->trigger();
        h->Check1[0]->setChecked(true);
        h->VScroll1->setValue(100);
        SHTPC *s = forms().get<SHTPC>();
        s->mnuSHTLE[2]->trigger();
        s->mnuHolderThermo->trigger();
        s->VScroll1[0]->setValue(40);
        auto *l = forms().get<ControlLfcAlarm>();
        l->Timer2.stop();
        l->VScroll1[0]->setValue(100);
        l->VScroll1[1]->setValue(200);
        l->Check1[3]->setChecked(true);
        M1.ValLFC[3] = 150;

        for (const QString &e : events.split(' ')) {
            if (e == QLatin1String("qth")) {
                M1.PhaseLE[1] = 5;
                M1.CdeQTH[1] = 1;
                M1.ValVIS[1] = 10;
                h->AlarmeQTHArmee = 1;
                h->Timer3_Timer();
            } else if (e.startsWith(QLatin1String("sht"))) {
                if (e == QLatin1String("shtLeaves"))
                    M1.PhaseLE[2] = 6;
                else if (e == QLatin1String("sht"))
                    M1.PhaseLE[2] = 5;
                M1.TempSHT[2] = e == QLatin1String("shtOk") ? 40 : 60;
                s->Timer1_Timer();
            } else if (e.startsWith(QLatin1String("lfc")) && e != QLatin1String("lfcReset")) {
                M1.PhaseLE[3] = 5;
                M1.ValLFC[3] = e == QLatin1String("lfc") ? 250 : 150;
                l->Timer1_Timer();
            } else if (e.startsWith(QLatin1String("hw"))) {
                alarmRelay().request(RelaySource::HardwareTest, e.mid(2).toInt() - 1, true);
            } else if (e == QLatin1String("reset")) {
                h->mnuResetAlarm->trigger();
            } else if (e == QLatin1String("lfcReset")) {
                l->mnuResetAlarm->trigger();
            } else if (e == QLatin1String("q6")) {
                M1.PhaseLE[1] = 6;
                h->Timer3_Timer();
            } else if (e == QLatin1String("idle")) {
                M1.PhaseLE.fill(0);
                rig.rc->Timer47_Timer();
            } else {
                QFAIL(qPrintable(e));
            }
        }
        QString sent;
        for (int j = 0; j < 8; ++j)
            sent += QString::number(rig.replyByte(j, 8, M1.PhaseLE[std::size_t(j)]));
        QCOMPARE(sent, byte8);
    }
};
ORBELA_TEST(AlarmRelayTest)

// The alarm windows' files: what "Quit" writes, what the next start restores, and the
// dialogue file of the QTH reset.
class AlarmFilesTest : public QObject {
    Q_OBJECT

    static void restart(AlarmRig &rig)
    {
        forms().destroyAll();
        resetModule1();
        rig.log = forms().get<Log>();
        wireProgram(rig.log);
        rig.log->Timer1_Timer();
    }

private slots:
    void quitWritesAndTheNextStartRestores()
    {
        AlarmRig rig;
        rig.log->Timer1_Timer(); // a first start: the files are created, no window loaded
        QVERIFY(!forms().isLoaded<Halogen>());
        QVERIFY(!forms().isLoaded<ControlLfcAlarm>());
        QVERIFY(!forms().isLoaded<SHTPC>());

        Halogen *h = forms().get<Halogen>();
        h->mnuLPActive[2]->trigger();
        h->mnuLPActive[4]->trigger();
        h->Check1[0]->setChecked(true);
        h->Check1[2]->setChecked(true);
        h->VScroll1->setValue(57);
        h->mnuQuitterHalogen->trigger();
        auto *l = forms().get<ControlLfcAlarm>();
        l->Timer2.stop();
        l->VScroll1[0]->setValue(20);
        l->VScroll1[1]->setValue(240);
        l->Check1[1]->setChecked(true);
        l->Check1[5]->setChecked(true);
        l->mnuQuit->trigger();
        SHTPC *s = forms().get<SHTPC>();
        s->mnuSHTLE[3]->trigger();
        s->mnuSHTChannel[3]->trigger();
        s->VScroll1[0]->setValue(77);
        s->mnuQuit->trigger();
        QVERIFY(!h->isVisible() && !l->isVisible() && !s->isVisible());

        const QByteArray zeros8 = QByteArray("0\r\n").repeated(8);
        QCOMPARE(rig.bytes("Consigne.ini"), QByteArray("57\r\n"));
        QCOMPARE(rig.bytes("StatusHalogen.ini"), QByteArray("0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n") + zeros8);
        QCOMPARE(rig.bytes("ConsSliderLCF.ini"), QByteArray("20\r\n240\r\n0\r\n1\r\n0\r\n0\r\n0\r\n1\r\n0\r\n"));
        QCOMPARE(rig.bytes("SHTConsigne.ini"), QByteArray("77\r\n"));
        QCOMPARE(rig.bytes("SHTPCStatusHal.ini"),
                 QByteArray("0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n") + zeros8);

        restart(rig);
        h = forms().get<Halogen>();
        QCOMPARE(h->VScroll1->value(), 57);
        QCOMPARE(M1.LEAlarmeQTH, u8(4));
        for (int k = 0; k < 6; ++k)
            QCOMPARE(h->mnuLPActive[std::size_t(k)]->isChecked(), k == 2 || k == 4);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(h->Check1[std::size_t(c)]->isChecked(), c == 0 || c == 2);
        QVERIFY(forms().isLoaded<ControlLfcAlarm>());
        l = forms().get<ControlLfcAlarm>();
        QCOMPARE(l->VScroll1[0]->value(), 20);
        QCOMPARE(l->VScroll1[1]->value(), 240);
        for (int n = 0; n < 6; ++n)
            QCOMPARE(l->Check1[std::size_t(n)]->isChecked(), n == 1 || n == 5);
        QVERIFY(forms().isLoaded<SHTPC>());
        s = forms().get<SHTPC>();
        QCOMPARE(s->VScroll1[0]->value(), 77);
        QCOMPARE(M1.LEAlarmeSHT, u8(3));
        QVERIFY(s->mnuSHTLE[3]->isChecked() && s->mnuSHTChannel[3]->isChecked());
        QVERIFY(!s->mnuHolderThermo->isChecked() && !s->mnuSHTUnselect->isChecked());

        // A start finds only the files that are there.
        QFile::remove(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsSliderLCF.ini")));
        QFile::remove(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\SHTConsigne.ini")));
        QFile::remove(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\SHTPCStatusHal.ini")));
        restart(rig);
        QVERIFY(forms().isLoaded<Halogen>());
        QVERIFY(!forms().isLoaded<ControlLfcAlarm>());
        QVERIFY(!forms().isLoaded<SHTPC>());
    }

    // Quit saves the window's settings; on a read-only data folder the failure is said once,
    // not at every Quit, and the window hides all the same.
    void quitOnAReadOnlyFolderTellsOnce()
    {
        AlarmRig rig;
        ControlLfcAlarm *w = forms().get<ControlLfcAlarm>();
        w->show();
        {
            ReadOnlyFolder readOnly(drivec::toLocal(QStringLiteral("C:\\Lamps")));
            QVERIFY(readOnly.holds());
            w->mnuQuit_Click();
            QVERIFY(w->isHidden());
            w->show();
            w->mnuQuit_Click();
            QVERIFY(w->isHidden());
        }
        QCOMPARE(rig.errors(), QStringList{QStringLiteral("Settings file cannot be written: C:\\Lamps\\ConsSliderLCF.ini")});
    }

    // Every reset rewrites the dialogue file, the load step's included; a failed write is
    // said once in the error list and the reset goes on.
    void dialogueFile()
    {
        AlarmRig rig;
        const QString path = QStringLiteral("C:\\WINDOWS\\Dialogue.txt");
        Halogen *h = forms().get<Halogen>(); // its load step resets
        QCOMPARE(rig.bytes(path), QByteArray("\"\"\r\n"));
        QVERIFY(QFile::remove(drivec::toLocal(path)));
        QVERIFY(QDir().mkpath(drivec::toLocal(path))); // a folder in the file's place
        alarmRelay().requestLE1to6(RelaySource::Qth, true);
        h->ResetAlarmHalogen();
        h->mnuResetAlarm->trigger();
        const QStringList said{QStringLiteral("File cannot be written: C:\\WINDOWS\\Dialogue.txt")};
        QCOMPARE(rig.errors(), said);
        QCOMPARE(M1.CdeRelaisAlarme[0], u8(0));
        QVERIFY(QDir(drivec::toLocal(path)).removeRecursively());
        h->ResetAlarmHalogen();
        QCOMPARE(rig.bytes(path), QByteArray("\"\"\r\n"));
        QCOMPARE(rig.errors(), said);
    }
};
ORBELA_TEST(AlarmFilesTest)
#include "tst_alarmrelay.moc"
