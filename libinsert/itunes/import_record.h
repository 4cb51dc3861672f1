// What the tool has imported: for each iPod track, the persistent id of the iTunes track it
// became, an add that was handed to iTunes but not yet seen to finish, and the fields of its
// history that iTunes has not yet taken. Each entry is a small file of its own under
// %LOCALAPPDATA%\Tunesafe\imported, written to a temporary name and renamed into place, so a
// crash mid-write never touches another entry and leaves this one either whole or absent. An
// entry that does not read back whole (damaged on disk) counts as absent: the track is then
// looked for by its tags, never added blindly; a damaged entry is kept aside under another name
// and logged, never overwritten unseen.
//
// One file has more than one key (its persistent id, its location and size): the entry is
// written under the first, and under each other once it names the iTunes track, so that
// whichever of them the next backup can tell (a database read, or not; the file listed, or not
// yet) finds the same import. The other keys are written again only when the track they name
// changes (a file costs no more writes than with one key); the history and pending steps they
// hold may lag: the first key's entry holds those, and a backup that finds the file by another
// key alone has no database to use them with.
//
// Beside the entries, %LOCALAPPDATA%\Tunesafe\claimed holds one file per iTunes track that an
// import recorded, naming the iPod track it belongs to: a track that any import took is never
// taken as "the same" as another iPod track.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "itdb/itunes_db.h"
#include "libinsert/local_store.h"
#include "libinsert/record_key.h"

namespace libinsert {

// The iPod's history as the tool last brought it into iTunes, so that a later backup of the
// same iPod adds only what the iPod played since. Kept per iPod: two iPods that share
// persistent ids (one restored from the other's backup) each add only their own new plays.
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
  // What of each iPod's history iTunes has, by the iPod (IpodOfDatabase); none for a track the
  // tool found in the library and left as it was. An older tool's history is kept under "".
  std::map<std::string, RestoredHistory> restored;
  // The restore steps iTunes refuses for good (a read-only file, a protected purchase), by name:
  // never tried again.
  std::vector<std::string> refused = {};
};

// An entry of the iTunes track `itunes_id`, with nothing pending and no history.
inline ImportEntry EntryOfTrack(std::uint64_t itunes_id) {
  ImportEntry entry;
  entry.itunes_id = itunes_id;
  return entry;
}

// The iPod a database belongs to, as the entries name it: its database's 64-bit id.
std::string IpodOfDatabase(std::uint64_t database_id);

class ImportRecord {
 public:
  // The record in `store`; a store that is not Usable keeps no record, and every Store then
  // fails.
  explicit ImportRecord(LocalStore store);

  // The entry under the first of `keys` that has one (every key is read).
  std::optional<ImportEntry> Find(const RecordKeys& keys) const;
  // Writes the entry under the first key, and under every other that does not yet name its
  // iTunes track, and, when it names one, that track's claim for the first key. False when any
  // could not be written.
  bool Store(const RecordKeys& keys, const ImportEntry& entry) const;
  // Takes the entry away under every key (an add that was undone); true when none is left.
  bool Remove(const RecordKeys& keys) const;

  // True when an import recorded the iTunes track `itunes_id` for an iPod track other than the
  // one of `keys`.
  bool ClaimedByOther(std::uint64_t itunes_id, const RecordKeys& keys) const;

 private:
  std::optional<ImportEntry> FindOne(const std::string& key) const;
  std::wstring EntryName(const std::string& key) const;
  std::wstring ClaimName(std::uint64_t itunes_id) const;

  LocalStore store_;
  // The claims this record has written, so that the stores of one import write each once.
  mutable std::map<std::uint64_t, std::string> claims_written_;
  // The iTunes track each key read or written holds (0: an add in progress; none: no entry).
  mutable std::map<std::string, std::optional<std::uint64_t>> held_;
};

}  // namespace libinsert
