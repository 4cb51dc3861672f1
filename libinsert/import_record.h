// What the tool has imported: for each iPod track, the persistent id of the iTunes track it
// became. Each entry is a small file of its own under %LOCALAPPDATA%\Tunesafe\imported, written
// to a temporary name and renamed into place, so a crash mid-write never touches another entry
// and leaves this one either whole or absent. An entry that does not read back whole (damaged
// on disk) counts as absent: the track is then looked for by its tags, never added blindly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "itdb/itunes_db.h"

namespace libinsert {

// The iPod track's key: its persistent id where the database has one, else its location and
// size (the file's own path below the device's root and size when there is no database).
std::string KeyOfPersistentId(std::uint64_t ipod_persistent_id);
std::string KeyOfLocation(const std::wstring& path_below_root, unsigned long long size);
std::string KeyOfIpodTrack(const itdb::Track& track);

// The database's location ":iPod_Control:Music:F00:ABCD.mp3" as a path below the device's
// root: "iPod_Control\Music\F00\ABCD.mp3".
std::wstring PathOfLocation(const std::u16string& location);

class ImportRecord {
 public:
  // The record in `folder` (the tool's data folder); an empty folder keeps no record.
  explicit ImportRecord(std::wstring folder);

  std::optional<std::uint64_t> Find(const std::string& key) const;
  bool Store(const std::string& key, std::uint64_t itunes_persistent_id) const;

  // Where the entry of `key` lives (tests damage it).
  std::wstring EntryPath(const std::string& key) const;

 private:
  std::wstring folder_;
};

}  // namespace libinsert
