// The counter bar: fill length and colours, the edge, the centred number, and the strip that
// a change of value puts on the screen before the call returns.
#include "ui/widgets/counter_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/widgets/test_support.h"

namespace tunesafe::widgets {
namespace {

using testing::ColourText;
using testing::HostForm;
using testing::Picture;

constexpr int kWidth = 260;  // inner width W = 256
constexpr int kHeight = 15;

CounterBarArgs MusicCounter(std::int32_t position, Colour begin) {
  CounterBarArgs args;
  args.bounds = {10, 10, kWidth, kHeight};
  args.max = 40000;
  args.position = position;
  args.begin_colour = begin;
  return args;
}

std::unique_ptr<Picture> Render(const CounterBar& bar) {
  auto picture = std::make_unique<Picture>(kWidth, kHeight, kClBlack);
  bar.Paint(picture->dc(), RECT{0, 0, kWidth, kHeight});
  return picture;
}

struct FillCase {
  std::int32_t position;
  Colour begin;
  int filled;  // L: columns filled from the inner left edge
  // Colours of sampled inner columns (x from the inner left edge), away from the number.
  std::vector<std::pair<int, Colour>> columns;
};

class CounterFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(CounterFill, FillsTheColumnsWithTheRunOfColours) {
  const FillCase& c = GetParam();
  HostForm host;
  auto& bar = host.Add<CounterBar>(MusicCounter(c.position, c.begin));
  EXPECT_EQ(bar.FillLength(kWidth), c.filled);
  auto picture = Render(bar);
  for (const auto& [x, colour] : c.columns) {
    for (int y : {2, 7, kHeight - 3}) {
      EXPECT_EQ(ColourText(picture->At(2 + x, y)), ColourText(colour))
          << "column " << x << " row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, CounterFill,
    ::testing::Values(
        // At Min nothing is filled; 156 of 40000 is 0.998 column, 157 is 1.0048.
        FillCase{0, kClRed, 0, {{0, kClWhite}, {1, kClWhite}}},
        FillCase{156, kClRed, 0, {{0, kClWhite}}},
        FillCase{157, kClRed, 1, {{0, kClRed}, {1, kClWhite}}},
        // A partly filled bar shows only the first part of the run: pink, never white.
        FillCase{10000, kClRed, 64, {{0, kClRed}, {63, MakeColour(255, 62, 62)}, {64, kClWhite}}},
        FillCase{10000, kClBlue, 64, {{0, kClBlue}, {63, MakeColour(62, 62, 255)}, {64, kClWhite}}},
        // Full and beyond Max: every column, up to the last step before the end colour.
        FillCase{40000, kClRed, 256, {{0, kClRed}, {255, MakeColour(255, 254, 254)}}},
        FillCase{40001, kClRed, 256, {{0, kClRed}, {255, MakeColour(255, 254, 254)}}},
        FillCase{40001, kClBlue, 256, {{0, kClBlue}, {255, MakeColour(254, 254, 255)}}},
        // Below Min: no fill at all.
        FillCase{-3, kClRed, 0, {{0, kClWhite}, {255, kClWhite}}},
        FillCase{-3, kClBlue, 0, {{0, kClWhite}}}));

TEST(CounterBar, ProductIsThirtyTwoBitAndCappedAtTheInnerWidth) {
  HostForm host;
  auto& bar = host.Add<CounterBar>(MusicCounter(0, kClRed));
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {20000, 128}, {39999, 255}, {8388607, 256},  // 8388607 * 256 still fits in 32 bits: capped
      {8388608, 0},  // 8388608 * 256 wraps to a negative 32-bit product: nothing filled
      {-40000, 0},
  };
  for (const auto& [position, filled] : cases) {
    bar.SetPosition(position);
    EXPECT_EQ(bar.FillLength(kWidth), filled) << position;
  }
}

// The sunken edge, the white ring inside it, and the true value as a centred number, against
// a picture drawn here from the rules.
TEST(CounterBar, DrawsTheEdgeAndTheTrueValueCentred) {
  HostForm host;
  for (std::int32_t value : {0, 7, 40001, -3}) {
    CounterBarArgs args = MusicCounter(value, kClWhite);  // a white fill shows only the number
    auto& bar = host.Add<CounterBar>(args);
    auto actual = Render(bar);

    Picture expected(kWidth, kHeight, kClWhite);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    FillColour(expected.dc(), RECT{0, 0, kWidth - 1, 1}, shadow);
    FillColour(expected.dc(), RECT{0, 0, 1, kHeight - 1}, shadow);
    FillColour(expected.dc(), RECT{0, kHeight - 1, kWidth, kHeight}, light);
    FillColour(expected.dc(), RECT{kWidth - 1, 0, kWidth, kHeight}, light);
    Font font = MakeFont(args.font);
    SelectGuard select(expected.dc(), font.Get());
    const std::string number = std::to_string(value);
    SIZE text{};
    GetTextExtentPoint32A(expected.dc(), number.c_str(), static_cast<int>(number.size()), &text);
    SetBkMode(expected.dc(), TRANSPARENT);
    SetTextColor(expected.dc(), kDarkText);
    TextOutA(expected.dc(), (kWidth - text.cx) / 2, (kHeight - text.cy) / 2, number.c_str(),
             static_cast<int>(number.size()));

    EXPECT_EQ(testing::FirstDifference(*actual, expected), "") << "value " << value;
    EXPECT_GT(actual->Count(kDarkText), 0) << "value " << value;
  }
}

// A scan handles no messages: a change of value must put the moved part of the fill on the
// screen before it returns, and nothing else. The bar's screen is blacked out before each
// change, so whatever is not black afterwards was drawn by the change. The number waits for
// the next repaint (every tenth file in a scan), unless the strip crosses it.
TEST(CounterBar, ChangeDrawsOnlyTheStripWhereTheFillEndMoved) {
  struct Change {
    const char* what;
    std::int32_t max;
    std::int32_t from;
    std::int32_t to;
    int strip_left;  // drawn columns [strip_left, strip_right); none when equal
    int strip_right;
    bool number_drawn;
  };
  // Max 256 fills one column per unit; the fill's end is at x = 2 + L, the strip 2 wider.
  const Change changes[] = {
      {"step 0 to 1", 256, 0, 1, 0, 5, false},
      {"step 1 to 2", 256, 1, 2, 1, 6, false},
      {"step by 50", 256, 2, 52, 2, 56, false},
      {"step by -1", 256, 52, 51, 51, 56, false},
      {"past the number", 256, 51, 200, 51, 204, true},
      {"below Min", 256, 3, -3, 0, 7, false},
      // 40000: 156 units fill no column; the end stays at the same pixel and nothing is drawn.
      {"same end pixel", 40000, 0, 1, 0, 0, false},
      {"same end pixel, full", 40000, 40000, 40500, 0, 0, false},
      {"first column", 40000, 156, 157, 0, 5, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    HostForm host;
    CounterBarArgs args = MusicCounter(change.from, kClRed);
    args.max = change.max;
    auto& bar = host.Add<CounterBar>(args);
    host.Show();
    RedrawWindow(host.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    {
      WindowDc screen(bar.Handle());
      FillColour(screen.Get(), RECT{0, 0, kWidth, kHeight}, kClBlack);
    }

    bar.SetPosition(change.to);
    auto shown = testing::Capture(bar.Handle());
    auto drawn = Render(bar);
    int number_pixels = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool in_strip = x >= change.strip_left && x < change.strip_right;
        if (in_strip) {
          ASSERT_EQ(ColourText(shown->At(x, y)), ColourText(drawn->At(x, y))) << x << "," << y;
        } else if (shown->At(x, y) != kClBlack) {
          ASSERT_TRUE(change.number_drawn) << "drawn outside the strip at " << x << "," << y;
          ASSERT_EQ(ColourText(shown->At(x, y)), ColourText(drawn->At(x, y))) << x << "," << y;
        }
        number_pixels += shown->At(x, y) == kDarkText;
      }
    }
    // The whole new number, or none of it.
    EXPECT_EQ(number_pixels, change.number_drawn ? drawn->Count(kDarkText) : 0);

    // The bar is marked for its next repaint, which shows everything.
    RECT pending{};
    ASSERT_TRUE(GetUpdateRect(bar.Handle(), &pending, FALSE));
    EXPECT_EQ(pending.right - pending.left, kWidth);
    testing::PumpMessages();
    EXPECT_EQ(testing::FirstDifference(*testing::Capture(bar.Handle()), *drawn), "");
  }
}

// RepaintNow, which the scan asks for every tenth file, puts the whole bar on the screen at once.
TEST(CounterBar, RefreshShowsTheWholeBarWithoutMessages) {
  HostForm host;
  auto& bar = host.Add<CounterBar>(MusicCounter(0, kClRed));
  host.Show();
  RedrawWindow(host.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  for (std::int32_t position : {7, 20000, 40001, -3}) {
    bar.SetPosition(position);
    bar.RepaintNow();
    EXPECT_EQ(testing::FirstDifference(*testing::Capture(bar.Handle()), *Render(bar)), "")
        << position;
  }
}

TEST(CounterBar, NewBeginColourWaitsForTheRepaintOfTheWholeBar) {
  HostForm host;
  auto& bar = host.Add<CounterBar>(MusicCounter(40000, kClRed));
  host.Show();
  RedrawWindow(host.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

  bar.SetBeginColour(kClBlue);
  RECT pending{};
  ASSERT_TRUE(GetUpdateRect(bar.Handle(), &pending, FALSE));
  EXPECT_EQ(pending.left, 0);
  EXPECT_EQ(pending.right, kWidth);
  EXPECT_EQ(ColourText(testing::Capture(bar.Handle())->At(2, 7)), ColourText(kClRed));

  bar.RepaintNow();
  EXPECT_EQ(ColourText(testing::Capture(bar.Handle())->At(2, 7)), ColourText(kClBlue));
}

// A counter whose window is gone keeps its value and draws nothing: a null window would mean the
// screen's DC and an invalidation of the whole desktop. A bystander window at the screen's top
// left corner shows neither.
TEST(CounterBar, WithoutItsWindowNeitherDrawsNorInvalidates) {
  HostForm bystander(kClSilver, Bounds{0, 0, 320, 120});
  bystander.Show();
  RedrawWindow(bystander.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HostForm host(kClWhite, Bounds{400, 300, 320, 120});
  auto& bar = host.Add<CounterBar>(MusicCounter(0, kClRed));
  DestroyWindow(bar.Handle());
  ASSERT_EQ(bar.Handle(), nullptr);
  const auto before = testing::Capture(bystander.Handle());

  bar.StepIt();
  bar.StepBy(20000);
  bar.SetPosition(-3);
  bar.SetBeginColour(kClBlue);
  bar.RepaintNow();
  EXPECT_EQ(bar.Position(), -3);
  EXPECT_FALSE(GetUpdateRect(bystander.Handle(), nullptr, FALSE));
  EXPECT_EQ(testing::FirstDifference(*testing::Capture(bystander.Handle()), *before), "");
}

}  // namespace
}  // namespace tunesafe::widgets
