// Reading the tracks of the iTunes library through the automation interface, and finding the
// library track that belongs to an iPod track. Every function throws AutomationError when a
// call fails.
#pragma once

#include <objbase.h>

#include <optional>
#include <string>

#include "itdb/itunes_db.h"
#include "libinsert/itunes/automation.h"
#include "libinsert/itunes/import_record.h"
#include "libinsert/itunes/track_identity.h"

namespace libinsert {

// The identity fields of an iTunes track (Duration is in seconds).
TrackIdentity IdentityOfTrack(IDispatch* track);

// The identity the iPod's database gives its track.
TrackIdentity IdentityOfIpodTrack(const itdb::Track& track);

// A track's size in bytes: Size64High/Size64Low where iTunes has them (files of 2 GB and
// more), else the 32-bit Size.
unsigned long long TrackSize(IDispatch* track);

// The library track of persistent id `id`, when it is still there.
Object TrackById(IDispatch* library_playlist, PersistentId id);

// iTunes' Search takes at most this many characters.
constexpr size_t kMostSearchCharacters = 255;

// `text` cut to what Search accepts: at the last blank within the limit where there is one (a
// search matches words), never inside a surrogate pair.
std::wstring SearchText(const std::wstring& text);

// A library track with the same identity as the iPod's `track`, found through the library
// playlist's Search by song name, that no import recorded for another iPod track than the one of
// `keys`; its persistent id, or nothing. Every candidate is looked at, however many share the
// title.
std::optional<PersistentId> FindSameTrack(IDispatch* application, IDispatch* library_playlist,
                                          const itdb::Track& track, const ImportRecord& record,
                                          const RecordKeys& keys);

// What an add that the tool lost sight of left: a track that no import recorded for another
// iPod track, whose size is still the file's `size` (its tags not yet written), whose duration
// agrees with the iPod's where both are known, named `names` (tried first through Search), or
// else anywhere in the library, looked at from its newest end.
struct LostAdd {
  std::vector<std::wstring> names;  // the names iTunes may have given it
  unsigned long long size = 0;
  long duration_ms = 0;  // 0: not known
};
Object FindLostAdd(IDispatch* application, IDispatch* library_playlist, const LostAdd& lost,
                   const ImportRecord& record, const RecordKeys& keys);

}  // namespace libinsert
