/*
 * Turns playlist entries into the text of an .m3u8 file and works out the relative paths its
 * entries carry. WriteM3u8 flattens every name through AppendOneLine. RelativePath walks both
 * paths one backslash-separated part at a time with NextPart, drops the folders they share and
 * climbs out of the rest.
 */
#include "libinsert/folder/m3u8_playlist.h"

#include <string_view>

#include "libinsert/folder/ascii_case.h"
#include "libinsert/folder/file_url.h"

namespace libinsert {
namespace {

// `text` on one line: every control character (line breaks among them) becomes a space.
void AppendOneLine(const std::u16string& text, std::string* out) {
  std::u16string line = text;
  for (char16_t& c : line) {
    // NEL and the Unicode line and paragraph separators count as line breaks too, so they also
    // become spaces.
    if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029 || c == 0x85) c = u' ';
  }
  *out += Utf8OfUtf16(line);
}

// Splits off the part before the first backslash and advances `path` past it; with no backslash
// the whole rest is the part and `path` ends empty.
std::u16string_view NextPart(std::u16string_view* path) {
  const std::size_t separator = path->find(u'\\');
  const std::u16string_view part = path->substr(0, separator);
  path->remove_prefix(separator == std::u16string_view::npos ? path->size() : separator + 1);
  return part;
}

}  // namespace

std::string WriteM3u8(const std::vector<M3u8Entry>& entries) {
  std::string out = "#EXTM3U\r\n";
  for (const M3u8Entry& entry : entries) {
    // Each entry is two lines: 215 seconds, artist "A" and title "T" give "#EXTINF:215,A - T",
    // then the path.
    out += "#EXTINF:" + std::to_string(entry.seconds) + ",";
    if (!entry.artist.empty()) {
      AppendOneLine(entry.artist, &out);
      out += " - ";
    }
    AppendOneLine(entry.title, &out);
    out += "\r\n";
    AppendOneLine(entry.relative_path, &out);
    out += "\r\n";
  }
  return out;
}

std::u16string RelativePath(const std::u16string& from_folder, const std::u16string& to_file) {
  std::u16string_view from = from_folder;
  std::u16string_view to = to_file;
  while (!from.empty() && from.back() == u'\\') from.remove_suffix(1);
  // Leave out the folders both paths begin with.
  while (!from.empty()) {
    std::u16string_view from_rest = from;
    std::u16string_view to_rest = to;
    const std::u16string_view from_part = NextPart(&from_rest);
    // Tested before comparing, so the file name itself is never taken for a shared folder.
    if (to_rest.find(u'\\') == std::u16string_view::npos) break;  // the file's name is left
    if (!SameIgnoringAsciiCase(from_part, NextPart(&to_rest))) break;
    from = from_rest;
    to = to_rest;
  }
  std::u16string path;
  while (!from.empty()) {
    NextPart(&from);
    path += u"..\\";
  }
  path += to;
  return path;
}

}  // namespace libinsert
