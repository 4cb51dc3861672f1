/*
 * Binds each native window to its Window object and routes messages to virtual handlers. Create
 * registers the class once per name and passes the object to CreateWindowEx. Procedure stores the
 * object at WM_NCCREATE, looks it up for later messages, catches exceptions from HandleMessage for
 * the settable handler, and unbinds at WM_NCDESTROY. HandleMessage unpacks points, timer ids and
 * control notifications, and sends every message it does not handle to DefWindowProc.
 */
#include "ui/widgets/window.h"

#include <windowsx.h>

#include <exception>
#include <stdexcept>

#include "ui/widgets/gdi.h"

namespace tunesafe::widgets {

namespace {

std::function<void(const std::string&)>& ExceptionHandler() {
  // The default handler ignores the message and only beeps.
  static std::function<void(const std::string&)> handler = [](const std::string&) {
    MessageBeep(0);
  };
  return handler;
}

// noexcept: a handler that throws falls back to a beep, so no exception leaves the window
// procedure.
void Report(const std::string& what) noexcept {
  try {
    if (ExceptionHandler()) ExceptionHandler()(what);
  } catch (...) {
    MessageBeep(0);
  }
}

POINT PointOf(LPARAM lparam) { return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

}  // namespace

void Window::SetExceptionHandler(std::function<void(const std::string&)> handler) {
  ExceptionHandler() = std::move(handler);
}

void Window::Create(const char* class_name, DWORD style, DWORD ex_style, const Bounds& bounds,
                    HWND parent, const std::string& caption, UINT class_style) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  // A class already registered under this name is reused as it is, so class_style counts only for
  // the first window of each class name.
  if (!GetClassInfoExA(instance, class_name, &existing)) {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = class_style;
    window_class.lpfnWndProc = &Window::Procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    window_class.lpszClassName = class_name;
    if (!RegisterClassExA(&window_class)) {
      throw std::runtime_error(std::string("RegisterClassEx failed: ") + class_name);
    }
  }
  HWND created =
      CreateWindowExA(ex_style, class_name, caption.c_str(), style, bounds.left, bounds.top,
                      bounds.width, bounds.height, parent, nullptr, instance, this);
  if (!created) throw std::runtime_error(std::string("CreateWindowEx failed: ") + class_name);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    self = static_cast<Window*>(create->lpCreateParams);
    self->window_.Reset(window);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  }
  // Messages before WM_NCCREATE, and any that arrive after unbinding, find no object and get the
  // default processing.
  if (!self) return DefWindowProcA(window, message, wparam, lparam);

  LRESULT result = 0;
  try {
    result = self->HandleMessage(message, wparam, lparam);
  } catch (const std::exception& error) {
    Report(error.what());
  } catch (...) {
    // An exception not derived from std::exception is reported with an empty message.
    Report(std::string());
  }
  // Checked after HandleMessage, so the object still handles WM_NCDESTROY itself before it is
  // unbound.
  if (message == WM_NCDESTROY) {
    // Destroyed by someone else: unbound, and given up without a second destruction.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    self->window_.Release();
  }
  return result;
}

LRESULT Window::DefaultProc(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(Handle(), message, wparam, lparam);
}

void Window::OnPaint(HDC, const RECT&) {}

LRESULT Window::OnNcHitTest(POINT screen) {
  return DefaultProc(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

LRESULT Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT draws everything, off-screen first
    case WM_PAINT: {
      PaintDc paint(Handle());
      OnPaint(paint.Get().hdc, paint.Get().rcPaint);
      return 0;
    }
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wparam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(PointOf(lparam));
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(PointOf(lparam));
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(PointOf(lparam));
      return 0;
    case WM_SETCURSOR:
      // This applies only when the cursor is over this window itself, not a child; LOWORD(lparam)
      // is the hit-test code. A false answer leaves the cursor to the default processing.
      if (reinterpret_cast<HWND>(wparam) == Handle() && OnSetCursor(LOWORD(lparam))) return TRUE;
      return DefaultProc(message, wparam, lparam);
    case WM_NCHITTEST:
      return OnNcHitTest(PointOf(lparam));
    case WM_COMMAND:
      // A nonzero lparam is the control that sent the notification; menu and accelerator commands
      // go to the default processing.
      if (lparam != 0) {
        OnCommand(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
        return 0;
      }
      return DefaultProc(message, wparam, lparam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
      HBRUSH brush = OnCtlColor(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
      // A null brush means the control is not handled here, and the system's colours are used.
      if (brush) return reinterpret_cast<LRESULT>(brush);
      return DefaultProc(message, wparam, lparam);
    }
    default:
      return DefaultProc(message, wparam, lparam);
  }
}

}  // namespace tunesafe::widgets
