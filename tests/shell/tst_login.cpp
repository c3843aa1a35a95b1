// Login and access levels: stored passwords, the login panel, validation by case, the
// hidden box, the level item and "Quitt".
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/secrethash.h"
#include "platform/twips.h"
#include "shell/log.h"
#include "shell/login.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "shell/startup.h"
#include "state/module1.h"
#include "loginanswer.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

namespace {

// A program after its start-up in C:\Lamps\Bin, with or without the start password.
struct Program {
    TestEnv env;
    QString oldDir = QDir::currentPath();
    int ended = 0;
    Log *log = nullptr;
    explicit Program(bool startPassword = true)
    {
        startupHooks() = {};
        loginHooks() = {};
        setEndProgram([this] { ++ended; });
        QDir().mkpath(drivec::toLocal(QStringLiteral("C:\\Lamps\\Bin")));
        QDir::setCurrent(drivec::toLocal(QStringLiteral("C:\\Lamps\\Bin")));
        start();
        if (startPassword) {
            QFile f(local("Param4LogStart.ini"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QList<QByteArray> lines = f.readAll().split('\n');
            f.close();
            lines[22] = "1\r";
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lines.join('\n'));
            f.close();
            start();
        }
    }
    ~Program()
    {
        QDir::setCurrent(oldDir);
        setEndProgram({});
        loginHooks() = {};
    }
    void start()
    {
        forms().destroyAll();
        resetModule1();
        log = forms().get<Log>();
        log->resize(twipsSize(13150, 10920));
        log->Timer1_Timer();
    }
    QString local(const char *name) const { return drivec::toLocal(QStringLiteral("C:\\Lamps\\") + QLatin1String(name)); }
    static QString nameInc() { return drivec::toLocal(passwords::passwordFile()); }
    static void writeNameInc(const QByteArray &content)
    {
        QFile f(nameInc());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // The panel as Timer2 shows it, then a password typed and validated.
    void login(const QString &password)
    {
        log->Timer2_Timer();
        log->Text1->setText(password);
        log->OkStart_Click();
        waitForTheLoginAnswer(log);
    }
};

} // namespace

class PasswordsTest : public QObject {
    Q_OBJECT
private slots:
    void installedDefaultsHoldTheFirstPasswordsHashed()
    {
        TestEnv env;
        const QByteArray def = passwords::defaultFile();
        QVERIFY(!def.isEmpty());
        QVERIFY(!def.toUpper().contains("TULIPCAP") && !def.toUpper().contains("MARBLED"));
        QVERIFY(passwords::ensurePasswordFile().created);
        const auto stored = passwords::read();
        QVERIFY(stored.has_value());
        // Derived slowly, at the cost written in each item.
        QVERIFY(stored->user.startsWith(QLatin1String("pbkdf2-sha256$600000$")));
        QVERIFY(stored->service.startsWith(QLatin1String("pbkdf2-sha256$600000$")));
        QVERIFY(secretMatches(QStringLiteral("tulipcap"), stored->user));
        QVERIFY(secretMatches(QStringLiteral("marbled"), stored->service));
        QVERIFY(!secretMatches(QStringLiteral("marbled"), stored->user));
        // A present file is never touched.
        Program::writeNameInc("\"a\"\r\n\"b\"\r\n");
        QVERIFY(passwords::ensurePasswordFile().present);
        QCOMPARE(passwords::read()->service, QStringLiteral("b"));
    }

    void unreadableFileGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("one line") << QByteArray("\"tulipcap\"\r\n") << true;
        QTest::newRow("empty") << QByteArray() << true;
    }
    void unreadableFileGivesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        TestEnv env;
        if (present) {
            QDir().mkpath(drivec::toLocal(QStringLiteral("C:\\WINDOWS\\system32")));
            Program::writeNameInc(content);
        }
        QVERIFY(!passwords::read().has_value());
    }
};
ORBELA_TEST(PasswordsTest)

class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void panelShownWithTheCustomerName()
    {
        Program p;
        Log *log = p.log;
        log->Timer2_Timer();
        QVERIFY(!log->Picture12->isHidden());
        QVERIFY(!log->Timer2.isActive());
        QVERIFY(log->Timer13.isActive());
        QCOMPARE(log->Label29->text(), QStringLiteral("Quintavel"));
        QCOMPARE(foreColor(log->Label29), QColor(Qt::white));
        QCOMPARE(backColor(log->Label29), QColor(Qt::black));
        QCOMPARE(log->Picture10->geometry(), QRect(0, 0, log->width(), twipsToPx(10920)));
        QVERIFY(!log->mnuFunctions->menuAction()->isVisible());
        QVERIFY(log->List4->isHidden() && log->List3->isHidden() && log->ActiveDesactiveRS232->isHidden());
        QVERIFY(log->Label26[0]->isHidden());
        // The password box hides what is typed and takes 30 characters at most.
        QCOMPARE(log->Text1->echoMode(), QLineEdit::Password);
        QCOMPARE(log->Text1->maxLength(), 30);
        QCOMPARE(log->OkStart->text(), QStringLiteral("Validation"));
        QCOMPARE(log->QuitteProg->text(), QStringLiteral("Quitt"));
        log->Timer13_Timer();
        QVERIFY(!log->Timer13.isActive());
    }

    void noPanelWithoutTheOption()
    {
        Program p(false);
        p.log->Timer2.start();
        p.log->Timer2_Timer();
        QVERIFY(p.log->Picture12->isHidden());
        QVERIFY(!p.log->Timer2.isActive());
        QCOMPARE(M1.ModeLogin, u8(1));
        p.log->mnuStartperatorMode_Click();
        QVERIFY(!p.log->Timer2.isActive());
    }

    void validation_data()
    {
        QTest::addColumn<QByteArray>("nameInc"); // empty: the installed one
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("coverShrunk");
        QTest::addColumn<QString>("levelItem");
        QTest::newRow("user") << QByteArray() << "tulipcap" << 0 << false << "Start in Service Mode";
        QTest::newRow("user in capitals") << QByteArray() << "TULIPCAP" << 0 << false << "Start in Service Mode";
        QTest::newRow("service") << QByteArray() << "Marbled" << 1 << true << "Start in User Mode";
        QTest::newRow("wrong") << QByteArray() << "tulip" << 2 << false << "Start in Mode (Password)";
        QTest::newRow("both equal: service wins")
            << QByteArray("\"same\"\r\n\"SAME\"\r\n") << "Same" << 1 << true << "Start in User Mode";
        QTest::newRow("older file in the clear")
            << QByteArray("\"tulipcap\"\r\n\"marbled\"\r\n") << "MARBLED" << 1 << true << "Start in User Mode";
        QTest::newRow("older hashed file")
            << QByteArray("\"sha256$c135e8c0342fd553020f274e06b19053$6c4756918083dcf0d49dbb3758b6e059d90a2695c41df0911079802cbefdb8b9\"\r\n"
                          "\"sha256$285576a39b275e4c5fb24e9bb0c45f19$2ad77095e66e307e29a997d3425ab2c1eba1c0135425118c07ae0552830529a0\"\r\n")
            << "Marbled" << 1 << true << "Start in User Mode";
        QTest::newRow("empty line, empty box") << QByteArray("\"\"\r\n\"marbled\"\r\n") << "" << 0 << false
                                               << "Start in Service Mode";
    }
    void validation()
    {
        QFETCH(QByteArray, nameInc);
        QFETCH(QString, typed);
        QFETCH(int, mode);
        QFETCH(bool, coverShrunk);
        QFETCH(QString, levelItem);
        Program p;
        if (!nameInc.isEmpty())
            Program::writeNameInc(nameInc);
        Log *log = p.log;
        p.login(typed);
        QCOMPARE(int(M1.ModeLogin), mode);
        QCOMPARE(log->mnuStartperatorMode->text(), levelItem);
        QVERIFY(p.env.dialogs.calls.isEmpty()); // a wrong password is not reported
        if (mode == 2) {
            QVERIFY(!log->Picture12->isHidden());
            QCOMPARE(log->Text1->text(), QString()); // emptied for the next try
            QVERIFY(!log->mnuFunctions->menuAction()->isVisible());
            // The next right one goes on as usual.
            log->Text1->setText(QStringLiteral("marbled"));
            log->OkStart_Click();
            waitForTheLoginAnswer(log);
            QCOMPARE(M1.ModeLogin, u8(1));
            return;
        }
        QVERIFY(log->Picture12->isHidden());
        QCOMPARE(log->Text1->text(), QString());
        QVERIFY(log->mnuFunctions->menuAction()->isVisible());
        QVERIFY(log->mnuStartperatorMode->isVisible());
        QCOMPARE(log->width(), twipsToPx(13150));
        QVERIFY(!log->ActiveDesactiveRS232->isHidden());
        QVERIFY(!log->List4->isHidden());
        QVERIFY(log->mnuParameterVB->isEnabled());
        QVERIFY(!log->mnuVdesParam->isEnabled());
        if (coverShrunk)
            QCOMPARE(log->Picture10->geometry(), twipsRect(15600, 240, 495, 495));
        else
            QCOMPARE(log->Picture10->geometry(), QRect(0, 0, twipsToPx(13150), twipsToPx(10920)));
        QCOMPARE(p.ended, 0);
    }

    void serviceLoginSavesTheSettingsAndGoesOn()
    {
        Program p;
        QFile coche(p.local("CocheSelect.ini"));
        QVERIFY(coche.open(QIODevice::ReadOnly));
        QCOMPARE(coche.readAll(), QByteArray("1\r\n")); // the first start's default
        coche.close();
        ParamLogicielVB *before = settings();
        before->Text2->setText(QStringLiteral("Changed"));
        QPointer<ParamLogicielVB> old(before);
        p.login(QStringLiteral("marbled"));
        QVERIFY(old.isNull()); // closed and loaded again
        QCOMPARE(settings()->Text2->text(), QStringLiteral("Changed"));
        QVERIFY(coche.open(QIODevice::ReadOnly));
        QCOMPARE(coche.readAll(), QByteArray(" 1 \r\n")); // rewritten by the closing step
        QCOMPARE(p.ended, 0);
        // No holder watched: the selector stays hidden.
        QVERIFY(p.log->Picture6[0]->isHidden());
        QCOMPARE(M1.AffTempSHT, u8(0));
    }

    void missingPasswordFileIsNoMatchAndSaidSo()
    {
        Program p;
        QVERIFY(QFile::remove(Program::nameInc()));
        p.login(QStringLiteral("marbled"));
        QCOMPARE(M1.ModeLogin, u8(2));
        QVERIFY(!p.log->Picture12->isHidden());
        QCOMPARE(p.env.dialogs.texts(), QStringList{QStringLiteral("The password file cannot be read!")});
        QVERIFY(!p.env.dialogs.calls[0].text.contains(QStringLiteral("marbled")));
    }

    void hiddenBoxWantsTheServicePassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("empty box") << "" << false;
        QTest::newRow("user password") << "tulipcap" << false;
        QTest::newRow("service password") << "MARBLED" << true;
    }
    void hiddenBoxWantsTheServicePassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        Program p;
        Log *log = p.log;
        // The QTH option ticked: its item stays shown while the main timers run during the
        // check, so its state is the login's.
        settings()->Check5->setChecked(true);
        log->Timer2_Timer();
        log->Text1->setText(typed);
        QTest::mouseClick(log->Picture14, Qt::LeftButton);
        waitForTheLoginAnswer(log);
        QCOMPARE(log->Picture12->isHidden(), opens);
        QCOMPARE(log->mnuParameterVB->isEnabled(), opens);
        QCOMPARE(log->mnuCodeError->isEnabled(), opens);
        QCOMPARE(log->mnuHalogen->isEnabled(), opens);
        QVERIFY(!log->mnuTestMateriel->isEnabled());
        QCOMPARE(M1.ModeLogin, u8(1)); // the start's value either way
        // The cover stays over the whole window; the Functions menu stays hidden.
        QCOMPARE(log->Picture10->width(), log->width());
        QVERIFY(!log->mnuFunctions->menuAction()->isVisible());
    }

    // After a User Mode login the start-password box is locked; the hidden box with the
    // Service Mode password unlocks it, any other text leaves it locked: in the settings
    // window open at the click, and in the one opened after it was closed.
    void hiddenBoxAfterAUserLoginUnlocksTheStartPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reopened");
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("service password") << "marbled" << false << true;
        QTest::newRow("user password") << "tulipcap" << false << false;
        QTest::newRow("empty box") << "" << false << false;
        QTest::newRow("service password, settings closed and opened") << "marbled" << true << true;
        QTest::newRow("user password, settings closed and opened") << "tulipcap" << true << false;
    }
    void hiddenBoxAfterAUserLoginUnlocksTheStartPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, reopened);
        QFETCH(bool, unlocks);
        Program p;
        p.login(QStringLiteral("tulipcap"));
        QCOMPARE(M1.ModeLogin, u8(0));
        QVERIFY(!settings()->Check18->isEnabled());
        p.log->mnuStartperatorMode->trigger();
        p.log->Timer2_Timer();
        p.log->Text1->setText(typed);
        QTest::mouseClick(p.log->Picture14, Qt::LeftButton);
        waitForTheLoginAnswer(p.log);
        QCOMPARE(M1.ModeLogin, u8(unlocks ? 1 : 0));
        QCOMPARE(settings()->Check18->isEnabled(), unlocks);
        if (reopened) {
            // Opened from its item, closed with its close box, opened again.
            p.log->mnuParameterVB->trigger();
            QPointer<ParamLogicielVB> shown = settings();
            QVERIFY(shown->isVisible());
            shown->close();
            QTRY_VERIFY(!shown);
            p.log->mnuParameterVB->trigger();
            QVERIFY(settings()->isVisible());
            QCOMPARE(settings()->Check18->isEnabled(), unlocks);
        }
    }

    void levelItemShowsThePanelAgain()
    {
        Program p;
        p.login(QStringLiteral("tulipcap"));
        QCOMPARE(M1.ModeLogin, u8(0));
        p.log->mnuStartperatorMode->trigger();
        QVERIFY(p.log->Timer2.isActive());
        p.log->Timer2_Timer();
        QVERIFY(!p.log->Picture12->isHidden());
    }

    // "Software Settings" opens at both levels, but in User Mode the start-password box cannot
    // be changed, also in a settings window loaded again; the Service Mode may change it.
    void userModeCannotSwitchOffTheStartPassword()
    {
        Program p;
        p.login(QStringLiteral("tulipcap"));
        QCOMPARE(M1.ModeLogin, u8(0));
        QVERIFY(p.log->mnuParameterVB->isEnabled());
        p.log->mnuParameterVB->trigger();
        ParamLogicielVB *s = settings();
        QVERIFY(s->isVisible());
        QVERIFY(s->Check18->isChecked());
        QTest::mouseClick(s->Check18, Qt::LeftButton);
        QVERIFY(s->Check18->isChecked());
        QVERIFY(!s->Check18->isEnabled());
        QVERIFY(s->Check1[0]->isEnabled()); // the rest of the window as before
        forms().unload<ParamLogicielVB>();
        QVERIFY(!settings()->Check18->isEnabled());

        p.log->mnuStartperatorMode->trigger();
        p.login(QStringLiteral("marbled"));
        QCOMPARE(M1.ModeLogin, u8(1));
        QVERIFY(settings()->Check18->isEnabled());
    }

    // A fresh install: a main-window timer loads the settings window before the start-up has
    // set the level. With no start password there is no login, and Software Settings can
    // switch it on.
    void freshInstallCanSwitchTheStartPasswordOn()
    {
        Program p(false);
        forms().destroyAll();
        resetModule1();
        p.log = forms().get<Log>();
        p.log->Timer56_Timer(); // reads a setting while ModeLogin is still 0
        QVERIFY(forms().isLoaded<ParamLogicielVB>());
        p.log->Timer1_Timer();
        p.log->mnuParameterVB->trigger();
        ParamLogicielVB *s = settings();
        QVERIFY(s->isVisible());
        QVERIFY(s->Check18->isEnabled());
        QTest::mouseClick(s->Check18, Qt::LeftButton);
        QVERIFY(s->Check18->isChecked());
        QVERIFY(s->DemandeRedemarrage);
        s->hide();
    }

    // A wrong password, sent by a click on "Validation" or by Enter: the box keeps the
    // focus, emptied, and the next try is typed at once.
    void wrongPasswordLeavesAnEmptyBoxWithTheFocus_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("Validation clicked") << true;
        QTest::newRow("Enter") << false;
    }
    void wrongPasswordLeavesAnEmptyBoxWithTheFocus()
    {
        QFETCH(bool, byClick);
        Program p;
        p.log->show();
        QVERIFY(QTest::qWaitForWindowActive(p.log));
        p.log->Timer2_Timer();
        p.log->Timer13_Timer();
        QCOMPARE(QApplication::focusWidget(), p.log->Text1);
        QTest::keyClicks(p.log->Text1, QStringLiteral("wrong"));
        if (byClick)
            QTest::mouseClick(p.log->OkStart, Qt::LeftButton);
        else
            QTest::keyClick(p.log->Text1, Qt::Key_Return);
        waitForTheLoginAnswer(p.log);
        QCOMPARE(M1.ModeLogin, u8(2));
        QVERIFY(p.log->Picture12->isVisible());
        QCOMPARE(QApplication::focusWidget(), p.log->Text1);
        QVERIFY(p.log->Text1->text().isEmpty());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("marbled"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        waitForTheLoginAnswer(p.log);
        QCOMPARE(M1.ModeLogin, u8(1));
        p.log->hide();
    }

    void quittEndsAtOnce()
    {
        Program p;
        QStringList closed;
        quitHooks().closers[QStringLiteral("SelectionStart")] = [&closed] { closed << "SelectionStart"; };
        p.log->Timer2_Timer();
        settings()->Text2->setText(QStringLiteral("Not saved"));
        p.log->QuitteProg->click();
        QCOMPARE(p.ended, 1);
        QVERIFY(closed.isEmpty());
        QVERIFY(p.env.dialogs.calls.isEmpty());
        QFile f(p.local("Param4LogStart.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("Not saved"));
        quitHooks() = {};
    }

    // The typed password is checked away from the event loop: until its answer the panel
    // takes no second validation, by Validation or the hidden box (here the right password
    // after a wrong one); "Quitt" still ends the program.
    void thePanelWaitsForItsCheck()
    {
        Program p;
        Log *log = p.log;
        log->Timer2_Timer();
        log->Text1->setText(QStringLiteral("wrong"));
        log->OkStart->click();
        QVERIFY(log->checkingPassword());
        log->Text1->setText(QStringLiteral("marbled"));
        log->OkStart->click();
        QTest::mouseClick(log->Picture14, Qt::LeftButton);
        log->QuitteProg->click();
        QCOMPARE(p.ended, 1);
        waitForTheLoginAnswer(log);
        QCOMPARE(M1.ModeLogin, u8(2));
        QVERIFY(!log->Picture12->isHidden());
        QVERIFY(log->Text1->text().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(!log->checkingPassword()); // no second check followed
    }

    // The main window destroyed while the password is checked: the answer reaches nothing.
    void aWindowGoneDuringTheCheckGetsNoAnswer_data()
    {
        QTest::addColumn<bool>("hiddenBox");
        QTest::newRow("Validation") << false;
        QTest::newRow("the hidden box") << true;
    }
    void aWindowGoneDuringTheCheckGetsNoAnswer()
    {
        QFETCH(bool, hiddenBox);
        Program p;
        p.log->Timer2_Timer();
        M1.ModeLogin = 2;
        p.log->Text1->setText(QStringLiteral("marbled"));
        if (hiddenBox)
            QTest::mouseClick(p.log->Picture14, Qt::LeftButton);
        else
            p.log->OkStart->click();
        QPointer<Log> gone = p.log;
        forms().destroyAll();
        QVERIFY(!gone);
        QTest::qWait(50);
        QCOMPARE(M1.ModeLogin, u8(2));
    }
};
ORBELA_TEST(LoginTest)

#include "tst_login.moc"
