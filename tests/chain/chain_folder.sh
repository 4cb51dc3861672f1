#!/usr/bin/env bash
# Without iTunes the run exports the iPod into a folder: a device of 30 tracks (two discs, an
# album artist, a compilation, a movie, a TV episode, an audiobook, a music video, a podcast,
# forbidden characters, a reserved name, a 120-character title, names outside code page 932
# on the device itself, two tracks that would share a name, a cover only in ArtworkDB, an
# unknown artist, history in the database and in Play Counts, playlists with repeats and an
# On-The-Go list). Every file lands once at its path, byte for byte; iTunes Library.xml, read
# back with plistlib, holds each track's values and history; each .m3u8 resolves; the tool
# says once where the library went. A second run after 更新 changes no file. Then a second
# export root whose last album folder refuses writing: the run stops there with the message
# naming the root and keeps the row, and a run after it is writable again finishes with every
# track once.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
export TZ=Asia/Tokyo
device=$(dirname "$0")/folder_device.py
e2e_empty_drives
ipod="$TUNESAFE_DRIVES/q/iPod_Control"
python3 "$device" make "$ipod" "$E2E_WORK/folder_device.json" || e2e_fail "device not made"
chain_database "$(cat "$E2E_WORK/folder_device.json")"
tracks=$(python3 "$device" count)

# The export root of this scenario (never the prefix's Music folder, a link to the home).
root="$E2E_WORK/export"
chain_export_to "$root"
e2e_start
e2e_wait_ready

e2e_click_main "${E2E_START_BUTTON[@]}"
chain_expect_export_message "$root"
chain_wait_quiet_run 0 "export run"
e2e_expect_rest_after_run
e2e_expect "files handed over" "$(chain_tool_start_count)" "$tracks"
e2e_expect "playlists calls" "$(chain_playlists_call_count)" 1
[ ! -e "$CHAIN_STANDIN_LOG" ] || e2e_fail "the stand-in iTunes was started"
chain_expect_no_faults "files" python3 "$device" files "$ipod" "$root"
chain_expect_no_faults "library" python3 "$device" library "$root" "$(win_path "$root")"
chain_expect_no_faults "playlists" python3 "$device" playlists "$root"
# The name outside code page 932 was handed over by its 8.3 alias.
chain_tool_starts | grep -q '~' || e2e_fail "no file was handed over by its 8.3 alias"

# A second run after 更新: every file handed over again, nothing written.
before=$(python3 "$device" snapshot "$root")
e2e_refresh
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_expect_export_message "$root"
chain_wait_quiet_run 1 "second export run"
chain_expect_lines "the export root after a second run" "$(python3 "$device" snapshot "$root")" \
  "$before"

# Another export root, in which the album folder of the last tracks refuses writing: the run
# stops at the first of them with the message naming the root, keeps that row and leaves no
# partial copy; once the folder is writable again, the run resumes at that row and every track
# is there once.
root2="$E2E_WORK/export2"
chain_export_to "$root2"
mkdir -p "$root2/Music/Plenty"
trap 'code=$?; chain_allow_writes "$root2/Music/Plenty"; (exit $code); chain_cleanup' EXIT
chain_refuse_writes "$root2/Music/Plenty"
e2e_refresh
e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_expect_dialog "$(program_text kMessageExportNotWritable)\n\n$(win_path "$root2")"
e2e_wait_for "end of the stopped run" e2e_runs_above 2
e2e_expect_rest_after_run
stopped=$(chain_tool_start_count)
[ "$stopped" -lt $((3 * tracks)) ] || e2e_fail "the stopped run handed over every file"
e2e_expect "playlists calls before the stop" "$(chain_playlists_call_count)" 2
[ ! -e "$root2/iTunes Library.xml" ] || e2e_fail "a library file after the stopped run"
[ -z "$(find "$root2" -name '*.tunesafe-part')" ] || e2e_fail "a partial copy stayed"
chain_allow_writes "$root2/Music/Plenty"
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_expect_export_message "$root2"
chain_wait_quiet_run 3 "run after the stop"
# The resumed run began with the row that failed: 3 whole runs and that row once more.
e2e_expect "files handed over in all runs" "$(chain_tool_start_count)" $((3 * tracks + 1))
chain_expect_no_faults "files after the stop" python3 "$device" files "$ipod" "$root2"
chain_expect_no_faults "library after the stop" python3 "$device" library "$root2" \
  "$(win_path "$root2")"
chain_expect_no_faults "playlists after the stop" python3 "$device" playlists "$root2"

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: $tracks tracks exported, a second run wrote nothing, a refused root stopped the run"
