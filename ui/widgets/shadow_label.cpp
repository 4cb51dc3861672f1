/*
 * Draws a single-line caption twice in one font, first the shadow at the offset and then the text
 * over it. Auto-sized labels are sized to the text as measured on the screen DC.
 */
#include "ui/widgets/shadow_label.h"

namespace tunesafe::widgets {

ShadowLabel::ShadowLabel(Container& parent, const ShadowLabelArgs& args)
    : TextControl(parent, args.bounds, args.caption), args_(args), font_(MakeFont(args.font)) {
  AdjustSize();
}

void ShadowLabel::AdjustSize() {
  if (!args_.auto_size) return;
  SIZE text = MeasureText(font_.Get(), Caption());
  SetPlace(AutoSizedBounds(Place(), text, args_.alignment));
}

RECT ShadowLabel::DrawnArea() const {
  RECT area = BoundsRect();
  // The shadow reaches shadow_offset pixels past the box to the right and below, so the drawn area
  // grows by that much on those two sides.
  area.right += args_.shadow_offset;
  area.bottom += args_.shadow_offset;
  return area;
}

void ShadowLabel::Paint(HDC dc, const RECT& where) const {
  SelectGuard select(dc, font_.Get());
  const std::string& caption = Caption();
  const int length = static_cast<int>(caption.size());
  const SIZE text = TextExtent(dc, caption);
  const int width = where.right - where.left;
  const int height = where.bottom - where.top;
  int x = where.left;
  if (args_.alignment == Alignment::kRight) x = where.right - text.cx;
  if (args_.alignment == Alignment::kCenter) x = where.left + (width - text.cx) / 2;
  // Example: a label 20 high with text 13 high puts the text at top + 3, since (20 - 13) / 2 = 3.
  const int y = where.top + (height - text.cy) / 2;

  SetBkMode(dc, TRANSPARENT);
  // The shadow is drawn first so the text in the font's colour lies over it.
  SetTextColor(dc, args_.shadow_colour);
  TextOutA(dc, x + args_.shadow_offset, y + args_.shadow_offset, caption.c_str(), length);
  SetTextColor(dc, args_.font.colour);
  TextOutA(dc, x, y, caption.c_str(), length);
}

}  // namespace tunesafe::widgets
