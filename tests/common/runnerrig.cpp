/*
 * Builds the schedule runner's test world and drives it by hand. The constructor resets the run
 * and schedule hooks and makes the data folder with eight setpoint lines. It wires the program,
 * keeps the run control, the selection window and the runner, copies the clock's time, then calls
 * brancher. Controller frames are 32 fields, each written as five zero-padded digits. tick runs
 * the clock step, the runner's Timer25 and then answerTheReads, which feeds frames to the flagged
 * LEs whose start routine is waiting.
 */
#include "runnerrig.h"
#include "startprobe.h"

#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "platform/clock.h"
#include "windows/colours.h"
#include "windows/forms.h"

#include <QFile>
#include <QTimer>

RunnerRig::RunnerRig(const QDateTime &now, const std::function<void()> &wire) : env(std::make_unique<TestEnv>(now))
{
    runHooks() = {};
    scheduleHooks() = {};
    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    drivec::makeFolder(QStringLiteral("C:\\Lamps\\Images_Traces"));
    drivec::makeFolder(QStringLiteral("C:\\Lamps\\Img"));
    textfile::writeWhole(drivec::toLocal(QStringLiteral("C:\\Lamps\\ConsignePW2.ini")),
                         {" 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 "});
    (wire ? wire : wireRunAndSchedule)();
    rc = runControl();
    w = forms().get<SelectionStart>();
    r = runner();
    // Qualified so that this class's own version runs, since a derived override is not reached
    // from the constructor anyway.
    RunnerRig::pasDHorloge();
    brancher();
}

RunnerRig::~RunnerRig()
{
    runHooks() = {};
    scheduleHooks() = {};
    StartProbe::restore();
}

// Example: frameWith(3, 2) gives "00002", then "00003", then zeros, with "00123" at field 30. That
// is 160 bytes in all.
QByteArray RunnerRig::frameWith(int phase, int field0)
{
    std::array<int, 32> champ{};
    champ[0] = field0;
    champ[1] = phase;
    champ[30] = 123;
    QByteArray out;
    for (int v : champ)
        out += QByteArray::number(v).rightJustified(5, '0');
    return out;
}

int RunnerRig::replyByte(int j, int byteAt) const
{
    const auto &e = writtenReplies[std::size_t(j)];
    // Gives -1 when LE j has no reply yet, or when byteAt is past the end of its last reply.
    if (e.isEmpty() || e.last().size() <= byteAt)
        return -1;
    // Going through unsigned char keeps bytes at 0x80 and above in the 128–255 range, so they
    // never collide with -1.
    return int(static_cast<unsigned char>(e.last().at(byteAt)));
}

void RunnerRig::linkLE(int j, int phase)
{
    lineOpen[std::size_t(j)] = true;
    sendPhaseFrame(j, phase);
}

void RunnerRig::second(int secondes)
{
    env->clock.advanceSecs(secondes);
    tick();
}

void RunnerRig::tick()
{
    pasDHorloge();
    r->Timer25_Timer();
    answerTheReads();
}

void RunnerRig::answerTheReads()
{
    // Runs at most 16 rounds and stops after the first round that answers nobody. An answer can
    // lead a routine to ask again, and the cap keeps that from looping without end.
    for (int n = 0; n < 16; ++n) {
        bool repondu = false;
        for (int j = 0; j < 8; ++j) {
            if (!repondAuTick[std::size_t(j)] || StartProbe::state(j) != StartProbe::State::Asked)
                continue;
            // A status frame in the LE's current phase comes first, then the parameter frame
            // (field 0 = 2). The two timers then run by hand to close the transfer note.
            sendPhaseFrame(j, M1.PhaseLE[std::size_t(j)]);
            sendToProgram(j, frameWith(M1.PhaseLE[std::size_t(j)], 2));
            rc->Timer44_Timer();
            rc->Timer45_Timer();
            // Lets queued work run so that StartProbe states can change before the next round
            // checks them.
            QCoreApplication::processEvents();
            repondu = true;
        }
        if (!repondu)
            return;
    }
}

void RunnerRig::pasDHorloge()
{
    M1.HeureDuJour = Clock::instance().timeText();
    M1.DateDuJour = Clock::instance().dateText();
}

void RunnerRig::answerTheStart(int j, std::function<void()> during)
{
    // On the run control: a rig gone with its test never gets a late answer.
    QTimer::singleShot(0, rc, [this, j, during = std::move(during)] {
        // during runs before any frame is sent, while the routine still waits.
        if (during)
            during();
        sendPhaseFrame(j, 0);
        sendToProgram(j, frameWith(0, 2));
        rc->Timer44_Timer();
        rc->Timer45_Timer();
    });
}

void RunnerRig::armer(int j, const QString &mode) const
{
    const SelectionStart::Ligne l = w->ligne(j);
    l.mode->setText(mode);
    setBackColor(l.nom, vbColor(vb::Orange));
    setBackColor(l.mode, vbColor(vb::Orange));
}

QStringList RunnerRig::histo() const
{
    return textfile::readLines(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt"))).value_or(QStringList());
}

QByteArray RunnerRig::logBytes() const
{
    QFile f(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt")));
    // Gives the raw bytes of the log, or an empty array when the file can't be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

