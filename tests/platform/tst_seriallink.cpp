#include "platform/drivec.h"
#include "platform/seriallink.h"
#include "pty.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {
// The line as the program sets it up, in its order, on a pseudo-terminal.
bool openLikeTheProgram(SerialLink &link, const PtyPair &pty)
{
    link.setDevicePath(pty.slavePath());
    link.setHandshaking(SerialLink::comXOnXoff);
    link.setRThreshold(160);
    link.setInputLen(160);
    link.setRTSEnable(false);
    if (!link.setSettings(QStringLiteral("19200,n,8,1")))
        return false;
    link.setSThreshold(1);
    return link.setPortOpen(true);
}

// Takes every frame the link announces, as the frame handler does.
struct FrameReader {
    explicit FrameReader(SerialLink &link)
    {
        QObject::connect(&link, &SerialLink::onComm, &link, [this, &link](int code) {
            if (code == SerialLink::comEvReceive)
                reads << link.input();
        });
    }
    QList<QByteArray> reads;
};

// A 160-character frame of 32 five-digit fields.
QByteArray frame(int seed)
{
    QByteArray f;
    for (int i = 0; i < 32; ++i)
        f += QByteArray::number((seed * 37 + i * 11) % 256).rightJustified(5, '0');
    return f;
}
} // namespace

class SerialLinkTest : public QObject {
    Q_OBJECT
private slots:
    void framesInOddChunksGiveOneEventPerFrame()
    {
        PtyPair pty;
        QVERIFY(pty.isOpen());
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        link.setBrokenFramePause(1000); // the chunks come closer together than that
        QList<int> codes;
        QList<QByteArray> reads;
        connect(&link, &SerialLink::onComm, this, [&](int code) {
            codes << code;
            if (code == SerialLink::comEvReceive)
                reads << link.input();
        });

        const QByteArray stream = frame(1) + frame(2);
        // Each chunk is let in before the next one is written, so they arrive apart.
        QVERIFY(pty.write(stream.mid(0, 7)));
        QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 7; }, 2000));
        QVERIFY(reads.isEmpty());
        QVERIFY(pty.write(stream.mid(7, 100)));
        QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 107; }, 2000));
        QVERIFY(reads.isEmpty());
        QVERIFY(pty.write(stream.mid(107, 53)));
        QVERIFY(QTest::qWaitFor([&] { return reads.size() == 1; }, 2000));
        QVERIFY(pty.write(stream.mid(160, 160)));
        QVERIFY(QTest::qWaitFor([&] { return reads.size() == 2; }, 2000));

        QCOMPARE(codes, (QList<int>{SerialLink::comEvReceive, SerialLink::comEvReceive}));
        QCOMPARE(reads.at(0), frame(1));
        QCOMPARE(reads.at(1), frame(2));
        QCOMPARE(link.inBufferCount(), 0);
    }

    void twoFramesInOneChunkGiveTwoEvents()
    {
        PtyPair pty;
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        FrameReader reader(link);
        const QList<QByteArray> &reads = reader.reads;
        QVERIFY(pty.write(frame(3) + frame(4) + "12"));
        QVERIFY(QTest::qWaitFor([&] { return reads.size() == 2 && link.inBufferCount() == 2; }, 2000));
        QCOMPARE(reads, (QList<QByteArray>{frame(3), frame(4)}));
        link.setInputLen(0); // all that waits
        QCOMPARE(link.input(), QByteArray("12"));
        QCOMPARE(link.inBufferCount(), 0);
    }

    void frameArrivingWhileAHandlerWaitsIsStillAnnounced()
    {
        PtyPair pty;
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        QList<QByteArray> reads;
        int depth = 0, deepest = 0;
        bool secondCameDuringWait = false;
        connect(&link, &SerialLink::onComm, this, [&](int code) {
            if (code != SerialLink::comEvReceive)
                return;
            deepest = qMax(deepest, ++depth);
            reads << link.input();
            if (reads.size() == 1) {
                // A handler that lets events run (a modal box) while the next frame comes in.
                pty.write(frame(6));
                secondCameDuringWait = QTest::qWaitFor([&] { return link.inBufferCount() == 160; }, 2000);
            }
            --depth;
        });
        QVERIFY(pty.write(frame(5)));
        QVERIFY(QTest::qWaitFor([&] { return reads.size() == 2; }, 2000));
        QVERIFY(secondCameDuringWait);
        QCOMPARE(reads, (QList<QByteArray>{frame(5), frame(6)}));
        QCOMPARE(deepest, 1);
    }

    void moreThanTheBufferIsOneOverflow()
    {
        PtyPair pty;
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        // Nobody reads: the characters pile up past the receive buffer.
        int overflows = 0;
        int waitingAtOverflow = -1;
        connect(&link, &SerialLink::onComm, this, [&](int code) {
            if (code == SerialLink::comEventRxOver) {
                ++overflows;
                waitingAtOverflow = link.inBufferCount();
            }
        });
        QVERIFY(pty.write(QByteArray(1100, '7')));
        QVERIFY(QTest::qWaitFor([&] { return overflows > 0; }, 2000));
        QCOMPARE(overflows, 1);
        QCOMPARE(waitingAtOverflow, 0);
        QVERIFY(link.inBufferCount() <= SerialLink::kInBufferSize);
        QVERIFY(link.portOpen());
    }

    void peerHangUpClosesThePort()
    {
        PtyPair pty;
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        QSignalSpy lost(&link, &SerialLink::closedUnexpectedly);
        pty.closeMaster();
        QVERIFY(lost.wait(2000));
        QCOMPARE(lost.count(), 1);
        QVERIFY(!link.portOpen());
        QVERIFY(link.lastError().contains(link.device()));
        QVERIFY(!link.output("x"));
        QCOMPARE(link.input(), QByteArray());
    }

    void everyByteReachesThePeerUnchanged()
    {
        PtyPair pty;
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        QSignalSpy events(&link, &SerialLink::onComm);
        // Replies are 34 bytes; eight of them cover all 256 values.
        for (int start = 0; start < 256; start += 34) {
            QByteArray reply;
            for (int i = 0; i < 34; ++i)
                reply += char((start + i) & 0xFF);
            QVERIFY(link.output(reply));
            QCOMPARE(pty.read(34), reply);
        }
        // Send threshold 1: the emptied send buffer is announced (the program ignores it).
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.last().at(0).toInt(), SerialLink::comEvSend);
    }

    // A reply is on the line when output() returns, with its send event already raised: it
    // never waits behind whatever else the event loop holds.
    void outputGoesOutBeforeTheEventLoopRuns()
    {
        PtyPair pty;
        QVERIFY(pty.isOpen());
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        QSignalSpy events(&link, &SerialLink::onComm);
        const QByteArray reply = QByteArray(32, 'R') + "\r\n";
        QVERIFY(link.output(reply));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().at(0).toInt(), SerialLink::comEvSend);
        QByteArray got(64, '\0');
        pollfd p{pty.masterFd(), POLLIN, 0};
        QCOMPARE(::poll(&p, 1, 1000), 1);
        const ssize_t n = ::read(pty.masterFd(), got.data(), std::size_t(got.size()));
        QCOMPARE(got.left(int(n)), reply);
        // Qt's own notice of the write, if any, raises no second event.
        QCoreApplication::processEvents();
        QCOMPARE(events.size(), 1);
    }

    // More than the driver takes at once: the rest follows through the event loop, in order,
    // and the send event comes once everything is out.
    void outputBeyondTheDriverKeepsItsOrder()
    {
        PtyPair pty;
        QVERIFY(pty.isOpen());
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        link.setHandshaking(SerialLink::comNone); // the bytes below include XON and XOFF
        QSignalSpy events(&link, &SerialLink::onComm);
        QByteArray big;
        for (int i = 0; i < 200000; ++i)
            big += char(i % 251);
        const QByteArray reply = QByteArray(32, 'R') + "\r\n";
        QVERIFY(link.output(big));
        QVERIFY(link.output(reply));
        QVERIFY(events.isEmpty());
        QCOMPARE(pty.read(int(big.size() + reply.size()), 10000), big + reply);
        QTRY_COMPARE(events.size(), 1);
        QCOMPARE(events.first().at(0).toInt(), SerialLink::comEvSend);
    }

    void openFailuresSayWhy()
    {
        TestEnv env;
        SerialLink missing;
        missing.setDevicePath(env.dataHome() + QStringLiteral("/no-such-tty"));
        QVERIFY(!missing.setPortOpen(true));
        QVERIFY(!missing.portOpen());
        QVERIFY2(missing.lastError().contains(QStringLiteral("no such device")), qPrintable(missing.lastError()));

        PtyPair pty;
        SerialLink first;
        QVERIFY2(openLikeTheProgram(first, pty), qPrintable(first.lastError()));
        SerialLink second;
        QVERIFY(!openLikeTheProgram(second, pty));
        QVERIFY2(second.lastError().contains(QStringLiteral("busy")), qPrintable(second.lastError()));
        QVERIFY(!first.setPortOpen(true)); // already open
        QVERIFY(first.portOpen());
    }

    // Every port number: COM1 to COM14 taken, each on its own device; 0 and 15 refused,
    // the port set before kept.
    void everyPortNumber_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("device"); // empty: refused
        QTest::newRow("COM0") << 0 << QString();
        for (int n = 1; n <= 14; ++n)
            QTest::addRow("COM%d", n) << n << QStringLiteral("/dev/ttyS%1").arg(n - 1);
        QTest::newRow("COM15") << 15 << QString();
    }
    void everyPortNumber()
    {
        QFETCH(int, number);
        QFETCH(QString, device);
        TestEnv env;
        SerialLink link;
        QVERIFY(link.setCommPort(number == 2 ? 3 : 2));
        const int before = link.commPort();
        QCOMPARE(link.setCommPort(number), !device.isEmpty());
        QCOMPARE(link.commPort(), device.isEmpty() ? before : number);
        QCOMPARE(link.device(), device.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(before - 1) : device);
    }

    void portNumberFollowsDosdevices()
    {
        TestEnv env;
        SerialLink link;
        QVERIFY(link.setCommPort(3));
        QCOMPARE(link.device(), QStringLiteral("/dev/ttyS2"));
        QVERIFY(!link.setCommPort(0));
        QVERIFY(!link.setCommPort(15));
        QCOMPARE(link.commPort(), 3);

        PtyPair pty;
        const QString links = drivec::dataHome() + QStringLiteral("/dosdevices");
        QVERIFY(QDir().mkpath(links));
        QVERIFY(QFile::link(pty.slavePath(), links + QStringLiteral("/com5")));
        QVERIFY(link.setCommPort(5));
        QVERIFY2(link.setPortOpen(true), qPrintable(link.lastError()));
        QVERIFY(!link.setCommPort(6)); // not while open
        QCOMPARE(link.commPort(), 5);
        QVERIFY(link.output("ok"));
        QCOMPARE(pty.read(2), QByteArray("ok"));
        QVERIFY(link.setPortOpen(false));
        QVERIFY(!link.portOpen());
    }

    // A read that is no frame: the reader drops it and everything glued to it, and takes
    // the first frame that follows a quiet line.
    void resynchroniseTakesTheFrameAfterTheNextPause()
    {
        PtyPair pty;
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        QList<QByteArray> reads;
        connect(&link, &SerialLink::onComm, this, [&](int code) {
            if (code != SerialLink::comEvReceive)
                return;
            reads << link.input();
            if (reads.last() != frame(int(reads.size())))
                link.resynchronise(40);
        });
        // Seven characters of a broken frame, then two frames without a pause between.
        QVERIFY(pty.write("3 00012" + frame(2) + frame(3)));
        QVERIFY(QTest::qWaitFor([&] { return link.resynchronising(); }, 2000));
        QCOMPARE(reads.size(), 1);
        QCOMPARE(link.inBufferCount(), 0);
        // Still inside the quiet time: these characters are dropped too.
        QVERIFY(pty.write(frame(4).left(50)));
        QVERIFY(QTest::qWaitFor([&] { return !link.resynchronising(); }, 2000));
        QCOMPARE(link.inBufferCount(), 0);
        QCOMPARE(reads.size(), 1);

        QVERIFY(pty.write(frame(2)));
        QVERIFY(QTest::qWaitFor([&] { return reads.size() == 2; }, 2000));
        QCOMPARE(reads.at(1), frame(2));
        QVERIFY(pty.write(frame(3)));
        QVERIFY(QTest::qWaitFor([&] { return reads.size() == 3; }, 2000));
        QCOMPARE(reads.at(2), frame(3));
        QCOMPARE(link.inBufferCount(), 0);
    }

    // Characters that keep coming put the end of the quiet time off each time.
    void quietTimeStartsAgainWithEveryCharacter()
    {
        PtyPair pty;
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        QSignalSpy events(&link, &SerialLink::onComm);
        QElapsedTimer since;
        link.resynchronise(150);
        since.start();
        // A character every 25 ms for 300 ms: no 150 ms of quiet in there.
        qint64 lastCharacterAt = 0;
        for (int n = 0; n < 12; ++n) {
            lastCharacterAt = since.elapsed();
            QVERIFY(pty.write("7"));
            QTest::qWait(25);
            QVERIFY2(link.resynchronising(), qPrintable(QString::number(since.elapsed())));
        }
        QVERIFY(QTest::qWaitFor([&] { return !link.resynchronising(); }, 2000));
        QVERIFY(lastCharacterAt >= 250);
        QVERIFY(since.elapsed() >= lastCharacterAt + 150);
        QCOMPARE(link.inBufferCount(), 0);
        QVERIFY(pty.write(frame(8)));
        QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 160; }, 2000));
        QVERIFY(QTest::qWaitFor([&] { return !events.isEmpty(); }, 2000));
        QCOMPARE(events.first().at(0).toInt(), SerialLink::comEvReceive);
    }

    // A frame that lost its last character: its rest waits alone at a quiet line and is
    // dropped there, so the next frame is read whole instead of being read one character
    // late with the rest of the broken one.
    void shortFrameIsDroppedAtTheQuietLine()
    {
        PtyPair pty;
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        link.setBrokenFramePause(200);
        FrameReader reader(link);
        const QList<QByteArray> &reads = reader.reads;
        QVERIFY(pty.write(frame(1).left(159)));
        QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 159; }, 2000));
        QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 0; }, 2000));
        QVERIFY(reads.isEmpty());
        QVERIFY(pty.write(frame(2)));
        QVERIFY(QTest::qWaitFor([&] { return reads.size() == 1; }, 2000));
        QCOMPARE(reads.at(0), frame(2));
    }

    // The event loop was held up while the rest of a frame came in: the quiet time is over
    // by the clock, but the line was not quiet, and the frame is kept whole.
    void frameWhoseRestWaitsInTheDriverIsKept()
    {
        PtyPair pty;
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        link.setBrokenFramePause(100);
        FrameReader reader(link);
        const QList<QByteArray> &reads = reader.reads;
        QVERIFY(pty.write(frame(3).left(100)));
        QVERIFY(QTest::qWaitFor([&] { return link.inBufferCount() == 100; }, 2000));
        QVERIFY(pty.write(frame(3).mid(100)));
        QTest::qSleep(250); // no events meanwhile
        QVERIFY(QTest::qWaitFor([&] { return reads.size() == 1; }, 2000));
        QCOMPARE(reads.at(0), frame(3));
        QCOMPARE(link.inBufferCount(), 0);
    }

    void closingEndsTheResynchronisation()
    {
        PtyPair pty;
        SerialLink link;
        QVERIFY2(openLikeTheProgram(link, pty), qPrintable(link.lastError()));
        link.resynchronise(10000);
        QVERIFY(link.resynchronising());
        QVERIFY(link.setPortOpen(false));
        QVERIFY(!link.resynchronising());
        link.resynchronise(10000); // a closed port has nothing to resynchronise
        QVERIFY(!link.resynchronising());
        QVERIFY(link.setPortOpen(true));
        QSignalSpy events(&link, &SerialLink::onComm);
        QVERIFY(pty.write(frame(9)));
        QVERIFY(QTest::qWaitFor([&] { return !events.isEmpty(); }, 2000));
        QCOMPARE(events.first().at(0).toInt(), SerialLink::comEvReceive);
        QCOMPARE(link.input(), frame(9));
    }

    void settingsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("program's line") << "19200,n,8,1" << true;
        QTest::newRow("even 7 bits 2 stops") << "9600,E,7,2" << true;
        QTest::newRow("one and a half stops") << "1200,o,5,1.5" << true;
        QTest::newRow("bad parity") << "19200,x,8,1" << false;
        QTest::newRow("bad baud") << "fast,n,8,1" << false;
        QTest::newRow("zero baud") << "0,n,8,1" << false;
        QTest::newRow("too many bits") << "19200,n,9,1" << false;
        QTest::newRow("missing item") << "19200,n,8" << false;
        QTest::newRow("empty") << "" << false;
    }
    void settingsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        SerialLink link;
        const QString before = link.settings();
        QCOMPARE(link.setSettings(text), valid);
        QCOMPARE(link.settings(), valid ? text : before);
    }
};

ORBELA_TEST(SerialLinkTest)
#include "tst_seriallink.moc"
