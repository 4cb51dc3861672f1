// The iPod's database as the tool reads it: iPod_Control\iTunes\iTunesCDB when present, else
// iTunesDB, with the "Play Counts" file beside it applied. Looking up one file goes through an
// index cached in the tool's data folder, so that a run of thousands of files does not read a
// large database once per file.
#pragma once

#include <string>

#include "itdb/itunes_db.h"
#include "libinsert/file_in_hand.h"
#include "libinsert/local_store.h"

namespace libinsert {

// Reads the whole database of the device at `root` ("E:"), play counts applied. False when
// there is none or it is unusable; a damaged one gives what could be read. What could not be
// used of the history file goes to the store's log.
bool ReadDeviceDatabase(const std::wstring& root, const LocalStore& store,
                        itdb::Database* database);

// kNotListed also when the database is unusable: the file then has no metadata either way.
// kNoDatabase also for a file on no device.
enum class Lookup { kFound, kNotListed, kNoDatabase };

// Finds the database's track of the file in hand by its path below its device's root. The
// index of each device lives in the store (none when it is not Usable: the database is then
// read each time), keyed by the database's and Play Counts' sizes and write times; a stale or
// damaged index is built again and replaced atomically. On kFound, `database_id` is the
// database's own 64-bit id (which iPod the track's history comes from).
Lookup FindDeviceTrack(const FileInHand& file, const LocalStore& store, itdb::Track* track,
                       std::uint64_t* database_id);

}  // namespace libinsert
