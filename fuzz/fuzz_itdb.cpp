// The iPod database reader on any bytes: a database, optionally followed by a "Play Counts"
// file from its first "mhdp" on; those bytes are also read as "iTunesStats" and as an
// On-The-Go playlist. Reading never faults, and the track index built from what was read finds
// every track by its location with the same fields as the first track of the database whose
// location matches (the index keeps the database's order among equal ones). A history file
// that is not applied leaves the database as it was; an On-The-Go playlist names only tracks
// of the database. Inflating the database's body (or the whole input) stays within its bound,
// and a larger bound gives the same bytes first.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "itdb/inflate.h"
#include "itdb/itunes_db.h"
#include "itdb/track_index.h"

namespace {

auto Fields(const itdb::Track& t) {
  return std::tie(t.id, t.persistent_id, t.title, t.artist, t.album, t.album_artist, t.genre,
                  t.location, t.track_number, t.length_ms, t.size, t.rating, t.play_count,
                  t.last_played, t.skip_count, t.last_skipped);
}

bool SameTracks(const itdb::Database& a, const itdb::Database& b) {
  if (a.tracks.size() != b.tracks.size()) return false;
  for (std::size_t i = 0; i < a.tracks.size(); ++i) {
    const itdb::Track& x = a.tracks[i];
    const itdb::Track& y = b.tracks[i];
    if (Fields(x) != Fields(y) || x.bookmark_ms != y.bookmark_ms) return false;
  }
  return true;
}

// Inflating the database's body (or the whole input) with one bound and with twice it.
void CheckInflateBound(const std::uint8_t* data, std::size_t size) {
  std::size_t start = 0;
  if (size >= 8 && std::memcmp(data, "mhbd", 4) == 0) {
    start = data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<std::size_t>(data[7]) << 24);
    if (start > size) start = 0;
  }
  constexpr std::size_t kBound = 1 << 16;
  std::vector<std::uint8_t> small;
  std::vector<std::uint8_t> large;
  const itdb::InflateResult a = itdb::InflateZlib(data + start, size - start, kBound, &small);
  const itdb::InflateResult b = itdb::InflateZlib(data + start, size - start, 2 * kBound, &large);
  if (small.size() > kBound || large.size() > 2 * kBound) std::abort();
  if (!std::equal(small.begin(), small.end(), large.begin(), large.begin() + small.size())) {
    std::abort();
  }
  if (a == itdb::InflateResult::kTooLarge) {
    if (small.size() != kBound || large.size() <= kBound) std::abort();
  } else if (a != b || large.size() != small.size()) {
    std::abort();
  }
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
  if (marker != nullptr) {
    // After the tag: iTunesStats (which has none). With "mhpo" for it: an On-The-Go playlist.
    const std::size_t rest = size - database_size;
    itdb::Database stats = database;
    const itdb::HistoryResult applied = itdb::ApplyShuffleStats(marker + 4, rest - 4, &stats);
    if ((applied == itdb::HistoryResult::kUnusable ||
         applied == itdb::HistoryResult::kCountMismatch) &&
        !SameTracks(stats, database)) {
      std::abort();
    }
    std::vector<std::uint8_t> on_the_go(marker, marker + rest);
    std::memcpy(on_the_go.data(), "mhpo", 4);
    std::vector<std::uint32_t> ids;
    if (!itdb::ReadOnTheGoPlaylist(on_the_go.data(), rest, database, &ids) && !ids.empty()) {
      std::abort();
    }
    for (std::uint32_t id : ids) {
      if (std::none_of(database.tracks.begin(), database.tracks.end(),
                       [id](const itdb::Track& t) { return t.id == id; })) {
        std::abort();
      }
    }
    itdb::ApplyPlayCounts(marker, rest, &database);
  }
  CheckInflateBound(data, database_size);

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
