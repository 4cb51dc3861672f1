// The fading button: resting and hover colours, the fade stepped by WM_TIMER sent here, the
// caption colour rules, disabled buttons, clicks, and the drawing.
#include "ui/widgets/fade_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/widgets/test_support.h"
#include "ui/widgets/fade_button_styles.h"
#include "ui/widgets/panel.h"

namespace tunesafe::widgets {
namespace {

using testing::ColourText;
using testing::HostForm;
using testing::Picture;
using testing::PumpMessages;
using testing::PumpUntil;
using testing::SendPointer;

// A window button: fades from light red to white, caption red under the pointer.
FadeButtonArgs WindowButton() {
  // Starts from the window-button look and adds only the place and the caption. Bounds read as
  // left, top, width, height in the panel's client area, so this button covers x 84 to 103 and y 0
  // to 19, and MoveOver lands at (87,3).
  FadeButtonArgs args = WindowButtonStyle();
  args.bounds = {84, 0, 20, 20};
  args.caption = "x";
  return args;
}

// The refresh button: switches at once to blue with a yellow caption and a black border.
FadeButtonArgs RefreshButton() {
  // The push-button look with a white caption at rest. The bounds 10,8 and 40 x 20 put (15,12) and
  // (40,20) inside the button and (80,60) outside it, which the click tests rely on.
  FadeButtonArgs args = PushButtonStyle(FontStyle{kFaceMsPGothic, -11, false, false, kClWhite});
  args.bounds = {10, 8, 40, 20};
  args.caption = "ok";
  return args;
}

// Every pointer and timer message goes to the panel's window, not to a window of the button, so
// the panel must route each one to the button under the point.
class FadeButtonTest : public ::testing::Test {
 protected:
  FadeButton& AddButton(const FadeButtonArgs& args) { return panel_.Add<FadeButton>(args); }
  // Sends the button's own timer id straight to the panel, so each fade step happens inside this
  // call and no test waits on the real timer.
  void Tick(const FadeButton& button, int times) {
    for (int i = 0; i < times; ++i) SendMessageA(panel_.Handle(), WM_TIMER, button.TimerId(), 0);
  }
  // Packs panel client coordinates into the lParam layout of mouse messages.
  static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
  void Send(UINT message, int x, int y) { SendMessageA(panel_.Handle(), message, 0, At(x, y)); }
  // Points three pixels in from the button's top-left corner, which is inside any button at least
  // four pixels wide and high.
  void MoveOver(const FadeButton& b) { Send(WM_MOUSEMOVE, b.Place().left + 3, b.Place().top + 3); }
  // WM_MOUSELEAVE carries no point, so the button has to tell from its own state that the pointer
  // went.
  void Leave() { SendMessageA(panel_.Handle(), WM_MOUSELEAVE, 0, 0); }

  HostForm host_;
  // Declared after host_ so that it is initialised after it: the panel is added to a host form
  // that must already exist.
  Panel& panel_ = host_.Add<Panel>(PanelArgs{{0, 0, 300, 100}, kPaleCream, false});
};

// Green and blue climb by 2 on each tick: 62 after one tick and 254 after 97. The 98th tick would
// reach 256, is capped at 255 and ends the fade.
TEST_F(FadeButtonTest, FadesToWhiteInNinetyEightTicksWithTheCaptionRedAtOnce) {
  FadeButton& button = AddButton(WindowButton());
  MoveOver(button);
  EXPECT_EQ(ColourText(button.CaptionColour()), ColourText(kClRed));
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(kLightRed));
  EXPECT_TRUE(button.Fading());

  Tick(button, 1);
  // The border turns black on the first tick, while the fill has only begun to lighten.
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(MakeColour(255, 62, 62)));
  EXPECT_EQ(ColourText(button.BorderColour()), ColourText(kClBlack));
  Tick(button, 96);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(MakeColour(255, 254, 254)));
  EXPECT_TRUE(button.Fading());
  Tick(button, 1);  // the 98th tick caps green and blue at 255
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(kClWhite));
  EXPECT_FALSE(button.Fading());

  MoveOver(button);  // staying under the pointer keeps it white
  Tick(button, 5);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(kClWhite));
  EXPECT_FALSE(button.Fading());
}

// Stopped after 30 ticks at 120, which is 62 plus 29 steps of 2. Leaving then walks the same steps
// back down, 29 ticks to 62 and one more to light red, instead of jumping to either end.
TEST_F(FadeButtonTest, LeaveHalfwayFadesBackFromWhereItWas) {
  FadeButton& button = AddButton(WindowButton());
  MoveOver(button);
  Tick(button, 30);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(MakeColour(255, 120, 120)));

  Leave();
  EXPECT_EQ(ColourText(button.CaptionColour()), ColourText(kClWhite));
  EXPECT_TRUE(button.Fading());
  Tick(button, 29);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(MakeColour(255, 62, 62)));
  Tick(button, 1);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(kLightRed));
  EXPECT_FALSE(button.Fading());
  // Once it is back at rest, the border is gray again.
  EXPECT_EQ(ColourText(button.BorderColour()), ColourText(kClGray));
}

// After the full rise and 10 ticks back the fill is at 235, that is 255 minus 20. A move over the
// button turns the caption red at once, but the fill keeps falling by 2 on each tick (215 after 10
// more) until it rests at light red.
TEST_F(FadeButtonTest, MoveDuringTheFadeBackDoesNotReverseIt) {
  FadeButton& button = AddButton(WindowButton());
  MoveOver(button);
  Tick(button, 98);
  Leave();
  Tick(button, 10);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(MakeColour(255, 235, 235)));

  MoveOver(button);
  EXPECT_EQ(ColourText(button.CaptionColour()), ColourText(kClRed));
  Tick(button, 10);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(MakeColour(255, 215, 215)));
  Tick(button, 88);  // 98 ticks back in all
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(kLightRed));
  EXPECT_FALSE(button.Fading());

  MoveOver(button);  // the next move starts a new fade toward white
  EXPECT_TRUE(button.Fading());
  Tick(button, 1);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(MakeColour(255, 62, 62)));
}

// The fade's own timer on the panel, with the messages handled until the fade ends.
TEST_F(FadeButtonTest, OwnTimerRunsTheFadeToItsEnd) {
  FadeButton& button = AddButton(WindowButton());
  MoveOver(button);
  // A ten-second limit, so a timer that never fires fails the test instead of hanging it.
  const DWORD deadline = GetTickCount() + 10000;
  while (button.Fading() && GetTickCount() < deadline) {
    // With no handles this only waits, up to 50 ms, for any message to arrive. The pump then
    // delivers the panel's WM_TIMER and the next step of the fade.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    testing::PumpMessages();
  }
  EXPECT_FALSE(button.Fading()) << "still " << ColourText(button.FillColour());
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(kClWhite));
}

// A press inside and a release far outside, with no move in between: the button gets no click and
// must still drop its hover look back to the resting red fill and white caption.
TEST_F(FadeButtonTest, ReleaseOutsideThePanelPutsTheButtonAtRest) {
  FadeButtonArgs args = RefreshButton();
  int clicks = 0;
  args.on_click = [&clicks] { ++clicks; };
  FadeButton& button = AddButton(args);
  Send(WM_MOUSEMOVE, 15, 12);
  Send(WM_LBUTTONDOWN, 15, 12);
  Send(WM_LBUTTONUP, 400, 300);  // no move reported on the way out
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(kClRed));
  EXPECT_EQ(ColourText(button.CaptionColour()), ColourText(kClWhite));
}

// A switching button changes all three colours within the message itself and never fades. A second
// move over it changes nothing.
TEST_F(FadeButtonTest, SwitchingButtonChangesAtOnceAndBack) {
  FadeButton& button = AddButton(RefreshButton());
  struct Step {
    const char* what;
    bool over;
    Colour fill, border, caption;
  };
  const Step steps[] = {
      {"over", true, kClBlue, kClBlack, kClYellow},
      {"over again", true, kClBlue, kClBlack, kClYellow},
      {"left", false, kClRed, kClGray, kClWhite},
  };
  for (const Step& step : steps) {
    if (step.over) {
      MoveOver(button);
    } else {
      Leave();
    }
    EXPECT_EQ(ColourText(button.FillColour()), ColourText(step.fill)) << step.what;
    EXPECT_EQ(ColourText(button.BorderColour()), ColourText(step.border)) << step.what;
    EXPECT_EQ(ColourText(button.CaptionColour()), ColourText(step.caption)) << step.what;
    EXPECT_FALSE(button.Fading()) << step.what;
  }
}

// The pixels are captured straight after each message, with nothing pumped in between. The hover
// look must therefore be painted while the message is handled, not left to a later WM_PAINT.
TEST_F(FadeButtonTest, HoverShowsOnTheScreenBeforeAnyMessageIsHandled) {
  FadeButton& button = AddButton(RefreshButton());
  host_.Show();
  // Paints the host and every child at once, so the first capture sees the resting look.
  RedrawWindow(host_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Two pixels in, past the one-pixel border, on the fill.
  const int x = button.Place().left + 2;
  const int y = button.Place().top + 2;
  EXPECT_EQ(ColourText(testing::Capture(panel_.Handle())->At(x, y)), ColourText(kClRed));
  MoveOver(button);
  EXPECT_EQ(ColourText(testing::Capture(panel_.Handle())->At(x, y)), ColourText(kClBlue));
  Leave();
  EXPECT_EQ(ColourText(testing::Capture(panel_.Handle())->At(x, y)), ColourText(kClRed));
}

// A disabled button neither hovers nor clicks, and it keeps the maroon caption it was given, even
// across a leave.
TEST_F(FadeButtonTest, DisabledButtonIgnoresThePointerAndClicksAndKeepsItsCaption) {
  FadeButtonArgs args = RefreshButton();
  args.enabled = false;
  args.font.colour = kClMaroon;
  int clicks = 0;
  args.on_click = [&clicks] { ++clicks; };
  FadeButton& button = AddButton(args);

  MoveOver(button);
  Send(WM_LBUTTONDOWN, 15, 12);
  Send(WM_LBUTTONUP, 15, 12);
  Leave();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(kClRed));
  EXPECT_EQ(ColourText(button.CaptionColour()), ColourText(kClMaroon));

  // Ready: enabled with a white caption, the pointer and clicks work again.
  button.SetEnabled(true);
  // Enabling does not change the caption colour, so the white caption is set separately.
  button.SetCaptionColour(kClWhite);
  MoveOver(button);
  EXPECT_EQ(ColourText(button.FillColour()), ColourText(kClBlue));
  Leave();
  EXPECT_EQ(ColourText(button.CaptionColour()), ColourText(kClWhite));
}

// The first scan runs without handling messages: the progress window shows over the form,
// takes the activation and goes, and the start button is enabled at the scan's end. A real press
// made at that moment, before the form has handled a message since, reaches the button once.
TEST_F(FadeButtonTest, PressRightAfterABusySpellWithAWindowOverTheFormReachesTheButton) {
  FadeButtonArgs args = RefreshButton();  // at 10,8 40x20
  args.enabled = false;
  int clicks = 0;
  args.on_click = [&clicks] { ++clicks; };
  FadeButton& button = AddButton(args);
  host_.Show();
  // Lets the host finish showing and painting before the busy spell begins.
  PumpMessages();
  // SendPointer moves the real cursor, so its place is saved and put back afterwards.
  POINT saved{};
  GetCursorPos(&saved);
  {
    // A second form, 20 pixels to the left of the host and 40 pixels down, that overlaps the
    // button. It is destroyed when this block ends.
    HostForm progress(kClWhite, Bounds{host_.Left() - 20, host_.Top() + 40, 360, 40});
    progress.Show();
    // Enabled while covered, with no message handled between the show, the enable and the hide.
    button.SetEnabled(true);
    progress.Hide();
  }
  // The centre of the 40 x 20 button, in panel coordinates.
  POINT on_button{button.Place().left + 20, button.Place().top + 10};
  // SendPointer takes screen coordinates.
  ClientToScreen(panel_.Handle(), &on_button);
  SendPointer(on_button, true);
  // Handles messages until the click arrives; the result tells whether it ever did.
  const bool clicked = PumpUntil([&clicks] { return clicks > 0; });
  SetCursorPos(saved.x, saved.y);
  EXPECT_TRUE(clicked) << "the press at (" << on_button.x << "," << on_button.y << ") was lost";
  // A further pump that would reveal a second click made by the same press.
  PumpMessages();
  EXPECT_EQ(clicks, 1);
}

TEST_F(FadeButtonTest, ClickNeedsPressAndReleaseOverTheButton) {
  FadeButtonArgs args = RefreshButton();  // at 10,8 40x20
  int clicks = 0;
  args.on_click = [&clicks] { ++clicks; };
  AddButton(args);
  struct Press {
    const char* what;
    POINT down, up;
    int clicks;
  };
  const Press presses[] = {
      {"inside", {15, 12}, {40, 20}, 1},
      {"released outside", {15, 12}, {80, 60}, 0},
      {"pressed outside", {80, 60}, {15, 12}, 0},
  };
  for (const Press& press : presses) {
    clicks = 0;
    Send(WM_MOUSEMOVE, press.down.x, press.down.y);
    Send(WM_LBUTTONDOWN, press.down.x, press.down.y);
    // Unlike the release-outside test, a move to the release point comes first, so the button sees
    // the pointer on its way out before the release.
    Send(WM_MOUSEMOVE, press.up.x, press.up.y);
    Send(WM_LBUTTONUP, press.up.x, press.up.y);
    EXPECT_EQ(clicks, press.clicks) << press.what;
  }
}

TEST_F(FadeButtonTest, HundredFadesLeaveNoGdiHandle) {
  FadeButton& button = AddButton(WindowButton());
  host_.Show();
  auto fade_over_and_back = [&] {
    MoveOver(button);
    Tick(button, 98);
    Leave();
    Tick(button, 98);
  };
  fade_over_and_back();  // the panel makes its lasting off-screen picture
  // Counted after the first cycle, so only handles made by later fades can change it.
  const int before = LiveHandleCount();
  // Each cycle is a full rise and a full fall of 98 ticks each.
  for (int i = 0; i < 100; ++i) fade_over_and_back();
  EXPECT_FALSE(button.Fading());
  EXPECT_EQ(LiveHandleCount(), before);
}

struct LookCase {
  const char* what;
  FadeButtonArgs args;
  // Read at the two outer corners and at the last border column half-way down.
  Colour corner;  // the border, or the fill without a border
  // Read just inside the top-left and the bottom-right border corners.
  Colour inside;  // just inside the border, clear of the caption
};

TEST(FadeButtonLook, RestingColoursOfTheButtonKinds) {
  FadeButtonArgs link = LinkStyle(FontStyle{kFaceMsPGothic, -11, false, false, kClWhite});
  link.bounds = {10, 8, 40, 20};
  link.caption = "ok";
  // The refresh look with a larger place and a two-pixel border.
  FadeButtonArgs start = RefreshButton();
  start.bounds = {36, 12, 240, 40};
  start.border_height = 2;
  const LookCase cases[] = {
      {"window button", WindowButton(), kClGray, kLightRed},
      {"refresh", RefreshButton(), kClGray, kClRed},
      {"link without border", link, kClWhite, kClWhite},
      {"start, 2-pixel border", start, kClGray, kClRed},
  };
  HostForm host;
  for (const LookCase& c : cases) {
    FadeButton& button = host.Add<FadeButton>(c.args);
    const int w = c.args.bounds.width;
    const int h = c.args.bounds.height;
    // The picture starts black, so any pixel Paint leaves out stays black and fails the colour
    // checks.
    Picture picture(w, h, kClBlack);
    button.Paint(picture.dc(), RECT{0, 0, w, h});
    // A button without a border has its fill reach the edge, so the inner points become the
    // corners themselves.
    const int border = c.args.show_border ? c.args.border_height : 0;
    // With no border the third point has x equal to -1 and is skipped below.
    for (POINT p : {POINT{0, 0}, POINT{w - 1, h - 1}, POINT{border - 1, h / 2}}) {
      if (p.x < 0) continue;
      EXPECT_EQ(ColourText(picture.At(p.x, p.y)), ColourText(c.corner)) << c.what;
    }
    EXPECT_EQ(ColourText(picture.At(border, border)), ColourText(c.inside)) << c.what;
    EXPECT_EQ(ColourText(picture.At(w - 1 - border, h - 1 - border)), ColourText(c.inside))
        << c.what;
    // With a two-pixel border, the second pixel along the diagonal must also be border.
    if (c.args.show_border && c.args.border_height == 2) {
      EXPECT_EQ(ColourText(picture.At(1, 1)), ColourText(c.corner)) << c.what;
    }
  }
}

// The caption centred: left at width div 2 - text width div 2, top at height div 2 - text
// height div 2, in the caption colour on the fill colour.
TEST(FadeButtonLook, CaptionIsCentredOnTheFill) {
  HostForm host;
  FadeButtonArgs args = RefreshButton();
  FadeButton& button = host.Add<FadeButton>(args);
  Picture actual(40, 20, kClBlack);
  button.Paint(actual.dc(), RECT{0, 0, 40, 20});

  // The expected picture is drawn by hand: a red fill, a gray one-pixel frame and the caption
  // centred by integer halves. For example, text 12 wide and 13 high starts at x 20 - 6 = 14 and y
  // 10 - 6 = 4.
  Picture expected(40, 20, kClRed);
  FrameColour(expected.dc(), RECT{0, 0, 40, 20}, kClGray, 1);
  Font font = MakeFont(args.font);
  SelectGuard select(expected.dc(), font.Get());
  SIZE text{};
  GetTextExtentPoint32A(expected.dc(), "ok", 2, &text);
  SetBkColor(expected.dc(), kClRed);
  SetTextColor(expected.dc(), kClWhite);
  TextOutA(expected.dc(), 20 - text.cx / 2, 10 - text.cy / 2, "ok", 2);
  // FirstDifference is empty only when every pixel matches.
  EXPECT_EQ(testing::FirstDifference(actual, expected), "");
  // Without this check, two pictures that both lack the caption would match.
  EXPECT_GT(actual.Count(kClWhite), 0);
}

}  // namespace
}  // namespace tunesafe::widgets
