# Sourced by scripts/test: its stages, each timed, each saying what it ran, and run to the last.
TIMES_FILE="$(mktemp)"
STAGE_LOG="$(mktemp)"
STAGE_LINES=()
CURRENT_STAGE=""
CPU=0

# stages_guarded <the script> [its arguments...], at the top of the script of stages (after this
# file is sourced): the script runs again in a child shell, and the run ends with the child's
# status, but a child that ended with 0 before its stages_done, or with a stage begun and not
# ended, fails: a stage that ended the shell (exit 0, exec, after a stages_done of its own) would
# end the run with 0, the stages after it unrun. In the child it returns at once.
STAGES_MARK=""
stages_guarded() {
    if [ -n "${ORBELA_STAGES_MARK:-}" ] && [ "${ORBELA_STAGES_PARENT:-}" = "$PPID" ]; then
        STAGES_MARK="$ORBELA_STAGES_MARK"
        export -n ORBELA_STAGES_MARK ORBELA_STAGES_PARENT # not a mark of the scripts the stages run
        return 0
    fi
    rm -f "$TIMES_FILE" "$STAGE_LOG"
    local mark rc=0 last begun ended unended
    mark="$(mktemp)"
    ORBELA_STAGES_MARK="$mark" ORBELA_STAGES_PARENT=$$ bash "$@" || rc=$?
    last=$(tail -n 1 "$mark")
    begun=$(grep -c '^begun: ' "$mark" || true)
    ended=$(grep -c '^ended: ' "$mark" || true)
    unended=$(awk '/^begun: / { begun[++n] = substr($0, 8) } /^ended: / { ended[substr($0, 8)] = 1 }
        END { for (i = 1; i <= n; ++i) if (!(begun[i] in ended)) { print begun[i]; exit } }' "$mark")
    rm -f "$mark"
    if [ "$rc" -eq 0 ] && { [ "$last" != "stages done" ] || [ "$begun" != "$ended" ]; }; then
        if [ "$begun" != "$ended" ]; then
            echo "the run ended with exit 0, but the stage \"$unended\" did not end: it failed, its result" \
                "ignored, or it ended the shell (exit 0, exec), and the stages after it did not run"
        else
            echo "the run ended with exit 0 before its last stage was done:" \
                "a stage ended the shell, and the stages after it did not run"
        fi
        rc=1
    fi
    exit "$rc"
}

# stages_done: the last stage ran; after it, the script may end.
stages_done() { [ -z "$STAGES_MARK" ] || echo "stages done" >>"$STAGES_MARK"; }

# CPU seconds (user + sys) of every process this script has waited for so far.
cpu_now() {
    times >"$TIMES_FILE"
    CPU=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$TIMES_FILE")
}

minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# stage <name> <command...>: runs the command and keeps its wall and CPU time, and what it ran:
# the last line of its output that says "ran: <count> <what>", or "none due: <why>". A stage
# that does not say, or ran none without saying why none was due, fails.
stage() {
    local name="$1"; shift
    CURRENT_STAGE="$name"
    [ -z "$STAGES_MARK" ] || echo "begun: $name" >>"$STAGES_MARK"
    echo "== $name"
    local t0=$SECONDS c0 said status
    cpu_now; c0=$CPU
    # Called plainly, not in a test: a failing command ends the script (set -e). In braces, so
    # that this shell, not the command's, starts the tee, and can wait for it.
    { "$@"; } > >(tee "$STAGE_LOG") 2>&1
    # Reached after a failure only where set -e is ignored (the stage called as `stage ... || true`).
    status=$?
    wait $!
    if ((status)); then
        echo "$name: failed (exit $status)"
        return "$status"
    fi
    said=$(grep -E '^(ran: [0-9]+\b|none due:)' "$STAGE_LOG" | tail -n 1 || true)
    if [ -z "$said" ]; then
        echo "$name: the stage did not say what it ran (a line \"ran: <count> ...\" or \"none due: <why>\")"
        return 1
    fi
    if [[ "$said" =~ ^none\ due:[[:space:]]*$ ]]; then
        echo "$name: ran nothing, and said no reason why none was due"
        return 1
    fi
    # A count of none however written: "ran: 0 ...", "ran: 00 ...", "ran: 0," ...
    if [[ "$said" =~ ^ran:\ ([0-9]+) ]] && ((10#${BASH_REMATCH[1]} == 0)); then
        echo "$name: ran nothing, and did not say why none was due (${said#ran: })"
        return 1
    fi
    cpu_now
    [ -z "$STAGES_MARK" ] || echo "ended: $name" >>"$STAGES_MARK"
    STAGE_LINES+=("$(printf '%-18s %8s %8s   %s' "$name" "$(minutes $((SECONDS - t0)))" "$(minutes $((CPU - c0)))" "$said")")
    CURRENT_STAGE=""
}
