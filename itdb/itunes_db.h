// The iPod's music database (iPod_Control\iTunes\iTunesDB or iTunesCDB) and its "Play Counts"
// file, read into plain values. Portable: no Windows header, no file access; the caller hands
// in the bytes. Every length comes from the file and is checked against what is there: a
// damaged or hostile file gives what could be read before the damage, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace itdb {

// Seconds since 1904-01-01 00:00 in the iPod's local wall-clock time; 0 for "never".
using MacTime = std::uint32_t;

struct Track {
  std::uint32_t id = 0;             // the database's own track id (playlists refer to it)
  std::uint64_t persistent_id = 0;  // 0 where the record is too short to hold one
  std::u16string title;
  std::u16string artist;
  std::u16string album;
  std::u16string album_artist;
  std::u16string genre;
  std::u16string location;  // ":iPod_Control:Music:F00:ABCD.mp3"
  std::uint32_t track_number = 0;
  std::uint32_t length_ms = 0;
  std::uint32_t size = 0;
  std::uint32_t rating = 0;  // 0 to 100, 20 a star
  std::uint32_t play_count = 0;
  MacTime last_played = 0;
  std::uint32_t skip_count = 0;
  MacTime last_skipped = 0;
};

struct Playlist {
  std::u16string name;
  bool master = false;                   // the hidden playlist that holds every track
  bool smart = false;                    // carries smart rules (string records of types 50 and 51)
  bool podcast = false;                  // the podcast flag
  std::vector<std::uint32_t> track_ids;  // in the iPod's order, repeats kept
};

struct Database {
  std::vector<Track> tracks;  // in the database's order
  std::vector<Playlist> playlists;
};

enum class ReadResult {
  kComplete,  // every chunk read
  kPartial,   // damaged or truncated: what was read before the damage is kept
  kUnusable,  // not a database (wrong tag, too short, inflate failed before any track)
};

// Reads an iTunesDB, or an iTunesCDB (its header followed by one zlib stream), from `data`.
ReadResult ReadDatabase(const std::uint8_t* data, std::size_t size, Database* database);

// Applies a "Play Counts" file (header "mhdp") to tracks in the database's order: plays and
// skips add, last-played and last-skipped times replace, a rating it holds replaces.
// False when the file is not usable; the database is then left as it was.
bool ApplyPlayCounts(const std::uint8_t* data, std::size_t size, Database* database);

// The automation interface's DATE (days since 1899-12-30, local time) that shows the same
// wall-clock time as `time` did on the iPod.
double OleDateFromMacTime(MacTime time);

// True when the database location ":iPod_Control:Music:F00:ABCD.mp3" names the file whose path
// below the device's root is `path_below_root` ("iPod_Control\Music\F00\ABCD.mp3"): ":" of the
// one against "\" of the other, letters compared without case.
bool LocationMatches(const std::u16string& location, const std::u16string& path_below_root);

}  // namespace itdb
