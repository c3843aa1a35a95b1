// The value-entry box of the parameter window: what it shows for each row class, what "OK"
// stores or refuses, and what Cancel, the alarm box and a frame under the box do.
#include "link/framehandler.h"
#include "link/linkport.h"
#include "parametereditorrig.h"
#include "platform/colors.h"
#include "platform/twips.h"
#include "windows/boitedialogue.h"
#include "files/datafolder.h"
#include "shell/log.h"
#include "files/startupfiles.h"
#include "storedtexts.h"
#include "testmain.h"

#include <QTest>

namespace {
const QString kTitle = QStringLiteral(" Warning!");
const QString kDigitError = QStringLiteral("Input error, use number 0-9");
const QString kRangeError = QStringLiteral("Input error, Value < Min or > Max ");

// One parameter frame of a controller, read whole by the handler.
class OneFramePort : public LinkPort {
public:
    QByteArray waiting;
    bool isOpen() const override { return true; }
    QByteArray read() override
    {
        const QByteArray r = waiting.left(160);
        waiting.remove(0, r.size());
        return r;
    }
    bool write(const QByteArray &) override { return true; }
    void resynchronise() override { waiting.clear(); }
};

QColor nameColour(int i) { return vbColor(i % 2 == 0 ? 0x80FFFF : 0xE0E0E0); }
} // namespace

class SaisieTest : public QObject {
    Q_OBJECT
private slots:
    // After "Default Settings": rows 12 (0..255, "0"), 18 (50..180, "50"), 22 (1..255, "0")
    // and 28 (20..90, "60").
    void okStoresOrRefuses_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("refusal"); // empty: stored
        QTest::addColumn<QString>("stored");
        const QString nines(300, QLatin1Char('9'));
        const QString letterLate = QString(299, QLatin1Char('1')) + QLatin1Char('x');
        struct Case {
            int row;
            const char *entry;
            const QString &refusal;
            const char *stored;
        };
        const QString ok;
        const Case cases[] = {
            {12, "", ok, "0"},    {12, "abc", kDigitError, ""}, {12, "49", ok, "49"},   {12, "50", ok, "50"},
            {12, "050", ok, "050"}, {12, "181", ok, "181"},     {12, "300", kRangeError, ""},
            {18, "", ok, "50"},   {18, "abc", kDigitError, ""}, {18, "49", kRangeError, ""}, {18, "50", ok, "50"},
            {18, "050", ok, "050"}, {18, "181", kRangeError, ""}, {18, "300", kRangeError, ""},
            {22, "", kRangeError, ""}, {22, "abc", kDigitError, ""}, {22, "49", ok, "49"}, {22, "50", ok, "50"},
            {22, "050", ok, "050"}, {22, "181", ok, "181"},     {22, "300", kRangeError, ""},
            {28, "", ok, "60"},   {28, "abc", kDigitError, ""}, {28, "49", ok, "49"},   {28, "50", ok, "50"},
            {28, "050", ok, "050"}, {28, "181", kRangeError, ""}, {28, "300", kRangeError, ""},
            // Row 9, the first ranged row (0..255), and each bound of rows 9 and 18 itself.
            {9, "256", kRangeError, ""}, {9, "255", ok, "255"}, {9, "0", ok, "0"},
            {18, "180", ok, "180"},
            // Max Start Number, 3 to 30.
            {21, "2", kRangeError, ""}, {21, "3", ok, "3"}, {21, "30", ok, "30"}, {21, "31", kRangeError, ""},
        };
        for (const Case &c : cases)
            QTest::addRow("row %d \"%s\"", c.row, c.entry)
                << c.row << QString::fromLatin1(c.entry) << c.refusal << QString::fromLatin1(c.stored);
        for (int row : {12, 18, 22, 28}) {
            QTest::addRow("row %d, 300 digits", row) << row << nines << kRangeError << QString();
            // The whole entry is checked, however long.
            QTest::addRow("row %d, letter after 299 digits", row) << row << letterLate << kDigitError << QString();
        }
    }
    void okStoresOrRefuses()
    {
        QFETCH(int, row);
        QFETCH(QString, entry);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        ParameterEditorRig rig;
        rig.editor->ParamDefault->click();
        const QString before = rig.row(row);
        Saisie *box = rig.press(row);
        box->Text1->setText(entry);
        box->ValidationSaisie->click();

        // The name cells have their row colours back whatever the outcome.
        QCOMPARE(backColor(rig.editor->Label61[std::size_t(row)]), nameColour(row));
        if (refusal.isEmpty()) {
            QVERIFY(rig.env.dialogs.calls.isEmpty());
            QCOMPARE(rig.row(row), stored);
            QVERIFY(!box->isVisible());
            QCoreApplication::processEvents();
            QVERIFY(!forms().isLoaded<Saisie>());
        } else {
            QCOMPARE(rig.env.dialogs.calls.size(), 1);
            QCOMPARE(rig.env.dialogs.calls[0].text, refusal);
            QCOMPARE(rig.env.dialogs.calls[0].title, kTitle);
            QCOMPARE(rig.env.dialogs.calls[0].icon, Dialogs::Icon::Warning);
            QCOMPARE(rig.row(row), before);
            QVERIFY(box->isVisible());
            QCoreApplication::processEvents();
            QVERIFY(forms().isLoaded<Saisie>());
            // An empty entry took the shown value; any other entry is left as typed.
            QCOMPARE(box->Text1->text(), entry.isEmpty() ? before : entry);
        }
    }

    // Random texts typed or pasted for row 18: the box keeps digits and the rest of the
    // printable characters only; "OK" refuses what is no value of the row with its message,
    // and a stored value comes back from ParamSt.ini as the box held it.
    void anyTextIsRefusedOrComesBackFromTheFile()
    {
        ParameterEditorRig rig;
        rig.editor->ParamDefault->click();
        rig.editor->WriteConfHdd_Click();
        const QString local = datafolder::localFile(QStringLiteral("ParamSt.ini"));
        storedtexts::Box b;
        b.box = [&rig] { return rig.press(28)->Text1; };
        b.store = [&rig] {
            forms().get<Saisie>()->ValidationSaisie->click();
            if (rig.env.dialogs.calls.isEmpty())
                rig.editor->WriteConfHdd_Click();
            QCoreApplication::processEvents();
        };
        b.read = [local] {
            const auto f = startupfiles::readParamSt(local);
            return f.labels ? QStringList(f.labels->begin(), f.labels->end()) : QStringList();
        };
        b.entry = 28;
        b.messages = {kDigitError, kRangeError};
        b.stored = [&rig](const QString &held) { return held.isEmpty() ? rig.row(28) : held; };
        storedtexts::check(rig.env, b, 28, 200);
    }

    void rowClasses_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<quint32>("background");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::newRow("0") << 0 << quint32(0xFF) << false << QString() << QString();
        QTest::newRow("3") << 3 << quint32(0xFF) << false << "BCD 0-9  [0-59]" << "BCD 0-5";
        QTest::newRow("8") << 8 << quint32(0xFF) << false << "Status = 16" << QString();
        QTest::newRow("9") << 9 << quint32(0x80FF) << true << "0" << "255";
        QTest::newRow("12") << 12 << quint32(0x80FF) << true << "0" << "255";
        QTest::newRow("17") << 17 << quint32(0x80FF) << true << "0" << "255";
        QTest::newRow("18") << 18 << quint32(0xFFC0C0) << true << "50" << "180";
        QTest::newRow("31") << 31 << quint32(0xFFC0C0) << true << "0" << "255";
    }
    void rowClasses()
    {
        QFETCH(int, row);
        QFETCH(quint32, background);
        QFETCH(bool, usable);
        QFETCH(QString, min);
        QFETCH(QString, max);
        ParameterEditorRig rig;
        Saisie *box = rig.press(row);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QCOMPARE(box->windowTitle(), QStringLiteral("  Input parameters"));
        QCOMPARE(box->LigneParamSaisie, row);
        QCOMPARE(backColor(box), vbColor(background));
        for (QWidget *w : std::initializer_list<QWidget *>{box->Label1, box->Label2, box->Label3, box->Label4, box->Text1})
            QCOMPARE(w->isEnabled(), usable);
        QCOMPARE(box->Label1->text(), rig.editor->Label61[std::size_t(row)]->text().left(28));
        QCOMPARE(box->Label2->text(), rig.row(row));
        QCOMPARE(box->Label3->text(), min);
        QCOMPARE(box->Label4->text(), max);
        QVERIFY(box->Text1->text().isEmpty());
        // The pressed name is orange until OK or Cancel.
        QCOMPARE(backColor(rig.editor->Label61[std::size_t(row)]), vbColor(vb::Orange));
        // 100 ms after loading the text box gets the focus, when it can take it.
        QVERIFY(box->Timer17.isActive());
        box->Timer17_Timer();
        QVERIFY(!box->Timer17.isActive());
    }

    void redRowStoresTheShownValue()
    {
        ParameterEditorRig rig;
        rig.editor->Label59[35]->setText(QStringLiteral("23"));
        Saisie *box = rig.press(3);
        QVERIFY(!box->Text1->isEnabled());
        box->ValidationSaisie->click();
        QVERIFY(rig.env.dialogs.calls.isEmpty());
        QCOMPARE(rig.row(3), QStringLiteral("23"));
        QVERIFY(!box->isVisible());
    }

    void cancelAndAlarmBoxStoreNothing()
    {
        ParameterEditorRig rig;
        rig.editor->show();
        Saisie *box = rig.press(20);
        box->Text1->setText(QStringLiteral("25"));
        box->AnnulerSaisie->click();
        QCOMPARE(rig.row(20), QStringLiteral("15"));
        QCOMPARE(backColor(rig.editor->Label61[20]), nameColour(20));
        QVERIFY(!box->isVisible() && !box->Timer17.isActive());
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<Saisie>());

        // The alarm box discards an open box without storing and hides the editor.
        box = rig.press(21);
        box->Text1->setText(QStringLiteral("7"));
        forms().get<BoiteDialogue>();
        QVERIFY(!box->isVisible());
        QVERIFY(!rig.editor->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<Saisie>());
        QCOMPARE(rig.row(21), QStringLiteral("3"));
        QVERIFY(rig.env.dialogs.calls.isEmpty());
    }

    // An alarm while a refusal is on screen: the message's wait runs other events, and the
    // alarm box discards the box under the handler that shows the message.
    void alarmWhileARefusalWaits()
    {
        ParameterEditorRig rig;
        Saisie *box = rig.press(18);
        box->Text1->setText(QStringLiteral("49"));
        rig.env.dialogs.answerWith = [](const RecordingDialogs::Call &) {
            forms().get<BoiteDialogue>();
            QCoreApplication::processEvents();
            return Dialogs::Answer::Ok;
        };
        box->ValidationSaisie->click();
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<Saisie>());
        QCOMPARE(rig.row(18), QStringLiteral("50"));
        QCOMPARE(rig.env.dialogs.texts(), QStringList{kRangeError});
    }

    // Enter presses "OK" from the text box, and the button that has the focus.
    void enterPressesOk_data()
    {
        QTest::addColumn<int>("focus"); // 0 the text box, 1 "OK", 2 "Cancel"
        QTest::addColumn<QString>("stored");
        QTest::newRow("text box") << 0 << "33";
        QTest::newRow("OK") << 1 << "33";
        QTest::newRow("Cancel") << 2 << "20";
    }
    void enterPressesOk()
    {
        QFETCH(int, focus);
        QFETCH(QString, stored);
        ParameterEditorRig rig;
        Saisie *box = rig.press(19);
        QVERIFY(QTest::qWaitForWindowActive(box));
        box->Timer17_Timer();
        QTest::keyClicks(box->Text1, QStringLiteral("33"));
        QWidget *focused = std::array<QWidget *, 3>{box->Text1, box->ValidationSaisie, box->AnnulerSaisie}[std::size_t(focus)];
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(rig.row(19), stored);
        QVERIFY(!box->isVisible());
    }

    // The box stands by the pointer: 4000 twips right of it and one row-step below the row.
    void placedFromThePointer()
    {
        ParameterEditorRig rig;
        rig.editor->move(90, 60);
        Saisie *box = rig.press(10, 600);
        QCOMPARE(box->pos(), twipsPoint(pxToTwips(90) + 600 + 4000, pxToTwips(60) + 8160 - 2550 + 100));
    }

    // Frames are handled while the box is open: the answer to the editor's read replaces the
    // table, and "OK" stores into the table as it is then.
    void parameterFrameUnderAnOpenBox()
    {
        ParameterEditorRig rig;
        forms().get<Log>();
        rig.editor->selectLE(5);
        postParameterRead(5, RequestFrom::Editor);
        Saisie *box = rig.press(20);
        box->Text1->setText(QStringLiteral("25"));

        OneFramePort port;
        for (int p = 0; p < 32; ++p) // a status frame of LE5: its reply carries the read
            port.waiting += QByteArray::number(p == 30 ? 123 : 0).rightJustified(5, '0');
        ReceptionTrameLE(4, port, LinkPort::kReceive);
        for (int p = 0; p < 32; ++p)
            port.waiting += QByteArray::number(p == 0 ? 2 : p + 100).rightJustified(5, '0');
        ReceptionTrameLE(4, port, LinkPort::kReceive);
        QCOMPARE(rig.row(0), QStringLiteral("2"));
        QCOMPARE(rig.row(20), QStringLiteral("120"));
        QCOMPARE(box->Label2->text(), QStringLiteral("15")); // what the box showed

        box->ValidationSaisie->click();
        QCOMPARE(rig.row(20), QStringLiteral("25"));
        QCOMPARE(rig.row(19), QStringLiteral("119"));
        QCOMPARE(rig.row(21), QStringLiteral("121"));
    }
};
ORBELA_TEST(SaisieTest)

#include "tst_saisie.moc"
