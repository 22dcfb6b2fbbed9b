#!/usr/bin/env bash
# --shuffle and PELLORA_SHUFFLE=1 print an exam whose answers stand in new orders and whose key
# gives the letters as printed; without them, and with PELLORA_SHUFFLE=0, the pool's order.
source "$(dirname "$0")/lib.sh"

dir=$(mktemp -d "$WORK/shuffle.XXXXXX")
# Twelve groups of one question, each keyed B: a new order leaves all twelve in the pool's order
# once in 24^12 exams.
for ((group = 10; group < 22; group++)); do
  printf '%s\r\n' "T1A [    1] Group $group" "T1A$group|B Question $group?" \
    "alpha $group" "bravo $group" "charlie $group" "delta $group"
done > "$dir/tech.txt"

# Prints an exam to a file with the words before the binary ($1) and after it ($2); sets IN_ORDER
# to the number of questions printed in the pool's order, or to "bad key" when a key line does
# not name the letter that "bravo" was printed at. Not in a subshell: the tmux server it starts
# must be known to the next start.
print_exam() {
  rm -f "$dir"/PQ*.TXT
  REDIRECT=$2 start_pellora "$dir" "$1"
  answer "Enter your option?" "3"
  answer "Enter your option ?" "3"
  expect_eq "$(wait_for_exit "$dir")" "0" "exit status ($1 $2)"
  IN_ORDER=$(tr -d '\r' < "$dir"/PQ*.TXT | awk '
    /^T1A[0-9][0-9]$/ { id = $0 }
    /^[A-D]\) / { split($0, word, " "); letter = substr($0, 1, 1); shown[id] = shown[id] letter substr(word[2], 1, 1)
                  if (word[2] == "bravo") bravo[id] = letter }
    /^T1A[0-9][0-9] +- +[A-D]$/ { if ($3 != bravo[$1]) bad = 1 }
    END {
      for (q in shown) if (shown[q] == "AaBbCcDd") same++
      print bad ? "bad key" : same + 0
    }')
}

print_exam "" ""
expect_eq "$IN_ORDER" "12" "no shuffle: every question in the pool's order"
print_exam "PELLORA_SHUFFLE=0" ""
expect_eq "$IN_ORDER" "12" "PELLORA_SHUFFLE=0: the pool's order"
for way in "PELLORA_SHUFFLE=1|" "|--shuffle"; do
  print_exam "${way%|*}" "${way#*|}"
  [ "$IN_ORDER" != "bad key" ] || fail "$way: a key line names another letter than printed"
  [ "$IN_ORDER" != "12" ] || fail "$way: every question printed in the pool's order"
done

finish
