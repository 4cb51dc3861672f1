// What the tool has imported: for each iPod track, the persistent id of the iTunes track it
// became, an add that was handed to iTunes but not yet seen to finish, and the fields of its
// history that iTunes has not yet taken. Each entry is a small file of its own under
// %LOCALAPPDATA%\Tunesafe\imported, written to a temporary name and renamed into place, so a
// crash mid-write never touches another entry and leaves this one either whole or absent. An
// entry that does not read back whole (damaged on disk) counts as absent: the track is then
// looked for by its tags, never added blindly.
//
// Beside the entries, %LOCALAPPDATA%\Tunesafe\claimed holds one file per iTunes track that an
// import recorded, naming the iPod track it belongs to: a track that any import took is never
// taken as "the same" as another iPod track.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "itdb/itunes_db.h"
#include "libinsert/local_store.h"
#include "libinsert/record_key.h"

namespace libinsert {

// The iPod's history as the tool last brought it into iTunes, so that a later backup of the
// same iPod adds only what the iPod played since.
struct RestoredHistory {
  std::uint32_t rating = 0;
  std::uint32_t plays = 0;
  std::uint32_t last_played = 0;  // seconds since 1904, 0 for never
  std::uint32_t skips = 0;
  std::uint32_t last_skipped = 0;
};

// The history the iPod's track holds now.
RestoredHistory HistoryOf(const itdb::Track& track);

struct ImportEntry {
  // The iTunes track the file became; 0 while an add is pending.
  std::uint64_t itunes_id = 0;
  // An AddFile was sent and its track was not seen: iTunes may have finished it after the tool
  // stopped asking. Holds the file's size at that time, which the new track shows until its
  // tags are written.
  std::optional<unsigned long long> adding_size;
  // The restore steps (history and tags) iTunes has not taken yet, by name.
  std::vector<std::string> pending;
  // What of the iPod's history iTunes has; nothing for an entry of an older tool, or a track
  // the tool found in the library and left as it was.
  std::optional<RestoredHistory> restored;
};

class ImportRecord {
 public:
  // The record in `store`; a store that is not Usable keeps no record, and every Store then
  // fails.
  explicit ImportRecord(LocalStore store);

  std::optional<ImportEntry> Find(const std::string& key) const;
  // Writes the entry and, when it names an iTunes track, that track's claim. False when either
  // could not be written.
  bool Store(const std::string& key, const ImportEntry& entry) const;
  // Takes the entry away (an add that was undone); true when none is left.
  bool Remove(const std::string& key) const;

  // True when an import recorded the iTunes track `itunes_id` for an iPod track other than
  // `key`'s.
  bool ClaimedByOther(std::uint64_t itunes_id, const std::string& key) const;

 private:
  std::wstring EntryName(const std::string& key) const;
  std::wstring ClaimName(std::uint64_t itunes_id) const;

  LocalStore store_;
};

}  // namespace libinsert
