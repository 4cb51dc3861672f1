// Writes an ArtworkDB and its ithmb files the way an iPod keeps its covers, for the reader's
// tests, the fuzz seeds and the itdb_make tool.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "itdb/artwork_db.h"

namespace itdb {

// One stored size of every cover.
struct ArtworkFormatSize {
  std::uint32_t format_id = 0;
  std::uint16_t width = 0;  // the picture, scaled to this size
  std::uint16_t height = 0;
  // Pixels the stored rows (columns) run past the picture: each stored row is width +
  // horizontal_padding pixels and there are height + vertical_padding of them.
  std::uint16_t horizontal_padding = 0;
  std::uint16_t vertical_padding = 0;
};

// The sizes devices keep: a Photo or Color (1016 140x140, 1017 56x56), a 5th-generation
// video (1028 100x100, 1029 200x200), a nano of the 1st or 2nd generation (1027 100x100,
// 1031 42x42) and a classic (1055 128x128, 1060 320x320, 1061 56x56).
std::vector<ArtworkFormatSize> PhotoArtworkFormats();
std::vector<ArtworkFormatSize> VideoArtworkFormats();
std::vector<ArtworkFormatSize> NanoArtworkFormats();
std::vector<ArtworkFormatSize> ClassicArtworkFormats();

struct ArtworkEntry {
  std::uint32_t id = 0;  // the "mhii link" tracks give; 0: 100 plus the item's index
  std::uint64_t song_id = 0;
  Picture picture;  // scaled (nearest pixel) into every format
  std::vector<ArtworkFormatSize> formats;
};

// The bytes of ArtworkDB for `items`, and the ithmb files by name ("F1060_1.ithmb"): each
// format's pictures one after another in its own file, padding pixels left black.
void WriteArtwork(const std::vector<ArtworkEntry>& items, std::string* artwork_db,
                  std::map<std::string, std::string>* ithmb_files);

// A picture of `width` x `height` pixels of one colour.
Picture SolidPicture(std::uint32_t width, std::uint32_t height, std::uint8_t red,
                     std::uint8_t green, std::uint8_t blue);

}  // namespace itdb
