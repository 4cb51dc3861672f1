#!/usr/bin/env bash
# The most natural next step doubles nothing. An iPod is backed up; the user plays a song twice
# in iTunes and syncs the iPod with the restored library, which rewrites its database as iTunes
# does (the library's persistent ids for tracks and playlists, the files moved to new names,
# the library's counts), then plays the song once more and rates it on the iPod. The next backup
# gives the same tracks and playlists, that play counted once and the new rating; the one after
# changes nothing; nor does one while the database cannot be read, nor the one after it. The
# stand-in keeps iTunes' manners throughout: adds take their time, new tracks stay locked a
# while, every 9th call is rejected as busy.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
base="$TUNESAFE_DRIVES/q/iPod_Control"
export ITUNES_STANDIN_BUSY=9

e2e_empty_drives
mkdir -p "$base/Music/F00"
printf 'song one\n' >"$base/Music/F00/ONE1.m4a"
printf 'song two\n' >"$base/Music/F00/TWO2.m4a"
chain_database '{
  "database_id": "00000000000000A0",
  "tracks": [
    {"id": 1, "persistent_id": "00000000000000A1", "title": "One", "rating": 60, "play_count": 5,
     "location": ":iPod_Control:Music:F00:ONE1.m4a"},
    {"id": 2, "persistent_id": "00000000000000A2", "title": "Two", "play_count": 1,
     "location": ":iPod_Control:Music:F00:TWO2.m4a"}],
  "playlists": [
    {"name": "Aki", "master": true, "tracks": [1, 2]},
    {"name": "Drive", "persistent_id": "00000000000000D1", "tracks": [2, 1]}]
}'
chain_register
e2e_start
e2e_wait_ready

# backup RUN: one run after 更新 (none before the first), ended without a message.
backup() {
  [ "$1" = 0 ] || e2e_refresh
  e2e_click_main "${E2E_START_BUTTON[@]}"
  chain_wait_quiet_run "$1" "backup $(($1 + 1))"
  e2e_expect_rest_after_run
}
expected_playlists='Drive: F00/TWO2.m4a F00/ONE1.m4a'

backup 0
chain_expect_lines "library after the first backup" "$(chain_library_tracks)" \
  'F00/ONE1.m4a|One|||||0|60|5||0|
F00/TWO2.m4a|Two|||||0|0|1||0|'
chain_expect_lines "playlists after the first backup" "$(chain_library_playlists)" \
  "$expected_playlists"

# Two plays of "One" in iTunes (the stand-in ended while its file is edited); the library's
# persistent ids, as a sync writes them into the iPod's database.
"$e2e_root/tools/itunes_standin/stop.sh" "$WINEPREFIX"
read -r one two drive < <(python3 - "$CHAIN_STANDIN_STATE" <<'PY'
import json, sys
state = json.load(open(sys.argv[1], encoding="utf-8"))
ids = {t["name"]: t for t in state["tracks"]}
ids["One"]["played_count"] += 2
json.dump(state, open(sys.argv[1], "w", encoding="utf-8"))
drive = [p for p in state["playlists"] if p["name"] == "Drive"][0]
print(ids["One"]["persistent_id"], ids["Two"]["persistent_id"], drive["persistent_id"])
PY
)
[ -n "$drive" ] || e2e_fail "the library's persistent ids could not be read"

# The sync: new file names, the library's ids and counts; then one play and five stars on the
# iPod, in its Play Counts.
e2e_empty_drives
mkdir -p "$base/Music/F03" "$base/Music/F11"
printf 'song one\n' >"$base/Music/F03/QXZA.m4a"
printf 'song two\n' >"$base/Music/F11/KLMN.m4a"
chain_database "{
  \"database_id\": \"00000000000000A0\",
  \"tracks\": [
    {\"id\": 51, \"persistent_id\": \"$one\", \"title\": \"One\", \"rating\": 60, \"play_count\": 7,
     \"location\": \":iPod_Control:Music:F03:QXZA.m4a\"},
    {\"id\": 52, \"persistent_id\": \"$two\", \"title\": \"Two\", \"play_count\": 1,
     \"location\": \":iPod_Control:Music:F11:KLMN.m4a\"}],
  \"playlists\": [
    {\"name\": \"Aki\", \"master\": true, \"tracks\": [51, 52]},
    {\"name\": \"Drive\", \"persistent_id\": \"$drive\", \"tracks\": [52, 51]}],
  \"play_counts\": [{\"plays\": 1, \"last_played\": \"2025-01-02T03:04:05\", \"rating\": 100}, {}]
}"
expected_tracks='F00/ONE1.m4a|One|||||0|100|8|2025-01-02T03:04:05|0|
F00/TWO2.m4a|Two|||||0|0|1||0|'
for run in 1 2; do
  backup "$run"
  chain_expect_lines "library after backup $((run + 1))" "$(chain_library_tracks)" \
    "$expected_tracks"
  chain_expect_lines "playlists after backup $((run + 1))" "$(chain_library_playlists)" \
    "$expected_playlists"
done

# The same iPod with its database unreadable for one backup, then readable again.
database="$base/iTunes/iTunesDB"
mv "$database" "$E2E_WORK/iTunesDB.kept"
printf '%0300d' 0 >"$database"  # no database header: unreadable
backup 3
mv "$E2E_WORK/iTunesDB.kept" "$database"
backup 4
chain_expect_lines "library after the backups around an unreadable database" \
  "$(chain_library_tracks)" "$expected_tracks"
chain_expect_lines "playlists after the backups around an unreadable database" \
  "$(chain_library_playlists)" "$expected_playlists"
e2e_expect "AddFile calls in all backups" "$(chain_standin_count AddFile)" 2

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: a synced iPod is the same tracks and playlists, its new play counted once"
