#!/usr/bin/env bash
# Every iPod track becomes one library track of its own, against an iTunes as strict as the real
# one (each add takes a while and locks its new track, every so often a call is refused as
# busy), twice. The device holds one album ripped twice (both copies tagged alike in the files and the
# database) and the movements of a piece that share title, artist and album and differ only by
# track number; the tracks that this run added are never taken for another iPod track. Each
# track gets its own history, and a playlist holding both copies of a song gets both, in order.
# A second run after 更新 changes nothing.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
e2e_empty_drives
# track file, title, track number, plays: two copies of "Harbor Lights" and the movements of
# "Suite"
songs=(
  'F00/HA01.mp3|Morning Tide|1|3'
  'F00/HA02.mp3|Evening Tide|2|5'
  'F10/HB01.mp3|Morning Tide|1|7'
  'F10/HB02.mp3|Evening Tide|2|11'
  'F20/SU01.mp3|Allegro|1|13'
  'F20/SU03.mp3|Allegro|3|17'
)
tracks=''
id=0
for song in "${songs[@]}"; do
  IFS='|' read -r file title number plays <<<"$song"
  id=$((id + 1))
  album='Harbor Lights'
  [ "${file:0:3}" = F20 ] && album='Suite'
  chain_mp3 "Music/$file" "$title" 'Kai' "$album"
  tracks+="${tracks:+,}
    {\"id\": $id, \"persistent_id\": \"00000000000000D$id\",
     \"location\": \":iPod_Control:Music:${file/\//:}\", \"title\": \"$title\",
     \"artist\": \"Kai\", \"album\": \"$album\", \"track_number\": $number,
     \"play_count\": $plays, \"rating\": $((id * 10))}"
done
chain_database "{
  \"tracks\": [$tracks],
  \"playlists\": [{\"name\": \"iPod\", \"master\": true, \"tracks\": [1, 2, 3, 4, 5, 6]},
                {\"name\": \"Both Mornings\", \"tracks\": [3, 1, 6, 5]}]
}"
# Real iTunes' manners at about their real pace.
export ITUNES_STANDIN_ADD_MS=400 ITUNES_STANDIN_LOCKED_MS=600 ITUNES_STANDIN_BUSY=7
chain_register
e2e_start
e2e_wait_ready

expected_tracks='F00/HA01.mp3|Morning Tide|Kai|Harbor Lights|||1|10|3||0|
F00/HA02.mp3|Evening Tide|Kai|Harbor Lights|||2|20|5||0|
F10/HB01.mp3|Morning Tide|Kai|Harbor Lights|||1|30|7||0|
F10/HB02.mp3|Evening Tide|Kai|Harbor Lights|||2|40|11||0|
F20/SU01.mp3|Allegro|Kai|Suite|||1|50|13||0|
F20/SU03.mp3|Allegro|Kai|Suite|||3|60|17||0|'
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 0 "run"
e2e_expect_rest_after_run
chain_expect_lines "library" "$(chain_library_tracks)" "$expected_tracks"
chain_expect_lines "playlists" "$(chain_library_playlists)" \
  'Both Mornings: F10/HB01.mp3 F00/HA01.mp3 F20/SU03.mp3 F20/SU01.mp3'


# 更新 and a second run: every file goes to the tool again, and nothing changes.
state_before=$(cat "$CHAIN_STANDIN_STATE")
e2e_refresh
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 1 "second run"
e2e_expect_rest_after_run
e2e_expect "tool starts in both runs" "$(chain_tool_start_count)" 12
e2e_expect "AddFile calls in both runs" "$(chain_standin_count AddFile)" 6
chain_expect_lines "library after the second run" "$(cat "$CHAIN_STANDIN_STATE")" "$state_before"

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: 6 tracks of alike tags restored one each with their own history, none again"
