#!/usr/bin/env bash
# The iPod's playlists come back after a complete run, in the iPod's order: two user playlists
# (one lists a track twice and a track that is not on the device), an On-The-Go playlist, and
# not the master, smart, podcast or empty ones. The library already holds a song and a
# playlist of the user's own named like one of the iPod's: that one stays as it was and the
# iPod's comes as "<name> (iPod)". A run cancelled with "×" makes no playlist; the run that
# then hands over the rest does; a second complete run after 更新 leaves them as they were.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
e2e_empty_drives
base="$TUNESAFE_DRIVES/q/iPod_Control"
for f in F00/AAAA.m4a F00/BBBB.m4a F01/CCCC.mp3 F01/DDDD.m4a F02/EEEE.m4a; do
  mkdir -p "$base/Music/$(dirname "$f")"
  printf 'content of %s\n' "$f" >"$base/Music/$f"
done
# Track 6 is listed by the database but its file is not on the device.
chain_database '{
  "tracks": [
    {"id": 1, "persistent_id": "00000000000000B1", "title": "Song A",
     "location": ":iPod_Control:Music:F00:AAAA.m4a"},
    {"id": 2, "persistent_id": "00000000000000B2", "title": "Song B",
     "location": ":iPod_Control:Music:F00:BBBB.m4a"},
    {"id": 3, "persistent_id": "00000000000000B3", "title": "Song C",
     "location": ":iPod_Control:Music:F01:CCCC.mp3"},
    {"id": 4, "persistent_id": "00000000000000B4", "title": "Song D",
     "location": ":iPod_Control:Music:F01:DDDD.m4a"},
    {"id": 5, "persistent_id": "00000000000000B5", "title": "Episode 1",
     "location": ":iPod_Control:Music:F02:EEEE.m4a"},
    {"id": 6, "persistent_id": "00000000000000B6", "title": "Ghost",
     "location": ":iPod_Control:Music:F02:GONE.m4a"}
  ],
  "playlists": [
    {"name": "iPod", "master": true, "tracks": [1, 2, 3, 4, 5, 6]},
    {"name": "Drive", "tracks": [3, 1, 3, 6, 2]},
    {"name": "Recently Played", "smart": true, "tracks": [1, 2]},
    {"name": "お気に入り", "tracks": [4, 2]},
    {"name": "Podcasts", "podcast": true, "tracks": [5]},
    {"name": "Lost", "tracks": [6]},
    {"name": "On-The-Go 1", "tracks": [2, 4]}
  ]
}'
# The user's library before: a song of their own and their playlist "お気に入り".
cat >"$CHAIN_STANDIN_STATE" <<'EOF'
{"tracks": [{"id": 1, "name": "My Own Song", "artist": "Me", "album": "Mine", "size": 5,
             "location": "C:\\Users\\me\\Music\\Mine\\own.m4a", "rating": 60}],
 "playlists": [{"name": "お気に入り", "tracks": [1], "note": "the user's own"}]}
EOF
user_playlist() {
  python3 -c 'import json, sys
print(json.dumps(json.load(open(sys.argv[1], encoding="utf-8"))["playlists"][0], sort_keys=True))' \
    "$CHAIN_STANDIN_STATE"
}
# Each add takes a second, so that "×" lands while the run has files left.
export ITUNES_STANDIN_ADD_MS=1000
chain_register
e2e_start
e2e_wait_ready

e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_wait_for "first file asked of iTunes" chain_standin_has AddFile
e2e_click_progress "${E2E_PROGRESS_CLOSE[@]}"
chain_wait_quiet_run 0 "cancelled run"
e2e_expect_rest_after_run
handed=$(chain_tool_start_count)
[ "$handed" -lt 5 ] || e2e_fail "the cancelled run handed over all $handed files"
e2e_expect "playlists calls after a cancel" "$(chain_playlists_call_count)" 0
e2e_expect "playlists after a cancel" "$(chain_library_playlists)" "お気に入り: Mine/own.m4a"
# The user's playlist as the stand-in keeps it (with the persistent id it gave it), to be
# compared whole at the end.
user_playlist_before=$(user_playlist)
grep -qF '"note": "the user'"'"'s own"' <<<"$user_playlist_before" ||
  e2e_fail "the user's playlist lost a field: $user_playlist_before"

# In the iPod's order; Drive lists CCCC twice and leaves out the file that is not there.
expected_playlists='お気に入り: Mine/own.m4a
Drive: F01/CCCC.mp3 F00/AAAA.m4a F01/CCCC.mp3 F00/BBBB.m4a
お気に入り (iPod): F01/DDDD.m4a F00/BBBB.m4a
On-The-Go 1: F00/BBBB.m4a F01/DDDD.m4a'
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 1 "completing run"
e2e_expect_rest_after_run
e2e_expect "files handed over in both runs" "$(chain_tool_starts | sort -u | grep -c .)" 5
e2e_expect "playlists calls" "$(chain_playlists_call_count)" 1
chain_expect_lines "playlists after the completing run" "$(chain_library_playlists)" \
  "$expected_playlists"
e2e_expect "tracks in the library" "$(chain_library_tracks | grep -c .)" 6

e2e_refresh
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 2 "second complete run"
e2e_expect_rest_after_run
e2e_expect "playlists calls" "$(chain_playlists_call_count)" 2
chain_expect_lines "playlists after the second complete run" "$(chain_library_playlists)" \
  "$expected_playlists"
e2e_expect "tracks in the library" "$(chain_library_tracks | grep -c .)" 6
e2e_expect "AddFile calls in all runs" "$(chain_standin_count AddFile)" 5
e2e_expect "the user's playlist" "$(user_playlist)" "$user_playlist_before"

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: 3 playlists restored after $handed files of a cancelled run"
