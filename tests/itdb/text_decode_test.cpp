/*
 * Tests the text codecs on raw byte strings. Each UTF-8 case decodes its bytes and encodes the
 * result back, so every byte that is not well-formed UTF-8 must become one code unit from U+DC80
 * to U+DCFF that restores the byte exactly. The UTF-16 test checks that code units pass through
 * unchanged, paired or not, and that the length is counted in bytes.
 */
#include "itdb/text_decode.h"

#include <gtest/gtest.h>

#include <string>

namespace itdb {
namespace {

const std::uint8_t* Bytes(const std::string& bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string text;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

// Well-formed UTF-8 decodes as UTF-8; every other byte stands for itself as U+DC80 to U+DCFF,
// and encoding gives back the very bytes.
TEST_P(Utf8Test, DecodesAndEncodesBackExactly) {
  const Utf8Case& c = GetParam();
  // Passing the size rather than relying on a terminator keeps the embedded NUL in the last case.
  const std::u16string text = DecodeUtf8(Bytes(c.bytes), c.bytes.size());
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(EncodeUtf8(text), c.bytes);
}

// Malformed input is split into single bytes, each shown as U+DC00 plus the byte, instead of being
// replaced. This covers a sequence cut short, an overlong form, an encoded surrogate, a value past
// U+10FFFF and bytes that start no sequence; for example, 0xE9 in "caf" becomes U+DCE9.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Test,
    ::testing::Values(Utf8Case{"empty", "", u""}, Utf8Case{"ascii", "ABCD.mp3", u"ABCD.mp3"},
                      Utf8Case{"twoBytes", "\xC3\xA9t\xC3\xA9", u"été"},
                      Utf8Case{"threeBytes", "\xE5\xA5\xBD\xE3\x81\x8D", u"好き"},
                      Utf8Case{"beyondTheBmp", "\xF0\x9F\x8E\xB5!", u"\U0001F3B5!"},
                      Utf8Case{"highestScalar", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                      Utf8Case{"strayContinuation", "a\x80z", u"a\xDC80z"},
                      Utf8Case{"latin1", "caf\xE9", u"caf\xDCE9"},
                      Utf8Case{"cutAtTheEnd", "ok\xE3\x81", u"ok\xDCE3\xDC81"},
                      Utf8Case{"cutBeforeAscii", "\xE3\x81z", u"\xDCE3\xDC81z"},
                      Utf8Case{"overlong", "\xC0\xAF\xE0\x80\xAF",
                               u"\xDCC0\xDCAF\xDCE0\xDC80\xDCAF"},
                      Utf8Case{"encodedSurrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
                      Utf8Case{"beyondUnicode", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
                      Utf8Case{"notALead", "\xF8\xFF", u"\xDCF8\xDCFF"},
                      Utf8Case{"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16Test, KeepsEveryCodeUnit) {
  const std::string bytes("A\0\x00\xD8\xFF\xDF\x3C\xD8\xB5\xDF\x00\xDC", 12);
  EXPECT_EQ(DecodeUtf16Le(Bytes(bytes), bytes.size()), u"A\xD800\xDFFF\U0001F3B5\xDC00");
  // An odd last byte is no code unit.
  EXPECT_EQ(DecodeUtf16Le(Bytes(bytes), 3), u"A");
  // A zero length gives an empty string.
  EXPECT_EQ(DecodeUtf16Le(Bytes(bytes), 0), u"");
}

}  // namespace
}  // namespace itdb
