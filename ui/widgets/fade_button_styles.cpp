/*
 * Builds the fade buttons' settings by kind. PushButtonStyle sets every colour and border field,
 * and the window and link styles start from it and change only what differs. The caller adds the
 * place, caption, hint and click.
 */
#include "ui/widgets/fade_button_styles.h"

namespace tunesafe::widgets {

FontStyle WindowButtonFont() { return FontStyle{kFaceTahoma, -12, true, false, kClWhite}; }

FadeButtonArgs PushButtonStyle(const FontStyle& font) {
  FadeButtonArgs args;
  args.font = font;
  args.colour = kClRed;
  args.dest_colour = kClBlue;
  args.border_colour = kClGray;
  args.border_dest_colour = kClBlack;
  args.caption_over_colour = kClYellow;
  args.show_border = true;
  args.border_height = 1;
  return args;
}

FadeButtonArgs WindowButtonStyle() {
  FadeButtonArgs args = PushButtonStyle(WindowButtonFont());
  args.colour = kLightRed;
  args.dest_colour = kClWhite;
  args.caption_over_colour = kClRed;
  args.fade_on_over = true;
  args.fade_on_leave = true;
  return args;
}

FadeButtonArgs LinkStyle(const FontStyle& font) {
  FadeButtonArgs args = PushButtonStyle(font);
  // The fill at rest and the fade target are both white, so the fill never changes; only the
  // caption turns blue under the pointer.
  args.colour = kClWhite;
  args.dest_colour = kClWhite;
  args.caption_over_colour = kClBlue;
  args.show_border = false;
  return args;
}

}  // namespace tunesafe::widgets
