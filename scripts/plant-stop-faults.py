#!/usr/bin/env python3
"""Plants the stop faults one at a time and runs the stop model alone on each.

For each fault: the edit is made in the tree (or a commit's change to src/ is undone),
orbela-test-scheduleprogram is built, StopStandsTest runs 2000 sequences from seed 1 (or as many as
--sequences says) listing every failing seed (ORBELA_MODEL_EVERY=1), the file is put back
with `git checkout`. One table row a fault: caught, the first seed that fails with it and not
without it, or breaks another rule (the sequences needed), the rule it broke.

    scripts/plant-stop-faults.py [--build build-clang] [--sequences 2000] [--only NAME]
                                 [--undo COMMIT:NAME ...]

Run it in a clean tree; it is not part of the CI.
"""
import argparse
import os
import re
import subprocess
import sys

# name, file, text, replacement ("" deletes), which occurrence (0: the only one)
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


def plant_edit(path, old, new, which):
    text = open(path).read()
    n = text.count(old)
    if n == 0 or (which == 0 and n != 1):
        return f"text found {n} times"
    if which == -1:
        text = text.replace(old, new)
    else:
        at = -1
        for _ in range(max(which, 1)):
            at = text.index(old, at + 1)
        text = text[:at] + new + text[at + len(old):]
    open(path, "w").write(text)
    return None


def plant_undo(commit):
    diff = run(["git", "show", "--format=", commit, "--", "src"]).stdout
    if not diff.strip():
        return "no change to src/"
    r = subprocess.run(["git", "apply", "-R", "-"], input=diff, text=True, capture_output=True)
    return None if r.returncode == 0 else "cannot undo: " + r.stderr.strip()


def failures(build, sequences):
    """Every failing seed of the run and the rule it broke; None when the build fails."""
    b = run(["cmake", "--build", build, "--parallel", "6", "--target", "orbela-test-scheduleprogram"])
    if b.returncode != 0:
        return None
    env = dict(os.environ, ORBELA_MODEL_SEQUENCES=str(sequences), ORBELA_MODEL_SEED="1",
               ORBELA_MODEL_EVERY="1", QT_QPA_PLATFORM="offscreen")
    t = run([os.path.join(build, "tests", "orbela-test-scheduleprogram"), "StopStandsTest"], env=env)
    return {int(m.group(1)): m.group(2) for m in re.finditer(r"failing seed (\d+): ([^\n]*)", t.stdout)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-clang")
    ap.add_argument("--sequences", type=int, default=2000)
    ap.add_argument("--only", action="append", default=[])
    ap.add_argument("--undo", action="append", default=[], help="COMMIT:NAME, undo the commit's change to src/")
    ap.add_argument("--no-edits", action="store_true")
    a = ap.parse_args()
    if run(["git", "status", "--porcelain", "--", "src"]).stdout.strip():
        sys.exit("src/ has changes: plant in a clean tree")
    jobs = [] if a.no_edits else [(f[0], f) for f in FAULTS if not a.only or any(o in f[0] for o in a.only)]
    jobs += [(u.split(":", 1)[1], u.split(":", 1)[0]) for u in a.undo]
    # What fails without any planted fault: a planted one shows where a seed fails that did
    # not, or breaks another rule.
    base = failures(a.build, a.sequences)
    print(f"without a planted fault: {len(base)} failing seeds {sorted(base)[:20]}")
    print("| fault | caught by the model alone | sequences needed | rule broken |")
    print("|---|---|---|---|")
    for name, how in jobs:
        why = plant_edit(how[1], how[2], how[3], how[4]) if isinstance(how, tuple) else plant_undo(how)
        if why:
            print(f"| {name} | not planted ({why}) | | |", flush=True)
            continue
        try:
            found = failures(a.build, a.sequences)
        finally:
            run(["git", "checkout", "--", "src"])
        if found is None:
            print(f"| {name} | build fails | | |", flush=True)
            continue
        new = sorted(s for s, r in found.items() if base.get(s) != r)
        if new:
            print(f"| {name} | yes | {new[0]} | {found[new[0]]} |", flush=True)
        else:
            print(f"| {name} | no | - | |", flush=True)
    run(["cmake", "--build", a.build, "--parallel", "3", "--target", "orbela-test-scheduleprogram"])


if __name__ == "__main__":
    main()
