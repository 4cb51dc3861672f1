/*
 * Converts the device's strings to UTF-16 and back. UTF-16LE is copied unit by unit. UTF-8 is read
 * one sequence at a time through Sequence, and any byte that does not start a well-formed sequence
 * is stored as U+DC00 plus that byte. EncodeUtf8 turns those units back into their bytes and
 * passes every other value to PutUtf8.
 */
#include "itdb/text_decode.h"

namespace itdb {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + the byte, for 0x80 to 0xFF

bool IsHigh(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The length of the well-formed sequence at `s` (1 to 4) and its value, or 0 when the lead
// byte does not start one.
std::size_t Sequence(const std::uint8_t* s, std::size_t n, std::uint32_t* value) {
  const std::uint32_t lead = s[0];
  if (lead < 0x80) {
    *value = lead;
    return 1;
  }
  std::size_t length = 0;
  std::uint32_t c = 0;
  std::uint32_t min = 0;
  // 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms, and leads
  // above 0xF4 would exceed U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the buffer is rejected, so each of its bytes is escaped
  // separately.
  if (length > n) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (s[i] & 0x3F);
  }
  // E0 80 80 builds c = 0, below 0x800, so it is rejected as overlong; ED A0 80 builds 0xD800, an
  // encoded surrogate, and is rejected too.
  if (c < min || c > 0x10FFFF || IsHigh(c) || IsLow(c)) return 0;
  *value = c;
  return length;
}

void PutUtf8(std::uint32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::u16string DecodeUtf16Le(const std::uint8_t* bytes, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return text;
}

std::u16string DecodeUtf8(const std::uint8_t* bytes, std::size_t size) {
  std::u16string text;
  text.reserve(size);
  for (std::size_t i = 0; i < size;) {
    std::uint32_t c = 0;
    const std::size_t length = Sequence(bytes + i, size - i, &c);
    if (length == 0) {
      // ASCII always decodes, so the byte here is at least 0x80 and the unit falls in U+DC80 to
      // U+DCFF.
      text.push_back(static_cast<char16_t>(kEscapeBase + bytes[i]));
      ++i;
      continue;
    }
    i += length;
    if (c >= 0x10000) {
      c -= 0x10000;
      // U+1F600 gives c = 0xF600, so the units are 0xD83D and 0xDE00.
      text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(c));
    }
  }
  return text;
}

std::string EncodeUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    // A high surrogate without a following low one falls through to PutUtf8 as a three-byte form.
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= kEscapeBase + 0x80u && c <= kEscapeBase + 0xFFu) {
      out.push_back(static_cast<char>(c - kEscapeBase));
      continue;
    }
    PutUtf8(c, &out);
  }
  return out;
}

}  // namespace itdb
