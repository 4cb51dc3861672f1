// The window of a windowed control of a system class (EDIT, BUTTON): created as a child of the
// control's parent with the control's font, destroyed with the control.
#pragma once

#include <windows.h>

#include <string>

#include "ui/widgets/window.h"

namespace tunesafe::widgets {

class ChildWindow {
 public:
  // Throws std::runtime_error when the window cannot be created.
  ChildWindow(const char* class_name, DWORD ex_style, DWORD style, const std::string& text,
              const Bounds& bounds, HWND parent, HFONT font);
  ~ChildWindow();
  ChildWindow(const ChildWindow&) = delete;
  ChildWindow& operator=(const ChildWindow&) = delete;
  HWND Get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

}  // namespace tunesafe::widgets
