// Tracks and track collections, as iTunes hands them out: a track is a live view of its entry in
// the library; a collection is the list of tracks at the moment it was asked for.
//   track: Name, Artist, Album, AlbumArtist, Genre, TrackNumber, Rating, PlayedCount,
//          PlayedDate, SkippedCount, SkippedDate (read and write), Duration, Size, Location
//          (read), Delete()
//   collection: Count, Item(i) 1-based, ItemByName(name), ItemByPersistentID(high, low)
#pragma once

#include <memory>
#include <vector>

#include "tests/itunes/standin/dispatch_object.h"
#include "tests/itunes/standin/library.h"

namespace itunes_standin {

DispatchObject* NewTrack(std::shared_ptr<Library> library, long id);
DispatchObject* NewTrackCollection(std::shared_ptr<Library> library, std::vector<long> ids);

}  // namespace itunes_standin
