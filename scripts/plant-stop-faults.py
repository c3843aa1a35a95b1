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
says, builds the test executables with it (the layers check is part of the build) and puts the
tree back; it runs no test, and fails when a fault does not apply or does not build.

Run it in a clean tree; it is not part of the CI.
"""
import argparse
import os
import re
import subprocess
import sys

# name, file, text, replacement ("" deletes), which occurrence (0: the only one, -1: every
# one); a fault of several edits is (name, [(file, text, replacement, which), ...]).
FAULTS = [
    ("the stop routine forgets `SurveillanceSym`", "src/runcontrol/runcontrol.cpp",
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
    ("the all-engines start sequence passes by the gate", "src/schedule/operationduration.cpp",
     "timedruns::rejoindreToutes(n) && commanderMarche(n)",
     "timedruns::rejoindreToutes(n) && (M1.CdeMarcheLE[std::size_t(n)] = 1)", 0),
    ("the Symmetric off-half end passes by the gate", "src/schedule/symmetric.cpp",
     "!commanderMarche(j)", "!(M1.CdeMarcheLE[std::size_t(j)] = 1)", 0),
    ("the collective stop does not call the routine", "src/schedule/collective.cpp",
     "finirMarcheAuto(i);", ";", -1),
    ("the stop-all pass does not", "src/runcontrol/runcontrol.cpp",
     "    finirMarcheAuto(int(i));\n", "", 0),
    ("the Stop item does not", "src/schedule/runmode.cpp",
     "    if (c == kStop)\n        finirMarcheAuto(k);\n    else\n        armer(k);",
     "    if (c != kStop)\n        armer(k);", 0),
    ("Cancel does not", "src/schedule/startcancel.cpp",
     "    finirMarcheAuto(int(i));\n", "", 0),
    ("a Normal timed run's end does not", "src/schedule/timedruns.cpp",
     "            finirMarcheAuto(j);\n            M1.CdeMarcheLE[jj] = 2;\n            if (portOuvertLE(j)) {",
     "            M1.CdeMarcheLE[jj] = 2;\n            if (portOuvertLE(j)) {", 0),
    ("the hardware tests' Stop does not", "src/maintenance/testsmateriel.cpp",
     "    finirMarcheAuto(le_ - 1);\n", "", 0),
    ("a stop logged twice", "src/runcontrol/runcontrol.cpp",
     "            M1.OffLogge[j] = 1;\n", "", 0),
    ("the window's close line after another stop's line", "src/schedule/windowrunners.cpp",
     "arret && M1.OffLogge[i] == 0", "arret", 0),
    ("the deferred timed-run stop does not check its command", "src/schedule/timedruns.cpp",
     "        if (M1.CdeMarcheLE[std::size_t(k - 1)] == 2)\n            StopLERoutine(k);",
     "        StopLERoutine(k);", 0),
    ("a stop-all pass that ends after LE7", "src/runcontrol/runcontrol.cpp",
     "    if (i < 7) {\n        M1.IndexStopAll", "    if (i < 6) {\n        M1.IndexStopAll", 0),
    ("the Stop item with no stop command", "src/schedule/runmode.cpp",
     "    if (c == kStop)\n        StopLERoutine(n);",
     "    if (c == kStop) {\n        StopLERoutine(n);\n        M1.CdeMarcheLE[kk] = 0;\n    }", 0),
    ("LE1's light restart ignoring its wait's stop", "src/schedule/lightcontrol.cpp",
     "LectParamStampLE(1) == IssueDemarrage::ArretPendantAttente || runControl()->generation(0) != porte",
     "(LectParamStampLE(1), porte) == ~porte", 0),
    # The faults put back by hand where their mend cannot be undone alone.
    ("the all-engines start sequence starts an LE it no longer ends", "src/schedule/operationduration.cpp",
     "timedruns::rejoindreToutes(n) && commanderMarche(n)",
     "(timedruns::rejoindreToutes(n) || true) && commanderMarche(n)", 0),
    ("a start routine's wait overlooks a stop an arming item followed", "src/runcontrol/runcontrol.cpp",
     " || arrets_[j] != arretsAvant", "", 0),
    ("Cancel writes 0 over a 2 not yet carried", "src/schedule/startcancel.cpp",
     "    if (!stopNotCarried(int(i)))\n        M1.CdeMarcheLE[i] = 0;", "    M1.CdeMarcheLE[i] = 0;", 0),
    ("an operator's start keeps the Symmetric minute timer", "src/runcontrol/runcontrol.cpp",
     "    if (runHooks().endSymmetricCycle)\n        runHooks().endSymmetricCycle(j);\n", "", 0),
    ("START clears the own timed run of an LE whose port is closed", "src/schedule/operationduration.cpp",
     "        M1.DureeDemandee[i] = 1;\n    }", "        M1.DureeDemandee[i] = 1;\n        M1.DureeToutes[i] = 0;\n    }", 0),
    ("LE1's light state stays on after an item ends its window", "src/schedule/runmode.cpp",
     "    if (k == 0 && phase0 && M1.AsymFenetreDemarree[0] == 1)\n        M1.EtatOnOffLFC3 = 0;\n", "", 0),
    ("a start that writes 1 itself leaves the stop logged", "src/runcontrol/runcontrol.cpp",
     "    demarrageOperateur(j);\n    commanderMarche(j);", "    demarrageOperateur(j);\n    M1.CdeMarcheLE[std::size_t(j)] = 1;", 0),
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


def check(a, jobs):
    """Plants each fault alone and builds it: True when every one applies and builds."""
    good = True
    for name, how in jobs:
        why = plant(how) if isinstance(how, tuple) else plant_undo(how)
        try:
            if not why:
                why = build(a.build, a.tests, a.parallel)
        finally:
            run(["git", "checkout", "--", "src"])
        print(f"| {name} | {'applies, builds' if not why else why} |", flush=True)
        good = good and not why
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
    ap.add_argument("--check", action="store_true", help="only check that each fault applies and builds")
    ap.add_argument("--no-edits", action="store_true")
    a = ap.parse_args()
    if run(["git", "status", "--porcelain", "--", "src"]).stdout.strip():
        sys.exit("src/ has changes: plant in a clean tree")
    jobs = [] if a.no_edits else [(f[0], f) for f in FAULTS if not a.only or any(o in f[0] for o in a.only)]
    jobs += [(u.split(":", 1)[1], u.split(":", 1)[0]) for u in a.undo]
    if a.check:
        print("| fault | planted alone |")
        print("|---|---|")
        sys.exit(0 if check(a, jobs) else 1)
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
