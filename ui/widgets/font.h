// Fonts by face name in the Shift-JIS character set, as the windows' form settings give them.
#pragma once

#include <string>

#include "core/colours.h"
#include "ui/widgets/gdi.h"

namespace tunesafe::widgets {

// The windows' Japanese face, "ＭＳ Ｐゴシック" in Shift-JIS (font_face.cpp).
extern const char kFaceMsPGothic[];
inline const char kFaceTahoma[] = "Tahoma";

// A control's font: the face, the height (negative: the character height in pixels, as
// in the form settings), the style and the text colour.
struct FontStyle {
  std::string face = kFaceMsPGothic;
  int height = -12;
  bool bold = false;
  bool underline = false;
  Colour colour = kClBlack;
};

// A GDI font of that face, height and style (SHIFTJIS_CHARSET); the system picks a stand-in
// for a missing face.
Font MakeFont(const FontStyle& font);

// Width and height of a single line of text in the font selected into `dc`.
SIZE TextExtent(HDC dc, const std::string& text);
// Width and height of a single line of text in a font, measured on the screen's DC.
SIZE MeasureText(HFONT font, const std::string& text);

}  // namespace tunesafe::widgets
