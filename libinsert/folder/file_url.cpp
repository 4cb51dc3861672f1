/*
 * Turns UTF-16 Windows paths into file URLs, and UTF-16 text into UTF-8. AppendFileUrl first turns
 * a `\\?\UNC\`, `\\?\` or `\\` prefix into the URL's opening, then keeps a local drive's letter
 * and colon as they are. It then walks the rest one code point at a time through NextCodePoint:
 * separators become `/`, unreserved ASCII is copied, and anything else becomes the percent-encoded
 * UTF-8 bytes that Utf8Bytes gives. Utf8OfUtf16 uses the same two helpers without the encoding,
 * and FileUrlOf only wraps AppendFileUrl around a new string.
 */
#include "libinsert/folder/file_url.h"

#include <cstdint>
#include <string_view>

namespace libinsert {
namespace {

bool Unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

bool StartsWith(std::u16string_view text, std::u16string_view start) {
  return text.substr(0, start.size()) == start;
}

// The UTF-8 bytes of code point `c`; returns how many.
int Utf8Bytes(std::uint32_t c, unsigned char bytes[4]) {
  // Example: U+00E9 takes the two-byte branch, giving 0xC0|3 = C3 and 0x80|0x29 = A9.
  if (c < 0x80) {
    bytes[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (c < 0x800) {
    bytes[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
    bytes[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    bytes[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
  }
  // NextCodePoint never yields more than 0x10FFFF, so four bytes cover everything above 0xFFFF.
  bytes[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
  bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
  bytes[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
  bytes[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  return 4;
}

// The code point at `*i` of `text` (a pair of surrogates joined, a lone one U+FFFD); `*i`
// moves past it.
std::uint32_t NextCodePoint(std::u16string_view text, std::size_t* i) {
  std::uint32_t c = text[(*i)++];
  if (c < 0xD800 || c >= 0xE000) return c;
  // Only a high surrogate (D800–DBFF) directly followed by a low one is joined. Example: D83D DE00
  // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  if (c < 0xDC00 && *i < text.size() && text[*i] >= 0xDC00 && text[*i] < 0xE000) {
    return 0x10000 + ((c - 0xD800) << 10) + (text[(*i)++] - 0xDC00);
  }
  // Only the bad unit is consumed, so a unit after a lone high surrogate is read again on its own
  // at the next call.
  return 0xFFFD;
}

}  // namespace

std::string Utf8OfUtf16(std::u16string_view text) {
  std::string out;
  // A starting capacity only: append grows the string when text outside ASCII needs more.
  out.reserve(text.size() + text.size() / 2);
  unsigned char bytes[4];
  for (std::size_t i = 0; i < text.size();) {
    const int n = Utf8Bytes(NextCodePoint(text, &i), bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
  }
  return out;
}

void AppendFileUrl(std::u16string_view path, bool folder, std::string* url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The UNC long prefix is tested first because the plain `\\?\` and `\\` tests would also match
  // it.
  if (StartsWith(path, u"\\\\?\\UNC\\")) {
    path.remove_prefix(8);
    *url += "file://";
  } else if (StartsWith(path, u"\\\\?\\")) {
    path.remove_prefix(4);
    *url += "file://localhost/";
  } else if (StartsWith(path, u"\\\\")) {
    path.remove_prefix(2);
    *url += "file://";
  } else {
    *url += "file://localhost/";
  }
  // A drive's letter and colon stay as they are (a network path has none).
  const bool local = url->size() >= 10 && url->compare(url->size() - 10, 10, "localhost/") == 0;
  // The drive is checked only after a localhost opening, so a share name such as "a:b" is still
  // encoded.
  const bool drive = local && path.size() >= 2 && path[1] == u':' &&
                     ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
  if (drive) {
    url->push_back(static_cast<char>(path[0]));
    url->push_back(':');
    path.remove_prefix(2);
  }
  unsigned char bytes[4];
  for (std::size_t i = 0; i < path.size();) {
    const std::uint32_t c = NextCodePoint(path, &i);
    if (c == u'\\' || c == u'/') {
      url->push_back('/');
    } else if (c < 0x80 && Unreserved(static_cast<char>(c))) {
      url->push_back(static_cast<char>(c));
    } else {
      const int n = Utf8Bytes(c, bytes);
      for (int k = 0; k < n; ++k) {
        url->push_back('%');
        url->push_back(kHex[bytes[k] >> 4]);
        url->push_back(kHex[bytes[k] & 0x0F]);
      }
    }
  }
  // The prefix always leaves the URL non-empty, so back() is defined; an empty folder path already
  // ends in "localhost/".
  if (folder && url->back() != '/') url->push_back('/');
}

std::string FileUrlOf(const std::u16string& windows_path, bool folder) {
  std::string url;
  // Three characters per ASCII unit plus the prefix; longer encodings simply grow the string.
  url.reserve(windows_path.size() * 3 + 24);
  AppendFileUrl(windows_path, folder, &url);
  return url;
}

}  // namespace libinsert
