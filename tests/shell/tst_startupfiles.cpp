/*
 * Tests the start-up file steps, each of which loads one file into M1 or the returned result, or
 * creates that file with its defaults. Each step reports a FileStep with created, present, damaged
 * and writeFailed flags. Installation gives each test a fresh drive C: and data folder. The
 * helpers read and write files by name, and runFileSteps runs all nineteen steps in start-up order
 * with one shared Scratch. The tests cover the bytes written on a first start, a second start that
 * rewrites nothing, and how each reader treats short, overlong, unreadable or text lines. Order
 * matters: SHTConsigne.ini reads values that Consigne.ini and ConsSliderLCF.ini left in the
 * Scratch, and SHTPCStatusHal.ini falls back on entries that StatusHalogen.ini left in
 * M1.LignesFichierEtat.
 */
#include "platform/drivec.h"
#include "files/datafolder.h"
#include "shell/login.h"
#include "files/startupfiles.h"
#include "files/texttables.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace startupfiles;

namespace {

// A fresh drive C: with the data folder C:\Lamps.
struct Installation {
    // Members are built before the constructor body runs, so whatever TestEnv sets up is in place
    // before the folder is made and the path is set.
    TestEnv env;
    Installation()
    {
        // The data folder must exist on the local disk, or every write into it fails, as
        // unwritableDataFolderIsReported shows.
        QDir().mkpath(drivec::toLocal(QStringLiteral("C:\\Lamps")));
        // datafolder::localFile resolves names against this path, so it must be set again after
        // any resetModule1.
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
    }
};

// Name.inc lives outside the data folder, under a fixed system path mapped onto the local disk.
QString passwordFile() { return drivec::toLocal(QStringLiteral("C:\\WINDOWS\\system32\\Name.inc")); }

QByteArray bytesOf(const QString &localPath)
{
    QFile f(localPath);
    // An absent or unreadable file yields "<missing>" rather than empty bytes, so a file that was
    // never created cannot pass for an empty one such as Histo.txt.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray bytes(const QString &name)
{
    // Only Name.inc takes its fixed path; every other name resolves inside the current data
    // folder.
    return bytesOf(name == QLatin1String("Name.inc") ? passwordFile() : datafolder::localFile(name));
}

void put(const QString &name, const QByteArray &content)
{
    QFile f(datafolder::localFile(name));
    // QVERIFY inside this void helper returns from put alone: the failure is recorded, but the
    // calling test carries on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// For example, times("0\r\n", 3) gives "0\r\n0\r\n0\r\n".
QByteArray times(const QByteArray &line, int n) { return line.repeated(n); }

// Every file step in the start-up's order; the names of the files found damaged.
QStringList runFileSteps(Scratch &scratch)
{
    QStringList damaged;
    // A step counts only if it found damage or failed to write; a step that merely created its
    // file is not listed.
    auto note = [&damaged](const char *name, const FileStep &s) {
        if (s.damaged || s.writeFailed)
            damaged << QString::fromLatin1(name);
    };
    // The order matches the start-up. Later steps read what earlier ones left, in the Scratch or
    // in M1, so reordering these calls changes the results.
    note("Param4LogStart.ini", loadParam4LogStart());
    note("ConsignePW2.ini", loadConsignePW2());
    note("AdressesFenetresStart.ini", loadAdressesFenetresStart());
    note("Level.LFC2b.ini", loadLevelLFC2b());
    note("Level.LFC3b.ini", loadLevelLFC3b());
    note("StatusHalogen.ini", loadStatusHalogen());
    note("ParamComx2.ini", ensureParamComx2());
    // The same Scratch is passed to Consigne.ini, ConsSliderLCF.ini and SHTConsigne.ini, so
    // SHTConsigne.ini can fall back on the two earlier files.
    note("Consigne.ini", loadConsigne(scratch));
    note("ConsSliderLCF.ini", loadConsSliderLCF(scratch));
    note("NS.ini", ensureNS());
    note("TypeFile.ini", ensureTypeFile());
    note("CocheSelect.ini", loadCocheSelect());
    note("Coefficients2.ini", loadCoefficients2());
    note("StartHalogen.ini", checkStartHalogen());
    note("Histo.txt", ensureHisto());
    note("ParamSt.ini", loadParamSt());
    // The password file is handled by the passwords namespace at its own location, not through the
    // data folder.
    note("Name.inc", passwords::ensurePasswordFile());
    note("SHTConsigne.ini", loadSHTConsigne(scratch));
    note("SHTPCStatusHal.ini", loadSHTPCStatusHal());
    return damaged;
}

// Name.inc as installed with the program.
QByteArray installedPasswordFile() { return passwords::defaultFile(); }

// Holds the same nineteen names in the same order as runFileSteps. It is used to stamp and
// snapshot every file between two start-ups.
const QStringList kAllFiles{"Param4LogStart.ini", "ConsignePW2.ini", "AdressesFenetresStart.ini", "Level.LFC2b.ini",
                            "Level.LFC3b.ini",    "StatusHalogen.ini", "ParamComx2.ini", "Consigne.ini",
                            "ConsSliderLCF.ini",  "NS.ini", "TypeFile.ini", "CocheSelect.ini", "Coefficients2.ini",
                            "StartHalogen.ini",   "Histo.txt", "ParamSt.ini", "Name.inc", "SHTConsigne.ini",
                            "SHTPCStatusHal.ini"};

} // namespace

// Each private slot is one QTest case. Most begin with an Installation, so no files or M1 values
// carry over from an earlier case.
class StartupFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a file with the exact bytes a first start writes into it, every line ending
    // in CRLF.
    void firstStartWritesDefaultContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("Param4LogStart.ini") << "Param4LogStart.ini"
                                            << times("0\r\n", 33) + "Quintavel\r\n" + times("255\r\n", 3) +
                                                   times("0\r\n", 15);
        // Numbers in this form are written with a blank on each side of the digits.
        QTest::newRow("ConsignePW2.ini") << "ConsignePW2.ini" << times(" 50 \r\n", 8);
        // Two edges, left then top, followed by four empty lines: six lines in all.
        QTest::newRow("AdressesFenetresStart.ini") << "AdressesFenetresStart.ini" << QByteArray(" 0 \r\n 0 \r\n\r\n\r\n\r\n\r\n");
        QTest::newRow("Level.LFC2b.ini") << "Level.LFC2b.ini" << times("0\r\n", 17);
        QTest::newRow("Level.LFC3b.ini") << "Level.LFC3b.ini" << times("0\r\n", 18) + "08\r\n00\r\n21\r\n30\r\n0\r\n";
        QTest::newRow("StatusHalogen.ini") << "StatusHalogen.ini" << times("0\r\n", 18);
        QTest::newRow("ParamComx2.ini") << "ParamComx2.ini" << times("\"0\"\r\n", 16);
        QTest::newRow("Consigne.ini") << "Consigne.ini" << QByteArray(" 220 \r\n");
        QTest::newRow("ConsSliderLCF.ini") << "ConsSliderLCF.ini" << " 130 \r\n 30 \r\n" + times("0\r\n", 7);
        QTest::newRow("NS.ini") << "NS.ini" << QByteArray("1.01\r\n0\r\n0\r\n1\r\n");
        // These are 29 lines: 17 zeros, a line holding one blank, then 11 zeros.
        QTest::newRow("TypeFile.ini") << "TypeFile.ini" << times("0\r\n", 17) + " \r\n" + times("0\r\n", 11);
        QTest::newRow("CocheSelect.ini") << "CocheSelect.ini" << QByteArray("1\r\n");
        // These are eight blocks of 15 lines, one block per LE. Line k of block le becomes
        // CoefLE[k][le], so CoefLE[10][le] is "4" and CoefLE[11][le] is "2".
        QTest::newRow("Coefficients2.ini")
            << "Coefficients2.ini" << times(times("1\r\n", 5) + times("0\r\n", 5) + "4\r\n2\r\n" + times("0\r\n", 3), 8);
        QTest::newRow("StartHalogen.ini") << "StartHalogen.ini" << QByteArray("0\r\n");
        // An empty expected value still proves the file exists, because bytes returns "<missing>"
        // for an absent file.
        QTest::newRow("Histo.txt") << "Histo.txt" << QByteArray("");
        // These are 8 + 1 + 9 + 14 = 32 lines, one per label of the parameter table.
        QTest::newRow("ParamSt.ini") << "ParamSt.ini"
                                     << times("0\r\n", 8) + "16\r\n" + times("0\r\n", 9) +
                                            "50\r\n20\r\n15\r\n3\r\n0\r\n50\r\n35\r\n70\r\n115\r\n25\r\n60\r\n0\r\n50\r\n15\r\n";
        QTest::newRow("Name.inc") << "Name.inc" << installedPasswordFile();
        QTest::newRow("SHTConsigne.ini") << "SHTConsigne.ini" << QByteArray("40\r\n");
        // These are 20 lines, with entries 1 and 12 set; they read back as menu[0] and menu[11]
        // true.
        QTest::newRow("SHTPCStatusHal.ini") << "SHTPCStatusHal.ini"
                                            << "1\r\n" + times("0\r\n", 10) + "1\r\n" + times("0\r\n", 8);
    }
    void firstStartWritesDefaultContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        Installation inst;
        Scratch scratch;
        // All steps must run clean on the empty folder before the one file of this row is
        // compared. Each row repeats the whole start in a fresh installation.
        QCOMPARE(runFileSteps(scratch), QStringList());
        QCOMPARE(bytes(name), content);
    }

    void firstStartPutsOnlyItsOwnDefaultsIntoMemory()
    {
        Installation inst;
        // Each step is run alone here, so it is its own call that puts the defaults into memory.
        QVERIFY(loadParam4LogStart().created);
        const auto pw = loadConsignePW2();
        QVERIFY(pw.created);
        QCOMPARE(pw.slider, 50);
        // Every one of the eight LE setpoints takes the slider default.
        for (int le = 0; le < 8; ++le)
            QCOMPARE(M1.ConsignePW[le], i16(50));
        QVERIFY(loadCoefficients2().created);
        // The factors written are the ones in force: scaled readings equal the raw ones.
        for (int le = 0; le < 8; ++le) {
            QCOMPARE(M1.CoefLE[0][le], QStringLiteral("1"));
            QCOMPARE(M1.CoefLE[4][le], QStringLiteral("1"));
            QCOMPARE(M1.CoefLE[5][le], QStringLiteral("0"));
            QCOMPARE(M1.CoefLE[10][le], QStringLiteral("4"));
            QCOMPARE(M1.CoefLE[11][le], QStringLiteral("2"));
        }
        const auto coche = loadCocheSelect();
        QVERIFY(coche.created && !coche.Check2);
        QVERIFY(!checkStartHalogen().present); // the QTH restore timer stays unarmed
        const auto param = loadParamSt();
        QVERIFY(param.created);
        QCOMPARE(param.labels, std::optional(defaultParamTable()));
        // With the file just created and a fresh Scratch, no reference value is returned.
        QVERIFY(!loadSHTConsigne(Scratch{}).VScroll1);
    }

    void secondStartRewritesNothing()
    {
        Installation inst;
        Scratch first;
        runFileSteps(first);
        // Every file is stamped with a fixed past time, so any rewrite shows as a changed
        // modification time, even one with identical bytes.
        const QDateTime old(QDate(2020, 1, 1), QTime(0, 0));
        QMap<QString, QByteArray> before;
        for (const QString &name : kAllFiles) {
            QFile f(name == QLatin1String("Name.inc") ? passwordFile() : datafolder::localFile(name));
            // The file is opened ReadWrite because setFileTime needs an open file, and this mode
            // does not truncate it.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
            before[name] = f.readAll();
        }
        // resetModule1 also clears the data folder path. Without the next line, the second run
        // would use the root of drive C: instead.
        resetModule1();
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        Scratch second;
        // Besides finding no damage, the second run must create nothing: times and bytes are
        // checked for every file below.
        QCOMPARE(runFileSteps(second), QStringList());
        for (const QString &name : kAllFiles) {
            const QString path = name == QLatin1String("Name.inc") ? passwordFile() : datafolder::localFile(name);
            QCOMPARE(QFileInfo(path).lastModified(), old);
            QCOMPARE(bytesOf(path), before[name]);
        }
    }

    void secondStartReadsTheDefaults()
    {
        Installation inst;
        Scratch first;
        runFileSteps(first);
        resetModule1();
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        // This is preset so that the check below shows the all-zero choice lines leave the watched
        // LE alone.
        M1.LEAlarmeQTH = 3;

        const auto p4 = loadParam4LogStart();
        QVERIFY(p4.present && !p4.damaged);
        QCOMPARE(p4.values.Text2, QStringLiteral("Quintavel"));
        QCOMPARE(p4.values.VScroll, (std::array<u8, 6>{255, 255, 255, 0, 0, 0}));
        QCOMPARE(loadConsignePW2().slider, 50);
        QCOMPARE(M1.ConsignePW[7], i16(50));
        loadLevelLFC2b();
        QCOMPARE(M1.CalLFC2Texte[0], QStringLiteral("0"));
        const auto lfc3 = loadLevelLFC3b();
        QCOMPARE(lfc3.text, (std::array<QString, 6>{"0", "0", "8", "0", "21", "30"}));
        QCOMPARE(M1.SeuilH2LE[7], QStringLiteral("0"));
        const auto hal = loadStatusHalogen();
        QCOMPARE(hal.mnuLPActive, (std::array<bool, 6>{}));
        QCOMPARE(M1.LEAlarmeQTH, u8(3)); // no line is exactly "1"
        Scratch scratch;
        QCOMPARE(loadConsigne(scratch).VScroll1, 220);
        const auto lfc = loadConsSliderLCF(scratch);
        QCOMPARE(lfc.VScroll1, (std::array<int, 2>{130, 30}));
        QCOMPARE(loadCocheSelect().Check2, std::optional<int>(1));
        loadCoefficients2();
        QCOMPARE(M1.CoefLE[10][7], QStringLiteral("4"));
        QCOMPARE(M1.CoefLE[11][0], QStringLiteral("2"));
        QCOMPARE(M1.CoefLE[0][3], QStringLiteral("1"));
        QVERIFY(checkStartHalogen().present);
        // StartHalogen.ini was created on the first start, so it is present now and its single "0"
        // line is read.
        QCOMPARE(readStartHalogen(), std::optional<int>(0));
        QCOMPARE(loadParamSt().labels, std::optional(defaultParamTable()));
        QCOMPARE(loadSHTConsigne(scratch).VScroll1, std::optional<int>(40));
        const auto sht = loadSHTPCStatusHal();
        QCOMPARE(sht.menu[0], std::optional<bool>(true));
        QCOMPARE(sht.menu[11], std::optional<bool>(true)); // the holder thermometer
        QCOMPARE(sht.menu[6], std::optional<bool>(false));
        QCOMPARE(M1.LEAlarmeSHT, u8(0));
    }

    void filesThatAreOnlyCreatedStayUntouched()
    {
        Installation inst;
        // Neither file is parsed: any content, even none, counts as present and is kept byte for
        // byte.
        put(QStringLiteral("NS.ini"), "anything, at all");
        put(QStringLiteral("TypeFile.ini"), "");
        QVERIFY(ensureNS().present);
        QVERIFY(ensureTypeFile().present);
        QCOMPARE(bytes(QStringLiteral("NS.ini")), QByteArray("anything, at all"));
        QCOMPARE(bytes(QStringLiteral("TypeFile.ini")), QByteArray(""));
    }

    void emptyDataFolderMeansTheRootOfDriveC()
    {
        // Without an Installation the data folder path is empty, so the file goes to the root of
        // drive C:.
        TestEnv env;
        QVERIFY(loadParam4LogStart().created);
        QVERIFY(QFileInfo::exists(drivec::root() + "/Param4LogStart.ini"));
    }

    void levelFilesKeepTextAndDropLeadingZeros()
    {
        Installation inst;
        put(QStringLiteral("Level.LFC2b.ini"), "0\r\n0\r\n---\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n120\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
        QByteArray lfc3 = times("0\r\n", 18) + "08\r\n00\r\n21\r\n30\r\n0\r\n";
        lfc3.replace(0, 3, "12\r\n");
        put(QStringLiteral("Level.LFC3b.ini"), lfc3);
        const auto lfc2 = loadLevelLFC2b();
        QVERIFY(!lfc2.damaged); // sixteen lines are all the reader needs
        QCOMPARE(M1.CalLFC2Texte[2], QStringLiteral("---"));
        QCOMPARE(M1.CalLFC2[2], u8(120));
        const auto f = loadLevelLFC3b();
        QVERIFY(!f.damaged);
        QCOMPARE(f.text[2], QStringLiteral("8"));
        QCOMPARE(f.text[3], QStringLiteral("0"));
        QCOMPARE(M1.SeuilH1LE[0], QStringLiteral("12"));
    }

    // The threshold window stores H1, H2, the per-LE pairs and the times as typed: a text that
    // is no number comes back as that text, and the file is not damaged for it.
    void levelLFC3TextsAsTyped()
    {
        Installation inst;
        QByteArray lfc3 = "ab\r\n" + times("0\r\n", 15) + "5x\r\n\r\n07h\r\n00\r\n21\r\n30\r\n0\r\n";
        put(QStringLiteral("Level.LFC3b.ini"), lfc3);
        const auto f = loadLevelLFC3b();
        QVERIFY(!f.damaged);
        QCOMPARE(M1.SeuilH1LE[0], QStringLiteral("ab"));
        QCOMPARE(M1.SeuilH2LE[0], QStringLiteral("0"));
        QCOMPARE(f.text, (std::array<QString, 6>{"5x", "0", "07h", "0", "21", "30"}));
        // A file cut short is still damaged.
        put(QStringLiteral("Level.LFC3b.ini"), times("0\r\n", 17));
        QVERIFY(loadLevelLFC3b().damaged);
    }

    void paramStPasses_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::newRow("20 lines") << 20;
        QTest::newRow("32 lines") << 32;
        QTest::newRow("64 lines") << 64;
        QTest::newRow("empty") << 0;
    }
    void paramStPasses()
    {
        QFETCH(int, lineCount);
        Installation inst;
        QByteArray content;
        // Line i holds its own number, so the value of each label shows which line it came from.
        for (int i = 1; i <= lineCount; ++i)
            content += QByteArray::number(i) + "\r\n";
        put(QStringLiteral("ParamSt.ini"), content);
        const auto f = loadParamSt();
        QVERIFY(f.present);
        // Whatever its length, the file is read and never rewritten.
        QCOMPARE(bytes(QStringLiteral("ParamSt.ini")), content);
        if (lineCount == 0) {
            QVERIFY(!f.labels); // the labels keep their captions, no defaults
            QVERIFY(f.damaged);
            return;
        }
        QVERIFY(f.labels);
        const auto &labels = *f.labels;
        // With 20 lines, labels 21 to 32 repeat the last value read, "20", and the file is
        // damaged.
        if (lineCount == 20) {
            QCOMPARE(labels[0], QStringLiteral("1"));
            QCOMPARE(labels[19], QStringLiteral("20"));
            for (int i = 20; i < 32; ++i)
                QCOMPARE(labels[i], QStringLiteral("20"));
            QVERIFY(f.damaged);
        } else {
            // For 64 lines the offset is 32, so labels[0] is "33" and labels[31] is "64". For 32
            // lines the offset is 0 and the labels read 1 to 32.
            const int offset = lineCount - 32; // the last pass wins
            for (int i = 0; i < 32; ++i)
                QCOMPARE(labels[i], QString::number(offset + i + 1));
            QVERIFY(!f.damaged);
        }
    }

    void damagedFileUpToTypeFileDoesNotStopTheStart_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("lfc3Damaged"); // its lines are texts: only a short file is damaged
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("three lines") << QByteArray("1\r\n0\r\n1\r\n") << true;
        QTest::newRow("text where a number stands") << times("1\r\n", 4) + "x\r\n" + times("1\r\n", 47) << false;
    }
    void damagedFileUpToTypeFileDoesNotStopTheStart()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, lfc3Damaged);
        Installation inst;
        // The same content goes into each of these eight files; the steps after them find no file
        // and create their defaults.
        for (const QString &name : QStringList{"Param4LogStart.ini", "ConsignePW2.ini", "AdressesFenetresStart.ini",
                                               "Level.LFC2b.ini", "Level.LFC3b.ini", "StatusHalogen.ini",
                                               "Consigne.ini", "ConsSliderLCF.ini"})
            put(name, content);
        Scratch scratch;
        const QStringList damaged = runFileSteps(scratch);
        // Only these three must be reported for every row; the other five files are not checked
        // here.
        for (const QString &name : QStringList{"Param4LogStart.ini", "ConsignePW2.ini", "StatusHalogen.ini"})
            QVERIFY2(damaged.contains(name), qPrintable(name));
        QCOMPARE(damaged.contains(QStringLiteral("Level.LFC3b.ini")), lfc3Damaged);
        for (const QString &name : QStringList{"Param4LogStart.ini", "ConsignePW2.ini", "StatusHalogen.ini"})
            QCOMPARE(bytes(name), content); // never rewritten behind the user's back
        // The later steps still ran.
        QCOMPARE(bytes(QStringLiteral("SHTPCStatusHal.ini")), "1\r\n" + times("0\r\n", 10) + "1\r\n" + times("0\r\n", 8));
    }

    // A line too long for its file is damage, reported as any other, the file kept: each file
    // the start-up reads, its first line padded with blanks far past what a line holds.
    void lineTooLongIsDamage_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Param4LogStart.ini", "ConsignePW2.ini", "AdressesFenetresStart.ini", "Level.LFC2b.ini",
                                 "Level.LFC3b.ini", "StatusHalogen.ini", "Consigne.ini", "ConsSliderLCF.ini",
                                 "CocheSelect.ini", "Coefficients2.ini", "ParamSt.ini", "SHTConsigne.ini",
                                 "SHTPCStatusHal.ini"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void lineTooLongIsDamage()
    {
        QFETCH(QString, name);
        Installation inst;
        Scratch scratch;
        // The first run must succeed, so that the file holds its default content before it is
        // padded.
        QVERIFY(runFileSteps(scratch).isEmpty()); // the defaults written
        QByteArray content = bytes(name);
        content.insert(content.indexOf("\r\n"), QByteArray(3'000'000, ' '));
        put(name, content);
        Scratch again;
        QVERIFY(runFileSteps(again).contains(name));
        // The overlong file is reported but not replaced.
        QCOMPARE(bytes(name), content);
    }

    void damagedParam4LogStartUsesWhatCanBeRead()
    {
        Installation inst;
        QByteArray content = times("1\r\n", 4) + "x\r\n" + times("0\r\n", 28) + "Smith, John\r\n" + "10\r\n20\r\n30\r\n" +
                             "40\r\n50\r\n60\r\n" + times("1\r\n", 8) + "0\r\n1\r\n1\r\n1\r\n";
        put(QStringLiteral("Param4LogStart.ini"), content);
        const auto f = loadParam4LogStart();
        QVERIFY(f.present && f.damaged);
        QCOMPARE(f.values.Check1, (std::array<u8, 8>{1, 1, 1, 1, 0, 0, 0, 0})); // line 5 unreadable: default
        QCOMPARE(f.values.Text2, QStringLiteral("Smith, John"));
        // The name line is read whole, so the comma does not split it into two fields.
        QCOMPARE(f.values.VScroll, (std::array<u8, 6>{10, 20, 30, 40, 50, 60})); // not shifted by the comma
        QCOMPARE(f.values.Check4, (std::array<u8, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
        QCOMPARE(f.values.Check17, u8(1));
        QCOMPARE(bytes(QStringLiteral("Param4LogStart.ini")), content);
    }

    void shortParam4LogStartTakesDefaultsForTheRest()
    {
        Installation inst;
        put(QStringLiteral("Param4LogStart.ini"), times("1\r\n", 10));
        const auto f = loadParam4LogStart();
        QVERIFY(f.damaged);
        QCOMPARE(f.values.Check1, (std::array<u8, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
        QCOMPARE(f.values.Check7, (std::array<u8, 6>{1, 1, 0, 0, 0, 0}));
        QCOMPARE(f.values.Text2, QStringLiteral("Quintavel"));
        QCOMPARE(f.values.VScroll[0], u8(255));
    }

    void param4LogStartRoundTrip()
    {
        Installation inst;
        Param4LogStart v;
        v.Check1[2] = 1;
        v.Option1[3] = 1;
        v.Check18 = 1;
        v.Text2 = QStringLiteral("Caf\u00E9 Nord");
        v.VScroll = {1, 2, 3, 4, 5, 6};
        v.Check4[7] = 1;
        v.Check17 = 1;
        const QString path = datafolder::localFile(QStringLiteral("Param4LogStart.ini"));
        QVERIFY(writeParam4LogStart(path, v));
        const auto lines = bytes(QStringLiteral("Param4LogStart.ini")).split('\n');
        // The last line ends in CRLF, so splitting on '\n' leaves a trailing empty piece, and each
        // other piece keeps its '\r'.
        QCOMPARE(lines.size(), 53); // 52 lines and the end of the last
        QCOMPARE(lines[49], QByteArray("1\r"));
        QCOMPARE(lines[51], QByteArray("1\r"));
        // The accented letter is written as the single Latin-1 byte 0xE9, and it reads back equal
        // to the original text.
        QCOMPARE(lines[33], QByteArray("Caf\xE9 Nord\r"));
        const auto f = readParam4LogStart(path);
        QVERIFY(!f.damaged);
        QCOMPARE(f.values.Check1, v.Check1);
        QCOMPARE(f.values.Option1, v.Option1);
        QCOMPARE(f.values.Check18, u8(1));
        QCOMPARE(f.values.Text2, v.Text2);
        QCOMPARE(f.values.VScroll, v.VScroll);
        QCOMPARE(f.values.Check4, v.Check4);
        QCOMPARE(f.values.Check17, u8(1));
    }

    void customerNameWithCommaIsWrittenQuoted()
    {
        Installation inst;
        Param4LogStart v;
        v.Text2 = QStringLiteral("Smith, John");
        v.VScroll = {1, 2, 3, 4, 5, 6};
        const QString path = datafolder::localFile(QStringLiteral("Param4LogStart.ini"));
        QVERIFY(writeParam4LogStart(path, v));
        // The quotes make the reader take the whole name as one field; without them, the lines
        // after it would shift.
        QCOMPARE(bytes(QStringLiteral("Param4LogStart.ini")).split('\n')[33], QByteArray("\"Smith, John\"\r"));
        const auto f = readParam4LogStart(path);
        QVERIFY(!f.damaged);
        QCOMPARE(f.values.Text2, v.Text2);
        QCOMPARE(f.values.VScroll, v.VScroll);
    }

    void damagedSetpointsKeepTheDefaultForTheBadLine()
    {
        Installation inst;
        put(QStringLiteral("ConsignePW2.ini"), " 60 \r\n 70 \r\nabc\r\n 80 \r\n");
        const auto f = loadConsignePW2();
        QVERIFY(f.damaged);
        QCOMPARE(f.slider, 60);
        QCOMPARE(M1.ConsignePW[1], i16(70));
        QCOMPARE(M1.ConsignePW[2], i16(50));
        QCOMPARE(M1.ConsignePW[3], i16(80));
        QCOMPARE(M1.ConsignePW[4], i16(50));

        // The second read leaves what it cannot read as it was.
        M1.ConsignePW[2] = 99;
        put(QStringLiteral("ConsignePW2.ini"), " 61 \r\n");
        QVERIFY(rereadConsignePW2().damaged);
        QCOMPARE(M1.ConsignePW[0], i16(61));
        QCOMPARE(M1.ConsignePW[2], i16(99));
    }

    // The schedule window's place after a restart: its left edge from the first line, its
    // top from the second; an edge that cannot be read keeps its value (left 33, top 77).
    void windowEdgesLeftThenTop_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("both edges") << QByteArray(" 1500 \r\n 750 \r\n\r\n\r\n\r\n\r\n") << 1500 << 750 << false;
        QTest::newRow("top missing") << QByteArray(" 1200 \r\n") << 1200 << 77 << true;
        QTest::newRow("left unreadable") << QByteArray("left\r\n 750 \r\n\r\n\r\n\r\n\r\n") << 33 << 750 << true;
    }
    void windowEdgesLeftThenTop()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(bool, damaged);
        Installation inst;
        // These sentinel values show which edge a bad or missing line left untouched.
        M1.GaucheFenetreStart = 33;
        M1.HautFenetreStart = 77;
        put(QStringLiteral("AdressesFenetresStart.ini"), content);
        QCOMPARE(loadAdressesFenetresStart().damaged, damaged);
        QCOMPARE(M1.GaucheFenetreStart, left);
        QCOMPARE(M1.HautFenetreStart, top);
    }

    void qthChoicesTakeTheLastExactOne()
    {
        Installation inst;
        put(QStringLiteral("StatusHalogen.ini"), "0\r\n1\r\n2\r\n1\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n" + times("7\r\n", 8));
        // Entry 11 lies below the range the status lines fill, so it must survive the load.
        M1.LignesFichierEtat[11] = QStringLiteral("kept");
        const auto f = loadStatusHalogen();
        QVERIFY(!f.damaged);
        // Any nonzero choice line activates its menu item, "2" included.
        QCOMPARE(f.mnuLPActive, (std::array<bool, 6>{false, true, true, true, false, false}));
        QCOMPARE(M1.LEAlarmeQTH, u8(3)); // "2" is true but not exactly "1"
        QCOMPARE(f.Check1, (std::array<int, 4>{1, 0, 1, 0}));
        QCOMPARE(M1.LignesFichierEtat[11], QStringLiteral("kept"));
        QCOMPARE(M1.LignesFichierEtat[18], QStringLiteral("7"));
        QCOMPARE(M1.LignesFichierEtat[25], QStringLiteral("7"));
    }

    // The QTH window watches the LE of the last of lines 1 to 6 reading exactly "1", LE6's
    // line included; with none, the LE it watched.
    void qthWatchesTheLastLEReadingOne_data()
    {
        QTest::addColumn<QByteArray>("choices"); // lines 1 to 6
        QTest::addColumn<int>("watched"); // LE index
        QTest::newRow("LE6") << QByteArray("0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n") << 5;
        QTest::newRow("LE2 and LE6") << QByteArray("0\r\n1\r\n0\r\n0\r\n0\r\n1\r\n") << 5;
        QTest::newRow("LE1") << QByteArray("1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n") << 0;
        QTest::newRow("LE5, LE6 reads 2") << QByteArray("0\r\n0\r\n0\r\n0\r\n1\r\n2\r\n") << 4;
        // No line reads exactly "1", so the preset LE index 3 remains.
        QTest::newRow("none") << QByteArray("0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n") << 3;
    }
    void qthWatchesTheLastLEReadingOne()
    {
        QFETCH(QByteArray, choices);
        QFETCH(int, watched);
        Installation inst;
        M1.LEAlarmeQTH = 3;
        // Twelve zero lines complete the 18 lines, so the file is not short.
        put(QStringLiteral("StatusHalogen.ini"), choices + times("0\r\n", 12));
        QVERIFY(!loadStatusHalogen().damaged);
        QCOMPARE(int(M1.LEAlarmeQTH), watched);
    }

    // Lines 7 to 10 are the four channel boxes, each read from its own line; a line of them
    // that reads as no number makes the file damaged.
    void qthChannelBoxesComeFromLines7To10_data()
    {
        QTest::addColumn<QByteArray>("channels"); // lines 7 to 10
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("fourth") << QByteArray("0\r\n0\r\n0\r\n1\r\n") << QList<int>{0, 0, 0, 1} << false;
        QTest::newRow("first and fourth") << QByteArray("1\r\n0\r\n0\r\n1\r\n") << QList<int>{1, 0, 0, 1} << false;
        QTest::newRow("third") << QByteArray("0\r\n0\r\n1\r\n0\r\n") << QList<int>{0, 0, 1, 0} << false;
        // An unreadable box line yields 0 and marks the file damaged.
        QTest::newRow("fourth unreadable") << QByteArray("1\r\n1\r\n1\r\nx\r\n") << QList<int>{1, 1, 1, 0} << true;
        QTest::newRow("first unreadable") << QByteArray("x\r\n0\r\n0\r\n1\r\n") << QList<int>{0, 0, 0, 1} << true;
    }
    void qthChannelBoxesComeFromLines7To10()
    {
        QFETCH(QByteArray, channels);
        QFETCH(QList<int>, boxes);
        QFETCH(bool, damaged);
        Installation inst;
        put(QStringLiteral("StatusHalogen.ini"), times("0\r\n", 6) + channels + times("0\r\n", 8));
        const auto f = loadStatusHalogen();
        QCOMPARE(f.damaged, damaged);
        QCOMPARE(QList<int>(f.Check1.begin(), f.Check1.end()), boxes);
    }

    void lfcAlarmBoxesAreTickedOnlyByOne()
    {
        Installation inst;
        put(QStringLiteral("ConsSliderLCF.ini"), " 120 \r\n 40 \r\n1\r\n2\r\n0\r\n1\r\n0\r\n0\r\n1\r\n");
        Scratch scratch;
        const auto f = loadConsSliderLCF(scratch);
        QVERIFY(!f.damaged);
        QCOMPARE(f.VScroll1, (std::array<int, 2>{120, 40}));
        QCOMPARE(f.Check1, (std::array<bool, 6>{true, false, false, true, false, false}));
        QVERIFY(f.Check2);
    }

    // From CocheSelect.ini on, a failed read leaves what was read before.
    void coefficientsOfAShortFileTakeTheLastValue()
    {
        Installation inst;
        // These three lines fill CoefLE[0..2][0]. Each failed read keeps the last value, so all
        // 117 later entries, through CoefLE[14][7], read "3".
        put(QStringLiteral("Coefficients2.ini"), "1.5\r\n2\r\n3\r\n");
        const auto f = loadCoefficients2();
        QVERIFY(f.damaged);
        QCOMPARE(M1.CoefLE[0][0], QStringLiteral("1.5"));
        QCOMPARE(M1.CoefLE[2][0], QStringLiteral("3"));
        QCOMPARE(M1.CoefLE[3][0], QStringLiteral("3"));
        QCOMPARE(M1.CoefLE[14][7], QStringLiteral("3"));
    }

    void cocheSelectByLeadingNumber_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("check2");
        QTest::newRow("1") << QByteArray("1\r\n") << 1;
        QTest::newRow("number form") << QByteArray(" 0 \r\n") << 0;
        // Only the leading number counts: "1abc" reads as 1, and a line without one reads as 0.
        QTest::newRow("text after the number") << QByteArray("1abc\r\n") << 1;
        QTest::newRow("no number") << QByteArray("abc\r\n") << 0;
        QTest::newRow("empty file clears the box") << QByteArray() << 0;
    }
    void cocheSelectByLeadingNumber()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, check2);
        Installation inst;
        put(QStringLiteral("CocheSelect.ini"), content);
        QCOMPARE(loadCocheSelect().Check2, std::optional<int>(check2));
    }

    void shtReferenceFallsBackOnTheAlarmFilesBeforeIt()
    {
        Installation inst;
        // An empty SHTConsigne.ini makes the loader fall back on what the Scratch holds from the
        // earlier files.
        put(QStringLiteral("SHTConsigne.ini"), "");
        put(QStringLiteral("Consigne.ini"), " 200 \r\n");
        Scratch scratch;
        loadConsigne(scratch);
        // With only Consigne.ini read, its 200 is the value taken.
        QCOMPARE(loadSHTConsigne(scratch).VScroll1, std::optional<int>(200)); // ConsSliderLCF.ini not read yet
        put(QStringLiteral("ConsSliderLCF.ini"), " 120 \r\n 40 \r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n");
        loadConsSliderLCF(scratch);
        const auto f = loadSHTConsigne(scratch);
        QVERIFY(f.damaged);
        QCOMPARE(f.VScroll1, std::optional<int>(1)); // line 9 of ConsSliderLCF.ini
        // A fresh Scratch holds nothing from the earlier files, so the fallback gives 0.
        QCOMPARE(loadSHTConsigne(Scratch{}).VScroll1, std::optional<int>(0));
        put(QStringLiteral("SHTConsigne.ini"), "45.6 deg\r\n");
        // The leading number 45.6 is rounded to 46, and the text after it is ignored.
        QCOMPARE(loadSHTConsigne(Scratch{}).VScroll1, std::optional<int>(46));
    }

    void shtChoicesOfAShortFileKeepTheEarlierEntries()
    {
        Installation inst;
        // These entries stand in for what StatusHalogen.ini would leave in memory; entry 12 is set
        // so its carry-over can be seen.
        for (int e = 1; e <= 20; ++e)
            M1.LignesFichierEtat[e] = QStringLiteral("0");
        M1.LignesFichierEtat[12] = QStringLiteral("1");
        M1.LEAlarmeSHT = 5;
        put(QStringLiteral("SHTPCStatusHal.ini"), "0\r\n1\r\nx\r\n1\r\n");
        const auto f = loadSHTPCStatusHal();
        QVERIFY(f.damaged);
        QCOMPARE(M1.LEAlarmeSHT, u8(3));
        QCOMPARE(f.menu[1], std::optional<bool>(true));
        QVERIFY(!f.menu[2]); // no number: the menu item keeps its state
        QCOMPARE(f.menu[11], std::optional<bool>(true)); // entry 12 as the QTH file left it
    }

    void passwordFileIsLeftAloneWhenPresent()
    {
        Installation inst;
        // Installation only makes the data folder, so the system folder must be created before the
        // password file can be written there.
        QDir().mkpath(drivec::toLocal(QStringLiteral("C:\\WINDOWS\\system32")));
        QFile f(passwordFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"a\"\r\n\"b\"\r\n");
        f.close();
        QVERIFY(passwords::ensurePasswordFile().present);
        QCOMPARE(bytesOf(passwordFile()), QByteArray("\"a\"\r\n\"b\"\r\n"));
    }

    void unwritableDataFolderIsReported()
    {
        Installation inst;
        // This folder is never created, so each step that has to write its default fails and
        // reports writeFailed.
        M1.CheminDossier = QStringLiteral("C:\\Missing");
        const auto f = loadConsignePW2();
        QVERIFY(f.writeFailed && !f.created);
        // Histo.txt is only ever created empty, but a failed create is still reported.
        QVERIFY(ensureHisto().writeFailed);
    }
};
ORBELA_TEST(StartupFilesTest)
#include "tst_startupfiles.moc"
