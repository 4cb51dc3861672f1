// What the iPod records between syncs: "Play Counts", the iPod shuffle's "iTunesStats" and the
// On-The-Go playlists.
#include <algorithm>
#include <limits>
#include <vector>

#include "itdb/byte_reader.h"
#include "itdb/database_layout.h"
#include "itdb/itunes_db.h"
#include "itdb/track_values.h"

namespace itdb {
namespace {

// One track's history since the last sync, as either file holds it.
struct HistoryEntry {
  std::uint32_t plays = 0;
  std::uint32_t skips = 0;
  MacTime last_played = 0;
  MacTime last_skipped = 0;
  std::uint32_t rating = 0;  // 0: not rated on the iPod, or not held
  std::uint32_t bookmark_ms = 0;
};

std::uint32_t SaturatingAdd(std::uint32_t a, std::uint32_t b) {
  return b > std::numeric_limits<std::uint32_t>::max() - a
             ? std::numeric_limits<std::uint32_t>::max()
             : a + b;
}

void Merge(const HistoryEntry& entry, Track* track) {
  track->play_count = SaturatingAdd(track->play_count, entry.plays);
  track->skip_count = SaturatingAdd(track->skip_count, entry.skips);
  if (TimeOrNever(entry.last_played) != 0) track->last_played = entry.last_played;
  if (TimeOrNever(entry.last_skipped) != 0) track->last_skipped = entry.last_skipped;
  if (entry.rating != 0) track->rating = std::min(entry.rating, kMaxRating);
  if (entry.bookmark_ms != 0) track->bookmark_ms = entry.bookmark_ms;
}

// The entry field, or 0 where the entry is too short for it.
std::uint32_t EntryField(const std::uint8_t* entry, std::size_t length, Field field) {
  return field.In(length) ? Get32(entry, field) : 0;
}

// A file of fixed-length entries, one per track: the header's checks, then each entry merged.
template <typename ReadEntry>
HistoryResult ApplyEntries(std::size_t declared, std::size_t present, Database* database,
                           ReadEntry read_entry) {
  if (declared != database->tracks.size()) return HistoryResult::kCountMismatch;
  const std::size_t applied = std::min(declared, present);
  for (std::size_t i = 0; i < applied; ++i) Merge(read_entry(i), &database->tracks[i]);
  return applied == declared ? HistoryResult::kApplied : HistoryResult::kCutShort;
}

// One of the two forms of iTunesStats.
struct StatsLayout {
  Field count;
  std::size_t first_entry;
  Field entry_length;
  std::size_t min_entry;
  Field bookmark_ms, plays, last_played, skips, last_skipped;  // width 0: not held
};

constexpr Field kNotHeld{0, 0};
constexpr StatsLayout kLaterStats{
    stats32::kEntryCount, stats32::kFirstEntry, stats32::kEntryLength,
    stats32::kMinEntry,   stats32::kBookmarkMs, stats32::kPlays,
    stats32::kLastPlayed, stats32::kSkips,      stats32::kLastSkipped};
constexpr StatsLayout kSecondGenerationStats{stats24::kEntryCount,
                                             stats24::kFirstEntry,
                                             stats24::kEntryLength,
                                             stats24::kMinEntry,
                                             stats24::kBookmarkMs,
                                             stats24::kPlays,
                                             kNotHeld,
                                             stats24::kSkips,
                                             kNotHeld};

// The entries of a file read in one layout: where each starts, stepping by each entry's own
// length. `whole`: every entry the file declares is there; `cut`: the walk met the file's end
// before the last of them (rather than a length no entry can have).
struct StatsWalk {
  std::size_t declared = 0;
  std::vector<std::size_t> starts;
  bool whole = false;
  bool cut = false;
};

StatsWalk WalkStats(const std::uint8_t* data, std::size_t size, const StatsLayout& layout) {
  StatsWalk walk;
  if (size < layout.first_entry) return walk;
  walk.declared = Get32(data, layout.count);
  std::size_t at = layout.first_entry;
  while (walk.starts.size() < walk.declared) {
    if (size - at < layout.entry_length.width) {
      walk.cut = true;
      break;
    }
    const std::size_t length = Get32(data + at, layout.entry_length);
    if (length < layout.min_entry) break;
    if (length > size - at) {
      walk.cut = true;
      break;
    }
    walk.starts.push_back(at);
    at += length;
  }
  walk.whole = walk.starts.size() == walk.declared;
  return walk;
}

}  // namespace

HistoryResult ApplyPlayCounts(const std::uint8_t* data, std::size_t size, Database* database) {
  if (data == nullptr || size < mhdp::kMinHeader || !HasTag(data, "mhdp")) {
    return HistoryResult::kUnusable;
  }
  const std::size_t header_length = Get32(data, chunk::kHeaderLength);
  const std::size_t entry_length = Get32(data, mhdp::kEntryLength);
  const std::size_t declared = Get32(data, mhdp::kEntryCount);
  if (header_length < mhdp::kMinHeader || header_length > size ||
      !mhdp::kLastPlayed.In(entry_length)) {
    return HistoryResult::kUnusable;
  }
  // Whole entries only: a file cut short gives the entries before the cut.
  const std::size_t present = (size - header_length) / entry_length;
  return ApplyEntries(declared, present, database, [&](std::size_t i) {
    const std::uint8_t* entry = data + header_length + i * entry_length;
    HistoryEntry e;
    e.plays = EntryField(entry, entry_length, mhdp::kPlays);
    e.last_played = EntryField(entry, entry_length, mhdp::kLastPlayed);
    e.bookmark_ms = EntryField(entry, entry_length, mhdp::kBookmarkMs);
    e.rating = EntryField(entry, entry_length, mhdp::kRating);
    e.skips = EntryField(entry, entry_length, mhdp::kSkips);
    e.last_skipped = EntryField(entry, entry_length, mhdp::kLastSkipped);
    return e;
  });
}

HistoryResult ApplyShuffleStats(const std::uint8_t* data, std::size_t size, Database* database) {
  if (data == nullptr) return HistoryResult::kUnusable;
  // The layout the file's entries fit; otherwise the one that reads whole entries up to the
  // file's end (the later form first: its count, read as the 2nd generation's, gives lengths
  // no entry has).
  const StatsLayout* layout = nullptr;
  StatsWalk walk;
  for (bool accept_cut : {false, true}) {
    for (const StatsLayout* candidate : {&kLaterStats, &kSecondGenerationStats}) {
      StatsWalk w = WalkStats(data, size, *candidate);
      if (layout == nullptr && (w.whole || (accept_cut && w.cut && !w.starts.empty()))) {
        layout = candidate;
        walk = std::move(w);
      }
    }
  }
  if (layout == nullptr) return HistoryResult::kUnusable;
  return ApplyEntries(walk.declared, walk.starts.size(), database, [&](std::size_t i) {
    const std::uint8_t* entry = data + walk.starts[i];
    const std::size_t length = Get32(entry, layout->entry_length);
    auto field = [&](Field f) { return f.width == 0 ? 0 : EntryField(entry, length, f); };
    HistoryEntry e;
    e.bookmark_ms = field(layout->bookmark_ms);
    e.plays = field(layout->plays);
    e.last_played = field(layout->last_played);
    e.skips = field(layout->skips);
    e.last_skipped = field(layout->last_skipped);
    return e;
  });
}

bool ReadOnTheGoPlaylist(const std::uint8_t* data, std::size_t size, const Database& database,
                         std::vector<std::uint32_t>* track_ids) {
  track_ids->clear();
  if (data == nullptr || size < mhpo::kMinHeader || !HasTag(data, "mhpo")) return false;
  const std::size_t header_length = Get32(data, chunk::kHeaderLength);
  const std::size_t entry_length = Get32(data, mhpo::kEntryLength);
  const std::size_t declared = Get32(data, mhpo::kEntryCount);
  if (header_length < mhpo::kMinHeader || header_length > size ||
      !mhpo::kPosition.In(entry_length)) {
    return false;
  }
  const std::size_t present = std::min(declared, (size - header_length) / entry_length);
  track_ids->reserve(present);
  for (std::size_t i = 0; i < present; ++i) {
    const std::uint32_t position = Get32(data + header_length + i * entry_length, mhpo::kPosition);
    if (position < database.tracks.size()) track_ids->push_back(database.tracks[position].id);
  }
  return true;
}

}  // namespace itdb
