#!/usr/bin/env bash
# The answer history held by another program: the wait for it says why after a second and ends
# at once on SIGINT or the Ctrl-C key, as the log's does; a wait that runs out leaves the screen
# as it was and the run goes on, the answer unwritten.
source "$(dirname "$0")/lib.sh"

# Another program holds a record lock on the whole history until it is killed.
: > "$PELLORA_HISTORY"
python3 -c '
import fcntl, sys, time
held = open(sys.argv[1], "a")
fcntl.lockf(held, fcntl.LOCK_EX)
open(sys.argv[1] + ".held", "w").close()
time.sleep(600)
' "$PELLORA_HISTORY" &
holder=$!
trap 'kill $holder 2>/dev/null; cleanup' EXIT
poll_until 10 test -f "$PELLORA_HISTORY.held" || fail "the lock was not taken"

# Starts a practice run in $1 and answers the first question, which waits for the history.
answer_first() {
  start_pellora "$1"
  wait_for "Enter your option?" || finish
  type_keys "1"
  press Enter
  wait_for "Answer ?" || finish
  type_keys "B"
  press Enter
}

notice="Waiting for the answer history: another program holds it."

# SIGINT: after the word of why it waits, the end at once, as after Ctrl-C without the key wait.
dir=$(sample_dir)
answer_first "$dir"
wait_for "$notice" 3 || finish
kill -INT "$(pellora_pid)"
expect_eq "$(wait_for_exit "$dir" 2)" "0" "exit status soon after SIGINT in the history's wait"
expect_sane_terminal "$dir"
screen_has "$notice" && fail "the word of the wait stayed on the last screen"

# The Ctrl-C key: «*Break*» at once, then the stop's key wait.
dir=$(sample_dir)
answer_first "$dir"
press C-c
poll_until 2 screen_has "*Break*" || fail "no *Break* soon after Ctrl-C in the history's wait"
wait_for "Hit any key to return to system" || finish
screen_has "$notice" && fail "the word of the wait stayed after the break"
press q
expect_eq "$(wait_for_exit "$dir")" "0" "exit status after Ctrl-C in the history's wait"
expect_sane_terminal "$dir"

# No break: after the lock's five seconds the run goes on, the bottom row as it was.
dir=$(sample_dir)
answer_first "$dir"
wait_for "$notice" 3 || finish
wait_for_match "Question # 2|Press Enter" || finish
screen_has "$notice" && fail "the word of the wait stayed after the wait"
kill -TERM "$(pellora_pid)"
wait_for_exit "$dir" >/dev/null

expect_eq "$(cat "$PELLORA_HISTORY")" "" "history written while another program held it"
finish
