/*
 * Checks the simulator's frame codec. Status, parameter and wear frames are built as fixed-width
 * decimal fields, decodeFields turns a frame back into one byte per field, and parseReply checks
 * the PC's 34-byte replies. Each test builds a frame from a known Status or block and reads single
 * fields back, either as text through fieldText or as bytes through decodeFields. A field written
 * at the wrong index or with the wrong value then fails under its own name.
 */
#include "korvaframes.h"
#include "testmain.h"

#include <QTest>

using namespace korva;

namespace {
// The text of field f, taken from offset f × FieldWidth; a field past the frame's end gives a
// short or empty array, which fails the comparison.
QByteArray fieldText(const QByteArray &frame, int f)
{
    return frame.mid(f * FieldWidth, FieldWidth);
}

// A status whose fields all differ, so that a field in the wrong place shows.
Status distinctStatus()
{
    // Fields not set here, such as the bank index and the validity mark, are filled in by the
    // builder, as the rows for fields 0 and 30 check.
    Status s;
    s.phase = 5;
    s.runCommand = 1;
    s.confirmation = 1;
    s.power = 104;
    s.step = 101;
    s.qthRelay = 1;
    s.qthIr = 2;
    s.alarmRelay = 1;
    s.stopCode = 19;
    s.mat = 48;
    s.sht = 255;
    s.lpc = 180;
    s.lfc = 121;
    s.lfc2 = 122;
    s.lfc3 = 123;
    s.vis = 116;
    s.ir = 117;
    s.rh = 118;
    s.ad1 = 119;
    s.ad2 = {200, 201, 202, 203};
    s.speedSetpoint = 7;
    s.fixedSpeedM = 125;
    s.version = 26;
    s.speedM = 84;
    s.speedV1 = 81;
    s.speedV2 = 82;
    s.special = 3;
    return s;
}
} // namespace

class KorvaFramesTest : public QObject {
    Q_OBJECT
private slots:
    // Fields 21 and 22 have no row; fields 20 and 23 show that the four AD2 values go out in
    // order. Field 30 holds 123 although distinctStatus never sets it, and field 11 holds 255, the
    // row's "none".
    void statusFieldPositions_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("0 bank index") << 0 << QByteArray("00000");
        QTest::newRow("1 phase") << 1 << QByteArray("00005");
        QTest::newRow("2 run command") << 2 << QByteArray("00001");
        QTest::newRow("3 confirmation") << 3 << QByteArray("00001");
        QTest::newRow("4 power") << 4 << QByteArray("00104");
        QTest::newRow("5 step") << 5 << QByteArray("00101");
        QTest::newRow("6 QTH relay") << 6 << QByteArray("00001");
        QTest::newRow("7 QTH and IR") << 7 << QByteArray("00002");
        QTest::newRow("8 alarm relay") << 8 << QByteArray("00001");
        QTest::newRow("9 stop code") << 9 << QByteArray("00019");
        QTest::newRow("10 MAT") << 10 << QByteArray("00048");
        QTest::newRow("11 SHT none") << 11 << QByteArray("00255");
        QTest::newRow("12 LPC") << 12 << QByteArray("00180");
        QTest::newRow("13 LFC") << 13 << QByteArray("00121");
        QTest::newRow("14 LFC-2") << 14 << QByteArray("00122");
        QTest::newRow("15 LFC-3") << 15 << QByteArray("00123");
        QTest::newRow("16 VIS") << 16 << QByteArray("00116");
        QTest::newRow("17 IR") << 17 << QByteArray("00117");
        QTest::newRow("18 RH") << 18 << QByteArray("00118");
        QTest::newRow("19 AD1") << 19 << QByteArray("00119");
        QTest::newRow("20 AD2-0") << 20 << QByteArray("00200");
        QTest::newRow("23 AD2-3") << 23 << QByteArray("00203");
        QTest::newRow("24 speed setpoint") << 24 << QByteArray("00007");
        QTest::newRow("25 fixed speed M") << 25 << QByteArray("00125");
        QTest::newRow("26 version") << 26 << QByteArray("00026");
        QTest::newRow("27 speed M") << 27 << QByteArray("00084");
        QTest::newRow("28 speed V1") << 28 << QByteArray("00081");
        QTest::newRow("29 speed V2") << 29 << QByteArray("00082");
        QTest::newRow("30 validity mark") << 30 << QByteArray("00123");
        QTest::newRow("31 special") << 31 << QByteArray("00003");
    }
    void statusFieldPositions()
    {
        QFETCH(int, field);
        QFETCH(QByteArray, text);
        const QByteArray frame = buildStatusFrame(distinctStatus());
        // Every status frame has the fixed length whatever its values: 32 fields of FieldWidth
        // characters.
        QCOMPARE(frame.size(), FrameLength);
        QCOMPARE(fieldText(frame, field), text);
    }

    void statusFrameNeverLooksLikeWearFrame()
    {
        // A status that asks for the wear code in its special field still goes out with 0 there
        // and the valid mark, so only buildWearFrame produces a frame carrying that code.
        Status s;
        s.special = WearFrameCode;
        const auto f = korva::decodeFields(buildStatusFrame(s));
        QVERIFY(f);
        QCOMPARE(int((*f)[FSpecial]), 0);
        QCOMPARE(int((*f)[FMark]), ValidMark);
    }

    void parameterFrameCarriesTheBlock()
    {
        ParamBlock block = defaultParamBlock();
        block[0] = 1; // whatever the block holds, field 0 says "parameter frame"
        block[18] = 180;
        const QByteArray frame = buildParameterFrame(block);
        QCOMPARE(frame.size(), FrameLength);
        // Field 0 is 2 for a parameter frame, not the block's 1. Fields 8, 19, 20 and 31 keep the
        // default block's 16, 20, 15 and 15, and field 18 carries the value set above.
        QCOMPARE(fieldText(frame, 0), QByteArray("00002"));
        QCOMPARE(fieldText(frame, 8), QByteArray("00016"));
        QCOMPARE(fieldText(frame, 18), QByteArray("00180"));
        QCOMPARE(fieldText(frame, 19), QByteArray("00020"));
        QCOMPARE(fieldText(frame, 20), QByteArray("00015"));
        // Field 30 is parameter 30 (50 by default), so the PC does not answer the frame.
        QCOMPARE(fieldText(frame, 30), QByteArray("00050"));
        QCOMPARE(fieldText(frame, 31), QByteArray("00015"));
    }

    // Minutes split into L = minutes mod 240, M = (minutes / 240) mod 256 and H = minutes / (240 ×
    // 256), and wearHours gives minutes / 60 rounded down. For 125 + 259 × 240 = 62285 minutes: L
    // 125, M 259 − 256 = 3, H 1, and 62285 / 60 = 1038 hours. Minutes above WearMaxMinutes are
    // held at 239, 255, 255.
    void wearBytesAndHours_data()
    {
        QTest::addColumn<uint>("minutes");
        QTest::addColumn<int>("l");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("hours");
        QTest::newRow("zero") << 0u << 0 << 0 << 0 << 0;
        QTest::newRow("under an hour") << 59u << 59 << 0 << 0 << 0;
        QTest::newRow("L 125 M 3 H 0") << uint(125 + 3 * 240) << 125 << 3 << 0 << 14;
        QTest::newRow("L 125 M 3 H 1") << uint(125 + 259 * 240) << 125 << 3 << 1 << 1038;
        QTest::newRow("largest") << WearMaxMinutes << 239 << 255 << 255 << int(WearMaxMinutes / 60);
        QTest::newRow("beyond is held at largest") << WearMaxMinutes + 1000 << 239 << 255 << 255 << int(WearMaxMinutes / 60);
    }
    void wearBytesAndHours()
    {
        QFETCH(uint, minutes);
        QFETCH(int, l);
        QFETCH(int, m);
        QFETCH(int, h);
        QFETCH(int, hours);
        const WearBytes b = wearBytes(minutes);
        QCOMPARE(int(b.l), l);
        QCOMPARE(int(b.m), m);
        QCOMPARE(int(b.h), h);
        QCOMPARE(wearHours(b), hours);
    }

    void wearFrameLayout()
    {
        Status s = distinctStatus();
        // Each counter is split as in wearBytesAndHours: 62285 gives 125, 3, 1; 61 gives 61, 0, 0;
        // 240 gives 0, 1, 0. These are the nine expected bytes below.
        const WearMinutes counters = {125 + 259 * 240, 61, 240};
        const auto f = korva::decodeFields(buildWearFrame(s, counters));
        QVERIFY(f);
        QCOMPARE(int((*f)[FSpecial]), WearFrameCode);
        // S-lamp in 13..15, H-lamp in 16..18, magnetron in 19..21, each L, M, H.
        const int expected[9] = {125, 3, 1, 61, 0, 0, 0, 1, 0};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(int((*f)[std::size_t(13 + i)]), expected[i]);
        // Status meanings kept in 0..11 and 25..30.
        QCOMPARE(int((*f)[FPhase]), 5);
        QCOMPARE(int((*f)[FStep]), 101);
        QCOMPARE(int((*f)[FStopCode]), 19);
        QCOMPARE(int((*f)[FSht]), 255);
        QCOMPARE(int((*f)[FVersion]), 26);
        QCOMPARE(int((*f)[FMark]), ValidMark);
    }

    // Only field 30 changes, so each row tests the number parser on one field. Blanks on either
    // side are accepted, while a value above 255, a minus sign, letters or an all-blank field make
    // the whole frame fail.
    void decodeFields_data()
    {
        QTest::addColumn<QByteArray>("field30");
        QTest::addColumn<int>("expected"); // -1: the frame does not decode
        QTest::newRow("zero padded") << QByteArray("00123") << 123;
        QTest::newRow("leading blanks") << QByteArray("  123") << 123;
        QTest::newRow("trailing blanks") << QByteArray("123  ") << 123;
        QTest::newRow("256 out of range") << QByteArray("00256") << -1;
        QTest::newRow("negative") << QByteArray("   -1") << -1;
        QTest::newRow("letters") << QByteArray("0x7B ") << -1;
        QTest::newRow("all blank") << QByteArray("     ") << -1;
    }
    void decodeFields()
    {
        QFETCH(QByteArray, field30);
        QFETCH(int, expected);
        QByteArray frame = buildStatusFrame(Status{});
        // replace keeps the frame length only because every row's text is exactly FieldWidth
        // characters.
        frame.replace(30 * FieldWidth, FieldWidth, field30);
        const auto f = korva::decodeFields(frame);
        QCOMPARE(f.has_value(), expected >= 0);
        if (f)
            QCOMPARE(int((*f)[FMark]), expected);
    }

    void decodeNeedsWholeFrame()
    {
        const QByteArray frame = buildStatusFrame(Status{});
        QVERIFY(!korva::decodeFields(frame.left(159)));
        QVERIFY(!korva::decodeFields(frame + '0'));
    }

    void parseReply_data()
    {
        // The reply starts from all-zero fields with the valid mark and a run command. Each row
        // then spoils one thing: the length (33 or 35 bytes), byte 32 not being CR, or a mark of
        // 122.
        Fields echo{};
        echo[FMark] = ValidMark;
        echo[FRunCommand] = 1;
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("valid");
        QTest::newRow("well formed") << encodeReply(echo) << true;
        QTest::newRow("33 bytes") << encodeReply(echo).left(33) << false;
        QTest::newRow("35 bytes") << encodeReply(echo) + '\n' << false;
        QByteArray noCr = encodeReply(echo);
        noCr[32] = 'x';
        QTest::newRow("no CR") << noCr << false;
        Fields badMark = echo;
        badMark[FMark] = 122;
        QTest::newRow("mark 122") << encodeReply(badMark) << false;
        Fields write = badMark;
        write[FBank] = 1;
        // With FBank 1 the reply is a write and field 30 carries parameter 30, so a mark of 122 is
        // accepted there.
        QTest::newRow("write with parameter 30 = 122") << encodeReply(write) << true;
    }
    void parseReply()
    {
        QFETCH(QByteArray, raw);
        QFETCH(bool, valid);
        QCOMPARE(korva::parseReply(raw).has_value(), valid);
    }

    void replyBytesAreRaw()
    {
        // Any value goes out unchanged: CR, LF, XON, XOFF and 255 inside the 32 bytes.
        Fields b{};
        b[FBank] = 2;
        b[FRunCommand] = 2;
        b[FPower] = 130;
        b[FQthRelay] = 1;
        b[FAlarmRelay] = 1;
        b[FLpc] = 5;
        b[FLfc] = 13;
        b[FLfc2] = 10;
        b[FLfc3] = 17;
        b[FVis] = 19;
        b[FIr] = 255;
        b[FSpecial] = 4;
        b[FMark] = ValidMark;
        const auto r = korva::parseReply(encodeReply(b));
        QVERIFY(r);
        QCOMPARE(r->bytes, b);
        // request() reads field FBank and specialArgument() reads field FLpc, the position that
        // carries the special command's argument in a reply.
        QCOMPARE(int(r->request()), 2);
        QCOMPARE(int(r->runCommand()), 2);
        QCOMPARE(int(r->power()), 130);
        QCOMPARE(int(r->qthRelay()), 1);
        QCOMPARE(int(r->alarmRelay()), 1);
        QCOMPARE(int(r->specialArgument()), 5);
        QCOMPARE(int(r->special()), 4);
    }
};

ORBELA_TEST(KorvaFramesTest)
#include "tst_korvaframes.moc"
