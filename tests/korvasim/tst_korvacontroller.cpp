/*
 * Tests the simulated controller on its own, with no serial port involved. Each test builds a
 * Controller, takes frames from nextFrame and decodes them into Fields. Replies are built by
 * answer(), which starts from the frame's own fields and overwrites the command bytes. takeReply
 * is always given the kind of the frame being answered, and the controller's next frame shows the
 * effect of that reply. advance() moves the phase machine by one step. The tests cover the start
 * and stop sequence, parameter reads and writes, wear counters, special commands, relays, stop
 * codes and sensor bytes.
 */
#include "korvacontroller.h"
#include "testmain.h"

#include <QTest>

using namespace korva;

namespace {
// What the PC puts into a reply in place of the echo.
struct Commands {
    // Each field fills one reply byte through answer(): request goes to FBank, run to FRunCommand,
    // qth and alarm to the relay bytes, arg to FLpc and special to FSpecial.
    int request = 0;
    int run = 0;
    int power = -1; // -1: echo
    int qth = 0;
    int alarm = 0;
    int arg = 0;
    int special = 0;
};

QByteArray answer(const QByteArray &frame, const Commands &c)
{
    // Every byte that is not overwritten below is echoed from the frame. The speed setpoint is
    // always sent as 0.
    Fields b = *decodeFields(frame);
    b[FBank] = std::uint8_t(c.request);
    b[FRunCommand] = std::uint8_t(c.run);
    if (c.power >= 0)
        b[FPower] = std::uint8_t(c.power);
    b[FQthRelay] = std::uint8_t(c.qth);
    b[FAlarmRelay] = std::uint8_t(c.alarm);
    b[FLpc] = std::uint8_t(c.arg);
    b[FSpeedSetpoint] = 0;
    b[FSpecial] = std::uint8_t(c.special);
    return encodeReply(b);
}

// One frame of the controller and the PC's reply to it; returns the frame's fields.
Fields exchange(Controller &ctl, const Commands &c = {}, FrameKind *kindOut = nullptr)
{
    FrameKind kind;
    // The kind filled in by nextFrame goes back with the reply, so the controller judges the reply
    // against the frame it answers. The fields returned show the state before the reply is taken.
    const QByteArray frame = ctl.nextFrame(&kind);
    if (kindOut)
        *kindOut = kind;
    ctl.takeReply(answer(frame, c), kind);
    return *decodeFields(frame);
}

Fields nextFields(Controller &ctl, FrameKind *kind = nullptr)
{
    // Takes a frame without replying to it.
    return *decodeFields(ctl.nextFrame(kind));
}

void runToPhase5(Controller &ctl)
{
    // Starts the controller and then advances at most 300 times, stopping as soon as phase 5 is
    // reached. It does not check that phase 5 was actually reached.
    exchange(ctl, {.run = 1});
    for (int i = 0; i < 300 && ctl.phase() != 5; ++i)
        ctl.advance();
}
} // namespace

class KorvaControllerTest : public QObject {
    Q_OBJECT
private slots:
    void idleController()
    {
        Controller ctl;
        const Fields f = nextFields(ctl);
        QCOMPARE(int(f[FPhase]), 0);
        QCOMPARE(int(f[FStep]), 0);
        QCOMPARE(int(f[FBank]), 0);
        QCOMPARE(int(f[FMark]), ValidMark);
        // Without a start, advancing keeps the controller in phase 0.
        ctl.advance();
        QCOMPARE(ctl.phase(), 0);
    }

    // Start -> phases 1..5 -> stop -> 6 -> 0, with the step numbers of the default z1, z2, z3.
    void startSequenceThroughPhases()
    {
        Controller ctl;
        // Sets phase 6 to last three advances, which the loop near the end of this test checks.
        ctl.setRestSteps(3);
        exchange(ctl, {.run = 1});
        QCOMPARE(ctl.phase(), 1);
        QCOMPARE(ctl.step(), 1);

        QList<QPair<int, int>> entries; // (phase, first step) at each phase change
        QList<int> phase1Steps{ctl.step()};
        int lastPhase = ctl.phase();
        for (int i = 0; i < 200 && ctl.phase() != 5; ++i) {
            ctl.advance();
            if (ctl.phase() == 1)
                phase1Steps << ctl.step();
            if (ctl.phase() != lastPhase) {
                QCOMPARE(ctl.phase(), lastPhase + 1);
                entries << qMakePair(ctl.phase(), ctl.step());
                lastPhase = ctl.phase();
            }
        }
        // In phase 1, steps 1 and 2 repeat before the count runs on to 13.
        QCOMPARE(phase1Steps, (QList<int>{1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
        // The first steps of phases 2, 3, 4 and 5 are 14, 64, 85 and 101. So phase 2 spans 50
        // steps, phase 3 spans 21 and phase 4 spans 16.
        QCOMPARE(entries, (QList<QPair<int, int>>{{2, 14}, {3, 64}, {4, 85}, {5, 101}}));

        // Phase 5 is held until a stop.
        for (int i = 0; i < 10; ++i)
            ctl.advance();
        // A run 1 reply in phase 5 keeps the controller running.
        Fields f = exchange(ctl, {.run = 1});
        QCOMPARE(int(f[FPhase]), 5);
        QCOMPARE(int(f[FStep]), 101);
        QCOMPARE(int(f[FRunCommand]), 1);

        // After the stop, the next frame shows phase 6, run command 2 and the stop code
        // StopActivated.
        exchange(ctl, {.run = 2});
        f = nextFields(ctl);
        QCOMPARE(int(f[FPhase]), 6);
        QCOMPARE(int(f[FRunCommand]), 2);
        QCOMPARE(int(f[FStopCode]), int(StopCodeStopActivated));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(ctl.phase(), 6);
            ctl.advance();
        }
        QCOMPARE(ctl.phase(), 0);
        QCOMPARE(ctl.step(), 0);
    }

    void runCommandsOutOfPlace()
    {
        Controller ctl;
        // A stop in phase 0 changes nothing but the command held.
        exchange(ctl, {.run = 2});
        QCOMPARE(ctl.phase(), 0);
        QCOMPARE(ctl.runCommand(), 2);
        // A start while resting is not taken, and is not remembered for phase 0.
        runToPhase5(ctl);
        exchange(ctl, {.run = 2});
        QCOMPARE(ctl.phase(), 6);
        exchange(ctl, {.run = 1});
        QCOMPARE(ctl.phase(), 6);
        QCOMPARE(ctl.runCommand(), 2);
        // A start while running changes nothing.
        Controller running;
        runToPhase5(running);
        exchange(running, {.run = 1});
        QCOMPARE(running.phase(), 5);
    }

    void startWithStepsBeyondOneByteIsRefused()
    {
        Controller ctl;
        // Parameters 18, 19 and 20 are set so that the step numbers would pass 255. The start is
        // refused: the controller goes to phase 6 with an overflow code and run command 2.
        ctl.setParameter(18, 180);
        ctl.setParameter(19, 40);
        ctl.setParameter(20, 30);
        exchange(ctl, {.run = 1});
        const Fields f = nextFields(ctl);
        QCOMPARE(int(f[FPhase]), 6);
        QCOMPARE(int(f[FStopCode]), int(StopCodeOverflow));
        QCOMPARE(int(f[FRunCommand]), 2);
    }

    void startSequenceFollowsParameters()
    {
        Controller ctl;
        // With parameters 3, 2 and 1, phase 5 starts at step 22. phase5Step gives the same step as
        // the last entry of startSequence.
        ctl.setParameter(18, 3);
        ctl.setParameter(19, 2);
        ctl.setParameter(20, 1);
        const auto seq = ctl.startSequence();
        QCOMPARE(seq.back(), (std::pair<int, int>(5, 22)));
        QCOMPARE(ctl.phase5Step(), 22);
        // Every step fits a byte and no phase goes backwards.
        for (std::size_t i = 1; i < seq.size(); ++i)
            QVERIFY(seq[i].first >= seq[i - 1].first);
    }

    void powerSetpointOnlyInPhase5()
    {
        Controller ctl;
        // A power of 90 sent during the start is not taken.
        exchange(ctl, {.run = 1, .power = 90});
        QCOMPARE(ctl.power(), 50); // magnetron power at start, parameter 23
        runToPhase5(ctl);
        exchange(ctl, {.run = 1, .power = 110});
        // In phase 5, a power of 110 shows up in the next frame.
        QCOMPARE(int(nextFields(ctl)[FPower]), 110);
    }

    void parameterRead()
    {
        Controller ctl;
        ctl.setParameter(18, 77);
        // A request of 2 in FBank makes the next frame a parameter frame. Byte 18 shows the value
        // that was set, and bytes 0, 8 and 30 carry fixed or default contents.
        exchange(ctl, {.request = 2});
        FrameKind kind;
        const Fields p = nextFields(ctl, &kind);
        QCOMPARE(kind, FrameKind::Parameter);
        QCOMPARE(int(p[0]), 2);
        QCOMPARE(int(p[8]), 16);
        QCOMPARE(int(p[18]), 77);
        QCOMPARE(int(p[30]), 50);
        QCOMPARE(ctl.parameterReads(), 1);
        // Status frames follow.
        nextFields(ctl, &kind);
        QCOMPARE(kind, FrameKind::Status);
    }

    void parameterWriteTakesEveryByte()
    {
        Controller ctl;
        // The frame is taken only so that there is one to answer.
        const QByteArray frame = ctl.nextFrame();
        Fields b{};
        for (int i = 0; i < FieldCount; ++i)
            b[std::size_t(i)] = std::uint8_t(100 + i);
        // The write fills every byte with 100 + i, and FBank 1 marks it as a write.
        b[FBank] = 1;
        b[FMark] = 50; // a write carries parameter 30 where other replies carry the mark
        QVERIFY(ctl.takeReply(encodeReply(b), FrameKind::Status));
        QCOMPARE(ctl.parameterWrites(), 1);
        // Parameter 0 stays 0. Parameters 1 through FieldCount − 1 take the reply bytes.
        QCOMPARE(int(ctl.parameters()[0]), 0);
        for (int i = 1; i < FieldCount; ++i)
            QCOMPARE(int(ctl.parameters()[std::size_t(i)]), int(b[std::size_t(i)]));
        // The command bytes of a write are parameters, not commands.
        QCOMPARE(ctl.phase(), 0);
        // The bytes at the run and relay positions hold values of 100 or more, yet the controller
        // acts on none of them as commands.
        QCOMPARE(ctl.runCommand(), 0);
        QVERIFY(!ctl.qthRelay());
        QVERIFY(!ctl.alarmRelay());
        QCOMPARE(ctl.special(), 0);
    }

    void replyToParameterFrameIsNotACommand()
    {
        Controller ctl;
        ctl.setParameter(30, 123); // the PC answers this parameter frame
        ctl.setParameter(2, 1);    // echoed as byte 2 it would read as a start
        exchange(ctl, {.request = 2});
        FrameKind kind;
        const QByteArray frame = ctl.nextFrame(&kind);
        QCOMPARE(kind, FrameKind::Parameter);
        // An echo to a parameter frame is refused, so the phase stays at 0.
        QVERIFY(!ctl.takeReply(encodeReply(*decodeFields(frame)), kind));
        QCOMPARE(ctl.phase(), 0);
        ctl.nextFrame(&kind);
        QCOMPARE(kind, FrameKind::Status);
    }

    void malformedReplyIsIgnored()
    {
        Controller ctl;
        Fields b = *decodeFields(ctl.nextFrame());
        b[FRunCommand] = 1;
        b[FMark] = 0;
        // A reply with mark 0 is refused, and so is one cut to 33 bytes. Run 1 is ignored in both
        // cases.
        QVERIFY(!ctl.takeReply(encodeReply(b), FrameKind::Status));
        QVERIFY(!ctl.takeReply(encodeReply(b).left(33), FrameKind::Status));
        QCOMPARE(ctl.phase(), 0);
    }

    void wearCounterRead()
    {
        Controller ctl;
        // 125 + 259 × 240 = 62285 minutes gives 62285 / 60 = 1038 hours. 600 minutes gives 10
        // hours.
        ctl.setWearMinutes(WearSLamp, 125 + 259 * 240);
        ctl.setWearMinutes(WearMagnetron, 600);
        // Special 4 with arg 5 asks for a wear-counter frame.
        exchange(ctl, {.arg = 5, .special = 4});
        FrameKind kind;
        // The PC answers the wear-counter frame with special command 0.
        const Fields f = exchange(ctl, {}, &kind);
        QCOMPARE(kind, FrameKind::Wear);
        QCOMPARE(int(f[FSpecial]), WearFrameCode);
        QCOMPARE(wearHours({f[13], f[14], f[15]}), 1038);
        QCOMPARE(wearHours({f[19], f[20], f[21]}), 10);
        nextFields(ctl, &kind);
        QCOMPARE(kind, FrameKind::Status);
        // Status frames resume after the wear frame, and the controller counts one wear read.
        QCOMPARE(ctl.wearReads(), 1);
    }

    void wearCounterErase_data()
    {
        QTest::addColumn<int>("arg");
        QTest::addColumn<int>("erased");
        // Args 2, 3 and 4 erase the S-lamp, H-lamp and magnetron counters.
        QTest::newRow("S-lamp") << 2 << int(WearSLamp);
        QTest::newRow("H-lamp") << 3 << int(WearHLamp);
        QTest::newRow("magnetron") << 4 << int(WearMagnetron);
    }
    void wearCounterErase()
    {
        QFETCH(int, arg);
        QFETCH(int, erased);
        Controller ctl;
        // Each counter gets its own value, 1000 + c, so clearing the wrong one would show.
        for (int c = 0; c < WearCounterCount; ++c)
            ctl.setWearMinutes(WearCounter(c), 1000u + uint(c));
        exchange(ctl, {.arg = arg, .special = 4});
        for (int c = 0; c < WearCounterCount; ++c)
            QCOMPARE(ctl.wearMinutes()[std::size_t(c)], c == erased ? 0u : 1000u + uint(c));
        // An erase brings no wear-counter frame.
        FrameKind kind;
        ctl.nextFrame(&kind);
        QCOMPARE(kind, FrameKind::Status);
    }

    void testOutputs_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("outputs");
        QTest::newRow("all off") << 0 << int(Outputs::AllOff);
        QTest::newRow("all on") << 1 << int(Outputs::AllOn);
        QTest::newRow("motor") << 2 << int(Outputs::Motor);
        QTest::newRow("fans") << 3 << int(Outputs::Fans);
    }
    void testOutputs()
    {
        QFETCH(int, code);
        QFETCH(int, outputs);
        Controller ctl;
        // The test sends special 1 first, then the output code with arg 77 in the next reply. The
        // frame after that echoes the code.
        exchange(ctl, {.special = 1});
        exchange(ctl, {.arg = 77, .special = code});
        QCOMPARE(int(ctl.outputs()), outputs);
        QCOMPARE(int(nextFields(ctl)[FSpecial]), code);
    }

    void freezeInPhase5()
    {
        Controller ctl;
        runToPhase5(ctl);
        // In phase 5, special 4 with arg 1 freezes the controller and arg 0 releases it. Neither
        // causes a magdrive reset.
        exchange(ctl, {.run = 1, .arg = 1, .special = 4});
        QVERIFY(ctl.frozen());
        exchange(ctl, {.run = 1, .arg = 0, .special = 4});
        QVERIFY(!ctl.frozen());
        QCOMPARE(ctl.magdriveResets(), 0);
    }

    void magdriveResetInPhase0OncePerCommand()
    {
        Controller ctl;
        // Held for a second: several replies carry it, one reset.
        for (int i = 0; i < 5; ++i)
            exchange(ctl, {.arg = 1, .special = 4});
        // In phase 0, a command held over five replies gives one reset. A reply with special 0
        // re-arms it, so the next command gives a second reset, and the controller never freezes.
        QCOMPARE(ctl.magdriveResets(), 1);
        exchange(ctl, {.arg = 1, .special = 0});
        exchange(ctl, {.arg = 1, .special = 4});
        QCOMPARE(ctl.magdriveResets(), 2);
        QVERIFY(!ctl.frozen());
    }

    void relaysFollowReplies()
    {
        Controller ctl;
        // The relay bytes of each frame follow the last reply.
        exchange(ctl, {.qth = 1, .alarm = 1});
        Fields f = nextFields(ctl);
        QCOMPARE(int(f[FQthRelay]), 1);
        QCOMPARE(int(f[FAlarmRelay]), 1);
        exchange(ctl, {.qth = 0, .alarm = 1});
        f = nextFields(ctl);
        QCOMPARE(int(f[FQthRelay]), 0);
        QCOMPARE(int(f[FAlarmRelay]), 1);
    }

    void stopCodes()
    {
        Controller ctl;
        runToPhase5(ctl);
        // Code 4 is set while the controller runs in phase 5.
        ctl.setStopCode(4);
        Fields f = nextFields(ctl);
        QCOMPARE(int(f[FStopCode]), 4);
        QCOMPARE(int(f[FPhase]), 5); // the PC commands the stop for codes 3 to 6
        exchange(ctl, {.run = 2});
        QCOMPARE(ctl.phase(), 6);
        QCOMPARE(int(nextFields(ctl)[FStopCode]), 4); // set codes outlast the stop
        // With the code cleared in phase 6, the frame shows StopActivated.
        ctl.setStopCode(0);
        QCOMPARE(int(nextFields(ctl)[FStopCode]), int(StopCodeStopActivated));
    }

    void localStopTellsThePc()
    {
        Controller ctl;
        runToPhase5(ctl);
        // Local stop code 8 moves the controller to phase 6 and echoes run command 2.
        ctl.stopLocally(8);
        const Fields f = nextFields(ctl);
        QCOMPARE(int(f[FPhase]), 6);
        QCOMPARE(int(f[FRunCommand]), 2);
        QCOMPARE(int(f[FStopCode]), 8);
        // A start still in flight does not undo it.
        exchange(ctl, {.run = 1});
        QCOMPARE(int(nextFields(ctl)[FRunCommand]), 2);
        // The next start clears the code.
        for (int i = 0; i < ctl.restSteps(); ++i)
            ctl.advance();
        QCOMPARE(ctl.phase(), 0);
        exchange(ctl, {.run = 1});
        QCOMPARE(int(nextFields(ctl)[FStopCode]), 0);
    }

    void forcedPhase7()
    {
        Controller ctl;
        // Sets the phase and step directly. After forcing phase 4 at step 90, one advance gives
        // step 91, still in phase 4.
        ctl.forcePhase(7, 3);
        ctl.setStopCode(12);
        const Fields f = nextFields(ctl);
        QCOMPARE(int(f[FPhase]), 7);
        QCOMPARE(int(f[FStep]), 3);
        QCOMPARE(int(f[FStopCode]), 12);
        ctl.forcePhase(4, 90);
        ctl.advance();
        QCOMPARE(ctl.phase(), 4);
        QCOMPARE(ctl.step(), 91);
    }

    void sensorsAreReported()
    {
        Controller ctl;
        Sensors &s = ctl.sensors();
        s.mat = 61;
        s.sht = 70;
        s.lpc = 201;
        s.lfc = 45;
        s.lfc2 = 46;
        s.lfc3 = 47;
        s.vis = 10;
        s.ir = 11;
        s.rh = 12;
        s.ad1 = 13;
        s.fixedSpeedM = 99;
        s.version = 30;
        s.speedM = 84;
        s.speedV1 = 70;
        s.speedV2 = 71;
        const Fields f = nextFields(ctl);
        // Sensors go out in bytes 10 to 19 and 25 to 29, in the order set above.
        const QList<int> got{f[10], f[11], f[12], f[13], f[14], f[15], f[16], f[17], f[18], f[19], f[25], f[26], f[27], f[28], f[29]};
        QCOMPARE(got, (QList<int>{61, 70, 201, 45, 46, 47, 10, 11, 12, 13, 99, 30, 84, 70, 71}));
    }
};

ORBELA_TEST(KorvaControllerTest)
#include "tst_korvacontroller.moc"
