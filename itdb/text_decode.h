// The iPod's strings as UTF-16, kept exactly as the device wrote them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace itdb {

// UTF-16LE code units as they are, unpaired surrogates included; an odd last byte (never
// written by a sound device) is left out.
std::u16string DecodeUtf16Le(const std::uint8_t* bytes, std::size_t size);

// UTF-8 as UTF-16. A byte that does not belong to a well-formed sequence (a stray continuation,
// a cut sequence, an overlong form, an encoded surrogate or a value beyond U+10FFFF) becomes
// the unpaired low surrogate U+DC00 + byte (0x80 to 0xFF turn into U+DC80 to U+DCFF), one per
// byte, instead of U+FFFD: no two byte strings decode alike, and EncodeUtf8 gives the bytes
// back. Such a surrogate shows as a replacement character wherever the text is displayed.
std::u16string DecodeUtf8(const std::uint8_t* bytes, std::size_t size);

// The inverse of DecodeUtf8: U+DC80 to U+DCFF standing alone become the bytes 0x80 to 0xFF,
// other unpaired surrogates their three-byte form.
std::string EncodeUtf8(const std::u16string& text);

}  // namespace itdb
