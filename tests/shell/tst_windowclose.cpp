// The window manager's close request (Alt+F4, or a close box it draws on its own) on every
// window of the program: each answers it as its own close does, and nothing set goes without
// a word. And the lock of the login panel: while it waits for a password, no window starts,
// arms or sets anything, and the stops still stop.
#include "alarms/alarmrelay.h"
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "files/activitylog.h"
#include "files/datafolder.h"
#include "maintenance/coefficients.h"
#include "maintenance/espionstart.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/messageserror.h"
#include "maintenance/oktransfert.h"
#include "maintenance/saisie.h"
#include "maintenance/testsmateriel.h"
#include "maintenance/usures.h"
#include "maintenance/valeurdesparam.h"
#include "platform/colors.h"
#include "records/datalog2.h"
#include "records/histo.h"
#include "records/lecturedatalogger2.h"
#include "records/visualiserimageshms.h"
#include "platform/drivec.h"
#include "loginanswer.h"
#include "shownprogram.h"
#include "schedule/operationduration.h"
#include "schedule/refcapteurlfc2.h"
#include "schedule/refleveltriglfc3.h"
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

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWindow>

#include <functional>
#include <map>
#include <vector>

namespace {
// The whole program on the rig's lines, its main window shown.
struct Program : ShownProgram {
    QVariantMap noted; // what a row's window held before its close
};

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

// What a window is after the close request.
enum class After { Shown, Hidden, Unloaded };

struct CloseRow {
    const char *name;
    // Opens the window, with something set in it that its own close keeps or drops.
    std::function<QWidget *(Program &)> open;
    After after;
    QStringList saved = {}; // files its own close writes
    QStringList kept = {};  // files its own close leaves as they were
    QString told = {};      // what the operator is told, if anything
    std::function<void(Program &)> check = {}; // what else its own close leaves
};

template <typename W>
W *opened()
{
    W *w = forms().get<W>();
    showInFront(w);
    return w;
}

// The port table in force: the numbers, then the activations.
QVariant portTable()
{
    return QStringList(M1.PortCOMTexte.begin(), M1.PortCOMTexte.end()) +
           QStringList(M1.PortCOMActif.begin(), M1.PortCOMActif.end());
}

// The port window with the port number or the box of one LE changed (none: -1).
QWidget *portWindowChanged(Program &p, int j, bool portText)
{
    p.noted[QStringLiteral("ports")] = portTable();
    auto *c = opened<ConfigurationRS232>();
    const auto jj = std::size_t(j);
    if (j >= 0 && portText)
        c->Text1[jj]->setText(c->Text1[jj]->text() == QLatin1String("9") ? QStringLiteral("10") : QStringLiteral("9"));
    else if (j >= 0)
        c->Check1[jj]->setChecked(!c->Check1[jj]->isChecked());
    return c;
}

void portTableInForceUnchanged(Program &p) { QCOMPARE(portTable(), p.noted.value(QStringLiteral("ports"))); }

// The datalogger recording the LEs of these indexes.
QWidget *recording(std::initializer_list<int> les)
{
    auto *d = forms().get<Datalog2>();
    for (int j : les)
        d->DatalogActif[std::size_t(j)] = 1;
    return d;
}

void recordingOff(Program &)
{
    Datalog2 *d = forms().get<Datalog2>(); // loaded again: every flag off
    for (u8 on : d->DatalogActif)
        QCOMPARE(on, u8(0));
}

const std::vector<CloseRow> &closeRows()
{
    static const std::vector<CloseRow> rows = {
        {"main window: refused", [](Program &p) { return p.log; }, After::Shown},
        {"schedule window: its closing step stores its place",
         [](Program &) {
             auto *s = opened<SelectionStart>();
             s->move(s->pos() + QPoint(40, 30));
             return s;
         },
         After::Hidden, {"AdressesFenetresStart.ini"}},
        {"Operation duration, an hour typed: CANCEL",
         [](Program &p) -> QWidget * {
             p.log->StartAllLE->click();
             if (p.log->StartAllLE->isEnabled())
                 return nullptr;
             auto *d = forms().get<OperationDuration>();
             d->Timer1_Timer();
             d->Text1->setText(QStringLiteral("1"));
             d->Text2->setText(QStringLiteral("00"));
             return d;
         },
         After::Unloaded, {}, {}, {},
         [](Program &) {
             for (int j = 0; j < 8; ++j)
                 QCOMPARE(M1.CdeMarcheLE[std::size_t(j)], u8(0));
         }},
        {"QTH window: Quit saves and resets the alarm",
         [](Program &) {
             auto *h = opened<Halogen>();
             h->Check1[2]->setChecked(!h->Check1[2]->isChecked());
             h->VScroll1->setValue(h->VScroll1->value() == 77 ? 78 : 77);
             h->Picture5->show();
             alarmRelay().request(RelaySource::Qth, 0, true);
             return h;
         },
         After::Hidden, {"Consigne.ini", "StatusHalogen.ini"}, {}, {},
         [](Program &) {
             QVERIFY(forms().get<Halogen>()->Picture5->isHidden());
             QVERIFY(!alarmRelay().on(0));
         }},
        {"SHT window: Quit saves",
         [](Program &) {
             auto *s = opened<SHTPC>();
             s->VScroll1[0]->setValue(s->VScroll1[0]->value() == 77 ? 78 : 77);
             s->mnuSHTLE[2]->trigger();
             return s;
         },
         After::Hidden, {"SHTConsigne.ini", "SHTPCStatusHal.ini"}},
        {"LFC window: Quit saves",
         [](Program &) {
             auto *c = opened<ControlLfcAlarm>();
             c->VScroll1[1]->setValue(c->VScroll1[1]->value() == 44 ? 45 : 44);
             return c;
         },
         After::Hidden, {"ConsSliderLCF.ini"}},
        {"LFC-2 reference: Cancel",
         [](Program &) {
             auto *r = opened<RefCapteurLFC2>();
             r->Timer1_Timer();
             r->Text1->setText(QStringLiteral("77"));
             return r;
         },
         After::Unloaded, {}, {}, {},
         [](Program &) {
             for (int j = 0; j < 8; ++j)
                 QVERIFY(M1.CalLFC2Texte[std::size_t(j)] != QLatin1String("77"));
         }},
        {"LFC-3 levels: Cancel",
         [](Program &) {
             auto *r = opened<RefLevelTrigLFC3>();
             r->Timer1_Timer();
             r->Text1->setText(QStringLiteral("40"));
             r->Text2->setText(QStringLiteral("60"));
             return r;
         },
         After::Hidden, {}, {"Level.LFC3b.ini"}},
        {"alarm box: OK", [](Program &) { return opened<BoiteDialogue>(); }, After::Unloaded},
        {"the log's delete question: No",
         [](Program &) -> QWidget * {
             if (!ajouterLigneHisto(QStringLiteral("LE1  Starting LE ")))
                 return nullptr;
             forms().get<Histo>()->mnuEffLeFichier->trigger();
             return forms().get<FenQuestion>();
         },
         After::Unloaded, {}, {"Histo.txt"}},
        {"the log's print question: No",
         [](Program &) -> QWidget * {
             if (!ajouterLigneHisto(QStringLiteral("LE1  Starting LE ")))
                 return nullptr;
             Histo *h = forms().get<Histo>();
             h->Timer1_Timer();
             h->mnuPrinter->trigger();
             return forms().get<FenQuestion>();
         },
         After::Unloaded, {}, {}, {},
         [](Program &p) { QCOMPARE(QDir(p.env->printFolder()).entryList(QDir::Files), QStringList()); }},
        {"Input parameters: Cancel",
         [](Program &p) {
             TitreListeParam();
             TableParamDefaut();
             auto *k = opened<KorvaParameters>();
             k->selectLE(1);
             M1.NumLESel = 1;
             p.noted[QStringLiteral("row")] = k->Label59[32 + 20]->text();
             p.noted[QStringLiteral("name")] = backColor(k->Label61[20]);
             k->Label61_MouseDown(20, QPointF(300, 100));
             auto *s = forms().get<Saisie>();
             s->Text1->setText(k->Label59[32 + 20]->text() == QLatin1String("25") ? QStringLiteral("26")
                                                                                 : QStringLiteral("25"));
             return s;
         },
         After::Unloaded, {}, {}, {},
         [](Program &p) {
             auto *k = forms().get<KorvaParameters>();
             QCOMPARE(k->Label59[32 + 20]->text(), p.noted.value(QStringLiteral("row")).toString());
             QCOMPARE(backColor(k->Label61[20]), p.noted.value(QStringLiteral("name")).value<QColor>());
         }},
        {"Activity Logging: Quit",
         [](Program &) -> QWidget * {
             if (!ajouterLigneHisto(QStringLiteral("LE1  Starting LE ")))
                 return nullptr;
             Histo *h = opened<Histo>();
             h->Timer1_Timer();
             return h->List1->count() > 0 ? h : nullptr;
         },
         After::Unloaded, {}, {"Histo.txt"}},
        {"transfer note: hidden", [](Program &) { return opened<OKTransfert>(); }, After::Hidden},
        {"Software Settings: its close box saves",
         [](Program &) {
             auto *s = opened<ParamLogicielVB>();
             s->Text2->setText(s->Text2->text() + QStringLiteral("x"));
             return s;
         },
         After::Unloaded, {"Param4LogStart.ini"}},
        {"port window, LE1's port changed: dropped, and told",
         [](Program &p) { return portWindowChanged(p, 0, true); }, After::Unloaded, {}, {"ParamComx2.ini"},
         "The port table was not saved: the ports stay as they were.", portTableInForceUnchanged},
        {"port window, LE8's box changed: dropped, and told",
         [](Program &p) { return portWindowChanged(p, 7, false); }, After::Unloaded, {}, {"ParamComx2.ini"},
         "The port table was not saved: the ports stay as they were.", portTableInForceUnchanged},
        {"port window unchanged: nothing to tell", [](Program &p) { return portWindowChanged(p, -1, false); },
         After::Unloaded, {}, {"ParamComx2.ini"}, {}, portTableInForceUnchanged},
        {"KORVA Parameters: hidden, its table kept",
         [](Program &) {
             auto *k = opened<KorvaParameters>();
             k->typeRow(20, QStringLiteral("25"));
             return k;
         },
         After::Hidden, {}, {}, {},
         [](Program &) { QCOMPARE(forms().get<KorvaParameters>()->Label59[32 + 20]->text(), QStringLiteral("25")); }},
        {"LE Data: its closing step saves",
         [](Program &) {
             auto *c = opened<Coefficients>();
             c->Timer1_Timer();
             QLineEdit *factor = c->column(7)[0];
             factor->setText(factor->text() == QLatin1String("1.5") ? QStringLiteral("1.25") : QStringLiteral("1.5"));
             return c;
         },
         After::Unloaded, {"Coefficients2.ini"}},
        {"Read LE Settings: discarded", [](Program &) { return opened<ValeurDesParam>(); }, After::Unloaded},
        {"KORVA Error Codes: discarded", [](Program &) { return opened<MessagesError>(); }, After::Unloaded},
        {"Hardware Tests: its closing step ends the test",
         [](Program &) {
             auto *t = opened<TestsMateriel>();
             t->Option2_Click(7);
             t->Option1_Click(2);
             t->Check2->setChecked(true);
             return M1.CdeSpeciale[7] == 2 && alarmRelay().on(7) ? t : nullptr;
         },
         After::Unloaded, {}, {}, {},
         [](Program &) {
             QCOMPARE(M1.CdeSpeciale[7], u8(0));
             QVERIFY(!alarmRelay().on(7));
         }},
        {"Hardware Uptime: unloaded", [](Program &) { return opened<Usures>(); }, After::Unloaded},
        {"Debugger Stamp: discarded", [](Program &) { return opened<EspionStart>(); }, After::Unloaded},
        {"datalogger recording LE1 and LE3: off, and told", [](Program &) { return recording({0, 2}); },
         After::Unloaded, {}, {}, "The datalogger stopped recording LE1, LE3 until each is activated again.",
         recordingOff},
        {"datalogger recording LE8: off, and told", [](Program &) { return recording({7}); }, After::Unloaded, {},
         {}, "The datalogger stopped recording LE8 until each is activated again.", recordingOff},
        {"datalogger recording nothing: nothing to tell", [](Program &) { return recording({}); }, After::Unloaded,
         {}, {}, {}, recordingOff},
        {"Lecture du Datalogger2: discarded", [](Program &) { return opened<LectureDatalogger2>(); }, After::Unloaded},
        {"day-strip images viewer: unloaded", [](Program &) { return opened<VisualiserImagesHMS>(); }, After::Unloaded},
    };
    return rows;
}
} // namespace

class WindowCloseTest : public QObject {
    Q_OBJECT
private slots:
    // One row a window of docs/window-close.md, in its order: what the window manager's close
    // request leaves is what the window's own close leaves.
    void closeRequest_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(closeRows().size()); ++i)
            QTest::newRow(closeRows()[std::size_t(i)].name) << i;
    }
    void closeRequest()
    {
        QFETCH(int, index);
        const CloseRow &row = closeRows()[std::size_t(index)];
        Program p;
        QPointer<QWidget> w = row.open(p);
        QVERIFY(w);
        std::map<QString, QByteArray> before;
        for (const QString &f : row.saved + row.kept)
            before[f] = contents(f);
        if (!w->isVisible())
            showInFront(w);
        const qsizetype toldBefore = p.env->dialogs.calls.size();
        askToClose(w);

        switch (row.after) {
        case After::Shown: QVERIFY(w && w->isVisible()); break;
        case After::Hidden: QVERIFY(w && !w->isVisible()); break;
        case After::Unloaded: QVERIFY2(!w, "the window is still loaded"); break;
        }
        for (const QString &f : row.saved)
            QVERIFY2(contents(f) != before[f], qPrintable(f + QStringLiteral(" was not saved")));
        for (const QString &f : row.kept)
            QVERIFY2(contents(f) == before[f], qPrintable(f + QStringLiteral(" changed")));
        QCOMPARE(p.env->dialogs.texts().mid(toldBefore), row.told.isEmpty() ? QStringList() : QStringList{row.told});
        if (row.check)
            row.check(p);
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
            p.linkLE(j);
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
        waitForTheLoginAnswer(p.log);
        QVERIFY(!qth->isVisible());
        if (shownAsTheLoginComes)
            showInFront(qth);
        p.log->Text1->setText(password);
        if (hiddenBox)
            p.log->Picture14_Click();
        else
            p.log->OkStart_Click();
        waitForTheLoginAnswer(p.log);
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
