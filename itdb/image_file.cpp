/*
 * Turns a decoded Picture into the bytes of a 24-bit uncompressed Windows bitmap. EncodeBmp checks
 * the sides and the pixel count, then makes a zero-filled string large enough for both headers and
 * every padded row. It writes the header fields little-endian through Put16 and Put32, then copies
 * each RGB row into its bottom-up place in blue, green, red order. Header fields it never writes
 * stay zero.
 */
#include "itdb/image_file.h"

#include <cstdint>

namespace itdb {
namespace {

// BITMAPFILEHEADER (14 bytes) then BITMAPINFOHEADER (40 bytes).
constexpr std::size_t kFileHeaderLength = 14;
constexpr std::size_t kInfoHeaderLength = 40;
constexpr std::size_t kPixelsAt = kFileHeaderLength + kInfoHeaderLength;
constexpr std::size_t kFileType = 0;     // "BM"
constexpr std::size_t kFileSize = 2;     // the whole file
constexpr std::size_t kFilePixels = 10;  // where the rows start
constexpr std::size_t kInfoSize = 14;    // the info header's own length
constexpr std::size_t kInfoWidth = 18;
constexpr std::size_t kInfoHeight = 22;       // positive: rows bottom to top
constexpr std::size_t kInfoPlanes = 26;       // 1
constexpr std::size_t kInfoBitCount = 28;     // 24
constexpr std::size_t kInfoCompression = 30;  // BI_RGB (0): left zero
constexpr std::size_t kInfoImageSize = 34;
constexpr std::size_t kInfoXPelsPerMeter = 38;
constexpr std::size_t kInfoYPelsPerMeter = 42;
constexpr std::uint32_t kPelsPerMeter = 2835;  // 72 dots an inch

// Writes `v` little-endian into bytes that already exist: the string is never grown here, so `at`
// plus the width must lie inside it.
void Put16(std::string* bytes, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 2; ++i) (*bytes)[at + i] = static_cast<char>(v >> (8 * i));
}
void Put32(std::string* bytes, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

std::string EncodeBmp(const Picture& picture) {
  const std::size_t width = picture.width;
  const std::size_t height = picture.height;
  // The side checks come first, so the product below is at most 1024 x 1024 x 3 bytes and cannot
  // overflow.
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      picture.rgb.size() < width * height * 3) {
    return {};
  }
  // Each stored row is rounded up to a multiple of 4 bytes: width 5 gives 15 bytes, (15 + 3) / 4 x
  // 4 = 16, so one byte of padding.
  const std::size_t row_length = (width * 3 + 3) / 4 * 4;
  const std::size_t image_size = row_length * height;
  // Zero-filled, so the row padding and every header field left unwritten are 0.
  std::string bytes(kPixelsAt + image_size, '\0');
  bytes[kFileType] = 'B';
  bytes[kFileType + 1] = 'M';
  Put32(&bytes, kFileSize, static_cast<std::uint32_t>(bytes.size()));
  Put32(&bytes, kFilePixels, kPixelsAt);
  Put32(&bytes, kInfoSize, kInfoHeaderLength);
  Put32(&bytes, kInfoWidth, static_cast<std::uint32_t>(width));
  Put32(&bytes, kInfoHeight, static_cast<std::uint32_t>(height));
  Put16(&bytes, kInfoPlanes, 1);
  Put16(&bytes, kInfoBitCount, 24);
  Put32(&bytes, kInfoCompression, 0);
  Put32(&bytes, kInfoImageSize, static_cast<std::uint32_t>(image_size));
  Put32(&bytes, kInfoXPelsPerMeter, kPelsPerMeter);
  Put32(&bytes, kInfoYPelsPerMeter, kPelsPerMeter);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* from = picture.rgb.data() + y * width * 3;
    // A positive height means rows are stored bottom to top, so picture row y goes to stored row
    // height - 1 - y: with height 3, the top row goes last.
    char* to = &bytes[kPixelsAt + (height - 1 - y) * row_length];
    for (std::size_t x = 0; x < width; ++x, from += 3, to += 3) {
      // The picture holds R, G, B and the bitmap wants B, G, R, so the outer bytes swap.
      to[0] = static_cast<char>(from[2]);
      to[1] = static_cast<char>(from[1]);
      to[2] = static_cast<char>(from[0]);
    }
  }
  return bytes;
}

}  // namespace itdb
