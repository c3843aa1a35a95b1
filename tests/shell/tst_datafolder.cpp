/*
 * Tests how the data folder is found from where the current directory sits on a simulated drive
 * C:, and how paths, subfolders and file checks build on it. The folderRule table calls findFolder
 * directly with a list of top-level names and a current path. The other tests make real
 * directories at drivec::toLocal locations, change into one with InDirectory and store the found
 * folder in M1.CheminDossier. filePath, localFile, createSubFolders and dayStripImage read that
 * field afterwards. TestEnv is declared before InDirectory in each test, so the directory is
 * restored before the environment is destroyed.
 */
#include "platform/drivec.h"
#include "files/datafolder.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// Runs the test from another current directory and comes back.
class InDirectory {
public:
    // old_ is captured in the initializer list, before the directory changes, so the destructor
    // can return to it.
    explicit InDirectory(const QString &localPath) : old_(QDir::currentPath())
    {
        // The directory is created first because QDir::setCurrent fails on a path that does not
        // exist.
        QDir().mkpath(localPath);
        QDir::setCurrent(localPath);
    }
    ~InDirectory() { QDir::setCurrent(old_); }

private:
    QString old_;
};

// Turns a Windows-form path such as C:\Lamps into its real location under drivec's root, so tests
// can make on disk the places the code under test reasons about.
QString local(const char *windowsPath) { return drivec::toLocal(QString::fromLatin1(windowsPath)); }
} // namespace

class DataFolderTest : public QObject {
    Q_OBJECT
private slots:
    void folderRule_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("folder");
        // Each row gives the names at the top of C:, the Windows-form current directory and the
        // expected folder. Here "Lamps" begins "C:\Lamps\Bin" and "WINDOWS" does not, so the
        // result is "C:\Lamps".
        QTest::newRow("entry begins the current directory") << QStringList{"WINDOWS", "Lamps"} << "C:\\Lamps\\Bin"
                                                            << "C:\\Lamps";
        QTest::newRow("root of C: itself") << QStringList{"Lamps"} << "C:\\" << "";
        // The match is case-sensitive: "Lamps" does not match "lamps\bin".
        QTest::newRow("case differs") << QStringList{"Lamps"} << "C:\\lamps\\bin" << "";
        // When two names both begin the current path, the one listed later wins, as this row and
        // the next show.
        QTest::newRow("both match, Lamps listed last") << QStringList{"Lamp", "Lamps"} << "C:\\Lamps" << "C:\\Lamps";
        QTest::newRow("both match, Lamp listed last") << QStringList{"Lamps", "Lamp"} << "C:\\Lamps" << "C:\\Lamp";
        // The test is a plain text prefix with no check for a separator after the name, so "Lamp"
        // matches "Lamps\Bin".
        QTest::newRow("shorter name matches as a prefix") << QStringList{"Lamp"} << "C:\\Lamps\\Bin" << "C:\\Lamp";
        QTest::newRow("longer name does not") << QStringList{"LampsOld"} << "C:\\Lamps\\Bin" << "";
        QTest::newRow("file entries count too") << QStringList{"Lamps.txt"} << "C:\\Lamps.txt" << "C:\\Lamps.txt";
        // An empty current path stands for a directory outside drive C: and matches nothing.
        QTest::newRow("outside drive C:") << QStringList{"Lamps"} << "" << "";
        QTest::newRow("no entries") << QStringList{} << "C:\\Lamps" << "";
    }
    void folderRule()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, current);
        QFETCH(QString, folder);
        QCOMPARE(datafolder::findFolder(entries, current), folder);
    }

    void runningFromASubFolderFindsTheTopFolder()
    {
        TestEnv env;
        InDirectory cd(local("C:\\Lamps\\Bin"));
        // WINDOWS is made so the listing of C: holds two names, and only Lamps begins the current
        // directory.
        QDir().mkpath(local("C:\\WINDOWS"));
        // The result is stored in M1.CheminDossier because filePath and localFile read the folder
        // from there.
        M1.CheminDossier = datafolder::findDataFolder();
        QCOMPARE(M1.CheminDossier, QStringLiteral("C:\\Lamps"));
        // filePath gives the Windows form and localFile the real path under drivec::root(), both
        // built from the same folder.
        QCOMPARE(datafolder::filePath(QStringLiteral("Param4LogStart.ini")), QStringLiteral("C:\\Lamps\\Param4LogStart.ini"));
        QCOMPARE(datafolder::localFile(QStringLiteral("Param4LogStart.ini")), drivec::root() + "/Lamps/Param4LogStart.ini");
    }

    void rootOfDriveCGivesEmptyFolderAndRootPaths()
    {
        TestEnv env;
        QDir().mkpath(local("C:\\Lamps"));
        InDirectory cd(drivec::root());
        M1.CheminDossier = datafolder::findDataFolder();
        QCOMPARE(M1.CheminDossier, QString());
        // With an empty folder, filePath still joins with a backslash, which gives a path from the
        // root of C:.
        QCOMPARE(datafolder::filePath(QStringLiteral("Param4LogStart.ini")), QStringLiteral("\\Param4LogStart.ini"));
        QCOMPARE(datafolder::localFile(QStringLiteral("Param4LogStart.ini")), drivec::root() + "/Param4LogStart.ini");
    }

    void outsideDriveCOrInHiddenFolderMatchesNothing()
    {
        TestEnv env;
        {
            InDirectory cd(env.dataHome() + "/elsewhere");
            QCOMPARE(datafolder::findDataFolder(), QString());
        }
        InDirectory cd(local("C:\\.Lamps\\Bin")); // hidden entries are not listed
        QCOMPARE(datafolder::findDataFolder(), QString());
    }

    void createsSubFoldersOnce()
    {
        TestEnv env;
        QDir().mkpath(local("C:\\Lamps"));
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        // An empty result means nothing failed. The second call returns empty too when both
        // folders already exist.
        QVERIFY(datafolder::createSubFolders().isEmpty());
        QVERIFY(QFileInfo(local("C:\\Lamps\\Img")).isDir());
        QVERIFY(QFileInfo(local("C:\\Lamps\\Images_Traces")).isDir());
        QVERIFY(datafolder::createSubFolders().isEmpty()); // already there: nothing to do
    }

    void fileOfTheSubFolderNameCountsAsThere()
    {
        TestEnv env;
        QDir().mkpath(local("C:\\Lamps"));
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        QFile f(local("C:\\Lamps\\Img"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A plain file named Img counts as present. createSubFolder reports success and leaves the
        // file as it is.
        QVERIFY(datafolder::createSubFolder(QStringLiteral("Img")));
        QVERIFY(QFileInfo(local("C:\\Lamps\\Img")).isFile());
    }

    void presentMeansAFileAtThatPath()
    {
        TestEnv env;
        QDir().mkpath(local("C:\\Lamps\\Folder.ini"));
        // isPresent is true only for a file; a directory at the path gives false, and so does a
        // name differing only in case.
        QVERIFY(!datafolder::isPresent(QStringLiteral("C:\\Lamps\\Folder.ini")));
        QVERIFY(!datafolder::isPresent(QStringLiteral("C:\\Lamps\\None.ini")));
        QFile f(local("C:\\Lamps\\File.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(datafolder::isPresent(QStringLiteral("C:\\Lamps\\File.ini")));
        QVERIFY(!datafolder::isPresent(QStringLiteral("C:\\Lamps\\file.ini")));
    }

    void dayStripNamesHoldNoSeparator()
    {
        TestEnv env;
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        // A date with slashes is rewritten as dd.MM.yyyy. The suffix is the index plus two in two
        // digits: 0 gives 02 and 7 gives 09.
        QCOMPARE(datafolder::dayStripImage(QStringLiteral("3/7/2026"), 0),
                 QStringLiteral("C:\\Lamps\\Images_Traces\\03.07.2026_02.bmp"));
        QCOMPARE(datafolder::dayStripImage(QStringLiteral("03.07.2026"), 7),
                 QStringLiteral("C:\\Lamps\\Images_Traces\\03.07.2026_09.bmp"));
        // A date taken from a name is never read again in the system's form.
        QCOMPARE(datafolder::dayStripImageOfFileDate(QStringLiteral("02.01.2027"), 1),
                 QStringLiteral("C:\\Lamps\\Images_Traces\\02.01.2027_03.bmp"));
        // Slashes and backslashes are only dropped, not parsed: "..\02/01.2027" becomes
        // "..0201.2027".
        QCOMPARE(datafolder::dayStripImageOfFileDate(QStringLiteral("..\\02/01.2027"), 1),
                 QStringLiteral("C:\\Lamps\\Images_Traces\\..0201.2027_03.bmp"));
    }
};
ORBELA_TEST(DataFolderTest)
#include "tst_datafolder.moc"
