/*
 * Wraps a system radio button whose checked state this class holds itself. SetChecked changes the
 * state, adjusts the tab stop and unchecks the siblings. The parent's WM_COMMAND turns a user's
 * click into SetChecked(true), and the parent's colour query gets a brush in the parent's current
 * colour.
 */
#include "ui/widgets/radio_button.h"

namespace tunesafe::widgets {

RadioButton::RadioButton(Container& parent, const RadioButtonArgs& args)
    : parent_(parent),
      font_(MakeFont(args.font)),
      window_("BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_RADIOBUTTON,
              args.caption, args.bounds, parent.Handle(), font_.Get()),
      background_colour_(parent.BackgroundColour()),
      background_(CreateSolidBrush(parent.BackgroundColour())),
      text_colour_(args.font.colour),
      checked_(args.checked),
      on_click_(args.on_click) {
  SendMessageA(window_.Get(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
  // Every radio button starts as a tab stop, whatever BM_SETCHECK made of its style.
  SetWindowLongPtrA(window_.Get(), GWL_STYLE,
                    GetWindowLongPtrA(window_.Get(), GWL_STYLE) | WS_TABSTOP);
}

void RadioButton::SetChecked(bool checked) {
  // This also ends the recursion below: siblings that are already unchecked return here at once.
  if (checked == checked_) return;
  checked_ = checked;
  SendMessageA(window_.Get(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  // After BM_SETCHECK, which may change the tab stop itself: only the checked one keeps it.
  LONG_PTR style = GetWindowLongPtrA(window_.Get(), GWL_STYLE);
  style = checked ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
  SetWindowLongPtrA(window_.Get(), GWL_STYLE, style);
  if (!checked) return;
  for (const auto& child : parent_.Children()) {
    // Only RadioButton children of the same parent are touched; other controls fail the
    // dynamic_cast.
    auto* sibling = dynamic_cast<RadioButton*>(child.get());
    if (sibling && sibling != this) sibling->SetChecked(false);
  }
  if (on_click_) {
    // The copy keeps the function alive if the callback replaces on_click_ through SetOnClick
    // while it runs.
    auto on_click = on_click_;
    on_click();
  }
}

void RadioButton::OnParentCommand(WORD code) {
  if (code == BN_CLICKED && !checked_) SetChecked(true);
}

HBRUSH RadioButton::OnParentCtlColor(HDC dc) {
  // The brush is made again only when the parent's colour has changed since the last query.
  if (background_colour_ != parent_.BackgroundColour()) {
    background_colour_ = parent_.BackgroundColour();
    background_.Reset(CreateSolidBrush(background_colour_));
  }
  SetTextColor(dc, text_colour_);
  SetBkColor(dc, background_colour_);
  return background_.Get();
}

}  // namespace tunesafe::widgets
