#!/usr/bin/env bash
# The application's hint on the window buttons: it is not there just after the pointer came,
# shows after the pointer has rested (500 ms), 8 pixels higher than the platform's place
# just below the drawn hand pointer, sized for its text in the hint font, a red rounded window with a black
# outline and white text over a gray shadow; it goes by itself (2500 ms later). While one
# shows, the neighbouring button's hint shows at once.
# The "not yet" and "at once" checks read the hint's X window (xdotool, xwininfo) rather than
# the probe; each counts only when a reading finished within kQuick ms of the move, well
# inside the 500 ms pause. On a machine too slow for that it is skipped, and the log says so.
source "$(dirname "$0")/visual_lib.sh"
vis_init "$@"
kQuick=450

e2e_start_ready empty
vis_main_place
e2e_probe cursor
hand_reach=${PROBE[reach]}

# hint_size TEXT: the size "WxH" the hint window must have for TEXT.
hint_size() {
  e2e_probe hint-size "$1"
  echo "${PROBE[width]}x${PROBE[height]}"
}
close_size=$(hint_size "$(program_text kCloseHint)")
guide_size=$(hint_size "$(program_text kGuideHint)")
minimise_size=$(hint_size "$(program_text kMinimiseHint)")

# The hint's X window: found among the program's visible windows (the one that is not the
# main window), then read by its id. X_HINT is "WxH+X+Y" on the screen, or empty.
X_HINT_ID=""
x_hint() {
  local id info
  X_HINT=""
  if [ -z "$X_HINT_ID" ]; then
    for id in $(xdotool search --onlyvisible --pid "$E2E_MAIN_PID" 2>/dev/null); do
      info=$(xwininfo -id "$id" 2>/dev/null) || continue
      grep -q "Width: ${E2E_MAIN_FORM[2]}\$" <<<"$info" &&
        grep -q "Height: ${E2E_MAIN_FORM[3]}\$" <<<"$info" && continue
      X_HINT_ID=$id
      break
    done
    [ -n "$X_HINT_ID" ] || return 0
  fi
  info=$(xwininfo -id "$X_HINT_ID" 2>/dev/null) || return 0
  grep -q 'Map State: IsViewable' <<<"$info" || return 0
  X_HINT=$(awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                / Width:/ {w = $NF} / Height:/ {h = $NF} END {print w "x" h "+" x "+" y}' <<<"$info")
}
e2e_not_running_pid() { ! kill -0 "$1" 2>/dev/null; }
x_hint_shows() { x_hint && [ -n "$X_HINT" ]; }
x_hint_gone() { x_hint && [ -z "$X_HINT" ]; }
# expect_hint NAME X Y SIZE: the shown hint has SIZE and is placed for the pointer at (X,Y)
# of the window: below the drawn hand pointer, 8 pixels up.
expect_hint() {
  e2e_expect "$1 hint" "$X_HINT" \
    "$4+$((VIS_LEFT + $2))+$((VIS_TOP + $3 + hand_reach - 8))"
}

# A watcher in the prefix reads the hint's shape the moment it shows and how long it stays.
watch="$E2E_WORK/hint-watch.txt"
wine "$E2E_PROBE" hint-watch </dev/null >"$watch" 2>/dev/null &
watcher=$!
e2e_wait_for "hint watcher" grep -q watching=1 "$watch"
# watched KEY: a value the watcher printed.
watched() { tr -d '\r' <"$watch" | sed -n "s/^$1=//p"; }

# "×" (Button1): the pointer comes; the hint is not there yet, then shows.
before=$(vis_now_ms)
vis_point "${E2E_CLOSE_BUTTON[@]}"
x_hint
answered=$(($(vis_now_ms) - before))
if [ "$answered" -lt "$kQuick" ]; then
  e2e_expect "hint ${answered} ms after the pointer came" "$X_HINT" ""
  e2e_log "no hint yet ${answered} ms after the move"
else
  e2e_log "hint read $answered ms after the move: its pause not checked"
fi
e2e_wait_for "hint of \"×\"" x_hint_shows
shown=$(vis_now_ms)
e2e_log "hint of \"×\" seen $((shown - before)) ms after the move"
expect_hint "\"×\"" "${E2E_CLOSE_BUTTON[@]}" "$close_size"

# Its look: red fill, black outline, white text over a gray shadow; then its shape.
w=${close_size%x*} h=${close_size#*x}
read -r left top < <(sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$/\1 \2/' <<<"$X_HINT")
vis_grab "$left" "$top" "$w" "$h"
hint_shot=$VIS_SHOT
# The main window with the hint, which may reach beyond it.
vis_grab "$VIS_LEFT" "$VIS_TOP" \
  $((left + w - VIS_LEFT > E2E_MAIN_FORM[2] ? left + w - VIS_LEFT : E2E_MAIN_FORM[2])) \
  $((top + h - VIS_TOP > E2E_MAIN_FORM[3] ? top + h - VIS_TOP : E2E_MAIN_FORM[3]))
vis_save main-hint-close-button
e2e_wait_for "hint shape from the watcher" grep -q centre_in "$watch"
# The region is made one pixel wider and higher than the window, since a rounded region
# leaves out its last column and row: it covers the window exactly, corners cut.
e2e_expect "hint shape: window" "$(watched width)x$(watched height)" "$close_size"
e2e_expect "hint shape: region over the whole window" \
  "$(watched region_width)x$(watched region_height)" "$close_size"
e2e_expect "hint shape: rounded corner cut, centre kept" "$(watched corner_in)$(watched centre_in)" 01
VIS_SHOT=$hint_shot
vis_check_table "hint of \"×\"" <<TABLE
px    hint.outline.top      - $((w / 2)) 0                0,0,0
px    hint.outline.bottom   - $((w / 2)) $((h - 1))       0,0,0
px    hint.outline.left     - 0 $((h / 2))                0,0,0
px    hint.outline.right    - $((w - 1)) $((h / 2))       0,0,0
px    hint.fill.inside-top  - $((w / 2)) 1                255,0,0
px    hint.fill.left-blank  - 2 $((h / 2))                255,0,0
has   hint.fill             - 0 0 $w $h                   255,0,0         $((w * h / 3))
has   hint.text.white       - 0 0 $w $h                   255,255,255     30
has   hint.text.shadow      - 0 0 $w $h                   128,128,128     5
TABLE

# It goes by itself while the pointer stays.
e2e_wait_for "hint of \"×\" gone while the pointer stays" x_hint_gone
e2e_wait_for "the watcher's end" e2e_not_running_pid "$watcher"
e2e_log "hint of \"×\" stayed $(watched shown_ms) ms (seen by the watcher)"

# "?" (Button3), then its neighbour "_" (Button2) while the hint of "?" shows.
vis_point "${E2E_GUIDE_BUTTON[@]}"
e2e_wait_for "hint of \"?\"" x_hint_shows
expect_hint "\"?\"" "${E2E_GUIDE_BUTTON[@]}" "$guide_size"
before=$(vis_now_ms)
# From "?": one step is seen.
xdotool mousemove $((VIS_LEFT + E2E_MINIMISE_BUTTON[0])) $((VIS_TOP + E2E_MINIMISE_BUTTON[1]))
quick_readings=0
# minimise_hint_read: one reading of the hint, counted when quick; true once it is that of "_".
minimise_hint_read() {
  x_hint
  answered=$(($(vis_now_ms) - before))
  [ "$answered" -ge "$kQuick" ] || quick_readings=$((quick_readings + 1))
  [ "${X_HINT%%+*}" = "$minimise_size" ]
}
tunesafe_wait_until "$E2E_DEADLINE" minimise_hint_read ||
  e2e_fail "no hint of \"_\": last saw '$X_HINT'"
if [ "$answered" -ge "$kQuick" ] && [ "$quick_readings" -ge 2 ]; then
  e2e_fail "hint of \"_\" seen $answered ms after the move from \"?\", expected at once"
fi
e2e_log "hint of \"_\" seen $answered ms after the move from \"?\" ($quick_readings readings within $kQuick ms)"
expect_hint "\"_\"" "${E2E_MINIMISE_BUTTON[@]}" "$minimise_size"

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed"
