// The wear-counter window: its reset codes, the erase and read requests it leaves for the
// next reply, the lock of "Activated", and the columns the frame handler fills.
#include "calibrationfeed.h"
#include "diskfull.h"
#include "link/framehandler.h"
#include "maintenance/calibrationwiring.h"
#include "maintenance/usures.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/secrethash.h"
#include "platform/textfile.h"
#include "shell/log.h"
#include "windows/loghooks.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <thread>

namespace {

const QColor kGreen = vbColor(0x00FF00);
const QColor kLightOrange = vbColor(0x80C0FF);

QString codesPath() { return drivec::toLocal(resetcodes::codesFile()); }

QByteArray codesBytes()
{
    QFile f(codesPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeCodes(const QStringList &lines)
{
    drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32"));
    QVERIFY(textfile::writeWhole(codesPath(), lines));
}

// Codes hashed at a low cost, so the tests do not spend the real cost on every check; an
// empty code stays an empty line.
QStringList hashedCodes(const QStringList &codes)
{
    QStringList out;
    for (const QString &c : codes)
        out << (c.isEmpty() ? QString() : hashSecret(c, 10));
    return out;
}

// The code check replaced for one test.
struct OtherMatcher {
    resetcodes::Matcher old = resetcodes::matcher();
    explicit OtherMatcher(resetcodes::Matcher m) { resetcodes::matcher() = std::move(m); }
    ~OtherMatcher() { resetcodes::matcher() = old; }
};

struct Installation {
    TestEnv env;
    Installation() { activateAllEngines(); }
};

Usures *openWindow()
{
    Usures *w = forms().get<Usures>();
    w->Timer1_Timer();
    w->Timer5_Timer();
    return w;
}

// "Activated" ticked, the codes typed and checked, one refresh.
Usures *unlocked(const QStringList &typed)
{
    Usures *w = openWindow();
    w->Check1->setChecked(true);
    for (int k = 0; k < typed.size(); ++k)
        w->Text1[std::size_t(k)]->setText(typed[k]);
    w->waitForCodeChecks();
    w->Timer5_Timer();
    return w;
}

QList<QColor> counterColours(const Usures *w)
{
    QList<QColor> out;
    for (const QPushButton *b : w->Activation)
        out << backColor(b);
    return out;
}

QList<int> specials()
{
    QList<int> out;
    for (int j = 0; j < 8; ++j)
        out << M1.CdeSpeciale[std::size_t(j)];
    return out;
}

QList<int> arguments()
{
    QList<int> out;
    for (int j = 0; j < 8; ++j)
        out << M1.ArgCdeSpeciale[std::size_t(j)];
    return out;
}

QStringList columnTexts(Usures *w, int j)
{
    QStringList out;
    for (const QLabel *l : w->column(j))
        out << l->text();
    return out;
}

// A wear-counter frame of LE index j with the S-lamp bytes given, through the handler.
void sendWearFrame(int j, int l, int m, int h) { feedFrame(j, {{13, l}, {14, m}, {15, h}, {19, 7}, {31, 5}}); }

} // namespace

class UsuresTest : public QObject {
    Q_OBJECT
private slots:
    // Each box against its own code: case does not count, anything else leaves the button
    // in button face. An older file of plain codes is still accepted and left as it is.
    void codeTable_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("green");
        const char *codes[] = {"Sx61", "hy63", "MZ65"};
        const char *otherCase[] = {"sX61", "HY63", "mz65"};
        for (bool plain : {false, true})
            for (int k = 0; k < 3; ++k) {
                const QString form = plain ? QStringLiteral("plain ") : QStringLiteral("hashed ");
                const QString box = QStringLiteral("box %1, ").arg(k);
                QTest::newRow(qPrintable(form + box + "exact")) << plain << k << QString::fromLatin1(codes[k]) << true;
                QTest::newRow(qPrintable(form + box + "other case"))
                    << plain << k << QString::fromLatin1(otherCase[k]) << true;
                QTest::newRow(qPrintable(form + box + "another counter's code"))
                    << plain << k << QString::fromLatin1(codes[(k + 1) % 3]) << false;
                QTest::newRow(qPrintable(form + box + "wrong")) << plain << k << QStringLiteral("8061") << false;
                QTest::newRow(qPrintable(form + box + "empty box")) << plain << k << QString() << false;
            }
    }
    void codeTable()
    {
        QFETCH(bool, plain);
        QFETCH(int, k);
        QFETCH(QString, typed);
        QFETCH(bool, green);
        Installation inst;
        const QStringList codes{"Sx61", "hy63", "MZ65"};
        writeCodes(plain ? codes : hashedCodes(codes));
        const QByteArray before = codesBytes();
        QStringList boxes(3);
        boxes[k] = typed;
        Usures *w = unlocked(boxes);
        QList<QColor> expected(3, kButtonFace);
        if (green)
            expected[k] = kGreen;
        QCOMPARE(counterColours(w), expected);
        QCOMPARE(codesBytes(), before);
        QVERIFY(inst.env.dialogs.calls.isEmpty());
    }

    // The codes file is made from the one installed with the program: three salted hashes,
    // no code in the clear, the default codes in force.
    void missingCodesFileIsCreatedFromTheInstalledOne()
    {
        Installation inst;
        QVERIFY(!QFile::exists(codesPath()));
        Usures *w = openWindow();
        const QByteArray bytes = codesBytes();
        QCOMPARE(bytes, resetcodes::defaultFile());
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 4);
        for (int k = 0; k < 3; ++k)
            QVERIFY(lines[k].startsWith("pbkdf2-sha256$600000$") && lines[k].endsWith('\r'));
        for (const char *code : {"8061", "8063", "8065"})
            QVERIFY(!bytes.contains(code));
        w->Check1->setChecked(true);
        w->Text1[0]->setText(QStringLiteral("8061"));
        w->Text1[1]->setText(QStringLiteral("8065"));
        w->Text1[2]->setText(QStringLiteral("8065"));
        w->waitForCodeChecks();
        w->Timer5_Timer();
        QCOMPARE(counterColours(w), (QList<QColor>{kGreen, kButtonFace, kGreen}));
        QVERIFY(inst.env.dialogs.calls.isEmpty());
    }

    // On a read-only system folder the installed codes are in force all the same, and the
    // failure to write the codes file is told once in the error list, until it is written.
    void codesFileOnAReadOnlyFolderToldOnce()
    {
        Installation inst;
        Log *log = forms().get<Log>();
        QVERIFY(drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32")));
        const int before = log->List4->count();
        {
            ReadOnlyFolder readOnly(drivec::toLocal(QStringLiteral("C:\\WINDOWS\\system32")));
            QVERIFY(readOnly.holds());
            for (int k = 0; k < 2; ++k) {
                Usures *w = openWindow();
                w->Check1->setChecked(true);
                w->Text1[0]->setText(QStringLiteral("8061"));
                w->waitForCodeChecks();
                w->Timer5_Timer();
                QCOMPARE(counterColours(w).value(0), kGreen);
                QVERIFY(forms().unload<Usures>());
            }
        }
        QVERIFY(!QFile::exists(codesPath()));
        QCOMPARE(log->List4->count(), before + 1);
        QCOMPARE(log->List4->item(before)->text(),
                 QStringLiteral("Settings file cannot be written: C:\\WINDOWS\\system32\\SWord.inx"));
        openWindow();
        QCOMPARE(codesBytes(), resetcodes::defaultFile());
    }

    // The check runs beside the user-interface thread: neither the typing nor the refresh
    // waits for it, the button turns green when it ends, and a result for a text no
    // longer in the box is not applied.
    void codeIsCheckedAwayFromTheRefresh()
    {
        Installation inst;
        writeCodes(hashedCodes({"A1", "B2", "C3"}));
        Usures *w = unlocked({});
        w->Text1[1]->setText(QStringLiteral("b2"));
        w->Timer5_Timer();
        QCOMPARE(backColor(w->Activation[1]), kButtonFace); // no result yet
        w->waitForCodeChecks();
        QCOMPARE(backColor(w->Activation[1]), kGreen); // without waiting for the refresh

        w->Text1[1]->setText(QStringLiteral("b"));
        w->Text1[1]->setText(QStringLiteral("B2"));
        w->Text1[1]->setText(QStringLiteral("B22"));
        w->waitForCodeChecks();
        w->Timer5_Timer();
        QCOMPARE(backColor(w->Activation[1]), kButtonFace);
    }

    // One check per box at a time: typed quickly, the first text is checked, then the newest
    // once that check ends; the texts between are never checked.
    void oneCheckPerBoxAtATime()
    {
        Installation inst;
        writeCodes(hashedCodes({"A1", "B2", "C3"}));
        QMutex m;
        QStringList checked;
        OtherMatcher counting([&](const QString &typed, const QString &stored) {
            {
                QMutexLocker lock(&m);
                checked << typed;
            }
            return secretMatches(typed, stored);
        });
        Usures *w = unlocked({});
        for (const char *t : {"b", "b2", "b22", "b2", "x", "B", "B2"})
            w->Text1[1]->setText(QString::fromLatin1(t));
        w->waitForCodeChecks();
        QCOMPARE(checked, (QStringList{"b", "B2"}));
        QCOMPARE(backColor(w->Activation[1]), kGreen);
    }

    // Closing the window does not wait for a check still running; its result is dropped.
    void closingDoesNotWaitForACheck()
    {
        Installation inst;
        writeCodes(hashedCodes({"A1", "B2", "C3"}));
        QSemaphore gate;
        std::atomic<bool> ended{false};
        OtherMatcher held([&](const QString &, const QString &) {
            gate.acquire();
            ended = true;
            return true;
        });
        Usures *w = unlocked({});
        w->Text1[0]->setText(QStringLiteral("A1")); // its check waits at the gate
        // Should the closing wait, the gate opens by itself a while later: the test then
        // fails instead of hanging.
        QSemaphore closed;
        std::thread watch([&] {
            if (!closed.tryAcquire(1, 5000))
                gate.release();
        });
        forms().unload<Usures>();
        const bool endedBeforeClosed = ended;
        closed.release();
        gate.release();
        watch.join();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        QVERIFY(!endedBeforeClosed);
        QVERIFY(ended);
        QVERIFY(!forms().isLoaded<Usures>());
    }

    // Checks end in any order: one of an earlier text that ends after the check of the text
    // now in the box changes nothing.
    void lateResultOfAnEarlierText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<bool>("earlierMatched");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("right code, late miss") << "B2" << "B" << false << kGreen;
        QTest::newRow("wrong code, late match") << "B22" << "B2" << true << kButtonFace;
    }
    void lateResultOfAnEarlierText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, earlier);
        QFETCH(bool, earlierMatched);
        QFETCH(QColor, colour);
        Installation inst;
        writeCodes(hashedCodes({"A1", "B2", "C3"}));
        Usures *w = unlocked({QString(), typed});
        QCOMPARE(backColor(w->Activation[1]), colour);
        w->codeChecked(1, earlier, earlierMatched);
        w->Timer5_Timer();
        QCOMPARE(backColor(w->Activation[1]), colour);
    }

    // A code the file does not hold matches nothing, an empty box included; the window
    // says so once.
    void damagedCodesFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<bool>>("present");
        QTest::addColumn<int>("cut"); // the stored item of line 2 cut to this many characters
        QTest::newRow("two lines") << QStringList{"a", "b"} << QList<bool>{true, true, false} << 0;
        QTest::newRow("empty second line") << QStringList{"a", "", "c"} << QList<bool>{true, false, true} << 0;
        QTest::newRow("empty file") << QStringList{} << QList<bool>{false, false, false} << 0;
        QTest::newRow("hash cut short") << QStringList{"a", "b", "c"} << QList<bool>{true, false, true} << 60;
        QTest::newRow("hash cut in its salt") << QStringList{"a", "b", "c"} << QList<bool>{true, false, true} << 20;
        QTest::newRow("hash cut in its name") << QStringList{"a", "b", "c"} << QList<bool>{true, false, true} << 9;
    }
    void damagedCodesFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<bool>, present);
        QFETCH(int, cut);
        Installation inst;
        QStringList stored = hashedCodes(lines);
        if (cut > 0)
            stored[1].truncate(cut);
        writeCodes(stored);
        Usures *w = unlocked({});
        QCOMPARE(counterColours(w), QList<QColor>(3, kButtonFace));
        w->show();
        QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
        QCOMPARE(inst.env.dialogs.calls.size(), 1);
        QVERIFY(inst.env.dialogs.calls[0].text.contains(QStringLiteral("damaged")));
        const QStringList typed{"A", "B", "C"};
        for (int k = 0; k < 3; ++k)
            w->Text1[std::size_t(k)]->setText(typed[k]);
        w->waitForCodeChecks();
        w->Timer5_Timer();
        for (int k = 0; k < 3; ++k)
            QCOMPARE(backColor(w->Activation[std::size_t(k)]) == kGreen, present[k]);
        QCOMPARE(inst.env.dialogs.calls.size(), 1);
    }

    // A wear-counter frame loads the window hidden: the warning waits for its first showing,
    // and comes once.
    void damagedCodesFileWarnsWhenShown()
    {
        Installation inst;
        writeCodes(hashedCodes({"a", "b"}));
        wireCalibration();
        sendWearFrame(0, 125, 3, 0);
        Usures *w = forms().get<Usures>();
        w->Timer1_Timer();
        QVERIFY(w->isHidden());
        QVERIFY(inst.env.dialogs.calls.isEmpty());
        logHooks().showUsures();
        QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
        QCOMPARE(inst.env.dialogs.calls.size(), 1);
        QVERIFY(inst.env.dialogs.calls[0].text.contains(QStringLiteral("SWord.inx is damaged")));
        w->hide();
        logHooks().showUsures();
        QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
        QCOMPARE(inst.env.dialogs.calls.size(), 1);
    }

    // The erase reaches every selected light engine, a hidden one too, and no other.
    void eraseReachesTheSelectedEngines_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("hideLE4");
        QTest::addColumn<int>("argument");
        QTest::newRow("magnetron") << 2 << false << 4;
        QTest::newRow("magnetron, LE4's button hidden") << 2 << true << 4;
        QTest::newRow("S-lamp") << 0 << false << 2;
        QTest::newRow("H-lamp") << 1 << false << 3;
    }
    void eraseReachesTheSelectedEngines()
    {
        QFETCH(int, k);
        QFETCH(bool, hideLE4);
        QFETCH(int, argument);
        Installation inst;
        writeCodes(hashedCodes({"S1", "H1", "M1"}));
        QStringList typed(3);
        typed[k] = QStringList{"S1", "H1", "M1"}[k];
        Usures *w = unlocked(typed);
        w->BoutonErase[1]->click();
        w->BoutonErase[3]->click();
        w->BoutonErase[4]->click();
        w->BoutonErase[4]->click(); // selected, then deselected
        QCOMPARE(backColor(w->BoutonErase[1]), kLightOrange);
        QCOMPARE(backColor(w->BoutonErase[4]), kButtonFace);
        if (hideLE4) {
            settings()->Check1[3]->setChecked(false);
            w->Timer5_Timer();
            QVERIFY(w->BoutonErase[3]->isHidden());
        }
        QCOMPARE(backColor(w->Activation[std::size_t(k)]), kGreen);
        w->Activation[std::size_t(k)]->click();
        QCOMPARE(specials(), (QList<int>{0, 4, 0, 4, 0, 0, 0, 0}));
        QCOMPARE(arguments(), (QList<int>{0, argument, 0, argument, 0, 0, 0, 0}));
        // Light orange while the colour pause runs, button face after it, then green again.
        QCOMPARE(backColor(w->Activation[std::size_t(k)]), kLightOrange);
        QVERIFY(w->Timer8.isActive());
        QCOMPARE(w->Timer8.interval(), 2000);
        w->Timer5_Timer();
        QCOMPARE(backColor(w->Activation[std::size_t(k)]), kLightOrange);
        w->Timer8_Timer();
        QVERIFY(!w->Timer8.isActive());
        QCOMPARE(counterColours(w), QList<QColor>(3, kButtonFace));
        w->Timer5_Timer();
        QCOMPARE(backColor(w->Activation[std::size_t(k)]), kGreen);
    }

    void eraseWithoutSelectionOrCodeIssuesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("none selected") << "M1" << false << kGreen;
        QTest::newRow("wrong code") << "M2" << true << kButtonFace;
    }
    void eraseWithoutSelectionOrCodeIssuesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, select);
        QFETCH(QColor, colour);
        Installation inst;
        writeCodes(hashedCodes({"S1", "H1", "M1"}));
        Usures *w = unlocked({QString(), QString(), typed});
        if (select)
            w->BoutonErase[0]->click();
        w->Activation[2]->click();
        QCOMPARE(specials(), QList<int>(8, 0));
        QCOMPARE(arguments(), QList<int>(8, 0));
        QCOMPARE(backColor(w->Activation[2]), colour);
        QVERIFY(w->Timer8.isActive());
        w->Timer5_Timer();
        QCOMPARE(backColor(w->Activation[2]), colour);
        w->Timer8_Timer();
        QCOMPARE(backColor(w->Activation[2]), kButtonFace);
        w->Timer5_Timer();
        QCOMPARE(backColor(w->Activation[2]), colour);
    }

    void uncheckingActivatedEmptiesBoxesAndSelections()
    {
        Installation inst;
        writeCodes(hashedCodes({"S1", "H1", "M1"}));
        Usures *w = unlocked({"S1", "x", "M1"});
        w->BoutonErase[2]->click();
        w->BoutonErase[5]->click();
        QVERIFY(!w->Label6->isHidden() && !w->Line5->isHidden() && !w->BoutonErase[0]->isHidden());
        w->Check1->setChecked(false);
        w->Timer5_Timer();
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(w->Text1[std::size_t(k)]->text(), QString());
            QVERIFY(!w->Text1[std::size_t(k)]->isEnabled());
            QVERIFY(!w->Activation[std::size_t(k)]->isEnabled());
        }
        QCOMPARE(counterColours(w), QList<QColor>(3, kButtonFace));
        for (const QPushButton *b : w->BoutonErase) {
            QCOMPARE(backColor(b), kButtonFace);
            QVERIFY(b->isHidden());
        }
        for (const QWidget *x : std::initializer_list<const QWidget *>{w->Label6, w->Label7, w->Label11, w->Line5,
                                                                       w->Line10})
            QVERIFY(x->isHidden());
        // Ticked again: nothing is selected, nothing typed.
        w->Check1->setChecked(true);
        w->waitForCodeChecks();
        w->Timer5_Timer();
        QCOMPARE(counterColours(w), QList<QColor>(3, kButtonFace));
        QCOMPARE(backColor(w->BoutonErase[2]), kButtonFace);
    }

    void readButtons_data()
    {
        QTest::addColumn<bool>("activated");
        QTest::addColumn<int>("ident");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("valid link") << false << 123 << true;
        QTest::newRow("last frame not valid") << false << 0 << false;
        QTest::newRow("Activated ticked") << true << 123 << false;
    }
    void readButtons()
    {
        QFETCH(bool, activated);
        QFETCH(int, ident);
        QFETCH(bool, enabled);
        Installation inst;
        writeCodes(hashedCodes({"S1", "H1", "M1"}));
        M1.IdentTrameLE[4] = u8(ident);
        Usures *w = unlocked({});
        w->Check1->setChecked(activated);
        w->Timer5_Timer();
        QCOMPARE(w->ReadCDM[4]->isEnabled(), enabled);
        QVERIFY(!w->ReadCDM[3]->isEnabled());
        if (enabled) {
            w->ReadCDM[4]->click();
            QCOMPARE(specials(), (QList<int>{0, 0, 0, 0, 4, 0, 0, 0}));
            QCOMPARE(arguments(), (QList<int>{0, 0, 0, 0, 5, 0, 0, 0}));
        }
    }

    void inactiveEnginesColumnIsHidden()
    {
        Installation inst;
        settings()->Check1[2]->setChecked(false);
        Usures *w = openWindow();
        QVERIFY(w->Label5[2]->isHidden() && w->ReadCDM[2]->isHidden());
        for (const QLabel *l : w->Label30)
            QVERIFY(l->isHidden());
        QVERIFY(!w->Label5[3]->isHidden() && !w->Label31[11]->isHidden());
        settings()->Check1[2]->setChecked(true);
        w->Timer5_Timer();
        QVERIFY(!w->Label30[0]->isHidden());
    }

    // The first and the last of the six columns: the heading, the column shown only while its
    // engine is activated, its Read button enabled by a valid link, and its erase.
    void firstAndLastColumn_data()
    {
        QTest::addColumn<int>("j");
        QTest::newRow("LE1") << 0;
        QTest::newRow("LE6") << 5;
    }
    void firstAndLastColumn()
    {
        QFETCH(int, j);
        const auto jj = std::size_t(j);
        Installation inst;
        writeCodes(hashedCodes({"S1", "H1", "M1"}));
        QList<int> only(8, 0);

        Usures *w = openWindow();
        QCOMPARE(w->Label5[jj]->text(), QStringLiteral("LE-%1").arg(j + 1));
        const auto columnShown = [w, jj] {
            bool all = !w->Label5[jj]->isHidden() && !w->ReadCDM[jj]->isHidden();
            for (const QLabel *l : w->column(int(jj)))
                all = all && !l->isHidden();
            return all;
        };
        QVERIFY(columnShown());
        settings()->Check1[jj]->setChecked(false);
        w->Timer5_Timer();
        QVERIFY(w->Label5[jj]->isHidden() && w->ReadCDM[jj]->isHidden());
        for (const QLabel *l : w->column(j))
            QVERIFY(l->isHidden());
        settings()->Check1[jj]->setChecked(true);
        w->Timer5_Timer();
        QVERIFY(columnShown());

        QVERIFY(!w->ReadCDM[jj]->isEnabled());
        M1.IdentTrameLE[jj] = 123;
        w->Timer5_Timer();
        QVERIFY(w->ReadCDM[jj]->isEnabled());
        w->ReadCDM[jj]->click();
        only[j] = 4;
        QCOMPARE(specials(), only);
        only[j] = 5;
        QCOMPARE(arguments(), only);

        M1.CdeSpeciale = {};
        M1.ArgCdeSpeciale = {};
        w = unlocked({"S1"});
        QVERIFY(!w->BoutonErase[jj]->isHidden());
        QCOMPARE(w->BoutonErase[jj]->text(), QStringLiteral("LE-%1").arg(j + 1));
        w->BoutonErase[jj]->click();
        w->Activation[0]->click();
        only[j] = 4;
        QCOMPARE(specials(), only);
        only[j] = 2;
        QCOMPARE(arguments(), only);
    }

    // The frame handler fills the column of its light engine, loading the window hidden
    // when it is closed; every other column keeps its zeros.
    void columnsFromWearFrames_data()
    {
        QTest::addColumn<QList<int>>("bytes");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("125, 3, 0") << QList<int>{125, 3, 0}
                                   << QStringList{"01111101", "00000011", "00000000", "14"};
        QTest::newRow("0, 0, 0") << QList<int>{0, 0, 0} << QStringList{"00000000", "00000000", "00000000", "0"};
        QTest::newRow("255, 255, 255") << QList<int>{255, 255, 255}
                                       << QStringList{"11111111", "11111111", "11111111", "262144"};
    }
    void columnsFromWearFrames()
    {
        QFETCH(QList<int>, bytes);
        QFETCH(QStringList, items);
        Installation inst;
        writeCodes(hashedCodes({"S1", "H1", "M1"}));
        wireCalibration();
        QVERIFY(!forms().isLoaded<Usures>());
        sendWearFrame(1, bytes[0], bytes[1], bytes[2]);
        QVERIFY(forms().isLoaded<Usures>());
        Usures *w = forms().get<Usures>();
        QVERIFY(w->isHidden());
        QVERIFY(w->Timer1.isActive() && w->Timer5.isActive()); // its loading step runs
        QCOMPARE(columnTexts(w, 1).mid(0, 4), items);
        QCOMPARE(columnTexts(w, 1).mid(8), (QStringList{"00000111", "00000000", "00000000", "0"}));
        QCOMPARE(foreColor(w->Label26[3]), kGreen);
        QCOMPARE(foreColor(w->Label26[11]), kGreen);
        QCOMPARE(backColor(w->Label26[3]), vbColor(0x000000));
        QCOMPARE(backColor(w->Label26[2]), vbColor(0xC0C0C0));
        for (int j : {0, 2, 3, 4, 5})
            QCOMPARE(columnTexts(w, j), QStringList(12, QStringLiteral("00000000")));
        QVERIFY(foreColor(w->Label25[3]) != kGreen);

        // The next opening loads afresh: zeros again.
        QVERIFY(forms().unload<Usures>());
        logHooks().showUsures();
        QCOMPARE(columnTexts(forms().get<Usures>(), 1), QStringList(12, QStringLiteral("00000000")));
    }

    // LE7 and LE8 have no column: their frames leave LE6's column alone; the link keeps
    // their counters.
    void wearFramesOfLE7AndLE8LeaveLE6Alone_data()
    {
        QTest::addColumn<int>("j");
        QTest::newRow("LE7") << 6;
        QTest::newRow("LE8") << 7;
    }
    void wearFramesOfLE7AndLE8LeaveLE6Alone()
    {
        QFETCH(int, j);
        Installation inst;
        writeCodes(hashedCodes({"S1", "H1", "M1"}));
        wireCalibration();
        sendWearFrame(5, 60, 1, 0);
        Usures *w = forms().get<Usures>();
        const QStringList le6 = columnTexts(w, 5);
        QCOMPARE(le6[3], QStringLiteral("5"));
        M1.CdeSpeciale[std::size_t(j)] = 4;
        sendWearFrame(j, 125, 3, 0);
        QCOMPARE(columnTexts(w, 5), le6);
        QCOMPARE(wearReading(j).items[3], QStringLiteral("14"));
        QCOMPARE(M1.CdeSpeciale[std::size_t(j)], u8(0));
    }

    void menuOpensAndQuitClosesStoppingItsTimers()
    {
        Installation inst;
        writeCodes(hashedCodes({"S1", "H1", "M1"}));
        wireCalibration();
        logHooks().showUsures();
        Usures *w = forms().get<Usures>();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("       Hardware uptimes in hours"));
        QCOMPARE(w->Timer1.interval(), 50);
        QCOMPARE(w->Timer5.interval(), 200);
        QVERIFY(!w->Timer8.isActive());
        w->Timer1_Timer();
        QVERIFY(!w->Timer1.isActive());
        QVERIFY(w->codes().code[2].has_value());
        quitHooks().closers.at(QStringLiteral("Usures"))();
        QVERIFY(!forms().isLoaded<Usures>());
    }
};
ORBELA_TEST(UsuresTest)
#include "tst_usures.moc"
