# Sourced by scripts/test: its stages, each timed, each saying what it ran.
TIMES_FILE="$(mktemp)"
STAGE_LOG="$(mktemp)"
STAGE_LINES=()
CURRENT_STAGE=""
CPU=0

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
    echo "== $name"
    local t0=$SECONDS c0 said
    cpu_now; c0=$CPU
    # Called plainly, not in a test: a failing command ends the script (set -e). In braces, so
    # that this shell, not the command's, starts the tee, and can wait for it.
    { "$@"; } > >(tee "$STAGE_LOG") 2>&1
    wait $!
    said=$(grep -E '^(ran: [0-9]+ |none due: )' "$STAGE_LOG" | tail -n 1 || true)
    if [ -z "$said" ]; then
        echo "$name: the stage did not say what it ran (a line \"ran: <count> ...\" or \"none due: <why>\")"
        return 1
    fi
    if [[ "$said" =~ ^ran:\ 0\  ]]; then
        echo "$name: ran nothing, and did not say why none was due (${said#ran: })"
        return 1
    fi
    cpu_now
    STAGE_LINES+=("$(printf '%-18s %8s %8s   %s' "$name" "$(minutes $((SECONDS - t0)))" "$(minutes $((CPU - c0)))" "$said")")
    CURRENT_STAGE=""
}
