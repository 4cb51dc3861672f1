/*
 * Reads the iPod database for the device's identity and the playlists to bring back. IdentityOf
 * keys the iPod by its database id, else by its master playlist's name spelled out by CodeUnits.
 * PlaylistsToRestore resolves each kept playlist's track ids to the database's own track records.
 */
#include "libinsert/ipod_playlists.h"

#include <cstdio>
#include <map>
#include <unordered_map>

#include "libinsert/wide_text.h"

namespace libinsert {

const wchar_t kUntitledPlaylist[] =
    L"\u540d\u79f0\u672a\u8a2d\u5b9a\u30d7\u30ec\u30a4\u30ea\u30b9\u30c8";

std::string CodeUnits(const std::u16string& text) {
  std::string hex;
  char unit[5];
  for (const char16_t c : text) {
    // Four lowercase hex digits per unit; the buffer of 5 leaves room for the terminator: "Ab"
    // gives "00410062".
    std::snprintf(unit, sizeof unit, "%04x", static_cast<unsigned>(c));
    hex += unit;
  }
  return hex;
}

IpodIdentity IdentityOf(const itdb::Database& database) {
  IpodIdentity identity;
  for (const itdb::Playlist& playlist : database.playlists) {
    if (playlist.master) {
      identity.name = Wide(playlist.name);
      identity.key = "name " + CodeUnits(playlist.name);
      break;
    }
  }
  // A nonzero database id replaces the name key; with no master and no id the key stays empty.
  if (database.id != 0) identity.key = "db " + Hex16(database.id);
  if (identity.name.empty()) identity.name = L"iPod";
  return identity;
}

std::vector<IpodPlaylist> PlaylistsToRestore(const itdb::Database& database) {
  std::unordered_map<std::uint32_t, const itdb::Track*> tracks;
  // Entries point into `database.tracks`, so the database must outlive the result unchanged.
  for (const itdb::Track& track : database.tracks) tracks.emplace(track.id, &track);
  std::vector<IpodPlaylist> playlists;
  std::map<std::u16string, int> seen;
  for (const itdb::Playlist& playlist : database.playlists) {
    if (playlist.master || playlist.smart || playlist.podcast) continue;
    IpodPlaylist wanted;
    wanted.persistent_id = playlist.persistent_id;
    wanted.name = Wide(playlist.name);
    // Two iPod playlists of one name are two records.
    const int earlier = seen[playlist.name]++;
    wanted.source = playlist.persistent_id != 0
                        ? "id " + Hex16(playlist.persistent_id)
                        : "name " + CodeUnits(playlist.name) + " " + std::to_string(earlier);
    for (const std::uint32_t id : playlist.track_ids) {
      const auto found = tracks.find(id);
      if (found != tracks.end()) wanted.entries.push_back(found->second);
    }
    if (!wanted.entries.empty()) playlists.push_back(std::move(wanted));
  }
  return playlists;
}

}  // namespace libinsert
