// The warning after an operation: shown once the operation is over, never inside a step that
// lets events run (the datalogger's record step), which it would hold until its OK.
#include "platform/dialogs.h"
#include "testenv.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QTest>

#include <optional>

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void warningAfterAnOperationWaitsForTheStep_data()
    {
        QTest::addColumn<bool>("stepFirst");
        QTest::newRow("the step begins before the warning") << true;
        QTest::newRow("the step begins between the warning's scheduling and its showing") << false;
    }
    void warningAfterAnOperationWaitsForTheStep()
    {
        QFETCH(bool, stepFirst);
        TestEnv env;
        std::optional<Dialogs::Step> step;
        if (stepFirst)
            step.emplace();
        Dialogs::warnAfterOperation(QStringLiteral("COMx unactivated"), QStringLiteral(" Warning!"));
        if (!stepFirst)
            step.emplace();
        QCoreApplication::processEvents(); // the step lets events run
        QVERIFY(env.dialogs.calls.isEmpty());
        step.reset();
        QVERIFY(env.dialogs.calls.isEmpty()); // not inside the step's end either
        QCoreApplication::processEvents();
        QCOMPARE(env.dialogs.texts(), QStringList{QStringLiteral("COMx unactivated")});
        QCOMPARE(env.dialogs.calls[0].title, QStringLiteral(" Warning!"));
        QCoreApplication::processEvents();
        QCOMPARE(env.dialogs.calls.size(), 1);
    }
};
ORBELA_TEST(DialogsTest)

#include "tst_dialogs.moc"
