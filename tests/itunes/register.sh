#!/usr/bin/env bash
# Registers the stand-in iTunes in a Wine prefix as the automation server of the ProgID
# "iTunes.Application" (an in-process server), so libinsert.exe can be run without iTunes.
# Usage: register.sh <prefix> <path of itunes_standin.dll>
# The stand-in's behaviour is set by ITUNES_STANDIN_* variables (standin/standin_config.h).
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <prefix> <itunes_standin.dll>" >&2; exit 2; }
prefix=$(realpath "$1")
dll=$(realpath "$2")
[ -f "$dll" ] || { echo "register: no such file: $dll" >&2; exit 2; }
source "$(dirname "$0")/../../scripts/wine-env.sh"
export WINEPREFIX="$prefix"
source "$(dirname "$0")/standin_clsid.sh"

dll_windows="Z:${dll//\//\\}"
classes='HKLM\Software\Classes'
# reg add KEY ARGUMENTS...: a failure ends the registration with reg's own words and Wine's
# errors, which the caller shows.
reg_add() {
  local out
  out=$(WINEDEBUG=-all,err+all wine reg add "$@" /f </dev/null 2>&1) ||
    { echo "register: reg add $1 failed (exit $?): $out" >&2; exit 1; }
}
reg_add "$classes\\iTunes.Application" /ve /d "iTunes stand-in"
reg_add "$classes\\iTunes.Application\\CLSID" /ve /d "$standin_clsid"
reg_add "$classes\\CLSID\\$standin_clsid" /ve /d "iTunes stand-in"
reg_add "$classes\\CLSID\\$standin_clsid\\ProgID" /ve /d "iTunes.Application"
reg_add "$classes\\CLSID\\$standin_clsid\\InprocServer32" /ve /d "$dll_windows"
reg_add "$classes\\CLSID\\$standin_clsid\\InprocServer32" /v ThreadingModel /d Apartment
echo "register: iTunes.Application -> $dll_windows in $prefix"
