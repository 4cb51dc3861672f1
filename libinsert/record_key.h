// The keys the import record files its entries under, one per iPod track: its persistent id
// where the database has one, else its location and size (the file's own path below the
// device's root and size when the database does not name it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "itdb/itunes_db.h"

namespace libinsert {

std::string KeyOfPersistentId(std::uint64_t ipod_persistent_id);
std::string KeyOfLocation(const std::wstring& path_below_root, unsigned long long size);
std::string KeyOfIpodTrack(const itdb::Track& track);

// Every key of one file, the first the one its entry is claimed by: the database's track's own
// key, then its location and size (with and without the database, listed or not yet, the file is
// one import), then `also` (the file's own location key) when it differs.
using RecordKeys = std::vector<std::string>;
RecordKeys KeysOfIpodTrack(const itdb::Track& track, const std::string& also = {});

// The database's location ":iPod_Control:Music:F00:ABCD.mp3" as a path below the device's
// root: "iPod_Control\Music\F00\ABCD.mp3".
std::wstring PathOfLocation(const std::u16string& location);

}  // namespace libinsert
