# shellcheck shell=bash
# shellcheck disable=SC2034  # the constants are read by the scripts that source this file
# Helpers of the whole-chain scenarios: Tunesafe.exe hands each file to the real libinsert.exe,
# which adds it through COM to the stand-in iTunes (tools/itunes_standin) registered in the test
# prefix: a local server that the first libinsert.exe starts and that outlives it, as iTunes.exe
# does; the stand-in copies every added file into a library folder and logs each event. Its
# settings (ITUNES_STANDIN_*) are those of the environment of the run that started it. Built on the test harness
# (tests/lib/harness.sh).
# A scenario is run as: <script> Tunesafe.exe libinsert.exe probe.exe <artifacts>
# itunes_standin.exe itdb_make.exe and begins with `source chain_lib.sh; chain_init "$@"`.
# shellcheck source=../lib/harness.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../lib/harness.sh"

CHAIN_NO_ITUNES=$(program_text kMessageNoITunes)
CHAIN_UNREADABLE=$(program_text kMessageUnreadable)
CHAIN_COPY_SETTING=$(program_text kMessageCopySettingOff)
CHAIN_ALL_DONE=$(program_text kMessageAllDone)
CHAIN_REGISTERED=0
CHAIN_APPDATA_SET=0

chain_init() {
  [ $# -ge 6 ] || { echo "usage: $0 Tunesafe.exe libinsert.exe probe.exe artifacts" \
    "itunes_standin.exe itdb_make.exe" >&2; exit 2; }
  CHAIN_STANDIN_EXE=$5
  CHAIN_ITDB_MAKE=$6
  e2e_init "$1" "$2" "$3" "$4"
  # Wine's own record of every process the program starts, beside the program's trace lines.
  export WINEDEBUG=-all,+debugstr,+process,err+virtual
  trap chain_cleanup EXIT
  # The stand-in's library folder, state file and log, read by every libinsert.exe the program
  # starts.
  CHAIN_LIBRARY="$E2E_WORK/library"
  CHAIN_STANDIN_LOG="$E2E_WORK/itunes_standin.log"
  CHAIN_STANDIN_STATE="$E2E_WORK/itunes_standin.json"
  export ITUNES_STANDIN_LIBRARY="Z:${CHAIN_LIBRARY//\//\\}"
  export ITUNES_STANDIN_LOG="Z:${CHAIN_STANDIN_LOG//\//\\}"
  export ITUNES_STANDIN_STATE="Z:${CHAIN_STANDIN_STATE//\//\\}"
  # libinsert.exe keeps its record of what it imported (and of its playlists, and the
  # database's index) in the user's local application data: each scenario has a folder of its
  # own.
  CHAIN_APPDATA="$E2E_WORK/appdata"
  mkdir -p "$CHAIN_LIBRARY" "$CHAIN_APPDATA"
  chain_local_appdata "Z:${CHAIN_APPDATA//\//\\}" || e2e_fail "cannot set LOCALAPPDATA"
  # A stand-in left registered by an aborted run must not answer before the test registers it.
  chain_unregister
  e2e_program_folder
}

# The registration lives in the prefix the other tests share: it goes again however the test
# ends (unregister.sh ends a stand-in server still running), before e2e_cleanup stops the Wine
# server.
chain_cleanup() {
  local code=$?
  if [ "$CHAIN_REGISTERED" = 1 ]; then chain_unregister; fi
  if [ "$CHAIN_APPDATA_SET" = 1 ]; then chain_local_appdata "$CHAIN_APPDATA_DEFAULT" || true; fi
  e2e_cleanup
  exit "$code"
}

# chain_local_appdata FOLDER: LOCALAPPDATA of every program started from now on. Wine sets it
# at each process start from the prefix's "Volatile Environment" key, over the value the
# process was given, so the key itself is changed. The server keeps the change while it runs
# (e2e_init starts it persistent) and the next server starts with the prefix's own value
# again; it is put back at the end all the same.
chain_local_appdata() {
  if [ -z "${CHAIN_APPDATA_DEFAULT:-}" ]; then
    local profile
    profile=$(wine reg query 'HKCU\Volatile Environment' /v USERPROFILE 2>/dev/null | tr -d '\r' |
      sed -n 's/^ *USERPROFILE *REG_SZ *//p')
    [ -n "$profile" ] || return 1
    CHAIN_APPDATA_DEFAULT="$profile\AppData\Local"
  fi
  CHAIN_APPDATA_SET=1  # first, so a change that fails half-way is undone too
  wine reg add 'HKCU\Volatile Environment' /v LOCALAPPDATA /d "$1" /f >/dev/null 2>&1 || return 1
  [ "$1" != "$CHAIN_APPDATA_DEFAULT" ] || CHAIN_APPDATA_SET=0
}

chain_register() {
  CHAIN_REGISTERED=1  # first, so a registration that fails half-way is undone too
  "$e2e_root/tools/itunes_standin/register.sh" "$WINEPREFIX" "$CHAIN_STANDIN_EXE" >/dev/null ||
    e2e_fail "the stand-in iTunes could not be registered"
}

chain_unregister() {
  "$e2e_root/tools/itunes_standin/unregister.sh" "$WINEPREFIX" >/dev/null
  CHAIN_REGISTERED=0
}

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
# chain_standin_log_lines: how many calls the stand-in has logged: a run that moves logs more.
chain_standin_log_lines() { if [ -f "$CHAIN_STANDIN_LOG" ]; then wc -l <"$CHAIN_STANDIN_LOG"; else echo 0; fi; }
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

# chain_wait_quiet_run N WHAT: waits until more than N runs have ended; a message box shown
# meanwhile fails the scenario at once with its text.
chain_wait_quiet_run() {
  e2e_wait_while_progressing "$2" chain_standin_log_lines chain_run_ended_or_dialog "$1"
  e2e_runs_above "$1" || e2e_fail "message box during the $2: ${PROBE[text]-}"
}
chain_run_ended_or_dialog() {
  e2e_runs_above "$1" && return 0
  e2e_probe dialog
  [ "${PROBE[found]-0}" = 1 ]
}

# chain_expect_rest_after_run: the run is over: no message box, the progress window hidden,
# the main window back.
chain_expect_rest_after_run() {
  e2e_probe dialog
  e2e_expect "message box after the run" "${PROBE[found]}" 0
  e2e_probe progress
  e2e_expect "progress window after the run" "${PROBE[visible]}" 0
  e2e_probe main
  e2e_expect "main window after the run" "${PROBE[visible]}" 1
}

# chain_database DESCRIPTION: the device's music database (iPod_Control\iTunes) laid out by
# itdb_make from the JSON description (see tools/itdb_make/itdb_make.cpp).
chain_database() {
  local description="$E2E_WORK/database.json" out
  printf '%s\n' "$1" >"$description"
  out=$(wine "$CHAIN_ITDB_MAKE" "Z:${description//\//\\}" 'Q:\iPod_Control\iTunes' \
    </dev/null 2>&1) || e2e_fail "itdb_make: $out"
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

# What the stand-in's library file holds (tools/itunes_standin/library_view.py): its tracks,
# one a line sorted by file, or its playlists in order.
chain_library_tracks() {
  python3 "$e2e_root/tools/itunes_standin/library_view.py" tracks "$CHAIN_STANDIN_STATE"
}
chain_library_playlists() {
  python3 "$e2e_root/tools/itunes_standin/library_view.py" playlists "$CHAIN_STANDIN_STATE"
}

# chain_expect_lines LABEL ACTUAL EXPECTED: multi-line texts equal, or a diff.
chain_expect_lines() {
  [ "$2" = "$3" ] || e2e_fail "$1 differs (- expected, + got):
$(diff <(echo "$3") <(echo "$2") | grep '^[<>]' | sed 's/^</-/; s/^>/+/' || true)"
}
