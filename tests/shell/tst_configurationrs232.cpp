// The port window: the saved table, the number check, the working copy kept while loaded,
// the lock of the numbers in User Mode and the OK step.
#include "diskfull.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "shell/configurationrs232.h"
#include "shell/log.h"
#include "windows/notstored.h"
#include "state/module1.h"
#include "storedtexts.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
void saveTable(const QStringList &lines) { QVERIFY(textfile::writeWhole(porttable::localPath(), lines)); }

QByteArray fileBytes()
{
    QFile f(porttable::localPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList boxTexts(const ConfigurationRS232 *w)
{
    QStringList out;
    for (const QLineEdit *t : w->Text1)
        out << t->text();
    return out;
}

QList<bool> boxChecks(const ConfigurationRS232 *w)
{
    QList<bool> out;
    for (const QCheckBox *c : w->Check1)
        out << c->isChecked();
    return out;
}

// The table holds 16 items, two for each LE in order: the port number, then "1" or "0" for its
// activation. For example, items 0 and 1 ("3", "1") give LE1 port 3, activated, and items 4 and 5
// ("", "1") give LE3 an empty port box that is still activated.
const QStringList kTable = {"\"3\"", "\"1\"", "\"4\"", "\"0\"", "\"\"", "\"1\"", "\"12\"", "\"1\"",
                            "\"0\"", "\"0\"", "\"7\"", "\"1\"", "\"0\"", "\"0\"", "\"9\"", "\"1\""};
} // namespace

class ConfigurationRS232Test : public QObject {
    Q_OBJECT
private slots:
    void loadFillsTheBoxesFromTheFile()
    {
        TestEnv env;
        // 1 is Service Mode, so the number boxes load editable; the lock is read when the window
        // loads, so the mode must be set before get().
        M1.ModeLogin = 1;
        saveTable(kTable);
        auto *w = forms().get<ConfigurationRS232>();
        // Even items of kTable, with the quotes stripped, in LE order.
        QCOMPARE(boxTexts(w), (QStringList{"3", "4", "", "12", "0", "7", "0", "9"}));
        // Odd items of kTable: "1" checks the box and "0" leaves it clear.
        QCOMPARE(boxChecks(w), (QList<bool>{true, false, true, true, false, true, false, true}));
        QCOMPARE(w->windowTitle(), QStringLiteral(" Configurating Ports COMx    "));
        QCOMPARE(w->Check2->text(), QStringLiteral("All activated"));
        QVERIFY(!w->Check2->isChecked());
        // get() loads the window without showing it.
        QVERIFY(w->isHidden());
        QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(w->size(), twipsSize(4440, 6075));
        QCOMPARE(w->Label12->text(), QStringLiteral("LE-8"));
        QCOMPARE(w->Label12->geometry(), twipsRect(1320, 4560, 495, 255));
        QCOMPARE(w->Text1[7]->geometry(), twipsRect(480, 4560, 615, 285));
        QCOMPARE(w->Check1[0]->geometry(), twipsRect(2400, 1200, 1695, 255));
        // Loading also copies the file's items into M1's read table, not only into the boxes.
        QCOMPARE(M1.PortCOMLu[0], QStringLiteral("3"));
        QCOMPARE(M1.PortCOMActifLu[7], QStringLiteral("1"));
        // A well-formed table with no number above 14 raises no message at load.
        QVERIFY(env.dialogs.calls.isEmpty());
    }

    void unquotedCommaSplitAndShortFilesAreRead()
    {
        TestEnv env;
        // Items split at commas as well as at line ends; only the first 16 count.
        saveTable({"5,1", "6", "\"1\"", " 8 ", "1"});
        auto *w = forms().get<ConfigurationRS232>();
        // The items read are "5", "1", "6", "1", "8", "1": "5,1" splits in two, "\"1\"" loses its
        // quotes and " 8 " its blanks. That makes LE1 port 5, LE2 port 6 and LE3 port 8, each
        // activated.
        QCOMPARE(boxTexts(w).mid(0, 3), (QStringList{"5", "6", "8"}));
        QCOMPARE(boxChecks(w).mid(0, 3), (QList<bool>{true, true, true}));
        // The file holds only six items, so LE4 to LE8 stay empty.
        QCOMPARE(boxTexts(w).mid(3), (QStringList{"", "", "", "", ""}));
        forms().unload<ConfigurationRS232>();

        // A missing file leaves what the last load read.
        QVERIFY(QFile::remove(porttable::localPath()));
        // M1 still holds the last read table, and the reload fills the boxes from it.
        w = forms().get<ConfigurationRS232>();
        QCOMPARE(boxTexts(w).mid(0, 3), (QStringList{"5", "6", "8"}));
        QCOMPARE(boxChecks(w).mid(0, 3), (QList<bool>{true, true, true}));
    }

    void numberCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Texts that read as a number above 14 are replaced by "0" and a message. Texts with no
        // leading number, such as "COM3", and numbers of 14 or less, including negatives, are
        // kept.
        QTest::newRow("15 refused") << "15" << "0";
        QTest::newRow("14 kept") << "14" << "14";
        QTest::newRow("0 kept") << "0" << "0";
        QTest::newRow("negative kept") << "-20" << "-20";
        QTest::newRow("no number kept") << "COM3" << "COM3";
        QTest::newRow("leading number refused") << "15b" << "0";
        QTest::newRow("blanks inside the number") << "2 0" << "0";
        QTest::newRow("fraction above 14") << "14.5" << "0";
        // Characters the file cannot hold are refused, never stored as "?".
        QTest::newRow("Chinese refused") << QStringLiteral("\u4E2D\u6587") << "0";
        QTest::newRow("Omega refused") << QStringLiteral("3\u03A9") << "0";
        QTest::newRow("emoji refused") << QStringLiteral("\U0001F600") << "0";
        QTest::newRow("line separator refused") << QStringLiteral("2\u2028") << "0";
        QTest::newRow("Windows-1252 kept") << QStringLiteral("3\u20AC") << QStringLiteral("3\u20AC");
    }
    void numberCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TestEnv env;
        M1.ModeLogin = 1;
        auto *w = forms().get<ConfigurationRS232>();
        // The load arms Timer2 by itself, so it is stopped first; the check below then proves that
        // setText alone arms it again.
        w->Timer2.stop();
        w->Text1[4]->setText(typed);
        QVERIFY(w->Timer2.isActive()); // a change arms the check
        // The tick is called directly rather than waited for, so each case runs without the event
        // loop.
        w->Timer2_Timer();
        QCOMPARE(w->Text1[4]->text(), kept);
        const bool refused = kept != typed;
        QCOMPARE(env.dialogs.calls.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(env.dialogs.calls[0].text, QStringLiteral("Port numbers 1 to 14 (max) "));
            QCOMPARE(env.dialogs.calls[0].title, QStringLiteral(" Warning! "));
            QCOMPARE(env.dialogs.calls[0].icon, Dialogs::Icon::Critical);
            // Writing "0" back counts as a new change, so the check is armed once more.
            QVERIFY(w->Timer2.isActive()); // re-armed by putting "0" back
        }
        // The next tick finds nothing to say.
        w->Timer2_Timer();
        // The "0" put back passes the check, so a second tick adds no message.
        QCOMPARE(env.dialogs.calls.size(), refused ? 1 : 0);
    }

    // Random texts pasted into LE5's port box: the number check refuses with its message, or
    // OK stores the text and the table reads it back as the box held it.
    void anyTextRefusedOrReadBack()
    {
        TestEnv env;
        saveTable(kTable);
        M1.ModeLogin = 1;
        storedtexts::Box b;
        // The window is fetched anew on each use, because OK unloads it and the next get() builds
        // a new one.
        b.box = [] { return forms().get<ConfigurationRS232>()->Text1[4]; };
        b.store = [&env] {
            auto *w = forms().get<ConfigurationRS232>();
            w->Timer2_Timer();
            // OK is pressed only when the tick raised no message. A refused text stays out of the
            // file, and the message stands as the result instead.
            if (env.dialogs.calls.isEmpty())
                w->Command1_Click();
        };
        b.read = [] { return porttable::readItems(porttable::localPath()).value_or(QStringList()); };
        // LE5 is Text1[4], so its number sits at item 2 × 4 = 8 of the table.
        b.entry = 8;
        b.messages = {QStringLiteral("Port numbers 1 to 14 (max) ")};
        storedtexts::check(env, b, 5);
    }

    // OK pressed before the check's tick: it checks what it would store. A refused number
    // is told, shows "0" and leaves the window open and the file as it was.
    void okChecksBeforeItStores_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("Chinese") << QStringLiteral("\u4E2D\u6587");
        QTest::newRow("5000 digits") << QString(5000, QLatin1Char('5'));
        QTest::newRow("15") << QStringLiteral("15");
        QTest::newRow("14 stored") << QStringLiteral("14");
    }
    void okChecksBeforeItStores()
    {
        QFETCH(QString, typed);
        TestEnv env;
        M1.ModeLogin = 1;
        saveTable(kTable);
        const QByteArray before = fileBytes();
        auto *w = forms().get<ConfigurationRS232>();
        // This first tick clears the check that the load armed, so any message afterwards can only
        // come from OK.
        w->Timer2_Timer();
        w->Text1[2]->setText(typed);
        w->Command1_Click();
        const bool stored = typed == QLatin1String("14");
        // A refused number keeps the window loaded; only "14" passes, so only that case unloads.
        QCOMPARE(forms().isLoaded<ConfigurationRS232>(), !stored);
        if (stored) {
            QVERIFY(env.dialogs.calls.isEmpty());
            // LE3's number is item 2 × 2 = 4.
            QCOMPARE(porttable::readItems(porttable::localPath()).value_or(QStringList()).value(4), typed);
            return;
        }
        QCOMPARE(env.dialogs.calls.size(), 1);
        QCOMPARE(env.dialogs.calls[0].text, QStringLiteral("Port numbers 1 to 14 (max) "));
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("0"));
        QCOMPARE(fileBytes(), before);
        // Nothing reached M1's in-force text for LE3.
        QCOMPARE(M1.PortCOMTexte[2], QString());
        // Pressed again, OK stores what the window now shows.
        w->Command1_Click();
        QVERIFY(!forms().isLoaded<ConfigurationRS232>());
        QCOMPARE(porttable::readItems(porttable::localPath()).value_or(QStringList()).value(4), QStringLiteral("0"));
        // The second OK stores "0" without a new message.
        QCOMPARE(env.dialogs.calls.size(), 1);
    }

    void warningShownOncePerWrongEntry()
    {
        TestEnv env;
        M1.ModeLogin = 1;
        auto *w = forms().get<ConfigurationRS232>();
        w->Text1[1]->setText(QStringLiteral("15"));
        w->Text1[6]->setText(QStringLiteral("99"));
        // While the box is on screen the event loop goes on: the check's ticks come in.
        int ticksDuringBox = 0;
        // This stands in for the event loop while the message box is up. Each of its five ticks
        // counts as seen only if Timer2 is still armed, and calls the check anyway.
        env.dialogs.answerWith = [&](const RecordingDialogs::Call &) {
            for (int i = 0; i < 5; ++i) {
                if (w->Timer2.isActive())
                    ++ticksDuringBox;
                w->Timer2_Timer();
            }
            return Dialogs::Answer::Ok;
        };
        w->Timer2_Timer();
        // Timer2 is disarmed for as long as a message box is shown.
        QCOMPARE(ticksDuringBox, 0);
        // LE2's "15" and LE7's "99" each raise one message, even with the ticks that came in
        // during the boxes.
        QCOMPARE(env.dialogs.calls.size(), 2); // one for each wrong box
        QCOMPARE(w->Text1[1]->text(), QStringLiteral("0"));
        QCOMPARE(w->Text1[6]->text(), QStringLiteral("0"));
        // Both boxes now hold "0", so a further tick finds nothing wrong.
        w->Timer2_Timer();
        QCOMPARE(env.dialogs.calls.size(), 2);
    }

    void savedNumberAbove14IsRefusedAtLoad()
    {
        TestEnv env;
        QStringList table = kTable;
        // Item 4 is LE3's number.
        table[4] = QStringLiteral("\"15\"");
        saveTable(table);
        // Loaded hidden, as the link check or a login does.
        auto *w = forms().get<ConfigurationRS232>();
        // A loaded table arms the check by itself, with no edit typed, so a bad stored number is
        // caught even when the window is never shown.
        QVERIFY(w->Timer2.isActive());
        w->Timer2_Timer();
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("0"));
        QCOMPARE(env.dialogs.calls.size(), 1);
    }

    void editsAreKeptWhileTheWindowStaysLoaded()
    {
        TestEnv env;
        M1.ModeLogin = 1;
        saveTable(kTable);
        showConfigurationRS232();
        auto *w = forms().get<ConfigurationRS232>();
        QVERIFY(w->isVisible());
        w->Text1[0]->setText(QStringLiteral("6"));
        w->Check1[1]->setChecked(true);
        // Hiding keeps the window loaded, and the edits with it.
        w->hide();
        showConfigurationRS232();
        QCOMPARE(forms().get<ConfigurationRS232>(), w);
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("6"));
        QVERIFY(w->Check1[1]->isChecked());
        // The file is still the table as saved: Windows-1252 text with CRLF after every item,
        // including the last, so the edits never reached it.
        QCOMPARE(fileBytes(), textfile::encode1252(kTable.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));

        // The close box unloads without saving; the next showing reads the file again.
        w->close();
        // The close box unloads later, not within close(), hence QTRY.
        QTRY_VERIFY(!forms().isLoaded<ConfigurationRS232>());
        showConfigurationRS232();
        w = forms().get<ConfigurationRS232>();
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("3"));
        QVERIFY(!w->Check1[1]->isChecked());
        // Timer57 on the main window is the link check that OK arms; the close box leaves it
        // alone.
        QVERIFY(!forms().get<Log>()->Timer57.isActive()); // no port touched
    }

    void portBoxesFollowTheLoginMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("editable");
        QTest::newRow("User Mode") << 0 << false;
        QTest::newRow("Service Mode") << 1 << true;
        QTest::newRow("no valid password") << 2 << true;
    }
    void portBoxesFollowTheLoginMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, editable);
        TestEnv env;
        saveTable(kTable);
        M1.ModeLogin = u8(mode);
        auto *w = forms().get<ConfigurationRS232>();
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(w->Text1[k]->isEnabled(), editable);
            QVERIFY(w->Check1[k]->isEnabled());
        }
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("3")); // shown all the same
        // The lock stays as loaded until the window is loaded again.
        M1.ModeLogin = u8(mode == 0 ? 1 : 0);
        QCOMPARE(w->Text1[3]->isEnabled(), editable);

        // In User Mode the activation can still be changed and confirmed.
        w->Check1[1]->setChecked(true);
        w->Command1_Click();
        QCOMPARE(M1.PortCOMActif[1], QStringLiteral("1"));
        // In User Mode the locked numbers are still stored on OK, unchanged from the file.
        QCOMPARE(M1.PortCOMTexte[0], QStringLiteral("3"));
        w = forms().get<ConfigurationRS232>();
        // OK unloaded the window, and get() reloads it under the flipped mode. For example, mode 1
        // flips to 0, so the reloaded boxes are locked and false is expected.
        QCOMPARE(w->Text1[0]->isEnabled(), mode == 0);
        QVERIFY(w->Check1[1]->isChecked());
    }

    void allActivatedSetsEveryBoxAndIsNotSaved()
    {
        TestEnv env;
        saveTable(kTable);
        auto *w = forms().get<ConfigurationRS232>();
        w->Check2->setChecked(true);
        // Checking "All activated" only arms Timer1; the boxes change on its tick.
        QVERIFY(w->Timer1.isActive());
        w->Timer1_Timer();
        // Timer1 stops itself after one tick.
        QVERIFY(!w->Timer1.isActive());
        QCOMPARE(boxChecks(w), QList<bool>(8, true));
        w->Check2->setChecked(false);
        w->Timer1_Timer();
        QCOMPARE(boxChecks(w), QList<bool>(8, false));
        w->Check2->setChecked(true);
        w->Timer1_Timer();
        w->Command1_Click();
        // After OK the reload shows the eight activations as saved, but "All activated" comes back
        // clear.
        QVERIFY(!forms().get<ConfigurationRS232>()->Check2->isChecked());
        QCOMPARE(boxChecks(forms().get<ConfigurationRS232>()), QList<bool>(8, true));
    }

    void okSavesMarksLinksInvalidAndUnloads()
    {
        TestEnv env;
        M1.ModeLogin = 1;
        // A nonzero mark for each LE, so that OK's clearing of it can be seen.
        for (int j = 0; j < 8; ++j)
            M1.IdentTrameLE[j] = 123;
        auto *w = forms().get<ConfigurationRS232>();
        const QStringList numbers = {"1", "0", "", "14", "2", "0", "x", "13"};
        for (int k = 0; k < 8; ++k) {
            w->Text1[k]->setText(numbers[k]);
            w->Check1[k]->setChecked(k % 3 == 0);
        }
        w->Command1_Click();
        QVERIFY(!forms().isLoaded<ConfigurationRS232>());
        // Each LE writes its number and then its activation. LE1, LE4 and LE7 (k = 0, 3, 6) are
        // active. LE3's empty box is written as "" and LE7's "x" is written as it stands, since OK
        // stores non-numbers as the number check keeps them.
        QCOMPARE(fileBytes(), QByteArray("\"1\"\r\n\"1\"\r\n\"0\"\r\n\"0\"\r\n\"\"\r\n\"0\"\r\n\"14\"\r\n\"1\"\r\n"
                                         "\"2\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"x\"\r\n\"1\"\r\n\"13\"\r\n\"0\"\r\n"));
        for (int j = 0; j < 8; ++j) {
            QCOMPARE(int(M1.IdentTrameLE[j]), 0);
            QCOMPARE(M1.PortCOMTexte[j], numbers[j]);
            QCOMPARE(M1.PortCOMActif[j], QString(j % 3 == 0 ? "1" : "0"));
        }
        // OK arms the link check so that the new port table is acted on.
        QVERIFY(forms().get<Log>()->Timer57.isActive()); // the link check is armed
    }

    void okClickedOnScreenUnloadsAfterTheClick()
    {
        TestEnv env;
        showConfigurationRS232();
        auto *w = forms().get<ConfigurationRS232>();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // A real click on OK unloads after the click's handling ends, hence QTRY.
        QTRY_VERIFY(!forms().isLoaded<ConfigurationRS232>());
        // One line for each of the 16 items.
        QCOMPARE(fileBytes().count('\n'), 16);
    }

    // After an OK that could not save on a read-only folder, the window loaded again shows
    // the table in force, not the file's, and says it is not stored, until a save succeeds.
    void tableNotStoredStaysInForceAndIsShown()
    {
        TestEnv env;
        M1.ModeLogin = 1;
        saveTable(kTable);
        const QByteArray before = fileBytes();
        auto *w = forms().get<ConfigurationRS232>();
        w->Text1[0]->setText(QStringLiteral("5"));
        w->Check1[1]->setChecked(true);
        {
            // The folder is read-only only within this block. The window is loaded again while the
            // save is still impossible.
            ReadOnlyFolder readOnly(QFileInfo(porttable::localPath()).path());
            QVERIFY(readOnly.holds());
            w->Command1_Click();
            QVERIFY(!forms().isLoaded<ConfigurationRS232>());
            showConfigurationRS232();
        }
        QCOMPARE(fileBytes(), before);
        // The one message is the failed save.
        QCOMPARE(env.dialogs.calls.size(), 1);
        w = forms().get<ConfigurationRS232>();
        // The reload shows the table in force, from M1, rather than the older file.
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("5"));
        QVERIFY(w->Check1[1]->isChecked());
        QCOMPARE(M1.PortCOMTexte[0], QStringLiteral("5"));
        auto *notice = w->findChild<NotStoredNotice *>();
        QVERIFY(notice && notice->isVisible());
        QVERIFY(notice->text().startsWith(QStringLiteral("Not stored in ParamComx2.ini")));
        // The notice is tall enough for its whole text at its width.
        QVERIFY(notice->heightForWidth(notice->width()) <= notice->height()); // read whole
        QVERIFY(!notice->geometry().intersects(w->Command1->geometry()));
        // The close box keeps the table in force too; an OK that saves ends the notice.
        w->close();
        QTRY_VERIFY(!forms().isLoaded<ConfigurationRS232>());
        w = forms().get<ConfigurationRS232>();
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("5"));
        // The folder is writable again, so this OK saves and ends the notice.
        w->Command1_Click();
        QCOMPARE(porttable::readItems(porttable::localPath()).value_or(QStringList()).value(0), QStringLiteral("5"));
        showConfigurationRS232();
        QVERIFY(!forms().get<ConfigurationRS232>()->findChild<NotStoredNotice *>()->isVisible());
        // The successful save adds no message.
        QCOMPARE(env.dialogs.calls.size(), 1);
    }

    // The close box drops what was changed in the boxes of any LE, and says so; a box changed
    // and changed back is no change.
    void closeBoxTellsAChangeInAnyRow_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("number"); // else the activation
        QTest::addColumn<bool>("back");
        for (int le : {1, 8})
            for (bool number : {true, false}) {
                const char *what = number ? "port number" : "activation";
                QTest::addRow("LE%d's %s", le, what) << le << number << false;
                QTest::addRow("LE%d's %s changed back", le, what) << le << number << true;
            }
    }
    void closeBoxTellsAChangeInAnyRow()
    {
        QFETCH(int, le);
        QFETCH(bool, number);
        QFETCH(bool, back);
        TestEnv env;
        M1.ModeLogin = 1;
        saveTable(kTable);
        const QByteArray before = fileBytes();
        auto *w = forms().get<ConfigurationRS232>();
        const auto k = std::size_t(le - 1);
        const QString text = w->Text1[k]->text();
        const bool on = w->Check1[k]->isChecked();
        for (int n = 0; n < (back ? 2 : 1); ++n) {
            if (number)
                w->Text1[k]->setText(w->Text1[k]->text() == text ? QStringLiteral("11") : text);
            else
                w->Check1[k]->setChecked(!w->Check1[k]->isChecked());
        }
        w->show();
        w->close();
        QTRY_VERIFY(!forms().isLoaded<ConfigurationRS232>());
        // A change dropped by the close box is told once. A change undone before closing is told
        // nothing.
        QCOMPARE(env.dialogs.texts(), back ? QStringList()
                                           : QStringList{"The port table was not saved: the ports stay as they were."});
        QCOMPARE(fileBytes(), before);
        w = forms().get<ConfigurationRS232>();
        QCOMPARE(w->Text1[k]->text(), text);
        QCOMPARE(w->Check1[k]->isChecked(), on);
    }

    void unwritableTableIsTold()
    {
        TestEnv env;
        // A folder stands where the table file should be, so writing it fails.
        QVERIFY(QDir().mkpath(porttable::localPath())); // a folder where the file should be
        auto *w = forms().get<ConfigurationRS232>();
        w->Command1_Click();
        QCOMPARE(env.dialogs.calls.size(), 1);
        QVERIFY(env.dialogs.calls[0].text.contains(QStringLiteral("ParamComx2.ini")));
        // The failed save is told, but the link check is armed all the same.
        QVERIFY(forms().get<Log>()->Timer57.isActive()); // the ports are still acted on
    }
};

ORBELA_TEST(ConfigurationRS232Test)
#include "tst_configurationrs232.moc"
