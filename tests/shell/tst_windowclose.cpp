// The window manager's close request (Alt+F4, or a close box it draws on its own) on every
// window of the program: each answers it as its own close does, and nothing set goes without
// a word. And the lock of the login panel: while it waits for a password, no window starts,
// arms or sets anything, and the stops still stop.
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "files/activitylog.h"
#include "files/datafolder.h"
#include "platform/colors.h"
#include "records/datalog2.h"
#include "platform/drivec.h"
#include "shownprogram.h"
#include "schedule/operationduration.h"
#include "schedule/refcapteurlfc2.h"
#include "schedule/runmode.h"
#include "shell/configurationrs232.h"
#include "shell/log.h"
#include "shell/login.h"
#include "shell/paramlogicielvb.h"
#include "shell/wiring.h"
#include "windows/boitedialogue.h"
#include "windows/colours.h"
#include "windows/fenquestion.h"
#include "windows/windowplace.h"
#include "testmain.h"

#include <QFile>
#include <QTest>
#include <QWindow>

namespace {
using Program = ShownProgram;

QByteArray contents(const QString &name)
{
    QFile f(datafolder::localFile(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// As the window manager asks it: through the native window, a spontaneous close event.
void askToClose(QWidget *w)
{
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->windowHandle()->close();
    QCoreApplication::processEvents(); // what the close queued (an unload) runs
}
} // namespace

class WindowCloseTest : public QObject {
    Q_OBJECT
private slots:
    void closeRequest_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("staysShown");
        QTest::addColumn<QString>("saved"); // the file its own close writes
        QTest::addColumn<QString>("told");  // what the operator is told, if anything
        QTest::addColumn<QString>("kept");  // a file its own close leaves as it was
        QTest::newRow("main window: refused") << "Log" << true << "" << "" << "";
        QTest::newRow("schedule window: its closing step") << "SelectionStart" << false
                                                            << "AdressesFenetresStart.ini" << "" << "";
        QTest::newRow("Operation duration for all LEs: CANCEL") << "OperationDuration" << false << "" << "" << "";
        QTest::newRow("QTH window, a channel ticked: Quit saves") << "Halogen" << false << "StatusHalogen.ini" << "" << "";
        QTest::newRow("SHT window, a new reference: Quit saves") << "SHTPC" << false << "SHTConsigne.ini" << "" << "";
        QTest::newRow("LFC window, a new limit: Quit saves") << "ControlLfcAlarm" << false << "ConsSliderLCF.ini"
                                                             << "" << "";
        QTest::newRow("LFC-2 reference: Cancel") << "RefCapteurLFC2" << false << "" << "" << "";
        QTest::newRow("alarm box: OK") << "BoiteDialogue" << false << "" << "" << "";
        QTest::newRow("port window, a port changed: dropped, and told")
            << "ConfigurationRS232" << false << ""
            << "The port table was not saved: the ports stay as they were." << "";
        QTest::newRow("port window unchanged: nothing to tell") << "ConfigurationRS232 unchanged" << false << "" << "" << "";
        QTest::newRow("datalogger recording LE1 and LE3: off, and told")
            << "Datalog2" << false << ""
            << "The datalogger stopped recording LE1, LE3 until each is activated again." << "";
        QTest::newRow("the log's delete question: answers No") << "FenQuestion" << false << "" << ""
                                                                << "Histo.txt";
    }
    void closeRequest()
    {
        QFETCH(QString, window);
        QFETCH(bool, staysShown);
        QFETCH(QString, saved);
        QFETCH(QString, told);
        QFETCH(QString, kept);
        Program p;
        const QByteArray before = saved.isEmpty() ? QByteArray() : contents(saved);
        QPointer<QWidget> w;
        if (window == QLatin1String("Log")) {
            w = p.log;
        } else if (window == QLatin1String("SelectionStart")) {
            w = forms().get<SelectionStart>();
            w->show();
        } else if (window == QLatin1String("OperationDuration")) {
            p.log->StartAllLE->click();
            QVERIFY(!p.log->StartAllLE->isEnabled());
            w = forms().get<OperationDuration>();
        } else if (window == QLatin1String("Halogen")) {
            auto *h = forms().get<Halogen>();
            h->Check1[2]->setChecked(!h->Check1[2]->isChecked());
            w = h;
        } else if (window == QLatin1String("SHTPC")) {
            auto *s = forms().get<SHTPC>();
            s->VScroll1[0]->setValue(s->VScroll1[0]->value() == 77 ? 78 : 77);
            w = s;
        } else if (window == QLatin1String("ControlLfcAlarm")) {
            auto *c = forms().get<ControlLfcAlarm>();
            c->VScroll1[1]->setValue(c->VScroll1[1]->value() == 44 ? 45 : 44);
            w = c;
        } else if (window == QLatin1String("RefCapteurLFC2")) {
            w = forms().get<RefCapteurLFC2>();
        } else if (window == QLatin1String("BoiteDialogue")) {
            w = forms().get<BoiteDialogue>();
        } else if (window == QLatin1String("Datalog2")) {
            auto *d = forms().get<Datalog2>();
            d->DatalogActif[0] = d->DatalogActif[2] = 1;
            w = d;
        } else if (window == QLatin1String("FenQuestion")) {
            QVERIFY(ajouterLigneHisto(QStringLiteral("LE1  Starting LE ")));
            auto *q = forms().get<FenQuestion>();
            q->Label1->setText(kQuestionEffacer);
            w = q;
        } else if (window.startsWith(QLatin1String("ConfigurationRS232"))) {
            auto *c = forms().get<ConfigurationRS232>();
            if (!window.endsWith(QLatin1String("unchanged")))
                c->Check1[5]->setChecked(!c->Check1[5]->isChecked());
            w = c;
        }
        QVERIFY(w);
        w->show();
        const qsizetype toldBefore = p.env->dialogs.calls.size();
        const QByteArray keptBefore = kept.isEmpty() ? QByteArray() : contents(kept);
        askToClose(w);

        QCOMPARE(w && w->isVisible(), staysShown);
        if (!saved.isEmpty())
            QVERIFY2(contents(saved) != before, qPrintable(saved + QStringLiteral(" was not saved")));
        if (!kept.isEmpty())
            QVERIFY2(!keptBefore.isEmpty() && contents(kept) == keptBefore, qPrintable(kept + QStringLiteral(" changed")));
        const QStringList texts = p.env->dialogs.texts().mid(toldBefore);
        QCOMPARE(texts, told.isEmpty() ? QStringList() : QStringList{told});
        // No control stays disabled by a close.
        QVERIFY(p.log->StartAllLE->isEnabled());
        QVERIFY(p.log->StoptAllLE->isEnabled());
    }

    // The login panel waits: from the schedule window, the main window's button and menu and
    // the run-mode menu nothing starts, arms or changes; its Cancel and the stops go through;
    // a window that sets things hides and comes back, as it was, with the Service Mode, by its
    // password or the hidden box, also when it was shown again as the login came; a user's
    // login leaves it hidden. Either login ends the lock: a start goes through again.
    void lockedWhileTheLoginPanelWaits_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("hiddenBox");
        QTest::addColumn<bool>("shownAsTheLoginComes");
        QTest::addColumn<bool>("back");
        QTest::newRow("the Service password") << "service" << false << false << true;
        QTest::newRow("the Service password in the hidden box") << "service" << true << false << true;
        QTest::newRow("the Service password as the window shows again") << "service" << false << true << true;
        QTest::newRow("the user's password") << "user" << false << false << false;
    }
    void lockedWhileTheLoginPanelWaits()
    {
        QFETCH(QString, password);
        QFETCH(bool, hiddenBox);
        QFETCH(bool, shownAsTheLoginComes);
        QFETCH(bool, back);
        Program p;
        SelectionStart *s = forms().get<SelectionStart>();
        for (int j : {0, 1, 2})
            p.relier(j);
        p.armer(1, QStringLiteral("Normal"));
        p.armer(2, QStringLiteral("Normal"));
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        auto *qth = forms().get<Halogen>();
        qth->Check1[1]->setChecked(true);
        showInFront(qth);
        QVERIFY(QTest::qWaitForWindowExposed(qth));
        auto *sht = forms().get<SHTPC>(); // loaded, never shown
        settings()->Check18->setChecked(true);
        p.log->Timer2_Timer();
        QVERIFY(p.log->Picture12->isVisible());

        // A start: "Start LE-2" of the schedule window, and "Start All LE".
        QTest::mouseClick(s->StartLE2, Qt::LeftButton);
        s->StartLE2->click();
        p.log->StartAllLE->click();
        mainView().menuItem(MainMenuItem::RunStartAllLE)->trigger();
        QVERIFY(M1.CdeMarcheLE[1] != 1);
        QVERIFY(!forms().isLoaded<OperationDuration>());
        // An arming: LE1 from the run-mode menu.
        M1.NumLESel = 1;
        MListeMode_Click(1);
        QVERIFY(s->ligne(0).mode->text() != QLatin1String("Normal"));
        // A setting: the cycles of the Symmetric panel, typed.
        s->Text1->setEnabled(true);
        s->Text1->setVisible(true);
        const QString cycles = s->Text1->text();
        QTest::keyClicks(s->Text1, QStringLiteral("9"));
        QCOMPARE(s->Text1->text(), cycles);
        // The QTH window hides, its tick kept, and does not come back by itself.
        QVERIFY(!qth->isVisible());
        showInFront(qth);
        QCoreApplication::processEvents();
        QVERIFY(!qth->isVisible());

        // The stops: the schedule window's Cancel by the mouse, the run-mode menu's Stop.
        QTest::mouseClick(s->Cancel3, Qt::LeftButton);
        QCOMPARE(backColor(s->ligne(2).nom), kButtonFace);
        M1.NumLESel = 2;
        MListeMode_Click(5);
        QCOMPARE(M1.CdeMarcheLE[1], u8(2));

        // The login: the hidden window back with its tick for the Service Mode, and starts
        // pass again.
        {
            QFile f(drivec::toLocal(passwords::passwordFile()));
            QVERIFY(drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("\"user\"\r\n\"service\"\r\n");
        }
        p.log->Text1->setText(QStringLiteral("user?"));
        p.log->OkStart_Click();
        QVERIFY(!qth->isVisible());
        if (shownAsTheLoginComes)
            showInFront(qth);
        p.log->Text1->setText(password);
        if (hiddenBox)
            p.log->Picture14_Click();
        else
            p.log->OkStart_Click();
        QCoreApplication::processEvents();
        QCOMPARE(qth->isVisible(), back);
        QVERIFY(qth->Check1[1]->isChecked());
        QVERIFY(!sht->isVisible()); // what the lock did not hide stays as it was
        p.log->StartAllLE->click();
        QVERIFY(forms().isLoaded<OperationDuration>());
        forms().get<OperationDuration>()->CANCELLEOpDuration->click();
        qth->hide();
        s->hide();
    }
};
ORBELA_TEST(WindowCloseTest)

#include "tst_windowclose.moc"
