# shellcheck shell=bash
# The whole chain, for its scenarios (tests/chain) and its benchmark (bench/chain_bench.sh):
# Tunesafe.exe hands each file to the real libinsert.exe, which adds it through COM to the
# stand-in iTunes (tools/itunes_standin) registered in the test prefix: a local server that the
# first libinsert.exe starts and that outlives it, as iTunes.exe does; the stand-in copies every
# added file into a library folder and logs each event. Its settings (ITUNES_STANDIN_*) are those
# of the environment of the run that started it. Built on the harness (scripts/lib/harness.sh).
# A script is run as: <script> Tunesafe.exe libinsert.exe probe.exe <artifacts>
# itunes_standin.exe itdb_make.exe and begins with `chain_init "$@"`.
# shellcheck source=harness.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/harness.sh"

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
  ITUNES_STANDIN_LIBRARY=$(win_path "$CHAIN_LIBRARY")
  ITUNES_STANDIN_LOG=$(win_path "$CHAIN_STANDIN_LOG")
  ITUNES_STANDIN_STATE=$(win_path "$CHAIN_STANDIN_STATE")
  export ITUNES_STANDIN_LIBRARY ITUNES_STANDIN_LOG ITUNES_STANDIN_STATE
  # libinsert.exe keeps its record of what it imported (and of its playlists, and the
  # database's index) in the user's local application data: each scenario has a folder of its
  # own.
  CHAIN_APPDATA="$E2E_WORK/appdata"
  mkdir -p "$CHAIN_LIBRARY" "$CHAIN_APPDATA"
  chain_local_appdata "$(win_path "$CHAIN_APPDATA")" || e2e_fail "cannot set LOCALAPPDATA"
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

# chain_standin_log_lines: how many calls the stand-in has logged: a run that moves logs more.
chain_standin_log_lines() { if [ -f "$CHAIN_STANDIN_LOG" ]; then wc -l <"$CHAIN_STANDIN_LOG"; else echo 0; fi; }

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

# chain_database DESCRIPTION: the device's music database (iPod_Control\iTunes) laid out by
# itdb_make from the JSON description (see tools/itdb_make/itdb_make.cpp).
chain_database() {
  local description="$E2E_WORK/database.json" out
  printf '%s\n' "$1" >"$description"
  out=$(wine "$CHAIN_ITDB_MAKE" "$(win_path "$description")" 'Q:\iPod_Control\iTunes' \
    </dev/null 2>&1) || e2e_fail "itdb_make: $out"
}

# What the stand-in's library file holds (tools/itunes_standin/library_view.py): its tracks,
# one a line sorted by file, or its playlists in order.
chain_library_tracks() {
  python3 "$e2e_root/tools/itunes_standin/library_view.py" tracks "$CHAIN_STANDIN_STATE"
}
chain_library_playlists() {
  python3 "$e2e_root/tools/itunes_standin/library_view.py" playlists "$CHAIN_STANDIN_STATE"
}

