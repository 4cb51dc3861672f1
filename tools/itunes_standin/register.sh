#!/usr/bin/env bash
# Registers the stand-in iTunes in a Wine prefix as the automation server of the ProgID
# "iTunes.Application": a local server, as iTunes.exe is, which COM starts with "-Embedding"
# for the first client and which then serves every client until Quit() or the end of the
# prefix's programs (wineserver -k, or unregister.sh).
# Usage: register.sh <prefix> <path of itunes_standin.exe>
# The stand-in's behaviour is set by ITUNES_STANDIN_* variables (standin_config.h) in the
# environment of the client that starts it.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <prefix> <itunes_standin.exe>" >&2; exit 2; }
prefix=$(realpath "$1")
exe=$(realpath "$2")
[ -f "$exe" ] || { echo "register: no such file: $exe" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/wine-env.sh"
export WINEPREFIX="$prefix"
source "$here/standin_clsid.sh"

exe_windows=$(win_path "$exe")
classes='HKLM\Software\Classes'
# reg add KEY ARGUMENTS...: a failure ends the registration with reg's own words and Wine's
# errors, which the caller shows.
reg_add() {
  local out
  out=$(WINEDEBUG=-all,err+all wine reg add "$@" /f </dev/null 2>&1) ||
    { echo "register: reg add $1 failed (exit $?): $out" >&2; exit 1; }
}
# An in-process registration of an older stand-in would be preferred by COM: it goes first.
wine reg delete "$classes\\CLSID\\$standin_clsid\\InprocServer32" /f </dev/null >/dev/null 2>&1 || true
reg_add "$classes\\iTunes.Application" /ve /d "iTunes stand-in"
reg_add "$classes\\iTunes.Application\\CLSID" /ve /d "$standin_clsid"
reg_add "$classes\\CLSID\\$standin_clsid" /ve /d "iTunes stand-in"
reg_add "$classes\\CLSID\\$standin_clsid\\ProgID" /ve /d "iTunes.Application"
reg_add "$classes\\CLSID\\$standin_clsid\\LocalServer32" /ve /d "\"$exe_windows\""
echo "register: iTunes.Application -> $exe_windows in $prefix"
