// The playlists this tool made in iTunes, so that a later run of the same iPod brings its own up
// to date and never touches a user's or another iPod's: %LOCALAPPDATA%\Tunesafe\playlists.json,
// rewritten whole and atomically after each change:
//   {"version":2,"playlists":[{"ipod":"db 0123456789abcdef","source":"id 0011223344556677",
//     "name":"Drive","persistent_id":"<16 hex>"}]}
// "ipod" names the device (its database's 64-bit id, else its name), "source" the playlist of
// it (its 64-bit playlist id, else its name's UTF-16 code units in hex and its place among the
// playlists of that name), so that names that do not convert to text compare exactly. Entries
// of another form (an older record keyed by name alone) are kept as they are and never matched:
// the playlists they name are left alone as a user's. A playlist about to be made is recorded
// first as "being_made" under the name it gets, with no persistent id yet. A record that does
// not read (damaged) is kept aside under another name and logged, never overwritten unseen.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "libinsert/local_store.h"

namespace libinsert {

struct MadePlaylist {
  std::wstring name;  // the name it was given in iTunes
  std::uint64_t persistent_id = 0;
  // Recorded before CreatePlaylist: the playlist may or may not exist, under `name`.
  bool being_made = false;
};

class PlaylistRecord {
 public:
  // The record in `store`; a store that is not Usable keeps no record, and every Store then
  // fails.
  explicit PlaylistRecord(LocalStore store);
  ~PlaylistRecord();
  PlaylistRecord(const PlaylistRecord&) = delete;
  PlaylistRecord& operator=(const PlaylistRecord&) = delete;

  std::optional<MadePlaylist> Find(const std::string& ipod, const std::string& source) const;
  // Records the playlist made for `source` of `ipod` and saves the record at once; false when
  // it could not be saved.
  bool Store(const std::string& ipod, const std::string& source, const MadePlaylist& made);
  // True when an entry records the playlist of `persistent_id`.
  bool Names(std::uint64_t persistent_id) const;
  // True when the record did not read and was kept aside: what it knew is lost.
  bool WasDamaged() const { return damaged_; }

 private:
  LocalStore store_;
  std::vector<nlohmann::ordered_json> entries_;
  bool damaged_ = false;
};

}  // namespace libinsert
