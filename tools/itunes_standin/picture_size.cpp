/*
 * Recognises a picture as JPEG, PNG or BMP from its first bytes and takes its width and height
 * from the header that format puts near the start. ReadPicture reads up to kHeadSize bytes and
 * hands them to PictureOf, which fills a Picture through PictureSize. PictureSize tries JPEG
 * first, then PNG, then BMP, each by its signature. Big and Little build unsigned integers from
 * bytes, most or least significant first.
 */
#include "tools/itunes_standin/picture_size.h"

#include <windows.h>

#include <cstdint>

#include "platform/win32/handle.h"

namespace itunes_standin {
namespace {

constexpr size_t kHeadSize = 64 << 10;

// Counts i from 3 down to 0, so the byte at at + 3 ends up most significant: bytes 01 02 00 00
// give 0x201, 513.
uint32_t Little(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// The caller must have checked that at + length bytes exist. For JPEG fields length is 2: bytes
// 0x01 0xE0 give 480.
uint32_t Big(const std::string& bytes, size_t at, size_t length = 4) {
  uint32_t value = 0;
  for (size_t i = 0; i < length; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// A JPEG: the start of image, then segments (0xFF, a marker, a 16-bit length that counts
// itself) up to the frame header SOFn: precision, height, width.
bool JpegSize(const std::string& head, long* width, long* height) {
  if (head.size() < 4 || static_cast<uint8_t>(head[0]) != 0xFF ||
      static_cast<uint8_t>(head[1]) != 0xD8) {
    return false;
  }
  size_t at = 2;
  // The walk goes on only while each segment starts with 0xFF; any other byte, or too few bytes
  // left for a marker and length, ends it with false.
  while (at + 4 <= head.size() && static_cast<uint8_t>(head[at]) == 0xFF) {
    const auto marker = static_cast<uint8_t>(head[at + 1]);
    const size_t length = Big(head, at + 2, 2);
    // A length below 2 cannot count its own two bytes, so the header is taken as damaged.
    if (length < 2) return false;
    // SOF markers run from 0xC0 to 0xCF; 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC
    // (arithmetic conditioning) share that range but carry no size.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // After the marker come the length at at + 2, precision at at + 4, height at at + 5 and
      // width at at + 7, so bytes up to at + 8 must be present.
      if (length < 7 || at + 9 > head.size()) return false;
      *height = static_cast<long>(Big(head, at + 5, 2));
      *width = static_cast<long>(Big(head, at + 7, 2));
      return *width > 0 && *height > 0;
    }
    // Skips the two marker bytes and the segment, whose length includes its own field: an APP0 at
    // 2 with length 16 moves the walk to 20.
    at += 2 + length;
  }
  return false;
}

bool PictureSize(const std::string& head, long* width, long* height, std::string* format) {
  if (JpegSize(head, width, height)) {
    *format = "jpeg";
    return true;
  }
  // After the 8-byte signature comes the first chunk's 4-byte length and, at 12, its type; IHDR's
  // big-endian width and height sit at 16 and 20.
  if (head.size() >= 24 && head.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0 &&
      head.compare(12, 4, "IHDR") == 0) {
    const uint32_t w = Big(head, 16), h = Big(head, 20);
    // Zero sizes are refused, as are values above 0x7FFFFFFF, which would turn negative in a
    // 32-bit long.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    *width = static_cast<long>(w);
    *height = static_cast<long>(h);
    *format = "png";
    return true;
  }
  // BITMAPFILEHEADER (14 bytes), then BITMAPINFOHEADER: its size, width, height (negative: top
  // down), planes, bits a pixel.
  if (head.size() >= 30 && head.compare(0, 2, "BM") == 0 && Little(head, 14) >= 40) {
    const auto w = static_cast<int32_t>(Little(head, 18));
    const auto h = static_cast<int32_t>(Little(head, 22));
    // The bits a pixel field is 16-bit little-endian at 28.
    const uint32_t bits = static_cast<uint8_t>(head[28]) | static_cast<uint8_t>(head[29]) << 8;
    // INT32_MIN is refused because negating it for a top-down height would overflow.
    if (w <= 0 || h == 0 || h == INT32_MIN || (bits != 24 && bits != 32)) return false;
    *width = w;
    *height = h < 0 ? -h : h;
    *format = "bmp";
    return true;
  }
  return false;
}

}  // namespace

bool PictureOf(const std::string& head, Picture* picture) {
  return PictureSize(head, &picture->width, &picture->height, &picture->format);
}

bool ReadPicture(const std::wstring& path, Picture* picture) {
  const tunesafe::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                nullptr));
  if (!file.IsValid()) return false;
  std::string head(kHeadSize, '\0');
  DWORD read = 0;
  // A single read: head.resize then trims to what came back, so a 10-byte file leaves a 10-byte
  // head and PictureSize's size checks reject it.
  if (!ReadFile(file.Get(), head.data(), kHeadSize, &read, nullptr)) return false;
  head.resize(read);
  return PictureOf(head, picture);
}

}  // namespace itunes_standin
