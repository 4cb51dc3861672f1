#!/usr/bin/env bash
# Removes what register.sh wrote: afterwards "iTunes.Application" is unknown in the prefix. A
# stand-in server still running in the prefix is ended (its library is saved after every
# change), so that no client reaches it any more.
# Usage: unregister.sh <prefix>
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <prefix>" >&2; exit 2; }
prefix=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/wine-env.sh"
export WINEPREFIX="$prefix"
source "$here/standin_clsid.sh"

classes='HKLM\Software\Classes'
wine reg delete "$classes\\iTunes.Application" /f </dev/null >/dev/null 2>&1 || true
wine reg delete "$classes\\CLSID\\$standin_clsid" /f </dev/null >/dev/null 2>&1 || true
"$here/stop.sh" "$prefix"
echo "unregister: iTunes.Application removed from $prefix"
