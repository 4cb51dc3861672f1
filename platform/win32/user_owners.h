// Owners of USER objects the code made itself: windows and cursors.
#pragma once

#include <windows.h>

#include "platform/win32/unique_any.h"

namespace tunesafe {

// A window: DestroyWindow, unless its parent destroyed it already.
struct WindowTraits {
  using Type = HWND;
  static Type Invalid() { return nullptr; }
  static bool IsValid(Type w) { return w != nullptr; }
  static void Close(Type w) {
    if (IsWindow(w)) DestroyWindow(w);
  }
};

using UniqueWindow = UniqueAny<ValueStorage<WindowTraits>>;

// A window bound to a C++ object (widgets::Window keeps itself in its GWLP_USERDATA): unbound
// first, so that the object, half destroyed by now, sees none of the destruction messages, then
// destroyed, unless its parent destroyed it already. The object gives the window up without
// closing it (Release) when the window is destroyed by anyone else.
struct BoundWindowTraits {
  using Type = HWND;
  static Type Invalid() { return nullptr; }
  static bool IsValid(Type w) { return w != nullptr; }
  static void Close(Type w) {
    if (!IsWindow(w)) return;
    SetWindowLongPtrA(w, GWLP_USERDATA, 0);
    DestroyWindow(w);
  }
};

using UniqueBoundWindow = UniqueAny<ValueStorage<BoundWindowTraits>>;

// A cursor made by CreateCursor: DestroyCursor.
struct CursorTraits {
  using Type = HCURSOR;
  static Type Invalid() { return nullptr; }
  static bool IsValid(Type c) { return c != nullptr; }
  static void Close(Type c) { DestroyCursor(c); }
};

using UniqueCursor = UniqueAny<ValueStorage<CursorTraits>>;

}  // namespace tunesafe
