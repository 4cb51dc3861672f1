#!/usr/bin/env bash
# The user's work is never lost. iPod A is backed up with "×" pressed during its last file: the
# next start finds no file left and still restores A's playlists, with one message. The user
# adds a song of their own to A's restored "Drive". A month later A holds new plays: the next
# backup adds exactly those plays to iTunes' counts, and "Drive" gets nothing twice and keeps
# the user's song; a run after that changes nothing. Then iPod B, whose playlists have the same
# names (every iPod calls its first On-The-Go list "On-The-Go 1"), comes beside A's: its
# playlists are named after the iPod, and all four are there at the end.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
base="$TUNESAFE_DRIVES/q/iPod_Control"

# ipod NAME ID PLAYS: lays out an iPod named NAME (database id ID) with two songs and the
# playlists "Drive" and "On-The-Go 1"; PLAYS is the first song's play count.
ipod() {
  e2e_empty_drives
  mkdir -p "$base/Music/F00"
  printf 'first song of %s\n' "$1" >"$base/Music/F00/${1:0:3}1.m4a"
  printf 'second song of %s\n' "$1" >"$base/Music/F00/${1:0:3}2.m4a"
  chain_database "{
    \"database_id\": \"$2\",
    \"tracks\": [
      {\"id\": 1, \"persistent_id\": \"${2:0:12}${2:14:2}01\", \"title\": \"$1 one\", \"play_count\": $3,
       \"location\": \":iPod_Control:Music:F00:${1:0:3}1.m4a\"},
      {\"id\": 2, \"persistent_id\": \"${2:0:12}${2:14:2}02\", \"title\": \"$1 two\",
       \"location\": \":iPod_Control:Music:F00:${1:0:3}2.m4a\"}],
    \"playlists\": [
      {\"name\": \"$1\", \"master\": true, \"tracks\": [1, 2]},
      {\"name\": \"Drive\", \"persistent_id\": \"${2:0:12}${2:14:2}D1\", \"tracks\": [2, 1]},
      {\"name\": \"On-The-Go 1\", \"persistent_id\": \"${2:0:12}${2:14:2}D2\", \"tracks\": [1]}]
  }"
}
chain_standin_adds_above() { [ "$(chain_standin_count AddFile)" -gt "$1" ]; }
played() {
  python3 -c 'import json, sys
for t in json.load(open(sys.argv[1], encoding="utf-8"))["tracks"]:
    if t["name"] == sys.argv[2]: print(t["played_count"])' "$CHAIN_STANDIN_STATE" "$1"
}

ipod Aki 00000000000000A0 5
export ITUNES_STANDIN_ADD_MS=1500
chain_register
e2e_start
e2e_wait_ready

e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_wait_for "last file asked of iTunes" chain_standin_adds_above 1
e2e_click_progress "${E2E_PROGRESS_CLOSE[@]}"
chain_wait_quiet_run 0 "cancelled run"
e2e_expect "playlists after the cancel" "$(chain_library_playlists)" ""
e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_expect_dialog "$CHAIN_ALL_DONE"
e2e_wait_for "end of the playlists step" e2e_runs_above 1
chain_expect_lines "playlists after the next start" "$(chain_library_playlists)" \
  'Drive: F00/Aki2.m4a F00/Aki1.m4a
On-The-Go 1: F00/Aki1.m4a'

# The user's own song, added to "Drive" in iTunes (the stand-in ended while its file is edited).
"$e2e_root/tools/itunes_standin/stop.sh" "$WINEPREFIX"
python3 - "$CHAIN_STANDIN_STATE" <<'PY'
import json, sys
state = json.load(open(sys.argv[1], encoding="utf-8"))
state["tracks"].append({"id": 99, "name": "Mine", "size": 3, "location": "C:\\Music\\mine.m4a"})
for p in state["playlists"]:
    if p["name"] == "Drive": p["tracks"].append(99)
json.dump(state, open(sys.argv[1], "w", encoding="utf-8"))
PY
expected_a='Drive: F00/Aki2.m4a F00/Aki1.m4a Music/mine.m4a
On-The-Go 1: F00/Aki1.m4a'

# A month later: 3 more plays of the first song on the iPod, and one in iTunes meanwhile.
ipod Aki 00000000000000A0 8
python3 - "$CHAIN_STANDIN_STATE" <<'PY'
import json, sys
state = json.load(open(sys.argv[1], encoding="utf-8"))
for t in state["tracks"]:
    if t["name"] == "Aki one": t["played_count"] += 1
json.dump(state, open(sys.argv[1], "w", encoding="utf-8"))
PY
unset ITUNES_STANDIN_ADD_MS
for run in 2 3; do
  e2e_refresh
  e2e_click_main "${E2E_START_BUTTON[@]}"
  chain_wait_quiet_run "$run" "backup $run"
  e2e_expect_rest_after_run
  e2e_expect "plays of the first song after backup $run" "$(played 'Aki one')" 9
  chain_expect_lines "playlists after backup $run" "$(chain_library_playlists)" "$expected_a"
done

ipod Yui 00000000000000B0 1
e2e_refresh
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 4 "backup of the second iPod"
e2e_expect_rest_after_run
chain_expect_lines "playlists of both iPods" "$(chain_library_playlists)" "$expected_a
Drive (Yui): F00/Yui2.m4a F00/Yui1.m4a
On-The-Go 1 (Yui): F00/Yui1.m4a"
e2e_expect "AddFile calls in all runs" "$(chain_standin_count AddFile)" 4

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: two iPods' playlists side by side, the user's song kept, new plays added once"
