# shellcheck shell=bash
# shellcheck disable=SC2034  # read by the scripts that source this file
# The points that the tests and the demo click, in window coordinates, from the windows' layout
# in ui/Mainwindow1.cpp and ui/Progresswindow1.cpp: panel place + control place + half the
# control's size. Moving a control there means moving its point here.
E2E_START_BUTTON=(162 246)    # Panel3 (6,214) + Button10 (36,12), 240 x 40
E2E_REFRESH_BUTTON=(286 116)  # Panel1 (6,98) + Button12 (260,8), 40 x 20
E2E_CLOSE_BUTTON=(310 12)     # Panel0 (216,2) + Button1 (84,0), 20 x 20
E2E_TITLE_STRIP=(170 12)      # the red strip between the title and the window buttons
E2E_PROGRESS_CLOSE=(386 14)   # progress window: Panel1 (376,4) + Button1, 20 x 20
E2E_SCOPE_BOTH=(142 158)      # Panel1 (6,98) + RadioButton1 (116,52), 130 x 17, near the text
E2E_SCOPE_MUSIC=(142 174)     # Panel1 (6,98) + RadioButton2 (116,68)
