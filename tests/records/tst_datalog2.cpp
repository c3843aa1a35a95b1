// The datalogger window and its record step, against a temporary drive C: and a fixed
// clock: the day files byte for byte, the choice files, the counter, the lamps, the flags
// lost with the window, and files that cannot be written.
#include "bytesread.h"
#include "diskfull.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "records/datalog2.h"
#include "records/recordersources.h"
#include "windows/loghooks.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <memory>

using datalog::Coches;

Q_DECLARE_METATYPE(datalog::Coches)

namespace {
const QString kDossier = QStringLiteral("C:\\Lamps");

Coches cochees(std::initializer_list<int> boxes)
{
    Coches c{};
    for (int b : boxes)
        c[std::size_t(b)] = true;
    return c;
}

QByteArray crlf(const QStringList &lines)
{
    QByteArray b;
    for (const QString &l : lines)
        b += l.toLatin1() + "\r\n";
    return b;
}

QByteArray lire(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString statLocal(const QString &name) { return drivec::toLocal(kDossier + QStringLiteral("\\Stat\\") + name); }
QString choixLocal(int le) { return drivec::toLocal(kDossier + QStringLiteral("\\LE%1CochesDatalog2.ini").arg(le)); }

// The items of a record line after the time and the date.
QStringList fields(const QByteArray &line) { return QString::fromLatin1(line).trimmed().split(QLatin1Char(',')).mid(2); }

const QString kEnTete = QStringLiteral("14:05:00,13.12.2026");
} // namespace

class Datalog2Test : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    Log *log = nullptr;

    Datalog2 *w() { return forms().get<Datalog2>(); }

    // The main window's clock ticks: the texts of the time and the date are renewed.
    void setClock(const QDateTime &at)
    {
        env->clock.set(at);
        log->Timer8_Timer();
    }
    // A minute passes and the record step runs.
    void minute()
    {
        env->clock.advanceSecs(60);
        log->Timer8_Timer();
        w()->Timer1_Timer();
    }
    // The window opened for LE index j, the boxes set, Activate pressed.
    void activate(int j, const Coches &boxes)
    {
        M1.LEEcran = u8(j);
        w()->Timer4_Timer();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            w()->Check1[i]->setChecked(boxes[i]);
        w()->DatalogActivation_Click();
    }
    void ligne(int j, const QString &lpc, const QString &lfc, const QString &mat, const QString &sht)
    {
        const auto k = std::size_t(j);
        log->Label31[k]->setText(lpc);
        log->Label32[k]->setText(lfc);
        log->Label40[k]->setText(mat);
        log->Label41[k]->setText(sht);
        log->Label15[k]->setText(QStringLiteral("500"));
        M1.PhaseLE[k] = 5;
    }
    void dayFile(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(drivec::toLocal(kDossier + QStringLiteral("\\Stat")));
        QFile f(statLocal(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        env = std::make_unique<TestEnv>(QDateTime(QDate(2026, 12, 13), QTime(14, 4, 0)));
        M1.CheminDossier = kDossier;
        drivec::makeFolder(kDossier);
        log = forms().get<Log>();
        wireRecorder();
        log->Timer8_Timer(); // the first tick loads the recorder
        QVERIFY(forms().isLoaded<Datalog2>());
        QVERIFY(!w()->isVisible());
        QVERIFY(w()->Timer1.isActive());
        QVERIFY(w()->Timer4.isActive());
        w()->Timer4_Timer();
    }
    void cleanup()
    {
        env.reset();
        recorderSources() = {};
        QLocale::setDefault(QLocale::system());
    }

    void firstStepBeginsTheFileNextOneRecords()
    {
        ligne(2, "87", "12", "35", "41");
        activate(2, cochees({0, 1, 2, 9, 10, 11}));
        QCOMPARE(lire(choixLocal(3)), crlf(datalog::lignesCoches(cochees({0, 1, 2, 9, 10, 11}))));
        QCOMPARE(w()->Label2->text(), QStringLiteral("Watting..."));
        QCOMPARE(w()->List1->item(2)->text(), QStringLiteral(" LE_2_1"));

        minute(); // 14:05:00
        QCOMPARE(lire(statLocal("LE-3_13.12.2026.cvs")), crlf({kEnTete, " "}));
        QCOMPARE(M1.CompteurEnreg, 1);
        QCOMPARE(w()->Label19->text(), QStringLiteral("0"));
        QCOMPARE(w()->Label6->text(), QStringLiteral("14:04:00")); // Activate's time
        QVERIFY(!log->Picture3->isHidden());
        QCOMPARE(backColor(log->Picture3), vbColor(0x8080FF));
        QCOMPARE(backColor(w()->Picture1), vbColor(0x8080FF));
        QVERIFY(w()->Timer2.isActive());
        QCOMPARE(w()->Label2->text(), kDossier + QStringLiteral("\\Stat\\LE-8_13.12.2026.cvs"));
        QCOMPARE(w()->List1->currentRow(), 0);

        w()->Timer2_Timer();
        QVERIFY(log->Picture3->isHidden());
        QCOMPARE(backColor(log->Picture3), vbColor(0xFFC0C0));
        QVERIFY(!w()->Timer2.isActive());

        minute(); // 14:06:00
        QCOMPARE(lire(statLocal("LE-3_13.12.2026.cvs")),
                 crlf({kEnTete, " ",
                       "14:06:00,13.12.2026,005,087,012,000,000,000,000,000,000,035,041,0500,000,000,000,000,000,"
                       "000,000,000,000,000,000,000,000,000,000"}));
        QCOMPARE(M1.CompteurEnreg, 2);
        QCOMPARE(w()->Label19->text(), QStringLiteral("1"));
        QCOMPARE(w()->Label6->text(), QStringLiteral("14:06:00"));
        // Only the recording LE has a file.
        QCOMPARE(QDir(drivec::toLocal(kDossier + "\\Stat")).entryList(QDir::Files),
                 QStringList{"LE-3_13.12.2026.cvs"});
    }

    void fileOfTheDayGetsRecordsOnly()
    {
        const QByteArray before = crlf({"09:00:00,13.12.2026", " ", "09:01:00,13.12.2026,000"});
        dayFile("LE-1_13.12.2026.cvs", before);
        ligne(0, "5", "---", "35", "41");
        activate(0, cochees({1, 2}));
        minute();
        QCOMPARE(lire(statLocal("LE-1_13.12.2026.cvs")),
                 before + crlf({"14:05:00,13.12.2026,000,005,0,000,000,000,000,000,000,000,000,0000,000,000,000,000,"
                                "000,000,000,000,000,000,000,000,000,000,000"}));
        QCOMPARE(M1.CompteurEnreg, 1);
    }

    void firstStepAfterMidnightBeginsTheNewDay()
    {
        setClock(QDateTime(QDate(2026, 12, 12), QTime(23, 58, 0)));
        dayFile("LE-2_12.12.2026.cvs", crlf({"10:00:00,12.12.2026", " "}));
        activate(1, cochees({0}));
        minute(); // 23:59:00
        minute(); // 00:00:00 the next day
        QCOMPARE(lire(statLocal("LE-2_12.12.2026.cvs")),
                 crlf({"10:00:00,12.12.2026", " ",
                       "23:59:00,12.12.2026,000,000,000,000,000,000,000,000,000,000,000,0000,000,000,000,000,000,"
                       "000,000,000,000,000,000,000,000,000,000"}));
        QCOMPARE(lire(statLocal("LE-2_13.12.2026.cvs")), crlf({"00:00:00,13.12.2026", " "}));
    }

    // A step that runs before the clock's next renewal belongs to the renewal's day: just
    // past midnight its line, stamped with the day before, goes into the day before's file.
    void stepBelongsToTheDayOfTheLastRenewal_data()
    {
        QTest::addColumn<QDateTime>("renouvellement");
        QTest::addColumn<int>("retard"); // seconds from the renewal to the step
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("otherOne"); // the other day's file, never written
        QTest::addColumn<QString>("entete");
        QTest::newRow("renewed 23:59:58, step 1 s later")
            << QDateTime(QDate(2026, 12, 12), QTime(23, 59, 58)) << 1 << "LE-2_12.12.2026.cvs"
            << "LE-2_13.12.2026.cvs" << "23:59:58,12.12.2026";
        QTest::newRow("renewed 23:59:59, step past midnight")
            << QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59)) << 1 << "LE-2_12.12.2026.cvs"
            << "LE-2_13.12.2026.cvs" << "23:59:59,12.12.2026";
        QTest::newRow("renewed at midnight, step then")
            << QDateTime(QDate(2026, 12, 13), QTime(0, 0, 0)) << 0 << "LE-2_13.12.2026.cvs"
            << "LE-2_12.12.2026.cvs" << "00:00:00,13.12.2026";
        QTest::newRow("renewed 31.12 23:59:59, step in the new year")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << 1 << "LE-2_31.12.2026.cvs"
            << "LE-2_01.01.2027.cvs" << "23:59:59,31.12.2026";
    }
    void stepBelongsToTheDayOfTheLastRenewal()
    {
        QFETCH(QDateTime, renouvellement);
        QFETCH(int, retard);
        QFETCH(QString, fichier);
        QFETCH(QString, otherOne);
        QFETCH(QString, entete);
        setClock(renouvellement);
        activate(1, cochees({0}));
        env->clock.advanceSecs(retard);
        w()->Timer1_Timer();
        QCOMPARE(lire(statLocal(fichier)), crlf({entete, " "}));
        QVERIFY(!QFile::exists(statLocal(otherOne)));
    }

    void twoLEsRaiseTheCounterByTwo()
    {
        dayFile("LE-1_13.12.2026.cvs", crlf({"10:00:00,13.12.2026", " "}));
        dayFile("LE-5_13.12.2026.cvs", crlf({"10:00:00,13.12.2026", " "}));
        activate(0, {});
        minute();
        QCOMPARE(M1.CompteurEnreg, 1);
        activate(4, {}); // Activate resets the counter for all
        QCOMPARE(M1.CompteurEnreg, 0);
        minute();
        QCOMPARE(M1.CompteurEnreg, 2);
        QCOMPARE(w()->Label19->text(), QStringLiteral("1")); // before the last record counted
        minute();
        QCOMPARE(M1.CompteurEnreg, 4);
    }

    void buttonsSetTheBoxes_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<Coches>("boxes");
        Coches all;
        all.fill(true);
        QTest::newRow("Complete") << 0 << all;
        QTest::newRow(" 'Agro'") << 1 << cochees({0, 1, 2, 3, 4, 5, 9, 11, 12, 13, 14, 15, 16, 17});
        QTest::newRow("Erase") << 2 << Coches{};
    }
    void buttonsSetTheBoxes()
    {
        QFETCH(int, button);
        QFETCH(Coches, boxes);
        M1.LEEcran = 6;
        w()->Timer4_Timer();
        for (int i = 0; i < 27; i += 2)
            w()->Check1[std::size_t(i)]->setChecked(true); // some boxes ticked before
        QPushButton *b[] = {w()->TotalSelection, w()->GroupeSelectionTarvin, w()->EffacerLesCoches};
        QCOMPARE(b[button]->text(), QString(QStringList{"Complete", " 'Agro'", "Erase"}[button]));
        b[button]->click();
        QVERIFY(!QFile::exists(choixLocal(7))); // the boxes change nothing on disk
        w()->DatalogActivation->click();
        QCOMPARE(lire(choixLocal(7)), crlf(datalog::lignesCoches(boxes)));
        QCOMPARE(w()->Check1[18]->isHidden(), true);
    }

    void desactivateKeepsTheChoiceFile()
    {
        activate(3, cochees({0, 4}));
        QCOMPARE(backColor(w()->DatalogActivation), vbColor(0xC0FFC0));
        const QByteArray choices = lire(choixLocal(4));
        w()->DatalogArret->click();
        QCOMPARE(lire(choixLocal(4)), choices);
        QCOMPARE(w()->List1->item(3)->text(), QStringLiteral(" LE_3_0"));
        QCOMPARE(backColor(w()->DatalogActivation), kButtonFace);
        minute();
        QVERIFY(!QFile::exists(statLocal("LE-4_13.12.2026.cvs")));
        QCOMPARE(M1.CompteurEnreg, 0);
    }

    // Quit and the hidden-program button only hide the window: it goes on recording.
    void hiddenWindowRecords()
    {
        logHooks().showDatalog2(0);
        QVERIFY(w()->isVisible());
        activate(0, {});
        w()->DatalogQuit->click();
        QVERIFY(!w()->isVisible());
        settingsHooks().hideDatalog2();
        QVERIFY(forms().isLoaded<Datalog2>());
        minute();
        QVERIFY(QFile::exists(statLocal("LE-1_13.12.2026.cvs")));
    }

    void closeBoxForgetsEveryFlag()
    {
        activate(0, {});
        activate(5, {});
        minute(); // the files are begun, the lamps lit
        QVERIFY(!log->Picture3->isHidden());
        w()->show();
        w()->close();
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<Datalog2>());
        QVERIFY(log->Picture3->isHidden()); // the lamp goes out with the recorder
        const QByteArray begun = crlf({kEnTete, " "});
        QCOMPARE(lire(statLocal("LE-1_13.12.2026.cvs")), begun);
        log->Timer8_Timer(); // the next tick loads it again, every flag off
        QVERIFY(forms().isLoaded<Datalog2>());
        QVERIFY(!w()->isVisible());
        QCOMPARE(w()->Label9->text(), QStringLiteral("14:05:00"));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(w()->List1->item(i)->text(), QStringLiteral(" LE_%1_0").arg(i));
        w()->Timer4_Timer();
        minute();
        QCOMPARE(lire(statLocal("LE-1_13.12.2026.cvs")), begun);
        QCOMPARE(lire(statLocal("LE-6_13.12.2026.cvs")), begun);
    }

    // A Stat folder is made by every step, whether an LE records or not.
    void stepMakesTheStatFolder()
    {
        minute();
        QVERIFY(QDir(drivec::toLocal(kDossier + "\\Stat")).exists());
    }

    // A choice file that cannot be written is reported; the LE records with the boxes.
    void unwritableChoiceFile()
    {
        QVERIFY(QDir().mkpath(choixLocal(1)));
        activate(0, cochees({0}));
        QCOMPARE(log->List4->count(), 1);
        QCOMPARE(log->List4->item(0)->text(), " Datalogger choices not written: " + kDossier + "\\LE1CochesDatalog2.ini");
        QCOMPARE(w()->List1->item(0)->text(), QStringLiteral(" LE_0_1"));
        dayFile("LE-1_13.12.2026.cvs", crlf({"10:00:00,13.12.2026", " "}));
        M1.PhaseLE[0] = 5;
        minute();
        QVERIFY(lire(statLocal("LE-1_13.12.2026.cvs")).contains("14:05:00,13.12.2026,005,000,"));
    }

    // Choices whose file could not be written stay in force: the step records with them and
    // the window shows them, also after the folder is writable again, until a write succeeds.
    void choicesNotStoredStayInForce()
    {
        dayFile("LE-1_13.12.2026.cvs", crlf({"10:00:00,13.12.2026", " "}));
        ligne(0, "11", "12", "13", "14");
        activate(0, cochees({9}));
        {
            ReadOnlyFolder readOnly(drivec::toLocal(kDossier));
            QVERIFY(readOnly.holds());
            activate(0, cochees({2}));
        }
        QCOMPARE(log->List4->item(0)->text(), " Datalogger choices not written: " + kDossier + "\\LE1CochesDatalog2.ini");
        minute();
        minute();
        const QByteArrayList records = lire(statLocal("LE-1_13.12.2026.cvs")).split('\n');
        for (int r : {2, 3})
            QCOMPARE(fields(records[r]).mid(0, 11), QString("000,000,012,000,000,000,000,000,000,000,000").split(','));
        w()->Timer4_Timer();
        for (int i = 0; i < 27; ++i)
            QCOMPARE(w()->Check1[std::size_t(i)]->isChecked(), i == 2);
        activate(0, cochees({9}));
        minute();
        QCOMPARE(fields(lire(statLocal("LE-1_13.12.2026.cvs")).split('\n')[4]).mid(0, 11),
                 QString("000,000,000,000,000,000,000,000,000,013,000").split(','));
    }

    void openingStep_data()
    {
        QTest::addColumn<bool>("lfc2");
        QTest::newRow("LE1 without LFC-2") << false;
        QTest::newRow("LE1 with LFC-2") << true;
    }
    void openingStep()
    {
        QFETCH(bool, lfc2);
        settings()->Check4[0]->setChecked(lfc2);
        activate(4, cochees({3, 12, 20}));
        M1.LEEcran = 0;
        logHooks().showDatalog2(0); // opened from LE1's pane
        QVERIFY(w()->Timer4.isActive());
        w()->Timer4_Timer();
        QVERIFY(!w()->Timer4.isActive());
        QCOMPARE(w()->Label15->text(), QStringLiteral("LE-1"));
        QCOMPARE(backColor(w()->DatalogActivation), kButtonFace);
        for (int i = 0; i < 27; ++i)
            QVERIFY(!w()->Check1[std::size_t(i)]->isChecked()); // LE1 has no choice file
        M1.LEEcran = 4;
        logHooks().showDatalog2(4);
        w()->Timer4_Timer();
        QCOMPARE(w()->Label15->text(), QStringLiteral("LE-5"));
        QCOMPARE(backColor(w()->DatalogActivation), vbColor(0xC0FFC0));
        for (int i = 0; i < 27; ++i) {
            QCOMPARE(w()->Check1[std::size_t(i)]->isChecked(), i == 3 || i == 12 || i == 20);
            QCOMPARE(w()->Check1[std::size_t(i)]->isHidden(), i >= 18 || (i >= 12 && !lfc2));
        }
    }

    // The window for LE1 and LE8, asked from a pane (another pane pressed since) or from the
    // pane pressed last: its caption, its Activate, that LE's file begun by the next step,
    // and the lamps of the write, lit and out again.
    void firstAndLastLE_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<bool>("asked");
        for (int j : {0, 7}) {
            QTest::addRow("LE%d asked from its pane, another pressed since", j + 1) << j << true;
            QTest::addRow("LE%d's pane pressed last", j + 1) << j << false;
        }
    }
    void firstAndLastLE()
    {
        QFETCH(int, j);
        QFETCH(bool, asked);
        const QColor systemBack = QApplication::palette().color(QPalette::Base);
        M1.LEEcran = u8(asked ? 7 - j : j);
        if (asked)
            logHooks().showDatalog2(j);
        w()->Timer4_Timer();
        QCOMPARE(w()->Label15->text(), QStringLiteral("LE-%1").arg(j + 1));
        w()->DatalogActivation->click();
        QCOMPARE(w()->List1->item(j)->text(), QStringLiteral(" LE_%1_1").arg(j));
        QVERIFY(QFile::exists(choixLocal(j + 1)));
        QCOMPARE(backColor(w()->Picture1), systemBack);
        QCOMPARE(backColor(w()->Label19), systemBack);

        minute();
        QCOMPARE(lire(statLocal(QStringLiteral("LE-%1_13.12.2026.cvs").arg(j + 1))), crlf({kEnTete, " "}));
        QVERIFY(!log->Picture3->isHidden());
        for (QWidget *lamp : {static_cast<QWidget *>(log->Picture3), w()->Picture1, static_cast<QWidget *>(w()->Label19)})
            QCOMPARE(backColor(lamp), vbColor(0x8080FF));
        w()->Timer2_Timer();
        QVERIFY(log->Picture3->isHidden());
        QCOMPARE(backColor(log->Picture3), vbColor(0xFFC0C0));
        QCOMPARE(backColor(w()->Picture1), systemBack);
        QCOMPARE(backColor(w()->Label19), systemBack);
        QCOMPARE(QDir(drivec::toLocal(kDossier + "\\Stat")).entryList(QDir::Files),
                 QStringList{QStringLiteral("LE-%1_13.12.2026.cvs").arg(j + 1)});
    }

    // Every box ticked, at every LE: each field carries its own column of that LE's row (each
    // column and each LE a value of its own) or LE1's light-level values, the same in every
    // LE's record.
    void everyColumnOfEveryLE_data()
    {
        QTest::addColumn<int>("j");
        for (int j = 0; j < 8; ++j)
            QTest::addRow("LE%d", j + 1) << j;
    }
    void everyColumnOfEveryLE()
    {
        QFETCH(int, j);
        for (int i = 0; i < 8; ++i) {
            const auto k = std::size_t(i);
            const auto cell = [i](int column) { return QString::number(column + i); };
            log->Label31[k]->setText(cell(100)); // LPC
            log->Label32[k]->setText(cell(110)); // LFC
            log->Label37[k]->setText(cell(120)); // LFC-2
            log->Label42[k]->setText(cell(130)); // LFC-3
            log->Label33[k]->setText(cell(140)); // VIS
            log->Label34[k]->setText(cell(150)); // IR
            log->Label35[k]->setText(cell(160)); // RH
            log->Label40[k]->setText(cell(170)); // MAT
            log->Label41[k]->setText(cell(180)); // SHT
            log->Label15[k]->setText(cell(1900)); // PWR in
            M1.CalLFC2[k] = u8(200 + i); // its LFC-2 reference, shown as "[n]" by the clock's tick
            M1.PhaseLE[k] = i == j ? 5 : 2;
        }
        RecorderSources &sources = recorderSources();
        sources.h1 = [] { return QStringLiteral("61"); };
        sources.h2 = [] { return QStringLiteral("72"); };
        sources.diff = [] { return QStringLiteral("83"); };
        sources.diffNorme = [] { return QStringLiteral("94"); };
        M1.EtatOnOffLFC3 = 128;
        Coches every;
        every.fill(true);
        activate(j, every);
        minute();
        minute();
        const QByteArrayList lines = lire(statLocal(QStringLiteral("LE-%1_13.12.2026.cvs").arg(j + 1))).split('\n');
        QCOMPARE(lines.size(), 4);
        const auto own = [j](int column) { return QString::number(column + j); };
        QStringList expected{QStringLiteral("005"), own(100), own(110), own(120), own(130), QStringLiteral("000"),
                             own(140), own(150), own(160), own(170), own(180), own(1900), own(200),
                             QStringLiteral("061"), QStringLiteral("072"), QStringLiteral("128"), QStringLiteral("083"),
                             QStringLiteral("094")};
        for (int k = 18; k < 27; ++k)
            expected << QStringLiteral("000");
        QCOMPARE(fields(lines[2]), expected);
    }

    // Each LE records with its own choices, and the step never changes the boxes.
    void eachLERecordsWithItsOwnChoices()
    {
        dayFile("LE-1_13.12.2026.cvs", crlf({"10:00:00,13.12.2026", " "}));
        dayFile("LE-2_13.12.2026.cvs", crlf({"10:00:00,13.12.2026", " "}));
        ligne(0, "11", "12", "13", "14");
        ligne(1, "21", "22", "23", "24");
        activate(0, cochees({1}));
        activate(1, cochees({2}));
        QVERIFY(QFile::remove(choixLocal(2))); // LE2's file gone
        QVERIFY(textfile::writeWhole(choixLocal(1), datalog::lignesCoches(cochees({9})))); // LE1's changed
        minute();
        const QByteArrayList le1 = lire(statLocal("LE-1_13.12.2026.cvs")).split('\n');
        const QByteArrayList le2 = lire(statLocal("LE-2_13.12.2026.cvs")).split('\n');
        QCOMPARE(fields(le1[2]).mid(0, 11), QString("000,000,000,000,000,000,000,000,000,013,000").split(','));
        QCOMPARE(fields(le2[2]).mid(0, 11), QString("000,000,022,000,000,000,000,000,000,000,000").split(','));
        for (int i = 0; i < 27; ++i)
            QCOMPARE(w()->Check1[std::size_t(i)]->isChecked(), i == 2);
    }

    // The step reads the choice file of an LE it records, and again only when the file
    // changed; a line too long there ends the file, so the boxes from it on are off.
    void stepReadsTheChoiceFileOfARecordingLEWhenItChanged()
    {
        dayFile("LE-3_13.12.2026.cvs", crlf({"10:00:00,13.12.2026", " "}));
        ligne(2, "87", "12", "35", "41");
        activate(2, cochees({0}));
        // Lines of 60 000 blanks and the box: each within what a line holds, 1.6 MB a file.
        auto padded = [](QStringList lines) {
            for (QString &l : lines)
                l.prepend(QString(60000, QLatin1Char(' ')));
            return lines;
        };
        QVERIFY(textfile::writeWhole(choixLocal(3), padded(datalog::lignesCoches(cochees({2, 9})))));
        QVERIFY(textfile::writeWhole(choixLocal(4), padded(datalog::lignesCoches(cochees({2}))))); // LE4 records not
        auto readInAMinute = [this] {
            const qint64 before = bytesReadByProcess();
            minute();
            return bytesReadByProcess() - before;
        };
        const qint64 changed = readInAMinute(), unchanged = readInAMinute();
        QVERIFY2(changed > 1'600'000 && changed < 2'400'000, qPrintable(QString::number(changed)));
        QVERIFY2(unchanged < 400'000, qPrintable(QString::number(unchanged)));

        QStringList lines = datalog::lignesCoches(cochees({2, 9}));
        lines[5] = QString(3'000'000, QLatin1Char(' ')) + QLatin1Char('1');
        QVERIFY(textfile::writeWhole(choixLocal(3), lines));
        QVERIFY(readInAMinute() < 1'000'000);
        QVERIFY(textfile::writeWhole(choixLocal(3), datalog::lignesCoches(cochees({2}))));
        minute();
        const QByteArrayList records = lire(statLocal("LE-3_13.12.2026.cvs")).split('\n');
        QCOMPARE(records.size(), 7); // header, five records, the end
        QCOMPARE(fields(records[3]).mid(0, 10), QString("000,000,012,000,000,000,000,000,000,035").split(','));
        QCOMPARE(fields(records[4]), fields(records[5]));
        QCOMPARE(fields(records[4]).mid(0, 10), QString("000,000,012,000,000,000,000,000,000,000").split(','));
    }

    // The name is made from the date of the clock's tick, DD.MM.YYYY whatever the PC's
    // form; the lines keep the date text.
    void fileNameFromTheDate()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        log->Timer8_Timer();
        const QString date = M1.DateDuJour;
        QVERIFY(date.contains('/'));
        activate(0, {});
        minute();
        QCOMPARE(lire(statLocal("LE-1_13.12.2026.cvs")), crlf({"14:05:00," + date, " "}));
        minute();
        const QByteArrayList lines = lire(statLocal("LE-1_13.12.2026.cvs")).split('\n');
        QVERIFY(lines[2].startsWith(("14:06:00," + date + ",000,").toLatin1()));
    }

    // A file that cannot be written is reported once and counts as nothing recorded;
    // the next minute tries again.
    void unwritableFile_data()
    {
        QTest::addColumn<bool>("statIsAFile");
        QTest::newRow("a folder in the file's place") << false;
        QTest::newRow("no Stat folder can be made") << true;
    }
    void unwritableFile()
    {
        QFETCH(bool, statIsAFile);
        const QString name = "LE-2_13.12.2026.cvs";
        const QString obstacle = statIsAFile ? drivec::toLocal(kDossier + "\\Stat") : statLocal(name);
        if (statIsAFile)
            QVERIFY(textfile::writeWhole(obstacle, {"x"}));
        else
            QVERIFY(QDir().mkpath(obstacle));
        activate(1, {});
        const QString report = " Datalogger file not written: " + kDossier + "\\Stat\\" + name;
        for (int k = 0; k < 2; ++k) {
            minute();
            QCOMPARE(M1.CompteurEnreg, 0);
            QCOMPARE(w()->Label6->text(), QStringLiteral("14:04:00"));
            QVERIFY(log->Picture3->isHidden());
            QVERIFY(!w()->Timer2.isActive());
            QCOMPARE(log->List4->count(), 1);
            QCOMPARE(log->List4->item(0)->text(), report);
        }
        // Room again: the file is begun; failing again is reported again.
        if (statIsAFile)
            QVERIFY(QFile::remove(obstacle));
        else
            QVERIFY(QDir(obstacle).removeRecursively());
        minute();
        QCOMPARE(M1.CompteurEnreg, 1);
        QCOMPARE(lire(statLocal(name)), crlf({"14:07:00,13.12.2026", " "}));
        QVERIFY(QFile::remove(statLocal(name)));
        QVERIFY(QDir().mkpath(statLocal(name)));
        minute();
        QCOMPARE(log->List4->count(), 2);
        QCOMPARE(M1.CompteurEnreg, 1);
    }

    // A stop's warning asked just before the record step begins, which lets events run: its box
    // waits for the step's end, so it holds no LE's record.
    void warningAfterAnOperationWaitsForTheStep()
    {
        const QByteArray head = crlf({"10:00:00,13.12.2026", " "});
        dayFile("LE-1_13.12.2026.cvs", head);
        dayFile("LE-2_13.12.2026.cvs", head);
        activate(0, {});
        activate(1, {});
        QByteArray le2AtTheBox;
        env->dialogs.answerWith = [&](const RecordingDialogs::Call &) {
            le2AtTheBox = lire(statLocal("LE-2_13.12.2026.cvs"));
            return Dialogs::Answer::Ok;
        };
        Dialogs::warnAfterOperation(QStringLiteral("COMx unactivated"), QStringLiteral(" Warning!"));
        minute();
        QVERIFY(env->dialogs.calls.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(env->dialogs.texts(), QStringList{QStringLiteral("COMx unactivated")});
        QVERIFY(le2AtTheBox.size() > head.size());
    }

    // Closing or quitting while the step lets events run ends the step; the window goes.
    void closedDuringAStep_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("close box") << false;
        QTest::newRow("Quit") << true;
    }
    void closedDuringAStep()
    {
        QFETCH(bool, quit);
        const QByteArray head = crlf({"10:00:00,13.12.2026", " "});
        dayFile("LE-1_13.12.2026.cvs", head);
        dayFile("LE-2_13.12.2026.cvs", head);
        activate(0, {});
        activate(1, {});
        w()->show();
        // While LE1's record is made, the user closes the window.
        recorderSources().h1 = [this, quit] {
            QMetaObject::invokeMethod(
                this,
                [quit] {
                    if (quit)
                        quitHooks().closers.at("Datalog2")();
                    else
                        forms().get<Datalog2>()->close();
                },
                Qt::QueuedConnection);
            return QString();
        };
        minute();
        QVERIFY(lire(statLocal("LE-1_13.12.2026.cvs")).size() > head.size());
        QCOMPARE(lire(statLocal("LE-2_13.12.2026.cvs")), head);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<Datalog2>());
    }
};

ORBELA_TEST(Datalog2Test)
#include "tst_datalog2.moc"
