#include "link/framehandler.h"

#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "files/activitylog.h"
#include "windows/boitedialogue.h"
#include "windows/colours.h"
#include "state/mainview.h"
#include "state/runcommand.h"
#include "state/softwaresettings.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

const std::array<LinkInstance, 8> kLinkInstances = {{
    {true}, {false}, {false}, {false}, {false}, {false}, {false}, {false},
}};

namespace {

// The pending parameter requests, a queue per LE. Requete mirrors the oldest of them.
struct Request {
    u8 requete = 0;
    std::optional<ParameterValues> values; // a write's table
    unsigned from = 0; // RequestFrom bits of those who asked
    std::uint64_t seq = 0;
};
std::array<std::deque<Request>, 8> queues;
std::array<unsigned, 8> readSent{}; // who asked the read last carried to the LE
std::array<bool, 8> readInLastReply{}; // the LE's last reply carried a read: its block comes next
std::array<unsigned, 8> joined{};      // who asked a read while that block was on its way
unsigned answering = 0;             // who asked the read the frame being stored answers
std::uint64_t nextSeq = 1;
std::array<WearReading, 8> wear;

unsigned bit(RequestFrom f) { return unsigned(f); }

int oldestLE()
{
    int le = 0;
    std::uint64_t seq = 0;
    for (std::size_t j = 0; j < 8; ++j)
        if (!queues[j].empty() && (le == 0 || queues[j].front().seq < seq)) {
            le = int(j) + 1;
            seq = queues[j].front().seq;
        }
    return le;
}

void mirror()
{
    const int le = oldestLE();
    M1.Requete = le ? queues[std::size_t(le - 1)].front().requete : 0;
}

template <typename F, typename... A>
void call(const F &hook, A &&...args)
{
    if (hook)
        hook(std::forward<A>(args)...);
}

QString leName(int j) { return QStringLiteral("LE") + QString::number(j + 1); }

// The LEs whose sample holder the controller-side SHT alarm can watch: LE1 to LE6.
constexpr int kSHTHolders = 6;

bool activated(int j) { return softwareSettings().activated(j); }

void raiseAlarm(int j, LinkAlarm kind)
{
    const bool sht = kind == LinkAlarm::SHT;
    M1.TexteHisto = leName(j) + (sht ? QStringLiteral("  Alarm SHT (KORVA) ") : QStringLiteral("  Alarm LFC "));
    mainView().errorLine(M1.TexteHisto, vbColor(vb::Red));
    WriteHisto();
    M1.CodeHisto = QStringLiteral("0");
    call(linkHooks().setAlarmSwitchCaption, kind,
         sht ? QStringLiteral("SHT (KORVA and PC) *") : QStringLiteral("LFC *"));
    forms().get<BoiteDialogue>()->Label2->setText(
        leName(j) + (sht ? QStringLiteral(" SHT (KORVA and PC)") : QStringLiteral(" LFC")));
    AffAlarm();
    (sht ? M1.AlarmeSHTVueLE : M1.AlarmeLFCVueLE)[std::size_t(j)] = 1;
    call(linkHooks().armStopAll);
}

bool switchOn(LinkAlarm kind)
{
    const auto &hook = linkHooks().alarmSwitchOn;
    return hook && hook(kind);
}

// A request taken back unsent, told in the error list with its LE.
void tellNotSent(int j, u8 requete, const QString &why)
{
    mainView().errorLine(leName(j) + (requete == 1 ? QStringLiteral("  Parameter write not sent: ")
                                                   : QStringLiteral("  Parameter read not sent: ")) +
                             why,
                         vbColor(vb::Red));
}

bool stillShown(int j, const ParameterValues &values)
{
    const auto &shown = linkHooks().shownParameters;
    if (!shown)
        return true;
    const auto now = shown(j);
    return now && *now == values;
}

void readPowerSetpoints(int j)
{
    const auto setpoints =
        codec::powerSetpointsOf(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")));
    for (int m = 0; m < 8; ++m) {
        M1.ConsignePW[std::size_t(m)] = setpoints[std::size_t(m)];
        if (m == j) {
            mainView().setCellText(j, RowCell::PowerIn, QString::number(setpoints[std::size_t(m)] * 10));
            M1.ConsignePWEnvoi[std::size_t(j)] = setpoints[std::size_t(m)];
        }
    }
    M1.ConsigneLue[std::size_t(j)][std::size_t(j)] = 1;
}

void readWearCounters(int j, const codec::Fields &f)
{
    WearReading &w = wear[std::size_t(j)];
    for (std::size_t c = 0; c < 3; ++c) {
        auto &counter = w.counters[c];
        counter.low = f[13 + 3 * c];
        counter.middle = f[14 + 3 * c];
        counter.high = f[15 + 3 * c];
        counter.hours = codec::wearHours(counter.low, counter.middle, counter.high);
        codec::Dec_Bin(counter.low, w.items[4 * c]);
        codec::Dec_Bin(counter.middle, w.items[4 * c + 1]);
        codec::Dec_Bin(counter.high, w.items[4 * c + 2]);
        w.items[4 * c + 3] = QString::number(counter.hours);
    }
    w.read = true;
    call(linkHooks().wearCountersRead, j);
}

void showSensors(int j, const codec::Fields &f)
{
    const auto jj = std::size_t(j);
    const bool scaled = softwareSettings().coefficientView();
    auto coef = [&](int row) { return M1.CoefLE[std::size_t(row)][jj]; };
    M1.ValLPC[jj] = M1.CopieLPC[jj] = f[12];
    mainView().setCellText(j, RowCell::Lpc, codec::sensorText(f[12], scaled, coef(0), false));
    M1.ValLFC[jj] = M1.CopieLFC[jj] = f[13];
    mainView().setCellText(j, RowCell::Lfc, codec::sensorText(f[13], scaled, coef(1), false));
    M1.ValLFC2[jj] = f[14];
    mainView().setCellText(j, RowCell::Lfc2, QString::number(f[14]));
    M1.ValLFC3[jj] = f[15];
    mainView().setCellText(j, RowCell::Lfc3, QString::number(f[15]));
    M1.ValVIS[jj] = f[16];
    mainView().setCellText(j, RowCell::Vis, codec::sensorText(f[16], scaled, coef(2), true));
    M1.ValIR[jj] = f[17];
    mainView().setCellText(j, RowCell::Ir, codec::sensorText(f[17], scaled, coef(4), true));
    M1.ValRH[jj] = f[18];
    mainView().setCellText(j, RowCell::Rh, codec::sensorText(f[18], scaled, coef(3), true));
    M1.ValAD1[jj] = f[19];
}

void decodeParameterFrame(int j, const codec::Fields &f)
{
    for (std::size_t p = 0; p < 32; ++p)
        M1.ParamStamp[std::size_t(j)][p] = f[p];
    answering = readSent[std::size_t(j)];
    readSent[std::size_t(j)] = 0;
    const auto done = qScopeGuard([] { answering = 0; });
    call(linkHooks().parametersRead, j, f);
    M1.MessageTransfert = QStringLiteral("Reading the settings on LE") + QString::number(j + 1) + QStringLiteral(" went well ! ");
    call(linkHooks().armTransferNote, j, Transfer::Read);
    M1.TypeTrame[std::size_t(j)] = 0;
}

void decodeStatusFrame(int j, const codec::Fields &f)
{
    const auto jj = std::size_t(j);
    const LinkInstance &le = kLinkInstances[jj];

    M1.PhaseLE[jj] = f[1];
    runCommands().phaseSeen(j);
    mainView().setCellText(j, RowCell::Phase, QString::number(f[1]));
    call(linkHooks().phaseDecoded, j);
    const u8 phase = M1.PhaseLE[jj];

    if (phase == 6 && M1.ReposLance[jj] == 0) {
        call(linkHooks().armRestTimer, j);
        M1.SecondesRepos[jj] = 90;
        M1.ReposLance[jj] = 1;
    }
    if (phase == 0)
        M1.ReposLance[jj] = 0;

    if (phase != 0 && f[2] == 2)
        stopLE(j, StopKind::Controller);

    if (phase == 5 && M1.ConsigneLue[jj][jj] == 0)
        readPowerSetpoints(j);

    M1.StepLE[jj] = f[5];
    mainView().setCellText(j, RowCell::Step, QString::number(f[5]));

    M1.CodeErreurLE[jj] = f[9];
    if (f[9] != 0) {
        if (f[9] >= 3 && f[9] <= 6)
            stopLE(j, StopKind::Controller);
        EcrireCodeErreur(f[9], j);
    }

    M1.TempMAT[jj] = f[10];
    M1.TempSHT[jj] = f[11];
    mainView().setCellText(j, RowCell::Mat, QString::number(f[10]));
    if (f[11] == 255)
        mainView().setCellText(j, RowCell::Sht, QStringLiteral("---"));
    else if (!le.shtNeedsMark || M1.IdentTrameLE[jj] == codec::kMark)
        mainView().setCellText(j, RowCell::Sht, QString::number(f[11]));

    // The holder options name LE1 to LE6; the last one ("none") names no LE, LE7 neither.
    const bool shtWatched = M1.LESHTSurveille < kSHTHolders && M1.LESHTSurveille == j;
    if (phase == 5 && shtWatched && M1.AlarmeSHTVueLE[jj] == 0 && switchOn(LinkAlarm::SHT)) {
        M1.SHTMesure[jj] = M1.TempSHT[jj] == 255 ? 0 : M1.TempSHT[jj];
        if (M1.SHTMesure[jj] > M1.SHTMax[jj] && activated(j))
            raiseAlarm(j, LinkAlarm::SHT);
    }

    if (phase == 5 && M1.AlarmeLFCDetectee == 1 && M1.AlarmeLFCVueLE[jj] == 0 && switchOn(LinkAlarm::LFC) &&
        activated(j))
        raiseAlarm(j, LinkAlarm::LFC);

    const bool wearFrame = f[31] == codec::kWearFrame;
    if (wearFrame)
        readWearCounters(j, f);
    else
        showSensors(j, f);

    M1.Champ25LE[jj] = f[25];
    M1.VersionLE[jj] = f[26];
    mainView().setCellText(j, RowCell::Version, QString::number(f[26]));
    M1.VitesseM[jj] = f[27];
    M1.VitesseV1[jj] = f[28];
    M1.VitesseV2[jj] = f[29];

    if (wearFrame) {
        M1.CdeSpeciale[jj] = 0;
        M1.TrameRS[31][jj] = 0;
    }
}

} // namespace

LinkHooks &linkHooks()
{
    static LinkHooks hooks;
    return hooks;
}

const WearReading &wearReading(int j) { return wear[std::size_t(j)]; }

namespace {
// The waiting request of that kind (2 read, 1 write) in an LE's queue, or end().
std::deque<Request>::iterator waiting(std::deque<Request> &q, u8 requete)
{
    return std::find_if(q.begin(), q.end(), [requete](const Request &r) { return r.requete == requete; });
}

// One read waits per LE and serves every asker. It goes after a waiting write, never
// before it, which would bring the block as it was before that write.
void queueRead(std::size_t jj, unsigned from)
{
    auto &q = queues[jj];
    if (const auto r = waiting(q, 2); r != q.end()) {
        Request read = *r;
        read.from |= from;
        q.erase(r);
        q.push_back(read);
    } else {
        q.push_back({2, std::nullopt, from, nextSeq++});
    }
    mirror();
}
} // namespace

void postParameterRead(int leNumber, RequestFrom from)
{
    if (leNumber < 1 || leNumber > 8)
        return;
    const auto jj = std::size_t(leNumber - 1);
    auto &q = queues[jj];
    // The block a read just carried brings is the one asked for: no second read for it.
    if (readInLastReply[jj] && q.empty()) {
        readSent[jj] |= bit(from);
        joined[jj] |= bit(from);
        return;
    }
    queueRead(jj, bit(from));
}

void postParameterWrite(int leNumber, const ParameterValues &values, RequestFrom from)
{
    if (leNumber < 1 || leNumber > 8)
        return;
    auto &q = queues[std::size_t(leNumber - 1)];
    // One write waits per LE: a later one takes its place with its own values.
    if (const auto w = waiting(q, 1); w != q.end()) {
        w->values = values;
        w->from |= bit(from);
    } else {
        q.push_back({1, values, bit(from), nextSeq++});
    }
    mirror();
}

bool withdrawParameterRequest(int leNumber, RequestFrom from)
{
    if (leNumber < 1 || leNumber > 8)
        return false;
    auto &q = queues[std::size_t(leNumber - 1)];
    // An asker that joined a block on its way waits for it no longer: no read goes again for it.
    unsigned &joiners = joined[std::size_t(leNumber - 1)];
    bool taken = (joiners & bit(from)) != 0;
    joiners &= ~bit(from);
    for (auto it = q.begin(); it != q.end();) {
        if (it->from & bit(from)) {
            it->from &= ~bit(from);
            taken = true;
        }
        it = it->from == 0 ? q.erase(it) : std::next(it);
    }
    mirror();
    return taken;
}

WaitingRequests waitingRequests(int leNumber)
{
    if (leNumber < 1 || leNumber > 8)
        return {};
    auto &q = queues[std::size_t(leNumber - 1)];
    return {waiting(q, 2) != q.end(), waiting(q, 1) != q.end()};
}

void dropParameterRequests(int j)
{
    if (j < 0 || j >= 8)
        return;
    const auto jj = std::size_t(j);
    // A read already carried is answered by no one now: its askers stop waiting for it.
    const bool readCarried = std::exchange(readSent[jj], 0) != 0;
    readInLastReply[jj] = false;
    joined[jj] = 0;
    const std::deque<Request> dropped = std::exchange(queues[jj], {});
    mirror();
    const QString why = QStringLiteral("no answer from ") + leName(j);
    if (readCarried)
        mainView().errorLine(leName(j) + QStringLiteral("  Parameter read not answered: ") + why, vbColor(vb::Red));
    for (const Request &r : dropped)
        tellNotSent(j, r.requete, why);
}

bool parameterFrameAnswers(RequestFrom from) { return (answering & bit(from)) != 0; }

bool parameterFrameAnswered() { return answering != 0; }

void resetLinkState()
{
    runCommands().reset();
    queues = {};
    readSent = {};
    readInLastReply = {};
    joined = {};
    answering = 0;
    M1.Requete = 0;
    wear = {};
}

void EcrireCodeErreur(u8 code, int j)
{
    const auto jj = std::size_t(j);
    if (M1.PhaseLE[jj] == 0)
        return;
    // Only codes 0..20 have a text and a flag; others are not reported.
    if (code > 20)
        return;
    if (M1.ErreurSignalee[code][jj] == 0) {
        M1.TexteHisto = leName(j) + QStringLiteral("  ") + M1.TexteCodeErreur[code];
        M1.CodeHisto = QString::number(code);
        mainView().setErrorColour(vbColor(code == 18 ? vb::Orange : vb::Red));
        if (code == 18)
            mainView().errorLine(QStringLiteral(" ------> ") + M1.TexteHisto + QStringLiteral("  (") +
                                M1.HeureDuJour.mid(0, 2) + QStringLiteral("h") + M1.HeureDuJour.mid(3, 2) +
                                QStringLiteral(")"));
        else
            mainView().errorLine(QStringLiteral(" Error ") + M1.TexteHisto);
        WriteHisto();
        M1.CodeHisto = QStringLiteral("0");
    }
    M1.ErreurSignalee[code][jj] = 1;
}

void readyTimeout(int j)
{
    MainView &view = mainView();
    view.setCellColour(j, RowCell::Ready, kButtonFace);
    view.setCellText(j, RowCell::Ready, QStringLiteral("no"));
    view.stopReadyTimer(j);
}

namespace {
// Reads what the port holds; a frame is stored as the LE's last one and returned. A read that
// is no frame is never answered: the link has lost step with the controller and waits for the
// next frame boundary. Nothing of it is stored, so the state, the row and the mark of the
// last good frame stand.
std::optional<codec::Fields> readFrame(int j, LinkPort &port)
{
    const auto jj = std::size_t(j);
    QString &buffer = M1.BufferCOM[jj];
    buffer.clear();
    const QByteArray raw = port.read();
    buffer = QString::fromLatin1(raw);
    const auto decoded = codec::decodeFrame(raw);
    if (!decoded) {
        buffer.clear();
        port.resynchronise();
        return std::nullopt;
    }
    const codec::Fields &f = *decoded;
    for (std::size_t i = 0; i < 32; ++i) {
        M1.TrameRS[i][jj] = f[i];
        M1.TrameRecue[i][jj] = f[i];
    }
    M1.IdentTrameLE[jj] = f[30] == codec::kMark ? codec::kMark : 0;
    M1.TypeTrame[jj] = f[0];
    return decoded;
}

// Decodes a parameter or a status frame; true when it answers a read this link carried, whose
// reply must not echo the 2.
bool decodeFrame(int j, const codec::Fields &f)
{
    const auto jj = std::size_t(j);
    const bool parameterFrame = f[0] == codec::kParameterFrame;
    // The block that askers joined a carried read for did not come next: the read goes again.
    const bool readAgain = !parameterFrame && joined[jj] != 0;
    joined[jj] = 0;
    if (readAgain)
        queueRead(jj, readSent[jj]);
    const bool answer = parameterFrame && readSent[jj] != 0;
    if (parameterFrame)
        decodeParameterFrame(j, f);
    else
        decodeStatusFrame(j, f);
    return answer;
}

// The request the reply to LE index j carries, if any. A write goes only with the values the
// table shows for this LE now: one it no longer shows is taken back and told.
const Request *requestToCarry(int j)
{
    auto &queue = queues[std::size_t(j)];
    while (!queue.empty() && queue.front().requete == 1 && !stillShown(j, *queue.front().values)) {
        queue.pop_front();
        tellNotSent(j, 1, QStringLiteral("the table no longer shows its values"));
        mirror();
    }
    return queue.empty() ? nullptr : &queue.front();
}

// The PC's commands for LE index j, with the request the reply carries.
codec::Commands replyCommands(int j, const Request *req, bool writeHere, bool answer)
{
    const auto jj = std::size_t(j);
    codec::Commands c;
    c.requestForThisLE = req != nullptr;
    c.selected = j + 1 == M1.NumLESel || answer;
    // A write held back behind a stop: byte 0 says nothing rather than 1.
    c.requete = !req || req->requete == 1 ? (writeHere ? 1 : 0) : req->requete;
    c.phase = M1.PhaseLE[jj];
    c.cdeMarche = runCommands().command(j);
    c.consignePWEnvoi = M1.ConsignePWEnvoi[jj];
    c.cdeQTH = M1.CdeQTH[jj];
    c.cdeRelaisAlarme = M1.CdeRelaisAlarme[jj];
    c.argCdeSpeciale = M1.ArgCdeSpeciale[jj];
    c.consigneVitesseM = M1.ConsigneVitesseM[jj];
    c.cdeSpeciale = M1.CdeSpeciale[jj];
    return c;
}

// What a reply carried once the port took it or refused it: the run command and the request
// count as carried only when it went out.
void recordReply(int j, const Request *req, bool writeHere, bool sent, const codec::Fields &bytes, u8 cdeMarche)
{
    const auto jj = std::size_t(j);
    // A parameter write's reply carries its table in place of the commands.
    if (sent && !writeHere)
        runCommands().carried(j, cdeMarche);
    for (std::size_t i = 0; i < 32; ++i) {
        M1.TrameRS[i][jj] = bytes[i];
        if (sent)
            M1.TrameEmise[i][jj] = bytes[i];
    }
    // A reply the port refused carried nothing: its request waits for the next frame.
    const bool requestCarried = sent && req && (writeHere || req->requete != 1);
    if (sent)
        readInLastReply[jj] = requestCarried && req->requete == 2;
    if (!requestCarried)
        return;
    if (writeHere) {
        for (std::size_t p = 1; p < 32; ++p)
            M1.ParamStamp[jj][p] = bytes[p];
        M1.MessageTransfert = QStringLiteral("Backup completed successfully ! ");
        call(linkHooks().armTransferNote, j, Transfer::Write);
    } else {
        readSent[jj] |= req->from;
    }
    queues[jj].pop_front();
    mirror();
}
} // namespace

void ReceptionTrameLE(int j, LinkPort &port, int commEvent)
{
    const auto jj = std::size_t(j);
    if (commEvent == LinkPort::kOverflow) {
        M1.BufferCOM[jj].clear();
        return;
    }
    if (commEvent != LinkPort::kReceive || !port.isOpen())
        return;

    const auto frame = readFrame(j, port);
    if (!frame)
        return;
    const codec::Fields &f = *frame;
    const bool answer = decodeFrame(j, f);

    // Reply step.
    M1.BufferCOM[jj].clear();
    if (M1.IdentTrameLE[jj] != codec::kMark) {
        if (f[0] != codec::kParameterFrame)
            port.resynchronise();
        return;
    }
    mainView().setCellColour(j, RowCell::Ready, vbColor(vb::Green));
    mainView().setCellText(j, RowCell::Ready, QStringLiteral("yes"));

    const Request *req = requestToCarry(j);
    // A write reply carries no run command: a stop not yet carried goes first.
    const bool writeHere = req && req->requete == 1 && !runCommands().stopNotCarried(j);
    const codec::Commands c = replyCommands(j, req, writeHere, answer);
    const codec::Fields bytes = writeHere ? codec::writeReply(*req->values) : codec::patchReply(f, c);
    const codec::Reply line = codec::lineBytes(bytes);
    const bool sent = port.write(QByteArray(reinterpret_cast<const char *>(line.data()), codec::kReplyBytes));
    recordReply(j, req, writeHere, sent, bytes, c.cdeMarche);

    mainView().startReadyTimer(j);

    // The trace comes after the reply; whatever happens there, this frame was answered
    // once and is not answered again.
    try {
        call(linkHooks().traceStep, j);
    } catch (...) {
    }
}
