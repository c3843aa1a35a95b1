// The start-up tick: files in their order, no rewrite at the next start, damaged files,
// the hidden windows' hooks, the locking by the start password and the later timers.
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/twips.h"
#include "files/datafolder.h"
#include "silentlink.h"
#include "shell/log.h"
#include "shell/login.h"
#include "shell/paramlogicielvb.h"
#include "shell/startup.h"
#include "state/module1.h"
#include "screenshot.h"
#include "diskfull.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Builds expected files of n equal lines, such as eight " 50 \r\n" setpoints.
QByteArray times(const QByteArray &line, int n) { return line.repeated(n); }

// Gives "<missing>" for a file that cannot be opened, so a missing file never matches expected
// bytes, not even the empty Histo.txt.
QByteArray bytesOf(const QString &localPath)
{
    QFile f(localPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A fresh drive C: with the program in C:\Lamps\Bin, so the data folder is C:\Lamps.
struct Installation {
    TestEnv env;
    // Members start in declaration order, so oldDir holds the working folder from before the
    // constructor body moves it into C:\Lamps\Bin.
    QString oldDir = QDir::currentPath();
    Installation()
    {
        // Hooks are cleared at both ends: tests put lambdas in them that capture their own locals
        // by reference, and a hook left from one test would call into a finished one.
        startupHooks() = {};
        QDir().mkpath(drivec::toLocal(QStringLiteral("C:\\Lamps\\Bin")));
        // system32 is made beforehand; systemFolderCreatedForThePasswordFile removes it to cover
        // the other case.
        QDir().mkpath(drivec::toLocal(QStringLiteral("C:\\WINDOWS\\system32")));
        QDir::setCurrent(drivec::toLocal(QStringLiteral("C:\\Lamps\\Bin")));
    }
    ~Installation()
    {
        // The old working folder comes back so later tests resolve relative paths as before.
        QDir::setCurrent(oldDir);
        startupHooks() = {};
    }
    // local(QString()) gives the data folder itself, as the watches and read-only guards need.
    QString local(const QString &name) const { return drivec::toLocal(QStringLiteral("C:\\Lamps\\") + name); }
    void put(const QString &name, const QByteArray &content) const
    {
        QFile f(local(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // One run of the program up to the end of its start-up tick.
    Log *start() const
    {
        // Every window is destroyed and the module state reset, so each call starts from nothing
        // but what lies on disk; a second start() therefore reads the files the first one wrote.
        forms().destroyAll();
        resetModule1();
        Log *log = forms().get<Log>();
        // The start-up tick is called directly instead of waiting for the timer.
        log->Timer1_Timer();
        return log;
    }
};

// Watches the data folder and the system folder: the names created or written, in order.
class Watch {
public:
    Watch(const QStringList &localFolders)
    {
        // IN_NONBLOCK makes read() return at once once the queue is empty, which ends the loop in
        // written(). Events queue from here on, so a Watch must exist before the start it
        // observes.
        fd_ = inotify_init1(IN_NONBLOCK);
        // inotify watches only the entries directly in each folder, so files inside Img or
        // Images_Traces do not show, while the folders themselves do. A failed add_watch is not
        // checked; ok() reports only whether the descriptor was made.
        for (const QString &f : localFolders)
            inotify_add_watch(fd_, QFile::encodeName(f).constData(),
                              IN_CREATE | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE);
    }
    ~Watch()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // Names in the order they first appeared; temporary files of a whole write are left out.
    QStringList written()
    {
        QStringList names;
        // Events are read in place, so the buffer is aligned for inotify_event; each event is its
        // header followed by e->len bytes of name.
        alignas(inotify_event) char buf[65536];
        for (;;) {
            const ssize_t n = read(fd_, buf, sizeof buf);
            // Zero or -1 (nothing queued under IN_NONBLOCK) ends the drain.
            if (n <= 0)
                break;
            for (char *p = buf; p < buf + n;) {
                auto *e = reinterpret_cast<inotify_event *>(p);
                // An event about a watched folder itself carries no name and is skipped below.
                const QString name = e->len ? QFile::decodeName(e->name) : QString();
                // A whole write goes through an unnamed file ("#inode") or "name.XXXXXX".
                const bool temporary = name.startsWith(QLatin1Char('#')) ||
                                       QRegularExpression(QStringLiteral("\\.(ini|inc|txt)\\.\\w{6}$")).match(name).hasMatch();
                // Each name is kept once, at its first event, so a file created and then written
                // several times stands once in the order.
                if (!name.isEmpty() && !temporary && !names.contains(name))
                    names << name;
                // Step past the header and its padded name to the next event.
                p += sizeof(inotify_event) + e->len;
            }
        }
        return names;
    }

private:
    int fd_ = -1;
};

// The two folders come first, then the files. Name.inc is the password file, written in the system
// folder instead of the data folder, which is why the tests read it through
// passwords::passwordFile().
const QStringList kCreationOrder{"Img",
                                 "Images_Traces",
                                 "Param4LogStart.ini",
                                 "ConsignePW2.ini",
                                 "AdressesFenetresStart.ini",
                                 "Level.LFC2b.ini",
                                 "Level.LFC3b.ini",
                                 "StatusHalogen.ini",
                                 "ParamComx2.ini",
                                 "Consigne.ini",
                                 "ConsSliderLCF.ini",
                                 "NS.ini",
                                 "TypeFile.ini",
                                 "CocheSelect.ini",
                                 "Coefficients2.ini",
                                 "StartHalogen.ini",
                                 "Histo.txt",
                                 "ParamSt.ini",
                                 "Name.inc",
                                 "SHTConsigne.ini",
                                 "SHTPCStatusHal.ini"};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesEveryFileInOrder()
    {
        Installation inst;
        // The watch starts before the first run, so every creation in both folders is queued and
        // compared in order against kCreationOrder.
        Watch watch({inst.local(QString()), drivec::toLocal(QStringLiteral("C:\\WINDOWS\\system32"))});
        Log *log = inst.start();
        // The order is seen through inotify: without it the check would pass unseen.
        QVERIFY2(watch.ok(), "inotify is not available");
        QCOMPARE(watch.written(), kCreationOrder);

        QCOMPARE(M1.CheminDossier, QStringLiteral("C:\\Lamps"));
        // Param4LogStart.ini holds 52 default lines: 33 zeros, the customer name, three 255s and
        // 15 zeros. ConsignePW2.ini holds eight setpoints of 50 in the writer's number form, and
        // Histo.txt is created empty.
        QCOMPARE(bytesOf(inst.local("Param4LogStart.ini")),
                 times("0\r\n", 33) + "Quintavel\r\n" + times("255\r\n", 3) + times("0\r\n", 15));
        QCOMPARE(bytesOf(inst.local("ConsignePW2.ini")), times(" 50 \r\n", 8));
        QCOMPARE(bytesOf(inst.local("CocheSelect.ini")), QByteArray("1\r\n"));
        QCOMPARE(bytesOf(inst.local("Histo.txt")), QByteArray());
        // The password file comes from the one installed with the program: no password in the clear.
        const QByteArray name = bytesOf(drivec::toLocal(passwords::passwordFile()));
        QCOMPARE(name, passwords::defaultFile());
        QVERIFY(!name.toUpper().contains("TULIPCAP") && !name.toUpper().contains("MARBLED"));

        for (int le = 0; le < 8; ++le) {
            QCOMPARE(M1.ConsignePW[le], i16(50));
            // Each setpoint label shows ten times its setpoint, 50 as "500".
            QCOMPARE(log->Label15[le]->text(), QStringLiteral("500"));
        }
        // VScroll1 takes LE1's setpoint, as damagedSetpointsKeepWhatCanBeRead shows with 60.
        QCOMPARE(log->VScroll1->value(), 50);
        // Timer15, which restores the QTH button, is not started at a first start; Timer1's tick
        // ran once and stopped it, Timer62 is left running for the Connect/Disconnect button, and
        // List4 holds no message.
        QVERIFY(!log->Timer15.isActive());
        QVERIFY(!log->Timer1.isActive());
        QVERIFY(log->Timer62.isActive());
        QVERIFY(log->List4->count() == 0);
        // The settings window holds the defaults just written; CocheSelect.ini leaves Check2 alone.
        ParamLogicielVB *s = settings();
        QCOMPARE(s->Text2->text(), QStringLiteral("Quintavel"));
        QCOMPARE(M1.LESHTSurveille, u8(6));
        QVERIFY(!s->Check2->isChecked());
    }

    void settingsWindowLoadedBeforeTheStartUpTakesTheDefaults()
    {
        Installation inst;
        Log *log = forms().get<Log>();
        // The settings window exists before any file does; the tick must then fill that open
        // window with the defaults rather than leave it empty.
        settings(); // a main-window timer read a setting first: nothing to read yet
        QCOMPARE(settings()->Text2->text(), QString());
        log->Timer1_Timer();
        QCOMPARE(settings()->Text2->text(), QStringLiteral("Quintavel"));
        QCOMPARE(M1.LESHTSurveille, u8(6));
    }

    void systemFolderCreatedForThePasswordFile()
    {
        Installation inst;
        QVERIFY(QDir(drivec::toLocal(QStringLiteral("C:\\WINDOWS"))).removeRecursively());
        // With C:\WINDOWS gone, the start-up makes the system folder again before writing the
        // password file into it.
        inst.start();
        QCOMPARE(bytesOf(drivec::toLocal(passwords::passwordFile())), passwords::defaultFile());
    }

    void startStateAndMainWindow()
    {
        Installation inst;
        Log *log = inst.start();
        QCOMPARE(log->windowTitle(),
                 QStringLiteral("  Orbela Light Engine Control (RS232)        (PC version 1.98)"));
        // The version in the title is the one in M1.VersionLogiciel.
        QCOMPARE(M1.VersionLogiciel, QStringLiteral("1.98"));
        QCOMPARE(M1.ModeLogin, u8(1));
        QCOMPARE(M1.NumLESel, i16(1));
        QCOMPARE(M1.CompteStopAlarme, u8(20));
        // LE1 is selected from the start and the status line names it.
        QCOMPARE(log->Label66->text(), QStringLiteral("Selected LE = 1"));
        QVERIFY(log->mnuScroll->isChecked());
        QVERIFY(log->mnuFunctions->menuAction()->isVisible());
        QVERIFY(!M1.TexteCodeErreur[1].isEmpty());
        QVERIFY(!M1.NomIO[0].isEmpty());
        QVERIFY(!M1.ParamMinTexte[1].isEmpty());
        // Connect/Disconnect waits for Timer62.
        QVERIFY(!log->ActiveDesactiveRS232->isEnabled());
        QCOMPARE(log->ActiveDesactiveRS232->text(), QStringLiteral("Please Wait"));
        // Timer62's tick enables the button, renames it, colours it and stops its own timer, so it
        // runs once.
        log->Timer62_Timer();
        QVERIFY(log->ActiveDesactiveRS232->isEnabled());
        QCOMPARE(log->ActiveDesactiveRS232->text(), QStringLiteral("Connect/Disconnect"));
        QCOMPARE(backColor(log->ActiveDesactiveRS232), vbColor(0x4DFF6B));
        QVERIFY(!log->Timer62.isActive());
    }

    // At load the rest boxes have the window colour and the slider's value label "---"; the
    // start-up's setpoint step changes the label only when it moves the slider. The main window
    // stays out of the task bar.
    void loadLooks_data()
    {
        QTest::addColumn<QByteArray>("setpoints"); // ConsignePW2.ini before the start, none when empty
        // label3 is Label3's expected text after the start.
        QTest::addColumn<QString>("label3");
        QTest::newRow("first start") << QByteArray() << "---";
        // " 50 " puts the slider at its design value 50, so it does not move and Label3 keeps
        // "---".
        QTest::newRow("slider at its design value") << QByteArray(" 50 \r\n 70 \r\n") << "---";
        // " 73 " moves the slider, so Label3 shows 73 × 10, "730".
        QTest::newRow("slider moved") << QByteArray(" 73 \r\n 70 \r\n") << "730";
    }
    void loadLooks()
    {
        QFETCH(QByteArray, setpoints);
        QFETCH(QString, label3);
        Installation inst;
        if (!setpoints.isEmpty()) {
            // A first start writes every other file, so only ConsignePW2.ini differs at the second
            // start.
            inst.start();
            inst.put("ConsignePW2.ini", setpoints);
        }
        Log *log = inst.start();
        for (int i = 0; i < 8; ++i)
            QCOMPARE(backColor(log->Picture4[i]), kWindowColour);
        QCOMPARE(log->Label3->text(), label3);
        QCOMPARE(log->windowType(), Qt::Tool);
        QVERIFY(log->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void secondStartRewritesNothing()
    {
        Installation inst;
        // The first start writes the files; mid(2) skips the two image folders and Name.inc is
        // read from the system folder.
        inst.start();
        QMap<QString, QByteArray> before;
        for (const QString &name : kCreationOrder.mid(2))
            before[name] = name == QLatin1String("Name.inc") ? bytesOf(drivec::toLocal(passwords::passwordFile()))
                                                             : bytesOf(inst.local(name));
        // The watch is made after the first start, so it sees only the second one, which must
        // neither create nor write anything.
        Watch watch({inst.local(QString()), drivec::toLocal(QStringLiteral("C:\\WINDOWS\\system32"))});
        inst.start();
        QVERIFY2(watch.ok(), "inotify is not available");
        QCOMPARE(watch.written(), QStringList());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QByteArray now = it.key() == QLatin1String("Name.inc")
                                       ? bytesOf(drivec::toLocal(passwords::passwordFile()))
                                       : bytesOf(inst.local(it.key()));
            // Every file also keeps its exact bytes.
            QCOMPARE(now, it.value());
        }
    }

    void damagedFileUpToTypeFileIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // Each row damages one file read no later than TypeFile.ini: a line that is no number, too
        // few lines, or no line at all.
        QTest::newRow("setpoint no number") << "ConsignePW2.ini" << " 60 \r\n 70 \r\nabc\r\n" + times(" 80 \r\n", 5);
        QTest::newRow("setpoints short") << "ConsignePW2.ini" << QByteArray(" 60 \r\n 70 \r\n");
        QTest::newRow("settings short") << "Param4LogStart.ini" << times("1\r\n", 10);
        QTest::newRow("settings empty") << "Param4LogStart.ini" << QByteArray();
        // Its lines are kept as typed, so only a file cut short is damaged.
        QTest::newRow("LFC-3 cut short") << "Level.LFC3b.ini" << times("5x\r\n", 20);
        // One line where the window edges need more.
        QTest::newRow("window edges short") << "AdressesFenetresStart.ini" << QByteArray(" 15 \r\n");
        // "high" is no number, so the file is damaged.
        QTest::newRow("LFC alarm") << "ConsSliderLCF.ini" << QByteArray("high\r\n");
    }
    void damagedFileUpToTypeFileIsReported()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        Installation inst;
        // A first start writes all defaults; then the one file is replaced before the second start
        // reads it.
        inst.start();
        inst.put(name, content);
        Log *log = inst.start();
        // The start-up ran to its end, left the file as it was and said which file it was.
        QVERIFY(log->Timer62.isActive());
        QCOMPARE(bytesOf(inst.local(name)), content);
        QCOMPARE(log->List4->count(), 1);
        // The message carries the full drive-C path, not the local one.
        QCOMPARE(log->List4->item(0)->text(),
                 QStringLiteral("Damaged settings file, defaults used: C:\\Lamps\\") + name);
    }

    void damagedSetpointsKeepWhatCanBeRead()
    {
        Installation inst;
        inst.start();
        // The third line "abc" is the first bad one: the two setpoints before it are kept and LE3
        // to LE8 keep the default 50.
        inst.put("ConsignePW2.ini", " 60 \r\n 70 \r\nabc\r\n");
        Log *log = inst.start();
        QCOMPARE(M1.ConsignePW[0], i16(60));
        QCOMPARE(M1.ConsignePW[1], i16(70));
        QCOMPARE(M1.ConsignePW[2], i16(50));
        QCOMPARE(M1.ConsignePW[7], i16(50));
        // Labels and slider follow the kept values: 60 shows as "600", 50 as "500", and VScroll1
        // takes LE1's 60.
        QCOMPARE(log->Label15[0]->text(), QStringLiteral("600"));
        QCOMPARE(log->Label15[2]->text(), QStringLiteral("500"));
        QCOMPARE(log->VScroll1->value(), 60);
    }

    void shortSettingsFileUsesDefaultsForTheRest()
    {
        Installation inst;
        inst.start();
        // Three lines set the first three check boxes to 1, 0, 1; the later settings keep their
        // defaults, such as the customer name and 255 on VScroll[0].
        inst.put("Param4LogStart.ini", "1\r\n0\r\n1\r\n");
        inst.start();
        ParamLogicielVB *s = settings();
        QVERIFY(s->Check1[0]->isChecked());
        QVERIFY(!s->Check1[1]->isChecked());
        QVERIFY(s->Check1[2]->isChecked());
        QCOMPARE(s->Text2->text(), QStringLiteral("Quintavel"));
        QCOMPARE(s->VScroll[0]->value(), 255);
        QCOMPARE(M1.LESHTSurveille, u8(6));
    }

    void laterDamagedFileDoesNotStopTheStartUp()
    {
        Installation inst;
        inst.start();
        // Three later files are broken at once: a quote never closed, an empty CocheSelect.ini,
        // and Coefficients2.ini turned into a folder.
        inst.put("SHTConsigne.ini", "\"unterminated\r\n");
        inst.put("CocheSelect.ini", "");
        QFile::remove(inst.local("Coefficients2.ini"));
        // mkpath with "/x" makes Coefficients2.ini a folder holding a subfolder, which cannot be
        // opened as a file.
        QVERIFY(QDir().mkpath(inst.local("Coefficients2.ini/x"))); // a folder: cannot be written
        Log *log = inst.start();
        // The tick still ends, LE1 stays selected and the empty CocheSelect.ini leaves Check2
        // unchecked.
        QVERIFY(log->Timer62.isActive());
        QCOMPARE(log->Label66->text(), QStringLiteral("Selected LE = 1"));
        QVERIFY(!settings()->Check2->isChecked());
    }

    // The default files after TypeFile.ini, the password file and the image folders that a
    // read-only or full drive C: keeps from being written are told as the first eleven are.
    void laterDefaultsThatCannotBeWrittenAreTold_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only") << true;
        QTest::newRow("full") << false;
    }
    void laterDefaultsThatCannotBeWrittenAreTold()
    {
        QFETCH(bool, readOnly);
        Installation inst;
        inst.start();
        const QString system32 = drivec::toLocal(QStringLiteral("C:\\WINDOWS\\system32"));
        // later runs from CocheSelect.ini to the end of kCreationOrder, the files written after
        // TypeFile.ini, Name.inc among them.
        const QStringList later = kCreationOrder.mid(kCreationOrder.indexOf(QStringLiteral("CocheSelect.ini")));
        // Each is deleted, with the two image folders, so the next start must make them all again.
        for (const QString &name : later)
            QVERIFY(name == QLatin1String("Name.inc") ? QFile::remove(system32 + QStringLiteral("/Name.inc"))
                                                       : QFile::remove(inst.local(name)));
        for (const char *folder : {"Img", "Images_Traces"})
            QVERIFY(QDir(inst.local(QString::fromLatin1(folder))).removeRecursively());
        QStringList expected;
        // A read-only drive refuses both folders, reported first; on a full drive the folders are
        // still made and nothing is said about them.
        if (readOnly)
            expected << QStringLiteral("Folder cannot be created: C:\\Lamps\\Img")
                     << QStringLiteral("Folder cannot be created: C:\\Lamps\\Images_Traces");
        for (const QString &name : later) {
            // A full disk still takes an empty file.
            if (!readOnly && name == QLatin1String("Histo.txt"))
                continue;
            // Each message names the file by its drive-C path, Name.inc in the system folder and
            // the rest in C:\Lamps.
            expected << QStringLiteral("Settings file cannot be written: ") +
                            (name == QLatin1String("Name.inc") ? QStringLiteral("C:\\WINDOWS\\system32\\")
                                                               : QStringLiteral("C:\\Lamps\\")) +
                            name;
        }
        std::unique_ptr<ReadOnlyFolder> lamps, system;
        std::unique_ptr<DiskFull> full;
        if (readOnly) {
            lamps = std::make_unique<ReadOnlyFolder>(inst.local(QString()));
            system = std::make_unique<ReadOnlyFolder>(system32);
            // holds() checks that the read-only state took effect before the run relies on it.
            QVERIFY(lamps->holds());
        } else {
            full = std::make_unique<DiskFull>(0);
        }
        Log *log = inst.start();
        // The guards end right after the run, full first and lamps last, so the checks and the
        // clean-up work on a writable drive again.
        full.reset();
        system.reset();
        lamps.reset();
        QVERIFY(log->Timer62.isActive());
        QStringList told;
        for (int k = 0; k < log->List4->count(); ++k)
            told << log->List4->item(k)->text();
        QCOMPARE(told, expected);
    }

    void parameterTableFromParamSt_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QByteArray twenty, sixtyFour;
        for (int i = 1; i <= 20; ++i)
            twenty += QByteArray::number(i) + "\r\n";
        for (int i = 1; i <= 64; ++i)
            sixtyFour += QByteArray::number(i) + "\r\n";
        // With 20 lines the first label shows "1" and both the twentieth and the last show "20".
        QTest::newRow("20 lines") << twenty << true << "1" << "20";
        // With 64 lines the first label shows "33" and the last "64".
        QTest::newRow("64 lines") << sixtyFour << true << "33" << "64";
        // An empty ParamSt.ini sends no table: setParamLabels is never called.
        QTest::newRow("empty") << QByteArray() << false << "" << "";
    }
    void parameterTableFromParamSt()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loaded);
        QFETCH(QString, first);
        QFETCH(QString, last);
        Installation inst;
        inst.start();
        inst.put("ParamSt.ini", content);
        std::optional<std::array<QString, 32>> labels;
        // The hook is set after the first start, so only the second start's table is captured.
        startupHooks().setParamLabels = [&labels](const std::array<QString, 32> &l) { labels = l; };
        Log *log = inst.start();
        QVERIFY(log->Timer62.isActive());
        QCOMPARE(labels.has_value(), loaded);
        if (!loaded)
            return;
        QCOMPARE((*labels)[0], first);
        QCOMPARE((*labels)[31], last);
        // The twentieth-label check runs for the 20-line row only.
        if (content.count('\n') == 20)
            QCOMPARE((*labels)[19], QStringLiteral("20"));
    }

    void hooksOfLaterWindowsRunInOrder()
    {
        Installation inst;
        inst.start(); // the alarm windows' files exist from the second start on
        QStringList calls;
        StartupHooks &h = startupHooks();
        // Each hook records its name and, where it gets one, a value, so the list shows both the
        // order of calls and the defaults the first start wrote: "8" as the third LFC3 text,
        // Consigne 220, LFC slider 130 and SHT 40.
        h.TitreListeParam = [&] { calls << "TitreListeParam"; };
        h.clearParamLabel64 = [&] { calls << "Label64"; };
        h.loadSelectionStart = [&] { calls << "SelectionStart"; };
        h.setLevelLFC3 = [&](const std::array<QString, 6> &t) { calls << "LFC3 " + t[2]; };
        h.setStatusHalogen = [&](const startupfiles::StatusHalogenFile &) { calls << "Halogen"; };
        h.setConsigne = [&](int v) { calls << "Consigne " + QString::number(v); };
        h.setConsSliderLCF = [&](const startupfiles::ConsSliderLCFFile &f) { calls << "LFC " + QString::number(f.VScroll1[0]); };
        h.setParamLabels = [&](const std::array<QString, 32> &) { calls << "ParamSt"; };
        h.setSHTConsigne = [&](int v) { calls << "SHT " + QString::number(v); };
        h.setSHTPCStatusHal = [&](const startupfiles::SHTPCStatusHalFile &) { calls << "SHTPC"; };
        inst.start();
        QCOMPARE(calls, (QStringList{"TitreListeParam", "Label64", "SelectionStart", "LFC3 8",
                                     "Halogen", "Consigne 220", "LFC 130", "ParamSt", "SHT 40", "SHTPC"}));
    }

    void firstStartLoadsNoAlarmWindow()
    {
        Installation inst;
        QStringList calls;
        StartupHooks &h = startupHooks();
        h.setLevelLFC3 = [&](const std::array<QString, 6> &) { calls << "LFC3"; };
        h.setStatusHalogen = [&](const startupfiles::StatusHalogenFile &) { calls << "Halogen"; };
        h.setConsigne = [&](int) { calls << "Consigne"; };
        h.setConsSliderLCF = [&](const startupfiles::ConsSliderLCFFile &) { calls << "LFC"; };
        h.setSHTConsigne = [&](int) { calls << "SHT"; };
        h.setSHTPCStatusHal = [&](const startupfiles::SHTPCStatusHalFile &) { calls << "SHTPC"; };
        std::optional<std::array<QString, 32>> labels;
        h.setParamLabels = [&labels](const std::array<QString, 32> &l) { labels = l; };
        // None of these files existed before this tick, so no alarm-window hook is called;
        // setParamLabels still gets the default table, whose ninth label is "16".
        inst.start();
        QCOMPARE(calls, QStringList());
        // The default parameter table goes to the labels.
        QVERIFY(labels.has_value());
        QCOMPARE((*labels)[8], QStringLiteral("16"));
    }

    void qthButtonRestored_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("restored");
        QTest::newRow("on") << QByteArray("1\r\n") << true;
        QTest::newRow("off") << QByteArray("0\r\n") << false;
    }
    void qthButtonRestored()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, restored);
        Installation inst;
        Log *first = inst.start();
        QVERIFY(!first->Timer15.isActive()); // not present at a first start
        inst.put("StartHalogen.ini", content);
        Log *log = inst.start();
        // At the second start Timer15 is armed for 20 000 ms whether the saved value is 1 or 0.
        QVERIFY(log->Timer15.isActive());
        QCOMPARE(log->Timer15.interval(), 20000);
        // Its tick stops the timer and sets the button caption and M1.QTHActif from the saved
        // value.
        log->Timer15_Timer();
        QVERIFY(!log->Timer15.isActive());
        QCOMPARE(log->CommHalOperator->text(), restored ? QStringLiteral("QTH-Stop") : QStringLiteral("QTH-Start"));
        QCOMPARE(M1.QTHActif, u8(restored));
        // Only LE1 to LE6, indices 0 to 5, get their QTH command when restored; LE7 and LE8 stay
        // at 0.
        for (int le = 0; le < 8; ++le)
            QCOMPARE(M1.CdeQTH[le], u8(restored && le < 6));
    }

    void startPasswordLocksTheMenus()
    {
        Installation inst;
        inst.start();
        QByteArray file = bytesOf(inst.local("Param4LogStart.ini"));
        QList<QByteArray> lines = file.split('\n');
        lines[22] = "1\r"; // line 23
        inst.put("Param4LogStart.ini", lines.join('\n'));
        Log *log = inst.start();
        // With the start password on, each listed menu is disabled; a failure names the action by
        // its text.
        for (QAction *a : {log->mnuParameterVB, log->mnuParameters, log->mnuCodeError, log->mnuHalogen,
                           log->mnuTestMateriel, log->mnuVdesParam, log->mnuCoeff, log->mnuhisto})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(log->Picture6[0]->isHidden());
        QVERIFY(log->Picture6[1]->isHidden());
        QVERIFY(log->CopiePWSlider->isHidden());
        QVERIFY(log->Picture12->isHidden()); // the login panel comes with Timer2
        QVERIFY(!settings()->DemandeRedemarrage);
    }
};
ORBELA_TEST(StartupTest)

// What the start-up leaves on screen: each picture is checked where its colour is fixed,
// and saved as a PNG when ORBELA_SCREENSHOT_DIR names a folder (scripts/screenshot-startup).
class ScreenshotTest : public QObject {
    Q_OBJECT

    static QImage shot(QWidget *w, const char *name) { return screenshot::shot(w, QString::fromLatin1(name)); }

private slots:

    void mainWindowAfterFirstStart()
    {
        Installation inst;
        Log *log = inst.start();
        // The three ticks run directly, so the main window has its after-start look before the
        // shot.
        log->Timer8_Timer();
        log->Timer3_Timer();
        log->Timer62_Timer();
        const QImage img = shot(log, "startup-main.png");
        QCOMPARE(img.size(), log->size());
        // The point is given in twips inside the client area and mapped to window coordinates,
        // since the image covers the whole window.
        const QPoint p = log->client()->mapTo(log, twipsPoint(13000, 600));
        QCOMPARE(QColor(img.pixel(p)), vbColor(0xFFC0C0));
        log->hide();
    }

    void loginPanel()
    {
        Installation inst;
        inst.start();
        QByteArray file;
        {
            QFile f(inst.local("Param4LogStart.ini"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            file = f.readAll();
        }
        QList<QByteArray> lines = file.split('\n');
        lines[22] = "1\r";
        inst.put("Param4LogStart.ini", lines.join('\n'));
        Log *log = inst.start();
        // Timer2's tick brings up the login panel Picture12; a typed password fills Text1 for the
        // shot.
        log->Timer2_Timer();
        log->Text1->setText(QStringLiteral("secret"));
        const QImage img = shot(log, "startup-login.png");
        const QPoint p = log->Picture12->mapTo(log, twipsPoint(120, 3720));
        QCOMPARE(QColor(img.pixel(p)), vbColor(0x80FF80));
        log->hide();
    }

    void softwareSettingsWindow()
    {
        Installation inst;
        inst.start();
        ParamLogicielVB *s = settings();
        s->Check2->setChecked(true); // its longest caption
        s->Timer1_Timer();
        const QImage img = shot(s, "startup-settings.png");
        // This point is taken in the settings window's own coordinates, without mapping.
        QCOMPARE(QColor(img.pixel(twipsPoint(10500, 7900))), vbColor(0xFFC0C0));
        // The text colour preview: white, the default customer name's colour.
        QCOMPARE(QColor(img.pixel(s->Picture1->geometry().center())), QColor(Qt::white));
        s->hide();
    }

    void alarmBoxNoCommunication()
    {
        Installation inst;
        Log *log = inst.start();
        log->Timer8_Timer();
        // Only the shown box's label text and the image size are checked, no pixel.
        BoiteDialogue *box = raiseNoCommunication(log, 2);
        QVERIFY(box->isVisible());
        QCOMPARE(box->Label1->text(), QStringLiteral("No communication with machine"));
        const QImage img = shot(box, "startup-alarm.png");
        QCOMPARE(img.size(), box->size());
        box->hide();
    }
};
// Both test classes of this .cpp share the one moc include below.
ORBELA_TEST(ScreenshotTest)

#include "tst_startup.moc"
