// The parameter editor's buttons: their enabling, the read and write requests by port,
// the table fills, ParamSt.ini stored and loaded, the close box, Quit.
#include "diskfull.h"
#include "link/framehandler.h"
#include "maintenance/messageserror.h"
#include "parametereditorrig.h"
#include "files/datafolder.h"
#include "shell/quit.h"
#include "files/startupfiles.h"
#include "testmain.h"
#include "windows/startuphooks.h"
#include "waitedfor.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <optional>

namespace {
QStringList tableOf(const ParameterEditorRig &rig) { return rig.editor->parameterTexts(0, 31); }

QString paramStFile() { return datafolder::localFile(QStringLiteral("ParamSt.ini")); }

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QByteArray &content)
{
    QFile f(paramStFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Texts of every kind a table may hold: a leading zero, one taken from a disk copy unchanged.
QStringList someTable()
{
    QStringList t;
    for (int i = 0; i < 32; ++i)
        t << QString::number(i * 7);
    t[18] = QStringLiteral("050");
    t[31] = QStringLiteral("255");
    return t;
}

// The operator types every row.
void setTable(ParameterEditorRig &rig, const QStringList &t)
{
    for (int i = 0; i < 32; ++i)
        rig.editor->typeRow(i, t[i]);
}
} // namespace

class ParameterEditorTest : public QObject {
    Q_OBJECT
private slots:
    // The label and the buttons change together, in the same event; the tick keeps them so.
    void buttonsFollowTheSelectedLE_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("hardwareTest");
        QTest::addColumn<int>("login");
        QTest::addColumn<QString>("label");
        for (int login : {0, 1}) {
            QTest::addRow("none, mode %d", login) << 0 << false << login << QString();
            QTest::addRow("LE2, mode %d", login) << 2 << false << login << QStringLiteral("Selected LE : 2");
            QTest::addRow("hardware test, mode %d", login) << 2 << true << login << QStringLiteral("LP Selected : 2");
        }
    }
    void buttonsFollowTheSelectedLE()
    {
        QFETCH(int, le);
        QFETCH(bool, hardwareTest);
        QFETCH(int, login);
        QFETCH(QString, label);
        ParameterEditorRig rig;
        M1.ModeLogin = u8(login);
        M1.NumLESel = 2;
        KorvaParameters *k = rig.editor;
        QVERIFY(k->Timer1.isActive());
        QCOMPARE(k->Timer1.interval(), 300);
        k->selectLE(le, hardwareTest ? KorvaParameters::Pick::HardwareTest : KorvaParameters::Pick::Selected);
        const auto check = [&] {
            for (QPushButton *b : {k->ParamZero, k->ReadConfig, k->WriteConfig, k->ParamDefault, k->ReadParamHdd, k->WriteConfHdd})
                QCOMPARE(b->isEnabled(), le != 0);
            QVERIFY(k->CDMQuitter->isEnabled());
            QCOMPARE(k->Label64->text(), label);
            QCOMPARE(k->selectedLE(), le);
        };
        check();
        k->Timer1_Timer();
        check();
    }

    // "Read Settings" and "Write Settings" for each LE, its port open or closed.
    void requestsByPort_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("open");
        for (int le = 1; le <= 8; ++le) {
            QTest::addRow("LE%d open", le) << le << true;
            QTest::addRow("LE%d closed", le) << le << false;
        }
    }
    void requestsByPort()
    {
        QFETCH(int, le);
        QFETCH(bool, open);
        for (int requete : {2, 1}) {
            ParameterEditorRig rig;
            rig.portOpen[std::size_t(le - 1)] = open;
            M1.NumLESel = i16(le);
            rig.editor->selectLE(le);
            setTable(rig, someTable());
            (requete == 2 ? rig.editor->ReadConfig : rig.editor->WriteConfig)->click();
            QCoreApplication::processEvents(); // a refusal is told after the click, aside
            // A read clears the table first, whatever the port; a write leaves it.
            QCOMPARE(tableOf(rig), requete == 2 ? QStringList(32, QStringLiteral("0")) : someTable());
            if (open) {
                QVERIFY(rig.env.dialogs.calls.isEmpty());
                QCOMPARE(M1.Requete, u8(requete));
                // Bound to that LE, even when the selection moves before its next frame.
                M1.NumLESel = i16(le % 8 + 1);
                QCOMPARE(lesWaitedFor(), QList<int>{le});
                rig.editor->Timer1_Timer();
                QCOMPARE(rig.editor->waitNote->text(),
                         requete == 1 ? QStringLiteral("Write waits for LE%1").arg(le) : QString());
            } else {
                QCOMPARE(rig.env.dialogs.calls.size(), 1);
                QCOMPARE(rig.env.dialogs.calls[0].text, QStringLiteral("The Port Com%1 is not activated ! ").arg(le));
                QCOMPARE(rig.env.dialogs.calls[0].title, QStringLiteral(" Warning ! "));
                QCOMPARE(rig.env.dialogs.calls[0].icon, Dialogs::Icon::Warning);
                QVERIFY(rig.env.dialogs.calls[0].aside);
                QCOMPARE(M1.Requete, u8(0));
                QVERIFY(lesWaitedFor().isEmpty());
            }
        }
    }

    // A start routine moves NumLESel without writing the label: the editor stays with the LE
    // its label names, at the click and after any tick.
    void buttonsActOnTheLabelsLE_data()
    {
        QTest::addColumn<int>("le");
        QTest::addColumn<bool>("hardwareTest");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("label");
        QTest::newRow("moved") << 2 << false << 5 << "Selected LE : 2";
        QTest::newRow("moved from a hardware-test pick") << 2 << true << 7 << "LP Selected : 2";
        QTest::newRow("nothing selected") << 0 << false << 3 << "";
    }
    void buttonsActOnTheLabelsLE()
    {
        QFETCH(int, le);
        QFETCH(bool, hardwareTest);
        QFETCH(int, selected);
        QFETCH(QString, label);
        ParameterEditorRig rig;
        rig.portOpen.fill(true);
        rig.editor->selectLE(le, hardwareTest ? KorvaParameters::Pick::HardwareTest : KorvaParameters::Pick::Selected);
        M1.NumLESel = i16(selected);
        rig.editor->Timer1_Timer();
        QCOMPARE(rig.editor->Label64->text(), label);
        for (QPushButton *b : {rig.editor->ReadConfig, rig.editor->WriteConfig}) {
            b->click();
            QCoreApplication::processEvents(); // the write's refusal (no table read) told here
            QCOMPARE(lesWaitedFor(), le ? QList<int>{le} : QList<int>{});
            QCOMPARE(M1.NumLESel, i16(selected));
        }
    }

    // The values are checked at the click: one that does not fit a byte is told at once,
    // and nothing is sent.
    void writeOutOfRangeIsRefusedAtTheClick()
    {
        ParameterEditorRig rig;
        rig.portOpen[5] = true;
        rig.editor->selectLE(6);
        rig.editor->typeRow(23, QStringLiteral("300"));
        rig.editor->WriteConfig->click();
        QCoreApplication::processEvents();
        QCOMPARE(M1.Requete, u8(0));
        QVERIFY(lesWaitedFor().isEmpty());
        QCOMPARE(rig.env.dialogs.calls.size(), 1);
        QCOMPARE(rig.env.dialogs.calls[0].text,
                 QStringLiteral("Parameter 23 (address 55) holds \"300\", which is not a value from 0 to 255. "
                                "The settings were not sent to LE6."));
        QCOMPARE(rig.env.dialogs.calls[0].title, QStringLiteral(" Warning!"));
        QVERIFY(rig.env.dialogs.calls[0].aside);
        // Once the row holds a value from 0 to 255, the table goes.
        rig.editor->typeRow(23, QStringLiteral("50"));
        rig.editor->WriteConfig->click();
        QCoreApplication::processEvents();
        QCOMPARE(M1.Requete, u8(1));
        QCOMPARE(lesWaitedFor(), QList<int>{6});
        QCOMPARE(rig.env.dialogs.calls.size(), 1);
    }

    void resetAndDefaults()
    {
        ParameterEditorRig rig;
        setTable(rig, someTable());
        rig.editor->ParamZero->click();
        QCOMPARE(tableOf(rig), QStringList(32, QStringLiteral("0")));
        rig.editor->ParamDefault->click();
        QStringList defaults;
        for (const QString &d : startupfiles::defaultParamTable())
            defaults << d;
        QCOMPARE(tableOf(rig), defaults);
        QCOMPARE(rig.editor->ParamDefault->text().left(16), QStringLiteral("Default Settings"));
        QCOMPARE(rig.editor->ReadParamHdd->text(), QStringLiteral("Read Settings "));
        QCOMPARE(rig.editor->WriteConfHdd->text(), QStringLiteral("Store New Settings "));
    }

    void storedAndLoadedByteForByte()
    {
        ParameterEditorRig rig;
        setTable(rig, someTable());
        rig.editor->WriteConfHdd->click();
        QVERIFY(rig.env.dialogs.calls.isEmpty());
        QCOMPARE(bytesOf(paramStFile()), someTable().join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        rig.editor->ParamDefault->click();
        rig.editor->ReadParamHdd->click();
        QVERIFY(rig.env.dialogs.calls.isEmpty());
        QCOMPARE(tableOf(rig), someTable());
    }

    // The disk load reads as the start-up does; a file that gives nothing is told, and the
    // table keeps the zeros it was set to.
    void diskLoad_data()
    {
        QTest::addColumn<QByteArray>("content"); // "missing": no file
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<bool>("told");
        const QStringList zeros(32, QStringLiteral("0"));
        QTest::newRow("missing") << QByteArray("missing") << zeros << true;
        QTest::newRow("empty") << QByteArray() << zeros << true;
        QByteArray lines;
        for (int i = 0; i < 33; ++i)
            lines += QByteArray::number(i + 1) + "\r\n";
        QStringList second(32, QStringLiteral("33"));
        QTest::newRow("33 lines: a second pass cut short") << lines << second << false;
        QStringList split;
        for (int i = 0; i < 32; ++i)
            split << QString::number(i == 0 ? 1 : i);
        QByteArray commaLines = "1,1\r\n";
        for (int i = 2; i <= 31; ++i)
            commaLines += QByteArray::number(i) + "\r\n";
        QTest::newRow("comma on the first line") << commaLines << split << false;
    }
    void diskLoad()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, table);
        QFETCH(bool, told);
        ParameterEditorRig rig;
        if (content != "missing")
            put(content);
        rig.editor->ReadParamHdd->click();
        QCOMPARE(tableOf(rig), table);
        if (told) {
            QCOMPARE(rig.env.dialogs.calls.size(), 1);
            QCOMPARE(rig.env.dialogs.calls[0].text,
                     QStringLiteral("Settings file cannot be read: C:\\Lamps\\ParamSt.ini. The table keeps its zeros."));
            QCOMPARE(rig.env.dialogs.calls[0].title, QStringLiteral(" Warning!"));
        } else {
            QVERIFY(rig.env.dialogs.calls.isEmpty());
        }
    }

    // "Write Settings" sends a table that holds a block of settings the operator took for the
    // LE named: a read of it, the disk copy, the defaults, or any of them with rows typed.
    // An emptied table with a row typed, or the start-up's table, is no LE's.
    void whatWriteSettingsSends_data()
    {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("sent");
        QTest::newRow("the LE's block") << "read" << false << true;
        QTest::newRow("the disk copy") << "disk copy" << false << true;
        QTest::newRow("the defaults") << "defaults" << false << true;
        QTest::newRow("the defaults, a row typed") << "defaults" << true << true;
        QTest::newRow("the start-up's table") << "start-up" << false << false;
        QTest::newRow("the start-up's table, a row typed") << "start-up" << true << true;
        QTest::newRow("the start-up's table over the LE's block") << "read, start-up" << false << false;
        QTest::newRow("emptied") << "Reset Display" << false << false;
        QTest::newRow("emptied, a row typed") << "Reset Display" << true << false;
        QTest::newRow("the LE's block emptied, a row typed") << "read, Reset Display" << true << false;
    }
    void whatWriteSettingsSends()
    {
        QFETCH(QString, fill);
        QFETCH(bool, typed);
        QFETCH(bool, sent);
        ParameterEditorRig rig;
        rig.portOpen[2] = true;
        rig.editor->selectLE(3);
        std::array<QString, 32> block;
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = QString::number(10 + i);
        rig.editor->WriteConfHdd->click(); // the disk copy: the default table
        for (const QString &step : fill.split(QStringLiteral(", "))) {
            if (step == QLatin1String("read"))
                rig.editor->takeBlock(3, block);
            else if (step == QLatin1String("disk copy"))
                rig.editor->ReadParamHdd->click();
            else if (step == QLatin1String("defaults"))
                rig.editor->ParamDefault->click();
            else if (step == QLatin1String("start-up"))
                startupHooks().setParamLabels(block);
            else
                rig.editor->ParamZero->click();
        }
        if (typed)
            rig.editor->typeRow(18, QStringLiteral("99"));
        rig.editor->WriteConfig->click();
        QCoreApplication::processEvents();
        QCOMPARE(lesWaitedFor(), sent ? QList<int>{3} : QList<int>{});
        QCOMPARE(rig.env.dialogs.calls.size(), sent ? 0 : 1);
        if (!sent)
            QCOMPARE(rig.env.dialogs.calls[0].text,
                     QStringLiteral("The table does not hold the settings of LE3: read them, load them or type them "
                                    "first. Nothing was sent to LE3."));
    }

    // A store that fails is told, and the ParamSt.ini that was there, if any, stays whole.
    void failedStoreIsTold_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("old"); // empty: no file
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("no data folder") << "C:\\Missing" << QByteArray() << false;
        QTest::newRow("disk full") << "C:\\Lamps" << QByteArray("1\r\n2\r\n3\r\n").repeated(11) << true;
    }
    void failedStoreIsTold()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, old);
        QFETCH(bool, diskFull);
        ParameterEditorRig rig;
        M1.CheminDossier = folder;
        if (!old.isEmpty())
            put(old);
        setTable(rig, someTable());
        {
            std::optional<DiskFull> full;
            if (diskFull)
                full.emplace(16);
            rig.editor->WriteConfHdd->click();
        }
        QCOMPARE(rig.env.dialogs.calls.size(), 1);
        QCOMPARE(rig.env.dialogs.calls[0].text, QStringLiteral("Settings file cannot be written: ") + folder +
                                                    QStringLiteral("\\ParamSt.ini. The settings were not stored."));
        QCOMPARE(rig.env.dialogs.calls[0].title, QStringLiteral(" Warning!"));
        QCOMPARE(QFile::exists(paramStFile()), !old.isEmpty());
        QCOMPARE(bytesOf(paramStFile()), old);
    }

    // The close box hides the editor as "Quit" does: the one table stays.
    void closeBoxKeepsTheTable()
    {
        ParameterEditorRig rig;
        setTable(rig, someTable());
        const std::function<void()> closers[] = {[&] { rig.editor->close(); }, [&] { rig.editor->CDMQuitter->click(); }};
        for (const auto &closeIt : closers) {
            rig.editor->show();
            closeIt();
            QVERIFY(!rig.editor->isVisible());
            QVERIFY(forms().isLoaded<KorvaParameters>());
            QCOMPARE(tableOf(rig), someTable());
            QCOMPARE(rig.editor->Label64->text(), QStringLiteral("Selected LE : 1"));
        }
    }

    // Quit closes the editor, the value-entry box and the stop-code list with their timers.
    void quitClosesTheWindows()
    {
        ParameterEditorRig rig;
        rig.press(20);
        forms().get<MessagesError>();
        for (const char *name : {"Saisie", "KorvaParameters", "MessagesError"}) {
            const auto &closer = quitHooks().closers[QString::fromLatin1(name)];
            QVERIFY2(closer, name);
            closer();
        }
        QVERIFY(!forms().isLoaded<Saisie>());
        QVERIFY(!forms().isLoaded<KorvaParameters>());
        QVERIFY(!forms().isLoaded<MessagesError>());
    }
};
ORBELA_TEST(ParameterEditorTest)

#include "tst_parametereditor.moc"
