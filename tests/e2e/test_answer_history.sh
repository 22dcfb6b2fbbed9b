#!/usr/bin/env bash
# The answer history on a real terminal: the program appends a line at each answer, so a run
# killed after two answers leaves both, and an empty answer leaves none; pellora-pool reads them
# back, and its progress goes through the pager when it is longer than the terminal.
source "$(dirname "$0")/lib.sh"

TOOL=$(realpath "${PELLORA_POOL_TOOL:-$(dirname "$PELLORA_BIN")/pellora-pool}")
dir=$(sample_dir)

# T1A01 right (B), T1A02 missed (A), an empty answer at T1A03, then the run is killed.
start_pellora "$dir"
answer "Enter your option?" "1"
answer "Answer ?" "B"
answer "Question # 2" "A"
wait_for "Press Enter" || finish
press Enter
wait_for "Question # 3" || finish
press Enter
kill -TERM "$(pellora_pid)"
expect_eq "$(wait_for_exit "$dir")" "143" "exit status after SIGTERM"
expect_sane_terminal "$dir"

lines=$(wc -l < "$PELLORA_HISTORY")
expect_eq "$lines" "2" "history lines after two answers and a kill"
grep -qE $'^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}\tT1A01\tB\tB\t[0-9a-f]{8}\tall\t[0-9a-f]{8}$' "$PELLORA_HISTORY" ||
  fail "no line of the right answer: $(cat "$PELLORA_HISTORY")"
grep -qE $'\tT1A02\tA\tD\t[0-9a-f]{8}\tall\t[0-9a-f]{8}$' "$PELLORA_HISTORY" ||
  fail "no line of the miss: $(cat "$PELLORA_HISTORY")"
[ -e "$dir/PELLORA.LOG" ] && fail "a killed run logged a record"

# Runs `pellora-pool $2...` in a fresh pane $1 rows high, 80 wide, with the environment words of
# PAGER_WORDS before it.
run_tool() {
  local rows=$1
  shift
  rm -f "$dir/.e2e-status"
  cat > "$WORK/tool.sh" <<SCRIPT
cd "$dir"
export PELLORA_HISTORY="$PELLORA_HISTORY" LESSHISTFILE=-
${PAGER_WORDS:-} "$TOOL" $*
echo \$? > .e2e-status
exec sleep 600
SCRIPT
  new_pane 80 "$rows" "bash $WORK/tool.sh"
}

# Read back without a log: the history alone; in 40 rows it fits, no pager.
PAGER_WORDS="PAGER='sed s/^/paged:/'" run_tool 40 progress
wait_for "Readiness:" || finish
expect_eq "$(wait_for_exit "$dir")" "0" "exit status of progress"
screen_has "2 of 30 seen, 1 known now" || fail "the history not read back: $(screen_text)"
screen_has "paged:" && fail "output that fits went through the pager"

# In 12 rows it does not: through $PAGER, and by default through less, which waits for q.
PAGER_WORDS="PAGER='sed s/^/paged:/'" run_tool 12 progress
wait_for "paged:  Study next:" || finish
expect_eq "$(wait_for_exit "$dir")" "0" "exit status of progress through PAGER"

# A pager that is not installed: the shell says so, and the report is shown as it stands.
PAGER_WORDS="PAGER=no-such-pager-here" run_tool 12 progress
wait_for "Study next:" || finish
expect_eq "$(wait_for_exit "$dir")" "0" "exit status of progress through a missing pager"

PAGER_WORDS="env -u PAGER" run_tool 12 progress
wait_for "Element 2, Technician" || finish
[ -f "$dir/.e2e-status" ] && fail "less did not wait"
press q
expect_eq "$(wait_for_exit "$dir")" "0" "exit status of progress through less"

# Piped, never paged.
PAGER_WORDS="PAGER='sed s/^/paged:/'" run_tool 12 progress "| tail -4"
wait_for "Study next:" || finish
expect_eq "$(wait_for_exit "$dir")" "0" "exit status of progress piped"
screen_has "paged:" && fail "piped output went through the pager"

finish
