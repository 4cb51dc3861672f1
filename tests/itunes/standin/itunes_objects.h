// The stand-in's application object, as a client of iTunes sees it:
//   LibraryPlaylist -> the library playlist (AddFile, Search, Tracks; playlist_objects.h)
//   LibrarySource   -> the library source (Playlists)
//   CreatePlaylist(name) -> a new, empty user playlist
//   GetITObjectPersistentIDs(object, [out] high, [out] low): a track's or playlist's identity
#pragma once

#include "tests/itunes/standin/dispatch_object.h"

namespace itunes_standin {

// The object that CoCreateInstance of "iTunes.Application" hands out. The library it works on
// is read from the state file when no other object holds it.
DispatchObject* NewApplication();

}  // namespace itunes_standin
