// The iPod's album covers: iPod_Control\Artwork\ArtworkDB, read into plain values, and the
// pictures it points at in the F<format>_<n>.ithmb files, decoded. Portable: no Windows header,
// no file access; the caller hands in the bytes. Every length comes from the file and is checked
// against what is there: a damaged or hostile file gives what could be read, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "itdb/itunes_db.h"

namespace itdb {

// One stored size of a cover: where its pixels lie in which ithmb file.
struct ArtworkImage {
  std::uint32_t format_id = 0;  // 1060 for the 320x320 covers of an iPod classic, ...
  std::string ithmb_name;       // "F1060_1.ithmb": the file beside ArtworkDB (a bare name)
  std::uint32_t offset = 0;     // of the first pixel in that file
  std::uint32_t size = 0;       // bytes the picture takes there, row padding included
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // How many pixels the stored rows and columns exceed the picture by (signed in the file; a
  // positive horizontal padding widens every stored row).
  std::int16_t vertical_padding = 0;
  std::int16_t horizontal_padding = 0;
};

// One cover ("mhii" record) and the sizes the device keeps of it.
struct ArtworkItem {
  std::uint32_t id = 0;       // what a track's "mhii link" names
  std::uint64_t song_id = 0;  // the persistent id of the track it was made for
  std::vector<ArtworkImage> images;
};

// One entry of the file list ("mhif"): the bytes a picture of this format takes.
struct ArtworkFormat {
  std::uint32_t format_id = 0;
  std::uint32_t image_size = 0;
};

struct ArtworkDb {
  std::vector<ArtworkItem> items;  // in the file's order
  std::vector<ArtworkFormat> formats;
};

// Reads an ArtworkDB from `data`. Images whose file name is not a bare file name are left out,
// and so are images that are no picture (see PictureBytes) or whose stated size is smaller than
// their rows; an image without a name record takes the device's default "F<format>_1.ithmb".
ReadResult ReadArtworkDb(const std::uint8_t* data, std::size_t size, ArtworkDb* db);

// The image of `item` with the most pixels (the first of equal ones); null when it has none.
const ArtworkImage* LargestImage(const ArtworkItem& item);

// The cover of a track: the item whose id is the track's "mhii link" (+352 of its record) when
// that is not 0, else the item made for its persistent id when that is not 0; null when none.
const ArtworkItem* FindArtwork(const ArtworkDb& db, std::uint32_t mhii_link,
                               std::uint64_t persistent_id);

// A decoded picture: rows top to bottom, each pixel three bytes R, G, B.
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgb;
};

// The largest side a cover may have; anything larger is not one.
constexpr std::uint32_t kMaxPictureSide = 1024;

// The bytes the picture's stored rows take: (width + a positive horizontal padding) x height x 2
// bytes a pixel; 0 when it is no picture (a side 0 or above kMaxPictureSide, a padding wider
// than kMaxPictureSide). At most 2 x kMaxPictureSide x kMaxPictureSide x 2 bytes (4 MiB): a
// reader checks the stated place and size against the ithmb file's length before it allocates
// anything, then reads this much, never the size the file states.
std::uint64_t PictureBytes(const ArtworkImage& image);

// Decodes `image` from the bytes of its ithmb file: 16-bit little-endian pixels with 5 bits of
// red, 6 of green and 5 of blue, rows of width + horizontal padding pixels. False, with `out`
// emptied, unless the sides are 1 to kMaxPictureSide and the picture's bytes, at least that many
// rows, lie inside the file.
bool DecodeRgb565(const std::uint8_t* ithmb, std::size_t ithmb_size, const ArtworkImage& image,
                  Picture* out);

}  // namespace itdb
