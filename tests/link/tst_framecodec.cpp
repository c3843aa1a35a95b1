/*
 * Tests the program's frame codec. decodeFrame reads the 160-character frame into 32 bytes, and
 * patchReply and writeReply make the 32 reply bytes that lineBytes ends with CR and LF.
 * writeValues turns parameter captions into a write table. The helpers for bit text, wear hours,
 * sensor text and power setpoints are checked against worked values.
 */
#include "link/framecodec.h"
#include "testmain.h"

#include <QTest>

using codec::Fields;

namespace {
// With five-character arguments the frame is 32 × 5 = 160 characters, and field 30 is the one
// under test.
QByteArray frameOf(const QByteArray &field30, const QByteArray &fill = "00000")
{
    QByteArray out;
    for (int i = 0; i < 32; ++i)
        out += i == 30 ? field30 : fill;
    return out;
}
QList<int> toList(const codec::Reply &r)
{
    QList<int> out;
    for (auto b : r)
        out << b;
    return out;
}
} // namespace

class FrameCodecTest : public QObject {
    Q_OBJECT
private slots:
    // Unlike the simulator's decoder, this one accepts a plus sign and minus zero and ignores
    // characters after the 160th. An inner blank, a letter or a value outside 0..255 refuses the
    // frame.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("field30");
        QTest::newRow("zero-padded mark") << frameOf("00123") << true << 123;
        QTest::newRow("blank-padded mark") << frameOf("  123") << true << 123;
        QTest::newRow("trailing blanks") << frameOf("123  ") << true << 123;
        QTest::newRow("plus sign") << frameOf("+0123") << true << 123;
        QTest::newRow("minus zero") << frameOf("-0000") << true << 0;
        QTest::newRow("letters") << frameOf("0012a") << false << 0;
        QTest::newRow("inner blank") << frameOf("1 23 ") << false << 0;
        QTest::newRow("all blanks") << frameOf("     ") << false << 0;
        QTest::newRow("above 255") << frameOf("00256") << false << 0;
        QTest::newRow("negative") << frameOf("-0001") << false << 0;
        QTest::newRow("short read") << frameOf("00123").left(159) << false << 0;
        QTest::newRow("empty read") << QByteArray() << false << 0;
        QTest::newRow("extra characters ignored") << frameOf("00123") + "xyz" << true << 123;
    }
    void decode()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(int, field30);
        const auto f = codec::decodeFrame(text);
        QCOMPARE(f.has_value(), ok);
        if (ok)
            QCOMPARE(int((*f)[30]), field30);
    }

    void replyOfAPlainFrame()
    {
        const auto f = codec::decodeFrame(frameOf("00123"));
        QVERIFY(f);
        codec::Commands c;
        c.cdeMarche = 1;
        // The reply echoes the frame's fields and adds the commands. For a frame of zeros with
        // mark 123, only byte 2 (run command) and byte 30 (mark) are set, followed by CR and LF as
        // bytes 32 and 33.
        const auto r = toList(codec::lineBytes(codec::patchReply(*f, c)));
        QList<int> expected(34, 0);
        expected[2] = 1;
        expected[30] = 123;
        expected[32] = 13;
        expected[33] = 10;
        QCOMPARE(r, expected);
    }

    // Byte 4 carries the power setpoint only in phase 5 and otherwise echoes field 4. Byte 0
    // carries the request only for the selected LE and otherwise echoes field 0.
    void replyBytes_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("byte0");
        QTest::addColumn<int>("byte4");
        QTest::newRow("phase 5 carries the setpoint") << 5 << false << 7 << 90;
        QTest::newRow("phase 4 echoes field 4") << 4 << false << 7 << 44;
        QTest::newRow("phase 6 echoes field 4") << 6 << false << 7 << 44;
        QTest::newRow("phase 7 echoes field 4") << 7 << false << 7 << 44;
        QTest::newRow("selected LE carries the request") << 3 << true << 2 << 44;
    }
    void replyBytes()
    {
        QFETCH(int, phase);
        QFETCH(bool, selected);
        QFETCH(int, byte0);
        QFETCH(int, byte4);
        Fields f{};
        f[0] = 7;
        f[4] = 44;
        f[24] = 99;
        f[30] = 123;
        f[17] = 201;
        codec::Commands c;
        c.phase = std::uint8_t(phase);
        c.requestForThisLE = selected;
        c.requete = 2;
        c.consignePWEnvoi = 90;
        c.cdeQTH = 1;
        c.cdeRelaisAlarme = 1;
        c.argCdeSpeciale = 5;
        c.cdeSpeciale = 4;
        // Bytes 6, 8, 12 and 31 take the QTH, alarm relay, special argument and special commands.
        // Byte 24 is cleared although the frame held 99, and bytes 17 and 30 are echoed.
        const Fields r = codec::patchReply(f, c);
        QCOMPARE(int(r[0]), byte0);
        QCOMPARE(int(r[4]), byte4);
        QCOMPARE(int(r[6]), 1);
        QCOMPARE(int(r[8]), 1);
        QCOMPARE(int(r[12]), 5);
        QCOMPARE(int(r[24]), 0);
        QCOMPARE(int(r[31]), 4);
        QCOMPARE(int(r[17]), 201);
        QCOMPARE(int(r[30]), 123);
    }

    void writeReplyCarriesTheTable()
    {
        std::array<std::uint8_t, 31> p{};
        for (int i = 0; i < 31; ++i)
            p[std::size_t(i)] = std::uint8_t(100 + i);
        // Byte 0 is 1 for a write, and byte i takes table entry i − 1: entry 0 (100) goes in byte
        // 1 and entry 30 (130) in byte 31.
        const auto r = toList(codec::lineBytes(codec::writeReply(p)));
        QCOMPARE(r[0], 1);
        for (int i = 1; i <= 31; ++i)
            QCOMPARE(r[i], 99 + i);
        QCOMPARE(r[32], 13);
        QCOMPARE(r[33], 10);
    }

    // Parameter 23's caption is table entry 22. Values round half to even, a leading number is
    // read and the rest ignored, and text with no number gives 0. A rounded value outside 0..255
    // refuses the whole table, naming the parameter and its text.
    void writeValues_data()
    {
        QTest::addColumn<QString>("text"); // the text of parameter 23
        QTest::addColumn<int>("value");    // -1: refused
        QTest::newRow("plain") << "50" << 50;
        QTest::newRow("half to even down") << "2.5" << 2;
        QTest::newRow("half to even up") << "3.5" << 4;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("leading number") << "12abc" << 12;
        QTest::newRow("top") << "255.4" << 255;
        QTest::newRow("rounds above 255") << "255.5" << -1;
        QTest::newRow("above 255") << "300" << -1;
        QTest::newRow("negative") << "-1" << -1;
    }
    void writeValues()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QStringList captions;
        for (int p = 1; p <= 31; ++p)
            captions << (p == 23 ? text : QStringLiteral("1"));
        const auto t = codec::writeValues(captions);
        if (value < 0) {
            QVERIFY(!t.values);
            QCOMPARE(t.outOfRange.parameter, 23);
            QCOMPARE(t.outOfRange.text, text);
        } else {
            QVERIFY(t.values);
            QCOMPARE(int((*t.values)[22]), value);
        }
    }

    void decBin_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("bits");
        QTest::newRow("0") << 0 << "00000000";
        QTest::newRow("255") << 255 << "11111111";
        QTest::newRow("128") << 128 << "10000000";
        QTest::newRow("1") << 1 << "00000001";
        QTest::newRow("5") << 5 << "00000101";
        QTest::newRow("120") << 120 << "01111000";
    }
    void decBin()
    {
        QFETCH(int, value);
        QFETCH(QString, bits);
        QString out = QStringLiteral("old text");
        // The old text is replaced, not appended to; bits come most significant first, so 120 = 64
        // + 32 + 16 + 8 gives 01111000.
        codec::Dec_Bin(std::uint8_t(value), out);
        QCOMPARE(out, bits);
    }

    // Hours are (L + 240 × (M + 256 × H)) / 60 rounded down. So 59, 1, 0 is 299 minutes, or 4
    // hours, and 60, 0, 1 is 61500 minutes, or 1025 hours. L above 239 is taken as it is.
    void wearHours_data()
    {
        QTest::addColumn<int>("l");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("hours");
        QTest::newRow("125 3 1") << 125 << 3 << 1 << 1038;
        QTest::newRow("59 1 0") << 59 << 1 << 0 << 4;
        QTest::newRow("60 0 1") << 60 << 0 << 1 << 1025;
        QTest::newRow("120 1 0") << 120 << 1 << 0 << 6;
        QTest::newRow("255 255 255") << 255 << 255 << 255 << 4 + 4 * (255 + 256 * 255);
    }
    void wearHours()
    {
        QFETCH(int, l);
        QFETCH(int, m);
        QFETCH(int, h);
        QFETCH(int, hours);
        QCOMPARE(codec::wearHours(l, m, h), hours);
    }

    // Scaled values are multiplied by the coefficient's leading number: 11 × 1.5 gives 16.5, and
    // "1.5 W" with 20 gives 30. A coefficient with no leading number gives "0". A value of 255
    // reads as "0" only where noneIs255 is set, scaled or not.
    void sensorText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<QString>("coef");
        QTest::addColumn<bool>("noneIs255");
        QTest::addColumn<QString>("text");
        QTest::newRow("raw") << 11 << false << "1.5" << false << "11";
        QTest::newRow("whole product") << 10 << true << "1.5" << false << "15";
        QTest::newRow("fraction") << 11 << true << "1.5" << false << "16.5";
        QTest::newRow("VIS 254 x 2") << 254 << true << "2" << true << "508";
        QTest::newRow("VIS none raw") << 255 << false << "2" << true << "0";
        QTest::newRow("VIS none scaled") << 255 << true << "2" << true << "0";
        QTest::newRow("LPC 255 raw") << 255 << false << "2" << false << "255";
        QTest::newRow("LPC 255 scaled") << 255 << true << "2" << false << "510";
        QTest::newRow("letter coefficient") << 20 << true << "x1.5" << false << "0";
        QTest::newRow("empty coefficient") << 20 << true << "" << false << "0";
        QTest::newRow("coefficient with unit") << 20 << true << "1.5 W" << false << "30";
    }
    void sensorText()
    {
        QFETCH(int, value);
        QFETCH(bool, scaled);
        QFETCH(QString, coef);
        QFETCH(bool, noneIs255);
        QFETCH(QString, text);
        QCOMPARE(codec::sensorText(std::uint8_t(value), scaled, coef, noneIs255), text);
    }

    // Each of the eight setpoints is 50 where the file is missing or too short, or where its line
    // holds no whole number in 0..255. Blanks and quotes are stripped and only the part before a
    // comma counts; 255.0 counts as whole while 7.5 does not.
    void powerSetpoints_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("whole file") << true << QStringList{"30", "40", "50", "60", "70", "80", "90", "130"}
                                    << QList<int>{30, 40, 50, 60, 70, 80, 90, 130};
        QTest::newRow("missing") << false << QStringList{} << QList<int>(8, 50);
        QTest::newRow("short") << true << QStringList{"70", "80"} << QList<int>{70, 80, 50, 50, 50, 50, 50, 50};
        QTest::newRow("damaged lines") << true << QStringList{"x", "300", " 90 ", "", "-4", "60", "7.5", "100"}
                                       << QList<int>{50, 50, 90, 50, 50, 60, 50, 100};
        QTest::newRow("items as settings files hold them")
            << true << QStringList{"\"70\"", "80,3", " 90 ", "60", "70", "80", "90", "100"}
            << QList<int>{70, 80, 90, 60, 70, 80, 90, 100};
        QTest::newRow("a byte's whole range") << true << QStringList{"0", "255", "256", "-1", "1", "254", "255.0", "128"}
                                              << QList<int>{0, 255, 50, 50, 1, 254, 255, 128};
    }
    void powerSetpoints()
    {
        QFETCH(bool, exists);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, values);
        // An absent file is passed as nullopt, not as an empty list.
        const auto sp = codec::powerSetpoints(exists ? std::optional<QStringList>(lines) : std::nullopt);
        QList<int> got(sp.begin(), sp.end());
        QCOMPARE(got, values);
    }
};
ORBELA_TEST(FrameCodecTest)
#include "tst_framecodec.moc"
