#include "ui/widgets/counter_bar.h"

#include <algorithm>

namespace tunesafe::widgets {

namespace {
constexpr int kInset = 2;  // the inner area lies this far inside the edge on every side

std::int32_t Wrap32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}
}  // namespace

CounterBar::CounterBar(Container& parent, const CounterBarArgs& args)
    : args_(args), position_(args.position), font_(MakeFont(args.font)) {
  // A device context of its own: a scan repaints the bar every tenth file, and taking a
  // common one from the system each time costs more than the drawing.
  Create("TdxfProgressBar", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, args.bounds,
         parent.Handle(), std::string(), CS_OWNDC);
}

std::int32_t CounterBar::FillLength(int width) const {
  const std::int32_t inner = width - 2 * kInset;
  if (position_ == args_.min || inner <= 0) return 0;
  const std::int32_t range = Wrap32(std::int64_t{args_.max} - args_.min);
  if (range <= 0) return position_ > args_.min ? inner : 0;
  const std::int32_t product = Wrap32((std::int64_t{position_} - args_.min) * inner);
  return std::clamp(product / range, 0, inner);  // L <= 0 fills nothing
}

RECT CounterBar::ClientRect() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  return client;
}

void CounterBar::PaintPart(HDC dc, const RECT& where, const RECT& part) const {
  const int width = where.right - where.left;
  const int height = where.bottom - where.top;
  widgets::FillColour(dc, where, args_.colour);

  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  widgets::FillColour(dc, RECT{where.left, where.top, where.right - 1, where.top + 1}, shadow);
  widgets::FillColour(dc, RECT{where.left, where.top, where.left + 1, where.bottom - 1}, shadow);
  widgets::FillColour(dc, RECT{where.left, where.bottom - 1, where.right, where.bottom}, light);
  widgets::FillColour(dc, RECT{where.right - 1, where.top, where.right, where.bottom}, light);

  const int inner = width - 2 * kInset;
  const int first = std::max(0, static_cast<int>(part.left - where.left - kInset));
  const int last = std::min(FillLength(width), static_cast<int>(part.right - where.left - kInset));
  if (first < last) {
    BitBlt(dc, where.left + kInset + first, where.top + kInset, last - first, height - 2 * kInset,
           Gradient(dc, inner, height - 2 * kInset), first, 0, SRCCOPY);
  }

  const std::string number = std::to_string(position_);
  SelectGuard select(dc, font_.Get());
  const SIZE text = TextExtent(dc, number);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, args_.font.colour);
  TextOutA(dc, where.left + (width - text.cx) / 2, where.top + (height - text.cy) / 2,
           number.c_str(), static_cast<int>(number.size()));
}

HDC CounterBar::Gradient(HDC compatible_with, int inner, int height) const {
  const bool made =
      !gradient_ || gradient_->area().right != inner || gradient_->area().bottom != height;
  if (made) gradient_ = std::make_unique<Offscreen>(compatible_with, RECT{0, 0, inner, height});
  if (made || gradient_begin_ != args_.begin_colour) {
    gradient_begin_ = args_.begin_colour;
    const Colour b = args_.begin_colour;
    const Colour e = args_.end_colour;
    for (int x = 0; x < inner; ++x) {
      auto channel = [&](int (*of)(Colour)) { return (of(e) - of(b)) * x / inner + of(b); };
      widgets::FillColour(gradient_->Get(), RECT{x, 0, x + 1, height},
                          MakeColour(channel(RedOf), channel(GreenOf), channel(BlueOf)));
    }
  }
  return gradient_->Get();
}

RECT CounterBar::NumberRect(HDC dc, std::int32_t value) const {
  const RECT client = ClientRect();
  const std::string number = std::to_string(value);
  SelectGuard select(dc, font_.Get());
  const SIZE text = TextExtent(dc, number);
  const int left = (client.right - text.cx) / 2;
  const int top = (client.bottom - text.cy) / 2;
  // A little slack for overhangs of the glyphs.
  return RECT{left - 2, std::max(0, top), left + text.cx + 2,
              std::min<int>(client.bottom, top + text.cy)};
}

HDC CounterBar::Buffer(HDC screen) {
  const RECT client = ClientRect();
  if (KeepOffscreen(buffer_, screen, client)) {
    // Made with the picture, so that drawing a first fill later takes no new objects.
    const int inner = client.right - 2 * kInset;
    const int height = client.bottom - 2 * kInset;
    if (inner > 0 && height > 0) Gradient(buffer_->Get(), inner, height);
  }
  return buffer_->Get();
}

void CounterBar::RepaintNow(HDC screen, const RECT* parts, int count) {
  const RECT client = ClientRect();
  RECT area{};
  for (int i = 0; i < count; ++i) UnionRect(&area, &area, &parts[i]);
  if (!IntersectRect(&area, &area, &client)) return;
  HDC buffer = Buffer(screen);
  PaintPart(buffer, client, area);
  for (int i = 0; i < count; ++i) {
    RECT part{};
    if (IntersectRect(&part, &parts[i], &client)) buffer_->CopyTo(screen, part);
  }
}

void CounterBar::SetPosition(std::int32_t position) {
  if (position == position_) return;
  if (!Handle()) {
    // The window is gone: the value is kept, and nothing is drawn. A null window would mean
    // the screen's DC and the whole desktop.
    position_ = position;
    return;
  }
  const RECT client = ClientRect();
  const std::int32_t old_position = position_;
  const std::int32_t old_end = FillLength(client.right);
  position_ = position;
  const std::int32_t new_end = FillLength(client.right);
  MarkForRepaint();                // the number shows with the next repaint
  if (new_end == old_end) return;  // the fill ends at the same pixel: nothing on the screen changes

  WindowDc screen(Handle());
  RECT parts[2] = {RECT{kInset + std::min(old_end, new_end) - 2, 0,
                        kInset + std::max(old_end, new_end) + 2, client.bottom},
                   RECT{}};
  // A strip that crosses the number brings the whole new number with it, so that no number
  // shows half old and half new.
  const RECT old_number = NumberRect(screen.Get(), old_position);
  const RECT new_number = NumberRect(screen.Get(), position_);
  UnionRect(&parts[1], &old_number, &new_number);
  RECT crossing{};
  const int count = IntersectRect(&crossing, &parts[0], &parts[1]) ? 2 : 1;
  RepaintNow(screen.Get(), parts, count);
}

void CounterBar::MarkForRepaint() {
  if (repaint_pending_) return;
  InvalidateRect(Handle(), nullptr, FALSE);
  // A hidden window keeps no pending area: showing it repaints it whole anyway.
  repaint_pending_ = IsWindowVisible(Handle()) != FALSE;
}

void CounterBar::SetBeginColour(Colour colour) {
  if (colour == args_.begin_colour) return;
  args_.begin_colour = colour;
  if (Handle()) MarkForRepaint();
}

void CounterBar::RepaintNow() {
  if (!Handle()) return;
  const RECT client = ClientRect();
  WindowDc screen(Handle());
  RepaintNow(screen.Get(), &client, 1);
  // A marked bar stays marked: its next repaint draws the same again, and in the meantime
  // the steps of a scan need not mark it anew after every RepaintNow.
}

void CounterBar::OnPaint(HDC dc, const RECT& dirty) {
  repaint_pending_ = false;  // the paint message took the whole pending area
  RepaintNow(dc, &dirty, 1);
}

}  // namespace tunesafe::widgets
