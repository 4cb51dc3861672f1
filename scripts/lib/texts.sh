# shellcheck shell=bash
# The program's texts by name, read from its text tables, so that a test compares what the
# program says and never a copy of it. The tables are UTF-8 source compiled to CP932; the probe
# and the harness turn what the windows and the tools hold back into UTF-8, as these are.
texts_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
texts_tables=(
  "$texts_root/core/core_texts.cpp"
  "$texts_root/ui/main_window_texts.cpp"
  "$texts_root/ui/progress_window_texts.cpp"
)

# program_text NAME: the text const char NAME[] of the tables (its literals joined, the
# escapes \\ and \" undone), with a newline.
program_text() {
  local text
  text=$(awk -v name="$1" '
    !found && index($0, "char " name "[] =") { found = 1 }
    found {
      line = $0
      while (match(line, /"([^"\\]|\\.)*"/)) {
        part = substr(line, RSTART + 1, RLENGTH - 2)
        out = ""
        for (i = 1; i <= length(part); ++i) {
          c = substr(part, i, 1)
          if (c == "\\") c = substr(part, ++i, 1)
          out = out c
        }
        text = text out
        line = substr(line, RSTART + RLENGTH)
      }
      if (line ~ /;/) { printf "%s", text; exit 0 }
    }
    END { if (!found) exit 1 }' "${texts_tables[@]}") ||
    { echo "texts: no text $1 in ${texts_tables[*]}" >&2; return 1; }
  printf '%s\n' "$text"
}
