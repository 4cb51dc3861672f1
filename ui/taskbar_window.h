// The program's taskbar button while the main window is hidden. A backup run hides the main
// window, whose button it is, and the progress window is a tool window without one: for the
// length of the run this window of no size, unowned and titled with the application title,
// holds the button, so the program stays on the taskbar and in Alt+Tab. Closing it (from the
// taskbar or Alt+Tab) is the main window's close; activating it brings the progress window
// forward. It lies off every screen, so it shows no pixel.
#pragma once

#include <windows.h>

#include <functional>

#include "ui/widgets/window.h"

namespace tunesafe {

class TaskbarWindow : public widgets::Window {
 public:
  // `on_close`: what a close of the button does. `front`: the window to bring forward when the
  // button is activated, or null.
  TaskbarWindow(const char* title, std::function<void()> on_close, std::function<HWND()> front);

  // Shows the button without taking the activation from the window in front.
  void Show();
  void Hide();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  std::function<void()> on_close_;
  std::function<HWND()> front_;
};

}  // namespace tunesafe
