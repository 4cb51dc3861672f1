// The iPod's database as the tool reads it: iPod_Control\iTunes\iTunesCDB when present, else
// iTunesDB, with the "Play Counts" file beside it applied. Looking up one file goes through an
// index cached in the tool's data folder, so that a run of thousands of files does not read a
// large database once per file.
#pragma once

#include <string>

#include "itdb/itunes_db.h"

namespace libinsert {

// Reads the whole database of the device at `root` ("E:"), play counts applied. False when
// there is none or it is unusable; a damaged one gives what could be read.
bool ReadDeviceDatabase(const std::wstring& root, itdb::Database* database);

// kNotListed also when the database is unusable: the file then has no metadata either way.
enum class Lookup { kFound, kNotListed, kNoDatabase };

// Finds the track of the file at `path_below_root` on the device at `root`. The index lives in
// `data_folder` (none when it is empty: the database is then read each time), keyed by the
// database's and Play Counts' sizes and write times; a stale or damaged index is built again
// and replaced atomically.
Lookup FindDeviceTrack(const std::wstring& root, const std::wstring& path_below_root,
                       const std::wstring& data_folder, itdb::Track* track);

// Where the index of the device at `root` is kept (tests damage it).
std::wstring IndexPath(const std::wstring& root, const std::wstring& data_folder);

}  // namespace libinsert
