#!/usr/bin/env bash
# Every way out of the program gives the terminal back as it was found, with the cursor shown:
# the normal end, the error stops, Ctrl-C at each prompt, signals from outside, and the terminal
# going away under a waiting prompt.
source "$(dirname "$0")/lib.sh"

expect_cursor_shown() {
  expect_eq "$(tm display-message -p -t "$PANE" '#{cursor_flag}')" "1" "cursor shown after $1"
}

# The status, the terminal modes and the cursor after an end.
expect_clean_end() {
  local dir=$1 status=$2 what=$3
  expect_eq "$(wait_for_exit "$dir")" "$status" "exit status after $what"
  expect_sane_terminal "$dir"
  expect_cursor_shown "$what"
}

# Types each "keys|text" step and waits for the text; "Enter" and "C-c" are pressed as keys.
steps() {
  local step keys text
  for step in "$@"; do
    keys=${step%%|*}
    text=${step#*|}
    case $keys in
      Enter | C-c) press "$keys" ;;
      *) type_keys "$keys" ;;
    esac
    wait_for "$text" || return 1
  done
}

# Two questions in one group; the first answer is B, the second D.
pool_dir() {
  local dir
  dir=$(mktemp -d "$WORK/pool.XXXXXX")
  printf '%s\r\n' "Pool" "T1A [    2] Group" "T1A01|B First?" "a" "b" "c" "d" \
    "T1A02|D Second?" "a" "b" "c" "d" > "$dir/tech.txt"
  echo "$dir"
}

to_answer=("1|option? 1" "Enter|Answer ?")
to_press_enter=("${to_answer[@]}" "A|Answer ? A" "Enter|Press Enter")
to_print_menu=("3|option? 3" "Enter|Output an exam to a file")
to_summary=("${to_answer[@]}" "B|Answer ? B" "Enter|Question # 2" "X|Answer ? X"
  "Enter|Press Enter to End")

# The normal end after a whole practice run.
dir=$(pool_dir)
start_pellora "$dir"
wait_for "Enter your option?" || finish
steps "${to_answer[@]}" "B|Answer ? B" "Enter|Question # 2" "D|Answer ? D" \
  "Enter|Press Enter to End" || finish
press Enter
expect_clean_end "$dir" 0 "the normal end"
grep -qF "Questions= 2   Grade= 100%" "$dir/PELLORA.LOG" || fail "no log record after the normal end"

# The error stops: a missing pool, and a pool that ends inside a question's answers.
empty=$(mktemp -d "$WORK/empty.XXXXXX")
short=$(mktemp -d "$WORK/short.XXXXXX")
printf '%s\r\n' "T1A01|B First?" "a" "b" > "$short/tech.txt"
for case in "$empty|File not found" "$short|Input past end of file"; do
  dir=${case%%|*}
  message=${case#*|}
  start_pellora "$dir"
  wait_for "Enter your option?" || finish
  steps "1|Enter your option? 1" "Enter|Hit any key to return to system" || finish
  screen_text | grep -q "^$message in module PELLORAB at address " || fail "no '$message' line"
  press Space
  expect_clean_end "$dir" 1 "the stop with '$message'"
done

# Ctrl-C at each prompt: *Break* after the typed text, the key wait, then the end.
for name in to_answer to_press_enter to_print_menu to_summary; do
  declare -n road=$name
  dir=$(pool_dir)
  start_pellora "$dir"
  wait_for "Enter your option?" || finish
  steps "${road[@]}" "7|7" "C-c|Hit any key to return to system" || finish
  screen_text | grep -qF "7*Break*" || fail "*Break* not after the typed text ($name)"
  press q
  expect_clean_end "$dir" 0 "Ctrl-C $name"
  if [ "$name" = to_summary ]; then
    grep -qF "Questions= 1" "$dir/PELLORA.LOG" || fail "the record written before Ctrl-C is lost"
  fi
  unset -n road
done

# Signals from outside while a question waits for its answer: no key wait, the end at once.
# Each signal that ends the program gives the terminal back, those without a use here too.
for case in "HUP|129" "INT|0" "TERM|143" "QUIT|131" "USR1|138" "ALRM|142" "RTMIN+2|164"; do
  dir=$(pool_dir)
  start_pellora "$dir"
  wait_for "Enter your option?" || finish
  steps "${to_answer[@]}" "C|Answer ? C" || finish
  kill -"${case%%|*}" "$(pellora_pid)"
  expect_clean_end "$dir" "${case#*|}" "SIG${case%%|*}"
  screen_text | grep -qF "Hit any key" && fail "a key wait after SIG${case%%|*}"
done

# A signal ignored when the program starts (nohup, a background job) does not end it: after it
# the run goes on to its normal end.
dir=$(pool_dir)
start_pellora "$dir" "trap '' USR2;"
wait_for "Enter your option?" || finish
steps "${to_answer[@]}" || finish
kill -USR2 "$(pellora_pid)"
steps "B|Answer ? B" "Enter|Question # 2" "D|Answer ? D" "Enter|Press Enter to End" || finish
press Enter
expect_clean_end "$dir" 0 "an ignored SIGUSR2"

# SIGTERM in the middle of a long pool read: the end at once, with the terminal restored, the
# signal's status and no log record. The pool is 16 GiB of long empty lines, sparse on disk (a
# few MiB), which takes a minute or more to read through.
dir=$(mktemp -d "$WORK/long.XXXXXX")
: > "$dir/tech.txt"
for ((i = 0; i < 512; i++)); do
  truncate -s +$((32 * 1024 * 1024 - 2)) "$dir/tech.txt"
  printf '\r\n' >> "$dir/tech.txt"
done
start_pellora "$dir"
wait_for "Enter your option?" || finish
steps "1|option? 1" || finish
press Enter
pid=$(pellora_pid)
reading_pool() {
  local fd pos
  for fd in /proc/"$pid"/fd/*; do
    [ "$(readlink "$fd")" = "$dir/tech.txt" ] || continue
    pos=$(awk '/^pos:/ { print $2 }' /proc/"$pid"/fdinfo/"${fd##*/}" 2>/dev/null)
    [ "${pos:-0}" -gt 0 ] && return 0
  done
  return 1
}
poll_until 30 reading_pool || fail "the pool read did not start"
kill -TERM "$pid"
expect_eq "$(wait_for_exit "$dir" 10)" 143 "exit status soon after SIGTERM in a long pool read"
expect_clean_end "$dir" 143 "SIGTERM in a long pool read"
[ -e "$dir/PELLORA.LOG" ] && fail "a log record after SIGTERM"

# SIGINT there: the end at once as after Ctrl-C, with status 0 and no log record.
start_pellora "$dir"
wait_for "Enter your option?" || finish
steps "1|option? 1" || finish
press Enter
pid=$(pellora_pid)
poll_until 30 reading_pool || fail "the pool read did not start"
kill -INT "$pid"
expect_eq "$(wait_for_exit "$dir" 10)" 0 "exit status soon after SIGINT in a long pool read"
expect_clean_end "$dir" 0 "SIGINT in a long pool read"
[ -e "$dir/PELLORA.LOG" ] && fail "a log record after SIGINT"

# The terminal goes away under a waiting prompt: the program ends at once instead of spinning.
for case in "kill-pane|to_answer" "kill-server|to_summary" "kill-pane|to_print_menu"; do
  declare -n road=${case#*|}
  dir=$(pool_dir)
  start_pellora "$dir"
  wait_for "Enter your option?" || finish
  steps "${road[@]}" || finish
  pid=$(pellora_pid)
  [ -n "$pid" ] || { fail "no program running before ${case%%|*}"; continue; }
  tm "${case%%|*}" 2>/dev/null
  if ! poll_until 20 eval '! kill -0 "$pid" 2>/dev/null'; then
    fail "still running 20 s after ${case%%|*} (cpu ticks: $(cut -d' ' -f14,15 "/proc/$pid/stat"))"
    kill -KILL "$pid"
  fi
  unset -n road
done

finish
