# shellcheck shell=bash
# shellcheck disable=SC2034  # the constants are read by the scripts that source this file
# Helpers of the fault scenarios, on top of the harness (scripts/lib/harness.sh).
# A scenario is run as: <script> Tunesafe.exe libinsert.exe probe.exe <artifacts> tool_gate.exe
# and begins with `source faults_lib.sh; faults_init "$@"`.
# shellcheck source=../../scripts/lib/harness.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/lib/harness.sh"

faults_init() {
  [ $# -ge 5 ] || { echo "usage: $0 Tunesafe.exe libinsert.exe probe.exe artifacts" \
    "tool_gate.exe" >&2; exit 2; }
  FAULTS_GATE=$5
  e2e_init "$1" "$2" "$3" "$4"
}

# faults_gate_folder: a fresh program folder whose libinsert.exe is the switchable tool
# (tool_gate.exe), standing in front of the stand-in, whose log stays libinsert.log.
faults_gate_folder() {
  e2e_program_folder
  cp "$FAULTS_GATE" "$E2E_PROGRAM/libinsert.exe"
  cp "$E2E_LIBINSERT" "$E2E_PROGRAM/libinsert_standin.exe"
}

# faults_tree FOLDER FILES FOLDERS: a large device tree written straight from Python: FOLDERS
# folders under FOLDER/Music (two levels), FILES .mp3 files spread evenly over them.
faults_tree() {
  python3 - "$@" <<'EOF'
import os, sys
root, files, folders = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
paths = [os.path.join(root, "Music", "F%02d" % (i % 50), "D%05d" % i) for i in range(folders)]
for path in paths:
    os.makedirs(path, exist_ok=True)
for i in range(files):
    open(os.path.join(paths[i % folders], "t%06d.mp3" % i), "wb").close()
EOF
}

# The stand-in's log reduced to the quoted paths it was given, one a line, in start order.
faults_tool_paths() {
  e2e_tool_log | sed -E 's/^show=[^|]*\|libinsert\.exe "(.*)"$/\1/'
}

# faults_expect_each_once EXPECTED_COUNT: the stand-in was given exactly that many distinct
# paths and none twice.
faults_expect_each_once() {
  local total distinct dups
  total=$(faults_tool_paths | grep -c . || true)
  distinct=$(faults_tool_paths | sort -u | grep -c . || true)
  dups=$(faults_tool_paths | sort | uniq -d | head -n 3)
  [ -z "$dups" ] || e2e_fail "handed over more than once: $dups"
  e2e_expect "tool starts" "$total" "$1"
  e2e_expect "distinct paths" "$distinct" "$1"
}

# faults_count: the number of files the main window's count field shows ("<n> ファイル").
faults_count() {
  e2e_probe main
  local text=${PROBE[edit2]-} unit
  unit=$(program_text kFilesUnit)
  [[ $text =~ ^([0-9]+)"$unit"$ ]] || e2e_fail "count field reads '$text'"
  echo "${BASH_REMATCH[1]}"
}


# faults_close: closes the main window with its "×" and expects a clean end (exit code 0).
faults_close() {
  e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
  e2e_wait_exit
}

# The counter bars in the progress window (window coordinates): music, then movies.
read -r -a FAULTS_MUSIC_BAR < <(layout_rect kProgressProgressBar1)
read -r -a FAULTS_MOVIE_BAR < <(layout_rect kProgressProgressBar2)

# faults_shoot_counters NAME: shows the (hidden) progress window without activating it, waits
# until its counters are on the screen, crops the music bar and the movie bar into
# $E2E_WORK/music.png and movie.png, and hides the window again.
faults_shoot_counters() {
  e2e_probe show-progress
  [ "${PROBE[shown]-0}" = 1 ] || e2e_fail "no progress window to show"
  FAULTS_SHOT="$E2E_ARTIFACTS/$E2E_NAME-$1.png" FAULTS_LEFT=${PROBE[left]} FAULTS_TOP=${PROBE[top]}
  e2e_wait_for "counters on the screen" faults_counters_painted
  e2e_probe hide-progress
  [ "${PROBE[hidden]-0}" = 1 ] || e2e_fail "the progress window did not hide again"
}

faults_crop() {
  local bar=("${@:2}")
  convert "$FAULTS_SHOT" -crop \
    "${bar[2]}x${bar[3]}+$((FAULTS_LEFT + bar[0]))+$((FAULTS_TOP + bar[1]))" +repage "$1"
}

# Both bars show their white inner area (more than half of each is white).
faults_counters_painted() {
  e2e_screenshot_to "$FAULTS_SHOT"
  faults_crop "$E2E_WORK/music.png" "${FAULTS_MUSIC_BAR[@]}"
  faults_crop "$E2E_WORK/movie.png" "${FAULTS_MOVIE_BAR[@]}"
  local half=$((FAULTS_MUSIC_BAR[2] * FAULTS_MUSIC_BAR[3] / 2))
  [ "$(e2e_colour_count "$E2E_WORK/music.png" 0 0 1000 1000 255 255 255)" -gt "$half" ] &&
    [ "$(e2e_colour_count "$E2E_WORK/movie.png" 0 0 1000 1000 255 255 255)" -gt "$half" ]
}

# faults_counters_equal NAME: whether the music bar and the movie bar look the same pixel for
# pixel. With the movie counter at 0, nothing is filled in it, so that holds exactly when the
# music counter reads 0 as well.
faults_counters_equal() {
  faults_shoot_counters "$1"
  local differing
  differing=$(compare -metric AE "$E2E_WORK/music.png" "$E2E_WORK/movie.png" null: 2>&1 || true)
  [ "$differing" = 0 ]
}

# faults_press_start [TEXT...]: presses the start button, dismisses the message boxes the run
# shows on its way, which must read the TEXTs in order, and returns once that run has ended
# with the main window back and the progress window gone.
faults_press_start() {
  local before
  before=$(e2e_trace_count "backup ended")
  e2e_click_main "${E2E_START_BUTTON[@]}"
  while [ $# -gt 0 ]; do
    e2e_expect_dialog "$1" "${2-}"
    shift
  done
  faults_wait_run_end "$before"
}

# faults_wait_run_end RUNS: waits until more than RUNS runs have ended, then checks that no
# message box is left open and the windows are as after a run.
faults_wait_run_end() {
  e2e_wait_for "end of the run" e2e_runs_above "$1"
  e2e_expect_rest_after_run
}

# faults_cancel_taken: the progress window's "×" has been handled: while the file in hand is
# imported the window stays, saying that the run is stopping.
faults_cancel_taken() { e2e_probe_is progress status "$(program_text kStoppingStatus)"; }
