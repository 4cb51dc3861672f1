#!/usr/bin/env bash
# Start-up on a connected device: the main window's form, one scan with the default scope,
# the drive and count texts, the enabled start button, the progress window hidden at its
# first place; then a refresh scans again, and "×" ends the program with exit code 0.
source "$(dirname "$0")/../../scripts/lib/harness.sh"
e2e_init "$@"
e2e_start_ready standard

e2e_probe main
e2e_expect "window size" "${PROBE[width]}x${PROBE[height]}" "${E2E_MAIN_FORM[2]}x${E2E_MAIN_FORM[3]}"
e2e_expect "window place" "${PROBE[left]},${PROBE[top]}" "${E2E_MAIN_FORM[0]},${E2E_MAIN_FORM[1]}"
e2e_expect "title" "${PROBE[title]}" "$(program_text kApplicationTitle)"
e2e_expect "drive text" "${PROBE[edit1]}" "$(program_text kDriveTextPrefix)Q:"
e2e_expect "count text" "${PROBE[edit2]}" "${#E2E_DEVICE_ORDER[@]}$(program_text kFilesUnit)"
e2e_expect "scope" "${PROBE[radio1]}${PROBE[radio2]}${PROBE[radio3]}" "100"
e2e_expect "scans at start-up" "$(e2e_trace_count 'scan radios=100')" 1

# The scan showed the progress window once and closed it; its first place is centred over the
# main window, the left clamped at 0 (20 - 37, 20 + 120 for the layout's sizes).
e2e_probe progress
e2e_expect "progress window after the scan" "${PROBE[visible]}" 0
centred_left=$((E2E_MAIN_FORM[0] + (E2E_MAIN_FORM[2] - E2E_PROGRESS_FORM[2]) / 2))
centred_top=$((E2E_MAIN_FORM[1] + (E2E_MAIN_FORM[3] - E2E_PROGRESS_FORM[3]) / 2))
e2e_expect "progress window place" "${PROBE[left]},${PROBE[top]}" \
  "$((centred_left < 0 ? 0 : centred_left)),$((centred_top < 0 ? 0 : centred_top))"

# The start button is ready: white caption on red, no dark red left.
e2e_screenshot main-at-rest
shot="$E2E_ARTIFACTS/main-at-rest.png"
read -r -a button < <(layout_rect kMainButton10 "${E2E_MAIN_FORM[@]:0:2}")
white=$(e2e_colour_count "$shot" "${button[@]}" 255 255 255)
maroon=$(e2e_colour_count "$shot" "${button[@]}" 128 0 0)
[ "$white" -gt 50 ] || e2e_fail "start caption: $white white pixels"
e2e_expect "dark red caption pixels" "$maroon" 0
# The title strip is red and the body white.
left=${E2E_MAIN_FORM[0]} top=${E2E_MAIN_FORM[1]}
e2e_expect "title strip" "$(e2e_colour_count "$shot" $((left + E2E_TITLE_STRIP[0])) \
  $((top + E2E_TITLE_STRIP[1])) 1 1 255 0 0)" 1
e2e_expect "body" "$(e2e_colour_count "$shot" $((left + 3)) $((top + 180)) 1 1 255 255 255)" 1

e2e_click_main "${E2E_REFRESH_BUTTON[@]}"
e2e_wait_for "second scan" eval '[ "$(e2e_trace_count "scan ended")" -ge 2 ]'
e2e_expect "scans after refresh" "$(e2e_trace_count 'scan radios=100')" 2

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed"
