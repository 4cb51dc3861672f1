#!/usr/bin/env bash
# The tool is ended in the middle of a slow add. iTunes finishes the add on its own; the run goes
# on and ends with the message that the tool failed on one file (ended from outside, it gives
# no code of its own). After 更新 the next run hands the file over
# again: the tool finds the track iTunes added for it and completes its history, never adding
# a second copy.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
e2e_empty_drives
base="$TUNESAFE_DRIVES/q/iPod_Control"
mkdir -p "$base/Music/F00"
printf 'untagged AAC one\n' >"$base/Music/F00/KA01.m4a"
printf 'untagged AAC two\n' >"$base/Music/F00/KA02.m4a"
chain_database '{
  "tracks": [
    {"id": 1, "persistent_id": "00000000000000E1", "location": ":iPod_Control:Music:F00:KA01.m4a",
     "title": "Slow Song", "artist": "Kai", "rating": 80, "play_count": 4,
     "last_played": "2022-02-03T04:05:06"},
    {"id": 2, "persistent_id": "00000000000000E2", "location": ":iPod_Control:Music:F00:KA02.m4a",
     "title": "Other Song", "skip_count": 2}
  ]
}'
export ITUNES_STANDIN_ADD_MS=3000
chain_register
e2e_start
e2e_wait_ready

e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_wait_for "first file asked of iTunes" chain_standin_has AddFile
e2e_probe end-tools 1
e2e_expect "tools ended" "${PROBE[ended]-0}" 1
e2e_expect_dialog "$(program_text kMessageToolFailedBefore)1$(program_text kMessageToolFailedAfter)"
e2e_wait_for "end of the first run" e2e_runs_above 0
e2e_expect_rest_after_run
# iTunes went on with the add after the tool had gone: the track is there, without history.
chain_expect_lines "library after the first run" "$(chain_library_tracks)" \
  'F00/KA01.m4a|KA01|||||0|0|0||0|
F00/KA02.m4a|Other Song|||||0|0|0||2|'

e2e_refresh
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 1 "second run"
e2e_expect_rest_after_run
e2e_expect "AddFile calls in both runs" "$(chain_standin_count AddFile)" 2
chain_expect_lines "library after the second run" "$(chain_library_tracks)" \
  'F00/KA01.m4a|Slow Song|Kai||||0|80|4|2022-02-03T04:05:06|0|
F00/KA02.m4a|Other Song|||||0|0|0||2|'

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: the add of an ended tool completed by the next run, one track"
