#!/usr/bin/env bash
# The demo: 音★箱 (Tunesafe.exe) under Wine on a built-in demo iPod.
#
#   scripts/demo.sh             with a display: the program opens; press the start button
#                               yourself, close it with "×", and the demo prints what the demo
#                               library received
#   scripts/demo.sh --headless  (also when DISPLAY is unset) on its own virtual display: the
#                               demo presses start, waits for the run, closes the program,
#                               saves screenshots and prints what the library received
#   scripts/demo.sh --folder    (with or without --headless) no iTunes: the tool exports the
#                               iPod into a folder of the demo's own; the demo prints the folder
#                               tree, the play counts of iTunes Library.xml and the playlists
#
# On a fresh Debian 12 machine it installs what it needs (scripts/setup.sh) and builds the
# windows preset. The demo device is a generated iPod_Control tree on drive I: of a Wine prefix
# of its own, with the iPod's music database (ratings, play counts, dates, skips, a Play Counts
# file, the tags of files that carry none, playlists, a movie, an audiobook with its place, a
# compilation, a Japanese title with its reading, a cover) laid out by itdb_make; beside
# Tunesafe.exe is the real import tool libinsert.exe, and the prefix has the stand-in iTunes
# registered as "iTunes.Application": it adds each file it is given by copying it into the
# demo library folder at a real iTunes' pace and with its manners (a new track locked for a
# while, a call refused as busy now and then), and keeps its library in a JSON file. After the
# run the demo lists what the library received (each track's name, artist, album, stars, plays,
# last played, skips, what else the iPod knew, and the playlists) and checks it against the
# database: each file once, the database's history, tags and the rest, the iPod's playlists.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

headless=0
folder=0
for argument in "$@"; do
  case "$argument" in
    --headless) headless=1 ;;
    --folder) folder=1 ;;
    *) echo "usage: $0 [--headless] [--folder]" >&2; exit 2 ;;
  esac
done
[ -z "${DISPLAY:-}" ] && headless=1

build_dir=${TUNESAFE_BUILD_DIR:-$root/build/windows}
demo_out="$root/build/demo"  # screenshots and the program's trace

"$root/scripts/setup.sh"
cmake --preset windows -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target Tunesafe libinsert itunes_standin itdb_make tunesafe_probe -j2

# The demo's own prefix: a copy of the template with drive I: added while no server runs.
export TUNESAFE_PREFIX="${TUNESAFE_CACHE:-$root/.cache}/demo-prefix"
# The harness of the scenario tests: the display, the start, the clicks and the points to click,
# the waits, the screenshots and the clean-up.
# shellcheck source=lib/harness.sh
source "$root/scripts/lib/harness.sh"
demo_drive="$TUNESAFE_CACHE/demo-ipod"
demo_library="$TUNESAFE_CACHE/demo-library"
program_dir="$TUNESAFE_CACHE/demo-program"
itunes_dir="$TUNESAFE_CACHE/demo-itunes"
demo_export="$TUNESAFE_CACHE/demo-export"  # the export root of --folder
itunes_log="$demo_out/itunes_standin.log"
itunes_state="$demo_out/itunes_standin.json"
library_view="$root/tools/itunes_standin/library_view.py"

make_demo_prefix() {
  [ -f "$WINEPREFIX/.tunesafe-ready" ] && return 0
  rm -rf "$WINEPREFIX"
  cp -a "$TUNESAFE_TEMPLATE" "$WINEPREFIX"
  rm -f "$WINEPREFIX/.tunesafe-ready"
  ln -sfn "$demo_drive" "$WINEPREFIX/dosdevices/i:"
  # "floppy" makes a removable drive, as an iPod in disk mode is.
  printf '\n[Software\\\\Wine\\\\Drives] 1700000000\n"i:"="floppy"\n' >>"$WINEPREFIX/system.reg"
  touch "$WINEPREFIX/.tunesafe-ready"
}

# A few dozen small files, as an iPod keeps them: music and movies in numbered folders, some
# with Japanese names (ソ and 表 end in the byte of "\"), some in hidden folders, and files of
# other kinds that are not listed.
make_demo_device() {
  rm -rf "$demo_drive"
  local base="$demo_drive/iPod_Control" i f
  mkdir -p "$base"/{iTunes,Device}
  for i in 00 01 02 03 04; do
    mkdir -p "$base/Music/F$i"
    for f in "track$i-1.mp3" "track$i-2.m4a" "song$i.aac"; do printf 'music %s' "$f" >"$base/Music/F$i/$f"; done
  done
  local japanese=(さくら.mp3 夜明けの歌.m4a ソ表.mp3 ドレミの歌.wav 表参道.aiff 海.aif)
  mkdir -p "$base/Music/F05"
  for f in "${japanese[@]}"; do printf 'music %s' "$f" >"$base/Music/F05/$f"; done
  mkdir -p "$base/Music/F06/.hidden/deeper"
  printf 'music' >"$base/Music/F06/.hidden/secret.mp3"
  printf 'music' >"$base/Music/F06/.hidden/deeper/深い歌.m4a"
  mkdir -p "$base/Movies/.private" "$base/Movies/F00"
  for f in 予告編.m4v clip.mp4 home.mpg trailer.mov; do printf 'movie %s' "$f" >"$base/Movies/F00/$f"; done
  printf 'movie' >"$base/Movies/.private/映画.mp4"
  printf 'text' >"$base/Music/F00/notes.txt"
  printf 'art' >"$base/Music/F01/cover.jpg"
  # Two mp3 files carry tags of their own, which iTunes reads and the database does not replace.
  id3_mp3 "$base/Music/F00/track00-1.mp3" 'Morning Light' 'The Demo Band' 'First Light'
  id3_mp3 "$base/Music/F01/track01-1.mp3" '桜の道' 'デモ楽団' '春'
  demo_database "$base/iTunes"
}

# id3_mp3 FILE TITLE ARTIST ALBUM: an mp3 with an ID3v2.3 tag (UTF-16 texts) and some content.
id3_mp3() {
  python3 - "$@" <<'EOF'
import struct, sys
path, texts = sys.argv[1], sys.argv[2:]
frames = b""
for frame_id, text in zip((b"TIT2", b"TPE1", b"TALB"), texts):
    body = b"\x01" + text.encode("utf-16")
    frames += frame_id + struct.pack(">I", len(body)) + b"\0\0" + body
size = bytes((len(frames) >> s) & 0x7F for s in (21, 14, 7, 0))
with open(path, "wb") as f:
    f.write(b"ID3\x03\x00\x00" + size + frames + b"music " + path.encode())
EOF
}

# The iPod's database of the demo device (tools/itdb_make describes the form): eight of its
# music files with their history, five of them without tags of their own, a Play Counts file
# of plays since the last sync (its rating is the iPod's current one), two user playlists
# (one lists a song twice), an On-The-Go playlist, and a smart one that iTunes makes itself.
demo_database() {
  cat >"$demo_out/database.json" <<'EOF'
{"tracks": [
  {"id": 1, "persistent_id": "D000000000000001", "location": ":iPod_Control:Music:F00:track00-1.mp3",
   "title": "Morning", "artist": "Demo Band", "album": "Light", "genre": "Pop", "track_number": 1,
   "rating": 100, "play_count": 12, "last_played": "2024-03-10T07:15:00"},
  {"id": 2, "persistent_id": "D000000000000002", "location": ":iPod_Control:Music:F00:track00-2.m4a",
   "title": "朝焼け", "artist": "デモ楽団", "album": "はじまり", "genre": "J-Pop", "track_number": 2,
   "rating": 80, "play_count": 7, "last_played": "2024-02-14T18:00:00", "skip_count": 1,
   "last_skipped": "2024-01-03T09:30:00", "artwork_id": 100},
  {"id": 3, "persistent_id": "D000000000000003", "location": ":iPod_Control:Music:F01:track01-1.mp3",
   "title": "Sakura Road", "artist": "Demo", "album": "Spring", "genre": "J-Pop", "rating": 60,
   "play_count": 4, "last_played": "2023-12-24T23:59:59"},
  {"id": 4, "persistent_id": "D000000000000004", "location": ":iPod_Control:Music:F01:track01-2.m4a",
   "title": "Evening Walk", "artist": "The Demo Band", "album": "First Light", "track_number": 3,
   "rating": 40, "play_count": 2, "last_played": "2023-11-05T20:45:00", "compilation": true,
   "year": 2003, "disc_number": 1, "disc_count": 2, "track_count": 12},
  {"id": 5, "persistent_id": "D000000000000005", "location": ":iPod_Control:Music:F05:さくら.mp3",
   "title": "さくら", "artist": "日本の歌", "album": "四季", "rating": 100, "play_count": 30,
   "last_played": "2024-05-02T06:00:00", "skip_count": 2, "last_skipped": "2024-04-01T12:00:00"},
  {"id": 6, "persistent_id": "D000000000000006", "location": ":iPod_Control:Music:F05:夜明けの歌.m4a",
   "title": "夜明けの歌", "artist": "日本の歌", "album": "四季", "rating": 80,
   "sort_title": "よあけのうた", "sort_artist": "にほんのうた"},
  {"id": 7, "persistent_id": "D000000000000007", "location": ":iPod_Control:Music:F02:song02.aac",
   "title": "Rain Song", "artist": "The Demo Band", "album": "Weather", "rating": 20,
   "skip_count": 5, "last_skipped": "2024-02-29T16:20:00"},
  {"id": 8, "persistent_id": "D000000000000008",
   "location": ":iPod_Control:Music:F06:.hidden:secret.mp3", "title": "Secret Track",
   "play_count": 1, "last_played": "2022-08-15T12:00:00"},
  {"id": 9, "persistent_id": "D000000000000009", "location": ":iPod_Control:Movies:F00:予告編.m4v",
   "title": "予告編", "media_type": 2},
  {"id": 10, "persistent_id": "D00000000000000A", "location": ":iPod_Control:Music:F03:track03-2.m4a",
   "title": "長い物語", "artist": "語り手", "media_type": 8, "bookmark_ms": 1234000}],
 "playlists": [
  {"name": "Demo iPod", "master": true, "tracks": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]},
  {"name": "ドライブ", "tracks": [1, 3, 5, 1]},
  {"name": "Top Rated", "smart": true, "tracks": [1, 5]},
  {"name": "Favourites", "tracks": [5, 2, 4]},
  {"name": "On-The-Go 1", "tracks": [7, 6]}],
 "play_counts": [
  {"plays": 3, "last_played": "2024-05-01T21:30:00", "rating": 100},
  {"plays": 1, "last_played": "2024-04-20T12:00:00", "rating": 80},
  {"rating": 60}, {"rating": 40}, {"rating": 100}, {"rating": 80},
  {"skips": 1, "last_skipped": "2024-05-03T08:00:00", "rating": 20}, {}, {}, {}],
 "artwork": [{"id": 100, "song_id": "D000000000000002", "colour": "#E07020", "device": "classic"}]}
EOF
  local out
  out=$(wine "$build_dir/tools/itdb_make/itdb_make.exe" "$(win_path "$demo_out/database.json")" \
    "$(win_path "$1")" </dev/null 2>&1) || { echo "demo: itdb_make: $out" >&2; return 1; }
}

# What the library must hold for the database's tracks (file|name|artist|album|album_artist|
# genre|track_number|rating|played_count|played_date|skipped_count|skipped_date): the
# database's history with the Play Counts' plays and skips added, their later dates and
# current ratings; the tags of files without them; the two tagged mp3 files keep their own
# title, artist and album.
expected_database_tracks='F00/track00-1.mp3|Morning Light|The Demo Band|First Light||Pop|1|100|15|2024-05-01T21:30:00|0|
F00/track00-2.m4a|朝焼け|デモ楽団|はじまり||J-Pop|2|80|8|2024-04-20T12:00:00|1|2024-01-03T09:30:00
F01/track01-1.mp3|桜の道|デモ楽団|春||J-Pop|0|60|4|2023-12-24T23:59:59|0|
F01/track01-2.m4a|Evening Walk|The Demo Band|First Light|||3|40|2|2023-11-05T20:45:00|0|
F02/song02.aac|Rain Song|The Demo Band|Weather|||0|20|0||6|2024-05-03T08:00:00
F05/さくら.mp3|さくら|日本の歌|四季|||0|100|30|2024-05-02T06:00:00|2|2024-04-01T12:00:00
F05/夜明けの歌.m4a|夜明けの歌|日本の歌|四季|||0|80|0||0|
.hidden/secret.mp3|Secret Track|||||0|0|1|2022-08-15T12:00:00|0|
F00/予告編.m4v|予告編|||||0|0|0||0|
F03/track03-2.m4a|長い物語|語り手||||0|0|0||0|'
# What else the iPod knew, as the library must hold it: a movie's kind, an audiobook's place,
# a compilation's album details, a Japanese title's reading, and a cover.
expected_details='F00/track00-2.m4a artwork=[{"width":320,"height":320,"format":"jpeg"}]
F00/予告編.m4v video_kind=1
F01/track01-2.m4a compilation=true year=2003 disc_number=1 disc_count=2 track_count=12
F03/track03-2.m4a bookmark_time=1234 remember_bookmark=true
F05/夜明けの歌.m4a sort_name="よあけのうた" sort_artist="にほんのうた"'
# The iPod's playlists as the library must hold them, in the iPod's order (not its master or
# smart playlist).
expected_playlists='ドライブ: F00/track00-1.mp3 F01/track01-1.mp3 F05/さくら.mp3 F00/track00-1.mp3
Favourites: F05/さくら.mp3 F00/track00-2.m4a F01/track01-2.m4a
On-The-Go 1: F02/song02.aac F05/夜明けの歌.m4a'

# The import tool beside the program: the real libinsert.exe, talking to the stand-in iTunes,
# which is registered in the demo prefix from a copy of its own (the build's program stays free
# to be rebuilt). The first libinsert.exe the program starts starts the stand-in's server, which
# takes its settings from that environment: the demo library, its state file, the log, and
# the pace and manners of a real iTunes.
install_import_tool() {
  cp "$build_dir/libinsert/libinsert.exe" "$program_dir/libinsert.exe"
  mkdir -p "$itunes_dir"
  cp "$build_dir/tools/itunes_standin/itunes_standin.exe" "$itunes_dir/"
  "$root/tools/itunes_standin/register.sh" "$WINEPREFIX" "$itunes_dir/itunes_standin.exe" >/dev/null
  # The tool's record of what it imported (in the user's local application data) starts empty,
  # as the library does.
  rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Local/Tunesafe
  # The server register.sh started may have opened its desktop without a display (headless,
  # before Xvfb): the program would then get no window. The next start gets a fresh one.
  wineserver -k 2>/dev/null || true
  ITUNES_STANDIN_LIBRARY=$(win_path "$demo_library")
  ITUNES_STANDIN_LOG=$(win_path "$itunes_log")
  ITUNES_STANDIN_STATE=$(win_path "$itunes_state")
  export ITUNES_STANDIN_LIBRARY ITUNES_STANDIN_LOG ITUNES_STANDIN_STATE
  # iTunes' own manners at about their real pace: each add takes a while, a new track stays
  # locked for a while after it, and a call is refused as busy now and then.
  export ITUNES_STANDIN_ADD_MS=400 ITUNES_STANDIN_LOCKED_MS=600 ITUNES_STANDIN_BUSY=9
}

# The import tool beside the program without iTunes: the stand-in is not registered, so the
# tool exports into the demo's own export root (libinsert.ini beside it names it; never the
# prefix's Music folder, which is a link to the home folder).
install_export_tool() {
  cp "$build_dir/libinsert/libinsert.exe" "$program_dir/libinsert.exe"
  "$root/tools/itunes_standin/unregister.sh" "$WINEPREFIX" >/dev/null
  rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Local/Tunesafe "$demo_export"
  wineserver -k 2>/dev/null || true
  printf '[Export]\r\nTarget=auto\r\nFolder=%s\r\n' "$(win_path "$demo_export")" \
    >"$program_dir/libinsert.ini"
}

# Prints what the export root holds: its tree, the history of iTunes Library.xml and the
# playlists; true when every media file of the device is there once, byte for byte.
print_export() {
  local media copies
  media=$(device_media | grep -c .)
  echo
  echo "The demo device holds $media music and movie files; the export root $demo_export holds:"
  (cd "$demo_export" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | sed 's/^/  /')
  echo "iTunes Library.xml (name, artist, stars, plays, last played UTC, skips):"
  python3 - "$demo_export/iTunes Library.xml" <<'PY'
import plistlib, sys
library = plistlib.load(open(sys.argv[1], "rb"))
for t in sorted(library["Tracks"].values(), key=lambda t: t.get("Location", "")):
    stars = "*" * (t.get("Rating", 0) // 20)
    print("  %-28s %-16s %-5s plays=%-3s last=%-19s skips=%s" % (
        t.get("Name", "")[:28], t.get("Artist", "")[:16], stars, t.get("Play Count", 0),
        t.get("Play Date UTC", ""), t.get("Skip Count", 0)))
print("  playlists: " + ", ".join("%s (%d)" % (p["Name"], len(p.get("Playlist Items", [])))
                                  for p in library["Playlists"]))
PY
  for f in "$demo_export"/Playlists/*.m3u8; do
    echo "$(basename "$f"):"
    grep -v '^#' "$f" | tr -d '\r' | sed 's/^/  /'
  done
  copies=$(find "$demo_export" -type f ! -name '*.m3u8' ! -name 'iTunes Library.xml' \
    ! -name Folder.jpg | grep -c .)
  # Each device file once: the copies' contents are the device files' contents.
  if [ "$copies" -eq "$media" ] && [ "$(cd "$demo_drive/iPod_Control" && device_media |
    while IFS= read -r f; do sha1sum <"$f"; done | LC_ALL=C sort)" = "$(find "$demo_export" -type f \
    ! -name '*.m3u8' ! -name 'iTunes Library.xml' ! -name Folder.jpg -exec sha1sum {} \; |
    cut -d' ' -f1 | sed 's/$/  -/' | LC_ALL=C sort)" ]; then
    echo "demo: each file once in the folder, with the iPod's history and playlists"
    return 0
  fi
  echo "demo: $media files on the device, $copies copies in the folder, or their bytes differ"
  return 1
}

# How many events of one kind ("AddFile", "added") the stand-in logged.
itunes_events() {
  [ -f "$itunes_log" ] || { echo 0; return; }
  tr -d '\r' <"$itunes_log" | awk -F '\t' -v event="$1" '$1 == event' | wc -l
}

# The music and movie files of the demo device, one a line, relative to iPod_Control.
device_media() {
  (cd "$demo_drive/iPod_Control" && find . -type f -regextype posix-extended \
    -iregex '.*\.(mp3|m4a|aac|wav|aif|aiff|m4p|m4b|m4v|mp4|mpg|mov)' | sed 's|^\./||' | sort)
}

# check LABEL ACTUAL EXPECTED: true when equal; otherwise says what differs.
check() {
  [ "$2" = "$3" ] && return 0
  echo "demo: $1 differ from what the iPod's database says (- expected, + received):"
  diff <(echo "$3") <(echo "$2") | grep '^[<>]' | sed 's/^</  -/; s/^>/  +/'
  return 1
}

# Prints what the library received; true when it holds every media file of the device once,
# with its content, the database's history and tags, and the iPod's playlists.
print_library() {
  local media asked added tracks f ok=0
  media=$(device_media | grep -c .)
  asked=$(itunes_events AddFile)
  added=$(itunes_events added)
  echo
  echo "The demo device holds $media music and movie files."
  echo "iTunes (the stand-in) was asked to add $asked files and added $added."
  python3 "$library_view" show "$itunes_state"
  echo "What else the iPod knew, restored:"
  python3 "$library_view" details "$itunes_state" | sed 's/^/  /'
  [ "$asked" -eq "$media" ] && [ "$added" -eq "$media" ] ||
    { echo "demo: $media files on the device, $asked asked of iTunes, $added added"; ok=1; }
  tracks=$(python3 "$library_view" tracks "$itunes_state")
  # Each file once, by the last folder and name its library copy keeps, and with its content.
  check "the library's files" "$(cut -d'|' -f1 <<<"$tracks" | LC_ALL=C sort)" \
    "$(device_media | awk -F/ '{print $(NF-1) "/" $NF}' | LC_ALL=C sort)" || ok=1
  # iTunes writes the tags it is given into its copy, after the file's own bytes.
  while IFS= read -r f; do
    cmp -s -n "$(stat -c %s "$demo_drive/iPod_Control/$f")" "$demo_drive/iPod_Control/$f" \
      "$demo_library/$(basename "$(dirname "$f")")/$(basename "$f")" ||
      { echo "demo: the library's copy of $f differs from the device file"; ok=1; }
  done < <(device_media)
  check "the database's tracks" \
    "$(grep -F -f <(cut -d'|' -f1 <<<"$expected_database_tracks" | sed 's/$/|/') <<<"$tracks" |
      LC_ALL=C sort)" "$(LC_ALL=C sort <<<"$expected_database_tracks")" || ok=1
  check "the playlists" "$(python3 "$library_view" playlists "$itunes_state")" \
    "$expected_playlists" || ok=1
  check "the kinds, places, album details, readings and covers" \
    "$(python3 "$library_view" details "$itunes_state")" "$expected_details" || ok=1
  [ $ok -eq 0 ] && echo "demo: each file once, with the history, tags and playlists of the iPod"
  return $ok
}

make_demo_prefix
rm -rf "$program_dir" "$demo_library" "$demo_out"
mkdir -p "$program_dir" "$demo_library" "$demo_out"
make_demo_device
cp "$build_dir/ui/Tunesafe.exe" "$program_dir/"
[ -f "$root/ui/resources/Readme.txt" ] && cp "$root/ui/resources/Readme.txt" "$program_dir/"
if [ $folder -eq 1 ]; then install_export_tool; else install_import_tool; fi
echo "demo: device on drive I: ($demo_drive), program in $program_dir"
print_result() { if [ $folder -eq 1 ]; then print_export; else print_library; fi; }

if [ $headless -eq 0 ]; then
  (cd "$program_dir" && wine Tunesafe.exe)
  print_result || true  # the user may have closed the program before the run ended
  exit 0
fi

# Headless: a virtual display of its own (a free one: another's windows and pointer would take
# the presses), and the demo presses the buttons. The harness ends the program, the Wine server
# and the display however the demo ends.
e2e_open "$demo_out" "$demo_out" "$(e2e_free_display "${TUNESAFE_DISPLAY:-95}")"
echo "demo: headless on virtual display :$E2E_DISPLAY"
E2E_PROGRAM=$program_dir
E2E_PROBE="$build_dir/tools/probe/probe.exe"  # reads the tool's message box
e2e_start
# The first scan, unless the program ends before it: then its trace says why.
scanned_or_gone() { e2e_trace_has "first activation done" || e2e_not_running; }
E2E_DEADLINE=60 e2e_wait_for "first scan" scanned_or_gone
if ! e2e_trace_has "first activation done"; then
  echo "demo: Tunesafe.exe ended before its first scan; its trace:" >&2
  tail -n 20 "$E2E_WORK/trace.log" >&2
  exit 1
fi

e2e_click_main "${E2E_START_BUTTON[@]}"
E2E_DEADLINE=10 e2e_wait_for "start of the run" e2e_trace_has "backup"
run_started=$SECONDS
if [ $folder -eq 1 ]; then
  # The tool's one message at the end: where the library went; answered "no".
  E2E_DEADLINE=300 e2e_wait_for "the export's message" e2e_probe_is dialog found 1
  e2e_screenshot demo-export-message
  echo "demo: the tool said: ${PROBE[text]}"
  e2e_probe dismiss
else
  library_has_files() { [ -n "$(ls -A "$demo_library")" ]; }  # asked afresh at every poll
  E2E_DEADLINE=30 e2e_wait_for "first imported file" library_has_files
  e2e_screenshot demo-during-run
fi
E2E_DEADLINE=300 e2e_wait_for "end of the run" e2e_trace_has "backup ended"
echo "demo: the run took about $((SECONDS - run_started)) s"
e2e_screenshot demo-after-run
e2e_click_main "${E2E_CLOSE_BUTTON[@]}"  # "×"
e2e_wait_exit
echo "demo: screenshots in $demo_out"
print_result || { echo "demo: the library is not what the iPod held" >&2; exit 1; }
