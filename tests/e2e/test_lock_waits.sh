#!/usr/bin/env bash
# Files held by another program: the wait for the answer history says why after a second and
# ends at once on SIGINT or the Ctrl-C key; a wait that runs out leaves the screen as it was and
# the run goes on, the answer unwritten. The wait for the log says why after a second too.
source "$(dirname "$0")/lib.sh"

# Another program holds a record lock on the whole of file $1 until it is killed.
holders=()
hold_lock() {
  python3 -c '
import fcntl, sys, time
held = open(sys.argv[1], "a")
fcntl.lockf(held, fcntl.LOCK_EX)
open(sys.argv[1] + ".held", "w").close()
time.sleep(600)
' "$1" &
  holders+=($!)
  poll_until 10 test -f "$1.held" || fail "the lock of $1 was not taken"
}
trap 'kill "${holders[@]}" 2>/dev/null; cleanup' EXIT
hold_lock "$PELLORA_HISTORY"

# Starts a practice run in $1 and answers the first question, which waits for the history.
answer_first() {
  start_pellora "$1"
  answer "Enter your option?" "1"
  answer "Answer ?" "B"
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

# The log held: after the grade, the word of the wait; after five seconds the stop, the bottom
# row as it was.
export PELLORA_HISTORY="$WORK/free-history.tsv"
dir=$(sample_dir)
hold_lock "$dir/PELLORA.LOG"
answer_first "$dir"
wait_for_match "Question # 2|Press Enter" || finish
screen_has "Press Enter" && press Enter && wait_for "Question # 2"
type_keys "X"
press Enter
wait_for "Waiting for PELLORA.LOG: another program holds it." 3 || finish
wait_for "Permission denied in module PELLORAB" || finish
screen_has "Waiting for PELLORA.LOG" && fail "the word of the log's wait stayed after the wait"
press q
expect_eq "$(wait_for_exit "$dir")" "1" "exit status after the log stayed held"
finish
