/*
 * Brings an iTunes track's play and skip counts, dates and rating up to date with the iPod's
 * history. `CountFrom` gathers the baselines iTunes is known to hold. `BringHistoryUpToDate` takes
 * the largest count and latest date among them, and `AddCount` and `TakeLaterDate` add only what
 * the iPod holds beyond that. The result is a copy of the entry with this iPod's history now
 * recorded as the next baseline.
 */
#include "libinsert/itunes/history_update.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "itdb/track_values.h"
#include "libinsert/itunes/automation.h"
#include "libinsert/itunes/dispatch.h"

namespace libinsert {
namespace {

RestoredHistory SyncedHistoryOf(const itdb::Track& track) {
  return RestoredHistory{track.synced_rating, track.synced_play_count, track.synced_last_played,
                         track.synced_skip_count, track.synced_last_skipped};
}

// Where this iPod's history counts from: each history iTunes is known to hold already.
std::vector<RestoredHistory> CountFrom(const ImportEntry& entry, const std::string& ipod_name,
                                       const itdb::Track& ipod, TrackOrigin origin) {
  std::vector<RestoredHistory> from;
  const auto own = entry.restored.find(ipod_name);
  if (own != entry.restored.end()) {
    // This iPod's own record wins. Only without one do every other iPod's records count.
    from.push_back(own->second);
  } else {
    for (const auto& [other, history] : entry.restored) from.push_back(history);
  }
  // A synced track adds the counts the sync wrote as one more baseline.
  if (origin == TrackOrigin::kSynced) from.push_back(SyncedHistoryOf(ipod));
  return from;
}

void AddCount(IDispatch* track, const wchar_t* name, std::uint32_t before, std::uint32_t now) {
  // A count that did not grow past the baseline adds nothing.
  if (now <= before) return;
  const unsigned long long sum =
      static_cast<unsigned long long>(GetLong(track, name)) + (now - before);
  // Added to iTunes' current value, so plays made in iTunes stay: iTunes 12, baseline 5 and iPod 8
  // give 15. The sum is clamped to `LONG_MAX`.
  PutLong(track, name, static_cast<long>(std::min<unsigned long long>(sum, LONG_MAX)));
}

void TakeLaterDate(IDispatch* track, const wchar_t* name, itdb::MacTime before, itdb::MacTime now) {
  if (itdb::TimeOrNever(now) == 0 || now <= before) return;
  const double date = itdb::OleDateFromMacTime(now);
  // The date only moves forward, so a later play made in iTunes is kept.
  if (date > GetDate(track, name)) PutDate(track, name, date);
}

}  // namespace

ImportEntry BringHistoryUpToDate(IDispatch* track, const ImportEntry& entry,
                                 const std::string& ipod_name, const itdb::Track& ipod,
                                 TrackOrigin origin) {
  const RestoredHistory now = HistoryOf(ipod);
  const std::vector<RestoredHistory> from = CountFrom(entry, ipod_name, ipod, origin);
  if (!from.empty()) {
    // The most that iTunes is known to hold already; what the iPod holds beyond it is new.
    RestoredHistory most = from.front();
    bool rating_known = false;
    for (const RestoredHistory& before : from) {
      most.plays = std::max(most.plays, before.plays);
      most.skips = std::max(most.skips, before.skips);
      most.last_played = std::max(most.last_played, before.last_played);
      most.last_skipped = std::max(most.last_skipped, before.last_skipped);
      // When any baseline carries the iPod's rating, that rating is not new.
      rating_known = rating_known || before.rating == now.rating;
    }
    AddCount(track, L"PlayedCount", most.plays, now.plays);
    AddCount(track, L"SkippedCount", most.skips, now.skips);
    TakeLaterDate(track, L"PlayedDate", most.last_played, now.last_played);
    TakeLaterDate(track, L"SkippedDate", most.last_skipped, now.last_skipped);
    // A rating the iPod holds that iTunes was never given: rated on the iPod since.
    if (!rating_known && now.rating != 0) {
      PutLong(track, L"Rating", static_cast<long>(std::min(now.rating, itdb::kMaxRating)));
    }
  } else if (entry.itunes_id == 0) {
    return entry;
  }
  ImportEntry updated = entry;
  // Only this iPod's baseline is replaced; other iPods' baselines stay.
  updated.restored[ipod_name] = now;
  return updated;
}

}  // namespace libinsert
