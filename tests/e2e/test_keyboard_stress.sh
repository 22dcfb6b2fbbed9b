#!/usr/bin/env bash
# The keyboard under stress in a real terminal: a paste of 5000 bytes into one answer, and
# sequences the program does not know.
source "$(dirname "$0")/lib.sh"

dir=$(mktemp -d "$WORK/pool.XXXXXX")
printf '%s\r\n' "T1A01|B First?" "a" "b" "c" "d" "T1A02|D Second?" "a" "b" "c" "d" > "$dir/tech.txt"
# Counting numbers: no stretch of the paste repeats an earlier one.
paste=$(seq 1 1600 | tr -d '\n' | head -c 5000)
printf '%s' "$paste" > "$WORK/paste.txt"

start_pellora "$dir"
answer "Enter your option?" "1"
wait_for "Answer ?" || finish
tm load-buffer "$WORK/paste.txt"
tm paste-buffer -t "$PANE"
press Enter
wait_for "The correct answer is B" || finish
# "Answer ? " at row 14 and the first 255 bytes over the rows below; the rest rang the bell.
shown="$(screen_row 14 | cut -c10-)$(screen_row 15)$(screen_row 16)$(screen_row 17)"
expect_eq "$shown" "${paste:0:255}" "the pasted line"
wait_for "Press Enter" || finish
expect_eq "$(screen_text | grep '^Press Enter')" "Press Enter" "nothing of the paste at the next prompt"

press Enter
wait_for "Question # 2" || finish
# Mouse reports, bracketed paste marks and unknown CSI forms around the answer insert nothing.
press -H 1b 5b 3c 30 3b 31 30 3b 35 4d         # mouse press, SGR form
press -H 1b 5b 32 30 30 7e                     # paste start
type_keys "D"
press -H 1b 5b 32 30 31 7e                     # paste end
press -H 1b 5b 4d 20 21 21                     # mouse report, X10 form
press -H 1b 5b 39 39 7a 1b 5b 3f 31 30 34 39 68  # an unknown final, a private mode
wait_for "Answer ? D" || finish
expect_eq "$(screen_text | grep '^Answer ?')" "Answer ? D" "the answer line after the sequences"
press Enter
wait_for "Press Enter to End" || finish
press Enter
expect_eq "$(wait_for_exit "$dir")" "0" "exit status"
expect_sane_terminal "$dir"
grep -qF "Questions= 2   Grade= 50%" "$dir/PELLORA.LOG" || fail "log: $(head -1 "$dir/PELLORA.LOG")"

finish
