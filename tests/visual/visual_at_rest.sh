#!/usr/bin/env bash
# The main window at rest, probed pixel by pixel against its layout (main_window_at_rest.table),
# and the start button's caption in its states: dark red while the first scan runs, white
# after a scan that found the device (also one that found no files), dark red once a scan
# found no device.
source "$(dirname "$0")/visual_lib.sh"
vis_init "$@"
table="$(dirname "$0")/main_window_at_rest.table"

# The start button's caption area, inside its 2-pixel border.
read -r -a caption < <(layout_inset kMainButton10 2)
start_caption_is_white() {
  [ "$(vis_count "${caption[@]}" 255,255,255)" -ge 100 ] &&
    vis_area_lacks "${caption[@]}" 128,0,0
}
start_caption_is_dark_red() {
  [ "$(vis_count "${caption[@]}" 128,0,0)" -ge 100 ] &&
    vis_area_lacks "${caption[@]}" 255,255,255
}
# The count field C0_02, inside its sunken border: empty, or some dark text.
read -r -a count_field < <(layout_inset kMainC0_02 2)
read -r -a refresh_fill < <(layout_at kMainButton12 2 2)

# Refresh with the pointer, then park it away and wait for the button to be red again.
refresh() {
  local scans
  scans=$(e2e_trace_count "scan ended")
  e2e_click_main "${E2E_REFRESH_BUTTON[@]}"
  e2e_wait_for "scan after refresh" e2e_trace_count_above "scan ended" "$scans"
  e2e_park_pointer
  vis_wait_main "refresh button back at rest" vis_pixel_is "${refresh_fill[@]}" 255,0,0
}

# A device of 60,000 music files: the first scan lasts long enough to be seen. The settings
# put the window where the screenshots look from its first showing on.
e2e_program_folder
e2e_settings "[SET]
M_LEFT=20
M_TOP=20"
VIS_LEFT=20 VIS_TOP=20
e2e_device
for folder in $(seq 1 60); do
  mkdir -p "$TUNESAFE_DRIVES/q/iPod_Control/Music/F$folder"
  (cd "$TUNESAFE_DRIVES/q/iPod_Control/Music/F$folder" && touch s{1..1000}.mp3)
done
e2e_start
# The progress window lies over the main window while the scan runs, centred: its black top
# edge crosses the main window (y = 120), cream below it. A screenshot of the drawn main window
# (its red title strip) that shows it was taken during the scan.
progress_edge=$(((E2E_MAIN_FORM[3] - E2E_PROGRESS_FORM[3]) / 2))
progress_shown() {
  vis_grab_main
  vis_pixel_is "${E2E_TITLE_STRIP[@]}" 255,0,0 && vis_pixel_is 100 "$progress_edge" 0,0,0 &&
    vis_pixel_is 200 "$progress_edge" 0,0,0 && vis_pixel_is 100 $((progress_edge + 1)) 255,255,230
}
# The scan handles no messages and on a quick machine ends in a second or two: the program is
# held (SIGSTOP) while each screenshot is taken, so the scan cannot end between a look and the
# check of what it showed. The X server keeps what the program drew while it is held.
# A look that comes too late (the scan has ended) ends the wait as well, to fail at once.
e2e_wait_for "start of the first scan" e2e_trace_has "scan radios"
held=0
held_look_or_scan_over() {
  kill -STOP "$E2E_MAIN_PID"
  progress_shown && { held=1; return 0; }
  kill -CONT "$E2E_MAIN_PID"
  e2e_trace_has "scan ended"
}
e2e_wait_for "progress window over the main window" held_look_or_scan_over
[ "$held" = 1 ] || e2e_fail "the first scan ended before the window was read"
if ! start_caption_is_dark_red; then
  kill -CONT "$E2E_MAIN_PID"
  e2e_fail "start button during the first scan: caption not dark red ($VIS_SHOT)"
fi
vis_save main-during-first-scan
kill -CONT "$E2E_MAIN_PID"

e2e_wait_ready
vis_main_place
e2e_expect "main window place" "$VIS_LEFT,$VIS_TOP" 20,20
vis_wait_main "white start caption after the first scan" start_caption_is_white
vis_save main-at-rest-ready
vis_check_table "at rest, ready" "$table"
vis_area_has "${count_field[@]}" 70,70,70 || e2e_fail "C0_02 shows no count after the scan"

# A device without files: still ready.
e2e_device
refresh
e2e_probe main
e2e_expect "C0_02 for a device without files" "${PROBE[edit2]}" "0$(program_text kFilesUnit)"
vis_grab_main
start_caption_is_white || e2e_fail "start button for a device without files: caption not white ($VIS_SHOT)"

# The device goes: the caption is dark red again, C0_02 is emptied.
e2e_empty_drives
refresh
e2e_probe main
e2e_expect "C0_01 with no device" "${PROBE[edit1]}" "$(program_text kNotConnected)"
vis_wait_main "dark red start caption after the device went" start_caption_is_dark_red
vis_save main-at-rest-no-device
vis_check_table "at rest, no device" "$table"
vis_area_lacks "${count_field[@]}" 70,70,70 || e2e_fail "C0_02 not empty with no device ($VIS_SHOT)"

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed"
