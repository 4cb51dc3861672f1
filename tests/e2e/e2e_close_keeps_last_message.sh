#!/usr/bin/env bash
# Closed while a run waits for the import tool (a WM_CLOSE to the hidden main window, as
# taskkill sends it), the program still shows the run's last message and waits for its answer
# before it ends: here every tool is ended from outside (no code of its own), so the run ends
# with the message that the tool failed on every file.
source "$(dirname "$0")/../../scripts/lib/harness.sh"
e2e_init "$@"
export LIBINSERT_HANG=1  # every tool stays until the test ends it, with exit code 1
e2e_start_ready standard

e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_wait_for "first tool" e2e_tool_log_has_lines 1
e2e_wait_for "main window hidden" e2e_probe_is main visible 0
e2e_probe close
e2e_expect "close of the main window" "${PROBE[posted]}" 1
e2e_wait_for "settings written" test -s "$E2E_PROGRAM/Tunesafe.ini"

# Every tool fails; the last one ends the run, whose message then waits for an answer.
fail_tools_until_dialog() {
  e2e_not_running && return 0
  e2e_probe_is dialog found 1 && return 0
  e2e_probe end-tools 1
  return 1
}
e2e_wait_for "the run's last message" fail_tools_until_dialog
e2e_not_running && e2e_fail "the program ended before its last message was answered"
e2e_probe dialog
e2e_expect "message" "${PROBE[text]}" \
  "$(program_text kMessageToolFailedBefore)${#E2E_DEVICE_ORDER[@]}$(program_text kMessageToolFailedAfter)"
e2e_expect "caption" "${PROBE[caption]}" "$(program_text kApplicationTitle)"
e2e_expect "tools started" "$(e2e_tool_log_lines)" "${#E2E_DEVICE_ORDER[@]}"
# The box stays until it is answered.
e2e_wait_for "idle program" e2e_probe_is idle idle 1
e2e_probe dialog
e2e_expect "message still shown" "${PROBE[found]}" 1
e2e_probe dismiss
e2e_wait_exit
e2e_log "passed"
