// Power setpoints: the slider, "Single LE", "Set All LE", the "PWR in" header, the
// enabling rule; the setpoint file's own format.
#include "platform/colors.h"
#include "platform/drivec.h"
#include "runcontrol/runcontrol.h"
#include "runcontrol/runtexts.h"
#include "diskfull.h"
#include "runrig.h"
#include "state/module1.h"
#include "windows/colours.h"
#include "testmain.h"

#include <QFile>
#include <QTest>

namespace {
// The face a setpoint button shows once its value has been stored; the tests compare button
// backgrounds against it.
const QColor kGreen = vbColor(vb::Green);
// The face "Set All LE" goes back to when Timer55 fires, and keeps when its file cannot be
// written.
const QColor kPaleGrey = vbColor(0xE0E0E0);

// The "PWR in" column of the light-engine table.
QStringList colonne()
{
    QStringList out;
    // There are eight rows, one per LE, so the list always has eight entries; each cell shows ten
    // times the stored setpoint, as a file value of 60 shows "600".
    for (int j = 0; j < 8; ++j)
        out << mainView().cellText(j, RowCell::PowerIn);
    return out;
}
} // namespace

// Checks only the text form of the setpoint lines, with no rig.
class SetpointFileTest : public QObject {
    Q_OBJECT
private slots:
    void writtenInPrintForm()
    {
        // The eight values are in LE order, and the lines come out in the same order.
        const QStringList lines = runtexts::setpointLines({50, 30, 130, 50, 50, 50, 50, 7});
        // Each value gets one space on either side, whatever its number of digits: 130 becomes "
        // 130 " and 7 becomes " 7 ".
        QCOMPARE(lines, (QStringList{" 50 ", " 30 ", " 130 ", " 50 ", " 50 ", " 50 ", " 50 ", " 7 "}));
    }
};
ORBELA_TEST(SetpointFileTest)

class SetpointControlsTest : public QObject {
    Q_OBJECT
private slots:
    void sliderShowsTheValueAndClearsSingleLE()
    {
        RunRig rig;
        // The button is painted green first, so the test can see the slider's move clear it.
        setBackColor(rig.bouton(MainControl::SingleLE), kGreen);
        rig.curseur()->setValue(73);
        // The text is ten times the slider value: 73 gives "730".
        QCOMPARE(rig.etiquette(MainControl::PowerText)->text(), QStringLiteral("730"));
        QCOMPARE(backColor(rig.bouton(MainControl::SingleLE)), kButtonFace);
        // Setting the same value again is no change: the face stays.
        setBackColor(rig.bouton(MainControl::SingleLE), kGreen);
        rig.curseur()->setValue(73);
        QCOMPARE(backColor(rig.bouton(MainControl::SingleLE)), kGreen);
    }

    // "Single LE" stores the slider for the selected LE; the others keep what the file
    // holds, not what memory holds.
    void singleLE()
    {
        RunRig rig;
        // Each LE has its own value in the file (60 to 67), so every row can be traced.
        rig.writeFile("ConsignePW2.ini", {" 60 ", " 61 ", " 62 ", " 63 ", " 64 ", " 65 ", " 66 ", " 67 "});
        // Memory is filled with 99, so any value taken from memory rather than from the file would
        // show in the checks.
        M1.ConsignePW.fill(99);
        M1.ConsignePWEnvoi.fill(99);
        // The selection counts from 1: LE3 is index 2, which is why the third line and index 2
        // change below.
        M1.NumLESel = 3;
        rig.curseur()->setValue(40);
        rig.bouton(MainControl::SingleLE)->click();
        QCOMPARE(rig.fileLines("ConsignePW2.ini"),
                 (QStringList{" 60 ", " 61 ", " 40 ", " 63 ", " 64 ", " 65 ", " 66 ", " 67 "}));
        // The column is reloaded from the file, so the other LEs show their file values times ten,
        // not 990.
        QCOMPARE(colonne(), (QStringList{"600", "610", "400", "630", "640", "650", "660", "670"}));
        QCOMPARE(M1.ConsignePW[2], i16(40));
        QCOMPARE(M1.ConsignePW[0], i16(60));
        QCOMPARE(M1.ConsignePWEnvoi[2], u8(40));
        // Only the selected LE's sent value changes; index 0 keeps 99 even though its stored
        // setpoint was reloaded as 60.
        QCOMPARE(M1.ConsignePWEnvoi[0], u8(99));
        QCOMPARE(backColor(rig.bouton(MainControl::SingleLE)), kGreen);
    }

    void singleLEWithoutAFileWritesAWholeOne()
    {
        RunRig rig;
        // The file is removed so that the click has to create it; the path is the folder held in
        // CheminDossier plus the file name, made local.
        QFile::remove(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")));
        // LE8, the last one, is index 7.
        M1.NumLESel = 8;
        rig.curseur()->setValue(120);
        rig.rc->PWIndividuel_Click();
        // With no file, the seven other lines are written as 50 and only the selected line takes
        // the slider's 120.
        QCOMPARE(rig.fileLines("ConsignePW2.ini"),
                 (QStringList{" 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 120 "}));
    }

    void setAllLE()
    {
        RunRig rig;
        rig.curseur()->setValue(90);
        rig.bouton(MainControl::SetAllLE)->click();
        // Every line takes the slider value, whatever the file held before.
        QCOMPARE(rig.fileLines("ConsignePW2.ini"), QStringList(8, QStringLiteral(" 90 ")));
        QCOMPARE(colonne(), QStringList(8, QStringLiteral("900")));
        for (int m = 0; m < 8; ++m) {
            QCOMPARE(M1.ConsignePW[m], i16(90));
            QCOMPARE(M1.ConsignePWEnvoi[m], u8(90));
        }
        QCOMPARE(backColor(rig.bouton(MainControl::SetAllLE)), kGreen);
        // The click arms Timer55 for 1500 ms; calling its slot by hand below stands in for its
        // firing, which greys the face and stops the timer.
        QVERIFY(rig.rc->Timer55.isActive());
        QCOMPARE(rig.rc->Timer55.interval(), 1500);
        rig.rc->Timer55_Timer();
        QCOMPARE(backColor(rig.bouton(MainControl::SetAllLE)), kPaleGrey);
        QVERIFY(!rig.rc->Timer55.isActive());
    }

    // "Single LE", "Set All LE" and the QTH button change nothing while their file cannot be
    // written (no green, no value sent that the LE's next phase-5 entry would take back): the
    // failure is told once in the error list, and the buttons work again once the file can be
    // written.
    void readOnlyFolderChangesNothingAndTellsOnce()
    {
        RunRig rig;
        // Each LE has its own value, so the check after the read-only block can tell that the file
        // was not touched.
        const QStringList avant{" 60 ", " 61 ", " 62 ", " 63 ", " 64 ", " 65 ", " 66 ", " 67 "};
        rig.writeFile("ConsignePW2.ini", avant);
        // This gives the QTH button a file of its own, so its failure shows as a second error
        // line.
        rig.writeFile("StartHalogen.ini", {"0"});
        rig.rc->Label17_Click();
        // All sent values are 60 and the stored values are 60 + m; inside the block both must stay
        // exactly so.
        M1.ConsignePWEnvoi.fill(60);
        M1.NumLESel = 3;
        rig.settingsValues().activatedLE[0] = true;
        rig.curseur()->setValue(40);
        const QStringList columnBefore = colonne();
        // The count is taken before the block, so only the lines the block adds are compared.
        const int errorsBefore = int(rig.errorList().size());
        {
            ReadOnlyFolder readOnly(drivec::toLocal(M1.CheminDossier));
            // This confirms the folder really refuses writes; without it, the checks below could
            // pass with nothing having failed.
            QVERIFY(readOnly.holds());
            // There are five clicks over two files, and each file's failure still gives only one
            // error line.
            rig.bouton(MainControl::SingleLE)->click();
            rig.bouton(MainControl::SetAllLE)->click();
            rig.bouton(MainControl::SingleLE)->click();
            rig.bouton(MainControl::QthButton)->click();
            rig.bouton(MainControl::QthButton)->click();
            QCOMPARE(backColor(rig.bouton(MainControl::SingleLE)), kButtonFace);
            // "Set All LE" never turns green and never arms Timer55 while its write fails.
            QCOMPARE(backColor(rig.bouton(MainControl::SetAllLE)), kPaleGrey);
            QVERIFY(!rig.rc->Timer55.isActive());
            for (int m = 0; m < 8; ++m) {
                QCOMPARE(M1.ConsignePWEnvoi[m], u8(60));
                QCOMPARE(M1.ConsignePW[m], i16(60 + m));
            }
            QCOMPARE(colonne(), columnBefore);
            // There is one line per file, though ConsignePW2.ini failed three times.
            QCOMPARE(rig.errorList().mid(errorsBefore),
                     (QStringList{"Settings file cannot be written: C:\\Lamps\\ConsignePW2.ini",
                                  "Settings file cannot be written: C:\\Lamps\\StartHalogen.ini"}));
        }
        // The folder is writable again once readOnly leaves scope, and the file still holds its
        // lines from before.
        QCOMPARE(rig.fileLines("ConsignePW2.ini"), avant);
        rig.bouton(MainControl::SingleLE)->click();
        // The same click that failed now stores the value, turns the face green and sends 40.
        QCOMPARE(backColor(rig.bouton(MainControl::SingleLE)), kGreen);
        QCOMPARE(M1.ConsignePWEnvoi[2], u8(40));
        QCOMPARE(rig.fileLines("ConsignePW2.ini"),
                 (QStringList{" 60 ", " 61 ", " 40 ", " 63 ", " 64 ", " 65 ", " 66 ", " 67 "}));
        // Written once since, a new failure is told again.
        ReadOnlyFolder readOnly(drivec::toLocal(M1.CheminDossier));
        // A write has succeeded since the last failure, so this failure adds a third line: only a
        // success lets a failure be told again.
        rig.bouton(MainControl::SetAllLE)->click();
        QCOMPARE(rig.errorList().size(), errorsBefore + 3);
    }

    void headerReloadsTheColumnNotTheSentValues()
    {
        RunRig rig;
        // The sent values are set to 44, apart from every file value, so the check can tell which
        // values were reloaded.
        M1.ConsignePWEnvoi.fill(44);
        rig.writeFile("ConsignePW2.ini", {" 30 ", " 31 ", " 32 ", " 33 ", " 34 ", " 35 ", " 36 ", " 37 "});
        // Clicking the "PWR in" header reloads the stored setpoints and the column from the file
        // (37 for LE8), while the sent values keep 44.
        QTest::mouseClick(rig.etiquette(MainControl::PowerLabel), Qt::LeftButton);
        QCOMPARE(colonne(), (QStringList{"300", "310", "320", "330", "340", "350", "360", "370"}));
        QCOMPARE(M1.ConsignePW[7], i16(37));
        QCOMPARE(M1.ConsignePWEnvoi[7], u8(44));
    }

    // The setpoint reaches the controller only in phase 5, with the file's value first.
    void singleLEReachesTheRunningLE()
    {
        RunRig rig;
        const int j = 1;
        // Index 1 (LE2) holds 70 in the file, unlike the others.
        rig.writeFile("ConsignePW2.ini", {" 50 ", " 70 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 "});
        rig.linkLE(j, 5);
        // Linked in phase 5, the first reply already carries the file's 70 in byte 4.
        QCOMPARE(rig.derniereReponse(j).value(4), 70);
        // Selection 2 is index j = 1.
        M1.NumLESel = 2;
        // Timer47_Timer works out which controls are enabled; Single LE has to be enabled before
        // its click counts.
        rig.rc->Timer47_Timer();
        QVERIFY(rig.bouton(MainControl::SingleLE)->isEnabled());
        rig.curseur()->setValue(110);
        rig.rc->PWIndividuel_Click();
        rig.sendToProgram(j, RigFrame::etat(5));
        // The next phase-5 frame is answered with the new 110 in byte 4.
        QCOMPARE(rig.derniereReponse(j).value(4), 110);
    }

    void controlsFollowTheSelectedLEsFlag_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("flag set") << 4 << true;
        QTest::newRow("flag of another LE") << 5 << false;
        QTest::newRow("no selection") << 0 << false;
    }
    void controlsFollowTheSelectedLEsFlag()
    {
        QFETCH(int, selected);
        QFETCH(bool, enabled);
        RunRig rig;
        // This is LE4's own item: the diagonal entry for index 3.
        M1.ConsigneLue[3][3] = 1;
        M1.ConsigneLue[4][3] = 1; // not LE5's own item
        // Selecting 4 gives index 3, whose flag is set, so the controls are enabled; 5 gives index
        // 4, whose own entry [4][4] stays unset; 0 selects no LE.
        M1.NumLESel = i16(selected);
        rig.rc->Timer47_Timer();
        QCOMPARE(rig.curseur()->isEnabled(), enabled);
        QCOMPARE(rig.bouton(MainControl::SingleLE)->isEnabled(), enabled);
        QCOMPARE(rig.bouton(MainControl::SetAllLE)->isEnabled(), enabled);
    }
};
ORBELA_TEST(SetpointControlsTest)

#include "tst_setpoints.moc"
