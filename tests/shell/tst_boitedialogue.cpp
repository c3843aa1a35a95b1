// The alarm box: texts by caller, blinking frame, OK.
#include "platform/colors.h"
#include "windows/boitedialogue.h"
#include "shell/log.h"
#include "windows/loghooks.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QTest>

class BoiteDialogueTest : public QObject {
    Q_OBJECT
private slots:
    // logHooks is global, and tests store lambdas in it that capture locals by reference. Clearing
    // it before and after each test keeps those lambdas from outliving their frame.
    void init() { logHooks() = {}; }
    void cleanup() { logHooks() = {}; }

    void design()
    {
        TestEnv env;
        auto *box = forms().get<BoiteDialogue>();
        QCOMPARE(box->windowTitle(), QStringLiteral(" Warning !"));
        QCOMPARE(box->Label1->text(), QStringLiteral("Label1"));
        QCOMPARE(box->Label2->text(), QStringLiteral("Label2"));
        QCOMPARE(box->Label3->text(), QStringLiteral("Label3"));
        QCOMPARE(foreColor(box->Label1), vbColor(vb::Red));
        QCOMPARE(box->OkValide->text(), QStringLiteral("OK"));
        QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!box->isVisible());
    }

    // AffAlarm shows the box. Label3 takes the time from the test clock rather than
    // M1.HeureDuJour, and Label2 keeps what the caller put there.
    void alarmTexts()
    {
        TestEnv env;
        M1.HeureDuJour = QStringLiteral("01:00:00"); // not what the box shows
        forms().get<BoiteDialogue>()->Label2->setText(QStringLiteral("LE3 SHT (KORVA and PC)"));
        AffAlarm();
        auto *box = forms().get<BoiteDialogue>();
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral(" Warning !"));
        QCOMPARE(box->Label1->text(), QStringLiteral("Alarm"));
        QCOMPARE(box->Label2->text(), QStringLiteral("LE3 SHT (KORVA and PC)"));
        QCOMPARE(box->Label3->text(), QStringLiteral("14:05:09 / ") + env.clock.dateText());

        // A second alarm: the same box, the texts of the second.
        env.clock.advanceSecs(3);
        box->Label2->setText(QStringLiteral("LE5 LFC"));
        AffAlarm();
        QCOMPARE(forms().get<BoiteDialogue>(), box);
        QCOMPARE(box->Label2->text(), QStringLiteral("LE5 LFC"));
        QCOMPARE(box->Label3->text(), QStringLiteral("14:05:12 / ") + env.clock.dateText());
    }

    // The hooks run only when AffAlarm loads the box. A second call on the loaded box runs
    // neither, and after an unload the next call runs both again.
    void loadClosesEntryAndHidesParameters()
    {
        TestEnv env;
        int closed = 0, hidden = 0;
        logHooks().closeSaisie = [&] { ++closed; };
        logHooks().hideKorvaParameters = [&] { ++hidden; };
        AffAlarm();
        AffAlarm();
        QCOMPARE(closed, 1);
        QCOMPARE(hidden, 1);
        forms().unload<BoiteDialogue>();
        AffAlarm();
        QCOMPARE(closed, 2);
        QCOMPARE(hidden, 2);
    }

    // Only one timer runs at a time. At load Line1 is black and Timer1 runs; its tick turns the
    // four lines red and hands over to Timer2, whose tick turns them grey and hands back.
    void frameBlinks()
    {
        TestEnv env;
        auto *box = forms().get<BoiteDialogue>();
        QCOMPARE(backColor(box->Line1), QColor(Qt::black));
        QVERIFY(box->Timer1.isActive());
        QVERIFY(!box->Timer2.isActive());
        box->Timer1_Timer();
        for (QWidget *l : {box->Line1, box->Line2, box->Line3, box->Line4})
            QCOMPARE(backColor(l), vbColor(vb::Red));
        QVERIFY(!box->Timer1.isActive());
        QVERIFY(box->Timer2.isActive());
        box->Timer2_Timer();
        QCOMPARE(backColor(box->Line3), vbColor(vb::Grey));
        QVERIFY(box->Timer1.isActive());
        QVERIFY(!box->Timer2.isActive());
    }

    // When Label1 holds the no-communication text, OK clears the count and the flag of all eight
    // LEs.
    void okOnNoCommunicationRestartsAllCounts()
    {
        TestEnv env;
        for (int i = 0; i < 8; ++i) {
            M1.CompteSansComm[i] = 25;
            M1.SansCommSignale[i] = 1;
        }
        auto *box = forms().get<BoiteDialogue>();
        box->Label1->setText(QStringLiteral("No communication with machine"));
        box->OkValide_Click();
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(M1.CompteSansComm[i], u8(0));
            QCOMPARE(M1.SansCommSignale[i], u8(0));
        }
    }

    // After an ordinary alarm, OK leaves the counts as they were.
    void okOnAlarmLeavesCounts()
    {
        TestEnv env;
        M1.CompteSansComm[7] = 25;
        M1.SansCommSignale[7] = 1;
        AffAlarm();
        forms().get<BoiteDialogue>()->OkValide_Click();
        QCOMPARE(M1.CompteSansComm[7], u8(25));
        QCOMPARE(M1.SansCommSignale[7], u8(1));
    }

    void okClosesTheBox()
    {
        TestEnv env;
        AffAlarm();
        auto *box = forms().get<BoiteDialogue>();
        QTest::mouseClick(box->OkValide, Qt::LeftButton);
        QVERIFY(!box->isVisible());
        // The unload is checked only after queued events have run.
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<BoiteDialogue>());
    }

    // An alarm raised after OK, before events run, keeps the box loaded and shown.
    void alarmRightAfterOkKeepsTheBox()
    {
        TestEnv env;
        AffAlarm();
        QTest::mouseClick(forms().get<BoiteDialogue>()->OkValide, Qt::LeftButton);
        AffAlarm();
        QCoreApplication::processEvents();
        QVERIFY(forms().isLoaded<BoiteDialogue>());
        QVERIFY(forms().get<BoiteDialogue>()->isVisible());
    }
};
ORBELA_TEST(BoiteDialogueTest)
#include "tst_boitedialogue.moc"
