// The iPod database reader on any bytes: a database, optionally followed by a "Play Counts"
// file from its first "mhdp" on. Reading never faults, and the track index built from what was
// read finds every track by its location with the same fields as the first track of the
// database whose location matches (the index keeps the database's order among equal ones).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

#include "itdb/itunes_db.h"
#include "itdb/track_index.h"

namespace {

auto Fields(const itdb::Track& t) {
  return std::tie(t.id, t.persistent_id, t.title, t.artist, t.album, t.album_artist, t.genre,
                  t.location, t.track_number, t.length_ms, t.size, t.rating, t.play_count,
                  t.last_played, t.skip_count, t.last_skipped);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* marker = nullptr;
  for (std::size_t i = 0; i + 4 <= size && marker == nullptr; ++i) {
    if (data[i] == 'm' && std::memcmp(data + i, "mhdp", 4) == 0) marker = data + i;
  }
  const std::size_t database_size = marker ? static_cast<std::size_t>(marker - data) : size;
  itdb::Database database;
  const itdb::ReadResult result = itdb::ReadDatabase(data, database_size, &database);
  if (result == itdb::ReadResult::kUnusable && !database.tracks.empty()) std::abort();
  if (marker != nullptr) itdb::ApplyPlayCounts(marker, size - database_size, &database);

  const std::string index = itdb::BuildTrackIndex(database);
  itdb::MemoryByteSource source(index);
  for (const itdb::Track& track : database.tracks) {
    itdb::Track found;
    if (!itdb::FindTrack(source, track.location, &found)) std::abort();
    const auto first = std::find_if(
        database.tracks.begin(), database.tracks.end(),
        [&](const itdb::Track& t) { return itdb::LocationMatches(t.location, track.location); });
    if (Fields(found) != Fields(*first)) std::abort();
  }
  return 0;
}
