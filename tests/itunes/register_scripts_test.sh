#!/usr/bin/env bash
# register.sh and unregister.sh (tools/itunes_standin) as the demo uses them: after register.sh,
# libinsert.exe adds a file through the stand-in server, which COM starts and which keeps
# running; after unregister.sh the server is gone, and libinsert.exe finds no iTunes and ends
# with kToolExitNoITunes (core/tool_exit_codes.h; its libinsert.ini chooses iTunes: without it,
# no iTunes means the folder export). The old paths in tests/itunes forward to them.
# Their stop (stop.sh) ends the server alone: this script, which names the server among its
# arguments, and another process of the prefix that does so, live on.
# Usage: register_scripts_test.sh <libinsert.exe> <itunes_standin.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tools="$here/../../tools/itunes_standin"
libinsert=$1
exe=$2
source "$here/../../scripts/wine-env.sh"
[ -f "$WINEPREFIX/.tunesafe-ready" ] || "$here/../../scripts/wine-prefix.sh" >/dev/null

work="$TUNESAFE_DRIVES/r/itunes_script_test"
rm -rf "$work"
mkdir -p "$work/音楽" "$work/tool"
printf 'ID3 script test' >"$work/音楽/曲.mp3"
cp "$libinsert" "$work/tool/libinsert.exe"
printf '[Export]\r\nTarget=itunes\r\n' >"$work/tool/libinsert.ini"
libinsert="$work/tool/libinsert.exe"
trap '"$tools/unregister.sh" "$WINEPREFIX" >/dev/null; rm -rf "$work"' EXIT
export ITUNES_STANDIN_LIBRARY='R:\itunes_script_test\library'
export ITUNES_STANDIN_LOG='R:\itunes_script_test\standin.log'
export ITUNES_STANDIN_STATE='R:\itunes_script_test\state.json'

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# wine passes the UTF-8 argument on as UTF-16; libinsert.exe reads it back in Shift-JIS.
import_song() {
  local rc=0
  wine "$libinsert" 'R:\itunes_script_test\音楽\曲.mp3' || rc=$?
  echo "$rc"
}

standin_pids() { wine_program_pids "$WINEPREFIX" itunes_standin.exe; }

# A bystander of the prefix that names the server in its command line, as a bench script does.
bash -c 'while :; do sleep 1; done' bystander "$exe" &
bystander=$!
trap '"$tools/unregister.sh" "$WINEPREFIX" >/dev/null; kill "$bystander" 2>/dev/null || true; rm -rf "$work"' EXIT

"$here/register.sh" "$WINEPREFIX" "$exe"
rc=$(import_song)
[ "$rc" -eq 0 ] || fail "after register.sh: exit code $rc, expected 0"
cmp -s "$work/音楽/曲.mp3" "$work/library/音楽/曲.mp3" || fail "after register.sh: no copy in the library"
grep -qx 'unload	0' "$work/standin.log" || fail "after register.sh: objects left alive"
grep -q '^pid	' "$work/standin.log" || fail "after register.sh: the server did not log its start"
[ -n "$(standin_pids)" ] || fail "after register.sh: the server did not outlive its client"

"$here/unregister.sh" "$WINEPREFIX"
[ -z "$(standin_pids)" ] || fail "after unregister.sh: the server still runs"
kill -0 "$bystander" 2>/dev/null || fail "unregister.sh ended a process that only names the server"
rm -rf "$work/library" "$work/standin.log"
rc=$(import_song)
no_itunes=$(sed -n 's/^ *kToolExitNoITunes = \([0-9]*\),$/\1/p' "$here/../../core/tool_exit_codes.h")
[ -n "$no_itunes" ] || fail "kToolExitNoITunes not found in core/tool_exit_codes.h"
[ "$rc" -eq "$no_itunes" ] || fail "after unregister.sh: exit code $rc, expected $no_itunes"
[ ! -e "$work/standin.log" ] || fail "after unregister.sh: the stand-in was still loaded"
kill "$bystander"
echo "PASS: register.sh and unregister.sh"
