# shellcheck shell=bash
# shellcheck disable=SC2034  # read by the scripts that source this file
# The points that the tests and the demo click, in window coordinates, computed from the
# controls' places in ui/window_layout.h (the program's own layout): parent panel's place +
# control's place + a point inside the control. Moving a control there moves its point here.
layout_header="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/ui/window_layout.h"

# layout_place NAME: "left top width height" of layout::NAME.
layout_place() {
  local numbers
  numbers=$(sed -n "s/^constexpr .* $1{\([-0-9, ]*\)};.*/\1/p" "$layout_header" | tr -d ',')
  [ -n "$numbers" ] || { echo "layout: no place $1 in $layout_header" >&2; return 1; }
  echo "$numbers"
}

# layout_point PANEL CONTROL [DX]: the control's point in window coordinates, its centre, or
# DX pixels from its left edge (a radio button's caption).
layout_point() {
  local pl pt cl ct cw ch _
  read -r pl pt _ _ < <(layout_place "$1")
  read -r cl ct cw ch < <(layout_place "$2")
  echo "$((pl + cl + ${3:-$((cw / 2))})) $((pt + ct + ch / 2))"
}

read -r -a E2E_START_BUTTON < <(layout_point kMainPanel3 kMainButton10)
read -r -a E2E_REFRESH_BUTTON < <(layout_point kMainPanel1 kMainButton12)
read -r -a E2E_CLOSE_BUTTON < <(layout_point kMainPanel0 kMainButton1)
read -r -a E2E_PROGRESS_CLOSE < <(layout_point kProgressPanel1 kProgressButton1)
read -r -a E2E_SCOPE_BOTH < <(layout_point kMainPanel1 kMainRadioButton1 20)
read -r -a E2E_SCOPE_MUSIC < <(layout_point kMainPanel1 kMainRadioButton2 20)
# The red strip between the title and the window buttons: 46 pixels left of those buttons.
read -r -a E2E_TITLE_STRIP < <(layout_point kMainPanel0 kMainButton1 -130)
