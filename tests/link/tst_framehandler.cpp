/*
 * Qt Test cases drive the frame handler of each light engine through a LinkRig fixture. A test
 * sets commands and flags in the shared M1 state, sends a frame as 160 characters of text to a
 * zero-based engine index, then checks the view's row cells, the M1 fields, the bytes written back
 * to the port, the error list and the log. Engine index j appears in texts as LE j+1, so frames
 * sent to index 2 are reported as "LE3". The first class covers receiving, decoding, display and
 * replies. The second covers stop codes, their reports and the SHT and LFC alarms.
 */
#include "testruncommand.h"
#include "linkrig.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "windows/boitedialogue.h"
#include "state/module1.h"
#include "testmain.h"

#include <QDir>
#include <QTest>

namespace {
// Builds the byte list a handler is expected to write for frame f. The 32 field values come first
// and CR LF follows, which gives the 34 bytes checked on the callback port.
QList<int> expectedReply(const FrameText &f)
{
    // Copies every field value in order, so each reply byte lines up with the received field of
    // the same index.
    QList<int> out(f.field.begin(), f.field.end());
    // CR and LF end every reply line.
    out << 13 << 10;
    return out;
}
// The reply to frame f: its echo with the given bytes replaced, then CR LF.
QList<int> replyTo(FrameText f, std::initializer_list<std::pair<int, int>> bytes)
{
    // f was taken by value, so these overrides change only the copy and the caller's frame stays
    // as it was. For example, {{2, 1}} turns byte 2 into 1 and leaves the other 31 bytes as
    // echoes.
    for (auto [i, v] : bytes)
        f.set(i, v);
    return expectedReply(f);
}
} // namespace

// Receive, decode, show and answer.
class FrameHandlerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<LinkRig> rig;
private slots:
    // Each test function and each data row gets a new rig, so the fake ports, the view and the
    // recorded replies never carry over between rows.
    void init() { rig = std::make_unique<LinkRig>(); }
    // Destroys the rig before the next row builds its own.
    void cleanup() { rig.reset(); }

    // The event codes go with their row names: only the overflow row expects the receive buffer to
    // be emptied. The closed-port row sends the receive event while the port reports itself
    // closed.
    void portEvents_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("open");
        QTest::newRow("overflow") << 1008 << true;
        QTest::newRow("other event") << 3 << true;
        QTest::newRow("receive on a closed port") << 2 << false;
    }
    // None of these events may read or answer the waiting frame. The checks cover the data left on
    // the port, the writes, the phase and the Ready cell.
    void portEvents()
    {
        QFETCH(int, event);
        QFETCH(bool, open);
        // Pre-filled so the last check can tell whether the event cleared the buffer.
        M1.BufferCOM[3] = QStringLiteral("left over");
        FakePort &p = rig->port[3];
        p.open = open;
        p.waiting = FrameText().set(1, 5).text();
        rig->handler[3]->OnComm(event);
        // 160 characters is the whole frame, 32 fields of 5 characters each, still unread.
        QCOMPARE(p.waiting.size(), 160); // nothing was read
        QVERIFY(p.writes.isEmpty());
        QCOMPARE(M1.PhaseLE[3], u8(0));
        QCOMPARE(rig->view().cellText(3, RowCell::Ready), QString());
        // The buffer is empty only for the overflow event (1008). Any other event leaves "left
        // over" in place.
        QCOMPARE(M1.BufferCOM[3].isEmpty(), event == 1008);
    }

    // Sends one marked frame to index 3 (LE4) and checks every decoded cell, the stored readings,
    // the reply and the saved copies of both frames.
    void validFrameUpdatesTheRowAndIsAnswered()
    {
        FrameText f;
        // Field 1 is the phase, 5 the step, 10 MAT, 11 SHT, 12 to 15 LPC and the LFCs, 16 VIS, 17
        // IR, 18 RH, 19 AD1, 25 and 29 stored values, and 26 the version. The value 255 in SHT and
        // VIS stands for "no reading".
        f.set(1, 3).set(5, 4).set(10, 41).set(11, 255).set(12, 10).set(13, 20).set(14, 30).set(15, 40).set(16, 255)
            .set(17, 17).set(18, 18).set(19, 19).set(25, 25).set(26, 26).set(27, 27).set(28, 28).set(29, 29);
        // A run command of 1 puts 1 in reply byte 2, and CdeQTH = 1 puts 1 in reply byte 6.
        TestRunCommand::set(3, 1);
        M1.CdeQTH[3] = 1;
        rig->send(3, f);
        QCOMPARE(rig->view().cellText(3, RowCell::Phase), QStringLiteral("3"));
        QCOMPARE(rig->view().cellText(3, RowCell::Step), QStringLiteral("4"));
        QCOMPARE(rig->view().cellText(3, RowCell::Mat), QStringLiteral("41"));
        // An SHT of 255 is shown as "---", while a VIS of 255 is shown as "0".
        QCOMPARE(rig->view().cellText(3, RowCell::Sht), QStringLiteral("---"));
        QCOMPARE(rig->view().cellText(3, RowCell::Lpc), QStringLiteral("10"));
        QCOMPARE(rig->view().cellText(3, RowCell::Lfc), QStringLiteral("20"));
        QCOMPARE(rig->view().cellText(3, RowCell::Lfc2), QStringLiteral("30"));
        QCOMPARE(rig->view().cellText(3, RowCell::Lfc3), QStringLiteral("40"));
        QCOMPARE(rig->view().cellText(3, RowCell::Vis), QStringLiteral("0"));
        QCOMPARE(rig->view().cellText(3, RowCell::Ir), QStringLiteral("17"));
        QCOMPARE(rig->view().cellText(3, RowCell::Rh), QStringLiteral("18"));
        QCOMPARE(rig->view().cellText(3, RowCell::Version), QStringLiteral("26"));
        QCOMPARE(rig->view().cellText(3, RowCell::Ready), QStringLiteral("yes"));
        QCOMPARE(rig->view().cellColour(3, RowCell::Ready), vbColor(vb::Green));
        QVERIFY(rig->view().readyTimerActive(3));
        // 123 is the mark the frame carried in field 30, and only marked frames are answered.
        QCOMPARE(M1.IdentTrameLE[3], u8(123));
        QCOMPARE(M1.ValAD1[3], u8(19));
        QCOMPARE(M1.Champ25LE[3], u8(25));
        QCOMPARE(M1.VitesseV2[3], u8(29));
        // CopieLFC copies the LFC field, which is 20 here.
        QCOMPARE(M1.CopieLFC[3], u8(20));

        FrameText sent = f;
        // The expected reply is the echo with byte 2 set to the run command (1), byte 6 set to
        // CdeQTH (1) and byte 12 cleared. In the received frame byte 12 was 10.
        sent.set(2, 1).set(6, 1).set(12, 0);
        QCOMPARE(rig->lastReply(3), expectedReply(sent));
        for (int i = 0; i < 32; ++i) {
            // Both saved frames are indexed [field][engine], and they hold the reply sent and the
            // frame received.
            QCOMPARE(int(M1.TrameEmise[std::size_t(i)][3]), sent.field[std::size_t(i)]);
            QCOMPARE(int(M1.TrameRecue[std::size_t(i)][3]), f.field[std::size_t(i)]);
        }
        // Only engine 3 is traced.
        QCOMPARE(rig->traced, QList<int>{3});
        QVERIFY(M1.BufferCOM[3].isEmpty());
        // No other light engine moved.
        QCOMPARE(rig->view().cellText(2, RowCell::Ready), QString());
        // Index 2 is checked as a neighbour that must keep a blank Ready cell and a stopped timer.
        QVERIFY(!rig->view().readyTimerActive(2));
    }

    // The reply bytes of LE3 (not selected) for the command variables
    // CdeMarcheLE, ConsignePWEnvoi, CdeQTH, CdeRelaisAlarme, ArgCdeSpeciale, CdeSpeciale.
    void replyBytes_data()
    {
        // Each row gives the frame text, then the six command values for index 2, then the whole
        // expected reply.
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QList<int>>("commands");
        QTest::addColumn<QList<int>>("reply"); // empty: no reply
        const FrameText zeros;
        QByteArray blankMark = zeros.text();
        // Field 30 fills characters 150 to 154, so "  123" is the mark padded with blanks. The
        // handler must still read it as 123.
        blankMark.replace(150, 5, "  123");
        QTest::newRow("zeros and the mark") << zeros.text() << QList<int>{1, 0, 0, 0, 0, 0}
                                            << replyTo(zeros, {{2, 1}});
        QTest::newRow("mark padded with blanks") << blankMark << QList<int>{1, 0, 0, 0, 0, 0}
                                                 << replyTo(zeros, {{2, 1}});
        // A mark of 122 is one off, and a frame with it gets no reply.
        QTest::newRow("mark 122") << FrameText().set(30, 122).text() << QList<int>{1, 0, 0, 0, 0, 0} << QList<int>{};
        const FrameText phase5 = FrameText().set(1, 5).set(4, 44);
        // In phase 5 the power setpoint 90 replaces the engine's field 4, which was 44.
        QTest::newRow("phase 5 carries the setpoint") << phase5.text() << QList<int>{0, 90, 0, 0, 0, 0}
                                                      << replyTo(phase5, {{4, 90}});
        const FrameText phase4 = FrameText().set(1, 4).set(4, 44);
        QTest::newRow("phase 4 echoes field 4") << phase4.text() << QList<int>{0, 90, 0, 0, 0, 0}
                                                << replyTo(phase4, {});
        for (int phase : {6, 7}) {
            const FrameText after = FrameText().set(1, phase).set(4, 44);
            QTest::addRow("phase %d echoes field 4", phase) << after.text() << QList<int>{0, 90, 0, 0, 0, 0}
                                                             << replyTo(after, {});
        }
        const FrameText speed = FrameText().set(24, 99);
        // Whatever the engine puts in field 24, the reply carries 0 there.
        QTest::newRow("byte 24 is always 0") << speed.text() << QList<int>{0, 0, 0, 0, 0, 0} << replyTo(speed, {{24, 0}});
        const FrameText busy = FrameText().set(1, 3).set(2, 1).set(3, 1).set(6, 1).set(7, 2).set(12, 77).set(31, 3);
        QTest::newRow("commands replace their bytes")
            << busy.text() << QList<int>{1, 90, 0, 1, 5, 4}
            << replyTo(busy, {{2, 1}, {6, 0}, {8, 1}, {12, 5}, {31, 4}});
    }
    void replyBytes()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QList<int>, commands);
        QFETCH(QList<int>, reply);
        M1.NumLESel = 1;
        // A read request stays pending for LE1 (index 0). Index 2's reply must not carry it, and
        // it must not consume it, so Requete stays 2 in every row.
        postParameterRead(1); // for LE1: never in LE3's bytes
        M1.ConsigneLue[2][2] = 1; // the power controls own ConsignePWEnvoi in this episode
        TestRunCommand::set(2, u8(commands[0]));
        M1.ConsignePWEnvoi[2] = u8(commands[1]);
        M1.CdeQTH[2] = u8(commands[2]);
        M1.CdeRelaisAlarme[2] = u8(commands[3]);
        M1.ArgCdeSpeciale[2] = u8(commands[4]);
        M1.CdeSpeciale[2] = u8(commands[5]);
        rig->send(2, frame);
        QCOMPARE(rig->lastReply(2), reply);
        // A row with an empty reply expects nothing to be written. Any other row expects exactly
        // one write.
        QCOMPARE(rig->replies(2), reply.isEmpty() ? 0 : 1);
        QCOMPARE(rig->view().cellText(2, RowCell::Ready), reply.isEmpty() ? QString() : QStringLiteral("yes"));
        QCOMPARE(rig->view().readyTimerActive(2), !reply.isEmpty());
        QCOMPARE(M1.IdentTrameLE[2], u8(reply.isEmpty() ? 0 : 123));
        QCOMPARE(M1.Requete, u8(2));
        // The stored outgoing frame must match the reply byte for byte. This is checked only when
        // a reply was expected.
        for (int i = 0; i < 32 && !reply.isEmpty(); ++i)
            QCOMPARE(int(M1.TrameEmise[std::size_t(i)][2]), reply[i]);
    }

    // A frame whose field 30 lacks the mark is still decoded and shown, and its stop code and LFC
    // alarm are still handled. It is not answered, it does not restart the Ready timer, it is not
    // traced, and the port is resynchronised once.
    void frameWithoutMarkIsShownButNotAnswered()
    {
        rig->send(2, FrameText().set(1, 5)); // answered first
        // A parameter read is pending for LE3, the same engine as index 2. The unmarked frame must
        // leave it pending.
        M1.NumLESel = 3;
        postParameterRead(3);
        M1.AlarmeLFCDetectee = 1;
        rig->switches[LinkAlarm::LFC] = true;
        rig->settingsValues().activatedLE[std::size_t(2)] = true;
        // The timer from the first answered frame is stopped, so the check can show that the
        // unmarked frame does not start it again.
        rig->view().stopReadyTimer(2);
        // Field 9 carries stop code 7, which is only reported. Field 10 gives MAT 77.
        rig->send(2, FrameText().set(1, 5).set(30, 0).set(10, 77).set(9, 7));
        QCOMPARE(rig->view().cellText(2, RowCell::Phase), QStringLiteral("5"));
        QCOMPARE(rig->view().cellText(2, RowCell::Mat), QStringLiteral("77"));
        QCOMPARE(M1.IdentTrameLE[2], u8(0));
        QCOMPARE(rig->replies(2), 1);
        QVERIFY(!rig->view().readyTimerActive(2));
        QCOMPARE(rig->view().cellText(2, RowCell::Ready), QStringLiteral("yes")); // left as the last reply set it
        QCOMPARE(rig->view().cellColour(2, RowCell::Ready), vbColor(vb::Green));
        QCOMPARE(rig->traced, QList<int>{2});
        QCOMPARE(M1.Requete, u8(2)); // still pending
        // Dropping the unmarked frame resyncs the port once.
        QCOMPARE(rig->port[2].resyncs, 1);
        // Its stop code is reported and its alarm raised all the same.
        QCOMPARE(rig->errorList(), (QStringList{QString::fromLatin1(" Error LE3  Temp. Magnetron > 50 \xb0" "C KORVA internal"),
                                                QStringLiteral("LE3  Alarm LFC ")}));
        // Only the LFC alarm is armed to stop all engines. Code 7 does not stop.
        QCOMPARE(rig->stopAllArmed, 1);
    }

    // The Ready cell turns "yes" only on an answered frame. The timer started by that frame turns
    // the cell "no" when it fires, and the next answered frame sets "yes" again.
    void readyTimeouts()
    {
        for (int j = 0; j < 8; ++j) {
            QVERIFY(!rig->view().readyTimerActive(j));
            QCOMPARE(rig->view().cellText(j, RowCell::Ready), QString());
        }
        // A controller that never marks its frames never turns its cell "yes".
        for (int n = 0; n < 3; ++n)
            rig->send(6, FrameText().set(1, 5).set(30, 0));
        QCOMPARE(rig->view().cellText(6, RowCell::Ready), QString());
        QVERIFY(!rig->view().readyTimerActive(6));
        rig->send(3, FrameText());
        rig->send(4, FrameText());
        QVERIFY(rig->view().readyTimerActive(4));
        // fireReadyTimer returns true when the timer was running. The Ready cell of LE4 (index 3)
        // drops to "no" with the button-face colour, while index 4 keeps "yes".
        QVERIFY(rig->view().fireReadyTimer(3)); // LE4's time-out fires
        QCOMPARE(rig->view().cellText(3, RowCell::Ready), QStringLiteral("no"));
        QCOMPARE(rig->view().cellColour(3, RowCell::Ready), kButtonFace);
        QCOMPARE(rig->view().cellText(4, RowCell::Ready), QStringLiteral("yes"));
        QVERIFY(!rig->view().readyTimerActive(3));
        rig->send(3, FrameText());
        QCOMPARE(rig->view().cellText(3, RowCell::Ready), QStringLiteral("yes"));
    }

    // Field 0 = 2 makes the frame a parameter frame. Only a mark of 123 gets a reply, and the
    // parameters are stored whether a read request waits or not.
    void parameterFrame_data()
    {
        QTest::addColumn<int>("mark");
        QTest::addColumn<bool>("readPending"); // a read request for LE6 waits
        QTest::addColumn<int>("replies");
        QTest::newRow("parameter 30 = 50") << 50 << false << 0;
        QTest::newRow("parameter 30 = 123") << 123 << false << 1;
        QTest::newRow("parameter 30 = 50, read pending") << 50 << true << 0;
        QTest::newRow("parameter 30 = 123, read pending") << 123 << true << 1;
    }
    void parameterFrame()
    {
        QFETCH(int, mark);
        QFETCH(bool, readPending);
        QFETCH(int, replies);
        // A normal phase 3 frame first sets the phase that the parameter frame must leave as it
        // is.
        rig->send(5, FrameText().set(1, 3));
        if (readPending)
            postParameterRead(6);
        const int before = rig->replies(5);
        FrameText p;
        for (int i = 0; i < 32; ++i)
            p.set(i, 100 + i);
        // The fields hold 100 + i, except field 0, which is 2, and field 30, which is the mark. So
        // field 1 is 101 and field 31 is 131.
        p.set(0, 2).set(30, mark);
        rig->send(5, p);
        QCOMPARE(rig->parametersRead, QList<int>{5});
        QCOMPARE(rig->lastParameters[0], u8(2));
        QCOMPARE(rig->lastParameters[1], u8(101));
        QCOMPARE(rig->lastParameters[31], u8(131));
        QCOMPARE(M1.ParamStamp[5][31], u8(131));
        QCOMPARE(M1.ParamStamp[5][0], u8(2));
        QCOMPARE(M1.MessageTransfert, QStringLiteral("Reading the settings on LE6 went well ! "));
        QCOMPARE(rig->transferNotes, (QList<std::pair<int, Transfer>>{{5, Transfer::Read}}));
        QCOMPARE(M1.TypeTrame[5], u8(0));
        QCOMPARE(M1.IdentTrameLE[5], u8(mark == 123 ? 123 : 0));
        // The parameter frame's field 1 (101) is not taken as a phase, so the phase stays 3.
        QCOMPARE(M1.PhaseLE[5], u8(3));
        QCOMPARE(rig->view().cellText(5, RowCell::Phase), QStringLiteral("3"));
        QCOMPARE(rig->replies(5) - before, replies);
        if (replies)
            QCOMPARE(rig->lastReply(5)[0], 2); // the read request, or the echo of field 0
        // An answered frame clears a pending request. Without a reply, a pending request stays at
        // 2. Without any request Requete is 0.
        QCOMPARE(M1.Requete, u8(readPending && !replies ? 2 : 0));
        QCOMPARE(rig->port[5].resyncs, 0); // a parameter frame is never dropped
    }

    // Phases 6, 6, 6, 0, 6 arm the rest countdown twice. It is armed on the first phase 6 and
    // again only after the phase 0 ends that stop.
    void restCountdownOncePerStop()
    {
        for (int phase : {6, 6, 6, 0, 6})
            rig->send(1, FrameText().set(1, phase));
        QCOMPARE(rig->restArmed, (QList<int>{1, 1}));
        // The countdown is loaded with 90 seconds, and the launched flag is set.
        QCOMPARE(M1.SecondesRepos[1], u8(90));
        QCOMPARE(M1.ReposLance[1], u8(1));
    }

    // An engine that sends 2 in field 2 asks to stop. In phase 0 the run command stays 1, and in
    // phases 3 and 7 it becomes 2.
    void stopRequest_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("command");
        QTest::newRow("phase 0 ignores it") << 0 << 1;
        QTest::newRow("phase 3 stops") << 3 << 2;
        QTest::newRow("phase 7 stops") << 7 << 2;
    }
    void stopRequest()
    {
        QFETCH(int, phase);
        QFETCH(int, command);
        TestRunCommand::set(6, 1);
        rig->send(6, FrameText().set(1, phase).set(2, 2));
        QCOMPARE(int(M1.CdeMarcheLE[6]), command);
        // The reply carries the resulting command in byte 2.
        QCOMPARE(rig->lastReply(6)[2], command);
    }

    // The power setpoint is taken from the settings once per phase 5 episode. Later frames in that
    // episode send whatever ConsignePWEnvoi holds, even after the settings change.
    void powerSetpointOncePerEpisode()
    {
        rig->send(2, FrameText().set(1, 5).set(4, 44));
        // The PowerIn cell and reply byte 4 (70) come from the rig's settings, not from the
        // engine's 44.
        QCOMPARE(rig->view().cellText(2, RowCell::PowerIn), QStringLiteral("700"));
        QCOMPARE(rig->lastReply(2)[4], 70);
        QCOMPARE(M1.ConsignePW[7], i16(120));
        rig->writeSetpoints({"1", "2", "3", "4", "5", "6", "7", "8"});
        M1.ConsignePWEnvoi[2] = 99; // the power controls changed it
        rig->send(2, FrameText().set(1, 5));
        QCOMPARE(rig->view().cellText(2, RowCell::PowerIn), QStringLiteral("700"));
        // The new settings had no effect. The reply sends the 99 that the power controls set, and
        // the cell keeps 700.
        QCOMPARE(rig->lastReply(2)[4], 99);
        rig->send(2, FrameText().set(1, 4).set(4, 44));
        // Phase 4 ends the episode, and byte 4 echoes the engine's 44 again.
        QCOMPARE(rig->lastReply(2)[4], 44);
    }

    void wearCounterFrame_data()
    {
        QTest::addColumn<int>("j");
        QTest::newRow("LE6") << 5;
        QTest::newRow("LE7") << 6;
        QTest::newRow("LE1") << 0;
    }
    // A frame with field 31 = 5, answering special command 4, is read as wear counters. The data
    // rows cover indexes 5, 6 and 0.
    void wearCounterFrame()
    {
        QFETCH(int, j);
        // A normal frame sets LPC 33 and LFC 44 first, so the test can show the wear frame does
        // not overwrite those readings.
        rig->send(j, FrameText().set(12, 33).set(13, 44));
        M1.CdeSpeciale[std::size_t(j)] = 4;
        M1.ArgCdeSpeciale[std::size_t(j)] = 5;
        FrameText w;
        w.set(1, 0).set(31, 5).set(13, 120).set(14, 1).set(15, 0).set(16, 125).set(17, 3).set(18, 1).set(19, 60)
            .set(20, 0).set(21, 1).set(10, 22).set(26, 9);
        rig->send(j, w);
        const WearReading &r = wearReading(j);
        QVERIFY(r.read);
        // Item 0 is field 13 in binary: 120 = 64 + 32 + 16 + 8 gives "01111000".
        QCOMPARE(r.items[0], QStringLiteral("01111000"));
        QCOMPARE(r.items[1], QStringLiteral("00000001"));
        QCOMPARE(r.items[2], QStringLiteral("00000000"));
        QCOMPARE(r.items[3], QStringLiteral("6"));
        QCOMPARE(r.items[7], QStringLiteral("1038"));
        QCOMPARE(r.items[11], QStringLiteral("1025"));
        QCOMPARE(r.counters[2].hours, 1025);
        QCOMPARE(rig->wearRead, QList<int>{j});
        // Reading the counters clears the special command, so reply byte 31 goes back to 0. Byte
        // 12 still carries the argument 5.
        QCOMPARE(M1.CdeSpeciale[std::size_t(j)], u8(0));
        QCOMPARE(rig->lastReply(j)[31], 0);
        QCOMPARE(rig->lastReply(j)[12], 5);
        QCOMPARE(rig->view().cellText(j, RowCell::Lpc), QStringLiteral("33"));
        QCOMPARE(rig->view().cellText(j, RowCell::Lfc), QStringLiteral("44"));
        // The wear frame's fields 13 to 15 are not readings, so LFC keeps the 44 from the earlier
        // frame. MAT (22) and the version (9) still come from the wear frame.
        QCOMPARE(M1.ValLFC[std::size_t(j)], u8(44));
        QCOMPARE(rig->view().cellText(j, RowCell::Mat), QStringLiteral("22"));
        QCOMPARE(rig->view().cellText(j, RowCell::Version), QStringLiteral("9"));
    }

    void coefficientView()
    {
        // Factor 1.5 for the LPC row (0) and the LFC row (1) of index 4.
        M1.CoefLE[0][4] = QStringLiteral("1.5");
        M1.CoefLE[1][4] = QStringLiteral("1.5");
        rig->settingsValues().coefficients = true;
        rig->send(4, FrameText().set(12, 11).set(13, 20).set(16, 255).set(14, 7));
        // 11 × 1.5 = 16.5 and 20 × 1.5 = 30. VIS 255 shows 0 even in the scaled view, and LFC-2
        // keeps its raw 7.
        QCOMPARE(rig->view().cellText(4, RowCell::Lpc), QStringLiteral("16.5"));
        QCOMPARE(rig->view().cellText(4, RowCell::Lfc), QStringLiteral("30"));
        QCOMPARE(rig->view().cellText(4, RowCell::Vis), QStringLiteral("0"));
        QCOMPARE(rig->view().cellText(4, RowCell::Lfc2), QStringLiteral("7"));
        rig->settingsValues().coefficients = false;
        rig->send(4, FrameText().set(12, 11).set(13, 20));
        // With coefficients off, the raw field values are shown.
        QCOMPARE(rig->view().cellText(4, RowCell::Lpc), QStringLiteral("11"));
        QCOMPARE(rig->view().cellText(4, RowCell::Lfc), QStringLiteral("20"));
    }

    // Each coefficient row of LE3 has its own factor, so a cell scaled by another row shows it:
    // LPC (row 0) 3, LFC (row 1) 4, VIS (row 2) 2, RH (row 3) 5, IR (row 4) 6, rows 5 to 14 7.
    void rowCells_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<QString>("text");
        QTest::newRow("SHT none") << 11 << 255 << false << "---";
        QTest::newRow("SHT none, scaled view") << 11 << 255 << true << "---";
        QTest::newRow("SHT 0") << 11 << 0 << false << "0";
        QTest::newRow("SHT never scaled") << 11 << 40 << true << "40";
        QTest::newRow("MAT 255") << 10 << 255 << false << "255";
        QTest::newRow("MAT never scaled") << 10 << 40 << true << "40";
        QTest::newRow("VIS none") << 16 << 255 << false << "0";
        QTest::newRow("VIS none, scaled view") << 16 << 255 << true << "0";
        QTest::newRow("VIS 254 scaled") << 16 << 254 << true << "508";
        QTest::newRow("IR 100 scaled") << 17 << 100 << true << "600";
        QTest::newRow("RH 100 scaled") << 18 << 100 << true << "500";
        QTest::newRow("IR none") << 17 << 255 << false << "0";
        QTest::newRow("IR none, scaled view") << 17 << 255 << true << "0";
        QTest::newRow("RH none") << 18 << 255 << false << "0";
        QTest::newRow("RH none, scaled view") << 18 << 255 << true << "0";
        QTest::newRow("LPC 255") << 12 << 255 << false << "255";
        QTest::newRow("LPC 255 scaled") << 12 << 255 << true << "765";
        QTest::newRow("LFC 255") << 13 << 255 << false << "255";
        QTest::newRow("LFC 255 scaled") << 13 << 255 << true << "1020";
        QTest::newRow("LFC-2 255") << 14 << 255 << false << "255";
        QTest::newRow("LFC-2 never scaled") << 14 << 30 << true << "30";
        QTest::newRow("LFC-3 255") << 15 << 255 << false << "255";
        QTest::newRow("LFC-3 never scaled") << 15 << 30 << true << "30";
    }
    void rowCells()
    {
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(bool, scaled);
        QFETCH(QString, text);
        const std::map<int, RowCell> cells{
            {10, RowCell::Mat}, {11, RowCell::Sht}, {12, RowCell::Lpc}, {13, RowCell::Lfc}, {14, RowCell::Lfc2},
            {15, RowCell::Lfc3}, {16, RowCell::Vis}, {17, RowCell::Ir}, {18, RowCell::Rh}};
        // Every row first gets 7, so a cell scaled by the wrong row would show a multiple of 7.
        for (auto &row : M1.CoefLE)
            row[2] = QStringLiteral("7");
        const char *factors[] = {"3", "4", "2", "5", "6"};
        // Rows 0 to 4 then get their own factors. Worked values: LPC 255 × 3 = 765, LFC 255 × 4 =
        // 1020, VIS 254 × 2 = 508, IR 100 × 6 = 600 and RH 100 × 5 = 500.
        for (std::size_t r = 0; r < 5; ++r)
            M1.CoefLE[r][2] = QString::fromLatin1(factors[r]);
        rig->settingsValues().coefficients = scaled;
        rig->send(2, FrameText().set(field, value));
        // cells.at throws on a field missing from the map, so every data row must use one of the
        // nine fields listed.
        QCOMPARE(rig->view().cellText(2, cells.at(field)), text);
    }

    // Each live reading, which the traces and the alarms follow, comes from its own field
    // of LE3's frame, each field holding a value of its own.
    void liveReadingFromItsOwnField_data()
    {
        QTest::addColumn<int>("field");
        QTest::newRow("LPC") << 12;
        QTest::newRow("LFC") << 13;
        QTest::newRow("LFC-2") << 14;
        QTest::newRow("LFC-3") << 15;
        QTest::newRow("VIS") << 16;
        QTest::newRow("IR") << 17;
        QTest::newRow("RH") << 18;
        QTest::newRow("AD1") << 19;
    }
    void liveReadingFromItsOwnField()
    {
        QFETCH(int, field);
        // Maps each field to the M1 array that must receive it, indexed by engine.
        const std::map<int, decltype(Module1::ValLPC) Module1::*> reading{
            {12, &Module1::ValLPC},  {13, &Module1::ValLFC}, {14, &Module1::ValLFC2}, {15, &Module1::ValLFC3},
            {16, &Module1::ValVIS},  {17, &Module1::ValIR},  {18, &Module1::ValRH},   {19, &Module1::ValAD1}};
        FrameText f;
        for (int i = 12; i <= 19; ++i)
            f.set(i, 10 * i);
        rig->send(2, f);
        QCOMPARE(int((M1.*reading.at(field))[2]), 10 * field);
    }

    // A FrameHandler built on a CallbackPort for index 7 works only through the port's function
    // members. With none set, it behaves as a closed port.
    void callbackPortCarriesTheConversation()
    {
        QByteArray line = FrameText().set(1, 2).text();
        QList<QByteArray> out;
        int resyncs = 0;
        CallbackPort port;
        FrameHandler h(7, port);
        h.OnComm(LinkPort::kReceive); // no functions: a closed port
        QVERIFY(out.isEmpty());
        port.opened = [] { return true; };
        // std::exchange hands the frame over once and leaves the line empty, so the next receive
        // finds nothing waiting.
        port.input = [&line] { return std::exchange(line, QByteArray()); };
        port.output = [&out](const QByteArray &b) {
            out << b;
            return true;
        };
        port.resync = [&resyncs] { ++resyncs; };
        h.OnComm(LinkPort::kReceive);
        QCOMPARE(out.size(), 1);
        // 34 bytes: the 32 reply fields plus CR LF.
        QCOMPARE(out[0].size(), 34);
        QCOMPARE(rig->view().cellText(7, RowCell::Phase), QStringLiteral("2"));
        h.OnComm(LinkPort::kReceive); // nothing waits: no frame
        QCOMPARE(out.size(), 1);
        // The empty read produced no reply and one resync. The successful read before it did not
        // resync.
        QCOMPARE(resyncs, 1);
    }

    // For index 0 (LE1), an unmarked frame does not change a shown SHT value, except that 255
    // still turns the cell to "---". Other engines take SHT from any frame.
    void shtCellOfLE1NeedsTheMark()
    {
        rig->send(0, FrameText().set(11, 40));
        QCOMPARE(rig->view().cellText(0, RowCell::Sht), QStringLiteral("40"));
        rig->send(0, FrameText().set(11, 50).set(30, 0));
        QCOMPARE(rig->view().cellText(0, RowCell::Sht), QStringLiteral("40"));
        rig->send(0, FrameText().set(11, 255).set(30, 0));
        QCOMPARE(rig->view().cellText(0, RowCell::Sht), QStringLiteral("---"));
        rig->send(1, FrameText().set(11, 50).set(30, 0)); // the others take it from any frame
        QCOMPARE(rig->view().cellText(1, RowCell::Sht), QStringLiteral("50"));
    }
};
ORBELA_TEST(FrameHandlerTest)

// Stop codes, their report and the alarms.
class StopCodeAndAlarmTest : public QObject {
    Q_OBJECT
    std::unique_ptr<LinkRig> rig;
private slots:
    void init() { rig = std::make_unique<LinkRig>(); }
    void cleanup() { rig.reset(); }

    // Codes 3 to 6 stop the engine (command 2). Codes 1 to 20 are reported once, except in phase
    // 0. Codes above 20 and code 0 are ignored.
    void stopCodes_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("logCode");
        QTest::newRow("fan code stops and is reported once")
            << 5 << 4 << 2 << QStringList{" Error LE3  V1 - Fan speed too fast"} << "004";
        QTest::newRow("code 3 stops, the first of the stopping codes")
            << 5 << 3 << 2 << QStringList{" Error LE3  V1 - Fan speed too slow"} << "003";
        QTest::newRow("code 6 stops, the last of the stopping codes")
            << 5 << 6 << 2 << QStringList{" Error LE3  V2 - Fan speed too fast"} << "006";
        QTest::newRow("code 2, below them, is only reported")
            << 5 << 2 << 1 << QStringList{" Error LE3  Motor M - speed too fast"} << "002";
        QTest::newRow("code 7 is only reported")
            << 5 << 7 << 1 << QStringList{QString::fromLatin1(" Error LE3  Temp. Magnetron > 50 \xb0" "C KORVA internal")}
            << "007";
        QTest::newRow("code 5 in phase 0 stops silently") << 0 << 5 << 2 << QStringList{} << "";
        QTest::newRow("code 0 does nothing") << 5 << 0 << 1 << QStringList{} << "";
        QTest::newRow("code 13 has an empty text") << 2 << 13 << 1 << QStringList{" Error LE3  "} << "013";
        QTest::newRow("code 18 in phase 6") << 6 << 18 << 1 << QStringList{" ------> LE3  Stop activated  (14h05)"}
                                            << "018";
        QTest::newRow("code 20, the highest reported, has a blank text")
            << 5 << 20 << 1 << QStringList{" Error LE3   "} << "020";
        QTest::newRow("code 21, the first past it, is not reported") << 5 << 21 << 1 << QStringList{} << "";
        QTest::newRow("code above 20 is not reported") << 5 << 25 << 1 << QStringList{} << "";
    }
    // Three identical frames with the same code must give a single report and a single log line.
    // Every frame is still answered and fully decoded.
    void stopCodes()
    {
        QFETCH(int, phase);
        QFETCH(int, code);
        QFETCH(int, command);
        QFETCH(QStringList, list);
        QFETCH(QString, logCode);
        TestRunCommand::set(2, 1);
        for (int n = 0; n < 3; ++n)
            rig->send(2, FrameText().set(1, phase).set(9, code).set(10, 60 + n).set(26, 7));
        QCOMPARE(int(M1.CdeMarcheLE[2]), command);
        QCOMPARE(rig->lastReply(2)[2], command);
        QCOMPARE(rig->errorList(), list);
        const QStringList log = rig->logLines();
        QCOMPARE(log.size(), list.size());
        if (!log.isEmpty())
            QCOMPARE(log[0], QStringLiteral("  14:05:09    03/07/2026    ") + logCode + QStringLiteral("    ") +
                                 M1.TexteHisto);
        // After logging, CodeHisto is left empty or "0".
        QCOMPARE(M1.CodeHisto.isEmpty() || M1.CodeHisto == QStringLiteral("0"), true);
        // The decoding went on after the code.
        QCOMPARE(M1.TempMAT[2], u8(62));
        QCOMPARE(rig->view().cellText(2, RowCell::Version), QStringLiteral("7"));
        QCOMPARE(rig->replies(2), 3);
        QCOMPARE(int(M1.CodeErreurLE[2]), code);
    }

    // Reports are flagged per code and engine in ErreurSignalee[code][engine]. The same code on
    // another engine, or another code on the same engine, is reported again.
    void codesPerEngineAndColour()
    {
        rig->send(0, FrameText().set(1, 0).set(9, 18)); // phase 0: not reported
        QVERIFY(rig->errorList().isEmpty());
        QCOMPARE(M1.ErreurSignalee[18][0], u8(0));
        rig->send(0, FrameText().set(1, 6).set(9, 18));
        // After the first report, the error colour is orange. After code 4 is added, it is red.
        QCOMPARE(rig->view().errorColour, vbColor(vb::Orange));
        rig->send(1, FrameText().set(1, 6).set(9, 18)); // same code, other LE
        rig->send(0, FrameText().set(1, 6).set(9, 4));  // other code, same LE
        QCOMPARE(rig->errorList().size(), 3);
        QCOMPARE(rig->view().errorColour, vbColor(vb::Red));
        // Clearing the flag for code 4 on engine 0 lets the same code be reported and logged a
        // fourth time.
        M1.ErreurSignalee[4][0] = 0; // a start through StartLERoutine clears the flags
        rig->send(0, FrameText().set(1, 6).set(9, 4));
        QCOMPARE(rig->errorList().size(), 4);
        QCOMPARE(rig->logLines().size(), 4);
    }

    // The activity log cannot be written: the code is still reported once, and no later
    // log line takes its code.
    void unwritableLogReportsOnce()
    {
        // Creating a directory at the log file's path keeps the file from being opened for
        // writing.
        QVERIFY(QDir().mkpath(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\Histo.txt"))));
        for (int n = 0; n < 3; ++n)
            rig->send(2, FrameText().set(1, 5).set(9, 4).set(10, 60 + n));
        const QStringList list = rig->errorList();
        // The code is reported once, followed by one note that the log was not written. The later
        // frames add nothing.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0], QStringLiteral(" Error LE3  V1 - Fan speed too fast"));
        QVERIFY(list[1].contains(QStringLiteral("Activity log not written")));
        // The code stays flagged as reported, so the failed write is not retried on every frame.
        QCOMPARE(M1.ErreurSignalee[4][2], u8(1));
        QCOMPARE(M1.CodeHisto, QStringLiteral("0"));
        QCOMPARE(M1.TempMAT[2], u8(62));
        QCOMPARE(rig->replies(2), 3);
    }

    void shtAlarm_data()
    {
        QTest::addColumn<int>("sht");
        QTest::addColumn<int>("watched");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("activated");
        QTest::addColumn<bool>("raised");
        QTest::addColumn<int>("le"); // the LE index whose frame comes
        // The limit is exclusive: 61 raises the alarm and 60 does not. The other rows each drop
        // one condition: the watched engine, the switch or the activation.
        QTest::newRow("one above the limit") << 61 << 4 << true << true << true << 4;
        QTest::newRow("at the limit") << 60 << 4 << true << true << false << 4;
        QTest::newRow("no sensor counts as 0") << 255 << 4 << true << true << false << 4;
        QTest::newRow("another LE watched") << 61 << 3 << true << true << false << 4;
        QTest::newRow("switch off") << 61 << 4 << false << true << false << 4;
        QTest::newRow("LE not activated") << 61 << 4 << true << false << false << 4;
        // The holder option "none" is the seventh: it watches no LE, LE7 neither.
        QTest::newRow("no holder watched, LE7") << 61 << 6 << true << true << false << 6;
    }
    // SHT alarm: an SHT above SHTMax on the watched and activated engine, with the switch on,
    // raises one report and one log line, sets a caption and the dialog label, and arms the stop
    // of all engines.
    void shtAlarm()
    {
        QFETCH(int, sht);
        QFETCH(int, watched);
        QFETCH(bool, switchOn);
        QFETCH(bool, activated);
        QFETCH(bool, raised);
        QFETCH(int, le);
        const auto i = std::size_t(le);
        M1.SHTMax[i] = 60;
        // LESHTSurveille is compared with the zero-based index, so 4 watches index 4 (LE5).
        M1.LESHTSurveille = u8(watched);
        rig->switches[LinkAlarm::SHT] = switchOn;
        rig->settingsValues().activatedLE[std::size_t(i)] = activated;
        rig->send(le, FrameText().set(1, 5).set(11, sht));
        if (!raised) {
            QCOMPARE(rig->replies(le), 1);
            QVERIFY(rig->errorList().isEmpty());
            QCOMPARE(rig->stopAllArmed, 0);
            QCOMPARE(M1.AlarmeSHTVueLE[i], u8(0));
            QVERIFY(rig->captions.isEmpty());
            return;
        }
        // A second, higher SHT on index 4 must not add a second report. All raising rows use index
        // 4.
        rig->send(4, FrameText().set(1, 5).set(11, 70)); // raised once only
        QCOMPARE(rig->errorList(), QStringList{"LE5  Alarm SHT (KORVA) "});
        QCOMPARE(rig->view().errorColour, vbColor(vb::Red));
        // The alarm is logged with code 000.
        QCOMPARE(rig->logLines(), QStringList{"  14:05:09    03/07/2026    000    LE5  Alarm SHT (KORVA) "});
        QCOMPARE(M1.CodeHisto, QStringLiteral("0"));
        QCOMPARE(rig->captions, QStringList{"SHT (KORVA and PC) *"});
        QCOMPARE(forms().get<BoiteDialogue>()->Label2->text(), QStringLiteral("LE5 SHT (KORVA and PC)"));
        QCOMPARE(M1.AlarmeSHTVueLE[4], u8(1));
        QCOMPARE(rig->stopAllArmed, 1);
    }

    // With the LFC alarm detected and its switch on, each activated engine in phase 5 raises it
    // once. Index 7 is not activated, and index 5 is in phase 4.
    void lfcAlarmForEveryActivatedEngine()
    {
        M1.AlarmeLFCDetectee = 1;
        rig->switches[LinkAlarm::LFC] = true;
        rig->settingsValues().activatedLE[std::size_t(4)] = true;
        rig->settingsValues().activatedLE[std::size_t(6)] = true;
        for (int n = 0; n < 2; ++n) {
            rig->send(4, FrameText().set(1, 5));
            rig->send(6, FrameText().set(1, 5));
            rig->send(7, FrameText().set(1, 5)); // not activated
            rig->send(5, FrameText().set(1, 4)); // not in phase 5
        }
        // Two rounds of frames still give one report per engine: LE5 (index 4) and LE7 (index 6).
        QCOMPARE(rig->errorList(), (QStringList{"LE5  Alarm LFC ", "LE7  Alarm LFC "}));
        QCOMPARE(rig->captions, (QStringList{"LFC *", "LFC *"}));
        // The dialog label shows the last engine raised.
        QCOMPARE(forms().get<BoiteDialogue>()->Label2->text(), QStringLiteral("LE7 LFC"));
        QCOMPARE(rig->stopAllArmed, 2);
        QCOMPARE(rig->logLines().size(), 2);
    }
};
ORBELA_TEST(StopCodeAndAlarmTest)
#include "tst_framehandler.moc"
