// The schedule window opens at its stored place on its first showing of a run, also by the
// roads that show it without its opening step.
#include "operatorclick.h"
#include "platform/twips.h"
#include "runnerrig.h"
#include "schedule/collective.h"
#include "schedule/operationduration.h"
#include "schedule/runmode.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "testmain.h"

#include <QTest>

class SchedulePlaceTest : public QObject {
    Q_OBJECT
private slots:
    void firstShowingAtTheStoredPlace_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("START of the all-engines run") << "START";
        QTest::newRow("Start All LE item") << "Start All LE";
        QTest::newRow("run-mode Stop item") << "Stop";
        QTest::newRow("run-mode normal item, its opening step later") << "normal";
    }
    void firstShowingAtTheStoredPlace()
    {
        QFETCH(QString, road);
        RunnerRig rig(QDateTime(QDate(2026, 7, 3), QTime(9, 30, 0)), [] { wireProgram(forms().get<Log>()); });
        Log *log = forms().get<Log>();
        log->Timer8_Timer();
        M1.GaucheFenetreStart = 1500;
        M1.HautFenetreStart = 1200;
        SelectionStart *w = forms().get<SelectionStart>();
        QVERIFY(!w->isVisible());
        if (road == QLatin1String("START")) {
            log->StartAllLE->click();
            OperationDuration *d = forms().get<OperationDuration>();
            d->Timer1_Timer();
            d->Text1->setText(QStringLiteral("1"));
            d->Text2->setText(QStringLiteral("00"));
            d->STARTLEOpDuration->click();
        } else if (road == QLatin1String("Start All LE")) {
            parClic([](const OperatorStart &start) { MListeStartAllLE_Click(start); });
        } else {
            M1.NumLESel = 2;
            MListeMode_Click(road == QLatin1String("Stop") ? 5 : 1);
        }
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The window's frame, as the opening step places it on the other roads.
        QCOMPARE(w->frameGeometry().topLeft(), twipsPoint(1500, 1200));
    }
};
ORBELA_TEST(SchedulePlaceTest)

#include "tst_scheduleplace.moc"
