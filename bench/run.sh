#!/usr/bin/env bash
# Builds the benchmark programs of the windows preset and runs them under Wine, printing one
# figure a line ("name value") on stdout; progress goes to stderr.
#   scan_seconds_40k  lister_ratio_40k  scan_ratio_40k  scan_ratio_paired_40k
#   core_peak_private_mb_40k
#   scan_seconds_100k lister_ratio_100k scan_ratio_100k scan_ratio_paired_100k
#   core_peak_private_mb_100k
#   peak_private_mb_100k  program_scan_seconds_100k  program_scan_only_seconds_100k
#   program_scan_ratio_100k
#   run_ms_per_file   run_ratio         run_ratio_paired
#   itdb_read_ms_40k  itdb_lookup_us_40k
#   standin_start_ms_5k standin_add_ms_5k standin_save_ms_5k standin_playlists_seconds_5k
#   tool_overhead_ms_40k  tool_lookup_ms_40k  playlists_seconds_5k
#   artwork_cover_us_320  artwork_bmp_us_320  artwork_ms_per_track  artwork_file_cover_ms
#   artwork_hostile_cover_ms  artwork_hostile_peak_mb  chain_ms_per_file
#   export_xml_ms_40k  export_playlists_ms_40k  export_paths_ms_40k  export_record_ms_40k
#   export_track_record_us
# The *_paired figures pair each bare step with the real one, so load from other work on the
# machine falls on both alike (see scan_bench.cpp and run_bench.cpp). core_peak_* is the scan
# benchmark's own process; peak_private_mb_100k is the real Tunesafe.exe's peak private commit
# after its first scan of the 100k device, and program_scan_seconds_100k the time from its start
# to that scan's end (see program_scan.sh, which also checks the count text and the 64 MB budget),
# program_scan_only_seconds_100k the scan alone, without the program's start;
# program_scan_ratio_100k is program_scan_seconds_100k / scan_seconds_100k (goal: at most 3).
# itdb_* read a generated 40,000-track iPod database (about 54 MB) and look one track up in its
# index file (see itdb_bench.cpp).
# tool_overhead_ms_40k is the real libinsert.exe's extra time per file with a 40,000-track
# database on the device, playlists_seconds_5k its playlists call over 5,000 tracks, both
# against the stand-in iTunes (see tool_bench.cpp).
# export_* time the folder target's portable part on a 40,000-track iPod: the library file, the
# playlist files, the names and the export record (see folder_bench.cpp).
# Usage: bench/run.sh [build dir]   (default build/windows)
# The device trees are made on drive Q: of the test prefix (TUNESAFE_CACHE picks the cache).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac

source "$root/scripts/wine-env.sh"
[ -f "$WINEPREFIX/.tunesafe-ready" ] || "$root/scripts/wine-prefix.sh" >&2

if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$root" && cmake --preset windows -B "$build") >&2
fi
cmake --build "$build" --target scan_bench run_bench itdb_bench standin_bench Tunesafe \
  import_standin tunesafe_probe tool_bench artwork_bench folder_bench libinsert itunes_standin \
  itdb_make -j2 >&2

say() { echo "bench $(date -u +%T): $*" >&2; }

trap tunesafe_empty_drives EXIT
tunesafe_empty_drives

# One Wine server for the batch, so no run pays for starting it; it ends by itself 30 s after
# the last program (a server kept from an earlier batch serves as well).
warm_server() {
  wineserver -p30 || true
  "$root/scripts/wine-run.sh" cmd /c exit >/dev/null 2>&1 || true
}
warm_server

scan() {
  say "making $2 files in $3 folders"
  media_files=$(python3 "$root/bench/make_tree.py" "$TUNESAFE_DRIVES/q" "$2" "$3")
  say "$media_files of them media files"
  say "scanning"
  "$root/scripts/wine-run.sh" "$build/bench/scan_bench.exe" "$1" "$4"
}
# suffix, files, folders, rounds (fewer for the big tree: the bench stays within 5 minutes)
scan 40k 40000 2000 5
# The 100k figures also go to a file, for the ratio of the program's scan to the core's.
figures="$build/bench-figures-100k.txt"
scan 100k 100000 5000 3 >"$figures"  # not in a pipe: it sets media_files
cat "$figures"
say "the program's first scan of the same device"
"$root/bench/program_scan.sh" "$build/ui/Tunesafe.exe" "$build/tools/import_standin/import_standin.exe" \
  "$build/tools/probe/probe.exe" "$build/bench-artifacts" "$media_files" 100k | tee -a "$figures"
awk '{ v[$1] = $2 } END { printf "program_scan_ratio_100k %.2f\n",
  v["program_scan_seconds_100k"] / v["scan_seconds_100k"] }' "$figures"
tunesafe_empty_drives
warm_server  # the program's run ended its Wine server

say "200 tool runs: two rounds of each loop, then one paired run"
LIBINSERT_LOG='R:\libinsert.log' LIBINSERT_PLAYLISTS_LOG='R:\playlists.log' \
  "$root/scripts/wine-run.sh" "$build/bench/run_bench.exe"
tunesafe_empty_drives
say "the iPod database: reading 40,000 tracks, one index lookup"
"$root/scripts/wine-run.sh" "$build/bench/itdb_bench.exe"
say "the stand-in iTunes on a library of 5,000 tracks"
"$root/scripts/wine-run.sh" "$build/bench/standin_bench.exe"

say "libinsert.exe with and without a 40,000-track database; the playlists over 5,000 tracks"
"$root/scripts/wine-run.sh" "$build/bench/tool_bench.exe"
say "one cover read, decoded and made a bitmap"
"$root/scripts/wine-run.sh" "$build/bench/artwork_bench.exe"
say "the folder target's library file, playlists, names and record for 40,000 tracks"
"$root/scripts/wine-run.sh" "$build/bench/folder_bench.exe"
say "the whole chain on a 1,000-track device against the stand-in at iTunes' manners"
"$root/bench/chain_bench.sh" "$build/ui/Tunesafe.exe" "$build/libinsert/libinsert.exe" \
  "$build/tools/probe/probe.exe" "$build/bench-artifacts/chain" \
  "$build/tools/itunes_standin/itunes_standin.exe" "$build/tools/itdb_make/itdb_make.exe"
say "done"
