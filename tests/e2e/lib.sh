# Helpers for the end-to-end tests: the built binary in a private tmux server, 80 x 25.
# Each test script sources this file with the binary's path as its first argument.

set -u
PELLORA_BIN=$(realpath "$1")
SOURCE_DIR=${PELLORA_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
export LC_ALL=C.UTF-8
# The printer ports are the build's devices, whatever the environment of the one who runs the tests
# names.
unset PELLORA_LPT1 PELLORA_LPT2
WORK=$(mktemp -d)
# Named after the test's own directory, which no other run shares, even one with the same pid.
SOCKET_BASE="pellora-e2e-${WORK##*.}"
SOCKET="$SOCKET_BASE-0"
STARTS=0
# Answers go to this test's own history, never to the user's.
export PELLORA_HISTORY="$WORK/history.tsv"
PANE="e2e:0.0"
FAILURES=0

# The servers' sockets live in this test's own directory, which goes at the end with every socket
# of the servers it started: none is left behind in the tmux socket directory of the user.
tm() { tmux -S "$WORK/$SOCKET" -f /dev/null "$@"; }

cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# Starts pellora in directory $1 inside a fresh pane; the terminal modes are recorded before and
# after, with the exit status, and the pane stays open so the last screen can be read.
# Extra arguments go before the binary (for example a wrapper); REDIRECT, when set, is appended
# after it (for example "> out.txt"). The pane is 80 x 25 unless COLUMNS_AT_START and
# ROWS_AT_START say otherwise.
start_pellora() {
  local dir=$1
  shift
  rm -f "$dir/.e2e-status" "$dir/.e2e-stty-before" "$dir/.e2e-stty-after"
  cat > "$WORK/run.sh" <<SCRIPT
cd "$dir"
export PELLORA_HISTORY="$PELLORA_HISTORY"
stty -g > .e2e-stty-before
$* "$PELLORA_BIN" ${REDIRECT:-}
echo \$? > .e2e-status.tmp
stty -g > .e2e-stty-after
mv .e2e-status.tmp .e2e-status
exec sleep 600
SCRIPT
  new_pane "${COLUMNS_AT_START:-80}" "${ROWS_AT_START:-25}" "bash $WORK/run.sh"
  tm set-option -g remain-on-exit on >/dev/null
}

# Runs the shell command $3 in a fresh pane of $1 columns by $2 rows, on a new server: a server
# that is still going away must not be reused.
new_pane() {
  tm kill-server 2>/dev/null
  STARTS=$((STARTS + 1))
  SOCKET="$SOCKET_BASE-$STARTS"
  tm new-session -d -s e2e -x "$1" -y "$2" "$3"
}

# The program running in this test's pane (a child of the pane's shell): never another test's.
pellora_pid() { pgrep -P "$(tm display-message -p -t "$PANE" '#{pane_pid}')" -x "$(basename "$PELLORA_BIN")"; }

screen_text() { tm capture-pane -p -t "$PANE"; }
screen_colours() { tm capture-pane -p -e -t "$PANE"; }
screen_row() { screen_text | sed -n "${1}p"; }
cursor_position() { tm display-message -p -t "$PANE" '#{cursor_y} #{cursor_x}'; }

# How long a wait may take before the test fails, in seconds: generous, since other tests may
# load the machine meanwhile (a wait ends as soon as what it waits for is there).
E2E_WAIT=${E2E_WAIT:-60}

# Runs the command $2... until it succeeds, for at most $1 seconds; 1 when it never did.
poll_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

screen_has() { screen_text | grep -qF -- "$1"; }
screen_matches() { screen_text | grep -qE -- "$1"; }

# Waits until the screen holds the fixed text $1 (up to $2 seconds, default E2E_WAIT).
wait_for() {
  poll_until "${2:-$E2E_WAIT}" screen_has "$1" && return 0
  fail "timed out waiting for '$1'"
  screen_text >&2
  return 1
}

# Waits until a screen row matches the extended regular expression $1.
wait_for_match() {
  poll_until "$E2E_WAIT" screen_matches "$1" && return 0
  fail "timed out waiting for /$1/"
  screen_text >&2
  return 1
}

# Waits until the program has ended (up to $2 seconds, default E2E_WAIT) and returns its exit
# status.
wait_for_exit() {
  if ! poll_until "${2:-$E2E_WAIT}" test -f "$1/.e2e-status"; then
    fail "program did not end"
    return 1
  fi
  cat "$1/.e2e-status"
}

type_keys() { tm send-keys -t "$PANE" -l -- "$1"; }
press() { tm send-keys -t "$PANE" "$@"; }

# Waits for the prompt $1, then types $2 and Enter; the test ends there when it never comes.
answer() {
  wait_for "$1" || finish
  type_keys "$2"
  press Enter
}

expect_eq() {
  if [ "$1" != "$2" ]; then fail "$3: expected '$2', got '$1'"; fi
}

expect_sane_terminal() {
  local dir=$1
  if ! cmp -s "$dir/.e2e-stty-before" "$dir/.e2e-stty-after"; then
    fail "terminal modes changed: $(cat "$dir/.e2e-stty-before") -> $(cat "$dir/.e2e-stty-after")"
  fi
}

# A directory holding the sample pools.
sample_dir() {
  local dir
  dir=$(mktemp -d "$WORK/run.XXXXXX")
  cp "$SOURCE_DIR"/examples/*.txt "$dir"/
  echo "$dir"
}

finish() {
  if [ "$FAILURES" -eq 0 ]; then
    echo "$(basename "$0"): passed"
    exit 0
  fi
  echo "$(basename "$0"): $FAILURES failure(s)"
  exit 1
}
