// The one description of the file in hand that both targets take: the file's own facts
// (FileInHand) and what the iPod's database and history files say about it. The iTunes
// library and the folder export both start from it; neither reads the iPod again.
#pragma once

#include <optional>
#include <string>

#include "itdb/itunes_db.h"
#include "libinsert/file_in_hand.h"
#include "libinsert/local_store.h"

namespace libinsert {

struct DescribedFile : FileInHand {
  std::optional<itdb::Track> ipod;  // the database's track of the file, history applied
  std::string key;                  // its key in the target's record (record_key.h)
};

// Looks the file up in its device's database (device_database.h): its track, and the key of
// that track (the file's location key when the database does not list it).
DescribedFile Describe(FileInHand file, const LocalStore& store);

}  // namespace libinsert
