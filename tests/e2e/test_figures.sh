#!/usr/bin/env bash
# A question that cites a figure with a file beside the pool: at 80 x 25 every screen as without
# the file; on a larger text terminal a line naming the figure and its file where text art would
# be too small to read, and text art beyond column 80 where it can be read, gone at the next
# question, and the 80 x 25 screen as without it. tmux is asked nothing it takes for a title.
source "$(dirname "$0")/lib.sh"

pool_dir() {
  local dir
  dir=$(mktemp -d "$WORK/figures.XXXXXX")
  printf '%s\r\n' "T1A [    3] Figures" "T1A01|B What does figure T-1 show?" "A line" \
    "A circle and a line" "A square" "Nothing" "T1A02|A Which noise figure did the club preamp show?" \
    "Two decibels" "Ten decibels" "Fifty ohms" "None at all" \
    "T1A03|C Which part of figure T-2 is the antenna?" "1" "2" "3" "4" > "$dir/tech.txt"
  echo "$dir"
}
with=$(pool_dir)
mkdir "$with/figures"
cp "$SOURCE_DIR/tests/practice/fixtures/figure.png" "$with/figures/T-1.png"
without=$(pool_dir)

# Runs the three questions in $1, keeping the screen (text and colours) of each in $1/screen-N.
# The columns beyond 80 of each row go to $1/beyond-N.
run_questions() {
  local dir=$1 n=1
  start_pellora "$dir"
  answer "Enter your option?" "1"
  for answer in B A C; do
    wait_for "T1A0$n" || finish
    wait_for "Answer ?" || finish
    screen_colours | head -25 > "$dir/screen-$n"
    screen_text | cut -c81- > "$dir/beyond-$n"
    screen_text | sed -n '26,$p' > "$dir/below-$n"
    screen_text | head -25 | cut -c1-80 | sed 's/ *$//' > "$dir/text-$n"
    type_keys "$answer"
    press Enter
    n=$((n + 1))
  done
  wait_for "Press Enter to End" || finish
  screen_colours | head -25 > "$dir/screen-summary"
  press Enter
  expect_eq "$(wait_for_exit "$dir")" "0" "exit status"
  expect_sane_terminal "$dir"
}

# 80 x 25: nothing to show it in; every screen as without the file.
run_questions "$with"
run_questions "$without"
for n in 1 2 3 summary; do
  cmp -s "$with/screen-$n" "$without/screen-$n" || fail "screen $n at 80 x 25 differs with a figure"
done

# 130 x 40: too small for text art that can be read; the figure is named below the screen, for
# its question only, and the pane's title stays.
COLUMNS_AT_START=130 ROWS_AT_START=40 run_questions "$with"
grep -q "^Figure T-1: figures/T-1.png *$" "$with/below-1" || fail "no line names the figure: $(cat "$with/below-1")"
grep -q '[^ ]' "$with/beyond-1" && fail "something beside the screen at 130 x 40: $(cat "$with/beyond-1")"
for n in 2 3; do
  grep -q '[^ ]' "$with/below-$n" && fail "the figure still named at question $n"
done
case "$(tm display-message -p -t "$PANE" '#{pane_title}')" in
  *Gi=*) fail "the picture query became the pane's title" ;;
esac

# 250 x 60: text art beyond column 80 for the question that cites it, then gone.
COLUMNS_AT_START=250 ROWS_AT_START=60 run_questions "$with"
COLUMNS_AT_START=250 ROWS_AT_START=60 run_questions "$without"
[ "$(grep -c '[^ ]' "$with/beyond-1")" -ge 8 ] || fail "no text art beyond column 80: $(cat "$with/beyond-1")"
for n in 2 3; do
  grep -q '[^ ]' "$with/beyond-$n" && fail "the figure still beyond column 80 at question $n"
done
for n in 1 2 3; do
  cmp -s "$with/text-$n" "$without/text-$n" || fail "the 80 x 25 screen of question $n differs with a figure"
done
grep -q '[^ ]' "$without/beyond-1" && fail "something beyond column 80 without a figure"

finish
