# shellcheck shell=bash
# shellcheck disable=SC2034  # read by the scripts that source this file
# The places the tests and the demo look at and click, in window coordinates, computed from the
# controls' places in ui/window_layout.h (the program's own layout): a control's place plus the
# places of the panels it sits in. Moving a control there moves its points, crop boxes and
# expected pixels here.
layout_header="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/ui/window_layout.h"

# layout_place NAME: "left top width height" of layout::NAME, in its parent's coordinates.
layout_place() {
  local numbers
  numbers=$(sed -n "s/^constexpr .* $1{\([-0-9, ]*\)};.*/\1/p" "$layout_header" | tr -d ',')
  [ -n "$numbers" ] || { echo "layout: no place $1 in $layout_header" >&2; return 1; }
  echo "$numbers"
}

# layout_parent NAME: the panel that NAME's line names ("in kMainPanel1"), or nothing.
layout_parent() {
  sed -n "s/^constexpr .* $1{.*\/\/.*\<in \(k[A-Za-z0-9_]*\).*/\1/p" "$layout_header"
}

# layout_rect NAME [LEFT TOP]: "left top width height" of layout::NAME in its window's
# coordinates, or on the screen with the window at LEFT, TOP.
layout_rect() {
  local left top width height parent pl pt _
  read -r left top width height < <(layout_place "$1") || return 1
  parent=$(layout_parent "$1")
  if [ -n "$parent" ]; then
    read -r pl pt _ _ < <(layout_rect "$parent") || return 1
    left=$((left + pl)) top=$((top + pt))
  fi
  echo "$((left + ${2:-0})) $((top + ${3:-0})) $width $height"
}

# layout_at NAME DX DY: the point DX, DY from NAME's top left corner, in window coordinates.
layout_at() {
  local left top _
  read -r left top _ _ < <(layout_rect "$1") || return 1
  echo "$((left + $2)) $((top + $3))"
}

# layout_centre NAME: NAME's centre in window coordinates.
layout_centre() {
  local left top width height
  read -r left top width height < <(layout_rect "$1") || return 1
  echo "$((left + width / 2)) $((top + height / 2))"
}

# layout_inset NAME N: NAME's rectangle less N pixels on every side (inside a border).
layout_inset() {
  local left top width height
  read -r left top width height < <(layout_rect "$1") || return 1
  echo "$((left + $2)) $((top + $2)) $((width - 2 * $2)) $((height - 2 * $2))"
}

# layout_resolve_table: a table of pixel probes (tests/visual) from standard input, each line
#   KIND PROBE AT X Y [...]
# with X, Y relative to the top left corner of the place AT (a name of ui/window_layout.h), or
# to the window's when AT is "-"; written out without AT, X and Y in window coordinates.
layout_resolve_table() {
  local kind probe at x y rest left top
  local -A origin=([-]="0 0")
  while read -r kind probe at x y rest; do
    case $kind in '' | '#'*) continue ;; esac
    [ -n "${origin[$at]+set}" ] || origin[$at]=$(layout_at "$at" 0 0) || return 1
    read -r left top <<<"${origin[$at]}"
    echo "$kind $probe $((left + x)) $((top + y)) $rest"
  done
}

# The windows' first places and sizes.
read -r -a E2E_MAIN_FORM < <(layout_place kMainForm1)
read -r -a E2E_PROGRESS_FORM < <(layout_place kProgressForm1)
# The points clicked.
read -r -a E2E_START_BUTTON < <(layout_centre kMainButton10)
read -r -a E2E_REFRESH_BUTTON < <(layout_centre kMainButton12)
read -r -a E2E_CLOSE_BUTTON < <(layout_centre kMainButton1)
read -r -a E2E_MINIMISE_BUTTON < <(layout_centre kMainButton2)
read -r -a E2E_GUIDE_BUTTON < <(layout_centre kMainButton3)
read -r -a E2E_PROGRESS_CLOSE < <(layout_centre kProgressButton1)
# A scope choice's caption: 20 pixels in, past the dot.
read -r -a E2E_SCOPE_BOTH < <(layout_at kMainRadioButton1 20 8)
read -r -a E2E_SCOPE_MUSIC < <(layout_at kMainRadioButton2 20 8)
# The red strip between the title and the window buttons: 46 pixels left of those buttons.
read -r -a E2E_TITLE_STRIP < <(layout_at kMainPanel0 -46 10)
