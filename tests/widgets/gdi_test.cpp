// The GDI owners: live counts, giving away, moving, and the select guard putting back the
// object that was selected before.
#include "ui/widgets/gdi.h"

#include <gtest/gtest.h>

#include <utility>

#include "ui/widgets/font.h"

namespace tunesafe::widgets {
namespace {

// Five owners, each counting one handle: the brush, the pen, the font, the screen DC and the
// memory DC.
TEST(GdiOwners, CountEveryHandleTheyHold) {
  const int before = LiveHandleCount();
  {
    Brush brush(CreateSolidBrush(RGB(1, 2, 3)));
    Pen pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    Font font = MakeFont(FontStyle{});
    WindowDc screen(nullptr);
    MemoryDc memory(screen.Get());
    EXPECT_EQ(LiveHandleCount(), before + 5);

    Brush moved(std::move(brush));  // a move does not count twice
    EXPECT_EQ(LiveHandleCount(), before + 5);
    // The moved-from owner is empty.
    EXPECT_FALSE(brush);
    moved.Reset(CreateSolidBrush(RGB(4, 5, 6)));  // the old one deleted, the new one held
    EXPECT_EQ(LiveHandleCount(), before + 5);
    // Reset with no handle deletes the one held and leaves the owner empty, so the count drops by
    // one.
    moved.Reset();
    EXPECT_EQ(LiveHandleCount(), before + 4);
  }
  // Every owner has left scope, so the count is back where it started.
  EXPECT_EQ(LiveHandleCount(), before);
}

TEST(GdiOwners, ReleasedRegionBelongsToTheCallerAndIsNotCounted) {
  const int before = LiveHandleCount();
  Region region(CreateRectRgn(0, 0, 10, 10));
  // Release hands the region to the caller without deleting it, and the count drops at once.
  HRGN given = region.Release();
  EXPECT_EQ(LiveHandleCount(), before);
  EXPECT_FALSE(region);
  EXPECT_EQ(GetObjectType(given), static_cast<DWORD>(OBJ_REGION));  // still alive
  // The caller now owns it and must delete it.
  DeleteObject(given);
}

TEST(GdiOwners, SelectGuardPutsTheOldObjectBack) {
  WindowDc screen(nullptr);
  MemoryDc memory(screen.Get());
  // The bitmap a fresh memory DC holds before anything is selected into it.
  const HGDIOBJ original_bitmap = GetCurrentObject(memory.Get(), OBJ_BITMAP);
  Bitmap bitmap(CreateCompatibleBitmap(screen.Get(), 4, 4));
  {
    SelectGuard select(memory.Get(), bitmap.Get());
    EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_BITMAP), bitmap.Get());
  }
  EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_BITMAP), original_bitmap);
}

TEST(GdiOwners, OffscreenDrawsInTheTargetsCoordinatesAndLeavesNothing) {
  const int before = LiveHandleCount();
  {
    WindowDc screen(nullptr);
    // The picture covers the target rectangle at (100,50), and drawing uses those coordinates, not
    // ones starting at zero.
    Offscreen picture(screen.Get(), RECT{100, 50, 110, 60});
    FillColour(picture.Get(), RECT{100, 50, 110, 60}, RGB(0, 0, 255));
    FillColour(picture.Get(), RECT{105, 55, 106, 56}, RGB(255, 0, 0));
    // The mask drops the top byte of GetPixel's result so that only the RGB part is compared.
    EXPECT_EQ(GetPixel(picture.Get(), 100, 50) & 0xFFFFFF, RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(picture.Get(), 105, 55) & 0xFFFFFF, RGB(255, 0, 0));
  }
  EXPECT_EQ(LiveHandleCount(), before);
}

}  // namespace
}  // namespace tunesafe::widgets
