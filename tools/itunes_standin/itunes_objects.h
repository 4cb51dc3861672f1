// The stand-in's application object, as a client of iTunes sees it:
//   LibraryPlaylist -> the library playlist (AddFile, Search, Tracks; playlist_objects.h)
//   LibrarySource   -> the library source (Playlists)
//   CreatePlaylist(name) -> a new, empty user playlist
//   GetITObjectPersistentIDs(object, [out] high, [out] low): a track's or playlist's identity
//   Quit() -> the library is saved and the server ends, its clients cut off
#pragma once

#include <memory>

#include "tools/itunes_standin/dispatch_object.h"
#include "tools/itunes_standin/library.h"

namespace itunes_standin {

// The object that CoCreateInstance of "iTunes.Application" hands out.
DispatchObject* NewApplication(std::shared_ptr<Library> library);

}  // namespace itunes_standin
