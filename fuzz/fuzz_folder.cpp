// The folder target's portable part on any bytes. The first byte picks what the rest is:
//   0  UTF-16LE text made a folder or file name, and a track named with it laid out: every
//      name keeps to Windows' rules as plainly restated here (no forbidden or control
//      character, no lone surrogate, at most 40 characters, no trailing dot or space, no device
//      name), and a name that keeps to them already comes back as it was;
//   1  an export record, and the same bytes as one track's entry: what is read is written and
//      read back to the same text;
//   anything else: UTF-16LE text written into the library file as every text of a track and a
//      playlist's name, and made a file URL: the file is well-formed UTF-8 that XML allows, its
//      text escaped; the URL holds only unreserved ASCII, '/', '%XX' and the drive's ':'.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "libinsert/folder/export_record.h"
#include "libinsert/folder/file_url.h"
#include "libinsert/folder/library_xml.h"
#include "libinsert/folder/media_layout.h"

namespace {

std::u16string Utf16(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  return text;
}

bool High(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool Low(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

// Windows' rules for one name, restated slowly.
bool KeepsTheRules(std::u16string_view name, std::size_t max_characters) {
  if (name.empty() || name.back() == u' ' || name.back() == u'.') return false;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i, ++characters) {
    const char16_t c = name[i];
    if (c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) {
      return false;
    }
    if (High(c) && i + 1 < name.size() && Low(name[i + 1])) {
      ++i;
    } else if (High(c) || Low(c)) {
      return false;
    }
  }
  if (characters > max_characters) return false;
  std::u16string base;
  for (char16_t c : name.substr(0, name.find(u'.'))) base.push_back(Upper(c));
  while (!base.empty() && base.back() == u' ') base.pop_back();
  for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"}) {
    if (base == device) return false;
  }
  if (base.size() == 4 && (base.compare(0, 3, u"COM") == 0 || base.compare(0, 3, u"LPT") == 0)) {
    const char16_t digit = base[3];
    if ((digit >= u'1' && digit <= u'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3) {
      return false;
    }
  }
  return true;
}

void CheckNames(const std::u16string& text) {
  const std::u16string safe = libinsert::SafeComponent(text);
  if (!KeepsTheRules(safe, libinsert::kMaxComponentCharacters)) std::abort();
  if (KeepsTheRules(text, libinsert::kMaxComponentCharacters) && safe != text) std::abort();
  itdb::Track track;
  track.title = track.artist = track.album = track.show = text;
  track.track_number = 7;
  for (std::uint32_t media : {0x01u, 0x02u, 0x04u, 0x08u, 0x20u, 0x40u}) {
    track.media_type = media;
    const std::u16string path = libinsert::ExportPathOf(track, u"mp3");
    if (path.size() < 4 || path.compare(path.size() - 4, 4, u".mp3") != 0) std::abort();
    std::u16string_view rest(path.data(), path.size() - 4);
    while (!rest.empty()) {
      const std::size_t separator = rest.find(u'\\');
      if (!KeepsTheRules(rest.substr(0, separator), libinsert::kMaxComponentCharacters)) {
        std::abort();
      }
      rest.remove_prefix(separator == std::u16string_view::npos ? rest.size() : separator + 1);
    }
  }
}

void CheckRecord(std::string_view bytes) {
  libinsert::ExportRecord record;
  std::string error;
  if (libinsert::ParseExportRecord(bytes, &record, &error)) {
    const std::string text = libinsert::SerializeExportRecord(record);
    libinsert::ExportRecord again;
    if (!libinsert::ParseExportRecord(text, &again, &error)) std::abort();
    if (libinsert::SerializeExportRecord(again) != text) std::abort();
    libinsert::BuildLibraryXml({record, again}, u"C:\\x", 1, "1");
    libinsert::BuildPlaylistFiles({record});
  } else if (error.empty()) {
    std::abort();
  }
  libinsert::ExportedTrack track;
  if (libinsert::ParseExportedTrack(bytes, &track, &error)) {
    const std::string text = libinsert::SerializeExportedTrack(track);
    libinsert::ExportedTrack again;
    if (!libinsert::ParseExportedTrack(text, &again, &error)) std::abort();
    if (libinsert::SerializeExportedTrack(again) != text) std::abort();
  }
}

// Well-formed UTF-8 of characters XML 1.0 allows, '&' only before the three escapes, and '<'
// only in markup (each a tag the writer writes).
void CheckXml(const std::string& xml) {
  for (std::size_t i = 0; i < xml.size();) {
    const unsigned char lead = static_cast<unsigned char>(xml[i]);
    if (lead < 0x80) {
      if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') std::abort();
      if (lead == '&') {
        const std::string_view at(xml.data() + i, xml.size() - i);
        if (at.substr(0, 5) != "&amp;" && at.substr(0, 4) != "&lt;" && at.substr(0, 4) != "&gt;") {
          std::abort();
        }
      }
      if (lead == '<') {
        const std::size_t end = xml.find('>', i);
        if (end == std::string::npos) std::abort();
        for (std::size_t k = i + 1; k < end; ++k) {
          const char c = xml[k];
          if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '!' ||
                c == '?' || c == ' ' || c == '"' || c == '=' || c == '.' || c == '-' || c == ':' ||
                (c >= '0' && c <= '9'))) {
            std::abort();
          }
        }
      }
      ++i;
      continue;
    }
    const std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (more == 0 || lead > 0xF4 || i + more >= xml.size()) std::abort();
    std::uint32_t c = lead & (0x3F >> more);
    for (std::size_t k = 1; k <= more; ++k) {
      const unsigned char next = static_cast<unsigned char>(xml[i + k]);
      if ((next & 0xC0) != 0x80) std::abort();
      c = c << 6 | (next & 0x3F);
    }
    const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000) || c == 0xFFFE ||
        c == 0xFFFF) {
      std::abort();
    }
    i += more + 1;
  }
}

void CheckLibraryFile(const std::u16string& text) {
  libinsert::XmlTrack track;
  track.track_id = 1;
  itdb::Track& t = track.values;
  for (std::u16string* field :
       {&t.title, &t.artist, &t.album_artist, &t.composer, &t.album, &t.grouping, &t.genre,
        &t.comment, &t.show, &t.episode_id, &t.sort_title, &t.sort_artist, &t.sort_album,
        &t.sort_album_artist, &t.sort_composer, &t.sort_show, &track.kind}) {
    *field = text;
  }
  t.last_played = 3400000000u;
  track.location_path = text;
  libinsert::LibraryXml library;
  library.music_folder = text;
  library.tracks = {track};
  library.playlists = {{text, 5, {1, 1}}};
  CheckXml(libinsert::WriteLibraryXml(
      library, [](itdb::MacTime time) { return static_cast<std::int64_t>(time) - 2082844800; }, 0));

  const std::string url = libinsert::FileUrlOf(text, true);
  std::string_view rest(url);
  if (rest.substr(0, 7) != "file://" || rest.back() != '/') std::abort();
  rest.remove_prefix(7);
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~' || c == '/';
    if (c == '%') {
      if (i + 2 >= rest.size() || !std::isxdigit(static_cast<unsigned char>(rest[i + 1])) ||
          !std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
        std::abort();
      }
      i += 2;
    } else if (c == ':') {
      if (rest.substr(0, 10) != "localhost/" || i != 11) std::abort();  // "localhost/C:"
    } else if (!unreserved) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  ++data;
  --size;
  if (mode == 0) {
    CheckNames(Utf16(data, size));
  } else if (mode == 1) {
    CheckRecord(std::string_view(reinterpret_cast<const char*>(data), size));
  } else {
    CheckLibraryFile(Utf16(data, size));
  }
  return 0;
}
