// The parameter requests of one LE as its frame handler carries them: how many may wait,
// what a stop does to a waiting write, a reply the port refuses, and what a start leaves
// behind. Checked on the real frame handler's replies over eight in-memory lines.
#include "testruncommand.h"
#include "startprobe.h"
#include "startsequence.h"
#include "operatorpost.h"

#include "maintenance/valeurdesparam.h"
#include "testmain.h"

#include <QTest>

namespace {

constexpr int kLE3 = 2;

// LE3 named in the editor, its table typed by the operator over the defaults: row i = 60 + i.
void tableTapee(OperatorPost &p)
{
    p.log->Label26_MouseDown(kLE3, 2);
    p.editeur()->ParamDefault->click();
    for (int i = 0; i < 32; ++i)
        p.editeur()->typeRow(i, QString::number(60 + i));
}

// LE3 named in the editor, whose read went with the reply to LE3's frame: its block is due.
void lectureEditeurPortee(OperatorPost &p)
{
    p.linkLE(kLE3);
    p.log->Label26_MouseDown(kLE3, 2);
    p.editeur()->ReadConfig->click();
    p.etat(kLE3);
    QCOMPARE(p.reponse(kLE3).value(0), 2);
}

} // namespace

class ParameterRequestsTest : public QObject {
    Q_OBJECT
private slots:
    // Clicks while LE3 is silent leave one request of each kind: the write with the values
    // the table showed at the last click, the read once.
    void oneReadAndOneWriteWaitPerLE()
    {
        OperatorPost p;
        p.linkLE(kLE3);
        tableTapee(p);
        for (int n = 0; n < 5; ++n)
            p.editeur()->WriteConfig->click();
        p.editeur()->typeRow(18, QStringLiteral("99"));
        p.editeur()->WriteConfig->click();
        p.editeur()->Timer1_Timer();
        QCOMPARE(p.editeur()->waitNote->text(), QStringLiteral("Write waits for LE3"));
        postParameterRead(kLE3 + 1, RequestFrom::ReadBack);
        postParameterRead(kLE3 + 1, RequestFrom::Start);
        QList<int> zero;
        for (int n = 0; n < 4; ++n) {
            p.etat(kLE3);
            zero << p.reponse(kLE3).value(0);
            if (zero.last() == 1)
                QCOMPARE(p.reponse(kLE3).value(18), 99);
        }
        QCOMPARE(zero, (QList<int>{1, 2, 0, 0}));
        QCOMPARE(p.log->List4->count(), 0); // no write taken back: there was one
        QCOMPARE(int(M1.ParamStamp[kLE3][18]), 99);
        p.editeur()->Timer1_Timer();
        QCOMPARE(p.editeur()->waitNote->text(), QString());
    }

    // A write waiting when LE3 is stopped goes after the stop, never in its place: a write
    // reply carries no run command.
    void stopGoesBeforeAWaitingWrite()
    {
        OperatorPost p;
        p.linkLE(kLE3, 5);
        TestRunCommand::set(kLE3, 1);
        p.etat(kLE3, 5);
        tableTapee(p);
        p.editeur()->WriteConfig->click();
        runControl()->StopLERoutine(kLE3 + 1);
        p.etat(kLE3, 5);
        QCOMPARE(p.reponse(kLE3).value(2), 2);
        QCOMPARE(p.reponse(kLE3).value(0), 0);
        p.etat(kLE3, 5);
        QCOMPARE(p.reponse(kLE3).value(0), 1);
        QCOMPARE(p.reponse(kLE3).value(18), 78);
        p.etat(kLE3, 5);
        QCOMPARE(p.reponse(kLE3).value(2), 2);
    }

    // What waits for LE3, as the editor's note and the start routines see it: a read and a
    // write in either order both wait, and a read asked behind a write waits for its own
    // reply even while the block of a carried read is due (that block is older than the write).
    void whatWaitsForTheLE_data()
    {
        QTest::addColumn<bool>("readCarried");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("readWaits");
        QTest::addColumn<bool>("writeWaits");
        QTest::newRow("a read, then a write") << false << "read write" << true << true;
        QTest::newRow("a write, then a read") << false << "write read" << true << true;
        QTest::newRow("a read carried, then a write and a read") << true << "write read" << true << true;
        QTest::newRow("a read carried, then a read") << true << "read" << false << false;
    }
    void whatWaitsForTheLE()
    {
        QFETCH(bool, readCarried);
        QFETCH(QString, asked);
        QFETCH(bool, readWaits);
        QFETCH(bool, writeWaits);
        OperatorPost p;
        if (readCarried) {
            lectureEditeurPortee(p);
        } else {
            p.linkLE(kLE3);
            p.log->Label26_MouseDown(kLE3, 2);
        }
        for (const QString &request : asked.split(QLatin1Char(' '))) {
            if (request == QLatin1String("read"))
                postParameterRead(kLE3 + 1, RequestFrom::ReadBack);
            else
                postParameterWrite(kLE3 + 1, ParameterValues{});
        }
        QCOMPARE(waitingRequests(kLE3 + 1).read, readWaits);
        QCOMPARE(waitingRequests(kLE3 + 1).write, writeWaits);
        p.editeur()->Timer1_Timer();
        QCOMPARE(p.editeur()->waitNote->text(), writeWaits ? QStringLiteral("Write waits for LE3") : QString());
    }

    // LE3's line is cut while the block of a carried read is due: the read is told in the
    // error list, and a block that comes later on that line is nobody's answer, so the
    // editor does not take it as LE3's.
    void readCarriedBeforeACutIsToldAndForgotten_data()
    {
        QTest::addColumn<bool>("readBackJoined");
        QTest::newRow("the editor's read") << false;
        QTest::newRow("the read-back window's read joined it") << true;
    }
    void readCarriedBeforeACutIsToldAndForgotten()
    {
        QFETCH(bool, readBackJoined);
        OperatorPost p;
        lectureEditeurPortee(p);
        if (readBackJoined)
            forms().get<ValeurDesParam>()->LireLP_Click(kLE3 + 1);
        dropParameterRequests(kLE3);
        QStringList lines;
        for (int i = 0; i < p.log->List4->count(); ++i)
            lines << p.log->List4->item(i)->text();
        QCOMPARE(lines, QStringList{QStringLiteral("LE3  Parameter read not answered: no answer from LE3")});
        QVERIFY(!waitingRequests(kLE3 + 1).any());
        p.bloc(kLE3, 100);
        QCOMPARE(p.editeur()->parameterTexts(0, 31), QStringList(32, QStringLiteral("0")));
        QCOMPARE(p.editeur()->tableLE(), 0);
    }

    // A reply the port refuses carried nothing: no note, no stamp, and the request goes with
    // the next reply that does go out.
    void refusedReplyKeepsItsRequest_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("write") << true;
        QTest::newRow("read") << false;
    }
    void refusedReplyKeepsItsRequest()
    {
        QFETCH(bool, write);
        OperatorPost p;
        p.linkLE(kLE3);
        tableTapee(p);
        (write ? p.editeur()->WriteConfig : p.editeur()->ReadConfig)->click();
        int refusals = 1;
        p.port[kLE3].output = [&p, &refusals](const QByteArray &b) {
            if (refusals > 0) {
                --refusals;
                return false;
            }
            p.writtenReplies[kLE3] << b;
            return true;
        };
        const int replies = int(p.writtenReplies[kLE3].size());
        p.etat(kLE3);
        QCOMPARE(int(p.writtenReplies[kLE3].size()), replies);
        QVERIFY(M1.MessageTransfert.isEmpty());
        QCOMPARE(int(M1.ParamStamp[kLE3][18]), 0);
        QVERIFY(waitingRequests(kLE3 + 1).any());
        p.etat(kLE3);
        QCOMPARE(p.reponse(kLE3).value(0), write ? 1 : 2);
        if (write) {
            QCOMPARE(int(M1.ParamStamp[kLE3][18]), 78);
            QCOMPARE(M1.MessageTransfert, QStringLiteral("Backup completed successfully ! "));
        }
        QVERIFY(!waitingRequests(kLE3 + 1).any());
    }

    // A start of LE3 ended by a block of LE3 it did not ask for itself leaves no read of
    // its own behind: neither one asked while the editor's read was on its way (that block
    // answers both), nor one waiting behind a write.
    void startEndedByAnotherBlockLeavesNoRead_data()
    {
        QTest::addColumn<bool>("editorRead");
        QTest::newRow("the editor's read, carried before") << true;
        QTest::newRow("a block nobody asked, behind a write") << false;
    }
    void startEndedByAnotherBlockLeavesNoRead()
    {
        QFETCH(bool, editorRead);
        OperatorPost p;
        p.linkLE(kLE3);
        tableTapee(p);
        (editorRead ? p.editeur()->ReadConfig : p.editeur()->WriteConfig)->click();
        if (editorRead) {
            p.etat(kLE3);
            QCOMPARE(p.reponse(kLE3).value(0), 2);
        }
        QTimer::singleShot(0, [&p] { p.bloc(kLE3, 100); });
        QCOMPARE(lireAuBout(runControl(), kLE3 + 1), StartOutcome::Started);
        // The reply to that block: nothing, or the write.
        QCOMPARE(p.reponse(kLE3).value(0), editorRead ? 0 : 1);
        QVERIFY(!waitingRequests(kLE3 + 1).any());
        p.etat(kLE3);
        QCOMPARE(p.reponse(kLE3).value(0), 0);
        QCOMPARE(p.reponse(kLE3).value(2), 1);
        QCOMPARE(int(M1.Z1LE[kLE3]), editorRead ? 118 : 78);
    }

    // A read asked while the block of a carried read is due waits for that block; when the
    // LE's next frame brings none, the read goes again.
    void readJoiningACarriedOneGoesAgainWithoutItsBlock()
    {
        OperatorPost p;
        lectureEditeurPortee(p);
        forms().get<ValeurDesParam>()->LireLP_Click(kLE3 + 1);
        p.etat(kLE3);
        QCOMPARE(p.reponse(kLE3).value(0), 2);
        p.bloc(kLE3, 100);
        QCOMPARE(p.editeur()->Label59[32 + 18]->text(), QStringLiteral("118"));
        p.etat(kLE3);
        QCOMPARE(p.reponse(kLE3).value(0), 0);
    }

    // A start of LE3 asked while the editor's block is on its way joins it; ended without
    // that block (its wait cut short), it asks nothing again when LE3's next frame is no
    // block. A read of the read-back window that joined too still goes again.
    void startThatJoinedACarriedReadLeavesNoRead_data()
    {
        QTest::addColumn<bool>("readBackJoined");
        QTest::newRow("the start alone joined") << false;
        QTest::newRow("the read-back window's read joined too") << true;
    }
    void startThatJoinedACarriedReadLeavesNoRead()
    {
        QFETCH(bool, readBackJoined);
        OperatorPost p;
        lectureEditeurPortee(p);
        if (readBackJoined)
            forms().get<ValeurDesParam>()->LireLP_Click(kLE3 + 1);
        QTimer::singleShot(0, [] { StartProbe::timeOut(kLE3); });
        QCOMPARE(lireAuBout(runControl(), kLE3 + 1), StartOutcome::Failed);
        QVERIFY(!waitingRequests(kLE3 + 1).any());
        p.etat(kLE3);
        QCOMPARE(p.reponse(kLE3).value(0), readBackJoined ? 2 : 0);
        if (readBackJoined)
            p.bloc(kLE3, 100);
        p.etat(kLE3);
        QCOMPARE(p.reponse(kLE3).value(0), 0);
    }
};
ORBELA_TEST(ParameterRequestsTest)
#include "tst_parameterrequests.moc"
