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
stopped() { [ "$(ps -o state= -p "$pid" | tr -d ' ')" = T ]; }
poll_until "$E2E_WAIT" stopped
expect_eq "$(ps -o state= -p "$pid" | tr -d ' ')" "T" "stopped"
expect_eq "$(stty -g <"$tty")" "$(cat "$dir/.e2e-stty-before")" "terminal modes while stopped"
printf '\033[2J' >"$tty"  # something else draws on the terminal meanwhile
poll_until "$E2E_WAIT" eval '! screen_has Options'
screen_has "Options" && fail "the terminal was not cleared while stopped"
kill -CONT "$pid"
wait_for "Enter your option?" || finish
expect_eq "$(screen_row 7)" "$(printf '%14s1) Practice every element 2 question' '')" "menu drawn again"
type_keys "0"
press Enter
expect_eq "$(wait_for_exit "$dir")" "0" "exit status"
expect_sane_terminal "$dir"

finish
