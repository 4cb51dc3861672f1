#!/usr/bin/env bash
# iTunes' copy setting is off: iTunes adds the first file where it lies on the device, which
# would leave the song to go with the iPod. libinsert.exe takes that track out again and the
# run stops at that first row with the copy-setting message, leaving no track in the library
# and the device file as it was; pressing start again starts with that same row. With the
# setting on (the program started anew), the run brings every file in once, the first row
# first, with the database's history.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
e2e_empty_drives
base="$TUNESAFE_DRIVES/q/iPod_Control"
mkdir -p "$base/Music/F00" "$base/Music/F01"
for f in F00/QRST.m4a F00/UVWX.m4a F01/YZAB.m4a; do
  printf 'content of %s\n' "$f" >"$base/Music/$f"
done
chain_database '{
  "tracks": [
    {"id": 1, "persistent_id": "00000000000000C1", "location": ":iPod_Control:Music:F00:QRST.m4a",
     "title": "Track One", "rating": 60, "play_count": 4, "last_played": "2021-06-07T08:09:10"},
    {"id": 2, "persistent_id": "00000000000000C2", "location": ":iPod_Control:Music:F00:UVWX.m4a",
     "title": "Track Two"},
    {"id": 3, "persistent_id": "00000000000000C3", "location": ":iPod_Control:Music:F01:YZAB.m4a",
     "title": "Track Three", "skip_count": 2}
  ]
}'
device_sums() { (cd "$base/Music" && sha1sum F00/* F01/*); }
sums_before=$(device_sums)
chain_register

export ITUNES_STANDIN_COPY=0
e2e_start
e2e_wait_ready
for press in 1 2; do
  e2e_click_main "${E2E_START_BUTTON[@]}"
  e2e_expect_dialog "$CHAIN_COPY_SETTING"
  e2e_wait_for "end of run $press" e2e_runs_above $((press - 1))
  e2e_expect_rest_after_run
  e2e_expect "files handed over after press $press" "$(chain_tool_start_count)" "$press"
  e2e_expect "tracks in the library after press $press" "$(chain_library_tracks)" ""
done
first=$(chain_tool_starts | head -n 1)
e2e_expect "file of the second press" "$(chain_tool_starts | tail -n 1)" "$first"
e2e_expect "files added and taken out" "$(chain_standin_count added)" 2
e2e_expect "playlists calls" "$(chain_playlists_call_count)" 0
e2e_expect "copies in the library folder" "$(chain_library_listing)" ""
e2e_expect "device files" "$(device_sums)" "$sums_before"
e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit

unset ITUNES_STANDIN_COPY
# The running stand-in keeps the setting it started with, as iTunes keeps its preferences
# until it is restarted.
"$e2e_root/tools/itunes_standin/stop.sh" "$WINEPREFIX"
e2e_start
e2e_wait_ready
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 0 "run with the setting on"
e2e_expect_rest_after_run
e2e_expect "first file asked of iTunes with the setting on" \
  "$(chain_standin_events AddFile | sed -n 3p)" "$first"
chain_expect_lines "library" "$(chain_library_tracks)" \
  'F00/QRST.m4a|Track One|||||0|60|4|2021-06-07T08:09:10|0|
F00/UVWX.m4a|Track Two|||||0|0|0||0|
F01/YZAB.m4a|Track Three|||||0|0|0||2|'
e2e_expect "playlists calls" "$(chain_playlists_call_count)" 1

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: stopped twice at $first, then 3 files restored"
