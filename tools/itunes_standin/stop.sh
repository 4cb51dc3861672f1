#!/usr/bin/env bash
# Ends every stand-in server (itunes_standin.exe) running in a Wine prefix, and waits until
# they are gone. Its library is saved after every change, so nothing is lost. A server ended so
# cannot take back the registration of its class at Wine's COM service (rpcss.exe), which would
# hand the dead server to the next client: the service is ended too, and COM starts it again
# when it is next needed.
# Usage: stop.sh <prefix>
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <prefix>" >&2; exit 2; }
prefix=$(realpath "$1")
# shellcheck source=../../scripts/wine-env.sh
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-env.sh"

# program_pids NAME: the Linux processes of the prefix that run the Windows program NAME.
program_pids() {
  local dir
  for dir in /proc/[0-9]*; do
    { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" || continue
    { tr '\0' ' ' <"$dir/cmdline"; } 2>/dev/null | grep -qiF "$1" || continue
    echo "${dir#/proc/}"
  done
}

# end_program NAME: ends it and waits (10 s at most) until it is gone.
end_program() {
  local pids
  pids=$(program_pids "$1")
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086  # one pid a word
  kill -KILL $pids 2>/dev/null || true
  tunesafe_wait_until 10 program_gone "$1" && return 0
  echo "stop: $1 did not end: $(program_pids "$1")" >&2
  return 1
}
program_gone() { [ -z "$(program_pids "$1")" ]; }

[ -n "$(program_pids itunes_standin.exe)" ] || exit 0
end_program itunes_standin.exe
end_program rpcss.exe
