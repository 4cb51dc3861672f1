// How a track's location is compared with a path on the device: ":" of the database and "/"
// both stand for "\", and letters are compared without case (ASCII, Latin-1, Latin Extended-A,
// Greek, Cyrillic and the full-width Latin letters: a simple fold, one code unit to one).
#pragma once

#include <cstddef>
#include <string>

namespace itdb {

inline char16_t FoldLocationChar(char16_t c) {
  if (c == u':' || c == u'/') return u'\\';
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
      (c >= 0x410 && c <= 0x42F) || (c >= 0xFF21 && c <= 0xFF3A)) {
    return static_cast<char16_t>(c + 0x20);
  }
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  // Latin Extended-A pairs its capitals and small letters as even and odd code points, except
  // for a run in the middle that pairs them odd and even.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    return static_cast<char16_t>(c | 1);
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c & 1) ? static_cast<char16_t>(c + 1) : c;
  }
  return c;
}

// The part of a location or path that is compared: leading separators are not.
inline std::size_t LocationStart(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && FoldLocationChar(text[i]) == u'\\') ++i;
  return i;
}

}  // namespace itdb
