#!/usr/bin/env bash
# Ends every stand-in server (itunes_standin.exe) running in a Wine prefix, and waits until
# they are gone. Its library is saved after every change, so nothing is lost.
# Usage: stop.sh <prefix>
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <prefix>" >&2; exit 2; }
prefix=$(realpath "$1")

# The Linux processes of the prefix that run the stand-in.
standin_pids() {
  local dir
  for dir in /proc/[0-9]*; do
    { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" || continue
    { tr '\0' ' ' <"$dir/cmdline"; } 2>/dev/null | grep -qi 'itunes_standin\.exe' || continue
    echo "${dir#/proc/}"
  done
}

pids=$(standin_pids)
[ -n "$pids" ] || exit 0
# shellcheck disable=SC2086  # one pid a word
kill -KILL $pids 2>/dev/null || true
for _ in $(seq 1 200); do
  [ -n "$(standin_pids)" ] || exit 0
  sleep 0.05
done
echo "stop: the stand-in did not end: $(standin_pids)" >&2
exit 1
