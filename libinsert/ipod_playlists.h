// The iPod's playlists as both targets read them from its database (device_database.h reads
// the On-The-Go lists made since the last sync into it): every playlist except the master,
// smart and podcast ones, its entries in the iPod's order with repeats kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "itdb/itunes_db.h"

namespace libinsert {

// The name a playlist without one gets in the folder export (a Japanese iTunes' own).
extern const wchar_t kUntitledPlaylist[];

// An iPod playlist to bring back, with its entries in the iPod's order.
struct IpodPlaylist {
  std::wstring name;                // the iPod's; empty for none (each target names it)
  std::string source;               // which playlist of the iPod it is, in the playlist record
  std::uint64_t persistent_id = 0;  // the iPod's id of the playlist; 0 where it has none
  std::vector<const itdb::Track*> entries;
};

// The iPod the playlists come from, as the playlist record and the names of clashes know it.
struct IpodIdentity {
  std::string key;    // "db <its database's 64-bit id>", or "name <its name's code units>"
  std::wstring name;  // its master playlist's name
};

// The UTF-16 code units of `text` in hex: exact for any text, invalid halves included.
std::string CodeUnits(const std::u16string& text);

IpodIdentity IdentityOf(const itdb::Database& database);

// The playlists to bring back; one that holds none of the database's tracks is left out.
std::vector<IpodPlaylist> PlaylistsToRestore(const itdb::Database& database);

}  // namespace libinsert
