#!/usr/bin/env bash
# The error stop in a real terminal, and with standard output redirected.
source "$(dirname "$0")/lib.sh"

empty=$(mktemp -d "$WORK/empty.XXXXXX")

# Console for input and output: the message line, one line passed over, the prompt and the wait.
start_pellora "$empty"
answer "Enter your option?" "1"
wait_for "Hit any key to return to system" || finish
screen=$(screen_text)
# The message goes over whatever the row held: a line end blanks nothing.
message_row=$(echo "$screen" | grep -n "^File not found in module PELLORAB at address [a-z_]*\.cpp:[0-9]* " | cut -d: -f1)
[ -n "$message_row" ] || fail "no message line: $(echo "$screen" | grep -F 'File not found')"
prompt_row=$(echo "$screen" | grep -n "^Hit any key to return to system" | cut -d: -f1)
expect_eq "$prompt_row" "$((message_row + 2))" "one line passed over before the prompt"
sleep 0.5
[ -f "$empty/.e2e-status" ] && fail "the program did not wait for a key"
press q
expect_eq "$(wait_for_exit "$empty")" "1" "exit status after the stop"
expect_sane_terminal "$empty"
# Once the terminal is given back, standard error names what failed, on the line below the
# prompt.
poll_until "$E2E_WAIT" screen_has "pellora: tech.txt" ||
  fail "no standard error line: $(screen_text)"
expect_eq "$(screen_text | grep -A1 "^Hit any key to return to system" | tail -1)" \
  "pellora: tech.txt: File not found" "the line below the prompt"

# Standard output redirected: the message line goes there, and there is no prompt and no wait.
REDIRECT="> stop.out 2> stop.err" start_pellora "$empty"
answer "Enter your option?" "1"
expect_eq "$(wait_for_exit "$empty")" "1" "exit status with standard output redirected"
grep -q "^File not found in module PELLORAB at address [a-z_]*\.cpp:[0-9]*"$'\r'"\$" "$empty/stop.out" ||
  fail "message line not in the redirected output: $(od -c "$empty/stop.out" | head -5)"
grep -q $'\e' "$empty/stop.out" && fail "screen sequences in the redirected output"
grep -qF "Hit any key" "$empty/stop.out" && fail "a key prompt with standard output redirected"
expect_eq "$(cat "$empty/stop.err")" "pellora: tech.txt: File not found" "the standard error line"
expect_sane_terminal "$empty"

finish
