// Opening the ports from the port table, the link watchdog and the menu enabling, with
// pseudo-terminals standing in for the devices behind dosdevices/comN.
#include "platform/colors.h"
#include "platform/drivec.h"
#include "shell/configurationrs232.h"
#include "shell/log.h"
#include "shell/ports.h"
#include "state/module1.h"
#include "pty.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// COMn of drive C:'s dosdevices points at target.
void linkCom(int n, const QString &target)
{
    const QString dir = drivec::dataHome() + QStringLiteral("/dosdevices");
    QVERIFY(QDir().mkpath(dir));
    const QString link = dir + QStringLiteral("/com") + QString::number(n);
    // Any existing link is removed first, since QFile::link does not replace a file that already
    // exists under the link name.
    QFile::remove(link);
    QVERIFY(QFile::link(target, link));
}

// The table as the port window's OK leaves it.
void confirm(int j, const QString &port, bool active)
{
    // j is the zero-based LE index: j = 4 is the row shown as LE5 and driven by MSComm5.
    M1.PortCOMTexte[std::size_t(j)] = port;
    // The active flag is kept as the text "1" or "0", not as a bool.
    M1.PortCOMActif[std::size_t(j)] = active ? QStringLiteral("1") : QStringLiteral("0");
}

// Collects the item texts in list order, so a test can index a line by LE (index 1 is LE-2).
QStringList listLines(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList linesWith(const QListWidget *list, const QString &part)
{
    // QStringList::filter matches substrings case-sensitively, so "COM9" also matches any longer
    // name that contains it.
    return listLines(list).filter(part);
}

// A status frame in phase 0 with the synchronisation mark: 32 fields of five digits.
QByteArray markedFrame()
{
    // 32 fields of 5 digits make 160 bytes, the same as the 160 expected for rThreshold and
    // inputLen. Field 30 is "00123" and every other field is "00000".
    QByteArray f;
    for (int i = 0; i < 32; ++i)
        f += QByteArray::number(i == 30 ? 123 : 0).rightJustified(5, '0');
    return f;
}

// A frame with the mark, as the frame handler would leave the state after it.
void validFrame(int j) { M1.IdentTrameLE[std::size_t(j)] = 123; }
} // namespace

class PortsTest : public QObject {
    Q_OBJECT
private slots:
    // Accepted numbers run from 1 to 14 after trimming blanks. Decimals round half to even, so 2.5
    // gives 2 and 3.6 gives 4. Zero, 15, empty text and text with letters are rejected.
    void portNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number"); // 0: none
        QTest::newRow("plain") << "3" << 3;
        QTest::newRow("blanks") << " 12 " << 12;
        QTest::newRow("half to even") << "2.5" << 2;
        QTest::newRow("rounded up") << "3.6" << 4;
        QTest::newRow("highest") << "14" << 14;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("too high") << "15" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no number") << "COM3" << 0;
    }
    void portNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        // value_or(0) turns a rejected text into 0, so the 0 rows in the table stand for "no
        // number".
        QCOMPARE(ports::portNumber(text).value_or(0), number);
    }

    // The ident is printed on three digits and tested as COM(i) = 1/0. The LE number follows, and
    // silent adds the trailing "<---  ? " marker. A port that was given up is untested yet still
    // silent.
    void linkCheckLine_data()
    {
        QTest::addColumn<int>("ident");
        QTest::addColumn<bool>("tested");
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("line");
        QTest::newRow("valid") << 123 << true << 1 << false << " 123   COM(i) = 1   LE-1   ";
        QTest::newRow("silent") << 0 << true << 4 << true << " 000   COM(i) = 1   LE-4    <---  ? ";
        QTest::newRow("given up") << 0 << false << 8 << true << " 000   COM(i) = 0   LE-8    <---  ? ";
        QTest::newRow("closed") << 0 << false << 2 << false << " 000   COM(i) = 0   LE-2   ";
    }
    void linkCheckLine()
    {
        QFETCH(int, ident);
        QFETCH(bool, tested);
        QFETCH(int, le);
        QFETCH(bool, silent);
        QTEST(ports::linkCheckLine(ident, tested, le, silent), "line");
    }

    // The link check's chain: check 2 s, re-open 1 s, note 2.5 s, list clearing 5 s.
    void linkCheckIntervals()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        const QList<int> intervals{log->Timer57.interval(), log->Timer58.interval(), log->Timer59.interval(),
                                   log->Timer60.interval()};
        QCOMPARE(intervals, (QList<int>{2000, 1000, 2500, 5000}));
    }

    void activationOpensWithTheLineSettings()
    {
        TestEnv env;
        PtyPair pty;
        linkCom(3, pty.slavePath());
        Log *log = forms().get<Log>();
        // The value 33 is set beforehand so the test can see opening overwrite it with 60.
        M1.SecondesRepos[4] = 33;
        confirm(4, QStringLiteral("3"), true);
        log->ActivationCOM();
        SerialLink &p = log->comPort(4);
        // Index 4 maps to the control MSComm5: comPort(j) returns MSComm(j+1).
        QCOMPARE(&p, &log->MSComm5);
        QVERIFY2(p.portOpen(), qPrintable(p.lastError()));
        QCOMPARE(p.commPort(), 3);
        QCOMPARE(p.handshaking(), SerialLink::comXOnXoff);
        // The receive threshold and input length of 160 equal one status frame (see markedFrame).
        QCOMPARE(p.rThreshold(), 160);
        QCOMPARE(p.inputLen(), 160);
        QVERIFY(!p.rtsEnable());
        QCOMPARE(p.settings(), QStringLiteral("19200,n,8,1"));
        QCOMPARE(p.sThreshold(), 1);
        QCOMPARE(int(M1.PortOuvertLE[4]), 1);
        // Opening a port sets the rest count to 60, whatever it held before.
        QCOMPARE(int(M1.SecondesRepos[4]), 60);
        // Each activation starts the watchdog at Timer57.
        QVERIFY(log->Timer57.isActive());
        // A successful open writes no report to List4.
        QCOMPARE(log->List4->count(), 0);
        for (int j = 0; j < 8; ++j)
            if (j != 4)
                QVERIFY(!log->comPort(j).portOpen());

        // An open port keeps its number and settings at the next confirmation.
        PtyPair other;
        // COM5 now leads to a live device, so a switch to it would succeed. The port still reading
        // 3 therefore shows that an open port is not renumbered.
        linkCom(5, other.slavePath());
        confirm(4, QStringLiteral("5"), true);
        M1.SecondesRepos[4] = 20;
        log->ActivationCOM();
        QCOMPARE(p.commPort(), 3);
        // The rest count of a port that is already open is left as the test set it.
        QCOMPARE(int(M1.SecondesRepos[4]), 20);

        // A clear box closes it.
        setBackColor(log->Label21[4], vbColor(vb::Green));
        // The label is first set to "yes" on green so that closing visibly resets it to "no" on
        // the button face colour.
        log->Label21[4]->setText(QStringLiteral("yes"));
        confirm(4, QStringLiteral("5"), false);
        // An inactive confirmation closes the port, clears its label and zeroes both PortOuvertLE
        // and SecondesRepos.
        log->ActivationCOM();
        QVERIFY(!p.portOpen());
        QCOMPARE(log->Label21[4]->text(), QStringLiteral("no"));
        QCOMPARE(backColor(log->Label21[4]), kButtonFace);
        QCOMPARE(int(M1.PortOuvertLE[4]), 0);
        QCOMPARE(int(M1.SecondesRepos[4]), 0);
    }

    void connectButtonRestartsRestsAndShowsTheTable()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // Only LE3 gets 12, yet the click must set all eight rest counts to 90.
        M1.SecondesRepos[2] = 12;
        // The button is enabled explicitly because a disabled widget does not receive the click.
        log->ActiveDesactiveRS232->setEnabled(true);
        QTest::mouseClick(log->ActiveDesactiveRS232, Qt::LeftButton);
        for (int j = 0; j < 8; ++j)
            QCOMPARE(int(M1.SecondesRepos[j]), 90);
        QVERIFY(forms().isLoaded<ConfigurationRS232>());
        auto *w = forms().get<ConfigurationRS232>();
        QVERIFY(w->isVisible());
        w->Text1[0]->setText(QStringLiteral("4"));
        w->hide();
        // A second click reuses the loaded window instead of building a new one, so the "4" typed
        // into it survives.
        log->ActiveDesactiveRS232_Click();
        QCOMPARE(forms().get<ConfigurationRS232>()->Text1[0]->text(), QStringLiteral("4"));
    }

    void silentPortIsRecycledAndGivenUpAtTheTwelfthCheck()
    {
        TestEnv env;
        PtyPair silent, talking;
        linkCom(2, silent.slavePath());
        linkCom(7, talking.slavePath());
        Log *log = forms().get<Log>();
        // LE2 uses COM2, which never sends anything. LE6 uses COM7, which is made valid below.
        confirm(1, QStringLiteral("2"), true);
        confirm(5, QStringLiteral("7"), true);
        log->ActivationCOM();
        validFrame(5); // LE6 answers within the first two seconds
        SerialLink &p = log->comPort(1);

        // There are eleven full rounds of the chain check (57) → re-open (58) → note (59). Each
        // round adds one to the silence count.
        for (int check = 1; check <= 11; ++check) {
            QVERIFY(p.portOpen());
            // A silent check closes the port and counts it. It also stops Timer57 and starts
            // Timer58 (re-open) and Timer60 (list clearing).
            log->Timer57_Timer();
            QCOMPARE(int(M1.CompteSilenceCOM[1]), check);
            QVERIFY(!p.portOpen());
            QCOMPARE(int(M1.PortOuvertLE[1]), 0);
            QCOMPARE(log->Label21[1]->text(), QStringLiteral("no"));
            QVERIFY(log->Timer58.isActive());
            QVERIFY(log->Timer60.isActive());
            QVERIFY(!log->Timer57.isActive());
            const QStringList lines = listLines(log->List3);
            // The check writes one line per LE, eight in all. LE1 was never confirmed, so it shows
            // COM(i) = 0 with no marker.
            QCOMPARE(lines.size(), 8);
            QCOMPARE(lines[1], QStringLiteral(" 000   COM(i) = 1   LE-2    <---  ? "));
            QCOMPARE(lines[5], QStringLiteral(" 123   COM(i) = 1   LE-6   "));
            QCOMPARE(lines[0], QStringLiteral(" 000   COM(i) = 0   LE-1   "));
            QVERIFY(log->comPort(5).portOpen()); // the valid link is never closed

            // Re-opening marks the port open again and starts both the next check (57) and the
            // note (59).
            log->Timer58_Timer(); // re-open
            QVERIFY2(p.portOpen(), qPrintable(p.lastError()));
            QCOMPARE(int(M1.PortOuvertLE[1]), 1);
            QVERIFY(log->Timer57.isActive());
            QVERIFY(log->Timer59.isActive());
            QVERIFY(!log->Timer58.isActive());
            log->Timer59_Timer(); // note, next check
            QCOMPARE(listLines(log->List3).last(), QStringLiteral(" Re-test ComX full"));
            QVERIFY(log->Timer57.isActive());
            QVERIFY(!log->Timer59.isActive());
        }
        // While retries continue, the port table window is not loaded.
        QVERIFY(!forms().isLoaded<ConfigurationRS232>());

        // Twelfth silent check: given up, left open, box cleared in the window only.
        log->Timer57_Timer();
        // At the twelfth check the count stays at 11 instead of rising, and the line switches to
        // the "given up" form. The port is left open and still marked opened. Timer58 is not
        // restarted, so the chain stops.
        QCOMPARE(int(M1.CompteSilenceCOM[1]), 11);
        QCOMPARE(listLines(log->List3)[1], QStringLiteral(" 000   COM(i) = 0   LE-2    <---  ? "));
        QVERIFY(p.portOpen());
        QCOMPARE(int(M1.PortOuvertLE[1]), 1);
        QVERIFY(!log->Timer58.isActive()); // the chain ends
        // Giving up loads the window hidden and clears only its Check1 box; the stored table keeps
        // "1" until OK is pressed again.
        QVERIFY(forms().isLoaded<ConfigurationRS232>());
        auto *w = forms().get<ConfigurationRS232>();
        QVERIFY(w->isHidden());
        QVERIFY(!w->Check1[1]->isChecked());

        // Timer60 empties the check list.
        log->Timer60_Timer();
        QCOMPARE(log->List3->count(), 0);

        // Confirmed again with its box ticked and not started since: the count holds, so
        // the first silent check gives it up at once.
        w->Text1[1]->setText(QStringLiteral("2"));
        // The window was never closed, so OK here confirms the same LE again. The silence count
        // was not reset, so the next silent check gives the port up immediately.
        w->Check1[1]->setChecked(true);
        w->Command1_Click();
        log->Timer57_Timer();
        QVERIFY(p.portOpen());
        QVERIFY(!log->Timer58.isActive());
        QVERIFY(!forms().get<ConfigurationRS232>()->Check1[1]->isChecked());

        // Confirmed with the cleared box: the port closes and the box is saved as "0".
        forms().get<ConfigurationRS232>()->Command1_Click();
        // OK with the box cleared closes the port and writes "0" both to PortCOMActif and to the
        // port table file, read back at item index 3.
        QVERIFY(!p.portOpen());
        QCOMPARE(int(M1.PortOuvertLE[1]), 0);
        QCOMPARE(M1.PortCOMActif[1], QStringLiteral("0"));
        QCOMPARE(porttable::readItems(porttable::localPath()).value_or(QStringList()).value(3), QStringLiteral("0"));
    }

    void linkThatComesBackIsNoLongerWatched()
    {
        TestEnv env;
        PtyPair pty;
        linkCom(1, pty.slavePath());
        Log *log = forms().get<Log>();
        confirm(0, QStringLiteral("1"), true);
        log->ActivationCOM();
        // The first check finds no mark, counts one silence and closes the port. Timer58 then
        // re-opens it.
        log->Timer57_Timer();
        log->Timer58_Timer();
        // A frame arriving between the re-open and the next check is enough for the link to count
        // as back.
        validFrame(0); // a frame with the mark after the re-open
        log->Timer59_Timer();
        // This check sees the mark: the count stays at 1, the port stays open and no re-open is
        // scheduled.
        log->Timer57_Timer();
        QCOMPARE(int(M1.CompteSilenceCOM[0]), 1);
        QVERIFY(log->comPort(0).portOpen());
        QVERIFY(!log->Timer58.isActive());
        QCOMPARE(listLines(log->List3)[0], QStringLiteral(" 123   COM(i) = 1   LE-1   "));
    }

    void noActivatedPortEndsTheChainAtOnce()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        for (int j = 0; j < 8; ++j)
            confirm(j, QStringLiteral("0"), false);
        log->ActivationCOM();
        // Timer57 starts even when no LE is active.
        QVERIFY(log->Timer57.isActive());
        // With nothing to re-open, the check lists all eight LEs as closed and starts only the
        // list clearing (Timer60).
        log->Timer57_Timer();
        const QStringList lines = listLines(log->List3);
        QCOMPARE(lines.size(), 8);
        for (int j = 0; j < 8; ++j)
            QCOMPARE(lines[j], QStringLiteral(" 000   COM(i) = 0   LE-%1   ").arg(j + 1));
        QVERIFY(!log->Timer58.isActive());
        QVERIFY(log->Timer60.isActive());
        log->Timer60_Timer();
        QCOMPARE(log->List3->count(), 0);
        QCOMPARE(log->List4->count(), 0);
    }

    void portThatCannotOpenIsReportedOncePerConfirmation_data()
    {
        // "missing" uses a link to a path that does not exist. "busy" uses a device that another
        // SerialLink already holds open.
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << "no such device";
        QTest::newRow("busy") << "busy";
    }
    void portThatCannotOpenIsReportedOncePerConfirmation()
    {
        QFETCH(QString, why);
        TestEnv env;
        PtyPair pty;
        SerialLink holder; // another program holding the device
        if (why == QLatin1String("busy")) {
            linkCom(9, pty.slavePath());
            QVERIFY(holder.setCommPort(9));
            // The holder opens COM9 first, so the Log's attempt on the same device fails.
            QVERIFY(holder.setPortOpen(true));
        } else {
            linkCom(9, env.dataHome() + QStringLiteral("/unplugged"));
        }
        Log *log = forms().get<Log>();
        confirm(2, QStringLiteral("9"), true);
        // Failures already reported are forgotten, so the count of COM9 reports starts at zero for
        // this confirmation.
        log->forgetOpenFailures();
        log->ActivationCOM();
        QVERIFY(!log->comPort(2).portOpen());
        QCOMPARE(int(M1.PortOuvertLE[2]), 1); // marked opened all the same
        QCOMPARE(int(M1.SecondesRepos[2]), 60);
        // Exactly one report is expected; it names the port, LE3 and the cause, and List4 is drawn
        // in red.
        QStringList reports = linesWith(log->List4, QStringLiteral("COM9"));
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].contains(QStringLiteral("LE3")) && reports[0].contains(why), qPrintable(reports[0]));
        QCOMPARE(foreColor(log->List4), vbColor(vb::Red));

        // The watchdog retries it without a new report and gives it up as usual.
        for (int check = 1; check <= 11; ++check) {
            log->Timer57_Timer();
            QVERIFY(log->Timer58.isActive());
            log->Timer58_Timer();
            log->Timer59_Timer();
        }
        QCOMPARE(linesWith(log->List4, QStringLiteral("COM9")).size(), 1);
        // The twelfth check gives up as in the silent-port case, and the LE stays marked opened.
        log->Timer57_Timer();
        QVERIFY(!log->Timer58.isActive());
        QVERIFY(!forms().get<ConfigurationRS232>()->Check1[2]->isChecked());
        QCOMPARE(int(M1.PortOuvertLE[2]), 1);

        // A new confirmation reports it again, once.
        forms().unload<ConfigurationRS232>();
        // The window is reloaded from scratch and confirmed with the same row. That is a new
        // confirmation, so one more report is added, making two.
        auto *w = forms().get<ConfigurationRS232>();
        w->Text1[2]->setText(QStringLiteral("9"));
        w->Check1[2]->setChecked(true);
        w->Command1_Click();
        QCOMPARE(linesWith(log->List4, QStringLiteral("COM9")).size(), 2);
        // Retries after that confirmation do not report again.
        log->Timer57_Timer();
        log->Timer58_Timer();
        QCOMPARE(linesWith(log->List4, QStringLiteral("COM9")).size(), 2);
    }

    void samePortTwiceGoesToTheFirstLE()
    {
        TestEnv env;
        PtyPair pty;
        linkCom(3, pty.slavePath());
        Log *log = forms().get<Log>();
        // LE1 and LE2 both name COM3. The lower index is opened first and gets the device; LE2
        // then fails as busy but is still marked opened, with a single report prefixed " LE2: COM3
        // ".
        confirm(0, QStringLiteral("3"), true);
        confirm(1, QStringLiteral("3"), true);
        log->ActivationCOM();
        QVERIFY(log->comPort(0).portOpen());
        QVERIFY(!log->comPort(1).portOpen());
        QCOMPARE(int(M1.PortOuvertLE[1]), 1);
        const QStringList reports = listLines(log->List4);
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].startsWith(QStringLiteral(" LE2: COM3 ")) && reports[0].contains(QStringLiteral("busy")),
                 qPrintable(reports[0]));
    }

    void unusablePortNumberIsNeverTriedAndReported()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // "0" is rejected by portNumber, so no open is attempted. LE7 is still marked opened, and
        // its report quotes the text "0".
        confirm(6, QStringLiteral("0"), true);
        log->ActivationCOM();
        QVERIFY(!log->comPort(6).portOpen());
        QCOMPARE(int(M1.PortOuvertLE[6]), 1);
        const QStringList reports = linesWith(log->List4, QStringLiteral("LE7"));
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports[0].contains(QStringLiteral("\"0\"")));
    }

    void removedDeviceIsMarkedClosedAndReopenedByTheNextConfirmation()
    {
        TestEnv env;
        // The PtyPair is held by pointer so it can be replaced by a fresh device later in the
        // test.
        auto pty = std::make_unique<PtyPair>();
        linkCom(4, pty->slavePath());
        Log *log = forms().get<Log>();
        confirm(3, QStringLiteral("4"), true);
        log->ActivationCOM();
        SerialLink &p = log->comPort(3);
        QVERIFY(p.portOpen());
        validFrame(3);
        setBackColor(log->Label21[3], vbColor(vb::Green));
        log->Label21[3]->setText(QStringLiteral("yes"));

        // The spy must exist before the master end closes, or the signal could be missed.
        QSignalSpy lost(&p, &SerialLink::closedUnexpectedly);
        // Closing the master end takes the device away from under the open port, which then emits
        // closedUnexpectedly. The test waits up to 2000 ms for it.
        pty->closeMaster();
        QVERIFY(lost.wait(2000));
        QVERIFY(!p.portOpen());
        // Losing the device marks the LE closed, resets its label and writes one "lost" report
        // naming COM4 and LE4.
        QCOMPARE(int(M1.PortOuvertLE[3]), 0);
        QCOMPARE(log->Label21[3]->text(), QStringLiteral("no"));
        QCOMPARE(backColor(log->Label21[3]), kButtonFace);
        const QStringList reports = linesWith(log->List4, QStringLiteral("COM4"));
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports[0].contains(QStringLiteral("LE4")) && reports[0].contains(QStringLiteral("lost")));

        // The device is back; confirming the table again opens it.
        pty = std::make_unique<PtyPair>();
        // COM4 now points at the new device; the old link target is gone.
        linkCom(4, pty->slavePath());
        auto *w = forms().get<ConfigurationRS232>();
        w->Text1[3]->setText(QStringLiteral("4"));
        w->Check1[3]->setChecked(true);
        // Confirming the table opens the port again on its existing control, p.
        w->Command1_Click();
        QVERIFY2(p.portOpen(), qPrintable(p.lastError()));
        QCOMPARE(int(M1.PortOuvertLE[3]), 1);
        // Its frame handler answers again.
        QVERIFY(pty->write(markedFrame()));
        // After the 160-byte marked frame, 34 bytes come back from the handler.
        QCOMPARE(pty->read(34).size(), 34);
        // The handler takes the mark from field 30 into IdentTrameLE and sets the label back to
        // "yes".
        QCOMPARE(int(M1.IdentTrameLE[3]), 123);
        QCOMPARE(log->Label21[3]->text(), QStringLiteral("yes"));
    }

    void maintenanceItemsFollowTheOpenedPorts()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        QVERIFY(log->Timer46.isActive());
        // Timer46 polls every 50 ms and sets the enabled state of the three maintenance items.
        QCOMPARE(log->Timer46.interval(), 50);
        const QList<QAction *> items = {log->mnuTestMateriel, log->mnuParameters, log->mnuVdesParam};
        log->Timer46_Timer();
        for (QAction *a : items)
            QVERIFY(!a->isEnabled());
        // With every other LE at 0, setting LE8's open mark enables the items, and clearing it
        // disables them again.
        M1.PortOuvertLE[7] = 1;
        log->Timer46_Timer();
        for (QAction *a : items)
            QVERIFY(a->isEnabled());
        M1.PortOuvertLE[7] = 0;
        log->Timer46_Timer();
        for (QAction *a : items)
            QVERIFY(!a->isEnabled());
    }
};

ORBELA_TEST(PortsTest)
#include "tst_ports.moc"
