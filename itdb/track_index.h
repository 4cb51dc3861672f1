// A compact index of a database's tracks by location, written once to a cache file and then
// searched without reading the whole file: a lookup reads the header, one directory slot, the
// hashes of one bucket and the matching record. A damaged or foreign index finds nothing, so
// its user can build it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "itdb/itunes_db.h"

namespace itdb {

// Reads ranges of the stored index (the import tool's is a file handle).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() = 0;
  // Fills `out` with `length` bytes from `offset`; false when they cannot all be read.
  virtual bool Read(std::uint64_t offset, std::size_t length, std::uint8_t* out) = 0;
};

// An index held in memory.
class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(const std::string& bytes) : bytes_(bytes) {}
  std::uint64_t Size() override { return bytes_.size(); }
  bool Read(std::uint64_t offset, std::size_t length, std::uint8_t* out) override;

 private:
  const std::string& bytes_;
};

// The index of every track of `database` (as read, with its play counts applied), as the bytes
// of the cache file. With `database_file`, the bytes of the uncompressed file the database was
// read from, each track also keeps the hash of its record there (RecordHash over
// record_offset and record_length), so that a user of the index can check a found track
// against the file cheaply.
std::string BuildTrackIndex(const Database& database, const std::string* database_file = nullptr);

// Finds the track whose location names `path_below_root` ("iPod_Control\Music\F00\ABCD.mp3"),
// compared as LocationMatches does, and the hash of its record in the database file (0 when
// the index keeps none: its record_length is then 0). False when there is none, or the index
// is not usable or the record found is damaged.
bool FindTrack(ByteSource& index, const std::u16string& path_below_root, Track* track,
               std::uint64_t* record_hash = nullptr);

// The hash of a track's record bytes in the database file.
std::uint64_t RecordHash(const std::uint8_t* data, std::size_t size);

// The hash the index sorts by: of the location as it is compared (folded, leading separators
// left out), so a location and every path it matches hash alike.
std::uint32_t LocationHash(const std::u16string& location);

}  // namespace itdb
