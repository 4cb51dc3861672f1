/*
 * Builds the progress window's controls and forwards the ProgressSink calls to them: each counter
 * call picks one of two counter bars by kind, and the status goes both to Label0 and to the
 * window's text. The main window's rectangle is read through a stored callback only on the first
 * Show, which centres the window over it. The close button and WM_CLOSE both lead to Button1Click.
 * Button1Click clears the Tag run flag, then either hides the window or, while run_going_ is set,
 * leaves it showing a stopping status. The global ProgressForm1 points at the most recently
 * constructed form until that form is destroyed.
 */
#include "ui/Progresswindow1.h"

#include <algorithm>

#include "core/colours.h"
#include "core/core_texts.h"
#include "ui/main_window_texts.h"
#include "ui/progress_window_texts.h"
#include "ui/widgets/fade_button_styles.h"
#include "ui/widgets/font.h"
#include "ui/window_layout.h"

namespace w = tunesafe::widgets;
namespace text = tunesafe::progress_window_texts;
namespace main_text = tunesafe::main_window_texts;

TProgressForm1* ProgressForm1 = nullptr;

namespace {

w::FormArgs FormSettings() {
  w::FormArgs args;
  args.class_name = "TProgressForm1";
  args.bounds = layout::kProgressForm1;
  args.colour = tunesafe::kClWhite;
  args.stay_on_top = true;
  args.extra_ex_style = WS_EX_TOOLWINDOW;  // no taskbar button of its own
  return args;
}

w::ShadowLabelArgs CaptionLabel(w::Bounds bounds, const char* caption, int height,
                                w::Alignment alignment) {
  w::ShadowLabelArgs args;
  args.bounds = bounds;
  args.caption = caption;
  args.font = w::FontStyle{w::kFaceMsPGothic, height, true, false, tunesafe::kDarkText};
  args.alignment = alignment;
  return args;
}

// Both bars fade from red at the start to white at the end; only their bounds and maximum differ.
w::CounterBarArgs CounterSettings(w::Bounds bounds, std::int32_t max) {
  w::CounterBarArgs args;
  args.bounds = bounds;
  args.max = max;
  args.begin_colour = tunesafe::kClRed;
  args.end_colour = tunesafe::kClWhite;
  return args;
}

}  // namespace

// The rectangle callback is only stored here; nothing calls it until the first Show.
TProgressForm1::TProgressForm1(std::function<RECT()> main_window_rect)
    : w::Form(FormSettings()), main_window_rect_(std::move(main_window_rect)) {
  // Created in the layout's order: the surface draws Shape0, then the labels.
  Shape0 = &Add<w::Shape>(
      w::ShapeArgs{layout::kProgressShape0, tunesafe::kPaleCream, tunesafe::kClBlack, 1});
  Label1 = &Add<w::ShadowLabel>(
      CaptionLabel(layout::kProgressLabel1, text::kMusicCaption, -11, w::Alignment::kRight));
  Label2 = &Add<w::ShadowLabel>(
      CaptionLabel(layout::kProgressLabel2, text::kMovieCaption, -11, w::Alignment::kRight));
  Label0 = &Add<w::ShadowLabel>(
      CaptionLabel(layout::kProgressLabel0, tunesafe::kScanningStatus, -12, w::Alignment::kLeft));
  // The music bar counts up to 40000, the movie bar (ProgressBar2) only up to 4000.
  ProgressBar1 = &Add<w::CounterBar>(CounterSettings(layout::kProgressProgressBar1, 40000));
  Panel1 = &Add<w::Panel>(w::PanelArgs{layout::kProgressPanel1, tunesafe::kClGray, false});

  w::FadeButtonArgs close = w::PushButtonStyle(w::WindowButtonFont());
  close.bounds = layout::kProgressButton1;
  close.caption = main_text::kCloseCaption;
  close.hint = main_text::kCloseHint;
  close.on_click = [this] { Button1Click(); };
  Button1 = &Panel1->Add<w::FadeButton>(close);

  ProgressBar2 = &Add<w::CounterBar>(CounterSettings(layout::kProgressProgressBar2, 4000));
  // The window text starts as the same scanning status that Label0 shows, so both agree before the
  // first SetStatus.
  SetWindowTextA(Handle(), tunesafe::kScanningStatus);
  // A later construction replaces the global; the destructor clears it only while it still names
  // this form.
  ProgressForm1 = this;
}

// The handle's rectangle is read at first Show, not now. If GetWindowRect fails, the rectangle
// stays all zero, so FirstPlace gives max(0, -200) and max(0, -36) and the window goes to 0,0.
TProgressForm1::TProgressForm1(HWND main_window)
    : TProgressForm1([main_window] {
        RECT rect{};
        GetWindowRect(main_window, &rect);
        return rect;
      }) {}

TProgressForm1::~TProgressForm1() {
  if (ProgressForm1 == this) ProgressForm1 = nullptr;
}

POINT TProgressForm1::FirstPlace(const RECT& main) {
  const int left = main.left + (main.right - main.left - kWidth) / 2;
  const int top = main.top + (main.bottom - main.top - kHeight) / 2;
  // Example: a main window from 100,50 to 901,223 is 801 by 173, so left = 100 + 400/2 = 300 and
  // top = 50 + 100/2 = 100. A main window narrower than 401 at the screen's left edge gives a
  // negative left, which becomes 0.
  return POINT{std::max(0, left), std::max(0, top)};
}

// Any kind other than kMusic, not only movies, selects ProgressBar2.
w::CounterBar& TProgressForm1::Bar(tunesafe::CounterKind kind) const {
  return kind == tunesafe::CounterKind::kMusic ? *ProgressBar1 : *ProgressBar2;
}

void TProgressForm1::SetStatus(const std::string& text) {
  Label0->SetCaption(text);
  // The status line is also the window's text, which screen readers and tests read: the
  // borderless window shows no caption of its own.
  if (Handle()) SetWindowTextA(Handle(), text.c_str());
}

void TProgressForm1::ResetCounter(tunesafe::CounterKind kind) { Bar(kind).SetPosition(0); }

void TProgressForm1::SetCounter(tunesafe::CounterKind kind, std::int32_t value) {
  Bar(kind).SetPosition(value);
}

std::int32_t TProgressForm1::Counter(tunesafe::CounterKind kind) const {
  return Bar(kind).Position();
}

void TProgressForm1::SetCounterColour(tunesafe::CounterKind kind, tunesafe::Colour colour) {
  Bar(kind).SetBeginColour(colour);
}

// A delta of 1 uses the bar's StepIt; every other value, including 0 and negatives, goes to
// StepBy.
void TProgressForm1::StepCounter(tunesafe::CounterKind kind, std::int32_t delta) {
  if (delta == 1) {
    Bar(kind).StepIt();
  } else {
    Bar(kind).StepBy(delta);
  }
}

void TProgressForm1::RefreshCounters() {
  ProgressBar1->RepaintNow();
  ProgressBar2->RepaintNow();
}

// placed_ is set before placing, so only the first Show positions the window; later showings keep
// the place it was dragged to.
void TProgressForm1::Show() {
  if (!placed_) {
    placed_ = true;
    const POINT place = FirstPlace(main_window_rect_());
    SetPosition(place.x, place.y);
  }
  w::Form::Show();
}

void TProgressForm1::Refresh() {
  if (!Handle()) return;  // a null window would redraw the whole desktop
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TProgressForm1::Close() { Hide(); }

// The run flag is cleared in both branches, so a click outside a run also leaves Tag at 0.
void TProgressForm1::Button1Click() {
  SetTag(0);
  if (run_going_) {
    // The run reads the flag when the file in hand is done, and closes the window then.
    SetStatus(text::kStoppingStatus);
    return;
  }
  Close();
}

LRESULT TProgressForm1::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) {
    // Alt+F4 and a close from outside do what "×" does; the default would destroy the window.
    Button1Click();
    return 0;
  }
  return Form::HandleMessage(message, wparam, lparam);
}

LRESULT TProgressForm1::WMNCHitTest(POINT) { return HTCAPTION; }
