// "Stop All LE" is taken while the program tells or checks something: a command's refusal
// stands, the login panel's password is being checked. LE1 runs; the stop gives it its 2 and
// writes its line, as at any other time.
#include "loginanswer.h"
#include "shownbox.h"
#include "shownprogram.h"
#include "testruncommand.h"
#include "waitedfor.h"

#include "maintenance/coefficients.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/testsmateriel.h"
#include "maintenance/valeurdesparam.h"
#include "platform/dialogs.h"
#include "platform/drivec.h"
#include "platform/operatorlock.h"
#include "platform/secrethash.h"
#include "files/datafolder.h"
#include "schedule/refcapteurlfc2.h"
#include "schedule/refleveltriglfc3.h"
#include "shell/login.h"
#include "shell/paramlogicielvb.h"
#include "testmain.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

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

// A command the operator gives that is refused while LE1 runs, and what the refusal keeps
// from happening.
struct Refused {
    std::function<void(Program &)> give;
    std::function<bool()> nothingDone;
};
} // namespace
Q_DECLARE_METATYPE(Refused)

namespace {
bool nothingOpened()
{
    return (!forms().isLoaded<TestsMateriel>() || !forms().get<TestsMateriel>()->isVisible()) &&
           (!forms().isLoaded<KorvaParameters>() || !forms().get<KorvaParameters>()->isVisible());
}
bool nothingRequested() { return M1.Requete == 0 && lesWaitedFor().isEmpty(); }

Refused menuItem(QAction *Log::*item)
{
    return {[item](Program &p) { (p.log->*item)->trigger(); }, nothingOpened};
}

// The parameter editor shown for an LE, a button of it pressed.
Refused editorButton(int le, QPushButton *KorvaParameters::*button, std::function<void(KorvaParameters *)> before = {})
{
    return {[=](Program &) {
                KorvaParameters *k = forms().get<KorvaParameters>();
                k->show();
                k->selectLE(le);
                if (before)
                    before(k);
                (k->*button)->click();
            },
            nothingRequested};
}

QByteArray bytesOf(const QString &name)
{
    QFile f(datafolder::localFile(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A window's store (Valide, or the close box that saves) given a value it refuses: its file
// (holding `content` first, when given) stays as it was.
Refused refusedValue(const QString &file, std::function<void()> give, const QByteArray &content = {})
{
    auto before = std::make_shared<QByteArray>();
    return {[=](Program &) {
                if (!content.isEmpty()) {
                    QFile f(datafolder::localFile(file));
                    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    f.write(content);
                }
                *before = bytesOf(file);
                give();
            },
            [=] { return bytesOf(file) == *before; }};
}
Refused lfc2Value(const QString &cal)
{
    return refusedValue(QStringLiteral("Level.LFC2b.ini"), [cal] {
        M1.LESelRef = 0;
        showRefCapteurLFC2();
        auto *f = forms().get<RefCapteurLFC2>();
        f->Text1->setText(cal);
        f->Valide->click();
    });
}
Refused lfc3H1(const QString &h1)
{
    return refusedValue(QStringLiteral("Level.LFC3b.ini"), [h1] {
        showRefLevelTrigLFC3();
        auto *f = forms().get<RefLevelTrigLFC3>();
        f->Text1->setText(h1);
        f->Valide->click();
    });
}
// The close box of a window that saves at its close, a text its file cannot hold typed.
template <class Window>
Refused refusedClose(const QString &file, std::function<QLineEdit *(Window *)> box, const QByteArray &content = {})
{
    return refusedValue(
        file,
        [box] {
            Window *w = forms().get<Window>();
            w->show();
            box(w)->setText(QStringLiteral("\u4E2D"));
            w->close();
        },
        content);
}
} // namespace

class StopsMeanwhileTest : public QObject {
    Q_OBJECT
private slots:
    // A command refused (a menu item while the selected LE is not at rest, a read or write
    // on a closed port or with a table it cannot send): its refusal shows with its own words,
    // and "Stop All LE" clicked while it stands stops LE1; OK closes it.
    void aRefusedItemHoldsNoStop_data()
    {
        QTest::addColumn<Refused>("command");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        const int critical = QMessageBox::Critical;
        const int warning = QMessageBox::Warning;
        QTest::newRow("Hardward Tests") << menuItem(&Log::mnuTestMateriel) << "Tests can be done when phase (0)! "
                                        << " Warning!" << critical;
        QTest::newRow("KORVA Parameters") << menuItem(&Log::mnuParameters) << "LE is not in phase 0 " << " Warning!"
                                          << critical;
        // LE1's port is the one open.
        for (int le = 2; le <= 8; ++le) {
            const QString closed = QStringLiteral("The Port Com%1 is not activated ! ").arg(le);
            QTest::addRow("Read Settings, LE%d", le)
                << editorButton(le, &KorvaParameters::ReadConfig) << closed << " Warning ! " << warning;
            QTest::addRow("Write Settings, LE%d", le)
                << editorButton(le, &KorvaParameters::WriteConfig) << closed << " Warning ! " << warning;
            QTest::addRow("Read LE%d", le) << Refused{[le](Program &) {
                                                         afficherValeurDesParam();
                                                         forms().get<ValeurDesParam>()->LireLP_Click(le);
                                                     },
                                                     nothingRequested}
                                           << closed << " Warning ! " << warning;
        }
        QTest::newRow("Write Settings, table of no LE")
            << editorButton(1, &KorvaParameters::WriteConfig)
            << "The table does not hold the settings of LE1: read them, load them or type them first. Nothing was "
               "sent to LE1."
            << " Warning!" << warning;
        QTest::newRow("Write Settings, a value above 255")
            << editorButton(1, &KorvaParameters::WriteConfig,
                            [](KorvaParameters *k) {
                                k->ParamDefault->click();
                                k->typeRow(23, QStringLiteral("300"));
                            })
            << "Parameter 23 (address 55) holds \"300\", which is not a value from 0 to 255. The settings were not "
               "sent to LE1."
            << " Warning!" << warning;
        QTest::newRow("LFC-2 CAL above 255") << lfc2Value(QStringLiteral("256")) << "0 to 255 or ---" << " Warning"
                                             << warning;
        QTest::newRow("LFC-3 H1 with a comma") << lfc3H1(QStringLiteral("1,5"))
                                               << "No comma in H1, H2 or the START and STOP times." << " Warning"
                                               << warning;
        QTest::newRow("LFC-3 H1 beyond the file's characters")
            << lfc3H1(QStringLiteral("\u4E2D"))
            << "H1, H2 and the START and STOP times hold characters that Level.LFC3b.ini cannot hold." << " Warning"
            << warning;
        QTest::newRow("Software settings closed, customer name")
            << refusedClose<ParamLogicielVB>(QStringLiteral("Param4LogStart.ini"),
                                           [](ParamLogicielVB *w) { return w->Text2; })
            << "The customer name holds characters that Param4LogStart.ini cannot hold. Nothing was saved."
            << "  Warning" << warning;
        QTest::newRow("Calibration factors closed, a factor")
            << refusedClose<Coefficients>(QStringLiteral("Coefficients2.ini"),
                                        [](Coefficients *w) {
                                            w->Timer1_Timer(); // its load step, before the typing
                                            return w->Text1[2];
                                        },
                                        QByteArray("1\r\n").repeated(120)) // whole: its load says nothing
            << "A calibration factor holds characters that Coefficients2.ini cannot hold. Nothing was saved."
            << " Warning!" << warning;
    }
    void aRefusedItemHoldsNoStop()
    {
        QFETCH(Refused, command);
        QFETCH(QString, refusal);
        QFETCH(QString, title);
        QFETCH(int, icon);
        Program p;
        RealBoxes real;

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
        command.give(p);
        QTRY_VERIFY(!hand.isActive());

        QCOMPARE(seen.title, title);
        QCOMPARE(int(seen.icon), icon);
        QVERIFY(seen.standing);
        QCOMPARE(seen.given, 2);
        QVERIFY(p.le1StopLogged());
        QTRY_VERIFY(!shownBox(refusal));
        QVERIFY(command.nothingDone());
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
