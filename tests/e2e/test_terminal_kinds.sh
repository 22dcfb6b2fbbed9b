#!/usr/bin/env bash
# The terminal the user has: one too small, one without cursor addressing, and the two options
# that answer without touching the terminal.
source "$(dirname "$0")/lib.sh"

dir=$(sample_dir)

# Too small: the notice alone; a key typed meanwhile waits unseen, and once the terminal is large
# enough the whole screen comes back with the key on the prompt's row.
COLUMNS_AT_START=60 ROWS_AT_START=20 start_pellora "$dir"
wait_for "Terminal too small: 80 x 25 needed, now 60 x 20" || finish
screen_has "Options" && fail "the screen drawn on a small terminal"
tm resize-window -t e2e -x 70 -y 25
wait_for "Terminal too small: 80 x 25 needed, now 70 x 25" || finish
type_keys "7"
tm resize-window -t e2e -x 80 -y 25
wait_for "Enter your option? 7" || finish
expect_eq "$(screen_row 7)" "$(printf '%14s1) Practice every element 2 question' '')" "menu drawn whole"
screen_has "Terminal too small" && fail "the notice left on the screen"
expect_eq "$(screen_text | grep -c 7)" "2" "the typed key on the prompt's row only (the other 7 is option 7)"
press BSpace
type_keys "0"
press Enter
expect_eq "$(wait_for_exit "$dir")" "0" "exit status after the resize"
expect_sane_terminal "$dir"

# Ctrl-C still ends the program while the notice stands, without a prompt nobody could see.
COLUMNS_AT_START=60 ROWS_AT_START=20 start_pellora "$dir"
wait_for "Terminal too small" || finish
press C-c
expect_eq "$(wait_for_exit "$dir")" "0" "exit status after Ctrl-C on a small terminal"
expect_sane_terminal "$dir"
# The notice stays, and the shell would go on from the start of the next line.
expect_eq "$(screen_row 1)" "Terminal too small: 80 x 25 needed, now 60 x 20" "the notice at the end"
expect_eq "$(cursor_position)" "1 0" "the cursor at the start of the line below the notice"

# Under a locale that is not UTF-8 every glyph goes through its character set: none there in C,
# so ASCII stand-ins (e for the e acute, - for the line); under UTF-8 the glyphs themselves.
glyph_dir=$(mktemp -d "$WORK/glyphs.XXXXXX")
printf '%b\r\n' "T1A [    1] Group" "T1A01|B Caf\x82 \xc4\xc4 \x01?" "a" "b" "c" "d" > "$glyph_dir/tech.txt"
for case in "C|Cafe -- o?" "C.UTF-8|Café ── ☺?"; do
  start_pellora "$glyph_dir" env LC_ALL="${case%%|*}"
  tm pipe-pane -t "$PANE" -o "cat > '$glyph_dir/bytes'"
  answer "Enter your option?" "1"
  wait_for "Caf" || finish
  screen_text | grep -qF "${case#*|}" ||
    fail "LC_ALL=${case%%|*}: $(screen_text | grep -F Caf)"
  press C-c
  wait_for "Hit any key" || finish
  press q
  wait_for_exit "$glyph_dir" >/dev/null
  if [ "${case%%|*}" = C ]; then
    LC_ALL=C grep -q '[^[:print:][:cntrl:]]' "$glyph_dir/bytes" &&
      fail "bytes above 127 sent under LC_ALL=C: $(LC_ALL=C grep -o '[^[:print:][:cntrl:]]' "$glyph_dir/bytes" | head -3 | od -c)"
  fi
done

# No cursor addressing (TERM=dumb): lines of text in place of the screen, test_plain_text.sh.

# --help and --version: on standard output, status 0, no screen sequence, the modes untouched.
for case in "--help|Usage: pellora" "-h|Usage: pellora" "--version|pellora 2.3" \
  "--version --help|pellora 2.3"; do
  REDIRECT="${case%%|*} > answer.txt" start_pellora "$dir"
  expect_eq "$(wait_for_exit "$dir")" "0" "exit status of ${case%%|*}"
  head -1 "$dir/answer.txt" | grep -qF "${case#*|}" || fail "${case%%|*}: $(head -1 "$dir/answer.txt")"
  grep -q $'\e' "$dir/answer.txt" && fail "screen sequences in the answer to ${case%%|*}"
  expect_sane_terminal "$dir"
done
REDIRECT="--help > answer.txt" start_pellora "$dir"
wait_for_exit "$dir" >/dev/null
for text in tech.txt GENERAL.txt extra.txt PELLORA.LOG PQhhmmss.TXT history.tsv PELLORA_HISTORY \
  PELLORA_LPT1 PELLORA_LPT2 "man pellora" --plain PELLORA_PLAIN TERM=dumb; do
  grep -qF -- "$text" "$dir/answer.txt" || fail "--help does not name $text"
done

# An argument that is no option: a usage error on standard error, status 2, the screen not drawn.
for case in "--no-such-option|unknown option --no-such-option" "tech.txt|unexpected argument tech.txt"; do
  REDIRECT="${case%%|*} > answer.txt 2> error.txt" start_pellora "$dir"
  expect_eq "$(wait_for_exit "$dir")" "2" "exit status of ${case%%|*}"
  expect_eq "$(head -1 "$dir/error.txt")" "pellora: ${case#*|}" "the usage error of ${case%%|*}"
  grep -qF "Usage: pellora" "$dir/error.txt" || fail "no usage after the error of ${case%%|*}"
  [ -s "$dir/answer.txt" ] && fail "${case%%|*} wrote to standard output"
  screen_has "Options" && fail "the screen drawn for ${case%%|*}"
  expect_sane_terminal "$dir"
done

finish
