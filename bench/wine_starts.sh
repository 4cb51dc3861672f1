#!/usr/bin/env bash
# How often a start of the import tool fails under Wine, with address space randomization (as
# Wine runs by default here) and without it (as every script of this project runs Wine, see
# scripts/wine-bin/wine). Both runs go side by side, each in a prefix of its own, and print
# one figure a line:
#   wine_start_failures_per_10k_randomized  wine_start_failures_per_10k_fixed
# Usage: bench/wine_starts.sh [starts per run, default 10000] [build dir]
# 10,000 starts take about 15 minutes on two cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
starts=${1:-10000}
build=${2:-$root/build/windows}
# shellcheck source=../scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
[ -f "$WINEPREFIX/.tunesafe-ready" ] || "$root/scripts/wine-prefix.sh" >&2
cmake --build "$build" --target wine_starts -j2 >&2
tunesafe_start_display "${TUNESAFE_DISPLAY:-97}" >&2
randomized_wine=$(PATH=${PATH//"$root/scripts/wine-bin:"/} command -v wine)

# run MODE WINE: one run in the prefix starts-MODE; prints its "starts N failed F ..." line.
run() {
  local prefix="$TUNESAFE_CACHE/starts-$1"
  rm -rf "$prefix"
  cp -a "$TUNESAFE_TEMPLATE" "$prefix"
  (cd "$build/bench" && WINEPREFIX="$prefix" WINEDEBUG=-all,err+virtual "$2" wine_starts.exe "$starts")
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
run randomized "$randomized_wine" >"$build/wine-starts-randomized.txt" 2>&1 &
run fixed wine >"$build/wine-starts-fixed.txt" 2>&1
wait
for mode in randomized fixed; do
  echo "wine_starts $mode: $(grep -c 'shared user data' "$build/wine-starts-$mode.txt") \"failed to map the shared user data\"; $(grep '^starts ' "$build/wine-starts-$mode.txt")" >&2
  awk -v mode="$mode" '/^starts / { printf "wine_start_failures_per_10k_%s %.1f\n", mode, $4 * 10000 / $2 }' \
    "$build/wine-starts-$mode.txt"
done
