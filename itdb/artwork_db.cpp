#include "itdb/artwork_db.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "itdb/byte_reader.h"
#include "itdb/chunk_walker.h"

namespace itdb {
namespace {

// Every chunk: its tag, its header length, then its total length (a list: its count), as in
// the music database (chunk:: of database_layout.h).
constexpr std::size_t kChunkHeaderLength = 4;
constexpr std::size_t kChunkLength = 8;
constexpr std::size_t kChunkHead = chunk::kHead;

// The file header ("mhfd"): how many sections follow.
constexpr std::size_t kFileSections = 20;
constexpr std::size_t kFileHeaderMinLength = 24;

// A section ("mhsd") and what its index says it holds.
constexpr std::size_t kSectionIndex = 12;
constexpr std::size_t kSectionMinHeader = 16;
enum SectionIndex : std::uint32_t {
  kImageListSection = 1,  // "mhli" of "mhii"
  kAlbumListSection = 2,  // "mhla": photo albums, none for covers
  kFileListSection = 3,   // "mhlf" of "mhif"
};

// An image item ("mhii").
constexpr std::size_t kItemId = 16;
constexpr std::size_t kItemSongId = 20;  // 64 bits
constexpr std::size_t kItemMinHeader = kItemSongId + 8;

// A data record ("mhod") of the artwork files: a 16-bit type, then a byte of padding count.
constexpr std::size_t kDataType = 12;
constexpr std::size_t kDataMinHeader = 16;
enum DataType : std::uint32_t {
  kThumbnailData = 2,  // holds one "mhni"
  kFileNameData = 3,   // the ithmb file's name
};
// A string record's body: its byte length, its encoding, a reserved word, then the text.
constexpr std::size_t kStringLength = 0;
constexpr std::size_t kStringEncoding = 4;
constexpr std::size_t kStringText = 12;
constexpr std::uint32_t kUtf16Encoding = 2;  // 0 and 1: UTF-8

// An image name ("mhni"): one stored size of a cover.
constexpr std::size_t kNameFormatId = 16;
constexpr std::size_t kNameOffset = 20;
constexpr std::size_t kNameSize = 24;
constexpr std::size_t kNameVerticalPadding = 28;    // 16 bits, signed
constexpr std::size_t kNameHorizontalPadding = 30;  // 16 bits, signed
constexpr std::size_t kNameHeight = 32;             // 16 bits
constexpr std::size_t kNameWidth = 34;              // 16 bits
constexpr std::size_t kNameMinHeader = kNameWidth + 2;

// A file list entry ("mhif").
constexpr std::size_t kFileFormatId = 16;
constexpr std::size_t kFileImageSize = 20;
constexpr std::size_t kFileEntryMinHeader = kFileImageSize + 4;

// An ithmb name longer than this is not one ("F1060_1.ithmb" is 13).
constexpr std::size_t kMaxIthmbName = 64;

// A bare file name the caller may put beside ArtworkDB: letters, digits, "_", "-" and "."
// (not first), so a hostile name can never climb out of the Artwork folder.
bool IsBareFileName(const std::string& name) {
  if (name.empty() || name.size() > kMaxIthmbName || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

// The walk over one ArtworkDB: every read goes through `Open`, and any length that points
// outside ends the walk there with `damaged` set.
class Walker : public ChunkWalker {
 public:
  Walker(const std::uint8_t* data, ArtworkDb* db) : ChunkWalker(data), db_(db) {}

  void ReadSections(std::size_t pos, std::size_t end, std::uint32_t declared) {
    std::uint32_t count = 0;
    while (pos < end) {
      Chunk section;
      if (!Open(pos, end, "mhsd", kSectionMinHeader, Kind::kSection, &section)) return;
      const std::size_t body = pos + section.header_length;
      const std::size_t section_end = pos + section.length;
      switch (U32(section.p + kSectionIndex)) {
        case kImageListSection:
          ReadItems(body, section_end);
          break;
        case kFileListSection:
          ReadFormats(body, section_end);
          break;
        case kAlbumListSection:
        default:
          break;
      }
      pos = section_end;
      ++count;
    }
    if (count < declared) MarkDamaged();
  }

 private:
  void ReadItems(std::size_t pos, std::size_t end) {
    Chunk list;
    if (!Open(pos, end, "mhli", kChunkHead, Kind::kList, &list)) return;
    const std::uint32_t count = U32(list.p + kChunkLength);
    pos += list.header_length;
    Reserve(&db_->items, count, end - pos, kItemMinHeader);
    for (std::uint32_t i = 0; i < count; ++i) {
      Chunk record;
      if (!Open(pos, end, "mhii", kItemMinHeader, Kind::kRecord, &record)) return;
      db_->items.push_back(ReadItem(record, pos));
      pos += record.length;
    }
  }

  ArtworkItem ReadItem(const Chunk& record, std::size_t pos) {
    ArtworkItem item;
    item.id = U32(record.p + kItemId);
    item.song_id = U64(record.p + kItemSongId);
    const std::size_t end = pos + record.length;
    for (std::size_t at = pos + record.header_length; at < end;) {
      Chunk data;
      if (!Open(at, end, "mhod", kDataMinHeader, Kind::kRecord, &data)) break;
      if (U16(data.p + kDataType) == kThumbnailData) {
        ArtworkImage image;
        if (ReadThumbnail(at + data.header_length, at + data.length, &image)) {
          item.images.push_back(std::move(image));
        }
      }
      at += data.length;
    }
    return item;
  }

  // The "mhni" that a thumbnail record holds, and the file name record it holds in turn.
  bool ReadThumbnail(std::size_t pos, std::size_t end, ArtworkImage* image) {
    Chunk name;
    if (!Open(pos, end, "mhni", kNameMinHeader, Kind::kRecord, &name)) return false;
    const std::uint8_t* p = name.p;
    image->format_id = U32(p + kNameFormatId);
    image->offset = U32(p + kNameOffset);
    image->size = U32(p + kNameSize);
    image->vertical_padding = static_cast<std::int16_t>(U16(p + kNameVerticalPadding));
    image->horizontal_padding = static_cast<std::int16_t>(U16(p + kNameHorizontalPadding));
    image->height = U16(p + kNameHeight);
    image->width = U16(p + kNameWidth);
    bool named = false;
    const std::size_t name_end = pos + name.length;
    for (std::size_t at = pos + name.header_length; at < name_end;) {
      Chunk data;
      if (!Open(at, name_end, "mhod", kDataMinHeader, Kind::kRecord, &data)) break;
      if (!named && U16(data.p + kDataType) == kFileNameData) {
        named = true;
        if (!ReadFileName(data, &image->ithmb_name)) return false;
      }
      at += data.length;
    }
    if (!named) image->ithmb_name = "F" + std::to_string(image->format_id) + "_1.ithmb";
    // Sides from the file that no picture has, or a stated size short of the rows, make none.
    const std::uint64_t bytes = PictureBytes(*image);
    return bytes != 0 && image->size >= bytes;
  }

  // ":F1060_1.ithmb" (or ":Thumbs:F1019_1.ithmb") as its last part, "F1060_1.ithmb".
  bool ReadFileName(const Chunk& data, std::string* name) {
    if (data.length - data.header_length < kStringText) return Fail();
    const std::uint8_t* body = data.p + data.header_length;
    const std::size_t length = U32(body + kStringLength);
    if (length > data.length - data.header_length - kStringText) return Fail();
    const std::uint8_t* text = body + kStringText;
    const bool utf16 = U32(body + kStringEncoding) == kUtf16Encoding;
    const std::size_t unit = utf16 ? 2 : 1;
    std::string path;
    for (std::size_t i = 0; i + unit <= length; i += unit) {
      const std::uint32_t c = utf16 ? U16(text + i) : text[i];
      if (c == 0) break;           // a terminator some writers count in
      if (c > 0x7E) return false;  // not a name this reader hands on
      path.push_back(static_cast<char>(c));
      if (path.size() > kMaxIthmbName * 4) return false;
    }
    *name = path.substr(path.rfind(':') == std::string::npos ? 0 : path.rfind(':') + 1);
    return IsBareFileName(*name);
  }

  void ReadFormats(std::size_t pos, std::size_t end) {
    Chunk list;
    if (!Open(pos, end, "mhlf", kChunkHead, Kind::kList, &list)) return;
    const std::uint32_t count = U32(list.p + kChunkLength);
    pos += list.header_length;
    Reserve(&db_->formats, count, end - pos, kFileEntryMinHeader);
    for (std::uint32_t i = 0; i < count; ++i) {
      Chunk record;
      if (!Open(pos, end, "mhif", kFileEntryMinHeader, Kind::kRecord, &record)) return;
      db_->formats.push_back(
          ArtworkFormat{U32(record.p + kFileFormatId), U32(record.p + kFileImageSize)});
      pos += record.length;
    }
  }

  ArtworkDb* db_;
};

std::uint8_t Expand5(std::uint32_t v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
std::uint8_t Expand6(std::uint32_t v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

}  // namespace

ReadResult ReadArtworkDb(const std::uint8_t* data, std::size_t size, ArtworkDb* db) {
  *db = ArtworkDb{};
  if (data == nullptr || size < kFileHeaderMinLength || !HasTag(data, "mhfd")) {
    return ReadResult::kUnusable;
  }
  const std::size_t header_length = U32(data + kChunkHeaderLength);
  if (header_length < kFileHeaderMinLength || header_length > size) return ReadResult::kUnusable;
  const std::size_t total = U32(data + kChunkLength);
  Walker walker(data, db);
  if (total < header_length || total > size) walker.MarkDamaged();
  const std::size_t end = (total >= header_length && total <= size) ? total : size;
  walker.ReadSections(header_length, end, U32(data + kFileSections));
  return walker.damaged() ? ReadResult::kPartial : ReadResult::kComplete;
}

const ArtworkImage* LargestImage(const ArtworkItem& item) {
  const ArtworkImage* largest = nullptr;
  std::uint64_t largest_pixels = 0;
  for (const ArtworkImage& image : item.images) {
    const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
    if (largest == nullptr || pixels > largest_pixels) {
      largest = &image;
      largest_pixels = pixels;
    }
  }
  return largest;
}

const ArtworkItem* FindArtwork(const ArtworkDb& db, std::uint32_t mhii_link,
                               std::uint64_t persistent_id) {
  if (mhii_link != 0) {
    for (const ArtworkItem& item : db.items) {
      if (item.id == mhii_link) return &item;
    }
  }
  if (persistent_id != 0) {
    for (const ArtworkItem& item : db.items) {
      if (item.song_id == persistent_id) return &item;
    }
  }
  return nullptr;
}

std::uint64_t PictureBytes(const ArtworkImage& image) {
  const std::uint64_t width = image.width;
  const std::uint64_t height = image.height;
  const std::int64_t padding = std::max<std::int64_t>(image.horizontal_padding, 0);
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      padding > kMaxPictureSide) {
    return 0;
  }
  return (width + static_cast<std::uint64_t>(padding)) * height * 2;
}

bool DecodeRgb565(const std::uint8_t* ithmb, std::size_t ithmb_size, const ArtworkImage& image,
                  Picture* out) {
  *out = Picture{};
  if (ithmb == nullptr) ithmb_size = 0;
  const std::uint64_t width = image.width;
  const std::uint64_t height = image.height;
  const std::uint64_t bytes = PictureBytes(image);
  if (bytes == 0 || image.size < bytes) return false;
  const std::uint64_t stride = bytes / 2 / height;
  if (image.offset > ithmb_size || image.size > ithmb_size - image.offset) return false;

  out->width = image.width;
  out->height = image.height;
  out->rgb.resize(width * height * 3);
  std::uint8_t* pixel = out->rgb.data();
  for (std::uint64_t y = 0; y < height; ++y) {
    const std::uint8_t* row = ithmb + image.offset + y * stride * 2;
    for (std::uint64_t x = 0; x < width; ++x) {
      const std::uint32_t v = U16(row + 2 * x);
      *pixel++ = Expand5(v >> 11);
      *pixel++ = Expand6((v >> 5) & 0x3F);
      *pixel++ = Expand5(v & 0x1F);
    }
  }
  return true;
}

}  // namespace itdb
