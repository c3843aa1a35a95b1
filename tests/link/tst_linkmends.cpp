// The link's sound behaviour where a plain reading would answer garbage, lose step for
// good, stop decoding, or send a request to the wrong light engine.
#include "testruncommand.h"
#include "linkrig.h"
#include "maintenance/korvaparameters.h"
#include "platform/drivec.h"
#include "state/module1.h"
#include "state/runcommand.h"
#include "testmain.h"
#include "waitedfor.h"

#include <QTest>
#include <stdexcept>

// Each test function, and each data row, gets a new LinkRig from init, and cleanup drops it
// afterwards.
class LinkMendsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<LinkRig> rig;
private slots:
    void init() { rig = std::make_unique<LinkRig>(); }
    void cleanup() { rig.reset(); }

    void failedDecodeIsNeverAnswered_data()
    {
        QTest::addColumn<QByteArray>("read");
        QByteArray letters = FrameText().text();
        // Overwrites the five characters at offset 35 with text that is not a number, so decoding
        // this field must fail.
        letters.replace(35, 5, "12ab ");
        QByteArray range = FrameText().text();
        // This field is all digits, but 300 does not fit the 0..255 range the row name implies, so
        // the frame must be rejected all the same.
        range.replace(35, 5, "00300");
        QTest::newRow("field with letters") << letters;
        QTest::newRow("field above 255") << range;
        // Keeps only the first 100 characters, a frame cut short.
        QTest::newRow("short read") << FrameText().text().left(100);
    }
    void failedDecodeIsNeverAnswered()
    {
        QFETCH(QByteArray, read);
        // A good frame comes first, so there is a state the bad read must leave alone: one reply,
        // a TrameRS column, and "40" in the Mat cell.
        rig->send(3, FrameText().set(1, 5).set(10, 40));
        QCOMPARE(rig->replies(3), 1);
        QList<int> before;
        for (int i = 0; i < 32; ++i)
            before << M1.TrameRS[std::size_t(i)][3];
        // The ready timer is stopped here so that the check below shows the bad read did not start
        // it again.
        rig->view().stopReadyTimer(3);
        FakePort &p = rig->port[3];
        p.waiting = read;
        // Hands the damaged text to the handler as a receive event. The frame is not answered, the
        // port is resynced once, the buffer is emptied, and nothing decoded from the good frame
        // changes.
        rig->handler[3]->OnComm(LinkPort::kReceive);
        QCOMPARE(rig->replies(3), 1);
        QCOMPARE(p.resyncs, 1);
        QCOMPARE(M1.IdentTrameLE[3], u8(123)); // the mark of the last good frame stands
        QVERIFY(!rig->view().readyTimerActive(3));
        QVERIFY(M1.BufferCOM[3].isEmpty());
        QCOMPARE(rig->view().cellText(3, RowCell::Mat), QStringLiteral("40"));
        QList<int> after;
        for (int i = 0; i < 32; ++i)
            after << M1.TrameRS[std::size_t(i)][3];
        QCOMPARE(after, before);
        // One trace only, the one from the good frame.
        QCOMPARE(rig->traced.size(), 1);
    }

    // The controller sends frames one per burst; one byte lost or added must cost at most
    // two frames, after which every frame is answered again.
    void linkRegainsStep_data()
    {
        QTest::addColumn<int>("change"); // -1 a byte lost, +1 a byte added
        QTest::addColumn<int>("at");     // where in the damaged frame
        QTest::newRow("byte lost in field 3") << -1 << 17;
        QTest::newRow("byte lost at the end") << -1 << 159;
        QTest::newRow("byte added in field 3") << 1 << 17;
        QTest::newRow("byte added before the mark") << 1 << 150;
        QTest::newRow("byte added at the start") << 1 << 0;
    }
    void linkRegainsStep()
    {
        QFETCH(int, change);
        QFETCH(int, at);
        // Field 10 holds the frame's index n, so TempMAT shows which frame was decoded last.
        auto frame = [](int n) { return FrameText().set(1, 5).set(10, n).text(); };
        int sent = 0;
        for (; sent < 3; ++sent)
            rig->send(1, frame(sent));
        QCOMPARE(rig->replies(1), 3);
        // The fourth frame, index 3, is the one damaged; after this line sent is 4.
        QByteArray damaged = frame(sent++);
        if (change < 0)
            damaged.remove(at, 1);
        else
            damaged.insert(at, '7');
        rig->send(1, damaged);
        // Three good frames, one damaged and six good make 10 frames; the check allows 2 to go
        // unanswered.
        for (int n = 0; n < 6; ++n)
            rig->send(1, frame(sent++));
        // 10 frames sent, at most 2 of them lost, and the last ones all answered.
        QVERIFY2(rig->replies(1) >= 8, qPrintable(QString::number(rig->replies(1))));
        const int answered = rig->replies(1);
        // An eleventh frame, index 10, must be answered. After sent++, sent is 11, so TempMAT must
        // read 10.
        rig->send(1, frame(sent++));
        QCOMPARE(rig->replies(1), answered + 1);
        QCOMPARE(M1.TempMAT[1], u8(sent - 1));
        // Nothing is left waiting on the port, so the resync consumed the bytes the damage
        // shifted.
        QVERIFY(rig->port[1].waiting.isEmpty());
    }

    void stopCodeAbove20DoesNotEndTheDecoding()
    {
        // Presets run command 1 for LE index 4, so reply byte 2 shows whether the command still
        // went out.
        TestRunCommand::set(4, 1);
        // Field 9 carries 25, a stop code above 20. The fields after it (10, 11, 12 and 26) must
        // still be decoded.
        rig->send(4, FrameText().set(1, 5).set(9, 25).set(10, 41).set(11, 42).set(12, 43).set(26, 44));
        QCOMPARE(M1.TempMAT[4], u8(41));
        QCOMPARE(M1.TempSHT[4], u8(42));
        QCOMPARE(rig->view().cellText(4, RowCell::Lpc), QStringLiteral("43"));
        QCOMPARE(rig->view().cellText(4, RowCell::Version), QStringLiteral("44"));
        QVERIFY(rig->errorList().isEmpty());
        QVERIFY(rig->logLines().isEmpty());
        QCOMPARE(rig->replies(4), 1);
        QCOMPARE(rig->lastReply(4)[2], 1);
    }

    void damagedSetpointFileDoesNotEndTheDecoding_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("setpoint"); // of LE3
        QTest::newRow("missing") << false << QStringList{} << 50;
        QTest::newRow("short") << true << QStringList{"60", "61"} << 50;
        QTest::newRow("damaged line of LE3") << true << QStringList{"60", "61", "abc", "63", "64", "65", "66", "67"}
                                             << 50;
        QTest::newRow("damaged line of another LE") << true << QStringList{"x", "61", "62", "63", "64", "65", "66", "67"}
                                                    << 62;
    }
    void damagedSetpointFileDoesNotEndTheDecoding()
    {
        QFETCH(bool, exists);
        QFETCH(QStringList, lines);
        QFETCH(int, setpoint);
        // Removes any setpoint file an earlier row left behind, so the "missing" row really has
        // none.
        QFile::remove(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")));
        if (exists)
            rig->writeSetpoints(lines);
        // SHTMax for LE3 is 60 and field 11, the SHT reading (TempSHT in the test above), is 80.
        // With monitoring, the switch and activation set, the SHT alarm must be seen and the stop
        // of all engines armed.
        M1.SHTMax[2] = 60;
        M1.LESHTSurveille = 2;
        rig->switches[LinkAlarm::SHT] = true;
        rig->settingsValues().activatedLE[std::size_t(2)] = true;
        rig->send(2, FrameText().set(1, 5).set(11, 80).set(12, 33).set(26, 5));
        QCOMPARE(rig->view().cellText(2, RowCell::PowerIn), QString::number(setpoint * 10));
        QCOMPARE(rig->lastReply(2)[4], setpoint);
        QCOMPARE(M1.ConsigneLue[2][2], u8(1));
        QCOMPARE(M1.ConsignePW[0], i16(exists && lines.size() > 0 && lines[0] == QLatin1String("60") ? 60 : 50));
        // Sensors and alarms of the same frame are still handled.
        QCOMPARE(rig->view().cellText(2, RowCell::Lpc), QStringLiteral("33"));
        QCOMPARE(rig->view().cellText(2, RowCell::Version), QStringLiteral("5"));
        QCOMPARE(M1.AlarmeSHTVueLE[2], u8(1));
        QCOMPARE(rig->stopAllArmed, 1);
    }

    void requestReachesOnlyItsEngine()
    {
        // NumLESel counts from 1 (3 is LE3), while the rig's send and reply index LEs from 0 (2 is
        // LE3).
        M1.NumLESel = 3;
        ParameterValues values{};
        // Parameter p gets p + 100, from 101 to 131, so every reply position is distinct.
        for (int p = 1; p < 32; ++p)
            values[std::size_t(p - 1)] = u8(p + 100);
        postParameterWrite(3, values);
        TestRunCommand::set(4, 1);
        // LE5's frame echoes its field 0, here 7, and carries its run command. Requete stays 1
        // because the write still waits for LE3.
        rig->send(4, FrameText().set(0, 7));
        QCOMPARE(rig->lastReply(4)[0], 7);
        QCOMPARE(rig->lastReply(4)[2], 1);
        QCOMPARE(M1.Requete, u8(1));
        // LE3's frame gets byte 0 = 1 (write), followed by the values. ParamStamp index 30 takes
        // reply byte 30, which is 130.
        rig->send(2, FrameText());
        const QList<int> r = rig->lastReply(2);
        QCOMPARE(r[0], 1);
        for (int p = 1; p < 32; ++p)
            QCOMPARE(r[p], p + 100);
        QCOMPARE(M1.ParamStamp[2][30], u8(130));
        QCOMPARE(M1.MessageTransfert, QStringLiteral("Backup completed successfully ! "));
        QCOMPARE(rig->transferNotes, (QList<std::pair<int, Transfer>>{{2, Transfer::Write}}));
        QCOMPARE(M1.Requete, u8(0));
        // Once the write has been carried, the selected LE3 gets 0 again.
        rig->send(2, FrameText());
        QCOMPARE(rig->lastReply(2)[0], 0);
    }

    // Byte 0: the request where one is bound to this LE, else 0 for the selected LE (an echoed
    // 1 or 2 would ask the controller to write or read its settings), else the echo.
    void replyByteZero_data()
    {
        QTest::addColumn<int>("boundTo"); // LE number of a pending read request, 0 for none
        QTest::addColumn<int>("selected"); // NumLESel when the frame comes
        QTest::addColumn<int>("le");
        QTest::addColumn<int>("field0");
        QTest::addColumn<int>("byte0");
        QTest::newRow("selected, field 0 = 1") << 0 << 3 << 3 << 1 << 0;
        QTest::newRow("selected, parameter frame") << 0 << 3 << 3 << 2 << 0;
        QTest::newRow("selected, field 0 = 9") << 0 << 8 << 8 << 9 << 0;
        QTest::newRow("other, field 0 = 1") << 0 << 3 << 4 << 1 << 1;
        QTest::newRow("other, parameter frame") << 0 << 3 << 1 << 2 << 2;
        QTest::newRow("request to the selected") << 3 << 3 << 3 << 1 << 2;
        QTest::newRow("request to LE3, selection on LE5: LE3") << 3 << 5 << 3 << 1 << 2;
        QTest::newRow("request to LE3, selection on LE5: LE5") << 3 << 5 << 5 << 1 << 0;
        QTest::newRow("request to LE3, selection on LE5: LE4") << 3 << 5 << 4 << 1 << 1;
    }
    void replyByteZero()
    {
        QFETCH(int, boundTo);
        QFETCH(int, selected);
        QFETCH(int, le);
        QFETCH(int, field0);
        QFETCH(int, byte0);
        if (boundTo)
            postParameterRead(boundTo);
        M1.NumLESel = i16(selected);
        // le counts from 1, while send takes the index le - 1.
        rig->send(le - 1, FrameText().set(0, field0));
        QCOMPARE(rig->lastReply(le - 1)[0], byte0);
        const bool carried = boundTo == le;
        // Requete stays 2 while a read waits for another LE, and drops to 0 once this frame
        // carries it.
        QCOMPARE(M1.Requete, u8(boundTo && !carried ? 2 : 0));
        // The next frame of the same LE: the request went once.
        rig->send(le - 1, FrameText().set(0, field0));
        // On the second frame the request is gone: the selected LE gets 0 and any other LE gets
        // its echo. Example: with the request for LE3 and the selection on LE5, LE3's replies are
        // 2 and then 1.
        QCOMPARE(rig->lastReply(le - 1)[0], le == selected ? 0 : field0);
    }

    // The selection moves on before the engine the request was made for sends its frame.
    void requestStaysWithItsEngine()
    {
        postParameterRead(3);
        M1.NumLESel = 5; // a click on LE5's name
        // LE5, index 4, is selected and gets 0, while indexes 6 and 7 echo 9. Requete stays 2
        // because LE3 has not spoken yet.
        for (int j : {4, 6, 7}) {
            rig->send(j, FrameText().set(0, 9));
            QCOMPARE(rig->lastReply(j)[0], j == 4 ? 0 : 9);
            QCOMPARE(M1.Requete, u8(2));
        }
        QCOMPARE(lesWaitedFor(), QList<int>{3});
        rig->send(2, FrameText().set(0, 9));
        QCOMPARE(rig->lastReply(2)[0], 2);
        QCOMPARE(M1.Requete, u8(0));
        QVERIFY(lesWaitedFor().isEmpty());
        // Carrying the request leaves the operator's selection on LE5.
        QCOMPARE(M1.NumLESel, i16(5));
    }

    void answeredOnceWhateverFailsAfterTheReply()
    {
        int traces = 0;
        // The trace step throws on every call. The reply must still be counted once, and the ready
        // timer must still be restarted.
        linkHooks().traceStep = [&traces](int) {
            ++traces;
            throw std::runtime_error("image not written");
        };
        rig->port[5].refuseWrites = true;
        rig->send(5, FrameText().set(1, 6));
        QCOMPARE(rig->replies(5), 1);
        QCOMPARE(traces, 1);
        QVERIFY(rig->view().readyTimerActive(5));
        rig->port[5].refuseWrites = false;
        // The failure on the first frame does not stop the next one, which is answered and traced
        // once more.
        rig->send(5, FrameText().set(1, 6));
        QCOMPARE(rig->replies(5), 2);
        QCOMPARE(traces, 2);
    }

    // A reply the port refused carried nothing: its stop is still on its way, so an item's
    // 0 given after it does not take its place in the next reply.
    void aRefusedReplyCarriesNoStop()
    {
        // Stop code 2 is queued for LE index 2, and it shows in reply byte 2.
        stopLE(2, StopKind::TracePane);
        rig->port[2].refuseWrites = true;
        rig->send(2, FrameText().set(1, 5));
        QCOMPARE(rig->lastReply(2)[2], 2);
        rig->port[2].refuseWrites = false;
        // The refused reply did not carry the stop, so a 0 given now must not replace it: the next
        // reply still sends 2.
        runCommands().clear(2);
        rig->send(2, FrameText().set(1, 5));
        QCOMPARE(rig->lastReply(2)[2], 2);
        // Carried now: the next 0 stands.
        runCommands().clear(2);
        rig->send(2, FrameText().set(1, 5));
        QCOMPARE(rig->lastReply(2)[2], 0);
    }

private:
};
ORBELA_TEST(LinkMendsTest)

class KorvaParametersTest : public QObject {
    Q_OBJECT
private slots:
    void namesAndDefaults()
    {
        TestEnv env;
        // Names and defaults are filled in before get creates the window, which stays hidden.
        TitreListeParam();
        TableParamDefaut();
        auto *w = forms().get<KorvaParameters>();
        QVERIFY(w->isHidden());
        // Names are padded to 40 characters. Entry 24 is 39 characters long, entry 12 is empty,
        // and entries 22 and 29 are 40 spaces.
        QCOMPARE(w->Label61[0]->text(), QStringLiteral("Index - Selection bank (0,1,2)").leftJustified(40));
        QCOMPARE(w->Label61[24]->text().size(), 39);
        QCOMPARE(w->Label61[24]->text().trimmed(), QStringLiteral("Deactivated Magn. Temp"));
        QCOMPARE(w->Label61[12]->text(), QString());
        QCOMPARE(w->Label61[22]->text(), QString(40, QLatin1Char(' ')));
        QCOMPARE(w->Label61[29]->text(), QString(40, QLatin1Char(' ')));
        QCOMPARE(w->Label61[31]->text().size(), 40);
        const QStringList defaults{"0", "0", "0", "0", "0", "0", "0", "0", "16", "0", "0", "0", "0", "0", "0", "0",
                                   "0", "0", "50", "20", "15", "3", "0", "50", "35", "70", "115", "25", "60", "0",
                                   "50", "15"};
        // Index 8's default "16" is the same value the wiring test finds in Label59[32 + 8].
        QCOMPARE(w->parameterTexts(0, 31), defaults);
    }
};
ORBELA_TEST(KorvaParametersTest)
#include "tst_linkmends.moc"
