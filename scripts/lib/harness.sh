# shellcheck shell=bash
# The harness of every scenario suite (tests/e2e, tests/faults, tests/visual, tests/chain), the
# demo and the benchmarks: the real Tunesafe.exe under Xvfb + Wine, driven by xdotool and read
# back by the probe (tools/probe). Every wait polls a condition against a deadline
# (tunesafe_wait_until); none sleeps a fixed time and hopes. Every failed check names the line
# of the script that made it.
#
# A test script is run as: <script> Tunesafe.exe <import tool> probe.exe <artifacts folder>
# [more...] and begins with `source .../scripts/lib/harness.sh; e2e_init "$@"` (or its suite's
# init, which calls e2e_init). The demo opens the harness itself (e2e_open).
set -euo pipefail

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../scripts/wine-env.sh
source "$e2e_root/scripts/wine-env.sh"
# shellcheck source=layout.sh
source "$e2e_root/scripts/lib/layout.sh"
# shellcheck source=texts.sh
source "$e2e_root/scripts/lib/texts.sh"

E2E_DEADLINE=${E2E_DEADLINE:-30}  # seconds any one condition may take
E2E_MAIN_PID=""
E2E_XVFB_PID=""
declare -A PROBE=()

# e2e_fail MESSAGE: ends the run, printing "file:line: FAIL: MESSAGE" for the line of the
# script that made the failed check (not of a library between), then what the program was doing.
e2e_fail() {
  echo "$(e2e_caller): FAIL: $*" >&2
  if [ -n "${E2E_WORK:-}" ] && [ -f "$E2E_WORK/trace.log" ]; then
    echo "--- program trace:" >&2
    grep 'Tunesafe:' "$E2E_WORK/trace.log" >&2 || true
  fi
  if [ -n "${E2E_TOOL_LOG:-}" ] && [ -f "$E2E_TOOL_LOG" ]; then
    echo "--- import tool starts:" >&2
    e2e_tool_log >&2
  fi
  # Where a stalled program stands: a message box waiting for an answer, a window thread that
  # no longer answers, or a program of the test (the import tool) still running, and for how long.
  if [ -n "${E2E_PROBE:-}" ] && [ -n "${E2E_MAIN_PID:-}" ] && kill -0 "$E2E_MAIN_PID" 2>/dev/null; then
    e2e_probe dialog || true
    echo "--- message box: ${PROBE[found]-?} ${PROBE[text]-}" >&2
    e2e_probe idle || true
    echo "--- main window answers within 5 s: ${PROBE[idle]-?}" >&2
  fi
  echo "--- Windows programs in the test prefix (pid, seconds running, command):" >&2
  e2e_prefix_programs >&2 || true
  exit 1
}

# e2e_caller: "file:line" of the innermost call made outside the harness's libraries
# (scripts/lib/*.sh and a suite's *_lib.sh): the check in the test script, the demo or the
# benchmark. The file is named from the project's root.
e2e_caller() {
  local i
  for ((i = 1; i < ${#BASH_SOURCE[@]}; i++)); do
    case ${BASH_SOURCE[i]} in */lib/*.sh | *_lib.sh) continue ;; esac
    echo "${BASH_SOURCE[i]#"$e2e_root"/}:${BASH_LINENO[i - 1]}"
    return
  done
  echo "${0#"$e2e_root"/}:?"
}

# The Windows programs running in this test's prefix, with how long each has run.
e2e_prefix_programs() {
  local dir pid command
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    command=$({ tr '\0' ' ' <"$dir/cmdline"; } 2>/dev/null | sed 's/ *$//')
    [[ $command == *.exe* ]] || continue
    echo "$pid $(ps -o etimes= -p "$pid" | tr -d ' ') $command"
  done
}

# The Windows programs of this test's prefix that run with address space randomization, which
# makes one to three Wine process starts in ten thousand fail (see scripts/wine-bin/wine).
e2e_randomized_programs() {
  local pid _ command personality
  while read -r pid _ command; do
    personality=$(cat "/proc/$pid/personality" 2>/dev/null) || continue  # ended meanwhile
    (((16#$personality & 16#0040000) != 0)) || echo "$command"
  done < <(e2e_prefix_programs)
}

e2e_log() { echo "e2e: $*"; }

# e2e_init TUNESAFE_EXE LIBINSERT_EXE PROBE_EXE ARTIFACTS: a test's harness, in a fresh work
# folder of its own.
e2e_init() {
  [ $# -ge 4 ] || { echo "usage: $0 Tunesafe.exe libinsert.exe probe.exe artifacts" >&2; exit 2; }
  E2E_TUNESAFE=$1 E2E_LIBINSERT=$2 E2E_PROBE=$3
  E2E_NAME=$(basename "$0" .sh)
  [ -f "$WINEPREFIX/.tunesafe-ready" ] || "$e2e_root/scripts/wine-prefix.sh" >/dev/null
  rm -rf "$TUNESAFE_CACHE/e2e/$E2E_NAME"
  e2e_open "$TUNESAFE_CACHE/e2e/$E2E_NAME" "$4" "${TUNESAFE_DISPLAY:-97}"
}

# e2e_open WORK ARTIFACTS DISPLAY: the program's trace in WORK, screenshots in ARTIFACTS, a
# virtual display on :DISPLAY (kept when one answers there), a warm Wine server, and the
# cleanup at exit (e2e_cleanup): the program, the server and the display end however the run
# ends.
e2e_open() {
  E2E_WORK=$1 E2E_ARTIFACTS=$2 E2E_DISPLAY=$3
  # The program's trace lines come out on stderr, and so does a Wine process that fails to start.
  export WINEDEBUG=${E2E_WINEDEBUG:--all,+debugstr,err+virtual}
  mkdir -p "$E2E_WORK" "$E2E_ARTIFACTS"
  trap e2e_cleanup EXIT
  tunesafe_start_display "$E2E_DISPLAY" || e2e_fail "no virtual display"
  E2E_XVFB_PID=$TUNESAFE_XVFB_PID
  # The test's own Wine server, which stays until e2e_cleanup. A server that a program started
  # (an earlier GoogleTest run's, or one that won the race against a server started in the
  # background) is not persistent: a moment after its last program ends it shuts the prefix's
  # desktop and services down, and a program starting just then loses them mid-start and ends
  # without a word. Such a server goes first (-k ends it, -w waits until its lock is free);
  # `wineserver -p` returns once its own server holds the lock. A warm server then makes every
  # probe cost a tenth of a second.
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  wineserver -p </dev/null >/dev/null 2>&1 || e2e_fail "no Wine server could be started for $WINEPREFIX"
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

# e2e_free_display N: the first display number from N on where no display answers: one that
# answers belongs to someone else (a test run, another demo), whose windows and pointer would
# take the presses.
e2e_free_display() {
  local n=$1
  while DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; do n=$((n + 1)); done
  echo "$n"
}

# Every step may fail (the program may be gone already) and must not stop the next one: the
# virtual display has to go in any case.
e2e_cleanup() {
  if [ -n "$E2E_MAIN_PID" ] && kill -0 "$E2E_MAIN_PID" 2>/dev/null; then
    kill -CONT "$E2E_MAIN_PID" 2>/dev/null || true  # a program a test held goes on to its end
    kill "$E2E_MAIN_PID" 2>/dev/null || true
  fi
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$E2E_XVFB_PID" ]; then tunesafe_stop_display "$E2E_DISPLAY"; fi
}

# e2e_wait_for DESCRIPTION COMMAND...: runs the command until it succeeds; fails the test
# with the description when the deadline passes first.
e2e_wait_for() {
  local what=$1
  shift
  tunesafe_wait_until "$E2E_DEADLINE" "$@" || e2e_fail "no $what within ${E2E_DEADLINE} s"
}

# e2e_wait_while_progressing DESCRIPTION PROGRESS COMMAND...: for a run of many files, whose
# length depends on the machine's load: waits until the command succeeds, and fails only when
# the number that PROGRESS prints (files handed over, calls logged) has not moved for
# E2E_DEADLINE seconds: a run that has stalled.
e2e_wait_while_progressing() {
  local what=$1 progress=$2
  shift 2
  E2E_PROGRESS=$("$progress")
  until "$@" >/dev/null 2>&1; do
    tunesafe_wait_until "$E2E_DEADLINE" e2e_done_or_moved "$progress" "$@" ||
      e2e_fail "no $what: no progress for ${E2E_DEADLINE} s (at $E2E_PROGRESS)"
  done
}
# e2e_done_or_moved PROGRESS COMMAND...: true once the command succeeds or the number that
# PROGRESS prints differs from E2E_PROGRESS, which then takes it.
e2e_done_or_moved() {
  local progress=$1 now
  shift
  "$@" && return 0
  now=$("$progress")
  [ "$now" != "$E2E_PROGRESS" ] || return 1
  E2E_PROGRESS=$now
}

# A fresh program folder with Tunesafe.exe and the stand-in import tool beside it.
e2e_program_folder() {
  E2E_PROGRAM="$E2E_WORK/program"
  rm -rf "$E2E_PROGRAM"
  mkdir -p "$E2E_PROGRAM"
  cp "$E2E_TUNESAFE" "$E2E_PROGRAM/Tunesafe.exe"
  cp "$E2E_LIBINSERT" "$E2E_PROGRAM/libinsert.exe"
  E2E_TOOL_LOG="$E2E_PROGRAM/libinsert.log"  # the stand-in's default log
}

# The test drives: Q: removable, R: fixed, S: network. e2e_empty_drives leaves them without a
# device.
e2e_empty_drives() { tunesafe_empty_drives; }

# e2e_device FILE...: a device on Q: holding the files, given relative to iPod_Control.
e2e_device() {
  e2e_empty_drives
  local f
  mkdir -p "$TUNESAFE_DRIVES/q/iPod_Control"
  for f in "$@"; do
    mkdir -p "$(dirname "$TUNESAFE_DRIVES/q/iPod_Control/$f")"
    printf 'media' >"$TUNESAFE_DRIVES/q/iPod_Control/$f"
  done
}

# e2e_settings TEXT: the settings file beside the program, with CRLF lines as Windows keeps it.
e2e_settings() {
  printf '%s\n' "$1" | sed 's/$/\r/' >"$E2E_PROGRAM/Tunesafe.ini"
}

# e2e_park_pointer: puts the pointer in the screen's far corner, away from every control of
# both windows (their first places are at the top left), so that nothing is hovered.
e2e_park_pointer() {
  xdotool mousemove 1000 740
}

# e2e_start [ARG...]: starts Tunesafe.exe from its folder; its trace goes to trace.log.
e2e_start() {
  : >"$E2E_WORK/trace.log"
  e2e_park_pointer
  (cd "$E2E_PROGRAM" && exec wine Tunesafe.exe "$@" </dev/null >/dev/null 2>"$E2E_WORK/trace.log") &
  E2E_MAIN_PID=$!
}

e2e_trace_has() { grep -q "Tunesafe: $1" "$E2E_WORK/trace.log"; }
e2e_trace_count() { grep -c "Tunesafe: $1" "$E2E_WORK/trace.log" || true; }
# e2e_trace_count_above TEXT N: true once the trace has more than N lines of TEXT.
e2e_trace_count_above() { [ "$(e2e_trace_count "$1")" -gt "$2" ]; }
# e2e_runs_above N: true once more than N runs have ended; e2e_scans_above likewise scans.
e2e_runs_above() { e2e_trace_count_above "backup ended" "$1"; }
e2e_scans_above() { e2e_trace_count_above "scan ended" "$1"; }
e2e_scans_done() { e2e_trace_count "scan ended"; }

# e2e_refresh: presses 更新 and waits until that scan has ended and the window is idle.
e2e_refresh() {
  local before
  before=$(e2e_scans_done)
  e2e_click_main "${E2E_REFRESH_BUTTON[@]}"
  e2e_wait_for "end of the scan" e2e_scans_above "$before"
  e2e_wait_for "idle main window" e2e_probe_is idle idle 1
}

# Waits until the program has finished its first activation and its thread takes messages.
e2e_wait_ready() {
  e2e_wait_for "first activation" e2e_trace_has "first activation done"
  e2e_wait_for "idle main window" e2e_probe_is idle idle 1
}

# e2e_wait_exit: waits for the program to end; fails unless its exit code is 0.
e2e_wait_exit() {
  e2e_wait_for "program exit" e2e_not_running
  local code=0
  wait "$E2E_MAIN_PID" || code=$?
  E2E_MAIN_PID=""
  [ "$code" -eq 0 ] || e2e_fail "exit code $code, expected 0"
}
e2e_not_running() { ! kill -0 "$E2E_MAIN_PID" 2>/dev/null; }

# e2e_expect_rest_after_run: a run is over: no message box left open, the progress window
# hidden, the main window back.
e2e_expect_rest_after_run() {
  e2e_probe dialog
  e2e_expect "message box after the run" "${PROBE[found]}" 0
  e2e_probe progress
  e2e_expect "progress window after the run" "${PROBE[visible]}" 0
  e2e_probe main
  e2e_expect "main window after the run" "${PROBE[visible]}" 1
}

# e2e_probe WHAT: runs the probe and fills PROBE[key]=value (texts converted to UTF-8).
e2e_probe() {
  local out key value
  out=$(wine "$E2E_PROBE" "$@" </dev/null 2>/dev/null | iconv -f cp932 -t utf-8 | tr -d '\r')
  PROBE=()
  while IFS='=' read -r key value; do
    [ -n "$key" ] && PROBE[$key]=$value
  done <<<"$out"
}

# e2e_probe_is WHAT KEY VALUE: true when the probe reports KEY=VALUE.
e2e_probe_is() {
  e2e_probe "$1"
  [ "${PROBE[$2]-}" = "$3" ]
}

# e2e_expect_dialog TEXT [NEXT]: a message box of the program shows TEXT; it is dismissed, and
# either no box is left or the next one shows NEXT.
e2e_expect_dialog() {
  e2e_wait_for "message box" e2e_probe_is dialog found 1
  e2e_expect "box caption" "${PROBE[caption]}" "$(program_text kApplicationTitle)"
  e2e_expect "box text" "${PROBE[text]}" "$1"
  e2e_probe dismiss
  e2e_wait_for "message box gone" e2e_dialog_gone_or_reads "${2-}"
}
e2e_dialog_gone_or_reads() {
  e2e_probe dialog
  [ "${PROBE[found]-}" = 0 ] || { [ -n "$1" ] && [ "${PROBE[text]-}" = "$1" ]; }
}

# e2e_expect LABEL ACTUAL EXPECTED
e2e_expect() {
  [ "$2" = "$3" ] || e2e_fail "$1: got '$2', expected '$3'"
}

# e2e_click_main X Y: a click at a point of the main window, in window coordinates. The pointer
# comes in two steps, since Wine reports no motion over a bare background.
e2e_click_main() {
  e2e_main_place
  e2e_click_at $((E2E_LEFT + $1)) $((E2E_TOP + $2))
}

# e2e_main_place: E2E_LEFT and E2E_TOP, the main window's place on the screen, from the probe;
# the demo, which has no probe, takes the place of the X window that shows its title.
e2e_main_place() {
  if [ -n "${E2E_PROBE:-}" ]; then
    e2e_probe main
    [ "${PROBE[found]-0}" = 1 ] || e2e_fail "no main window"
    E2E_LEFT=${PROBE[left]} E2E_TOP=${PROBE[top]}
    return
  fi
  local window X Y
  window=$(xdotool search --onlyvisible --name '^音★箱$' | head -n 1)
  [ -n "$window" ] || e2e_fail "no main window"
  eval "$(xdotool getwindowgeometry --shell "$window" | grep '^[XY]=')"
  E2E_LEFT=$X E2E_TOP=$Y
}

e2e_click_progress() {
  e2e_probe progress
  [ "${PROBE[visible]-0}" = 1 ] || e2e_fail "no progress window to click"
  e2e_click_at $((PROBE[left] + $1)) $((PROBE[top] + $2))
}

e2e_click_at() { e2e_point_at "$1" "$2" click 1; }

# e2e_point_at X Y [XDOTOOL-COMMAND...]: moves the pointer onto a screen point in two steps,
# since Wine reports no motion over a bare background, then runs the xdotool commands there.
e2e_point_at() {
  xdotool mousemove $(($1 + 1)) $(($2 + 1)) mousemove "$1" "$2" "${@:3}"
}

# e2e_screenshot NAME: the whole screen into the artifacts folder as NAME.png.
e2e_screenshot() { e2e_screenshot_to "$E2E_ARTIFACTS/$1.png"; }
# e2e_screenshot_to FILE [LEFT TOP WIDTH HEIGHT]: the whole screen, or that area of it, into FILE.
e2e_screenshot_to() {
  if [ $# -ge 5 ]; then
    import -window root -crop "$4x$5+$2+$3" +repage "$1"
  else
    import -window root "$1"
  fi
}

# e2e_pixels PNG [X Y W H]: the pixels of the image, or of that area of it, one a line as
# "x,y r,g,b" (x and y within the area): the harness's one reader of colours.
e2e_pixels() {
  local area=()
  [ $# -lt 5 ] || area=(-crop "$4x$5+$2+$3" +repage)
  convert "$1" "${area[@]}" -depth 8 txt:- |
    sed -nE 's/^([0-9]+),([0-9]+): \(([0-9]+),([0-9]+),([0-9]+).*/\1,\2 \3,\4,\5/p'
}

# e2e_colour_count PNG X Y W H R G B: how many pixels of the area have exactly that colour.
e2e_colour_count() {
  e2e_pixels "$1" "$2" "$3" "$4" "$5" | grep -c " $6,$7,$8\$" || true
}

# The device most tests use: music and movies, one file per pattern except two .mp3 files at
# different depths, Japanese names (ソ表 has a 0x5C trail byte), nested and hidden folders.
# E2E_DEVICE_ORDER is the order of the scan: pattern by pattern, shallow folders first.
E2E_DEVICE_ORDER=(
  'Music/F00/a1.mp3'
  'Music/F00/deep/.hidden/z1.mp3'
  'Music/F01/ソ表.m4a'
  'Music/F02/c.aac'
  'Music/F03/d.wav'
  'Video/v1.m4v'
  'Video/.private/映画.mp4'
  'Video/e.mpg'
  'Video/f.mov'
)
# shellcheck disable=SC2034  # read by the tests
E2E_DEVICE_MUSIC=5
e2e_standard_device() {
  e2e_device "${E2E_DEVICE_ORDER[@]}"
  # A file of another kind is never listed.
  printf 'text' >"$TUNESAFE_DRIVES/q/iPod_Control/Music/F00/notes.txt"
}

# e2e_start_ready standard|empty [ARG...]: the opening most scenarios share, after their suite's
# init: a fresh program folder, the standard device on Q: (standard) or no device on any drive
# (empty), and the program started with the ARGs, its first activation done and its window idle.
e2e_start_ready() {
  e2e_program_folder
  case ${1-} in
    standard) e2e_standard_device ;;
    empty) e2e_empty_drives ;;
    *) e2e_fail "e2e_start_ready: standard or empty, not '${1-}'" ;;
  esac
  e2e_start "${@:2}"
  e2e_wait_ready
}

# The stand-in's log line for one device file: hidden start, the path quoted whole.
e2e_tool_line() {
  local path=${1//\//\\}
  printf 'show=0|libinsert.exe "Q:\\iPod_Control\\%s"' "$path"
}

# The stand-in's log in UTF-8 without line ends.
e2e_tool_log() {
  if [ -f "$E2E_TOOL_LOG" ]; then iconv -f cp932 -t utf-8 "$E2E_TOOL_LOG" | tr -d '\r'; fi
}
e2e_tool_log_lines() { e2e_tool_log | grep -c . || true; }
e2e_tool_log_has_lines() { [ "$(e2e_tool_log_lines)" -ge "$1" ]; }

# Ends the stand-in tools (started with LIBINSERT_HANG=1) of this test's Wine prefix.
e2e_end_tools() {
  e2e_probe end-tools
  [ "${PROBE[ended]-0}" -ge 1 ] || e2e_fail "no import tool was running"
}

# Ends whatever tool runs now; true once the program has ended.
e2e_end_tools_until_exit() {
  e2e_not_running && return 0
  e2e_probe end-tools
  e2e_not_running
}
