# shellcheck shell=bash
# Sourced by every script that runs Wine: the prefixes, the Japanese locale and a display.
# TUNESAFE_PREFIX picks the prefix (default: the test prefix); DISPLAY is kept when set.
tunesafe_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export TUNESAFE_CACHE="${TUNESAFE_CACHE:-$tunesafe_root/.cache}"
export TUNESAFE_TEMPLATE="$TUNESAFE_CACHE/prefix-template"
export TUNESAFE_PREFIX="${TUNESAFE_PREFIX:-$TUNESAFE_CACHE/test-prefix}"
# Test drives: folders whose drive letters exist in the test prefix.
export TUNESAFE_DRIVES="$TUNESAFE_CACHE/drives"
export WINEPREFIX="$TUNESAFE_PREFIX"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEARCH=win64
# `wine` is the project's wrapper, which turns off address space randomization (see there).
case ":$PATH:" in
  *":$tunesafe_root/scripts/wine-bin:"*) ;;
  *) export PATH="$tunesafe_root/scripts/wine-bin:$PATH" ;;
esac

# tunesafe_empty_drives: the test drives Q:, R: and S: without a device, as empty folders.
tunesafe_empty_drives() {
  local d
  for d in q r s; do
    rm -rf "${TUNESAFE_DRIVES:?}/$d"
    mkdir -p "$TUNESAFE_DRIVES/$d"
  done
}

# wine_program_pids PREFIX NAME: the Linux processes that run the Windows program NAME
# ("itunes_standin.exe", without regard to case) in the Wine prefix PREFIX. A Windows program's
# process is Wine's loader (its /proc exe is wine64 or wine, or their preloader), and Wine puts
# the program's Windows path first in its command line ("C:\windows\system32\rpcss.exe",
# "Z:\...\itunes_standin.exe"). A script or any other program that merely names NAME among its
# arguments, or lives in the prefix, is not one: a stop that went by a word in the command line
# ended the very script that asked for it.
wine_program_pids() {
  local prefix=$1 wanted=${2,,} dir exe program
  for dir in /proc/[0-9]*; do
    exe=$(readlink "$dir/exe" 2>/dev/null) || continue
    case ${exe##*/} in wine | wine64 | wine-preloader | wine64-preloader) ;; *) continue ;; esac
    { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" || continue
    program=$({ tr '\0' '\n' <"$dir/cmdline"; } 2>/dev/null | head -n 1)
    program=${program##*[\\/]}
    [ "${program,,}" = "$wanted" ] && echo "${dir#/proc/}"
  done
  return 0
}

# win_path PATH: the absolute Unix path as Wine's programs name it, on drive Z: (/a/b ->
# Z:\a\b).
win_path() { printf 'Z:%s' "${1//\//\\}"; }

# tunesafe_wait_until SECONDS COMMAND...: runs the command (output dropped) until it
# succeeds; false when SECONDS pass first. The one deadline poll of every script: the harness's
# waits (e2e_wait_for and the rest) are made of it. The command runs in the caller's shell, so
# it may set variables for the caller to read.
tunesafe_wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# tunesafe_start_display N: a virtual display on :N unless one answers there already; exports
# DISPLAY. The Xvfb started here keeps running after the caller ends; its process id is in
# TUNESAFE_XVFB_PID (empty when a display answered) and in the file
# $TUNESAFE_CACHE/xvfb-N.pid, for tunesafe_stop_display.
# shellcheck disable=SC2034  # TUNESAFE_XVFB_PID is read by the callers
tunesafe_start_display() {
  local n=$1 pid_file="$TUNESAFE_CACHE/xvfb-$1.pid"
  export DISPLAY=":$n"
  TUNESAFE_XVFB_PID=""
  if xdpyinfo >/dev/null 2>&1; then return 0; fi
  rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
  mkdir -p "$TUNESAFE_CACHE"
  (setsid Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    echo $! >"$pid_file")
  TUNESAFE_XVFB_PID=$(cat "$pid_file")
  tunesafe_wait_until 10 xdpyinfo || { echo "wine-env: Xvfb on :$n did not answer" >&2; return 1; }
}

# tunesafe_stop_display N: ends the Xvfb that tunesafe_start_display started on :N, by its
# process id, if it still runs.
tunesafe_stop_display() {
  local pid_file="$TUNESAFE_CACHE/xvfb-$1.pid" pid
  [ -f "$pid_file" ] || return 0
  pid=$(cat "$pid_file")
  rm -f "$pid_file"
  if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "^Xvfb :$1 "; then
    kill "$pid" 2>/dev/null || true
    # Waited for, so that the next test never meets a display that is still going away (its
    # lock file and socket are removed only as it ends).
    tunesafe_wait_until 10 eval "! kill -0 $pid" || echo "wine-env: Xvfb on :$1 did not end" >&2
  fi
}
