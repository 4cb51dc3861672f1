#!/usr/bin/env bash
# What a run makes of each way the import tool can end, all in one session of the program:
#   - a complete run ends with one playlists call, "libinsert.exe /playlists" and the scan root;
#   - the copy setting off (exit 104) and an add lost after iTunes took the file (exit 105) stop
#     the run with their messages, and the next start begins with the file that stopped it;
#   - "×" after a file that failed reports the failure, and a cancelled run makes no
#     playlists call;
#   - one file missing on a present device is marked and the run goes on; the device pulled
#     out while a file is in hand stops the run with the iPod message, and once the device is
#     back the next start begins with that file.
source "$(dirname "$0")/faults_lib.sh"
faults_init "$@"
faults_gate_folder
e2e_standard_device
export LIBINSERT_CHECK_FILE=1  # a file that is not there ends the stand-in with exit 102
PLAYLISTS_LOG="$E2E_PROGRAM/libinsert_playlists.log"
EXIT_ON="$E2E_PROGRAM/exit_on.txt" HOLD_ON="$E2E_PROGRAM/hold_on.txt"
HOLD_LOG="$E2E_PROGRAM/hold_on.log"
rows=${#E2E_DEVICE_ORDER[@]}

COPY_OFF=$(program_text kMessageCopySettingOff)
LOST_DURING_ADD=$(program_text kMessageLostDuringAdd)
UNREADABLE=$(program_text kMessageUnreadable)
DEVICE_GONE=$(program_text kMessageDeviceGone)

# The stand-in's log lines for the rows FROM to TO (counted from 1) of the device.
rows_lines() {
  local i
  for ((i = $1; i <= $2; i++)); do e2e_tool_line "${E2E_DEVICE_ORDER[i - 1]}"; echo; done
}
playlists_calls() { if [ -f "$PLAYLISTS_LOG" ]; then grep -c . "$PLAYLISTS_LOG"; else echo 0; fi; }
held() { [ -s "$HOLD_LOG" ]; }
# next_phase NAME: keeps the stand-in's log so far and starts an empty one.
next_phase() { mv "$E2E_TOOL_LOG" "$E2E_WORK/$1.log"; }

e2e_start
e2e_wait_ready

# A complete run, then the playlists call.
faults_press_start
e2e_expect "files handed over" "$(e2e_tool_log)" "$(rows_lines 1 "$rows")"
e2e_expect "playlists call" "$(tr -d '\r' <"$PLAYLISTS_LOG")" \
  'show=0|libinsert.exe /playlists "Q:\iPod_Control"'
next_phase complete

# Copy setting off at row 4, then the add lost at row 8, then all well.
e2e_refresh
printf '104 c.aac' >"$EXIT_ON"
faults_press_start "$COPY_OFF"
e2e_expect "files before the copy setting stopped the run" "$(e2e_tool_log)" "$(rows_lines 1 3)"
e2e_expect "the start that stopped it" "$(tr -d '\r' <"$E2E_PROGRAM/exit_on.log")" \
  "$(e2e_tool_line 'Music/F02/c.aac' | sed 's/^show=0|//')"
printf '105 e.mpg' >"$EXIT_ON"
faults_press_start "$LOST_DURING_ADD"
e2e_expect "files before the add was lost (the kept row first)" "$(e2e_tool_log)" \
  "$(rows_lines 1 7)"
rm "$EXIT_ON"
e2e_expect "playlists calls after stopped runs" "$(playlists_calls)" 1
faults_press_start
e2e_expect "files handed over in all" "$(e2e_tool_log)" "$(rows_lines 1 "$rows")"
faults_expect_each_once "$rows"
e2e_expect "playlists calls after the run that reached the last row" "$(playlists_calls)" 2
next_phase stopped

# Row 1 fails, "×" while row 2 is in hand: the failure is reported, no playlists call.
e2e_refresh
printf '101 a1.mp3' >"$EXIT_ON"
printf 'z1.mp3' >"$HOLD_ON"
runs=$(e2e_trace_count "backup ended")
e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_wait_for "row 2 in hand" held
e2e_click_progress "${E2E_PROGRESS_CLOSE[@]}"
e2e_wait_for "the close button handled" faults_cancel_taken
rm "$HOLD_ON"
e2e_expect_dialog "$UNREADABLE"
faults_wait_run_end "$runs"
e2e_expect "files of the cancelled run" "$(e2e_tool_log)" "$(rows_lines 2 2)"
e2e_expect "playlists calls after a cancel" "$(playlists_calls)" 2
rm "$EXIT_ON" "$HOLD_LOG"
faults_press_start
e2e_expect "files after the cancel" "$(e2e_tool_log)" "$(rows_lines 2 "$rows")"
e2e_expect "playlists calls after the resumed run" "$(playlists_calls)" 3
next_phase cancelled

# Row 2's file is gone from a present device; the device is pulled out while row 6 is in hand.
e2e_refresh
rm "$TUNESAFE_DRIVES/q/iPod_Control/${E2E_DEVICE_ORDER[1]}"
printf 'v1.m4v' >"$HOLD_ON"
runs=$(e2e_trace_count "backup ended")
e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_wait_for "row 6 in hand" held
gone="$TUNESAFE_DRIVES/q.gone"
rm -rf "$gone"
mv "$TUNESAFE_DRIVES/q" "$gone"
rm "$HOLD_ON"
e2e_expect_dialog "$DEVICE_GONE" "$UNREADABLE"
e2e_expect_dialog "$UNREADABLE"  # row 2
faults_wait_run_end "$runs"
e2e_expect "files until the device went" "$(e2e_tool_log)" "$(rows_lines 1 6)"
e2e_expect "playlists calls after the device went" "$(playlists_calls)" 3
mv "$gone" "$TUNESAFE_DRIVES/q"
faults_press_start
e2e_expect "files once the device is back" "$(e2e_tool_log)" \
  "$(rows_lines 1 6; rows_lines 6 "$rows")"
e2e_expect "playlists calls after the device came back" "$(playlists_calls)" 4

faults_close
e2e_log "passed"
