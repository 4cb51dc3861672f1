// The window of a windowed control of a system class (EDIT, BUTTON): created as a child of the
// control's parent with the control's font, destroyed with the control.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/user_owners.h"
#include "ui/widgets/window.h"

namespace tunesafe::widgets {

struct ChildWindowStorage : ValueStorage<WindowTraits> {
  ChildWindowStorage() = default;
  // Throws std::runtime_error when the window cannot be created.
  ChildWindowStorage(const char* class_name, DWORD ex_style, DWORD style, const std::string& text,
                     const Bounds& bounds, HWND parent, HFONT font);
};
using ChildWindow = UniqueAny<ChildWindowStorage>;

}  // namespace tunesafe::widgets
