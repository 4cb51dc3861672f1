/*
 * Draws labels with DrawText and sizes auto-sized ones to their caption, measuring on the screen
 * DC with the label's own font. AutoSizedBounds then places the new box by alignment.
 */
#include "ui/widgets/label.h"

namespace tunesafe::widgets {

Bounds AutoSizedBounds(const Bounds& bounds, SIZE text, Alignment alignment) {
  Bounds sized = bounds;
  sized.width = text.cx;
  sized.height = text.cy;
  // Example: left 100, width 50, text 30 wide. Right-aligned gives left 120, keeping the right
  // edge at 150; centred gives 100 + 20 / 2 = 110.
  if (alignment == Alignment::kRight) sized.left = bounds.left + bounds.width - text.cx;
  if (alignment == Alignment::kCenter) sized.left = bounds.left + (bounds.width - text.cx) / 2;
  return sized;
}

Label::Label(Container& parent, const LabelArgs& args)
    : TextControl(parent, args.bounds, args.caption), args_(args), font_(MakeFont(args.font)) {
  AdjustSize();
}

UINT Label::TextFlags() const {
  // DT_NOPREFIX shows '&' as itself instead of underlining the next character.
  UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
  if (args_.word_wrap) flags |= DT_WORDBREAK;
  if (args_.alignment == Alignment::kRight) flags |= DT_RIGHT;
  if (args_.alignment == Alignment::kCenter) flags |= DT_CENTER;
  return flags;
}

void Label::AdjustSize() {
  if (!args_.auto_size) return;
  WindowDc screen(nullptr);
  SelectGuard select(screen.Get(), font_.Get());
  // With word_wrap, the current width is the limit for line breaks. Otherwise width 0 lets
  // DT_CALCRECT widen the rectangle to the text.
  RECT measured{0, 0, args_.word_wrap ? Place().width : 0, 0};
  // An empty caption is measured as a space to get one line's height; its width is set to 0 below.
  const std::string& text = Caption().empty() ? std::string(" ") : Caption();
  DrawTextA(screen.Get(), text.c_str(), static_cast<int>(text.size()), &measured,
            TextFlags() | DT_CALCRECT);
  SIZE size{measured.right - measured.left, measured.bottom - measured.top};
  if (Caption().empty()) size.cx = 0;
  if (args_.word_wrap) {
    Bounds sized = Place();
    sized.height = size.cy;
    SetPlace(sized);
  } else {
    SetPlace(AutoSizedBounds(Place(), size, args_.alignment));
  }
}

void Label::Paint(HDC dc, const RECT& where) const {
  // A transparent label leaves the parent's drawing under it; TRANSPARENT below keeps DrawText
  // from filling behind the glyphs.
  if (!args_.transparent) FillColour(dc, where, args_.colour);
  SelectGuard select(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, args_.font.colour);
  RECT text_rect = where;
  DrawTextA(dc, Caption().c_str(), static_cast<int>(Caption().size()), &text_rect, TextFlags());
}

}  // namespace tunesafe::widgets
