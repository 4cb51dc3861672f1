// Reading and changing the tracks of the iTunes library through the automation interface.
// Every function throws AutomationError when a call fails.
#pragma once

#include <objbase.h>

#include <optional>
#include <string>

#include "itdb/itunes_db.h"
#include "libinsert/automation.h"
#include "libinsert/track_identity.h"

namespace libinsert {

// The identity fields of an iTunes track (Duration is in seconds).
TrackIdentity IdentityOfTrack(IDispatch* track);

// The identity the iPod's database gives its track.
TrackIdentity IdentityOfIpodTrack(const itdb::Track& track);

// The library track of `id` when it is still there and its Size is `size`.
bool LibraryHoldsTrack(IDispatch* library_playlist, PersistentId id, unsigned long long size);

// A library track with the same identity as the iPod's `track`, found through the library
// playlist's Search by song name; its persistent id, or nothing.
std::optional<PersistentId> FindSameTrack(IDispatch* application, IDispatch* library_playlist,
                                          const itdb::Track& track);

// Sets the play history the iPod kept: rating, plays, skips and their dates; fields the iPod
// never set are left alone.
void RestoreHistory(IDispatch* track, const itdb::Track& ipod);

// Fills in the tags the file did not carry: Name when iTunes fell back to the file's base name
// `base_name`, the texts when empty, TrackNumber when 0. A tag of the file is never changed.
void RestoreMissingTags(IDispatch* track, const itdb::Track& ipod, const std::wstring& base_name);

}  // namespace libinsert
