#!/usr/bin/env bash
# Terminal control bytes inside a pool's lines show as their PC glyphs and change nothing on the
# terminal: no title, no clearing, no cursor move, no hidden cursor, no colour, no reset.
source "$(dirname "$0")/lib.sh"

dir=$(mktemp -d "$WORK/pool.XXXXXX")
{
  printf 'T1A01|B \e]0;TAKEN\a\e[2J\e[10;10HX\e[?25l?\r\n'  # title, clear, move, hide cursor
  printf '\e[31mred\e[0m\r\n'                              # colours
  printf '\ec reset\r\n'                                    # full reset
  printf '\x0e shift\x0f out\r\n'                           # character set switches
  printf '\x9b2J\r\n'                                       # the one-byte CSI
} > "$dir/tech.txt"

start_pellora "$dir"
wait_for "Enter your option?" || finish
title=$(tm display-message -p -t "$PANE" '#{pane_title}')
type_keys "1"
press Enter
wait_for "Answer ?" || finish

# The bell byte is the screen's own bell: it sounds and takes no cell.
expected=$(
  printf 'T1A01%60sQuestion # 1\n\n' ''
  printf '←]0;TAKEN←[2J←[10;10HX←[?25l?\n\n'
  printf 'A) ←[31mred←[0m\n\nB) ←c reset\n\nC) ♫ shift☼ out\n\nD) ¢2J\n\n\nAnswer ?'
)
expect_eq "$(screen_text | sed -e 's/ *$//' | sed -n 1,14p)" "$expected" "the question"
expect_eq "$(tm display-message -p -t "$PANE" '#{pane_title}')" "$title" "pane title"
expect_eq "$(tm display-message -p -t "$PANE" '#{cursor_flag}')" "1" "cursor shown at the prompt"
expect_eq "$(cursor_position)" "13 9" "cursor after 'Answer ? '"
# Still white on blue throughout: no red, no reset to the terminal's default colours.
screen_colours | sed -n 1,14p | grep -q $'\e\\[31m\|\e\\[49m\|\e\\[0m' && fail "colours changed"

type_keys "B"
press Enter
wait_for "Press Enter to End" || finish
press Enter
expect_eq "$(wait_for_exit "$dir")" "0" "exit status"
expect_sane_terminal "$dir"
expect_eq "$(tm display-message -p -t "$PANE" '#{pane_title}')" "$title" "pane title at the end"

finish
