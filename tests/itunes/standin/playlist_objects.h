// Playlists and the library source, as iTunes hands them out:
//   library playlist: Name, Kind (1), Tracks, AddFile(path), Search(text, field)
//   user playlist: Name, Kind (2), Tracks, AddTrack(track), Delete()
//   library source: Name, Kind (1), Playlists: Count, Item(i), ItemByName(name); item 1 is the
//   library playlist, then the user playlists in the library's order
#pragma once

#include <memory>
#include <string>

#include "tests/itunes/standin/dispatch_object.h"
#include "tests/itunes/standin/library.h"

namespace itunes_standin {

DispatchObject* NewLibraryPlaylist(std::shared_ptr<Library> library);
DispatchObject* NewUserPlaylist(std::shared_ptr<Library> library, std::string persistent_id);
DispatchObject* NewLibrarySource(std::shared_ptr<Library> library);

}  // namespace itunes_standin
