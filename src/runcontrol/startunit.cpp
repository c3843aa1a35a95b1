#include "runcontrol/startunit.h"

#include "link/framehandler.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "runcontrol/runcontrol.h"
#include "runcontrol/runtexts.h"
#include "state/mainview.h"
#include "state/module1.h"
#include "state/softwaresettings.h"
#include "windows/colours.h"
#include "windows/ending.h"
#include "windows/textpicture.h"

#include <algorithm>

int StartUnit::limitMs_ = StartUnit::kLimitMs;

namespace {
// Rows of the read-settings list that hold the parameters the PC keeps.
enum KeptRow { kRowZ1 = 13, kRowZ2 = 12, kRowZ3 = 11, kRowTempRepos = 7, kRowLPC = 6, kRowVIS = 4, kRowSHT = 3 };

// LE1's start line is written only while its LFC-2 option is off.
bool writesStartLine(int j) { return !(j == 0 && softwareSettings().lfc2Sensor(j)); }
// LE4's start turns the main window's error list red.
constexpr int kRedErrorListLE = 3;
} // namespace

StartUnit::StartUnit(RunControl &rc) : rc_(rc)
{
    for (int j = 0; j < 8; ++j) {
        QTimer &t = limit_[std::size_t(j)];
        t.setSingleShot(true);
        // A coarse timer may fire 5 % early: the limit is never shorter than it says.
        t.setTimerType(Qt::PreciseTimer);
        connect(&t, &QTimer::timeout, this, [this, j] { limitTimerFired(j); });
    }
}

StartUnit::State StartUnit::state(int j) const
{
    const auto &s = starts_[std::size_t(j)];
    return s ? s->state : State::Ended;
}

bool StartUnit::underway() const
{
    for (int j = 0; j < 8; ++j)
        if (state(j) != State::Ended)
            return true;
    return false;
}

bool StartUnit::accepts(int j, Source source) const
{
    if (j < 0 || j >= 8)
        return false;
    const auto i = std::size_t(j);
    return lePortOpen(j) && M1.IdentTrameLE[i] == 123 && M1.PhaseLE[i] == 0 &&
           (source == Source::Operator || rc_.gateOpen(j));
}

// A stop after the click, of any cause, or an end of the LE's runs stands; so does a caller's
// "no longer wanted". Cancel stops nothing: an LE its click's 1 runs keeps its start's line.
bool StartUnit::stopped(const Start &s, int j) const
{
    if (s.wanted && !s.wanted())
        return true;
    if (runCommands().standsSince(s.ticket))
        return false;
    return !(cancelled(s) && runCommands().runs(j));
}

// Its run was ended with no stop (a Cancel) after its click gave the LE its 1.
bool StartUnit::cancelled(const Start &s) const
{
    return s.ranAtClick && !runCommands().standsSince(s.ticket) && runCommands().noStopSince(s.ticket);
}

// One request slot: taken while a request waits for its LE's parameter frame.
bool StartUnit::slotFree() const
{
    return std::none_of(starts_.begin(), starts_.end(), [](const auto &s) { return s && s->state == State::Asked; });
}

// What follows an answer, a note or an end goes on at the next turn of the event loop, never
// inside the frame handler, the note or the caller's continuation that told it.
void StartUnit::later()
{
    if (stepPlanned_)
        return;
    stepPlanned_ = true;
    QMetaObject::invokeMethod(this, &StartUnit::step, Qt::QueuedConnection);
}

void StartUnit::step()
{
    stepPlanned_ = false;
    for (int j = 0; j < 8; ++j)
        if (state(j) == State::Confirmed)
            finish(j);
    serveQueue();
}

StartOutcome StartUnit::refuse(int j, Telling telling, const StartDone &fin)
{
    const bool told = j >= 0 && j < 8 &&
                      (telling == Telling::Told || (telling == Telling::ToldUnlessRunning && !runCommands().runs(j)));
    if (told) {
        // The error list keeps it; the warning makes sure the operator sees it over the
        // windows that may cover that list, and waits for nobody.
        const QString text = runtexts::startRefusedText(j + 1);
        mainView().errorLine(text, vbColor(vb::Red));
        Dialogs::warnAfterOperation(text, QStringLiteral(" Warning!"));
    }
    if (fin)
        fin(StartOutcome::Refused);
    return StartOutcome::Refused;
}

StartOutcome StartUnit::click(int j, const OperatorStart *operatorStart, Telling telling,
                                std::function<bool()> wanted, StartDone fin, std::function<bool()> runAtClick)
{
    if (j < 0 || j >= 8)
        return refuse(j, Telling::Silent, fin);
    const auto i = std::size_t(j);
    const Source source = operatorStart ? Source::Operator : Source::Automatic;
    // An operator's start opens the LE's gate itself (before its click, or with its 1).
    if (!accepts(j, source))
        return refuse(j, telling, fin);
    // A start that supersedes one whose click gave the 1 takes that 1 over with its read. An
    // automatic start meets a start of the LE under way: nothing to tell.
    bool ranAtClick = bool(runAtClick);
    if (starts_[i]) {
        if (source == Source::Automatic)
            return refuse(j, Telling::Silent, fin);
        ranAtClick = ranAtClick || starts_[i]->ranAtClick;
        end(j, StartOutcome::StoppedDuringWait); // superseded
        if (starts_[i]) // its caller started it again meanwhile
            return refuse(j, Telling::Silent, fin);
    }
    // The 1 only with a start that reads the LE: given once the checks have passed; the run
    // commands refuse it only after a stop that ended the LE's runs, which its caller knows.
    if (runAtClick && !runAtClick())
        return refuse(j, Telling::Silent, fin);
    starts_[i] = Start{source, runCommands().ticket(j), std::move(wanted), std::move(fin), ranAtClick, State::Queued, {}};
    queue_.push_back(j);
    serveQueue();
    return StartOutcome::Underway;
}

void StartUnit::serveQueue()
{
    while (!queue_.empty() && slotFree()) {
        const int j = queue_.front();
        queue_.pop_front();
        if (state(j) == State::Queued)
            ask(j);
    }
}

void StartUnit::ask(int j)
{
    const auto i = std::size_t(j);
    const int k = j + 1;
    M1.SecondesRepos[i] = 0;
    if (!rc_.restTimer(j).isActive())
        rc_.restTimer(j).start();
    TextPicture *box = mainView().restBox(j);
    box->cls();
    setBackColor(box, vbColor(vb::Grey));
    M1.CompteSilenceCOM[i] = 0;

    starts_[i]->state = State::Asked;
    // The request names its LE; the selection stays the operator's.
    lastAsked_ = k;
    starts_[i]->limit = QDeadlineTimer(limitMs_, Qt::PreciseTimer);
    limit_[i].start(limitMs_);
    postParameterRead(k, RequestFrom::Start);
}

void StartUnit::answered(int j)
{
    if (j < 0 || j >= 8 || state(j) != State::Asked)
        return;
    starts_[std::size_t(j)]->state = State::Answered;
    later(); // the slot is free
}

void StartUnit::noteClosed()
{
    for (int j = 0; j < 8; ++j)
        if (state(j) == State::Answered)
            confirm(j);
}

void StartUnit::limitTimerFired(int j)
{
    const auto &s = starts_[std::size_t(j)];
    if (s && !s->limit.hasExpired()) {
        limit_[std::size_t(j)].start(int(std::max<qint64>(1, s->limit.remainingTime())));
        return;
    }
    limitReached(j);
}

void StartUnit::limitReached(int j)
{
    switch (state(j)) {
    case State::Asked:
        fail(j);
        break;
    case State::Answered:
        // The answer came in time and the note did not close: the note never fails a start.
        // The program's end (which stops the note) ends it without a line.
        if (quitInProgress())
            end(j, StartOutcome::Failed);
        else
            confirm(j);
        break;
    case State::Queued:
    case State::Confirmed:
    case State::Ended:
        break;
    }
}

void StartUnit::confirm(int j)
{
    const auto i = std::size_t(j);
    limit_[i].stop();
    starts_[i]->state = State::Confirmed;
    later();
}

void StartUnit::fail(int j)
{
    const Start &s = *starts_[std::size_t(j)];
    if (stopped(s, j)) {
        end(j, StartOutcome::StoppedDuringWait);
        return;
    }
    const bool runEnded = cancelled(s);
    // A wait cut short by the end of the program is no failed start.
    if (!quitInProgress()) {
        const QString text = runtexts::startFailedText(j + 1);
        mainView().errorLine(text, vbColor(vb::Red));
        logLine(text);
    }
    end(j, runEnded ? StartOutcome::StoppedDuringWait : StartOutcome::Failed);
}

void StartUnit::finish(int j)
{
    const auto i = std::size_t(j);
    const int k = j + 1;
    QStringList rows;
    for (int n = 31; n >= 0; --n)
        rows << runtexts::startParamLine(n, M1.ParamStamp[i][std::size_t(n)]);
    if (j == kRedErrorListLE)
        mainView().setErrorColour(vbColor(vb::Red));
    if (runHooks().listParameters)
        runHooks().listParameters(j, rows);
    // The kept parameters are read back from the lines the list shows.
    const auto row = [&rows](int r) { return runtexts::paramLineValue(rows[r]); };
    M1.Z1LE[i] = u8(row(kRowZ1));
    M1.Z2LE[i] = u8(row(kRowZ2));
    M1.Z3LE[i] = u8(row(kRowZ3));
    M1.TempRefRepos[i] = i16(row(kRowTempRepos));
    M1.NivRefLPC[i] = i16(row(kRowLPC));
    M1.NivRefVIS[i] = i16(row(kRowVIS));
    M1.SHTMax[i] = u8(row(kRowSHT));

    const Start &s = *starts_[i];
    if (stopped(s, j)) {
        end(j, StartOutcome::StoppedDuringWait);
        return;
    }
    M1.ConsigneLue[i][i] = 0;
    M1.PosTrace[i] = 6;
    // No line and no colour for a start that gives no 1. A Cancel left the LE running on its
    // click's 1: its line all the same, and the command stays as the Cancel left it.
    const bool runEnded = cancelled(s);
    if (!runEnded && !runCommands().startAfterWait(s.ticket)) {
        end(j, StartOutcome::StoppedDuringWait);
        return;
    }
    rc_.newRun(j);
    mainView().setCellColour(j, RowCell::Name, vbColor(vb::Green));
    if (writesStartLine(j))
        logLine(runtexts::startText(k));
    end(j, runEnded ? StartOutcome::StoppedDuringWait : StartOutcome::Started);
}

// The start is over before its caller hears of it: the caller may start the LE again.
void StartUnit::end(int j, StartOutcome issue)
{
    const auto i = std::size_t(j);
    if (!starts_[i])
        return;
    const bool asked = starts_[i]->state != State::Queued;
    StartDone fin = std::move(starts_[i]->fin);
    starts_[i].reset();
    limit_[i].stop();
    std::erase(queue_, j);
    // Nothing may stay behind, whichever end: the start's read still waiting is withdrawn.
    if (asked)
        withdrawParameterRequest(j + 1, RequestFrom::Start);
    later();
    if (fin)
        fin(issue);
}
