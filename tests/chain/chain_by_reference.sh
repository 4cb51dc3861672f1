#!/usr/bin/env bash
# The user once added an iPod file to iTunes by reference: the library's track plays the file on
# the device, with the user's own name, counts and playlist place. AddFile of that file hands
# back the user's track; the tool keeps it as it is (nothing deleted, no copy-setting message)
# and records it, and the other file is added as usual. A second run changes nothing.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
e2e_empty_drives
base="$TUNESAFE_DRIVES/q/iPod_Control"
mkdir -p "$base/Music/F00"
printf 'referenced by the user\n' >"$base/Music/F00/RF01.m4a"
printf 'a new one\n' >"$base/Music/F00/RF02.m4a"
chain_database '{
  "tracks": [
    {"id": 1, "persistent_id": "00000000000000F1", "location": ":iPod_Control:Music:F00:RF01.m4a",
     "title": "Referenced", "rating": 40, "play_count": 2},
    {"id": 2, "persistent_id": "00000000000000F2", "location": ":iPod_Control:Music:F00:RF02.m4a",
     "title": "New One", "play_count": 1}
  ]
}'
size=$(stat -c %s "$base/Music/F00/RF01.m4a")
cat >"$CHAIN_STANDIN_STATE" <<EOF2
{"tracks": [{"id": 1, "name": "My Name For It", "size": $size,
             "location": "Q:\\\\iPod_Control\\\\Music\\\\F00\\\\RF01.m4a", "rating": 100,
             "played_count": 9}],
 "playlists": [{"name": "Mine", "tracks": [1]}]}
EOF2
chain_register
e2e_start
e2e_wait_ready

expected_tracks='F00/RF01.m4a|My Name For It|||||0|100|9||0|
F00/RF02.m4a|New One|||||0|0|1||0|'
for run in 0 1; do
  [ "$run" = 0 ] || e2e_refresh
  e2e_click_main "${E2E_START_BUTTON[@]}"
  chain_wait_quiet_run "$run" "run $((run + 1))"
  e2e_expect_rest_after_run
  chain_expect_lines "library after run $((run + 1))" "$(chain_library_tracks)" "$expected_tracks"
  e2e_expect "playlists after run $((run + 1))" "$(chain_library_playlists)" "Mine: F00/RF01.m4a"
done
e2e_expect "AddFile calls" "$(chain_standin_count AddFile)" 2

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: the user's referenced track kept, the other file added once"
