#!/usr/bin/env python3
"""Plants the stop faults one at a time and runs the stop model alone on each.

For each fault: its edits are made in the tree (or a commit's change to src/ is undone),
orbela-test-scheduleprogram is built, StopStandsTest runs 2000 sequences from seed 1 (or as many as
--sequences says) listing every failing seed (ORBELA_MODEL_EVERY=1), the files are put back
with `git checkout`. One table row a fault: caught, the first seed that fails with it and not
without it, or breaks another rule (the sequences needed), the rule it broke. With --tests,
the test classes named there run too (AREA or AREA:Class, e.g. scheduleprogram:StopFaultsTest),
and the row lists those that fail.

    scripts/plant-stop-faults.py [--build build-clang] [--sequences 2000] [--only NAME]
                                 [--undo COMMIT:NAME ...] [--tests AREA[:Class] ...]
    scripts/plant-stop-faults.py --check [--only NAME]

--check plants each fault alone, checks that every edit finds its text as often as the table
says, compiles every file of src/ the fault changes (a header: the files of src/ that include
it) as the build compiles them (build-clang/compile_commands.json, syntax only), runs the
layers check for an edit that changes an #include (it wants a tree built after src/ last
changed, which a planting's checkout is not) and puts the tree back; it runs no test, and fails when a fault does not apply,
does not compile or breaks the layers. --check --full-build builds the test executables instead.
It then plants each operator's start of an automatic path (NOT_COMPILING) alone the same way
and fails when one does not apply, or compiles, or fails on anything but `OperatorStart`.

Run it in a clean tree; it is not part of the CI.
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys

# name, file, text, replacement ("" deletes), which occurrence (0: the only one, -1: every
# one); a fault of several edits is (name, [(file, text, replacement, which), ...]).
UNIT = "src/runcontrol/startunit.cpp"

FAULTS = [
    # The end of an LE's runs (`endAutomaticRuns`, which every stop that ends them calls).
    ("the end of the runs forgets `SurveillanceSym`", "src/runcontrol/runcontrol.cpp",
     "    M1.SurveillanceSym[i] = 0;\n", "", 0),
    ("... `SurveillanceAsym`/`AsymActif`", "src/runcontrol/runcontrol.cpp",
     "    M1.SurveillanceAsym[i] = 0;\n    M1.AsymActif[i] = 0;\n", "", 0),
    ("... `SurveillancePlan`/`PlanActif`", "src/runcontrol/runcontrol.cpp",
     "    M1.SurveillancePlan[i] = 0;\n    M1.PlanActif[i] = 0;\n", "", 0),
    ("... `ArretAutoLumiere`", "src/runcontrol/runcontrol.cpp",
     "    M1.ArretAutoLumiere[i] = 0;\n", "", 0),
    ("... `DureeDemandee`", "src/runcontrol/runcontrol.cpp",
     "    M1.DureeDemandee[i] = 0;\n    M1.LEDureeActive[i] = 0;\n", "    M1.LEDureeActive[i] = 0;\n", 0),
    ("the Symmetric minute timer left running", "src/schedule/wireschedule.cpp",
     "            return;\n        runHooks().endSymmetricCycle(j);\n", "            return;\n", 0),
    # The starts that pass by the run control's gate (the owner still asked; a write of the
    # run command itself no longer compiles).
    ("an automatic start that gives its 1 with its click passes by the gate", "src/runcontrol/runcontrol.cpp",
     "[this, j] { return commandRun(j); }", "[j] { return runCommands().automaticStart(j); }", 0),
    ("the Symmetric off-half end passes by the gate", "src/schedule/symmetric.cpp",
     "!commandRun(j)", "!runCommands().automaticStart(j)", 0),
    # A stop path that does not end the LE's runs: its kind's rule, or its own call.
    ("the collective stop does not end the runs of an LE not commanded to run", "src/state/runcommand.h",
     "    case StopKind::StopAllIdle:\n        return {.cause = C::Operator, .endsRuns = true,",
     "    case StopKind::StopAllIdle:\n        return {.cause = C::Operator, .endsRuns = false,", 0),
    ("the stop-all pass does not end the runs", "src/state/runcommand.h",
     "{.cause = C::Alarm, .endsRuns = true,", "{.cause = C::Alarm, .endsRuns = false,", 0),
    ("the Stop item does not", "src/state/runcommand.h",
     "    case StopKind::StopItem:\n        return {.cause = C::Operator, .endsRuns = true,",
     "    case StopKind::StopItem:\n        return {.cause = C::Operator, .endsRuns = false,", 0),
    ("Cancel does not", "src/schedule/startcancel.cpp",
     "    endAutomaticRuns(int(i));\n", "", 0),
    ("a Normal timed run's end does not", "src/state/runcommand.h",
     "    case StopKind::TimedRunEnd:\n        return {.cause = C::RunEnd, .endsRuns = true,",
     "    case StopKind::TimedRunEnd:\n        return {.cause = C::RunEnd, .endsRuns = false,", 0),
    ("the hardware tests' Stop does not", [
        ("src/state/runcommand.h", "    case StopKind::HardwareTests:\n        return {.cause = C::Operator, .endsRuns = true, ",
         "    case StopKind::HardwareTests:\n        return {.cause = C::Operator, ", 0),
        ("src/state/runcommand.h", "    case StopKind::HardwareTestsIdle:\n        return {.cause = C::Operator, .endsRuns = true};",
         "    case StopKind::HardwareTestsIdle:\n        return {.cause = C::Operator};", 0)]),
    ("a stop logged twice", "src/runcontrol/runcontrol.cpp",
     "        logLine(runtexts::offText(j + 1));\n        M1.OffLogge[i] = 1;\n",
     "        logLine(runtexts::offText(j + 1));\n", 0),
    ("the window's close line after another stop's line", "src/runcontrol/runcontrol.cpp",
     "if ((windowRan || M1.ArretAutoLumiere[i] == 1) && M1.OffLogge[i] == 0)", "if (windowRan || M1.ArretAutoLumiere[i] == 1)", 0),
    ("a stop-all pass that ends after LE7", "src/runcontrol/runcontrol.cpp",
     "    if (i < 7) {\n        M1.IndexStopAll", "    if (i < 6) {\n        M1.IndexStopAll", 0),
    ("the Stop item's 2 taken back by a 0", "src/schedule/runmode.cpp",
     "    if (c == kStop)\n        StopLERoutine(n);",
     "    if (c == kStop) {\n        StopLERoutine(n);\n        runCommands().carried(k, 2);\n"
     "        runCommands().clear(k);\n    }", 0),
    ("LE1's light restart ignoring its wait's stop", "src/schedule/lightcontrol.cpp",
     "issue == StartOutcome::StoppedDuringWait || !runCommands().standsSince(tour) ||\n"
     "                runCommands().operatorStartSince(tour)",
     "issue == StartOutcome::Failed && runCommands().standsSince(tour) && runCommands().operatorStartSince(tour)", 0),
    # The faults of earlier reviews, put back by hand where their mend cannot be undone alone.
    ("the all-engines start sequence starts an LE it no longer ends", "src/schedule/operationduration.cpp",
     "timedruns::rejoindreToutes(n) && !runCommands()", "(timedruns::rejoindreToutes(n) || true) && !runCommands()", 0),
    ("a start routine's wait overlooks a stop an arming item followed", "src/state/runcommand.cpp",
     "lastAnyStop_[i] <= ticket.at_ && lastStop_[i] <= ticket.at_;", "lastAnyStop_[i] <= ticket.at_;", 0),
    ("Cancel writes 0 over a 2 not yet carried", "src/schedule/startcancel.cpp",
     "    runCommands().clear(int(i));", "    runCommands().carried(int(i), 2);\n    runCommands().clear(int(i));", 0),
    ("an operator's start keeps the Symmetric minute timer", "src/runcontrol/runcontrol.cpp",
     "    if (cycle == Cycle::End && runHooks().endSymmetricCycle)\n        runHooks().endSymmetricCycle(j);\n",
     "", 0),
    ("START clears the own timed run of an LE whose port is closed", "src/schedule/operationduration.cpp",
     "        M1.DureeDemandee[i] = 1;\n    }", "        M1.DureeDemandee[i] = 1;\n        M1.DureeToutes[i] = 0;\n    }", 0),
    ("LE1's light state stays on after an item ends its window", "src/schedule/runmode.cpp",
     "    if (k == 0 && phase0 && M1.AsymFenetreDemarree[0] == 1)\n        M1.EtatOnOffLFC3 = 0;\n", "", 0),
    ("an operator's start leaves the last stop's line mark", "src/runcontrol/runcontrol.cpp",
     "        runCommands().operatorStartNow(start, j);\n        newRun(j);",
     "        runCommands().operatorStartNow(start, j);", 0),
    ("Cancel arms the stop-all sequencer", "src/schedule/startcancel.cpp",
     "    endAutomaticRuns(int(i));\n", "    endAutomaticRuns(int(i));\n    runControl()->armStopAll();\n", 0),
    ("an operator's start leaves the \"armed alone\" mark", "src/runcontrol/runcontrol.cpp",
     "    armedOnly_[std::size_t(j)] = false;\n    runCommands().operatorStart(start, j);\n    if (cycle",
     "    runCommands().operatorStart(start, j);\n    if (cycle", 0),
    ("a turn leaves the LE's own timed run", "src/schedule/operationduration.cpp",
     "    M1.DureeToutes[std::size_t(n)] = 0;\n", "", 0),
    ("a turn leaves the LE's Symmetric timer", "src/schedule/operationduration.cpp",
     "    selection()->ligne(n).minuteSym->stop();\n", "", 0),
    ("a window's close gives no 2", [
        ("src/schedule/windowrunners.cpp", "stopLE(j, StopKind::AsymWindowClose);", "stopLE(j, StopKind::AsymWindowEnd);", 0),
        ("src/schedule/windowrunners.cpp", "stopLE(j, StopKind::PlanWindowClose);", "stopLE(j, StopKind::PlanWindowEnd);", 0)]),
    ("... for LE2 to LE8 only", [
        ("src/schedule/windowrunners.cpp", "stopLE(j, StopKind::AsymWindowClose);",
         "stopLE(j, j == 0 ? StopKind::AsymWindowClose : StopKind::AsymWindowEnd);", 0),
        ("src/schedule/windowrunners.cpp", "stopLE(j, StopKind::PlanWindowClose);",
         "stopLE(j, j == 0 ? StopKind::PlanWindowClose : StopKind::PlanWindowEnd);", 0)]),
    ("a window's close stops a schedule armed anew since", "src/state/runcommand.cpp",
     "return !holds || holds(j, kind) ? kind : r.otherwise;", "return kind;", 0),
    ("the all-engines end stops only the LEs of the run", "src/schedule/timedruns.cpp",
     "if (!dansToutes(j) && !(lePortOpen(j) && enMarche) && !quitteSansArret)", "if (!dansToutes(j))", 0),
    ("the hardware tests' Start ends the Symmetric cycle", "src/maintenance/testsmateriel.cpp",
     "runAndRead(start, k - 1, RunControl::Cycle::Keep);", "runAndRead(start, k - 1);", 0),
    # The owner of the run command.
    ("a 2 replaced by 0 before a reply carried it", "src/state/runcommand.cpp",
     "    if (j < 0 || j >= kLECount || stopNotCarried(j))\n        return;\n    set(j, 0);",
     "    if (j < 0 || j >= kLECount)\n        return;\n    set(j, 0);", 0),
    ("an automatic start after a stop (the owner's check gone)", "src/state/runcommand.cpp",
     "    if (j < 0 || j >= kLECount || stoppedSinceOperatorStart(j))\n        return false;\n    set(j, 1);",
     "    if (j < 0 || j >= kLECount)\n        return false;\n    set(j, 1);", 0),
    ("a stop on a closed line dropped", "src/runcontrol/runcontrol.cpp",
     "    if (r.line == StopLine::Stop && !portIsOpen(j)) {",
     "    if (!portIsOpen(j)) {\n        runCommands().carried(j, 2);\n        runCommands().clear(j);\n    }\n"
     "    if (r.line == StopLine::Stop && !portIsOpen(j)) {", 0),
    # One rule, "no automatic start after a stop that ends the runs", kept in one place: each
    # of these goes round it.
    ("the owner's `stop` never ends the runs", "src/state/runcommand.cpp",
     "    if (rule.endsRuns)\n        endRuns(j);\n", "", 0),
    ("the stop operation never ends the runs", [
        ("src/state/runcommand.cpp", "    if (rule.endsRuns)\n        endRuns(j);\n", "", 0),
        ("src/runcontrol/runcontrol.cpp", "    if (r.endsRuns)\n        clearRuns(j);\n", "", 0)]),
    ("the collective start's after-wait check ignores the owner", "src/schedule/collective.cpp",
     " && !runCommands().stoppedSinceOperatorStart(i);", ";", 0),
    ("an LE closed at START joins the run at its turn whatever happened since", "src/schedule/timedruns.cpp",
     "    if (!t.dedans[jj] && memeMarche(j)) {", "    if (!t.dedans[jj]) {", 0),
    # A start as one unit (src/runcontrol/startunit.cpp): the queue for the request slot, each
    # start's limit, its answer and confirmation, its end for its caller. Each row is one rule of
    # the unit broken, or a caller's continuation.
    ("the queue for the request slot served last come first", UNIT,
     "        const int j = queue_.front();\n        queue_.pop_front();",
     "        const int j = queue_.back();\n        queue_.pop_back();", 0),
    ("a queued start asking without its click's checks (the phase not looked at)", UNIT,
     "M1.IdentTrameLE[i] == 123 && M1.PhaseLE[i] == 0 &&", "M1.IdentTrameLE[i] == 123 &&", 0),
    ("a start that ended left in the queue", UNIT,
     "    limit_[i].stop();\n    std::erase(queue_, j);\n", "    limit_[i].stop();\n", 0),
    ("the request's limit counted from the click", [
        (UNIT, "    queue_.push_back(j);\n    serveQueue();", "    queue_.push_back(j);\n    limit_[i].start(limitMs_);\n    serveQueue();", 0),
        (UNIT, "    lastAsked_ = k;\n    starts_[i]->limit = QDeadlineTimer(limitMs_, Qt::PreciseTimer);\n"
         "    limit_[i].start(limitMs_);\n", "    lastAsked_ = k;\n", 0),
        (UNIT, "    case State::Asked:\n        fail(j);", "    case State::Queued:\n    case State::Asked:\n        fail(j);", 0),
        (UNIT, "    case State::Queued:\n    case State::Confirmed:", "    case State::Confirmed:", 0)]),
    ("an old confirmation ending the LE's next start before its own answer", UNIT,
     "        if (state(j) == State::Answered)\n            confirm(j);",
     "        if (state(j) == State::Answered || state(j) == State::Asked)\n            confirm(j);", 0),
    ("the collective start never ending after an LE whose read failed", [
        ("src/schedule/collective.cpp", "[rc, start, i, tour](StartOutcome) {", "[rc, start, i, tour](StartOutcome issue) {", 0),
        ("src/schedule/collective.cpp", "            demarrageCollectifDe(rc, start, i + 1);\n        }, Telling",
         "            if (issue != StartOutcome::Failed)\n                demarrageCollectifDe(rc, start, i + 1);\n        }, Telling", 0)]),
    ("a timed run whose read timed out losing its end", "src/schedule/operationduration.cpp",
     "        if (issue == StartOutcome::StoppedDuringWait) {\n            // Stopped during the wait",
     "        if (issue != StartOutcome::Started) {\n            // Stopped during the wait", 0),
    ("the ticket taken at the request instead of the click", UNIT,
     "    starts_[i]->state = State::Asked;\n",
     "    starts_[i]->ticket = runCommands().ticket(j);\n    starts_[i]->state = State::Asked;\n", 0),
    ("the all-engines run's joining LE keeping the START ticket", [
        ("src/schedule/operationduration.cpp", "    timedruns::tourDonne(n);\n", "", 0),
        ("src/schedule/timedruns.cpp", "        t.dedans[jj] = true;\n        t.tour[jj] = runCommands().ticket(j);\n",
         "        t.dedans[jj] = true;\n", 0)]),
    ("a merged box dropped when one of its LEs started again", "src/platform/dialogs.cpp",
     "if (std::any_of(w.dus.begin(), w.dus.end(), [](const auto &du) { return !du || du(); }))",
     "if (std::all_of(w.dus.begin(), w.dus.end(), [](const auto &du) { return !du || du(); }))", 0),
    # Issue 68's faults as they would come back in the start unit.
    ("68.1: a queued start checked again at its turn", UNIT,
     "        if (state(j) == State::Queued)\n            ask(j);",
     "        if (state(j) == State::Queued && accepts(j, Source::Automatic))\n            ask(j);\n"
     "        else if (state(j) == State::Queued)\n            end(j, StartOutcome::Refused);", 0),
    ("68.2: a queued start's limit from its click, renewed at its request", [
        (UNIT, "    queue_.push_back(j);\n    serveQueue();", "    queue_.push_back(j);\n    limit_[i].start(limitMs_);\n    serveQueue();", 0),
        (UNIT, "    case State::Asked:\n        fail(j);", "    case State::Queued:\n    case State::Asked:\n        fail(j);", 0),
        (UNIT, "    case State::Queued:\n    case State::Confirmed:", "    case State::Confirmed:", 0)]),
    ("68.3: an operator's start refused while the LE's earlier start waits", UNIT,
     "        if (source == Source::Automatic)\n            return refuse(j, Telling::Silent, fin);",
     "        return refuse(j, Telling::Silent, fin);", 0),
    ("68.4: \"Start failed\" after a stop during the wait", UNIT,
     "    if (stopped(s, j)) {\n        end(j, StartOutcome::StoppedDuringWait);\n        return;\n    }\n"
     "    const bool runEnded = cancelled(s);\n    // A wait cut short",
     "    const bool runEnded = cancelled(s);\n    // A wait cut short", 0),
    ("68.5: a stopped wait that timed out ends as a failed start (its window gives its 1)", UNIT,
     "    if (stopped(s, j)) {\n        end(j, StartOutcome::StoppedDuringWait);\n        return;\n    }\n"
     "    const bool runEnded = cancelled(s);\n    // A wait cut short",
     "    if (stopped(s, j)) {\n        end(j, StartOutcome::Failed);\n        return;\n    }\n"
     "    const bool runEnded = cancelled(s);\n    // A wait cut short", 0),
    ("an Asymmetric window closing during its start's wait left open", "src/schedule/windowrunners.cpp",
     "fermerFenetre(j, M1.AsymFenetreDemarree[i], M1.AsymActif[i])",
     "M1.AsymFenetreDemarree[i] == 1", 0),
    ("a Planning window closing during its start's wait left open", "src/schedule/windowrunners.cpp",
     "fermerFenetre(j, M1.PlanFenetreDemarree[i], M1.PlanActif[i])",
     "M1.PlanFenetreDemarree[i] == 1", 0),
    ("a window's start taken as the window's after an operator's start overtook it", "src/schedule/windowrunners.cpp",
     " || !runCommands().sameRunSince(tour) ||", " ||", 0),
    ("a window's close during the wait not ending the start's continuation", "src/schedule/windowrunners.cpp",
     "!std::exchange(self->fenetreEnAttente_[std::size_t(j)], false) || ", "", 0),
    ("a window's restart still waiting left open by the window's close", "src/schedule/windowrunners.cpp",
     "    attente = false;\n    return true;", "    attente = attente && demarree == 1;\n    return true;", 0),
    ("Start All LE writing 0 over an LE just started", "src/schedule/collective.cpp",
     "((phase >= 1 && phase <= 5) || runCommands().command(i) == 1)", "(phase >= 1 && phase <= 5)", 0),
    # What runs: a stop given to an LE that runs, and a 1 only with a start that reads.
    ("Stop All LE passing over an LE a Cancel left running (its run command 0)", "src/state/runcommand.cpp",
     "return command(j) != 2 && (command(j) == 1 || oneUnseen_[index(j)] || (phase >= 1 && phase <= 5));",
     "return command(j) == 1;", 0),
    ("... over an LE whose 1 a reply carried since its last status frame", "src/state/runcommand.cpp",
     "command(j) == 1 || oneUnseen_[index(j)] || (phase", "command(j) == 1 || (phase", 0),
    ("... or whose 1 any reply carried, also one its frames show idle since", "src/state/runcommand.cpp",
     "command(j) == 1 || oneUnseen_[index(j)] || (phase", "command(j) == 1 || carried_[index(j)] == 1 || (phase", 0),
    ("the status frame not taking back the 1 it has seen", "src/link/framehandler.cpp",
     "    runCommands().phaseSeen(j);\n", "", 0),
    ("... giving a second 2 and line to an LE whose 2 is on its way", "src/state/runcommand.cpp",
     "return command(j) != 2 && (command(j) == 1 ||", "return (command(j) == 1 ||", 0),
    ("the collective start's stop given to an LE that never ran", "src/schedule/collective.cpp",
     "!demarreDepuis && runCommands().runs(i))\n                stopLE(i, StopKind::StopAll);",
     "!demarreDepuis)\n                stopLE(i, StopKind::StopItem);", 0),
    ("a refused click leaving its 1 behind", "src/runcontrol/runcontrol.cpp",
     "    if (!starts_.accepts(j, StartUnit::Source::Operator))\n        return starts_.refuse(j, Telling::Told, fin);\n",
     "    if (!starts_.accepts(j, StartUnit::Source::Operator)) {\n        startByOperator(start, j, cycle);\n"
     "        runCommands().operatorStartNow(start, j);\n        return starts_.refuse(j, Telling::Told, fin);\n    }\n", 0),
    ("a refused click not told", UNIT,
     "        mainView().errorLine(text, vbColor(vb::Red));\n        Dialogs::warnAfterOperation(text, QStringLiteral(\" Warning!\"));\n",
     "", 0),
    ("a refused click told in the error list only", UNIT,
     "        Dialogs::warnAfterOperation(text, QStringLiteral(\" Warning!\"));\n", "", 0),
    ("the operator's start recorded after the start it supersedes ended", "src/runcontrol/runcontrol.cpp",
     "    startByOperator(start, j, cycle);\n    return starts_.click(j, &start, Telling::Told, {}, std::move(fin), [this, &start, j] {\n",
     "    return starts_.click(j, &start, Telling::Told, {}, std::move(fin), [this, &start, j, cycle] {\n"
     "        startByOperator(start, j, cycle);\n", 0),
    ("a Symmetric cycle begun although its start is refused", "src/schedule/startcancel.cpp",
     "} else if (!startRefusedAndTold(j)) {", "} else if (!startRefusedAndTold(j) || true) {", 0),
    ("a timed run begun although its start is refused", "src/schedule/operationduration.cpp",
     "    if (startRefusedAndTold(j))\n        return;\n    timedruns::remplirSlot(j, e, debut);",
     "    startRefusedAndTold(j);\n    timedruns::remplirSlot(j, e, debut);", 0),
    ("the all-engines run's turn giving its 1 before its checks", "src/schedule/operationduration.cpp",
     "    const StartOutcome outcome = runAndRead(\n        n,\n        [self, n](StartOutcome outcome) {",
     "    commandRun(n);\n    const StartOutcome outcome = runAndRead(\n        n,\n        [self, n](StartOutcome outcome) {", 0),
    ("LE1's light restart refused forgetting its stop", "src/schedule/lightcontrol.cpp",
     "            if (issue == StartOutcome::Refused)\n                return;\n", "", 0),
    ("a window's start refused counted as started", "src/schedule/windowrunners.cpp",
     "        if (issue == StartOutcome::Refused && !runCommands().runs(j))\n            return;\n", "", 0),
    ("Cancel ending the start of an LE its click's 1 runs, silently", UNIT,
     "    return !(cancelled(s) && runCommands().runs(j));", "    return true;", 0),
    ("... also one Cancelled before its 1 went out", UNIT,
     "    return !(cancelled(s) && runCommands().runs(j));", "    return !cancelled(s);", 0),
    ("a Cancelled start's line telling its caller Started", UNIT,
     "end(j, runEnded ? StartOutcome::StoppedDuringWait : StartOutcome::Started);", "end(j, StartOutcome::Started);", 0),
    ("... its \"Start failed\" telling its caller Failed", UNIT,
     "end(j, runEnded ? StartOutcome::StoppedDuringWait : StartOutcome::Failed);", "end(j, StartOutcome::Failed);", 0),
    ("a superseding start not taking over the 1 of the start it superseded", UNIT,
     "        ranAtClick = ranAtClick || starts_[i]->ranAtClick;\n", "", 0),
    ("an automatic start superseding the operator's start still waiting", UNIT,
     "        if (source == Source::Automatic)\n            return refuse(j, Telling::Silent, fin);\n        ranAtClick",
     "        ranAtClick", 0),
    ("a parameter write answering the LE's start", "src/runcontrol/runcontrol.cpp",
     "    if (done == Transfer::Read)\n        starts_.answered(j);", "    starts_.answered(j);", 0),
    ("the limit's timer taken at its word", UNIT,
     "[this, j] { limitTimerFired(j); }", "[this, j] { limitReached(j); }", 0),
]

# An operator's start given by an automatic path: only a click makes the `OperatorStart` an
# operator's start takes, so each of these must apply and fail to compile, on that type.
# --check plants them alone; the model's run passes them by.
NOT_COMPILING = [
    ("the start routine gives its 1 as an operator's start", UNIT,
     "    if (!runEnded && !runCommands().startAfterWait(s.ticket)) {\n        end(j, StartOutcome::StoppedDuringWait);\n"
     "        return;\n    }",
     "    runCommands().operatorStartNow(OperatorStart(), j);", 0),
    ("... through the run control's operator's start", UNIT,
     "    if (!runEnded && !runCommands().startAfterWait(s.ticket)) {\n        end(j, StartOutcome::StoppedDuringWait);\n"
     "        return;\n    }",
     "    rc_.runAndRead(OperatorStart(), j, RunControl::Cycle::Keep);", 0),
    ("the owner's automatic start passes as an operator's start", "src/state/runcommand.cpp",
     "    if (j < 0 || j >= kLECount || stoppedSinceOperatorStart(j))\n        return false;\n    set(j, 1);",
     "    operatorStartNow(OperatorStart(), j);", 0),
    ("the Symmetric off half's end gives its 1 as an operator's start", "src/schedule/symmetric.cpp",
     "!commandRun(j)", "runAndRead(OperatorStart(), j, RunControl::Cycle::Keep) == StartOutcome::Refused", 0),
    ("LE1's light restart gives its 1 as an operator's start", "src/schedule/lightcontrol.cpp",
     "        runAndRead(0, [f, tour", "        runAndRead(OperatorStart(), 0, RunControl::Cycle::Keep, [f, tour", 0),
    ("the Normal and Symmetric watches' restart as an operator's start", "src/schedule/restartwatchdog.cpp",
     "        StartLERoutine(j + 1, [i, j](StartOutcome issue) {",
     "        startByOperator(OperatorStart(), j);\n        StartLERoutine(j + 1, [i, j](StartOutcome issue) {", 0),
    ("a window's start (Asymmetric, Planning) as an operator's start", "src/schedule/windowrunners.cpp",
     "issue != StartOutcome::StoppedDuringWait && commandRun(j)",
     "issue != StartOutcome::StoppedDuringWait && (startByOperator(OperatorStart(), j), true)", 0),
    ("the all-engines run's turn as an operator's start", [
        ("src/schedule/operationduration.cpp", "    const StartOutcome outcome = runAndRead(\n        n,\n        [self, n](StartOutcome outcome) {",
         "    const StartOutcome outcome = runAndRead(\n        OperatorStart(), n, RunControl::Cycle::Keep,\n        [self, n](StartOutcome outcome) {", 0),
        ("src/schedule/operationduration.cpp", "        },\n        Telling::ToldUnlessRunning);\n    // Its 1 went out",
         "        });\n    // Its 1 went out", 0)]),
]


def run(cmd, **kw):
    return subprocess.run(cmd, text=True, capture_output=True, **kw)


def edits_of(fault):
    """The edits of a table row: [(file, text, replacement, which), ...]."""
    return fault[1] if len(fault) == 2 else [fault[1:]]


def plant_edit(path, old, new, which):
    text = open(path).read()
    n = text.count(old)
    if n == 0 or (which == 0 and n != 1):
        return f"text found {n} times in {path}"
    if which == -1:
        text = text.replace(old, new)
    else:
        at = -1
        for _ in range(max(which, 1)):
            at = text.index(old, at + 1)
        text = text[:at] + new + text[at + len(old):]
    open(path, "w").write(text)
    return None


def plant(fault):
    """Makes every edit of the fault; the first reason one does not apply, or None."""
    for path, old, new, which in edits_of(fault):
        why = plant_edit(path, old, new, which)
        if why:
            return why
    return None


def plant_undo(commit):
    diff = run(["git", "show", "--format=", commit, "--", "src"]).stdout
    if not diff.strip():
        return "no change to src/"
    r = subprocess.run(["git", "apply", "-R", "-"], input=diff, text=True, capture_output=True)
    return None if r.returncode == 0 else "cannot undo: " + r.stderr.strip()


def targets(tests):
    areas = ["scheduleprogram"] + [t.split(":", 1)[0] for t in tests]
    return ["orbela-test-" + a for a in dict.fromkeys(areas)]


def build(build_dir, tests, parallel):
    """The build's error lines, empty when it built."""
    b = run(["cmake", "--build", build_dir, "--parallel", str(parallel), "--target"] + targets(tests))
    if b.returncode == 0:
        return ""
    errors = [l for l in (b.stdout + b.stderr).splitlines() if "error" in l.lower()]
    return "; ".join(errors[:2]) or "build failed"


def failures(build_dir, sequences):
    """Every failing seed of the model's run and the rule it broke."""
    env = dict(os.environ, ORBELA_MODEL_SEQUENCES=str(sequences), ORBELA_MODEL_SEED="1",
               ORBELA_MODEL_EVERY="1", QT_QPA_PLATFORM="offscreen")
    t = run([os.path.join(build_dir, "tests", "orbela-test-scheduleprogram"), "StopStandsTest"], env=env)
    return {int(m.group(1)): m.group(2) for m in re.finditer(r"failing seed (\d+): ([^\n]*)", t.stdout)}


def failing_tests(build_dir, tests):
    """The functions (and rows) of the named test classes that fail."""
    found = []
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for t in tests:
        area, _, cls = t.partition(":")
        t = run([os.path.join(build_dir, "tests", "orbela-test-" + area)] + ([cls] if cls else []), env=env)
        found += re.findall(r"^FAIL!  : (\S+::\w+(?:\([^)]*\))?)", t.stdout, re.M)
    return found


def compile_commands(build_dir):
    """file -> the arguments that compile it to syntax only."""
    commands = {}
    for e in json.load(open(os.path.join(build_dir, "compile_commands.json"))):
        args = shlex.split(e["command"])
        if "-o" in args:
            at = args.index("-o")
            del args[at:at + 2]
        args = ["-fsyntax-only" if x == "-c" else x for x in args]
        commands[os.path.relpath(e["file"], os.getcwd())] = (e["directory"], args)
    return commands


def units(path):
    """The files of src/ to compile for a change of `path`."""
    if path.endswith(".cpp"):
        return [path]
    name = os.path.relpath(path, "src")
    found = run(["git", "grep", "-l", f'#include "{name}"', "--", "src/*.cpp"]).stdout.split()
    return found


def compiles(commands, paths, layers_too=True):
    """The first error of compiling what the changed paths reach, empty when none. The layers
    check (which wants a tree built after the last change of src/) only for an edit that
    changes an #include."""
    for unit in dict.fromkeys(u for p in paths for u in units(p)):
        if unit not in commands:
            continue
        directory, args = commands[unit]
        c = run(args, cwd=directory)
        if c.returncode != 0:
            errors = [l for l in c.stderr.splitlines() if "error" in l]
            return f"{unit}: " + (errors[0] if errors else "does not compile")
    if not layers_too:
        return ""
    layers = run(["scripts/check-layers"])
    said = (layers.stdout.strip() or layers.stderr.strip() or "fails").splitlines()
    return "" if layers.returncode == 0 else "layers: " + said[0]


def refused(commands, paths):
    """Empty when compiling what the changed paths reach fails on `OperatorStart`, else why not."""
    for unit in dict.fromkeys(u for p in paths for u in units(p)):
        if unit in commands:
            directory, args = commands[unit]
            c = run(args, cwd=directory)
            if c.returncode != 0:
                return "" if "OperatorStart" in c.stderr else f"{unit}: fails, not on OperatorStart"
    return "compiles"


def check_not_compiling(a, jobs):
    """Plants each of NOT_COMPILING alone: True when every one applies and does not compile."""
    good = True
    commands = compile_commands(a.build)
    for name, how in jobs:
        why = plant(how)
        try:
            if not why:
                why = refused(commands, run(["git", "diff", "--name-only", "--", "src"]).stdout.split())
        finally:
            run(["git", "checkout", "--", "src"])
        print(f"| {name} | {'applies, does not compile' if not why else why} |", flush=True)
        good = good and not why
    return good


def check(a, jobs):
    """Plants each fault alone and compiles it: True when every one applies and compiles."""
    good = True
    commands = None if a.full_build else compile_commands(a.build)
    for name, how in jobs:
        why = plant(how) if isinstance(how, tuple) else plant_undo(how)
        try:
            if not why:
                changed = run(["git", "diff", "--name-only", "--", "src"]).stdout.split()
                includes = not isinstance(how, tuple) or any("#include" in e[2] for e in edits_of(how))
                why = build(a.build, a.tests, a.parallel) if a.full_build else compiles(commands, changed, includes)
        finally:
            run(["git", "checkout", "--", "src"])
        print(f"| {name} | {'applies, compiles' if not why else why} |", flush=True)
        good = good and not why
    if a.full_build:
        build(a.build, a.tests, a.parallel)
    return good


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-clang")
    ap.add_argument("--parallel", type=int, default=3)
    ap.add_argument("--sequences", type=int, default=2000)
    ap.add_argument("--only", action="append", default=[])
    ap.add_argument("--undo", action="append", default=[], help="COMMIT:NAME, undo the commit's change to src/")
    ap.add_argument("--tests", action="append", default=[], help="AREA or AREA:Class run for each fault too")
    ap.add_argument("--check", action="store_true", help="only check that each fault applies and compiles")
    ap.add_argument("--full-build", action="store_true", help="with --check: build the test executables")
    ap.add_argument("--no-edits", action="store_true")
    a = ap.parse_args()
    if run(["git", "status", "--porcelain", "--", "src"]).stdout.strip():
        sys.exit("src/ has changes: plant in a clean tree")
    jobs = [] if a.no_edits else [(f[0], f) for f in FAULTS if not a.only or any(o in f[0] for o in a.only)]
    jobs += [(u.split(":", 1)[1], u.split(":", 1)[0]) for u in a.undo]
    if a.check:
        print("| fault | planted alone |")
        print("|---|---|")
        good = check(a, jobs)
        typed = [] if a.no_edits else [(f[0], f) for f in NOT_COMPILING if not a.only or any(o in f[0] for o in a.only)]
        sys.exit(0 if check_not_compiling(a, typed) and good else 1)
    # What fails without any planted fault: a planted one shows where a seed fails that did
    # not, or breaks another rule.
    if build(a.build, a.tests, a.parallel):
        sys.exit("the tree does not build")
    base = failures(a.build, a.sequences)
    base_tests = set(failing_tests(a.build, a.tests))
    print(f"without a planted fault: {len(base)} failing seeds {sorted(base)[:20]}, "
          f"failing tests {sorted(base_tests)}")
    print("| fault | caught by the model alone | sequences needed | rule broken | tests that fail |")
    print("|---|---|---|---|---|")
    for name, how in jobs:
        why = plant(how) if isinstance(how, tuple) else plant_undo(how)
        if why:
            run(["git", "checkout", "--", "src"])
            print(f"| {name} | not planted ({why}) | | | |", flush=True)
            continue
        try:
            why = build(a.build, a.tests, a.parallel)
            found = None if why else failures(a.build, a.sequences)
            tests = [] if why else [t for t in failing_tests(a.build, a.tests) if t not in base_tests]
        finally:
            run(["git", "checkout", "--", "src"])
        if found is None:
            print(f"| {name} | build fails ({why}) | | | |", flush=True)
            continue
        new = sorted(s for s, r in found.items() if base.get(s) != r)
        shown = ", ".join(tests) if tests else ("-" if a.tests else "")
        if new:
            print(f"| {name} | yes | {new[0]} | {found[new[0]]} | {shown} |", flush=True)
        else:
            print(f"| {name} | no | - | | {shown} |", flush=True)
    build(a.build, a.tests, a.parallel)


if __name__ == "__main__":
    main()
