// The keys the import record files its entries under, one per iPod track: its persistent id
// where the database has one, else its location and size (the file's own path below the
// device's root and size when the database does not name it).
#pragma once

#include <cstdint>
#include <string>

#include "itdb/itunes_db.h"

namespace libinsert {

std::string KeyOfPersistentId(std::uint64_t ipod_persistent_id);
std::string KeyOfLocation(const std::wstring& path_below_root, unsigned long long size);
std::string KeyOfIpodTrack(const itdb::Track& track);

// The database's location ":iPod_Control:Music:F00:ABCD.mp3" as a path below the device's
// root: "iPod_Control\Music\F00\ABCD.mp3".
std::wstring PathOfLocation(const std::u16string& location);

}  // namespace libinsert
