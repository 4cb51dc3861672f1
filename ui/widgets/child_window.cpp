/*
 * Creates a child window of the given system class with CreateWindowExA in the base's initialiser,
 * throws when no handle comes back, then gives the window the caller's font.
 */
#include "ui/widgets/child_window.h"

#include <stdexcept>

namespace tunesafe::widgets {

ChildWindowStorage::ChildWindowStorage(const char* class_name, DWORD ex_style, DWORD style,
                                       const std::string& text, const Bounds& bounds, HWND parent,
                                       HFONT font)
    : ValueStorage(CreateWindowExA(ex_style, class_name, text.c_str(), style, bounds.left,
                                   bounds.top, bounds.width, bounds.height, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr)) {
  if (!value) throw std::runtime_error(std::string("CreateWindowEx failed: ") + class_name);
  // FALSE as the last argument sets the font without asking the new window to redraw.
  SendMessageA(value, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

}  // namespace tunesafe::widgets
