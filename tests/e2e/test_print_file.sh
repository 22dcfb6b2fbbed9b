#!/usr/bin/env bash
# Option 3, then 3: the printed exam goes to a PQhhmmss.TXT file in the current directory.
source "$(dirname "$0")/lib.sh"

dir=$(sample_dir)
start_pellora "$dir"
wait_for "Enter your option?" || finish
type_keys "3"
press Enter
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

finish
