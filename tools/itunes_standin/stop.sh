#!/usr/bin/env bash
# Ends every stand-in server (itunes_standin.exe) running in a Wine prefix, and waits until
# they are gone. Its library is saved after every change, so nothing is lost. A server ended so
# cannot take back the registration of its class at Wine's COM service (rpcss.exe), which would
# hand the dead server to the next client: the service is ended too, and COM starts it again
# when it is next needed. Only the Windows programs themselves are ended (wine_program_pids),
# never a script or another process that names them in its command line.
# Usage: stop.sh <prefix>
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <prefix>" >&2; exit 2; }
prefix=$(realpath "$1")
# shellcheck source=../../scripts/wine-env.sh
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-env.sh"

# end_program NAME: ends it and waits (10 s at most) until it is gone.
end_program() {
  local pids
  pids=$(wine_program_pids "$prefix" "$1")
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086  # one pid a word
  kill -KILL $pids 2>/dev/null || true
  tunesafe_wait_until 10 program_gone "$1" && return 0
  echo "stop: $1 did not end: $(wine_program_pids "$prefix" "$1")" >&2
  return 1
}
program_gone() { [ -z "$(wine_program_pids "$prefix" "$1")" ]; }

[ -n "$(wine_program_pids "$prefix" itunes_standin.exe)" ] || exit 0
end_program itunes_standin.exe
end_program rpcss.exe
