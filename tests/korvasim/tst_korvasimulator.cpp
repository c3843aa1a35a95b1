/*
 * Drives the simulator through a pseudo-terminal as the PC would. Line opens the slave end raw and
 * reads with time limits, and echoReply turns a received frame into a reply. Each test then checks
 * what the simulator sent, recorded or changed. init makes a fresh simulator and line for every
 * test and cleanup drops them, so nothing carries over between tests. Reads run the Qt event loop
 * so the simulator, on the same thread, can handle its events while the test waits.
 */
#include "korvasimulator.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace korva;

namespace {
// The PC's end of the line: the pty slave opened raw, read with time limits.
class Line {
public:
    // O_NONBLOCK keeps read from blocking the test, and O_NOCTTY keeps the pty from becoming the
    // process's controlling terminal.
    explicit Line(const QString &path)
        : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        // Raw mode turns off echo, line buffering and CR, LF, XON and XOFF handling, so every byte
        // passes unchanged. If the attributes cannot be read, the line keeps its default mode.
        termios t{};
        if (fd_ >= 0 && ::tcgetattr(fd_, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~Line()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }

    // Up to n bytes, waiting at most timeoutMs for them; events run meanwhile.
    QByteArray read(int n, int timeoutMs = 1000)
    {
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        // The loop ends when n bytes have arrived or the time is up, so a short result means the
        // bytes did not come in time. Each poll waits at most 5 ms, and each read asks for no more
        // than is still missing, so bytes past n stay for the next read.
        while (out.size() < n && clock.elapsed() < timeoutMs) {
            QCoreApplication::processEvents();
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0) {
                char buf[512];
                const ssize_t got = ::read(fd_, buf, std::size_t(qMin<int>(n - int(out.size()), int(sizeof buf))));
                if (got > 0)
                    out.append(buf, qsizetype(got));
            }
        }
        return out;
    }
    // Whatever is waiting now.
    QByteArray drain() { return read(1 << 20, 20); }
    // A short write fails the running test through QCOMPARE.
    void write(const QByteArray &data) { QCOMPARE(::write(fd_, data.constData(), std::size_t(data.size())), ssize_t(data.size())); }

private:
    int fd_;
};

// Copies every field of the frame into a reply and sets only the request and run command; it
// expects a frame that decodes.
QByteArray echoReply(const QByteArray &frame, int request = 0, int run = 0)
{
    Fields b = *decodeFields(frame);
    b[FBank] = std::uint8_t(request);
    b[FRunCommand] = std::uint8_t(run);
    return encodeReply(b);
}
} // namespace

class KorvaSimulatorTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        sim_ = std::make_unique<Simulator>();
        QString error;
        QVERIFY2(sim_->open(&error), qPrintable(error));
        line_ = std::make_unique<Line>(sim_->slavePath());
        QVERIFY(line_->isOpen());
    }
    void cleanup()
    {
        // The line is closed before the simulator is destroyed.
        line_.reset();
        sim_.reset();
    }

    void frameOnTheLine()
    {
        // The sensor value set on the controller shows in field MAT of the next frame.
        sim_->controller().sensors().mat = 42;
        sim_->sendFrame();
        const QByteArray frame = line_->read(FrameLength);
        QCOMPARE(frame, buildStatusFrame(sim_->controller().status()));
        QCOMPARE(decodeFields(frame)->at(FMat), std::uint8_t(42));
        QCOMPARE(sim_->framesSent(), 1);
        QCOMPARE(sim_->frames().first().kind, FrameKind::Status);
    }

    void replyIsRecordedAndAppliesToTheNextFrame()
    {
        sim_->sendFrame();
        const QByteArray frame = line_->read(FrameLength);
        // Request 2 makes the frame after this reply a parameter frame, as the second half checks;
        // answeredFrame 0 ties the reply to the first frame sent.
        line_->write(echoReply(frame, /*request*/ 2, /*run*/ 0));
        QTRY_COMPARE_WITH_TIMEOUT(sim_->replyCount(), 1, 2000);
        const RecordedReply &r = sim_->replies().first();
        QCOMPARE(r.bytes, echoReply(frame, 2, 0));
        QCOMPARE(r.answeredFrame, 0);
        QCOMPARE(r.answeredKind, FrameKind::Status);
        QVERIFY(r.wellFormed);
        QVERIFY(r.applied);

        sim_->sendFrame();
        const QByteArray params = line_->read(FrameLength);
        QCOMPARE(params, buildParameterFrame(sim_->controller().parameters()));
        QCOMPARE(sim_->frames().last().kind, FrameKind::Parameter);
    }

    void replyInChunksIsOneReply()
    {
        sim_->sendFrame();
        const QByteArray reply = echoReply(line_->read(FrameLength), 0, 1);
        // The simulator joins the two writes, 20 ms apart, into one 34-byte reply, and run 1 puts
        // the controller in phase 1.
        line_->write(reply.left(10));
        QTest::qWait(20);
        line_->write(reply.mid(10));
        QTRY_COMPARE_WITH_TIMEOUT(sim_->replyCount(), 1, 2000);
        QVERIFY(sim_->replies().first().applied);
        QCOMPARE(sim_->controller().phase(), 1);
    }

    void badReplyThenBackInStep()
    {
        sim_->sendFrame();
        const QByteArray frame = line_->read(FrameLength);
        // Two stray bytes before a good reply: the first 34 bytes do not end in CR LF.
        line_->write("xy" + echoReply(frame, 0, 1));
        QTRY_COMPARE_WITH_TIMEOUT(sim_->replyCount(), 1, 2000);
        QVERIFY(!sim_->replies().first().wellFormed);
        QVERIFY(!sim_->replies().first().applied);
        // The second, good reply is recorded and applied, so the two stray bytes have not shifted
        // where later replies start.
        line_->write(echoReply(frame, 0, 1));
        QTRY_COMPARE_WITH_TIMEOUT(sim_->replyCount(), 2, 2000);
        QVERIFY(sim_->replies().last().applied);
        QCOMPARE(sim_->controller().phase(), 1);
    }

    void faults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("length");
        QTest::newRow("drop a byte") << 0 << FrameLength - 1;
        QTest::newRow("extra byte") << 1 << FrameLength + 1;
    }
    void faults()
    {
        QFETCH(int, fault);
        QFETCH(int, length);
        // Fault 0 drops a byte and fault 1 adds one, in the next frame only. The first frame is
        // then 159 or 161 bytes and shares its first 159 bytes with a clean frame, the second
        // frame is clean, and nothing follows.
        if (fault == 0)
            sim_->injectDropByte();
        else
            sim_->injectExtraByte();
        sim_->sendFrame();
        sim_->sendFrame();
        const QByteArray both = line_->read(length + FrameLength);
        QCOMPARE(both.size(), length + FrameLength);
        const QByteArray clean = buildStatusFrame(sim_->controller().status());
        QCOMPARE(both.left(FrameLength - 1), clean.left(FrameLength - 1));
        QCOMPARE(both.right(FrameLength), clean); // only one frame is touched
        QVERIFY(line_->drain().isEmpty());
    }

    void garbage()
    {
        // Asks for 100 bytes with a 200 ms limit, so the read waits out the limit and shows that
        // exactly 37 bytes, all capital letters, were sent.
        sim_->sendGarbage(37);
        const QByteArray junk = line_->read(100, 200);
        QCOMPARE(junk.size(), 37);
        for (const char c : junk)
            QVERIFY(c >= 'A' && c <= 'Z');
    }

    void silenceAndResume()
    {
        // Ticks while silent send nothing and count no frame; the first tick after silence ends
        // sends one whole frame.
        sim_->setSilent(true);
        sim_->tick();
        sim_->tick();
        QVERIFY(line_->drain().isEmpty());
        QCOMPARE(sim_->framesSent(), 0);
        sim_->setSilent(false);
        sim_->tick();
        QCOMPARE(line_->read(FrameLength).size(), FrameLength);
    }

    void clockRunsWhileSilent()
    {
        // With two frames per step, silence is turned on only after the reply has put the
        // controller in phase 1, so the ticks below move the step while nothing goes out.
        sim_->setFramesPerStep(2);
        sim_->sendFrame();
        line_->write(echoReply(line_->read(FrameLength), 0, 1));
        QTRY_COMPARE_WITH_TIMEOUT(sim_->controller().phase(), 1, 2000);
        sim_->setSilent(true);
        for (int i = 0; i < 6; ++i)
            sim_->tick();
        // Steps 1, 2, 1, 2: three steps in six ticks.
        QCOMPARE(sim_->controller().step(), 2);
        QVERIFY(line_->drain().isEmpty());
    }

    void stopCodeOnTheLine()
    {
        sim_->setStopCode(19);
        sim_->sendFrame();
        QCOMPARE(int(decodeFields(line_->read(FrameLength))->at(FStopCode)), 19);
    }

    void pacedFrames()
    {
        // start sends frames on its own at the set pace; three whole frames, each of which
        // decodes, must arrive within two seconds.
        sim_->setPace(5);
        sim_->start();
        const QByteArray three = line_->read(3 * FrameLength, 2000);
        sim_->stop();
        QCOMPARE(three.size(), 3 * FrameLength);
        for (int i = 0; i < 3; ++i)
            QVERIFY(decodeFields(three.mid(i * FrameLength, FrameLength)));
    }

    void closedPortLosesOldFrames()
    {
        line_.reset(); // the PC closes its port
        for (int i = 0; i < 20; ++i) {
            // The pty hands written bytes to the other side a moment later: each frame is
            // waited for there (on top of those before it, or alone after a drop), so that
            // the next one is sent on the line as it stands.
            const int before = sim_->unreadOnLine();
            sim_->sendFrame();
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const int now = sim_->unreadOnLine();
                    return now == before + FrameLength || (now == FrameLength && before > FrameLength);
                },
                10000));
        }
        // After 20 frames sent to a closed line, reopening finds at most six frames waiting, and
        // only whole ones.
        Line reopened(sim_->slavePath());
        const QByteArray waiting = reopened.drain();
        QVERIFY2(waiting.size() <= 6 * FrameLength, QByteArray::number(waiting.size()).constData());
        QCOMPARE(waiting.size() % FrameLength, 0);
    }

private:
    std::unique_ptr<Simulator> sim_;
    std::unique_ptr<Line> line_;
};

ORBELA_TEST(KorvaSimulatorTest)
#include "tst_korvasimulator.moc"
