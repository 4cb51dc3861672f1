#include "libinsert/folder/file_url.h"

#include <cstdint>
#include <string_view>

namespace libinsert {
namespace {

bool Unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

bool StartsWith(std::u16string_view text, std::u16string_view start) {
  return text.substr(0, start.size()) == start;
}

void AppendEncoded(std::string_view utf8, std::string* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : utf8) {
    if (Unreserved(c)) {
      out->push_back(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out->push_back('%');
      out->push_back(kHex[byte >> 4]);
      out->push_back(kHex[byte & 0x0F]);
    }
  }
}

}  // namespace

std::string Utf8OfUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xE000) {
      const bool pair = c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                        text[i + 1] < 0xE000;
      c = pair ? 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00) : 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string FileUrlOf(const std::u16string& windows_path, bool folder) {
  std::u16string_view path = windows_path;
  std::string url;
  url.reserve(path.size() * 2 + 24);
  if (StartsWith(path, u"\\\\?\\UNC\\")) {
    path.remove_prefix(8);
    url = "file://";
  } else if (StartsWith(path, u"\\\\?\\")) {
    path.remove_prefix(4);
    url = "file://localhost/";
  } else if (StartsWith(path, u"\\\\")) {
    path.remove_prefix(2);
    url = "file://";
  } else {
    url = "file://localhost/";
  }
  // A drive's letter and colon stay as they are.
  const bool drive = path.size() >= 2 && path[1] == u':' &&
                     ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
  if (drive) {
    url.push_back(static_cast<char>(path[0]));
    url.push_back(':');
    path.remove_prefix(2);
  }
  while (!path.empty()) {
    const std::size_t separator = path.find_first_of(u"\\/");
    const std::u16string_view part = path.substr(0, separator);
    AppendEncoded(Utf8OfUtf16(part), &url);
    if (separator == std::u16string_view::npos) break;
    url.push_back('/');
    path.remove_prefix(separator + 1);
  }
  if (folder && url.back() != '/') url.push_back('/');
  return url;
}

}  // namespace libinsert
