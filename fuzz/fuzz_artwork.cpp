// The cover reader on any bytes: an ArtworkDB, optionally followed by "ITHM" and the bytes of an
// ithmb file that every image is decoded from. Reading never faults, and what comes back obeys
// the rules below, each worked out here from the rule itself with wide arithmetic:
// - an unusable file gives nothing, and every file name is a bare one;
// - an image decodes exactly when its sides are 1 to 1024 and its offset plus size lie inside
//   the ithmb with room for its rows (width plus any positive horizontal padding, 2 bytes a
//   pixel), and then every pixel is its 16-bit value with 5, 6 and 5 bits widened to 8;
// - the bitmap made of it is 54 bytes of header and rows of whole 4-byte groups, bottom up,
//   blue first, holding the same pixels;
// - the largest image is the first of the most pixels, and a lookup by an item's id gives the
//   first item of that id, by its song id the first item made for that song.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "itdb/artwork_db.h"
#include "itdb/image_file.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool BareName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

bool Decodable(const itdb::ArtworkImage& image, std::size_t ithmb_size) {
  const std::uint64_t width = image.width;
  const std::uint64_t height = image.height;
  if (width < 1 || width > 1024 || height < 1 || height > 1024) return false;
  const std::int64_t padding = image.horizontal_padding;
  const std::uint64_t row = width + (padding > 0 ? padding : 0);
  return std::uint64_t{image.offset} + image.size <= ithmb_size && image.size >= row * height * 2;
}

void CheckPicture(const itdb::ArtworkImage& image, const std::uint8_t* ithmb,
                  const itdb::Picture& picture) {
  Check(picture.width == image.width && picture.height == image.height);
  Check(picture.rgb.size() == std::size_t{image.width} * image.height * 3);
  const std::uint64_t row = image.width + std::max<std::int64_t>(image.horizontal_padding, 0);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::uint8_t* at = ithmb + image.offset + (y * row + x) * 2;
      const unsigned value = at[0] + at[1] * 256u;
      const unsigned red = value / 2048, green = value / 32 % 64, blue = value % 32;
      const std::uint8_t* got = &picture.rgb[(std::size_t{y} * image.width + x) * 3];
      Check(got[0] == red * 8 + red / 4 && got[1] == green * 4 + green / 16 &&
            got[2] == blue * 8 + blue / 4);
    }
  }
}

void CheckBitmap(const itdb::Picture& picture) {
  const std::string bmp = itdb::EncodeBmp(picture);
  const std::size_t row = (picture.width * 3 + 3) / 4 * 4;
  Check(bmp.size() == 54 + row * picture.height);
  Check(bmp[0] == 'B' && bmp[1] == 'M');
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      const char* at = &bmp[54 + (picture.height - 1 - y) * row + x * 3];
      const std::uint8_t* rgb = &picture.rgb[(std::size_t{y} * picture.width + x) * 3];
      Check(static_cast<std::uint8_t>(at[0]) == rgb[2] &&
            static_cast<std::uint8_t>(at[1]) == rgb[1] &&
            static_cast<std::uint8_t>(at[2]) == rgb[0]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* marker = nullptr;
  for (std::size_t i = 0; i + 4 <= size && marker == nullptr; ++i) {
    if (data[i] == 'I' && std::memcmp(data + i, "ITHM", 4) == 0) marker = data + i;
  }
  const std::size_t db_size = marker ? static_cast<std::size_t>(marker - data) : size;
  const std::uint8_t* ithmb = marker ? marker + 4 : nullptr;
  const std::size_t ithmb_size = marker ? size - db_size - 4 : 0;

  itdb::ArtworkDb db;
  const itdb::ReadResult result = itdb::ReadArtworkDb(data, db_size, &db);
  if (result == itdb::ReadResult::kUnusable) Check(db.items.empty() && db.formats.empty());

  for (const itdb::ArtworkItem& item : db.items) {
    const itdb::ArtworkItem* found = itdb::FindArtwork(db, item.id, 0);
    if (item.id == 0) {
      Check(found == nullptr);  // a link of 0 names no cover
    } else {
      Check(found != nullptr && found->id == item.id && found <= &item);
      for (const itdb::ArtworkItem* other = db.items.data(); other < found; ++other) {
        Check(other->id != item.id);
      }
    }
    const itdb::ArtworkItem* made_for = itdb::FindArtwork(db, 0, item.song_id);
    if (item.song_id == 0) {
      Check(made_for == nullptr);
    } else {
      Check(made_for != nullptr && made_for->song_id == item.song_id && made_for <= &item);
      for (const itdb::ArtworkItem* other = db.items.data(); other < made_for; ++other) {
        Check(other->song_id != item.song_id);
      }
    }
    const itdb::ArtworkImage* largest = itdb::LargestImage(item);
    Check((largest == nullptr) == item.images.empty());
    for (const itdb::ArtworkImage& image : item.images) {
      Check(BareName(image.ithmb_name));
      const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
      const std::uint64_t most = std::uint64_t{largest->width} * largest->height;
      Check(pixels < most || (pixels == most && &image >= largest));
      itdb::Picture picture;
      const bool decoded = itdb::DecodeRgb565(ithmb, ithmb_size, image, &picture);
      Check(decoded == Decodable(image, ithmb_size));
      if (!decoded) {
        Check(picture.width == 0 && picture.height == 0 && picture.rgb.empty());
        continue;
      }
      CheckPicture(image, ithmb, picture);
      CheckBitmap(picture);
    }
  }
  return 0;
}
