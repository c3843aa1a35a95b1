#include "korvasimulator.h"
#include "testmain.h"

#include <QSerialPort>
#include <QTest>

using namespace korva;

// The simulator against the program's serial port class, with the line settings the program
// uses: the frames arrive whole and every reply byte, XON and XOFF included, arrives raw.
class KorvaSerialPortTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripWithProgramLineSettings()
    {
        Simulator sim;
        QString error;
        QVERIFY2(sim.open(&error), qPrintable(error));
        QSerialPort port;
        port.setPortName(sim.slavePath());
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
        QVERIFY(port.setBaudRate(19200));
        QVERIFY(port.setParity(QSerialPort::NoParity));
        QVERIFY(port.setDataBits(QSerialPort::Data8));
        QVERIFY(port.setStopBits(QSerialPort::OneStop));
        QVERIFY(port.setFlowControl(QSerialPort::SoftwareControl));

        sim.sendFrame();
        QByteArray frame;
        while (frame.size() < FrameLength && port.waitForReadyRead(1000))
            frame += port.readAll();
        QCOMPARE(frame, buildStatusFrame(sim.controller().status()));

        Fields b = *decodeFields(frame);
        b[FRunCommand] = 1;
        b[FQthRelay] = 1;
        b[FLfc] = 13;
        b[FLfc2] = 10;
        b[FLfc3] = 17; // XON
        b[FVis] = 19;  // XOFF
        b[FIr] = 255;
        const QByteArray reply = encodeReply(b);
        QCOMPARE(port.write(reply), qint64(ReplyLength));
        QVERIFY(port.waitForBytesWritten(1000));
        QTRY_COMPARE_WITH_TIMEOUT(sim.replyCount(), 1, 2000);
        QCOMPARE(sim.replies().first().bytes, reply);
        QVERIFY(sim.replies().first().applied);
        QCOMPARE(sim.controller().phase(), 1);
        QVERIFY(sim.controller().qthRelay());

        // Closing and opening the port again finds the line working.
        port.close();
        QVERIFY(port.open(QIODevice::ReadWrite));
        port.clear();
        sim.sendFrame();
        frame.clear();
        while (frame.size() < FrameLength && port.waitForReadyRead(1000))
            frame += port.readAll();
        QCOMPARE(int(decodeFields(frame)->at(FPhase)), 1);
    }
};

ORBELA_TEST(KorvaSerialPortTest)
#include "tst_korvaserialport.moc"
