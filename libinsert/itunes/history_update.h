// A later backup of a track imported before: what the iPod played, skipped and rated since its
// history came into iTunes is added to what iTunes has now, so that the plays the user made in
// iTunes meanwhile stay and no play is counted twice.
//
// Where it counts from, per iPod: what the record says was restored from this iPod; for an iPod
// the record has not seen, what was restored from any other (two iPods that share persistent
// ids share the history restored before); and, for a track the iPod got from a sync with this
// library (its persistent id is the library track's), the counts the sync wrote into the
// database, which already hold the library's own.
#pragma once

#include <objbase.h>

#include <string>

#include "itdb/itunes_db.h"
#include "libinsert/itunes/import_record.h"

namespace libinsert {

// How the iPod's track relates to the library track.
enum class TrackOrigin {
  kImported,  // the tool imported it (or found it) and recorded it
  kSynced,    // a sync with the library put it on the iPod: the database counts from the library
};

// Adds to `track` the iPod's `ipod` history beyond where `entry` and `origin` say to count
// from, and gives `entry` with this iPod's history now recorded. An entry without any history
// and a track of the user's take the history now as where later backups count from. Throws
// AutomationError when iTunes fails a call.
ImportEntry BringHistoryUpToDate(IDispatch* track, const ImportEntry& entry,
                                 const std::string& ipod_name, const itdb::Track& ipod,
                                 TrackOrigin origin);

}  // namespace libinsert
