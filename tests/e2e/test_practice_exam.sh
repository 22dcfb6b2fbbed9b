#!/usr/bin/env bash
# A practice exam on the sample element 2 pool answered to the end, the summary and the log.
source "$(dirname "$0")/lib.sh"

dir=$(sample_dir)
groups=$(grep -c '^....\[' "$dir/tech.txt")

start_pellora "$dir"
answer "Enter your option?" "2"
misses=0
for ((n = 1; n <= groups; n++)); do
  wait_for_match "Question # $n\$" || finish
  type_keys "A"
  press Enter
  # Either the next question, a miss, or the summary comes next.
  answered() {
    screen=$(screen_text)
    grep -qF "The correct answer is" <<<"$screen" ||
      grep -qE "Question # $((n + 1))\$" <<<"$screen" || grep -qF "Testing Summary" <<<"$screen"
  }
  poll_until "$E2E_WAIT" answered || fail "nothing came after answer $n"
  if grep -qF "The correct answer is" <<<"$screen"; then
    misses=$((misses + 1))
    press Enter
  fi
done
wait_for "Press Enter to End" || finish
expect_eq "$(screen_row 1)" "$(printf '%29sTesting Summary' '')" "summary title"
expect_eq "$(screen_row 3)" "$(printf 'Total Questions : %-10sTotal Wrong Answers %s' "$groups" "$misses")" "totals in their zones"
expect_eq "$(screen_row 5)" "Review the following questions:" "review heading"
press Enter
expect_eq "$(wait_for_exit "$dir")" "0" "exit status"
expect_sane_terminal "$dir"

log="$dir/PELLORA.LOG"
[ -f "$log" ] || fail "no PELLORA.LOG"
first=$(head -n 1 "$log")
[[ "$first" =~ ^[0-9]{2}-[0-9]{2}-[0-9]{4}\ [0-9]{2}:[0-9]{2}:[0-9]{2}\ {3}Questions=\ $groups\ {3}Grade=\ [0-9]+%\ {3}Incorrect\ Questions:$'\r'$ ]] ||
  fail "log line 1: $(od -c <<<"$first" | head -3)"
expect_eq "$(sed -n 2p "$log" | tr -cd ' ' | wc -c)" "$misses" "one blank after each missed id"
expect_eq "$(wc -l <"$log")" "3" "three lines in the record"
cp "$log" "$WORK/first-record"

# A second run, ended by X at the first question: nothing answered, so no grade and no record.
start_pellora "$dir"
answer "Enter your option?" "2"
wait_for_match "Question # 1\$" || finish
type_keys "x"
press Enter
wait_for "Press Enter to End" || finish
screen_text | grep -qF "Total Questions : 0" || fail "no totals after X at the first question"
screen_text | grep -qF "grade" && fail "a grade after X at the first question"
press Enter
expect_eq "$(wait_for_exit "$dir")" "0" "exit status of the second run"
cmp -s "$log" "$WORK/first-record" || fail "the log changed after a run with nothing answered"

finish
