// The GDI owners of the control layer (platform/win32/gdi_owners.h, one UniqueAny each), and
// off-screen pictures and fills built on them.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/win32/gdi_owners.h"

namespace tunesafe::widgets {

using tunesafe::Bitmap;
using tunesafe::Brush;
using tunesafe::Font;
using tunesafe::MemoryDc;
using tunesafe::PaintDc;
using tunesafe::Pen;
using tunesafe::Region;
using tunesafe::SelectGuard;
using tunesafe::WindowDc;

// An off-screen picture: a memory DC with a bitmap of the given size selected into it. The
// picture covers `area` of the target's coordinates: drawing at (area.left, area.top) lands
// on the picture's top left pixel, so callers draw with the target's coordinates.
class Offscreen {
 public:
  Offscreen(HDC compatible_with, const RECT& area);
  ~Offscreen() = default;
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;
  HDC Get() const { return dc_.Get(); }
  const RECT& area() const { return area_; }
  // Copies the part `part` (target coordinates, inside the area) to the target in one BitBlt.
  void CopyTo(HDC target, const RECT& part) const;
  void CopyTo(HDC target) const { CopyTo(target, area_); }

 private:
  RECT area_;
  MemoryDc dc_;
  Bitmap bitmap_;
  SelectGuard select_;
};

// A control's kept off-screen picture of its client area: made again only when there is none
// or the area has changed, which the return value tells.
bool KeepOffscreen(std::unique_ptr<Offscreen>& picture, HDC screen, const RECT& area);

// Fills a rectangle with a colour (a temporary solid brush).
void FillColour(HDC dc, const RECT& rect, COLORREF colour);
// Draws a frame `thickness` pixels wide just inside the rectangle.
void FrameColour(HDC dc, const RECT& rect, COLORREF colour, int thickness);

}  // namespace tunesafe::widgets
