// The parameter editor against simulated controllers on pseudo-terminals: LE3 on COM3 and
// LE5 on COM5. "Read Settings" brings LE3's block into the table; a row changed in the
// value-entry box and "Write Settings" reach LE3's block and no other controller.
#include "linesetup.h"
#include "korvasimulator.h"
#include "link/framehandler.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/oktransfert.h"
#include "maintenance/saisie.h"
#include "platform/drivec.h"
#include "runcontrol/runcontrol.h"
#include "shell/log.h"
#include "files/texttables.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// The controller under edit is LE3; LE5 runs beside it only to show that nothing meant for LE3
// reaches it.
constexpr int kLE = 3;
constexpr int kOther = 5;
} // namespace

class ParameterEditorEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::array<std::unique_ptr<korva::Simulator>, 2> sims; // LE3, LE5
    RunControl *rc = nullptr;
    KorvaParameters *editor = nullptr;
    QTimer driver; // the controllers' pace, and the transfer note's timers run by hand
    QStringList notes;

    // Any LE number other than kLE maps to the second simulator, LE5.
    korva::Simulator &sim(int le) { return *sims[le == kLE ? 0 : 1]; }

    // Called by each tick of driver: it runs by hand only one of the run-control timers, Timer45
    // before Timer44. It takes the transfer note's text while that note is visible, before
    // Timer45's handler runs. Then it lets both simulators take one step.
    void drive()
    {
        if (rc->Timer45.isActive()) {
            if (forms().isLoaded<OKTransfert>() && forms().get<OKTransfert>()->isVisible())
                notes << forms().get<OKTransfert>()->Label1->text();
            rc->Timer45_Timer();
        } else if (rc->Timer44.isActive()) {
            rc->Timer44_Timer();
        }
        for (auto &s : sims)
            s->tick();
    }

    // The texts of parameter rows 0 to 31, 32 strings to set against a block of the same length.
    QStringList table() const { return editor->parameterTexts(0, 31); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        texttables::fillParamRangeTexts();
        // k 0 is LE3 and k 1 is LE5. Parameters 9 to 31 get le*10+p, so the two blocks differ at
        // every one of those rows (p 20: 50 on LE3, 70 on LE5), and a block shown for the wrong LE
        // fails the comparison.
        for (int k = 0; k < 2; ++k) {
            const int le = k == 0 ? kLE : kOther;
            sims[std::size_t(k)] = std::make_unique<korva::Simulator>();
            korva::Simulator &s = *sims[std::size_t(k)];
            QString error;
            QVERIFY2(s.open(&error), qPrintable(error));
            for (int p = 9; p < 32; ++p)
                s.controller().setParameter(p, std::uint8_t(le * 10 + p));
            // Each simulator's slave side stands behind the COM port of its LE number, so LE3 is
            // COM3 and LE5 is COM5.
            QVERIFY(linkAsComPort(s.slavePath(), le));
        }
        Log *log = forms().get<Log>();
        wireProgram(log);
        log->ActivationCOM();
        log->Timer57.stop(); // no link check during the test
        QVERIFY(log->comPort(kLE - 1).portOpen());
        QVERIFY(log->comPort(kOther - 1).portOpen());
        rc = runControl();
        TitreListeParam();
        TableParamDefaut();
        editor = forms().get<KorvaParameters>();
        M1.NumLESel = kLE;
        editor->selectLE(kLE);
        // driver is started only inside the test, so the state right after a button click can be
        // checked before any frame is served.
        driver.setInterval(25); // above the port's pause time
        connect(&driver, &QTimer::timeout, this, &ParameterEditorEndToEndTest::drive);
    }

    void cleanup()
    {
        driver.stop();
        // Drops the connection to drive, so the connect in the next init does not add a second
        // one.
        driver.disconnect();
        // The ports of both LEs are closed first, then the simulators and the environment are
        // reset.
        if (forms().isLoaded<Log>())
            for (int le : {kLE, kOther})
                forms().get<Log>()->comPort(le - 1).setPortOpen(false);
        for (auto &s : sims)
            s.reset();
        env.reset();
        notes.clear();
    }

    void readChangeAndWrite()
    {
        // Read: zeros at once, then LE3's block when its parameter frame has come.
        editor->ReadConfig->click();
        // No frame has been handled yet, so every row still reads 0.
        QCOMPARE(table(), QStringList(32, QStringLiteral("0")));
        driver.start();
        QTRY_COMPARE_WITH_TIMEOUT(sim(kLE).controller().parameterReads(), 1, 3000);
        QStringList block;
        for (std::uint8_t v : sim(kLE).controller().parameters())
            block << QString::number(v);
        // Row 0 of a parameter frame carries the bank index 2, not the controller's own value.
        block[0] = QStringLiteral("2"); // the bank index of a parameter frame
        QTRY_COMPARE_WITH_TIMEOUT(table(), block, 3000);
        // notes holds the texts that drive took from the transfer note.
        QTRY_COMPARE_WITH_TIMEOUT(notes, QStringList{QStringLiteral("Reading the settings on LE3 went well ! ")}, 5000);
        QCOMPARE(sim(kOther).controller().parameterReads(), 0);

        // Row 20 changed in the value-entry box, then written to LE3.
        editor->Label61_MouseDown(20, QPointF(200, 100));
        Saisie *box = forms().get<Saisie>();
        box->Text1->setText(QStringLiteral("22"));
        box->ValidationSaisie->click();
        QCOMPARE(editor->Label59[52]->text(), QStringLiteral("22"));
        // The LE5 block and both reply counts are taken before the write, so only the replies that
        // follow it are checked.
        const korva::ParamBlock otherBefore = sim(kOther).controller().parameters();
        const qsizetype otherReplies = sim(kOther).replies().size();
        const qsizetype ownReplies = sim(kLE).replies().size();
        editor->WriteConfig->click();
        QTRY_COMPARE_WITH_TIMEOUT(sim(kLE).controller().parameterWrites(), 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(notes.size() == 2, 5000);
        driver.stop();
        QCOMPARE(notes.last(), QStringLiteral("Backup completed successfully ! "));

        const korva::ParamBlock written = sim(kLE).controller().parameters();
        for (int p = 1; p < 32; ++p)
            QCOMPARE(int(written[std::size_t(p)]), p == 20 ? 22 : block[p].toInt());
        int writeReplies = 0;
        // Only replies sent after the write count. A reply whose first byte is 1 is a write, and
        // its byte 20 must carry row 20's new value, 22.
        for (qsizetype r = ownReplies; r < sim(kLE).replies().size(); ++r)
            if (quint8(sim(kLE).replies().at(r).bytes.at(0)) == 1) {
                ++writeReplies;
                QCOMPARE(quint8(sim(kLE).replies().at(r).bytes.at(20)), quint8(22));
            }
        QCOMPARE(writeReplies, 1);
        // LE5 answered on throughout and got none of the table.
        QVERIFY(sim(kOther).replies().size() > otherReplies);
        for (qsizetype r = otherReplies; r < sim(kOther).replies().size(); ++r)
            QVERIFY(quint8(sim(kOther).replies().at(r).bytes.at(0)) != 1);
        QCOMPARE(sim(kOther).controller().parameterWrites(), 0);
        QVERIFY(sim(kOther).controller().parameters() == otherBefore);
        QCOMPARE(M1.Requete, u8(0));
    }
};
ORBELA_TEST(ParameterEditorEndToEndTest)

#include "tst_parametereditor_e2e.moc"
