#!/usr/bin/env bash
# Plain text on a real terminal: lines of text read a line at a time in the terminal's own line
# mode, with TERM=dumb, --plain or PELLORA_PLAIN=1; no byte but text, line feeds and the bell.
source "$(dirname "$0")/lib.sh"

dir=$(sample_dir)
# With a figures folder the screen asks the terminal what pictures it shows; plain text asks
# nothing.
mkdir "$dir/figures"

# The terminal's modes now, as stty names them.
pane_modes() { stty -a -F "$(tm display-message -p -t "$PANE" '#{pane_tty}')"; }
has_mode() { pane_modes | tr ' ' '\n' | grep -qx -- "$1"; }

asked_twice() { [ "$(screen_text | grep -c '^Answer?$')" -ge 2 ]; }

# Starts the program in plain text as `how` asks, with every byte it shows recorded.
start_plain() {
  # The program starts once the recording does.
  rm -f "$dir/bytes"
  start_pellora "$dir" "until [ -e bytes ]; do sleep 0.05; done;" "$@"
  tm pipe-pane -t "$PANE" -o "cat > '$dir/bytes'"
  wait_for "Enter your option?" || finish
}

for how in "env TERM=dumb|" "|--plain" "env PELLORA_PLAIN=1|"; do
  REDIRECT=${how#*|} start_plain ${how%%|*}
  screen_has "1) Practice every element 2 question" || fail "$how: no option line"
  # Typed lines are the terminal's: its line mode, its echo, Ctrl-C a signal.
  for mode in icanon echo isig; do has_mode "$mode" || fail "$how: the terminal without $mode"; done
  type_keys "1"
  press Enter
  wait_for "Question 1 of 30, T1A01." || finish
  wait_for "Answer?" || finish
  screen_has "D) To provide a private telephone link" || fail "$how: the answers not said"
  # An empty answer: the bell and the prompt again.
  press Enter
  poll_until "$E2E_WAIT" asked_twice || fail "$how: the empty answer not asked again"
  type_keys "a"
  press Enter
  wait_for "Wrong. The correct answer is B: " || finish
  wait_for "Press Enter" || finish
  press Enter
  wait_for "Question 2 of 30" || finish
  press C-c
  wait_for "*Break*" || finish
  expect_eq "$(wait_for_exit "$dir")" "0" "$how: exit status after Ctrl-C"
  expect_sane_terminal "$dir"
  LC_ALL=C grep -q $'\e' "$dir/bytes" && fail "$how: an escape sent: $(grep -ao $'\e.\{0,8\}' "$dir/bytes" | head -3 | od -c)"
  grep -q $'\a' "$dir/bytes" || fail "$how: no bell after the empty answer"
done
grep -qP '\tT1A01\tA\tB\t' "$PELLORA_HISTORY" || fail "the answer not in the history"

# A terminal left without its line mode (a program that ended in raw mode) gets it for the run,
# and back as it was after it.
start_plain "stty -icanon -isig; stty -g > .found;" env TERM=dumb
has_mode icanon && has_mode isig || fail "line mode not set for the run"
type_keys "0"
press Enter
expect_eq "$(wait_for_exit "$dir")" "0" "exit status after option 0"
cmp -s "$dir/.found" "$dir/.e2e-stty-after" || fail "the modes found not given back"

# Keys from a pipe, lines to a file: the same transcript, no screen drawn on the terminal.
printf '1\rB\rX\r\r' | (cd "$dir" && TERM=xterm "$PELLORA_BIN" --plain > transcript.txt)
expect_eq "$?" "0" "exit status with piped keys"
grep -qx "Answer? B" "$dir/transcript.txt" || fail "piped answer not said: $(head -30 "$dir/transcript.txt")"
grep -qx "Right." "$dir/transcript.txt" || fail "no Right. after the piped answer"
grep -qx "Total Questions : 1" "$dir/transcript.txt" || fail "no summary in the transcript"
LC_ALL=C grep -q $'\e' "$dir/transcript.txt" && fail "an escape in the transcript"

finish
