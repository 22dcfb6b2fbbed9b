#!/usr/bin/env bash
# Stopped from outside and continued: the terminal is the shell's while stopped, and the screen
# comes back whole afterwards.
source "$(dirname "$0")/lib.sh"

dir=$(sample_dir)
start_pellora "$dir"
wait_for "Enter your option?" || finish
pid=$(pellora_pid)
tty=$(tm display-message -p -t "$PANE" '#{pane_tty}')
kill -TSTP "$pid"
for ((i = 0; i < 250; i++)); do
  [ "$(ps -o state= -p "$pid" | tr -d ' ')" = T ] && break
  sleep 0.02
done
expect_eq "$(ps -o state= -p "$pid" | tr -d ' ')" "T" "stopped"
expect_eq "$(stty -g <"$tty")" "$(cat "$dir/.e2e-stty-before")" "terminal modes while stopped"
printf '\033[2J' >"$tty"  # something else draws on the terminal meanwhile
for ((i = 0; i < 200; i++)); do
  screen_text | grep -qF "Options" || break
  sleep 0.02
done
screen_text | grep -qF "Options" && fail "the terminal was not cleared while stopped"
kill -CONT "$pid"
wait_for "Enter your option?" || finish
expect_eq "$(screen_row 7)" "$(printf '%14s1) Practice every element 2 question' '')" "menu drawn again"
type_keys "0"
press Enter
expect_eq "$(wait_for_exit "$dir")" "0" "exit status"
expect_sane_terminal "$dir"

finish
