#pragma once
// A start sequence run to its end in a test: the frames and notes it waits for come through
// the event loop, as in the program; only the test waits here, the program never does.
#include "runcontrol/runcontrol.h"
#include "startprobe.h"

#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

// How long a test waits for start sequences: `ms`, by default past their own limits.
inline int startWatch(int ms) { return ms > 0 ? ms : 2 * StartProbe::limit() + 5000; }

// Starts with `launch(fin)` and lets events run until `fin` is told; the sequence's own limit
// ends it in the end, `ms` only guards the test. Underway when it has not ended by then.
template <typename Launch>
StartOutcome jusquAuBout(Launch &&launch, int ms = 0)
{
    struct Status {
        std::optional<StartOutcome> issue;
        QPointer<QEventLoop> loop;
    };
    auto etat = std::make_shared<Status>();
    const StartOutcome debut = launch([etat](StartOutcome issue) {
        etat->issue = issue;
        if (etat->loop)
            etat->loop->quit();
    });
    if (debut != StartOutcome::Underway || etat->issue)
        return etat->issue.value_or(debut);
    QEventLoop loop;
    etat->loop = &loop;
    QTimer::singleShot(startWatch(ms), &loop, &QEventLoop::quit);
    loop.exec();
    return etat->issue.value_or(StartOutcome::Underway);
}

// StartLERoutine(LE) and LectParamStampLE(k) of the run control, to their ends.
inline StartOutcome startAtTheEnd(RunControl *rc, int LE)
{
    return jusquAuBout([rc, LE](StartDone fin) { return rc->StartLERoutine(LE, std::move(fin)); });
}
inline StartOutcome lireAuBout(RunControl *rc, int k, std::function<bool()> wanted = {})
{
    return jusquAuBout([rc, k, &wanted](StartDone fin) {
        return rc->LectParamStampLE(k, std::move(wanted), std::move(fin));
    });
}

// After an action that may have started LEs (a click, a tick): lets events run, the frames
// the test queued included, until no start sequence is left. False when one still goes on
// after `ms` (startWatch).
inline bool startsEnd(int ms = 0)
{
    QCoreApplication::processEvents();
    return QTest::qWaitFor(
        [] {
            RunControl *rc = runControl();
            return !rc || !rc->startUnderway();
        },
        startWatch(ms));
}
