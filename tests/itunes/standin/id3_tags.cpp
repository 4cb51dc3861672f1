/*
 * Pulls title, artist and album from an ID3v2 tag at the start of an mp3. ReadId3TagsOfFile reads
 * the 10-byte header, uses its size to read at most 16 MiB of tag, and passes the bytes to
 * ReadId3Tags. That function skips an extended header and walks the frames until padding or the
 * tag's end. FrameText decodes each title, artist or album frame by its encoding byte, and a later
 * frame of a kind replaces an earlier one. A frame that overruns the tag ends the walk, which
 * keeps what was found so far.
 */
#include "tests/itunes/standin/id3_tags.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "tests/itunes/standin/file_handle.h"
#include "tests/itunes/standin/text.h"

namespace itunes_standin {
namespace {

// "ID3", then version, revision and flag bytes, then four syncsafe size bytes at offset 6.
constexpr size_t kHeaderSize = 10;
// 16 << 20 is 16,777,216 bytes, the most of a tag that is read from a file.
constexpr size_t kLargestTag = 16 << 20;

// Reads `length` bytes at `at` as an unsigned big-endian number, so 00 01 02 gives 258; the caller
// must make sure the bytes exist.
uint32_t BigEndian(const std::string& bytes, size_t at, size_t length) {
  uint32_t value = 0;
  for (size_t i = 0; i < length; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Sizes in the tag header (and the frame headers of 2.4) keep 7 bits a byte.
uint32_t Syncsafe(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // Drops each byte's top bit, so 00 00 02 01 gives 2 << 7 | 1 = 257.
  for (size_t i = 0; i < 4; ++i) value = value << 7 | (static_cast<uint8_t>(bytes[at + i]) & 0x7F);
  return value;
}

std::wstring Utf16(const std::string& bytes, size_t at, bool big_endian) {
  std::wstring text;
  // Stops at a zero unit or when fewer than two bytes remain; units go into wchar_t as they are,
  // so a surrogate pair stays as two units.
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
  // With no encoding byte there is no text.
  if (content.empty()) return std::wstring();
  const std::string text = content.substr(1);
  switch (content[0]) {
    case 0: {
      std::wstring latin;
      // Each byte becomes the code point of the same value, which is how ISO-8859-1 maps to
      // UTF-16; when there is no zero, find gives npos and the whole text is kept.
      for (const char c : text.substr(0, text.find('\0'))) latin += static_cast<uint8_t>(c);
      return latin;
    }
    case 1: {
      // FE FF means big-endian; FF FE or no mark at all is read as little-endian, and a mark is
      // skipped.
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
    // An unknown encoding byte gives no text.
    default:
      return std::wstring();
  }
}

}  // namespace

Id3Tags ReadId3Tags(const std::string& bytes) {
  Id3Tags tags;
  // Too short or not starting with "ID3": no tag, so every field stays empty.
  if (bytes.size() < kHeaderSize || bytes.compare(0, 3, "ID3") != 0) return tags;
  // The major version byte: 2, 3 or 4 for ID3v2.2 to 2.4.
  const int version = bytes[3];
  if (version < 2 || version > 4) return tags;
  // The tag's end, clipped to the bytes at hand; a size of 257 gives 267, or less if fewer bytes
  // were read.
  const size_t end = std::min(bytes.size(), kHeaderSize + Syncsafe(bytes, 6));
  size_t at = kHeaderSize;
  // In 2.2 this flag bit means compression, so an extended header is looked for only in 2.3 and
  // 2.4.
  const bool extended = (bytes[5] & 0x40) != 0 && version > 2;
  if (extended && at + 4 <= end) {
    // The 2.3 size leaves out its own four bytes, while the 2.4 syncsafe size counts them.
    at += version == 3 ? 4 + BigEndian(bytes, at, 4) : Syncsafe(bytes, at);
  }
  const size_t id_length = version == 2 ? 3 : 4;
  const size_t frame_header = version == 2 ? 6 : 10;
  // A zero byte where a frame id belongs starts the padding.
  while (at + frame_header <= end && bytes[at] != '\0') {
    const std::string id = bytes.substr(at, id_length);
    // 2.2 frames have a 3-byte id and a 3-byte size. 2.3 frames have a 4-byte id, a 4-byte plain
    // size and 2 flag bytes. 2.4 frames are the same as 2.3, but the size is syncsafe.
    const size_t size = version == 2   ? BigEndian(bytes, at + 3, 3)
                        : version == 3 ? BigEndian(bytes, at + 4, 4)
                                       : Syncsafe(bytes, at + 4);
    const size_t content_at = at + frame_header;
    // The loop condition keeps content_at at or below end, so this cannot wrap; a frame that
    // claims more than the tag holds ends the walk.
    if (size > end - content_at) break;
    std::string content = bytes.substr(content_at, size);
    // The position moves on before the flags are checked, so skipped frames still advance it.
    at = content_at + size;
    // Frame flags: compressed or encrypted frames are passed over; a group byte and, in 2.4, a
    // data length come before the content.
    const auto format = static_cast<uint8_t>(version == 2 ? 0 : bytes[content_at - 1]);
    if (version == 3) {
      // In 2.3, 0x80 is compression and 0x40 is encryption; 0x20 adds a group byte.
      if ((format & 0xC0) != 0) continue;
      if ((format & 0x20) != 0) content.erase(0, 1);
    } else if (version == 4) {
      // In 2.4, 0x08 is compression and 0x04 is encryption; 0x40 adds a group byte and 0x01 a
      // four-byte data length.
      if ((format & 0x0C) != 0) continue;
      if ((format & 0x40) != 0) content.erase(0, 1);
      if ((format & 0x01) != 0) content.erase(0, std::min<size_t>(4, content.size()));
    }
    // A later frame of the same id overwrites an earlier one.
    if (id == "TT2" || id == "TIT2") tags.title = FrameText(content);
    if (id == "TP1" || id == "TPE1") tags.artist = FrameText(content);
    if (id == "TAL" || id == "TALB") tags.album = FrameText(content);
  }
  return tags;
}

Id3Tags ReadId3TagsOfFile(const std::wstring& path) {
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return Id3Tags();
  std::string bytes(kHeaderSize, '\0');
  DWORD read = 0;
  if (!ReadFile(file.Get(), bytes.data(), kHeaderSize, &read, nullptr) || read != kHeaderSize ||
      bytes.compare(0, 3, "ID3") != 0) {
    return Id3Tags();
  }
  // A tag larger than kLargestTag is read only up to that size.
  const size_t tag_size = std::min<size_t>(Syncsafe(bytes, 6), kLargestTag);
  bytes.resize(kHeaderSize + tag_size);
  if (!ReadFile(file.Get(), bytes.data() + kHeaderSize, static_cast<DWORD>(tag_size), &read,
                nullptr)) {
    return Id3Tags();
  }
  // A short read trims the buffer to what arrived; ReadId3Tags then clips the tag's end to it.
  bytes.resize(kHeaderSize + read);
  return ReadId3Tags(bytes);
}

}  // namespace itunes_standin
