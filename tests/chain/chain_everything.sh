#!/usr/bin/env bash
# Everything the iPod knows comes back: a movie and a TV episode get their kind (the episode its
# show, season and number), an audiobook its place and that it resumes there, a compilation its
# album details, a Japanese title its reading as sort names, a song its cover (a JPEG) from the iPod's
# ArtworkDB, a shuffle's iTunesStats its plays, and an On-The-Go playlist made on the iPod comes
# as "On-The-Go 1". A song whose file carries its own title, artist and cover keeps them.
source "$(dirname "$0")/chain_lib.sh"
chain_init "$@"
e2e_empty_drives
base="$TUNESAFE_DRIVES/q/iPod_Control"
mkdir -p "$base/Music/F00" "$base/Music/F01" "$base/Music/F02"
for f in F00/MV01.m4v F00/TV01.m4v F01/AB01.m4b F02/CP01.m4a F02/JP01.m4a; do
  printf 'content of %s\n' "$f" >"$base/Music/$f"
done
# An mp3 with its own title, artist and cover (an ID3 APIC frame).
python3 - "$base/Music/F02/OWN1.mp3" <<'PY'
import struct, sys
frames = b""
for frame_id, body in ((b"TIT2", b"\x00Own Title"), (b"TPE1", b"\x00Own Artist"),
                       (b"APIC", b"\x00image/png\x00\x03\x00" + b"\x89PNG fake picture")):
    frames += frame_id + struct.pack(">I", len(body)) + b"\0\0" + body
size = bytes((len(frames) >> s) & 0x7F for s in (21, 14, 7, 0))
open(sys.argv[1], "wb").write(b"ID3\x03\x00\x00" + size + frames + b"mp3 with its own cover")
PY
chain_database '{
  "database_id": "00000000000000B1",
  "tracks": [
    {"id": 1, "persistent_id": "0000000000000B01", "location": ":iPod_Control:Music:F00:MV01.m4v",
     "title": "Big Film", "media_type": 2},
    {"id": 2, "persistent_id": "0000000000000B02", "location": ":iPod_Control:Music:F00:TV01.m4v",
     "title": "Pilot", "media_type": 64, "show": "Sora", "season": 2, "episode": 5,
     "episode_id": "S02E05", "sort_show": "そら"},
    {"id": 3, "persistent_id": "0000000000000B03", "location": ":iPod_Control:Music:F01:AB01.m4b",
     "title": "Long Story", "media_type": 8, "bookmark_ms": 754000},
    {"id": 4, "persistent_id": "0000000000000B04", "location": ":iPod_Control:Music:F02:CP01.m4a",
     "title": "Hit", "artist": "Various", "compilation": true, "year": 1999, "disc_number": 1,
     "disc_count": 2, "track_number": 3, "track_count": 12, "bpm": 120, "composer": "Kai",
     "comment": "best", "grouping": "summer", "skip_when_shuffling": true, "volume": 128,
     "artwork_id": 100},
    {"id": 5, "persistent_id": "0000000000000B05", "location": ":iPod_Control:Music:F02:JP01.m4a",
     "title": "夜明け", "artist": "山田", "sort_title": "よあけ", "sort_artist": "やまだ"},
    {"id": 6, "persistent_id": "0000000000000B06", "location": ":iPod_Control:Music:F02:OWN1.mp3",
     "title": "DB Title", "artist": "DB Artist", "year": 2001, "artwork_id": 100}
  ],
  "playlists": [{"name": "Shuffle", "master": true, "tracks": [1, 2, 3, 4, 5, 6]}],
  "itunes_stats": [{}, {}, {}, {"plays": 4, "skips": 1}, {"plays": 2}, {}],
  "on_the_go": [[4, 3]],
  "artwork": [{"id": 100, "song_id": "0000000000000B04", "colour": "#F80000", "device": "classic"}]
}'
chain_register
e2e_start
e2e_wait_ready

e2e_click_main "${E2E_START_BUTTON[@]}"
chain_wait_quiet_run 0 "run"
e2e_expect_rest_after_run

# What the library holds beyond the history: each track's values that are set, by file.
details() {
  python3 - "$CHAIN_STANDIN_STATE" <<'PY'
import json, sys
keys = ("name", "artist", "played_count", "skipped_count", "video_kind", "show", "season_number",
        "episode_number", "episode_id", "sort_show", "bookmark_time", "remember_bookmark",
        "exclude_from_shuffle", "volume_adjustment", "compilation", "year", "disc_number",
        "disc_count", "track_number", "track_count", "bpm", "composer", "comment", "grouping",
        "sort_name", "sort_artist", "artwork")
state = json.load(open(sys.argv[1], encoding="utf-8"))
for t in sorted(state["tracks"], key=lambda t: t["location"][-8:]):
    values = ["%s=%s" % (k, json.dumps(t[k], ensure_ascii=False, separators=(",", ":")))
              for k in keys if t.get(k) not in (None, 0, "", False, [])]
    print(t["location"][-8:] + " " + " ".join(values))
PY
}
chain_expect_lines "library" "$(details)" \
'AB01.m4b name="Long Story" bookmark_time=754 remember_bookmark=true
CP01.m4a name="Hit" artist="Various" played_count=4 skipped_count=1 exclude_from_shuffle=true volume_adjustment=50 compilation=true year=1999 disc_number=1 disc_count=2 track_number=3 track_count=12 bpm=120 composer="Kai" comment="best" grouping="summer" artwork=[{"width":320,"height":320,"format":"jpeg"}]
JP01.m4a name="夜明け" artist="山田" played_count=2 sort_name="よあけ" sort_artist="やまだ"
MV01.m4v name="Big Film" video_kind=1
OWN1.mp3 name="Own Title" artist="Own Artist" year=2001 artwork=[{"width":0,"height":0}]
TV01.m4v name="Pilot" video_kind=3 show="Sora" season_number=2 episode_number=5 episode_id="S02E05" sort_show="そら"'
chain_expect_lines "playlists" "$(chain_library_playlists)" 'On-The-Go 1: F02/JP01.m4a F02/CP01.m4a'

e2e_click_main "${E2E_CLOSE_BUTTON[@]}"
e2e_wait_exit
e2e_log "passed: kinds, places, album details, sort names, a cover, shuffle plays and On-The-Go"
