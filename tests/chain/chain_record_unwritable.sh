#!/usr/bin/env bash
# The tool's record folder (%LOCALAPPDATA%\Tunesafe) cannot be written: the tool adds nothing
# (else every run would add every file again), the run stops at the first row with a message
# naming the folder, and the row stays. Once the folder can be written again, pressing start
# hands that same first row over and every file comes in once.
source "$(dirname "$0")/chain_lib.sh"
CHAIN_RECORD_MESSAGE=$(program_text kMessageRecordNotWritten)
chain_init "$@"
e2e_empty_drives
base="$TUNESAFE_DRIVES/q/iPod_Control"
mkdir -p "$base/Music/F00"
printf 'one\n' >"$base/Music/F00/RW01.m4a"
printf 'two\n' >"$base/Music/F00/RW02.m4a"
record="$CHAIN_APPDATA/Tunesafe"
mkdir -p "$record"
release_record() { chattr -i "$record" 2>/dev/null || true; }
# The folder is let go however the scenario ends, and the scenario's own exit status kept.
trap 'status=$?; release_record; (exit "$status"); chain_cleanup' EXIT
# Immutable: even root cannot make a file in it.
chattr +i "$record" || e2e_fail "chattr +i is not available here"
chain_register
e2e_start
e2e_wait_ready

e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_expect_dialog "$CHAIN_RECORD_MESSAGE"
e2e_wait_for "end of the stopped run" e2e_runs_above 0
e2e_expect_rest_after_run
e2e_expect "files handed over" "$(chain_tool_start_count)" 1
e2e_expect "AddFile calls" "$(chain_standin_count AddFile)" 0
first=$(chain_tool_starts | head -n 1)

release_record
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 1 "run with the folder writable"
e2e_expect_rest_after_run
e2e_expect "the row kept" "$(chain_tool_starts | sed -n 2p)" "$first"
e2e_expect "tracks in the library" "$(chain_library_tracks | grep -c .)" 2
e2e_expect "AddFile calls" "$(chain_standin_count AddFile)" 2

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: stopped with the record folder's message, then every file once"
