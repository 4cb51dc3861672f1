// The progress window: its layout on the screen, the first-show placement, the close button,
// the drag surface, the ProgressSink operations and the counters' immediate redraw.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/core_texts.h"
#include "tests/widgets/test_support.h"
#include "ui/Progresswindow1.h"
#include "ui/main_window_texts.h"
#include "ui/progress_window_texts.h"
#include "ui/window_layout.h"

namespace tunesafe::widgets {
namespace {

using testing::ColourText;

// The point DX, DY from a place's top left corner, and its centre.
POINT At(const Bounds& place, int dx, int dy) { return POINT{place.left + dx, place.top + dy}; }
// Integer halving rounds down: a place 17 wide and 11 high has its centre 8 right and 5 down from
// its top left corner.
POINT Centre(const Bounds& place) { return At(place, place.width / 2, place.height / 2); }

// A click on "×", as the pointer gives it: at its centre, in its panel's coordinates.
void ClickCloseOf(TProgressForm1& form) {
  const HWND panel = form.Panel1->Handle();
  const POINT centre = Centre(layout::kProgressButton1);
  const LPARAM at = MAKELPARAM(centre.x, centre.y);
  // SendMessageA returns only once each message is handled, so the move, press and release arrive
  // in that order and the click has fully taken effect when this returns.
  SendMessageA(panel, WM_MOUSEMOVE, 0, at);
  SendMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(panel, WM_LBUTTONUP, 0, at);
}

// The main window as a rectangle that a test can move.
class ProgressWindowTest : public ::testing::Test {
 protected:
  // Keeps the layout's width and height and moves only the corner; the form sees the change
  // through the lambda given to it, which reads main_ whenever it is called.
  void SetMain(int left, int top) {
    main_ = Bounds{left, top, layout::kMainForm1.width, layout::kMainForm1.height}.ToRect();
  }
  void ShowAndPaint() {
    form_.Show();
    form_.Refresh();
  }
  void ClickClose() { ClickCloseOf(form_); }

  RECT main_ = layout::kMainForm1.ToRect();
  TProgressForm1 form_{[this] { return main_; }};
};

// FirstPlace is called on rectangles alone, with no window shown: each case pairs the main
// window's screen rectangle with the expected top left corner.
TEST(ProgressWindowPlace, FirstShowingCentresOverTheMainWindow) {
  struct Case {
    RECT main;
    POINT place;
  };
  const Case cases[] = {
      {{100, 50, 426, 363}, {63, 170}},    // left - 37, top + 120
      {{20, 20, 346, 333}, {0, 140}},      // 20 - 37 < 0: 0
      {{-300, -200, 26, 113}, {0, 0}},     // both negative
      {{500, 400, 900, 474}, {500, 400}},  // (400 - 401) div 2 = 0 (not -1), (74 - 73) div 2 = 0
      {{500, 400, 899, 474}, {499, 400}},  // (399 - 401) div 2 = -1, cut toward zero
  };
  for (const Case& c : cases) {
    const POINT place = TProgressForm1::FirstPlace(c.main);
    EXPECT_EQ(place.x, c.place.x) << c.main.left << "," << c.main.top;
    EXPECT_EQ(place.y, c.place.y) << c.main.left << "," << c.main.top;
  }
}

TEST_F(ProgressWindowTest, OnlyTheFirstShowingPlacesTheWindow) {
  SetMain(100, 50);
  EXPECT_FALSE(form_.Visible());
  form_.Show();
  EXPECT_TRUE(form_.Visible());
  EXPECT_EQ(form_.Left(), TProgressForm1::FirstPlace(main_).x);
  EXPECT_EQ(form_.Top(), TProgressForm1::FirstPlace(main_).y);
  EXPECT_EQ(form_.Width(), layout::kProgressForm1.width);
  EXPECT_EQ(form_.Height(), layout::kProgressForm1.height);

  form_.Close();
  EXPECT_FALSE(form_.Visible());
  form_.SetPosition(300, 200);  // where the user dragged it
  SetMain(0, 0);                // the main window moved since
  form_.Show();
  EXPECT_EQ(form_.Left(), 300);
  EXPECT_EQ(form_.Top(), 200);
  form_.Show();  // a shown window only comes to the front
  EXPECT_EQ(form_.Left(), 300);
  EXPECT_TRUE(form_.Visible());
  EXPECT_TRUE(GetWindowLongPtrA(form_.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

using progress_window_texts::kStoppingStatus;
using tunesafe::kStatusBackingUp;

// Every way to close the window is its "×": the run flag goes to 0; during a run the window
// stays and says that the run is stopping, outside a run it hides. It is never destroyed.
TEST_F(ProgressWindowTest, EveryCloseIsTheCloseButton) {
  // The global ProgressForm1 must name this fixture's form, so the handlers under test act on the
  // same object the checks read.
  EXPECT_EQ(ProgressForm1, &form_);
  const HWND window = form_.Handle();
  struct Close {
    const char* what;
    void (*close)(TProgressForm1&);
  };
  // Four routes to closing: a pointer click, a sent WM_CLOSE, the system menu's close command and
  // a posted WM_CLOSE; each is tried without and then with a run going on.
  const Close closes[] = {
      {"x clicked", ClickCloseOf},
      {"WM_CLOSE sent", [](TProgressForm1& f) { SendMessageA(f.Handle(), WM_CLOSE, 0, 0); }},
      {"SC_CLOSE (Alt+F4)",
       [](TProgressForm1& f) { SendMessageA(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"WM_CLOSE posted (taskkill)",
       [](TProgressForm1& f) {
         // A posted message only waits in the queue, so the pump must run before the checks or
         // they would see the window unchanged.
         PostMessageA(f.Handle(), WM_CLOSE, 0, 0);
         testing::PumpMessages();
       }},
  };
  for (const bool run_going : {false, true}) {
    for (const Close& close : closes) {
      const std::string what = std::string(close.what) + (run_going ? ", during a run" : "");
      form_.SetRunGoing(run_going);
      form_.SetStatus(kStatusBackingUp);
      form_.SetRunFlag(1);
      ShowAndPaint();
      close.close(form_);
      // IsWindow and the unchanged handle together show that the window survived, so a later Show
      // reuses it.
      EXPECT_TRUE(IsWindow(window)) << what;
      EXPECT_EQ(form_.Handle(), window) << what;
      EXPECT_EQ(form_.RunFlag(), 0) << what;
      EXPECT_EQ(form_.Visible(), run_going) << what;
      // The caption becomes kStoppingStatus only during a run; outside one the status is left as
      // it was, because the window hides instead.
      EXPECT_EQ(form_.Label0->Caption(), run_going ? kStoppingStatus : kStatusBackingUp) << what;
      char text[64] = {};
      GetWindowTextA(window, text, sizeof text);
      EXPECT_EQ(std::string(text), form_.Label0->Caption()) << what;
      form_.Close();
    }
  }
  form_.SetRunGoing(false);
  form_.Button1Click();  // a press when no run goes on and the window is hidden
  EXPECT_EQ(form_.RunFlag(), 0);
  EXPECT_FALSE(form_.Visible());
  form_.SetRunFlag(1);  // the next run sets it again
  EXPECT_EQ(form_.RunFlag(), 1);
}

// At rest the corner pixel is gray and the inside red with white caption ink; after a move over it
// they turn black, blue and yellow.
TEST_F(ProgressWindowTest, CloseButtonLooksAndHovers) {
  const FadeButton& button = *form_.Button1;
  EXPECT_EQ(button.Caption(), main_window_texts::kCloseCaption);
  EXPECT_EQ(button.Hint(), main_window_texts::kCloseHint);
  ShowAndPaint();
  auto at_rest = testing::Capture(form_.Panel1->Handle());
  EXPECT_EQ(ColourText(at_rest->At(0, 0)), ColourText(kClGray));
  EXPECT_EQ(ColourText(at_rest->At(1, 1)), ColourText(kClRed));
  EXPECT_GT(at_rest->Count(kClWhite), 0);  // the caption

  SendMessageA(form_.Panel1->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  auto hovered = testing::Capture(form_.Panel1->Handle());
  EXPECT_EQ(ColourText(hovered->At(0, 0)), ColourText(kClBlack));
  EXPECT_EQ(ColourText(hovered->At(1, 1)), ColourText(kClBlue));
  EXPECT_GT(hovered->Count(kClYellow), 0);
  // Fading is false right after the move, so the hover colours captured above are the final ones,
  // not a midway step.
  EXPECT_FALSE(button.Fading());
}

// The window's own surface drags the window; the counters and the panel are child windows
// that answer for themselves.
TEST_F(ProgressWindowTest, OnlyTheBareSurfaceDrags) {
  SetMain(200, 200);
  ShowAndPaint();
  struct Point {
    const char* what;
    POINT client;
    LRESULT hit;
    bool on_form;
  };
  const Point points[] = {
      {"background", {5, 5}, HTCAPTION, true},
      {"status label", At(layout::kProgressLabel0, 12, 4), HTCAPTION, true},
      {"music caption", At(layout::kProgressLabel1, 92, 5), HTCAPTION, true},
      {"last column", {layout::kProgressForm1.width - 1, 40}, HTCAPTION, true},
      {"music counter", At(layout::kProgressProgressBar1, 68, 7), HTCLIENT, false},
      {"movie counter", At(layout::kProgressProgressBar2, 8, 7), HTCLIENT, false},
      {"close button's panel", Centre(layout::kProgressPanel1), HTCLIENT, false},
  };
  for (const Point& p : points) {
    // CWP_SKIPINVISIBLE ignores hidden children; a point on a label or the bare background
    // resolves to the form itself, so the labels there are not covered by windows of their own.
    HWND target = ChildWindowFromPointEx(form_.Handle(), p.client, CWP_SKIPINVISIBLE);
    EXPECT_EQ(target == form_.Handle(), p.on_form) << p.what;
    // WM_NCHITTEST takes screen coordinates, so the client point is converted first; HTCAPTION
    // makes Windows treat a press there as a drag of the title bar, while HTCLIENT leaves the
    // press to the child.
    POINT screen = p.client;
    ClientToScreen(form_.Handle(), &screen);
    EXPECT_EQ(SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), p.hit)
        << p.what;
  }
}

// A screenshot of the shown window is checked at chosen points for the outline, the cream inside,
// the counters' rings and the close button.
TEST_F(ProgressWindowTest, LayoutOnTheScreen) {
  ShowAndPaint();
  auto shown = testing::Capture(form_.Handle());
  shown->SaveBmp("progress_window.bmp");
  struct Pixel {
    const char* what;
    POINT at;
    Colour colour;
  };
  // Points inside the panel add the panel's corner to the button's own offsets, since the button's
  // layout is relative to the panel.
  const Pixel pixels[] = {
      {"outline top left", {0, 0}, kClBlack},
      {"outline bottom right", {399, 71}, kClBlack},
      {"last column stays white", {400, 30}, kClWhite},
      {"last row stays white", {200, 72}, kClWhite},
      {"cream background", {5, 5}, kPaleCream},
      {"cream between the labels", {60, 44}, kPaleCream},
      {"music counter's white ring", At(layout::kProgressProgressBar1, 1, 1), kClWhite},
      {"movie counter's white ring", At(layout::kProgressProgressBar2, 1, 1), kClWhite},
      {"panel edge under the button", At(layout::kProgressPanel1, 0, 0), kClGray},
      {"close button fill",
       At(layout::kProgressPanel1, layout::kProgressButton1.left + 2,
          layout::kProgressButton1.top + 2),
       kClRed},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(ColourText(shown->At(p.at.x, p.at.y)), ColourText(p.colour)) << p.what;
  }
  // The right-aligned captions end where their places end.
  EXPECT_EQ(form_.Label1->Place().left + form_.Label1->Place().width,
            layout::kProgressLabel1.left + layout::kProgressLabel1.width);
  EXPECT_EQ(form_.Label2->Place().left + form_.Label2->Place().width,
            layout::kProgressLabel2.left + layout::kProgressLabel2.width);
  EXPECT_EQ(form_.Label0->Place().left, layout::kProgressLabel0.left);
  EXPECT_EQ(form_.Label0->Caption(), tunesafe::kScanningStatus);
}

TEST_F(ProgressWindowTest, StatusLineWidensToTheRight) {
  // The width of the initial caption; for the check below to hold, the backing-up status must
  // measure wider and the label must grow while its left edge stays put.
  const int width_before = form_.Label0->Place().width;
  form_.SetStatus(kStatusBackingUp);
  EXPECT_EQ(form_.Label0->Place().left, layout::kProgressLabel0.left);
  EXPECT_GT(form_.Label0->Place().width, width_before);
}

// Steps run in order on one form and are cumulative: each row gives both counters after that step
// and all earlier ones, read from the form and from the bars.
TEST_F(ProgressWindowTest, SinkOperationsReachTheCounters) {
  using tunesafe::CounterKind;
  struct Step {
    const char* what;
    void (*apply)(TProgressForm1&);
    std::int32_t music, movie;
  };
  // Neither 40001, above the music bar's maximum of 40000, nor -1 is clamped: the form stores and
  // the bar reports them as given, and Close or Show leaves them unchanged.
  const Step steps[] = {
      {"step music up", [](TProgressForm1& f) { f.StepCounter(CounterKind::kMusic, 1); }, 1, 0},
      {"step movie up", [](TProgressForm1& f) { f.StepCounter(CounterKind::kMovie, 1); }, 1, 1},
      {"set music", [](TProgressForm1& f) { f.SetCounter(CounterKind::kMusic, 40001); }, 40001, 1},
      {"step movie down", [](TProgressForm1& f) { f.StepCounter(CounterKind::kMovie, -1); }, 40001,
       0},
      {"below zero", [](TProgressForm1& f) { f.StepCounter(CounterKind::kMovie, -1); }, 40001, -1},
      {"close keeps them", [](TProgressForm1& f) { f.Close(); }, 40001, -1},
      {"show keeps them", [](TProgressForm1& f) { f.Show(); }, 40001, -1},
      {"reset music", [](TProgressForm1& f) { f.ResetCounter(CounterKind::kMusic); }, 0, -1},
  };
  for (const Step& step : steps) {
    step.apply(form_);
    EXPECT_EQ(form_.Counter(CounterKind::kMusic), step.music) << step.what;
    EXPECT_EQ(form_.Counter(CounterKind::kMovie), step.movie) << step.what;
    EXPECT_EQ(form_.ProgressBar1->Position(), step.music) << step.what;
    EXPECT_EQ(form_.ProgressBar2->Position(), step.movie) << step.what;
  }
  form_.SetCounterColour(CounterKind::kMovie, kClBlue);
  EXPECT_EQ(form_.ProgressBar2->BeginColour(), kClBlue);
  EXPECT_EQ(form_.ProgressBar1->BeginColour(), kClRed);
  EXPECT_EQ(form_.ProgressBar1->Max(), 40000);
  EXPECT_EQ(form_.ProgressBar2->Max(), 4000);
}

// A scan handles no messages: steps must reach the screen before they return, and
// RefreshCounters shows both counters whole, numbers and a new begin colour included.
TEST_F(ProgressWindowTest, CountersShowEveryStepWithoutMessages) {
  using tunesafe::CounterKind;
  ShowAndPaint();
  form_.SetCounter(CounterKind::kMovie, 990);
  // Twenty steps take the movie counter from 990 to 1010 with no message pump in between, so any
  // drawing seen below was done inside the step calls.
  for (int i = 0; i < 20; ++i) form_.StepCounter(CounterKind::kMovie, 1);
  // The fill has grown on the screen: 990 of 4000 fill 63 columns, 1010 fill 64.
  auto shown = testing::Capture(form_.ProgressBar2->Handle());
  // Column 2 is the first filled column; 2 + 63 is the 64th, filled only once the count passed
  // 990, and 2 + 64 is still white.
  EXPECT_EQ(ColourText(shown->At(2, 7)), ColourText(kClRed));
  EXPECT_EQ(ColourText(shown->At(2 + 63, 7)), ColourText(MakeColour(255, 62, 62)));
  EXPECT_EQ(ColourText(shown->At(2 + 64, 7)), ColourText(kClWhite));

  form_.RefreshCounters();
  // After RefreshCounters each bar's screen pixels must match what its Paint draws into a fresh
  // picture of its layout size; an empty FirstDifference means no pixel differs.
  const std::pair<CounterBar*, Bounds> bars[] = {
      {form_.ProgressBar1, layout::kProgressProgressBar1},
      {form_.ProgressBar2, layout::kProgressProgressBar2}};
  for (const auto& [bar, place] : bars) {
    testing::Picture drawn(place.width, place.height, kClBlack);
    bar->Paint(drawn.dc(), RECT{0, 0, place.width, place.height});
    EXPECT_EQ(testing::FirstDifference(*testing::Capture(bar->Handle()), drawn), "");
  }

  form_.SetCounterColour(CounterKind::kMovie, kClBlue);
  form_.RefreshCounters();
  EXPECT_EQ(ColourText(testing::Capture(form_.ProgressBar2->Handle())->At(2, 7)),
            ColourText(kClBlue));
}

TEST_F(ProgressWindowTest, NothingLeaksOverShowsStepsAndCloses) {
  using tunesafe::CounterKind;
  ShowAndPaint();
  form_.Close();
  // Counted after one show and close, so handles made by the first showing and kept for reuse do
  // not count against the loop.
  const int before = LiveHandleCount();
  for (int i = 0; i < 100; ++i) {
    form_.Show();
    form_.Refresh();
    form_.Close();
  }
  form_.Show();
  // i % 3 is 0 for 3334 of the 10000 values of i, giving 3334 steps down and 6666 up: 6666 - 3334
  // = 3332, reached from 0 with no clamping, since the very first step goes to -1.
  for (int i = 0; i < 10000; ++i) form_.StepCounter(CounterKind::kMusic, (i % 3) ? 1 : -1);
  form_.RefreshCounters();
  ClickClose();
  testing::PumpMessages();
  EXPECT_EQ(LiveHandleCount(), before);
  EXPECT_EQ(form_.Counter(CounterKind::kMusic), 3332);
}

}  // namespace
}  // namespace tunesafe::widgets
