#!/usr/bin/env bash
# The buttons under the pointer, read from screenshots:
#  - a window button ("?"): the caption turns red, the fill fades from light red to white and
#    stays white under the pointer, the border turns black; after the leave the caption is no
#    longer red and the fill fades back to light red with a white caption;
#  - the refresh button: blue fill, black 1-pixel border, yellow caption; back to red, gray
#    and white after the leave;
#  - the link: the caption turns blue, never a border; dark again after the leave;
#  - the enabled start button: like the refresh button, with a 2-pixel border;
#  - the disabled start button (no device): nothing changes under the pointer, its hint shows,
#    leaving keeps the dark red caption, and a click starts nothing.
source "$(dirname "$0")/visual_lib.sh"
vis_init "$@"

# Leaves whatever is hovered for the title strip, the window's own surface.
leave() { vis_point "${E2E_TITLE_STRIP[@]}"; }

e2e_start_ready standard
vis_main_place

# "?" (Button3): the caption area inside its border, a point of its fill.
read -r -a guide < <(layout_inset kMainButton3 1)
read -r -a guide_fill < <(layout_at kMainButton3 2 2)
vis_point "${E2E_GUIDE_BUTTON[@]}"
vis_wait_main "red caption on \"?\" under the pointer" vis_area_has "${guide[@]}" 255,0,0
vis_wait_main "white fill of \"?\" under the pointer" vis_pixel_is "${guide_fill[@]}" 255,255,255
vis_save main-hover-window-button
vis_check_table "\"?\" under the pointer" <<'TABLE'
has   Button3.caption.red           kMainButton3           1    1   18   18 255,0,0      4
px    Button3.fill.white            kMainButton3           2    2           255,255,255
px    Button3.fill.white.bottom     kMainButton3          17   17           255,255,255
px    Button3.border.black          kMainButton3           0   10           0,0,0
px    Button2.still.light-red       kMainButton2           2    2           255,60,60
px    Button4.still.light-red       kMainButton4           2    2           255,60,60
TABLE
leave
# Small screenshots of "?" alone, to see the caption change soon after the leave.
guide_caption_not_red() {
  local button
  read -r -a button < <(layout_rect kMainButton3)
  vis_grab $((VIS_LEFT + button[0])) $((VIS_TOP + button[1])) "${button[2]}" "${button[3]}"
  vis_area_lacks 1 1 $((button[2] - 2)) $((button[3] - 2)) 255,0,0
}
e2e_wait_for "caption of \"?\" no longer red after the leave" guide_caption_not_red
e2e_log "fill of \"?\" when its caption stopped being red: $(vis_pixel 2 2)"
vis_wait_main "light red fill of \"?\" after the leave" vis_pixel_is "${guide_fill[@]}" 255,60,60
vis_check_table "\"?\" after the leave" <<'TABLE'
has   Button3.caption.white         kMainButton3           1    1   18   18 255,255,255  4
lacks Button3.caption.not-red       kMainButton3           1    1   18   18 255,0,0
px    Button3.fill.light-red        kMainButton3          17   17           255,60,60
TABLE

# The refresh button (Button12), read at a point of its fill.
read -r -a refresh_fill < <(layout_at kMainButton12 2 2)
vis_point "${E2E_REFRESH_BUTTON[@]}"
vis_wait_main "blue refresh button under the pointer" vis_pixel_is "${refresh_fill[@]}" 0,0,255
vis_save main-hover-refresh
vis_check_table "refresh button under the pointer" <<'TABLE'
px    Button12.border.black.left    kMainButton12          0    4           0,0,0
px    Button12.border.black.right   kMainButton12         39    4           0,0,0
px    Button12.border.black.top     kMainButton12         14    0           0,0,0
px    Button12.border.black.bottom  kMainButton12         14   19           0,0,0
px    Button12.fill.blue.1px-in     kMainButton12          1    4           0,0,255
has   Button12.caption.yellow       kMainButton12          1    1   38   18 255,255,0    20
lacks Button12.caption.not-white    kMainButton12          1    1   38   18 255,255,255
TABLE
leave
vis_wait_main "red refresh button after the leave" vis_pixel_is "${refresh_fill[@]}" 255,0,0
vis_check_table "refresh button after the leave" <<'TABLE'
px    Button12.border.gray          kMainButton12          0    4           128,128,128
px    Button12.border.gray.top      kMainButton12         14    0           128,128,128
has   Button12.caption.white        kMainButton12          1    1   38   18 255,255,255  20
lacks Button12.caption.not-yellow   kMainButton12          1    1   38   18 255,255,0
TABLE

# The link (Button13).
read -r -a link < <(layout_rect kMainButton13)
read -r -a link_centre < <(layout_centre kMainButton13)
vis_point "${link_centre[@]}"
vis_wait_main "blue link under the pointer" vis_area_has "${link[@]}" 0,0,255
vis_save main-hover-link
vis_check_table "link under the pointer" <<'TABLE'
has   Button13.caption.blue         kMainButton13          0    0   66   12 0,0,255      60
lacks Button13.caption.not-dark     kMainButton13          0    0   66   12 70,70,70
lacks Button13.no-black-border      kMainButton13          0    0   66   12 0,0,0
lacks Button13.no-gray-border       kMainButton13          0    0   66   12 128,128,128
px    Button13.corner.white         kMainButton13          0    0           255,255,255
px    Button13.corner.white.bottom  kMainButton13         65   11           255,255,255
TABLE
leave
vis_wait_main "dark link after the leave" vis_area_lacks "${link[@]}" 0,0,255
vis_check_table "link after the leave" <<'TABLE'
has   Button13.caption.dark         kMainButton13          0    0   66   12 70,70,70     60
lacks Button13.no-gray-border       kMainButton13          0    0   66   12 128,128,128
TABLE

# The enabled start button (Button10, the device is there): blue fill, black 2-pixel border,
# yellow caption under the pointer; red, gray and white after the leave. The pointer rests near
# the button's lower edge: its hint, which shows 500 ms later below the pointer with its white
# text, then falls below the probed area, however late the screenshot comes.
read -r -a start_fill < <(layout_at kMainButton10 2 20)
read -r -a start_low < <(layout_at kMainButton10 208 30)
vis_point "${start_low[@]}"
vis_wait_main "blue start button under the pointer" vis_pixel_is "${start_fill[@]}" 0,0,255
vis_save main-hover-start
vis_check_table "enabled start button under the pointer" <<'TABLE'
px    Button10.border.black         kMainButton10          0   20           0,0,0
px    Button10.border.black.inner   kMainButton10          1   20           0,0,0
px    Button10.border.black.top     kMainButton10         58    1           0,0,0
px    Button10.border.black.bottom  kMainButton10         58   38           0,0,0
px    Button10.fill.blue.top        kMainButton10         58    2           0,0,255
has   Button10.caption.yellow       kMainButton10          2    2  236   36 255,255,0    100
lacks Button10.caption.not-white    kMainButton10          2    2  236   36 255,255,255
TABLE
leave
vis_wait_main "red start button after the leave" vis_pixel_is "${start_fill[@]}" 255,0,0
vis_check_table "enabled start button after the leave" <<'TABLE'
px    Button10.border.gray          kMainButton10          0   20           128,128,128
px    Button10.border.gray.inner    kMainButton10          1   20           128,128,128
has   Button10.caption.white        kMainButton10          2    2  236   36 255,255,255  100
lacks Button10.caption.not-yellow   kMainButton10          2    2  236   36 255,255,0
TABLE

# The device goes: the start button is disabled with its dark red caption.
e2e_empty_drives
scans=$(e2e_trace_count "scan ended")
e2e_click_main "${E2E_REFRESH_BUTTON[@]}"
e2e_wait_for "scan without a device" e2e_trace_count_above "scan ended" "$scans"
e2e_wait_for "no device in C0_01" e2e_probe_is main edit1 "$(program_text kNotConnected)"
leave
vis_wait_main "refresh button at rest" vis_pixel_is "${refresh_fill[@]}" 255,0,0
start_at_rest() {
  vis_check_table "$1" <<'TABLE'
px    Button10.fill.red             kMainButton10          2   20           255,0,0
px    Button10.fill.red.top         kMainButton10         58    2           255,0,0
px    Button10.border.gray          kMainButton10          0   20           128,128,128
px    Button10.border.gray.top      kMainButton10         58    0           128,128,128
has   Button10.caption.dark-red     kMainButton10          2    2  236   36 128,0,0      100
lacks Button10.caption.not-yellow   kMainButton10          2    2  236   36 255,255,0
lacks Button10.caption.not-white    kMainButton10          2    2  236   36 255,255,255
lacks Button10.fill.not-blue        kMainButton10          2    2  236   36 0,0,255
TABLE
}
# The pointer rests on the disabled start button, near its lower edge so that the hint falls
# below it, until the hint shows: by then the window has seen the pointer there.
read -r -a start_low < <(layout_at kMainButton10 120 36)
vis_point "${start_low[@]}"
e2e_wait_for "hint of the disabled start button" e2e_probe_is hint visible 1
hint_width=${PROBE[width]}
e2e_probe hint-size "$(program_text kStartHint)"
e2e_expect "hint size of the start button" "$hint_width" "${PROBE[width]}"
vis_grab_main
vis_save main-hover-disabled-start
start_at_rest "disabled start button under the pointer"
xdotool click 1
leave
e2e_wait_for "hint gone after leaving the start button" e2e_probe_is hint visible 0
vis_grab_main
start_at_rest "disabled start button after the click and the leave"
# A refresh after the click: its scan proves the click was handled first.
scans=$(e2e_trace_count "scan ended")
e2e_click_main "${E2E_REFRESH_BUTTON[@]}"
e2e_wait_for "scan after the click" e2e_trace_count_above "scan ended" "$scans"
e2e_expect "backup runs after a click on the disabled start button" \
  "$(e2e_trace_count "backup")" 0
e2e_expect "tools started" "$(e2e_tool_log_lines)" 0

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed"
