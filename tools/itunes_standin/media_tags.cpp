/*
 * Reads the tags of an MP3 or MPEG-4 file into a MediaTags. ReadTagsOfFile picks the format by
 * extension and reads a bounded part of the file: the ID3v2 tag at its start, or up to 32 MiB from
 * the start. It then passes the bytes to ReadId3Tags or ReadMp4Tags. Both parsers check frame and
 * box sizes against the bytes they hold, stop at the first one that does not fit, and leave the
 * fields a file lacks at their MediaTags defaults.
 */
#include "tools/itunes_standin/media_tags.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <tuple>
#include <utility>

#include "platform/win32/handle.h"
#include "tools/itunes_standin/text.h"

namespace itunes_standin {
namespace {

// The tag header holds "ID3", two version bytes, a flag byte and a 4-byte syncsafe size.
constexpr size_t kHeaderSize = 10;
// Upper bounds on what is read from a file: 16 MiB of ID3 tag, or 32 MiB of an MPEG-4 file.
constexpr size_t kLargestTag = 16 << 20;
constexpr size_t kLargestMp4Header = 32 << 20;

// Reads `length` bytes (at most 4) from `at`, most significant first; bytes 01 02 give 258. The
// caller keeps [at, at + length) inside `bytes`.
uint32_t BigEndian(const std::string& bytes, size_t at, size_t length) {
  uint32_t value = 0;
  for (size_t i = 0; i < length; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Sizes in the tag header (and the frame headers of 2.4) keep 7 bits a byte.
uint32_t Syncsafe(const std::string& bytes, size_t at) {
  // Example: 00 00 02 01 gives 2 * 128 + 1 = 257. The largest possible value is 2^28 - 1.
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 7 | (static_cast<uint8_t>(bytes[at + i]) & 0x7F);
  return value;
}

std::wstring Utf16(const std::string& bytes, size_t at, bool big_endian) {
  std::wstring text;
  // Reads whole 16-bit units until a zero unit, or until fewer than two bytes remain, so an odd
  // last byte is dropped.
  for (; at + 1 < bytes.size(); at += 2) {
    const auto first = static_cast<uint8_t>(bytes[at]);
    const auto second = static_cast<uint8_t>(bytes[at + 1]);
    const wchar_t unit =
        static_cast<wchar_t>(big_endian ? first << 8 | second : second << 8 | first);
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

// A text frame's first string: an encoding byte (0 ISO-8859-1, 1 UTF-16 with a byte order
// mark, 2 UTF-16BE, 3 UTF-8), then the text, which a zero may end.
std::wstring FrameText(const std::string& content) {
  if (content.empty()) return std::wstring();
  const std::string text = content.substr(1);
  switch (content[0]) {
    // ISO-8859-1 bytes are the first 256 code points, so each byte is widened as it is, up to the
    // first zero.
    case 0: {
      std::wstring latin;
      for (const char c : text.substr(0, text.find('\0'))) latin += static_cast<uint8_t>(c);
      return latin;
    }
    case 1: {
      // A byte order mark of FE FF means big-endian and FF FE means little-endian. With no mark,
      // the text is read little-endian from its first byte.
      const bool big_endian = text.size() >= 2 && static_cast<uint8_t>(text[0]) == 0xFE &&
                              static_cast<uint8_t>(text[1]) == 0xFF;
      const bool marked =
          big_endian || (text.size() >= 2 && static_cast<uint8_t>(text[0]) == 0xFF &&
                         static_cast<uint8_t>(text[1]) == 0xFE);
      return Utf16(text, marked ? 2 : 0, big_endian);
    }
    case 2:
      return Utf16(text, 0, true);
    case 3:
      return WideFromUtf8(text.substr(0, text.find('\0')));
    // An unknown encoding byte gives empty text.
    default:
      return std::wstring();
  }
}

// A comment frame: an encoding byte, a 3-byte language, a description ended by a zero (two in
// UTF-16), then the text. Empty unless the description is.
std::wstring CommentText(const std::string& content) {
  // Fewer than 4 bytes leave no room for the encoding byte and the language.
  if (content.size() < 4) return std::wstring();
  const char encoding = content[0];
  const std::string rest = content.substr(4);
  const bool wide = encoding == 1 || encoding == 2;
  size_t end = 0;
  if (wide) {
    // The description may carry its own byte order mark.
    while (end + 1 < rest.size() && (rest[end] != '\0' || rest[end + 1] != '\0')) end += 2;
    if (end + 1 >= rest.size()) return std::wstring();
    const std::wstring description = FrameText(std::string(1, encoding) + rest.substr(0, end));
    if (!description.empty()) return std::wstring();
    end += 2;
  } else {
    end = rest.find('\0');
    // The description must be empty, meaning a zero comes right after the language; no zero at all
    // (npos) also gives nothing. Example: 03 "eng" 00 "hi" gives "hi".
    if (end != 0) return std::wstring();
    end = 1;
  }
  return FrameText(std::string(1, encoding) + rest.substr(end));
}

// The year at the start of a date ("1999", "1999-05-01T10:00").
long YearOf(const std::wstring& text) {
  // Needs four leading digits: "99" or "19x9" give 0.
  long year = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (i >= text.size() || text[i] < L'0' || text[i] > L'9') return 0;
    year = year * 10 + (text[i] - L'0');
  }
  return year;
}

// "3" or "3/12": the number and the count.
void ReadNumberPair(const std::wstring& text, long* number, long* count) {
  wchar_t* end = nullptr;
  const long first = std::wcstol(text.c_str(), &end, 10);
  // wcstol skips leading white space. No digits, or a negative number, leave both outputs
  // unchanged. A count after "/" is set only when it is not negative, so "3" sets the number
  // alone.
  if (end == text.c_str() || first < 0) return;
  *number = first;
  if (*end == L'/') {
    const long second = std::wcstol(end + 1, nullptr, 10);
    if (second >= 0) *count = second;
  }
}

// MPEG-4 boxes: a 32-bit big-endian size (1: a 64-bit size follows the type; 0: to the end),
// then the type. Calls `visit(type, content_at, content_end)` for each box of [at, end).
template <typename Visit>
void ForEachBox(const std::string& bytes, size_t at, size_t end, Visit visit) {
  // Each box needs its 8-byte header inside [at, end); a box with a 64-bit size needs 16 bytes.
  while (at + 8 <= end) {
    uint64_t size = BigEndian(bytes, at, 4);
    size_t header = 8;
    if (size == 1) {
      if (at + 16 > end) return;
      size =
          static_cast<uint64_t>(BigEndian(bytes, at + 8, 4)) << 32 | BigEndian(bytes, at + 12, 4);
      header = 16;
    } else if (size == 0) {
      // A size of 0 runs the box to `end`, which is the end of its parent or of the bytes read.
      size = end - at;
    }
    // A size smaller than its header, or one that runs past `end`, stops the walk, since no later
    // box can then be located.
    if (size < header || size > end - at) return;
    visit(bytes.substr(at + 4, 4), at + header, at + static_cast<size_t>(size));
    at += static_cast<size_t>(size);
  }
}

// The content of a metadata item's "data" box: 8 bytes of type and locale, then the value.
std::string ItemData(const std::string& bytes, size_t at, size_t end) {
  std::string data;
  ForEachBox(bytes, at, end, [&](const std::string& type, size_t content_at, size_t content_end) {
    // Only the first "data" child that holds the 8 bytes of type and locale counts; later ones are
    // ignored.
    if (type == "data" && data.empty() && content_end - content_at >= 8) {
      data = bytes.substr(content_at + 8, content_end - content_at - 8);
    }
  });
  return data;
}

// The text field of MPEG-4 metadata item `type`; nullptr for another item.
std::wstring* Mp4TextItem(MediaTags* tags, const std::string& type) {
  // Each row maps an item type to the MediaTags field it fills; a type that is not listed gives
  // nullptr.
  const std::pair<const char*, std::wstring MediaTags::*> items[] = {
      {"\xA9nam", &MediaTags::title},
      {"\xA9"
       "ART",
       &MediaTags::artist},
      {"\xA9"
       "alb",
       &MediaTags::album},
      {"aART", &MediaTags::album_artist},
      {"\xA9gen", &MediaTags::genre},
      {"\xA9wrt", &MediaTags::composer},
      {"\xA9"
       "cmt",
       &MediaTags::comment},
      {"\xA9grp", &MediaTags::grouping},
      {"sonm", &MediaTags::sort_title},
      {"soar", &MediaTags::sort_artist},
      {"soal", &MediaTags::sort_album},
      {"soaa", &MediaTags::sort_album_artist},
      {"soco", &MediaTags::sort_composer},
      {"sosn", &MediaTags::sort_show},
  };
  for (const auto& [name, member] : items) {
    if (type == name) return &(tags->*member);
  }
  return nullptr;
}

// The text field of ID3 text frame `id` (2.2's three letters, or 2.3 and 2.4's four); nullptr
// for another frame.
std::wstring* Id3TextFrame(MediaTags* tags, const std::string& id) {
  // Each row gives a 2.2 id, the matching 2.3 and 2.4 id, and the field both of them fill.
  const std::tuple<const char*, const char*, std::wstring MediaTags::*> frames[] = {
      {"TT2", "TIT2", &MediaTags::title},
      {"TP1", "TPE1", &MediaTags::artist},
      {"TAL", "TALB", &MediaTags::album},
      {"TP2", "TPE2", &MediaTags::album_artist},
      {"TCO", "TCON", &MediaTags::genre},
      {"TCM", "TCOM", &MediaTags::composer},
      {"TT1", "TIT1", &MediaTags::grouping},
      {"TST", "TSOT", &MediaTags::sort_title},
      {"TSP", "TSOP", &MediaTags::sort_artist},
      {"TSA", "TSOA", &MediaTags::sort_album},
      {"TS2", "TSO2", &MediaTags::sort_album_artist},
      {"TSC", "TSOC", &MediaTags::sort_composer},
  };
  for (const auto& [short_id, long_id, member] : frames) {
    if (id == short_id || id == long_id) return &(tags->*member);
  }
  return nullptr;
}

}  // namespace

MediaTags ReadMp4Tags(const std::string& bytes) {
  MediaTags tags;
  // The boxes that hold others on the way to the header and to the metadata items.
  const auto walk = [&](auto& self, size_t at, size_t end, int depth) -> void {
    if (depth > 8) return;
    ForEachBox(bytes, at, end, [&](const std::string& type, size_t content_at, size_t content_end) {
      if (type == "moov" || type == "udta" || type == "ilst") {
        self(self, content_at, content_end, depth + 1);
      } else if (type == "meta" && content_end - content_at >= 4) {
        self(self, content_at + 4, content_end, depth + 1);  // after its version and flags
      } else if (type == "mvhd" && content_end - content_at >= 20) {
        // The mvhd content starts with a version byte and 3 flag bytes. Then come the creation and
        // modification times (4 bytes each in version 0, 8 in version 1), then the timescale and
        // the duration (4 or 8 bytes).
        const bool wide = bytes[content_at] == 1;  // version 1: 64-bit times and duration
        const size_t timescale_at = content_at + (wide ? 20 : 12);
        if (timescale_at + (wide ? 12 : 8) > content_end) return;
        const uint32_t timescale = BigEndian(bytes, timescale_at, 4);
        const uint64_t duration =
            wide ? static_cast<uint64_t>(BigEndian(bytes, timescale_at + 4, 4)) << 32 |
                       BigEndian(bytes, timescale_at + 8, 4)
                 : BigEndian(bytes, timescale_at + 4, 4);
        if (timescale > 0) {
          // Example: a timescale of 44100 and a duration of 441000 give 10000 ms. Results above
          // 0x7FFFFFFF are clamped so they fit a long.
          tags.duration_ms =
              static_cast<long>(std::min<uint64_t>(duration * 1000 / timescale, 0x7FFFFFFF));
        }
      } else if (type == "covr") {
        ++tags.pictures;
      } else if (type == "trkn" || type == "disk") {
        const std::string data = ItemData(bytes, content_at, content_end);
        // The value has two bytes that are skipped, then a 16-bit number and a 16-bit count: 00 00
        // 00 05 00 0C gives 5 of 12.
        if (data.size() >= 6) {
          (type == "trkn" ? tags.track_number : tags.disc_number) =
              static_cast<long>(BigEndian(data, 2, 2));
          (type == "trkn" ? tags.track_count : tags.disc_count) =
              static_cast<long>(BigEndian(data, 4, 2));
        }
      } else if (type == "cpil") {
        const std::string data = ItemData(bytes, content_at, content_end);
        // True when the data's last byte is not zero; no data gives false.
        tags.compilation = !data.empty() && data.back() != '\0';
      } else if (std::wstring* text = Mp4TextItem(&tags, type)) {
        *text = WideFromUtf8(ItemData(bytes, content_at, content_end));
      } else if (type ==
                 "\xA9"
                 "day") {
        // Only the four-digit year at the start of the date is kept.
        tags.year = YearOf(WideFromUtf8(ItemData(bytes, content_at, content_end)));
      }
    });
  };
  walk(walk, 0, bytes.size(), 0);
  return tags;
}

MediaTags ReadId3Tags(const std::string& bytes) {
  MediaTags tags;
  // A buffer that is too short, or that lacks the "ID3" mark, gives empty tags.
  if (bytes.size() < kHeaderSize || bytes.compare(0, 3, "ID3") != 0) return tags;
  const int version = bytes[3];
  if (version < 2 || version > 4) return tags;
  // The tag ends at the header plus its syncsafe size, cut to the bytes actually read.
  const size_t end = std::min(bytes.size(), kHeaderSize + Syncsafe(bytes, 6));
  size_t at = kHeaderSize;
  // Flag 0x40 marks an extended header, and only 2.3 and 2.4 have one. The 2.3 size leaves out its
  // own 4-byte field, while the 2.4 syncsafe size includes it, so 4 is added for 2.3 only.
  const bool extended = (bytes[5] & 0x40) != 0 && version > 2;
  if (extended && at + 4 <= end) {
    at += version == 3 ? 4 + BigEndian(bytes, at, 4) : Syncsafe(bytes, at);
  }
  const size_t id_length = version == 2 ? 3 : 4;
  const size_t frame_header = version == 2 ? 6 : 10;
  // A zero byte where a frame id would start is padding, and it ends the frames; so does a frame
  // header that does not fit.
  while (at + frame_header <= end && bytes[at] != '\0') {
    const std::string id = bytes.substr(at, id_length);
    // A 2.2 frame has a 3-byte id and a 3-byte size. A 2.3 frame has a plain 4-byte size and a 2.4
    // frame a syncsafe one, each followed by two flag bytes.
    const size_t size = version == 2   ? BigEndian(bytes, at + 3, 3)
                        : version == 3 ? BigEndian(bytes, at + 4, 4)
                                       : Syncsafe(bytes, at + 4);
    const size_t content_at = at + frame_header;
    // A frame that runs past the tag ends the walk.
    if (size > end - content_at) break;
    std::string content = bytes.substr(content_at, size);
    // `at` moves past the frame before its flags are looked at, so a skipped frame still advances
    // the walk.
    at = content_at + size;
    // Frame flags: compressed or encrypted frames are passed over; a group byte and, in 2.4, a
    // data length come before the content.
    const auto format = static_cast<uint8_t>(version == 2 ? 0 : bytes[content_at - 1]);
    if (version == 3) {
      if ((format & 0xC0) != 0) continue;
      if ((format & 0x20) != 0) content.erase(0, 1);
    } else if (version == 4) {
      if ((format & 0x0C) != 0) continue;
      if ((format & 0x40) != 0) content.erase(0, 1);
      if ((format & 0x01) != 0) content.erase(0, std::min<size_t>(4, content.size()));
    }
    if (id == "PIC" || id == "APIC") ++tags.pictures;
    // A later frame with the same id overwrites an earlier one's text.
    if (std::wstring* text = Id3TextFrame(&tags, id)) *text = FrameText(content);
    if (id == "TRK" || id == "TRCK") {
      ReadNumberPair(FrameText(content), &tags.track_number, &tags.track_count);
    }
    if (id == "TPA" || id == "TPOS") {
      ReadNumberPair(FrameText(content), &tags.disc_number, &tags.disc_count);
    }
    if (id == "TYE" || id == "TYER" || id == "TDRC") tags.year = YearOf(FrameText(content));
    if (id == "TCP" || id == "TCMP") tags.compilation = FrameText(content) == L"1";
    // The first comment that CommentText accepts wins. A frame with a description gives empty
    // text, so later frames are still tried.
    if ((id == "COM" || id == "COMM") && tags.comment.empty()) {
      tags.comment = CommentText(content);
    }
    // The frame holds milliseconds as text; text with no leading digits sets 0.
    if (id == "TLE" || id == "TLEN") {
      long milliseconds = 0, unused = 0;
      ReadNumberPair(FrameText(content), &milliseconds, &unused);
      tags.duration_ms = milliseconds;
    }
  }
  return tags;
}

namespace {

std::string ReadId3Part(HANDLE file) {
  // The 10-byte header is read first; anything but a whole header starting with "ID3" gives empty
  // bytes.
  std::string bytes(kHeaderSize, '\0');
  DWORD read = 0;
  if (!ReadFile(file, bytes.data(), kHeaderSize, &read, nullptr) || read != kHeaderSize ||
      bytes.compare(0, 3, "ID3") != 0) {
    return std::string();
  }
  // The body is capped at 16 MiB. A short read keeps only what came, and ReadId3Tags then cuts the
  // tag's end to it.
  const size_t tag_size = std::min<size_t>(Syncsafe(bytes, 6), kLargestTag);
  bytes.resize(kHeaderSize + tag_size);
  if (!ReadFile(file, bytes.data() + kHeaderSize, static_cast<DWORD>(tag_size), &read, nullptr)) {
    return std::string();
  }
  bytes.resize(kHeaderSize + read);
  return bytes;
}

// The file up to the end of its "moov" box (a header at the end of a big file is not read).
std::string ReadMp4Part(HANDLE file) {
  std::string bytes;
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0) return bytes;
  // Reads at most 32 MiB from the start in a single ReadFile; an empty file or a failed read gives
  // empty bytes.
  bytes.resize(static_cast<size_t>(std::min<long long>(size.QuadPart, kLargestMp4Header)));
  DWORD read = 0;
  if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) return {};
  bytes.resize(read);
  return bytes;
}

}  // namespace

MediaTags ReadTagsOfFile(const std::wstring& path) {
  const size_t dot = path.find_last_of(L'.');
  const size_t slash = path.find_last_of(L"\\/");
  // Only a dot after the last slash or backslash starts an extension. For example, "C:\a.b\song"
  // has none and gives empty tags.
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  // The extension is compared in lower case, so ".MP3" counts as MP3.
  const std::wstring extension = Lowered(path.substr(dot));
  const bool mp3 = extension == L".mp3";
  const bool mp4 = extension == L".m4a" || extension == L".m4v" || extension == L".mp4" ||
                   extension == L".m4b" || extension == L".m4p";
  if (!mp3 && !mp4) return {};
  const tunesafe::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                nullptr));
  // A file that cannot be opened gives default tags, as an unknown extension does.
  if (!file.IsValid()) return {};
  return mp3 ? ReadId3Tags(ReadId3Part(file.Get())) : ReadMp4Tags(ReadMp4Part(file.Get()));
}

}  // namespace itunes_standin
