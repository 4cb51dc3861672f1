// The window binding and the containers: messages reach the object, a throwing handler stays
// inside the window procedure, destruction unbinds; graphic controls draw in creation order.
#include "ui/widgets/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/unique_any.h"
#include "tests/widgets/test_support.h"
#include "ui/widgets/container.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/shape.h"

namespace tunesafe::widgets {
namespace {

using testing::ColourText;
using testing::HostForm;
using testing::Picture;

// A message number in the application range, so no system or control code sends it; Probe's
// handler throws only for this one.
constexpr UINT kThrow = WM_APP + 1;

// A 10 by 10 popup with no parent, created inside the constructor; members are initialised before
// the constructor body runs, so `seen` already exists when the first creation message arrives.
class Probe : public Window {
 public:
  Probe() { Create("TWidgetProbe", WS_POPUP, 0, Bounds{0, 0, 10, 10}, nullptr); }
  std::vector<UINT> seen;

 protected:
  // Each message is recorded before it is handled, the throwing one included, and then passed to
  // the base handler.
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    seen.push_back(message);
    if (message == kThrow) throw std::runtime_error("handler failed");
    return Window::HandleMessage(message, wparam, lparam);
  }
};

// The user data must hold the address of the Window base, and WM_NCCREATE must come first, so the
// object is bound from the first message on, before Create returns.
TEST(Window, BindsTheObjectFromCreationOn) {
  Probe probe;
  ASSERT_NE(probe.Handle(), nullptr);
  EXPECT_EQ(GetWindowLongPtrA(probe.Handle(), GWLP_USERDATA),
            reinterpret_cast<LONG_PTR>(static_cast<Window*>(&probe)));
  // This check guards the index below; with an empty vector, seen[0] would be out of range.
  ASSERT_GE(probe.seen.size(), 2u);
  EXPECT_EQ(probe.seen[0], static_cast<UINT>(WM_NCCREATE));
  EXPECT_NE(std::find(probe.seen.begin(), probe.seen.end(), static_cast<UINT>(WM_CREATE)),
            probe.seen.end());
}

// The exception handler is set for all windows, so this test replaces it and puts another back.
// SendMessage returning 0 twice shows that the throw ends inside the window procedure, and that
// the window still answers after the first failure.
TEST(Window, ThrowingHandlerIsReportedAndStaysInside) {
  std::vector<std::string> reported;
  Window::SetExceptionHandler([&reported](const std::string& what) { reported.push_back(what); });
  {
    Probe probe;
    EXPECT_EQ(SendMessageA(probe.Handle(), kThrow, 0, 0), 0);
    EXPECT_EQ(SendMessageA(probe.Handle(), kThrow, 0, 0), 0);
  }
  // The capturing handler holds `reported` by reference, so it is swapped out while the vector is
  // still alive.
  Window::SetExceptionHandler([](const std::string&) { MessageBeep(0); });
  EXPECT_EQ(reported, (std::vector<std::string>{"handler failed", "handler failed"}));
}

// The raw handle is copied out of the probe so it can be checked after the object has gone.
TEST(Window, DestructionDestroysAndUnbinds) {
  HWND handle = nullptr;
  {
    Probe probe;
    handle = probe.Handle();
    EXPECT_TRUE(IsWindow(handle));
  }
  EXPECT_FALSE(IsWindow(handle));
}

// A window that logs the messages it gets into a log that outlives it.
class LoggedProbe : public Window {
 public:
  // log_ is bound in the initialiser, before Create, so the creation messages are logged too.
  explicit LoggedProbe(std::vector<UINT>& log) : log_(log) {
    Create("TWidgetLoggedProbe", WS_POPUP, 0, Bounds{0, 0, 10, 10}, nullptr);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    log_.push_back(message);
    return Window::HandleMessage(message, wparam, lparam);
  }

 private:
  std::vector<UINT>& log_;
};

bool Saw(const std::vector<UINT>& log, UINT message) {
  return std::find(log.begin(), log.end(), message) != log.end();
}

// The bound window is held by the one owner template and counted while the object holds it.
// The object unbinds before it destroys its window, so it sees none of the destruction
// messages; a window destroyed by someone else is unbound at WM_NCDESTROY and given up, never
// destroyed twice.
TEST(Window, HoldsItsWindowInTheCountedOwner) {
  // Without counting, LiveHandleCount would not follow the handles, and every count check below
  // would mean nothing.
  ASSERT_TRUE(HandleCountingEnabled());
  const int before = LiveHandleCount();
  std::vector<UINT> log;
  HWND handle = nullptr;
  {
    LoggedProbe probe(log);
    handle = probe.Handle();
    EXPECT_EQ(LiveHandleCount(), before + 1);
    // Clearing here leaves only what arrives during destruction, so the checks that follow see the
    // destructor's messages alone.
    log.clear();
  }
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_FALSE(Saw(log, WM_DESTROY));
  EXPECT_FALSE(Saw(log, WM_NCDESTROY));
  EXPECT_EQ(LiveHandleCount(), before);

  // The second half destroys the window from outside: the object still gets WM_NCDESTROY, drops
  // its handle and its count, and its own destructor at the end of the test has nothing left to
  // destroy.
  LoggedProbe probe(log);
  handle = probe.Handle();
  log.clear();
  DestroyWindow(handle);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_TRUE(Saw(log, WM_NCDESTROY));
  EXPECT_EQ(probe.Handle(), nullptr);
  EXPECT_EQ(LiveHandleCount(), before);
}

// Bounds read as x, y, width, height. The red shape covers 0..29 by 0..19 and the blue one covers
// 20..49 by 10..29. Point (25,15) lies in both, so blue there proves the later control is drawn on
// top. (55,5) is in neither shape, so it must show the form's pale cream over the white picture.
// The hidden black shape covers everything, yet no checked pixel is black.
TEST(Container, DrawsGraphicControlsInCreationOrderOverItsColour) {
  HostForm host(kPaleCream, Bounds{0, 0, 60, 30});
  host.Add<Shape>(ShapeArgs{{0, 0, 30, 20}, kClRed, kClRed, 1});
  host.Add<Shape>(ShapeArgs{{20, 10, 30, 20}, kClBlue, kClBlue, 1});
  Shape& hidden = host.Add<Shape>(ShapeArgs{{0, 0, 60, 30}, kClBlack, kClBlack, 1});
  hidden.SetVisible(false);
  Picture picture(60, 30, kClWhite);
  host.PaintSurface(picture.dc(), RECT{0, 0, 60, 30});
  struct Pixel {
    POINT at;
    Colour colour;
  };
  const Pixel pixels[] = {
      {{5, 5}, kClRed}, {{25, 15}, kClBlue}, {{45, 25}, kClBlue}, {{55, 5}, kPaleCream}};
  for (const Pixel& p : pixels) {
    EXPECT_EQ(ColourText(picture.At(p.at.x, p.at.y)), ColourText(p.colour))
        << p.at.x << "," << p.at.y;
  }
}

// In the 20 by 12 rectangle the last column is 19 and the last row is 11. The outer ring is light
// at the top and left and shadow at the bottom and right; the ring one pixel in is the reverse.
// The centre keeps the picture's colour, so PaintBevels does not fill the inside.
TEST(Panel, OuterBevelRaisedInnerBevelLowered) {
  Picture picture(20, 12, kPaleCream);
  Panel::PaintBevels(picture.dc(), RECT{0, 0, 20, 12});
  const Colour light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const Colour shadow = GetSysColor(COLOR_BTNSHADOW);
  struct Pixel {
    const char* what;
    POINT at;
    Colour colour;
  };
  const Pixel pixels[] = {
      {"outer top", {10, 0}, light},      {"outer left", {0, 6}, light},
      {"outer bottom", {10, 11}, shadow}, {"outer right", {19, 6}, shadow},
      {"inner top", {10, 1}, shadow},     {"inner left", {1, 6}, shadow},
      {"inner bottom", {10, 10}, light},  {"inner right", {18, 6}, light},
      {"inside", {10, 6}, kPaleCream},
  };
  // Comparing the RGB texts makes a failure show both triples, and `what` names the edge.
  for (const Pixel& p : pixels) {
    EXPECT_EQ(ColourText(picture.At(p.at.x, p.at.y)), ColourText(p.colour)) << p.what;
  }
}

// The hand pointer over a fade button, the arrow elsewhere on the panel.
TEST(Container, HandCursorOverFadeButtons) {
  // The disabled button covers panel points 10..49 by 10..29. So (20,15) falls on it and should
  // get the hand, and (150,40) falls on bare panel and should get the arrow. The form is shown so
  // the panel has a real place on the screen.
  HostForm host(kClWhite, Bounds{100, 100, 200, 60});
  Panel& panel = host.Add<Panel>(PanelArgs{{0, 0, 200, 60}, kPaleCream, false});
  FadeButtonArgs args;
  args.bounds = {10, 10, 40, 20};
  args.enabled = false;  // disabled buttons keep their pointer shape
  panel.Add<FadeButton>(args);
  host.Show();
  const HCURSOR hand = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
  const HCURSOR arrow = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  struct Case {
    POINT client;
    HCURSOR cursor;
  };
  for (const Case& c : {Case{{20, 15}, hand}, Case{{150, 40}, arrow}}) {
    POINT screen = c.client;
    ClientToScreen(panel.Handle(), &screen);
    // WM_SETCURSOR carries only a hit-test code and a mouse message, no position, so the pointer
    // is first moved onto the point itself.
    SetCursorPos(screen.x, screen.y);
    // Clearing the cursor first means a shape left over from the previous case cannot pass this
    // one.
    SetCursor(nullptr);
    SendMessageA(panel.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(panel.Handle()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), c.cursor) << c.client.x << "," << c.client.y;
  }
}

}  // namespace
}  // namespace tunesafe::widgets
