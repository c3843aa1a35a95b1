// The real frame path of eight light engines: a simulated controller on a pseudo-terminal,
// the program's SerialLink with its line settings, the frame handler, the reply back on
// the line. What the controller got is compared with what the PC should have sent.
#include "testruncommand.h"
#include "korvasimulator.h"
#include "link/framehandler.h"
#include "link/seriallinkport.h"
#include "platform/drivec.h"
#include "platform/seriallink.h"
#include "platform/textfile.h"
#include "runcontrol/runcontrol.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "windows/forms.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <functional>

#include <map>
#include <memory>

namespace {

constexpr int kEngines = 8;

// Runs the event loop until the condition holds or the time is up. Unlike QTest::qWaitFor,
// which sleeps 10 ms between passes, it never leaves the lines unserved, so frames and
// replies keep the pace they have in the program.
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QTimer wake; // the loop wakes at least this often, so the time limit holds
    wake.start(2);
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The commands the PC holds for one LE while the simulators run.
struct Commands {
    int run = 0;
    int qth = 0;
    int alarm = 0;
    int argument = 0;
    int special = 0;
    int setpoint = 0; // phase-5 power, as ConsignePW2.ini gives it
};

Commands commandsOf(int j)
{
    Commands c;
    c.run = j == 6 ? 1 : 0; // LE7 starts: its phases move on
    c.qth = j & 1;
    c.alarm = (j >> 1) & 1;
    c.argument = 20 + j;
    c.special = j % 4; // 0 to 3: test outputs, no frame of their own
    c.setpoint = 41 + j;
    return c;
}

// The reply the PC owes a frame: the echo of its fields with the commands in place.
QByteArray owedReply(const korva::Fields &f, const Commands &c)
{
    korva::Fields b = f;
    b[korva::FRunCommand] = std::uint8_t(c.run);
    if (f[korva::FPhase] == 5)
        b[korva::FPower] = std::uint8_t(c.setpoint);
    b[korva::FQthRelay] = std::uint8_t(c.qth);
    b[korva::FAlarmRelay] = std::uint8_t(c.alarm);
    b[korva::FLpc] = std::uint8_t(c.argument);
    b[korva::FSpeedSetpoint] = 0;
    b[korva::FSpecial] = std::uint8_t(c.special);
    return korva::encodeReply(b);
}

// Each frame carries its serial number in two echoed fields (MAT, LFC-2), so every reply
// names the frame it answers.
int serialOf(const QByteArray &reply) { return quint8(reply.at(korva::FMat)) + 256 * quint8(reply.at(korva::FLfc2)); }

// The 160 characters the controller meant to send (a frame with a byte lost or added is
// cut or padded back; the padding stands where the PC reads the next frame's first '0').
korva::Fields intendedFields(const QByteArray &sent) { return *korva::decodeFields(sent.left(160).leftJustified(160, '0')); }

class Rig {
public:
    TestEnv env;
    std::array<std::unique_ptr<korva::Simulator>, kEngines> sim;
    std::array<std::unique_ptr<SerialLink>, kEngines> link;
    std::array<std::unique_ptr<SerialLinkPort>, kEngines> port;

    Rig()
    {
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        QStringList setpoints;
        for (int j = 0; j < kEngines; ++j) {
            setpoints << QString::number(commandsOf(j).setpoint);
            const Commands c = commandsOf(j);
            const auto jj = std::size_t(j);
            TestRunCommand::set(int(jj), u8(c.run));
            M1.CdeQTH[jj] = u8(c.qth);
            M1.CdeRelaisAlarme[jj] = u8(c.alarm);
            M1.ArgCdeSpeciale[jj] = u8(c.argument);
            M1.CdeSpeciale[jj] = u8(c.special);
        }
        textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")), setpoints);
        // The windows the handler writes to exist before the first frame, as in the program,
        // so the first frame takes no longer than the others.
        forms().get<Log>();
        settings();
        // The command supervisor clears the relay commands while every LE is in phase 0,
        // 300 ms after the main window loads: on a slow machine before the first frames.
        runControl()->Timer47.stop();
    }

    // Simulators on their pseudo-terminals, the links opened as the program opens a port.
    bool open(QString *why)
    {
        for (int j = 0; j < kEngines; ++j) {
            const auto jj = std::size_t(j);
            sim[jj] = std::make_unique<korva::Simulator>();
            korva::Simulator &s = *sim[jj];
            if (!s.open(why))
                return false;
            s.controller().sensors().mat = 0;
            s.controller().sensors().lfc2 = 0;
            QObject::connect(&s, &korva::Simulator::frameSent, &s, [&s](int serial) {
                s.controller().sensors().mat = std::uint8_t((serial + 1) % 256);
                s.controller().sensors().lfc2 = std::uint8_t((serial + 1) / 256);
            });
            if (j == 2 || j == 5)
                s.controller().forcePhase(5, s.controller().phase5Step());

            link[jj] = std::make_unique<SerialLink>();
            SerialLink &l = *link[jj];
            l.setDevicePath(s.slavePath());
            l.setHandshaking(SerialLink::comXOnXoff);
            l.setRThreshold(160);
            l.setInputLen(160);
            l.setRTSEnable(false);
            l.setSettings(QStringLiteral("19200,n,8,1"));
            l.setSThreshold(1);
            if (!l.setPortOpen(true)) {
                *why = l.lastError();
                return false;
            }
            port[jj] = std::make_unique<SerialLinkPort>(j, l);
        }
        return true;
    }

    void start(int paceMs)
    {
        for (auto &s : sim) {
            s->setPace(paceMs);
            s->start();
        }
    }
    void stop()
    {
        for (auto &s : sim)
            s->stop();
    }
    // Runs until every simulator has sent at least n frames, then stops them.
    bool runFrames(int n, int paceMs)
    {
        start(paceMs);
        const bool done = runUntil(
            [&] {
                for (auto &s : sim)
                    if (s->framesSent() < n)
                        return false;
                return true;
            },
            n * paceMs * 4 + 2000);
        stop();
        return done;
    }
    // Frames of LE index j the PC must answer: valid status and wear frames.
    int owedReplies(int j) const
    {
        int n = 0;
        for (const auto &f : sim[std::size_t(j)]->frames())
            n += f.kind != korva::FrameKind::Parameter ? 1 : 0;
        return n;
    }
    // Waits until the replies to the last frames sent have come back.
    bool settle(int j, int owed)
    {
        return runUntil([&] { return sim[std::size_t(j)]->replyCount() >= owed; }, 2000);
    }
};

// Checks the replies of one LE: each well formed, owed by the frame it names and equal to
// what the PC owes that frame, no frame answered twice. Returns the frames answered.
QList<int> checkReplies(const korva::Simulator &s, int j, QString *fault)
{
    const Commands c = commandsOf(j);
    std::map<int, QByteArray> sent;
    for (const auto &f : s.frames())
        sent[f.serial] = f.bytes;
    QList<int> answered;
    for (const auto &r : s.replies()) {
        const int serial = serialOf(r.bytes);
        const auto frame = sent.find(serial);
        if (!r.wellFormed || frame == sent.end()) {
            *fault = QStringLiteral("LE%1: a reply that answers no frame: %2").arg(j + 1).arg(QString::fromLatin1(r.bytes.toHex()));
            return {};
        }
        if (r.answeredFrame != serial && r.answeredFrame != serial + 1) {
            *fault = QStringLiteral("LE%1: the reply to frame %2 came after frame %3").arg(j + 1).arg(serial).arg(r.answeredFrame);
            return {};
        }
        if (r.bytes != owedReply(intendedFields(frame->second), c)) {
            *fault = QStringLiteral("LE%1: frame %2 answered with %3").arg(j + 1).arg(serial).arg(QString::fromLatin1(r.bytes.toHex()));
            return {};
        }
        if (answered.contains(serial)) {
            *fault = QStringLiteral("LE%1: frame %2 answered twice").arg(j + 1).arg(serial);
            return {};
        }
        answered << serial;
    }
    return answered;
}

} // namespace

class LinkE2ETest : public QObject {
    Q_OBJECT
private slots:
    void everyFrameAnsweredOnceWithTheRightBytes()
    {
        Rig rig;
        QString why;
        QVERIFY2(rig.open(&why), qPrintable(why));
        QVERIFY(rig.runFrames(40, 20));
        for (int j = 0; j < kEngines; ++j) {
            const korva::Simulator &s = *rig.sim[std::size_t(j)];
            QVERIFY2(rig.settle(j, rig.owedReplies(j)), qPrintable(QStringLiteral("LE%1").arg(j + 1)));
            QString fault;
            const QList<int> answered = checkReplies(s, j, &fault);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QCOMPARE(answered.size(), s.framesSent());
            QCOMPARE(s.replyCount(), s.framesSent());
            QCOMPARE(int(M1.IdentTrameLE[std::size_t(j)]), 123);
        }
        // The controllers acted on the replies: relays, setpoint, the started engine.
        for (int j = 0; j < kEngines; ++j) {
            const korva::Controller &c = rig.sim[std::size_t(j)]->controller();
            QCOMPARE(c.qthRelay(), commandsOf(j).qth == 1);
            QCOMPARE(c.alarmRelay(), commandsOf(j).alarm == 1);
            QCOMPARE(c.special(), commandsOf(j).special);
        }
        QCOMPARE(rig.sim[2]->controller().power(), commandsOf(2).setpoint);
        QCOMPARE(rig.sim[5]->controller().power(), commandsOf(5).setpoint);
        QVERIFY(rig.sim[6]->controller().phase() >= 1);
        QCOMPARE(rig.sim[0]->controller().phase(), 0);
    }

    // A read request reaches LE4 alone; LE4 answers with its parameters, which the PC keeps
    // and does not answer.
    void parameterReadReachesOnlyItsEngine()
    {
        Rig rig;
        QString why;
        QVERIFY2(rig.open(&why), qPrintable(why));
        korva::ParamBlock block = korva::defaultParamBlock();
        for (int p = 1; p < 32; ++p)
            block[std::size_t(p)] = std::uint8_t(p == 30 ? 50 : 3 * p);
        rig.sim[3]->controller().setParameters(block);
        int notes = 0;
        linkHooks().armTransferNote = [&](int, Transfer) { ++notes; };
        QList<int> readBy;
        codec::Fields read{};
        linkHooks().parametersRead = [&](int j, const codec::Fields &values) {
            readBy << j;
            read = values;
        };

        rig.start(20);
        QVERIFY(runUntil([&] { return rig.sim[3]->replyCount() >= 3; }, 2000));
        postParameterRead(4);
        QVERIFY(runUntil([&] { return notes == 1; }, 2000));
        const int after = rig.sim[3]->framesSent();
        QVERIFY(runUntil([&] { return rig.sim[3]->replyCount() >= after; }, 2000));
        rig.stop();

        QCOMPARE(M1.Requete, u8(0));
        QCOMPARE(readBy, QList<int>{3});
        for (int p = 0; p < 32; ++p) {
            QCOMPARE(int(M1.ParamStamp[3][std::size_t(p)]), int(p == 0 ? 2 : block[std::size_t(p)]));
            QCOMPARE(int(read[std::size_t(p)]), int(p == 0 ? 2 : block[std::size_t(p)]));
        }
        for (int j = 0; j < kEngines; ++j) {
            const korva::Simulator &s = *rig.sim[std::size_t(j)];
            int requests = 0;
            for (const auto &r : s.replies())
                requests += r.bytes.at(0) == 2 ? 1 : 0;
            QCOMPARE(requests, j == 3 ? 1 : 0);
            QCOMPARE(s.controller().parameterReads(), j == 3 ? 1 : 0);
            int parameterFrames = 0, parameterAnswers = 0;
            for (const auto &f : s.frames())
                parameterFrames += f.kind == korva::FrameKind::Parameter ? 1 : 0;
            for (const auto &r : s.replies())
                parameterAnswers += r.answeredKind == korva::FrameKind::Parameter ? 1 : 0;
            QCOMPARE(parameterFrames, j == 3 ? 1 : 0);
            QCOMPARE(parameterAnswers, 0);
        }
    }

    // A write request carries its values to LE6 alone.
    void parameterWriteReachesOnlyItsEngine()
    {
        Rig rig;
        QString why;
        QVERIFY2(rig.open(&why), qPrintable(why));
        ParameterValues values{};
        for (int p = 1; p < 32; ++p)
            values[std::size_t(p - 1)] = u8(p + 100);

        rig.start(20);
        QVERIFY(runUntil([&] { return rig.sim[5]->replyCount() >= 3; }, 2000));
        postParameterWrite(6, values);
        QVERIFY(runUntil([&] { return rig.sim[5]->controller().parameterWrites() == 1; }, 2000));
        const int after = rig.sim[5]->framesSent();
        QVERIFY(runUntil([&] { return rig.sim[5]->replyCount() >= after + 1; }, 2000));
        rig.stop();

        QCOMPARE(M1.Requete, u8(0));
        const korva::ParamBlock defaults = korva::defaultParamBlock();
        for (int j = 0; j < kEngines; ++j) {
            const korva::Simulator &s = *rig.sim[std::size_t(j)];
            QCOMPARE(s.controller().parameterWrites(), j == 5 ? 1 : 0);
            int writes = 0;
            for (const auto &r : s.replies())
                writes += r.bytes.at(0) == 1 ? 1 : 0;
            QCOMPARE(writes, j == 5 ? 1 : 0);
            for (int p = 1; p < 32; ++p)
                QCOMPARE(int(s.controller().parameters()[std::size_t(p)]), j == 5 ? p + 100 : int(defaults[std::size_t(p)]));
        }
        QCOMPARE(int(M1.ParamStamp[5][30]), 130);
    }

    // LE4 loses step; at most two of its frames go unanswered, then every frame is
    // answered again. A read that is no frame is never answered; the others never notice.
    void linkRegainsStep_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("byte lost") << "drop";
        QTest::newRow("byte added") << "extra";
        QTest::newRow("garbage between frames") << "garbage";
    }
    void linkRegainsStep()
    {
        QFETCH(QString, fault);
        constexpr int kPace = 30;
        Rig rig;
        QString why;
        QVERIFY2(rig.open(&why), qPrintable(why));
        korva::Simulator &le4 = *rig.sim[3];
        rig.start(kPace);
        QVERIFY(runUntil([&] { return le4.replyCount() >= 5; }, 2000));
        const int damaged = le4.framesSent(); // the first frame the fault touches
        if (fault == QLatin1String("drop"))
            le4.injectDropByte();
        else if (fault == QLatin1String("extra"))
            le4.injectExtraByte();
        else
            le4.sendGarbage(7);
        const int last = damaged + 8;
        QVERIFY(runUntil([&] { return le4.framesSent() > last; }, 3000));
        rig.stop();
        QVERIFY(runUntil([&] { return !le4.replies().isEmpty() && serialOf(le4.replies().last().bytes) >= last; }, 2000));

        QString problem;
        const QList<int> answered = checkReplies(le4, 3, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        int lost = 0;
        for (int serial = 0; serial <= last; ++serial) {
            if (answered.contains(serial))
                continue;
            QVERIFY2(serial >= damaged && serial <= damaged + 2, qPrintable(QStringLiteral("frame %1 unanswered").arg(serial)));
            ++lost;
        }
        QVERIFY2(lost >= 1 && lost <= 2, qPrintable(QString::number(lost)));

        for (int j = 0; j < kEngines; ++j) {
            if (j == 3)
                continue;
            const korva::Simulator &s = *rig.sim[std::size_t(j)];
            QVERIFY(rig.settle(j, s.framesSent()));
            QCOMPARE(checkReplies(s, j, &problem).size(), s.framesSent());
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }
};

ORBELA_TEST(LinkE2ETest)
#include "tst_linke2e.moc"
