#!/usr/bin/env bash
# Standard input and output as the program finds them: closed, or on a full disk.
source "$(dirname "$0")/lib.sh"

# Standard input closed: the keys end at once, as at the end of piped input, and the terminal is
# left as it was.
dir=$(sample_dir)
REDIRECT="<&-" start_pellora "$dir"
expect_eq "$(wait_for_exit "$dir")" 0 "exit status with standard input closed"
expect_sane_terminal "$dir"

# --help and --version: the answer on standard output, or status 1 and the reason it was lost.
for option in --help --version; do
  for case in ">/dev/full|No space left on device" ">&-|Bad file descriptor"; do
    eval '"$PELLORA_BIN" "$option" 2>"$WORK/err" '"${case%%|*}"
    expect_eq "$?" 1 "status of $option ${case%%|*}"
    grep -qF "pellora: cannot write to standard output: ${case#*|}" "$WORK/err" ||
      fail "$option ${case%%|*}: '$(cat "$WORK/err")'"
  done
  "$PELLORA_BIN" "$option" >"$WORK/out" 2>"$WORK/err"
  expect_eq "$?" 0 "status of $option"
  grep -qF "pellora" "$WORK/out" || fail "$option wrote '$(cat "$WORK/out")'"
  [ -s "$WORK/err" ] && fail "$option wrote to standard error: '$(cat "$WORK/err")'"
done

finish
