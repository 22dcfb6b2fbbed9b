#!/usr/bin/env bash
# A printer that takes nothing: LPT1 is a named pipe whose reader never reads and whose buffer is
# full. "Printing Exam. Please wait...." is on the screen while the program waits; after the
# printer timeout the stop says "Device timeout"; SIGTERM and SIGINT during the wait end the
# program at once with the terminal restored. The first argument is a build of the program whose
# LPT1 is the pipe named by the second.
source "$(dirname "$0")/lib.sh"
LPT1=$2

# Makes LPT1 a printer that takes nothing; the reader stays open on descriptor 3.
stuck_printer() {
  exec 3<&- 2>/dev/null
  rm -f "$LPT1"
  mkfifo "$LPT1"
  exec 3<>"$LPT1"
  # Written until the pipe takes no more.
  dd if=/dev/zero of="$LPT1" bs=4096 count=1024 oflag=nonblock 2>/dev/null
  dd if=/dev/zero of="$LPT1" bs=1 count=4096 oflag=nonblock 2>/dev/null
}

# Starts a print to LPT1 and waits until the message is on the screen.
print_to_stuck_printer() {
  start_pellora "$1"
  answer "Enter your option?" "3"
  answer "Enter your option ?" "1"
  wait_for "Printing Exam. Please wait...." || finish
}

# The timeout: the message first, then "Device timeout" below it, the key wait, status 1.
stuck_printer
dir=$(sample_dir)
print_to_stuck_printer "$dir"
screen_has "Device timeout" && fail "Device timeout at once, without the wait"
wait_for "Device timeout in module PELLORAB at address " || finish
wait_for "Hit any key to return to system" || finish
press q
expect_eq "$(wait_for_exit "$dir")" 1 "exit status after Device timeout"
expect_sane_terminal "$dir"

# SIGTERM while the program waits for the printer.
stuck_printer
dir=$(sample_dir)
print_to_stuck_printer "$dir"
kill -TERM "$(pellora_pid)"
expect_eq "$(wait_for_exit "$dir" 5)" 143 "exit status soon after SIGTERM in a printer wait"
expect_sane_terminal "$dir"
screen_has "Device timeout" && fail "the stop ran after SIGTERM"

# SIGINT while the program waits for the printer: the end at once, as Ctrl-C, with status 0.
stuck_printer
dir=$(sample_dir)
print_to_stuck_printer "$dir"
kill -INT "$(pellora_pid)"
expect_eq "$(wait_for_exit "$dir" 5)" 0 "exit status soon after SIGINT in a printer wait"
expect_sane_terminal "$dir"
screen_has "Device timeout" && fail "the stop ran after SIGINT"
screen_has "Hit any key" && fail "a key wait after SIGINT"

exec 3<&-
rm -f "$LPT1"
finish
