/*
 * Provides off-screen pictures whose viewport origin is moved so callers draw in target
 * coordinates, and solid fills and frames that need no brush. KeepOffscreen reuses a picture until
 * its area changes.
 */
#include "ui/widgets/gdi.h"

#include <algorithm>

namespace tunesafe::widgets {

namespace {
// At least 1 pixel, so an empty or inverted area still gets a bitmap to draw on.
int WidthOf(const RECT& r) { return std::max<int>(1, r.right - r.left); }
int HeightOf(const RECT& r) { return std::max<int>(1, r.bottom - r.top); }
}  // namespace

Offscreen::Offscreen(HDC compatible_with, const RECT& area)
    : area_(area),
      dc_(compatible_with),
      bitmap_(CreateCompatibleBitmap(compatible_with, WidthOf(area), HeightOf(area))),
      select_(dc_.Get(), bitmap_.Get()) {
  // Example: for area {10, 20, 110, 70}, drawing at (10, 20) lands on the bitmap's pixel (0, 0).
  SetViewportOrgEx(dc_.Get(), -area.left, -area.top, nullptr);
}

void Offscreen::CopyTo(HDC target, const RECT& part) const {
  // Source and target use the same coordinates because the viewport shift maps target coordinates
  // onto the bitmap.
  BitBlt(target, part.left, part.top, part.right - part.left, part.bottom - part.top, dc_.Get(),
         part.left, part.top, SRCCOPY);
}

bool KeepOffscreen(std::unique_ptr<Offscreen>& picture, HDC screen, const RECT& area) {
  // With the same area the old picture, and whatever was drawn on it, stays.
  if (picture && EqualRect(&picture->area(), &area)) return false;
  picture = std::make_unique<Offscreen>(screen, area);
  return true;
}

void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
  // An opaque empty ExtTextOut fills with the background colour and needs no brush.
  const COLORREF old = SetBkColor(dc, colour);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

void FrameColour(HDC dc, const RECT& rect, COLORREF colour, int thickness) {
  if (thickness <= 0) return;
  const int t = thickness;
  // Each side is clamped inside the rectangle. In a rectangle 10 high with thickness 8, the top
  // runs 0..8 and the bottom 2..10; they overlap but never leave the rectangle.
  const RECT sides[] = {
      {rect.left, rect.top, rect.right, std::min<LONG>(rect.top + t, rect.bottom)},
      {rect.left, std::max<LONG>(rect.bottom - t, rect.top), rect.right, rect.bottom},
      {rect.left, rect.top, std::min<LONG>(rect.left + t, rect.right), rect.bottom},
      {std::max<LONG>(rect.right - t, rect.left), rect.top, rect.right, rect.bottom},
  };
  for (const RECT& side : sides) FillColour(dc, side, colour);
}

}  // namespace tunesafe::widgets
