// The playlists this tool made in iTunes, so that a later run brings its own up to date and
// never touches a user's: %LOCALAPPDATA%\Tunesafe\playlists.json, rewritten whole and atomically
// after each change:
//   {"playlists":[{"ipod_name":"Drive","name":"Drive (iPod)","persistent_id":"<16 hex>"}]}
// A file that does not read as this form counts as empty: the playlists it named are then
// left alone as a user's, never deleted.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace libinsert {

struct MadePlaylist {
  std::wstring name;  // the name it was given in iTunes
  std::uint64_t persistent_id = 0;
};

class PlaylistRecord {
 public:
  // The record in `folder` (the tool's data folder); an empty folder keeps no record.
  explicit PlaylistRecord(std::wstring folder);

  std::optional<MadePlaylist> Find(const std::wstring& ipod_name) const;
  // Records the playlist made for `ipod_name` and saves the record at once.
  bool Store(const std::wstring& ipod_name, const MadePlaylist& made);

 private:
  std::wstring path_;
  std::map<std::wstring, MadePlaylist> made_;
};

}  // namespace libinsert
