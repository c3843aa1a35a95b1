// The main window's actions act on the LE the operator chose and the labels name, whatever
// start routines run meanwhile: checked on the real frame handler's replies.
#include "testruncommand.h"
#include "startprobe.h"
#include "startsequence.h"
#include "operatorpost.h"

#include "maintenance/testsmateriel.h"
#include "maintenance/valeurdesparam.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "testmain.h"

#include <QTest>

namespace {

constexpr int kLE3 = 2; // the LE the operator presses
constexpr int kLE5 = 4; // the LE a start routine starts meanwhile

QStringList consignes()
{
    return textfile::readLines(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")))
        .value_or(QStringList());
}

// LE3 and LE5 linked; the editor on LE3 reads LE3's block (row 18 = 118).
void editorReadsLE3(OperatorPost &p)
{
    p.linkLE(kLE3);
    p.linkLE(kLE5);
    p.log->Label26_MouseDown(kLE3, 2);
    p.editeur()->ReadConfig->click();
    p.etat(kLE3);
    QCOMPARE(p.reponse(kLE3).value(0), 2);
    p.bloc(kLE3, 100);
    QCOMPARE(p.editeur()->Label59[32 + 18]->text(), QStringLiteral("118"));
}

} // namespace

class OperatorSelectionTest : public QObject {
    Q_OBJECT
private slots:
    // LE3 runs; the operator presses its name; LE5 is started before "Stop" is chosen.
    void runModeStopStopsTheLEPressed()
    {
        OperatorPost p;
        p.linkLE(kLE3, 5);
        p.linkLE(kLE5);
        TestRunCommand::set(kLE3, 1);
        p.log->Label26_MouseDown(kLE3, 2);
        QCOMPARE(p.demarrer(kLE5), StartOutcome::Started);
        p.log->MListeStop->trigger();
        p.etat(kLE3, 5);
        p.etat(kLE5);
        QCOMPARE(p.reponse(kLE3).value(2), 2);
        QCOMPARE(p.reponse(kLE5).value(2), 1);
        QCOMPARE(p.ligneEtat(), QStringLiteral("Selected LE = 3"));
    }

    // The editor on LE3 keeps LE3's block when LE5's start reads LE5's, and writes it to LE3.
    void editorKeepsItsOwnLEsBlock()
    {
        OperatorPost p;
        editorReadsLE3(p);

        QCOMPARE(p.demarrer(kLE5), StartOutcome::Started);
        QCOMPARE(p.editeur()->Label59[32 + 18]->text(), QStringLiteral("118"));
        QCOMPARE(p.editeur()->Label64->text(), QStringLiteral("Selected LE : 3"));

        p.editeur()->WriteConfig->click();
        p.etat(kLE3);
        QCOMPARE(p.reponse(kLE3).value(0), 1);
        QCOMPARE(p.reponse(kLE3).value(18), 118);
        QCOMPARE(int(M1.ParamStamp[kLE3][18]), 118);
        QCOMPARE(int(M1.ParamStamp[kLE5][18]), 28);
    }

    // Any answered read of the LE the editor names fills the table, whoever asked it; a
    // parameter frame nobody asked for leaves it.
    void editorTakesEveryAnsweredReadOfItsLE_data()
    {
        QTest::addColumn<int>("asker"); // 0 nobody, 1 the read-back window, 2 the editor, 3 its start
        QTest::addColumn<int>("le");
        QTest::addColumn<QString>("row18");
        QTest::newRow("unasked, LE3") << 0 << kLE3 << "0";
        QTest::newRow("read-back's read of LE3") << 1 << kLE3 << "118";
        QTest::newRow("editor's read, LE3") << 2 << kLE3 << "118";
        QTest::newRow("LE3's start") << 3 << kLE3 << "118";
    }
    void editorTakesEveryAnsweredReadOfItsLE()
    {
        QFETCH(int, asker);
        QFETCH(int, le);
        QFETCH(QString, row18);
        OperatorPost p;
        p.linkLE(le);
        p.log->Label26_MouseDown(le, 2);
        if (asker == 3) {
            QCOMPARE(p.demarrer(le, 100), StartOutcome::Started);
        } else {
            if (asker == 1)
                forms().get<ValeurDesParam>()->LireLP_Click(le + 1);
            else if (asker == 2)
                p.editeur()->ReadConfig->click();
            p.etat(le);
            p.bloc(le, 100);
        }
        QCOMPARE(p.editeur()->Label59[32 + 18]->text(), row18);
        QCOMPARE(p.editeur()->tableLE(), asker == 0 ? 0 : le + 1);
    }

    // The editor holds LE3's block; the label then names LE5. "Write Settings" sends LE5 the
    // block read from LE5, or is refused with a message until one came: never LE3's.
    void editorWritesOnlyTheBlockOfTheLEItNames_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("editorLabel");
        QTest::newRow("Read LE5") << "read" << "Selected LE : 5";
        QTest::newRow("hardware tests' LE5") << "tests" << "LP Selected : 5";
    }
    void editorWritesOnlyTheBlockOfTheLEItNames()
    {
        QFETCH(QString, choice);
        QFETCH(QString, editorLabel);
        OperatorPost p;
        editorReadsLE3(p);

        if (choice == QLatin1String("read")) {
            forms().get<ValeurDesParam>()->LireLP_Click(kLE5 + 1);
            p.etat(kLE5);
            QCOMPARE(p.reponse(kLE5).value(0), 2);
            p.bloc(kLE5, 20);
        } else {
            forms().get<TestsMateriel>()->Option2[kLE5]->click();
            QCOMPARE(p.editeur()->Label64->text(), editorLabel);
            p.editeur()->WriteConfig->click();
            QCoreApplication::processEvents(); // the refusal is told after the click
            QCOMPARE(p.env->dialogs.calls.size(), 1);
            QCOMPARE(p.env->dialogs.calls[0].text,
                     QStringLiteral("The table does not hold the settings of LE5: read them, load them or type them "
                                    "first. Nothing was sent to LE5."));
            p.etat(kLE5);
            QCOMPARE(p.reponse(kLE5).value(0), 0);
            QVERIFY(!waitingRequests(kLE5 + 1).any());
            // LE5's own block, brought by its start, is the one the editor may write.
            QCOMPARE(p.demarrer(kLE5, 20), StartOutcome::Started);
            p.env->dialogs.calls.clear();
        }
        QCOMPARE(p.editeur()->Label64->text(), editorLabel);
        QCOMPARE(p.editeur()->Label59[32 + 18]->text(), QStringLiteral("38"));
        p.editeur()->WriteConfig->click();
        QVERIFY(p.env->dialogs.calls.isEmpty());
        p.etat(kLE5);
        QCOMPARE(p.reponse(kLE5).value(0), 1);
        QCOMPARE(p.reponse(kLE5).value(18), 38);
        QCOMPARE(p.reponse(kLE5).value(19), 39);
        QCOMPARE(int(M1.ParamStamp[kLE5][18]), 38);
        QCOMPARE(int(M1.ParamStamp[kLE3][18]), 118);
    }

    // "Single LE", "Reset Magdrive", Freeze's enabling and the status line's phase stay with
    // LE3, the LE pressed, after LE5's start.
    void powerAndCommandsActOnTheLEPressed()
    {
        OperatorPost p({" 50 ", " 50 ", " 70 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 "});
        p.linkLE(kLE3, 5);
        p.linkLE(kLE5);
        p.log->Label26_MouseDown(kLE3, 2);
        QCOMPARE(p.log->VScroll1->value(), 70);
        QCOMPARE(p.demarrer(kLE5), StartOutcome::Started);
        runControl()->Timer47_Timer();
        QVERIFY(p.log->PWIndividuel->isEnabled());
        p.log->VScroll1->setValue(90);
        p.log->PWIndividuel->click();
        p.etat(kLE3, 5);
        QCOMPARE(p.reponse(kLE3).value(4), 90);
        QCOMPARE(consignes().value(kLE3).trimmed(), QStringLiteral("90"));
        QCOMPARE(consignes().value(kLE5).trimmed(), QStringLiteral("50"));
        QCOMPARE(M1.ConsignePWEnvoi[kLE5], u8(0));

        p.log->Timer12_Timer();
        QCOMPARE(p.ligneEtat(), QStringLiteral("Selected LE = 3"));
        QCOMPARE(p.log->Label7->text(), QStringLiteral("Ph = 5"));
        p.etat(kLE5, 5);
        p.etat(kLE3, 0);
        p.log->Timer3_Timer();
        QVERIFY(!p.log->mnuRegulateActive->isEnabled()); // LE3 idle: no freeze, whatever LE5 does
        QVERIFY(p.log->MnuResetMagDrive->isEnabled());
    }

    void resetMagdriveGoesToTheLEPressed()
    {
        OperatorPost p;
        p.linkLE(kLE3);
        p.linkLE(kLE5);
        p.log->Label26_MouseDown(kLE3, 2);
        QCOMPARE(p.demarrer(kLE5), StartOutcome::Started);
        p.log->MnuResetMagDrive->trigger();
        p.etat(kLE3);
        p.etat(kLE5);
        QCOMPARE(p.reponse(kLE3).value(31), 4);
        QCOMPARE(p.reponse(kLE5).value(31), 0);
        QCOMPARE(p.log->List4->item(p.log->List4->count() - 1)->text(), QStringLiteral("LE3  Reset MagDrive - ok "));
    }

    // Every operator's choice shows in every label that names the selection, in its event.
    void everyChoiceShowsInEveryLabel_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("editorLabel");
        QTest::newRow("press on LE6's name") << "row" << "Selected LE : 6";
        QTest::newRow("Read LE6") << "read" << "Selected LE : 6";
        QTest::newRow("hardware tests' LE6") << "tests" << "LP Selected : 6";
    }
    void everyChoiceShowsInEveryLabel()
    {
        QFETCH(QString, choice);
        QFETCH(QString, editorLabel);
        OperatorPost p({" 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 110 ", " 50 ", " 50 "});
        const int le6 = 5;
        p.linkLE(le6);
        if (choice == QLatin1String("row"))
            p.log->Label26_MouseDown(le6, 2);
        else if (choice == QLatin1String("read"))
            forms().get<ValeurDesParam>()->LireLP_Click(le6 + 1);
        else
            forms().get<TestsMateriel>()->Option2[le6]->click();
        QCOMPARE(M1.NumLESel, i16(6));
        QCOMPARE(p.ligneEtat(), QStringLiteral("Selected LE = 6"));
        QCOMPARE(p.editeur()->Label64->text(), editorLabel);
        QCOMPARE(p.log->VScroll1->value(), 110);
    }

    // A write for a silent LE3 waits for LE3 while LE5's start reads LE5: both go out.
    void requestsForTwoLEsBothGoOut()
    {
        OperatorPost p;
        p.linkLE(kLE3);
        p.linkLE(kLE5);
        p.log->Label26_MouseDown(kLE3, 2);
        p.editeur()->ParamDefault->click();
        for (int i = 0; i < 32; ++i)
            p.editeur()->typeRow(i, QString::number(60 + i));
        p.editeur()->WriteConfig->click();
        QCOMPARE(p.demarrer(kLE5), StartOutcome::Started);
        QCOMPARE(p.reponse(kLE5).value(0), 0); // the read went out before
        p.etat(kLE3);
        const QList<int> r = p.reponse(kLE3);
        QCOMPARE(r.value(0), 1);
        QCOMPARE(r.value(18), 78);
        QCOMPARE(M1.MessageTransfert, QStringLiteral("Backup completed successfully ! "));
        QCOMPARE(M1.Requete, u8(0));
        QVERIFY(p.env->dialogs.calls.isEmpty());
    }

    // A read never goes before a write asked earlier for the same LE: one read waiting
    // before a write goes after it, for every asker, when another read is asked.
    void readAfterWriteComesAfterIt()
    {
        OperatorPost p;
        p.linkLE(kLE3);
        p.log->Label26_MouseDown(kLE3, 2);
        p.editeur()->ParamDefault->click();
        for (int i = 0; i < 32; ++i)
            p.editeur()->typeRow(i, QStringLiteral("9"));
        postParameterRead(kLE3 + 1, RequestFrom::Start);
        p.editeur()->WriteConfig->click();
        postParameterRead(kLE3 + 1, RequestFrom::ReadBack);
        QList<int> zero;
        for (int n = 0; n < 3; ++n) {
            p.etat(kLE3);
            zero << p.reponse(kLE3).value(0);
        }
        QCOMPARE(zero, (QList<int>{1, 2, 0}));
    }

    // A start's read that finds no answer in time is taken back and told; an editor's read
    // of the same LE asked meanwhile stays for it.
    void unansweredStartReadIsToldAndLeavesOthers()
    {
        OperatorPost p;
        p.linkLE(kLE3);
        p.log->Label26_MouseDown(kLE3, 2);
        StartProbe::setLimit(50);
        QTimer::singleShot(0, [&p] { p.editeur()->ReadConfig->click(); });
        QCOMPARE(lireAuBout(runControl(), kLE3 + 1), StartOutcome::Failed);
        QCOMPARE(p.log->List4->count(), 1);
        QVERIFY(waitingRequests(kLE3 + 1).any());
        p.etat(kLE3);
        QCOMPARE(p.reponse(kLE3).value(0), 2);
        p.bloc(kLE3, 100);
        QCOMPARE(p.editeur()->Label59[32 + 18]->text(), QStringLiteral("118"));
    }
};
ORBELA_TEST(OperatorSelectionTest)
#include "tst_operatorselection.moc"
