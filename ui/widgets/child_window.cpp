#include "ui/widgets/child_window.h"

#include <stdexcept>

namespace tunesafe::widgets {

ChildWindow::ChildWindow(const char* class_name, DWORD ex_style, DWORD style,
                         const std::string& text, const Bounds& bounds, HWND parent, HFONT font)
    : hwnd_(CreateWindowExA(ex_style, class_name, text.c_str(), style, bounds.left, bounds.top,
                            bounds.width, bounds.height, parent, nullptr, GetModuleHandleA(nullptr),
                            nullptr)) {
  if (!hwnd_) throw std::runtime_error(std::string("CreateWindowEx failed: ") + class_name);
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

ChildWindow::~ChildWindow() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

}  // namespace tunesafe::widgets
