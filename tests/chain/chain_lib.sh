# shellcheck shell=bash
# shellcheck disable=SC2034  # the constants are read by the scripts that source this file
# What the whole-chain scenarios alone need: the device of the scenarios and its listings, the
# stand-in's events, the program's tool starts and the scenarios' texts. The chain itself (the
# stand-in registered, its library, the device's database, a run waited for) is
# scripts/lib/chain.sh, which the benchmark shares.
# A scenario is run as: <script> Tunesafe.exe libinsert.exe probe.exe <artifacts>
# itunes_standin.exe itdb_make.exe and begins with `source chain_lib.sh; chain_init "$@"`.
# shellcheck source=../../scripts/lib/chain.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/lib/chain.sh"

CHAIN_NO_ITUNES=$(program_text kMessageNoITunes)
CHAIN_UNREADABLE=$(program_text kMessageUnreadable)
CHAIN_COPY_SETTING=$(program_text kMessageCopySettingOff)
CHAIN_ALL_DONE=$(program_text kMessageAllDone)

# The device of the scenarios: 20 media files of every kind the program lists, in nested and
# hidden folders, nine with Japanese names (ソ and 表 end in the byte of "\"), each with content
# of its own; and two files of other kinds that are never listed. Names are unique, so the
# library's copies (<library>/<last folder>/<name>) are listed by name.
CHAIN_DEVICE=(
  'Music/F00/track00.mp3'
  'Music/F00/さくら.mp3'
  'Music/F00/deep/deeper/ソ表.mp3'
  'Music/F01/track01.m4a'
  'Music/F01/夜明けの歌.m4a'
  'Music/F02/song02.aac'
  'Music/F02/.hidden/秘密.aac'
  'Music/F03/ドレミの歌.wav'
  'Music/F03/take03.wav'
  'Music/F04/表参道.aiff'
  'Music/F04/loop04.aif'
  'Music/F05/bought05.m4p'
  'Music/F05/book05.m4b'
  'Movies/F00/予告編.m4v'
  'Movies/F00/clip00.mp4'
  'Movies/.private/映画.mp4'
  'Movies/F01/home01.mpg'
  'Movies/F01/trailer01.mov'
  'Movies/F01/sub/夏.mov'
  'Music/F06/last06.mp3'
)

chain_device() {
  e2e_empty_drives
  local base="$TUNESAFE_DRIVES/q/iPod_Control" f
  for f in "${CHAIN_DEVICE[@]}"; do
    mkdir -p "$(dirname "$base/$f")"
    printf 'content of %s\n' "$f" >"$base/$f"
  done
  printf 'text' >"$base/Music/F00/notes.txt"
  printf 'art' >"$base/Music/F01/cover.jpg"
}

# The files of the device as the library should hold them: "<name> <sha1>" a line, sorted.
chain_device_listing() {
  local base="$TUNESAFE_DRIVES/q/iPod_Control" f
  for f in "${CHAIN_DEVICE[@]}"; do
    printf '%s %s\n' "$(basename "$f")" "$(sha1sum <"$base/$f" | cut -d' ' -f1)"
  done | LC_ALL=C sort
}

chain_library_listing() {
  local f
  find "$CHAIN_LIBRARY" -type f | while IFS= read -r f; do
    printf '%s %s\n' "$(basename "$f")" "$(sha1sum <"$f" | cut -d' ' -f1)"
  done | LC_ALL=C sort
}

# chain_library_copy FILE: where the stand-in copies the device file (relative to
# iPod_Control): its last folder and name below the library folder.
chain_library_copy() {
  printf '%s/%s/%s' "$CHAIN_LIBRARY" "$(basename "$(dirname "$1")")" "$(basename "$1")"
}

# chain_expect_library: the library holds every device file, by name and content, and nothing
# else.
chain_expect_library() {
  local expected actual
  expected=$(chain_device_listing)
  actual=$(chain_library_listing)
  [ "$actual" = "$expected" ] ||
    e2e_fail "library differs from the device:$(diff <(echo "$expected") <(echo "$actual") || true)"
}

# The stand-in's events of one kind ("AddFile", "added", "unload", ...), their details one a
# line.
chain_standin_events() {
  [ -f "$CHAIN_STANDIN_LOG" ] || return 0
  tr -d '\r' <"$CHAIN_STANDIN_LOG" | sed -n "s/^$1\t//p"
}
chain_standin_count() { chain_standin_events "$1" | grep -c . || true; }
chain_standin_has() { [ "$(chain_standin_count "$1")" -gt 0 ]; }

# chain_expect_standin ADDS: the stand-in was asked to add ADDS files and added each, every
# file once; every process that loaded it unloaded it with no object left alive.
chain_expect_standin() {
  e2e_expect "AddFile calls" "$(chain_standin_count AddFile)" "$1"
  e2e_expect "files added" "$(chain_standin_count added)" "$1"
  e2e_expect "distinct files asked for" "$(chain_standin_events AddFile | sort -u | grep -c . ||
    true)" "$1"
  local loads unloads
  loads=$(tr -d '\r' <"$CHAIN_STANDIN_LOG" | grep -cx 'load' || true)
  unloads=$(chain_standin_count unload)
  e2e_expect "unloads" "$unloads" "$loads"
  e2e_expect "unloads with objects alive" "$(chain_standin_events unload | grep -vc '^0$' ||
    true)" 0
}

# The command lines the program started libinsert.exe with, in start order, one a line
# (UTF-8) without the program's name, read from Wine's record of the processes it created.
chain_tool_command_lines() {
  python3 - "$E2E_WORK/trace.log" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
for m in re.finditer(r'CreateProcessInternalW app \S+ cmdline L"((?:[^"\\]|\\.)*)"', text):
    # Wine writes a backslash or quote with a backslash before it, a character beyond ASCII
    # as a backslash and four hex digits.
    cmd = re.sub(r'\\([0-9a-f]{4}|.)',
                 lambda x: chr(int(x.group(1), 16)) if len(x.group(1)) == 4 else x.group(1),
                 m.group(1))
    if cmd.lower().startswith('libinsert.exe '):
        print(cmd[len('libinsert.exe '):])
EOF
}
# The paths of the files handed over, one a line in start order.
chain_tool_starts() { chain_tool_command_lines | grep -v '^/playlists ' | sed 's/^"//; s/"$//'; }
chain_tool_start_count() { chain_tool_starts | grep -c . || true; }
# How often the program asked libinsert.exe to restore the playlists; each time it must name
# the scan root.
chain_playlists_call_count() {
  local calls
  calls=$(chain_tool_command_lines | grep '^/playlists ' || true)
  [ -z "$calls" ] || [ "$(sort -u <<<"$calls")" = '/playlists "Q:\iPod_Control"' ] ||
    e2e_fail "playlists call with another argument: $calls"
  grep -c . <<<"$calls" || true
}

# chain_windows_path FILE: the device file (relative to iPod_Control) as the program names it.
chain_windows_path() {
  local path=${1//\//\\}
  printf 'Q:\\iPod_Control\\%s' "$path"
}

# chain_mp3 FILE TITLE ARTIST ALBUM: a device file (relative to iPod_Control) that is an mp3 with
# an ID3v2.3 tag of its own (UTF-16 texts), then a few bytes of its own content.
chain_mp3() {
  python3 - "$TUNESAFE_DRIVES/q/iPod_Control/$1" "$2" "$3" "$4" <<'EOF'
import os, struct, sys
path, texts = sys.argv[1], sys.argv[2:]
frames = b""
for frame_id, text in zip((b"TIT2", b"TPE1", b"TALB"), texts):
    body = b"\x01" + text.encode("utf-16")  # encoding 1: UTF-16 with its byte order mark
    frames += frame_id + struct.pack(">I", len(body)) + b"\0\0" + body
size = bytes((len(frames) >> s) & 0x7F for s in (21, 14, 7, 0))  # synchsafe
os.makedirs(os.path.dirname(path), exist_ok=True)
with open(path, "wb") as f:
    f.write(b"ID3\x03\x00\x00" + size + frames + b"mp3 " + path.encode())
EOF
}

# chain_expect_lines LABEL ACTUAL EXPECTED: multi-line texts equal, or a diff.
chain_expect_lines() {
  [ "$2" = "$3" ] || e2e_fail "$1 differs (- expected, + got):
$(diff <(echo "$3") <(echo "$2") | grep '^[<>]' | sed 's/^</-/; s/^>/+/' || true)"
}

# chain_export_to ROOT: libinsert.ini beside the tool chooses the folder target when iTunes is
# absent (auto) and exports into ROOT (a Linux path), never the prefix's Music folder.
chain_export_to() {
  printf '[Export]\r\nTarget=auto\r\nFolder=%s\r\n' "$(win_path "$1")" >"$E2E_PROGRAM/libinsert.ini"
}

# chain_expect_export_message ROOT: the tool's one message at the end of a folder export names
# ROOT; it is answered "no" (the probe's OK), so that no Explorer opens.
chain_expect_export_message() {
  e2e_expect_dialog "$(program_text kMessageExportedBefore)\n\n$(win_path "$1")\n\n$(
    program_text kMessageExportedAfter)\n\n$(program_text kMessageExportedQuestion)"
}

# chain_expect_no_faults WHAT COMMAND...: the check prints no fault.
chain_expect_no_faults() {
  local what=$1 out
  shift
  out=$("$@" 2>&1) || e2e_fail "$what: $out"
}

# chain_refuse_writes FOLDER: nothing can be made in FOLDER, as in a folder the user may not
# write: its write bits go, and for root, whom they do not stop, it is made immutable.
# chain_allow_writes FOLDER undoes both.
chain_refuse_writes() {
  chmod a-w "$1"
  if [ "$(id -u)" = 0 ]; then chattr +i "$1" || e2e_fail "cannot make $1 immutable"; fi
}
chain_allow_writes() {
  if [ "$(id -u)" = 0 ]; then chattr -i "$1" 2>/dev/null || true; fi
  chmod u+w "$1" 2>/dev/null || true
}
