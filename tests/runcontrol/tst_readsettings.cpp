// The read-settings window, its rows, and the texts of the start routine.
#include "maintenance/valeurdesparam.h"
#include "platform/twips.h"
#include "runcontrol/runtexts.h"
#include "runrig.h"
#include "state/module1.h"
#include "testmain.h"

#include <QTest>

class StartRowTest : public QObject {
    Q_OBJECT
private slots:
    // A row is the parameter as two digits, three spaces, then the value. paramLineValue reads the
    // value back from the row, so both directions are checked on each row.
    void rowAndItsValue_data()
    {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("row");
        QTest::newRow("one digit") << 5 << 7 << "05   7";
        QTest::newRow("three digits") << 18 << 180 << "18   180";
        QTest::newRow("zero") << 0 << 0 << "00   0";
        QTest::newRow("parameter 31") << 31 << 255 << "31   255";
    }
    void rowAndItsValue()
    {
        QFETCH(int, parameter);
        QFETCH(int, value);
        QFETCH(QString, row);
        QCOMPARE(runtexts::startParamLine(parameter, value), row);
        QCOMPARE(runtexts::paramLineValue(row), value);
    }

    // In refresh rows the number is 32 plus the parameter, so 31 gives 63. The value is
    // right-aligned in six characters: "    15".
    void refreshRow() { QCOMPARE(ligneParamRafraichie(31, 15), QStringLiteral("63    15")); }
};
ORBELA_TEST(StartRowTest)

class ReadSettingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // At creation only Timer3 runs. A tick of Timer1 fills each column from its LE's ParamStamp
    // block.
    void refreshFillsEveryColumnFromTheBlocks()
    {
        RunRig rig;
        M1.ParamStamp[2][31] = 15;
        M1.ParamStamp[2][0] = 2;
        ValeurDesParam *w = forms().get<ValeurDesParam>();
        QVERIFY(!w->Timer1.isActive());
        QVERIFY(w->Timer3.isActive());
        w->Timer1_Timer();
        QCOMPARE(w->List[2]->count(), 32);
        // Rows run from parameter 31 down to 0: row 0 shows parameter 31 (63) and row 31 shows
        // parameter 0 (32). An empty block shows 0 values.
        QCOMPARE(w->List[2]->item(0)->text(), QStringLiteral("63    15"));
        QCOMPARE(w->List[2]->item(31)->text(), QStringLiteral("32     2"));
        QCOMPARE(w->List[0]->item(0)->text(), QStringLiteral("63     0"));
    }

    void columnsFollowTheActivatedLEs_data()
    {
        QTest::addColumn<QList<int>>("active");
        QTest::addColumn<QList<int>>("lefts"); // twips of each active column, in LE order
        // In these rows, LE1 to LE6 are packed left from 120 twips in 1080-twip steps. LE7 and LE8
        // stay at 6600 and 7680, which are 120 + 6 × 1080 and 120 + 7 × 1080.
        QTest::newRow("LE1, LE3, LE4") << QList<int>{0, 2, 3} << QList<int>{120, 1200, 2280};
        QTest::newRow("only LE7") << QList<int>{6} << QList<int>{6600};
        QTest::newRow("LE6 and LE8") << QList<int>{5, 7} << QList<int>{120, 7680};
    }
    void columnsFollowTheActivatedLEs()
    {
        QFETCH(QList<int>, active);
        QFETCH(QList<int>, lefts);
        RunRig rig;
        for (int j : active)
            rig.settingsValues().activatedLE[std::size_t(j)] = true;
        ValeurDesParam *w = forms().get<ValeurDesParam>();
        const int width = w->width();
        w->Timer3_Timer();
        for (int j = 0; j < 8; ++j) {
            const int at = int(active.indexOf(j));
            QCOMPARE(w->List[j]->isHidden(), at < 0);
            QCOMPARE(w->LireLP[j]->isHidden(), at < 0);
            if (at >= 0) {
                QCOMPARE(w->List[j]->x(), twipsToPx(lefts[at]));
                QCOMPARE(w->LireLP[j]->x(), twipsToPx(lefts[at]));
            }
        }
        // Hiding and moving columns leaves the window width unchanged as long as at least one LE
        // is active.
        QCOMPARE(w->width(), width);
    }

    // With no LE active, the window shrinks to 1355 twips, and it does not grow back when an LE is
    // activated later.
    void noActivatedLEShrinksTheWindowForGood()
    {
        RunRig rig;
        ValeurDesParam *w = forms().get<ValeurDesParam>();
        w->Timer3_Timer();
        QCOMPARE(w->width(), twipsToPx(1355));
        rig.settingsValues().activatedLE[1] = true;
        w->Timer3_Timer();
        QCOMPARE(w->width(), twipsToPx(1355));
    }

    // The read button works only with the LE's port open and the LE in phase 0. Running in phase 5
    // disables it again.
    void readButtonEnabledInPhaseZeroWithThePortOpen()
    {
        RunRig rig;
        rig.settingsValues().activatedLE[4] = true;
        ValeurDesParam *w = forms().get<ValeurDesParam>();
        w->Timer3_Timer();
        QVERIFY(!w->LireLP[4]->isEnabled());
        rig.lineOpen[4] = true;
        w->Timer3_Timer();
        QVERIFY(w->LireLP[4]->isEnabled());
        M1.PhaseLE[4] = 5;
        w->Timer3_Timer();
        QVERIFY(!w->LireLP[4]->isEnabled());
    }

    void readButtonWithThePortClosed()
    {
        RunRig rig;
        // LE index 1 is not activated, and its port is closed in the rig.
        forms().get<ValeurDesParam>()->LireLP[1]->click();
        QCoreApplication::processEvents(); // told after the click, aside
        QCOMPARE(rig.env->dialogs.texts(), QStringList{QStringLiteral("The Port Com2 is not activated ! ")});
        QCOMPARE(rig.env->dialogs.calls[0].title, QStringLiteral(" Warning ! "));
        QVERIFY(rig.env->dialogs.calls[0].aside);
        // The warning stops the request: Requete stays 0 while NumLESel is set to 1.
        QCOMPARE(M1.Requete, u8(0));
        QCOMPARE(M1.NumLESel, i16(1));
    }
};
ORBELA_TEST(ReadSettingsWindowTest)

#include "tst_readsettings.moc"
