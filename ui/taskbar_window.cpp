#include "ui/taskbar_window.h"

namespace tunesafe {
namespace {

// Far outside any screen: the window has no size, but the window system may still give it a
// pixel of its own.
constexpr int kOffScreen = -32000;
// Posted to itself when activated: the progress window comes forward once the activation that
// brought this window forward is over.
constexpr UINT kBringFront = WM_APP + 1;
// The program's icon in its resources.
constexpr WORD kIconId = 1;

}  // namespace

TaskbarWindow::TaskbarWindow(const char* title, std::function<void()> on_close,
                             std::function<HWND()> front)
    : on_close_(std::move(on_close)), front_(std::move(front)) {
  // A caption and a system menu, as the taskbar expects of the window behind a button; with no
  // size, neither is ever drawn.
  Create("TApplication", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
         widgets::Bounds{kOffScreen, kOffScreen, 0, 0}, nullptr, title);
  if (HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconId))) {
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
}

void TaskbarWindow::Show() {
  if (Handle()) ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

void TaskbarWindow::Hide() {
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
}

LRESULT TaskbarWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      if (on_close_) on_close_();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) PostMessageA(Handle(), kBringFront, 0, 0);
      return DefaultProc(message, wparam, lparam);
    case kBringFront:
      if (HWND front = front_ ? front_() : nullptr) SetForegroundWindow(front);
      return 0;
    default:
      return Window::HandleMessage(message, wparam, lparam);
  }
}

}  // namespace tunesafe
