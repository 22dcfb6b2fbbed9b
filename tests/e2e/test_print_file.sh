#!/usr/bin/env bash
# Option 3, then 3: the printed exam goes to a PQhhmmss.TXT file in the current directory.
source "$(dirname "$0")/lib.sh"

dir=$(sample_dir)
start_pellora "$dir"
answer "Enter your option?" "3"
wait_for "Enter your option ?" || finish
expect_eq "$(screen_row 10)" "$(printf '%26sOptions' '')" "print menu at column 27"
expect_eq "$(cursor_position)" "16 46" "typing starts at column 47"
type_keys "3"
press Enter
expect_eq "$(wait_for_exit "$dir")" "0" "exit status"
expect_sane_terminal "$dir"
line=$(screen_row 19)
[[ "$line" =~ ^\ {26}Output\ File\ \.\.\.(PQ[0-9]{6}\.TXT)$ ]] || fail "row 19: '$line'"
name=${BASH_REMATCH[1]:-none}
[ -f "$dir/$name" ] || fail "$name is not in the directory"
groups=$(grep -c '^....\[' "$dir/tech.txt")
# Key lines: the id in columns 1-5, " - " in 15-17, the letter in 29.
expect_eq "$(grep -ac "^[A-Z0-9]\{5\} \{10\}- \{12\}[A-D]"$'\r'"\$" "$dir/$name")" "$groups" "one key line per group"
grep -qa $'^Answer key\r$' "$dir/$name" || fail "no answer key heading"

# An exam file that reaches the file size limit (ulimit -f): a write failure like a full disk,
# through the error stop, with the terminal given back. The pool's exam is over 8 KiB.
dir=$(mktemp -d "$WORK/limit.XXXXXX")
long=$(printf 'word %.0s' {1..40})
for ((group = 10; group < 60; group++)); do
  printf '%s\r\n' "T1A [    1] Group $group" "T1A$group|A Question $group $long?" \
    "a $long" "b $long" "c $long" "d $long"
done > "$dir/tech.txt"
start_pellora "$dir" "ulimit -f 8;"
answer "Enter your option?" "3"
answer "Enter your option ?" "3"
wait_for "Hit any key to return to system" || finish
screen_has "Disk full in module PELLORAB at address " || fail "no 'Disk full' line: $(screen_text)"
press q
expect_eq "$(wait_for_exit "$dir")" "1" "exit status at the file size limit"
expect_sane_terminal "$dir"
size=$(stat -c %s "$dir"/PQ*.TXT)
[ "$size" -le 8192 ] || fail "the exam file has $size bytes, over the limit"

finish
