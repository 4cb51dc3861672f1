// The probe's commands that put the hidden progress window on the screen without activating
// it, so that a screenshot can read the counters a run has left, and hide it again.
//   probe show-progress   shows and repaints it; prints shown=1 and its rectangle
//   probe hide-progress   hides it again; prints hidden=1
#include <windows.h>

#include <cstdio>

#include "tools/probe/probe_commands.h"

namespace {

HWND ProgressWindow() { return FindWindowExA(nullptr, nullptr, "TProgressForm1", nullptr); }

// A message sent to the window's thread returns once everything sent before it is handled.
bool WaitUntilHandled(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
}

}  // namespace

int ShowProgress() {
  HWND window = ProgressWindow();
  if (!window) {
    std::printf("shown=0\n");
    return 0;
  }
  ShowWindow(window, SW_SHOWNOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const bool handled = WaitUntilHandled(window);
  RECT rect{};
  GetWindowRect(window, &rect);
  std::printf("shown=%d\nleft=%ld\ntop=%ld\n", handled && IsWindowVisible(window) ? 1 : 0,
              rect.left, rect.top);
  return 0;
}

int HideProgress() {
  HWND window = ProgressWindow();
  if (window) ShowWindow(window, SW_HIDE);
  std::printf("hidden=%d\n", window && WaitUntilHandled(window) && !IsWindowVisible(window));
  return 0;
}

