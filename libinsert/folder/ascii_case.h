// Names compared as Windows compares those the export writes: the letters A to Z without case
// (every other character as it is).
#pragma once

#include <string>
#include <string_view>

namespace libinsert {

inline char16_t FoldAsciiLetter(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

inline bool SameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiLetter(a[i]) != FoldAsciiLetter(b[i])) return false;
  }
  return true;
}

inline std::u16string FoldedAscii(std::u16string text) {
  for (char16_t& c : text) c = FoldAsciiLetter(c);
  return text;
}

}  // namespace libinsert
