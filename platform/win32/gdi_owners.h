// Owners of GDI objects and device contexts, each released the one right way (DeleteObject,
// DeleteDC, ReleaseDC, EndPaint, the old object selected back).
//
// Rules they encode: an object selected into a DC goes back out through a SelectGuard before
// it is deleted (declare the guard after the object it selects); a region handed to
// SetWindowRgn belongs to the system from then on, so Release() it from its owner.
#pragma once

#include <windows.h>

#include "platform/win32/unique_any.h"

namespace tunesafe {

// A font, brush, pen, bitmap or region: DeleteObject.
template <typename Handle>
struct GdiObjectTraits {
  using Type = Handle;
  static Type Invalid() { return nullptr; }
  static bool IsValid(Type h) { return h != nullptr; }
  static void Close(Type h) { ::DeleteObject(h); }
};

using Font = UniqueAny<ValueStorage<GdiObjectTraits<HFONT>>>;
using Brush = UniqueAny<ValueStorage<GdiObjectTraits<HBRUSH>>>;
using Pen = UniqueAny<ValueStorage<GdiObjectTraits<HPEN>>>;
using Bitmap = UniqueAny<ValueStorage<GdiObjectTraits<HBITMAP>>>;
using Region = UniqueAny<ValueStorage<GdiObjectTraits<HRGN>>>;

// A memory DC made by CreateCompatibleDC, deleted by DeleteDC.
struct MemoryDcStorage {
  MemoryDcStorage() = default;
  explicit MemoryDcStorage(HDC compatible_with) : dc(CreateCompatibleDC(compatible_with)) {}
  bool IsOpen() const { return dc != nullptr; }
  void Close() { DeleteDC(dc); }
  HDC Get() const { return dc; }

  HDC dc = nullptr;
};
using MemoryDc = UniqueAny<MemoryDcStorage>;

// The DC of a window's client area (GetDC), given back by ReleaseDC. A null window gives the
// screen's DC.
struct WindowDcStorage {
  WindowDcStorage() = default;
  explicit WindowDcStorage(HWND of) : window(of), dc(GetDC(of)) {}
  bool IsOpen() const { return dc != nullptr; }
  void Close() { ReleaseDC(window, dc); }
  HDC Get() const { return dc; }

  HWND window = nullptr;
  HDC dc = nullptr;
};
using WindowDc = UniqueAny<WindowDcStorage>;

// BeginPaint/EndPaint for one WM_PAINT. Get() gives the PAINTSTRUCT: its DC and the dirty part.
struct PaintDcStorage {
  PaintDcStorage() = default;
  explicit PaintDcStorage(HWND of) : window(of) { BeginPaint(of, &paint); }
  bool IsOpen() const { return paint.hdc != nullptr; }
  void Close() { EndPaint(window, &paint); }
  const PAINTSTRUCT& Get() const { return paint; }

  HWND window = nullptr;
  PAINTSTRUCT paint{};
};
using PaintDc = UniqueAny<PaintDcStorage>;

// An object selected into a DC; the old one is selected back when it goes. Get() gives the old.
struct SelectionStorage {
  SelectionStorage() = default;
  SelectionStorage(HDC into, HGDIOBJ object) : dc(into), old(SelectObject(into, object)) {}
  bool IsOpen() const { return old != nullptr && old != HGDI_ERROR; }
  void Close() { SelectObject(dc, old); }
  HGDIOBJ Get() const { return old; }

  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
};
using SelectGuard = UniqueAny<SelectionStorage>;

}  // namespace tunesafe
