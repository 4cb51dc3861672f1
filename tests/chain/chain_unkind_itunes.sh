#!/usr/bin/env bash
# A 200-track iPod against an iTunes as unkind as the real one, every unkindness at its real
# value at once: each add takes 100 ms and leaves its track locked for 300 ms, each change that
# iTunes writes into the file locks the track again for 100 ms, every 9th call is refused as
# busy, errors come as exceptions (EXCEPINFO), and the files are read-only to iTunes' composer
# field, which it refuses for good. Every track comes in once with its whole history and the
# tags its file lacks; the composer is reported refused once per track in the tool's log and
# counted in the run's end message, never left pending; a second run after 更新 adds nothing
# and does not ask for the composer again.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
e2e_empty_drives
count=200
# The files carry no tag: iTunes names each by its file, and the tool brings the title,
# artist, album and composer from the database, with a history of each track's own.
python3 - "$TUNESAFE_DRIVES/q/iPod_Control" "$count" >"$E2E_WORK/database_tracks.json" <<'EOF'
import json, os, sys
base, count = sys.argv[1], int(sys.argv[2])
tracks = []
for i in range(1, count + 1):
    folder = "F%02d" % (i % 20)
    name = "T%03d.mp3" % i
    os.makedirs(os.path.join(base, "Music", folder), exist_ok=True)
    with open(os.path.join(base, "Music", folder, name), "wb") as f:
        f.write(b"untagged audio %d\n" % i)
    tracks.append({
        "id": i, "persistent_id": "%016X" % (0xE000 + i),
        "location": ":iPod_Control:Music:%s:%s" % (folder, name),
        "title": "Song %03d" % i, "artist": "Artist %d" % (i % 7), "album": "Album %d" % (i % 11),
        "composer": "Composer %d" % (i % 5), "rating": 20 * (i % 6), "play_count": i,
        "last_played": "2024-%02d-%02dT%02d:%02d:00" % (i % 12 + 1, i % 28 + 1, i % 24, i % 60),
        "skip_count": i % 4, "last_skipped": "2023-06-%02dT12:00:00" % (i % 28 + 1)})
print(json.dumps(tracks))
EOF
chain_database "{\"tracks\": $(cat "$E2E_WORK/database_tracks.json"),
  \"playlists\": [{\"name\": \"iPod\", \"master\": true, \"tracks\": []}]}"
export ITUNES_STANDIN_ADD_MS=100 ITUNES_STANDIN_LOCKED_MS=300 ITUNES_STANDIN_RELOCK_MS=100 \
  ITUNES_STANDIN_BUSY=9 ITUNES_STANDIN_EXCEPTIONS=1 ITUNES_STANDIN_READONLY=Composer
chain_register
e2e_start
e2e_wait_ready

# file|name|artist|album|album_artist|genre|track_number|rating|played_count|played_date|
# skipped_count|skipped_date, as the database has them.
expected_tracks=$(python3 - "$E2E_WORK/database_tracks.json" <<'EOF'
import json, sys
lines = []
for t in json.load(open(sys.argv[1])):
    file = "/".join(t["location"].split(":")[-2:])
    lines.append("|".join(str(v) for v in (
        file, t["title"], t["artist"], t["album"], "", "", 0, t["rating"], t["play_count"],
        t["last_played"], t["skip_count"], t["last_skipped"])))
print("\n".join(sorted(lines)))
EOF
)
# The run ends with the message that counts the files of which iTunes refused a field.
message_shown() { e2e_probe_is dialog found 1; }
e2e_click_main "${E2E_START_BUTTON[@]}"
e2e_wait_while_progressing "end of the run" chain_standin_log_lines message_shown
e2e_expect_dialog \
  "$(program_text kMessageFieldsRefusedBefore)$count$(program_text kMessageFieldsRefusedAfter)"
e2e_wait_for "end of the run" e2e_runs_above 0
e2e_expect_rest_after_run
chain_expect_lines "library" "$(chain_library_tracks)" "$expected_tracks"
e2e_expect "files added" "$(chain_standin_count added)" "$count"
e2e_expect "composers set" "$(python3 -c '
import json, sys
print(sum(1 for t in json.load(open(sys.argv[1]))["tracks"] if t.get("composer")))' \
  "$CHAIN_STANDIN_STATE")" 0
tool_log="$CHAIN_APPDATA/Tunesafe/libinsert.log"
e2e_expect "tracks whose composer the log names refused for good" \
  "$(grep -c 'refuses for good.*composer' "$tool_log" || true)" "$count"
e2e_expect "tracks of the log" "$(grep -o '[A-Z0-9]*\.mp3: iTunes refuses' "$tool_log" | sort -u |
  grep -c . || true)" "$count"
# A few tries a track (one, then the rounds that tell it refused for good), not one every pause
# up to the bound.
composer_tries=$(chain_standin_count 'put Composer')
e2e_expect "composer tries in the first run, at most 6 a track" "$((composer_tries <= 6 * count))" 1
composer_lines=$(grep -c 'Composer' "$CHAIN_STANDIN_LOG" || true)

# 更新 and a second run: nothing is added, and the composer is not asked for again.
e2e_refresh
e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 1 "second run"
e2e_expect_rest_after_run
e2e_expect "AddFile calls in both runs" "$(chain_standin_count AddFile)" "$count"
e2e_expect "composer calls in the second run" "$(grep -c 'Composer' "$CHAIN_STANDIN_LOG" || true)" \
  "$composer_lines"
e2e_expect "log lines after the second run" "$(grep -c 'refuses for good' "$tool_log" || true)" \
  "$count"
chain_expect_lines "library after the second run" "$(chain_library_tracks)" "$expected_tracks"

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: $count tracks once each with their history through relocks, busy calls, exceptions and a field refused for good"
