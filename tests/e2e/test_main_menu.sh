#!/usr/bin/env bash
# The main menu in a real terminal: layout, colours, the cursor, "Redo from start", the ends.
source "$(dirname "$0")/lib.sh"


# The title shows the version that --version gives.
version=$("$PELLORA_BIN" --version | sed 's/^pellora //')
[ -n "$version" ] || fail "no version from --version"

dir=$(sample_dir)
start_pellora "$dir"
wait_for "Enter your option?" || finish
expect_eq "$(screen_row 1)" "$(printf '%29sPellora Version %s' '' "$version")" "title row"
expect_eq "$(screen_row 2)" "$(printf '%8sAmateur Radio FCC License Preparation for Elements 2, 3 & 4' '')" "row 2"
expect_eq "$(screen_row 7)" "$(printf '%14s1) Practice every element 2 question' '')" "option 1"
expect_eq "$(screen_row 17)" "$(printf '%14s9) Print an element 4 practice exam to Printer or File' '')" "option 9"
expect_eq "$(screen_row 18)" "$(printf '%14s0) Exit program' '')" "option 0"
expect_eq "$(screen_row 20)" "$(printf '%14sEnter your option?' '')" "prompt row"
expect_eq "$(screen_row 22)" "  If you find this program has helped you get an Amateur Radio License," "row 22"
expect_eq "$(cursor_position)" "19 33" "cursor at row 20, column 34"

# Colours: yellow title and bright white options, all on blue (tmux reports only the changes).
colours=$(screen_colours)
echo "$colours" | sed -n 1p | grep -q "^"$'\e'"\\[44m" || fail "screen background is not blue"
echo "$colours" | sed -n 1p | grep -qF $'\e[93mPellora Version '"$version" || fail "title is not yellow"
echo "$colours" | sed -n 7p | grep -qF $'\e[97m1) Practice' || fail "options are not bright white"
echo "$colours" | grep -q $'\e'"\\[4[0-35-79]m" && fail "a background other than blue"

type_keys "abc"
press Enter
wait_for "Redo from start" || finish
expect_eq "$(screen_row 22)" "Redo from starthis program has helped you get an Amateur Radio License," "Redo from start over row 22"
expect_eq "$(screen_row 23)" "? Please donate \$2 to:  your local amateur radio club" "prompt again on row 23"
type_keys "0"
press Enter
expect_eq "$(wait_for_exit "$dir")" "0" "exit status after 0"
expect_sane_terminal "$dir"
expect_eq "$(screen_text | tr -d ' \n')" "" "screen cleared at the end"

# Ctrl-C at the prompt: *Break*, the closing line and the wait for one key.
start_pellora "$dir"
wait_for "Enter your option?" || finish
type_keys "12"
press C-c
wait_for "Hit any key to return to system" || finish
screen_text | grep -qF "Enter your option? 12*Break*" || fail "*Break* not after the typed text"
press x
expect_eq "$(wait_for_exit "$dir")" "0" "exit status after Ctrl-C"
expect_sane_terminal "$dir"

# SIGTERM from outside while the menu waits.
start_pellora "$dir"
wait_for "Enter your option?" || finish
kill -TERM "$(pellora_pid)"
status=$(wait_for_exit "$dir")
expect_eq "$status" "143" "ended by SIGTERM"
expect_sane_terminal "$dir"

finish
