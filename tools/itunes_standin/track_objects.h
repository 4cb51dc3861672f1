// Tracks and track collections, as iTunes hands them out: a track is a live view of its entry in
// the library; a collection is the list of tracks at the moment it was asked for.
//   track: Name, Artist, Album, AlbumArtist, Genre, TrackNumber, Rating (0-100), PlayedCount,
//          PlayedDate, SkippedCount, SkippedDate, VideoKind (0-3), Show, SeasonNumber,
//          EpisodeNumber, EpisodeID, BookmarkTime, RememberBookmark, ExcludeFromShuffle, Start,
//          Finish, VolumeAdjustment (-100-100), Compilation, Year (0-9999), DiscNumber,
//          DiscCount, TrackCount, BPM (0-65535), Composer, Comment, Grouping and the Sort*
//          fields (read and write; a value out of range is E_INVALIDARG); Duration, Size (the
//          low 32 bits), Size64High, Size64Low, Location, Artwork (Count) (read);
//          AddArtworkFromFile(path), Delete()
//   collection: Count, Item(i) 1-based, ItemByName(name), ItemByPersistentID(high, low)
// A track just added refuses changes and new artwork for a while (0xA0040203). A change of a
// field that lives in the file's tag is written into the library's copy of the file, whose size
// then changes, as Size shows.
#pragma once

#include <memory>
#include <vector>

#include "tools/itunes_standin/dispatch_object.h"
#include "tools/itunes_standin/library.h"

namespace itunes_standin {

DispatchObject* NewTrack(std::shared_ptr<Library> library, long id);
DispatchObject* NewTrackCollection(std::shared_ptr<Library> library, std::vector<long> ids);

}  // namespace itunes_standin
