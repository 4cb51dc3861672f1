#!/usr/bin/env bash
# While a run waits for the import tool, the main window is hidden and the progress window is
# a tool window; the program keeps its taskbar button all the same, in a window of no size
# titled with the application title. Closing the program from that button writes the settings
# at once, the run goes on to its last file, and the program ends, with exit code 0, when the
# run has returned.
source "$(dirname "$0")/../../scripts/lib/harness.sh"
e2e_init "$@"
export LIBINSERT_HANG=1
e2e_start_ready standard
e2e_probe taskbar
e2e_expect "taskbar buttons before the run" "${PROBE[count]}" 1
e2e_expect "taskbar button before the run" "${PROBE[class]}" TMainForm1

e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_wait_for "first tool" e2e_tool_log_has_lines 1
e2e_wait_for "main window hidden" e2e_probe_is main visible 0
e2e_probe taskbar
e2e_expect "taskbar buttons during the run" "${PROBE[count]}" 1
e2e_expect "taskbar button during the run" \
  "${PROBE[class]}|${PROBE[title]}|${PROBE[width]}x${PROBE[height]}" "TApplication|$(program_text kApplicationTitle)|0x0"

e2e_probe taskbar-close
e2e_expect "close through the taskbar button" "${PROBE[posted]}" 1
expected="[SET]
M_LEFT=20
M_TOP=20
[SET1]
C0_R1=1
C0_R2=0
C0_R3=0"
settings_written() { [ "$(tr -d '\r' <"$E2E_PROGRAM/Tunesafe.ini")" = "$expected" ]; }
# The keys are written one at a time: wait for the whole file.
e2e_wait_for "settings written" settings_written
kill -0 "$E2E_MAIN_PID" 2>/dev/null || e2e_fail "the program ended before the run"
e2e_probe progress
e2e_expect "progress window after the close" "${PROBE[visible]}" 1

# The run goes on with every file; when it has returned, the program ends. Each tool is ended
# only once it has logged its file: one ended before that would never be seen.
for ((i = 1; i <= ${#E2E_DEVICE_ORDER[@]}; i++)); do
  e2e_wait_for "tool $i" e2e_tool_log_has_lines "$i"
  e2e_end_tools
done
e2e_wait_exit
e2e_expect "tools started" "$(e2e_tool_log_lines)" "${#E2E_DEVICE_ORDER[@]}"
e2e_log "passed"
