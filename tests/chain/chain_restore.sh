#!/usr/bin/env bash
# The library comes back, not just the files: a device whose database knows ratings, play
# counts, dates and skips (with a Play Counts file of plays since the last sync) and the tags
# of files that carry none. After a run the stand-in's library holds each file once with the
# database's history, the played date at the iPod's wall-clock time, the missing tags filled,
# an mp3's own tags kept, and a file the database does not know as iTunes tagged it. A second
# run after 更新 hands every file over again and adds nothing.
source "$(dirname "$0")/chain_lib.sh"
# Japan's clock, nine hours from UTC: a date passed through UTC on its way would show it.
export TZ=Asia/Tokyo
chain_init "$@"
e2e_empty_drives
base="$TUNESAFE_DRIVES/q/iPod_Control"
mkdir -p "$base/Music/F00" "$base/Music/F02" "$base/Music/F03"
printf 'untagged AAC one\n' >"$base/Music/F00/ABCD.m4a"
chain_mp3 'Music/F01/EFGH.mp3' '海の声' 'Own Artist' '自分のアルバム'
printf 'untagged AAC two\n' >"$base/Music/F02/IJKL.m4a"
printf 'a file the database does not list\n' >"$base/Music/F03/MNOP.wav"
chain_database '{
  "tracks": [
    {"id": 11, "persistent_id": "00000000000000A1", "location": ":iPod_Control:Music:F00:ABCD.m4a",
     "title": "夜明けの歌", "artist": "山田花子", "album": "朝の歌集", "album_artist": "山田花子",
     "genre": "J-Pop", "track_number": 3, "length_ms": 215000, "rating": 80, "play_count": 5,
     "last_played": "2023-04-05T06:07:08", "skip_count": 1, "last_skipped": "2023-03-01T10:00:00"},
    {"id": 12, "persistent_id": "00000000000000A2", "location": ":iPod_Control:Music:F01:EFGH.mp3",
     "title": "DB Title", "artist": "DB Artist", "album": "DB Album",
     "album_artist": "DB Album Artist", "genre": "Rock", "track_number": 7, "rating": 40,
     "play_count": 3, "last_played": "2022-12-31T23:59:59"},
    {"id": 13, "persistent_id": "00000000000000A3", "location": ":iPod_Control:Music:F02:IJKL.m4a",
     "title": "Silence", "rating": 20}
  ],
  "playlists": [{"name": "iPod", "master": true, "tracks": [11, 12, 13]}],
  "play_counts": [
    {"plays": 2, "last_played": "2024-01-02T22:33:44", "skips": 1, "rating": 80},
    {"rating": 100},
    {"rating": 20}
  ]
}'
chain_register
e2e_start
e2e_wait_ready

# file|name|artist|album|album_artist|genre|track_number|rating|played_count|played_date|
# skipped_count|skipped_date: database + Play Counts for the counts, the later date, the Play
# Counts' rating (the iPod's current one, changed on it for EFGH.mp3); EFGH.mp3 keeps its own
# title, artist and album.
expected_tracks='F00/ABCD.m4a|夜明けの歌|山田花子|朝の歌集|山田花子|J-Pop|3|80|7|2024-01-02T22:33:44|2|2023-03-01T10:00:00
F01/EFGH.mp3|海の声|Own Artist|自分のアルバム|DB Album Artist|Rock|7|100|3|2022-12-31T23:59:59|0|
F02/IJKL.m4a|Silence|||||0|20|0||0|
F03/MNOP.wav|MNOP|||||0|0|0||0|'

e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 0 "first run"
e2e_expect_rest_after_run
chain_expect_lines "library after the first run" "$(chain_library_tracks)" "$expected_tracks"
e2e_expect "files added" "$(chain_standin_count added)" 4
e2e_expect "playlists calls" "$(chain_playlists_call_count)" 1
e2e_expect "playlists (the database has only its master)" "$(chain_library_playlists)" ""
[ -n "$(ls -A "$CHAIN_APPDATA/Tunesafe" 2>/dev/null)" ] ||
  e2e_fail "libinsert.exe kept no record in the scenario's LOCALAPPDATA"

# 更新, then a second run: every file goes to the tool again, which adds none of them.
e2e_refresh
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 1 "second run"
e2e_expect_rest_after_run
e2e_expect "tool starts in both runs" "$(chain_tool_start_count)" 8
e2e_expect "AddFile calls in both runs" "$(chain_standin_count AddFile)" 4
chain_expect_lines "library after the second run" "$(chain_library_tracks)" "$expected_tracks"
e2e_expect "playlists calls" "$(chain_playlists_call_count)" 2

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: 4 tracks restored with their history, none added again"
