// "Stop All LE" is taken while the program tells or checks something: a menu item's refusal
// stands, the login panel's password is being checked. LE1 runs; the stop gives it its 2 and
// writes its line, as at any other time.
#include "loginanswer.h"
#include "shownbox.h"
#include "shownprogram.h"
#include "testruncommand.h"

#include "maintenance/korvaparameters.h"
#include "maintenance/testsmateriel.h"
#include "platform/dialogs.h"
#include "platform/drivec.h"
#include "platform/operatorlock.h"
#include "platform/secrethash.h"
#include "shell/login.h"
#include "shell/paramlogicielvb.h"
#include "testmain.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {
// The whole program, its main window shown, LE1 running in phase 5 on its open line.
struct Program : ShownProgram {
    Program()
    {
        linkLE(0, 5);
        TestRunCommand::set(0, 1);
        M1.NumLESel = 1;
    }
    // The stop as the operator gives it: a click on the main window's button, through the
    // window system (where a modal box would hold it).
    void clickStopAll()
    {
        const QPoint at = log->StoptAllLE->mapTo(log, log->StoptAllLE->rect().center());
        QTest::mouseClick(log->windowHandle(), Qt::LeftButton, {}, at);
    }
    bool le1StopLogged() const { return histo().filter(QStringLiteral("LE1  Off LE ")).size() == 1; }
};

// The boxes as the program shows them, not as the test environment records them.
struct RealBoxes {
    RealBoxes() { Dialogs::install(nullptr); }
    ~RealBoxes()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(w))
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
} // namespace

class StopsMeanwhileTest : public QObject {
    Q_OBJECT
private slots:
    // A menu item refused because the selected LE is not at rest: its refusal shows with its
    // own words, and "Stop All LE" clicked while it stands stops LE1; OK closes it.
    void aRefusedItemHoldsNoStop_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("Hardware tests") << "Hardward Tests" << "Tests can be done when phase (0)! ";
        QTest::newRow("Parameters") << "KORVA Parameters" << "LE is not in phase 0 ";
    }
    void aRefusedItemHoldsNoStop()
    {
        QFETCH(QString, item);
        QFETCH(QString, refusal);
        Program p;
        RealBoxes real;
        QAction *action = item == QLatin1String("Hardward Tests") ? p.log->mnuTestMateriel : p.log->mnuParameters;
        QCOMPARE(action->text(), item);

        // The operator, once the refusal shows: "Stop All LE", then the refusal's OK.
        struct Seen {
            QString title;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            int given = -1;
            bool standing = false;
        } seen;
        QTimer hand;
        hand.setInterval(10);
        QObject::connect(&hand, &QTimer::timeout, [&] {
            QMessageBox *box = shownBox(refusal);
            if (!box)
                return;
            hand.stop();
            seen.title = box->windowTitle();
            seen.icon = box->icon();
            p.clickStopAll();
            seen.given = M1.CdeMarcheLE[0];
            seen.standing = box->isVisible();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        hand.start();
        action->trigger();
        QTRY_VERIFY(!hand.isActive());

        QCOMPARE(seen.title, QStringLiteral(" Warning!"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QVERIFY(seen.standing);
        QCOMPARE(seen.given, 2);
        QVERIFY(p.le1StopLogged());
        QTRY_VERIFY(!shownBox(refusal));
        // Refused: nothing opened.
        QVERIFY(!forms().isLoaded<TestsMateriel>() || !forms().get<TestsMateriel>()->isVisible());
        QVERIFY(!forms().isLoaded<KorvaParameters>() || !forms().get<KorvaParameters>()->isVisible());
    }

    // The passwords stored as installed (slow to check, on purpose): "Stop All LE" clicked
    // while the panel waits for the check of the Service password is taken then; the login
    // follows.
    void aLoginCheckHoldsNoStop()
    {
        Program p;
        {
            QVERIFY(drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32")));
            QFile f(drivec::toLocal(passwords::passwordFile()));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("\"" + hashSecret(QStringLiteral("user")).toLatin1() + "\"\r\n\"" +
                    hashSecret(QStringLiteral("service")).toLatin1() + "\"\r\n");
        }
        settings()->Check18->setChecked(true);
        settings()->DemandeRedemarrage = false;
        p.log->Timer2_Timer();
        QVERIFY(operatorlock::locked());

        struct {
            bool checking = false;
            int given = -1;
        } atTheStop;
        // Queued before the validation: an event loop that runs during the check takes it.
        QTimer::singleShot(0, [&] {
            atTheStop.checking = operatorlock::locked();
            p.clickStopAll();
            atTheStop.given = M1.CdeMarcheLE[0];
        });
        p.log->Text1->setText(QStringLiteral("service"));
        QTest::mouseClick(p.log->OkStart, Qt::LeftButton);
        waitForTheLoginAnswer(p.log);

        QVERIFY2(atTheStop.checking, "the stop waited for the password's check");
        QCOMPARE(atTheStop.given, 2);
        QVERIFY(p.le1StopLogged());
        QVERIFY(!operatorlock::locked());
        QCOMPARE(M1.ModeLogin, u8(1));
    }
};
ORBELA_TEST(StopsMeanwhileTest)

#include "tst_stopsmeanwhile.moc"
