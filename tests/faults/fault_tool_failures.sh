#!/usr/bin/env bash
# The import tool fails in every way the program can see, all in one session of the program,
# which stays usable throughout and never hands a file over twice:
#   - it crashes on one file and ends with iTunes' refusal (101) on another: every file is still
#     handed over once, and the run ends with the message that names the one file the tool
#     failed on, then the one about unreadable data;
#   - it is missing: the program says where to put it; put back, the next start begins at
#     the first file;
#   - it cannot reach iTunes (exit code 103) on one file: the program says so and stops there,
#     and reports the file that failed before; with iTunes back, the next start resumes at
#     that file.
source "$(dirname "$0")/faults_lib.sh"
faults_init "$@"
faults_gate_folder
e2e_standard_device
export LIBINSERT_FAIL_MATCH='d.wav' LIBINSERT_FAIL_CODE=101  # row 5, in every run
export LIBINSERT_DONE_LOG="$E2E_WORK/done.log"             # starts that ended normally
printf 'c.aac' >"$E2E_PROGRAM/crash_on.txt"                # row 4
rows=${#E2E_DEVICE_ORDER[@]}
expected_lines() {
  local f
  for f in "$@"; do e2e_tool_line "$f"; echo; done
}
# next_phase NAME: keeps the stand-in's log so far and starts an empty one.
next_phase() { mv "$E2E_TOOL_LOG" "$E2E_WORK/$1.log"; }
UNREADABLE=$(program_text kMessageUnreadable)
NO_TOOL=$(program_text kMessageNoTool)
NO_ITUNES=$(program_text kMessageNoITunes)
ALL_DONE=$(program_text kMessageAllDone)
TOOL_FAILED_ONCE="$(program_text kMessageToolFailedBefore)1$(program_text kMessageToolFailedAfter)"

e2e_start
e2e_wait_ready

# Crash and error code.
faults_press_start "$TOOL_FAILED_ONCE" "$UNREADABLE"
e2e_expect "files handed over around a crash" "$(e2e_tool_log)" \
  "$(expected_lines "${E2E_DEVICE_ORDER[@]}")"
crashed=$( (diff <(e2e_tool_log) <(iconv -f cp932 -t utf-8 "$LIBINSERT_DONE_LOG" | tr -d '\r') ||
  true) | sed -n 's/^< //p')
e2e_expect "the start that crashed" "$crashed" "$(e2e_tool_line 'Music/F02/c.aac')"
faults_press_start "$ALL_DONE"
e2e_expect "tool starts after everything was done" "$(e2e_tool_log_lines)" "$rows"
next_phase crash
rm "$E2E_PROGRAM/crash_on.txt"

# Missing tool, then put back.
e2e_refresh
mv "$E2E_PROGRAM/libinsert.exe" "$E2E_WORK/libinsert.exe"
faults_press_start "$NO_TOOL"
e2e_expect "tool starts without a tool" "$(e2e_tool_log_lines)" 0
mv "$E2E_WORK/libinsert.exe" "$E2E_PROGRAM/libinsert.exe"
faults_press_start "$UNREADABLE"  # row 5 still ends with an error code
e2e_expect "files handed over once the tool is back" "$(e2e_tool_log)" \
  "$(expected_lines "${E2E_DEVICE_ORDER[@]}")"
next_phase missing

# No iTunes at row 8, then iTunes back.
e2e_refresh
printf 'e.mpg' >"$E2E_PROGRAM/itunes_down.txt"
faults_press_start "$NO_ITUNES" "$UNREADABLE"  # row 5 failed before
e2e_expect "files handed over before iTunes went" "$(e2e_tool_log)" \
  "$(expected_lines "${E2E_DEVICE_ORDER[@]:0:7}")"
e2e_expect "starts that found no iTunes" "$(tr -d '\r' <"$E2E_PROGRAM/itunes_down.log")" \
  "$(e2e_tool_line 'Video/e.mpg' | sed 's/^show=0|//')"
rm "$E2E_PROGRAM/itunes_down.txt"
faults_press_start
e2e_expect "files handed over in all" "$(e2e_tool_log)" \
  "$(expected_lines "${E2E_DEVICE_ORDER[@]}")"
faults_expect_each_once "$rows"

faults_close
e2e_log "passed"
