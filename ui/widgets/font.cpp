/*
 * Makes GDI fonts from a FontStyle and measures a single line of text, either in the font selected
 * into a DC or in a given font on the screen DC.
 */
#include "ui/widgets/font.h"

namespace tunesafe::widgets {

Font MakeFont(const FontStyle& font) {
  LOGFONTA log{};
  log.lfHeight = font.height;
  log.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  log.lfUnderline = font.underline ? TRUE : FALSE;
  log.lfCharSet = SHIFTJIS_CHARSET;
  log.lfOutPrecision = OUT_DEFAULT_PRECIS;
  log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  log.lfQuality = DEFAULT_QUALITY;
  log.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // lstrcpynA copies at most LF_FACESIZE - 1 characters and always ends the name with a null, so a
  // longer face name is cut short.
  lstrcpynA(log.lfFaceName, font.face.c_str(), LF_FACESIZE);
  return Font(CreateFontIndirectA(&log));
}

SIZE TextExtent(HDC dc, const std::string& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

SIZE MeasureText(HFONT font, const std::string& text) {
  WindowDc screen(nullptr);
  SelectGuard select(screen.Get(), font);
  SIZE size = TextExtent(screen.Get(), text);
  // An empty text still gets the font's full line height here, so an auto-sized label without a
  // caption keeps one line's height.
  if (text.empty()) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.Get(), &metrics);
    size.cy = metrics.tmHeight;
  }
  return size;
}

}  // namespace tunesafe::widgets
