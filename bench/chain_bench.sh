#!/usr/bin/env bash
# The whole chain at a real iTunes' manners: the real Tunesafe.exe hands each file of a device of
# 1,000 tracks (with its database: history, tags, playlists) to the real libinsert.exe, which
# adds it to the stand-in iTunes with its default pace (100 ms an add, new tracks locked for
# 300 ms) and every 9th call refused as busy. Times the run from the press of start to its end
# (the playlists step included) and checks that the library holds every track once. Prints:
#   chain_ms_per_file   the run's time per file
# Usage: chain_bench.sh Tunesafe.exe libinsert.exe probe.exe artifacts itunes_standin.exe
#        itdb_make.exe [tracks]
set -euo pipefail
tracks=${7:-1000}
# shellcheck source=../scripts/lib/chain.sh
source "$(dirname "$0")/../scripts/lib/chain.sh"
chain_init "$@"
export E2E_DEADLINE=120
e2e_empty_drives
python3 - "$TUNESAFE_DRIVES/q/iPod_Control" "$tracks" "$E2E_WORK/database.json" <<'PY'
import json, os, sys
base, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
tracks = []
for i in range(count):
    folder = "F%02d" % (i % 50)
    name = "T%05d.m4a" % i
    os.makedirs(os.path.join(base, "Music", folder), exist_ok=True)
    with open(os.path.join(base, "Music", folder, name), "w") as f:
        f.write("song %d\n" % i)
    tracks.append({"id": i + 1, "persistent_id": "%016X" % (0xC0000000 + i),
                   "location": ":iPod_Control:Music:%s:%s" % (folder, name),
                   "title": "Song %d" % i, "artist": "Artist %d" % (i % 40),
                   "album": "Album %d" % (i % 90), "track_number": i % 12 + 1,
                   "rating": (i % 6) * 20, "play_count": i % 17,
                   "last_played": "2024-01-%02dT12:00:00" % (i % 28 + 1) if i % 17 else ""})
playlists = [{"name": "iPod", "master": True, "tracks": list(range(1, count + 1))}]
for p in range(5):
    playlists.append({"name": "List %d" % p, "tracks": list(range(p + 1, count + 1, 7))})
json.dump({"tracks": tracks, "playlists": playlists}, open(out, "w"))
PY
chain_database "$(cat "$E2E_WORK/database.json")"
export ITUNES_STANDIN_ADD_MS=100 ITUNES_STANDIN_LOCKED_MS=300 ITUNES_STANDIN_BUSY=9
chain_register
e2e_start
e2e_wait_ready
started=$(date +%s.%N)
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 0 "run"
ended=$(date +%s.%N)
e2e_expect_rest_after_run
e2e_expect "tracks in the library" "$(chain_library_tracks | grep -c .)" "$tracks"
e2e_expect "playlists" "$(chain_library_playlists | grep -c .)" 5
e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
awk -v a="$started" -v b="$ended" -v n="$tracks" \
  'BEGIN { printf "chain_ms_per_file %.1f\n", (b - a) * 1000 / n }'
