#!/usr/bin/env bash
# pellora-pool on a real terminal: progress in block characters and colour in a UTF-8 locale, no
# colour with NO_COLOR, plain ASCII in another locale and when piped; review wrapped to the
# terminal's width.
source "$(dirname "$0")/lib.sh"

TOOL=$(realpath "${PELLORA_POOL_TOOL:-$(dirname "$PELLORA_BIN")/pellora-pool}")
dir=$(sample_dir)
printf '12-22-2026 14:22:05   Questions= 10   Grade= 80%%   Incorrect Questions:\r\nT1A02 T6A02 \r\n\r\n' \
  > "$dir/PELLORA.LOG"

# Runs `pellora-pool $3` in a fresh pane $4 columns wide (80 by default), after the shell words
# $1 (variables) and followed by $2 (a pipe).
run_tool() {
  rm -f "$dir/.e2e-status"
  cat > "$WORK/tool.sh" <<SCRIPT
cd "$dir"
$1 "$TOOL" $3 $2
echo \$? > .e2e-status
exec sleep 600
SCRIPT
  new_pane "${4:-80}" 25 "bash $WORK/tool.sh"
  expect_eq "$(wait_for_exit "$dir")" "0" "exit status of $3 $1 $2"
}

run_progress() {
  run_tool "$1" "$2" progress
  wait_for "Readiness:" || finish
}

bar_row() { screen_text | grep -F '12-22-2026 14:22'; }
has_colour() { screen_colours | grep -q $'\e\\[[0-9;]*3[1-3]m'; }

run_progress "" ""
bar_row | grep -qF "█████" || fail "no block characters: $(bar_row)"
bar_row | grep -qF "│" || fail "no pass mark line: $(bar_row)"
has_colour || fail "no colour on a UTF-8 terminal"

run_progress "NO_COLOR=1" ""
bar_row | grep -qF "█████" || fail "NO_COLOR: no block characters"
has_colour && fail "NO_COLOR: colour shown"

run_progress "LC_ALL=C" ""
bar_row | grep -qF "#####" || fail "C locale: not ASCII: $(bar_row)"
has_colour && fail "C locale: colour shown"

run_progress "" "| cat"
bar_row | grep -qF "#####|" || fail "piped: not ASCII: $(bar_row)"
has_colour && fail "piped: colour shown"

# The answer of T1A02 that is marked is longer than 50 columns: it goes on, indented, below.
run_tool "" "" review 50
wait_for "* D) A station in the amateur service" || finish
wait_for "       radio communication by a licensed operator" || finish

finish
