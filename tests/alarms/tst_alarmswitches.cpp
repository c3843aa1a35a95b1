// The Alarms menu: the three switches, "Unselect All", the stop alarm and its watch, and
// the openers of the alarm windows.
#include "testruncommand.h"
#include "startsequence.h"
#include "alarmrig.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "windows/boitedialogue.h"
#include "state/mainview.h"
#include "state/module1.h"
#include "windows/colours.h"
#include "windows/notstored.h"
#include "diskfull.h"
#include "testmain.h"

#include <QScreen>
#include <QTest>

class AlarmSwitchesTest : public QObject {
    Q_OBJECT
private slots:
    // Each switch: on checks it and starts its window's blink; off unchecks it, writes the
    // caption without a mark and blanks the window's label.
    void switchOnAndOff_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("offCaption");
        QTest::addColumn<QString>("blank");
        QTest::newRow("QTH-Lamps") << 0 << "QTH-Lamp" << QString(18, ' ');
        QTest::newRow("SHT (KORVA and PC)") << 1 << "SHT (KORVA and PC)" << QString(29, ' ');
        QTest::newRow("LFC") << 2 << "LFC" << QString(18, ' ');
    }
    void switchOnAndOff()
    {
        QFETCH(int, which);
        QFETCH(QString, offCaption);
        QFETCH(QString, blank);
        AlarmRig rig;
        QAction *item = std::array{rig.log->mnuAlarmHalogen, rig.log->mnuAlarmPlateau, rig.log->mnuAlarmLFC}[which];
        u8 &flag = std::array{&rig.sw->AlarmeQTHActive, &rig.sw->AlarmeSHTActive, &rig.sw->AlarmeLFCActive}[which][0];
        const auto blink = [which]() -> std::tuple<QLabel *, QTimer *, QTimer *> {
            if (which == 0)
                return {forms().get<Halogen>()->Label2, &forms().get<Halogen>()->Timer4, &forms().get<Halogen>()->Timer5};
            if (which == 1)
                return {forms().get<SHTPC>()->Label7, &forms().get<SHTPC>()->Timer2, &forms().get<SHTPC>()->Timer3};
            auto *w = forms().get<ControlLfcAlarm>();
            return {w->Label12, &w->Timer5, &w->Timer6};
        };

        item->trigger();
        QVERIFY(item->isChecked());
        QCOMPARE(flag, u8(1));
        auto [label, first, second] = blink();
        QVERIFY(first->isActive());
        QCOMPARE(first->interval(), 500);
        first->start(0); // the blink runs by itself: each half starts the other
        QTRY_VERIFY(second->isActive());
        QVERIFY(label->text().endsWith(QLatin1String("Activated")) || label->text().endsWith(QLatin1String("Activated ")));

        item->setText(item->text() + QStringLiteral(" *")); // as an alarm marks it
        item->trigger();
        QVERIFY(!item->isChecked());
        QCOMPARE(flag, u8(0));
        QCOMPARE(item->text(), offCaption);
        QVERIFY(!first->isActive() && !second->isActive());
        QCOMPARE(label->text(), blank);
        // A start through the start routine writes the design captions back.
        startAtTheEnd(rig.rc, 0);
        QCOMPARE(rig.log->mnuAlarmHalogen->text(), QStringLiteral("QTH-Lamps"));
        QCOMPARE(item->isChecked(), false);
    }

    // "Unselect All" with nothing on: every caption switched off, the windows' labels
    // blanked (which loads the windows), the countdown back to 20.
    void unselectAllWithNothingOn()
    {
        AlarmRig rig;
        M1.CompteStopAlarme = 7;
        rig.log->mnuAD->trigger();
        QCOMPARE(rig.log->mnuAlarmHalogen->text(), QStringLiteral("QTH-Lamp"));
        QCOMPARE(rig.log->mnuAlarmPlateau->text(), QStringLiteral("SHT (KORVA and PC)"));
        QCOMPARE(rig.log->mnuAlarmLFC->text(), QStringLiteral("LFC"));
        QCOMPARE(rig.log->mnuStopAlarm->text(), QStringLiteral("Stop Alarm"));
        QCOMPARE(forms().get<Halogen>()->Label2->text(), QString(18, ' '));
        QCOMPARE(forms().get<SHTPC>()->Label7->text(), QString(29, ' '));
        QCOMPARE(forms().get<ControlLfcAlarm>()->Label12->text(), QString(18, ' '));
        QCOMPARE(M1.CompteStopAlarme, u8(20));
    }

    // The stop alarm's four states under clicks, "Unselect All", ticks and a start.
    // Script: c click, t countdown tick (n times with tN), w watch tick with LE1 stopping
    // in phase 5, u "Unselect All", s start through the start routine.
    void stopAlarmStates_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("counting");
        QTest::addColumn<bool>("watching");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("count");
        QTest::newRow("off") << "" << false << false << false << "Stop Alarm" << 20;
        QTest::newRow("counting, before its first tick") << "c" << true << true << false << "Stop Alarm" << 20;
        QTest::newRow("counting, first tick") << "c t1" << true << true << false << "Stop Alarm (19 sec.)" << 19;
        QTest::newRow("watching on the twentieth tick") << "c t20" << true << false << true << "Stop Alarm (Actived)" << 0;
        QTest::newRow("fired") << "c t20 w" << true << false << false << "Stop Alarm *" << 0;
        QTest::newRow("fired, clicked off") << "c t20 w c" << false << false << false << "Stop Alarm" << 20;
        QTest::newRow("counting, clicked off") << "c t5 c" << false << false << false << "Stop Alarm" << 20;
        QTest::newRow("off after 10 s, on again: 20 again") << "c t10 c c t1" << true << true << false
                                                            << "Stop Alarm (19 sec.)" << 19;
        QTest::newRow("watching, unselect all") << "c t20 u" << false << false << false << "Stop Alarm" << 20;
        QTest::newRow("watching, a start keeps watching") << "c t20 s" << true << false << true << "Stop Alarm" << 0;
        QTest::newRow("counting, a start: next count a tick later") << "c t3 s t1" << true << true << false
                                                                    << "Stop Alarm (16 sec.)" << 16;
    }
    void stopAlarmStates()
    {
        QFETCH(QString, script);
        QFETCH(bool, checked);
        QFETCH(bool, counting);
        QFETCH(bool, watching);
        QFETCH(QString, caption);
        QFETCH(int, count);
        AlarmRig rig;
        M1.CompteStopAlarme = 20;
        for (const QString &step : script.split(' ', Qt::SkipEmptyParts)) {
            if (step == QLatin1String("c"))
                rig.log->mnuStopAlarm->trigger();
            else if (step == QLatin1String("u"))
                rig.log->mnuAD->trigger();
            else if (step == QLatin1String("s"))
                startAtTheEnd(rig.rc, 0);
            else if (step == QLatin1String("w")) {
                M1.PhaseLE[0] = 5;
                TestRunCommand::set(0, 2);
                rig.sw->Timer54_Timer();
            } else
                for (int n = step.mid(1).toInt(); n > 0; --n)
                    rig.sw->Timer11_Timer();
        }
        QCOMPARE(rig.log->mnuStopAlarm->isChecked(), checked);
        QCOMPARE(rig.sw->StopAlarmeActive, u8(checked));
        QCOMPARE(rig.sw->Timer11.isActive(), counting);
        QCOMPARE(rig.sw->Timer54.isActive(), watching);
        QCOMPARE(rig.log->mnuStopAlarm->text(), caption);
        QCOMPARE(int(M1.CompteStopAlarme), count);
        QCOMPARE(rig.sw->Timer11.interval(), 1000); // the caption's seconds
    }

    // One watch tick: LE2 and LE5 stopping in phase 5 are both reported in LE order and
    // the sequencer starts; LE7, an LE in phase 0, one in phase 6 and one already reported
    // are not.
    void watchReportsEveryQualifyingLEInOneTick()
    {
        AlarmRig rig;
        TestRunCommand::fill(2);
        M1.PhaseLE = {0, 5, 6, 5, 5, 0, 5, 5, 0};
        M1.StopAlarmeLoggee[3] = 1; // LE4 was reported since the last start
        QCOMPARE(stopAlarmCandidates(), (std::vector<int>{1, 4}));
        rig.sw->Timer54.start();
        rig.sw->Timer54_Timer();
        const QStringList expected{QStringLiteral("LE2  Stop Alarm (Actived)"), QStringLiteral("LE5  Stop Alarm (Actived)")};
        QCOMPARE(rig.errors(), expected);
        QCOMPARE(rig.histo(), expected);
        QCOMPARE(foreColor(rig.log->List4), vbColor(vb::Red));
        QVERIFY(rig.rc->Timer16.isActive());
        QVERIFY(!rig.sw->Timer54.isActive());
        QCOMPARE(rig.log->mnuStopAlarm->text(), QStringLiteral("Stop Alarm *"));
        QCOMPARE(M1.StopAlarmeLoggee[1], u8(1));
        QCOMPARE(M1.StopAlarmeLoggee[4], u8(1));
        QVERIFY(!forms().isLoaded<BoiteDialogue>()); // the stop alarm shows no box
        // The start routine forgets who was reported.
        startAtTheEnd(rig.rc, 3);
        QCOMPARE(stopAlarmCandidates(), (std::vector<int>{1, 3, 4}));
    }

    // The watch covers LE1 to LE6, each alone: a stop commanded in phase 5 is reported and
    // starts the sequencer; LE7 and LE8 are not watched.
    void watchCoversLE1ToLE6_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("watched");
        for (int le = 1; le <= 8; ++le)
            QTest::addRow("LE%d", le) << le << (le <= 6);
    }
    void watchCoversLE1ToLE6()
    {
        QFETCH(int, le);
        QFETCH(bool, watched);
        AlarmRig rig;
        const auto i = std::size_t(le - 1);
        M1.PhaseLE[i] = 5;
        TestRunCommand::set(int(i), 2);
        rig.sw->Timer54.start();
        rig.sw->Timer54_Timer();
        const QStringList line{QStringLiteral("LE%1  Stop Alarm (Actived)").arg(le)};
        QCOMPARE(rig.errors(), watched ? line : QStringList());
        QCOMPARE(rig.histo(), watched ? line : QStringList());
        QCOMPARE(rig.rc->Timer16.isActive(), watched);
        QCOMPARE(rig.sw->Timer54.isActive(), !watched);
        QCOMPARE(M1.StopAlarmeLoggee[i], u8(watched));
    }

    // The stop alarm's line turns the whole error list red; the QTH and PC-side SHT lines
    // leave the list in the colour it has.
    void alarmLinesColourTheList_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("red");
        QTest::newRow("stop alarm") << 0 << "LE1  Stop Alarm (Actived)" << true;
        QTest::newRow("QTH lamp") << 1 << "AD0  QTH-Alarm Lamp " << false;
        QTest::newRow("PC-side SHT") << 2 << "LE1  Alarm SHT (PC) to 90/255" << false;
    }
    void alarmLinesColourTheList()
    {
        QFETCH(int, source);
        QFETCH(QString, line);
        QFETCH(bool, red);
        AlarmRig rig;
        rig.activate(0);
        M1.PhaseLE[0] = 5;
        mainView().setErrorColour(vbColor(vb::Green));
        if (source == 0) {
            TestRunCommand::set(0, 2);
            rig.sw->Timer54_Timer();
        } else if (source == 1) {
            Halogen *h = forms().get<Halogen>();
            rig.log->mnuAlarmHalogen->trigger();
            h->mnuLPActive[0]->trigger();
            h->Check1[0]->setChecked(true);
            h->VScroll1->setValue(100);
            M1.CdeQTH[0] = 1;
            M1.ValVIS[0] = 10;
            h->AlarmeQTHArmee = 1;
            h->Timer3_Timer();
        } else {
            SHTPC *w = forms().get<SHTPC>();
            rig.log->mnuAlarmPlateau->trigger();
            w->mnuSHTLE[0]->trigger();
            w->mnuSHTChannel[2]->trigger();
            w->VScroll1[0]->setValue(40);
            M1.ValRH[0] = 90;
            w->Timer1_Timer();
        }
        QCOMPARE(rig.errors(), QStringList{line});
        QCOMPARE(foreColor(rig.log->List4), red ? vbColor(vb::Red) : vbColor(vb::Green));
    }

    // The openers read their file into the slider; a missing or unreadable one leaves the
    // slider, a value out of range is taken to the nearest end. Each hides the other two.
    void openers_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("slider");
        QTest::newRow("QTH, the start-up's default") << 0 << QByteArray(" 220 \r\n") << 220;
        QTest::newRow("QTH, written by Quit") << 0 << QByteArray("37\r\n") << 37;
        QTest::newRow("QTH, above the range") << 0 << QByteArray("300\r\n") << 255;
        QTest::newRow("QTH, below the range") << 0 << QByteArray("-5\r\n") << 1;
        QTest::newRow("QTH, missing") << 0 << QByteArray() << 1;
        QTest::newRow("QTH, no number") << 0 << QByteArray("abc\r\n") << 1;
        QTest::newRow("SHT, written by Quit") << 1 << QByteArray("40\r\n") << 40;
        QTest::newRow("SHT, above the range") << 1 << QByteArray("999\r\n") << 255;
        QTest::newRow("SHT, missing") << 1 << QByteArray() << 130;
        QTest::newRow("QTH, far above an int") << 0 << QByteArray("4294967396\r\n") << 255;
        QTest::newRow("SHT, far below an int") << 1 << QByteArray("-4294967196\r\n") << 0;
        QTest::newRow("LFC") << 2 << QByteArray() << -1;
    }
    void openers()
    {
        QFETCH(int, which);
        QFETCH(QByteArray, file);
        QFETCH(int, slider);
        AlarmRig rig;
        if (!file.isEmpty())
            rig.write(which == 0 ? QStringLiteral("Consigne.ini") : QStringLiteral("SHTConsigne.ini"), file);
        std::array<QWidget *, 3> windows{forms().get<Halogen>(), forms().get<SHTPC>(), forms().get<ControlLfcAlarm>()};
        for (QWidget *w : windows)
            w->show();
        std::array{rig.log->mnuHalogen, rig.log->mnuSHTFenetre, rig.log->mnuLfcControlAlarm}[which]->trigger();
        for (int w = 0; w < 3; ++w)
            QCOMPARE(windows[w]->isVisible(), w == which);
        if (which == 0)
            QCOMPARE(forms().get<Halogen>()->VScroll1->value(), slider);
        if (which == 1)
            QCOMPARE(forms().get<SHTPC>()->VScroll1[0]->value(), slider);
    }

    // After a Quit whose save failed on a read-only folder, the opener keeps the value in
    // force instead of the file's older one, and the window says it is not stored, until a
    // save succeeds.
    void openersKeepTheValueInForceAfterAFailedSave_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("inForce");
        QTest::addColumn<QString>("notice");
        QTest::newRow("QTH") << 0 << "Consigne.ini" << 220 << 100
                             << "Not stored in Consigne.ini and StatusHalogen.ini: in force until the program ends.";
        QTest::newRow("SHT") << 1 << "SHTConsigne.ini" << 40 << 55
                             << "Not stored in SHTConsigne.ini and SHTPCStatusHal.ini: in force until the program ends.";
    }
    void openersKeepTheValueInForceAfterAFailedSave()
    {
        QFETCH(int, which);
        QFETCH(QString, file);
        QFETCH(int, stored);
        QFETCH(int, inForce);
        QFETCH(QString, notice);
        AlarmRig rig;
        rig.write(file, QByteArray::number(stored) + "\r\n");
        QAction *opener = std::array{rig.log->mnuHalogen, rig.log->mnuSHTFenetre}[which];
        Halogen *qth = forms().get<Halogen>();
        SHTPC *sht = forms().get<SHTPC>();
        QWidget *w = which == 0 ? static_cast<QWidget *>(qth) : sht;
        QScrollBar *slider = which == 0 ? qth->VScroll1 : sht->VScroll1[0];
        QAction *quit = which == 0 ? qth->mnuQuitterHalogen : sht->mnuQuit;
        const auto shownNotice = [w]() -> NotStoredNotice * {
            auto *n = w->findChild<NotStoredNotice *>();
            return n && n->isVisible() ? n : nullptr;
        };

        opener->trigger();
        QCOMPARE(slider->value(), stored);
        QVERIFY(!shownNotice());
        slider->setValue(inForce);
        {
            ReadOnlyFolder folder(drivec::toLocal(M1.CheminDossier));
            QVERIFY(folder.holds());
            quit->trigger();
        }
        QVERIFY(!w->isVisible());
        QCOMPARE(rig.bytes(file), QByteArray::number(stored) + "\r\n");
        opener->trigger();
        QVERIFY(w->isVisible());
        QCOMPARE(slider->value(), inForce);
        NotStoredNotice *n = shownNotice();
        QVERIFY(n);
        QCOMPARE(n->text(), notice);
        QCOMPARE(foreColor(n), vbColor(vb::Red));
        QVERIFY(n->heightForWidth(n->width()) <= n->height()); // read whole
        QVERIFY(!n->geometry().intersects(slider->geometry()));

        // A Quit that saves ends it: the next opening reads the file again.
        quit->trigger();
        QCOMPARE(rig.bytes(file), QByteArray::number(inForce) + "\r\n");
        slider->setValue(stored);
        opener->trigger();
        QCOMPARE(slider->value(), inForce);
        QVERIFY(!shownNotice());
    }

    // An alarm window comes up centred on the screen the first time it shows; shown again,
    // it stays where the user moved it.
    void openersCentreOnFirstShowing_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("QTH Alarm Control") << 0;
        QTest::newRow("SHT Alarm Control (PC)") << 1;
        QTest::newRow("LFC Alarm Control ") << 2;
    }
    void openersCentreOnFirstShowing()
    {
        QFETCH(int, which);
        AlarmRig rig;
        const std::array items{rig.log->mnuHalogen, rig.log->mnuSHTFenetre, rig.log->mnuLfcControlAlarm};
        const std::array<QWidget *, 3> windows{forms().get<Halogen>(), forms().get<SHTPC>(),
                                               forms().get<ControlLfcAlarm>()};
        QWidget *w = windows[std::size_t(which)];
        items[std::size_t(which)]->trigger();
        QVERIFY(w->isVisible());
        const QPoint centre = w->screen()->availableGeometry().center();
        QVERIFY((w->frameGeometry().center() - centre).manhattanLength() <= 8); // frame margins

        w->move(5, 7);
        items[std::size_t((which + 1) % 3)]->trigger(); // hides it
        QVERIFY(!w->isVisible());
        items[std::size_t(which)]->trigger();
        QCOMPARE(w->pos(), QPoint(5, 7));
    }
};
ORBELA_TEST(AlarmSwitchesTest)
#include "tst_alarmswitches.moc"
