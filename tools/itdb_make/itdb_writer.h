// Writes iPod databases, "Play Counts", "iTunesStats" and On-The-Go playlist files in the shapes
// real devices carry, for the reader's tests, its benchmark, the fuzz seeds and the itdb_make tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "itdb/itunes_db.h"

namespace itdb {

struct WriterOptions {
  std::uint32_t version = 0x4F;                 // the database header's version field
  std::uint32_t database_header_length = 0xF4;  // 0x68 to 0xF4 and more
  std::uint32_t track_record_length = 624;      // 160, 388, 584, 624 (0x270)
  std::uint32_t playlist_header_length = 0x6C;  // 44 and more holds the podcast flag
  bool utf8 = false;                            // strings in UTF-8 instead of UTF-16LE
  bool compressed = false;                      // iTunesCDB: the header, then one zlib stream
  bool plain_list = true;                       // the playlists in a type-2 section
  bool grouped_list = false;                    // a type-3 section too (written first)
  // What the type-3 section holds; empty: the same playlists as the plain list.
  std::vector<Playlist> grouped_playlists;
};

// The bytes of iTunesDB (or iTunesCDB when `compressed`) holding `database`. Empty strings are
// left out, as the iPod's own writer does.
std::string WriteDatabase(const Database& database, const WriterOptions& options = {});

struct PlayCount {
  std::uint32_t plays = 0;
  MacTime last_played = 0;
  std::uint32_t rating = 0;
  std::uint32_t skips = 0;
  MacTime last_skipped = 0;
  std::uint32_t bookmark_ms = 0;
};

// A "Play Counts" file with entries of `entry_length` bytes (0x0C, 0x10, 0x14, 0x1C and more):
// each field is written where the entry is long enough for it.
std::string WritePlayCounts(const std::vector<PlayCount>& entries, std::uint32_t entry_length);

// One entry of an iPod shuffle's "iTunesStats".
struct ShuffleStat {
  std::uint32_t plays = 0;
  std::uint32_t skips = 0;
  std::uint32_t bookmark_ms = 0;
  MacTime last_played = 0;  // not in the 2nd generation's form
  MacTime last_skipped = 0;
};

enum class StatsLayout {
  kSecondGeneration,  // 3-byte count and fields, entries of 18 bytes from offset 6
  kLater,             // 4-byte count and fields, entries of 32 bytes from offset 8
};

// An "iTunesStats" file; `entry_length` 0 is the layout's own (18 or 32), longer ones are padded.
std::string WriteShuffleStats(const std::vector<ShuffleStat>& entries, StatsLayout layout,
                              std::uint32_t entry_length = 0);

// An On-The-Go playlist file ("mhpo"): the 0-based positions of its tracks in the database.
std::string WriteOnTheGoPlaylist(const std::vector<std::uint32_t>& positions);
// The name of the `index`-th (from 0) such file: "OTGPlaylistInfo", "OTGPlaylistInfo_1"…
std::string OnTheGoFileName(std::size_t index);

// UTF-8 text as UTF-16, and back (for the tool's JSON and the tests).
std::u16string Utf16FromUtf8(const std::string& text);
std::string Utf8FromUtf16(const std::u16string& text);

}  // namespace itdb
