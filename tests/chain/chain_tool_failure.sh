#!/usr/bin/env bash
# No failure is disguised as another. One song's cover is hostile: a 1.4 KB ArtworkDB states
# pictures of 4 GB; the file is imported without it and the log says so. Another's cover is a
# true one, but the machine cannot give the tool the memory to decode it (an allocation limit
# stands in for it): the tool fails on that file as itself, the run goes on with the rest and
# ends saying the tool failed on one file (and on the playlists step, which tried that cover
# again), never that iTunes could not be reached. The next start, with the memory there,
# completes that file and adds nothing twice.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
base="$TUNESAFE_DRIVES/q/iPod_Control"
e2e_empty_drives
mkdir -p "$base/Music/F00"
for name in GOOD HOST PLAN; do printf 'song %s\n' "$name" >"$base/Music/F00/$name.m4a"; done
chain_database '{
  "tracks": [
    {"id": 1, "persistent_id": "00000000000000C1", "title": "Good", "artwork_id": 100,
     "location": ":iPod_Control:Music:F00:GOOD.m4a"},
    {"id": 2, "persistent_id": "00000000000000C2", "title": "Hostile", "artwork_id": 101,
     "location": ":iPod_Control:Music:F00:HOST.m4a"},
    {"id": 3, "persistent_id": "00000000000000C3", "title": "Plain",
     "location": ":iPod_Control:Music:F00:PLAN.m4a"}],
  "playlists": [{"name": "iPod", "master": true, "tracks": [1, 2, 3]}],
  "artwork": [{"id": 100, "song_id": "00000000000000C1", "colour": "#F80000", "device": "classic"},
              {"id": 101, "song_id": "00000000000000C2", "colour": "#0000F8", "device": "classic"}]
}'
# Every picture of the second cover states 0xFFFFFFF0 bytes.
python3 - "$base/Artwork/ArtworkDB" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
second = data.find(b"mhii", data.find(b"mhii") + 4)
at = data.find(b"mhni", second)
while at != -1:
    struct.pack_into("<I", data, at + 24, 0xFFFFFFF0)
    at = data.find(b"mhni", at + 4)
open(sys.argv[1], "wb").write(data)
PY
# Two covers of three sizes: 2.3 KB.
[ "$(stat -c %s "$base/Artwork/ArtworkDB")" -lt 4096 ] || e2e_fail "the ArtworkDB is not small"
export ITUNES_STANDIN_BUSY=9
chain_register
TOOL_FAILED_ONCE="$(program_text kMessageToolFailedBefore)1$(program_text kMessageToolFailedAfter)"
PLAYLISTS_FAILED=$(program_text kMessagePlaylistsToolFailed)
# The program's tools inherit its environment: a 320x320 cover needs 307,200 bytes decoded.
export LIBINSERT_LARGEST_ALLOCATION=250000
e2e_start
e2e_wait_ready
e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_wait_while_progressing "message box" chain_standin_log_lines e2e_probe_is dialog found 1
# The playlists step, which sets what the file left pending, fails on that cover too.
e2e_expect_dialog "$PLAYLISTS_FAILED" "$TOOL_FAILED_ONCE"
e2e_expect_dialog "$TOOL_FAILED_ONCE"
e2e_wait_for "end of the first backup" e2e_runs_above 0
e2e_expect_rest_after_run
e2e_expect "tool starts" "$(chain_tool_start_count)" 3
e2e_expect "playlists calls" "$(chain_playlists_call_count)" 1
grep -q 'F1060_1.ithmb: the cover at [0-9]*, 4294967280 bytes of 320x320' \
  "$CHAIN_APPDATA/Tunesafe/libinsert.log" || e2e_fail "the hostile cover was not logged"
e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit

unset LIBINSERT_LARGEST_ALLOCATION
e2e_start
e2e_wait_ready
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 0 "second backup"
e2e_expect_rest_after_run
e2e_expect "covers" "$(python3 "$e2e_root/tools/itunes_standin/library_view.py" details \
  "$CHAIN_STANDIN_STATE")" 'F00/GOOD.m4a artwork=[{"width":320,"height":320,"format":"jpeg"}]'
e2e_expect "AddFile calls in both backups" "$(chain_standin_count AddFile)" 3
e2e_expect "library tracks" "$(chain_library_tracks | cut -d'|' -f1,2)" 'F00/GOOD.m4a|Good
F00/HOST.m4a|Hostile
F00/PLAN.m4a|Plain'

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: a hostile cover left out, the tool's own failure said as such and mended"
