/*
 * Writes the ArtworkDB bytes and one ithmb pixel file per format from a list of covers. For each
 * cover and each of its formats, Pixels scales the picture into RGB565 and the result is appended
 * to that format's file. An mhni chunk, wrapped in an mhod inside the cover's mhii, records where
 * that image sits and how large it is. The file header then holds three mhsd sections: the items,
 * an empty album list, and one mhif per format seen.
 */
#include "tools/itdb_make/artwork_writer.h"

#include <algorithm>

#include "tools/itdb_make/chunk_builder.h"

namespace itdb {
namespace {

// The header lengths an iPod writes.
constexpr std::uint32_t kFileHeader = 0x84;       // mhfd
constexpr std::uint32_t kSectionHeader = 0x60;    // mhsd
constexpr std::uint32_t kListHeader = 0x5C;       // mhli, mhla, mhlf
constexpr std::uint32_t kItemHeader = 0x98;       // mhii
constexpr std::uint32_t kDataHeader = 0x18;       // mhod
constexpr std::uint32_t kNameHeader = 0x4C;       // mhni
constexpr std::uint32_t kFileEntryHeader = 0x7C;  // mhif
// Covers whose id is 0 are numbered from here, and the header's next id never drops below it, so
// with no covers it stays 100.
constexpr std::uint32_t kFirstItemId = 100;

std::string IthmbName(std::uint32_t format_id) {
  return "F" + std::to_string(format_id) + "_1.ithmb";
}

// The name record: ":F1060_1.ithmb" in UTF-16LE, zero-padded to a multiple of 4 bytes.
std::string FileNameRecord(const std::string& name) {
  std::string text;
  for (char c : ":" + name) text += std::string{c, '\0'};
  // The outer % 4 gives 0 when the length is already a multiple of 4: the 14 characters of
  // ":F1060_1.ithmb" make 28 bytes and no padding, while 30 bytes would get 2.
  const std::size_t padding = (4 - text.size() % 4) % 4;
  Chunk record("mhod", kDataHeader);
  record.Set16(12, 3);
  record.Set8(15, static_cast<std::uint8_t>(padding));
  Block string_header(12);
  // The length counts the UTF-16 bytes without the padding, while Finish's total at +8 includes
  // it.
  string_header.Set32(0, static_cast<std::uint32_t>(text.size()));
  string_header.Set32(4, 2);  // UTF-16LE
  record.Append(string_header.bytes() + text + std::string(padding, '\0'));
  return record.Finish();
}

// The stored pixels of `picture` in `format`: scaled to the format's size, in the top-left
// corner of rows and columns widened by the padding.
std::string Pixels(const Picture& picture, const ArtworkFormatSize& format) {
  const std::size_t stride = format.width + format.horizontal_padding;
  const std::size_t rows = format.height + format.vertical_padding;
  // Two bytes a pixel and zero-filled, so padding rows and columns stay black; 320 x 320 without
  // padding is 204800 bytes.
  std::string pixels(stride * rows * 2, '\0');
  // A picture with no pixels, or fewer bytes than width x height x 3, still gives a black image of
  // full size, so every cover takes the same room in the ithmb file.
  if (picture.width == 0 || picture.height == 0 ||
      picture.rgb.size() < std::size_t{picture.width} * picture.height * 3) {
    return pixels;
  }
  for (std::size_t y = 0; y < format.height; ++y) {
    for (std::size_t x = 0; x < format.width; ++x) {
      // Nearest pixel by integer division: an 8-pixel-wide source in 320 columns maps column 319
      // to 319 * 8 / 320 = 7, each source column filling 40 stored ones.
      const std::size_t from_x = x * picture.width / format.width;
      const std::size_t from_y = y * picture.height / format.height;
      const std::uint8_t* rgb = &picture.rgb[(from_y * picture.width + from_x) * 3];
      // RGB565 keeps the top 5 bits of red, 6 of green and 5 of blue; pure red (255, 0, 0) gives
      // 0xF800, stored low byte first.
      const std::uint32_t v = ((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) | (rgb[2] >> 3);
      pixels[(y * stride + x) * 2] = static_cast<char>(v & 0xFF);
      pixels[(y * stride + x) * 2 + 1] = static_cast<char>(v >> 8);
    }
  }
  return pixels;
}

std::string Section(std::uint32_t index, const std::string& list) {
  Chunk section("mhsd", kSectionHeader);
  section.Set32(12, index);
  section.Append(list);
  return section.Finish();
}

}  // namespace

std::vector<ArtworkFormatSize> PhotoArtworkFormats() {
  return {{1016, 140, 140, 0, 0}, {1017, 56, 56, 0, 0}};
}
std::vector<ArtworkFormatSize> VideoArtworkFormats() {
  return {{1028, 100, 100, 0, 0}, {1029, 200, 200, 0, 0}};
}
std::vector<ArtworkFormatSize> NanoArtworkFormats() {
  return {{1027, 100, 100, 0, 0}, {1031, 42, 42, 0, 0}};
}
std::vector<ArtworkFormatSize> ClassicArtworkFormats() {
  return {{1055, 128, 128, 0, 0}, {1060, 320, 320, 0, 0}, {1061, 56, 56, 0, 0}};
}

void WriteArtwork(const std::vector<ArtworkEntry>& items, std::string* artwork_db,
                  std::map<std::string, std::string>* ithmb_files) {
  ithmb_files->clear();
  // Keyed by format id, so the mhif entries come out in ascending order; each cover with that
  // format writes the same size again.
  std::map<std::uint32_t, std::uint32_t> image_sizes;  // the file list, by format
  Chunk item_list("mhli", kListHeader);
  std::uint32_t next_id = kFirstItemId;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ArtworkEntry& cover = items[i];
    // Ids are not checked for repeats; next_id ends one above the largest, so ids 0, 0, 250 become
    // 100, 101, 250 and next_id 251.
    const std::uint32_t id =
        cover.id != 0 ? cover.id : kFirstItemId + static_cast<std::uint32_t>(i);
    next_id = std::max(next_id, id + 1);
    Chunk item("mhii", kItemHeader);
    item.Set32(12, static_cast<std::uint32_t>(cover.formats.size()));
    item.Set32(16, id);
    item.Set64(20, cover.song_id);
    item.Set32(48, static_cast<std::uint32_t>(cover.picture.rgb.size()));  // the source's size
    for (const ArtworkFormatSize& format : cover.formats) {
      const std::string name = IthmbName(format.format_id);
      std::string& file = (*ithmb_files)[name];
      const std::string pixels = Pixels(cover.picture, format);
      const auto size = static_cast<std::uint32_t>(pixels.size());
      image_sizes[format.format_id] = size;
      Chunk image("mhni", kNameHeader);
      image.Set32(12, 1);
      image.Set32(16, format.format_id);
      // The offset is the file's length before this cover's pixels are appended below; doing the
      // append first would point each image past its own data. The second 320 x 320 cover gets
      // 204800.
      image.Set32(20, static_cast<std::uint32_t>(file.size()));
      image.Set32(24, size);
      image.Set16(28, format.vertical_padding);
      image.Set16(30, format.horizontal_padding);
      image.Set16(32, format.height);
      image.Set16(34, format.width);
      image.Set32(40, size);
      image.Append(FileNameRecord(name));
      file += pixels;
      Chunk container("mhod", kDataHeader);
      container.Set16(12, 2);
      container.Append(image.Finish());
      item.Append(container.Finish());
    }
    item_list.Append(item.Finish());
  }

  Chunk file_list("mhlf", kListHeader);
  for (const auto& [format_id, image_size] : image_sizes) {
    Chunk entry("mhif", kFileEntryHeader);
    entry.Set32(16, format_id);
    entry.Set32(20, image_size);
    file_list.Append(entry.Finish());
  }

  Chunk file("mhfd", kFileHeader);
  file.Set32(16, 2);
  file.Set32(20, 3);  // sections
  file.Set32(28, next_id);
  file.Set32(48, 2);
  // List chunks store their child count at +8 instead of a length; the mhsd around each still gets
  // its length from Finish.
  file.Append(Section(1, item_list.FinishList(static_cast<std::uint32_t>(items.size()))));
  file.Append(Section(2, Chunk("mhla", kListHeader).FinishList(0)));
  file.Append(Section(3, file_list.FinishList(static_cast<std::uint32_t>(image_sizes.size()))));
  *artwork_db = file.Finish();
}

Picture SolidPicture(std::uint32_t width, std::uint32_t height, std::uint8_t red,
                     std::uint8_t green, std::uint8_t blue) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  // Pixels go row by row as red, green, blue triples; a zero width or height leaves rgb empty,
  // which Pixels draws as black.
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
    picture.rgb.insert(picture.rgb.end(), {red, green, blue});
  }
  return picture;
}

}  // namespace itdb
