// The one description of the file in hand that both targets take: the file's own facts
// (FileInHand) and what the iPod's database and history files say about it. The iTunes
// library and the folder export both start from it; neither reads the iPod again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "itdb/itunes_db.h"
#include "libinsert/file_in_hand.h"
#include "libinsert/local_store.h"
#include "libinsert/record_key.h"

namespace libinsert {

struct DescribedFile : FileInHand {
  std::optional<itdb::Track> ipod;  // the database's track of the file, history applied
  std::uint64_t database_id = 0;    // the device database's own id; 0 when none was read
  // Its keys in the target's record (record_key.h), the first the one it is claimed by: with
  // and without the database, listed or not yet, the file is one import.
  RecordKeys keys;
  const std::string& key() const { return keys.front(); }
};

// Looks the file up in its device's database (device_database.h): its track, the database's
// id, and the keys of that track (the file's location key alone when the database does not
// list it).
DescribedFile Describe(FileInHand file, const LocalStore& store);

}  // namespace libinsert
