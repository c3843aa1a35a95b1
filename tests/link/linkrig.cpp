/*
 * Builds and tears down the world that link tests run in. It sets the global link state and the
 * module values (folder, time, date, error texts, setpoints file). It replaces every link hook
 * with a lambda that records into the rig's lists. It then makes one FrameHandler per light engine
 * on its in-memory port. The destructor clears the hooks and the link state again, so a rig leaves
 * no state for the next test.
 */
#include "linkrig.h"

#include "platform/drivec.h"
#include "platform/textfile.h"
#include "state/module1.h"

LinkRig::LinkRig() : env(std::make_unique<TestEnv>())
{
    resetLinkState();
    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    M1.HeureDuJour = QStringLiteral("14:05:09");
    M1.DateDuJour = QStringLiteral("03/07/2026");
    M1.LESHTSurveille = 6;
    const char *texts[] = {"Arret LE", "Motor M - speed too slow", "Motor M - speed too fast", "V1 - Fan speed too slow",
                           "V1 - Fan speed too fast", "V2 - Fan speed too slow", "V2 - Fan speed too fast",
                           "Temp. Magnetron > 50 \260C KORVA internal"};
    for (int c = 0; c < 8; ++c)
        M1.TexteCodeErreur[std::size_t(c)] = QString::fromLatin1(texts[c]);
    M1.TexteCodeErreur[18] = QStringLiteral("Stop activated");
    M1.TexteCodeErreur[20] = QStringLiteral(" ");
    // Writes ConsignePW2.ini, one setpoint per LE from 50 to 120, into the folder set and made
    // above.
    writeSetpoints({"50", "60", "70", "80", "90", "100", "110", "120"});

    LinkHooks &h = linkHooks();
    // Clearing first leaves any hook not set below empty rather than holding one from an earlier
    // rig.
    h = {};
    // switches[a] adds an alarm missing from the map as false.
    h.alarmSwitchOn = [this](LinkAlarm a) { return switches[a]; };
    h.setAlarmSwitchCaption = [this](LinkAlarm, const QString &c) { captions << c; };
    h.armRestTimer = [this](int j) { restArmed << j; };
    h.armStopAll = [this] { ++stopAllArmed; };
    h.armTransferNote = [this](int j, Transfer done) { transferNotes.append({j, done}); };
    h.traceStep = [this](int j) { traced << j; };
    h.wearCountersRead = [this](int j) { wearRead << j; };
    h.parametersRead = [this](int j, const codec::Fields &values) {
        parametersRead << j;
        lastParameters = values;
    };
    // Handlers are made last, after the hooks they call. Each holds its port by reference, and the
    // port array is declared before the handler array, so the handlers are destroyed first.
    for (int j = 0; j < 8; ++j)
        handler[std::size_t(j)] = std::make_unique<FrameHandler>(j, port[std::size_t(j)]);
}

LinkRig::~LinkRig()
{
    linkHooks() = {};
    resetLinkState();
}

void LinkRig::send(int j, const QByteArray &burst)
{
    FakePort &p = port[std::size_t(j)];
    p.waiting += burst;
    // Only whole frames raise the event: characters short of 160 stay in waiting for the next
    // send. The loop ends only as the handler takes characters out of waiting.
    while (p.waiting.size() >= 160)
        handler[std::size_t(j)]->OnComm(LinkPort::kReceive);
}

QList<int> LinkRig::lastReply(int j) const
{
    QList<int> out;
    const auto &w = port[std::size_t(j)].writes;
    if (w.isEmpty())
        return out;
    // Bytes are widened through unsigned char so values above 127 read as 128..255; with no reply
    // yet the list is empty.
    for (char c : w.last())
        out << int(static_cast<unsigned char>(c));
    return out;
}

QStringList LinkRig::logLines() const
{
    // A missing or unreadable Histo.txt gives an empty list.
    return textfile::readLines(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\Histo.txt"))).value_or(QStringList());
}

QStringList LinkRig::errorList() const
{
    return env->view.errorLines;
}

void LinkRig::writeSetpoints(const QStringList &lines)
{
    textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")), lines);
}
